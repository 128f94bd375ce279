/*
 * Checks the category CSV export end to end. Some tests cover the field formatters alone: quoted
 * text, numbers and spreadsheet fields. Others cover reading stored descriptions back. Most tests
 * build a fresh ExportFixture, insert raw rows into native or generic item tables, and run
 * WriteCategoryFile or ExportSingleCategory for a Taobao 4, Taobao 5, Paipai or spreadsheet
 * layout. They then read the written file back through readShopFile and recordsOf, and look fields
 * up by column name through the format's select list. Further tests cover merging and overwriting,
 * tick and category ranges, converting generic rows, failures, and how a cancelled or failed
 * export rolls back.
 */
#include "export_fixture.h"
#include "base/write_faults.h"
#include "testing/test_store.h"

#include "base/ansi_text.h"
#include "base/progress_sink.h"
#include "export/category_export.h"
#include "export/export_layouts.h"
#include "export/field_text.h"
#include "export/picture_export.h"
#include "store/item_tables.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Source literals are UTF-8, so every Chinese or emoji string passes through here.
QString u(const char *text) { return QString::fromUtf8(text); }

QStringList names(const char *commaList) { return u(commaList).split(QLatin1Char(',')); }

// The exact column names each header must show, comma-separated here and TAB-joined by tabbed()
// before comparing. Taobao 5 writes two name lines, English first and then Chinese.
const char *kTaobao4Header =
    "宝贝名称,宝贝类目,店铺类目,新旧程度,省,城市,出售方式,宝贝价格,加价幅度,宝贝数量,有效期,运费承担,平邮,EMS,快递,付款方式,"
    "支付宝,发票,保修,闪电发货,自动重发,放入仓库,橱窗推荐,开始时间,心情故事,宝贝描述,宝贝图片,宝贝属性,团购价,最小团购件数,"
    "邮费模版ID,会员打折,修改时间,上传状态,图片状态,返点比例,新图片,视频,销售属性组合,用户输入ID串,用户输入名-值对,商家编码,"
    "销售属性别名,代充类型,宝贝编号,宝贝链接";
const char *kTaobao5Chinese =
    "宝贝名称,宝贝类目,店铺类目,新旧程度,省,城市,出售方式,宝贝价格,加价幅度,宝贝数量,有效期,运费承担,平邮,EMS,快递,发票,保修,"
    "放入仓库,橱窗推荐,开始时间,宝贝描述,宝贝属性,邮费模版ID,会员打折,修改时间,上传状态,图片状态,返点比例,新图片,视频,"
    "销售属性组合,用户输入ID串,用户输入名-值对,商家编码,销售属性别名,代充类型,数字ID,本地ID,宝贝分类,账户名称,宝贝状态";
const char *kTaobao5English =
    "title,cid,seller_cids,stuff_status,location_state,location_city,item_type,price,auction_increment,num,valid_thru,"
    "freight_payer,post_fee,ems_fee,express_fee,has_invoice,has_warranty,approve_status,has_showcase,list_time,"
    "description,cateProps,postage_id,has_discount,modified,upload_fail_msg,picture_status,auction_point,picture,video,"
    "skuProps,inputPids,inputValues,outer_id,propAlias,auto_fill,num_id,local_cid,navigation_type,user_name,syncStatus";
const char *kPaipaiHeader =
    "id,商品名称,出售方式,商品类目,店铺类目,商品数量,商品重量,有效期,定时上架,新旧程度,价格,加价幅度,省,市,运费承担,平邮,快递,"
    "EMS,购买限制,付款方式,有发票,有保修,支持财付通,自动重发,错误原因,图片,图片2,图片3,图片4,图片5,商品详情,上架选项,皮肤风格,"
    "属性,诚保,假一陪三,橱窗,库存属性,产品ID,商家编码,尺码对照表,版本";

QString tabbed(const char *commaList) { return names(commaList).join(QLatin1Char('\t')); }

// The field of a record under a column of the format's layout.
QString field(const QStringList &record, FormatCode format, const char *column)
{
    // The position comes from the layout rather than the header text. A column missing from the
    // layout, or a record too short for it, yields "<missing>", which then fails the comparison
    // visibly.
    const int i = FormatSelectList(format).indexOf(u(column));
    return i >= 0 && i < record.size() ? record[i] : QStringLiteral("<missing>");
}

class RecordingProgress : public ProgressSink
{
public:
    // Only the last progress pair and label are kept, for checking the final report.
    void setProgress(qint64 position, qint64 maximum) override { last = {position, maximum}; }
    void setLabel(const QString &text) override { label = text; }
    QPair<qint64, qint64> last;
    QString label;
};

class AnsweringSink : public MessageSink
{
public:
    explicit AnsweringSink(OverwriteAnswer answer) : m_answer(answer) {}
    void information(const QString &) override {}
    void error(const QString &) override {}
    bool question(const QString &) override { return false; }
    // Every overwrite question gets the same fixed answer, and each text asked is recorded so a
    // test can check what was shown and how often.
    OverwriteAnswer askOverwrite(const QString &text) override
    {
        asked << text;
        return m_answer;
    }
    QStringList asked;

private:
    OverwriteAnswer m_answer;
};

