/*
 * Checks that the fixes offered for the Taobao check's rules, run as batch edits, remove the
 * problems of their own rule and leave the rest. The Shop helper builds one category whose items
 * sit in both BaseData and BabyData with a stored description file, lists rule names from
 * CheckCategories, and turns a rule into a BatchEdit through FixOperations. The edit tests preview
 * an edit and find the tables unchanged, apply it and read the changed columns back, then undo it
 * and compare a byte-level snapshot with the one taken before. The same fixes also run through the
 * command-line tool via RunCliOn, and the picture fix is followed into the media store.
 */
#include "catalog_cli.h"
#include "export/export_fixture.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include "base/ansi_text.h"
#include "base/media_store.h"
#include "checks/category_check.h"
#include "checks/check_fixes.h"
#include "edit/batch_edit.h"
#include "edit/description_file.h"
#include "store/server_media_store.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QtTest>

namespace {

// Source literals are UTF-8, so each Chinese column name and text goes through this.
QString u(const char *text) { return QString::fromUtf8(text); }

// SKU and property strings given to every BabyData row; the rows below expect the checks to derive
// a lowest SKU price of 10 and an SKU quantity sum of 30 from them.
const QString kSkus = QStringLiteral("10:10::1627207:28320;20509:28381;12:20::1627207:28321;20509:28381;");
const QString kProps = QStringLiteral("20000:1;1627207:28320;1627207:28321;20509:28381;");

// Its defaults match those two values, price 10 and quantity 30, so a default item raises no price
// or quantity problem; each test row changes one field to raise one.
struct Item
{
    QString title = u("纯棉短袖T恤");
    QVariant price = 10.0;
    QVariant quantity = 30;
    QString description = u("<p>柔软舒适的纯棉短袖，四季可穿</p>");
};

} // namespace

Q_DECLARE_METATYPE(Item)

namespace {

// A catalog whose items are held in BaseData and BabyData, with a description file each: what a
// batch edit changes and what a Taobao check reads.
class Shop
{
public:
    // Each Shop gets its own category, which scopes both the check and every edit.
    Shop() { category = f.addCategory(u("检查")); }

    // Writes one item into both tables with a shared merchant code and a new description file
    // (d1.htm, d2.htm and so on). The BabyData row is linked by the largest bID, which is the row
    // just added because items are added one at a time.
    qint64 add(const Item &item)
    {
        const QString desc = QStringLiteral("d%1.htm").arg(++m_count);
        // QVERIFY returns from the function on failure, which a function returning qint64 cannot
        // do, so the check sits in a lambda returning void.
        [&] { QVERIFY(TestMedia::put(f.dm(), f.home(), MediaKind::Description, desc, AnsiText::encode(item.description))); }();
        f.insert(u("BaseData"), {{u("商品名称"), item.title}, {u("商品价格"), item.price}, {u("商品数量"), item.quantity},
                                 {u("商品描述"), desc}, {u("商家编码"), u("C-%1").arg(m_count)}, {u("cID"), category}});
        const qint64 bID = f.count(u("select max(bID) from BaseData"));
        f.insert(u("BabyData"), {{u("宝贝名称"), item.title}, {u("宝贝价格"), item.price}, {u("宝贝数量"), item.quantity},
                                 {u("商家编码"), u("C-%1").arg(m_count)}, {u("宝贝描述"), desc},
                                 {u("销售属性组合"), kSkus}, {u("宝贝属性"), kProps}, {u("bID"), bID},
                                 {u("cID"), category}});
        return bID;
    }

    QMap<QString, QByteArray> snapshot() { return f.snapshot({u("BaseData"), u("BabyData")}); }

    // The rules the Taobao check names, one entry per problem.
    QStringList problemRules()
    {
        const Outcome<CheckReport> checked = CheckCategories(f.dm(), *CatalogMediaStore(f.dm(), f.home()),
                                                             CheckLists::starter(),
                                                             {CheckTarget::Taobao5, {category}, false, {}});
        [&] { QVERIFY2(checked.isDone(), qPrintable(checked.error())); }();
        QStringList rules;
        for (const CheckProblem &problem : checked.value().problems)
            rules << problem.rule;
        // Sorted so comparisons do not depend on report order; removeAll keeps the sorted order
        // for the expected lists.
        rules.sort();
        return rules;
    }

    // operations comes back empty for a rule without a fix, or when the lists give the fix nothing
    // to use.
    BatchEdit fix(const QString &rule)
    {
        BatchEdit edit;
        edit.scope.categories = {category};
        edit.operations = FixOperations(rule, CheckTarget::Taobao5, CheckLists::starter());
        return edit;
    }

