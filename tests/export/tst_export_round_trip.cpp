/*
 * Round-trip tests that import example shop files with ImportOneFile, export the category again
 * with ExportSingleCategory, and compare the output field by field. Numeric columns are compared
 * by value through sameNumber and sameDecimal. Text columns are compared against expectedField,
 * which applies the normalisations an import makes. storeColumnOf maps a header name to its store
 * column, and an empty result marks an extra column that must come back verbatim. Further tests
 * cover columns outside the layout, fields after the header's last column, and picture names whose
 * files are absent.
 */
#include "export_fixture.h"
#include "testing/test_store.h"

#include "base/ansi_text.h"
#include "csv/shop_formats.h"
#include "export/category_export.h"
#include "export/export_layouts.h"
#include "export/picture_export.h"
#include "import/single_import.h"
#include "store/item_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// Strips one pair of surrounding quotes only when both are present, so a lone quote character is
// returned unchanged.
QString unquoted(const QString &field)
{
    return field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"'))
        ? field.mid(1, field.size() - 2)
        : field;
}

// Both sides must parse and be equal, and the exported field must be bare, so "12.50" read back as
// 12.5 matches but a quoted number does not.
bool sameNumber(const QString &original, const QString &exported)
{
    bool a = false;
    bool b = false;
    const double x = unquoted(original).toDouble(&a);
    const double y = exported.toDouble(&b);
    return a && b && x == y && !exported.contains(QLatin1Char('"'));
}

// Decimal columns keep two places: a postage of 1.03344e-38 comes back 0.
bool sameDecimal(const QString &original, const QString &exported)
{
    bool a = false;
    bool b = false;
    const double x = unquoted(original).toDouble(&a);
    const double y = exported.toDouble(&b);
    // Compares in hundredths: 12.3 and 12.30 both give 1230.
    return a && b && qRound64(x * 100) == qRound64(y * 100) && !exported.contains(QLatin1Char('"'));
}

// The field as the import normalises it and the writer gives it back.
QString expectedField(const QString &column, const QString &original)
{
    QString value = unquoted(original);
    if (column == u("店铺类目") && !value.isEmpty()) {
        if (!value.startsWith(QLatin1Char(',')))
            value.prepend(QLatin1Char(','));
        if (!value.endsWith(QLatin1Char(',')))
            value.append(QLatin1Char(','));
    } else if (column == u("宝贝属性") && !value.isEmpty() && !value.endsWith(QLatin1Char(';'))) {
        value.append(QLatin1Char(';'));
    } else if (column == u("宝贝描述")) {
        value.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    } else if (column.startsWith(u("图片")) && !value.isEmpty()) {
        value = FileNamePart(value);
    } else if (column == u("版本")) {
        value = u("拍拍助理2012 [100]");
    }
    return u("\"") + value + u("\"");
}

struct Imported
{
    // cID stays 0 and error stays empty until an import fills them.
    qint64 cID = 0;
    QString error;
};

// Any format but Paipai is imported with the 4.x code, so 5.x files are read that way too. A
// non-zero into adds the items to that existing category.
Imported importFile(ExportFixture &f, const QString &path, FormatCode format, qint64 into = 0)
{
    SingleImportOptions import;
    import.filePath = path;
    import.formatCode = format == FormatPaipai ? FormatPaipai : FormatTaobao4;
    import.target.useExisting = into != 0;
    import.target.existingId = into;
    Imported result;
    // The outcome's value is dropped, so callers judge success by an empty error.
    TakeOutcome(ImportOneFile(f.dm(), f.home(), import, nullptr, result.cID), result.error);
    return result;
}

// Returns an empty string when the export does not succeed, so the comparisons that follow fail on
// their sizes.
QString exportFile(ExportFixture &f, qint64 cID, FormatCode format, const QString &name)
{
    ExportOptions options;
    options.format = format;
    options.cID = cID;
    options.file = f.path(u("out/") + name);
    const ExportResult result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    return result.status == ExportResult::Succeeded ? readShopFile(result.csvPath) : QString();
}

