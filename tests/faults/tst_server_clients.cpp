// Several clients of one server catalog, and the server's own faults: two rowshift-cli imports
// of the same big file side by side, an export and a tick beside an import into the category they
// read, an import whose connection the server ends (as a restart or a cut network does), and the
// connection failures rowshift-cli names. Only the server run means something here.

#include "fault_support.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include "import/single_import.h"
#include "store/grid_rows.h"
#include "store/item_queries.h"

#include "bench/shop_file_generator.h"

#include <QProcess>
#include <QtTest>

#include <thread>

namespace {

const QString kLost = QStringLiteral("与数据库服务器的连接已断开");

// Lines ended by CR LF in a UTF-16LE file.
qint64 crLfLines(const QString &path)
{
    return TestFiles::read(path).count(QByteArray("\r\0\n\0", 4));
}

QStringList serverArgs(const QString &home, const QString &catalog)
{
    return {QStringLiteral("--home"), home, QStringLiteral("--db"), catalog};
}

qint64 rowsOf(StoreAt &store, const QString &table, qint64 cID)
{
    return store.count(QStringLiteral("select count(*) from %1 where cID=?").arg(table), {cID});
}

bool importFile(StoreAt &store, const QString &file, qint64 &target, QString &error)
{
    SingleImportOptions options;
    options.filePath = file;
    options.formatCode = FormatTaobao4;
    return TakeOutcome(ImportOneFile(store.dm(), store.home(), options, nullptr, target), error);
}

} // namespace

class TestServerClients : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void twoImportsAtOnceKeepEveryRow();
    void exportAndTickBesideAnImport();
    void lostConnectionDuringImport_data();
    void lostConnectionDuringImport();
    void connectionFailuresOfTheCli_data();
    void connectionFailuresOfTheCli();

private:
    QTemporaryDir m_work;
    QString m_bigFile;
    qint64 m_bigRecords = 0;
    QString m_smallFile;
    qint64 m_smallRecords = 0;
};

void TestServerClients::initTestCase()
{
    SKIP_WITHOUT_TEST_ENGINE();
    if (!TestEngine::serverRun())
        QSKIP("several clients of one server catalog: the _pg run checks them");
    QVERIFY(m_work.isValid());
    m_bigFile = m_work.filePath(QStringLiteral("big.csv"));
    m_bigRecords = GenerateTaobao4File(m_bigFile, 20000, 2048, 0, QString()).records;
    m_smallFile = m_work.filePath(QStringLiteral("small.csv"));
    m_smallRecords = GenerateTaobao4File(m_smallFile, 2000, 256, 0, QString()).records;
}

// Two clients (two homes, as on two computers) import the 20,000-record file into the same new
// catalog at the same time: one of them makes the tables, and each run keeps every row, in a
// category of its own.
void TestServerClients::twoImportsAtOnceKeepEveryRow()
{
    TempHome first, second;
    const QString catalog = CatalogOf(first.path());
    QProcess a, b;
    a.start(CliPath(), serverArgs(first.path(), catalog) + QStringList{QStringLiteral("import"), m_bigFile});
    b.start(CliPath(), serverArgs(second.path(), catalog) + QStringList{QStringLiteral("import"), m_bigFile});
    QVERIFY(a.waitForStarted() && b.waitForStarted());
    ServerWatch watch(catalog);
    QVERIFY2(watch.isOpen(), qPrintable(watch.error()));
    const qsizetype writers = watch.backendsLocking(QStringLiteral("BabyData"), 120000, 2).size();
    QVERIFY(a.waitForFinished(300000) && b.waitForFinished(300000));
    QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
    QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());
    QVERIFY2(writers == 2, "both imports wrote at the same time");
    const qint64 idA = a.readAllStandardOutput().trimmed().toLongLong();
    const qint64 idB = b.readAllStandardOutput().trimmed().toLongLong();
    QVERIFY(idA > 0 && idB > 0 && idA != idB);

    StoreAt store(first.path());
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    for (const qint64 id : {idA, idB}) {
        QCOMPARE(rowsOf(store, QStringLiteral("BabyData"), id), m_bigRecords);
        QCOMPARE(rowsOf(store, QStringLiteral("BaseData"), id), m_bigRecords);
        QCOMPARE(store.value(QStringLiteral("select isVisible from Category where cID=?"), {id}).toInt(), -1);
    }
    QCOMPARE(store.count(QStringLiteral("select count(*) from Category")), 2);
    QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData")), 2 * m_bigRecords);
    QCOMPARE(StoreCheck::integrity(catalog), QStringLiteral("ok"));
    QCOMPARE(StoreCheck::conversionProblems(catalog), QString());
}