    QVariant value(const QString &table, const QString &column, qint64 bID)
    {
        // Table and column names are spliced into the SQL text and only the bID is bound, so
        // callers pass names from the tests alone.
        return f.dm().scalar(QStringLiteral("select %1 from %2 where bID=?").arg(column, table), {bID});
    }

    QString description(qint64 bID)
    {
        QString text;
        QByteArray bytes;
        QString error;
        // Follows the file name stored in BaseData through the media store; the error is not
        // looked at, so a failed read returns empty text.
        DescriptionFile::read(*CatalogMediaStore(f.dm(), f.home()), value(u("BaseData"), u("商品描述"), bID).toString(),
                              text, bytes, error);
        return text;
    }

    int runCli(const QStringList &args, QString *out = nullptr)
    {
        const CliRun run = RunCliOn(f, args);
        if (out)
            *out = run.out;
        // A failing run prints both streams so the test log shows why.
        if (run.exitCode != 0)
            qWarning() << run.out << run.err;
        return run.exitCode;
    }

    ExportFixture f;
    qint64 category = 0;

private:
    int m_count = 0;
};

} // namespace

class TestCheckFixes : public QObject
{
    Q_OBJECT

private slots:
    // Every slot needs the test engine, so the whole class is skipped without it.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void fixTurnsTheProblemIntoNone_data();
    void fixTurnsTheProblemIntoNone();
    void rulesWithFixes();
    void commandLineFixes();
    void fittedPicturesAreNewEntries();
};

void TestCheckFixes::fixTurnsTheProblemIntoNone_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<Item>("item");
    QTest::addColumn<QString>("column"); // title, price, quantity or description
    QTest::addColumn<QString>("fixed");

    Item item;
    item.title = u("A") + Repeated("棉", 30); // 61 bytes
    // The byte counts are those of GB18030, two per Chinese character: dropping one gives 59
    // bytes, within 60.
    QTest::newRow("title over 60 bytes") << u("title-too-long") << item << u("title") << u("A") + Repeated("棉", 29);
    item.title = Repeated("棉", 29) + u("😀"); // 58 + 4 bytes: the pair goes whole
    // The result is 58 bytes, not 60, since the four-byte code is not split.
    QTest::newRow("title cut before a four-byte character") << u("title-too-long") << item << u("title") << Repeated("棉", 29);
    // Rows hold copies of item, so it is reset before a new case to keep earlier changes out of
    // it.
    item = {};
    item.title = u("最新款 全网第一 纯棉T恤 top1");
    QTest::newRow("forbidden words in the title, longest first, any case")
        << u("forbidden-word") << item << u("title") << u("款  纯棉T恤 ");
    item.title = u("纯棉T恤第最一款");
    // Removal goes on until nothing listed is left, since cutting one word can join its neighbours
    // into another.
    QTest::newRow("a word that taking another out makes") << u("forbidden-word") << item << u("title") << u("纯棉T恤款");
    item = {};
    item.description = u("<p class=\"x\">全网最低价，顶级面料</p>");
    QTest::newRow("forbidden words in the description")
        << u("forbidden-word") << item << u("description") << u("<p class=\"x\">全网，面料</p>");
    item = {};
    item.price = 12.0;
    // 12 is above the lowest SKU price, and the fix lowers it to 10.
    QTest::newRow("price above the lowest SKU price") << u("price-not-lowest-sku") << item << u("price") << u("10");
    item = {};
    item.quantity = 5;
    // 5 is not the SKU sum; the fix writes 30.
    QTest::newRow("quantity not the SKUs' sum") << u("quantity-not-sku-sum") << item << u("quantity") << u("30");
}

