/*
 * Checks batch edits of item prices, quantities, titles, codes, descriptions and pictures. Each
 * test builds a Shop: a category with one sub-category and items, each written to BaseData,
 * BabyData and PPData with its own stored description and picture. A test runs ApplyBatchEdit or
 * PreviewBatchEdit, then reads columns, stored files, undo results, history or exported CSV
 * records. Several tests compare whole snapshots taken before and after, to show that a preview, a
 * failed edit or an undo leaves every row and stored file exactly as it was. The number, replace
 * and text helpers build single operations, gb encodes expected description bytes, and CancelAt
 * stops an edit at a chosen progress poll.
 */
#include "export/export_fixture.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include "base/ansi_text.h"
#include "base/media_store.h"
#include "base/progress_sink.h"
#include "base/write_faults.h"
#include "edit/batch_edit.h"
#include "edit/description_file.h"
#include "store/conversions.h"
#include "export/category_export.h"
#include "store/item_tables.h"

#include <QDirIterator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// Lets QTest data rows carry QList<EditOperation> values, which failuresChangeNothing_data needs.
Q_DECLARE_METATYPE(EditOperation)

namespace {

// Turns UTF-8 literals into QString so the Chinese names used in SQL and comparisons keep their
// exact text.
QString u(const char *text) { return QString::fromUtf8(text); }

// A small shop: a category with a sub-category, items held in BaseData, BabyData and PPData
// with a description file and a picture each.
class Shop
{
public:
    Shop()
    {
        // The sub-category sits under top, so an edit scoped to top reaches it only when
        // withSubcategories is set.
        top = f.addCategory(u("上衣"));
        child = f.addCategory(u("衬衫"), top);
    }

    // Writes one item to all three tables and returns its bID. m_count numbers the items from 1,
    // so the first item gets description "1.htm" and code "C1", and the second gets "2.htm" and
    // "C2". The picture is stored as name + ".jpg" with the bytes "JPEG " + name.
    qint64 item(qint64 cID, const QString &title, double price, int quantity, const QByteArray &description,
                const QString &picture, bool ticked = false)
    {
        const QString desc = QStringLiteral("%1.htm").arg(++m_count);
        put(MediaKind::Description, desc, description);
        put(MediaKind::Picture, picture + QStringLiteral(".jpg"), "JPEG " + picture.toUtf8());
        f.insert(u("BaseData"), {{u("商品名称"), title}, {u("商品价格"), price}, {u("商品数量"), quantity},
                                 {u("商品描述"), desc}, {u("商家编码"), u("C%1").arg(m_count)},
                                 {u("图片1"), picture}, {u("cID"), cID}, {u("选择"), ticked ? -1 : 0}});
        // The highest bID is taken to be the row just inserted, so items must be added one at a
        // time.
        const qint64 bID = f.count(u("select max(bID) from BaseData"));
        f.insert(u("BabyData"), {{u("宝贝名称"), title}, {u("宝贝价格"), price}, {u("宝贝数量"), quantity},
                                 {u("宝贝描述"), desc}, {u("商家编码"), u("C%1").arg(m_count)},
                                 {u("图片1"), picture}, {u("新图片"), picture + u(":1:0:|;")},
                                 {u("出售方式"), u("b")}, {u("bID"), bID}, {u("cID"), cID}});
        f.insert(u("PPData"), {{u("商品名称"), title}, {u("价格"), price}, {u("商品数量"), quantity},
                               {u("商品详情"), desc}, {u("商家编码"), u("C%1").arg(m_count)}, {u("图片"), picture},
                               {u("bID"), bID}, {u("cID"), cID}});
        return bID;
    }

    QVariant value(const QString &table, const QString &column, qint64 bID)
    {
        // Column and table are pasted into the SQL text and only bID is bound, so both must be
        // plain identifiers.
        return f.dm().scalar(QStringLiteral("select %1 from %2 where bID=?").arg(column, table), {bID});
    }

    // The name of an item's description in the catalog's store, and its bytes.
    QString descriptionOf(qint64 bID)
    {
        // BaseData's description column is the one read here; the other tables' copies are not
        // consulted.
        return value(u("BaseData"), u("商品描述"), bID).toString();
    }
    QByteArray descriptionBytes(qint64 bID) { return TestMedia::read(f.dm(), f.home(), MediaKind::Description, descriptionOf(bID)); }
    bool has(MediaKind kind, const QString &name) { return TestMedia::contains(f.dm(), f.home(), kind, name); }
    bool put(MediaKind kind, const QString &name, const QByteArray &bytes)
    {
        return TestMedia::put(f.dm(), f.home(), kind, name, bytes);
    }

