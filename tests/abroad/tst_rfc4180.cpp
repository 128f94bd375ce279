/*
 * Checks the RFC 4180 writer and reader against each other, and checks the Shopify handle maker.
 * Each writer row is compared byte for byte with the expected record and then parsed back through
 * ReadRfc4180, so writer and reader must agree with each other. Each reader refusal must name
 * where it failed, either by line or as UTF-8. The file writer test discards one file and commits
 * a large one, then reads the written bytes back. The handle tests give each title a fresh
 * ShopifyHandles, or share one across titles to check that repeats get numeric suffixes.
 */
#include "csv/rfc4180_reader.h"
#include "export/rfc4180_writer.h"
#include "export/shopify_handle.h"

#include <QtTest>

namespace {

// Lets the tables spell non-ASCII expectations as UTF-8 literals.
QString u(const char *text) { return QString::fromUtf8(text); }

} // namespace

class TestRfc4180 : public QObject
{
    Q_OBJECT
private slots:
    void writesRecords_data();
    void writesRecords();
    void readerRefuses_data();
    void readerRefuses();
    void writtenFileReadsBack();
    void handles_data();
    void handles();
    void handlesAreUnique();
};

void TestRfc4180::writesRecords_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("record");
    // A null QString field becomes nothing between the last comma and the CRLF, so the record ends
    // in a bare comma. Reading it back must give an empty field for the round trip to compare
    // equal.
    QTest::newRow("plain") << QStringList{u("a"), u("连衣裙"), QString()} << u("a,连衣裙,\r\n");
    QTest::newRow("comma") << QStringList{u("a,b"), u("c")} << u("\"a,b\",c\r\n");
    QTest::newRow("quote doubled") << QStringList{u("<p class=\"x\">")} << u("\"<p class=\"\"x\"\">\"\r\n");
    QTest::newRow("line breaks") << QStringList{u("a\r\nb"), u("c\nd"), u("e\rf")}
                                 << u("\"a\r\nb\",\"c\nd\",\"e\rf\"\r\n");
    // Leading and trailing spaces, or a tab alone, do not force quotes. In these rows only commas,
    // quotes and line breaks are written quoted.
    QTest::newRow("blanks stay unquoted") << QStringList{u(" a "), u("\t")} << u(" a ,\t\r\n");
}

void TestRfc4180::writesRecords()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, record);
    QCOMPARE(Rfc4180Record(fields), record);
    // The same record is parsed back, so each row proves that writer and reader agree, not just
    // what the writer produces.
    const Outcome<Rfc4180Records> read = ReadRfc4180(record.toUtf8());
    QVERIFY2(read.isDone(), qPrintable(read.error()));
    // One record written gives a list of exactly one record when read.
    QCOMPARE(read.value(), Rfc4180Records{fields});
}

void TestRfc4180::readerRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("where");
    QTest::newRow("quote in a plain field") << QByteArray("a,b\r\nc,d\"e\r\n") << u("第2行");
    // A lone LF is refused even though the input later ends in CRLF, and the error points at the
    // line where it occurs.
    QTest::newRow("bare LF") << QByteArray("a,b\nc,d\r\n") << u("第1行");
    QTest::newRow("bare CR") << QByteArray("a,b\r\nc\r,d\r\n") << u("第2行");
    QTest::newRow("text after closing quote") << QByteArray("\"a\"b,c\r\n") << u("第1行");
    QTest::newRow("unclosed quote") << QByteArray("a,b\r\n\"c,d\r\n") << u("第2行");
    QTest::newRow("field count") << QByteArray("a,b\r\nc,d\r\ne\r\n") << u("第3行");
    // Bytes that are not valid UTF-8 fail with an error that names the encoding rather than a
    // line.
    QTest::newRow("not UTF-8") << QByteArray("a,\xc5\xae\xd7\r\n") << u("UTF-8");
}

