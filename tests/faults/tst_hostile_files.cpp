// Hostile input: picture and description names that try to leave their folders, category
// names that are not file names, folder trees with symbolic-link loops and many files, names
// with quotes, brackets and percent signs, and the fixtures that fuzzing and review found.

#include "fault_support.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include "csv/recording_consumer.h"
#include "import/shop_file_builder.h"

#include "base/description_reference.h"
#include "base/message_sink.h"
#include "csv/csv_reader.h"
#include "export/category_export.h"
#include "export/export_file_list.h"
#include "import/directory_import.h"
#include "import/single_import.h"
#include "store/category_store.h"
#include "store/item_tables.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtTest>

namespace {

// The Taobao 4 example file that several cases import; its pictures are taken from the folder
// named like it without ".csv", which chopped(4) gives.
const QString kExample = QStringLiteral(ROWSHIFT_EXAMPLES "/taobao4/女装.csv");
// The rows one import of kExample stores, used to predict BaseData counts: for example, three
// files give 3 × 3 = 9 rows.
constexpr int kExampleRows = 3;

// Wraps a cell value in double quotes before it goes to ShopFileBuilder; q("t") gives "t" with a
// quote on each side.
QString q(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Message sink for the tree export. It records every error and every question text in errors,
// answers yes to each question and OverwriteAll to each overwrite prompt, so a run never stops to
// ask. The case prints the recorded texts when a run fails.
class AnswerAll final : public MessageSink
{
public:
    void information(const QString &) override {}
    void error(const QString &text) override { errors << text; }
    bool question(const QString &text) override { errors << text; return true; }
    OverwriteAnswer askOverwrite(const QString &) override { return OverwriteAnswer::OverwriteAll; }
    QStringList errors;
};

// Runs one ImportOneFile. An empty pictures string turns picture import off, and a default
// ImportTarget is passed unless into is given. The id ImportOneFile reports is copied to *target
// only when target is non-null, and TakeOutcome turns a failed outcome into false plus text in
// error.
bool importFile(StoreAt &store, const QString &file, FormatCode format, const QString &pictures, QString &error,
                qint64 *target = nullptr, const ImportTarget &into = ImportTarget())
{
    SingleImportOptions options;
    options.filePath = file;
    options.formatCode = format;
    options.importPictures = !pictures.isEmpty();
    options.pictureDir = pictures;
    options.target = into;
    qint64 id = 0;
    const bool ok = TakeOutcome(ImportOneFile(store.dm(), store.home(), options, nullptr, id), error);
    if (target)
        *target = id;
    return ok;
}

// Every file below root with its content, to see what changed.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keys are paths relative to root, because each one is read back as root + "/" + file; QMap
    // keeps them sorted, so two snapshots compare in order.
    QMap<QString, QByteArray> files;
    for (const QString &file : FilesUnder(root))
        files.insert(file, TestFiles::read(root + QLatin1Char('/') + file));
    return files;
}

// What changed below root outside the places a run may write: the home's store file, the flat
// picture and description stores, and the export folder with one level of picture folders.
// A file that existed before may not change at all.
QStringList writesOutsideTheirFolders(const QMap<QString, QByteArray> &before, const QString &root,
                                      const QString &exportFolder)
{
    // A file seen before must keep its bytes. A new file is allowed only as the store file or its
    // -wal/-shm companions, as exactly home/images/<name> or home/desc/<name>, or as one or two
    // levels below exportFolder. For example, "out/images/ok.tbi" splits into three parts starting
    // with "out" and is allowed, while "home/images/sub/x.jpg" has four parts and is reported.
    QStringList outside;
    const QMap<QString, QByteArray> after = snapshot(root);
    for (auto it = after.begin(); it != after.end(); ++it) {
        const QString &file = it.key();
        if (before.contains(file)) {
            if (before.value(file) != it.value())
                outside << file;
            continue;
        }
        const QStringList parts = file.split(QLatin1Char('/'));
        // the catalog file and, while it is open, its write-ahead log
        const bool store = file == QLatin1String("home/Data.db") || file == QLatin1String("home/Data.db-wal")
            || file == QLatin1String("home/Data.db-shm")
            || (parts.size() == 3 && parts[0] == QLatin1String("home")
                && (parts[1] == QLatin1String("images") || parts[1] == QLatin1String("desc")));
        // Two parts means a file directly in the export folder and three parts one inside a
        // picture folder; "out/a/b/c.jpg" has four parts and lands in outside.
        const bool exported = parts.size() >= 2 && parts.size() <= 3 && parts[0] == exportFolder;
        if (!store && !exported)
            outside << file;
    }
    return outside;
}

} // namespace