// While one client imports the big file into category A, another ticks A's items and exports A
// to 5.x (through the staging table): the tick does not wait for the import and touches only the
// rows it saw, and the export holds A's rows before the import or after it, never a part.
void TestServerClients::exportAndTickBesideAnImport()
{
    TempHome importer, other;
    const QString catalog = CatalogOf(importer.path());
    const CliResult small = RunCli(serverArgs(importer.path(), catalog)
                                   + QStringList{QStringLiteral("import"), m_smallFile});
    QVERIFY2(small.exitCode == 0, qPrintable(small.err));
    const QString target = small.out.trimmed();

    QProcess import;
    import.start(CliPath(), serverArgs(importer.path(), catalog)
                                + QStringList{QStringLiteral("import"), m_bigFile, QStringLiteral("--into"), target});
    QVERIFY(import.waitForStarted());
    ServerWatch watch(catalog);
    QVERIFY2(!watch.backendsLocking(QStringLiteral("BabyData"), 120000).isEmpty(), "the import began to write");

    StoreAt store(other.path(), catalog);
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    // The generic grid's tick of every row, as the desktop program does it: its own table by key,
    // the other views by link, in one unit of work.
    QVector<qint64> keys;
    for (const QVariant &bid : store.dm().column(QStringLiteral("select bID from BaseData where cID=?"), {target}))
        keys << bid.toLongLong();
    QCOMPARE(keys.size(), m_smallRecords);
    QString error;
    QVERIFY(store.dm().beginWork(&error));
    GridRows(store.dm(), QStringLiteral("BaseData"), QStringLiteral("bID")).writeTicks(QStringLiteral("选择"), keys, TickMode::Tick);
    QVERIFY_DONE(SetTickByLink(store.dm(), FormatGeneric, keys, TickMode::Tick));
    QVERIFY2(store.dm().commitWork(&error), qPrintable(error));
    QVERIFY2(import.state() == QProcess::Running, "the tick did not wait for the import");

    const QString during = other.path(QStringLiteral("during/shop.csv"));
    const QStringList exportArgs = {QStringLiteral("export"), target, QStringLiteral("--to"), QStringLiteral("tb5"),
                                    QStringLiteral("--pictures"), QStringLiteral("none"), QStringLiteral("-o")};
    const CliResult exported = RunCli(serverArgs(other.path(), catalog) + exportArgs + QStringList{during});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    const qint64 exportedRows = crLfLines(during) - 1;
    qInfo("the export beside the import wrote %lld rows", static_cast<long long>(exportedRows));
    QVERIFY2(exportedRows == m_smallRecords || exportedRows == m_smallRecords + m_bigRecords,
             "the export saw the category whole");

    QVERIFY(import.waitForFinished(300000));
    QVERIFY2(import.exitCode() == 0, import.readAllStandardError().constData());
    QCOMPARE(rowsOf(store, QStringLiteral("BaseData"), target.toLongLong()), m_smallRecords + m_bigRecords);
    // the items the tick saw are ticked in every view, the ones imported beside it are not
    for (const QString &table : {QStringLiteral("BaseData"), QStringLiteral("BabyData")})
        QCOMPARE(store.count(QStringLiteral("select count(*) from %1 where cID=? and 选择<>0").arg(table), {target}),
                 m_smallRecords);
    const QString after = other.path(QStringLiteral("after/shop.csv"));
    const CliResult again = RunCli(serverArgs(other.path(), catalog) + exportArgs + QStringList{after});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QCOMPARE(crLfLines(after) - 1, m_smallRecords + m_bigRecords);
    QCOMPARE(StoreCheck::integrity(catalog), QStringLiteral("ok"));
    QCOMPARE(StoreCheck::conversionProblems(catalog), QString());
}

// The server ends the importing client's connection while it stores the file's rows or while it
// converts them: the import fails at once with words that say so, the server rolls the run back,
// and the next import works, for the desktop program on the same (reconnected) store object.
void TestServerClients::lostConnectionDuringImport_data()
{
    QTest::addColumn<bool>("inProcess");
    QTest::addColumn<QString>("lockedTable");
    QTest::newRow("rowshift-cli, storing rows") << false << "BabyData";
    QTest::newRow("rowshift-cli, converting") << false << "BaseData";
    QTest::newRow("desktop store, storing rows") << true << "BabyData";
    QTest::newRow("desktop store, converting") << true << "BaseData";
}