void TestRfc4180::readerRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    const Outcome<Rfc4180Records> read = ReadRfc4180(bytes);
    QVERIFY(read.isFailed());
    QVERIFY2(read.error().contains(where), qPrintable(read.error()));
}

void TestRfc4180::writtenFileReadsBack()
{
    // The directory and everything in it are removed when the test returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(u("p.csv"));
    QString error;
    {
        Rfc4180FileWriter file(path);
        QVERIFY(file.open(error));
        QVERIFY(file.write({u("Handle"), u("Body (HTML)")}, error));
        QVERIFY(file.write({u("a"), u("<p>\"1\",\r\n2</p>")}, error));
        // The discard happens inside the inner scope, before the writer is destroyed, and must
        // leave nothing at the path.
        file.discard();
    }
    QVERIFY2(!QFileInfo::exists(path), "a discarded file is never there");
    Rfc4180FileWriter file(path);
    QVERIFY(file.open(error));
    for (int i = 0; i < 3000; ++i) // more than one run of pending text
        QVERIFY(file.write({QString::number(i), u("<p>\"说明\",\r\n%1</p>").arg(QString(400, QLatin1Char('x')))}, error));
    QVERIFY2(file.commit(error), qPrintable(error));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The committed file must not begin with a UTF-8 byte order mark.
    QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
    const Outcome<Rfc4180Records> read = ReadRfc4180(bytes);
    QVERIFY2(read.isDone(), qPrintable(read.error()));
    QCOMPARE(read.value().size(), 3000);
    // The last record's body must come back whole, showing that no record was split where the runs
    // of pending text meet.
    QCOMPARE(read.value().at(2999).at(1), u("<p>\"说明\",\r\n%1</p>").arg(QString(400, QLatin1Char('x'))));
}

void TestRfc4180::handles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("handle");
    QTest::newRow("chinese") << u("连衣裙") << u("lian-yi-qun");
    // The Chinese is romanized syllable by syllable and the letters are lowercased. Spaces and the
    // exclamation mark collapse into single hyphens, with none left at the end.
    QTest::newRow("mixed") << u("2016新款 Nike跑步鞋!") << u("2016-xin-kuan-nike-pao-bu-xie");
    QTest::newRow("accents and case") << u("Café  Crème") << u("cafe-creme");
    QTest::newRow("full width") << u("ＡＢＣ１２３") << u("abc123");
    // When nothing usable remains, as with punctuation only or an empty title, the handle falls
    // back to item.
    QTest::newRow("punctuation only") << u("【】——！") << u("item");
    QTest::newRow("empty") << QString() << u("item");
}

void TestRfc4180::handles()
{
    QFETCH(QString, title);
    QFETCH(QString, handle);
    // A fresh ShopifyHandles for each row, so no earlier handle can add a suffix.
    ShopifyHandles handles;
    const QString made = handles.next(title);
    QCOMPARE(made, handle);
    QVERIFY(ShopifyHandles::isValid(made));
}

void TestRfc4180::handlesAreUnique()
{
    ShopifyHandles handles;
    QCOMPARE(handles.next(u("连衣裙")), u("lian-yi-qun"));
    // A repeat of a taken handle gets -2. The next title's own handle, lian-yi-qun-2, is then
    // already taken, so it becomes lian-yi-qun-2-2. The following repeat of the base handle skips
    // to -3.
    QCOMPARE(handles.next(u("连衣裙")), u("lian-yi-qun-2"));
    QCOMPARE(handles.next(u("lian yi qun 2")), u("lian-yi-qun-2-2"));
    QCOMPARE(handles.next(u("连衣裙!")), u("lian-yi-qun-3"));
    // A valid handle may not start with a hyphen, contain doubled hyphens or hold capitals.
    QVERIFY(!ShopifyHandles::isValid(u("-a")));
    QVERIFY(!ShopifyHandles::isValid(u("a--b")));
    QVERIFY(!ShopifyHandles::isValid(u("A")));
}

QTEST_GUILESS_MAIN(TestRfc4180)
#include "tst_rfc4180.moc"