// Every case is skipped when no test engine is set up, since initTestCase skips first.
class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void picturesAndDescriptionsStayInTheirFolders();
    void categoryNamesStayInsideTheExportFolder();
    void bareDescriptionNameIsTakenBesideTheFile();
    void folderWalkEnds_data();
    void folderWalkEnds();
    void oddNamesInCategoriesAndPaths_data();
    void oddNamesInCategoriesAndPaths();
    void regressionFixtures_data();
    void regressionFixtures();
};

// Names with "..", absolute paths and separators in picture lists, picture columns and
// description columns: imports and exports in every layout copy nothing outside the home's
// stores and the export folder, and overwrite nothing there that was not theirs.
void TestHostileFiles::picturesAndDescriptionsStayInTheirFolders()
{
    // Skipped on server runs, because it checks the home's flat picture and description folders.
    SKIP_ON_SERVER("the description and picture folders of a catalog file's home");
    TempHome temp;
    const QString root = temp.path();
    // Bait: files that an escaping name would read or overwrite.
    for (const QString &bait : {QStringLiteral("escaped.tbi"), QStringLiteral("escaped.jpg"),
                                QStringLiteral("escaped.htm"), QStringLiteral("shop/escaped.tbi"),
                                QStringLiteral("shop/escaped.jpg"), QStringLiteral("shop/escaped.htm")})
        QVERIFY(TestFiles::write(temp.path(bait), "bait " + bait.toUtf8()));
    // Pictures in the folders named like the two shop files (tb and pp). The sub folder holds the
    // one relative name that stays inside its folder.
    for (const QString &picture : {QStringLiteral("shop/tb/ok.tbi"), QStringLiteral("shop/tb/sub/inner.tbi"),
                                   QStringLiteral("shop/pp/ok.jpg"), QStringLiteral("shop/pp/sub/inner.jpg")})
        QVERIFY(TestFiles::write(temp.path(picture), "picture " + picture.toUtf8()));

    const QString taobao = temp.path(QStringLiteral("shop/tb.csv"));
    // The Taobao picture list, separated by ';'. It holds a relative climb, an absolute path under
    // root, a path into sub, a climb written with a backslash, the plain "ok" and a bare "..".
    // Only "ok" and "sub/inner" point at files inside shop/tb.
    const QString escapes = QStringLiteral("../../escaped:0:0:|;") + root + QStringLiteral("/escaped:0:1:|;")
        + QStringLiteral("sub/inner:0:2:|;..\\escaped:0:3:|;ok:0:4:|;..:1:0:|;");
    QVERIFY(ShopFileBuilder(ShopFileBuilder::Taobao4)
                .row({{QStringLiteral("宝贝名称"), q(QStringLiteral("t"))}, {QStringLiteral("新图片"), q(escapes)},
                      {QStringLiteral("宝贝描述"), q(QStringLiteral("../escaped.htm"))}})
                .write(taobao));
    const QString paipai = temp.path(QStringLiteral("shop/pp.csv"));
    // Four ways of pointing a Paipai description at escaped.htm: a relative climb, a
    // drive-prefixed backslash path, a backslash climb and an absolute path under root. Each gets
    // a row of its own.
    const QStringList descriptions = {QStringLiteral("../escaped.htm"), QStringLiteral("C:\\..\\..\\escaped.htm"),
                                      QStringLiteral("..\\..\\escaped.htm"), root + QStringLiteral("/escaped.htm")};
    // Every Paipai row carries the same five picture columns, mixing climbs, an absolute path, a
    // sub path and the plain ok.jpg; only the description column differs.
    ShopFileBuilder pp(ShopFileBuilder::Paipai);
    for (const QString &description : descriptions)
        pp.row({{QStringLiteral("id"), QStringLiteral("-1")}, {QStringLiteral("商品名称"), q(QStringLiteral("p"))},
                {QStringLiteral("图片"), q(QStringLiteral("../../escaped.jpg"))},
                {QStringLiteral("图片2"), q(root + QStringLiteral("/escaped.jpg"))},
                {QStringLiteral("图片3"), q(QStringLiteral("sub/inner.jpg"))},
                {QStringLiteral("图片4"), q(QStringLiteral("..\\escaped.jpg"))},
                {QStringLiteral("图片5"), q(QStringLiteral("ok.jpg"))}, {QStringLiteral("商品详情"), q(description)},
                {QStringLiteral("版本"), q(QStringLiteral("1"))}});
    QVERIFY(pp.write(paipai));

    // The snapshot is taken before the store opens, so the store's own files count as new and must
    // pass the allowed-places check.
    const QMap<QString, QByteArray> before = snapshot(root);
    StoreAt store(temp.path(QStringLiteral("home")));
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    QString error;
    qint64 taobaoId = 0, paipaiId = 0;
    // The picture folder is the csv path without ".csv"; shop/tb.csv gives shop/tb, where ok.tbi
    // lies.
    QVERIFY2(importFile(store, taobao, FormatTaobao4, taobao.chopped(4), error, &taobaoId), qPrintable(error));
    QVERIFY2(importFile(store, paipai, FormatPaipai, paipai.chopped(4), error, &paipaiId), qPrintable(error));
    // the Paipai ok.jpg is another picture than the Taobao ok: it is kept beside it under a new name
    QCOMPARE(QDir(store.home().imagesDir()).entryList(QDir::Files),
             QStringList({QStringLiteral("ok-1.jpg"), QStringLiteral("ok.jpg")}));

    // Three formats × two categories × two picture modes give twelve exports. Each writes its own
    // file, named from the numeric format, the category id and the numeric mode.
    for (FormatCode format : {FormatTaobao4, FormatTaobao5, FormatPaipai}) {
        for (qint64 id : {taobaoId, paipaiId}) {
            for (PictureFolderMode mode : {PictureFolderSameName, PictureFolderImages}) {
                ExportOptions options;
                options.format = format;
                options.cID = id;
                options.file = temp.path(QStringLiteral("out/%1-%2-%3.csv").arg(format).arg(id).arg(mode));
                options.exportPictures = true;
                options.pictureMode = mode;
                const ExportResult result = ExportSingleCategory(store.dm(), store.home(), options, nullptr, nullptr);
                QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));
            }
        }
    }
    // Both imports and all twelve exports together changed no bait or other existing file and
    // wrote nothing outside the allowed places.
    QCOMPARE(writesOutsideTheirFolders(before, root, QStringLiteral("out")), QStringList());
    // Positive checks that the allowed writes happened, so an export that copied no pictures at
    // all would not pass the check above.
    QVERIFY(QFile::exists(temp.path(QStringLiteral("out/images/ok.tbi"))));
    // a Paipai file keeps its pictures beside itself, whatever folder was chosen
    QVERIFY(!QFile::exists(temp.path(QStringLiteral("out/images/ok.jpg"))));
    // Either category's Paipai export folder may hold ok.jpg, because both categories were
    // exported to Paipai.
    QVERIFY(QFile::exists(temp.path(QStringLiteral("out/3-%1-1/ok.jpg").arg(taobaoId)))
            || QFile::exists(temp.path(QStringLiteral("out/3-%1-1/ok.jpg").arg(paipaiId))));
    QVERIFY(QFile::exists(temp.path(QStringLiteral("out/3-%1-1/ok-1.jpg").arg(paipaiId))));
}

