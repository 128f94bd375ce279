/*
 * Tests importing shop files into a catalog. Each test builds a Fixture: a temporary home whose
 * store TestEngine brings up, on SQLite or, in the server run, on a server. It then writes a CSV
 * with ShopFileBuilder or takes an example file. The file is imported with ImportOneFile, or a
 * folder is listed with QueryImportFiles and the list imported with ImportFileList. Finally the
 * test reads the native tables BabyData and PPData, the generic BaseData, Category and ImFile, and
 * the picture and description stores. Where SQLite and a server differ, tests branch on
 * onServer(); initTestCase skips every test when there is no test engine.
 */
#include "shop_file_builder.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include "base/ansi_text.h"
#include "base/description_reference.h"
#include "base/progress_sink.h"
#include "import/description_store.h"
#include "import/directory_import.h"
#include "import/single_import.h"
#include "store/category_store.h"
#include "store/catalog_connection.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <thread>
#include <vector>

namespace {

// Quotes one CSV field. Any quote inside must already be doubled by the caller, as the description
// fields below are.
QString q(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// A store in a temporary home, brought up like the programs do.
struct Fixture
{
    TempHome home;
    CatalogConnection dm;

    // A store that cannot be brought up ends the whole run with qFatal, since no test can go on
    // without one.
    Fixture()
    {
        QString error;
        if (!TestEngine::bringUp(dm, home.home(), error))
            qFatal("store: %s", qPrintable(error));
    }

    // Imports one file and folds the outcome into error. Pictures are imported only when a picture
    // folder is given. target receives the category id even when the import fails, so a test can
    // see it come back 0 after a failure that takes its category back.
    bool import(const QString &path, FormatCode format, QString &error, qint64 *target = nullptr,
                const QString &pictures = QString(), const ImportTarget &into = ImportTarget())
    {
        SingleImportOptions options;
        options.filePath = path;
        options.formatCode = format;
        options.importPictures = !pictures.isEmpty();
        options.pictureDir = pictures;
        options.target = into;
        qint64 id = 0;
        const bool ok = TakeOutcome(ImportOneFile(dm, home.home(), options, nullptr, id), error);
        if (target)
            *target = id;
        return ok;
    }

    QVariant value(const QString &sql, const QVariantList &values = {}) { return dm.scalar(sql, values); }
    // Builds the statement by appending the table name, so it is given only literal table names
    // here.
    qint64 count(const QString &table) { return value(QStringLiteral("select count(*) from ") + table).toLongLong(); }

    // The catalog's descriptions and pictures: the home's folders, or the server's tables.
    QByteArray stored(MediaKind kind, const QString &name) { return TestMedia::read(dm, home.home(), kind, name); }
    // Only the file name of a reference is looked up, so both a bare store name and a value with
    // folders in front find the same entry.
    QByteArray description(const QString &reference) { return stored(MediaKind::Description, QFileInfo(reference).fileName()); }
    QByteArray picture(const QString &name) { return stored(MediaKind::Picture, name); }
    bool hasPicture(const QString &name) { return TestMedia::contains(dm, home.home(), MediaKind::Picture, name); }
    QStringList names(MediaKind kind) { return TestMedia::names(dm, home.home(), kind); }
    bool put(MediaKind kind, const QString &name, const QByteArray &bytes)
    {
        return TestMedia::put(dm, home.home(), kind, name, bytes);
    }
};

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void descriptionFileContent_data();
    void descriptionFileContent();
    void concurrentImportsKeepEveryRow();
    void lostServerConnectionRollsBackAndNextImportWorks();
    void examplesFillNativeGenericAndStores_data();
    void examplesFillNativeGenericAndStores();
    void taobaoColumnRulesAndNumbers();
    void spreadsheetCopiesImportLikeTheOriginal_data();
    void spreadsheetCopiesImportLikeTheOriginal();
    void olderHeaderNamesFillTheirColumns();
    void taobao5RowsEndInBabyData();
    void loneSurrogatesBecomeReplacementCharacters_data();
    void loneSurrogatesBecomeReplacementCharacters();
    void failureTakesBackItsCategoryOrKeepsEarlierRows();
    void refusedFileStoresNothing();
    void rowRefusedByTheStoreIsReportedAtItsRecord();
    void taobaoMainPictures();
    void sixthMainPictureFailsTheRow();
    void picturesLinkedOutOfTheirFolderAreSkipped_data();
    void picturesLinkedOutOfTheirFolderAreSkipped();
    void paipaiPicturesAndDescriptions();
    void foreignDescriptionsAreStoredInGb18030_data();
    void foreignDescriptionsAreStoredInGb18030();
    void hostileNamesNeverLeaveTheStores();
    void picturesOfTheSameNameAreKeptApart();
    void reimportKeepsGenericRows();
    void existingTargetIsRenamedOnRequest();
    void folderImportSharesCategoriesOfFileAndFolder();
    void folderRanges_data();
    void folderRanges();
};

void TestImport::examplesFillNativeGenericAndStores_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<FormatCode>("format");
    QTest::addColumn<QString>("nativeTable");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pictures");
    QTest::newRow("taobao 4.x") << "taobao4/女装.csv" << FormatTaobao4 << "BabyData" << 3 << 6;
    // A 5.x example is read with FormatTaobao4 as well; pictures is the count expected in the
    // picture store afterwards.
    QTest::newRow("taobao 5.x") << "taobao5/男鞋.csv" << FormatTaobao4 << "BabyData" << 2 << 4;
    QTest::newRow("paipai") << "paipai/数码.csv" << FormatPaipai << "PPData" << 2 << 3;
}

void TestImport::examplesFillNativeGenericAndStores()
{
    QFETCH(QString, file);
    QFETCH(FormatCode, format);
    QFETCH(QString, nativeTable);
    QFETCH(int, rows);
    QFETCH(int, pictures);
    Fixture f;
    const QString path = QStringLiteral(ROWSHIFT_EXAMPLES "/") + file;
    // The picture folder is the file's path without its four-character .csv: .../taobao4/女装.csv
    // gives .../taobao4/女装.
    const QString pictureDir = path.chopped(4);
    QString error;
    qint64 target = 0;
    QVERIFY2(f.import(path, format, error, &target, pictureDir), qPrintable(error));
    QCOMPARE(f.count(nativeTable), rows);
    QCOMPARE(f.count(QStringLiteral("BaseData")), rows);
    QCOMPARE(f.count(QStringLiteral("BabyNewData")), 0);
    // A category made by the import gets isVisible -1, read back through the returned target.
    QCOMPARE(f.value(QStringLiteral("select isVisible from Category where cID=?"), {target}).toInt(), -1);
    // Every native row must link to a generic row of the same category, so the join count equals
    // the row count.
    QCOMPARE(f.value(QStringLiteral("select count(*) from %1 n join BaseData b on b.bID=n.bID and b.cID=n.cID")
                         .arg(nativeTable)).toInt(), rows);
    QCOMPARE(f.names(MediaKind::Picture).size(), pictures);
    // One description file per imported row.
    QCOMPARE(f.names(MediaKind::Description).size(), rows);
    // coded values arrive as words in the generic table
    const QString condition = f.value(QStringLiteral("select 新旧程度 from BaseData order by bID")).toString();
    QVERIFY(condition == QStringLiteral("全新") || condition == QStringLiteral("二手"));
    QVERIFY(!f.value(QStringLiteral("select 商品描述 from BaseData order by bID")).toString().isEmpty());
}

