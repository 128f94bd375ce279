/*
 * Checks CsvReader by writing each test row's bytes to one temporary file, reading it back into a
 * RecordingConsumer, and comparing the consumer's trace, records() or extras with the expected
 * values; RecordingProgress catches progress reports and triggers cancellation. Each data-driven
 * slot pairs a _data function that builds rows with a slot that fetches them and runs the same
 * read. The helpers build header lines from shop layouts, expected records from column maps, and
 * the reader's exact error texts. Rows cover field and record rules, header matching by name or by
 * position, encodings, refusals, consumer failures, progress, cancellation, block edges, length
 * limits and format detection.
 */
#include "base/ansi_text.h"
#include "csv/csv_reader.h"
#include "csv/shop_formats.h"
#include "recording_consumer.h"
#include "../testing/test_support.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Source literals are UTF-8, so every Chinese name and value goes through here to compare as text
// with what the reader decodes.
QString u8(const char *text) { return QString::fromUtf8(text); }
// The field separator most rows join with; comma rows use QLatin1Char(',') instead.
const QString Tab = QStringLiteral("\t");

// A small Taobao 4.x header: three columns, matched by name.
const QString Tiny = u8("宝贝名称\t宝贝类目\t店铺类目");

// Gives the layout's columns as a file header names them, in layout order, so joining the result
// with TAB or commas gives a header the reader should match by name.
QStringList headerNames(const ShopLayout &layout)
{
    QStringList names;
    for (const QString &column : layout.columns)
        names << HeaderFieldName(column);
    return names;
}

// Distinct values prefix0 .. prefix(count-1): numbered("v", 3) gives v0, v1, v2, and a count of 0
// gives an empty list. Because each value carries its index, a mismatch shows which field went to
// the wrong column.
QStringList numbered(const QString &prefix, int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << prefix + QString::number(i);
    return values;
}

// The records() form of one record: values going to the given columns (-1: skipped).
QString expectRecord(const QVector<int> &columns, const QStringList &values)
{
    QStringList parts;
    // columns[i] is the store column for values[i], so values needs at least as many entries as
    // columns. An entry of -1 drops its value because the reader hands that field on to no column.
    // For example, columns {0, -1, 2} with values {a, b, c} gives "0:a|2:c", the same form
    // RecordingConsumer::records builds.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i] >= 0)
            parts << QString::number(columns[i]) + QLatin1Char(':') + values[i];
    return parts.join(QLatin1Char('|'));
}

// Gives an empty vector when from > to. range(0, 18) + range(20, 45) is 45 columns with 19 left
// out, which is how the rows model a header missing one column.
QVector<int> range(int from, int to) // from..to inclusive
{
    QVector<int> r;
    for (int i = from; i <= to; ++i)
        r << i;
    return r;
}

// Writes each UTF-16 code unit high byte first, after an optional FE FF mark. A QString already
// holds a surrogate pair as two units, so pairs and lone surrogates pass through unchanged. It is
// the big-endian counterpart of TestFiles::utf16le.
QByteArray utf16be(const QString &text, bool withMark = true)
{
    QByteArray bytes = withMark ? QByteArray("\xFE\xFF", 2) : QByteArray();
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

// First line of every error the reader reports about a file: the path in brackets, then CR LF.
QString fileTitle(const QString &path) { return u8("当前CSV文件【") + path + u8("】\r\n"); }

// Refusal text that names the tool to import with first. With an empty tool, as in the FormatYoua
// row, the name is simply missing from the sentence.
QString notStandard(const QString &path, const QString &tool)
{
    return u8("当前CSV文件：") + path + u8("\r\n软件无法识别，可能不是标准格式。\r\n\r\n请先导入") + tool
           + u8("转换为标准格式再使用本软件进行转换！");
}

// Error for a failure inside the records: the file title, the row number, then the reason.
// Consumer refusals, cancellation, malformed bytes and length limits are all compared against this
// form.
QString rowFailure(const QString &path, int row, const QString &reason)
{
    return fileTitle(path) + u8("出错行号：") + QString::number(row) + u8("\r\n错误信息：") + reason;
}

} // namespace

// One test object serves every slot; QtTest calls init before each test function.
class TestCsvReader : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. Every row of a function then writes over the same items.csv
    // in m_dir.
    void init();

    void records_data();
    void records();
    void headers_data();
    void headers();
    void fieldsPastTheHeader_data();
    void fieldsPastTheHeader();
    void encodings_data();
    void encodings();
    void otherWriters_data();
    void otherWriters();
    void oddFinalByteIsIgnored();
    void refusals_data();
    void refusals();
    void openFailure();
    void consumerFailures_data();
    void consumerFailures();
    void progress_data();
    void progress();
    void cancellation();
    void blockBoundaries_data();
    void blockBoundaries();
    void blockEdges_data();
    void blockEdges();
    void hugeField();
    void overLongField_data();
    void overLongField();
    void detectFormat_data();
    void detectFormat();

private:
    // Stores bytes at m_path and returns that path.
    QString write(const QByteArray &bytes);
    // Writes bytes, then reads them with a fresh CsvReader. format is passed in as the format
    // asked for and holds the reader's result afterwards; progress may be null.
    bool read(const QByteArray &bytes, FormatCode &format, RecordingConsumer &consumer, QString &error,
              ProgressSink *progress = nullptr);

    // Created with the test object and removed with it, so every file from every row lives in one
    // directory.
    QTemporaryDir m_dir;
    QString m_path;
};

void TestCsvReader::init()
{
    // Rows are re-created for each function, but the path stays the same, so each write replaces
    // the previous file.
    m_path = m_dir.filePath(QStringLiteral("items.csv"));
}

QString TestCsvReader::write(const QByteArray &bytes)
{
    // QVERIFY returns from its enclosing function on failure, and that function must return void;
    // the lambda gives it one, so a failed write is recorded and the path is still returned.
    [&] { QVERIFY(TestFiles::write(m_path, bytes)); }();
    return m_path;
}

bool TestCsvReader::read(const QByteArray &bytes, FormatCode &format, RecordingConsumer &consumer, QString &error,
                         ProgressSink *progress)
{
    // A new reader per call, so no state such as rowNumber or a length limit carries over between
    // rows.
    CsvReader reader;
    return reader.read(write(bytes), format, consumer, progress, error);
}