// Categories named like paths (a user may rename a category to anything) give file and
// folder names inside the chosen export folder.
void TestHostileFiles::categoryNamesStayInsideTheExportFolder()
{
    // Runs on both catalog kinds, unlike the picture case.
    TempHome temp;
    StoreAt store(temp.path(QStringLiteral("home")));
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    // Names that climb, are bare dots, are absolute, hold a backslash, or hold a slash between two
    // words.
    const QStringList names = {QStringLiteral("../../escaped"), QStringLiteral(".."), QStringLiteral("/abs/x"),
                               QStringLiteral("a\\b"), QStringLiteral("名字/斜杠"), QStringLiteral("...")};
    QList<qint64> chosen;
    QString error;
    for (const QString &name : names) {
        // Each hostile-named category gets the example imported into it as an existing target, so
        // each export has rows to write.
        const qint64 id = InsertCategory(store.dm(), name, QString(), 0, 1, true);
        ImportTarget into;
        into.useExisting = true;
        into.existingId = id;
        into.existingName = name;
        QVERIFY2(importFile(store, kExample, FormatTaobao4, kExample.chopped(4), error, nullptr, into),
                 qPrintable(error));
        chosen << id;
    }
    // the sub-categories go below their parent's folder
    const qint64 child = InsertCategory(store.dm(), QStringLiteral("../child"), QString(), chosen.first(), 1, true);
    ImportTarget into;
    into.useExisting = true;
    into.existingId = child;
    into.existingName = QStringLiteral("../child");
    QVERIFY2(importFile(store, kExample, FormatTaobao4, QString(), error, nullptr, into), qPrintable(error));

    // The snapshot is taken after the imports, so only the export runs are judged below.
    const QMap<QString, QByteArray> before = snapshot(temp.path());
    ExportTreeOptions options;
    options.exportFolder = temp.path(QStringLiteral("tree"));
    // The list is built once and run twice, once per format; AnswerAll answers any overwrite
    // prompt with OverwriteAll.
    QVERIFY2(BuildExportFileList(store.dm(), options, chosen, error), qPrintable(error));
    AnswerAll answers;
    for (FormatCode format : {FormatTaobao4, FormatPaipai}) {
        const ExportRunResult run = ExportFileList(store.dm(), store.home(), format, answers, {});
        QVERIFY2(run.status == ExportRunResult::Succeeded, qPrintable(run.error + answers.errors.join(QLatin1Char('\n'))));
        QCOMPARE(run.written, int(names.size()) + 1);
    }
    // New files may appear only under tree/ or home/; anything else means a category name escaped
    // the export folder.
    QStringList outside;
    for (const QString &file : FilesUnder(temp.path()))
        if (!before.contains(file) && !file.startsWith(QLatin1String("tree/")) && !file.startsWith(QLatin1String("home/")))
            outside << file;
    QCOMPARE(outside, QStringList());
    // "...." and ".._.._escaped" begin with a dot: hidden files here, plain ones on Windows
    QCOMPARE(QDir(temp.path(QStringLiteral("tree")))
                 .entryList(QStringList{QStringLiteral("*.csv")}, QDir::Files | QDir::Hidden)
                 .size(),
             int(names.size()));
}