void TestImport::taobaoColumnRulesAndNumbers()
{
    Fixture f;
    const QString path = f.home.path(QStringLiteral("in/rules.csv"));
    // One full row and one whose shop category is empty, to exercise each column's rule.
    ShopFileBuilder(ShopFileBuilder::Taobao4)
        .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("a"))},
              {QStringLiteral("店铺类目"), q(QStringLiteral("12,34"))},
              {QStringLiteral("宝贝属性"), q(QStringLiteral("1:2"))},
              {QStringLiteral("宝贝价格"), QStringLiteral("12.5")},
              {QStringLiteral("宝贝数量"), QStringLiteral("2.5")},
              {QStringLiteral("有效期"), QStringLiteral("3.5")},
              {QStringLiteral("宝贝类目"), QStringLiteral("abc")},
              {QStringLiteral("宝贝描述"), q(QStringLiteral("<a href=\"\"x\"\">说明</a>"))},
              {QStringLiteral("新旧程度"), QStringLiteral("1")},
              {QStringLiteral("运费承担"), QStringLiteral("1")},
              {QStringLiteral("邮费模版ID"), QStringLiteral("5")},
              {QStringLiteral("放入仓库"), QStringLiteral("-1010")}})
        .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("b"))}, {QStringLiteral("店铺类目"), q(QString())}})
        .write(path);
    QString error;
    QVERIFY2(f.import(path, FormatTaobao4, error), qPrintable(error));
    QSqlQuery &r = f.dm.exec(QStringLiteral("select 店铺类目,宝贝属性,宝贝价格,宝贝数量,有效期,宝贝类目,宝贝描述 from BabyData order by ID"));
    QVERIFY(r.next());
    // The shop category list is stored with a comma on each side (12,34 becomes ,12,34,), and the
    // attribute string gains a trailing ;.
    QCOMPARE(r.value(0).toString(), QStringLiteral(",12,34,"));
    QCOMPARE(r.value(1).toString(), QStringLiteral("1:2;"));
    QCOMPARE(r.value(2).toDouble(), 12.5);
    // Whole-number columns: the quantity 2.5 is stored as 2 and the validity 3.5 as 4; the
    // non-numeric category abc becomes null.
    QCOMPARE(r.value(3).toLongLong(), 2);
    QCOMPARE(r.value(4).toLongLong(), 4);
    QVERIFY(r.value(5).isNull());
    const QString descPath = r.value(6).toString();
    QVERIFY(r.next());
    // An empty shop category stays empty; it does not become a lone pair of commas.
    QCOMPARE(r.value(0).toString(), QString());
    // Releases the result before the connection runs its next statement.
    r.finish();
    // the row names the file inside the description store, not by a path
    QVERIFY(descPath.contains(QRegularExpression(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\.htm$"))));
    // doubled quotes become single ones; the file is GB18030 and ends in CR LF
    QCOMPARE(f.description(descPath),
             QByteArray("<a href=\"x\">\xCB\xB5\xC3\xF7</a>\r\n"));
    QSqlQuery &g = f.dm.exec(QStringLiteral("select 新旧程度,运费承担,上架选项 from BaseData order by bID"));
    QVERIFY(g.next());
    // Coded values become words in BaseData. In a FormatTaobao4 file, condition 1 gives 二手 and
    // freight 1 gives 模板, and the 放入仓库 code -1010 gives 定时 in 上架选项.
    QCOMPARE(g.value(0).toString(), QStringLiteral("二手"));
    QCOMPARE(g.value(1).toString(), QStringLiteral("模板"));
    QCOMPARE(g.value(2).toString(), QStringLiteral("定时"));
    g.finish();
}

// The rows of a category's native Taobao rows, every column but the keys, the description by content.
static QList<QVariantList> taobaoRows(Fixture &f, qint64 category)
{
    QList<QVariantList> rows;
    QSqlQuery &q = f.dm.exec(QStringLiteral("select * from BabyData where cID=? order by ID"), {category});
    while (q.next()) {
        QVariantList row;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) {
            // Keys are skipped because two imports of the same rows give them different ids.
            const QString name = record.fieldName(i);
            // a server names the columns in lower case
            if (QStringList{QStringLiteral("ID"), QStringLiteral("bID"), QStringLiteral("cID")}.contains(name, Qt::CaseInsensitive))
                continue;
            // The description is compared by content because each import stores it under a new
            // name.
            if (name == QStringLiteral("宝贝描述")) {
                const QString stored = q.value(i).toString();
                row << f.description(stored);
            } else {
                row << q.value(i);
            }
        }
        rows << row;
    }
    q.finish();
    return rows;
}

void TestImport::spreadsheetCopiesImportLikeTheOriginal_data()
{
    QTest::addColumn<QString>("copy");
    // Copies of the example saved by a spreadsheet, in other encodings.
    QTest::newRow("GBK, commas") << "spreadsheet/女装_gbk.csv";
    QTest::newRow("Unicode text") << "spreadsheet/女装_unicode.csv";
}

void TestImport::spreadsheetCopiesImportLikeTheOriginal()
{
    QFETCH(QString, copy);
    Fixture f;
    QString error;
    qint64 original = 0;
    qint64 copied = 0;
    QVERIFY2(f.import(QStringLiteral(ROWSHIFT_EXAMPLES "/taobao4/女装.csv"), FormatTaobao4, error, &original), qPrintable(error));
    QVERIFY2(f.import(QStringLiteral(ROWSHIFT_EXAMPLES "/") + copy, FormatTaobao4, error, &copied), qPrintable(error));
    // Each import goes into a category of its own, so each row set is read by its category id, and
    // the copy must equal the original column by column.
    const QList<QVariantList> expected = taobaoRows(f, original);
    QCOMPARE(expected.size(), 3);
    QCOMPARE(taobaoRows(f, copied), expected);
}

// Writers of 4.3 to 4.6 name three columns differently; the values land in their columns.
void TestImport::olderHeaderNamesFillTheirColumns()
{
    Fixture f;
    QString text = ShopFileBuilder(ShopFileBuilder::Taobao4)
                       .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("x"))},
                             {QStringLiteral("开始时间"), q(QStringLiteral("2010-3-1 10:00:00"))},
                             {QStringLiteral("商家编码"), q(QStringLiteral("QZ-1"))},
                             {QStringLiteral("邮费模版ID"), QStringLiteral("7")}})
                       .text();
    // Only the header line, up to its first CR, is renamed, so no value text is touched; the
    // result is written as UTF-16LE.
    const qsizetype headerEnd = text.indexOf(QLatin1Char('\r'));
    QString header = text.left(headerEnd);
    header.replace(QStringLiteral("开始时间"), QStringLiteral("发布时间"))
        .replace(QStringLiteral("商家编码"), QStringLiteral("商户编码"))
        .replace(QStringLiteral("邮费模版ID"), QStringLiteral("邮费模板ID"));
    text = header + text.mid(headerEnd);
    const QString path = f.home.path(QStringLiteral("in/old.csv"));
    QVERIFY(TestFiles::write(path, TestFiles::utf16le(text)));
    QString error;
    QVERIFY2(f.import(path, FormatTaobao4, error), qPrintable(error));
    // Each older header name fills the column of the current name.
    QCOMPARE(f.value(QStringLiteral("select 开始时间 from BabyData")).toString(), QStringLiteral("2010-3-1 10:00:00"));
    QCOMPARE(f.value(QStringLiteral("select 商家编码 from BabyData")).toString(), QStringLiteral("QZ-1"));
    QCOMPARE(f.value(QStringLiteral("select 邮费模版ID from BabyData")).toInt(), 7);
}

