#pragma once

#include "base/progress_sink.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// What the two progress windows share: no border icons, centred, 711 pixels wide, and a "取消"
// button that asks the running job to stop. The window is modal while its job runs on a
// worker thread (see RunJobInWindow) and closes when the job has ended.
class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    ProgressWindow(QWidget *parent, const QString &name, const QString &caption);

    bool cancelled() const { return m_cancelled; }
    QPushButton *m_cancelButton = nullptr;

    // Centres the window and runs it modally until finishRun().
    void runModal();
    void finishRun();

    // A bar in the LED-segment look with a green gradient.
    static QProgressBar *newBar(QWidget *parent, const QString &name);

public slots:
    // Escape asks the job to stop; the window stays until the job ends.
    void reject() override;

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_cancelled = false;
};

// One bar with its label, as a progress sink of a progress window.
class BarProgress final : public ProgressSink
{
public:
    BarProgress(const ProgressWindow &window, QProgressBar *bar, QLabel *label);
    void setProgress(qint64 position, qint64 maximum) override;
    void setLabel(const QString &text) override;
    bool isCancelled() const override { return m_window.cancelled(); }

private:
    const ProgressWindow &m_window;
    QProgressBar *m_bar;
    QLabel *m_label;
};
