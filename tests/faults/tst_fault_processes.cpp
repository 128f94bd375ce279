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
    void concurrentEditsLandWhole();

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
        FormatCode format = FormatTaobao4;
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
        FormatCode format = FormatTaobao4;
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

// What a reader of the catalog sees of a category: its Taobao 4.x export, descriptions inline.
QString exportedText(const QString &home, const QString &cID, const QString &file)
{
    const CliResult r = RunCli(CliStoreArgs(home)
                                   + QStringList{QStringLiteral("export"), cID, QStringLiteral("--to"), QStringLiteral("tb4"),
                                                 QStringLiteral("-o"), file, QStringLiteral("--pictures"),
                                                 QStringLiteral("none"), QStringLiteral("--existing"),
                                                 QStringLiteral("overwrite")},
                               300000);
    if (r.exitCode != 0)
        return QStringLiteral("export failed: ") + r.err;
    const QByteArray bytes = TestFiles::read(file);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
}

// Waits until the edit in another process writes its new descriptions: new files in a catalog
// file's store, a lock on the media table on a server.
bool waitForNewDescriptions(const QString &home, qint64 before)
{
    if (TestEngine::serverRun()) {
        ServerWatch watch(CatalogOf(home));
        return watch.isOpen() && !watch.backendsLocking(QStringLiteral("MediaDescriptions"), 120000).isEmpty();
    }
    const QDir descriptions(Home(home).descDir());
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 120000) {
        if (descriptions.entryList(QDir::Files).size() > before + 100)
            return true;
        QThread::msleep(5);
    }
    return false;
}

QStringList editArgs(const QString &home, const QString &cID, const QStringList &rules)
{
    return CliStoreArgs(home) + QStringList{QStringLiteral("edit"), cID} + rules;
}

} // namespace

// rowshift-cli is killed while a batch edit writes its new descriptions: every reader still
// sees the old ones (the rows never came to name the new entries), and no edit is left to undo.
void TestFaultProcesses::killedEditChangesNothing()
{
    TempHome temp;
    const QString home = temp.path(QStringLiteral("home"));
    const CliResult imported = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("import"), m_bigFile}, 300000);
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    const QString cID = imported.out.trimmed();
    const QString before = exportedText(home, cID, temp.path(QStringLiteral("before.csv")));
    const qint64 files = QDir(Home(home).descDir()).entryList(QDir::Files).size();

    QProcess cli;
    cli.start(CliPath(), editArgs(home, cID,
                                  {QStringLiteral("--price"), QStringLiteral("*2"), QStringLiteral("--desc-replace"),
                                   QStringLiteral("纯棉面料"), QStringLiteral("亚麻面料")}));
    QVERIFY(cli.waitForStarted());
    const bool writing = waitForNewDescriptions(home, files);
    QThread::msleep(50);
    cli.kill();
    cli.waitForFinished();
    QVERIFY2(writing, "the edit began to write descriptions before it was killed");
    QCOMPARE(cli.exitStatus(), QProcess::CrashExit);

    QCOMPARE(exportedText(home, cID, temp.path(QStringLiteral("after.csv"))), before);
    const CliResult undo = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("undo-edit")});
    QCOMPARE(undo.exitCode, 1); // there is no completed edit to undo
    QCOMPARE(RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("edits")}).out, QString());
    QCOMPARE(StoreCheck::integrity(CatalogOf(home)), QStringLiteral("ok"));
}

// Two processes edit one catalog at once. Edits of one category take turns and both land whole;
// edits of two categories are undone each on its own; an undo the later edit stands in the way
// of names it and changes nothing.
void TestFaultProcesses::concurrentEditsLandWhole()
{
    TempHome temp;
    const QString home = temp.path(QStringLiteral("home"));
    const QString file = temp.path(QStringLiteral("shop.csv"));
    const qint64 records = GenerateTaobao4File(file, 3000, 512, 0, QString()).records;
    QStringList categories;
    for (int i = 0; i < 2; ++i) {
        const CliResult imported = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("import"), file}, 300000);
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
        categories << imported.out.trimmed();
    }
    const auto sums = [&](const QString &cID) {
        StoreAt store(home);
        return QStringList{store.dm().scalar(QStringLiteral("select sum(商品价格) from BaseData where cID=?"), {cID}).toString(),
                           store.dm().scalar(QStringLiteral("select sum(宝贝价格) from BabyData where cID=?"), {cID}).toString()};
    };
    const auto count = [&](const QString &sql, const QString &cID) {
        StoreAt store(home);
        return store.count(sql.arg(cID));
    };
    const QStringList original = sums(categories[0]);
    const double base = original[0].toDouble();

    const auto both = [&](const QStringList &first, const QStringList &second) {
        QProcess a, b;
        a.start(CliPath(), first);
        b.start(CliPath(), second);
        const bool finished = a.waitForFinished(300000) && b.waitForFinished(300000);
        return QList<CliResult>{{finished ? a.exitCode() : -1, QString::fromUtf8(a.readAllStandardOutput()), QString::fromUtf8(a.readAllStandardError())},
                                {finished ? b.exitCode() : -1, QString::fromUtf8(b.readAllStandardOutput()), QString::fromUtf8(b.readAllStandardError())}};
    };
    const QList<CliResult> same = both(
        editArgs(home, categories[0], {QStringLiteral("--price"), QStringLiteral("+1"), QStringLiteral("--title-suffix"), QStringLiteral("[A]")}),
        editArgs(home, categories[0], {QStringLiteral("--price"), QStringLiteral("+2"), QStringLiteral("--title-suffix"), QStringLiteral("[B]")}));
    for (const CliResult &r : same)
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(sums(categories[0])[0].toDouble(), base + 3 * records);
    QCOMPARE(sums(categories[0])[1].toDouble(), base + 3 * records);
    QCOMPARE(count(QStringLiteral("select count(*) from BabyData where cID=%1 and (宝贝名称 like '%[A][B]' or 宝贝名称 like '%[B][A]')"),
                   categories[0]),
             records);

    const CliResult history = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("edits")});
    QCOMPARE(history.out.count(QLatin1Char('\n')), 2);
    const QString older = history.out.split(QLatin1Char('\n'))[1].section(QLatin1Char('\t'), 0, 0);
    const QString newer = history.out.section(QLatin1Char('\t'), 0, 0);
    const CliResult refused = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("undo-edit"), older});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("#") + newer), qPrintable(refused.err));
    QCOMPARE(sums(categories[0])[0].toDouble(), base + 3 * records);
    for (const QString &id : {newer, older})
        QCOMPARE(RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("undo-edit"), id}).exitCode, 0);
    QCOMPARE(sums(categories[0]), original);

    const QStringList other = sums(categories[1]);
    const QList<CliResult> apart = both(
        editArgs(home, categories[0], {QStringLiteral("--price"), QStringLiteral("*2")}),
        editArgs(home, categories[1], {QStringLiteral("--price"), QStringLiteral("*3")}));
    for (const CliResult &r : apart)
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString firstEdit = apart[0].out.section(QStringLiteral("编辑编号\t"), 1).trimmed();
    const CliResult undone = RunCli(CliStoreArgs(home) + QStringList{QStringLiteral("undo-edit"), firstEdit});
    QVERIFY2(undone.exitCode == 0, qPrintable(undone.err));
    QCOMPARE(sums(categories[0]), original);
    QCOMPARE(sums(categories[1])[0].toDouble(), other[0].toDouble() * 3);
    QCOMPARE(StoreCheck::integrity(CatalogOf(home)), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TestFaultProcesses)
#include "tst_fault_processes.moc"
