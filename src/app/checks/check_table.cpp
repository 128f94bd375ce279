/*
 * Shows the results of an item check and turns them into actions. CheckProblemModel holds one
 * CheckReport, sorted errors first, and CheckTable shows it, emitting the item's bID when a row is
 * double-clicked. RunItemCheck runs the check as a job behind a progress dialog. CheckBeforeExport
 * uses it before an export and lets the user choose fix, export or cancel in
 * CheckBeforeExportDialog. OpenCheckProblems opens CheckProblemsWindow, which rechecks against a
 * chosen target and offers per-rule fixes run as batch edits with a preview and a one-step undo;
 * every applied fix or undo ends in a recheck, so the table and fix buttons follow the store.
 */
#include "app/checks/check_table.h"

#include "app/progress/progress_dialog.h"
#include "app/widgets/message_boxes.h"
#include "app/batch_edit/edit_jobs.h"
#include "app/jobs/job_window.h"

#include "base/home.h"
#include "checks/check_fixes.h"
#include "settings/settings.h"
#include "store/category_store.h"
#include "store/server_media_store.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

CheckProblemModel::CheckProblemModel(QObject *parent) : QAbstractTableModel(parent) {}

// The reset covers both the copy and the sort, so views never see the unsorted report; itemAt and
// data index the sorted list.
void CheckProblemModel::setReport(const CheckReport &report)
{
    beginResetModel();
    m_report = report;
    m_report.sortErrorsFirst();
    endResetModel();
}

qint64 CheckProblemModel::itemAt(int row) const
{
    // 0 means no item; out-of-range rows, such as -1 from an invalid index, give 0, and the
    // double-click handler emits nothing for it.
    return row >= 0 && row < m_report.problems.size() ? m_report.problems[row].bID : 0;
}

int CheckProblemModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_report.problems.size());
}

int CheckProblemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CheckProblemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_report.problems.size())
        return QVariant();
    const CheckProblem &p = m_report.problems[index.row()];
    // Level text is red for errors and dark yellow for any other severity.
    if (role == Qt::ForegroundRole && index.column() == LevelColumn)
        return p.severity == CheckSeverity::Error ? QColor(Qt::red) : QColor(Qt::darkYellow);
    if (role == Qt::ToolTipRole)
        return p.message;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case LevelColumn: return CheckSeverityText(p.severity);
    case ItemColumn: return tr("%1 %2").arg(p.bID).arg(p.title);
    case RuleColumn: return p.rule;
    // A long value shows its first 80 characters plus an ellipsis, e.g. 200 characters show as 81;
    // the tooltip gives the message, not the full value.
    case ValueColumn: return p.value.size() > 80 ? p.value.left(80) + QStringLiteral("…") : p.value;
    case MessageColumn: return p.message;
    default: return QVariant();
    }
}

QVariant CheckProblemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case LevelColumn: return tr("级别");
    case ItemColumn: return tr("宝贝");
    case RuleColumn: return tr("规则");
    case ValueColumn: return tr("值");
    case MessageColumn: return tr("说明");
    default: return QVariant();
    }
}

CheckTable::CheckTable(QWidget *parent) : QTableView(parent), m_model(new CheckProblemModel(this))
{
    setObjectName(QStringLiteral("CheckTable"));
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // A double-click on any column maps through the row to the item's bID.
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (const qint64 bID = m_model->itemAt(index.row()))
            emit itemActivated(bID);
    });
}

void CheckTable::setReport(const CheckReport &report)
{
    m_model->setReport(report);
    // Columns are first fitted to content, then every column numbered below MessageColumn is
    // capped at 240 pixels; the last section stretches.
    resizeColumnsToContents();
    for (int column = 0; column < CheckProblemModel::MessageColumn; ++column)
        setColumnWidth(column, qMin(columnWidth(column), 240));
}