// Each fix, previewed then applied, takes away the problems of its rule and no other, and undo
// brings back the catalog byte for byte.
void TestCheckFixes::fixTurnsTheProblemIntoNone()
{
    QFETCH(QString, rule);
    QFETCH(Item, item);
    QFETCH(QString, column);
    QFETCH(QString, fixed);
    Shop shop;
    const qint64 bID = shop.add(item);
    shop.add(Item{}); // a clean item the fix leaves as it is
    const QStringList before = shop.problemRules();
    // Only the first item raises this rule's problem.
    QCOMPARE(before.count(rule), 1);
    const QMap<QString, QByteArray> original = shop.snapshot();

    const BatchEdit fix = shop.fix(rule);
    QVERIFY(!fix.operations.isEmpty());
    const EditReport preview = PreviewBatchEdit(shop.f.dm(), shop.f.home(), fix, nullptr);
    QVERIFY2(preview.status == EditReport::Done, qPrintable(preview.error));
    QCOMPARE(preview.changedItems, 1);
    QVERIFY(!preview.samples.isEmpty());
    // Preview counts the item and gives samples yet leaves both tables as they were.
    QCOMPARE(shop.snapshot(), original);

    const EditReport applied = ApplyBatchEdit(shop.f.dm(), shop.f.home(), fix, nullptr);
    QVERIFY2(applied.status == EditReport::Done, qPrintable(applied.error));
    QCOMPARE(applied.changedItems, 1);
    // Problems of other rules remain: the fix removes only its own rule's entries.
    QStringList expected = before;
    expected.removeAll(rule);
    QCOMPARE(shop.problemRules(), expected);
    // The column holds a file name, so the fixed description is read from the file.
    if (column == u("description")) {
        QCOMPARE(shop.description(bID), fixed);
    } else {
        // The generic row and the Taobao row alike.
        const QHash<QString, QPair<QString, QString>> columns{{u("title"), {u("商品名称"), u("宝贝名称")}},
                                                              {u("price"), {u("商品价格"), u("宝贝价格")}},
                                                              {u("quantity"), {u("商品数量"), u("宝贝数量")}}};
        for (const QString &table : {u("BaseData"), u("BabyData")}) {
            const QVariant value = shop.value(table, table == u("BaseData") ? columns[column].first : columns[column].second, bID);
            // Numbers are compared by value: 10.0, or text such as "10.00", both print as "10"
            // through QString::number.
            QCOMPARE(column == u("title") ? value.toString() : QString::number(value.toString().toDouble()), fixed);
        }
    }

    // Undo is addressed by the edit id the apply returned.
    const EditReport undone = UndoBatchEdit(shop.f.dm(), shop.f.home(), applied.editId, nullptr);
    QVERIFY2(undone.status == EditReport::Done, qPrintable(undone.error));
    QCOMPARE(shop.snapshot(), original);
}

void TestCheckFixes::rulesWithFixes()
{
    const QStringList taobao{u("title-too-long"), u("forbidden-word"), u("price-not-lowest-sku"), u("quantity-not-sku-sum"),
                             u("picture-format"), u("picture-too-large")};
    QCOMPARE(FixableRules(CheckTarget::Taobao4), taobao);
    QCOMPARE(FixableRules(CheckTarget::Shopify), (QStringList{u("forbidden-word"), u("picture-dimensions")}));
    QCOMPARE(FixableRules(CheckTarget::Paipai), QStringList{u("forbidden-word")});
    // With empty lists the forbidden-word fix has no words to remove and yields no operations.
    QVERIFY(FixOperations(u("forbidden-word"), CheckTarget::Taobao5, CheckLists{}).isEmpty());
    // A rule without any fix yields none even with full lists.
    QVERIFY(FixOperations(u("duplicate-title"), CheckTarget::Taobao5, CheckLists::starter()).isEmpty());
}

// rowshift-cli edit runs the fixes with --dry-run and undo-edit like any edit.
void TestCheckFixes::commandLineFixes()
{
    Shop shop;
    Item item;
    // One title raises both the forbidden-word and length problems; price 11 and quantity 1 raise
    // the SKU ones.
    item.title = u("最好的") + Repeated("棉", 30);
    item.price = 11.0;
    item.quantity = 1;
    shop.add(item);
    const QStringList before = shop.problemRules();
    for (const char *rule : {"title-too-long", "forbidden-word", "price-not-lowest-sku", "quantity-not-sku-sum"})
        QVERIFY2(before.contains(u(rule)), rule);
    const QMap<QString, QByteArray> original = shop.snapshot();
    const QStringList edit{u("edit"), QString::number(shop.category), u("--remove-forbidden-words"), u("--fit-title"),
                           u("--price-from-skus"), u("--quantity-from-skus")};

    QString out;
    // The dry run prints lines of an operation label, a tab and the number of items it would
    // change.
    QCOMPARE(shop.runCli(edit + QStringList{u("--dry-run")}, &out), 0);
    QVERIFY2(out.contains(u("标题 删除违禁词\t1")), qPrintable(out));
    QVERIFY2(out.contains(u("价格 =最低 SKU 价格\t1")), qPrintable(out));
    QCOMPARE(shop.snapshot(), original);

    QCOMPARE(shop.runCli(edit), 0);
    QStringList expected = before;
    for (const char *rule : {"title-too-long", "forbidden-word", "price-not-lowest-sku", "quantity-not-sku-sum"})
        expected.removeAll(u(rule));
    QCOMPARE(shop.problemRules(), expected);

    // undo-edit is given no id and takes back the edit just applied.
    QCOMPARE(shop.runCli({u("undo-edit")}), 0);
    QCOMPARE(shop.snapshot(), original);
}

