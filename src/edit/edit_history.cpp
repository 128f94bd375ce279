/*
 * Keeps the history of batch edits. A new entry records who made the edit and when, its scope, and
 * a mark of each edit table's last row key. Pruning drops journals beyond the history size and
 * takes away the picture and description entries they replaced, unless rows still use them. In a
 * folder store it defers those removals until CommitEdit has committed. CommitEdit either removes
 * entries the edit made, when the commit fails, or removes the pruned ones, when it succeeds.
 */
#include "edit_history.h"

#include "edit_session.h"

#include "base/media_store.h"
#include "store/catalog_connection.h"
#include "store/item_edit_store.h"
#include "store/item_tables.h"
#include "store/conversions.h"
#include "store/unit_of_work.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

// Builds "table=lastKey" pairs joined by ';', in EditTables() order. For example, two tables whose
// last keys are 120 and 45 give "A=120;B=45".
QString CurrentTableMarks(CatalogConnection &dm)
{
    QStringList marks;
    for (const EditTableColumns &columns : EditTables())
        marks << columns.table + QLatin1Char('=') + QString::number(LastRowKey(dm, columns.table, columns.key));
    return marks.join(QLatin1Char(';'));
}

qint64 StartEditHistoryEntry(CatalogConnection &dm, const QString &scope, const IdList &categories)
{
    EditHistoryEntry entry;
    entry.madeAt = QDateTime::currentDateTime().toString(Qt::ISODate);
    entry.computer = EditingComputer();
    entry.user = EditingUser();
    entry.scope = scope;
    entry.categories = categories;
    entry.tableMarks = CurrentTableMarks(dm);
    return StartEditJournal(dm, entry);
}

// The history is locked before reading which edits lie beyond the limit. qMax keeps at least one
// edit even when historySize is 0 or negative.
void PruneEditHistory(CatalogConnection &dm, const MediaStore &media, int historySize, QList<JournalMedia> &removeAfterCommit)
{
    LockEditHistory(dm);
    for (const qint64 old : EditsBeyond(dm, qMax(1, historySize))) {
        const QList<JournalMedia> entries = ReadJournalMedia(dm, old);
        DeleteEditJournal(dm, old);
        QHash<MediaKind, QStringList> replaced;
        for (const JournalMedia &entry : entries)
            if (!entry.oldName.isEmpty())
                replaced[entry.kind] << entry.oldName;
        // Names that rows still use, collected over all kinds, are kept.
        QSet<QString> used;
        for (auto kind = replaced.cbegin(); kind != replaced.cend(); ++kind)
            used += MediaEntriesInUse(dm, kind.key(), kind.value(), old);
        for (const JournalMedia &entry : entries) {
            if (entry.oldName.isEmpty() || used.contains(entry.oldName))
                continue;
            QString error;
            // A server entry is removed at once, inside the unit of work, and a failure throws
            // EditFailure. Folder files wait, because a rollback could not bring them back.
            if (media.inFolders())
                removeAfterCommit << entry; // removed once the commit made the journal's end final
            else if (!media.remove(entry.kind, entry.oldName, error))
                throw EditFailure{error};
        }
    }
}

// Only a folder store loses anything here, and removal errors are ignored. The list is cleared
// afterwards, so a second call removes nothing. With a server store, made is left as it was.
void RemoveMadeEntries(const MediaStore &media, QList<JournalMedia> &made)
{
    if (!media.inFolders())
        return;
    for (const JournalMedia &entry : std::as_const(made)) {
        QString ignored;
        media.remove(entry.kind, entry.newName, ignored);
    }
    made.clear();
}

bool CommitEdit(UnitOfWork &unit, const MediaStore &media, QList<JournalMedia> &made, const QList<JournalMedia> &pruned,
                QString *error)
{
    if (const Outcome<> committed = unit.commit(); !committed.isDone()) {
        if (error)
            *error = committed.error();
        RemoveMadeEntries(media, made);
        return false;
    }
    // Pruned files are removed only after a successful commit, so a failed commit never loses a
    // file that a surviving journal still names.
    for (const JournalMedia &entry : pruned) {
        QString ignored; // a file left behind is only a file no row names
        media.remove(entry.kind, entry.oldName, ignored);
    }
    return true;
}