void TestImport::loneSurrogatesBecomeReplacementCharacters_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stored");
    // Builds a QString from raw UTF-16 code units, so unpaired surrogates can be written.
    const auto units = [](std::initializer_list<char16_t> list) { return QString(reinterpret_cast<const QChar *>(list.begin()), qsizetype(list.size())); };
    // 0xD800 is a high half with no low half after it, and 0xDFFF a low half with no high half
    // before it. Each becomes U+FFFD, and the letters around them stay.
    QTest::newRow("lone halves") << units({u'x', 0xD800, u'y', 0xDFFF, u'z'}) << QStringLiteral("x\uFFFDy\uFFFDz");
    QTest::newRow("high half at the field's end") << units({u'x', 0xD83D}) << QStringLiteral("x\uFFFD");
    // a run of pairs crosses the reader's 256 KB blocks: one of the two cuts a pair in half
    const QString pairs = QString(QStringLiteral("\U0001F600")).repeated(140000);
    QTest::newRow("pairs across blocks") << pairs << pairs;
    // The 140000 pairs make 280000 code units, and the leading a shifts each of them by one unit;
    // in both rows every valid pair must be stored unchanged.
    QTest::newRow("pairs across blocks, shifted") << QLatin1Char('a') + pairs << QLatin1Char('a') + pairs;
}

void TestImport::loneSurrogatesBecomeReplacementCharacters()
{
    QFETCH(QString, title);
    QFETCH(QString, stored);
    Fixture f;
    const QString path = f.home.path(QStringLiteral("in/s.csv"));
    ShopFileBuilder builder(ShopFileBuilder::Taobao4);
    builder.row({{QStringLiteral("宝贝名称"), q(title)}});
    QVERIFY(builder.write(path));
    QString error;
    QVERIFY2(f.import(path, FormatTaobao4, error), qPrintable(error));
    // The text must come out the same in the native title and in the generic name column.
    QCOMPARE(f.value(QStringLiteral("select 宝贝名称 from BabyData")).toString(), stored);
    QCOMPARE(f.value(QStringLiteral("select 商品名称 from BaseData")).toString(), stored);
}

void TestImport::taobao5RowsEndInBabyData()
{
    Fixture f;
    const QString path = f.home.path(QStringLiteral("in/five.csv"));
    // A Taobao5 file read with FormatTaobao4: its rows go to BabyData and none to BabyNewData.
    ShopFileBuilder(ShopFileBuilder::Taobao5)
        .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("x"))},
              {QStringLiteral("新旧程度"), QStringLiteral("1")},
              {QStringLiteral("出售方式"), QStringLiteral("1")},
              {QStringLiteral("新图片"), q(QStringLiteral("a:1:0:|;b:2:0:|;"))}})
        .write(path);
    QString error;
    QVERIFY2(f.import(path, FormatTaobao4, error), qPrintable(error));
    QCOMPARE(f.count(QStringLiteral("BabyNewData")), 0);
    QCOMPARE(f.count(QStringLiteral("BabyData")), 1);
    // The second field of each picture entry is lowered by one: a:1:0 becomes a:0:0 and b:2:0
    // becomes b:1:0.
    QCOMPARE(f.value(QStringLiteral("select 新图片 from BabyData")).toString(), QStringLiteral("a:0:0:|;b:1:0:|;"));
    QCOMPARE(f.value(QStringLiteral("select 出售方式 from BaseData")).toString(), QStringLiteral("一口价"));
    // The same code 1 in 新旧程度 gives 全新 here but 二手 in a FormatTaobao4 file, so the word depends on
    // the file's version.
    QCOMPARE(f.value(QStringLiteral("select 新旧程度 from BaseData")).toString(), QStringLiteral("全新"));
}

void TestImport::failureTakesBackItsCategoryOrKeepsEarlierRows()
{
    Fixture f;
    const QString path = f.home.path(QStringLiteral("in/bad.csv"));
    // Six main picture entries, with third fields 0 to 5, in the second record; with a picture
    // folder given, this fails that record.
    QMap<QString, QString> tooMany{{QStringLiteral("宝贝名称"), q(QStringLiteral("2"))},
                                   {QStringLiteral("新图片"),
                                    q(QStringLiteral("a:0:0:|;b:0:1:|;c:0:2:|;d:0:3:|;e:0:4:|;f:0:5:|;"))}};
    ShopFileBuilder(ShopFileBuilder::Taobao4)
        .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("1"))}})
        .row(tooMany)
        .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("3"))}})
        .write(path);
    const QString pictures = f.home.path(QStringLiteral("pics"));
    QString error;
    qint64 target = 0;
    // into a category of its own: the category goes with the rows, nothing is left unreachable
    QVERIFY(!f.import(path, FormatTaobao4, error, &target, pictures));
    QVERIFY2(error.contains(QStringLiteral("出错行号：2")), qPrintable(error));
    // The category made for the import is taken back with its rows, so target comes back 0 and no
    // Category row remains.
    QCOMPARE(target, qint64(0));
    QCOMPARE(f.value(QStringLiteral("select count(*) from Category")).toInt(), 0);
    QCOMPARE(f.count(QStringLiteral("BabyData")), 0);

    // into an existing category: the rows before the failure stay, and a later successful
    // import into the same category converts all of its native rows
    const QString good = f.home.path(QStringLiteral("in/good.csv"));
    ShopFileBuilder(ShopFileBuilder::Taobao4).row({{QStringLiteral("宝贝名称"), q(QStringLiteral("4"))}}).write(good);
    // good.csv makes the category good, with one native and one generic row.
    QVERIFY2(f.import(good, FormatTaobao4, error, &target), qPrintable(error));
    ImportTarget into;
    into.useExisting = true;
    into.existingId = target;
    into.existingName = QStringLiteral("good");
    QVERIFY(!f.import(path, FormatTaobao4, error, nullptr, pictures, into));
    // Record 1 of bad.csv stays beside good's row, making 2 native rows. The failed import
    // converts nothing, so BaseData still holds 1.
    QCOMPARE(f.count(QStringLiteral("BabyData")), 2);
    QCOMPARE(f.count(QStringLiteral("BaseData")), 1);
    QVERIFY2(f.import(good, FormatTaobao4, error, nullptr, QString(), into), qPrintable(error));
    // Importing good again adds its row, and afterwards all 3 native rows of the category have
    // generic rows.
    QCOMPARE(f.count(QStringLiteral("BaseData")), 3);
}