// A Paipai description given by a bare file name comes from the folder named like the file,
// not from whatever folder the program happens to run in.
void TestHostileFiles::bareDescriptionNameIsTakenBesideTheFile()
{
    SKIP_ON_SERVER("the description and picture folders of a catalog file's home");
    TempHome temp;
    // Two d.htm files with different contents, so the text that ends up stored shows which folder
    // the bare name was taken from.
    QVERIFY(TestFiles::write(temp.path(QStringLiteral("cwd/d.htm")), "from the working folder"));
    QVERIFY(TestFiles::write(temp.path(QStringLiteral("shop/pp/d.htm")), "beside the file"));
    const QString paipai = temp.path(QStringLiteral("shop/pp.csv"));
    QVERIFY(ShopFileBuilder(ShopFileBuilder::Paipai)
                .row({{QStringLiteral("id"), QStringLiteral("-1")}, {QStringLiteral("商品名称"), q(QStringLiteral("p"))},
                      {QStringLiteral("商品详情"), q(QStringLiteral("d.htm"))}, {QStringLiteral("版本"), q(QStringLiteral("1"))}})
                .write(paipai));
    StoreAt store(temp.path(QStringLiteral("home")));
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    // The working folder is switched to cwd, where a lookup relative to the working folder would
    // find the wrong d.htm.
    const QString workingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(temp.path(QStringLiteral("cwd"))));
    QString error;
    const bool ok = importFile(store, paipai, FormatPaipai, QString(), error);
    // The working folder is restored before any check, because a failing QVERIFY returns at once
    // and would leave later cases in cwd.
    QDir::setCurrent(workingFolder);
    QVERIFY2(ok, qPrintable(error));
    const QString stored = store.value(QStringLiteral("select 商品详情 from PPData")).toString();
    // The stored name is resolved against the home's desc folder; reading "beside the file" shows
    // the copy came from shop/pp.
    QCOMPARE(TestFiles::read(ResolveDescriptionFile(store.home().descDir(), stored)), QByteArray("beside the file"));
}