    // Every item row with its value types, and every file of the description and picture stores.
    QMap<QString, QByteArray> snapshot() { return f.snapshot({u("BaseData"), u("BabyData"), u("PPData"), u("YAData")}); }

    // Scopes the edit to the top category; by default the sub-category is included as well.
    BatchEdit edit(QList<EditOperation> operations, bool withSub = true)
    {
        BatchEdit e;
        e.scope.categories = {top};
        e.scope.withSubcategories = withSub;
        e.operations = operations;
        return e;
    }

    ExportFixture f;
    qint64 top = 0;
    qint64 child = 0;

private:
    int m_count = 0;
};

// Each helper below fills only the fields its kind of operation uses: value for arithmetic, pairs
// for replace, text for prefix-like kinds.
EditOperation number(EditField field, EditOperation::Kind kind, double value)
{
    EditOperation op;
    op.field = field;
    op.kind = kind;
    op.value = value;
    return op;
}

EditOperation replace(EditField field, const QString &from, const QString &to)
{
    EditOperation op;
    op.field = field;
    op.kind = EditOperation::Replace;
    // Holds a single from→to pair, which keeps the default match mode unless the caller changes
    // op.mode.
    op.pairs = {{from, to}};
    return op;
}

EditOperation text(EditField field, EditOperation::Kind kind, const QString &value)
{
    EditOperation op;
    op.field = field;
    op.kind = kind;
    op.text = value;
    return op;
}

// Descriptions are stored in AnsiText's encoding, so expected bytes are built the same way to
// compare byte for byte.
QByteArray gb(const char *text) { return AnsiText::encode(QString::fromUtf8(text)); }

// Cancels at its n-th poll.
class CancelAt final : public ProgressSink
{
public:
    explicit CancelAt(int poll) : m_poll(poll) {}
    void setProgress(qint64, qint64) override {}
    void setLabel(const QString &) override {}
    // The counter rises on every call, so the result is true from the n-th poll onward.
    // isCancelled is const, which is why m_polls is mutable.
    bool isCancelled() const override { return ++m_polls >= m_poll; }

private:
    int m_poll;
    mutable int m_polls = 0;
};

} // namespace

class TestBatchEdit : public QObject
{
    Q_OBJECT

private slots:
    // Every test needs the test engine; without it the whole suite is skipped here.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void editReachesEveryTableAndFile();
    void scope_data();
    void scope();
    void previewChangesNothing();
    void undoAfterRestartRestoresEverything();
    void failuresChangeNothing_data();
    void failuresChangeNothing();
    void missingDescriptionIsReportedPerItem();
    void undoTakesBackOneEditAtATime();
    void undoRestoresRowsConvertedSince();
    void historyKeepsTheLastEdits();
    void exportsCarryTheEdit_data();
    void exportsCarryTheEdit();
};

void TestBatchEdit::editReachesEveryTableAndFile()
{
    Shop shop;
    QVERIFY(shop.f.ok());
    // Item a is in top, item b in the sub-category, so this edit also checks that sub-categories
    // are reached by default.
    const qint64 a = shop.item(shop.top, u("旧店 连衣裙"), 12.34, 3, gb("<p>旧店 欢迎</p>\r\n"), u("p1"));
    const qint64 b = shop.item(shop.child, u("衬衫"), 100, 1, gb("<p>衬衫</p>\r\n"), u("p2"));

    // 12.34 × 1.15 = 14.191 and endInNine gives 14.9; 100 × 1.15 = 115 gives 115.9.
    EditOperation price = number(EditField::Price, EditOperation::Multiply, 1.15);
    price.endInNine = true;
    const EditReport report = ApplyBatchEdit(
        shop.f.dm(), shop.f.home(),
        shop.edit({price, number(EditField::Quantity, EditOperation::Add, 5), replace(EditField::Title, u("旧店"), u("新店")),
                   replace(EditField::Description, u("旧店"), u("新店")),
                   text(EditField::Code, EditOperation::Prefix, u("X-"))}),
        nullptr);
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    QCOMPARE(report.items, 2);
    QCOMPARE(report.changedItems, 2);
    // In operation order: price and quantity change both items, the title and description replace
    // only change item a, because b contains no 旧店, and the code prefix changes both.
    QCOMPARE(report.changedByOperation, (QVector<qint64>{2, 2, 1, 1, 2}));

    // Each table names its columns differently, so the same checks run once per table with that
    // table's column names.
    for (const auto &[table, title, priceColumn, quantity] :
         {std::tuple{u("BaseData"), u("商品名称"), u("商品价格"), u("商品数量")},
          std::tuple{u("BabyData"), u("宝贝名称"), u("宝贝价格"), u("宝贝数量")},
          std::tuple{u("PPData"), u("商品名称"), u("价格"), u("商品数量")}}) {
        QCOMPARE(shop.value(table, title, a).toString(), u("新店 连衣裙"));
        QCOMPARE(shop.value(table, priceColumn, a).toDouble(), 14.9);
        QCOMPARE(shop.value(table, priceColumn, b).toDouble(), 115.9);
        // b starts with quantity 1, so adding 5 gives 6; b's code C2 becomes X-C2 with the prefix.
        QCOMPARE(shop.value(table, quantity, b).toLongLong(), 6);
        QCOMPARE(shop.value(table, u("商家编码"), b).toString(), u("X-C2"));
    }
    QCOMPARE(shop.descriptionBytes(a), gb("<p>新店 欢迎</p>\r\n"));
    // b's description has no match, so its stored bytes must stay exactly as they were.
    QCOMPARE(shop.descriptionBytes(b), gb("<p>衬衫</p>\r\n"));
}