CategoryFileJob job(const QString &path, FormatCode format, qint64 cID, ExportRange range = ExportRange::AllRows)
{
    CategoryFileJob j;
    j.csvPath = path;
    j.format = format;
    j.cID = cID;
    j.range = range;
    // fileExisted is sampled when the job is built, before the writer runs, so it reflects the
    // path as it was before this export.
    j.fileExisted = QFileInfo::exists(path);
    return j;
}

} // namespace

class TestCsvWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void quotedText_data();
    void quotedText();
    void numberText_data();
    void numberText();
    void storedDescriptionsReadAsWritten_data();
    void storedDescriptionsReadAsWritten();
    void taobao4File();
    void manyRowsKeepTheirDescriptions();
    void taobao5FileAndStagingTable();
    void taobao5StagingEmptiedAfterFailure();
    void paipaiFromGenericRows();
    void paipaiVersionIsConstant();
    void spreadsheetField_data();
    void spreadsheetField();
    void spreadsheetFromGenericRows();
    void failedExportRemovesTheFoldersItMade();
    void mergeAppendsRecordsOnly();
    void stoppedExportLeavesTheFileAsItWas_data();
    void stoppedExportLeavesTheFileAsItWas();
    void rangeAndCategory_data();
    void rangeAndCategory();
    void allCategoriesConvertsWhatIsMissing();
    void failures_data();
    void failures();
    void diskFullIsReported();
    void singleExportExistingFile();
};

void TestCsvWriter::quotedText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    // Every value is wrapped in quotes. An already doubled pair is kept as it is, and a lone quote
    // is doubled. For example, three quotes become four inside the wrapper: one pair kept and the
    // third doubled, giving six in all.
    QTest::newRow("plain") << u("abc") << u("\"abc\"");
    QTest::newRow("empty") << QString() << u("\"\"");
    QTest::newRow("escaped quote kept") << u("a\"\"b") << u("\"a\"\"b\"");
    QTest::newRow("lone quote doubled") << u("a\"b") << u("\"a\"\"b\"");
    QTest::newRow("run of three") << u("\"\"\"") << u("\"\"\"\"\"\"");
    QTest::newRow("quote at the end") << u("x\"") << u("\"x\"\"\"");
    QTest::newRow("outside GBK") << u("𠀀😀\xe2\x82\xac") << u("\"𠀀😀\xe2\x82\xac\"");
    QTest::newRow("tab kept inside quotes") << u("a\tb") << u("\"a\tb\"");
}

void TestCsvWriter::quotedText()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);
    QCOMPARE(QuotedFieldText(stored), written);
}

void TestCsvWriter::numberText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("written");
    // A null value writes nothing. Whole decimals lose their fraction (12.0 gives "12"), and large
    // numbers such as 1000000.0 or a 13-digit id are written in full. Only the tiny float keeps an
    // exponent.
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("decimal") << QVariant(12.5) << u("12.5");
    QTest::newRow("whole decimal") << QVariant(12.0) << u("12");
    QTest::newRow("integer") << QVariant(qlonglong(7)) << u("7");
    QTest::newRow("large item number") << QVariant(qlonglong(6017439830123LL)) << u("6017439830123");
    QTest::newRow("million") << QVariant(1000000.0) << u("1000000");
    QTest::newRow("cents") << QVariant(0.05) << u("0.05");
    QTest::newRow("negative") << QVariant(-1010.0) << u("-1010");
    QTest::newRow("tiny float") << QVariant(1.03344e-38) << u("1.03344e-38");
    // Text in a number column loses its blanks and TABs: " 1\t2 " gives "12".
    QTest::newRow("text in a number column") << QVariant(u(" 1\t2 ")) << u("12");
}

void TestCsvWriter::numberText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, written);
    QCOMPARE(NumberFieldText(value), written);
}

// The store's files are GB18030 however short: "女装" is C5 AE D7 B0, valid UTF-8 too ("Ůװ").
// Stores written by earlier versions may hold UTF-8 files with a mark.
void TestCsvWriter::storedDescriptionsReadAsWritten_data()
{
    QTest::addColumn<QString>("text");
    // Each text gets two rows, and the data tag alone tells the test which encoding to write.
    for (const char *text : {"女装", "连衣裙", "<p>女装</p>", "女"}) {
        QTest::addRow("%s, GB18030", text) << u(text);
        QTest::addRow("%s, UTF-8 with mark", text) << u(text);
    }
}

void TestCsvWriter::storedDescriptionsReadAsWritten()
{
    QFETCH(QString, text);
    ExportFixture f;
    const QString desc = f.path(u("desc/d.htm"));
    const bool marked = QByteArray(QTest::currentDataTag()).endsWith("mark");
    // Rows tagged "mark" get a UTF-8 file with its mark; the others get AnsiText's encoding, which
    // the store reads as GB18030.
    QVERIFY(TestFiles::write(desc, marked ? "\xEF\xBB\xBF" + text.toUtf8() : AnsiText::encode(text)));
    QString read;
    QString error;
    QVERIFY2(ReadDescriptionFile(desc, read, error), qPrintable(error));
    QCOMPARE(read, text);
}