// Record and field semantics, on a three-column 4.x header; the layout has 46 columns.
void TestCsvReader::records_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("trace");
    // The header ends in CR LF, and the rows below show that the header's line end sets the record
    // separator; the LF and CR rows change it.
    const QString H = Tiny + u8("\r\n");
    // The trace has B when a record begins, column:text for each field, L after each physical line
    // and a single E at the end of the file. A last line without a break still gets its L.
    QTest::newRow("last record without break")
        << H + "a\tb\tc\r\nd\te\tf" << QStringList{"B", "0:a", "1:b", "2:c", "L", "B", "0:d", "1:e", "2:f", "L", "E"};
    // A break that ends the text begins nothing, so no empty record follows the last one.
    QTest::newRow("final break makes no record") << H + "a\tb\tc\r\n"
                                                 << QStringList{"B", "0:a", "1:b", "2:c", "L", "E"};
    // A line that is empty between two breaks does begin a record, one with no fields.
    QTest::newRow("trailing blank line begins an empty record")
        << H + "a\tb\tc\r\n\r\n" << QStringList{"B", "0:a", "1:b", "2:c", "L", "B", "L", "E"};
    // The first blank line begins a record, which stays open because it has fewer than three
    // fields. The second blank line only adds an L, and the d e f line fills columns 0 to 2 of
    // that same record.
    QTest::newRow("blank lines are continued by the next line")
        << H + "a\tb\tc\r\n\r\n\r\nd\te\tf\r\n"
        << QStringList{"B", "0:a", "1:b", "2:c", "L", "B", "L", "L", "0:d", "1:e", "2:f", "L", "E"};
    // Fields are handed on raw: the quotes stay, and a TAB or CR LF inside them is text.
    QTest::newRow("quoted TAB and break stay in the field")
        << H + "\"x\ty\r\nz\"\tb\tc\r\n" << QStringList{"B", "0:\"x\ty\r\nz\"", "1:b", "2:c", "L", "E"};
    // A short line leaves the record open, and the next line carries on at the next column, so c
    // lands in column 2 rather than starting a new record.
    QTest::newRow("short line: the next line continues the record")
        << H + "a\tb\r\nc\r\nd\te\tf"
        << QStringList{"B", "0:a", "1:b", "L", "2:c", "L", "B", "0:d", "1:e", "2:f", "L", "E"};
    // The empty field after the last TAB is still the third column and completes the record, so c
    // begins a new one.
    QTest::newRow("empty unquoted last field completes the record")
        << H + "a\tb\t\r\nc\r\n" << QStringList{"B", "0:a", "1:b", "2:", "L", "B", "0:c", "L", "E"};
    // Here the empty field before the break is not handed on and the record stays open, so c takes
    // column 1. Compare the row above, where the empty field is the last column.
    QTest::newRow("a line two fields short leaves the record open")
        << H + "a\t\r\nc\r\n" << QStringList{"B", "0:a", "L", "1:c", "L", "E"};
    // An empty quoted field is handed on as its two quote characters.
    QTest::newRow("empty quoted last field completes it")
        << H + "a\tb\t\"\"\r\nc\tx\ty"
        << QStringList{"B", "0:a", "1:b", "2:\"\"", "L", "B", "0:c", "1:x", "2:y", "L", "E"};
    // fields past the header are extra fields (the consumer's putExtraField), never store columns
    QTest::newRow("fields past the header are extra fields")
        << H + "a\tb\tc\td\te\r\n" << QStringList{"B", "0:a", "1:b", "2:c", "L", "E"};
    // The header ends in LF alone, so LF separates records. The CR before each LF then stays at
    // the end of the last field, as in "2:c\r".
    QTest::newRow("LF file whose records end in CR LF")
        << Tiny + "\na\tb\tc\r\nd\te\tf\r\n"
        << QStringList{"B", "0:a", "1:b", "2:c\r", "L", "B", "0:d", "1:e", "2:f\r", "L", "E"};
    // A header ending in CR alone makes CR the separator.
    QTest::newRow("CR separator") << Tiny + "\ra\tb\tc\rd\te\tf\r"
                                  << QStringList{"B", "0:a", "1:b", "2:c", "L", "B", "0:d", "1:e", "2:f", "L", "E"};
    // In a CR LF file a lone LF is ordinary text inside the field.
    QTest::newRow("LF is text in a CR LF file") << H + "a\nb\tc\td\r\n"
                                                << QStringList{"B", "0:a\nb", "1:c", "2:d", "L", "E"};
    // A quote that is never closed runs to the end of the file as one field, breaks and TABs
    // included. The record still gets its L and the file its E.
    QTest::newRow("quote left open to the end of the file")
        << H + "a\t\"bc\td\r\ne" << QStringList{"B", "0:a", "1:\"bc\td\r\ne", "L", "E"};
    // The TAB after the open quote belongs to the field, so no third field follows.
    QTest::newRow("quote left open and a TAB at the end")
        << H + "a\t\"bc\t" << QStringList{"B", "0:a", "1:\"bc\t", "L", "E"};
    // Doubled quotes are not unescaped; the consumer receives the field exactly as written.
    QTest::newRow("doubled quotes stay doubled")
        << H + "\"say \"\"hi\"\"\"\tb\tc" << QStringList{"B", "0:\"say \"\"hi\"\"\"", "1:b", "2:c", "L", "E"};
    const QChar nul(u'\0');
    // A NUL stays a character inside the field and does not end the text.
    QTest::newRow("NUL characters") << H + "a" + nul + "b\tc\td"
                                    << QStringList{"B", QStringLiteral("0:a") + nul + "b", "1:c", "2:d", "L", "E"};
    // A file with only a header hands on no record, only the E, whether or not a break follows the
    // header.
    QTest::newRow("only the header") << H << QStringList{"E"};
    QTest::newRow("header without break") << Tiny << QStringList{"E"};
    // A quote in the middle of an unquoted field still opens quoting, so everything after it,
    // breaks included, becomes field 0 of one record.
    QTest::newRow("stray quote joins the following lines")
        << H + "12\"\tb\tc\r\nd\te\tf" << QStringList{"B", "0:12\"\tb\tc\r\nd\te\tf", "L", "E"};
}

void TestCsvReader::records()
{
    QFETCH(QString, text);
    QFETCH(QStringList, trace);
    RecordingConsumer consumer;
    QString error;
    FormatCode format = FormatTaobao4;
    // TestFiles::utf16le is called without its second argument, which the refusals pass as false
    // to leave the mark out, so these files carry a mark.
    QVERIFY2(read(TestFiles::utf16le(text), format, consumer, error), qPrintable(error));
    QCOMPARE(consumer.trace, trace);
    // Every row here has the Tiny header, and the format code must come back as 1.
    QCOMPARE(format, 1);
}