CheckBeforeExportDialog::CheckBeforeExportDialog(const CheckReport &report, QWidget *parent)
    : QDialog(parent), m_table(new CheckTable(this))
{
    setObjectName(QStringLiteral("CheckBeforeExportDialog"));
    setWindowTitle(tr("导出前检查"));
    resize(900, 420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(CheckSummaryText(report) + tr("。修改后再导出，还是仍然导出？"), this));
    m_table->setReport(report);
    layout->addWidget(m_table, 1);
    auto *buttons = new QDialogButtonBox(this);
    fixButton = buttons->addButton(tr("修改"), QDialogButtonBox::RejectRole);
    exportButton = buttons->addButton(tr("仍然导出"), QDialogButtonBox::AcceptRole);
    cancelButton = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    // With any error, Enter chooses the fix; with warnings only, it chooses export.
    fixButton->setDefault(report.hasErrors());
    exportButton->setDefault(!report.hasErrors());
    layout->addWidget(buttons);
    // Fix and Cancel both reject the dialog, so m_choice is what tells them apart.
    connect(fixButton, &QPushButton::clicked, this, [this] { choose(ExportCheckChoice::Fix); });
    connect(exportButton, &QPushButton::clicked, this, [this] { choose(ExportCheckChoice::Export); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { choose(ExportCheckChoice::Cancel); });
}

void CheckBeforeExportDialog::choose(ExportCheckChoice choice)
{
    m_choice = choice;
    if (choice == ExportCheckChoice::Export)
        accept();
    else
        reject();
}

namespace {

// Combo index i stands for kTargets[i]; the constructor, target() and the fix buttons all rely on
// this order.
const QVector<CheckTarget> kTargets{CheckTarget::Taobao4, CheckTarget::Taobao5, CheckTarget::Paipai, CheckTarget::Shopify,
                                    CheckTarget::WooCommerce};

// The rules any target has a fix for, in the order the checks run them.
QStringList rulesWithFixes()
{
    // Unites the fixable rules of all targets in first-seen order without duplicates: targets with
    // A,B and B,C give A,B,C.
    QStringList rules;
    for (const CheckTarget target : kTargets)
        for (const QString &rule : FixableRules(target))
            if (!rules.contains(rule))
                rules << rule;
    return rules;
}

QString targetCaption(CheckTarget target)
{
    switch (target) {
    case CheckTarget::Taobao4: return CheckProblemsWindow::tr("淘宝助理4.X格式");
    case CheckTarget::Taobao5: return CheckProblemsWindow::tr("淘宝助理5.X格式");
    case CheckTarget::Paipai: return CheckProblemsWindow::tr("拍拍助理格式");
    case CheckTarget::Shopify: return QStringLiteral("Shopify");
    case CheckTarget::WooCommerce: return QStringLiteral("WooCommerce");
    }
    // Reached only for a value outside the listed targets.
    return QString();
}

Job checkJob(const Home &home, const CheckRequest &request, CheckReport &report)
{
    // Home and report are captured by reference and must outlive the job; RunItemCheck keeps both
    // alive while RunJobInWindow runs. The request is copied.
    return [&home, request, &report](JobContext &job) {
        CheckLists lists;
        QString error;
        // The check lists are read anew on each run; a failed read ends the job with the load
        // error.
        if (!CheckLists::load(home.settingsDir(), lists, error))
            return Outcome<>::failed(error);
        const std::shared_ptr<MediaStore> media = CatalogMediaStore(job.dm, home);
        const Outcome<CheckReport> checked = CheckCategories(job.dm, *media, lists, request, &job.records);
        // A cancel counts even when the check completed, and then report stays unfilled.
        if (checked.isDone() && job.records.isCancelled())
            return Outcome<>::cancelled(); // pressed while the last items were checked
        // Report is written only on success, so on any other outcome the caller's report keeps its
        // prior contents.
        if (checked.isDone())
            report = checked.value();
        return checked.withoutValue();
    };
}

} // namespace

CheckProblemsWindow::CheckProblemsWindow(QWidget *parent, CatalogConnection &dm, const Home &home,
                                         const QVector<qint64> &categories, CheckTarget target)
    : QDialog(parent), m_dm(dm), m_home(home), m_categories(categories), m_targets(new QComboBox(this)), m_summary(new QLabel(this)),
      m_table(new CheckTable(this))
{
    setObjectName(QStringLiteral("CheckProblemsWindow"));
    setWindowTitle(tr("检查商品"));
    // The window deletes itself on close; OpenCheckProblems hands out the pointer but nothing else
    // owns it beyond the Qt parent.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 460);
    for (const CheckTarget t : kTargets)
        m_targets->addItem(targetCaption(t));
    // A target missing from kTargets gives index -1 and no current item, and target() then falls
    // back to Taobao5.
    m_targets->setCurrentIndex(int(kTargets.indexOf(target)));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("目标格式："), this));
    top->addWidget(m_targets);
    auto *recheck = new QPushButton(tr("重新检查"), this);
    top->addWidget(recheck);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    auto *fixes = new QHBoxLayout;
    // One hidden button per rule any target can fix; the rule is kept as a property so showFixes
    // can match buttons to rules.
    for (const QString &rule : rulesWithFixes()) {
        auto *button = new QPushButton(FixCaption(rule), this);
        button->setObjectName(QStringLiteral("btnFix-") + rule);
        button->setProperty("rule", rule);
        button->setToolTip(tr("作为批量编辑执行：先预览，可以撤销"));
        button->hide();
        fixes->addWidget(button);
        m_fixButtons << button;
        connect(button, &QPushButton::clicked, this, [this, rule] { Fix(rule); });
    }
    // Gets its text only when a fix is applied, naming that fix.
    m_undoFix = new QPushButton(this);
    m_undoFix->setObjectName(QStringLiteral("btnUndoFix"));
    m_undoFix->hide();
    fixes->addWidget(m_undoFix);
    fixes->addStretch(1);
    layout->addLayout(fixes);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(recheck, &QPushButton::clicked, this, &CheckProblemsWindow::Recheck);
    // Choosing a target in the combo, even the current one again, reruns the check.
    connect(m_targets, &QComboBox::activated, this, &CheckProblemsWindow::Recheck);
    connect(m_table, &CheckTable::itemActivated, this, &CheckProblemsWindow::itemChosen);
    connect(m_undoFix, &QPushButton::clicked, this, &CheckProblemsWindow::UndoFix);
}