void TestCsvWriter::taobao4File()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    // A row filed under B must not appear in A's export.
    const qint64 other = f.addCategory(u("B"));
    const QString desc = f.home().descDir() + u("/d1.htm");
    QDir().mkpath(f.home().descDir());
    // The description holds a TAB and CR LF breaks; the written field at 414 shows both removed
    // and its quotes doubled.
    QVERIFY(AnsiText::writeFile(desc, u("<p class=\"x\">一\t二</p>\r\n第二行😀\r\n")));
    // 12.50 and 12.00 are stored as decimals to check the trimmed number text "12.5" and "12".
    f.insert(u("BabyData"), {{u("宝贝名称"), u("名称 a\"\"b 𠀀😀")}, {u("宝贝价格"), 12.50}, {u("宝贝数量"), 3},
                             {u("平邮"), 12.00}, {u("宝贝描述"), desc}, {u("用户输入名值对"), u("k:v")},
                             {u("店铺类目"), u(",1,")}, {u("新图片"), u("a:0:0:|;")}, {u("cID"), cat}});
    // A description path to a file that does not exist writes an empty quoted field, not a
    // failure.
    f.insert(u("BabyData"), {{u("宝贝名称"), u("x\"y")}, {u("宝贝描述"), f.path(u("missing.htm"))}, {u("cID"), cat}});
    f.insert(u("BabyData"), {{u("宝贝名称"), u("elsewhere")}, {u("cID"), other}});

    // The folders out/sub do not exist yet, so the writer must make them.
    const QString path = f.path(u("out/sub/a.csv"));
    RecordingProgress progress;
    QString error;
    QCOMPARE(WriteCategoryFile(f.dm(), job(path, FormatTaobao4, cat), &progress, error), WriteStatus::Written);

    const QByteArray bytes = TestFiles::read(path);
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    const QString text = readShopFile(path);
    QVERIFY(text.startsWith(tabbed(kTaobao4Header) + u("\r\n")));
    QVERIFY(text.endsWith(u("\r\n")));
    const QList<QStringList> records = recordsOf(text);
    QCOMPARE(records.size(), 2);
    const QStringList &first = records[0];
    // 46 fields, one for each name in kTaobao4Header.
    QCOMPARE(first.size(), 46);
    QCOMPARE(field(first, FormatTaobao4, "宝贝名称"), u("\"名称 a\"\"b 𠀀😀\""));
    QCOMPARE(field(first, FormatTaobao4, "宝贝价格"), u("12.5"));
    QCOMPARE(field(first, FormatTaobao4, "宝贝数量"), u("3"));
    QCOMPARE(field(first, FormatTaobao4, "平邮"), u("12"));
    // An unset number column is empty without quotes, while an unset text column such as 宝贝编号 is
    // written as "".
    QCOMPARE(field(first, FormatTaobao4, "EMS"), QString());
    QCOMPARE(field(first, FormatTaobao4, "宝贝描述"), u("\"<p class=\"\"x\"\">一二</p>第二行😀\""));
    QCOMPARE(field(first, FormatTaobao4, "用户输入名值对"), u("\"k:v\""));
    QCOMPARE(field(first, FormatTaobao4, "店铺类目"), u("\",1,\""));
    QCOMPARE(field(first, FormatTaobao4, "新图片"), u("\"a:0:0:|;\""));
    QCOMPARE(field(first, FormatTaobao4, "宝贝编号"), u("\"\""));
    QCOMPARE(field(records[1], FormatTaobao4, "宝贝名称"), u("\"x\"\"y\""));
    QCOMPARE(field(records[1], FormatTaobao4, "宝贝描述"), u("\"\""));
    // Only A's two rows count toward the progress total.
    QCOMPARE(progress.last, qMakePair(qint64(2), qint64(2)));
    QCOMPARE(progress.label, u("当前/总数：2/2"));
}

// Descriptions are read ahead of the rows in batches: every row must still get its own.
void TestCsvWriter::manyRowsKeepTheirDescriptions()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    QDir().mkpath(f.home().descDir());
    // 1300 rows, and the description file is left unwritten whenever i % 97 == 5 (i = 5, 102, 199,
    // …). Those rows must get "" while their neighbours keep their own text.
    constexpr int rows = 1300;
    // All 1300 inserts go in one piece of work, committed before the export reads them.
    QVERIFY(f.dm().beginWork());
    for (int i = 0; i < rows; ++i) {
        const QString desc = f.home().descDir() + u("/d%1.htm").arg(i);
        if (i % 97 != 5) // now and then a file that is gone
            QVERIFY(AnsiText::writeFile(desc, u("<p>第%1行</p>").arg(i)));
        f.insert(u("BabyData"), {{u("宝贝名称"), u("n%1").arg(i)}, {u("宝贝描述"), desc}, {u("cID"), cat}});
    }
    QVERIFY(f.dm().commitWork());
    const QString path = f.path(u("out/many.csv"));
    QString error;
    QCOMPARE(WriteCategoryFile(f.dm(), job(path, FormatTaobao4, cat), nullptr, error), WriteStatus::Written);
    const QList<QStringList> records = recordsOf(readShopFile(path));
    QCOMPARE(records.size(), rows);
    for (int i = 0; i < rows; ++i) {
        QCOMPARE(field(records[i], FormatTaobao4, "宝贝名称"), u("\"n%1\"").arg(i));
        const QString expected = i % 97 != 5 ? u("\"<p>第%1行</p>\"").arg(i) : u("\"\"");
        QCOMPARE(field(records[i], FormatTaobao4, "宝贝描述"), expected);
    }
}

