// The job machinery: a job runs on a worker with a store connection of its own, its progress
// and questions reach the GUI thread while it runs, and cancel is a flag the job sees.
#include "app_fixture.h"

#include "app/progress/progress_dialog.h"
#include "app/database/connection_source.h"
#include "app/jobs/job_runner.h"
#include "app/jobs/job_window.h"
#include "store/catalog_connection.h"

#include <QApplication>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

namespace {

// Records every progress call. onGuiThread starts true and turns false for good once any
// setProgress runs off the GUI thread. setLabel is not checked for its thread.
class RecordingProgress final : public ProgressSink
{
public:
    void setProgress(qint64 position, qint64 maximum) override
    {
        positions << position;
        lastMaximum = maximum;
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    }
    void setLabel(const QString &text) override { labels << text; }
    QList<qint64> positions;
    qint64 lastMaximum = 0;
    QStringList labels;
    bool onGuiThread = true;
};

// Records every message text. question always answers true and notes whether it ran on the GUI
// thread. askOverwrite always answers MergeAll.
class AnsweringMessages final : public MessageSink
{
public:
    void information(const QString &text) override { asked << text; }
    void error(const QString &text) override { asked << text; }
    bool question(const QString &text) override
    {
        asked << text;
        onGuiThread = QThread::currentThread() == qApp->thread();
        return true;
    }
    OverwriteAnswer askOverwrite(const QString &text) override
    {
        asked << text;
        return OverwriteAnswer::MergeAll;
    }
    QStringList asked;
    bool onGuiThread = false;
};

// Runs a job to its end with the runner, the GUI thread's loop going meanwhile.
Outcome<> runToEnd(JobRunner &runner, Job job, const JobSinks &sinks)
{
    // Stays a failed "never ended" outcome unless the completion callback replaces it.
    Outcome<> outcome = Outcome<>::failed(QStringLiteral("never ended"));
    bool ended = false;
    runner.start(std::move(job), sinks, [&](const Outcome<> &o) {
        outcome = o;
        ended = true;
    });
    // Spins the GUI event loop for up to 20 s waiting for the callback. On timeout it returns
    // "still running" without stopping the job.
    if (!QTest::qWaitFor([&] { return ended; }, 20000))
        return Outcome<>::failed(QStringLiteral("still running"));
    return outcome;
}

} // namespace

class TestJobs : public QObject
{
    Q_OBJECT

private slots:
    void runsOnAWorkerWithItsOwnConnection();
    void reportsAndQuestionsReachTheGuiThread();
    void cancelIsAFlagTheJobSees();
    void aWaitingQuestionGivesWayToCancel();
    void storeFailuresEndTheJobAsFailed();
    void progressWindowRunsTheJobModally();
};

void TestJobs::runsOnAWorkerWithItsOwnConnection()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    JobRunner runner(CurrentConnection(store.dm));
    QThread *worker = nullptr;
    QString connection;
    const Outcome<> outcome = runToEnd(
        runner,
        [&](JobContext &job) {
            // Captured on the worker so the test can compare the thread and connection against the
            // GUI side.
            worker = QThread::currentThread();
            connection = job.dm.connectionName();
            job.dm.exec(QStringLiteral("insert into BaseData(商品名称,cID) values('x',?)"), {c});
            return Outcome<>::done();
        },
        {});
    QVERIFY(outcome.isDone());
    QVERIFY(worker && worker != QThread::currentThread());
    QVERIFY(connection != store.dm.connectionName());
    // The count read through the GUI connection sees the worker's insert.
    QCOMPARE(store.count(QStringLiteral("BaseData"), c), qint64(1)); // the same store
    QVERIFY(!runner.isRunning());
}

void TestJobs::reportsAndQuestionsReachTheGuiThread()
{
    StoreFixture store;
    JobRunner runner(CurrentConnection(store.dm));
    RecordingProgress files;
    RecordingProgress records;
    AnsweringMessages messages;
    bool answer = false;
    OverwriteAnswer overwrite = OverwriteAnswer::Cancel;
    const Outcome<> outcome = runToEnd(
        runner,
        [&](JobContext &job) {
            // 5000 updates from the worker. The sink may receive fewer of them, merged, but always
            // in order.
            for (int i = 1; i <= 5000; ++i)
                job.records.setProgress(i, 5000);
            job.files.setLabel(QStringLiteral("第一个"));
            answer = job.messages.question(QStringLiteral("继续？"));
            overwrite = job.messages.askOverwrite(QStringLiteral("覆盖？"));
            return Outcome<>::done();
        },
        {&files, &records, &messages});
    QVERIFY(outcome.isDone());
    // Updates are merged while the GUI is behind, never reordered, and the last one arrives.
    QVERIFY(!records.positions.isEmpty());
    QVERIFY(std::is_sorted(records.positions.begin(), records.positions.end()));
    QCOMPARE(records.positions.last(), qint64(5000));
    QCOMPARE(records.lastMaximum, qint64(5000));
    QVERIFY(records.onGuiThread);
    QCOMPARE(files.labels, QStringList{QStringLiteral("第一个")});
    // files got a label only, never a position.
    QVERIFY(files.positions.isEmpty());
    // The worker waited for the answers given on the GUI thread.
    QCOMPARE(messages.asked, (QStringList{QStringLiteral("继续？"), QStringLiteral("覆盖？")}));
    QVERIFY(messages.onGuiThread);
    QVERIFY(answer);
    QCOMPARE(overwrite, OverwriteAnswer::MergeAll);
}

