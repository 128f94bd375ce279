/*
 * Data-driven Qt tests that pin down the fixed facts of the shop-file formats. They cover each
 * format's column layout against the store's item tables, header names converted both ways,
 * picture lists split into names, Paipai description values sorted into three forms (with a time
 * bound), the Paipai version text, and extra fields surviving their stored text. Each `_data` slot
 * adds rows, and QtTest runs the slot of the same name without `_data` once per row. QFETCH reads
 * a row's value by column name and type, so both must match the `addColumn` calls.
 */
#include "csv/extra_fields.h"
#include "csv/shop_formats.h"
#include "store/item_tables.h"

#include <QElapsedTimer>
#include <QtTest>

// QtTest runs the private slots in the order they are declared, and pairs each `_data` slot with
// its test by name.
class TestShopFormats : public QObject
{
    Q_OBJECT

private slots:
    void extraFieldsComeBackExactly_data();
    void extraFieldsComeBackExactly();
    void layoutsMatchTheirTables_data();
    void layoutsMatchTheirTables();
    void taobao5EnglishNames();
    void headerNames_data();
    void headerNames();
    void pictureLists_data();
    void pictureLists();
    void paipaiDescriptions_data();
    void paipaiDescriptions();
    void paipaiDescriptionOfLongTextIsQuick();
    void paipaiVersionText();
};

void TestShopFormats::layoutsMatchTheirTables_data()
{
    QTest::addColumn<FormatCode>("format");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("nameColumn");
    QTest::addColumn<bool>("pictureColumns");
    // Row columns are the format, its column count, its store table, its item-name column and
    // whether it has picture columns. Only the Taobao layouts have picture columns.
    QTest::newRow("taobao 4.x") << FormatTaobao4 << 46 << "BabyData" << QString::fromUtf8("宝贝名称") << true;
    QTest::newRow("taobao 5.x") << FormatTaobao5 << 41 << "BabyNewData" << QString::fromUtf8("宝贝名称") << true;
    QTest::newRow("paipai") << FormatPaipai << 42 << "PPData" << QString::fromUtf8("商品名称") << false;
    QTest::newRow("youa") << FormatYoua << 41 << "YAData" << QString::fromUtf8("商品名称") << false;
    // An unspecified format must give exactly the 4.x layout, with the same count, table and name
    // column.
    QTest::newRow("generic reads as 4.x") << FormatGeneric << 46 << "BabyData" << QString::fromUtf8("宝贝名称") << true;
}

void TestShopFormats::layoutsMatchTheirTables()
{
    QFETCH(FormatCode, format);
    QFETCH(int, size);
    QFETCH(QString, table);
    QFETCH(QString, nameColumn);
    QFETCH(bool, pictureColumns);
    const ShopLayout &layout = LayoutOfFormat(format);
    QCOMPARE(layout.columns.size(), size);
    QCOMPARE(layout.tableName, table);
    QCOMPARE(layout.nameColumn, nameColumn);
    QCOMPARE(layout.hasPictureColumns, pictureColumns);
    // `removeDuplicates` returns how many entries it dropped, so a result of 0 proves no column
    // name repeats. It works on a copy because `layout` is a const reference.
    QStringList unique = layout.columns;
    QCOMPARE(unique.removeDuplicates(), 0);
    // Every layout column must exist in its table. QVERIFY2 prints the name of the column that is
    // missing.
    const TableDef &def = ItemTable(table);
    for (const QString &column : layout.columns)
        QVERIFY2(def.indexOf(column) >= 0, qPrintable(column));
}

void TestShopFormats::taobao5EnglishNames()
{
    const ShopLayout &layout = Taobao5Layout();
    // `englishNames` runs parallel to `columns`, so one index picks the same column in both, as
    // the next compare relies on.
    QCOMPARE(layout.englishNames.size(), layout.columns.size());
    QCOMPARE(layout.englishNames.first(), QStringLiteral("title"));
    QCOMPARE(layout.columns.at(layout.englishNames.indexOf(QStringLiteral("inputValues"))),
             QString::fromUtf8("用户输入名值对"));
    QCOMPARE(layout.englishNames.last(), QStringLiteral("syncStatus"));
    // The 4.x and Paipai column orders that the files and the store rely on.
    QCOMPARE(Taobao4Layout().columns.indexOf(QString::fromUtf8("闪电发货")), 19);
    QCOMPARE(Taobao4Layout().columns.indexOf(QString::fromUtf8("新图片")), 36);
    QCOMPARE(PaipaiLayout().columns.indexOf(QString::fromUtf8("商品详情")), 30);
    QCOMPARE(PaipaiLayout().columns.last(), QString::fromUtf8("版本"));
}