void TestCsvWriter::taobao5FileAndStagingTable()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    f.insert(u("BabyData"), {{u("宝贝名称"), u("n")}, {u("新旧程度"), 0}, {u("出售方式"), u("b")},
                             {u("新图片"), u("a:0:0:|;b:1:1:|;")}, {u("数字ID"), qlonglong(6017439830123LL)},
                             {u("cID"), cat}});
    const QString path = f.path(u("a5.csv"));
    // Exporting twice shows that the staging table BabyNewData is empty at each start and after
    // each end, and that BabyData keeps its single row.
    for (int round = 0; round < 2; ++round) {
        QString error;
        QCOMPARE(WriteCategoryFile(f.dm(), job(path, FormatTaobao5, cat), nullptr, error), WriteStatus::Written);
        const QString text = readShopFile(path);
        // "version 1.00" and the English names end in LF alone and the Chinese names end in CR LF,
        // so recordsOf sees the whole header as its first piece.
        QVERIFY(text.startsWith(u("version 1.00\n") + tabbed(kTaobao5English) + u("\n") + tabbed(kTaobao5Chinese)
                                + u("\r\n")));
        const QList<QStringList> records = recordsOf(text);
        QCOMPARE(records.size(), 1); // the staging table starts empty every time
        QCOMPARE(records[0].size(), 41);
        // Stored codes are changed for 5.x: 新旧程度 0 becomes 1 and 出售方式 "b" becomes 1.
        QCOMPARE(field(records[0], FormatTaobao5, "新旧程度"), u("1"));
        QCOMPARE(field(records[0], FormatTaobao5, "出售方式"), u("1"));
        // The second number of each picture entry goes up by one: a:0:0 becomes a:1:0, and b:1:1
        // becomes b:2:1.
        QCOMPARE(field(records[0], FormatTaobao5, "新图片"), u("\"a:1:0:|;b:2:1:|;\""));
        QCOMPARE(field(records[0], FormatTaobao5, "数字ID"), u("6017439830123"));
        QCOMPARE(field(records[0], FormatTaobao5, "本地ID"), QString());
        QCOMPARE(f.count(u("select count(*) from BabyNewData")), 0);
        QCOMPARE(f.count(u("select count(*) from BabyData")), 1);
    }
}

void TestCsvWriter::taobao5StagingEmptiedAfterFailure()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    // Only a generic row is stored, so the export must first convert it into a native row.
    f.insert(u("BaseData"), {{u("商品名称"), u("g")}, {u("cID"), cat}});
    const QString path = f.path(u("taken.csv"));
    // A folder at the file's path makes opening for writing fail after the conversion has already
    // run.
    QVERIFY(QDir().mkpath(path)); // a folder stands where the file should go
    QString error;
    QCOMPARE(WriteCategoryFile(f.dm(), job(path, FormatTaobao5, cat), nullptr, error), WriteStatus::FileError);
    // The message has three lines: what failed, the file in native separators, and a reason that
    // is not empty.
    const QStringList lines = error.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], u("打开写入文件失败！"));
    QCOMPARE(lines[1], u("文件：") + QDir::toNativeSeparators(path));
    QVERIFY2(lines[2].startsWith(u("原因：")) && lines[2].size() > 3, qPrintable(error));
    QCOMPARE(f.count(u("select count(*) from BabyNewData")), 0);
    // the native rows the conversion made stay, and the generic row is untouched
    QCOMPARE(f.count(u("select count(*) from BabyData")), 1);
    QCOMPARE(f.count(u("select count(*) from BaseData")), 1);
}

void TestCsvWriter::paipaiFromGenericRows()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("P"));
    QDir().mkpath(f.home().descDir());
    const QString desc = f.home().descDir() + u("/{D1}.htm");
    QVERIFY(AnsiText::writeFile(desc, u("<b>x</b>\r\n")));
    // A generic row for a Paipai export, converted into PPData on the first run.
    f.insert(u("BaseData"), {{u("商品名称"), u("p")}, {u("商品价格"), 10.5}, {u("新旧程度"), u("全新")},
                             {u("图片1"), u("img1")}, {u("商品描述"), desc}, {u("cID"), cat}});
    const QString path = f.path(u("out/p.csv"));
    QString error;
    QCOMPARE(WriteCategoryFile(f.dm(), job(path, FormatPaipai, cat), nullptr, error), WriteStatus::Written);
    QCOMPARE(f.count(u("select count(*) from PPData")), 1);
    const QString text = readShopFile(path);
    QVERIFY(text.startsWith(tabbed(kPaipaiHeader) + u("\r\n")));
    const QList<QStringList> records = recordsOf(text);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].size(), 42);
    // A converted row is written with id -1.
    QCOMPARE(field(records[0], FormatPaipai, "id"), u("-1"));
    QCOMPARE(field(records[0], FormatPaipai, "商品名称"), u("\"p\""));
    QCOMPARE(field(records[0], FormatPaipai, "价格"), u("10.5"));
    // "全新" is written as the code "1".
    QCOMPARE(field(records[0], FormatPaipai, "新旧程度"), u("\"1\""));
    QCOMPARE(field(records[0], FormatPaipai, "图片"), u("\"img1\"")); // pictures not exported: the bare name
    // The description is written as its bare file name; the file itself is copied at 528.
    QCOMPARE(field(records[0], FormatPaipai, "商品详情"), u("\"{D1}.htm\""));
    // without pictures the description goes to the folder named like the CSV file
    QCOMPARE(TestFiles::read(f.path(u("out/p/{D1}.htm"))), TestFiles::read(desc));

    // the native row is made once: later generic rows do not reach it
    f.insert(u("BaseData"), {{u("商品名称"), u("later")}, {u("cID"), cat}});
    QCOMPARE(WriteCategoryFile(f.dm(), job(path, FormatPaipai, cat), nullptr, error), WriteStatus::Written);
    QCOMPARE(recordsOf(readShopFile(path)).size(), 1);
}

