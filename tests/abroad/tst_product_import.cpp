/*
 * Tests reading Shopify and WooCommerce product files back into the catalog. The bundled examples
 * are exported, imported again and exported once more, and the second file must match the first
 * field for field, with the same picture files. Faulty files must fail with the row named and
 * store nothing. Columns the catalog has no place for must survive an import and export unchanged.
 * Pictures are copied only from the given folder, never through a link leading out of it. The
 * helpers wrap import (with an optional picture folder) and export (with a fixed base address and
 * vendor) so each test only varies the input.
 */
#include "export/export_fixture.h"
#include "testing/test_store.h"

#include "csv/rfc4180_reader.h"
#include "export/category_export.h"
#include "export/export_layouts.h"
#include "import/single_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// Base address for every export here. The last test checks that picture addresses are rebuilt on
// it.
const QString kBase = QStringLiteral("https://cdn.example.com/shop");

// Overwrites error on every call, so a later call clears an earlier failure; each result has to be
// checked right after its own parse.
Rfc4180Records parse(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return {};
    }
    const Outcome<Rfc4180Records> read = ReadRfc4180(file.readAll());
    error = read.error();
    return read.value();
}

// Pictures are imported only when a folder is given and it exists. linkedOutside, when asked for,
// is read back from the import options after the run.
qint64 importFile(ExportFixture &f, const QString &path, FormatCode format, const QString &pictures, QString &error,
                  int *linkedOutside = nullptr)
{
    SingleImportOptions import;
    import.filePath = path;
    import.formatCode = format;
    import.importPictures = !pictures.isEmpty() && QFileInfo(pictures).isDir();
    import.pictureDir = pictures;
    qint64 cID = 0;
    // Cleared first, so a message left over from an earlier step cannot read as this import's
    // failure.
    error.clear();
    TakeOutcome(ImportOneFile(f.dm(), f.home(), import, nullptr, cID), error);
    if (linkedOutside)
        *linkedOutside = import.linkedOutside;
    return cID;
}

// Returns the written CSV path only on success, otherwise an empty string. error always takes the
// export's own message, so a success clears it.
QString exportTo(ExportFixture &f, qint64 cID, FormatCode format, const QString &name, QString &error)
{
    ExportOptions options;
    options.format = format;
    options.cID = cID;
    options.file = f.path(name);
    options.exportPictures = true;
    options.productFile.imageBaseUrl = kBase;
    options.productFile.vendor = u("岚石小店");
    const ExportResult result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    error = result.error;
    return result.status == ExportResult::Succeeded ? result.csvPath : QString();
}

// Names the layout in data row titles. Any format other than Shopify is named woocommerce.
QString layoutName(FormatCode format) { return format == FormatShopify ? u("shopify") : u("woocommerce"); }

} // namespace

class TestProductImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void examplesComeBack_data();
    void examplesComeBack();
    void badInput_data();
    void badInput();
    void unknownColumnsComeBack_data();
    void unknownColumnsComeBack();
    void picturesFromTheirFolder();
};

// Four examples, each sent through both layouts: eight rows.
void TestProductImport::examplesComeBack_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<FormatCode>("from");
    QTest::addColumn<FormatCode>("layout");
    const QList<QPair<const char *, FormatCode>> examples{{"taobao4/女装.csv", FormatTaobao4},
                                                   {"taobao5/男鞋.csv", FormatTaobao4},
                                                   {"taobao5_2016/童鞋.csv", FormatTaobao4},
                                                   {"paipai/数码.csv", FormatPaipai}};
    for (const auto &example : examples)
        for (const FormatCode layout : {FormatShopify, FormatWooCommerce})
            QTest::addRow("%s via %s", example.first, qPrintable(layoutName(layout)))
                << u(example.first) << example.second << layout;
}

