#include "app/jobs/queued_sinks.h"

#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <memory>

namespace {

// How often a waiting worker looks at the cancel flag.
constexpr int CancelPollMs = 50;

} // namespace

QueuedProgress::QueuedProgress(QObject *guiContext, ProgressSink *guiSink, const std::atomic_bool &cancel)
    : m_context(guiContext), m_sink(guiSink), m_cancel(cancel)
{
}

void QueuedProgress::setProgress(qint64 position, qint64 maximum)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_position = position;
        m_maximum = maximum;
    }
    post();
}

void QueuedProgress::setLabel(const QString &text)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        if (m_label == text && !m_labelChanged)
            return;
        m_label = text;
        m_labelChanged = true;
    }
    post();
}

void QueuedProgress::post()
{
    // exchange returns the previous flag, so a delivery that is already queued is not queued
    // again. It will read whatever state is newest when it runs. With no GUI sink, nothing is ever
    // posted and reports are dropped.
    if (!m_sink || m_posted.exchange(true))
        return;
    QMetaObject::invokeMethod(m_context.data(), [this] { deliver(); }, Qt::QueuedConnection);
}

// Runs on the GUI thread. The runner keeps this sink alive until every posted update ran.
void QueuedProgress::deliver()
{
    // The flag is cleared before the state is read. An update stored after the clear queues a
    // fresh delivery, and one stored before the read is picked up here, so no update is lost
    // between the two.
    m_posted = false;
    qint64 position, maximum;
    QString label;
    bool labelChanged;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        position = m_position;
        maximum = m_maximum;
        label = m_label;
        labelChanged = m_labelChanged;
        m_labelChanged = false;
    }
    // m_position starts at -1, so the bar is left untouched until the job reports a position.
    if (position >= 0)
        m_sink->setProgress(position, maximum);
    if (labelChanged)
        m_sink->setLabel(label);
}

QueuedMessages::QueuedMessages(QObject *guiContext, MessageSink *guiSink, const std::atomic_bool &cancel)
    : m_context(guiContext), m_sink(guiSink), m_cancel(cancel)
{
}

template <typename Answer>
Answer QueuedMessages::ask(std::function<Answer(MessageSink &)> call, Answer whenCancelled)
{
    // With no GUI sink, or once the context object is gone, the cautious answer comes back at
    // once.
    if (!m_sink || !m_context)
        return whenCancelled;
    // Shared with the GUI side, which may answer after this worker stopped waiting. Standard
    // primitives rather than a QSemaphore: ThreadSanitizer sees their hand-off.
    struct Pending
    {
        std::mutex lock;
        std::condition_variable changed;
        bool answered = false;
        Answer answer;
    };
    // The GUI-side lambda holds its own reference to Pending, so it can still write its answer
    // after the worker has returned on cancel.
    auto pending = std::make_shared<Pending>();
    pending->answer = whenCancelled;
    MessageSink *sink = m_sink;
    QMetaObject::invokeMethod(
        m_context.data(),
        [pending, sink, call] {
            const Answer answer = call(*sink);
            std::lock_guard<std::mutex> lock(pending->lock);
            pending->answer = answer;
            pending->answered = true;
            pending->changed.notify_one();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(pending->lock);
    // wait_for returns false only when 50 ms pass without an answer, and then the cancel flag is
    // checked. For example, if the user answers at 120 ms, there are two timeouts and the third
    // wait returns the answer. If cancel is set at 70 ms, the worker returns the cautious answer
    // at about 100 ms, and any later GUI answer is discarded.
    while (!pending->changed.wait_for(lock, std::chrono::milliseconds(CancelPollMs), [&] { return pending->answered; })) {
        if (m_cancel.load())
            return whenCancelled;
    }
    return pending->answer;
}

void QueuedMessages::information(const QString &text)
{
    // The bool is only there to reuse ask. The worker still blocks until the GUI sink has shown
    // the text, unless the job is cancelled first.
    ask<bool>([text](MessageSink &sink) { sink.information(text); return true; }, true);
}

void QueuedMessages::error(const QString &text)
{
    ask<bool>([text](MessageSink &sink) { sink.error(text); return true; }, true);
}

bool QueuedMessages::question(const QString &text)
{
    return ask<bool>([text](MessageSink &sink) { return sink.question(text); }, false);
}

OverwriteAnswer QueuedMessages::askOverwrite(const QString &text)
{
    return ask<OverwriteAnswer>([text](MessageSink &sink) { return sink.askOverwrite(text); },
                                OverwriteAnswer::Cancel);
}