void TestCsvReader::headers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FormatCode>("formatIn");
    QTest::addColumn<FormatCode>("formatOut");
    QTest::addColumn<QStringList>("records");

    // The full 4.x header by name: 46 columns, as the layout has.
    const QStringList t4 = headerNames(Taobao4Layout());
    // Fifty values, more than any 4.x or 5.x row below needs, so line(n) always has n distinct
    // fields.
    const QStringList v = numbered(QStringLiteral("v"), 50);
    // line(n) is one record of fields v0 .. v(n-1) joined by TAB.
    auto line = [&](int n) { return v.mid(0, n).join(Tab); };

    QTest::newRow("4.x") << t4.join(Tab) + "\r\n" + line(46) << FormatTaobao4 << FormatTaobao4
                         << QStringList{expectRecord(range(0, 45), v)};
    // A 4.x header read while FormatTaobao5 is asked for: the reader switches the format code to
    // FormatTaobao4.
    QTest::newRow("4.x asked as 5.x") << t4.join(Tab) + "\r\n" + line(46) << FormatTaobao5 << FormatTaobao4
                                      << QStringList{expectRecord(range(0, 45), v)};
    {
        QStringList shortHeader = t4;
        // The columns map shows that 闪电发货 sits at index 19: without it, the 45 fields fill 0 to 18
        // and 20 to 45.
        shortHeader.removeAll(u8("闪电发货"));
        QVector<int> columns = range(0, 18) + range(20, 45);
        QTest::newRow("4.x without 闪电发货: the 20th field is 自动重发")
            << shortHeader.join(Tab) + "\r\n" + line(45) << FormatTaobao4 << FormatTaobao4 << QStringList{expectRecord(columns, v)};
        // The variant that ends 代充类型 宝贝编号 数字ID: 数字ID is no 4.x file column.
        QStringList variant = shortHeader.mid(0, 44);
        // 数字ID matches no layout column, so the last field goes nowhere. The map is 19 + 25 + 1 =
        // 45 entries for 45 fields.
        variant << u8("数字ID");
        columns = range(0, 18) + range(20, 44) + QVector<int>{-1};
        QTest::newRow("4.x ending in 数字ID") << variant.join(Tab) + "\r\n" + line(45) << FormatTaobao4 << FormatTaobao4
                                             << QStringList{expectRecord(columns, v)};
    }
    {
        // Names mostly unknown: fields go by position, skipping 闪电发货 after 保修. The header's
        // 45 positions fill every other layout column; the record's 46th field lies past the
        // header, an extra field (see fieldsPastTheHeader).
        const QString damaged = u8("宝贝名称\t") + numbered(QStringLiteral("?"), 44).join(Tab);
        QTest::newRow("damaged 4.x header without 闪电发货")
            << damaged + "\r\n" + line(46) << FormatTaobao4 << FormatTaobao4
            << QStringList{expectRecord(range(0, 18) + range(20, 45), v)};
    }
    {
        // Quoted names, and a header ending in LF alone; the one record has no break after it.
        QStringList quoted;
        for (const QString &name : t4)
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        QTest::newRow("4.x with quoted names") << quoted.join(Tab) + "\n" + line(46) << FormatTaobao4 << FormatTaobao4
                                               << QStringList{expectRecord(range(0, 45), v)};
    }

    {
        // Writers of 4.3 to 4.6 name three columns differently.
        QStringList older = t4;
        // Each old name takes the place of the current one, so the header keeps its 46 names in
        // layout order.
        older.replace(older.indexOf(u8("开始时间")), u8("发布时间"));
        older.replace(older.indexOf(u8("商家编码")), u8("商户编码"));
        older.replace(older.indexOf(u8("邮费模版ID")), u8("邮费模板ID"));
        QTest::newRow("4.x names of older writers") << older.join(Tab) + "\r\n" + line(46) << FormatTaobao4 << FormatTaobao4
                                                    << QStringList{expectRecord(range(0, 45), v)};
        // The header is joined with commas but the records with TABs, and the reader splits the
        // records by TAB. The second record is 45 fields plus a trailing TAB, so its 46th field is
        // empty and appears as "45:".
        QTest::newRow("4.x header joined with commas, records with TABs")
            << t4.join(QLatin1Char(',')) + "\r\n" + line(46) + "\r\n" + line(45) + "\t\r\n" << FormatTaobao4 << FormatTaobao4
            << QStringList{expectRecord(range(0, 45), v), expectRecord(range(0, 45), v.mid(0, 45) + QStringList{""})};
        QTest::newRow("4.x comma-separated") << t4.join(QLatin1Char(',')) + "\r\n" + v.mid(0, 46).join(QLatin1Char(','))
                                             << FormatTaobao4 << FormatTaobao4 << QStringList{expectRecord(range(0, 45), v)};
    }

    const ShopLayout &t5 = Taobao5Layout();
    const QString english = t5.englishNames.join(Tab);
    const QString chinese = headerNames(t5).join(Tab);
    {
        QStringList older = headerNames(t5);
        older.replace(older.indexOf(u8("账户名称")), u8("用户名称"));
        older.replace(older.indexOf(u8("邮费模版ID")), u8("邮费模板"));
        QTest::newRow("5.x line 3 of older writers, line 2 damaged")
            << "version 1.00\n" + numbered(QStringLiteral("x"), 41).join(Tab) + "\n" + older.join(Tab) + "\n" + line(41)
            << FormatTaobao4 << FormatTaobao5 << QStringList{expectRecord(range(0, 40), v)};
        // The version line is padded with commas, and header and records are joined with commas.
        QTest::newRow("5.x comma-separated")
            << "version 1.00,,\n" + t5.englishNames.join(QLatin1Char(',')) + "\n" + headerNames(t5).join(QLatin1Char(','))
                   + "\n" + v.mid(0, 41).join(QLatin1Char(','))
            << FormatTaobao4 << FormatTaobao5 << QStringList{expectRecord(range(0, 40), v)};
    }
    {
        // As the system writes it: header lines end in LF, records in CR LF.
        const QString file = "version 1.00\n" + english + "\n" + chinese + "\n" + line(41) + "\r\n" + line(41) + "\r\n";
        QStringList last = v;
        // Field 40 is the last field, so it carries that CR.
        last[40] += QLatin1Char('\r');
        QTest::newRow("5.x written by the system") << file << FormatTaobao4 << FormatTaobao5
                                                   << QStringList{expectRecord(range(0, 40), last),
                                                                  expectRecord(range(0, 40), last)};
    }
    {
        const QStringList newer = {"is_lighting_consigment", "is_xinpin", "foodparame", "features", "buyareatype",
                                   "global_stock_type", "global_stock_country", "sub_stock_type", "item_size",
                                   "item_weight", "sell_promise", "custom_design_flag", "wireless_desc", "barcode",
                                   "sku_barcode", "newprepay", "subtitle", "cpv_memo", "input_custom_cpv",
                                   "qualification", "add_qualification", "o2o_bind_service"};
        // 41 layout columns followed by 22 skipped fields map a 63-field record.
        QVector<int> columns = range(0, 40);
        QVector<int> skipped(22, -1);
        const QString mojibake = numbered(u8("Ã¦Â±"), 63).join(Tab);
        // The record is v0..v49 and w0..w12, 63 fields: v0..v40 fill columns 0 to 40, and the
        // remaining 22 go nowhere.
        QTest::newRow("5.x of 2016: 63 columns, line 3 damaged")
            << "version 1.00\n" + english + Tab + newer.join(Tab) + "\n" + mojibake + "\n" + line(50) + Tab
                   + numbered(QStringLiteral("w"), 13).join(Tab) + "\n"
            << FormatTaobao4 << FormatTaobao5 << QStringList{expectRecord(columns + skipped, v + numbered(QStringLiteral("w"), 13))};
        // 2015 files have only the first 19 appended names: 60 columns, matched by 41 + 19 map
        // entries and 50 + 10 values.
        skipped.resize(19);
        QTest::newRow("5.x of 2015: 60 columns")
            << "version 1.00\n" + english + Tab + newer.mid(0, 19).join(Tab) + "\n" + chinese + "\n" + line(50)
                   + Tab + numbered(QStringLiteral("w"), 10).join(Tab) + "\n"
            << FormatTaobao4 << FormatTaobao5 << QStringList{expectRecord(columns + skipped, v + numbered(QStringLiteral("w"), 10))};
        QTest::newRow("5.x with a damaged line 2 goes by line 3")
            << "version 1.00\n" + numbered(QStringLiteral("x"), 41).join(Tab) + "\n" + chinese + "\n" + line(41)
            << FormatTaobao4 << FormatTaobao5 << QStringList{expectRecord(range(0, 40), v)};
    }

    const QStringList pp = headerNames(PaipaiLayout());
    {
        QStringList quoted;
        for (const QString &name : pp) {
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
            if (name == QLatin1String("EMS"))
                quoted << u8("\"市场价\"");
        }
        quoted << QStringLiteral("\"after\"");
        // 43 columns with 市场价 after EMS; a field after 版本 is ignored, so the next line begins a record.
        const QVector<int> columns = range(0, 17) + QVector<int>{-1} + range(18, 41);
        QTest::newRow("Paipai with quoted names and 市场价")
            << quoted.join(Tab) + "\r\n" + line(44) + "\r\n" + line(43) << FormatPaipai << FormatPaipai
            << QStringList{expectRecord(columns, v), expectRecord(columns, v)};
        // With this header, the blank line between the header and the first record begins no empty
        // record, so only the two full records appear.
        QTest::newRow("Paipai record separator before each record")
            << pp.join(Tab) + "\r\n\r\n" + line(42) + "\r\n" + line(42) << FormatPaipai << FormatPaipai
            << QStringList{expectRecord(range(0, 41), v), expectRecord(range(0, 41), v)};
    }
    {
        // Names: ?, 商品名称, 40 unknown names, 版本, ?. Fields go by position to columns 0 to 41, and
        // the column after 版本 is cut. A 44-field record therefore gives the same 42 fields as a
        // 42-field one.
        const QString damaged = QStringLiteral("?\t") + u8("商品名称\t") + numbered(QStringLiteral("?"), 40).join(Tab)
                                + u8("\t版本\t?");
        QTest::newRow("damaged Paipai header: positions, cut at 版本")
            << damaged + "\r\n" + line(44) + "\r\n" + line(42) << FormatPaipai << FormatPaipai
            << QStringList{expectRecord(range(0, 41), v), expectRecord(range(0, 41), v)};
    }
    // Every name is quoted and the names are joined with "," so the whole line alternates quotes
    // and commas; the record is comma-separated and unquoted.
    QTest::newRow("Paipai comma-separated, quoted names")
        << u8("\"") + pp.join(u8("\",\"")) + u8("\"\r\n") + v.mid(0, 42).join(QLatin1Char(',')) << FormatPaipai << FormatPaipai
        << QStringList{expectRecord(range(0, 41), v)};
    {
        QStringList youa = pp;
        youa.removeAll(u8("尺码对照表"));
        // Read as FormatYoua, the Paipai header sends fields 0 to 39 to columns 0 to 39, skips
        // field 40, and sends field 41 to column 40.
        QTest::newRow("Youa reads Paipai's container into YAData's columns")
            << pp.join(Tab) + "\r\n" + line(42) << FormatYoua << FormatYoua
            << QStringList{expectRecord(range(0, 39) + QVector<int>{-1, 40}, v)};
    }
}