// The folder walk of a directory import ends on symbolic-link loops and lists every file once,
// also among 2,000 files.
void TestHostileFiles::folderWalkEnds_data()
{
    QTest::addColumn<bool>("loops");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("filesPerFolder");
    // Three folders with one file each give three files, enough for every kind of link.
    QTest::newRow("symbolic-link loops") << true << 3 << 1;
    // Twenty folders with a hundred files each give the 2,000 files, without links.
    QTest::newRow("2,000 files") << false << 20 << 100;
}

void TestHostileFiles::folderWalkEnds()
{
    QFETCH(bool, loops);
    QFETCH(int, folders);
    QFETCH(int, filesPerFolder);
    TempHome temp;
    const QString top = temp.path(QStringLiteral("shop"));
    const QByteArray example = TestFiles::read(kExample);
    QSet<QString> expected;
    // Files are named shop/f<folder>/item<n>.csv, each a copy of kExample.
    for (int f = 0; f < folders; ++f) {
        for (int n = 0; n < filesPerFolder; ++n) {
            const QString path = top + QStringLiteral("/f%1/item%2.csv").arg(f).arg(n);
            QVERIFY(TestFiles::write(path, example));
            expected << path;
        }
    }
    // f0/up closes a loop to the top, and f1/self loops to itself. f2/sibling reaches f1's file a
    // second way, and f2/outer reaches the temp root, which holds shop again and home. A walk that
    // follows links blindly would never end or would list item0 of f1 twice.
    if (loops) {
        // a link to the top, a link to itself, a link to a sibling and a link to the parent
        QVERIFY(QFile::link(top, top + QStringLiteral("/f0/up")));
        QVERIFY(QFile::link(top + QStringLiteral("/f1"), top + QStringLiteral("/f1/self")));
        QVERIFY(QFile::link(top + QStringLiteral("/f1"), top + QStringLiteral("/f2/sibling")));
        QVERIFY(QFile::link(temp.path(), top + QStringLiteral("/f2/outer")));
    }
    StoreAt store(temp.path(QStringLiteral("home")));
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    FolderQueryOptions options;
    options.folder = top;
    options.suffix.clear();
    options.importPictures = false;
    qint64 topTarget = 0;
    QString error;
    QElapsedTimer timer;
    timer.start();
    // QueryImportFiles fills ImFile and reports the top target. The elapsed time is only printed,
    // never checked.
    QVERIFY2(TakeOutcome(QueryImportFiles(store.dm(), options, topTarget), error), qPrintable(error));
    qInfo("folder walk over %d files: %lld ms", int(expected.size()), static_cast<long long>(timer.elapsed()));
    const QVariantList listed = store.dm().column(QStringLiteral("select 文件路径 from ImFile"));
    QSet<QString> listedFiles;
    for (const QVariant &path : listed)
        listedFiles << QFileInfo(path.toString()).canonicalFilePath();
    // The raw row count is compared before the sets, because a QSet would hide a file listed
    // twice.
    QCOMPARE(listed.size(), expected.size());
    QSet<QString> canonicalExpected;
    for (const QString &path : expected)
        canonicalExpected << QFileInfo(path).canonicalFilePath();
    QCOMPARE(listedFiles, canonicalExpected);
    // Only the small loop tree is imported: three files × three rows = 9 BaseData rows.
    if (loops) {
        FormatCode format = FormatTaobao4;
        QVERIFY2(TakeOutcome(ImportFileList(store.dm(), store.home(), topTarget, format, nullptr, nullptr), error), qPrintable(error));
        QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData")), qint64(expected.size()) * kExampleRows);
    }
}