void TestImport::refusedFileStoresNothing()
{
    Fixture f;
    const QString path = f.home.path(QStringLiteral("in/ansi.csv"));
    QVERIFY(TestFiles::write(path, QByteArray("\xC9\xCC\xC6\xB7\r\n"))); // 商品: no shop header
    QString error;
    qint64 target = 0;
    QVERIFY(!f.import(path, FormatTaobao4, error, &target));
    // Bytes without a shop header are refused whole, and nothing is stored.
    QVERIFY2(error.contains(QStringLiteral("软件无法识别，可能不是标准格式。")), qPrintable(error));
    QCOMPARE(f.count(QStringLiteral("BabyData")), 0);
    // A file that does not exist fails with an error carrying the CSV-file prefix.
    QVERIFY(!f.import(f.home.path(QStringLiteral("in/missing.csv")), FormatPaipai, error));
    QVERIFY(error.startsWith(QStringLiteral("当前CSV文件【")));
}

// Rows are stored on a thread of their own on SQLite: a row the store refuses is still reported
// at its own record, the rows before it stay and none after it is stored.
void TestImport::rowRefusedByTheStoreIsReportedAtItsRecord()
{
    Fixture f;
    const QString good = f.home.path(QStringLiteral("in/good.csv"));
    ShopFileBuilder(ShopFileBuilder::Taobao4).row({{QStringLiteral("宝贝名称"), q(QStringLiteral("first"))}}).write(good);
    qint64 target = 0;
    QString error;
    QVERIFY2(f.import(good, FormatTaobao4, error, &target), qPrintable(error));
    // Each engine gets its own way to refuse one title: a CHECK constraint on the server, an
    // aborting trigger on SQLite.
    if (f.dm.onServer()) {
        f.dm.exec(QStringLiteral("ALTER TABLE BabyData ADD CONSTRAINT refuse_one CHECK (宝贝名称 <> 'refused')"));
    } else {
        f.dm.exec(QStringLiteral("CREATE TRIGGER refuse_one BEFORE INSERT ON BabyData WHEN new.宝贝名称 = 'refused' "
                                 "BEGIN SELECT RAISE(ABORT, 'refuse_one'); END"));
    }
    const QString path = f.home.path(QStringLiteral("in/long.csv"));
    ShopFileBuilder builder(ShopFileBuilder::Taobao4);
    // 700 records: record 450 is titled refused and every other record is titled by its number.
    for (int record = 1; record <= 700; ++record) {
        const QString title = record == 450 ? QStringLiteral("refused") : QString::number(record);
        builder.row({{QStringLiteral("宝贝名称"), q(title)}});
    }
    builder.write(path);
    ImportTarget into;
    into.useExisting = true;
    into.existingId = target;
    into.existingName = QStringLiteral("good");
    QVERIFY(!f.import(path, FormatTaobao4, error, nullptr, QString(), into));
    QVERIFY2(error.contains(QStringLiteral("refuse_one")), qPrintable(error));
    // Minus one for good's row. The newest row's title must equal this count, so the kept rows are
    // records 1 to stored, in order, and none after: on SQLite that is 449 rows, the last titled
    // 449.
    const qint64 stored = f.count(QStringLiteral("BabyData")) - 1;
    const qint64 highest = f.value(QStringLiteral("select max(ID) from BabyData")).toLongLong();
    QCOMPARE(f.value(QStringLiteral("select 宝贝名称 from BabyData where ID = ?"), {highest}).toString(),
             QString::number(stored));
    if (f.dm.onServer()) {
        // a batch of rows goes in as one: the rows of the batches before the refused one stay
        QVERIFY2(stored < 449, qPrintable(QString::number(stored)));
    } else {
        QVERIFY2(error.contains(QStringLiteral("出错行号：450")), qPrintable(error));
        QCOMPARE(stored, qint64(449));
    }
}

void TestImport::taobaoMainPictures()
{
    Fixture f;
    const QString dir = f.home.path(QStringLiteral("in/pics"));
    // Picture files are looked up by entry name plus .tbi; there is no c3.tbi.
    for (const char *name : {"a1", "b2"})
        QVERIFY(TestFiles::write(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".tbi"), name));
    const QString path = f.home.path(QStringLiteral("in/pics.csv"));
    ShopFileBuilder(ShopFileBuilder::Taobao4)
        .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("x"))},
              {QStringLiteral("新图片"), q(QStringLiteral("a1:0:0:|;b2:1:1:|;c3:0:1:|;"))}})
        .write(path);
    // The store already holds an a1.jpg with other content.
    QVERIFY(f.put(MediaKind::Picture, QStringLiteral("a1.jpg"), "old"));
    QString error;
    QVERIFY2(f.import(path, FormatTaobao4, error, nullptr, dir), qPrintable(error));
    // the store's a1.jpg is another picture: this one is stored as a1-1, and the row says so
    QCOMPARE(f.value(QStringLiteral("select 图片1 from BabyData")).toString(), QStringLiteral("a1-1"));
    QCOMPARE(f.value(QStringLiteral("select 图片2 from BabyData")).toString(), QStringLiteral("c3")); // c3.tbi is missing
    // Entries whose second field is 0 are main pictures, placed by their third field: a1 (0:0)
    // fills 图片1 and c3 (0:1) fills 图片2. b2 (1:1) is stored as a picture but fills no column, so
    // 图片3 stays null.
    QVERIFY(f.value(QStringLiteral("select 图片3 from BabyData")).isNull());
    QCOMPARE(f.value(QStringLiteral("select 新图片 from BabyData")).toString(),
             QStringLiteral("a1-1:0:0:|;b2:1:1:|;c3:0:1:|;"));
    QCOMPARE(f.picture(QStringLiteral("a1.jpg")), QByteArray("old"));
    // Pictures are stored as .jpg whatever their .tbi source, and the earlier a1.jpg keeps its
    // content.
    QCOMPARE(f.picture(QStringLiteral("a1-1.jpg")), QByteArray("a1"));
    QVERIFY(f.hasPicture(QStringLiteral("b2.jpg")));
    QVERIFY(!f.hasPicture(QStringLiteral("c3.jpg")));
    // The generic row takes the same picture names as the native row.
    QCOMPARE(f.value(QStringLiteral("select 图片2 from BaseData")).toString(), QStringLiteral("c3"));
}