void CheckProblemsWindow::setReport(const CheckReport &report)
{
    m_summary->setText(CheckSummaryText(report));
    m_table->setReport(report);
    showFixes();
}

CheckTarget CheckProblemsWindow::target() const
{
    // An index outside kTargets, such as -1, gives Taobao5.
    return kTargets.value(m_targets->currentIndex(), CheckTarget::Taobao5);
}

void CheckProblemsWindow::showFixes()
{
    // A fix button shows only when the current target can fix its rule and the shown report holds
    // a problem of that rule; a rule with problems but no fix for this target stays hidden.
    const QStringList fixable = FixableRules(target());
    QSet<QString> found;
    for (const CheckProblem &problem : m_table->problems()->report().problems)
        found.insert(problem.rule);
    for (QPushButton *button : std::as_const(m_fixButtons)) {
        const QString rule = button->property("rule").toString();
        button->setVisible(fixable.contains(rule) && found.contains(rule));
    }
}

// Runs the fix as a batch edit twice with the same scope and operations: first as a preview that
// counts changes, then, once the user accepts the preview, for real. The lists are reloaded so the
// operations follow the current settings.
void CheckProblemsWindow::Fix(const QString &rule)
{
    CheckLists lists;
    QString error;
    if (!CheckLists::load(m_home.settingsDir(), lists, error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return;
    }
    BatchEdit edit;
    edit.scope.categories = {m_categories.cbegin(), m_categories.cend()}; // what the check read
    edit.operations = FixOperations(rule, target(), lists);
    // A rule without operations for this target does nothing, silently.
    if (edit.operations.isEmpty())
        return;
    const EditReport preview = RunBatchEditInWindow(this, m_dm, m_home, edit, true);
    if (preview.status != EditReport::Done) {
        MessageBoxes::error(this, windowTitle(), preview.error);
        return;
    }
    if (preview.changedItems == 0) {
        MessageBoxes::inform(this, windowTitle(), tr("没有需要修改的商品。"));
        // The list is rechecked even though nothing was changed.
        Recheck();
        return;
    }
    EditPreviewDialog dialog(FixCaption(rule), preview, edit.operations, this);
    if (MessageBoxes::runModal(dialog) != QDialog::Accepted)
        return;
    const EditReport applied = RunBatchEditInWindow(this, m_dm, m_home, edit, false);
    if (applied.status != EditReport::Done) {
        MessageBoxes::error(this, windowTitle(), applied.error);
        return;
    }
    // Only the latest applied fix can be undone: its edit id replaces any earlier one, and the
    // button shows only for a positive id.
    m_lastFix = applied.editId;
    m_undoFix->setText(tr("撤销“%1”").arg(FixCaption(rule)));
    m_undoFix->setToolTip(applied.summary);
    m_undoFix->setVisible(m_lastFix > 0);
    // Listeners learn of the changed items before the recheck runs.
    emit itemsEdited();
    Recheck();
}

void CheckProblemsWindow::UndoFix()
{
    // Nothing to undo before the first fix or after an undo.
    if (m_lastFix <= 0)
        return;
    // The question repeats the applied edit's summary, kept in the tooltip.
    const QString question = tr("撤销批量编辑 #%1？").arg(m_lastFix) + QStringLiteral("\r\n") + m_undoFix->toolTip();
    if (!MessageBoxes::ask(this, windowTitle(), question))
        return;
    const EditReport undone = UndoBatchEditInWindow(this, m_dm, m_home, m_lastFix);
    if (undone.status != EditReport::Done) {
        MessageBoxes::error(this, windowTitle(), undone.error);
        return;
    }
    // Cleared only after a successful undo; a failed undo keeps the id so it can be tried again.
    m_lastFix = 0;
    m_undoFix->hide();
    emit itemsEdited();
    Recheck();
}

void CheckProblemsWindow::Recheck()
{
    // Checks every item of the window's categories (not only ticked ones) with the remembered
    // product-file settings.
    const CheckRequest request{target(), m_categories, false, m_productFile};
    const Outcome<CheckReport> checked = RunItemCheck(this, m_dm, m_home, request);
    // A cancelled check changes nothing: the previous report stays shown.
    if (checked.isFailed())
        MessageBoxes::error(this, windowTitle(), checked.error());
    else if (checked.isDone())
        setReport(checked.value());
}

Outcome<CheckReport> RunItemCheck(QWidget *parent, CatalogConnection &dm, const Home &home, const CheckRequest &request,
                                  const QString &caption)
{
    ProgressDialog progress(parent, caption.isEmpty() ? CheckProblemsWindow::tr("正在检查商品...") : caption);
    CheckReport report;
    // The job fills report only when it completes; any other outcome passes on with its status.
    const Outcome<> outcome = RunJobInWindow(progress, dm, checkJob(home, request, report), {nullptr, &progress, nullptr});
    return outcome.isDone() ? Outcome<CheckReport>::done(report) : Outcome<CheckReport>::endedAs(outcome);
}

ExportCheck CheckBeforeExport(const AppContext &context, QWidget *parent, FormatCode formatCode, const QVector<qint64> &categories, bool tickedOnly,
                              const QString &progressCaption, const ProductFileSettings &productFile)
{
    ExportCheck check;
    const std::optional<CheckTarget> target = CheckTargetOfFormat(formatCode);
    // A format with no check target is not checked at all.
    if (!target)
        return check;
    check.target = *target;
    CheckRequest request{*target, categories, tickedOnly, {}};
    request.productFile = {productFile.imageBaseUrl, productFile.handleFromOuterId};
    const Outcome<CheckReport> checked = RunItemCheck(parent, context.catalog, context.home, request, progressCaption);
    // Cancelling the check cancels the export, and the user is told so.
    if (checked.isCancelled()) {
        MessageBoxes::inform(parent, parent->windowTitle(), CancelledText());
        check.choice = ExportCheckChoice::Cancel;
        return check;
    }
    // A failed check only shows the error; check keeps its default choice, unlike the cancel case.
    if (checked.isFailed()) {
        MessageBoxes::error(parent, parent->windowTitle(), CheckBeforeExportDialog::tr("检查未能进行：%1").arg(checked.error()));
        return check;
    }
    // No problems: no dialog and no report attached.
    if (checked.value().problems.isEmpty())
        return check;
    CheckBeforeExportDialog dialog(checked.value(), parent);
    MessageBoxes::runModal(dialog);
    // The choice comes from the dialog, not from runModal's result, as Fix and Cancel both reject.
    check.choice = dialog.choice();
    check.report = checked.value();
    return check;
}

CheckProblemsWindow *OpenCheckProblems(const AppContext &context, QWidget *parent, const QVector<qint64> &categories,
                                       CheckTarget target, const CheckReport *report)
{
    // Refused for no categories or a list holding 0, the cID of the all-categories combo entry.
    if (categories.isEmpty() || categories.contains(0)) {
        MessageBoxes::inform(parent, ProgramCaption(), CheckProblemsWindow::tr("请先选择一个分类。"));
        return nullptr;
    }
    auto *window = new CheckProblemsWindow(parent, context.catalog, context.home, categories, target);
    const SettingsRecord &remembered = context.settings.record();
    // Product-file settings come from the saved settings, the image base URL trimmed, and are set
    // before any check runs.
    window->setProductFile({remembered.ExImageBaseUrl.trimmed(), remembered.ExHandleFromCode});
    window->show();
    // A given report is shown as it is, without a check; otherwise the window checks at once.
    if (report)
        window->setReport(*report);
    else
        window->Recheck();
    return window;
}