void TestCsvReader::headers()
{
    QFETCH(QString, text);
    QFETCH(FormatCode, formatIn);
    QFETCH(FormatCode, formatOut);
    QFETCH(QStringList, records);
    RecordingConsumer consumer;
    QString error;
    // Starts from the format in the row, which the reader may change to the file's actual format.
    FormatCode format = formatIn;
    QVERIFY2(read(TestFiles::utf16le(text), format, consumer, error), qPrintable(error));
    QCOMPARE(format, formatOut);
    QCOMPARE(consumer.records(), records);
}

// Fields past the header, whether it was taken by name or by position, reach the consumer as
// extra fields at their place in the record, never as the store's columns after the layout's.
void TestCsvReader::fieldsPastTheHeader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("extras");
    // Tiny has three columns, so d and "e" reach putExtraField at positions 3 and 4. They stay out
    // of the trace and keep their quotes.
    QTest::newRow("by name") << Tiny + "\r\na\tb\tc\td\t\"e\"\r\n" << QStringList{u8("0:a|1:b|2:c")}
                             << QStringList{u8("3:d"), u8("4:\"e\"")};
    // 47 values: 45 for the positional header, plus 2 fields past it.
    const QStringList v = numbered(QStringLiteral("v"), 47);
    const QString damaged = u8("宝贝名称\t") + numbered(QStringLiteral("?"), 44).join(Tab);
    // The 45 header positions take v0..v44, leaving column 19 out. v45 and v46 lie past the header
    // and arrive as extras numbered by their place in the record.
    QTest::newRow("by position, 4.x without 闪电发货")
        << damaged + "\r\n" + v.join(Tab) + "\r\n" << QStringList{expectRecord(range(0, 18) + range(20, 45), v)}
        << QStringList{u8("45:v45"), u8("46:v46")};
}

void TestCsvReader::fieldsPastTheHeader()
{
    QFETCH(QString, text);
    QFETCH(QStringList, records);
    QFETCH(QStringList, extras);
    RecordingConsumer consumer;
    QString error;
    FormatCode format = FormatTaobao4;
    QVERIFY2(read(TestFiles::utf16le(text), format, consumer, error), qPrintable(error));
    QCOMPARE(consumer.records(), records);
    QCOMPARE(consumer.extras, extras);
}

// The same file in every encoding read gives the same fields; a lone surrogate in UTF-16 is read
// as U+FFFD, its neighbours intact.
void TestCsvReader::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("record");
    // 上 不 三 carry the bytes 0A, 0D and 09 in UTF-16; 😀 is a surrogate pair.
    const QString text = Tiny + u8("\r\n上不三\t😀\t\"a\tb\"\r\n");
    // Raw fields again: the TAB inside the quotes stays, and the surrogate pair comes back as one
    // character.
    const QString record = u8("0:上不三|1:😀|2:\"a\tb\"");
    QTest::newRow("UTF-16LE") << TestFiles::utf16le(text) << record;
    QTest::newRow("UTF-16BE") << utf16be(text) << record;
    // UTF-8 marked by EF BB BF; the row after it has no mark, so the reader must tell UTF-8 from
    // the text itself.
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << record;
    QTest::newRow("UTF-8") << text.toUtf8() << record;
    // A high surrogate with no low one after it, and below a low surrogate with no high one before
    // it.
    const QString highAlone = QStringLiteral("a") + QChar(0xD800);
    const QString lowAlone = QStringLiteral("b") + QChar(0xDC01);
    const QString lone = Tiny + "\r\n" + highAlone + Tab + lowAlone + "\tc\r\n";
    // Each lone unit ends its own field, so a break in the surrogate does not merge neighbouring
    // fields or shift the columns.
    const QString loneRecord = u8("0:a\uFFFD|1:b\uFFFD|2:c"); // each lone surrogate becomes U+FFFD, its neighbours stay
    QTest::newRow("unpaired surrogates, UTF-16LE") << TestFiles::utf16le(lone) << loneRecord;
    QTest::newRow("unpaired surrogates, UTF-16BE") << utf16be(lone) << loneRecord;
}

void TestCsvReader::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, record);
    RecordingConsumer consumer;
    QString error;
    FormatCode format = FormatTaobao4;
    QVERIFY2(read(bytes, format, consumer, error), qPrintable(error));
    QCOMPARE(consumer.records(), QStringList{record});
}