void TestImport::picturesLinkedOutOfTheirFolderAreSkipped_data()
{
    QTest::addColumn<QString>("link");   // where pics/p.tbi (Paipai: pics/p.jpg) points; empty: a plain file
    QTest::addColumn<bool>("stored");
    QTest::newRow("ordinary file") << "" << true;
    QTest::newRow("link to a file in the folder") << "other.tbi" << true;
    // Link targets are written as given, and a relative target resolves from the link's own
    // folder: ../secret.tbi from in/pics reaches in/secret.tbi.
    QTest::newRow("link to /etc/passwd") << "/etc/passwd" << false;
    QTest::newRow("link to the folder's parent") << "../secret.tbi" << false;
    QTest::newRow("link to a sibling folder") << "../pics2/p.tbi" << false;
}

// A picture, and a Paipai description, is read only when it resolves inside the folder it was
// found in; one that links out is left out and counted.
void TestImport::picturesLinkedOutOfTheirFolderAreSkipped()
{
    QFETCH(QString, link);
    QFETCH(bool, stored);
    Fixture f;
    const QString dir = f.home.path(QStringLiteral("in/pics"));
    QVERIFY(TestFiles::write(dir + QStringLiteral("/other.tbi"), "inside"));
    QVERIFY(TestFiles::write(f.home.path(QStringLiteral("in/secret.tbi")), "secret"));
    QVERIFY(TestFiles::write(f.home.path(QStringLiteral("in/pics2/p.tbi")), "sibling"));
    // Puts p.tbi in the picture folder as a plain file, or as a link to the row's target.
    const auto place = [&](const QString &file) {
        return link.isEmpty() ? TestFiles::write(file, "plain") : QFile::link(link, file);
    };
    QVERIFY(place(dir + QStringLiteral("/p.tbi")));

    const QString taobao = f.home.path(QStringLiteral("in/tb.csv"));
    ShopFileBuilder(ShopFileBuilder::Taobao4)
        .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("x"))}, {QStringLiteral("新图片"), q(QStringLiteral("p:0:0:|;"))}})
        .write(taobao);
    SingleImportOptions options;
    options.filePath = taobao;
    options.formatCode = FormatTaobao4;
    options.importPictures = true;
    options.pictureDir = dir;
    qint64 id = 0;
    QString error;
    QVERIFY_DONE(ImportOneFile(f.dm, f.home.home(), options, nullptr, id));
    QCOMPARE(f.hasPicture(QStringLiteral("p.jpg")), stored);
    // linkedOutside counts the files left out because they link outside their folder.
    QCOMPARE(options.linkedOutside, stored ? 0 : 1);
    QCOMPARE(f.value(QStringLiteral("select 图片1 from BabyData")).toString(), QStringLiteral("p")); // the name stays

    // Paipai: the picture and the description file beside the shop file
    Fixture g;
    const QString gdir = g.home.path(QStringLiteral("in/pics"));
    QVERIFY(TestFiles::write(gdir + QStringLiteral("/other.tbi"), "inside"));
    QVERIFY(TestFiles::write(g.home.path(QStringLiteral("in/secret.tbi")), "secret"));
    QVERIFY(TestFiles::write(g.home.path(QStringLiteral("in/pics2/p.tbi")), "sibling"));
    QVERIFY(QDir().mkpath(gdir) && QDir().mkpath(g.home.path(QStringLiteral("in/pp"))));
    // The picture is looked up in the picture folder, and the description in in/pp, next to
    // in/pp.csv.
    const QString picture = gdir + QStringLiteral("/p.jpg");
    const QString description = g.home.path(QStringLiteral("in/pp/d.htm"));
    if (link.isEmpty()) {
        QVERIFY(TestFiles::write(picture, "plain") && TestFiles::write(description, "<p>d</p>"));
    } else {
        // the description's folder is in/pp: a file of its own there, or the same target
        const bool insideLink = link == QLatin1String("other.tbi");
        QVERIFY(!insideLink || TestFiles::write(g.home.path(QStringLiteral("in/pp/other.htm")), "<p>o</p>"));
        // Except in the inside case, the description links to the picture's target, which from
        // in/pp also lies outside: ../secret.tbi reaches in/secret.tbi.
        QVERIFY(QFile::link(link, picture) && QFile::link(insideLink ? QStringLiteral("other.htm") : link, description));
    }
    const QString paipai = g.home.path(QStringLiteral("in/pp.csv"));
    ShopFileBuilder(ShopFileBuilder::Paipai)
        .row({{QStringLiteral("商品名称"), q(QStringLiteral("x"))}, {QStringLiteral("图片"), q(QStringLiteral("p.jpg"))},
              {QStringLiteral("商品详情"), q(QStringLiteral("d.htm"))}})
        .write(paipai);
    SingleImportOptions pp;
    pp.filePath = paipai;
    pp.formatCode = FormatPaipai;
    pp.importPictures = true;
    pp.pictureDir = gdir;
    QVERIFY_DONE(ImportOneFile(g.dm, g.home.home(), pp, nullptr, id));
    QCOMPARE(g.hasPicture(QStringLiteral("p.jpg")), stored);
    // Two files are left out, the picture and the description, and the row's description column
    // stays empty.
    QCOMPARE(pp.linkedOutside, stored ? 0 : 2);
    QCOMPARE(g.value(QStringLiteral("select 商品详情 from PPData")).toString().isEmpty(), !stored);
}

void TestImport::sixthMainPictureFailsTheRow()
{
    Fixture f;
    const QString path = f.home.path(QStringLiteral("in/six.csv"));
    // Taobao5 entries with second field 1 are main pictures; the third fields 0 to 5 make six of
    // them.
    ShopFileBuilder(ShopFileBuilder::Taobao5)
        .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("x"))},
              {QStringLiteral("新图片"), q(QStringLiteral("a:1:0:|;b:1:1:|;c:1:2:|;d:1:3:|;e:1:4:|;f:1:5:|;"))}})
        .write(path);
    QString error;
    // With the picture folder in given, the six main pictures fail record 1 and the import fails.
    QVERIFY(!f.import(path, FormatTaobao4, error, nullptr, f.home.path(QStringLiteral("in"))));
    QVERIFY2(error.contains(QStringLiteral("出错行号：1")), qPrintable(error));
    // without the picture option nothing is copied: the row is stored with its first five names
    QVERIFY2(f.import(path, FormatTaobao4, error), qPrintable(error));
    QCOMPARE(f.count(QStringLiteral("BabyData")), 1);
    QCOMPARE(f.value(QStringLiteral("select 图片5 from BabyData")).toString(), QStringLiteral("e"));
}

