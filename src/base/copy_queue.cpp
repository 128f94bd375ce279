/*
 * Spreads file copies over up to kThreads worker threads, each with its own bounded queue and its
 * own Copier; when no thread can be started, the caller's thread copies through m_inline instead.
 * copy() picks a worker by hashing the target. Worker::add() blocks while that worker's queue is
 * full. Each worker's run() loop takes a job, marks itself busy, copies outside the lock and then
 * clears busy. finish() waits until every queue is empty and no worker is busy. The full-disk
 * flags and missing-source counts are read from the inline Copier and every worker, then ORed or
 * summed.
 */
#include "copy_queue.h"

#include "file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QQueue>
#include <QSet>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Two threads keep the file system busy on this kind of work; more only add contention.
constexpr int kThreads = 2;
// Per worker: add() waits while a worker holds this many jobs, so at most kThreads × 1024 copies
// wait at any time.
constexpr int kMaxQueued = 1024;

struct CopyJob
{
    QString source;
    QString target;
    int options;
};

} // namespace

// Does the copies of one thread, remembering the folders it made.
class CopyQueue::Copier
{
public:
    void perform(const CopyJob &job)
    {
        if (job.options & CopyQueue::RemoveTargetFirst)
            QFile::remove(job.target);
        if (job.options & CopyQueue::MakeFolder) {
            const QString folder = QFileInfo(job.target).absolutePath();
            // A folder this copier has already made is not checked or made again. The source is
            // checked before mkpath, so a missing source leaves no empty folder behind.
            if (!m_madeFolders.contains(folder)) {
                if (!QFileInfo(job.source).isFile()) {
                    ++m_missingSources;
                    return;
                }
                // A failed mkpath drops the copy silently: it counts neither as a missing source
                // nor as a full disk.
                if (!QDir().mkpath(folder))
                    return;
                m_madeFolders.insert(folder);
            }
        }
        bool full = false;
        if (CopyFileOver(job.source, job.target, &full))
            return;
        // Only a failure without a full disk checks the source. A source that exists but could not
        // be copied is counted in neither counter.
        if (full)
            m_outOfSpace.store(true);
        else if (!QFileInfo::exists(job.source))
            ++m_missingSources;
    }

    bool outOfSpace() const { return m_outOfSpace.load(); }
    int missingSources() const { return m_missingSources.load(); }

private:
    QSet<QString> m_madeFolders;
    // Atomics, because ranOutOfSpace() and missingSources() read them from the caller's thread
    // while the worker thread writes them.
    std::atomic<bool> m_outOfSpace{false};
    std::atomic<int> m_missingSources{0};
};

class CopyQueue::Worker
{
public:
    Worker() : m_thread([this] { run(); }) {}

    ~Worker()
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Setting m_closing lets run() return only once the queue is drained. The join then
            // waits for every queued copy before the members go away.
            m_closing = true;
            m_changed.notify_all();
        }
        m_thread.join();
    }

    void add(CopyJob job)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Woken by run()'s notify_all after each dequeue, so a blocked add() resumes as soon as a
        // slot frees.
        while (m_jobs.size() >= kMaxQueued)
            m_changed.wait(lock);
        m_jobs.enqueue(std::move(job));
        m_changed.notify_all();
    }

    bool outOfSpace() const { return m_copier.outOfSpace(); }
    int missingSources() const { return m_copier.missingSources(); }

    void waitIdle()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // m_busy covers a job that is off the queue but not yet copied. Without it, waitIdle()
        // could return while the last copy still runs.
        while (!m_jobs.isEmpty() || m_busy)
            m_changed.wait(lock);
    }

private:
    void run()
    {
        for (;;) {
            CopyJob job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                while (m_jobs.isEmpty() && !m_closing)
                    m_changed.wait(lock);
                // Reached with an empty queue only when closing: jobs still queued at destruction
                // are copied first.
                if (m_jobs.isEmpty())
                    return;
                job = m_jobs.dequeue();
                m_busy = true;
                m_changed.notify_all();
            }
            // Done outside the lock, so add() can queue more jobs while this copy waits on the
            // file system.
            m_copier.perform(job);
            std::unique_lock<std::mutex> lock(m_mutex);
            m_busy = false;
            m_changed.notify_all();
        }
    }

    // Standard primitives rather than Qt's: ThreadSanitizer sees their hand-offs.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QQueue<CopyJob> m_jobs;
    bool m_busy = false;
    bool m_closing = false;
    Copier m_copier;      // only the worker's thread uses it
    std::thread m_thread; // last: starts once the members above exist
};

CopyQueue::CopyQueue()
    : m_inline(std::make_unique<Copier>())
{
    // std::thread throws std::system_error when it cannot start a thread. If the first worker
    // fails, m_workers stays empty and copy() falls back to m_inline.
    try {
        for (int i = 0; i < kThreads; ++i)
            m_workers.push_back(std::make_unique<Worker>());
    } catch (const std::system_error &) {
        // no thread to be had: the workers made so far do the copies, or the caller's own thread
    }
}

CopyQueue::~CopyQueue() = default;

void CopyQueue::copy(const QString &source, const QString &target, int options)
{
    if (m_workers.empty()) {
        m_inline->perform({source, target, options});
        return;
    }
    // One target always goes to the same worker, so copies to it keep their order.
    m_workers[qHash(target) % m_workers.size()]->add({source, target, options});
}

bool CopyQueue::ranOutOfSpace() const
{
    if (m_inline->outOfSpace())
        return true;
    for (const auto &worker : m_workers)
        if (worker->outOfSpace())
            return true;
    return false;
}

int CopyQueue::missingSources() const
{
    // Called before finish(), this sums counts that workers may still be raising.
    int missing = m_inline->missingSources();
    for (const auto &worker : m_workers)
        missing += worker->missingSources();
    return missing;
}

void CopyQueue::finish()
{
    for (const auto &worker : m_workers)
        worker->waitIdle();
}
