#include "app/jobs/job_runner.h"

#include "app/jobs/queued_sinks.h"

#include "store/catalog_connection.h"
#include "store/store_attempt.h"

#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// The worker yields to the GUI thread when both want the processor: the window must keep
// painting while the job runs. The helper threads the job starts inherit this.
void lowerWorkerPriority()
{
#ifdef Q_OS_LINUX
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
}

// A failed statement that a job lets through fails the job with the store's text.
Outcome<> runGuarded(const Job &job, JobContext &context)
{
    return AttemptStore([&] { return job(context); });
}

} // namespace

JobRunner::JobRunner(QString connection, QObject *parent) : QObject(parent), m_connection(std::move(connection)) {}

JobRunner::~JobRunner()
{
    if (!m_thread)
        return;
    m_cancel = true;
    m_thread->wait(); // a waiting question gives up at the cancel flag
    delete m_thread;
}

bool JobRunner::start(Job job, const JobSinks &sinks, Finished finished)
{
    if (m_running)
        return false;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_cancel = false;
    m_files = std::make_unique<QueuedProgress>(this, sinks.files, m_cancel);
    m_records = std::make_unique<QueuedProgress>(this, sinks.records, m_cancel);
    m_messages = std::make_unique<QueuedMessages>(this, sinks.messages, m_cancel);
    m_finished = std::move(finished);
    m_running = true;
    m_thread = QThread::create([this, job = std::move(job)] {
        lowerWorkerPriority();
        Outcome<> outcome = Outcome<>::cancelled();
        {
            CatalogConnection dm;
            outcome = ConnectDatabase(dm, m_connection);
            if (outcome.isDone()) {
                JobContext context{dm, *m_files, *m_records, *m_messages};
                outcome = runGuarded(job, context);
                dm.rollbackWork(); // a level a job left open is not committed behind its back
            }
        }
        QMetaObject::invokeMethod(this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
    });
    m_thread->setObjectName(QStringLiteral("job"));
    m_thread->start();
    emit runningChanged(true);
    return true;
}

void JobRunner::finish(const Outcome<> &outcome)
{
    m_thread->wait();
    m_running = false;
    // A job stopped by a failure after the user pressed cancel still did what it did: only a
    // job that says so was cancelled.
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    emit runningChanged(false);
    if (finished)
        finished(outcome);
}
