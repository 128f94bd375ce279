#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

// Hands batches of work from one thread that makes them to one thread that does them, so that
// both cores work on a bulk job. Batches keep their order. Either side wakes the other only when
// that one sleeps, so a hand-off costs nothing per item; the work queued is bounded by a weight
// (characters, rows), so memory stays small however large the job.
// Standard primitives rather than Qt's: ThreadSanitizer sees their hand-offs.
template <typename Batch>
class BatchHandOff
{
public:
    explicit BatchHandOff(qint64 maxQueuedWeight) : m_maxQueuedWeight(maxQueuedWeight) {}

    // The maker's side: queues a batch, first waiting while the work queued weighs too much.
    void push(Batch batch, qint64 weight)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_batches.empty() && m_queuedWeight + weight > m_maxQueuedWeight) {
            m_makerAsleep = true;
            m_roomMade.wait(lock);
            m_makerAsleep = false;
        }
        m_queuedWeight += weight;
        m_batches.push_back({std::move(batch), weight});
        if (m_doerAsleep)
            m_workArrived.notify_one();
    }

    // The maker's side: no more batches come; the doer's pop() ends once the queue is empty.
    void close()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_closing = true;
        m_workArrived.notify_one();
    }

    // The doer's side: the next batch and its weight, waiting for one; none once closed and empty.
    std::optional<std::pair<Batch, qint64>> pop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_batches.empty() && !m_closing) {
            m_doerAsleep = true;
            m_workArrived.wait(lock);
            m_doerAsleep = false;
        }
        if (m_batches.empty())
            return std::nullopt;
        std::pair<Batch, qint64> next = std::move(m_batches.front());
        m_batches.pop_front();
        return next;
    }

    // The doer's side: a batch popped is done, and its weight makes room. What the doer wrote
    // before calling this is seen by the maker once push() or the maker's next wait returns.
    void done(qint64 weight)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_queuedWeight -= weight;
        if (m_makerAsleep)
            m_roomMade.notify_one();
    }

    // Opens the hand-off again after close(), for a new doer.
    void reopen()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_closing = false;
    }

private:
    const qint64 m_maxQueuedWeight;
    std::mutex m_mutex;
    std::condition_variable m_workArrived;
    std::condition_variable m_roomMade;
    std::deque<std::pair<Batch, qint64>> m_batches;
    qint64 m_queuedWeight = 0;
    bool m_doerAsleep = false;
    bool m_makerAsleep = false;
    bool m_closing = false;
};
