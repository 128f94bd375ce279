/*
 * Drives the rowshift CLI binary as a child process and checks its exit code, stdout, stderr and
 * the catalog it leaves behind. On the server run, run passes each home its own fresh database in
 * ROWSHIFT_DB through serverSourceOf, so successive runs on one home share a catalog. openCatalog
 * and storedNames open that same catalog in-process, to inspect or alter it between runs. The
 * tests expect 0 on success, 1 on failure, 2 on a usage error and 130 after an interrupt. Files
 * written by the CLI are decoded as UTF-16LE by shopText, and example inputs come from
 * ROWSHIFT_EXAMPLES.
 */
#include "base/home.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include "store/catalog_connection.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

class TestCli : public QObject
{
    Q_OBJECT

private:
    // One finished CLI run, with stdout and stderr decoded as UTF-8.
    struct Result
    {
        int exitCode;
        QString out;
        QString err;
    };
    // On the server run each home gets a catalog database of its own, handed over as ROWSHIFT_DB.
    static QString serverSourceOf(const QStringList &args)
    {
        // Lives for the whole process, keyed by the value after --home (empty when there is none,
        // as with convert). The first sight of a home creates its database. A failed creation
        // stores an empty source, and later runs reuse it instead of retrying.
        static QMap<QString, QString> sources;
        const qsizetype at = args.indexOf(QStringLiteral("--home"));
        // A trailing --home with no value also maps to the empty key.
        const QString home = at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
        if (!sources.contains(home)) {
            QString error;
            sources.insert(home, TestEngine::freshSource(Home(home), error));
            if (!error.isEmpty())
                qWarning("test server: %s", qPrintable(error));
        }
        return sources.value(home);
    }
    // onTestEngine false leaves the environment untouched, so an explicit --db or the home's own
    // Data.db is used instead.
    static Result run(const QStringList &args, bool onTestEngine = true)
    {
        QProcess p;
        if (TestEngine::serverRun() && onTestEngine) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ROWSHIFT_DB"), serverSourceOf(args));
            p.setProcessEnvironment(env);
        }
        p.start(QStringLiteral(ROWSHIFT_CLI), args);
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // The catalog of a home as the runs above use it: its Data.db, or its database on the server.
    static bool openCatalog(CatalogConnection &dm, const TempHome &home)
    {
        QString error;
        // Uses the same key run would use for this home, so it reaches the database the CLI wrote.
        if (TestEngine::serverRun())
            return TakeOutcome(ConnectDatabase(dm, serverSourceOf({QStringLiteral("--home"), home.path()})), error);
        return TakeOutcome(OpenDatabase(dm, Home(home.path()).databasePath()), error);
    }
    static QStringList storedNames(const TempHome &home, MediaKind kind)
    {
        CatalogConnection dm;
        // Gives an empty list when the catalog cannot be opened, so a failed open shows as a size
        // or content mismatch.
        return openCatalog(dm, home) ? TestMedia::names(dm, Home(home.path()), kind) : QStringList();
    }
    // Runs under an English system locale, with ROWSHIFT_LANG set to `language` (unset when null).
    static Result runInEnglishLocale(const QStringList &args, const QString &language)
    {
        // Forces an English locale in all three variables, so Chinese output proves the CLI
        // ignores the locale. Unlike run, it never sets ROWSHIFT_DB, so it always works on the
        // home's file.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en_US"));
        // Drops any inherited value, so a null language really means unset.
        env.remove(QStringLiteral("ROWSHIFT_LANG"));
        if (!language.isNull())
            env.insert(QStringLiteral("ROWSHIFT_LANG"), language);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ROWSHIFT_CLI), args);
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    // Skips every test of the server variant when ROWSHIFT_TEST_DB is missing.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void categoriesOnNewHomeCreatesStore();
    void usageErrorsExitTwo_data();
    void usageErrorsExitTwo();
    void damagedStoreExitsOne();
    void languageOfTheTexts_data();
    void languageOfTheTexts();
    void importPrintsTheTargetCategory();
    void importsAProductFileFromAbroad();
    void interruptCancelsTheImport();
    void convertEveryExampleToEveryLayoutAndBack_data();
    void convertEveryExampleToEveryLayoutAndBack();
    void exportNeverTouchesAnExistingFileUnasked();
    void exportReportsMissingDescriptions();
    void importDirAndExportTree();
    void picturesLinkedOutOfTheirFolderAreCounted();
    void serverCatalogExportsWhatAFileCatalogDoes();
    void copyStoreMovesTheWholeCatalog();
    void uploadMediaFillsAServerCatalogFromAHome();
    void failuresExitOne_data();
    void failuresExitOne();
    void editDryRunEditAndUndo();
    void editJournalsOfTwoCatalogsStayApart();
    void editKeepsSkusAndShowPrintsThem();
    void editUsageErrors_data();
    void editUsageErrors();
    void findPrintsMatchingItems();
};