// The example 4.x file with the column 数字ID of the 45-column variant added at its end.
QByteArray taobao4WithNumericId()
{
    QString text = readShopFile(QStringLiteral(ROWSHIFT_EXAMPLES) + u("/taobao4/女装.csv"));
    QStringList lines = text.split(u("\r\n"));
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            lines[i] += i == 0 ? u("\t数字ID") : u("\t52700000%1").arg(i);
    return TestFiles::utf16le(lines.join(u("\r\n")));
}

// The store column of a header name, for the names the layout knows; empty for extra columns.
QString storeColumnOf(FormatCode format, const QString &headerName)
{
    if (format == FormatTaobao5) {
        const int at = int(Taobao5EnglishNames().indexOf(headerName));
        return at < 0 ? QString() : FormatSelectList(FormatTaobao5).at(at);
    }
    const QString column = headerName == u("用户输入名-值对") ? u("用户输入名值对") : headerName;
    return FormatSelectList(format).contains(column) ? column : QString();
}

} // namespace

class TestExportRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void sameLayoutBack_data();
    void sameLayoutBack();
    void everyColumnComesBack_data();
    void everyColumnComesBack();
    void extraColumnsStayInTheirFamily();
    void fieldsPastTheHeaderStayExtra_data();
    void fieldsPastTheHeaderStayExtra();
    void pictureNamesWithoutPictures();
};

void TestExportRoundTrip::sameLayoutBack_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<FormatCode>("format");
    QTest::addColumn<int>("headerLine");
    // headerLine is the line of the file whose names key each record.
    QTest::newRow("taobao 4.x") << u("taobao4/女装.csv") << FormatTaobao4 << 0;
    QTest::newRow("taobao 5.x") << u("taobao5/男鞋.csv") << FormatTaobao5 << 2;
    QTest::newRow("paipai") << u("paipai/数码.csv") << FormatPaipai << 0;
}

void TestExportRoundTrip::sameLayoutBack()
{
    QFETCH(QString, csv);
    QFETCH(FormatCode, format);
    QFETCH(int, headerLine);
    const QString source = QStringLiteral(ROWSHIFT_EXAMPLES) + u("/") + csv;
    if (!QFileInfo::exists(source))
        QSKIP("example file missing");
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));

    SingleImportOptions import;
    import.filePath = source;
    import.formatCode = format == FormatPaipai ? FormatPaipai : FormatTaobao4;
    import.importPictures = true;
    import.pictureDir = source.left(source.size() - 4);
    qint64 cID = 0;
    QString error;
    QVERIFY2(TakeOutcome(ImportOneFile(f.dm(), f.home(), import, nullptr, cID), error), qPrintable(error));

    ExportOptions options;
    options.format = format;
    options.cID = cID;
    options.file = f.path(u("out/back.csv"));
    options.exportPictures = true;
    const ExportResult result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));

    const QList<QMap<QString, QString>> before = recordsByName(readShopFile(source), headerLine);
    const QList<QMap<QString, QString>> after = recordsByName(readShopFile(result.csvPath), headerLine);
    QCOMPARE(after.size(), before.size());
    const TableDef &table = ItemTableOfFormat(format);
    // Records are matched by position and columns by name, so the order of the columns may change.
    for (int r = 0; r < before.size(); ++r) {
        for (auto it = before[r].cbegin(); it != before[r].cend(); ++it) {
            const QString &column = it.key();
            const ColumnDef *def = table.column(column);
            if (!after[r].contains(column) || !def)
                continue; // a column of a longer header variant than the layout we write
            const QString written = after[r].value(column);
            const QString context = QStringLiteral("record %1, column %2: %3 became %4")
                                        .arg(r + 1).arg(column, it.value(), written);
            // Numbers are compared by value, and an empty original may come back empty.
            const bool numeric = def->type == ColumnType::Integer || def->type == ColumnType::Decimal;
            if (format == FormatPaipai && column == u("商品详情"))
                continue; // compared by the file it names, below
            else if (numeric)
                QVERIFY2(sameNumber(it.value(), written) || (unquoted(it.value()).isEmpty() && written.isEmpty()),
                         qPrintable(context));
            else
                QVERIFY2(written == expectedField(column, it.value()), qPrintable(context));
        }
    }

    // the pictures and description files travel back beside the file, byte for byte
    const QString pictures = f.path(u("out/back"));
    for (const QFileInfo &file : QDir(import.pictureDir).entryInfoList(QDir::Files)) {
        // .htm files are description files; they are expected beside the export only for Paipai.
        const bool description = file.suffix() == u("htm");
        if (description && format != FormatPaipai)
            continue;
        QCOMPARE(TestFiles::read(pictures + u("/") + file.fileName()), TestFiles::read(file.filePath()));
    }
}

