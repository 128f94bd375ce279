/*
 * Lays out the one-bar progress window: the bar on top, and below it a row with the stretching
 * status label and the cancel button inherited from ProgressWindow. The dialog's ProgressSink
 * calls pass through m_sink to that bar and label.
 */
#include "app/progress/progress_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QProgressBar *makeBar(QWidget *parent)
{
    return ProgressWindow::newBar(parent, QStringLiteral("cxProgressBar"));
}

QLabel *makeLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

ProgressDialog::ProgressDialog(QWidget *parent, const QString &caption)
    : ProgressWindow(parent, QStringLiteral("ProgressFrm"), caption)
    , m_bar(makeBar(this))
    , m_statusLabel(makeLabel(this, QStringLiteral("LblStat")))
    , m_sink(*this, m_bar, m_statusLabel)
{
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_statusLabel, 1);
    bottom->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addLayout(bottom);
}
