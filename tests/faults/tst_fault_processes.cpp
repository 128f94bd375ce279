// Faults from outside the process: another running copy holding the store's write lock, the
// database refusing rows, and the program killed (SIGKILL) in the middle of an import, an export
// and a batch edit. On a server catalog the killed client's transaction is the server's to undo.

#include "fault_support.h"
#include "import/shop_file_builder.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include "base/progress_sink.h"
#include "edit/batch_edit.h"
#include "export/category_export.h"
#include "import/file_step.h"
#include "import/single_import.h"
#include "store/category_store.h"

#include "bench/shop_file_generator.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

namespace {

const QString kExample = QStringLiteral(ROWSHIFT_EXAMPLES "/taobao4/女装.csv");
constexpr int kExampleRows = 3;

// The other copy: a process that holds a write transaction for a while.
class LockHolder
{
public:
    bool start(const QString &database, int holdMs, bool commit)
    {
        m_process.start(QStringLiteral(FAULT_LOCK_HOLDER),
                        {database, QString::number(holdMs), commit ? QStringLiteral("commit") : QStringLiteral("rollback")});
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            m_process.waitForReadyRead(100);
            m_out += m_process.readAllStandardOutput();
            if (m_out.contains("locked"))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    bool finish()
    {
        m_process.waitForFinished(60000);
        m_out += m_process.readAllStandardOutput();
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0 && m_out.contains("done");
    }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    QByteArray m_out;
};

qint64 holderRows(StoreAt &store)
{
    return store.count(QStringLiteral("select count(*) from Category where cName='lock holder'"));
}

bool importExample(StoreAt &store, QString &error, qint64 *target = nullptr)
{
    SingleImportOptions options;
    options.filePath = kExample;
    options.formatCode = FormatTaobao4;
    qint64 id = 0;
    const bool ok = TakeOutcome(ImportOneFile(store.dm(), store.home(), options, nullptr, id), error);
    if (target)
        *target = id;
    return ok;
}

// Waits until rowshift-cli importing into the home has gone as far as the stage. A catalog file
// shows nothing of the open transaction, so the description files tell: some while the file is
// read, all of them once the conversion follows. A server shows which tables the client locks.
bool waitForImportStage(const QString &home, const QString &stage, qint64 records)
{
    const bool converting = stage == QLatin1String("converting");
    if (TestEngine::serverRun()) {
        ServerWatch watch(CatalogOf(home));
        return watch.isOpen()
            && !watch.backendsLocking(converting ? QStringLiteral("BaseData") : QStringLiteral("BabyData"), 120000)
                    .isEmpty();
    }
    const QDir descriptions(Home(home).descDir());
    const qint64 wanted = converting ? records : records / 10;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 120000) {
        if (descriptions.entryList(QDir::Files).size() >= wanted)
            return true;
        QThread::msleep(5);
    }
    return false;
}

bool waitForFile(const QString &path, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (QFileInfo(path).size() > 0)
            return true;
        QThread::msleep(5);
    }
    return false;
}

// Lines ended by CR LF in a UTF-16LE file.
qint64 crLfLines(const QString &path)
{
    const QByteArray bytes = TestFiles::read(path);
    return bytes.count(QByteArray("\r\0\n\0", 4));
}

} // namespace

class TestFaultProcesses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void waitsForAnotherCopy_data();
    void waitsForAnotherCopy();
    void lockHeldTooLongFailsCleanly();
    void failedInsertLeavesNothing_data();
    void failedInsertLeavesNothing();
    void rowsBeforeARefusedOneStayInAnExistingCategory();

    void killedImport_data();
    void killedImport();
    void killedExport_data();
    void killedExport();
    void killedEditChangesNothing();

private:
    QTemporaryDir m_work;
    QString m_bigFile;
    qint64 m_bigRecords = 0;
};

void TestFaultProcesses::initTestCase()
{
    SKIP_WITHOUT_TEST_ENGINE();
    QVERIFY(m_work.isValid());
    m_bigFile = m_work.filePath(QStringLiteral("big.csv"));
    m_bigRecords = GenerateTaobao4File(m_bigFile, 20000, 2048, 0, QString()).records;
}