void TestImport::paipaiPicturesAndDescriptions()
{
    Fixture f;
    const QString dir = f.home.path(QStringLiteral("in/shop"));
    QVERIFY(TestFiles::write(dir + QStringLiteral("/x.jpg"), "x"));
    QVERIFY(TestFiles::write(dir + QStringLiteral("/d.htm"), "<p>d</p>"));
    // The description store already holds a d.htm.
    QVERIFY(f.put(MediaKind::Description, QStringLiteral("d.htm"), "taken"));
    const QString path = f.home.path(QStringLiteral("in/shop.csv"));
    ShopFileBuilder(ShopFileBuilder::Paipai)
        .row({{QStringLiteral("商品名称"), q(QStringLiteral("bare"))},
              {QStringLiteral("图片2"), q(QStringLiteral("x.jpg"))},
              {QStringLiteral("商品详情"), q(QStringLiteral("d.htm"))}})
        .row({{QStringLiteral("商品名称"), q(QStringLiteral("windows path"))},
              {QStringLiteral("图片"), q(QStringLiteral("C:\\Documents\\x.jpg"))},
              {QStringLiteral("商品详情"), q(QStringLiteral("D:\\shop\\d.htm"))}})
        .row({{QStringLiteral("商品名称"), q(QStringLiteral("text"))},
              {QStringLiteral("商品详情"), q(QStringLiteral("<p>inline</p>"))}})
        .write(path);
    QString error;
    QVERIFY2(f.import(path, FormatPaipai, error, nullptr, dir), qPrintable(error));
    QSqlQuery &r = f.dm.exec(QStringLiteral("select 图片,图片2,商品详情 from PPData order by pID"));
    QVERIFY(r.next());
    // Picture names are stored without their extension: x.jpg as x.
    QCOMPARE(r.value(1).toString(), QStringLiteral("x"));
    // d.htm is taken in the store, so this description is stored as d0.htm.
    QCOMPARE(QFileInfo(r.value(2).toString()).fileName(), QStringLiteral("d0.htm"));
    QVERIFY(r.next());
    QCOMPARE(r.value(0).toString(), QStringLiteral("x"));
    // Only the file name of a Windows path is used; with d.htm and d0.htm taken, this copy is
    // stored as d01.htm.
    QCOMPARE(QFileInfo(r.value(2).toString()).fileName(), QStringLiteral("d01.htm"));
    QVERIFY(r.next());
    const QString inline_ = r.value(2).toString();
    r.finish();
    // A description field that holds HTML, not a file name, is stored as a new file named by a
    // braced id, with CR LF added.
    QVERIFY(inline_.endsWith(QStringLiteral("}.htm")));
    QCOMPARE(f.description(inline_), QByteArray("<p>inline</p>\r\n"));
    // Both rows name x.jpg, and the picture keeps its own name and content in the store.
    QCOMPARE(f.picture(QStringLiteral("x.jpg")), QByteArray("x"));
}

// A description file beside a Paipai file is decoded once, on entry, and stored in GB18030.
void TestImport::foreignDescriptionsAreStoredInGb18030_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Each text in four encodings: GB18030, UTF-8 with and without the EF BB BF mark, and UTF-16LE
    // after an FF FE mark.
    for (const char *name : {"女装", "连衣裙", "<p>女装</p>", "女"}) {
        const QString text = QString::fromUtf8(name);
        QTest::addRow("%s, GB18030", name) << text << AnsiText::encode(text);
        QTest::addRow("%s, UTF-8", name) << text << text.toUtf8();
        QTest::addRow("%s, UTF-8 with mark", name) << text << "\xEF\xBB\xBF" + text.toUtf8();
        QByteArray utf16("\xFF\xFE");
        // Appends the raw UTF-16 code units after the mark, two bytes each.
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QTest::addRow("%s, UTF-16LE", name) << text << utf16;
    }
}

void TestImport::foreignDescriptionsAreStoredInGb18030()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    Fixture f;
    QVERIFY(TestFiles::write(f.home.path(QStringLiteral("in/shop/d.htm")), bytes));
    const QString path = f.home.path(QStringLiteral("in/shop.csv"));
    ShopFileBuilder(ShopFileBuilder::Paipai)
        .row({{QStringLiteral("商品名称"), q(QStringLiteral("x"))}, {QStringLiteral("商品详情"), q(QStringLiteral("d.htm"))}})
        .write(path);
    QString error;
    QVERIFY2(f.import(path, FormatPaipai, error), qPrintable(error));
    const QString stored = f.value(QStringLiteral("select 商品详情 from PPData")).toString();
    QVERIFY(!stored.isEmpty());
    // Whatever the file's encoding, the store holds the text in GB18030; unlike a description
    // written from a field, it gets no CR LF.
    QCOMPARE(f.description(stored), AnsiText::encode(text));
}

// Two Paipai files whose folders both hold a 1.jpg: the second import does not replace the
// first one's picture; a third import of identical content reuses the stored file.
void TestImport::picturesOfTheSameNameAreKeptApart()
{
    Fixture f;
    const QStringList shops = {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("again")};
    const QList<QByteArray> contents = {"picture of the first shop", "picture of the second shop",
                                        "picture of the first shop"};
    // Each shop folder holds a 1.jpg: the first and third with the same content, the second with
    // different content.
    for (int i = 0; i < shops.size(); ++i) {
        const QString dir = f.home.path(QStringLiteral("in/") + shops[i]);
        QVERIFY(TestFiles::write(dir + QStringLiteral("/1.jpg"), contents[i]));
        const QString path = dir + QStringLiteral(".csv");
        ShopFileBuilder(ShopFileBuilder::Paipai)
            .row({{QStringLiteral("商品名称"), q(shops[i])}, {QStringLiteral("图片"), q(QStringLiteral("1.jpg"))}})
            .write(path);
        QString error;
        QVERIFY2(f.import(path, FormatPaipai, error, nullptr, dir), qPrintable(error));
    }
    // The second picture clashes in name but not content and becomes 1-1. The third matches the
    // stored 1.jpg and reuses it, so the store holds two pictures.
    QCOMPARE(f.dm.column(QStringLiteral("select 图片 from PPData order by pID")),
             QVariantList({QStringLiteral("1"), QStringLiteral("1-1"), QStringLiteral("1")}));
    QCOMPARE(f.picture(QStringLiteral("1.jpg")), contents[0]);
    QCOMPARE(f.picture(QStringLiteral("1-1.jpg")), contents[1]);
    QCOMPARE(f.names(MediaKind::Picture).size(), 2);
}

void TestImport::hostileNamesNeverLeaveTheStores()
{
    Fixture f;
    const QString dir = f.home.path(QStringLiteral("in/shop"));
    QVERIFY(TestFiles::write(f.home.path(QStringLiteral("in/secret.tbi")), "secret"));
    const QString path = f.home.path(QStringLiteral("in/shop.csv"));
    ShopFileBuilder(ShopFileBuilder::Taobao4)
        .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("x"))},
              {QStringLiteral("新图片"), q(QStringLiteral("../secret:0:0:|;../../escape:0:1:|;"))}})
        .write(path);
    QString error;
    // Names that climb out of the folder do not fail the import.
    QVERIFY2(f.import(path, FormatTaobao4, error, nullptr, dir), qPrintable(error));
    // The row keeps the name as written, but no picture is read or stored, and nothing appears in
    // the home above the store.
    QCOMPARE(f.value(QStringLiteral("select 图片1 from BabyData")).toString(), QStringLiteral("../secret"));
    QVERIFY(f.names(MediaKind::Picture).isEmpty());
    QVERIFY(!QFile::exists(f.home.path(QStringLiteral("secret.jpg"))));
    QVERIFY(!QFile::exists(f.home.path(QStringLiteral("escape.jpg"))));
}