// Files as spreadsheets and third-party writers save them: GBK without a mark, commas with
// quotes only where needed, UTF-16LE "Unicode text".
void TestCsvReader::otherWriters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FormatCode>("formatOut");
    QTest::addColumn<QStringList>("records");
    // The Tiny names joined with commas instead of TABs.
    const QString commaHeader = Tiny.split(Tab).join(QLatin1Char(','));

    // AnsiText::encode writes the text as GBK, without a mark; the reader decodes it and keeps the
    // quotes of "2".
    QTest::newRow("GBK, TAB") << AnsiText::encode(Tiny + u8("\r\n连衣裙\t1\t\"2\"\r\n")) << FormatTaobao4
                              << QStringList{u8("0:连衣裙|1:1|2:\"2\"")};
    // C5 AE D7 B0 is valid UTF-8 too: the header decides the encoding, not each field.
    QTest::newRow("GBK, a field that is valid UTF-8") << AnsiText::encode(Tiny + u8("\n女装\t1\t2\n")) << FormatTaobao4
                                                      << QStringList{u8("0:女装|1:1|2:2")};
    // One comma record with a quoted comma, a doubled quote and a quoted TAB and CR LF, then
    // "女,1," whose empty last field still completes the record.
    QTest::newRow("GBK, comma, quoted comma, TAB, quote and line break")
        << AnsiText::encode(commaHeader + u8("\r\n\"名,称\",\"a\"\"b\",\"x\ty\r\nz\"\r\n女,1,\r\n")) << FormatTaobao4
        << QStringList{u8("0:\"名,称\"|1:\"a\"\"b\"|2:\"x\ty\r\nz\""), u8("0:女|1:1|2:")};
    QTest::newRow("UTF-8, comma") << (commaHeader + u8("\r\n女装,\"1,5\",\r\n")).toUtf8() << FormatTaobao4
                                  << QStringList{u8("0:女装|1:\"1,5\"|2:")};
    {
        const ShopLayout &t5 = Taobao5Layout();
        QStringList values = numbered(QStringLiteral("v"), 41);
        // A Chinese value, so decoding the record as anything but GBK would change field 0.
        values[0] = u8("男鞋");
        const QString text = "version 1.00\n" + t5.englishNames.join(Tab) + "\n" + headerNames(t5).join(Tab) + "\n"
                             + values.join(Tab) + "\n";
        // A 5.x header in GBK: the format changes from FormatTaobao4 to FormatTaobao5.
        QTest::newRow("GBK 5.x") << AnsiText::encode(text) << FormatTaobao5 << QStringList{expectRecord(range(0, 40), values)};
    }
    // Quotes only around fields that need them, and a record whose first two fields are empty;
    // empty unquoted fields come back as nothing after the colon.
    QTest::newRow("Unicode text: UTF-16LE, TAB, quotes only where needed")
        << TestFiles::utf16le(Tiny + u8("\r\n宝\t\"a\"\"b\"\t\"x\r\ny\"\r\n\t\t3\r\n")) << FormatTaobao4
        << QStringList{u8("0:宝|1:\"a\"\"b\"|2:\"x\r\ny\""), u8("0:|1:|2:3")};
}

void TestCsvReader::otherWriters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(FormatCode, formatOut);
    QFETCH(QStringList, records);
    RecordingConsumer consumer;
    QString error;
    FormatCode format = FormatTaobao4;
    QVERIFY2(read(bytes, format, consumer, error), qPrintable(error));
    QCOMPARE(format, formatOut);
    QCOMPARE(consumer.records(), records);
}

void TestCsvReader::oddFinalByteIsIgnored()
{
    // A record ending in 宝 in UTF-16LE, to which the test then appends one more byte.
    const QByteArray bytes = TestFiles::utf16le(Tiny + u8("\r\na\tb\t宝"));
    RecordingConsumer consumer;
    QString error;
    FormatCode format = FormatTaobao4;
    // One trailing byte cannot make a UTF-16 code unit, so the reader drops it: the read succeeds
    // and field 2 ends in 宝.
    QVERIFY2(read(bytes + '\x41', format, consumer, error), qPrintable(error));
    QCOMPARE(consumer.records(), QStringList{u8("0:a|1:b|2:宝")});
}

// Every refusal ends with what was found: the encoding, the separator, the first unknown column.
void TestCsvReader::refusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FormatCode>("format");
    QTest::addColumn<QString>("message"); // %1 stands for the path
    QTest::addColumn<QString>("found");   // the start of the last line; empty: no such line
    // Tool names for the refusal text, each in the same quotation marks as the reader's messages.
    const QString tb4 = u8("“4.X系列的淘宝助理”");
    const QString pp = u8("“最新版本的拍拍助理”");
    // The %1 in these three messages is replaced with the path in refusals().
    const QString notTaobao = u8("当前CSV文件【%1】\r\n不是淘宝助理格式，无法导入。\r\n\r\n请偿试使用拍拍助理格式导入！");
    const QString notPaipai = u8("当前CSV文件【%1】\r\n不是拍拍助理格式，无法导入。\r\n\r\n请偿试使用淘宝助理格式导入！");
    const QString unrecognised = u8("当前CSV文件【%1】\r\n表头中的列名大多无法识别，列数也不是已知格式的列数，无法导入。");
    const QString taobao = Tiny + u8("\r\na\tb\tc\r\n");
    const QString paipai = u8("id\t商品名称\t版本\r\n1\tx\ty\r\n");
    // What the reader reports for a UTF-16LE file separated by TAB; many rows then add the first
    // unknown column.
    const QString utf16Tab = u8("文件编码：UTF-16LE，分隔符：TAB");

    // UTF-16 with no mark is still recognised as UTF-16, and it is refused before any column is
    // reported.
    QTest::newRow("UTF-16 without mark") << TestFiles::utf16le(taobao, false) << FormatTaobao4 << notStandard("%1", tb4)
                                         << u8("文件编码：没有字节顺序标记的UTF-16，");
    // GBK with no mark is reported as GB18030. Asking for FormatPaipai names the Paipai tool, and
    // the unknown column is given decoded.
    QTest::newRow("GBK without a shop header")
        << QByteArray("\xCD\xF5\xB1\xA6\xC3\xFB\xB3\xC6\t\xB1\xA6\r\n") << FormatPaipai << notStandard("%1", pp)
        << u8("文件编码：GB18030，分隔符：TAB，第一个无法识别的列：王宝名称");
    // An empty file is taken as UTF-8 with TAB. Asking for FormatTaobao5 names the 5.x tool.
    QTest::newRow("empty file, asked as 5.x") << QByteArray() << FormatTaobao5 << notStandard("%1", u8("“5.X系列的淘宝助理”"))
                                              << u8("文件编码：UTF-8，分隔符：TAB");
    // With FormatYoua, both the tool name and the separator are missing from the report.
    QTest::newRow("empty file, Youa") << QByteArray() << FormatYoua << notStandard("%1", QString()) << u8("文件编码：UTF-8");
    QTest::newRow("UTF-8 without a shop header") << QByteArray("name\tprice\r\nx\t1\r\n") << FormatTaobao4 << notStandard("%1", tb4)
                                                 << u8("文件编码：UTF-8，分隔符：TAB，第一个无法识别的列：name");
    QTest::newRow("UTF-8 Paipai asked as Taobao") << paipai.toUtf8() << FormatTaobao4 << notStandard("%1", tb4)
                                                  << u8("文件编码：UTF-8，分隔符：TAB，第一个无法识别的列：id");
    QTest::newRow("GBK comma file without a shop header")
        << QByteArray("\xC9\xCC\xC6\xB7,x\r\n") << FormatTaobao4 << notStandard("%1", tb4)
        << u8("文件编码：GB18030，分隔符：逗号，第一个无法识别的列：商品");
    QTest::newRow("UTF-16BE Taobao asked as Paipai") << utf16be(taobao) << FormatPaipai << notStandard("%1", pp)
                                                     << u8("文件编码：UTF-16BE，分隔符：TAB，第一个无法识别的列：宝贝名称");
    // A file of only the FF FE mark gives the not-this-format message, not notStandard, and the
    // encoding and separator are still reported.
    QTest::newRow("only the mark") << QByteArray("\xFF\xFE") << FormatTaobao4 << notTaobao << utf16Tab;
    QTest::newRow("only the mark, Paipai") << QByteArray("\xFF\xFE") << FormatPaipai << notPaipai << utf16Tab;
    QTest::newRow("Paipai asked as Taobao") << TestFiles::utf16le(paipai) << FormatTaobao4 << notTaobao
                                            << utf16Tab + u8("，第一个无法识别的列：id");
    QTest::newRow("Taobao asked as Paipai") << TestFiles::utf16le(taobao) << FormatPaipai << notPaipai
                                            << utf16Tab + u8("，第一个无法识别的列：宝贝名称");
    QTest::newRow("5.x without title or 宝贝名称")
        << TestFiles::utf16le(u8("version 1.00\nname\tcid\n名称\t类目\nx\t1\n")) << FormatTaobao4 << notTaobao
        << utf16Tab + u8("，第一个无法识别的列：name");
    // 1,200,000 x characters come before the Tiny header, so the header starts past the first
    // megabyte and the file is refused. Only the start of the report is checked.
    QTest::newRow("header line beyond the first megabyte")
        << TestFiles::utf16le(QString(1200000, QLatin1Char('x')) + Tiny + "\r\n") << FormatTaobao4 << notTaobao << utf16Tab;
    // A header that names 宝贝名称 but little else, and has no known variant's number of columns.
    QTest::newRow("damaged header of no known size")
        << TestFiles::utf16le(u8("宝贝名称\t") + numbered(QStringLiteral("?"), 10).join(Tab) + "\r\nx\r\n") << FormatTaobao4
        << unrecognised << utf16Tab + u8("，第一个无法识别的列：?0");
    QTest::newRow("damaged Paipai header of no known size")
        << TestFiles::utf16le(u8("商品名称,") + numbered(QStringLiteral("?"), 5).join(u8(",")) + "\r\nx\r\n") << FormatPaipai
        << unrecognised << u8("文件编码：UTF-16LE，分隔符：逗号，第一个无法识别的列：?0");
    QTest::newRow("5.x with both header lines damaged, of no known size")
        << TestFiles::utf16le("version 1.00\n" + numbered(QStringLiteral("x"), 30).join(Tab) + u8("\n宝贝名称\t")
                              + numbered(QStringLiteral("?"), 29).join(Tab) + "\nx\n")
        << FormatTaobao4 << unrecognised << utf16Tab + u8("，第一个无法识别的列：x0");
    // A 50-character unknown name is shown as its first 40 characters followed by an ellipsis.
    QTest::newRow("long unknown name is cut")
        << TestFiles::utf16le(QString(50, QLatin1Char('n')) + "\r\n") << FormatTaobao4 << notTaobao
        << utf16Tab + u8("，第一个无法识别的列：") + QString(40, QLatin1Char('n')) + u8("…");

    // Failures of records: the row, and nothing handed on (the whole file is checked first).
    const QString gbkHeader = u8("宝贝名称\t宝贝类目\t店铺类目\r\n");
    // Bad bytes in the second record fail the whole file with row 2. Found is empty, so refusals()
    // compares the error exactly, and no record reaches the consumer, not even the first.
    QTest::newRow("GB18030 with malformed bytes")
        << AnsiText::encode(gbkHeader + u8("宝\t1\t2\r\n")) + "d\t\x81\x20\tf\r\ng\th\ti\r\n" << FormatTaobao4
        << rowFailure("%1", 2, u8("文件中有不是GB18030编码的字节，整个文件未导入。")) << QString();
    // The file ends inside a GB18030 code; the reader reports the same error and row as for bad
    // bytes inside the file.
    QTest::newRow("GB18030 cut by the end")
        << AnsiText::encode(gbkHeader + u8("宝\t1\t2\r\nd\te\t")) + "\xB1" << FormatTaobao4
        << rowFailure("%1", 2, u8("文件中有不是GB18030编码的字节，整个文件未导入。")) << QString();
    QTest::newRow("UTF-8 with malformed bytes")
        << (gbkHeader + u8("宝\t1\t2\r\n")).toUtf8() + "\xFF\t1\t2\r\n" << FormatTaobao4
        << rowFailure("%1", 2, u8("文件中有不是UTF-8编码的字节，整个文件未导入。")) << QString();
    // 46 comma-separated header names but TAB records of only 10 fields; this is reported at row 1
    // with both counts.
    QTest::newRow("comma header, TAB records that do not fit")
        << TestFiles::utf16le(headerNames(Taobao4Layout()).join(QLatin1Char(',')) + "\r\n"
                              + numbered(QStringLiteral("v"), 10).join(Tab) + "\r\n")
        << FormatTaobao4 << rowFailure("%1", 1, u8("表头以逗号分隔，记录以TAB分隔，但记录只有10个字段，表头有46列。")) << QString();
}

