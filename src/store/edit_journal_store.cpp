/*
 * Keeps a journal of item edits in three tables. EditHistory holds one row per edit under a
 * counter key, EditValues holds each changed cell with its old and new value in seq order, and
 * EditMedia holds the file names an edit renamed. StartEditJournal returns the key under which an
 * edit's other rows are written. Readers page through values by seq, find later edits that touched
 * the same cells, and check whether a media name is still referenced by item tables or by other
 * edits. DeleteEditJournal removes all three parts of one edit.
 */
#include "edit_journal_store.h"

#include "catalog_connection.h"
#include "item_edit_store.h"

#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QThread>
#include <QSqlRecord>

namespace {

// Reads the columns by position, so the SELECT must list them in the order of kHistoryColumns.
EditHistoryEntry historyEntry(const QSqlQuery &q)
{
    EditHistoryEntry entry;
    entry.id = q.value(0).toLongLong();
    entry.madeAt = q.value(1).toString();
    entry.computer = q.value(2).toString();
    entry.user = q.value(3).toString();
    entry.scope = q.value(4).toString();
    entry.summary = q.value(5).toString();
    // A damaged list undoes without waiting for the categories' other edits rather than not at all.
    entry.categories = ParseIdList(q.value(6).toString()).value();
    entry.tableMarks = q.value(7).toString();
    return entry;
}

// Shared by both history readers, so the column order that historyEntry relies on is kept in one
// place.
const QString kHistoryColumns = QStringLiteral("editId,madeAt,computer,userName,scope,summary,categories,tableMarks");

} // namespace

void CreateEditJournalTables(CatalogConnection &dm)
{
    // The single-edit undo tables of before, made by the edits themselves; their journal is
    // not carried over (it was in the home of one computer in part).
    for (const QString &old : {QStringLiteral("EditUndo"), QStringLiteral("EditLast"), QStringLiteral("EditJournalFiles")})
        dm.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(old));
    // Every statement below uses IF NOT EXISTS, so an existing journal survives. The counter type
    // comes from the dialect, so editId numbers itself on each engine. The (editId, seq) index
    // serves paging through one edit's values. The (tableName, rowKey) index serves the overlap
    // join. The oldName and newName indexes serve the media lookups.
    const QString counter = dm.dialect().columnType({QStringLiteral("editId"), ColumnType::Counter});
    dm.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS EditHistory(editId %1, madeAt varchar(30), computer text, userName text, "
                           "scope text, summary text, categories text, tableMarks text)")
                .arg(counter));
    dm.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS EditValues(editId bigint NOT NULL, seq bigint NOT NULL, tableName varchar(40), "
                           "keyName varchar(40), rowKey bigint, bID bigint, columnName varchar(60), oldValue text, "
                           "newValue text)"));
    dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_EditValues_edit ON EditValues(editId, seq)"));
    dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_EditValues_row ON EditValues(tableName, rowKey)"));
    dm.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS EditMedia(editId bigint NOT NULL, kind integer, oldName text, newName text)"));
    dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_EditMedia_edit ON EditMedia(editId)"));
    dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_EditMedia_old ON EditMedia(oldName)"));
    dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_EditMedia_new ON EditMedia(newName)"));
    // Leaves no result set open on the shared statement.
    dm.statement().finish();
}

// categories are stored as text by IdListText and parsed back by ParseIdList in historyEntry. The
// new editId is returned so that this edit's EditValues and EditMedia rows can be written under
// it.
qint64 StartEditJournal(CatalogConnection &dm, const EditHistoryEntry &entry)
{
    return dm.insertReturningKey(
        QStringLiteral("INSERT INTO EditHistory(madeAt,computer,userName,scope,summary,categories,tableMarks) "
                       "VALUES(?,?,?,?,?,?,?)"),
        {entry.madeAt, entry.computer, entry.user, entry.scope, entry.summary, IdListText(entry.categories), entry.tableMarks},
        QStringLiteral("editId"));
}

