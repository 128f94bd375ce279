#pragma once

#include "base/id_list.h"

#include <QString>

#include <functional>

class CatalogConnection;

// How batch edits and their undo meet other edits of the same catalog: they take turns per
// category (the second waits, saying so, and gives up after a while), and the catalog keeps a
// history of the last edits, each of which can be undone.

constexpr int kDefaultEditHistory = 20;

struct EditSession
{
    // How many edits the catalog keeps for undo; older journals go when an edit commits.
    int historySize = kDefaultEditHistory;
    // How long to wait for another edit of the same category.
    int waitSeconds = 120;
    // Told once when the edit has to wait (a line on the terminal, a label in the window).
    std::function<void(const QString &)> waiting;
};

// The session as settings.ini sets it: [BATCHEDIT] HistorySize (1 to 1000, default 20).
EditSession EditSessionFromSettings(const QString &settingsFolder);

// A batch edit or undo that stops: the message says why; the unit of work is rolled back.
struct EditFailure
{
    QString message;
};

// Waits until no other edit and no conversion of these categories runs, for the rest of the unit of work. Raises EditFailure when the wait is too long.
void LockEditedCategories(CatalogConnection &dm, const IdList &cIDs, const EditSession &session);

// Who makes an edit: the computer's name and the user's login.
QString EditingComputer();
QString EditingUser();