// An operation that needs the write lock while the other copy holds it waits for it, then works.
void TestFaultProcesses::waitsForAnotherCopy_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("commit");
    QTest::newRow("import, other copy commits") << "import" << true;
    QTest::newRow("import, other copy rolls back") << "import" << false;
    QTest::newRow("conversion after the file step") << "convert" << true;
    QTest::newRow("export to 5.x") << "export5" << true;
    QTest::newRow("export to paipai") << "exportPaipai" << true;
    QTest::newRow("batch edit") << "edit" << true;
}

void TestFaultProcesses::waitsForAnotherCopy()
{
    QFETCH(QString, operation);
    QFETCH(bool, commit);
    SKIP_ON_SERVER("another copy holding the write lock of a catalog file");
    TempHome temp;
    StoreAt store(temp.path(QStringLiteral("home")));
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    QString error;
    qint64 target = 0;
    if (operation == QLatin1String("convert")) {
        target = InsertCategory(store.dm(), QStringLiteral("女装"), kExample, 0, 1, false);
        FileStepOptions step;
        step.filePath = kExample;
        step.targetId = target;
        int format = FormatTaobao4;
        QVERIFY2(RunFileStep(store.dm(), store.home(), step, format, nullptr, error), qPrintable(error));
    } else if (operation.startsWith(QLatin1String("export")) || operation == QLatin1String("edit")) {
        QVERIFY2(importExample(store, error, &target), qPrintable(error));
    }

    LockHolder holder;
    QVERIFY2(holder.start(store.home().databasePath(), 1500, commit), qPrintable(holder.errors()));
    QElapsedTimer waited;
    waited.start();
    bool ok = false;
    if (operation == QLatin1String("import")) {
        ok = importExample(store, error, &target);
    } else if (operation == QLatin1String("convert")) {
        int format = FormatTaobao4;
        ok = FinishImportRun(store.dm(), target, format, error);
    } else if (operation == QLatin1String("edit")) {
        BatchEdit edit;
        edit.scope.categories = {target};
        EditOperation price;
        price.kind = EditOperation::Add;
        price.value = 1;
        edit.operations = {price};
        const EditReport report = ApplyBatchEdit(store.dm(), store.home(), edit, nullptr);
        ok = report.status == EditReport::Done && report.changedItems == kExampleRows;
        error = report.error;
    } else {
        ExportOptions options;
        options.format = operation == QLatin1String("export5") ? FormatTaobao5 : FormatPaipai;
        options.cID = target;
        options.file = temp.path(QStringLiteral("out/export.csv"));
        const ExportResult result = ExportSingleCategory(store.dm(), store.home(), options, nullptr, nullptr);
        ok = result.status == ExportResult::Succeeded;
        error = result.error;
    }
    const qint64 elapsed = waited.elapsed();
    QVERIFY(holder.finish());
    QVERIFY2(ok, qPrintable(error));
    QVERIFY2(elapsed >= 1000, "the operation waited for the lock");
    QCOMPARE(holderRows(store), commit ? 1 : 0);
    QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData where cID=?"), {target}), kExampleRows);
    QCOMPARE(StoreCheck::integrity(store.home().databasePath()), QStringLiteral("ok"));
    QCOMPARE(StoreCheck::conversionProblems(store.home().databasePath()), QString());
}

// Past the busy timeout the import gives up with the database's message, changes nothing, and
// works once the other copy is done.
void TestFaultProcesses::lockHeldTooLongFailsCleanly()
{
    SKIP_ON_SERVER("another copy holding the write lock of a catalog file");
    TempHome temp;
    StoreAt store(temp.path(QStringLiteral("home")));
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    const qint64 categoriesBefore = store.count(QStringLiteral("select count(*) from Category"));
    LockHolder holder;
    QVERIFY(holder.start(store.home().databasePath(), 12500, false));
    QElapsedTimer waited;
    waited.start();
    QString error;
    QVERIFY(!importExample(store, error));
    qInfo("gave up after %.1f s: %s", waited.elapsed() / 1000.0, qPrintable(error));
    QVERIFY(waited.elapsed() >= 9000);
    QVERIFY2(error.contains(QStringLiteral("locked")), qPrintable(error));
    QVERIFY(holder.finish());
    QCOMPARE(store.count(QStringLiteral("select count(*) from Category")), categoriesBefore);
    QCOMPARE(store.count(QStringLiteral("select count(*) from BabyData")), 0);
    QCOMPARE(StoreCheck::integrity(store.home().databasePath()), QStringLiteral("ok"));
    QVERIFY2(importExample(store, error), qPrintable(error));
    QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData")), kExampleRows);
}