namespace {

// The image encoded in the given format into a byte array in memory.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// The picture fix stores a fitted copy of a PNG main picture (kept as "<name>.jpg", as the store
// keeps every picture) under a new name that both rows then
// carry, once for the two items that share it; a JPEG that fits keeps its name. Undo names the
// original again and takes the copy away.
void TestCheckFixes::fittedPicturesAreNewEntries()
{
    Shop shop;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // PNG bytes under a .jpg name: the name matches the store, the content raises picture-format.
    QVERIFY(TestMedia::put(shop.f.dm(), shop.f.home(), MediaKind::Picture, u("flat.jpg"), encoded(image, "PNG")));
    QVERIFY(TestMedia::put(shop.f.dm(), shop.f.home(), MediaKind::Picture, u("fine.jpg"), encoded(image, "JPEG")));
    const QList<qint64> items{shop.add(Item{}), shop.add(Item{}), shop.add(Item{})};
    // The first two items share one picture; the third has a JPEG that keeps its name.
    const QStringList pictures{u("flat"), u("flat"), u("fine")};
    for (int i = 0; i < items.size(); ++i)
        for (const QString &table : {u("BaseData"), u("BabyData")})
            shop.f.dm().exec(QStringLiteral("update %1 set 图片1=? where bID=?").arg(table), {pictures[i], items[i]});
    // The name also appears inside a longer BabyData value, which the fix must rewrite too.
    shop.f.dm().exec(u("update BabyData set 新图片=? where bID=?"), {u("flat:1:0:|;"), items[0]});
    QCOMPARE(shop.problemRules().count(u("picture-format")), 2);
    const QMap<QString, QByteArray> original = shop.snapshot();

    QString out;
    QCOMPARE(shop.runCli({u("edit"), QString::number(shop.category), u("--fit-pictures"), u("taobao5"), u("--dry-run")}, &out), 0);
    QVERIFY2(out.contains(u("图片调整以符合平台要求\t2")), qPrintable(out));
    // Paipai has no picture fix among its fixable rules, and the tool refuses with a non-zero
    // exit.
    QVERIFY(shop.runCli({u("edit"), QString::number(shop.category), u("--fit-pictures"), u("paipai")}) != 0);

    const BatchEdit fix = shop.fix(u("picture-format"));
    const EditReport preview = PreviewBatchEdit(shop.f.dm(), shop.f.home(), fix, nullptr);
    QVERIFY2(preview.status == EditReport::Done, qPrintable(preview.error));
    QCOMPARE(preview.changedItems, 2);
    QCOMPARE(shop.snapshot(), original);
    const std::shared_ptr<MediaStore> media = CatalogMediaStore(shop.f.dm(), shop.f.home());
    QVERIFY(media->entryWithStem(MediaKind::Picture, u("flat-fit")).isEmpty());

    const EditReport applied = ApplyBatchEdit(shop.f.dm(), shop.f.home(), fix, nullptr);
    QVERIFY2(applied.status == EditReport::Done, qPrintable(applied.error));
    QCOMPARE(applied.changedItems, 2);
    QCOMPARE(shop.problemRules().count(u("picture-format")), 0);
    for (const QString &table : {u("BaseData"), u("BabyData")}) {
        QCOMPARE(shop.value(table, u("图片1"), items[0]).toString(), u("flat-fit"));
        QCOMPARE(shop.value(table, u("图片1"), items[2]).toString(), u("fine"));
    }
    QCOMPARE(shop.value(u("BabyData"), u("新图片"), items[0]).toString(), u("flat-fit:1:0:|;"));
    // One stored copy serves both items that shared the picture.
    QCOMPARE(media->entryWithStem(MediaKind::Picture, u("flat-fit")), u("flat-fit.jpg"));
    QByteArray bytes;
    QString error;
    QCOMPARE(media->read(MediaKind::Picture, u("flat-fit.jpg"), bytes, error), FileRead::Read);
    // The copy decodes as JPEG at the original 40 by 30.
    QCOMPARE(QImage::fromData(bytes, "JPEG").size(), image.size());
    // The original stays so undo can name it again.
    QVERIFY(media->contains(MediaKind::Picture, u("flat.jpg")));

    const EditReport undone = UndoBatchEdit(shop.f.dm(), shop.f.home(), applied.editId, nullptr);
    QVERIFY2(undone.status == EditReport::Done, qPrintable(undone.error));
    QCOMPARE(shop.snapshot(), original);
    QVERIFY(media->entryWithStem(MediaKind::Picture, u("flat-fit")).isEmpty());
}

QTEST_GUILESS_MAIN(TestCheckFixes)
#include "tst_check_fixes.moc"
