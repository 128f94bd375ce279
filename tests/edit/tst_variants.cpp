/*
 * Drives RunBatchEdit and single-category export over items whose BabyData row holds a SKU string.
 * VariantShop creates one category and writes each item to BaseData, BabyData and PPData, then
 * runs rules over that category or exports it. Tests check the rewritten SKU string, the
 * item-level price and quantity derived from it, and the other variant columns. Most tests undo
 * the edit and compare the three tables with a snapshot taken before it. A refused batch must
 * leave every table as it was.
 */
#include "export/export_fixture.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include "edit/batch_edit.h"
#include "export/category_export.h"
#include "store/item_tables.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// Batch edits and exports of items with variants (SKUs).

Q_DECLARE_METATYPE(EditOperation)

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// Every item shares these three BabyData values: the property list, the value aliases and the
// picture list, with each entry ending in ';'.
const QString kCate = QStringLiteral("20021:20213;1627207:-1001;1627207:-1002;20509:28381;20509:28315;");
const QString kAlias = QStringLiteral("20509:28381:S;20509:28315:XXL;");
const QString kPictures = QStringLiteral("main:0:0:|;red:1:0:1627207:-1001|;blue:1:0:1627207:-1002|;");

// A category of items held in BaseData, BabyData (with the variant columns) and PPData.
class VariantShop
{
public:
    // Every item goes into this one category, which is also the scope of apply and the source for
    // exportAs.
    VariantShop() { top = f.addCategory(u("户外")); }

    // Writes one item to the three tables with the same title, price, quantity and a fresh code
    // C1, C2 and so on. BabyData and PPData take the largest bID in BaseData, which relies on the
    // row just inserted having the highest id. An empty skuProps gives an item with no SKUs. A
    // non-empty customValues is stored in the extra-field column in the text layout shown.
    qint64 item(const QString &title, double price, int quantity, const QString &skuProps,
                const QString &customValues = QString())
    {
        const QString code = u("C%1").arg(++m_count);
        f.insert(u("BaseData"), {{u("商品名称"), title}, {u("商品价格"), price}, {u("商品数量"), quantity},
                                 {u("商家编码"), code}, {u("cID"), top}});
        const qint64 bID = f.count(u("select max(bID) from BaseData"));
        QVariantMap baby{{u("宝贝名称"), title}, {u("宝贝价格"), price}, {u("宝贝数量"), quantity},
                         {u("商家编码"), code}, {u("新图片"), kPictures}, {u("宝贝属性"), kCate},
                         {u("销售属性组合"), skuProps}, {u("销售属性别名"), kAlias}, {u("出售方式"), u("b")},
                         {u("bID"), bID}, {u("cID"), top}};
        if (!customValues.isEmpty())
            baby.insert(u("附加字段"), u("2\ninput_custom_cpv\t\t\"%1\"\n").arg(customValues));
        f.insert(u("BabyData"), baby);
        f.insert(u("PPData"), {{u("商品名称"), title}, {u("价格"), price}, {u("商品数量"), quantity},
                               {u("商家编码"), code}, {u("bID"), bID}, {u("cID"), top}});
        return bID;
    }

    // Table and column are spliced into the SQL text, so callers must pass known names; only bID
    // is bound as a parameter.
    QVariant value(const QString &table, const QString &column, qint64 bID)
    {
        return f.dm().scalar(QStringLiteral("select %1 from %2 where bID=?").arg(column, table), {bID});
    }

    QString skuProps(qint64 bID) { return value(u("BabyData"), u("销售属性组合"), bID).toString(); }

    QMap<QString, QByteArray> snapshot() { return f.snapshot({u("BaseData"), u("BabyData"), u("PPData")}); }

    // Runs the rules over every item in the category. With dryRun the report carries sample
    // changes, but the tables stay as they were.
    EditReport apply(const QList<EditOperation> &operations, bool dryRun = false)
    {
        BatchEdit edit;
        edit.scope.categories = {top};
        edit.operations = operations;
        return RunBatchEdit(f.dm(), f.home(), edit, dryRun, nullptr);
    }

    ExportResult exportAs(FormatCode format)
    {
        ExportOptions options;
        options.format = format;
        options.cID = top;
        // Each format writes into its own directory, so two exports in one test do not overwrite
        // each other.
        options.file = f.path(QStringLiteral("out%1/items.csv").arg(format));
        QDir().mkpath(QFileInfo(options.file).path());
        return ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    }