// Quotes, brackets, percent signs and other characters that SQL, format strings or shells
// treat specially, in file, folder and category names: the command-line program imports,
// lists and exports them as they are.
void TestHostileFiles::oddNamesInCategoriesAndPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quotes") << QStringLiteral("it's \"quoted\" ''");
    QTest::newRow("brackets") << QStringLiteral("[brackets] {braces} (parens) <angles>");
    QTest::newRow("percent signs") << QStringLiteral("100% %1 %2 %s %n %d%%");
    QTest::newRow("sql") << QStringLiteral("x'); drop table Category; --");
    QTest::newRow("like patterns") << QStringLiteral("_a%b_ [c]");
    QTest::newRow("backslash and dots") << QStringLiteral("a\\b..c");
    QTest::newRow("blanks and chinese") << QStringLiteral("春 季 ☃ $HOME `x`");
}

void TestHostileFiles::oddNamesInCategoriesAndPaths()
{
    QFETCH(QString, name);
    TempHome temp;
    const QString home = temp.path(QStringLiteral("home"));
    // The name is used as a folder part, a file name and a picture folder name. The "quotes" row,
    // for example, gives "in it's "quoted" ''/it's "quoted" ''.csv".
    const QString folder = temp.path(QStringLiteral("in ") + name);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".csv");
    const QString pictures = folder + QLatin1Char('/') + name;
    QVERIFY(TestFiles::write(file, TestFiles::read(kExample)));
    QVERIFY(QDir().mkpath(pictures));
    // The example's pictures are copied into the folder named like the new file, the folder passed
    // with --pictures.
    for (const QFileInfo &picture : QDir(kExample.chopped(4)).entryInfoList(QDir::Files))
        QVERIFY(QFile::copy(picture.filePath(), pictures + QLatin1Char('/') + picture.fileName()));

    // The CLI prints the new category id on standard output, and it is read back as an integer
    // below.
    const CliResult imported = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("import"), file,
                                       QStringLiteral("--pictures"), pictures});
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    const qint64 id = imported.out.trimmed().toLongLong();
    {
        StoreAt store(home);
        QCOMPARE(store.value(QStringLiteral("select cName from Category where cID=?"), {id}).toString(), name);
        QCOMPARE(store.value(QStringLiteral("select cImPath from Category where cID=?"), {id}).toString(), file);
        QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData where cID=?"), {id}), kExampleRows);
        // Exactly one category exists, so the hostile name made no extra rows or tables through
        // SQL text.
        QCOMPARE(store.count(QStringLiteral("select count(*) from Category")), 1);
    }
    const CliResult listed = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("categories")});
    QCOMPARE(listed.exitCode, 0);
    // Tabs on both sides prove the listing shows the name whole as a column, not just a part of
    // it.
    QVERIFY2(listed.out.contains(QLatin1Char('\t') + name + QLatin1Char('\t')), qPrintable(listed.out));

    // A folder import of the same folder: the folder's category holds the file's category.
    const CliResult again = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("import-dir"), folder,
                                    QStringLiteral("--pictures"), QStringLiteral("same")});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    {
        StoreAt store(home);
        // The folder import prints its top category, named after the folder; its child must carry
        // the file's name. Two imports of three rows give 6 BaseData rows.
        const qint64 top = again.out.trimmed().toLongLong();
        QCOMPARE(store.value(QStringLiteral("select cName from Category where cID=?"), {top}).toString(),
                 QStringLiteral("in ") + name);
        QCOMPARE(store.count(QStringLiteral("select count(*) from Category where cName=? and pID=?"), {name, top}), 1);
        QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData")), 2 * kExampleRows);
    }

    // The output folder and file both carry the name, so the export's path handling meets it too.
    const QString out = temp.path(QStringLiteral("out ") + name + QLatin1Char('/') + name + QStringLiteral(".csv"));
    const CliResult exported = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("export"), QString::number(id),
                                       QStringLiteral("--to"), QStringLiteral("tb4"), QStringLiteral("-o"), out,
                                       QStringLiteral("--pictures"), QStringLiteral("same")});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    // Line ends are counted as UTF-16LE CR LF pairs; three rows give four, one more than the rows.
    QCOMPARE(TestFiles::read(out).count(QByteArray("\r\0\n\0", 4)), kExampleRows + 1);
    QVERIFY(QFile::exists(out.chopped(4) + QStringLiteral("/qz001a.tbi")));

    const QString tree = temp.path(QStringLiteral("tree ") + name);
    const CliResult treeExport = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("export-tree"),
                                         QString::number(id), QStringLiteral("--to"), QStringLiteral("paipai"),
                                         QStringLiteral("-o"), tree});
    QVERIFY2(treeExport.exitCode == 0, qPrintable(treeExport.err));
    // The tree export writes exactly one csv, named by SafeFileName from the category name.
    QCOMPARE(QDir(tree).entryList(QStringList{QStringLiteral("*.csv")}, QDir::Files),
             QStringList{SafeFileName(name) + QStringLiteral(".csv")});
}