void TestCsvReader::refusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(FormatCode, format);
    QFETCH(QString, message);
    QFETCH(QString, found);
    RecordingConsumer consumer;
    QString error;
    // Kept before the read so the test can check that a refusal leaves the format code as it was
    // asked.
    const int asked = format;
    QVERIFY(!read(bytes, format, consumer, error));
    // Rows with an empty found expect an exact error. The others only check the start: message, a
    // blank line, then the start of the report.
    if (found.isEmpty())
        QCOMPARE(error, message.arg(m_path));
    else
        QVERIFY2(error.startsWith(message.arg(m_path) + u8("\r\n\r\n") + found), qPrintable(error));
    QCOMPARE(format, asked);
    // No consumer call reaches the trace on any refusal.
    QVERIFY(consumer.trace.isEmpty());
}

void TestCsvReader::openFailure()
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.csv"));
    RecordingConsumer consumer;
    QString error;
    FormatCode format = FormatTaobao4;
    // No file is written, so opening fails.
    QVERIFY(!CsvReader().read(missing, format, consumer, nullptr, error));
    const QString start = fileTitle(missing) + u8("错误信息：");
    // The reason after 错误信息 varies with the failure, so only its start and that something follows
    // are checked.
    QVERIFY2(error.startsWith(start) && error.size() > start.size(), qPrintable(error));
    QVERIFY(consumer.trace.isEmpty());
}

// A consumer failure ends the reading at once, with the row number of the record being read.
void TestCsvReader::consumerFailures_data()
{
    QTest::addColumn<QString>("failOn");
    QTest::addColumn<int>("failAtRow");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("traceSize");
    // The full trace is 16 entries: three records of B, three fields and L, then E. Refusing B in
    // row 2 keeps 5 entries, 1:e keeps 7, L in row 3 keeps 14, and E keeps 15. At the end of the
    // file the row stays 3, the last record's number.
    QTest::newRow("begin record") << "B" << 2 << 2 << 5;
    QTest::newRow("put field") << "1:e" << 0 << 2 << 7;
    QTest::newRow("after line") << "L" << 3 << 3 << 14;
    QTest::newRow("end of file") << "E" << 0 << 3 << 15;
}

void TestCsvReader::consumerFailures()
{
    QFETCH(QString, failOn);
    QFETCH(int, failAtRow);
    QFETCH(int, row);
    QFETCH(int, traceSize);
    RecordingConsumer consumer;
    consumer.failOn = failOn;
    consumer.failAtRow = failAtRow;
    QString error;
    FormatCode format = FormatTaobao4;
    CsvReader reader;
    const QByteArray bytes = TestFiles::utf16le(Tiny + u8("\r\na\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n"));
    // reader is kept here, not made inside read(), so that rowNumber can be checked after the
    // failure.
    QVERIFY(!reader.read(write(bytes), format, consumer, nullptr, error));
    QCOMPARE(error, rowFailure(m_path, row, QStringLiteral("refused: ") + failOn));
    QCOMPARE(reader.rowNumber(), qint64(row));
    QCOMPARE(consumer.trace.size(), traceSize);
}

void TestCsvReader::progress_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("quotedBreak"); // a line break inside a quoted field of every record
    // Zero records; the test expects a maximum of 1 even then, not 0.
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("999") << 999 << QString();
    QTest::newRow("2001") << 2001 << QString();
    // 1200 records whose quoted second field holds a CR LF, so each takes two lines. The total
    // still counts 1200, which shows it counts records, not lines.
    QTest::newRow("records over two lines") << 1200 << QStringLiteral("\r\n");
}

