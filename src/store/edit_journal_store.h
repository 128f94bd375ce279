#pragma once

#include "base/id_list.h"
#include "base/media_store.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

class CatalogConnection;

// The catalog's journal of batch edits, so that each edit can be undone on its own, from any
// computer of the catalog: a history entry per edit (who, when, what), the whole old and new
// value of every column it changed, and the media entries it made (new descriptions and
// pictures beside the old ones, which stay until the edit leaves the history). The tables
// come from the schema's migrations; everything here runs inside the caller's unit of work.

// Creates the journal tables (a migration step), dropping the single-edit tables of before.
void CreateEditJournalTables(CatalogConnection &dm);

struct EditHistoryEntry
{
    qint64 id = 0;
    QString madeAt;     // ISO time, local
    QString computer;
    QString user;
    QString scope;      // as the history shows it
    QString summary;
    IdList categories;  // the cIDs the edit covered
    QString tableMarks; // the largest key of each item table when the edit ran: "BabyData=12;PPData=0"
};

qint64 StartEditJournal(CatalogConnection &dm, const EditHistoryEntry &entry);
void SetEditSummary(CatalogConnection &dm, qint64 editId, const QString &summary);
// The newest edits first, at most `limit`.
QList<EditHistoryEntry> ReadEditHistory(CatalogConnection &dm, int limit);
std::optional<EditHistoryEntry> ReadEditEntry(CatalogConnection &dm, qint64 editId);
// The newest edit's id, 0 when there is none.
qint64 LatestEditId(CatalogConnection &dm);
// The ids of the edits beyond the newest `keep`, oldest first.
QList<qint64> EditsBeyond(CatalogConnection &dm, int keep);
// Forgets one edit's journal.
void DeleteEditJournal(CatalogConnection &dm, qint64 editId);

struct JournalValue
{
    qint64 seq = 0;
    QString table;
    QString key;
    qint64 rowKey = 0;
    qint64 bID = 0;
    QString column;
    QVariant oldValue; // text or null
    QVariant newValue;
};
// One edit's values in the order they were kept, a block after `afterSeq` (0 first); afterSeq
// moves to the last one read. Empty when all are read.
QVector<JournalValue> ReadJournalValues(CatalogConnection &dm, qint64 editId, qint64 &afterSeq, int blockSize);

// The later edits that changed a cell this edit changed, with the items (bID) concerned.
struct LaterChange
{
    qint64 editId = 0;
    qint64 bID = 0;
};
QList<LaterChange> LaterEditsOverlapping(CatalogConnection &dm, qint64 editId, int limit);

struct JournalMedia
{
    MediaKind kind = MediaKind::Description;
    QString oldName;
    QString newName;
};
void KeepJournalMedia(CatalogConnection &dm, qint64 editId, const JournalMedia &media);
QList<JournalMedia> ReadJournalMedia(CatalogConnection &dm, qint64 editId);
// Whether an item row or another edit's journal still names the entry.
bool MediaEntryInUse(CatalogConnection &dm, MediaKind kind, const QString &name, qint64 exceptEdit);
// Those of the names that are in use, found a block of names at a time.
QSet<QString> MediaEntriesInUse(CatalogConnection &dm, MediaKind kind, const QStringList &names, qint64 exceptEdit);

// The current values of some columns of one row; empty when the row is gone.
QVariantList ReadRowValues(CatalogConnection &dm, const QString &table, const QString &key, qint64 rowKey, const QStringList &columns);
// Whether a table of the catalog has all these columns (so that journal names are safe to use).
bool TableHasColumns(CatalogConnection &dm, const QString &table, const QStringList &columns);
// The title of an item for messages ("#bID" when it has none).
QString ItemTitle(CatalogConnection &dm, qint64 bID);

// Serialises batch edits of a category between the clients of a server catalog, for the rest of
// the unit of work (nothing on SQLite, whose unit of work holds the file's write lock). False
// when another client holds it.
bool TryLockEditedCategory(CatalogConnection &dm, qint64 cID);
// Waits for it at most waitSeconds; false when it is still held then.
bool LockEditedCategory(CatalogConnection &dm, qint64 cID, int waitSeconds);
// Serialises changes of the history (adding, pruning, undoing) between clients.
void LockEditHistory(CatalogConnection &dm);
