/*
 * Tests exporting catalog categories as Shopify and WooCommerce product files. Each test gets its
 * data one of two ways: it imports a bundled example, or it inserts rows straight into BaseData
 * and BabyData. It then exports through ExportSingleCategory or through the export file list, and
 * parses the written file as strict RFC 4180. Checks cover the header, how rows group into
 * products and variants, prices, stock, SKUs, image addresses and the picture files on disk. The
 * export's shortfall is checked next to the file: pictures without an address, missing pictures
 * and folded properties.
 */
#include "export/export_fixture.h"
#include "testing/test_store.h"

#include "csv/rfc4180_reader.h"
#include "export/category_export.h"
#include "export/export_file_list.h"
#include "export/export_layouts.h"
#include "export/shopify_handle.h"
#include "export/shopify_layout.h"
#include "export/woocommerce_layout.h"
#include "import/single_import.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QtTest>

namespace {

// Turns UTF-8 literals into QString, so Chinese column names and values compare directly with
// parsed fields.
QString u(const char *text) { return QString::fromUtf8(text); }

// Base address given to every export that has one. Each image address must start with it plus a
// slash, and pictureOf strips exactly that prefix.
const QString kBase = QStringLiteral("https://cdn.example.com/shop");

// Keeps the header apart from the data rows, so a field can be read by column name whatever the
// column order.
struct ParsedFile
{
    QStringList header;
    QList<QStringList> rows;
    QString error;

    // A column missing from the header gives index -1, and QStringList::value(-1) returns an empty
    // string, so an absent column reads as empty. The row index itself must be in range.
    QString field(int row, const QString &column) const { return rows.at(row).value(int(header.indexOf(column))); }
};

// Sets error when the file cannot be opened, when the reader fails, or when it reads no records at
// all. In the last case the reader has no error text, so the fixed text "empty file" stands in.
ParsedFile parse(const QString &path)
{
    ParsedFile parsed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        parsed.error = file.errorString();
        return parsed;
    }
    const Outcome<Rfc4180Records> read = ReadRfc4180(file.readAll());
    if (read.isFailed() || read.value().isEmpty()) {
        parsed.error = read.error().isEmpty() ? u("empty file") : read.error();
        return parsed;
    }
    parsed.header = read.value().first();
    parsed.rows = read.value().mid(1);
    return parsed;
}

// The picture folder is the example's path without its ".csv" (4 characters): "taobao4/女装.csv"
// gives "taobao4/女装". Pictures are imported only when that folder exists.
qint64 importExample(ExportFixture &f, const QString &csv, FormatCode format, QString &error)
{
    const QString source = QStringLiteral(ROWSHIFT_EXAMPLES) + QLatin1Char('/') + csv;
    SingleImportOptions import;
    import.filePath = source;
    import.formatCode = format;
    const QString pictures = source.left(source.size() - 4);
    import.importPictures = QFileInfo(pictures).isDir();
    import.pictureDir = pictures;
    qint64 cID = 0;
    // A failed import leaves its message in error, which every caller checks before using the
    // returned category id.
    TakeOutcome(ImportOneFile(f.dm(), f.home(), import, nullptr, cID), error);
    return cID;
}

// Every export here writes under out/, copies pictures and uses the same fixed vendor. The address
// base comes from the caller, so withoutBaseAddress can pass an empty one.
ExportResult exportTo(ExportFixture &f, qint64 cID, FormatCode format, const QString &name, const QString &base)
{
    ExportOptions options;
    options.format = format;
    options.cID = cID;
    options.file = f.path(u("out/") + name);
    options.exportPictures = true;
    options.productFile.imageBaseUrl = base;
    options.productFile.vendor = u("岚石小店");
    return ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
}

// Answers nothing: a run that asks fails the test by cancelling.
class SilentSink : public MessageSink
{
public:
    void information(const QString &) override {}
    void error(const QString &) override {}
    // Declining every question and cancelling every overwrite means a run that needs an answer
    // cannot finish as Succeeded.
    bool question(const QString &) override { return false; }
    OverwriteAnswer askOverwrite(const QString &) override { return OverwriteAnswer::Cancel; }
};

// The picture file an address names, in the exported picture folder.
QString pictureOf(const QString &address, const QString &folder)
{
    // Maps an image address back to its file. kBase + "/a%20b.jpg" loses the base and its slash,
    // leaving "a%20b.jpg", which decodes to "a b.jpg" and gives folder + "/a b.jpg".
    return folder + QLatin1Char('/') + QUrl::fromPercentEncoding(address.mid(kBase.size() + 1).toUtf8());
}

} // namespace

class TestProductFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void examplesExport_data();
    void examplesExport();
    void withoutBaseAddress();
    void handlesFromOuterId();
    void manyCategories();
    void variantsOfAnSkuItem_data();
    void variantsOfAnSkuItem();
};

// Each of the four examples is crossed with both layouts, which gives eight rows. Both taobao5
// folders are read with the FormatTaobao4 importer.
void TestProductFiles::examplesExport_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<FormatCode>("from");
    QTest::addColumn<FormatCode>("to");
    const QList<QPair<const char *, FormatCode>> examples{{"taobao4/女装.csv", FormatTaobao4},
                                                   {"taobao5/男鞋.csv", FormatTaobao4},
                                                   {"taobao5_2016/童鞋.csv", FormatTaobao4},
                                                   {"paipai/数码.csv", FormatPaipai}};
    for (const auto &example : examples) {
        QTest::addRow("%s to shopify", example.first) << u(example.first) << example.second << FormatShopify;
        QTest::addRow("%s to woocommerce", example.first) << u(example.first) << example.second
                                                           << FormatWooCommerce;
    }
}

void TestProductFiles::examplesExport()
{
    QFETCH(QString, csv);
    QFETCH(FormatCode, from);
    QFETCH(FormatCode, to);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    QString error;
    const qint64 cID = importExample(f, csv, from, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Number of items in the imported category. Both layouts must end up with exactly this many
    // products.
    const qint64 items = f.count(u("select count(*) from BaseData where cID=%1").arg(cID));
    QVERIFY(items > 0);

    const ExportResult result = exportTo(f, cID, to, u("abroad.csv"), kBase);
    QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));
    // A base address was given, so no picture may be left without one.
    QVERIFY(!result.shortfall.picturesWithoutAddress);
    const ParsedFile file = parse(result.csvPath);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // The pictures land in a folder named like the file without ".csv": "abroad.csv" under out/
    // gives out/abroad.
    const QString pictureFolder = f.path(u("out/abroad"));
    // an example without its picture folder names pictures the catalog lacks: the export says so
    const bool withPictures = QFileInfo(QStringLiteral(ROWSHIFT_EXAMPLES) + QLatin1Char('/') + csv.chopped(4)).isDir();
    // Missing pictures are expected exactly when the example ships without its picture folder. The
    // export must report them then, and only then.
    QCOMPARE(result.shortfall.missingPictures > 0, !withPictures);
    // Without a picture folder there are no files to look for, so every image passes. Otherwise
    // the file the address names must exist in the export's folder.
    const auto exported = [&](const QString &image) {
        return !withPictures || QFileInfo::exists(pictureOf(image, pictureFolder));
    };

    if (to == FormatShopify) {
        // The Shopify header must match the layout's column list in full, order included.
        QCOMPARE(file.header, ShopifyColumns());
        // When a new handle starts, the previous one is marked finished. Meeting a finished handle
        // again means one product's rows were split by another's.
        QSet<QString> finished;
        QString current;
        int products = 0;
        for (int r = 0; r < file.rows.size(); ++r) {
            const QString handle = file.field(r, u("Handle"));
            QVERIFY2(ShopifyHandles::isValid(handle), qPrintable(handle));
            // A change of handle starts a product. Its first row must carry the product fields,
            // the fixed vendor, draft status and its first variant's option and price.
            if (handle != current) {
                QVERIFY2(!finished.contains(handle), qPrintable(u("rows of %1 apart").arg(handle)));
                finished.insert(current);
                current = handle;
                ++products;
                // the first row of a product carries its fields and its first variant
                QVERIFY(!file.field(r, u("Title")).isEmpty());
                QCOMPARE(file.field(r, u("Status")), u("draft"));
                QCOMPARE(file.field(r, u("Vendor")), u("岚石小店"));
                QVERIFY(!file.field(r, u("Option1 Name")).isEmpty());
                QVERIFY(!file.field(r, u("Variant Price")).isEmpty());
            } else {
                // Later rows of the same handle are variant or image rows and must leave Title
                // empty.
                QVERIFY(file.field(r, u("Title")).isEmpty());
            }
            const QString image = file.field(r, u("Image Src"));
            if (!image.isEmpty()) {
                // Every image address is the base, a slash and a .jpg name.
                QVERIFY2(image.startsWith(kBase + u("/")) && image.endsWith(u(".jpg")), qPrintable(image));
                QVERIFY2(exported(image), qPrintable(image));
            }
        }
        // One handle per item: the count of handle changes must equal the item count.
        QCOMPARE(products, int(items));
    } else {
        // Only the first 22 columns are checked against the one-attribute layout; the columns
        // after them are not compared here.
        QCOMPARE(file.header.mid(0, 22), WooCommerceColumns(1));
        // SKUs of the simple and variable rows seen so far. A variation must name one of them in
        // Parent, so it has to come after its parent.
        QSet<QString> parents;
        int products = 0;
        for (int r = 0; r < file.rows.size(); ++r) {
            const QString type = file.field(r, u("Type"));
            // Every row, variations included, is exported unpublished.
            QCOMPARE(file.field(r, u("Published")), u("0"));
            if (type == u("variation")) {
                QVERIFY2(parents.contains(file.field(r, u("Parent"))), "a variation follows its parent");
                continue;
            }
            QVERIFY2(type == u("simple") || type == u("variable"), qPrintable(type));
            const QString sku = file.field(r, u("SKU"));
            // Product SKUs must be non-empty and unique, since variations point at their parent by
            // SKU.
            QVERIFY2(!sku.isEmpty() && !parents.contains(sku), qPrintable(sku));
            parents.insert(sku);
            ++products;
            QVERIFY(!file.field(r, u("Name")).isEmpty());
            QVERIFY(!file.field(r, u("Categories")).isEmpty());
            // Only simple products must carry a regular price; this loop asks no price of variable
            // rows.
            if (type == u("simple"))
                QVERIFY(!file.field(r, u("Regular price")).isEmpty());
            const QString images = file.field(r, u("Images"));
            // The Images field lists addresses separated by ", ". Each one must name an exported
            // picture.
            for (const QString &image : images.split(u(", "), Qt::SkipEmptyParts))
                QVERIFY2(exported(image), qPrintable(image));
        }
        // Variations were skipped above, so this counts only parent and simple rows against the
        // items.
        QCOMPARE(products, int(items));
    }
}

