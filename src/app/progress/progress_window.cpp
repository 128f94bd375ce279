/*
 * Implements the shared progress-window base and the BarProgress sink. The cancel button records
 * cancellation and emits cancelRequested, Escape routes through that button, and close events are
 * ignored, so only finishRun ends the exec started by runModal. BarProgress fits 64-bit positions
 * into QProgressBar's int range and reads cancellation back from its window.
 */
#include "app/progress/progress_window.h"

#include "app/widgets/dialog_widgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <limits>

namespace {

int clampedInt(qint64 value)
{
    // Clamps a value into 0 to INT_MAX; for example, -5 becomes 0 and 5000000000 becomes
    // 2147483647.
    return int(qBound(qint64(0), value, qint64(std::numeric_limits<int>::max())));
}

} // namespace

ProgressWindow::ProgressWindow(QWidget *parent, const QString &name, const QString &caption)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(false);
    setFont(DialogFont(12));
    setFixedWidth(711);
    m_cancelButton = new QPushButton(tr("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        // A disabled button ignores click(), so later Escape presses cannot emit cancelRequested a
        // second time.
        m_cancelButton->setEnabled(false);
        emit cancelRequested();
    });
}

void ProgressWindow::runModal()
{
    adjustSize();
    CentreOnScreen(this);
    setModal(true);
    exec();
}

void ProgressWindow::finishRun()
{
    // Accepting the dialog ends the exec() call inside runModal.
    QDialog::done(QDialog::Accepted);
}

void ProgressWindow::reject()
{
    m_cancelButton->click();
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    // The window goes when its work ends, not before.
    event->ignore();
}

QProgressBar *ProgressWindow::newBar(QWidget *parent, const QString &name)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    bar->setFixedHeight(22);
    bar->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #7a9a7a; background: #102010; padding: 1px; }"
        "QProgressBar::chunk { width: 8px; margin: 1px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #00c000, stop:1 #a0ff40); }"));
    return bar;
}

BarProgress::BarProgress(const ProgressWindow &window, QProgressBar *bar, QLabel *label)
    : m_window(window), m_bar(bar), m_label(label)
{
}

void BarProgress::setProgress(qint64 position, qint64 maximum)
{
    // The qMax(1, …) keeps the range from being 0..0, which QProgressBar draws as a busy
    // indicator; for example, position 7 of maximum 0 shows as a full 0..1 bar.
    m_bar->setRange(0, qMax(1, clampedInt(maximum)));
    m_bar->setValue(qMin(clampedInt(position), m_bar->maximum()));
}

void BarProgress::setLabel(const QString &text)
{
    // Windows line endings become single newlines, so each line break shows once in the label.
    m_label->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