// The bar counts records against the file's record total, from the first record on.
void TestCsvReader::progress()
{
    QFETCH(int, records);
    QFETCH(QString, quotedBreak);
    QString text = Tiny + u8("\r\n");
    for (int i = 0; i < records; ++i)
        text += QStringLiteral("n%1\t\"1%2\"\t2\r\n").arg(i).arg(quotedBreak);
    RecordingConsumer consumer;
    RecordingProgress progress;
    QString error;
    FormatCode format = FormatTaobao4;
    QVERIFY2(read(TestFiles::utf16le(text), format, consumer, error, &progress), qPrintable(error));
    QCOMPARE(consumer.rows, records);
    // An empty file's total is 1, not 0: qMax(0, 1).
    const qint64 total = qMax(records, 1);
    // The first report is not checked. The second starts the bar at 0 of the record total.
    QVERIFY(progress.positions.size() >= 2);
    QCOMPARE(progress.positions[1], qMakePair(qint64(0), total));
    // The last report is every record out of the total, and the last label reads records/total.
    QCOMPARE(progress.positions.last(), qMakePair(qint64(records), total));
    QCOMPARE(progress.labels.last(), u8("当前/总数：") + QString::number(records) + "/" + QString::number(total));
    // From the third report on, the position never falls back, never passes the maximum, and the
    // maximum stays the total.
    for (int i = 2; i < progress.positions.size(); ++i) // never behind, never a bar past its maximum
        QVERIFY(progress.positions[i].first >= progress.positions[i - 1].first
                && progress.positions[i].first <= progress.positions[i].second
                && progress.positions[i].second == total);
}

void TestCsvReader::cancellation()
{
    RecordingConsumer consumer;
    RecordingProgress progress;
    // isCancelled compares polls >= 0 before incrementing, so the first poll already cancels.
    progress.cancelAfter = 0;
    QString error;
    FormatCode format = FormatTaobao4;
    const QByteArray bytes = TestFiles::utf16le(Tiny + u8("\r\na\tb\tc\r\nd\te\tf\r\n"));
    QVERIFY(!read(bytes, format, consumer, error, &progress));
    // Cancellation is reported as a row failure at row 1.
    QCOMPARE(error, rowFailure(m_path, 1, u8("用户取消了操作")));
    // The reading stops before endOfFile.
    QVERIFY(!consumer.trace.contains(QStringLiteral("E")));
}

// Many records of every shape, across many blocks: the reader must find the same fields as a
// whole-text reading, whatever falls on a block's edge.
void TestCsvReader::blockBoundaries_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("CR LF, UTF-16") << "\r\n" << false;
    QTest::newRow("LF, UTF-16") << "\n" << false;
    QTest::newRow("CR, UTF-8") << "\r" << true;
}

void TestCsvReader::blockBoundaries()
{
    QFETCH(QString, separator);
    QFETCH(bool, utf8);
    // A fixed seed, so every run builds the same text and a failure can be repeated.
    QRandomGenerator random(7);
    // Each piece can appear anywhere in a field: a quoted piece containing TAB and the separator,
    // an empty quoted pair, a surrogate pair and a doubled quote.
    const QStringList pieces = {u8("宝贝"), "x", "\"q\ty" + separator + "z\"", "\"\"", "12.5", u8("😀"), "\"a\"\"b\""};
    QString text = Tiny + separator;
    QStringList expected;
    for (int r = 0; r < 6000; ++r) {
        QStringList fields;
        for (int f = 0; f < 3; ++f) {
            QString value;
            // Between 1 and 59 pieces per field; the upper bound is exclusive.
            const int parts = int(random.bounded(1, 60));
            for (int p = 0; p < parts; ++p)
                value += pieces[int(random.bounded(pieces.size()))];
            // A value that has a quote but does not start with one is wrapped in quotes and its
            // quotes are doubled. Values that start with a quote are kept as built.
            if (value.contains(QLatin1Char('"')) && !value.startsWith(QLatin1Char('"')))
                value = "\"" + value.replace(QLatin1String("\""), QLatin1String("\"\"")) + "\"";
            fields << value;
        }
        text += fields.join(Tab) + separator;
        // Fields come back raw, so the expected text is exactly what was written.
        expected << "0:" + fields[0] + "|1:" + fields[1] + "|2:" + fields[2];
    }
    // Over a million characters, so the file spans many blocks and separators, quotes and
    // surrogate pairs fall on their edges.
    QVERIFY(text.size() > 1000000);
    // The CR row uses UTF-8 with a mark, so block edges there can cut multi-byte characters.
    const QByteArray bytes = utf8 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : TestFiles::utf16le(text);
    RecordingConsumer consumer;
    QString error;
    FormatCode format = FormatTaobao4;
    QVERIFY2(read(bytes, format, consumer, error), qPrintable(error));
    QCOMPARE(consumer.records(), expected);
}

// Breaks, quotes and characters that fall on the edge between two blocks of the file.
void TestCsvReader::blockEdges_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("records");
    const int blockUnits = 256 * 1024 / 2; // UTF-16 units in a block after the mark
    // Pads with x to size characters; size is never below the text's length in these rows.
    auto padTo = [](QString text, int size) { return text + QString(size - text.size(), QLatin1Char('x')); };
    const QString H = Tiny + "\r\n";
    {
        // The header is padded so that its CR is the last unit of the first block and its LF the
        // first of the next.
        const QString header = padTo(Tiny + Tab, blockUnits - 1); // 4 columns, the last one unknown
        // The lone CR in a\rb is text in this CR LF file. X and Y fall under the unknown fourth
        // column and do not appear among the fields.
        QTest::newRow("the header's CR ends the first block")
            << TestFiles::utf16le(header + "\r\na\rb\tc\td\tX\r\ne\tf\tg\tY")
            << QStringList{"0:a\rb|1:c|2:d", "0:e|1:f|2:g"};
    }
    {
        // The padding fills field 2, so the record's CR is the last unit of the first block.
        const QString line = padTo(H + "a\tb\t", blockUnits - 1);
        QTest::newRow("a record's CR ends the first block")
            << TestFiles::utf16le(line + "\r\nd\te\tf") << QStringList{"0:a|1:b|2:" + line.mid(H.size() + 4), "0:d|1:e|2:f"};
        // The same, padded one block further, so the field spans a whole block and its CR ends the
        // second one.
        const QString spanning = padTo(H + "a\tb\t", 2 * blockUnits - 1);
        QTest::newRow("a record spanning blocks, its CR ends the second")
            << TestFiles::utf16le(spanning + "\r\nd\te\tf")
            << QStringList{"0:a|1:b|2:" + spanning.mid(H.size() + 4), "0:d|1:e|2:f"};
        // The opening quote starts field 2 and the padding fills the block up to its last unit,
        // which is the closing quote.
        const QString quoted = padTo(H + "a\tb\t\"", blockUnits - 1) + "\"";
        QTest::newRow("a closing quote ends the first block")
            << TestFiles::utf16le(quoted + "\r\nd\te\tf") << QStringList{"0:a|1:b|2:" + quoted.mid(H.size() + 4), "0:d|1:e|2:f"};
    }
    {
        // UTF-8 blocks are 256 KiB of bytes: 宝 takes the last byte of the first block and two of the next.
        QByteArray bytes = H.toUtf8() + "a\tb\t";
        // Pads the text to 256 * 1024 - 1 bytes, so the next character starts on the first block's
        // last byte.
        bytes += QByteArray(256 * 1024 - 1 - bytes.size(), 'x');
        const QString field = QString::fromUtf8(bytes.mid(H.toUtf8().size() + 4)) + u8("宝");
        QTest::newRow("a UTF-8 character across the edge")
            << bytes + u8("宝\r\nd\te\tf").toUtf8() << QStringList{"0:a|1:b|2:" + field, "0:d|1:e|2:f"};
    }
    // GB18030 codes cut by the block's end: 宝 (two bytes) and U+0080 (four bytes), each at every cut.
    for (const QString &character : {u8("宝"), QStringLiteral("\u0080")}) {
        const QByteArray code = AnsiText::encode(character);
        // before is how many of the code's bytes fall in the first block: 1 for the two-byte code,
        // and 1 to 3 for the four-byte one.
        for (int before = 1; before < code.size(); ++before) {
            QByteArray bytes = AnsiText::encode(H) + "a\tb\t";
            const qsizetype fieldStart = bytes.size();
            // Pads to 256 * 1024 - before bytes, so the code starts before bytes ahead of the
            // block's end.
            bytes += QByteArray(256 * 1024 - before - bytes.size(), 'x');
            // The padding is all x, so reading it as Latin-1 gives the same text the reader
            // decodes.
            const QString field = QString::fromLatin1(bytes.mid(fieldStart)) + character;
            QTest::addRow("a GB18030 code of %d bytes cut after %d", int(code.size()), before)
                << bytes + code + "\r\nd\te\tf" << QStringList{"0:a|1:b|2:" + field, "0:d|1:e|2:f"};
        }
    }
}