void TestBatchEdit::scope_data()
{
    QTest::addColumn<bool>("withSub");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<qint64>("items");
    // With items a and c ticked: top only gives a and b (2); with the sub-category it also gives c
    // (3); ticked only gives a and c (2).
    QTest::newRow("category only") << false << false << qint64(2);
    QTest::newRow("with sub-categories") << true << false << qint64(3);
    QTest::newRow("ticked, with sub-categories") << true << true << qint64(2);
}

void TestBatchEdit::scope()
{
    QFETCH(bool, withSub);
    QFETCH(bool, ticked);
    QFETCH(qint64, items);
    Shop shop;
    shop.item(shop.top, u("a"), 1, 1, gb("a"), u("a"), true);
    shop.item(shop.top, u("b"), 1, 1, gb("b"), u("b"));
    shop.item(shop.child, u("c"), 1, 1, gb("c"), u("c"), true);
    // Item d lies in a category outside the scope and is ticked, so neither scope setting may
    // reach it.
    const qint64 outside = shop.item(shop.f.addCategory(u("其他")), u("d"), 1, 1, gb("d"), u("d"), true);
    BatchEdit edit = shop.edit({number(EditField::Price, EditOperation::Set, 2)}, withSub);
    edit.scope.tickedOnly = ticked;
    const EditReport report = ApplyBatchEdit(shop.f.dm(), shop.f.home(), edit, nullptr);
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    QCOMPARE(report.changedItems, items);
    QCOMPARE(shop.f.count(u("select count(*) from BaseData where 商品价格=2")), items);
    QCOMPARE(shop.f.count(u("select count(*) from PPData where 价格=2")), items);
    // d was created with price 1, so reading 1.0 shows the Set operation did not reach it.
    QCOMPARE(shop.value(u("BabyData"), u("宝贝价格"), outside).toDouble(), 1.0);
}

void TestBatchEdit::previewChangesNothing()
{
    Shop shop;
    // 25 items, more than are expected in samples, so the preview must stop collecting at
    // kEditSamples.
    for (int i = 0; i < 25; ++i)
        shop.item(shop.top, u("旧店%1").arg(i), 10 + i, i, gb("<p>旧店</p>"), u("p%1").arg(i));
    const QMap<QString, QByteArray> before = shop.snapshot();
    // The pattern .* replaced by nothing empties every title, which the preview must report as a
    // warning.
    EditOperation emptying = replace(EditField::Title, u(".*"), QString());
    emptying.mode = MatchMode::Regex;
    const BatchEdit edit = shop.edit({number(EditField::Price, EditOperation::Add, 1), emptying,
                                      replace(EditField::Description, u("旧店"), u("新店"))});
    const EditReport preview = PreviewBatchEdit(shop.f.dm(), shop.f.home(), edit, nullptr);
    QVERIFY2(preview.status == EditReport::Done, qPrintable(preview.error));
    QCOMPARE(shop.snapshot(), before);
    // The first sample comes from the price operation on the first item: price 10 plus 1 gives 11.
    QCOMPARE(preview.samples.size(), kEditSamples);
    QCOMPARE(preview.samples.first().operation, edit.operations.first().label());
    QCOMPARE(preview.samples.first().before, u("10"));
    QCOMPARE(preview.samples.first().after, u("11"));
    QCOMPARE(preview.warnings, QStringList{u("所有商品的标题都将变为空")});
    // Every operation changes all 25 items; applying the same edit afterwards must report the same
    // counts.
    QCOMPARE(preview.changedByOperation, (QVector<qint64>{25, 25, 25}));

    const EditReport applied = ApplyBatchEdit(shop.f.dm(), shop.f.home(), edit, nullptr);
    QCOMPARE(applied.changedByOperation, preview.changedByOperation);
    QCOMPARE(applied.changedItems, 25);
}