void TestCli::categoriesOnNewHomeCreatesStore()
{
    SKIP_ON_SERVER("the home's Data.db");
    TempHome home;
    // The nested folders do not exist yet; the run must create them along with Data.db and print
    // nothing for an empty catalog.
    const QString dir = home.path(QStringLiteral("new/home"));
    const Result r = run({QStringLiteral("--home"), dir, QStringLiteral("categories")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QString());
    QVERIFY(QFile::exists(dir + QStringLiteral("/Data.db")));
}

void TestCli::usageErrorsExitTwo_data()
{
    // Each row is appended after --home, and every row must exit 2 with something on stderr.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--nope"), QStringLiteral("categories")};
    QTest::newRow("extra argument") << QStringList{QStringLiteral("categories"), QStringLiteral("x")};
    QTest::newRow("import without file") << QStringList{QStringLiteral("import")};
    QTest::newRow("rename without into")
        << QStringList{QStringLiteral("import"), QStringLiteral("a.csv"), QStringLiteral("--rename")};
    QTest::newRow("bad --from") << QStringList{QStringLiteral("import"), QStringLiteral("a.csv"),
                                               QStringLiteral("--from"), QStringLiteral("youa")};
    QTest::newRow("export without -o") << QStringList{QStringLiteral("export"), QStringLiteral("1"),
                                                      QStringLiteral("--to"), QStringLiteral("tb4")};
    QTest::newRow("bad --to") << QStringList{QStringLiteral("convert"), QStringLiteral("a.csv"), QStringLiteral("--to"),
                                             QStringLiteral("generic"), QStringLiteral("-o"), QStringLiteral("b.csv")};
    QTest::newRow("unknown --lang") << QStringList{QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("categories")};
    QTest::newRow("find without text") << QStringList{QStringLiteral("find")};
    QTest::newRow("find, bad --price") << QStringList{QStringLiteral("find"), QStringLiteral("x"),
                                                      QStringLiteral("--price"), QStringLiteral("9:1")};
    QTest::newRow("bad --existing")
        << QStringList{QStringLiteral("export-tree"), QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("tb4"),
                       QStringLiteral("-o"), QStringLiteral("d"), QStringLiteral("--existing"), QStringLiteral("maybe")};
}

void TestCli::usageErrorsExitTwo()
{
    QFETCH(QStringList, args);
    TempHome home;
    const Result r = run(QStringList{QStringLiteral("--home"), home.path()} + args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
}

void TestCli::damagedStoreExitsOne()
{
    SKIP_ON_SERVER("a damaged Data.db");
    TempHome home;
    // 2048 bytes of 'z' cannot be opened as a database, so the run must fail with 1.
    QVERIFY(TestFiles::write(home.path(QStringLiteral("Data.db")), QByteArray(2048, 'z')));
    const Result r = run({QStringLiteral("--home"), home.path(), QStringLiteral("categories")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains(QStringLiteral("打开数据库失败")));
}

// Chinese whatever the system locale; English by --lang, then ROWSHIFT_LANG, then settings.ini.
void TestCli::languageOfTheTexts_data()
{
    QTest::addColumn<QStringList>("options");
    // Precedence under test: --lang, then ROWSHIFT_LANG, then settings.ini. The last row shows an
    // unknown environment value is skipped, letting settings.ini decide.
    QTest::addColumn<QString>("environment"); // ROWSHIFT_LANG; null: unset
    QTest::addColumn<QString>("kept");        // [Interface] Language of settings.ini; null: no file
    QTest::addColumn<bool>("english");
    const QString unset;
    const QStringList en{QStringLiteral("--lang"), QStringLiteral("en")};
    const QStringList zh{QStringLiteral("--lang"), QStringLiteral("zh")};
    QTest::newRow("default under an English locale") << QStringList() << unset << unset << false;
    QTest::newRow("--lang en") << en << unset << unset << true;
    QTest::newRow("--lang=en") << QStringList{QStringLiteral("--lang=en")} << unset << unset << true;
    QTest::newRow("environment") << QStringList() << QStringLiteral("en") << unset << true;
    QTest::newRow("--lang beats the environment") << zh << QStringLiteral("en") << unset << false;
    QTest::newRow("settings.ini") << QStringList() << unset << QStringLiteral("en") << true;
    QTest::newRow("environment beats settings.ini") << QStringList() << QStringLiteral("zh") << QStringLiteral("en")
                                                    << false;
    QTest::newRow("unknown environment value ignored") << QStringList() << QStringLiteral("fr")
                                                       << QStringLiteral("en") << true;
}

void TestCli::languageOfTheTexts()
{
    QFETCH(QStringList, options);
    QFETCH(QString, environment);
    QFETCH(QString, kept);
    QFETCH(bool, english);
    TempHome home;
    // settings.ini is written only when the row gives a value, with CRLF line ends under
    // [Interface].
    if (!kept.isNull())
        QVERIFY(TestFiles::write(home.path(QStringLiteral("settings/settings.ini")),
                                 "[Interface]\r\nLanguage=" + kept.toLatin1() + "\r\n"));
    const QStringList homeOption{QStringLiteral("--home"), home.path()};

    // --help must exit 0 and begin with the usage line in the chosen language.
    const Result help = runInEnglishLocale(homeOption + options + QStringList{QStringLiteral("--help")}, environment);
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.out.startsWith(english ? QStringLiteral("Usage: rowshift-cli") : QStringLiteral("用法：rowshift-cli")),
             qPrintable(help.out));

    // A message handed up by the store follows as well.
    QVERIFY(TestFiles::write(home.path(QStringLiteral("Data.db")), QByteArray(2048, 'z')));
    // Because runInEnglishLocale sets no ROWSHIFT_DB, this opens the damaged file on the server
    // run too.
    const Result failed = runInEnglishLocale(homeOption + options + QStringList{QStringLiteral("categories")}, environment);
    QCOMPARE(failed.exitCode, 1);
    QVERIFY2(failed.err.contains(english ? QStringLiteral("Could not open the database") : QStringLiteral("打开数据库失败")),
             qPrintable(failed.err));
}

namespace {

// ROWSHIFT_EXAMPLES is a string literal joined to the slash at compile time.
QString example(const QString &relative) { return QStringLiteral(ROWSHIFT_EXAMPLES "/") + relative; }

// Reads a shop file written by the system: UTF-16LE after FF FE.
QString shopText(const QString &path)
{
    const QByteArray bytes = TestFiles::read(path);
    // Without the FF FE mark the text is empty. Otherwise the rest is read as 16-bit units, and an
    // odd last byte is dropped: 11 bytes give 4 units.
    if (!bytes.startsWith("\xFF\xFE"))
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

} // namespace

void TestCli::importPrintsTheTargetCategory()
{
    TempHome home;
    const Result r = run({QStringLiteral("--home"), home.path(), QStringLiteral("import"),
                          example(QStringLiteral("taobao4/女装.csv")), QStringLiteral("--pictures"),
                          example(QStringLiteral("taobao4/女装"))});
    QCOMPARE(r.exitCode, 0);
    // A fresh home's first import prints the new category number, 1.
    QCOMPARE(r.out.trimmed(), QStringLiteral("1"));
    const Result list = run({QStringLiteral("--home"), home.path(), QStringLiteral("categories")});
    QCOMPARE(list.out.section(QLatin1Char('\t'), 0, 4), QStringLiteral("1\t0\t1\t3\t女装"));
    // The six pictures of the example folder are stored.
    QCOMPARE(storedNames(home, MediaKind::Picture).size(), 6);
    // into an existing category, renamed after the file
    const Result again = run({QStringLiteral("--home"), home.path(), QStringLiteral("import"),
                              example(QStringLiteral("paipai/数码.csv")), QStringLiteral("--into"), QStringLiteral("1"),
                              QStringLiteral("--rename")});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out.trimmed(), QStringLiteral("1"));
    const Result after = run({QStringLiteral("--home"), home.path(), QStringLiteral("categories")});
    // The 3 in the first check becomes 5 after the two rows of the paipai example, and the name
    // follows the file.
    QCOMPARE(after.out.section(QLatin1Char('\t'), 3, 4), QStringLiteral("5\t数码"));
}

// A WooCommerce file is known by its header; a faulty one names its row, exits 1 and adds nothing.
void TestCli::importsAProductFileFromAbroad()
{
    TempHome home;
    const QString good = home.path(QStringLiteral("in/茶.csv"));
    // One variable product with two variations plus one simple product, all imported as a single
    // category.
    QVERIFY(TestFiles::write(good, "ID,Type,SKU,Name,Description,Stock,Regular price,Images,Parent,Attribute 1 name,"
                                   "Attribute 1 value(s)\r\n"
                                   ",variable,TEA,绿茶,<p>明前</p>,,,,,重量,\"50g, 100g\"\r\n"
                                   ",variation,TEA-50,,,3,12.5,,TEA,重量,50g\r\n"
                                   ",variation,TEA-100,,,1,20,,TEA,重量,100g\r\n"
                                   ",simple,CUP,茶杯,,7,30,,,,\r\n"));
    const Result r = run({QStringLiteral("--home"), home.path(), QStringLiteral("import"), good});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.trimmed(), QStringLiteral("1"));
    const Result shown = run({QStringLiteral("--home"), home.path(), QStringLiteral("show"), QStringLiteral("1")});
    QVERIFY2(shown.out.contains(QStringLiteral("重量")) && shown.out.contains(QStringLiteral("TEA-100")), qPrintable(shown.out));

    const QString bad = home.path(QStringLiteral("in/坏.csv"));
    QVERIFY(TestFiles::write(bad, "Handle,Title,Variant Price\r\na,杯子,10\r\nb,盘子,\"1,000\"\r\n"));
    const Result refused = run({QStringLiteral("--home"), home.path(), QStringLiteral("import"), bad, QStringLiteral("--from"),
                                QStringLiteral("shopify")});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("坏.csv：第3行：价格“1,000”不是数字")), qPrintable(refused.err));
    const Result list = run({QStringLiteral("--home"), home.path(), QStringLiteral("categories")});
    // Only the category of the good file remains.
    QCOMPARE(list.out.count(QLatin1Char('\n')), 1);
}