void TestJobs::cancelIsAFlagTheJobSees()
{
    StoreFixture store;
    JobRunner runner(CurrentConnection(store.dm));
    QSemaphore started;
    bool ended = false;
    Outcome<> outcome = Outcome<>::done();
    runner.start(
        [&](JobContext &job) {
            started.release();
            // Cancel works only because the job polls this flag, here once per millisecond.
            while (!job.records.isCancelled())
                QThread::msleep(1);
            return Outcome<>::cancelled();
        },
        {}, [&](const Outcome<> &o) {
            outcome = o;
            ended = true;
        });
    QVERIFY(runner.isRunning());
    // While a job runs, start returns false and the new job is refused.
    QVERIFY(!runner.start([](JobContext &) { return Outcome<>::done(); }, {}, nullptr)); // one at a time
    QVERIFY(started.tryAcquire(1, 10000));
    runner.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
    QVERIFY(outcome.isCancelled());
}

void TestJobs::aWaitingQuestionGivesWayToCancel()
{
    StoreFixture store;
    // The GUI never answers: the runner is destroyed while the question waits.
    bool answer = true;
    {
        JobRunner runner(CurrentConnection(store.dm));
        AnsweringMessages messages;
        QSemaphore asking;
        runner.start(
            [&](JobContext &job) {
                asking.release();
                answer = job.messages.question(QStringLiteral("继续？"));
                return Outcome<>::done();
            },
            {nullptr, nullptr, &messages}, nullptr);
        QVERIFY(asking.tryAcquire(1, 10000));
    } // cancels and waits for the worker, which gives the cautious answer
    QVERIFY(!answer);
}

void TestJobs::storeFailuresEndTheJobAsFailed()
{
    StoreFixture store;
    JobRunner runner(CurrentConnection(store.dm));
    const Outcome<> outcome = runToEnd(
        runner,
        [](JobContext &job) {
            // The failing statement ends the job as failed, even though the lambda would return
            // done. The error text names the table.
            job.dm.exec(QStringLiteral("select * from NoSuchTable"));
            return Outcome<>::done();
        },
        {});
    QVERIFY(outcome.isFailed());
    QVERIFY2(outcome.error().contains(QStringLiteral("NoSuchTable")), qPrintable(outcome.error()));

    // Appending ".gone" points the runner at a database that does not exist, and the job ends
    // failed.
    JobRunner lost(QStringLiteral("Driver=QSQLITE;Database=") + store.dm.database().databaseName() + QStringLiteral(".gone"));
    QVERIFY(runToEnd(lost, [](JobContext &) { return Outcome<>::done(); }, {}).isFailed());
}

void TestJobs::progressWindowRunsTheJobModally()
{
    StoreFixture store;
    ProgressDialog window(nullptr, QStringLiteral("正在处理数据..."));
    bool modalWhileRunning = false;
    // A zero-delay timer runs inside the dialog's event loop. It records whether the dialog is the
    // active modal widget, then presses cancel.
    QTimer::singleShot(0, &window, [&] {
        modalWhileRunning = window.isVisible() && QApplication::activeModalWidget() == &window;
        window.m_cancelButton->click();
    });
    // Returns only after the job has ended, with the dialog as the records sink.
    const Outcome<> outcome = RunJobInWindow(
        window, store.dm,
        [&](JobContext &job) {
            job.records.setProgress(1, 2);
            while (!job.records.isCancelled())
                QThread::msleep(1);
            return Outcome<>::cancelled();
        },
        {nullptr, &window, nullptr});
    QVERIFY(outcome.isCancelled());
    QVERIFY(modalWhileRunning);
    // The dialog is hidden once the job ends.
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestJobs)
#include "tst_jobs.moc"