namespace {

// A trigger that makes the database refuse every new row of the table, as any failing insert does.
// A Taobao 4.x file imported into the category existing (0: a category of its own, "旧分类").
bool importInto(StoreAt &store, const QString &file, qint64 existing, qint64 &target, QString &error)
{
    SingleImportOptions options;
    options.filePath = file;
    options.formatCode = FormatTaobao4;
    options.target.useExisting = existing != 0;
    options.target.existingId = existing;
    options.target.existingName = QStringLiteral("旧分类");
    return TakeOutcome(ImportOneFile(store.dm(), store.home(), options, nullptr, target), error);
}

// The table refuses every row, or with a title column only rows of that title.
void refuseRows(StoreAt &store, const QString &table, const QString &titleColumn = QString(), const QString &title = QString())
{
    const QString when = titleColumn.isEmpty() ? QString() : QStringLiteral(" WHEN (NEW.\"%1\" = '%2')").arg(titleColumn, title);
    if (!store.dm().onServer()) {
        store.dm().exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON %1%2 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused by test'); END").arg(table, when));
        return;
    }
    store.dm().exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_rows() RETURNS trigger LANGUAGE plpgsql "
                                   "AS $$BEGIN RAISE EXCEPTION 'refused by test'; END$$"));
    store.dm().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 FOR EACH ROW%2 EXECUTE FUNCTION refuse_rows()")
                        .arg(table, when));
}

void acceptRows(StoreAt &store, const QString &table)
{
    store.dm().exec(store.dm().onServer() ? QStringLiteral("DROP TRIGGER refuse ON ") + table
                                          : QStringLiteral("DROP TRIGGER refuse"));
}

} // namespace

// The database refuses the native rows of the file, or the generic rows of the conversion: the
// import into a category of its own leaves nothing, neither the category nor a row; one into an
// existing category keeps the native rows stored before the failure, unconverted, and the next
// import converts them with its own. The same import succeeds once the store takes the rows.
void TestFaultProcesses::failedInsertLeavesNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("intoExisting");
    QTest::newRow("native rows") << "BabyData" << false;
    QTest::newRow("generic rows") << "BaseData" << false;
    QTest::newRow("native rows, existing category") << "BabyData" << true;
    QTest::newRow("generic rows, existing category") << "BaseData" << true;
}

void TestFaultProcesses::failedInsertLeavesNothing()
{
    QFETCH(QString, table);
    QFETCH(bool, intoExisting);
    TempHome temp;
    StoreAt store(temp.path(QStringLiteral("home")));
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    const qint64 existing = intoExisting ? InsertCategory(store.dm(), QStringLiteral("旧分类"), QString(), 0, 1, true) : 0;
    refuseRows(store, table);
    QString error;
    qint64 target = 0;
    QVERIFY(!importInto(store, kExample, existing, target, error));
    QVERIFY2(error.contains(QStringLiteral("refused by test")), qPrintable(error));
    QCOMPARE(target, existing);
    const qint64 kept = intoExisting && table == QLatin1String("BaseData") ? kExampleRows : 0;
    QCOMPARE(store.count(QStringLiteral("select count(*) from Category")), intoExisting ? 1 : 0);
    QCOMPARE(store.count(QStringLiteral("select count(*) from BabyData")), kept);
    QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData")), 0);
    QCOMPARE(StoreCheck::conversionProblems(store.source()), QString());

    acceptRows(store, table);
    QVERIFY2(importInto(store, kExample, existing, target, error), qPrintable(error));
    QCOMPARE(store.value(QStringLiteral("select isVisible from Category where cID=?"), {target}).toInt(), -1);
    QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData where cID=?"), {target}), kept + kExampleRows);
    QCOMPARE(StoreCheck::conversionProblems(store.source()), QString());
}

