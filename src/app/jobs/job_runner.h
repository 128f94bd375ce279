#pragma once

#include "app/jobs/job.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class MessageSink;
class ProgressSink;
class QThread;
class QueuedMessages;
class QueuedProgress;

// Where a job's reports go on the GUI thread; a missing sink drops its reports (a missing
// message sink answers every question with its cautious answer).
struct JobSinks
{
    ProgressSink *files = nullptr;
    ProgressSink *records = nullptr;
    MessageSink *messages = nullptr;
};

// Runs one job at a time on a worker thread with its own connection to the store the GUI
// uses. Progress, questions and the outcome come back by queued calls; the GUI thread never
// waits for the worker except when the runner is destroyed mid-job (it cancels, then waits).
class JobRunner final : public QObject
{
    Q_OBJECT
public:
    using Finished = std::function<void(const Outcome<> &)>;

    // connection: the connection string the worker opens (the GUI store's, see CurrentConnection).
    explicit JobRunner(QString connection, QObject *parent = nullptr);
    ~JobRunner() override;

    // Starts the job; false when one is running already. finished runs on the GUI thread
    // after the job's last report and after the worker closed its connection.
    bool start(Job job, const JobSinks &sinks, Finished finished);
    bool isRunning() const { return m_running; }
    // Asks the job to stop; the sinks' isCancelled() reads true from now on.
    void cancel() { m_cancel = true; }
    bool cancelRequested() const { return m_cancel.load(); }

signals:
    void runningChanged(bool running);

private:
    void finish(const Outcome<> &outcome);

    QString m_connection;
    std::atomic_bool m_cancel{false};
    bool m_running = false;
    QThread *m_thread = nullptr;
    std::unique_ptr<QueuedProgress> m_files;
    std::unique_ptr<QueuedProgress> m_records;
    std::unique_ptr<QueuedMessages> m_messages;
    Finished m_finished;
};