void TestBatchEdit::undoAfterRestartRestoresEverything()
{
    Shop shop;
    // Item a's description is raw UTF-8 with a leading byte-order mark, not gb bytes, so undo has
    // to restore bytes in an encoding the edit did not write.
    const qint64 a = shop.item(shop.top, u("旧店 裙"), 9.99, 2, "\xEF\xBB\xBF<p>old \xe6\x97\xa7\xe5\xba\x97</p>", u("old1"));
    // Item b has quantity 0, so any check on quantity cannot assume nonzero values.
    shop.item(shop.child, u("旧店 衫"), 5, 0, gb("<p>旧店</p>\r\n"), u("old2"));
    const QMap<QString, QByteArray> original = shop.snapshot();

    const EditReport report = ApplyBatchEdit(
        shop.f.dm(), shop.f.home(),
        shop.edit({number(EditField::Price, EditOperation::Multiply, 2), replace(EditField::Title, u("旧店"), u("新店")),
                   replace(EditField::Description, u("旧店"), u("新店")), replace(EditField::Pictures, u("old"), u("new"))}),
        nullptr);
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    // Renaming old1 to new1 must store a new1.jpg picture and rewrite BabyData's picture list to
    // the new name.
    QVERIFY(shop.has(MediaKind::Picture, u("new1.jpg")));
    QCOMPARE(shop.value(u("BabyData"), u("新图片"), a).toString(), u("new1:1:0:|;"));
    // The UTF-8 description (with the mark older stores wrote) is written back in GB18030; undo must bring back its own bytes.
    QCOMPARE(shop.descriptionBytes(a), gb("<p>old 新店</p>"));
    QVERIFY(!LastBatchEditSummary(shop.f.dm()).isEmpty());

    // A server catalog may be undone from another computer, whose home holds no journal.
    TempHome elsewhere;
    // On a server catalog, undo runs with an empty home, so it must work from what the catalog
    // holds; otherwise the shop's own home is used.
    const Home &undoHome = shop.f.dm().onServer() ? elsewhere.home() : shop.f.home();
    // A new connection opened from the same connection string stands in for a restart, so undo
    // cannot rely on state kept in shop.f.dm().
    CatalogConnection restarted;
    QString error;
    QVERIFY_DONE(BringUpSource(restarted, shop.f.dm().connectionString()));
    const EditReport undo = UndoLastBatchEdit(restarted, undoHome, nullptr);
    QVERIFY2(undo.status == EditReport::Done, qPrintable(undo.error));
    // Undo must restore every row and stored file, including the pictures and the description
    // bytes.
    QCOMPARE(shop.snapshot(), original);
    QVERIFY(LastBatchEditSummary(restarted).isEmpty());
    // With the only edit already undone, a second undo has nothing left and must fail.
    QCOMPARE(UndoLastBatchEdit(restarted, undoHome, nullptr).status, EditReport::Failed);
}