void SetEditSummary(CatalogConnection &dm, qint64 editId, const QString &summary)
{
    dm.exec(QStringLiteral("UPDATE EditHistory SET summary=? WHERE editId=?"), {summary, editId});
}

// Newest first, with at most limit rows; the limit is bound as a value.
QList<EditHistoryEntry> ReadEditHistory(CatalogConnection &dm, int limit)
{
    QList<EditHistoryEntry> entries;
    QSqlQuery &q = dm.exec(QStringLiteral("SELECT %1 FROM EditHistory ORDER BY editId DESC LIMIT ?").arg(kHistoryColumns),
                           {limit});
    while (q.next())
        entries << historyEntry(q);
    q.finish();
    return entries;
}

std::optional<EditHistoryEntry> ReadEditEntry(CatalogConnection &dm, qint64 editId)
{
    std::optional<EditHistoryEntry> entry;
    QSqlQuery &q = dm.exec(QStringLiteral("SELECT %1 FROM EditHistory WHERE editId=?").arg(kHistoryColumns), {editId});
    if (q.next())
        entry = historyEntry(q);
    q.finish();
    return entry;
}

// max over an empty table is NULL, and toLongLong of that gives 0, so 0 means no edit has been
// made yet.
qint64 LatestEditId(CatalogConnection &dm)
{
    return dm.scalar(QStringLiteral("SELECT max(editId) FROM EditHistory")).toLongLong();
}

// Walks the ids newest first and collects those after the first keep rows; prepend makes the
// result oldest first. For example, ids 5,4,3,2,1 with keep 2 give [1,2,3]. A keep of 0 or less
// returns every id.
QList<qint64> EditsBeyond(CatalogConnection &dm, int keep)
{
    QList<qint64> ids;
    QSqlQuery &q = dm.exec(QStringLiteral("SELECT editId FROM EditHistory ORDER BY editId DESC"));
    int seen = 0;
    while (q.next())
        if (++seen > keep)
            ids.prepend(q.value(0).toLongLong());
    q.finish();
    return ids;
}

// Child rows go before the history row. Nothing here groups the three deletes, so the caller's
// unit of work decides whether they stand or fall together.
void DeleteEditJournal(CatalogConnection &dm, qint64 editId)
{
    dm.exec(QStringLiteral("DELETE FROM EditValues WHERE editId=?"), {editId});
    dm.exec(QStringLiteral("DELETE FROM EditMedia WHERE editId=?"), {editId});
    dm.exec(QStringLiteral("DELETE FROM EditHistory WHERE editId=?"), {editId});
}

// Pages by seq rather than by offset. afterSeq is moved to the last seq read, so the caller passes
// it back for the next block and gets an empty vector when no values remain. For example, afterSeq
// 0 and blockSize 500 read the 500 smallest seq values above 0 and leave afterSeq at the largest
// of them.
QVector<JournalValue> ReadJournalValues(CatalogConnection &dm, qint64 editId, qint64 &afterSeq, int blockSize)
{
    QSqlQuery &q = dm.exec(QStringLiteral("SELECT seq,tableName,keyName,rowKey,bID,columnName,oldValue,newValue "
                                          "FROM EditValues WHERE editId=? AND seq>? ORDER BY seq LIMIT ?"),
                           {editId, afterSeq, blockSize});
    QVector<JournalValue> values;
    while (q.next()) {
        JournalValue v;
        v.seq = afterSeq = q.value(0).toLongLong();
        v.table = q.value(1).toString();
        v.key = q.value(2).toString();
        v.rowKey = q.value(3).toLongLong();
        v.bID = q.value(4).toLongLong();
        v.column = q.value(5).toString();
        v.oldValue = q.value(6);
        v.newValue = q.value(7);
        values << v;
    }
    q.finish();
    return values;
}