void TestShopFormats::headerNames_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("column");
    QTest::newRow("written with a hyphen") << QString::fromUtf8("用户输入名-值对") << QString::fromUtf8("用户输入名值对");
    QTest::newRow("quoted") << QString::fromUtf8("\"商品名称\"") << QString::fromUtf8("商品名称");
    QTest::newRow("quoted hyphen") << QString::fromUtf8("\"用户输入名-值对\"") << QString::fromUtf8("用户输入名值对");
    QTest::newRow("plain") << QStringLiteral("EMS") << QStringLiteral("EMS");
    QTest::newRow("blanks around") << QStringLiteral(" title ") << QStringLiteral("title");
}

void TestShopFormats::headerNames()
{
    QFETCH(QString, header);
    QFETCH(QString, column);
    // A header becomes a store column by trimming blanks and quotes and dropping the hyphen of
    // 用户输入名-值对. The second compare checks that writing a column and reading it back gives the same
    // column.
    QCOMPARE(StoreColumnOfHeaderName(header), column);
    QCOMPARE(StoreColumnOfHeaderName(HeaderFieldName(column)), column);
    // Writing is the reverse step: the store column without the hyphen is written with it. This
    // holds for every row.
    QCOMPARE(HeaderFieldName(QString::fromUtf8("用户输入名值对")), QString::fromUtf8("用户输入名-值对"));
}

void TestShopFormats::pictureLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("kind0");
    QTest::addColumn<QStringList>("kind1");
    // Entries end at ';'. The number after an entry's first colon is its kind, so a1 and c3 are
    // kind 0 and b2 is kind 1. Names keep list order.
    QTest::newRow("written by the system") << "a1:0:0:|;b2:1:1:|;c3:0:1:|;" << QStringList{"a1", "b2", "c3"}
                                           << QStringList{"a1", "c3"} << QStringList{"b2"};
    // Text after '|' and extra sku fields do not change the name or kind. s1 has kind 2, so it is
    // in neither kind list.
    QTest::newRow("5.x with urls and sku pictures")
        << "h1:1:0:|http://img/x.jpg;h2:1:1:|;s1:2:0:1627207:28320|http://img/s.jpg;"
        << QStringList{"h1", "h2", "s1"} << QStringList{} << QStringList{"h1", "h2"};
    QTest::newRow("empty") << "" << QStringList{} << QStringList{} << QStringList{};
    // Text with no colons holds no entry, so all three lists are empty.
    QTest::newRow("no entry") << "abc;def" << QStringList{} << QStringList{} << QStringList{};
    // A kind of two digits makes the whole entry invalid, so x is missing even from the names.
    QTest::newRow("two-digit kind is no entry") << "x:10:0:|;y:0:1:|;" << QStringList{"y"} << QStringList{"y"}
                                                << QStringList{};
}

void TestShopFormats::pictureLists()
{
    QFETCH(QString, list);
    QFETCH(QStringList, names);
    QFETCH(QStringList, kind0);
    QFETCH(QStringList, kind1);
    QCOMPARE(PictureListNames(list), names);
    QCOMPARE(PictureListNamesOfKind(list, 0), kind0);
    QCOMPARE(PictureListNamesOfKind(list, 1), kind1);
}

void TestShopFormats::paipaiDescriptions_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("form");
    const int full = int(PaipaiDescriptionForm::FullPath);
    const int bare = int(PaipaiDescriptionForm::BareFileName);
    const int html = int(PaipaiDescriptionForm::HtmlText);
    // Full path means a drive letter, a colon and a lower-case .htm or .html ending. "C:.htm"
    // still qualifies.
    QTest::newRow("full path") << "C:\\shop\\items\\{A1B2}.htm" << full;
    QTest::newRow("full path html") << "d:\\x.html" << full;
    QTest::newRow("drive only") << "C:.htm" << full;
    // Bare name means a file name with no path separator. Chinese letters, spaces and one final
    // newline are allowed.
    QTest::newRow("bare name") << "{8F0C-11}.htm" << bare;
    QTest::newRow("bare chinese name") << QString::fromUtf8("宝贝 说明.html") << bare;
    QTest::newRow("final newline") << "a.htm\n" << bare;
    // Everything else is HTML text: an upper-case extension, relative or Unix paths, text
    // containing '<', empty text, or two letters before the colon.
    QTest::newRow("upper-case extension") << "a.HTM" << html;
    QTest::newRow("relative path") << "items\\a.htm" << html;
    QTest::newRow("unix path") << "/tmp/a.htm" << html;
    QTest::newRow("html text") << "<p>good</p>" << html;
    QTest::newRow("html text ending in .htm") << "<a href=x>see b.htm" << html;
    QTest::newRow("empty") << "" << html;
    QTest::newRow("two drive letters") << "CD:\\a.htm" << html;
}

