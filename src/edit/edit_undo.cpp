// Undoing one batch edit from the catalog's journal.

#include "batch_edit.h"

#include "base/progress_sink.h"
#include "store/catalog_connection.h"
#include "store/item_edit_store.h"
#include "store/server_media_store.h"
#include "store/store_attempt.h"
#include "store/unit_of_work.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <cmath>

namespace {

// kBlock is how many journal values one ReadJournalValues call asks for; kNamedItems is how many
// item titles itemList spells out before it gives a count instead.
constexpr int kBlock = 1000;
constexpr int kNamedItems = 10;

// Whether a stored value is still the one the edit wrote. Numbers compare as numbers: the
// server hands decimals back as "12.30", the journal kept 12.3.
bool sameValue(const QVariant &current, const QVariant &written)
{
    // A null matches only another null, never an empty string or a zero.
    if (current.isNull() || written.isNull())
        return current.isNull() == written.isNull();
    const QString a = current.toString();
    const QString b = written.toString();
    if (a == b)
        return true;
    // Texts that differ are equal only when both parse as numbers within a relative tolerance of
    // 1e-9 of the larger magnitude (at least 1e-9 absolute): "12.30" and "12.3" both give 12.3 and
    // match, while "abc" and "ABC" do not.
    bool aNumber = false, bNumber = false;
    const double x = a.trimmed().toDouble(&aNumber);
    const double y = b.trimmed().toDouble(&bNumber);
    return aNumber && bNumber && std::abs(x - y) <= 1e-9 * qMax(1.0, qMax(std::abs(x), std::abs(y)));
}

// Titles of at most the first ten items, joined by the Chinese enumeration comma; with more items
// the total count is appended, so twelve items show ten titles followed by "等 12 个商品".
QString itemList(CatalogConnection &dm, const QList<qint64> &items)
{
    QStringList names;
    for (int i = 0; i < items.size() && i < kNamedItems; ++i)
        names << ItemTitle(dm, items[i]);
    QString text = names.join(QStringLiteral("、"));
    if (items.size() > kNamedItems)
        text += QCoreApplication::translate("BatchEdit", " 等 %n 个商品", nullptr, int(items.size()));
    return text;
}

// One undo on one connection: run makes every check and write inside the caller's unit of work,
// collecting state across restoreRows, restoreConvertedRows and restoreEntries, and
// removeUnusedFiles is meant only for after the commit.
class UndoRun
{
public:
    UndoRun(CatalogConnection &dm, const Home &home, const EditSession &session, ProgressSink &progress, EditReport &report)
        : m_dm(dm), m_media(CatalogMediaStore(dm, home)), m_session(session), m_progress(progress), m_report(report)
        , m_statements(dm)
    {
    }

    // Inside the caller's unit of work; a failure rises as EditFailure or as the store's own error.
    void run(qint64 editId);
    // After the commit: the entries of a catalog file's folders that nothing names any more.
    void removeUnusedFiles();

private:
    void refuseWhenLaterEditsOverlap();
    void restoreRows();
    void restoreRow(const QVector<JournalValue> &cells);
    void restoreConvertedRows();
    void restoreEntries();