// Exports with an empty base address. The product file must then leave every image address empty,
// yet still copy the pictures, and the shortfall text must tell the seller that picture addresses
// are missing.
void TestProductFiles::withoutBaseAddress()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    QString error;
    const qint64 cID = importExample(f, u("taobao4/女装.csv"), FormatTaobao4, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const ExportResult result = exportTo(f, cID, FormatShopify, u("no-base.csv"), QString());
    QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));
    QVERIFY(result.shortfall.picturesWithoutAddress);
    // The shortfall text names the missing picture address setting in Chinese.
    QVERIFY(ExportShortfallText(result.shortfall).contains(u("图片网址")));
    const ParsedFile file = parse(result.csvPath);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    for (int r = 0; r < file.rows.size(); ++r)
        QVERIFY(file.field(r, u("Image Src")).isEmpty());
    // the pictures are there to upload all the same
    QVERIFY(!QDir(f.path(u("out/no-base"))).entryList({u("*.jpg")}, QDir::Files).isEmpty());
}

// Two items inserted by hand. The first has a 商家编码, so its handle comes from that code in lower
// case ("SKU-001" becomes "sku-001"). The second has none and gets a handle made from its title.
// Price 99.5 is written with two decimals as "99.50". An item without variants gets the single
// option Title / Default Title, and the category name goes into Tags.
void TestProductFiles::handlesFromOuterId()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cID = f.addCategory(u("测试"));
    f.insert(u("BaseData"), {{u("商品名称"), u("连衣裙")}, {u("商品价格"), 99.5}, {u("商品数量"), 3},
                             {u("商家编码"), u("SKU-001")}, {u("cID"), cID}, {u("选择"), 0}});
    // Leaves out 商家编码 on purpose, so this item's handle must fall back to its title.
    f.insert(u("BaseData"), {{u("商品名称"), u("连衣裙")}, {u("商品价格"), 10}, {u("商品数量"), 0},
                             {u("cID"), cID}, {u("选择"), 0}});
    ExportOptions options;
    options.format = FormatShopify;
    options.cID = cID;
    options.file = f.path(u("out/codes.csv"));
    options.productFile.handleFromOuterId = true;
    // No picture export and no base address are set here; the test checks only handles and variant
    // fields.
    const ExportResult result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));
    const ParsedFile file = parse(result.csvPath);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.rows.size(), 2);
    QCOMPARE(file.field(0, u("Handle")), u("sku-001"));
    QCOMPARE(file.field(0, u("Variant SKU")), u("SKU-001"));
    QCOMPARE(file.field(0, u("Variant Price")), u("99.50"));
    QCOMPARE(file.field(0, u("Variant Inventory Qty")), u("3"));
    QCOMPARE(file.field(0, u("Option1 Name")), u("Title"));
    QCOMPARE(file.field(0, u("Option1 Value")), u("Default Title"));
    QCOMPARE(file.field(0, u("Tags")), u("测试"));
    QCOMPARE(file.field(1, u("Handle")), u("lian-yi-qun")); // no 商家编码: from the title
}

