#pragma once

#include "base/shop_options.h"

#include <QString>

class MainWindow;

// How the main window opens its modal dialogs: each gets the AppContext, runs modally and is
// freed when it ends; what it reports by signals (imported, problemsToFix) is connected to the
// main window here.
void RunImportDialog(MainWindow &owner, FormatCode formatCode, const QString &caption);
void RunExportDialog(MainWindow &owner);
// True when the user changed the database connection.
bool RunDatabaseDialog(MainWindow &owner);

// The caption of the import dialog for a format code.
QString ImportDialogCaption(FormatCode formatCode);
