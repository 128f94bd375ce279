/*
 * Lays out the two-bar window: each bar sits under its word-wrapped label in a margin-free panel,
 * the file panel above the record panel, with a stretch pushing the cancel button right. m_files
 * and m_records each drive one bar and label, and both read cancellation from this window.
 */
#include "app/progress/two_bar_progress_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *makeLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Word wrap lets a long file name or status text take more lines instead of being cut in the
    // fixed-width window.
    label->setWordWrap(true);
    return label;
}

QWidget *panel(QWidget *parent, const QString &name, QLabel *label, QProgressBar *bar)
{
    auto *p = new QWidget(parent);
    p->setObjectName(name);
    auto *layout = new QVBoxLayout(p);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(bar);
    return p;
}

} // namespace

TwoBarProgressDialog::TwoBarProgressDialog(QWidget *parent, const QString &caption)
    : ProgressWindow(parent, QStringLiteral("MulProgressFrm"), caption)
    , m_fileLabel(makeLabel(this, QStringLiteral("LblStat1")))
    , m_fileBar(newBar(this, QStringLiteral("cxProgressBar1")))
    , m_recordLabel(makeLabel(this, QStringLiteral("LblStat2")))
    , m_recordBar(newBar(this, QStringLiteral("cxProgressBar2")))
    , m_files(*this, m_fileBar, m_fileLabel)
    , m_records(*this, m_recordBar, m_recordLabel)
{
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel(this, QStringLiteral("Panel1"), m_fileLabel, m_fileBar));
    layout->addWidget(panel(this, QStringLiteral("Panel2"), m_recordLabel, m_recordBar));
    layout->addLayout(bottom);
}