void TestCsvWriter::paipaiVersionIsConstant()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("P"));
    // The stored 版本 text is ignored in the export, while a stored id of 5 is written as it is.
    f.insert(u("PPData"), {{u("id"), 5}, {u("商品名称"), u("q")}, {u("版本"), u("拍拍助理-商品管理 4.0 [54]")},
                           {u("商品详情"), u("<p>inline</p>")}, {u("cID"), cat}});
    const QString path = f.path(u("v.csv"));
    QString error;
    QCOMPARE(WriteCategoryFile(f.dm(), job(path, FormatPaipai, cat), nullptr, error), WriteStatus::Written);
    const QList<QStringList> records = recordsOf(readShopFile(path));
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].last(), u("\"拍拍助理2012 [100]\""));
    QCOMPARE(field(records[0], FormatPaipai, "id"), u("5"));
    // The trailing comment holds: inline text is written as text, not treated as a file name.
    QCOMPARE(field(records[0], FormatPaipai, "商品详情"), u("\"<p>inline</p>\"")); // text, not a file: kept
}

void TestCsvWriter::spreadsheetField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    // Unlike QuotedFieldText, quotes are added only when needed: for a comma, a quote (which is
    // doubled), a line break, or a blank at either end. A TAB alone stays bare.
    QTest::newRow("plain") << u("连衣裙") << u("连衣裙");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("comma") << u("红,蓝") << u("\"红,蓝\"");
    QTest::newRow("quote") << u("6\"屏") << u("\"6\"\"屏\"");
    QTest::newRow("line break") << u("a\r\nb") << u("\"a\r\nb\"");
    QTest::newRow("blank at an end") << u(" a") << u("\" a\"");
    QTest::newRow("tab stays bare") << u("a\tb") << u("a\tb");
}

void TestCsvWriter::spreadsheetField()
{
    QFETCH(QString, value);
    QFETCH(QString, field);
    QCOMPARE(SpreadsheetField(value), field);
}

void TestCsvWriter::spreadsheetFromGenericRows()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("G"));
    QVERIFY(QDir().mkpath(f.home().descDir()));
    const QString desc = f.home().descDir() + u("/{G1}.htm");
    QVERIFY(AnsiText::writeFile(desc, u("<p>描述</p>")));
    QVERIFY(TestFiles::write(f.home().imagesDir() + u("/img1.jpg"), "jpeg bytes"));
    f.insert(u("BaseData"), {{u("商品名称"), u("春装, \"新款\"")}, {u("商品数量"), 3}, {u("商品价格"), 12.5},
                             {u("图片1"), u("img1")}, {u("商品描述"), desc}, {u("商家编码"), u("A-1")}, {u("cID"), cat}});
    f.insert(u("BaseData"), {{u("商品名称"), u("第二件")}, {u("cID"), cat}});
    // A row in YAData is not generic, so the spreadsheet export leaves it out.
    f.insert(u("YAData"), {{u("商品名称"), u("not generic")}, {u("cID"), cat}});

    CategoryFileJob j = job(f.path(u("out/g.csv")), FormatSpreadsheet, cat);
    j.exportPictures = true;
    j.pictureDir = f.path(u("out/g"));
    // Pictures are taken from the home's images folder and written to out/g, next to g.csv.
    j.media = std::make_shared<FolderMediaStore>(f.home().descDir(), f.home().imagesDir());
    QString error;
    QCOMPARE(WriteCategoryFile(f.dm(), j, nullptr, error), WriteStatus::Written);
    QCOMPARE(f.count(u("select count(*) from PPData")), 0); // nothing converted

    const QByteArray bytes = TestFiles::read(j.csvPath);
    // The spreadsheet file is UTF-8 with its mark and comma-separated, not UTF-16LE with TABs.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u("\r\n"));
    QCOMPARE(lines.size(), 4); // header, two rows, the empty rest after the last CR LF
    QCOMPARE(lines[0], FormatSelectList(FormatSpreadsheet).join(QLatin1Char(',')));
    QVERIFY(lines[0].startsWith(u("商品名称,商品数量,商品价格,图片1,图片2,图片3,图片4,图片5,商品描述,")));
    QVERIFY(lines[0].endsWith(u(",商家编码")));
    // The name holds a comma and quotes, so it is quoted with doubled quotes. The picture "img1"
    // is written as img1.jpg, with the extension found in the images folder.
    QVERIFY2(lines[1].startsWith(u("\"春装, \"\"新款\"\"\",3,12.5,img1.jpg,,,,,{G1}.htm,")), qPrintable(lines[1]));
    QVERIFY2(lines[1].endsWith(u(",A-1")), qPrintable(lines[1]));
    // Unset columns of the second row stay empty and unquoted.
    QVERIFY(lines[2].startsWith(u("第二件,,,")));
    QCOMPARE(lines[3], QString());
    // pictures and descriptions travel as for Paipai
    QCOMPARE(TestFiles::read(f.path(u("out/g/img1.jpg"))), QByteArray("jpeg bytes"));
    QCOMPARE(TestFiles::read(f.path(u("out/g/{G1}.htm"))), TestFiles::read(desc));
}