void TestCsvReader::blockEdges()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, records);
    RecordingConsumer consumer;
    QString error;
    FormatCode format = FormatTaobao4;
    QVERIFY2(read(bytes, format, consumer, error), qPrintable(error));
    QCOMPARE(consumer.records(), records);
}

void TestCsvReader::hugeField()
{
    // A quoted field of 10 * 1024 * 1024 characters, far longer than a block.
    const QString big = QString(10 * 1024 * 1024, QChar(0x5B9D));
    const QString text = Tiny + u8("\r\n\"") + big + u8("\"\t1\t2\r\nn\t3\t4\r\n");
    RecordingConsumer consumer;
    QString error;
    FormatCode format = FormatTaobao4;
    QVERIFY2(read(TestFiles::utf16le(text), format, consumer, error), qPrintable(error));
    // Eleven entries: B, three fields and L for each of the two records, then E.
    QCOMPARE(consumer.trace.size(), 11);
    // The field keeps its two quotes, and its trace entry adds "0:", hence four more characters
    // than big.
    QCOMPARE(consumer.trace[1].size(), big.size() + 4);
    QVERIFY(consumer.trace[1] == "0:\"" + big + "\"");
    // The record after the huge field begins at entry 5, so the reader found the field's end.
    QCOMPARE(consumer.trace[5], QStringLiteral("B"));
}

// Past the limit the reading stops with the row, keeping only the records before it.
void TestCsvReader::overLongField_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // empty: read in full
    QTest::addColumn<QStringList>("records");
    // Matches the limit overLongField sets on its reader.
    constexpr int Limit = 1000;
    const QString head = Tiny + u8("\r\na\tb\tc\r\n");
    const QStringList first{u8("0:a|1:b|2:c")};
    const QString quoted = u8("字段超过1000个字符，可能是引号没有结束，导入已停止。");
    const QString x = QStringLiteral("x");

    // An unclosed quote holding 300000 x characters, so the limit is passed many blocks before the
    // file ends. Only the first record is handed on.
    QTest::newRow("unclosed quote over many blocks")
        << TestFiles::utf16le(head + u8("d\te\t\"") + x.repeated(300000) + u8("\r\ng\th\ti\r\n")) << quoted
        << first;
    // Five characters before the x's plus 996 x's make 1001, one past the limit, and the file ends
    // there.
    QTest::newRow("unclosed quote just past the limit at the end")
        << TestFiles::utf16le(head + u8("d\te\t\"") + x.repeated(Limit - 4)) << quoted << first;
    // In GB18030 even the complete first record is not handed on.
    QTest::newRow("unclosed quote in GB18030: nothing handed on")
        << AnsiText::encode(head + u8("d\te\t\"") + x.repeated(2 * Limit) + u8("\r\n")) << quoted << QStringList();
    // Without a quote, four characters plus 1000 x's make a 1004-character line, which gets the
    // message about the line instead of the one about the quote.
    QTest::newRow("long line without quotes")
        << TestFiles::utf16le(head + u8("d\te\t") + x.repeated(Limit) + u8("\r\ng\th\ti\r\n"))
        << u8("一行超过1000个字符，导入已停止。") << first;
    // Five characters plus 994 x's plus the closing quote make exactly 1000, which is still read.
    QTest::newRow("a line of exactly the limit is read")
        << TestFiles::utf16le(head + u8("d\te\t\"") + x.repeated(Limit - 6) + u8("\"\r\n")) << QString()
        << (QStringList(first) << u8("0:d|1:e|2:\"") + x.repeated(Limit - 6) + u8("\""));
}

void TestCsvReader::overLongField()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QStringList, records);
    RecordingConsumer consumer;
    CsvReader reader;
    // Both the limit and the messages in the rows are 1000 characters.
    reader.setFieldLengthLimit(1000);
    QString error;
    FormatCode format = FormatTaobao4;
    const bool ok = reader.read(write(bytes), format, consumer, nullptr, error);
    // An empty message marks the row that must read in full.
    if (message.isEmpty())
        QVERIFY2(ok, qPrintable(error));
    else
        QCOMPARE(error, rowFailure(m_path, 2, message));
    // Whether or not the read fails, only records handed on before the stop appear.
    QCOMPARE(consumer.records(), records);
}

void TestCsvReader::detectFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FormatCode>("format");
    // Quoted names in UTF-16LE, including 商品名称 and 版本, are detected as FormatPaipai.
    QTest::newRow("Paipai") << TestFiles::utf16le(u8("\"id\"\t\"商品名称\"\t\"版本\"\r\n1\t2\t3")) << FormatPaipai;
    QTest::newRow("Paipai in UTF-16BE") << utf16be(u8("id\t商品名称\t版本\r\n")) << FormatPaipai;
    QTest::newRow("Paipai in GBK with commas") << AnsiText::encode(u8("id,商品名称,版本\r\n")) << FormatPaipai;
    // 商品名称 without 版本 on the same line is not enough; the result is FormatTaobao4.
    QTest::newRow("商品名称 without 版本") << TestFiles::utf16le(u8("商品名称\tx\r\n")) << FormatTaobao4;
    // 版本 counts only on the header line, not on the line after it.
    QTest::newRow("版本 on line 2") << TestFiles::utf16le(u8("商品名称\r\n版本")) << FormatTaobao4;
    QTest::newRow("Taobao 4.x") << TestFiles::utf16le(Tiny) << FormatTaobao4;
    // An empty file is detected as FormatTaobao4.
    QTest::newRow("empty") << QByteArray() << FormatTaobao4;
}

void TestCsvReader::detectFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(FormatCode, format);
    QCOMPARE(DetectFormatOfFile(write(bytes)), format);
    // A file that does not exist gives a false format code.
    QVERIFY(!DetectFormatOfFile(m_dir.filePath(QStringLiteral("missing.csv"))));
}

QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csv_reader.moc"
