#pragma once

#include "store/edit_journal_store.h"

#include <QList>
#include <QString>

class MediaStore;
class CatalogConnection;
class UnitOfWork;

// What every undoable edit does with the catalog's journal, be it a batch edit or the save of
// one item: open a history entry, and keep only the newest edits once it commits.

// The largest key of each item table now ("BaseData=12;BabyData=7;…"), so that undo knows which
// native rows were made after the edit.
QString CurrentTableMarks(CatalogConnection &dm);

// Opens the journal of an edit made now by this computer and user; its id.
qint64 StartEditHistoryEntry(CatalogConnection &dm, const QString &scope, const IdList &categories);

// Forgets the journals of the edits beyond the newest historySize, with the entries they replaced
// that nothing names any more. Entries of a catalog file's folders go only after the commit:
// they are added to removeAfterCommit (their oldName is the one to remove).
void PruneEditHistory(CatalogConnection &dm, const MediaStore &media, int historySize, QList<JournalMedia> &removeAfterCommit);

// The entries of an edit that did not commit: the server's rollback took its own, a catalog
// file's folders keep them until removed here (a killed edit leaves them, named by no row).
void RemoveMadeEntries(const MediaStore &media, QList<JournalMedia> &made);

// Commits the edit's unit of work and then removes the entries its pruning retired; when the
// commit fails, removes the entries the edit made instead. False with the error when it failed.
bool CommitEdit(UnitOfWork &unit, const MediaStore &media, QList<JournalMedia> &made, const QList<JournalMedia> &pruned,
                QString *error);