// True once the process has the file open (it then has passed its start-up).
static bool hasOpen(qint64 pid, const QString &file)
{
    // Linux only: each entry under /proc/<pid>/fd is a link to an open file, compared here with a
    // canonical path.
    QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(pid), QDir::Files | QDir::System);
    while (fds.hasNext())
        if (QFileInfo(fds.next()).symLinkTarget() == file)
            return true;
    return false;
}

void TestCli::interruptCancelsTheImport()
{
    SKIP_ON_SERVER("holds the write lock of a catalog file");
    TempHome home;
    // The first run creates Data.db, so there is a file to lock.
    QCOMPARE(run({QStringLiteral("--home"), home.path(), QStringLiteral("categories")}).exitCode, 0);
    // Canonical, because hasOpen compares against link targets, which are resolved paths.
    const QString store = QFileInfo(home.path(QStringLiteral("Data.db"))).canonicalFilePath();
    // Holding the write lock keeps the import waiting at its start until Ctrl+C has come.
    CatalogConnection holder;
    QString error;
    QVERIFY_DONE(OpenDatabase(holder, store));
    QVERIFY(holder.beginWork());
    QProcess p;
    p.start(QStringLiteral(ROWSHIFT_CLI), {QStringLiteral("--home"), home.path(), QStringLiteral("import"),
                                           example(QStringLiteral("taobao4/女装.csv"))});
    QVERIFY(p.waitForStarted());
    // Waiting until the child holds the file open ensures SIGINT arrives after its start-up.
    QTRY_VERIFY_WITH_TIMEOUT(hasOpen(p.processId(), store), 20000);
    ::kill(pid_t(p.processId()), SIGINT);
    // The short wait lets the signal land while the child is still blocked. The commit then lets
    // it go on, see the cancellation and stop.
    QTest::qWait(100);
    QVERIFY(holder.commitWork());
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // 130 is 128 plus SIGINT's number 2, the usual shell code for an interrupt.
    QCOMPARE(p.exitCode(), 130);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()).trimmed(), QStringLiteral("已取消"));
    // nothing was done: no category, no rows
    QCOMPARE(holder.scalar(QStringLiteral("select count(*) from Category")).toInt(), 0);
    QCOMPARE(holder.scalar(QStringLiteral("select count(*) from BabyData")).toInt(), 0);
}

void TestCli::convertEveryExampleToEveryLayoutAndBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("back");
    QTest::addColumn<int>("rows");
    // Each example with its native layout and row count, crossed with the three target layouts:
    // nine rows.
    for (const auto &[file, back, rows] : {std::tuple{"taobao4/女装.csv", "tb4", 3}, {"taobao5/男鞋.csv", "tb5", 2},
                                           {"paipai/数码.csv", "paipai", 2}})
        for (const char *to : {"tb4", "tb5", "paipai"})
            QTest::addRow("%s to %s", file, to) << QString::fromUtf8(file) << QString::fromLatin1(to)
                                                << QString::fromLatin1(back) << rows;
}