void TestCsvWriter::failedExportRemovesTheFoldersItMade()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    // The category has no rows, so the export fails after the picture folders have been made.
    const qint64 empty = f.addCategory(u("空"));
    QVERIFY(QDir().mkpath(f.path(u("out"))));
    ExportOptions options;
    options.format = FormatSpreadsheet;
    options.cID = empty;
    // Only out exists, so new and new/deep would be made by this export and must be removed again.
    options.file = f.path(u("out/new/deep/x.csv"));
    options.exportPictures = true;
    options.pictureMode = PictureFolderImages;
    const ExportResult result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    QCOMPARE(result.status, ExportResult::Failed);
    QCOMPARE(result.error, u("没有数据可以导出，请重新选择！"));
    QVERIFY(!QFileInfo::exists(f.path(u("out/new"))));
    QVERIFY(QFileInfo(f.path(u("out"))).isDir()); // it was there before

    // folders that were there before stay, and so does what they hold
    QVERIFY(QDir().mkpath(f.path(u("out/x"))));
    QVERIFY(TestFiles::write(f.path(u("out/x/keep.jpg")), "mine"));
    options.file = f.path(u("out/x.csv"));
    // Same-name mode uses out/x, next to x.csv. That folder existed before, so it and keep.jpg
    // must survive the failure.
    options.pictureMode = PictureFolderSameName;
    QCOMPARE(ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr).status, ExportResult::Failed);
    QCOMPARE(TestFiles::read(f.path(u("out/x/keep.jpg"))), QByteArray("mine"));
}

void TestCsvWriter::mergeAppendsRecordsOnly()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    f.insert(u("BabyData"), {{u("宝贝名称"), u("one")}, {u("cID"), cat}});
    const QString path = f.path(u("m.csv"));
    QString error;
    QCOMPARE(WriteCategoryFile(f.dm(), job(path, FormatTaobao4, cat), nullptr, error), WriteStatus::Written);
    const QByteArray once = TestFiles::read(path);
    // The record bytes are the text after the first CR LF, that is, without the header block. A
    // merge must append exactly these.
    const QByteArray record = TestFiles::utf16le(readShopFile(path).section(u("\r\n"), 1), false);

    // Both Merge and MergeAll append records only, so two runs add the record twice after the
    // first file.
    for (OverwriteAnswer answer : {OverwriteAnswer::Merge, OverwriteAnswer::MergeAll}) {
        CategoryFileJob merge = job(path, FormatTaobao4, cat);
        merge.answer = answer;
        QCOMPARE(WriteCategoryFile(f.dm(), merge, nullptr, error), WriteStatus::Written);
    }
    QCOMPARE(TestFiles::read(path), once + record + record);

    CategoryFileJob overwrite = job(path, FormatTaobao4, cat);
    overwrite.answer = OverwriteAnswer::OverwriteAll;
    // OverwriteAll rewrites the file from scratch, giving back the first file's bytes.
    QCOMPARE(WriteCategoryFile(f.dm(), overwrite, nullptr, error), WriteStatus::Written);
    QCOMPARE(TestFiles::read(path), once);

    // a last line without its break is ended before the appended records
    QVERIFY(TestFiles::write(path, once.left(once.size() - 4)));
    CategoryFileJob merge = job(path, FormatTaobao4, cat);
    merge.answer = OverwriteAnswer::Merge;
    QCOMPARE(WriteCategoryFile(f.dm(), merge, nullptr, error), WriteStatus::Written);
    QCOMPARE(TestFiles::read(path), once + record);

    // merging into an empty file writes what a new file needs
    QVERIFY(TestFiles::write(path, QByteArray()));
    // An empty file gets the mark and header as well, the same bytes as a new file.
    QCOMPARE(WriteCategoryFile(f.dm(), merge, nullptr, error), WriteStatus::Written);
    QCOMPARE(TestFiles::read(path), once);
}

void TestCsvWriter::rangeAndCategory_data()
{
    QTest::addColumn<bool>("allCategories");
    QTest::addColumn<ExportRange>("range");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("category, all rows") << false << ExportRange::AllRows << QStringList{u("a1"), u("a2")};
    QTest::newRow("category, ticked") << false << ExportRange::TickedRows << QStringList{u("a1")};
    QTest::newRow("全部分类, all rows") << true << ExportRange::AllRows << QStringList{u("a1"), u("b1"), u("a2")};
    QTest::newRow("全部分类, ticked") << true << ExportRange::TickedRows << QStringList{u("a1"), u("b1")};
}

