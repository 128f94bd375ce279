#pragma once

#include "base/message_sink.h"
#include "base/progress_sink.h"

#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class QObject;

// The worker's side of a GUI progress sink. Each call stores the latest state and posts one
// update to the GUI thread unless one is still waiting there, so a fast job never floods the
// event queue and the GUI always shows the newest state.
class QueuedProgress final : public ProgressSink
{
public:
    QueuedProgress(QObject *guiContext, ProgressSink *guiSink, const std::atomic_bool &cancel);

    void setProgress(qint64 position, qint64 maximum) override;
    void setLabel(const QString &text) override;
    bool isCancelled() const override { return m_cancel.load(); }

private:
    void post();
    void deliver();

    QPointer<QObject> m_context;
    ProgressSink *m_sink;
    const std::atomic_bool &m_cancel;
    std::mutex m_lock; // a standard mutex, so that ThreadSanitizer sees it
    qint64 m_position = -1;
    qint64 m_maximum = 0;
    QString m_label;
    bool m_labelChanged = false;
    std::atomic_bool m_posted{false};
};

// The worker's side of a GUI message sink: every call is answered on the GUI thread while
// the worker waits. A cancel while a question waits unanswered gives the cautious answer.
class QueuedMessages final : public MessageSink
{
public:
    QueuedMessages(QObject *guiContext, MessageSink *guiSink, const std::atomic_bool &cancel);

    void information(const QString &text) override;
    void error(const QString &text) override;
    bool question(const QString &text) override;
    OverwriteAnswer askOverwrite(const QString &text) override;

private:
    template <typename Answer>
    Answer ask(std::function<Answer(MessageSink &)> call, Answer whenCancelled);

    QPointer<QObject> m_context;
    MessageSink *m_sink;
    const std::atomic_bool &m_cancel;
};