void TestCli::convertEveryExampleToEveryLayoutAndBack()
{
    QFETCH(QString, file);
    QFETCH(QString, to);
    QFETCH(QString, back);
    QFETCH(int, rows);
    TempHome work;
    const QString there = work.path(QStringLiteral("there.csv"));
    const QString again = work.path(QStringLiteral("again.csv"));
    const QString source = example(file);
    // No --home here. The picture folder is the CSV path without ".csv", so ".../女装.csv" gives
    // ".../女装", and the output's pictures land in a folder named after the output file.
    Result r = run({QStringLiteral("convert"), source, QStringLiteral("--to"), to, QStringLiteral("-o"), there,
                    QStringLiteral("--pictures"), source.chopped(4)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = run({QStringLiteral("convert"), there, QStringLiteral("--to"), back, QStringLiteral("-o"), again,
             QStringLiteral("--pictures"), there.chopped(4)});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString text = shopText(again);
    // The tb5 layout carries three header lines, the others one.
    const int headerLines = back == QLatin1String("tb5") ? 3 : 1;
    // For tb5 with 2 rows this demands 3 CRLF sequences, and for tb4 with 3 rows it demands 4.
    QCOMPARE(text.count(QStringLiteral("\r\n")) + (headerLines - 1), rows + headerLines);
    // every item keeps its title
    const QString original = shopText(source);
    for (const QString &title : {QStringLiteral("连衣裙"), QStringLiteral("跑步鞋"), QStringLiteral("蓝牙耳机")})
        QCOMPARE(text.contains(title), original.contains(title));
    QVERIFY(!QDir(work.path(QStringLiteral("again"))).isEmpty()); // the pictures came along
}

void TestCli::exportNeverTouchesAnExistingFileUnasked()
{
    TempHome home;
    QCOMPARE(run({QStringLiteral("--home"), home.path(), QStringLiteral("import"),
                  example(QStringLiteral("paipai/数码.csv"))}).exitCode, 0);
    const QString out = home.path(QStringLiteral("out/x.csv"));
    QVERIFY(TestFiles::write(out, "keep me"));
    const QStringList exportArgs = {QStringLiteral("--home"), home.path(), QStringLiteral("export"), QStringLiteral("1"),
                                    QStringLiteral("--to"), QStringLiteral("tb4"), QStringLiteral("-o"), out};
    Result r = run(exportArgs);
    // Without --existing, an existing output file is refused and left byte for byte as it was.
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(TestFiles::read(out), QByteArray("keep me"));
    r = run(exportArgs + QStringList{QStringLiteral("--existing"), QStringLiteral("overwrite")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(shopText(out).contains(QStringLiteral("蓝牙耳机")));
    const int before = shopText(out).size();
    r = run(exportArgs + QStringList{QStringLiteral("--existing"), QStringLiteral("merge")});
    QCOMPARE(r.exitCode, 0);
    // merge appends to what overwrite wrote, so the text only grows.
    QVERIFY(shopText(out).size() > before);
    QCOMPARE(shopText(out).count(QStringLiteral("宝贝名称")), 1); // merged rows come without a header
}

// Description files gone from the store: the export still succeeds and says how many on stderr.
void TestCli::exportReportsMissingDescriptions()
{
    TempHome home;
    QCOMPARE(run({QStringLiteral("--home"), home.path(), QStringLiteral("import"),
                  example(QStringLiteral("taobao4/女装.csv"))}).exitCode, 0);
    // Descriptions live in the MediaDescriptions table on the server and in the home's desc folder
    // on SQLite; storedNames confirms both are empty.
    if (TestEngine::serverRun()) {
        CatalogConnection dm;
        QVERIFY(openCatalog(dm, home));
        dm.exec(QStringLiteral("DELETE FROM MediaDescriptions"));
    } else {
        QVERIFY(QDir(home.path(QStringLiteral("desc"))).removeRecursively());
    }
    QVERIFY(storedNames(home, MediaKind::Description).isEmpty());
    const Result r = run({QStringLiteral("--home"), home.path(), QStringLiteral("export"), QStringLiteral("1"),
                          QStringLiteral("--to"), QStringLiteral("tb5"), QStringLiteral("-o"), home.path(QStringLiteral("out.csv"))});
    QCOMPARE(r.exitCode, 0);
    // The check before the export counts the empty descriptions as problems; the export goes on.
    const QStringList lines = r.err.trimmed().split(QLatin1Char('\n'));
    // Two lines: the check summary, then the count of missing descriptions.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.first().startsWith(QStringLiteral("检查了 3 个宝贝：")), qPrintable(lines.first()));
    QCOMPARE(lines.last(), QStringLiteral("3个宝贝的描述文件不存在，已导出为空描述"));
    const Result unchecked = run({QStringLiteral("--home"), home.path(), QStringLiteral("export"), QStringLiteral("1"),
                                  QStringLiteral("--to"), QStringLiteral("tb5"), QStringLiteral("-o"),
                                  home.path(QStringLiteral("out.csv")), QStringLiteral("--existing"),
                                  QStringLiteral("overwrite"), QStringLiteral("--no-check")});
    // --existing overwrite is needed because out.csv now exists, and --no-check removes the
    // summary line.
    QCOMPARE(unchecked.exitCode, 0);
    QCOMPARE(unchecked.err.trimmed(), QStringLiteral("3个宝贝的描述文件不存在，已导出为空描述"));
}

void TestCli::importDirAndExportTree()
{
    TempHome home;
    // a 4.x file in the folder and a 5.x file in a sub-folder: one run, both converted
    const QString shop = home.path(QStringLiteral("shop"));
    QVERIFY(TestFiles::write(shop + QStringLiteral("/女装.csv"), TestFiles::read(example(QStringLiteral("taobao4/女装.csv")))));
    QVERIFY(TestFiles::write(shop + QStringLiteral("/鞋_子目录/男鞋.csv"),
                             TestFiles::read(example(QStringLiteral("taobao5/男鞋.csv")))));
    // --pictures none skips pictures. stdout gives the top category that export-tree starts from.
    const Result r = run({QStringLiteral("--home"), home.path(), QStringLiteral("import-dir"), shop,
                          QStringLiteral("--pictures"), QStringLiteral("none")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString top = r.out.trimmed();
    const Result list = run({QStringLiteral("--home"), home.path(), QStringLiteral("categories")});
    // Each file, including the one in the subfolder, becomes its own category.
    QVERIFY2(list.out.contains(QStringLiteral("\t1\t3\t女装")), qPrintable(list.out));
    QVERIFY2(list.out.contains(QStringLiteral("\t1\t2\t男鞋")), qPrintable(list.out));
    const QString out = home.path(QStringLiteral("tree"));
    const Result e = run({QStringLiteral("--home"), home.path(), QStringLiteral("export-tree"), top,
                          QStringLiteral("--to"), QStringLiteral("tb4"), QStringLiteral("-o"), out,
                          QStringLiteral("--pictures"), QStringLiteral("none")});
    QVERIFY2(e.exitCode == 0, qPrintable(e.err));
    int files = 0;
    QDirIterator it(out, {QStringLiteral("*.csv")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++files;
    }
    // One CSV per category holding items.
    QCOMPARE(files, 2);
}

// Both imports leave out the pictures that link out of their folder and say how many.
void TestCli::picturesLinkedOutOfTheirFolderAreCounted()
{
    TempHome home;
    const QString shop = home.path(QStringLiteral("shop"));
    QVERIFY(TestFiles::write(shop + QStringLiteral("/女装.csv"), TestFiles::read(example(QStringLiteral("taobao4/女装.csv")))));
    QVERIFY(TestFiles::write(shop + QStringLiteral("/女装/qz001a.tbi"),
                             TestFiles::read(example(QStringLiteral("taobao4/女装/qz001a.tbi")))));
    // Two of the three pictures are symbolic links to a file outside the folder, and only the real
    // one may be stored.
    for (const QString &name : {QStringLiteral("qz001b"), QStringLiteral("qz003a")})
        QVERIFY(QFile::link(QStringLiteral("/etc/passwd"), shop + QStringLiteral("/女装/") + name + QStringLiteral(".tbi")));
    const QString counted = QStringLiteral("2 个图片或描述文件链接到其文件夹之外，未读取。");

    // Without --pictures, import-dir still reads the picture folder beside each CSV.
    Result r = run({QStringLiteral("--home"), home.path(), QStringLiteral("import-dir"), shop});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(counted), qPrintable(r.err));
    // The stored picture keeps its base name under a .jpg extension.
    QCOMPARE(storedNames(home, MediaKind::Picture), QStringList{QStringLiteral("qz001a.jpg")});
    r = run({QStringLiteral("--home"), home.path(), QStringLiteral("import"), shop + QStringLiteral("/女装.csv"),
             QStringLiteral("--pictures"), shop + QStringLiteral("/女装")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(counted), qPrintable(r.err));
    // in English, with the plural
    r = runInEnglishLocale({QStringLiteral("--home"), home.path(), QStringLiteral("--lang"), QStringLiteral("en"),
                            QStringLiteral("import"), shop + QStringLiteral("/女装.csv"), QStringLiteral("--pictures"),
                            shop + QStringLiteral("/女装")},
                           QString());
    // The English text uses the plural form for the count 2.
    QVERIFY2(r.err.contains(QStringLiteral("2 picture or description files link out of their folder")), qPrintable(r.err));
}

void TestCli::failuresExitOne_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QStringList{QStringLiteral("import"), QStringLiteral("/nonexistent/a.csv")}
                                  << QStringLiteral("当前CSV文件【");
    QTest::newRow("unknown category") << QStringList{QStringLiteral("import"), example(QStringLiteral("paipai/数码.csv")),
                                                     QStringLiteral("--into"), QStringLiteral("99")}
                                      << QStringLiteral("分类不存在");
    // Category 42 never exists in a fresh home, so there is nothing to export.
    QTest::newRow("empty category export")
        << QStringList{QStringLiteral("export"), QStringLiteral("42"), QStringLiteral("--to"), QStringLiteral("tb4"),
                       QStringLiteral("-o"), QStringLiteral("/tmp/rowshift-never.csv")}
        << QStringLiteral("没有数据可以导出");
}

void TestCli::failuresExitOne()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    TempHome home;
    // Each row runs in an empty home of its own.
    const Result r = run(QStringList{QStringLiteral("--home"), home.path()} + args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

void TestCli::editDryRunEditAndUndo()
{
    TempHome home;
    const QString h = home.path();
    QCOMPARE(run({QStringLiteral("--home"), h, QStringLiteral("import"), example(QStringLiteral("taobao4/女装.csv")),
                  QStringLiteral("--pictures"), example(QStringLiteral("taobao4/女装"))})
                 .exitCode,
             0);
    // Exports category 1 as tb4 and returns its text, empty on failure so that the equality checks
    // below fail.
    const auto exported = [&](const QString &name) {
        const QString file = home.path(name);
        const Result r = run({QStringLiteral("--home"), h, QStringLiteral("export"), QStringLiteral("1"),
                              QStringLiteral("--to"), QStringLiteral("tb4"), QStringLiteral("-o"), file,
                              QStringLiteral("--pictures"), QStringLiteral("none")});
        return r.exitCode == 0 ? shopText(file) : QString();
    };
    const QString original = exported(QStringLiteral("before.csv"));
    QVERIFY(!original.isEmpty());
    // Four operations at once: price doubled, ending .9, a title prefix and scripts removed from
    // descriptions.
    const QStringList edit{QStringLiteral("--home"), h, QStringLiteral("edit"), QStringLiteral("1"),
                           QStringLiteral("--price"), QStringLiteral("*2"), QStringLiteral("--ending"),
                           QStringLiteral(".9"), QStringLiteral("--title-prefix"), QStringLiteral("【新】"),
                           QStringLiteral("--desc-remove-scripts")};

    // A dry run prints each operation with the number of items it touches (3) and a
    // before-to-after preview, but changes nothing.
    const Result dry = run(edit + QStringList{QStringLiteral("--dry-run")});
    QCOMPARE(dry.exitCode, 0);
    QVERIFY2(dry.out.contains(QStringLiteral("标题 前缀 “【新】”\t3\n")), qPrintable(dry.out));
    QVERIFY(dry.out.contains(QStringLiteral(" → 【新】")));
    QCOMPARE(exported(QStringLiteral("dry.csv")), original);

    const Result done = run(edit);
    QCOMPARE(done.exitCode, 0);
    QVERIFY2(done.out.contains(QStringLiteral("改动的商品\t3/3")), qPrintable(done.out));
    // The real edit is journalled as edit 1.
    QVERIFY2(done.out.contains(QStringLiteral("编辑编号\t1\n")), qPrintable(done.out));
    const QString edited = exported(QStringLiteral("edited.csv"));
    // The prefix follows the opening quote of each of the 3 quoted titles.
    QCOMPARE(edited.count(QStringLiteral("\"【新】")), 3);
    const Result history = run({QStringLiteral("--home"), h, QStringLiteral("edits")});
    QCOMPARE(history.exitCode, 0);
    // The journal holds one entry, naming category 1.
    QCOMPARE(history.out.count(QLatin1Char('\n')), 1);
    QVERIFY2(history.out.startsWith(QStringLiteral("1\t")) && history.out.contains(QStringLiteral("\t分类 1\t")),
             qPrintable(history.out));

    // With no number, undo-edit reverts the latest edit; a second undo exits 1 because the journal
    // is empty.
    const Result undo = run({QStringLiteral("--home"), h, QStringLiteral("undo-edit")});
    QCOMPARE(undo.exitCode, 0);
    QVERIFY(undo.out.contains(QStringLiteral("【新】")));
    QCOMPARE(exported(QStringLiteral("undone.csv")), original);
    QCOMPARE(run({QStringLiteral("--home"), h, QStringLiteral("undo-edit")}).exitCode, 1);
}

// One home, two catalogs: each keeps its own journal, so an edit or undo of one never touches
// the other's.
void TestCli::editJournalsOfTwoCatalogsStayApart()
{
    TempHome home;
    const QString h = home.path();
    // A second catalog file in the same home, reached by --db; its folder is made beforehand.
    const QString other = home.path(QStringLiteral("other/Data.db"));
    QVERIFY(QDir().mkpath(home.path(QStringLiteral("other"))));
    const QStringList inHome{QStringLiteral("--home"), h};
    const QStringList inOther{QStringLiteral("--home"), h, QStringLiteral("--db"), other};
    for (const QStringList &catalog : {inHome, inOther})
        QCOMPARE(run(catalog + QStringList{QStringLiteral("import"), example(QStringLiteral("taobao4/女装.csv"))}).exitCode, 0);
    const auto exported = [&](const QStringList &catalog, const QString &name) {
        const QString file = home.path(name);
        const Result r = run(catalog + QStringList{QStringLiteral("export"), QStringLiteral("1"), QStringLiteral("--to"),
                                                   QStringLiteral("tb4"), QStringLiteral("-o"), file,
                                                   QStringLiteral("--pictures"), QStringLiteral("none")});
        return r.exitCode == 0 ? shopText(file) : QString();
    };
    const QString original = exported(inHome, QStringLiteral("a.csv"));
    QVERIFY(!original.isEmpty());
    // Replaces "<" with "< " in descriptions, so every description with markup changes.
    const QStringList footer{QStringLiteral("edit"), QStringLiteral("1"), QStringLiteral("--desc-replace"),
                             QStringLiteral("<"), QStringLiteral("< ")};
    QCOMPARE(run(inHome + footer).exitCode, 0);
    QCOMPARE(run(inOther + footer).exitCode, 0);
    const QString otherEdited = exported(inOther, QStringLiteral("b.csv"));
    QVERIFY(otherEdited != original);

    const Result undone = run(inHome + QStringList{QStringLiteral("undo-edit")});
    QVERIFY2(undone.exitCode == 0, qPrintable(undone.err));
    // Undoing in the home restores its export and leaves the other catalog's edit in place.
    QCOMPARE(exported(inHome, QStringLiteral("c.csv")), original);
    QCOMPARE(exported(inOther, QStringLiteral("d.csv")), otherEdited);
    // The home's journal is now empty while the other still holds its one entry.
    QCOMPARE(run(inHome + QStringList{QStringLiteral("edits")}).out, QString());
    QCOMPARE(run(inOther + QStringList{QStringLiteral("edits")}).out.count(QLatin1Char('\n')), 1);
    const Result refused = run(inHome + QStringList{QStringLiteral("undo-edit")});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(!refused.err.isEmpty());
    // The other catalog's edit is undone by its number.
    QCOMPARE(run(inOther + QStringList{QStringLiteral("undo-edit"), QStringLiteral("1")}).exitCode, 0);
    QCOMPARE(exported(inOther, QStringLiteral("e.csv")), original);
}

void TestCli::editKeepsSkusAndShowPrintsThem()
{
    TempHome home;
    const QString h = home.path();
    QCOMPARE(run({QStringLiteral("--home"), h, QStringLiteral("import"), example(QStringLiteral("taobao5_2016/童鞋.csv"))})
                 .exitCode,
             0);
    {
        CatalogConnection dm;
        QVERIFY(openCatalog(dm, home));
        // Writes SKU data straight into item 1 with bound values, so the edit below has SKUs to
        // change.
        dm.exec(QStringLiteral("update BabyData set 销售属性组合=?, 宝贝属性=?, 销售属性别名=? where bID=1"),
                {QStringLiteral("100.00:10::1627207:-1001;20509:28381;100.00:20::1627207:-1002;20509:28381;"),
                 QStringLiteral("20000:3275069;1627207:-1001;1627207:-1002;20509:28381;"),
                 QStringLiteral("20509:28381:S;1627207:-1001:红;")});
    }
    const auto exported = [&](const QString &name, const QString &layout) {
        const QString file = home.path(name);
        const Result r = run({QStringLiteral("--home"), h, QStringLiteral("export"), QStringLiteral("1"),
                              QStringLiteral("--to"), layout, QStringLiteral("-o"), file,
                              QStringLiteral("--pictures"), QStringLiteral("none")});
        // Returns stderr on failure, so a mismatch shows why the export failed.
        return r.exitCode == 0 ? shopText(file) : r.err;
    };
    const QString original = exported(QStringLiteral("before.csv"), QStringLiteral("tb5"));
    const Result done = run({QStringLiteral("--home"), h, QStringLiteral("edit"), QStringLiteral("1"),
                             QStringLiteral("--price"), QStringLiteral("*1.1"), QStringLiteral("--quantity"),
                             QStringLiteral("=50")});
    QCOMPARE(done.exitCode, 0);
    // The item's line: the fields up to its first quoted line break, under the English names.
    const QStringList lines = exported(QStringLiteral("after.csv"), QStringLiteral("tb5")).split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 3);
    const QStringList names = lines[1].split(QLatin1Char('\t'));
    const QStringList fields = lines[3].split(QLatin1Char('\t'));
    // Looks a column up by name; an unknown name gives index -1, and value() then returns an empty
    // string.
    const auto field = [&](const char *name) { return fields.value(int(names.indexOf(QLatin1String(name)))); };
    QCOMPARE(field("title"), QStringLiteral("\"儿童学步鞋\""));
    QCOMPARE(field("skuProps"), QStringLiteral("\"110:50::1627207:-1001;20509:28381;110:50::1627207:-1002;20509:28381;\""));
    QCOMPARE(field("price"), QStringLiteral("110"));
    QCOMPARE(field("num"), QStringLiteral("100"));

    const Result shown = run({QStringLiteral("--home"), h, QStringLiteral("show"), QStringLiteral("1")});
    QCOMPARE(shown.exitCode, 0);
    QVERIFY2(shown.out.contains(QStringLiteral("颜色分类 (1627207) [规格]: 红 (-1001), -1002\n")), qPrintable(shown.out));
    QVERIFY2(shown.out.contains(QStringLiteral("  颜色分类:红 尺码:S\t110\t50\t\n")), qPrintable(shown.out));
    // Showing an item that does not exist exits 1.
    QCOMPARE(run({QStringLiteral("--home"), h, QStringLiteral("show"), QStringLiteral("99")}).exitCode, 1);

    const Result paipai = run({QStringLiteral("--home"), h, QStringLiteral("export"), QStringLiteral("1"),
                               QStringLiteral("--to"), QStringLiteral("paipai"), QStringLiteral("-o"),
                               home.path(QStringLiteral("pp.csv")), QStringLiteral("--pictures"), QStringLiteral("none")});
    QCOMPARE(paipai.exitCode, 0);
    // The paipai layout keeps no SKUs, so the export warns about the one item that has them.
    QVERIFY2(paipai.err.contains(QStringLiteral("1个宝贝有多个规格（SKU），拍拍格式只导出了商品的价格和总数量")), qPrintable(paipai.err));

    QCOMPARE(run({QStringLiteral("--home"), h, QStringLiteral("undo-edit")}).exitCode, 0);
    // Undoing the edit restores the export taken after the direct SQL change and before the edit.
    QCOMPARE(exported(QStringLiteral("undone.csv"), QStringLiteral("tb5")), original);
}

void TestCli::editUsageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString e = QStringLiteral("edit");
    QTest::newRow("no category") << QStringList{e, QStringLiteral("--price"), QStringLiteral("+1")}
                                 << QStringLiteral("分类编号");
    QTest::newRow("category not a number") << QStringList{e, QStringLiteral("1,x"), QStringLiteral("--price"), QStringLiteral("+1")}
                                           << QStringLiteral("编号无效：x");
    QTest::newRow("no operation") << QStringList{e, QStringLiteral("1")} << QStringLiteral("没有编辑操作");
    QTest::newRow("bad expression") << QStringList{e, QStringLiteral("1"), QStringLiteral("--price"),
                                                   QStringLiteral("%2")}
                                    << QStringLiteral("--price %2");
    QTest::newRow("missing second value") << QStringList{e, QStringLiteral("1"), QStringLiteral("--title-replace"),
                                                         QStringLiteral("a")}
                                          << QStringLiteral("缺少参数");
    QTest::newRow("malformed list") << QStringList{e, QStringLiteral("1"), QStringLiteral("--desc-replace-list"),
                                                   QStringLiteral("LIST")}
                                    << QStringLiteral("第 2 行");
}

void TestCli::editUsageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    TempHome home;
    // The second line has no tab, which gives the line-2 error. LIST is replaced with this real
    // path because the data function cannot know the temporary home.
    QVERIFY(TestFiles::write(home.path(QStringLiteral("list.txt")), "a\tb\r\nno tab\r\n"));
    args.replaceInStrings(QStringLiteral("LIST"), home.path(QStringLiteral("list.txt")));
    const Result r = run(QStringList{QStringLiteral("--home"), home.path()} + args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// Every file below a folder, by relative path, with its bytes.
static QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative paths, so exports under different folders can be compared.
        files.insert(QDir(folder).relativeFilePath(path), TestFiles::read(path));
    }
    return files;
}

// An export with the generated description file names taken out: two imports of one file name
// their description files differently, whatever the engine.
static QStringList withoutGeneratedNames(const QMap<QString, QByteArray> &files)
{
    // Matches a braced 36-character hex-and-dash run, which is replaced by {name} in the CSV text.
    static const QRegularExpression generated(QStringLiteral("\\{[0-9A-Fa-f-]{36}\\}"));
    QStringList parts; // the other files by content: their names are the generated ones
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (it.key() != QLatin1String("shop.csv"))
            parts << QString::fromLatin1(it.value().toBase64());
    parts.sort();
    const QByteArray csv = files.value(QStringLiteral("shop.csv"));
    // The byte-order mark is kept as the first character; both sides keep it, so the comparison is
    // unaffected.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(csv.constData()), csv.size() / 2);
    parts.prepend(text.replace(generated, QStringLiteral("{name}")));
    return parts;
}

void TestCli::serverCatalogExportsWhatAFileCatalogDoes()
{
    if (!TestEngine::serverRun())
        QSKIP("a server catalog shared by two homes: the _pg run checks it");
    TempHome first, second, fileHome;
    // One database, passed explicitly by --db with onTestEngine false. The first and second homes
    // share it, while fileHome uses its own Data.db.
    const QString db = serverSourceOf({QStringLiteral("--home"), first.path()});
    const QStringList sources = {QStringLiteral("taobao4/女装.csv"), QStringLiteral("taobao5/男鞋.csv"),
                                 QStringLiteral("paipai/数码.csv")};
    for (const QString &source : sources) {
        const QStringList importArgs = {QStringLiteral("import"), example(source), QStringLiteral("--pictures"),
                                        example(source.chopped(4))};
        const Result server = run(QStringList{QStringLiteral("--home"), first.path(), QStringLiteral("--db"), db}
                                  + importArgs, false);
        QVERIFY2(server.exitCode == 0, qPrintable(server.err));
        const Result file = run(QStringList{QStringLiteral("--home"), fileHome.path()} + importArgs, false);
        QVERIFY2(file.exitCode == 0, qPrintable(file.err));
        QCOMPARE(server.out, file.out); // the same category numbers
    }
    for (int category = 1; category <= sources.size(); ++category) {
        for (const QString &layout : {QStringLiteral("tb4"), QStringLiteral("tb5"), QStringLiteral("paipai")}) {
            const QString name = QStringLiteral("%1-%2").arg(category).arg(layout);
            const QStringList exportArgs = {QStringLiteral("export"), QString::number(category), QStringLiteral("--to"),
                                            layout, QStringLiteral("-o")};
            const auto exportFrom = [&](const TempHome &home, bool server) {
                // Each category and layout gets its own folder, so files from different exports
                // never mix.
                const QString out = home.path(QStringLiteral("out/") + name + QStringLiteral("/shop.csv"));
                QStringList args{QStringLiteral("--home"), home.path()};
                if (server)
                    args << QStringLiteral("--db") << db;
                const Result r = run(args + exportArgs + QStringList{out}, false);
                if (r.exitCode != 0)
                    qWarning("%s", qPrintable(r.err));
                return filesBelow(QFileInfo(out).absolutePath());
            };
            const QMap<QString, QByteArray> fromFile = exportFrom(fileHome, false);
            QVERIFY(fromFile.contains(QStringLiteral("shop.csv")));
            const QMap<QString, QByteArray> fromServer = exportFrom(first, true);
            QCOMPARE(withoutGeneratedNames(fromServer), withoutGeneratedNames(fromFile));
            // another computer, with a home of its own, needs nothing but the connection
            QCOMPARE(withoutGeneratedNames(exportFrom(second, true)), withoutGeneratedNames(fromFile));
        }
    }
}

// A catalog copied to a file and from there into another catalog (on the server in the _pg run)
// exports the same files in every layout, descriptions and pictures included; a catalog that
// already holds categories is never copied into.
void TestCli::copyStoreMovesTheWholeCatalog()
{
    // source works on the test engine; file receives a copy as a Data.db; back copies from that
    // file into its own catalog, a server database on the _pg run.
    TempHome source, file, back;
    const QStringList examples = {QStringLiteral("taobao4/女装.csv"), QStringLiteral("taobao5/男鞋.csv"),
                                  QStringLiteral("paipai/数码.csv")};
    for (const QString &name : examples)
        QCOMPARE(run({QStringLiteral("--home"), source.path(), QStringLiteral("import"), example(name),
                      QStringLiteral("--pictures"), example(name.chopped(4))}).exitCode, 0);
    const QString fileCatalog = file.path(QStringLiteral("Data.db"));
    Result r = run({QStringLiteral("--home"), source.path(), QStringLiteral("copy-store"), QStringLiteral("--to"), fileCatalog});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The totals of the three examples together.
    QCOMPARE(r.out.trimmed(), QStringLiteral("已复制 3 个分类、14 行商品数据、7 个描述文件、13 张图片"));
    r = run({QStringLiteral("--home"), back.path(), QStringLiteral("copy-store"), QStringLiteral("--from"), fileCatalog});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    // onTestEngine false for the file home, so it reads the copied Data.db even on the server run.
    const auto exported = [](const TempHome &home, bool onTestEngine, int category, const QString &layout) {
        const QString out = home.path(QStringLiteral("out-%1-%2/shop.csv").arg(category).arg(layout));
        const Result e = run({QStringLiteral("--home"), home.path(), QStringLiteral("export"), QString::number(category),
                              QStringLiteral("--to"), layout, QStringLiteral("--pictures"), QStringLiteral("same"),
                              QStringLiteral("-o"), out},
                             onTestEngine);
        return e.exitCode == 0 ? filesBelow(QFileInfo(out).absolutePath()) : QMap<QString, QByteArray>();
    };
    int mediaFiles = 0;
    for (int category = 1; category <= examples.size(); ++category) {
        for (const QString &layout : {QStringLiteral("tb4"), QStringLiteral("tb5"), QStringLiteral("paipai")}) {
            const QMap<QString, QByteArray> original = exported(source, true, category, layout);
            QVERIFY(original.contains(QStringLiteral("shop.csv")));
            // Everything but shop.csv counts as media; over nine exports the sum must exceed 30.
            mediaFiles += original.size() - 1;
            QCOMPARE(exported(file, false, category, layout), original);
            QCOMPARE(exported(back, true, category, layout), original);
        }
    }
    QVERIFY2(mediaFiles > 30, qPrintable(QString::number(mediaFiles))); // pictures and description files went with the rows

    // into a catalog that holds categories: refused, nothing changed (opening a catalog file passes
    // it through its write-ahead log and back, which counts a change in the file's header: bytes
    // 24-27 and 92-95; the pages are what must stay)
    const auto pages = [](QByteArray file) {
        if (file.size() >= 96) {
            file.replace(24, 4, QByteArray(4, '\0'));
            file.replace(92, 4, QByteArray(4, '\0'));
        }
        return file;
    };
    const QByteArray before = TestFiles::read(fileCatalog);
    r = run({QStringLiteral("--home"), source.path(), QStringLiteral("copy-store"), QStringLiteral("--to"), fileCatalog});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains(QStringLiteral("只能复制到空的数据库中")));
    QCOMPARE(pages(TestFiles::read(fileCatalog)), pages(before));
}

// A server catalog set up while clients kept descriptions and pictures in their homes gets them
// from such a home; a file catalog has nothing to upload.
void TestCli::uploadMediaFillsAServerCatalogFromAHome()
{
    TempHome client;
    if (!TestEngine::serverRun()) {
        // On a file catalog upload-media is a usage error.
        QCOMPARE(run({QStringLiteral("--home"), client.path(), QStringLiteral("upload-media")}).exitCode, 2);
        return;
    }
    TempHome file;
    // The file home's import and copy-store run with onTestEngine false, so the source side stays
    // a file and the target is the client's server database.
    QCOMPARE(run({QStringLiteral("--home"), file.path(), QStringLiteral("import"), example(QStringLiteral("taobao4/女装.csv")),
                  QStringLiteral("--pictures"), example(QStringLiteral("taobao4/女装"))}, false).exitCode, 0);
    QCOMPARE(run({QStringLiteral("--home"), file.path(), QStringLiteral("copy-store"), QStringLiteral("--to"),
                  serverSourceOf({QStringLiteral("--home"), client.path()})}, false).exitCode, 0);
    {
        CatalogConnection dm;
        QVERIFY(openCatalog(dm, client));
        // Emptying both media tables leaves the home folders as the only copy.
        dm.exec(QStringLiteral("DELETE FROM MediaDescriptions"));
        dm.exec(QStringLiteral("DELETE FROM MediaPictures"));
    }
    for (const QString &folder : {QStringLiteral("desc"), QStringLiteral("images")}) {
        QDir().mkpath(client.path(folder));
        for (const QString &name : QDir(file.path(folder)).entryList(QDir::Files))
            QVERIFY(QFile::copy(file.path(folder + QLatin1Char('/') + name), client.path(folder + QLatin1Char('/') + name)));
    }
    const Result r = run({QStringLiteral("--home"), client.path(), QStringLiteral("upload-media")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Three descriptions and six pictures go up; a second run finds them present and uploads none.
    QCOMPARE(r.out.trimmed(), QStringLiteral("已上传 3 个描述文件、6 张图片"));
    QCOMPARE(storedNames(client, MediaKind::Picture), QDir(file.path(QStringLiteral("images"))).entryList(QDir::Files));
    QCOMPARE(run({QStringLiteral("--home"), client.path(), QStringLiteral("upload-media")}).out.trimmed(),
             QStringLiteral("已上传 0 个描述文件、0 张图片"));
}

void TestCli::findPrintsMatchingItems()
{
    TempHome home;
    // Two imports give categories 1 and 2, with the first file's 3 items numbered before the
    // shoes.
    for (const char *file : {"taobao4/女装.csv", "taobao5/男鞋.csv"})
        QCOMPARE(run({QStringLiteral("--home"), home.path(), QStringLiteral("import"), example(QString::fromUtf8(file))})
                     .exitCode,
                 0);
    const auto find = [&](const QStringList &args) {
        return run(QStringList{QStringLiteral("--home"), home.path(), QStringLiteral("find")} + args);
    };
    Result r = find({QStringLiteral("修身")}); // a two-character word of a title
    QCOMPARE(r.exitCode, 0);
    // Each hit prints item number, category name and title.
    QCOMPARE(r.out, QStringLiteral("1\t女装\t春季新款“修身”连衣裙\n"));
    r = find({QStringLiteral("nx-001-39")}); // the outer id of a SKU
    // The SKU hit is item 4, the first item after the 3 of the first file.
    QCOMPARE(r.out, QStringLiteral("4\t男鞋\t透气跑步鞋\n"));
    // Price between 80 and 130 and quantity at most 20; a bound left empty is open.
    r = find({QStringLiteral("QZ-00"), QStringLiteral("--price"), QStringLiteral("80:130"), QStringLiteral("--quantity"),
              QStringLiteral(":20")});
    QCOMPARE(r.out, QStringLiteral("1\t女装\t春季新款“修身”连衣裙\n2\t女装\t羊毛针织开衫\n"));
    // No match in category 1: exit 0, empty stdout and a note on stderr.
    r = find({QStringLiteral("鞋"), QStringLiteral("--category"), QStringLiteral("1")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QString());
    QVERIFY(r.err.contains(QStringLiteral("没有找到匹配的商品")));
    // Category 7 does not exist, which exits 1 rather than reporting no match.
    r = find({QStringLiteral("鞋"), QStringLiteral("--category"), QStringLiteral("7")});
    QCOMPARE(r.exitCode, 1);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