// Files that once broke the reader or the import, or come close: each is read as Taobao and
// as Paipai and imported; the outcome is as listed, and the store stays whole.
void TestHostileFiles::regressionFixtures_data()
{
    // Each manifest line reads "file ok|fails rows"; for example "a.csv fails 0" becomes a row
    // with file a.csv, imports false and rows 0.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("imports");
    QTest::addColumn<int>("rows");
    QFile manifest(QStringLiteral(ROWSHIFT_TEST_DATA "/hostile/expected.txt"));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    // Lines: file name, "ok" or "fails", rows the import stores. "#" starts a comment.
    for (const QByteArray &raw : manifest.readAll().split('\n')) {
        // Text after '#' is dropped and simplified() collapses runs of blanks, so a split on one
        // space gives the fields.
        const QString line = QString::fromUtf8(raw).section(QLatin1Char('#'), 0, 0).simplified();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char(' '));
        QVERIFY2(parts.size() == 3, qPrintable(line));
        QTest::newRow(qPrintable(parts[0])) << parts[0] << (parts[1] == QLatin1String("ok")) << parts[2].toInt();
    }
    // Every fixture is listed.
    const QStringList fixtures = QDir(QStringLiteral(ROWSHIFT_TEST_DATA "/hostile")).entryList({QStringLiteral("*.csv")});
    // Every csv fixture in the folder must appear somewhere in the manifest text, so an unlisted
    // fixture fails the data step.
    for (const QString &fixture : fixtures)
        QVERIFY2(QString::fromUtf8(TestFiles::read(manifest.fileName())).contains(fixture), qPrintable(fixture));
}

void TestHostileFiles::regressionFixtures()
{
    QFETCH(QString, file);
    QFETCH(bool, imports);
    QFETCH(int, rows);
    const QString path = QStringLiteral(ROWSHIFT_TEST_DATA "/hostile/") + file;
    QVERIFY(QFile::exists(path));
    // Each file is read starting from both formats. The read must either fail with error text or
    // succeed with exactly one "E" entry in the consumer's trace.
    for (FormatCode start : {FormatTaobao4, FormatPaipai}) {
        FormatCode format = start;
        RecordingConsumer consumer;
        CsvReader reader;
        QString error;
        if (!reader.read(path, format, consumer, nullptr, error))
            QVERIFY(!error.isEmpty());
        else
            QCOMPARE(consumer.trace.count(QStringLiteral("E")), 1);
    }
    TempHome temp;
    StoreAt store(temp.path(QStringLiteral("home")));
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    // Only a file detected as Paipai is imported as Paipai; every other detection result is
    // imported as Taobao 4.
    const FormatCode format = DetectFormatOfFile(path) == FormatPaipai ? FormatPaipai : FormatTaobao4;
    QString error;
    const bool ok = importFile(store, path, format, temp.path(QStringLiteral("pictures")), error);
    // The outcome must match the manifest, a failure must carry text, and a failed import must
    // leave zero rows, not a part.
    QVERIFY2(ok == imports, qPrintable(error));
    QVERIFY(ok || !error.isEmpty());
    QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData")), ok ? rows : 0);
    // Whatever the outcome, the catalog passes the integrity check and shows no conversion
    // problems.
    QCOMPARE(StoreCheck::integrity(store.source()), QStringLiteral("ok"));
    QCOMPARE(StoreCheck::conversionProblems(store.source()), QString());
}

// Runs the cases without a GUI application object.
QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostile_files.moc"