void TestExportRoundTrip::everyColumnComesBack_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<FormatCode>("format");
    QTest::addColumn<int>("namesLine"); // the header line that names the columns uniquely
    QTest::newRow("5.x of 2016, 63 columns")
        << TestFiles::read(QStringLiteral(ROWSHIFT_EXAMPLES) + u("/taobao5_2016/童鞋.csv")) << FormatTaobao5 << 1;
    QTest::newRow("4.x with 数字ID") << taobao4WithNumericId() << FormatTaobao4 << 0;
}

// Every column of the file comes back in the same layout: the layout's own up to the usual
// normalisations, every other one exactly as the file had it, under the same header names.
void TestExportRoundTrip::everyColumnComesBack()
{
    QFETCH(QByteArray, file);
    QFETCH(FormatCode, format);
    QFETCH(int, namesLine);
    QVERIFY(!file.isEmpty());
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const QString source = f.path(u("in/items.csv"));
    QVERIFY(TestFiles::write(source, file));
    const Imported imported = importFile(f, source, format);
    QVERIFY2(imported.error.isEmpty(), qPrintable(imported.error));

    const QList<QStringList> before = shopLines(readShopFile(source));
    const QList<QStringList> after = shopLines(exportFile(f, imported.cID, format, u("back.csv")));
    // 5.x files carry three header lines, the others one.
    const int headerLines = format == FormatTaobao5 ? 3 : 1;
    QCOMPARE(after.size(), before.size());
    if (format == FormatTaobao5) {
        QCOMPARE(after[1], before[1]);
        QCOMPARE(after[2], before[2]);
    } else {
        // The 4.x header is the layout's own header with the added 数字ID column after it.
        QCOMPARE(after[0], QStringList(ExportHeaderText(format, FormatSelectList(format)).trimmed().split(u("\t")))
                               << u("数字ID"));
    }
    const QStringList names = before[namesLine];
    const QStringList written = after[namesLine];
    for (int r = headerLines; r < before.size(); ++r) {
        for (int c = 0; c < names.size(); ++c) {
            // Columns are found by name in the written header, so they are compared wherever they
            // landed.
            const int at = int(written.indexOf(names[c]));
            QVERIFY2(at >= 0, qPrintable(names[c]));
            const QString original = before[r].value(c);
            const QString back = after[r].value(at);
            const QString context = u("record %1, %2: %3 became %4").arg(r).arg(names[c], original, back);
            const QString column = storeColumnOf(format, names[c]);
            const ColumnDef *def = ItemTableOfFormat(format).column(column);
            // Without a store column the field is extra and must come back exactly as the file had
            // it.
            if (!def)
                QVERIFY2(back == original, qPrintable(context));
            else if (def->type == ColumnType::Integer || def->type == ColumnType::Decimal)
                QVERIFY2((def->type == ColumnType::Decimal ? sameDecimal(original, back) : sameNumber(original, back))
                             || (unquoted(original).isEmpty() && back.isEmpty()),
                         qPrintable(context));
            else
                QVERIFY2(back == expectedField(column, original), qPrintable(context));
        }
    }
}