// Two categories go through the export file list in one WooCommerce run. The list is built with
// the tree folder, and each category is written there as its own file named after the category.
void TestProductFiles::manyCategories()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    QString error;
    const qint64 women = importExample(f, u("taobao4/女装.csv"), FormatTaobao4, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const qint64 digital = importExample(f, u("paipai/数码.csv"), FormatPaipai, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    ExportTreeOptions tree;
    tree.exportFolder = f.path(u("tree"));
    tree.format = FormatWooCommerce;
    QVERIFY2(BuildExportFileList(f.dm(), tree, {women, digital}, error), qPrintable(error));
    ProductFileSettings settings;
    settings.imageBaseUrl = kBase;
    // Any question or overwrite prompt during the run is answered with a refusal, so the run
    // succeeds only if it never asks.
    SilentSink messages;
    const ExportRunResult result = ExportFileList(f.dm(), f.home(), FormatWooCommerce, messages, {}, settings);
    QVERIFY2(result.status == ExportRunResult::Succeeded, qPrintable(result.error));
    // Two categories in the list give two written files.
    QCOMPARE(result.written, 2);
    for (const QString &name : {u("tree/女装.csv"), u("tree/数码.csv")}) {
        const ParsedFile file = parse(f.path(name));
        QVERIFY2(file.error.isEmpty(), qPrintable(name + u(": ") + file.error));
        // Each file must start with the WooCommerce header, whose first column is ID.
        QCOMPARE(file.header.value(0), u("ID"));
    }
}

// Two items with SKUs: red × S/M with the seller's names for the sizes, and one with four sales
// properties (Shopify takes three).
qint64 addSkuItems(ExportFixture &f)
{
    // Reading the checks below, the first item's two SKU entries are price 100 with 10 in stock
    // and code A-S, and price 120 with 20 in stock and no code of its own. Its alias string gives
    // the seller's value names.
    const qint64 cID = f.addCategory(u("童装"));
    const auto add = [&](const QString &title, const QString &code, const QString &skuProps, const QString &alias) {
        f.insert(u("BaseData"), {{u("商品名称"), title}, {u("商品价格"), 100}, {u("商品数量"), 30},
                                 {u("商家编码"), code}, {u("cID"), cID}, {u("选择"), 0}});
        // The BabyData row is tied to the item just inserted by taking the largest bID in BaseData
        // as that item's id.
        const qint64 bID = f.count(u("select max(bID) from BaseData"));
        f.insert(u("BabyData"), {{u("宝贝名称"), title}, {u("销售属性组合"), skuProps}, {u("销售属性别名"), alias},
                                 {u("商家编码"), code}, {u("bID"), bID}, {u("cID"), cID}, {u("选择"), 0}});
    };
    add(u("红色连衣裙"), u("ITEM-1"), u("100:10:A-S:1627207:28341;20509:28314;120:20::1627207:28341;20509:28315;"),
        u("1627207:28341:红色;20509:28314:S;20509:28315:M;"));
    // Second item: one SKU entry with four sales properties and no aliases. This is the one
    // Shopify has to fold into three options.
    add(u("四个属性"), u("ITEM-2"), u("5:1::1627207:1;20509:2;7001:3;7002:4;"), QString());
    return cID;
}

// The same two items are exported once in each layout.
void TestProductFiles::variantsOfAnSkuItem_data()
{
    QTest::addColumn<FormatCode>("format");
    QTest::newRow("shopify") << FormatShopify;
    QTest::newRow("woocommerce") << FormatWooCommerce;
}

void TestProductFiles::variantsOfAnSkuItem()
{
    QFETCH(FormatCode, format);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cID = addSkuItems(f);
    const ExportResult result = exportTo(f, cID, format, u("sku.csv"), kBase);
    QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));
    const ParsedFile file = parse(result.csvPath);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // Shopify writes one row per variant: 2 for the first item and 1 for the second, 3 in all.
    // WooCommerce adds a parent row for each of the two items, 5 in all.
    QCOMPARE(file.rows.size(), 3 + (format == FormatWooCommerce ? 2 : 0));
    const auto at = [&](int row, const char *column) { return file.field(row, u(column)); };
    if (format == FormatShopify) {
        // Exactly one item had more than three properties, and the shortfall text reports that
        // count.
        QCOMPARE(result.shortfall.foldedProperties, 1);
        QVERIFY(ExportShortfallText(result.shortfall).contains(u("1个宝贝的规格属性超过三个")));
        // Both variants of the first item share its handle.
        QCOMPARE(at(0, "Handle"), at(1, "Handle"));
        QCOMPARE(at(0, "Option1 Name"), u("颜色分类"));
        QCOMPARE(at(0, "Option1 Value"), u("红色"));
        QCOMPARE(at(0, "Option2 Name"), u("尺码"));
        QCOMPARE(at(0, "Option2 Value"), u("S"));
        QCOMPARE(at(0, "Variant Price"), u("100"));
        QCOMPARE(at(0, "Variant Inventory Qty"), u("10"));
        QCOMPARE(at(0, "Variant SKU"), u("A-S"));
        QVERIFY(at(1, "Title").isEmpty());
        // Option names appear only on the product's first row; later rows give just the values.
        QVERIFY(at(1, "Option1 Name").isEmpty());
        QCOMPARE(at(1, "Option1 Value"), u("红色"));
        QCOMPARE(at(1, "Option2 Value"), u("M"));
        QCOMPARE(at(1, "Variant Price"), u("120"));
        QCOMPARE(at(1, "Variant Inventory Qty"), u("20"));
        QCOMPARE(at(1, "Variant SKU"), u("ITEM-1")); // no outer id of its own: the item's 商家编码
        // The third and fourth properties are folded into Option3. Their names and their values
        // are each joined with " / ".
        QCOMPARE(at(2, "Option3 Name"), u("属性 7001 / 属性 7002"));
        QCOMPARE(at(2, "Option3 Value"), u("3 / 4"));
    } else {
        // WooCommerce takes all four attributes as they are, so nothing is folded.
        QCOMPARE(result.shortfall.foldedProperties, 0);
        // From column 18 on, the header must be the four-attribute layout, since the second item
        // brings four attributes.
        QCOMPARE(file.header.mid(18), WooCommerceColumns(4).mid(18));
        QCOMPARE(at(0, "Type"), u("variable"));
        QCOMPARE(at(0, "SKU"), u("ITEM-1"));
        QCOMPARE(at(0, "Attribute 1 name"), u("颜色分类"));
        QCOMPARE(at(0, "Attribute 1 value(s)"), u("红色"));
        QCOMPARE(at(0, "Attribute 2 name"), u("尺码"));
        // The parent row lists all of its variations' values for an attribute, joined with ", ".
        QCOMPARE(at(0, "Attribute 2 value(s)"), u("S, M"));
        QCOMPARE(at(0, "Attribute 2 visible"), u("1"));
        // Rows 1 and 2 are the first item's two variations, each pointing back to its SKU.
        for (int row : {1, 2}) {
            QCOMPARE(at(row, "Type"), u("variation"));
            QCOMPARE(at(row, "Parent"), u("ITEM-1"));
            QCOMPARE(at(row, "Attribute 2 name"), u("尺码"));
        }
        QCOMPARE(at(1, "SKU"), u("A-S"));
        QCOMPARE(at(1, "Regular price"), u("100"));
        QCOMPARE(at(1, "Stock"), u("10"));
        QCOMPARE(at(1, "Attribute 2 value(s)"), u("S"));
        QCOMPARE(at(2, "Regular price"), u("120"));
        QCOMPARE(at(2, "Stock"), u("20"));
        QCOMPARE(at(2, "Attribute 2 value(s)"), u("M"));
        // Rows 3 and 4 belong to the second item: row 3 is its parent and row 4 its only
        // variation.
        QCOMPARE(at(3, "Attribute 4 name"), u("属性 7002"));
        QCOMPARE(at(4, "Attribute 4 value(s)"), u("4"));
    }
}

QTEST_GUILESS_MAIN(TestProductFiles)
#include "tst_product_files.moc"