    CatalogConnection &m_dm;
    std::shared_ptr<MediaStore> m_media;
    const EditSession &m_session;
    ProgressSink &m_progress;
    EditReport &m_report;
    EditStatements m_statements;
    EditHistoryEntry m_entry;
    QSet<QString> m_checkedColumns;                    // table.column known to exist
    QList<qint64> m_changedSince;                      // items whose values are no longer the edit's
    QSet<qint64> m_items;                              // items whose rows were restored
    QSet<qint64> m_gone;                               // items deleted since
    QHash<qint64, QVector<JournalValue>> m_generic;    // the generic rows' cells, by bID
    // Entries no row names any more whose removal waits for the commit, because the media store
    // keeps them in folders.
    QList<JournalMedia> m_unusedFiles;
};

// Steps run in a fixed order: find the entry, lock its categories and the history, refuse on later
// overlapping edits, restore rows, refuse on items changed since, then converted rows, entries and
// the journal itself.
void UndoRun::run(qint64 editId)
{
    // An editId of zero or less means the latest edit in the history.
    const qint64 id = editId > 0 ? editId : LatestEditId(m_dm);
    if (id <= 0)
        throw EditFailure{QCoreApplication::translate("BatchEdit", "没有可以撤销的批量编辑")};
    std::optional<EditHistoryEntry> entry = ReadEditEntry(m_dm, id);
    if (!entry)
        throw EditFailure{QCoreApplication::translate("BatchEdit", "没有编号为 %1 的批量编辑（只能撤销编辑记录中列出的编辑）").arg(id)};
    m_entry = *entry;
    m_report.editId = id;
    m_report.summary = m_entry.summary;
    LockEditedCategories(m_dm, m_entry.categories, m_session);
    LockEditHistory(m_dm);
    m_progress.setLabel(QCoreApplication::translate("BatchEdit", "正在撤销批量编辑 #%1…").arg(id));
    // Checked before any row is written, so this refusal needs nothing undone.
    refuseWhenLaterEditsOverlap();
    restoreRows();
    // restoreRows stops writing at the first changed item but keeps checking, so the message names
    // every changed item; rows already written are rolled back with the unit of work when the
    // failure reaches UndoBatchEdit.
    if (!m_changedSince.isEmpty())
        throw EditFailure{QCoreApplication::translate("BatchEdit", "无法撤销编辑 #%1：这些商品在编辑之后又被改动过：%2。没有任何改动。")
                              .arg(id)
                              .arg(itemList(m_dm, m_changedSince))};
    restoreConvertedRows();
    restoreEntries();
    // The journal goes within the same unit of work: after the commit the edit has left the
    // history, after a rollback it is still there to undo.
    DeleteEditJournal(m_dm, id);
    // Distinct items with at least one row restored; an item that also had a deleted row may count
    // in m_gone as well.
    m_report.changedItems = m_items.size();
    if (!m_gone.isEmpty())
        m_report.warnings << QCoreApplication::translate("BatchEdit", "%n 个商品在编辑之后已被删除，没有恢复", nullptr, int(m_gone.size()));
}

// Collects the distinct later edits and items in the order first met; the message asks to undo the
// first later edit named before this one.
void UndoRun::refuseWhenLaterEditsOverlap()
{
    const QList<LaterChange> later = LaterEditsOverlapping(m_dm, m_entry.id, 1000);
    if (later.isEmpty())
        return;
    QList<qint64> edits;
    QList<qint64> items;
    for (const LaterChange &change : later) {
        if (!edits.contains(change.editId))
            edits << change.editId;
        if (!items.contains(change.bID))
            items << change.bID;
    }
    QStringList named;
    for (const qint64 edit : edits)
        named << QStringLiteral("#") + QString::number(edit);
    throw EditFailure{QCoreApplication::translate("BatchEdit", "无法撤销编辑 #%1：之后的编辑 %2 又改动了这些商品：%3。请先撤销编辑 #%4。没有任何改动。")
                          .arg(m_entry.id)
                          .arg(named.join(QStringLiteral("、")), itemList(m_dm, items))
                          .arg(edits.first())};
}

// Consecutive cells with the same table and rowKey make up one row, so a row's cells are grouped
// only while they arrive one after another; the generic table's cells are also kept by item for
// restoreConvertedRows.
void UndoRun::restoreRows()
{
    qint64 after = 0;
    QVector<JournalValue> row;
    for (;;) {
        const QVector<JournalValue> block = ReadJournalValues(m_dm, m_entry.id, after, kBlock);
        for (const JournalValue &cell : block) {
            if (!row.isEmpty() && (row.first().table != cell.table || row.first().rowKey != cell.rowKey)) {
                restoreRow(row);
                row.clear();
            }
            row << cell;
            if (cell.table == EditTables().first().table)
                m_generic[cell.bID] << cell;
        }
        if (block.isEmpty())
            break;
        // Cancellation is checked between blocks and stops before the unit of work commits.
        if (m_progress.isCancelled())
            throw EditFailure{QCoreApplication::translate("BatchEdit", "撤销已取消，没有任何改动")};
    }
    // The last row gathered is still open when the reading ends.
    if (!row.isEmpty())
        restoreRow(row);
}

// One row's cells: each must still hold what the edit wrote; then all get their old values.
void UndoRun::restoreRow(const QVector<JournalValue> &cells)
{
    // Columns and old values keep the journal's order, the same order used to compare the current
    // values below.
    const JournalValue &first = cells.first();
    QStringList columns;
    QVariantList old;
    for (const JournalValue &cell : cells) {
        columns << cell.column;
        old << cell.oldValue;
    }
    // The table and its column list form the cache key, so each set of columns is checked against
    // the schema once per undo.
    const QString known = first.table + QLatin1Char('.') + columns.join(QLatin1Char(','));
    if (!m_checkedColumns.contains(known)) {
        if (!TableHasColumns(m_dm, first.table, QStringList(columns) << first.key))
            throw EditFailure{QCoreApplication::translate("BatchEdit", "撤销记录无效：%1.%2").arg(first.table, columns.join(QLatin1Char(',')))};
        m_checkedColumns.insert(known);
    }
    const QVariantList current = ReadRowValues(m_dm, first.table, first.key, first.rowKey, columns);
    // No current values means the row was deleted since the edit: the item is only counted as
    // gone, and the undo goes on.
    if (current.isEmpty()) {
        m_gone.insert(first.bID);
        return;
    }
    for (int i = 0; i < cells.size(); ++i) {
        // Each cell is compared with what the edit wrote, not with the old value; one mismatch
        // marks the item as changed since, once.
        if (!sameValue(current[i], cells[i].newValue)) {
            if (!m_changedSince.contains(first.bID))
                m_changedSince << first.bID;
            return;
        }
    }
    if (!m_changedSince.isEmpty())
        return; // refused anyway: only the rest is checked
    // All the row's columns get their old values in one update.
    m_statements.updateRow(first.table, first.key, first.rowKey, columns, old);
    m_items.insert(first.bID);
}

// Native rows converted from the generic rows after the edit (a Paipai view or export opened
// since) carry the edited values without a journal of their own: they get the generic rows' old
// values through the same columns, where they still hold the edited ones.
void UndoRun::restoreConvertedRows()
{
    // tableMarks is a ";"-separated list of "table=number" pairs, so "T=42;" maps table T to mark
    // 42; tables without a mark are skipped below.
    QHash<QString, qint64> marks;
    for (const QString &mark : m_entry.tableMarks.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        marks.insert(mark.section(QLatin1Char('='), 0, 0), mark.section(QLatin1Char('='), 1).toLongLong());
    // Generic column names by position; a native table's column at the same position in its own
    // selected list is taken as the matching column.
    const QStringList generic = EditTables().first().selected();
    // Built from every generic picture column the edit wrote a non-empty name into, so native
    // picture lists can be mapped back to the names before the edit.
    QHash<QString, QString> pictureNames; // edited picture name -> the name before
    for (const auto &cells : std::as_const(m_generic))
        for (const JournalValue &cell : cells)
            if (EditTables().first().pictures.contains(cell.column) && !cell.newValue.toString().isEmpty())
                pictureNames.insert(cell.newValue.toString(), cell.oldValue.toString());
    for (int t = 1; t < EditTables().size(); ++t) {
        const EditTableColumns &columns = EditTables()[t];
        if (!marks.contains(columns.table) || m_generic.isEmpty())
            continue;
        const QStringList names = columns.selected();
        for (const EditRow &row : ReadEditRowsAfter(m_dm, columns, marks.value(columns.table))) {
            const auto cells = m_generic.constFind(row.bID);
            if (cells == m_generic.constEnd())
                continue;
            QStringList changed;
            QVariantList values;
            for (const JournalValue &cell : cells.value()) {
                const int i = generic.indexOf(cell.column);
                // Positions below 2 and columns not in the generic list are skipped, as is any
                // column whose native value no longer holds what the edit wrote.
                if (i < 2 || i >= names.size() || !sameValue(row.values[i], cell.newValue))
                    continue;
                changed << names[i];
                values << cell.oldValue;
            }
            const int list = columns.pictureList.isEmpty() ? -1 : names.indexOf(columns.pictureList);
            if (list >= 0 && !pictureNames.isEmpty()) {
                // Only the first ":"-field of an entry is renamed and the rest is kept, so
                // "new:0:1:|" with new mapped to old becomes "old:0:1:|".
                QStringList entries = row.values[list].toString().split(QLatin1Char(';'));
                for (QString &e : entries) {
                    const QString name = e.section(QLatin1Char(':'), 0, 0);
                    if (pictureNames.contains(name))
                        e = pictureNames.value(name) + e.mid(name.size());
                }
                const QString restored = entries.join(QLatin1Char(';'));
                if (restored != row.values[list].toString()) {
                    changed << names[list];
                    values << restored;
                }
            }
            // These updates keep no journal of their own; they are written in the same unit of
            // work as the rest of the undo.
            if (!changed.isEmpty())
                m_statements.updateRow(columns.table, columns.key, row.key, changed, values);
        }
    }
}

// The entries the edit replaced must still be there; its own go when nothing names them.
void UndoRun::restoreEntries()
{
    // Every replaced entry is checked before anything is removed, so a missing one stops the undo
    // with no entry removed; an empty oldName means the edit replaced nothing.
    const QList<JournalMedia> entries = ReadJournalMedia(m_dm, m_entry.id);
    for (const JournalMedia &entry : entries)
        if (!entry.oldName.isEmpty() && !m_media->contains(entry.kind, entry.oldName))
            throw EditFailure{QCoreApplication::translate("BatchEdit", "无法撤销编辑 #%1：原来的%2“%3”已不存在。没有任何改动。")
                                  .arg(m_entry.id)
                                  .arg(entry.kind == MediaKind::Description ? QCoreApplication::translate("BatchEdit", "描述文件") : QCoreApplication::translate("BatchEdit", "图片"), entry.oldName)};
    // The edit's new names are grouped by kind so MediaEntriesInUse is asked once per kind which
    // of them something still names.
    QHash<MediaKind, QStringList> made;
    for (const JournalMedia &entry : entries)
        made[entry.kind] << entry.newName;
    QSet<QString> used;
    for (auto kind = made.cbegin(); kind != made.cend(); ++kind)
        used += MediaEntriesInUse(m_dm, kind.key(), kind.value(), m_entry.id);
    // With a folder store the removal waits until after the commit, so a rolled-back undo never
    // loses a file; other stores remove inside the unit of work, where a failure stops the undo.
    for (const JournalMedia &entry : entries) {
        if (used.contains(entry.newName))
            continue;
        QString error;
        if (m_media->inFolders())
            m_unusedFiles << entry;
        else if (!m_media->remove(entry.kind, entry.newName, error))
            throw EditFailure{error};
    }
}

void UndoRun::removeUnusedFiles()
{
    for (const JournalMedia &entry : std::as_const(m_unusedFiles)) {
        // The error is ignored because the commit is already done.
        QString ignored; // a file left behind is only a file no row names
        m_media->remove(entry.kind, entry.newName, ignored);
    }
}

} // namespace

// A null progress becomes a NullProgress; EditFailure passes through AttemptStore and is caught
// here, store errors come back in the Outcome, and every return without a successful commit leaves
// report.status unset.
EditReport UndoBatchEdit(CatalogConnection &dm, const Home &home, qint64 editId, ProgressSink *progress, const EditSession &session)
{
    EditReport report;
    NullProgress none;
    UndoRun undo(dm, home, session, progress ? *progress : none, report);
    UnitOfWork unit(dm);
    if (!TakeOutcome(unit.began(), report.error))
        return report;
    try {
        const Outcome<> undone = AttemptStore([&] { undo.run(editId); });
        if (undone.isDone()) {
            // Unused files are removed only when the commit succeeds; if it fails, report.error
            // holds why and the files stay.
            if (TakeOutcome(unit.commit(), report.error)) {
                undo.removeUnusedFiles();
                report.status = EditReport::Done;
            }
            return report;
        }
        report.error = undone.error();
    } catch (const EditFailure &e) {
        report.error = e.message;
    }
    return report; // the unit rolls back as it ends
}

// Zero picks the latest edit, with the default session.
EditReport UndoLastBatchEdit(CatalogConnection &dm, const Home &home, ProgressSink *progress)
{
    return UndoBatchEdit(dm, home, 0, progress);
}

// Store errors come back in the Outcome instead of rising.
Outcome<QList<EditHistoryEntry>> BatchEditHistory(CatalogConnection &dm, int limit)
{
    return AttemptStore([&] { return ReadEditHistory(dm, limit); });
}

// The newest entry's summary, or an empty QString when the history cannot be read or is empty.
QString LastBatchEditSummary(CatalogConnection &dm)
{
    const Outcome<QList<EditHistoryEntry>> history = BatchEditHistory(dm, 1);
    return history.isDone() && !history.value().isEmpty() ? history.value().first().summary : QString();
}
