#pragma once

#include <QString>

class MainWindow;

// The modal dialogs that the main window opens. Each runs modally and is freed when it ends;
// the import dialog rebuilds the category tree itself after an import.
void RunImportDialog(MainWindow &owner, int formatCode, const QString &caption);
void RunExportDialog(MainWindow &owner);
// True when the user changed the database connection.
bool RunDatabaseDialog(MainWindow &owner);

// The caption of the import dialog for a format code.
QString ImportDialogCaption(int formatCode);
