// Numbers and words from outside become options only when an option has them: settings,
// combo boxes, stored text and command lines all go through these conversions.
#include "base/shop_options.h"

#include <QTest>

class TestShopOptions : public QObject
{
    Q_OBJECT
private slots:
    void numbersAtTheEdgesOfEachOption();
    void exportNames_data();
    void exportNames();
    void importNames_data();
    void importNames();
    void paipaiFixesThePictureFolder();
};

// Each conversion accepts its first and last valid number and refuses one past each end with an
// empty optional: formats 0 to 6, picture folder modes up to 2, view types 1 to 3.
void TestShopOptions::numbersAtTheEdgesOfEachOption()
{
    QCOMPARE(FormatCodeFromNumber(0), std::optional(FormatGeneric));
    QCOMPARE(FormatCodeFromNumber(6), std::optional(FormatWooCommerce));
    QVERIFY(!FormatCodeFromNumber(-1));
    QVERIFY(!FormatCodeFromNumber(7));

    QCOMPARE(PictureFolderModeFromNumber(2), std::optional(PictureFolderGiven));
    QVERIFY(!PictureFolderModeFromNumber(-1));
    QVERIFY(!PictureFolderModeFromNumber(3));

    QCOMPARE(FolderRangeFromNumber(2), std::optional(FolderRange::SubOnly));
    QVERIFY(!FolderRangeFromNumber(3));
    QCOMPARE(ExportRangeFromNumber(1), std::optional(ExportRange::TickedRows));
    QVERIFY(!ExportRangeFromNumber(2));
    QCOMPARE(TickModeFromNumber(2), std::optional(TickMode::Untick));
    QVERIFY(!TickModeFromNumber(-1));
    // view types are numbered from 1
    QVERIFY(!ViewTypeFromNumber(0));
    QCOMPARE(ViewTypeFromNumber(3), std::optional(ViewType::Paipai));
    QVERIFY(!ViewTypeFromNumber(4));
}

void TestShopOptions::exportNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format"); // -1: refused
    QTest::newRow("tb4") << "tb4" << int(FormatTaobao4);
    QTest::newRow("tb5") << "tb5" << int(FormatTaobao5);
    QTest::newRow("paipai") << "paipai" << int(FormatPaipai);
    // The export name "generic" gives FormatYoua, not FormatGeneric.
    QTest::newRow("generic is the spreadsheet") << "generic" << int(FormatYoua);
    QTest::newRow("shopify") << "shopify" << int(FormatShopify);
    QTest::newRow("woocommerce") << "woocommerce" << int(FormatWooCommerce);
    QTest::newRow("import word") << "taobao" << -1;
    // Names are matched with their case, so upper case is refused.
    QTest::newRow("other case") << "TB4" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestShopOptions::exportNames()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    const std::optional<FormatCode> parsed = ExportFormatFromName(name);
    // Flattening the optional to an int with -1 lets one column hold both the parsed code and a
    // refusal.
    QCOMPARE(parsed ? int(*parsed) : -1, format);
}

void TestShopOptions::importNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format"); // -1: refused
    // Import knows one Taobao word, which gives the Taobao 4 format.
    QTest::newRow("taobao") << "taobao" << int(FormatTaobao4);
    QTest::newRow("paipai") << "paipai" << int(FormatPaipai);
    QTest::newRow("shopify") << "shopify" << int(FormatShopify);
    QTest::newRow("woocommerce") << "woocommerce" << int(FormatWooCommerce);
    // Export words such as "tb4" are refused here, so the two name sets stay apart.
    QTest::newRow("export word") << "tb4" << -1;
    // There is no import from the spreadsheet format, so "generic" is refused here while export
    // accepts it.
    QTest::newRow("no spreadsheet import") << "generic" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestShopOptions::importNames()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    const std::optional<FormatCode> parsed = ImportFormatFromName(name);
    QCOMPARE(parsed ? int(*parsed) : -1, format);
}

void TestShopOptions::paipaiFixesThePictureFolder()
{
    // Paipai turns any chosen mode into the same-name folder; the other formats keep the mode they
    // are given.
    QCOMPARE(EffectivePictureFolderMode(FormatPaipai, PictureFolderGiven), PictureFolderSameName);
    QCOMPARE(EffectivePictureFolderMode(FormatPaipai, PictureFolderImages), PictureFolderSameName);
    QCOMPARE(EffectivePictureFolderMode(FormatTaobao5, PictureFolderImages), PictureFolderImages);
    QCOMPARE(EffectivePictureFolderMode(FormatShopify, PictureFolderGiven), PictureFolderGiven);
}

QTEST_GUILESS_MAIN(TestShopOptions)
#include "tst_shop_options.moc"