    ExportFixture f;
    qint64 top = 0;

private:
    int m_count = 0;
};

EditOperation number(EditField field, EditOperation::Kind kind, double value)
{
    EditOperation op;
    op.field = field;
    op.kind = kind;
    op.value = value;
    return op;
}

// Builds a rule on the Variants field. property and valueName select which value it touches, and
// text carries a new name or a code template.
EditOperation valueRule(EditOperation::Kind kind, const QString &property, const QString &valueName,
                        const QString &text = QString())
{
    EditOperation op;
    op.field = EditField::Variants;
    op.kind = kind;
    op.property = property;
    op.valueName = valueName;
    op.text = text;
    return op;
}

} // namespace

class TestVariants : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void priceAndQuantityRulesReachEverySku();
    void rangeAndEndingLookAtEachSku();
    void valueRules_data();
    void valueRules();
    void refusesSkuPricesOutOfRange();
    void paipaiExportTellsAboutVariants();
};

// Multiplying by 1.1 and setting the quantity to 50 must reach each SKU: 100.00 × 1.1 = 110 for
// both, and each quantity becomes 50, so the item's quantity is 50 + 50 = 100. The item without
// SKUs changes directly: 20 × 1.1 = 22.
void TestVariants::priceAndQuantityRulesReachEverySku()
{
    VariantShop shop;
    QVERIFY2(shop.f.ok(), qPrintable(shop.f.error()));
    const qint64 a = shop.item(u("登山包"), 100, 30, u("100.00:10::1627207:-1001;100.00:20::1627207:-1002;"));
    const qint64 plain = shop.item(u("水壶"), 20, 5, QString());
    const QMap<QString, QByteArray> original = shop.snapshot();
    const QList<EditOperation> rules{number(EditField::Price, EditOperation::Multiply, 1.1),
                                     number(EditField::Quantity, EditOperation::Set, 50)};

    const EditReport preview = shop.apply(rules, true);
    QVERIFY2(preview.status == EditReport::Done, qPrintable(preview.error));
    QCOMPARE(shop.snapshot(), original);
    // Each preview sample is joined as item|before|after. For a SKU, the before text starts with
    // the value id, as in -1001 100.00.
    QStringList shown;
    for (const EditChange &change : preview.samples)
        shown << change.item + QLatin1Char('|') + change.before + QLatin1Char('|') + change.after;
    QVERIFY2(shown.contains(u("登山包|-1001 100.00|110")), qPrintable(shown.join(u("\n"))));
    QVERIFY2(shown.contains(u("登山包|-1002 20|50")), qPrintable(shown.join(u("\n"))));

    const EditReport report = shop.apply(rules);
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    QCOMPARE(report.changedItems, 2);
    QCOMPARE(shop.skuProps(a), u("110:50::1627207:-1001;110:50::1627207:-1002;"));
    for (const auto &[table, price, quantity] :
         {std::tuple{u("BaseData"), u("商品价格"), u("商品数量")}, std::tuple{u("BabyData"), u("宝贝价格"), u("宝贝数量")},
          std::tuple{u("PPData"), u("价格"), u("商品数量")}}) {
        QCOMPARE(shop.value(table, price, a).toDouble(), 110.0);
        QCOMPARE(shop.value(table, quantity, a).toLongLong(), 100);
        QCOMPARE(shop.value(table, price, plain).toDouble(), 22.0);
        QCOMPARE(shop.value(table, quantity, plain).toLongLong(), 50);
    }
    // The other variant columns stay as they were.
    QCOMPARE(shop.value(u("BabyData"), u("宝贝属性"), a).toString(), kCate);
    QCOMPARE(shop.value(u("BabyData"), u("新图片"), a).toString(), kPictures);

    // A 5.x export carries the SKUs, the lowest price and the sum.
    const ExportResult exported = shop.exportAs(FormatTaobao5);
    QVERIFY2(exported.status == ExportResult::Succeeded, qPrintable(exported.error));
    const QList<QMap<QString, QString>> records = recordsByName(readShopFile(exported.csvPath), 2);
    QCOMPARE(records.size(), 2);
    // The SKU string reaches the CSV inside quotes, and the item columns carry the lowest SKU
    // price and the summed quantity.
    QCOMPARE(records[0].value(u("销售属性组合")), u("\"110:50::1627207:-1001;110:50::1627207:-1002;\""));
    QCOMPARE(records[0].value(u("宝贝价格")), u("110"));
    QCOMPARE(records[0].value(u("宝贝数量")), u("100"));

    // UndoLastBatchEdit reverts the most recent batch. The dry run left nothing to undo, so this
    // brings back the snapshot taken before it.
    QCOMPARE(UndoLastBatchEdit(shop.f.dm(), shop.f.home(), nullptr).status, EditReport::Done);
    QCOMPARE(shop.snapshot(), original);
}