QList<LaterChange> LaterEditsOverlapping(CatalogConnection &dm, qint64 editId, int limit)
{
    // Self-join: o holds the cells of the given edit, and v holds cells of later edits on the same
    // table, row key and column. Results come newest edit first, then by bID, capped at limit. A
    // later edit that matches several cells appears once per cell.
    QSqlQuery &q = dm.exec(QStringLiteral("SELECT v.editId, v.bID FROM EditValues v JOIN EditValues o "
                                          "ON o.tableName=v.tableName AND o.rowKey=v.rowKey AND o.columnName=v.columnName "
                                          "WHERE o.editId=? AND v.editId>? ORDER BY v.editId DESC, v.bID LIMIT ?"),
                           {editId, editId, limit});
    QList<LaterChange> changes;
    while (q.next())
        changes.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    q.finish();
    return changes;
}

void KeepJournalMedia(CatalogConnection &dm, qint64 editId, const JournalMedia &media)
{
    // kind is stored as its integer value and turned back into a MediaKind by ReadJournalMedia.
    dm.exec(QStringLiteral("INSERT INTO EditMedia(editId,kind,oldName,newName) VALUES(?,?,?,?)"),
            {editId, int(media.kind), media.oldName, media.newName});
}

QList<JournalMedia> ReadJournalMedia(CatalogConnection &dm, qint64 editId)
{
    QList<JournalMedia> entries;
    QSqlQuery &q = dm.exec(QStringLiteral("SELECT kind,oldName,newName FROM EditMedia WHERE editId=?"), {editId});
    while (q.next())
        entries.append({MediaKind(q.value(0).toInt()), q.value(1).toString(), q.value(2).toString()});
    q.finish();
    return entries;
}