// A row refused in the middle of a longer file into an existing category: the rows stored before
// it stay (unconverted) on both engines, although the server ends a transaction at a refused statement.
void TestFaultProcesses::rowsBeforeARefusedOneStayInAnExistingCategory()
{
    TempHome temp;
    StoreAt store(temp.path(QStringLiteral("home")));
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    ShopFileBuilder file(ShopFileBuilder::Taobao4);
    for (int i = 1; i <= 400; ++i)
        file.row({{QStringLiteral("宝贝名称"), QStringLiteral("\"item %1\"").arg(i == 250 ? QStringLiteral("stop") : QString::number(i))}});
    const QString path = temp.path(QStringLiteral("long.csv"));
    QVERIFY(file.write(path));
    const qint64 existing = InsertCategory(store.dm(), QStringLiteral("旧分类"), QString(), 0, 1, true);
    refuseRows(store, QStringLiteral("BabyData"), QStringLiteral("宝贝名称"), QStringLiteral("item stop"));
    QString error;
    qint64 target = 0;
    QVERIFY(!importInto(store, path, existing, target, error));
    QVERIFY2(error.contains(QStringLiteral("refused by test")), qPrintable(error));
    const qint64 kept = store.count(QStringLiteral("select count(*) from BabyData where cID=?"), {existing});
    QVERIFY2(kept >= 200 && kept < 250, qPrintable(QString::number(kept))); // whole batches before the refused row
    QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData")), 0);
}

// rowshift-cli is killed while it reads the file or while it converts the rows. The store opens,
// passes its integrity check, holds the run all or nothing, and the same import then succeeds.
void TestFaultProcesses::killedImport_data()
{
    QTest::addColumn<QString>("stage");
    QTest::newRow("while reading") << "reading";
    QTest::newRow("while converting") << "converting";
}

void TestFaultProcesses::killedImport()
{
    QFETCH(QString, stage);
    TempHome temp;
    const QString home = temp.path(QStringLiteral("home"));
    const QString catalog = CatalogOf(home);
    QProcess cli;
    cli.start(CliPath(), CliStoreArgs(home) + QStringList{QStringLiteral("import"), m_bigFile});
    QVERIFY(cli.waitForStarted());
    const bool reached = waitForImportStage(home, stage, m_bigRecords);
    if (reached && stage == QLatin1String("reading"))
        QThread::msleep(300);
    cli.kill();
    cli.waitForFinished();
    QVERIFY2(reached, "the import got that far before it was killed");
    // On a fast run the short conversion may end before the kill lands: then nothing was cut.
    if (cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0)
        QSKIP("the import finished before it could be killed");
    QCOMPARE(cli.exitStatus(), QProcess::CrashExit);

    QCOMPARE(StoreCheck::integrity(catalog), QStringLiteral("ok"));
    QCOMPARE(StoreCheck::conversionProblems(catalog), QString());
    StoreAt store(home);
    QVERIFY2(store.isOpen(), qPrintable(store.error()));
    const qint64 categories = store.count(QStringLiteral("select count(*) from Category"));
    const qint64 native = store.count(QStringLiteral("select count(*) from BabyData"));
    const qint64 generic = store.count(QStringLiteral("select count(*) from BaseData"));
    qInfo("killed %s: %lld categories, %lld native rows, %lld generic rows", qPrintable(stage),
          static_cast<long long>(categories), static_cast<long long>(native), static_cast<long long>(generic));
    // The import was one transaction: the killed run left nothing, not even its category, or, when
    // the kill landed after its commit on the way out (a slow machine), all of it.
    const bool nothing = categories == 0 && native == 0 && generic == 0;
    const bool whole = categories == 1 && native == m_bigRecords && generic == m_bigRecords;
    QVERIFY2(nothing || whole, "the killed import left part of its run");

    const CliResult again = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("import"), m_bigFile}, 300000);
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    const qint64 target = again.out.trimmed().toLongLong();
    QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData where cID=?"), {target}), m_bigRecords);
    QCOMPARE(store.value(QStringLiteral("select isVisible from Category where cID=?"), {target}).toInt(), -1);
    QCOMPARE(StoreCheck::conversionProblems(catalog), QString());
}

// rowshift-cli is killed while it writes an export; the staging and converted rows of the
// export vanish with its transaction, and the export then succeeds.
void TestFaultProcesses::killedExport_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("native");
    QTest::newRow("taobao 5.x") << "tb5" << "BabyData";
    QTest::newRow("paipai") << "paipai" << "PPData";
}

