/*
 * Runs batch edits, their previews and their undos as jobs in a progress window, and shows the
 * reports they give. runInWindow wraps each job: the work's EditReport is captured by reference,
 * and a failed job outcome turns it into a Failed report carrying the outcome's error.
 * RunBatchEditInWindow and UndoBatchEditInWindow each read an EditSession from the settings
 * directory and send its waiting text to the job's progress label. NewEditChangesTable and
 * ShowEditReport build and fill the change table and summary label that EditPreviewDialog shows
 * with a dry-run report.
 */
#include "app/batch_edit/edit_jobs.h"

#include "app/batch_edit/batch_edit_dialog.h"
#include "app/progress/progress_dialog.h"
#include "app/jobs/job_window.h"

#include "base/home.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The lambda always reports done, so the edit's own result travels only in the report. A Failed
// status comes only from the outcome that RunJobInWindow gives.
EditReport runInWindow(QWidget *parent, CatalogConnection &dm, const QString &caption,
                       const std::function<EditReport(JobContext &job)> &work)
{
    EditReport report;
    ProgressDialog progress(parent, caption);
    const Outcome<> outcome = RunJobInWindow(
        progress, dm,
        [&](JobContext &job) {
            report = work(job);
            return Outcome<>::done();
        },
        {nullptr, &progress, nullptr});
    // Only status and error are set here. Every other field keeps whatever the report held when
    // the job ended.
    if (outcome.isFailed()) {
        report.status = EditReport::Failed;
        report.error = outcome.error();
    }
    return report;
}

} // namespace

// The edit is taken by value, so the session stored into it never reaches the caller's copy.
EditReport RunBatchEditInWindow(QWidget *parent, CatalogConnection &dm, const Home &home, BatchEdit edit, bool dryRun)
{
    edit.session = EditSessionFromSettings(home.settingsDir());
    return runInWindow(parent, dm, dryRun ? BatchEditDialog::tr("正在预览批量编辑...") : BatchEditDialog::tr("正在批量编辑..."), [&](JobContext &job) {
        // The callback holds the job by reference, so it may be called only while the job runs.
        // Each waiting text replaces the progress label.
        edit.session.waiting = [&job](const QString &text) { job.records.setLabel(text); };
        return RunBatchEdit(job.dm, home, edit, dryRun, &job.records);
    });
}

EditReport UndoBatchEditInWindow(QWidget *parent, CatalogConnection &dm, const Home &home, qint64 editId)
{
    // Same session setup as RunBatchEditInWindow, but the session is passed to UndoBatchEdit on
    // its own.
    EditSession session = EditSessionFromSettings(home.settingsDir());
    return runInWindow(parent, dm, BatchEditDialog::tr("正在撤销批量编辑..."), [&](JobContext &job) {
        session.waiting = [&job](const QString &text) { job.records.setLabel(text); };
        return UndoBatchEdit(job.dm, home, editId, &job.records, session);
    });
}

QTableWidget *NewEditChangesTable(QWidget *parent)
{
    // Starts with no rows. The four columns take an EditChange's item, operation, before and
    // after, in that order.
    auto *table = new QTableWidget(0, 4, parent);
    table->setObjectName(QStringLiteral("tblPreview"));
    table->setHorizontalHeaderLabels({BatchEditDialog::tr("商品"), BatchEditDialog::tr("操作"), BatchEditDialog::tr("修改前"), BatchEditDialog::tr("修改后")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sized for a header plus six rows plus both frame edges. For example, a 24 px header, 30 px
    // rows and a 1 px frame give 24 + 180 + 2 = 206 px.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height()
                            + 6 * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth());
    return table;
}

void ShowEditReport(QTableWidget &changes, QLabel &summary, const EditReport &report,
                    const QList<EditOperation> &operations, bool dryRun)
{
    // The row count follows the samples, so rows from an earlier report are dropped or
    // overwritten. The table takes ownership of each new item.
    changes.setRowCount(int(report.samples.size()));
    for (int i = 0; i < report.samples.size(); ++i) {
        const EditChange &change = report.samples[i];
        const QStringList cells{change.item, change.operation, change.before, change.after};
        for (int column = 0; column < cells.size(); ++column)
            changes.setItem(i, column, new QTableWidgetItem(cells[column]));
    }
    QStringList lines;
    // Operations and counts are paired by position. Bounding k by both sizes keeps a shorter list
    // from being indexed past its end.
    for (int k = 0; k < operations.size() && k < report.changedByOperation.size(); ++k)
        lines << BatchEditDialog::tr("%1：%n 个商品", nullptr, int(report.changedByOperation[k])).arg(operations[k].label());
    const int items = int(report.items);
    // %n is the number of items looked at and %1 the number changed. For example, 120 and 15 in a
    // preview read 共 120 个商品，将修改 15 个.
    lines << (dryRun ? BatchEditDialog::tr("共 %n 个商品，将修改 %1 个", nullptr, items) : BatchEditDialog::tr("共 %n 个商品，已修改 %1 个", nullptr, items))
                 .arg(report.changedItems);
    for (const QString &warning : report.warnings)
        lines << BatchEditDialog::tr("注意：") + warning;
    // At most ten cut titles are listed, joined by 、, and at most ten problems follow.
    if (!report.cutTitles.isEmpty())
        lines << BatchEditDialog::tr("被截断的标题：") + report.cutTitles.mid(0, 10).join(QStringLiteral("、"));
    for (const QString &problem : report.problems.mid(0, 10))
        lines << problem;
    summary.setText(lines.join(QLatin1Char('\n')));
}

// The table is made in the initializer list with the dialog as its parent. The summary is always
// filled as a dry run.
EditPreviewDialog::EditPreviewDialog(const QString &caption, const EditReport &preview,
                                     const QList<EditOperation> &operations, QWidget *parent)
    : QDialog(parent), m_changes(NewEditChangesTable(this))
{
    setObjectName(QStringLiteral("EditPreviewDialog"));
    setWindowTitle(caption);
    resize(760, 380);
    auto *summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("lblSummary"));
    summary->setWordWrap(true);
    ShowEditReport(*m_changes, *summary, preview, operations, true);
    auto *buttons = new QDialogButtonBox(this);
    // The accept-role button is connected to accept(), so 执行 ends exec() with Accepted.
    m_apply = buttons->addButton(BatchEditDialog::tr("执行(&O)"), QDialogButtonBox::AcceptRole);
    m_apply->setObjectName(QStringLiteral("btnApply"));
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_changes, 1);
    layout->addWidget(summary);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
