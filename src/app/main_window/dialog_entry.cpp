/*
 * Opens the main window's import, export and database dialogs. Each dialog lives on the stack of
 * its function and gets the window's AppContext, with the window as parent. Its signals are wired
 * to MainWindow slots before it runs modally, so anything it emits while open reaches the window.
 * A dialog whose loaded() outcome failed during construction is never shown: its error goes to an
 * error box under the program caption instead.
 */
#include "app/main_window/dialog_entry.h"

#include "app/export/export_dialog.h"
#include "app/import/import_dialog.h"
#include "app/database/database_dialog.h"
#include "app/main_window/main_window.h"
#include "app/widgets/message_boxes.h"

#include "store/category_store.h"
#include "store/item_tables.h"

#include <QCoreApplication>

// Only FormatPaipai gets the Paipai caption; every other code, FormatYoua included, gets the
// Taobao one.
QString ImportDialogCaption(FormatCode formatCode)
{
    return formatCode == FormatPaipai ? QCoreApplication::translate("ImportDialog", "导入数据选项—>请选择拍拍助理CSV文件(目录)导入")
                                      : QCoreApplication::translate("ImportDialog", "导入数据选项—>请选择淘宝助理CSV文件(目录)导入");
}

void RunImportDialog(MainWindow &owner, FormatCode formatCode, const QString &caption)
{
    ImportDialog dialog(owner.context(), formatCode, caption, &owner);
    QObject::connect(&dialog, &ImportDialog::imported, &owner, &MainWindow::ShowImported);
    if (dialog.loaded().isFailed())
        MessageBoxes::error(&owner, MainWindow::Caption(), dialog.loaded().error());
    else
        MessageBoxes::runModal(dialog);
}

void RunExportDialog(MainWindow &owner)
{
    const TCategory *selected = owner.SelectedCategory();
    ExportDialog dialog(owner.context(), selected ? selected->cID : 0, &owner);
    QObject::connect(&dialog, &ExportDialog::problemsToFix, &owner,
                     [&owner](const QVector<qint64> &categories, CheckTarget target, const CheckReport &report) {
                         owner.ShowCheckProblems(categories, target, &report);
                     });
    if (dialog.loaded().isFailed())
        MessageBoxes::error(&owner, MainWindow::Caption(), dialog.loaded().error());
    else
        MessageBoxes::runModal(dialog);
}

bool RunDatabaseDialog(MainWindow &owner)
{
    DatabaseDialog dialog(owner.context(), &owner);
    QObject::connect(&dialog, &DatabaseDialog::catalogSwitched, &owner, &MainWindow::ShowSwitchedCatalog);
    dialog.setMode(1);
    // True only when the dialog ends accepted; a rejected or closed dialog gives false.
    return MessageBoxes::runModal(dialog) == QDialog::Accepted;
}