// An example exported to a layout and imported back exports to the very same file: titles,
// descriptions, prices, quantities, SKUs, options and their values, pictures.
void TestProductImport::examplesComeBack()
{
    QFETCH(QString, csv);
    QFETCH(FormatCode, from);
    QFETCH(FormatCode, layout);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const QString source = QStringLiteral(ROWSHIFT_EXAMPLES) + QLatin1Char('/') + csv;
    QString error;
    // The example's pictures come from the folder named like it without ".csv".
    const qint64 original = importFile(f, source, from, source.chopped(4), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // named like the example, as the category path goes into the file
    const QString name = QFileInfo(csv).completeBaseName();
    // The first export goes to first/<name>.csv, and its pictures go to first/<name>.
    const QString first = exportTo(f, original, layout, u("first/") + name + u(".csv"), error);
    QVERIFY2(!first.isEmpty(), qPrintable(error));

    // The exported file is read back with its own layout. Its pictures are taken from the folder
    // the first export just filled.
    const qint64 back = importFile(f, first, layout, f.path(u("first/") + name), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The round trip must neither lose nor add items.
    QCOMPARE(f.count(u("select count(*) from BaseData where cID=%1").arg(back)),
             f.count(u("select count(*) from BaseData where cID=%1").arg(original)));
    // The second export goes to second/, so both files and both picture folders can be compared
    // side by side.
    const QString second = exportTo(f, back, layout, u("second/") + name + u(".csv"), error);
    QVERIFY2(!second.isEmpty(), qPrintable(error));

    const Rfc4180Records before = parse(first, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const Rfc4180Records after = parse(second, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(after.size(), before.size());
    // Compares cell by cell. value(c) gives an empty string when the second file's row is shorter,
    // so a lost column fails with a message naming the header instead of crashing.
    for (int r = 0; r < before.size(); ++r)
        for (int c = 0; c < before.at(r).size(); ++c)
            QVERIFY2(after.at(r).value(c) == before.at(r).at(c),
                     qPrintable(u("row %1, %2: «%3» became «%4»")
                                    .arg(r + 1).arg(before.first().at(c), before.at(r).at(c), after.at(r).value(c))));
    // the pictures came along from the folder they were exported to
    QCOMPARE(QDir(f.path(u("second/") + name)).entryList(QDir::Files),
             QDir(f.path(u("first/") + name)).entryList(QDir::Files));
}

namespace {

// Minimal headers for the faulty inputs: nine Shopify columns and eleven WooCommerce columns. Each
// data row below must give that many fields.
const char *kShopifyHeader = "Handle,Title,Body (HTML),Option1 Name,Option1 Value,Variant SKU,Variant Inventory Qty,"
                             "Variant Price,Image Src\r\n";
const char *kWooHeader = "ID,Type,SKU,Name,Description,Stock,Regular price,Images,Parent,Attribute 1 name,"
                         "Attribute 1 value(s)\r\n";

} // namespace

// Each row is a layout, the file's bytes and a piece of the expected message. Row numbers in the
// messages count the header as row 1.
void TestProductImport::badInput_data()
{
    QTest::addColumn<FormatCode>("layout");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    const QByteArray shopify(kShopifyHeader);
    const QByteArray woo(kWooHeader);
    QTest::newRow("handle changes in the middle of a product")
        << FormatShopify
        << shopify + "a,裙子,<p>x</p>,尺码,S,A-S,1,10,\r\nb,裤子,,Title,Default Title,B,1,20,\r\na,,,,M,A-M,1,10,\r\n"
        << u("第4行：Handle在商品中途改变：“a”");
    QTest::newRow("variant row before its product row")
        << FormatShopify << shopify + "a,裙子,,Title,Default Title,A,1,10,\r\nb,,,,M,B-M,1,10,\r\n"
        << u("第3行：变体行出现在商品行之前");
    QTest::newRow("more than three options")
        << FormatShopify
        << QByteArray("Handle,Title,Option1 Name,Option1 Value,Option2 Name,Option2 Value,Option3 Name,Option3 Value,"
                      "Option4 Name,Option4 Value,Variant Price\r\na,裙子,a,1,b,2,c,3,d,4,10\r\n")
        << u("第1行：选项超过三个");
    QTest::newRow("currency sign") << FormatShopify
                                   << shopify + "a,裙子,,Title,Default Title,A,1,10,\r\nb,裤子,,Title,Default Title,B,1,$12.50,\r\n"
                                   << u("第3行：价格“$12.50”不是数字");
    // The quoted "1,299.00" is one field, and its thousands comma makes it no number.
    QTest::newRow("thousands separator")
        << FormatWooCommerce << woo + ",simple,A,裙子,,3,\"1,299.00\",,,,\r\n" << u("第2行：价格“1,299.00”不是数字");
    QTest::newRow("stock not a number")
        << FormatShopify << shopify + "a,裙子,,Title,Default Title,A,很多,10,\r\n" << u("第2行：库存“很多”不是整数");
    QTest::newRow("variation whose parent is missing")
        << FormatWooCommerce
        << woo + ",variable,A,裙子,,,,,,尺码,\"S, M\"\r\n,variation,A-S,,,1,10,,A,尺码,S\r\n,variation,B-S,,,1,10,,B,尺码,S\r\n"
        << u("第4行：变体的父商品“B”不在文件中");
    QTest::newRow("header that is neither")
        << FormatShopify << QByteArray("宝贝名称,宝贝价格\r\n裙子,10\r\n") << u("第1行：标题行不是Shopify商品文件的标题行");
    QTest::newRow("the other layout's header")
        << FormatWooCommerce << shopify + "a,裙子,,Title,Default Title,A,1,10,\r\n"
        << u("第1行：标题行不是WooCommerce商品文件的标题行");
    QTest::newRow("not RFC 4180") << FormatShopify << shopify + "a,裙\"子,,Title,Default Title,A,1,10,\r\n"
                                  << u("第2行：未加引号的字段中有引号");
}

// A faulty file names its row and stores nothing, not even the rows before the fault, also into
// an existing category.
void TestProductImport::badInput()
{
    QFETCH(FormatCode, layout);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const QString path = f.path(u("in/上新.csv"));
    QVERIFY(TestFiles::write(path, body));
    const qint64 categories = f.count(u("select count(*) from Category"));
    QString error;
    // A failed import returns category id 0 and must not leave a new category behind.
    QCOMPARE(importFile(f, path, layout, QString(), error), qint64(0));
    // The message begins with the file name and a full-width colon, then carries the row-specific
    // text.
    QVERIFY2(error.startsWith(u("上新.csv：")) && error.contains(message), qPrintable(error));
    QCOMPARE(f.count(u("select count(*) from Category")), categories);

    // The same file is imported again into an existing category. Both tables must stay empty,
    // which rules out keeping the rows before the fault.
    const qint64 existing = f.addCategory(u("已有"));
    SingleImportOptions into;
    into.filePath = path;
    into.formatCode = layout;
    into.target.useExisting = true;
    into.target.existingId = existing;
    into.target.existingName = u("已有");
    qint64 target = 0;
    QVERIFY(ImportOneFile(f.dm(), f.home(), into, nullptr, target).isFailed());
    QCOMPARE(f.count(u("select count(*) from BaseData")), qint64(0));
    QCOMPARE(f.count(u("select count(*) from BabyData")), qint64(0));
}

void TestProductImport::unknownColumnsComeBack_data()
{
    QTest::addColumn<FormatCode>("layout");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("kept"); // columns whose every field comes back as it was
    // with a UTF-8 mark, options Taobao does not know, a column no layout has, per-variant values
    QTest::newRow("shopify")
        << FormatShopify
        << QByteArray("\xEF\xBB\xBFHandle,Title,Body (HTML),Vendor,SEO Title,Option1 Name,Option1 Value,Option2 Name,"
                      "Option2 Value,Variant SKU,Variant Grams,Variant Inventory Qty,Variant Price,Variant Barcode,"
                      "Image Src,Metafield: custom.material [single_line_text_field]\r\n"
                      "linen-shirt,Linen shirt,\"<p alt=\"\"\"\">Cool, \"\"soft\"\"</p>\",Old vendor,Shirt SEO,Size,S,"
                      "Colour,\"Sand, light\",LS-S,180,4,29.90,111,https://x/a%20b.jpg?v=1,linen\r\n"
                      "linen-shirt,,,,,,M,,\"Sand, light\",LS-M,190,0,31,222,,\r\n"
                      "linen-shirt,,,,,,,,,,,,,,https://x/c.jpg,\r\n"
                      "mug,Mug,,,,Title,Default Title,,,MUG,350,7,5.00,,,ceramic\r\n")
        << QStringList{u("Title"), u("Body (HTML)"), u("SEO Title"), u("Option1 Name"), u("Option1 Value"),
                       u("Option2 Name"), u("Option2 Value"), u("Variant SKU"), u("Variant Grams"),
                       u("Variant Inventory Qty"), u("Variant Price"), u("Variant Barcode"),
                       u("Metafield: custom.material [single_line_text_field]")};
    // The escaped comma in "100\, loose" keeps one attribute value from splitting into two. Sale
    // price, Short description and the Meta column have no place in the catalog, yet must come
    // back unchanged.
    QTest::newRow("woocommerce")
        << FormatWooCommerce
        << QByteArray("ID,Type,SKU,Name,Short description,Description,Stock,Regular price,Sale price,Images,Parent,"
                      "Attribute 1 name,Attribute 1 value(s),Attribute 1 visible,Attribute 1 global,Meta: _origin\r\n"
                      "7,variable,TEA,Tea,Green tea,<p>Leaves</p>,,,,https://x/tea.jpg,,Weight,\"50g, 100\\, loose\",1,0,"
                      "Hangzhou\r\n"
                      ",variation,TEA-50,Tea - 50g,,,3,12.5,11,,TEA,Weight,50g,,0,\r\n"
                      ",variation,TEA-100,\"Tea - 100, loose\",,,0,20,,,TEA,Weight,\"100\\, loose\",,0,\r\n")
        << QStringList{u("ID"), u("SKU"), u("Name"), u("Short description"), u("Description"), u("Stock"),
                       u("Regular price"), u("Sale price"), u("Parent"), u("Attribute 1 name"),
                       u("Attribute 1 value(s)"), u("Meta: _origin")};
}

void TestProductImport::unknownColumnsComeBack()
{
    QFETCH(FormatCode, layout);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, kept);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const QString path = f.path(u("in/items.csv"));
    QVERIFY(TestFiles::write(path, file));
    QString error;
    // No picture folder is given, so only the addresses in the file are at stake.
    const qint64 cID = importFile(f, path, layout, QString(), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString exported = exportTo(f, cID, layout, u("out/items.csv"), error);
    QVERIFY2(!exported.isEmpty(), qPrintable(error));
    // Compares the input file with its export: same number of records, and each kept column
    // identical on every data row.
    const Rfc4180Records before = parse(path, error);
    const Rfc4180Records after = parse(exported, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(after.size(), before.size());
    for (const QString &column : kept) {
        // Columns are looked up by name in each header, as the export may order them differently
        // from the input.
        const qsizetype from = before.first().indexOf(column);
        const qsizetype to = after.first().indexOf(column);
        QVERIFY2(from >= 0 && to >= 0, qPrintable(column));
        // Starts at 1 to skip the header row.
        for (int r = 1; r < before.size(); ++r)
            QVERIFY2(after.at(r).at(to) == before.at(r).at(from),
                     qPrintable(u("row %1, %2: «%3» became «%4»").arg(r + 1).arg(column, before.at(r).at(from), after.at(r).at(to))));
    }
    // the pictures are named by the last part of their addresses
    const int images = int(after.first().indexOf(layout == FormatShopify ? u("Image Src") : u("Images")));
    // The first data row's picture address is rebuilt on kBase from the last part of the original
    // address. For Shopify, ".../a%20b.jpg?v=1" must become kBase + "/a%20b.jpg"; only the start
    // is compared.
    QVERIFY2(after.at(1).at(images).startsWith(kBase + (layout == FormatShopify ? u("/a%20b.jpg") : u("/tea.jpg"))),
             qPrintable(after.at(1).at(images)));
}

// Pictures are copied from the folder given, never through a link out of it.
void TestProductImport::picturesFromTheirFolder()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    // front.jpg lies inside the picture folder.
    QVERIFY(TestFiles::write(f.path(u("in/pics/front.jpg")), "front"));
    QVERIFY(TestFiles::write(f.path(u("secret/back.jpg")), "secret"));
    // back.jpg in the picture folder is a link to a file outside it.
    QVERIFY(QFile::link(f.path(u("secret/back.jpg")), f.path(u("in/pics/back.jpg"))));
    const QString path = f.path(u("in/items.csv"));
    // The mug's second row carries nothing but its second picture address.
    QVERIFY(TestFiles::write(path, QByteArray(kShopifyHeader)
                                       + "mug,Mug,,Title,Default Title,M,1,5,https://x/front.jpg\r\n"
                                         "mug,,,,,,,,https://x/back.jpg\r\n"));
    QString error;
    int linkedOutside = 0;
    const qint64 cID = importFile(f, path, FormatShopify, f.path(u("in/pics")), error, &linkedOutside);
    QVERIFY2(cID > 0, qPrintable(error));
    // The one picture reached through a link out of the folder is counted, not copied.
    QCOMPARE(linkedOutside, 1);
    // Both picture names are still recorded on the item, in 图片1 and 图片2.
    QCOMPARE(f.count(u("select count(*) from BaseData where 图片1='front' and 图片2='back'")), qint64(1));
    const QString exported = exportTo(f, cID, FormatShopify, u("out/items.csv"), error);
    QVERIFY2(!exported.isEmpty(), qPrintable(error));
    // Only front.jpg reaches the export folder, with its content intact.
    QCOMPARE(TestFiles::read(f.path(u("out/items/front.jpg"))), QByteArray("front"));
    QVERIFY(!QFileInfo::exists(f.path(u("out/items/back.jpg"))));
}

QTEST_GUILESS_MAIN(TestProductImport)
#include "tst_product_import.moc"