// The 100–1000 range is tested against each SKU's own price. The SKU at 50 is outside it and
// stays, while 199 × 0.9 = 179.1 is inside and goes up to 179.9.
void TestVariants::rangeAndEndingLookAtEachSku()
{
    VariantShop shop;
    const qint64 a = shop.item(u("帐篷"), 50, 3, u("50:1:A:1627207:-1001;20509:28381;199:2:B:1627207:-1002;20509:28381;"));
    EditOperation rule = number(EditField::Price, EditOperation::Multiply, 0.9);
    rule.limited = true;
    rule.low = 100;
    rule.high = 1000;
    rule.endInNine = true;
    const EditReport report = shop.apply({rule});
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    QCOMPARE(shop.skuProps(a), u("50:1:A:1627207:-1001;20509:28381;179.9:2:B:1627207:-1002;20509:28381;"));
    // The item's price is the lowest SKU price; the quantity is not touched by a price rule.
    QCOMPARE(shop.value(u("BaseData"), u("商品价格"), a).toDouble(), 50.0);
    QCOMPARE(shop.value(u("BaseData"), u("商品数量"), a).toLongLong(), 3);
}

// Every row starts from the same item, with SKUs 100/10 on values -1001 and 28381 and 120/20 on
// -1002 and 28315. A rule can name the property by display name, by id or not at all, and the
// value by alias or by custom name. Adding 10 to the XXL SKU gives 130, while the item price stays
// at the lowest, 100. Setting the custom value dktl to 80 lowers the item price to 80.
void TestVariants::valueRules_data()
{
    QTest::addColumn<EditOperation>("rule");
    QTest::addColumn<QString>("skuProps");
    QTest::addColumn<QString>("cateProps");
    QTest::addColumn<QString>("propAlias");
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<double>("price");
    QTest::addColumn<qint64>("quantity");

    const QString skus = u("100:10::1627207:-1001;20509:28381;120:20::1627207:-1002;20509:28315;");
    EditOperation xxl = number(EditField::Price, EditOperation::Add, 10);
    xxl.property = u("尺码");
    xxl.valueName = u("XXL");
    QTest::newRow("price of one value") << xxl << u("100:10::1627207:-1001;20509:28381;130:20::1627207:-1002;20509:28315;")
                                        << kCate << kAlias << kPictures << 100.0 << qint64(30);
    EditOperation setRed = number(EditField::Price, EditOperation::Set, 80);
    setRed.property = u("颜色分类");
    setRed.valueName = u("dktl"); // a custom value's name
    QTest::newRow("set the price of a custom value")
        << setRed << u("80:10::1627207:-1001;20509:28381;120:20::1627207:-1002;20509:28315;") << kCate << kAlias
        << kPictures << 80.0 << qint64(30);
    QTest::newRow("rename") << valueRule(EditOperation::RenameValue, u("20509"), u("S"), u("小号")) << skus << kCate
                            << u("20509:28381:小号;20509:28315:XXL;") << kPictures << 100.0 << qint64(30);
    // Renaming a custom value with no property given appends an alias entry for it after the
    // existing ones.
    QTest::newRow("rename a custom value") << valueRule(EditOperation::RenameValue, QString(), u("gn"), u("绿"))
                                           << skus << kCate << kAlias + u("1627207:-1002:绿;") << kPictures << 100.0
                                           << qint64(30);
    // Removing -1001 drops its SKU, its pair from the property list and its picture entry, leaving
    // the item at the remaining SKU's 120 and 20.
    QTest::newRow("remove") << valueRule(EditOperation::RemoveValue, u("颜色分类"), u("dktl")) << u("120:20::1627207:-1002;20509:28315;")
                            << u("20021:20213;1627207:-1002;20509:28381;20509:28315;") << kAlias
                            << u("main:0:0:|;blue:1:0:1627207:-1002|;") << 120.0 << qint64(20);
    // {code} expands to the item's code and {values} to the SKU's value names joined by '-',
    // giving C1-dktl-S and C1-gn-XXL.
    QTest::newRow("outer ids") << valueRule(EditOperation::SkuCodes, QString(), QString(), u("{code}-{values}"))
                               << u("100:10:C1-dktl-S:1627207:-1001;20509:28381;120:20:C1-gn-XXL:1627207:-1002;20509:28315;")
                               << kCate << kAlias << kPictures << 100.0 << qint64(30);
}