void TestCsvWriter::rangeAndCategory()
{
    QFETCH(bool, allCategories);
    QFETCH(ExportRange, range);
    QFETCH(QStringList, written);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 a = f.addCategory(u("A"));
    const qint64 b = f.addCategory(u("B"));
    // 选择 -1 ticks a row. Rows a1 and b1 are ticked and a2 is not.
    f.insert(u("BabyData"), {{u("宝贝名称"), u("a1")}, {u("选择"), -1}, {u("cID"), a}});
    f.insert(u("BabyData"), {{u("宝贝名称"), u("b1")}, {u("选择"), -1}, {u("cID"), b}});
    f.insert(u("BabyData"), {{u("宝贝名称"), u("a2")}, {u("cID"), a}});
    const QString path = f.path(u("r.csv"));
    QString error;
    // A cID of 0 exports every category. Names are expected in insertion order, so under all
    // categories b1 comes between a1 and a2.
    QCOMPARE(WriteCategoryFile(f.dm(), job(path, FormatTaobao4, allCategories ? 0 : a, range), nullptr, error),
             WriteStatus::Written);
    QStringList names;
    for (const QStringList &record : recordsOf(readShopFile(path)))
        names << record.first().mid(1, record.first().size() - 2);
    QCOMPARE(names, written);
}

void TestCsvWriter::allCategoriesConvertsWhatIsMissing()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 a = f.addCategory(u("A"));
    // A has a native row and a generic one; B has only a generic row.
    const qint64 b = f.addCategory(u("B"));
    f.insert(u("BabyData"), {{u("宝贝名称"), u("native")}, {u("cID"), a}});
    f.insert(u("BaseData"), {{u("商品名称"), u("generic of A")}, {u("cID"), a}});
    f.insert(u("BaseData"), {{u("商品名称"), u("generic of B")}, {u("cID"), b}});
    QString error;
    // 5.x of every category: A keeps its native row, B is converted; nothing stays staged
    QCOMPARE(WriteCategoryFile(f.dm(), job(f.path(u("all5.csv")), FormatTaobao5, 0), nullptr, error),
             WriteStatus::Written);
    QStringList names;
    for (const QStringList &record : recordsOf(readShopFile(f.path(u("all5.csv")))))
        names << record.first();
    // Conversion happens per category: A's generic row is not converted because A already has a
    // native row, while B's is.
    QCOMPARE(names, (QStringList{u("\"native\""), u("\"generic of B\"")}));
    QCOMPARE(f.count(u("select count(*) from BabyNewData")), 0);
}

void TestCsvWriter::failures_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<FormatCode>("format");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QString>("message");
    // Each case must fail with its exact message and leave no file at the target path.
    QTest::newRow("no rows") << u("none.csv") << FormatTaobao4 << false << u("没有数据可以导出，请重新选择！");
    QTest::newRow("folder under a file") << u("plain/x.csv") << FormatTaobao4 << true << u("创建目录失败");
    QTest::newRow("generic table has no layout") << u("g.csv") << FormatGeneric << true << u("不支持的导出格式：0");
}

void TestCsvWriter::failures()
{
    QFETCH(QString, relativePath);
    QFETCH(FormatCode, format);
    QFETCH(bool, withRows);
    QFETCH(QString, message);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    if (withRows)
        f.insert(u("BabyData"), {{u("宝贝名称"), u("x")}, {u("cID"), cat}});
    // "plain" is a file, so plain/x.csv needs a folder where a file stands.
    QVERIFY(TestFiles::write(f.path(u("plain")), "a file"));
    const QString path = f.path(relativePath);
    QString error;
    QCOMPARE(WriteCategoryFile(f.dm(), job(path, format, cat), nullptr, error), WriteStatus::Failed);
    QCOMPARE(error, message);
    QVERIFY(!QFileInfo::exists(path));
}

void TestCsvWriter::diskFullIsReported()
{
    // /dev/full accepts the open but fails every write for lack of space.
    if (!QFileInfo::exists(u("/dev/full")))
        QSKIP("no /dev/full here");
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    f.insert(u("BabyData"), {{u("宝贝名称"), u("x")}, {u("cID"), cat}});
    QString error;
    QCOMPARE(WriteCategoryFile(f.dm(), job(u("/dev/full"), FormatTaobao4, cat), nullptr, error),
             WriteStatus::FileError);
    QCOMPARE(error, u("写入文件失败！"));
}

