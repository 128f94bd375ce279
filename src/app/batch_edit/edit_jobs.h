#pragma once

#include "edit/batch_edit.h"

#include <QDialog>
#include <QList>

class Home;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;
class CatalogConnection;

// A batch edit, its preview and its undo as jobs on a worker thread with a progress window,
// shown the same way wherever they start (编辑 → 批量编辑…, the check window's fixes).

// Runs or previews the edit; the session's history size comes from the settings. A job that
// could not run is a Failed report.
EditReport RunBatchEditInWindow(QWidget *parent, CatalogConnection &dm, const Home &home, BatchEdit edit, bool dryRun);
// Takes back one edit.
EditReport UndoBatchEditInWindow(QWidget *parent, CatalogConnection &dm, const Home &home, qint64 editId);

// The table of a preview's first changes: 商品, 操作, 修改前, 修改后.
QTableWidget *NewEditChangesTable(QWidget *parent = nullptr);
// Fills the table with the report's first changes and the label with what each operation
// changed, the warnings, the cut titles and the items whose description could not be edited.
void ShowEditReport(QTableWidget &changes, QLabel &summary, const EditReport &report,
                    const QList<EditOperation> &operations, bool dryRun);

// What an edit would change, before it runs: 执行 accepts, 取消 rejects.
class EditPreviewDialog final : public QDialog
{
    Q_OBJECT
public:
    EditPreviewDialog(const QString &caption, const EditReport &preview, const QList<EditOperation> &operations,
                      QWidget *parent = nullptr);
    QTableWidget *changes() const { return m_changes; }
    QPushButton *applyButton() const { return m_apply; }

private:
    QTableWidget *m_changes = nullptr;
    QPushButton *m_apply = nullptr;
};