void TestVariants::valueRules()
{
    QFETCH(EditOperation, rule);
    QFETCH(QString, skuProps);
    QFETCH(QString, cateProps);
    QFETCH(QString, propAlias);
    QFETCH(QString, pictures);
    QFETCH(double, price);
    QFETCH(qint64, quantity);
    VariantShop shop;
    const qint64 a = shop.item(u("冲锋衣"), 100, 30, u("100:10::1627207:-1001;20509:28381;120:20::1627207:-1002;20509:28315;"),
                               u("627207:-1001:dktl;627207:-1002:gn;"));
    const QMap<QString, QByteArray> original = shop.snapshot();
    // Each row must change exactly one item, and its undo must return all three tables to the
    // snapshot.
    const EditReport report = shop.apply({rule});
    QVERIFY2(report.status == EditReport::Done, qPrintable(report.error));
    QCOMPARE(report.changedItems, 1);
    QCOMPARE(shop.skuProps(a), skuProps);
    QCOMPARE(shop.value(u("BabyData"), u("宝贝属性"), a).toString(), cateProps);
    QCOMPARE(shop.value(u("BabyData"), u("销售属性别名"), a).toString(), propAlias);
    QCOMPARE(shop.value(u("BabyData"), u("新图片"), a).toString(), pictures);
    QCOMPARE(shop.value(u("BaseData"), u("商品价格"), a).toDouble(), price);
    QCOMPARE(shop.value(u("PPData"), u("商品数量"), a).toLongLong(), quantity);
    QCOMPARE(UndoLastBatchEdit(shop.f.dm(), shop.f.home(), nullptr).status, EditReport::Done);
    QCOMPARE(shop.snapshot(), original);
}

// A batch is all or nothing. Subtracting 10 takes one SKU of the first item to -5, so the whole
// batch fails and no table changes, even for the item whose 50 → 40 was acceptable. The error
// names only the failing item. Multiplying by 1e12 makes both items fail, and both are named.
void TestVariants::refusesSkuPricesOutOfRange()
{
    VariantShop shop;
    shop.item(u("睡袋"), 100, 3, u("100:1::1627207:-1001;5:2::1627207:-1002;"));
    shop.item(u("头灯"), 50, 1, u("50:1::1627207:-1001;"));
    const QMap<QString, QByteArray> original = shop.snapshot();
    EditReport report = shop.apply({number(EditField::Price, EditOperation::Subtract, 10)});
    QCOMPARE(report.status, EditReport::Failed);
    QVERIFY2(report.error.contains(u("睡袋")) && !report.error.contains(u("头灯")), qPrintable(report.error));
    QCOMPARE(shop.snapshot(), original);
    report = shop.apply({number(EditField::Price, EditOperation::Multiply, 1e12)});
    QCOMPARE(report.status, EditReport::Failed);
    QVERIFY2(report.error.contains(u("睡袋")) && report.error.contains(u("头灯")), qPrintable(report.error));
    QCOMPARE(shop.snapshot(), original);
}

// This export format carries no SKUs, but the export still succeeds. It writes the item's own
// price 88 and quantity 30, and its shortfall text counts the one item whose SKUs were left out.
void TestVariants::paipaiExportTellsAboutVariants()
{
    VariantShop shop;
    shop.item(u("登山杖"), 88, 30, u("88:10::1627207:-1001;99:20::1627207:-1002;"));
    shop.item(u("手套"), 30, 4, QString());
    const ExportResult exported = shop.exportAs(FormatPaipai);
    QVERIFY2(exported.status == ExportResult::Succeeded, qPrintable(exported.error));
    QVERIFY2(ExportShortfallText(exported.shortfall).contains(u("1个宝贝有多个规格（SKU），拍拍格式只导出了商品的价格和总数量")),
             qPrintable(ExportShortfallText(exported.shortfall)));
    const QList<QMap<QString, QString>> records = recordsByName(readShopFile(exported.csvPath), 0);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].value(u("价格")), u("88"));
    QCOMPARE(records[0].value(u("商品数量")), u("30"));
}

QTEST_GUILESS_MAIN(TestVariants)
#include "tst_variants.moc"