void TestImport::reimportKeepsGenericRows()
{
    Fixture f;
    const QString tb = QStringLiteral(ROWSHIFT_EXAMPLES "/taobao4/女装.csv");
    const QString pp = QStringLiteral(ROWSHIFT_EXAMPLES "/paipai/数码.csv");
    QString error;
    qint64 target = 0;
    QVERIFY2(f.import(tb, FormatTaobao4, error, &target), qPrintable(error));
    ImportTarget into;
    into.useExisting = true;
    into.existingId = target;
    into.existingName = QStringLiteral("女装");
    // The FormatPaipai example goes into the first import's category.
    QVERIFY2(f.import(pp, FormatPaipai, error, nullptr, QString(), into), qPrintable(error));
    QVERIFY2(f.import(tb, FormatTaobao4, error, nullptr, QString(), into), qPrintable(error));
    // 3 rows, then 2, then the same 3 again: each import adds its own generic rows, 8 in all.
    QCOMPARE(f.count(QStringLiteral("BaseData")), 3 + 2 + 3);
    QCOMPARE(f.value(QStringLiteral("select count(*) from BabyData where bID is null")).toInt(), 0);
    QCOMPARE(f.value(QStringLiteral("select count(*) from PPData where bID is null")).toInt(), 0);
    // The two imports of the same file give 6 distinct generic ids, so the second import does not
    // reuse the first one's rows.
    QCOMPARE(f.value(QStringLiteral("select count(distinct bID) from BabyData")).toInt(), 6);
}

void TestImport::existingTargetIsRenamedOnRequest()
{
    Fixture f;
    const qint64 id = InsertCategory(f.dm, QStringLiteral("old"), QString(), 0, 1, true);
    ImportTarget into;
    into.useExisting = true;
    into.existingId = id;
    into.existingName = QStringLiteral("old");
    QString error;
    const QString path = QStringLiteral(ROWSHIFT_EXAMPLES "/paipai/数码.csv");
    QVERIFY2(f.import(path, FormatPaipai, error, nullptr, QString(), into), qPrintable(error));
    CategoryRow row;
    QVERIFY(ReadCategory(f.dm, id, row));
    QCOMPARE(row.cName, QStringLiteral("old"));
    // Without rename, the category keeps its name but records the imported file's path.
    QCOMPARE(row.cImPath, path);
    into.rename = true;
    QVERIFY2(f.import(path, FormatPaipai, error, nullptr, QString(), into), qPrintable(error));
    QVERIFY(ReadCategory(f.dm, id, row));
    // With rename, the category takes the file's base name.
    QCOMPARE(row.cName, QStringLiteral("数码"));
}

void TestImport::folderImportSharesCategoriesOfFileAndFolder()
{
    Fixture f;
    const QString root = f.home.path(QStringLiteral("shop"));
    // The same one-row file is written at the top, in X_子目录 as Y.CSV, and in X_子目录/Z_子目录.
    ShopFileBuilder one(ShopFileBuilder::Taobao4);
    one.row({{QStringLiteral("宝贝名称"), q(QStringLiteral("item"))}});
    QVERIFY(one.write(root + QStringLiteral("/X.csv")));
    QVERIFY(one.write(root + QStringLiteral("/X_子目录/Y.CSV")));
    QVERIFY(one.write(root + QStringLiteral("/X_子目录/Z_子目录/W.csv")));
    // A text file and a folder named folder.csv are not shop files and are not listed.
    QVERIFY(TestFiles::write(root + QStringLiteral("/notes.txt"), "x"));
    QDir().mkpath(root + QStringLiteral("/folder.csv"));
    FolderQueryOptions options;
    options.folder = root;
    qint64 top = 0;
    QString error;
    QVERIFY_DONE(QueryImportFiles(f.dm, options, top));
    // Three files are listed; the upper-case .CSV counts.
    QCOMPARE(f.count(QStringLiteral("ImFile")), 3);
    QVERIFY(QFileInfo(root + QStringLiteral("/X")).isDir()); // picture folder made for X.csv
    FormatCode format = FormatTaobao4;
    NullProgress files, records;
    QVERIFY_DONE(ImportFileList(f.dm, f.home.home(), top, format, &files, &records));
    QCOMPARE(f.count(QStringLiteral("BaseData")), 3);
    const qint64 x = f.value(QStringLiteral("select cID from Category where cName='X'")).toLongLong();
    const qint64 y = f.value(QStringLiteral("select cID from Category where cName='Y'")).toLongLong();
    const qint64 w = f.value(QStringLiteral("select cID from Category where cName='W'")).toLongLong();
    // X's category sits under the folder's top category, and the folder X_子目录 shares it: Y's
    // category is a child of X, and only one X exists.
    QCOMPARE(f.value(QStringLiteral("select pID from Category where cID=?"), {x}).toLongLong(), top);
    QCOMPARE(f.value(QStringLiteral("select pID from Category where cID=?"), {y}).toLongLong(), x);
    // No category is left hidden once the list has been imported.
    QCOMPARE(f.value(QStringLiteral("select count(*) from Category where isVisible=0")).toInt(), 0);
    QCOMPARE(f.value(QStringLiteral("select count(*) from BaseData where cID=?"), {w}).toInt(), 1);
    QCOMPARE(f.value(QStringLiteral("select count(*) from Category where cName='X'")).toInt(), 1);
}

void TestImport::folderRanges_data()
{
    QTest::addColumn<FolderRange>("range");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("listed");
    // Of the four files, a.csv is at the top, b.csv and c.csv are under _子目录 folders, and d.csv is
    // under a folder without that suffix, which no range lists.
    QTest::newRow("all levels") << FolderRange::All << "" << 3;
    QTest::newRow("main folder only") << FolderRange::MainOnly << "" << 1;
    QTest::newRow("sub-folders only") << FolderRange::SubOnly << "" << 2;
    // nothing to import: not even the folder's hidden category stays
    QTest::newRow("no sub-folder with the prefix") << FolderRange::SubOnly << "zz" << 0;
}

void TestImport::folderRanges()
{
    QFETCH(FolderRange, range);
    QFETCH(QString, prefix);
    QFETCH(int, listed);
    Fixture f;
    const QString root = f.home.path(QStringLiteral("shop"));
    ShopFileBuilder one(ShopFileBuilder::Taobao4);
    one.row({{QStringLiteral("宝贝名称"), q(QStringLiteral("item"))}});
    QVERIFY(one.write(root + QStringLiteral("/a.csv")));
    QVERIFY(one.write(root + QStringLiteral("/s_子目录/b.csv")));
    QVERIFY(one.write(root + QStringLiteral("/s_子目录/t_子目录/c.csv")));
    QVERIFY(one.write(root + QStringLiteral("/unmatched/d.csv")));
    FolderQueryOptions options;
    options.folder = root;
    options.range = range;
    options.prefix = prefix;
    options.importPictures = false;
    qint64 top = 0;
    QString error;
    QVERIFY_DONE(QueryImportFiles(f.dm, options, top));
    QCOMPARE(f.count(QStringLiteral("ImFile")), listed);
    // A top category exists exactly when something was listed.
    QCOMPARE(top > 0, listed > 0);
    QCOMPARE(f.count(QStringLiteral("Category")) > 0, listed > 0);
}