// Extra columns: a name given twice, one named like a layout column, hundreds of them, and
// items of the same category without them; they go back only into their own layout family.
void TestExportRoundTrip::extraColumnsStayInTheirFamily()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    QStringList header;
    for (const QString &column : FormatSelectList(FormatTaobao4))
        header << HeaderFieldName(column);
    // 宝贝名称 reuses a layout column name and 备注 appears twice; 500 more follow.
    QStringList extraNames = {u("宝贝名称"), u("备注"), u("备注")};
    for (int i = 1; i <= 500; ++i)
        extraNames << u("附加%1").arg(i);
    const auto record = [&](const QString &name, const QString &tag) {
        QStringList fields;
        for (const QString &column : FormatSelectList(FormatTaobao4))
            fields << (column == u("宝贝名称") ? u("\"%1\"").arg(name) : QString());
        fields << u("\"别名%1\"").arg(tag) << u("\"甲%1\"").arg(tag) << u("乙%1").arg(tag);
        for (int i = 1; i <= 500; ++i)
            fields << (i % 2 ? u("\"x%1\"").arg(i) : QString::number(i));
        return fields.join(u("\t"));
    };
    const QString withExtras = f.path(u("in/extras.csv"));
    QVERIFY(TestFiles::write(withExtras, TestFiles::utf16le((header + extraNames).join(u("\t")) + u("\r\n")
                                                             + record(u("一"), u("1")) + u("\r\n")
                                                             + record(u("二"), u("2")) + u("\r\n"))));
    const Imported first = importFile(f, withExtras, FormatTaobao4);
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    const QString plain = f.path(u("in/plain.csv"));
    QVERIFY(TestFiles::write(plain, TestFiles::read(QStringLiteral(ROWSHIFT_EXAMPLES) + u("/taobao4/女装.csv"))));
    // The example file goes into the same category, adding items that have none of these columns.
    const Imported second = importFile(f, plain, FormatTaobao4, first.cID);
    QVERIFY2(second.error.isEmpty(), qPrintable(second.error));

    const QList<QStringList> back = shopLines(exportFile(f, first.cID, FormatTaobao4, u("tb4.csv")));
    // One header line, the two records with extras and the three example items.
    QCOMPARE(back.size(), 1 + 2 + 3);
    QCOMPARE(back[0], header + extraNames);
    const int layout = int(header.size());
    for (int r = 1; r <= 2; ++r) {
        QCOMPARE(back[r][0], r == 1 ? u("\"一\"") : u("\"二\""));
        // Only the fields past the layout are compared, so the name passed to record does not
        // matter.
        QCOMPARE(back[r].mid(layout), record(u("?"), QString::number(r)).split(u("\t")).mid(layout));
    }
    // an item that lacks the columns: quoted ones give "", the others nothing
    const QStringList lacking = back[3].mid(layout);
    QCOMPARE(lacking.size(), extraNames.size());
    // 宝贝名称, both 备注 and 附加1 are quoted in the source, so they come back as an empty quoted field.
    // 乙 was bare, so it comes back empty, as does 附加500, which is even.
    QCOMPARE(lacking.mid(0, 4), QStringList({u("\"\""), u("\"\""), QString(), u("\"\"")}));
    QCOMPARE(lacking.last(), QString());

    // other families leave them out
    const QList<QStringList> tb5 = shopLines(exportFile(f, first.cID, FormatTaobao5, u("tb5.csv")));
    // The 5.x names line and a record line have exactly the layout's width, so none of the extras
    // were written.
    QCOMPARE(tb5.value(1), Taobao5EnglishNames());
    QCOMPARE(tb5.value(3).size(), Taobao5EnglishNames().size());
    const QList<QStringList> pp = shopLines(exportFile(f, first.cID, FormatPaipai, u("pp.csv")));
    QCOMPARE(pp.value(1).size(), FormatSelectList(FormatPaipai).size());
}

void TestExportRoundTrip::fieldsPastTheHeaderStayExtra_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<FormatCode>("format");
    QTest::addColumn<int>("headerLines");
    QTest::addColumn<QString>("trailing"); // what a third-party writer added after each record
    QTest::newRow("4.x, two fields") << u("taobao4/女装.csv") << FormatTaobao4 << 1 << u("x0\t\"x1\"");
    QTest::newRow("4.x, one empty text field") << u("taobao4/女装.csv") << FormatTaobao4 << 1 << u("\"\"");
    QTest::newRow("5.x, two fields") << u("taobao5/男鞋.csv") << FormatTaobao5 << 3 << u("x0\t\"x1\"");
    // The trailing fields are a bare number, an empty quoted field and bare text.
    QTest::newRow("5.x 2016, three fields") << u("taobao5_2016/童鞋.csv") << FormatTaobao5 << 3 << u("7\t\"\"\tz");
}