void TestServerClients::lostConnectionDuringImport()
{
    QFETCH(bool, inProcess);
    QFETCH(QString, lockedTable);
    TempHome temp;
    const QString catalog = CatalogOf(temp.path());
    // Ends every connection that writes the table, from a connection of its own.
    const auto cutOff = [&catalog, &lockedTable] {
        ServerWatch watch(catalog);
        int ended = 0;
        for (const qint64 backend : watch.backendsLocking(lockedTable, 120000))
            ended += watch.terminate(backend) ? 1 : 0;
        return ended;
    };

    QString error;
    qint64 target = 0;
    StoreAt store(temp.path());
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    if (inProcess) {
        int ended = 0;
        std::thread watcher([&] { ended = cutOff(); });
        const bool ok = importFile(store, m_bigFile, target, error);
        watcher.join();
        QCOMPARE(ended, 1);
        QVERIFY(!ok);
        QCOMPARE(target, qint64(0));
    } else {
        QProcess cli;
        cli.start(CliPath(), serverArgs(temp.path(), catalog) + QStringList{QStringLiteral("import"), m_bigFile});
        QVERIFY(cli.waitForStarted());
        QCOMPARE(cutOff(), 1);
        const bool ended = cli.waitForFinished(60000);
        if (!ended)
            cli.kill();
        QVERIFY2(ended, "the client noticed the lost connection");
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), 1);
        error = QString::fromUtf8(cli.readAllStandardError());
    }
    QVERIFY2(error.contains(kLost), qPrintable(error));

    QCOMPARE(StoreCheck::integrity(catalog), QStringLiteral("ok"));
    for (const QString &table : {QStringLiteral("Category"), QStringLiteral("BabyData"), QStringLiteral("BaseData")})
        QCOMPARE(store.count(QStringLiteral("select count(*) from ") + table), 0);

    if (inProcess) {
        QVERIFY2(importFile(store, m_smallFile, target, error), qPrintable(error));
    } else {
        const CliResult again = RunCli(serverArgs(temp.path(), catalog)
                                       + QStringList{QStringLiteral("import"), m_smallFile}, 300000);
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        target = again.out.trimmed().toLongLong();
    }
    QCOMPARE(rowsOf(store, QStringLiteral("BaseData"), target), m_smallRecords);
    QCOMPARE(StoreCheck::conversionProblems(catalog), QString());
}

// What rowshift-cli --db says when the catalog cannot be used, and that it says no password.
// The test cluster trusts its Unix socket and asks for a password over TCP.
void TestServerClients::connectionFailuresOfTheCli_data()
{
    QTest::addColumn<QString>("change"); // fields appended to the test server's string
    QTest::addColumn<QString>("catalog"); // "fresh", "foreign" or "" (the change names the database)
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << "Host=127.0.0.1;Password=pw-Xq81z" << "" << 1 << "用户名或密码不正确（用户 rowshift）";
    QTest::newRow("unreachable host") << "Host=127.0.0.1;Port=1" << "" << 1 << "无法连接到数据库服务器 127.0.0.1（端口 1）";
    QTest::newRow("no such database") << "Database=rowshift_none" << "" << 1 << "服务器上没有数据库“rowshift_none”";
    QTest::newRow("unknown keys") << "Hots=x;Passwrd=pw-Xq81z" << "fresh" << 1 << "无法识别的项：Hots、Passwrd";
    QTest::newRow("another program's table") << "" << "foreign" << 1 << "“Category”不是本程序的表格";
    QTest::newRow("database without tables") << "" << "fresh" << 0 << "";
}

void TestServerClients::connectionFailuresOfTheCli()
{
    QFETCH(QString, change);
    QFETCH(QString, catalog);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    TempHome home;
    QString source = qEnvironmentVariable("ROWSHIFT_TEST_DB");
    QString error;
    if (!catalog.isEmpty()) {
        source = TestEngine::freshSource(home.home(), error);
        QVERIFY2(!source.isEmpty(), qPrintable(error));
    }
    if (catalog == QLatin1String("foreign")) {
        CatalogConnection other;
        QVERIFY_DONE(ConnectDatabase(other, source));
        other.exec(QStringLiteral("create table category(id integer, title text)"));
    }
    const QString given = change.isEmpty() ? source : source + QLatin1Char(';') + change;

    const CliResult r = RunCli({QStringLiteral("--home"), home.path(), QStringLiteral("--db"), given,
                                QStringLiteral("categories")});
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY2(!r.err.contains(kLost), "a connection that never opened is not a lost one");
    QVERIFY(!(r.out + r.err).contains(QStringLiteral("pw-Xq81z")));
    if (catalog.isEmpty())
        return;
    CatalogConnection dm;
    QVERIFY_DONE(ConnectDatabase(dm, source));
    const QStringList expected = ExpectedTables();
    const Outcome<QVector<bool>> found = FindTables(dm, expected);
    QVERIFY_DONE(found);
    const QVector<bool> &present = found.value();
    // A refused database gets no table of ours; an empty one gets all of them and takes an import.
    QCOMPARE(present.count(true), exitCode == 0 ? expected.size() : (catalog == QLatin1String("foreign") ? 1 : 0));
    if (exitCode == 0) {
        const CliResult imported = RunCli({QStringLiteral("--home"), home.path(), QStringLiteral("--db"), given,
                                           QStringLiteral("import"), m_smallFile});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    }
}

QTEST_GUILESS_MAIN(TestServerClients)
#include "tst_server_clients.moc"