void TestCsvWriter::singleExportExistingFile()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    f.insert(u("BabyData"), {{u("宝贝名称"), u("x")}, {u("cID"), cat}});
    // The name is trimmed, and ".csv" is added unless the name ends in lowercase ".csv": " a.CSV "
    // gives "a.CSV.csv".
    QCOMPARE(ExportCsvPath(u(" a.CSV ")), u("a.CSV.csv"));
    QCOMPARE(ExportCsvPath(u("b.csv")), u("b.csv"));

    ExportOptions options;
    options.format = FormatTaobao4;
    options.cID = cat;
    // A file name without an extension is written to single.csv, which result.csvPath reports.
    options.file = f.path(u("single"));
    const QString path = f.path(u("single.csv"));
    ExportResult result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    QCOMPARE(result.status, ExportResult::Succeeded);
    QCOMPARE(result.csvPath, path);
    const QByteArray first = TestFiles::read(path);

    options.existing = ExistingFilePolicy::Fail; // never touched without being told
    result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    QCOMPARE(result.status, ExportResult::Failed);
    QVERIFY(result.error.contains(QDir::toNativeSeparators(path)));

    options.existing = ExistingFilePolicy::Ask;
    // Under Ask, a Cancel answer leaves the file untouched, and the question is asked exactly once
    // with the single-export text.
    AnsweringSink cancel(OverwriteAnswer::Cancel);
    QCOMPARE(ExportSingleCategory(f.dm(), f.home(), options, &cancel, nullptr).status, ExportResult::Cancelled);
    QCOMPARE(cancel.asked, QStringList{SingleExportExistsText()});
    QCOMPARE(TestFiles::read(path), first);

    AnsweringSink merge(OverwriteAnswer::Merge);
    // A Merge answer appends the one record again, so the file holds two records.
    QCOMPARE(ExportSingleCategory(f.dm(), f.home(), options, &merge, nullptr).status, ExportResult::Succeeded);
    QCOMPARE(recordsOf(readShopFile(path)).size(), 2);

    options.existing = ExistingFilePolicy::Overwrite;
    // Overwrite gives back exactly the bytes of the first export.
    QCOMPARE(ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr).status, ExportResult::Succeeded);
    QCOMPARE(TestFiles::read(path), first);
}

namespace {

// Says "cancelled" once the export has reported its first progress.
class CancelAfterFirstStep : public ProgressSink
{
public:
    void setProgress(qint64, qint64) override { m_started = true; }
    void setLabel(const QString &) override {}
    // Cancellation is reported only after the first progress call, so the export has started
    // writing before it stops.
    bool isCancelled() const override { return m_started; }

private:
    bool m_started = false;
};

} // namespace

void TestCsvWriter::stoppedExportLeavesTheFileAsItWas_data()
{
    QTest::addColumn<int>("existing"); // -1: no file yet, else the ExistingFilePolicy
    QTest::addColumn<bool>("cancel");  // cancelled, or failed on a full disk
    QTest::addColumn<QString>("left");
    QTest::newRow("new file, cancelled") << -1 << true << u("已取消，未写入任何文件");
    QTest::newRow("new file, disk full") << -1 << false << u("未写入任何文件");
    QTest::newRow("merge, cancelled") << int(ExistingFilePolicy::Merge) << true << u("已取消，文件恢复原样");
    QTest::newRow("merge, disk full") << int(ExistingFilePolicy::Merge) << false << u("文件恢复原样");
    QTest::newRow("overwrite, cancelled") << int(ExistingFilePolicy::Overwrite) << true << u("已取消，文件恢复原样");
    QTest::newRow("overwrite, disk full") << int(ExistingFilePolicy::Overwrite) << false << u("文件恢复原样");
}

// A cancelled or failed export leaves no part of a file of its own making: a new file is gone,
// a merged or overwritten one has its old bytes, its description folder is removed.
void TestCsvWriter::stoppedExportLeavesTheFileAsItWas()
{
    QFETCH(int, existing);
    QFETCH(bool, cancel);
    QFETCH(QString, left);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    // 300 rows with inline details give the writer enough output to reach the 20000-byte limit set
    // below.
    for (int i = 0; i < 300; ++i)
        f.insert(u("PPData"), {{u("商品名称"), u("item %1").arg(i)}, {u("商品详情"), u("<p>%1</p>").arg(i)}, {u("cID"), cat}});
    const QString path = f.path(u("out/pp.csv"));
    // The old file's bytes, which a merged or overwritten file must have again after the stop.
    const QByteArray old = TestFiles::utf16le(u("old\tfile\r\n"));
    if (existing >= 0)
        QVERIFY(TestFiles::write(path, old));
    ExportOptions options;
    options.format = FormatPaipai;
    options.cID = cat;
    options.file = path;
    // With no file there, the Fail policy never comes into play.
    options.existing = existing >= 0 ? ExistingFilePolicy(existing) : ExistingFilePolicy::Fail;
    CancelAfterFirstStep cancelling;
    if (!cancel)
        WriteFaults::failAfterBytes(20000);
    const ExportResult result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, cancel ? &cancelling : nullptr);
    // Cleared right after the export and before any check, because a failing QCOMPARE returns
    // early and would leave the fault active for later tests.
    WriteFaults::clear();
    QCOMPARE(int(result.status), int(cancel ? ExportResult::Cancelled : ExportResult::Failed));
    QCOMPARE(result.leftBehind, left);
    if (existing >= 0)
        QCOMPARE(TestFiles::read(path), old);
    else
        QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(f.path(u("out/pp")))); // the description folder it made
    // Hidden files are counted too, so any leftover file from the export besides the old file
    // fails the test.
    QCOMPARE(QDir(f.path(u("out"))).entryList(QDir::Files | QDir::Hidden).size(), existing >= 0 ? 1 : 0);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCsvWriter)
#include "tst_csv_writer.moc"