void TestBatchEdit::failuresChangeNothing_data()
{
    QTest::addColumn<QList<EditOperation>>("operations");
    QTest::addColumn<int>("cancelAt");
    // 0 fails the first byte written and 11 lets one description through; -1 sets no limit.
    QTest::addColumn<int>("diskFullAfter"); // bytes written before the disk is full; -1: never
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const EditOperation description = replace(EditField::Description, u("店"), u("铺"));
    // The description replace comes first, so descriptions are already rewritten when the price
    // check fails: item 衫 costs 5 and 5 - 6 = -1, so the error must name 衫.
    QTest::newRow("price below zero") << QList<EditOperation>{description,
                                                              number(EditField::Price, EditOperation::Subtract, 6)}
                                      << 0 << -1 << int(EditReport::Failed) << u("衫");
    // Setting quantity to 3e9 is past what the column holds; the first item, 裙, must be named.
    QTest::newRow("quantity past its column")
        << QList<EditOperation>{number(EditField::Quantity, EditOperation::Set, 3e9)} << 0 << -1 << int(EditReport::Failed)
        << u("裙");
    // Renaming pa to taken would collide with the taken.jpg stored by the test, after descriptions
    // were already written.
    QTest::newRow("picture name taken after descriptions were written")
        << QList<EditOperation>{description, replace(EditField::Pictures, u("pa"), u("taken"))} << 0
        << -1 << int(EditReport::Failed) << u("taken.jpg");
    // The pattern ([ is not a valid regex, so the error must name the title field.
    QTest::newRow("invalid pattern") << QList<EditOperation>{[] {
        EditOperation op = replace(EditField::Title, u("(["), u("x"));
        op.mode = MatchMode::Regex;
        return op;
    }()} << 0 << -1 << int(EditReport::Failed) << u("标题");
    // No title contains the pattern, so the edit is Done but must not replace the earlier edit's
    // undo.
    QTest::newRow("nothing to change keeps the last undo")
        << QList<EditOperation>{replace(EditField::Title, u("不存在"), u("x"))} << 0 << -1 << int(EditReport::Done)
        << QString();
    QTest::newRow("disk full at the first description")
        << QList<EditOperation>{description} << 0 << 0 << int(EditReport::Failed) << u("磁盘已满");
    QTest::newRow("disk full after one description")
        << QList<EditOperation>{description} << 0 << 11 << int(EditReport::Failed) << u("磁盘已满");
    // CancelAt(2) cancels at the second poll, after the first item has been handled.
    QTest::newRow("cancelled after an item") << QList<EditOperation>{description} << 2 << -1 << int(EditReport::Cancelled)
                                             << QString();
}

void TestBatchEdit::failuresChangeNothing()
{
    QFETCH(QList<EditOperation>, operations);
    QFETCH(int, cancelAt);
    QFETCH(int, diskFullAfter);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Disk faults only affect files written on this machine, so server runs skip those rows.
    if (diskFullAfter >= 0 && TestEngine::serverRun())
        QSKIP("the server keeps descriptions in the catalog, not on a disk of this machine");
    Shop shop;
    shop.item(shop.top, u("裙"), 9, 1, gb("<p>本店</p>"), u("pa"));
    shop.item(shop.top, u("衫"), 5, 1, gb("<p>店</p>"), u("pb"));
    // Occupies the name the picture-rename row tries to create.
    QVERIFY(shop.put(MediaKind::Picture, u("taken.jpg"), "other picture"));
    // An earlier edit whose undo must survive the failed one.
    const QMap<QString, QByteArray> original = shop.snapshot();
    // A successful edit before the failing one, so the test can show its undo entry is still there
    // afterward.
    QCOMPARE(ApplyBatchEdit(shop.f.dm(), shop.f.home(), shop.edit({number(EditField::Quantity, EditOperation::Add, 1)}),
                            nullptr)
                 .status,
             EditReport::Done);
    const QMap<QString, QByteArray> edited = shop.snapshot();

    CancelAt cancel(cancelAt);
    if (diskFullAfter >= 0)
        WriteFaults::failAfterBytes(diskFullAfter);
    const EditReport report = ApplyBatchEdit(shop.f.dm(), shop.f.home(), shop.edit(operations),
                                             cancelAt > 0 ? &cancel : nullptr);
    QCOMPARE(int(report.status), status);
    // The fault is cleared before any later call writes, including the snapshot and the undo
    // below.
    WriteFaults::clear();
    QVERIFY2(report.error.contains(message), qPrintable(report.error));
    QVERIFY2(!report.error.contains(u("Unknown error")), qPrintable(report.error));
    // Whatever failed, rows and stored files must equal the state after the earlier edit.
    QCOMPARE(shop.snapshot(), edited);

    // Undo reaching the original state shows the earlier edit's journal was neither replaced nor
    // damaged.
    QCOMPARE(UndoLastBatchEdit(shop.f.dm(), shop.f.home(), nullptr).status, EditReport::Done);
    QCOMPARE(shop.snapshot(), original);
}