bool MediaEntryInUse(CatalogConnection &dm, MediaKind kind, const QString &name, qint64 exceptEdit)
{
    const auto any = [&](const QString &sql, const QVariantList &values) {
        // LIMIT 1 stops at the first match. A query with no row gives an invalid QVariant, and
        // that is how "not found" is told apart.
        return dm.scalar(sql + QStringLiteral(" LIMIT 1"), values).isValid();
    };
    if (any(QStringLiteral("SELECT 1 FROM EditMedia WHERE kind=? AND editId<>? AND (oldName=? OR newName=?)"),
            {int(kind), exceptEdit, name, name}))
        return true;
    // stem is the name without its last extension, or the whole name when there is none: "a.b.jpg"
    // gives "a.b", and "pic" gives "pic".
    const QString stem = name.section(QLatin1Char('.'), 0, -2).isEmpty() ? name : name.section(QLatin1Char('.'), 0, -2);
    // Description names must equal the description column exactly. A picture name matches a
    // picture column with or without its extension, or matches the picture-list column where stem
    // starts the list or follows a ';', in each case followed by ':'.
    for (const EditTableColumns &table : EditTables()) {
        if (kind == MediaKind::Description) {
            if (any(QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(table.table, table.description), {name}))
                return true;
            continue;
        }
        for (const QString &column : table.pictures)
            if (any(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IN (?,?)").arg(table.table, column), {name, stem}))
                return true;
        if (!table.pictureList.isEmpty()
            && any(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIKE ? OR %2 LIKE ?").arg(table.table, table.pictureList),
                   {stem + QStringLiteral(":%"), QStringLiteral("%;") + stem + QStringLiteral(":%")}))
            return true;
    }
    // BabyNewData is checked only for descriptions, and only after every table of EditTables has
    // failed to match.
    return kind == MediaKind::Description
        && any(QString::fromUtf8("SELECT 1 FROM BabyNewData WHERE 宝贝描述=?"), {name});
}

QSet<QString> MediaEntriesInUse(CatalogConnection &dm, MediaKind kind, const QStringList &names, qint64 exceptEdit)
{
    QSet<QString> used;
    if (kind == MediaKind::Picture) { // picture lists need a pattern per name; an edit renames few
        for (const QString &name : names)
            if (MediaEntryInUse(dm, kind, name, exceptEdit))
                used.insert(name);
        return used;
    }
    // Descriptions go in blocks of 200 names bound as an IN list, which costs one query per table
    // per block rather than one per name. For example, 450 names make blocks of 200, 200 and 50.
    // The result is the subset of names found anywhere.
    constexpr int kNames = 200;
    const auto collect = [&](const QString &sql, const QVariantList &values) {
        for (const QVariant &value : dm.column(sql, values))
            used.insert(value.toString());
    };
    for (int from = 0; from < names.size(); from += kNames) {
        const QStringList block = names.mid(from, kNames);
        const QString marks = QStringList(block.size(), QStringLiteral("?")).join(QLatin1Char(','));
        QVariantList values;
        for (const QString &name : block)
            values << name;
        for (const EditTableColumns &table : EditTables())
            collect(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IN (%3)").arg(table.description, table.table, marks), values);
        collect(QString::fromUtf8("SELECT DISTINCT 宝贝描述 FROM BabyNewData WHERE 宝贝描述 IN (%1)").arg(marks), values);
        // The EditMedia values carry kind and exceptEdit ahead of the names, matching the order of
        // the marks in the statement.
        for (const QString &column : {QStringLiteral("oldName"), QStringLiteral("newName")})
            collect(QStringLiteral("SELECT DISTINCT %1 FROM EditMedia WHERE kind=? AND editId<>? AND %1 IN (%2)").arg(column, marks),
                    QVariantList{int(kind), exceptEdit} + values);
    }
    return used;
}

// Returns an empty list when no row has that key, and otherwise one value per column, in the order
// given.
QVariantList ReadRowValues(CatalogConnection &dm, const QString &table, const QString &key, qint64 rowKey, const QStringList &columns)
{
    QSqlQuery &q = dm.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(columns.join(QLatin1Char(',')), table, key),
                           {rowKey});
    QVariantList values;
    if (q.next())
        for (int i = 0; i < columns.size(); ++i)
            values << q.value(i);
    q.finish();
    return values;
}

// False for an empty column name, for a column the table lacks, or when the table has no record,
// as when it does not exist. With an empty columns list the result is true only if the table
// exists.
bool TableHasColumns(CatalogConnection &dm, const QString &table, const QStringList &columns)
{
    const QSqlRecord record = dm.tableRecord(table);
    for (const QString &column : columns)
        if (column.isEmpty() || record.indexOf(column) < 0)
            return false;
    return !record.isEmpty();
}

// Falls back to '#' followed by the bID, such as #42, when the item has an empty title or no
// BaseData row.
QString ItemTitle(CatalogConnection &dm, qint64 bID)
{
    const QString title = dm.scalar(QString::fromUtf8("SELECT 商品名称 FROM BaseData WHERE bID=?"), {bID}).toString();
    return title.isEmpty() ? QStringLiteral("#") + QString::number(bID) : title;
}

bool TryLockEditedCategory(CatalogConnection &dm, qint64 cID)
{
    // Tries once and returns at once, true only when the batch-edit step for this category was
    // taken.
    return dm.tryLockStep(CatalogConnection::BatchEditStep, cID);
}

bool LockEditedCategory(CatalogConnection &dm, qint64 cID, int waitSeconds)
{
    // Asked again and again rather than waited for under lock_timeout: a timeout would abort the
    // transaction with an error, where the caller wants to say in its own words why it stopped.
    const QDeadlineTimer deadline(qint64(waitSeconds) * 1000);
    // Tries again every 100 ms until the deadline passes. With waitSeconds 0 the first failed try
    // returns false; a negative value makes the deadline never expire.
    while (!TryLockEditedCategory(dm, cID)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

void LockEditHistory(CatalogConnection &dm)
{
    // Uses the single key 0 for the edit-history step, so every caller asks for the same lock.
    dm.lockStep(CatalogConnection::EditHistoryStep, 0);
}