// Fields past the header are extra fields only: the same layout writes them back after the
// record's other fields, and they never become picture names (a Paipai export is the one of
// the file without them).
void TestExportRoundTrip::fieldsPastTheHeaderStayExtra()
{
    QFETCH(QString, example);
    QFETCH(FormatCode, format);
    QFETCH(int, headerLines);
    QFETCH(QString, trailing);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const QString original = readShopFile(QStringLiteral(ROWSHIFT_EXAMPLES) + u("/") + example);
    QStringList lines = original.split(QLatin1Char('\n')); // 4.x files end lines in CR LF, 5.x in LF
    bool inQuotes = false; // a quoted field may hold line breaks: only a record's last line gets the fields
    for (int i = headerLines; i < lines.size(); ++i)
        if ((inQuotes = inQuotes != (lines[i].count(QLatin1Char('"')) % 2 == 1)) == false && !lines[i].isEmpty())
            lines[i].insert(lines[i].size() - (lines[i].endsWith(QLatin1Char('\r')) ? 1 : 0), u("\t") + trailing);
    const QString longer = f.path(u("in/longer.csv"));
    QVERIFY(TestFiles::write(longer, TestFiles::utf16le(lines.join(QLatin1Char('\n')))));
    const QString plain = f.path(u("in/plain.csv"));
    // The unchanged text is also re-encoded, so both imports read the same encoding.
    QVERIFY(TestFiles::write(plain, TestFiles::utf16le(original)));
    const Imported withFields = importFile(f, longer, format);
    QVERIFY2(withFields.error.isEmpty(), qPrintable(withFields.error));
    const Imported without = importFile(f, plain, format);
    QVERIFY2(without.error.isEmpty(), qPrintable(without.error));

    const QList<QStringList> back = shopLines(exportFile(f, withFields.cID, format, u("longer.csv")));
    const QList<QStringList> plainBack = shopLines(exportFile(f, without.cID, format, u("plain.csv")));
    QVERIFY(plainBack.size() > headerLines);
    QCOMPARE(back.size(), plainBack.size());
    const QStringList added = trailing.split(u("\t"));
    for (int r = headerLines; r < back.size(); ++r)
        QCOMPARE(back[r], plainBack[r] + added);

    // The picture and name columns match the plain import, so none of the trailing fields was
    // taken as a picture.
    const QList<QMap<QString, QString>> paipai = recordsByName(exportFile(f, withFields.cID, FormatPaipai, u("pp1.csv")), 0);
    const QList<QMap<QString, QString>> plainPaipai = recordsByName(exportFile(f, without.cID, FormatPaipai, u("pp2.csv")), 0);
    QCOMPARE(paipai.size(), plainPaipai.size());
    for (int r = 0; r < paipai.size(); ++r)
        for (const QString &column : {u("图片"), u("图片2"), u("图片3"), u("图片4"), u("图片5"), u("商品名称")})
            QCOMPARE(paipai[r].value(column), plainPaipai[r].value(column));
}

// A Taobao file imported without its pictures still names them in a Paipai export, which
// counts them as missing from the picture store when it is asked to copy them.
void TestExportRoundTrip::pictureNamesWithoutPictures()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const Imported imported = importFile(f, QStringLiteral(ROWSHIFT_EXAMPLES) + u("/taobao4/女装.csv"), FormatTaobao4);
    QVERIFY2(imported.error.isEmpty(), qPrintable(imported.error));
    ExportOptions options;
    options.format = FormatPaipai;
    options.cID = imported.cID;
    options.file = f.path(u("out/pp.csv"));
    options.exportPictures = true;
    // The file was imported without pictures, yet pictures are asked for here.
    const ExportResult result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));
    const QList<QMap<QString, QString>> records = recordsByName(readShopFile(result.csvPath), 0);
    QCOMPARE(records.size(), 3);
    // main pictures only (kind 0), in list order
    const QList<QStringList> expected = {{u("qz001a"), u("qz001b")}, {u("qz002a")}, {u("qz003a"), u("qz003b")}};
    const QStringList columns = {u("图片"), u("图片2"), u("图片3")};
    for (int r = 0; r < records.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(records[r].value(columns[c]),
                     u("\"") + (c < expected[r].size() ? expected[r][c] + u(".jpg") : QString()) + u("\""));
    // Two, one and two names make five, and none of them is in the picture store.
    QCOMPARE(result.shortfall.missingPictures, 5);
    QVERIFY(ExportShortfallText(result.shortfall).contains(u("5张图片")));
}

QTEST_GUILESS_MAIN(TestExportRoundTrip)
#include "tst_export_round_trip.moc"