void TestBatchEdit::missingDescriptionIsReportedPerItem()
{
    Shop shop;
    const qint64 lost = shop.item(shop.top, u("丢失"), 1, 1, gb("旧"), u("a"));
    const qint64 kept = shop.item(shop.top, u("保留"), 1, 1, gb("旧"), u("b"));
    // the row names a description the store does not hold
    shop.f.dm().exec(u("update BaseData set 商品描述=? where bID=?"), {u("gone.htm"), lost});
    shop.f.dm().exec(u("update BabyData set 宝贝描述=? where bID=?"), {u("gone.htm"), lost});
    shop.f.dm().exec(u("update PPData set 商品详情=? where bID=?"), {u("gone.htm"), lost});
    const EditReport report = ApplyBatchEdit(shop.f.dm(), shop.f.home(),
                                             shop.edit({replace(EditField::Description, u("旧"), u("新"))}), nullptr);
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    // The missing file is one per-item problem, not a failure of the edit, and the problem text
    // starts with the item's title.
    QCOMPARE(report.problems.size(), 1);
    QVERIFY(report.problems.first().startsWith(u("丢失")));
    QCOMPARE(shop.descriptionBytes(kept), gb("新"));
    // The edit must not create the missing description while handling the lost item.
    QVERIFY(!shop.has(MediaKind::Description, u("gone.htm")));
}

// Each edit has its own journal: an edit is undone alone, and only while the values it wrote
// are still there; otherwise the undo names the later edit and changes nothing.
void TestBatchEdit::undoTakesBackOneEditAtATime()
{
    Shop shop;
    const qint64 other = shop.f.addCategory(u("其他"));
    // a costs 10 in top and b costs 20 in other, so the edits below can be told apart by price.
    const qint64 a = shop.item(shop.top, u("裙"), 10, 1, gb("<p>店</p>"), u("a"));
    const qint64 b = shop.item(other, u("衫"), 20, 1, gb("<p>铺</p>"), u("b"));
    const QMap<QString, QByteArray> original = shop.snapshot();
    const auto apply = [&](qint64 cID, const QList<EditOperation> &operations) {
        BatchEdit edit = shop.edit(operations);
        edit.scope.categories = {cID};
        const EditReport report = ApplyBatchEdit(shop.f.dm(), shop.f.home(), edit, nullptr);
        // editId is returned only on success; -1 fails the ordering check below.
        return report.status == EditReport::Done ? report.editId : -1;
    };
    // a: 10 + 1 = 11 and 店 becomes 铺; then b: 20 + 5 = 25; then a: 11 × 2 = 22. Edit ids are
    // expected to rise in that order.
    const qint64 first = apply(shop.top, {number(EditField::Price, EditOperation::Add, 1),
                                          replace(EditField::Description, u("店"), u("铺"))});
    const qint64 elsewhere = apply(other, {number(EditField::Price, EditOperation::Add, 5)});
    const qint64 later = apply(shop.top, {number(EditField::Price, EditOperation::Multiply, 2)});
    QVERIFY(first > 0 && elsewhere > first && later > elsewhere);
    QCOMPARE(shop.value(u("PPData"), u("价格"), a).toDouble(), 22.0);

    // a's price now comes from the later edit, so undoing the first must fail, name edit #later
    // and item 裙, and leave 22.
    EditReport refused = UndoBatchEdit(shop.f.dm(), shop.f.home(), first, nullptr);
    QCOMPARE(refused.status, EditReport::Failed);
    QVERIFY2(refused.error.contains(u("#%1").arg(later)) && refused.error.contains(u("裙")), qPrintable(refused.error));
    QCOMPARE(shop.value(u("BaseData"), u("商品价格"), a).toDouble(), 22.0);

    // Undoing the later edit brings a back to 11, so the first edit's values are current again.
    QCOMPARE(UndoBatchEdit(shop.f.dm(), shop.f.home(), later, nullptr).status, EditReport::Done);
    // A change made otherwise since the edit: named, nothing undone.
    shop.f.dm().exec(u("update BabyData set 宝贝价格=99 where bID=?"), {a});
    refused = UndoBatchEdit(shop.f.dm(), shop.f.home(), first, nullptr);
    QCOMPARE(refused.status, EditReport::Failed);
    QVERIFY2(refused.error.contains(u("裙")), qPrintable(refused.error));
    // Putting back 11, the value the first edit wrote, makes the undo possible again.
    shop.f.dm().exec(u("update BabyData set 宝贝价格=11 where bID=?"), {a});

    const EditReport undone = UndoBatchEdit(shop.f.dm(), shop.f.home(), first, nullptr);
    QVERIFY2(undone.status == EditReport::Done, qPrintable(undone.error));
    QCOMPARE(shop.value(u("BaseData"), u("商品价格"), b).toDouble(), 25.0); // the other category's edit stays
    QCOMPARE(shop.descriptionBytes(a), gb("<p>店</p>"));
    const Outcome<QList<EditHistoryEntry>> history = BatchEditHistory(shop.f.dm(), 20);
    QVERIFY(history.isDone());
    // Undone edits leave the history, so only the edit in the other category remains.
    QCOMPARE(history.value().size(), 1);
    QCOMPARE(history.value().first().id, elsewhere);
    QVERIFY(!history.value().first().computer.isEmpty());
    // Undoing that remaining edit takes b back to 20, which completes the return to the original
    // snapshot.
    QCOMPARE(UndoLastBatchEdit(shop.f.dm(), shop.f.home(), nullptr).status, EditReport::Done);
    QCOMPARE(shop.snapshot(), original);
}