void TestFaultProcesses::killedExport()
{
    QFETCH(QString, to);
    QFETCH(QString, native);
    TempHome temp;
    const QString home = temp.path(QStringLiteral("home"));
    const QString database = CatalogOf(home);
    const CliResult imported = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("import"), m_bigFile}, 300000);
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    const QString target = imported.out.trimmed();
    qint64 nativeBefore = 0;
    {
        StoreAt store(home);
        nativeBefore = store.count(QStringLiteral("select count(*) from ") + native);
    }

    const QString out = temp.path(QStringLiteral("out/items.csv"));
    const QStringList exportArgs = CliStoreArgs(home)
        + QStringList{QStringLiteral("export"), target, QStringLiteral("--to"), to, QStringLiteral("-o"), out,
                      QStringLiteral("--existing"), QStringLiteral("overwrite")};
    QProcess cli;
    cli.start(CliPath(), exportArgs);
    QVERIFY(cli.waitForStarted());
    const bool writing = waitForFile(out, 120000);
    QThread::msleep(100);
    cli.kill();
    cli.waitForFinished();
    QVERIFY2(writing, "the export began to write before it was killed");
    QCOMPARE(cli.exitStatus(), QProcess::CrashExit);

    QCOMPARE(StoreCheck::integrity(database), QStringLiteral("ok"));
    QCOMPARE(StoreCheck::conversionProblems(database), QString());
    {
        StoreAt store(home);
        QCOMPARE(store.count(QStringLiteral("select count(*) from ") + native), nativeBefore);
        QCOMPARE(store.count(QStringLiteral("select count(*) from BaseData")), m_bigRecords);
    }
    const CliResult again = RunCli(exportArgs, 300000);
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QCOMPARE(crLfLines(out), m_bigRecords + 1); // the records and the (last) header line
    QCOMPARE(StoreCheck::conversionProblems(database), QString());
}

namespace {

// The description files of a home with their bytes, and the sum of the generic prices.
QByteArray editedState(const QString &home)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    QDirIterator it(home + QStringLiteral("/desc"), QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString &file : files) {
        hash.addData(file.toUtf8());
        hash.addData(TestFiles::read(file));
    }
    StoreAt store(home);
    const QVariant prices = store.dm().scalar(QStringLiteral("select sum(商品价格) from BaseData"));
    return hash.result().toHex() + ' ' + prices.toString().toUtf8();
}

} // namespace

// rowshift-cli is killed while a batch edit rewrites description files; the next run that needs
// the write lock puts every file back, and the rows were never committed.
void TestFaultProcesses::killedEditChangesNothing()
{
    TempHome temp;
    const QString home = temp.path(QStringLiteral("home"));
    const CliResult imported = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("import"), m_bigFile}, 300000);
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    const QByteArray before = editedState(home);

    QProcess cli;
    cli.start(CliPath(), CliStoreArgs(home)
                             + QStringList{QStringLiteral("edit"), imported.out.trimmed(), QStringLiteral("--price"),
                                           QStringLiteral("*2"), QStringLiteral("--desc-replace"),
                                           QStringLiteral("纯棉面料"), QStringLiteral("亚麻面料")});
    QVERIFY(cli.waitForStarted());
    QString pack;
    QElapsedTimer timer;
    timer.start();
    while (pack.isEmpty() && timer.elapsed() < 120000) {
        QDirIterator it(home + QStringLiteral("/edit-undo"), {QStringLiteral("descriptions.pack")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (it.hasNext() && QFileInfo(it.next()).size() > 0)
            pack = it.filePath();
        else
            QThread::msleep(5);
    }
    QThread::msleep(50);
    cli.kill();
    cli.waitForFinished();
    QVERIFY2(!pack.isEmpty(), "the edit began to rewrite descriptions before it was killed");
    QCOMPARE(cli.exitStatus(), QProcess::CrashExit);
    // A catalog file's description files are rewritten ahead of the rows' commit and put back from
    // the pack; a server catalog's descriptions are rows of the edit's own transaction.
    if (!TestEngine::serverRun())
        QVERIFY(editedState(home) != before);

    const CliResult undo = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("undo-edit")});
    QCOMPARE(undo.exitCode, 1); // there is no completed edit to undo
    QCOMPARE(editedState(home), before);
    QCOMPARE(QDir(home + QStringLiteral("/edit-undo")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(StoreCheck::integrity(CatalogOf(home)), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TestFaultProcesses)
#include "tst_fault_processes.moc"