// Two clients import into one catalog at the same time, each on its own connection and thread.
// On SQLite the second waits for the first's write lock; on a server both run at once.
void TestImport::concurrentImportsKeepEveryRow()
{
    Fixture f;
    constexpr int kRecords = 400;
    ShopFileBuilder builder(ShopFileBuilder::Taobao4);
    for (int i = 0; i < kRecords; ++i)
        builder.row({{QStringLiteral("宝贝名称"), q(QStringLiteral("item %1").arg(i))},
                     {QStringLiteral("宝贝价格"), QStringLiteral("%1.5").arg(i)},
                     {QStringLiteral("新图片"), q(QStringLiteral("p%1:0:0:|;").arg(i))}});
    const QString file = f.home.path(QStringLiteral("shop.csv"));
    QVERIFY(builder.write(file));
    // Each client connects on its own, from the store's connection string.
    const QString source = f.dm.connectionString();

    // Results come back through these fields and are checked after the threads join, because a
    // QTest macro inside the thread function would only return from that function.
    struct Client
    {
        TempHome home;
        qint64 target = 0;
        bool ok = false;
        QString error;
    };
    // clients outlives both threads: each thread captures a client by reference, and both are
    // joined before any client is read.
    Client clients[2];
    std::vector<std::thread> threads;
    for (Client &client : clients)
        threads.emplace_back([&client, &source, &file] {
            CatalogConnection dm;
            if (!TakeOutcome(BringUpSource(dm, source), client.error))
                return;
            SingleImportOptions options;
            options.filePath = file;
            options.formatCode = FormatTaobao4;
            // No picture folder is given, so only rows are written.
            client.ok = TakeOutcome(ImportOneFile(dm, client.home.home(), options, nullptr, client.target), client.error);
        });
    for (std::thread &t : threads)
        t.join();
    for (const Client &client : clients)
        QVERIFY2(client.ok, qPrintable(client.error));
    // Each import makes a category of its own.
    QVERIFY(clients[0].target != clients[1].target);
    for (const Client &client : clients) {
        const QVariantList id{client.target};
        QCOMPARE(f.value(QStringLiteral("select count(*) from BabyData where cID=? and bID is not null"), id).toInt(),
                 kRecords);
        QCOMPARE(f.value(QStringLiteral("select count(*) from BaseData where cID=?"), id).toInt(), kRecords);
        // every native row links to the generic row made from it in its own category
        QCOMPARE(f.value(QStringLiteral("select count(*) from BabyData n join BaseData g on g.bID = n.bID "
                                        "where n.cID=? and g.cID = n.cID and g.商品名称 = n.宝贝名称"),
                         id)
                     .toInt(),
                 kRecords);
    }
}

// Ends the import's server connection part-way, as a server restart does.
class ConnectionKiller final : public ProgressSink
{
public:
    // watcher is a separate connection; backend is the server process of the import's connection,
    // the one to end.
    ConnectionKiller(CatalogConnection &watcher, qint64 backend) : m_watcher(watcher), m_backend(backend) {}
    void setProgress(qint64 position, qint64) override
    {
        // Acts once, at the first report with position 100 or more, so the import is already under
        // way.
        if (m_done || position < 100)
            return;
        m_done = true;
        // pg_terminate_backend ends the server session with that process id.
        m_watcher.scalar(QStringLiteral("select pg_terminate_backend(?)"), {m_backend});
    }
    void setLabel(const QString &) override {}

private:
    CatalogConnection &m_watcher;
    qint64 m_backend;
    bool m_done = false;
};

void TestImport::lostServerConnectionRollsBackAndNextImportWorks()
{
    if (!TestEngine::serverRun())
        QSKIP("a server connection: the _pg run checks it");
    Fixture f;
    ShopFileBuilder builder(ShopFileBuilder::Taobao4);
    for (int i = 0; i < 3000; ++i)
        builder.row({{QStringLiteral("宝贝名称"), q(QStringLiteral("item %1").arg(i))}});
    const QString file = f.home.path(QStringLiteral("big.csv"));
    QVERIFY(builder.write(file));
    // A second connection watches, because the import's own connection is the one that gets ended.
    CatalogConnection watcher;
    QString error;
    QVERIFY_DONE(BringUpSource(watcher, f.dm.connectionString()));
    // The import connection's server process id is read before the import starts.
    ConnectionKiller killer(watcher, f.dm.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong());

    SingleImportOptions options;
    options.filePath = file;
    options.formatCode = FormatTaobao4;
    qint64 target = 0;
    QVERIFY(!TakeOutcome(ImportOneFile(f.dm, f.home.home(), options, &killer, target), error));
    QVERIFY2(error.contains(QStringLiteral("与数据库服务器的连接已断开")), qPrintable(error));
    // Nothing of the broken import remains: it was rolled back.
    QCOMPARE(watcher.scalar(QStringLiteral("select count(*) from BabyData")).toInt(), 0);

    // the same client imports again: it connects anew
    QVERIFY_DONE(ImportOneFile(f.dm, f.home.home(), options, nullptr, target));
    // All 3000 rows go into the new target.
    QCOMPARE(watcher.scalar(QStringLiteral("select count(*) from BabyData where cID=?"), {target}).toInt(), 3000);
}

// A description file holds the field's text with each doubled quote made single, CR LF, in GB18030.
void TestImport::descriptionFileContent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << QStringLiteral("<p>宝贝</p>") << QStringLiteral("<p>宝贝</p>");
    QTest::newRow("doubled quotes") << QStringLiteral("<p style=\"\"a\"\">") << QStringLiteral("<p style=\"a\">");
    // Quotes pair from the left: x""" holds one pair and a lone quote, giving x"", and four quotes
    // make two pairs.
    QTest::newRow("three quotes") << QStringLiteral("x\"\"\"") << QStringLiteral("x\"\"");
    QTest::newRow("four quotes") << QStringLiteral("\"\"\"\"") << QStringLiteral("\"\"");
    QTest::newRow("a single quote stays") << QStringLiteral("a\"b") << QStringLiteral("a\"b");
    // Empty text still gives a file holding CR LF alone.
    QTest::newRow("empty") << QString() << QString();
    const QString para = QStringLiteral("<p class=\"\"x\"\">尺码 S/M/L，颜色：红€</p>");
    // 400 copies of a paragraph with doubled quotes and non-ASCII text, long enough to cross an
    // encoding slice; each copy expects its quote pairs made single.
    QTest::newRow("long, past one encoding slice") << para.repeated(400)
                                                   << QString(para).replace(QStringLiteral("\"\""), QStringLiteral("\"")).repeated(400);
}

void TestImport::descriptionFileContent()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    // fileContent is checked on its own: the expected bytes are the cleaned text plus CR LF,
    // encoded by AnsiText::encode.
    QCOMPARE(DescriptionStore::fileContent(text), AnsiText::encode(stored + QStringLiteral("\r\n")));
}

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