// Native rows converted after the edit (a Paipai view or export opened since) come back too.
void TestBatchEdit::undoRestoresRowsConvertedSince()
{
    Shop shop;
    const qint64 a = shop.item(shop.top, u("旧店 裙"), 10, 1, gb("<p>旧店</p>"), u("pic"));
    // Only the BaseData row is left, so the edit reaches no native rows; they are created
    // afterward by conversion.
    shop.f.dm().exec(u("delete from PPData"));
    shop.f.dm().exec(u("delete from BabyData"));
    const EditReport edited = ApplyBatchEdit(
        shop.f.dm(), shop.f.home(),
        shop.edit({number(EditField::Price, EditOperation::Multiply, 2), replace(EditField::Title, u("旧店"), u("新店")),
                   replace(EditField::Description, u("旧店"), u("新店")), replace(EditField::Pictures, u("pic"), u("new"))}),
        nullptr);
    QVERIFY2(edited.status == EditReport::Done, qPrintable(edited.error));
    QString error;
    // Converting after the edit creates PPData and BabyData rows that already carry the edited
    // values.
    QVERIFY_DONE(ConvertBaseToNative(shop.f.dm(), FormatPaipai, IdList{shop.top}));
    QVERIFY_DONE(ConvertBaseToNative(shop.f.dm(), FormatTaobao4, IdList{shop.top}));
    QCOMPARE(shop.value(u("PPData"), u("商品名称"), a).toString(), u("新店 裙"));

    const EditReport undone = UndoLastBatchEdit(shop.f.dm(), shop.f.home(), nullptr);
    QVERIFY2(undone.status == EditReport::Done, qPrintable(undone.error));
    for (const auto &[table, title, price, description] :
         {std::tuple{u("PPData"), u("商品名称"), u("价格"), u("商品详情")},
          std::tuple{u("BabyData"), u("宝贝名称"), u("宝贝价格"), u("宝贝描述")}}) {
        QCOMPARE(shop.value(table, title, a).toString(), u("旧店 裙"));
        QCOMPARE(shop.value(table, price, a).toDouble(), 10.0);
        // Each native row must name the same description as BaseData after undo.
        QCOMPARE(shop.value(table, description, a).toString(), shop.descriptionOf(a));
    }
    QCOMPARE(shop.value(u("PPData"), u("图片"), a).toString(), u("pic"));
    // The picture list is checked against this value rather than the Shop helper's ":1:0:" form,
    // because these rows come from conversion.
    QCOMPARE(shop.value(u("BabyData"), u("新图片"), a).toString(), u("pic:0:0:|;"));

    ExportOptions options;
    options.format = FormatPaipai;
    options.cID = shop.top;
    options.file = shop.f.path(u("out/items.csv"));
    QDir().mkpath(shop.f.path(u("out")));
    // Export must read the restored values: the old title in quotes and the price 10.
    const ExportResult result = ExportSingleCategory(shop.f.dm(), shop.f.home(), options, nullptr, nullptr);
    QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));
    const QList<QMap<QString, QString>> records = recordsByName(readShopFile(result.csvPath), 0);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].value(u("商品名称")), u("\"旧店 裙\""));
    QCOMPARE(records[0].value(u("价格")), u("10"));
}