void TestShopFormats::paipaiDescriptions()
{
    QFETCH(QString, value);
    QFETCH(int, form);
    QCOMPARE(int(ClassifyPaipaiDescription(value)), form);
}

// The bare-name pattern backtracks badly on long values it cannot match.
void TestShopFormats::paipaiDescriptionOfLongTextIsQuick()
{
    QElapsedTimer timer;
    timer.start();
    // The '<' just before ".htm" rules out a bare name only at the very end, so a matcher must
    // scan all 5000 characters before giving up.
    const QString longText = QString(5000, QLatin1Char('a')) + QStringLiteral("<.htm");
    QCOMPARE(ClassifyPaipaiDescription(longText), PaipaiDescriptionForm::HtmlText);
    // The same length without an extension, and then with ".htm", which must still come out as a
    // bare name.
    QCOMPARE(ClassifyPaipaiDescription(QString(5000, QLatin1Char('a'))), PaipaiDescriptionForm::HtmlText);
    QCOMPARE(ClassifyPaipaiDescription(QString(5000, QLatin1Char('a')) + QStringLiteral(".htm")),
             PaipaiDescriptionForm::BareFileName);
    // The 2-second bound covers all three calls together.
    QVERIFY(timer.elapsed() < 2000);
}

void TestShopFormats::paipaiVersionText()
{
    QCOMPARE(PaipaiVersionText(), QString::fromUtf8("拍拍助理2012 [100]"));
}

void TestShopFormats::extraFieldsComeBackExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("raw");
    // The raw text keeps the doubled quotes of a CSV field exactly as written.
    QTest::newRow("quoted with doubled quotes") << "subtitle" << "宝贝卖点" << "\"说\"\"明\"\"\"";
    QTest::newRow("line breaks inside") << "wireless_desc" << "" << "\"a\nb\r\nc\"";
    // Tab and newline separate the stored text (see "9\nname\tlabel\traw\n" below), so tabs and
    // backslashes in the name, label and raw text must be escaped to come back unchanged.
    QTest::newRow("TABs and backslashes") << "x\\t" << "\t" << "C:\\t\\n\t\\";
    QTest::newRow("empty") << "数字ID" << "" << "";
}

// The stored form gives back every name, label and field as it was, in order, with its format.
void TestShopFormats::extraFieldsComeBackExactly()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, raw);
    ExtraFieldsBuilder builder;
    // A second field follows, so decoding must find exactly where the first one ends.
    builder.add(FormatTaobao5, name, label, raw);
    builder.add(FormatTaobao5, QStringLiteral("after"), QString(), QStringLiteral("1"));
    ExtraFields back;
    // The decoder returns false for text that is not the stored form, and fills `back` otherwise.
    QVERIFY(DecodeExtraFields(builder.text(), back));
    QCOMPARE(back.formatCode, FormatTaobao5);
    QCOMPARE(back.fields.size(), 2);
    QCOMPARE(back.fields[0].name, name);
    QCOMPARE(back.fields[0].label, label);
    QCOMPARE(back.fields[0].raw, raw);
    QCOMPARE(back.fields[1].raw, QStringLiteral("1"));
    QVERIFY(!DecodeExtraFields(QStringLiteral("not stored fields"), back));
    // stored text names its layout by number: a number no layout has is not the stored form
    QVERIFY(!DecodeExtraFields(QStringLiteral("9\nname\tlabel\traw\n"), back));
}

// A QCoreApplication without widgets is enough here, because only text and tables are tested.
QTEST_GUILESS_MAIN(TestShopFormats)
#include "tst_shop_formats.moc"
