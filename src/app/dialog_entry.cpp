/*
 * Opens the import, export and database dialogs modally over the main window and wires their
 * signals to its slots. For import and export, a dialog whose loading failed shows its error in a
 * message box instead of opening.
 */
#include "dialog_entry.h"

#include "TExportDataFrm.h"
#include "TImportDataFrm.h"
#include "TSetDBFrm.h"
#include "main_window.h"
#include "message_boxes.h"

#include "store/item_tables.h"

#include <QCoreApplication>

QString ImportDialogCaption(int formatCode)
{
    // The Paipai format gets the Paipai caption; every other format code gets the Taobao one.
    return formatCode == FormatPaipai ? QCoreApplication::translate("TImportDataFrm", "导入数据选项—>请选择拍拍助理CSV文件(目录)导入")
                                      : QCoreApplication::translate("TImportDataFrm", "导入数据选项—>请选择淘宝助理CSV文件(目录)导入");
}

void RunImportDialog(TMainFrm &owner, int formatCode, const QString &caption)
{
    TImportDataFrm dialog(owner.context(), formatCode, caption, &owner);
    // Connected before the dialog runs, so every import made while it is open is shown in the main
    // window.
    QObject::connect(&dialog, &TImportDataFrm::imported, &owner, &TMainFrm::ShowImported);
    if (dialog.loaded().isFailed())
        MessageBoxes::error(&owner, TMainFrm::Caption(), dialog.loaded().error());
    else
        MessageBoxes::runModal(dialog);
}

void RunExportDialog(TMainFrm &owner)
{
    TExportDataFrm dialog(owner);
    if (dialog.loaded().isFailed())
        MessageBoxes::error(&owner, TMainFrm::Caption(), dialog.loaded().error());
    else
        MessageBoxes::runModal(dialog);
}

bool RunDatabaseDialog(TMainFrm &owner)
{
    TSetDBFrm dialog(owner.context(), &owner);
    QObject::connect(&dialog, &TSetDBFrm::catalogSwitched, &owner, &TMainFrm::ShowSwitchedCatalog);
    // Mode 1 tells the database dialog it was opened from the running main window.
    dialog.setMode(1);
    // True only when the dialog was accepted.
    return MessageBoxes::runModal(dialog) == QDialog::Accepted;
}