// The history keeps the last edits; an older edit's journal goes, and with it the descriptions
// it replaced that nothing names any more.
void TestBatchEdit::historyKeepsTheLastEdits()
{
    Shop shop;
    // Descriptions start as v0; each of three edits replaces v(n-1) with v(n).
    const qint64 a = shop.item(shop.top, u("裙"), 10, 1, gb("v0"), u("a"));
    // names[0] is the original description name and names[n] the name after edit n; the checks
    // below rely on each edit storing a new name.
    QStringList names{shop.descriptionOf(a)};
    QList<qint64> ids;
    for (int n = 1; n <= 3; ++n) {
        BatchEdit edit = shop.edit({replace(EditField::Description, u("v%1").arg(n - 1), u("v%1").arg(n))});
        // Keeps at most two edits, so the third edit pushes the first one out.
        edit.session.historySize = 2;
        const EditReport report = ApplyBatchEdit(shop.f.dm(), shop.f.home(), edit, nullptr);
        QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
        ids << report.editId;
        names << shop.descriptionOf(a);
    }
    const Outcome<QList<EditHistoryEntry>> history = BatchEditHistory(shop.f.dm(), 20);
    QCOMPARE(history.value().size(), 2);
    // Entries come newest first.
    QCOMPARE(history.value().first().id, ids.last());
    // Once the first edit has left the history, nothing names the original v0 description any
    // more, so it is removed.
    QVERIFY(!shop.has(MediaKind::Description, names[0])); // replaced by the edit that left the history
    for (int n = 1; n < names.size(); ++n)
        QVERIFY2(shop.has(MediaKind::Description, names[n]), qPrintable(names[n]));
    // The dropped edit can no longer be undone, and the error names its id.
    const EditReport gone = UndoBatchEdit(shop.f.dm(), shop.f.home(), ids.first(), nullptr);
    QCOMPARE(gone.status, EditReport::Failed);
    QVERIFY2(gone.error.contains(u("%1").arg(ids.first())), qPrintable(gone.error));
    QCOMPARE(UndoLastBatchEdit(shop.f.dm(), shop.f.home(), nullptr).status, EditReport::Done);
    // Undoing the third edit brings back v2 and removes the v3 description it had written.
    QCOMPARE(shop.descriptionBytes(a), QByteArray("v2"));
    QVERIFY(!shop.has(MediaKind::Description, names[3]));
}

void TestBatchEdit::exportsCarryTheEdit_data()
{
    QTest::addColumn<FormatCode>("format");
    QTest::addColumn<int>("headerLine");
    QTest::addColumn<QString>("titleColumn");
    QTest::addColumn<QString>("priceColumn");
    QTest::addColumn<QString>("descriptionColumn");
    // headerLine is the row of the CSV that holds the column names; an empty descriptionColumn
    // skips the description check for that format.
    QTest::newRow("taobao 4.x") << FormatTaobao4 << 0 << u("宝贝名称") << u("宝贝价格") << u("宝贝描述");
    QTest::newRow("taobao 5.x") << FormatTaobao5 << 2 << u("宝贝名称") << u("宝贝价格") << u("宝贝描述");
    QTest::newRow("paipai") << FormatPaipai << 0 << u("商品名称") << u("价格") << QString();
}

void TestBatchEdit::exportsCarryTheEdit()
{
    QFETCH(FormatCode, format);
    QFETCH(int, headerLine);
    QFETCH(QString, titleColumn);
    QFETCH(QString, priceColumn);
    QFETCH(QString, descriptionColumn);
    Shop shop;
    // Price 10 × 1.5 = 15; the title and description change from 旧店 to 新店.
    shop.item(shop.top, u("旧店 裙"), 10, 1, gb("<p>旧店</p>\r\n"), u("a"));
    QCOMPARE(ApplyBatchEdit(shop.f.dm(), shop.f.home(),
                            shop.edit({number(EditField::Price, EditOperation::Multiply, 1.5),
                                       replace(EditField::Title, u("旧店"), u("新店")),
                                       replace(EditField::Description, u("旧店"), u("新店"))}),
                            nullptr)
                 .status,
             EditReport::Done);

    ExportOptions options;
    options.format = format;
    options.cID = shop.top;
    options.file = shop.f.path(u("out/items.csv"));
    QDir().mkpath(shop.f.path(u("out")));
    const ExportResult result = ExportSingleCategory(shop.f.dm(), shop.f.home(), options, nullptr, nullptr);
    QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));
    // Records are keyed by the header names read from headerLine.
    const QList<QMap<QString, QString>> records = recordsByName(readShopFile(result.csvPath), headerLine);
    QCOMPARE(records.size(), 1);
    // Exported titles are written in quotes, so the comparison includes them.
    QCOMPARE(records[0].value(titleColumn), u("\"新店 裙\""));
    QCOMPARE(records[0].value(priceColumn), u("15"));
    if (!descriptionColumn.isEmpty())
        QVERIFY2(records[0].value(descriptionColumn).contains(u("<p>新店</p>")),
                 qPrintable(records[0].value(descriptionColumn)));
}

QTEST_GUILESS_MAIN(TestBatchEdit)
#include "tst_batch_edit.moc"
