#pragma once

#include "app/app_context.h"
#include "base/outcome.h"
#include "checks/category_check.h"
#include "export/product_file_settings.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QTableView>

class Home;
class QComboBox;
class QLabel;
class QPushButton;
class CatalogConnection;

// The problems of a check, one row each: level, item, rule, value and the sentence that says it.
class CheckProblemModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { LevelColumn, ItemColumn, RuleColumn, ValueColumn, MessageColumn, ColumnCount };

    explicit CheckProblemModel(QObject *parent = nullptr);
    void setReport(const CheckReport &report);
    const CheckReport &report() const { return m_report; }
    qint64 itemAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    CheckReport m_report;
};

// The table of a check's problems, errors first; a double-click names the row's item.
class CheckTable final : public QTableView
{
    Q_OBJECT
public:
    explicit CheckTable(QWidget *parent = nullptr);
    void setReport(const CheckReport &report);
    CheckProblemModel *problems() const { return m_model; }

signals:
    void itemActivated(qint64 bID);

private:
    CheckProblemModel *m_model = nullptr;
};

// What the seller decides when a check before an export found problems.
enum class ExportCheckChoice { Export, Fix, Cancel };

// The problems found before an export: 修改 (no export; fix the items), 仍然导出, 取消.
class CheckBeforeExportDialog final : public QDialog
{
    Q_OBJECT
public:
    CheckBeforeExportDialog(const CheckReport &report, QWidget *parent = nullptr);
    ExportCheckChoice choice() const { return m_choice; }
    CheckTable *table() const { return m_table; }
    QPushButton *fixButton = nullptr;
    QPushButton *exportButton = nullptr;
    QPushButton *cancelButton = nullptr;

private:
    void choose(ExportCheckChoice choice);

    CheckTable *m_table = nullptr;
    ExportCheckChoice m_choice = ExportCheckChoice::Cancel;
};

// 工具 → 检查商品: the problems of the selected category (or of the categories an export listed)
// for a layout the seller picks, in a window beside the main window; a double-click selects the
// item in the grid.
class CheckProblemsWindow final : public QDialog
{
    Q_OBJECT
public:
    CheckProblemsWindow(QWidget *parent, CatalogConnection &dm, const Home &home, const QVector<qint64> &categories,
                        CheckTarget target);
    CheckProblemsWindow(QWidget *parent, CatalogConnection &dm, const Home &home, qint64 cID, CheckTarget target)
        : CheckProblemsWindow(parent, dm, home, QVector<qint64>{cID}, target)
    {
    }
    // What a Shopify or WooCommerce check needs to know of the export (the pictures' address).
    void setProductFile(const ProductFileCheck &productFile) { m_productFile = productFile; }
    // Runs the check again for the target chosen.
    void Recheck();
    CheckTable *table() const { return m_table; }
    QComboBox *targets() const { return m_targets; }
    void setReport(const CheckReport &report);
    // A button for each fix a batch edit can make, shown while the table holds problems of its
    // rule (the property "rule" names it); the undo of the last fix, shown after one.
    const QList<QPushButton *> &fixButtons() const { return m_fixButtons; }
    QPushButton *undoFixButton() const { return m_undoFix; }

public slots:
    // Previews the fix of a rule's problems over the category, runs it when the seller says 执行,
    // and checks again.
    void Fix(const QString &rule);
    // Takes the last fix back and checks again.
    void UndoFix();

signals:
    // A double-click on a problem: the item to select in the grid.
    void itemChosen(qint64 bID);
    // A fix or its undo changed items of the category.
    void itemsEdited();

private:
    CheckTarget target() const;
    void showFixes();

    CatalogConnection &m_dm;
    const Home &m_home;
    QVector<qint64> m_categories;
    ProductFileCheck m_productFile;
    QComboBox *m_targets = nullptr;
    QLabel *m_summary = nullptr;
    CheckTable *m_table = nullptr;
    QList<QPushButton *> m_fixButtons;
    QPushButton *m_undoFix = nullptr;
    qint64 m_lastFix = 0; // the batch edit of the last fix
};

// Runs a check as a job with a progress window (its caption: "正在检查商品..." unless given).
Outcome<CheckReport> RunItemCheck(QWidget *parent, CatalogConnection &dm, const Home &home, const CheckRequest &request,
                                  const QString &caption = QString());

// The check an export runs first: Export when nothing was found, the layout has no checks, the
// check could not run (the seller is told) or the seller exports anyway. Fix: the seller wants to
// fix the problems found (report, for the target checked). A cancelled check is said ("已取消")
// and cancels the export. The progress window carries the export's caption: the check is its
// first step.
// productFile: the Shopify and WooCommerce settings the export writes with.
struct ExportCheck
{
    ExportCheckChoice choice = ExportCheckChoice::Export;
    CheckTarget target = CheckTarget::Taobao5;
    CheckReport report;
};
ExportCheck CheckBeforeExport(const AppContext &context, QWidget *parent, FormatCode formatCode, const QVector<qint64> &categories, bool tickedOnly,
                              const QString &progressCaption, const ProductFileSettings &productFile = {});

// 工具 → 检查商品, and the fix the seller chose before an export: the problems of categories
// (none when none is selected, which the seller is told) in a window beside the parent. It
// shows the report given, or runs the check first; a Shopify or WooCommerce check uses the
// picture address and handles the export dialog remembers. Null when there was no category.
CheckProblemsWindow *OpenCheckProblems(const AppContext &context, QWidget *parent, const QVector<qint64> &categories,
                                       CheckTarget target, const CheckReport *report);
