/*
 * Presents an item list as table rows, optionally grouped by one column into foldable group rows,
 * and reads the column values lazily in cached pages. read asks the store for the keys in display
 * order and the group counts without touching the model. adopt shows them as a reset, while open
 * on the same list first tries to follow deletions and insertions row by row so the views keep
 * their place. m_keys, m_groups and m_shownRows together map shown rows to items through itemIndex
 * and rowOfItem. The page cache is indexed by item position, so each change to m_keys is followed
 * by forgetPages.
 */
#include "app/grid/item_grid_model.h"

#include "base/picture_source.h"
#include "store/catalog_connection.h"
#include "store/grid_rows.h"
#include "store/store_attempt.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

namespace {

// Builds a new GridRows over the view's table and key column for each store access; none is kept
// between calls.
GridRows gridRows(CatalogConnection &dm, const GridViewDef &view)
{
    return GridRows(dm, view.table, view.key);
}

} // namespace

// Pictures come from a folder store over imagesDir until setPictureStore replaces it.
ItemGridModel::ItemGridModel(CatalogConnection &dm, const GridViewDef &view, const QString &imagesDir, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dm(dm)
    , m_view(view)
    , m_pictures(std::make_shared<FolderMediaStore>(QString(), imagesDir))
{
}

// Nothing in the model changes here, so a failed read leaves the rows shown as they were. The keys
// are ordered by the group column ascending first, then by the sort column, descending for any
// order but ascending. Example: group column 2 and sort column 5 descending give the order (column
// 2, false), (column 5, true). A failure inside the lambda comes back as a failed Outcome from
// AttemptStore.
Outcome<ItemGridModel::Reading> ItemGridModel::read(qint64 cID, int groupColumn, int sortColumn,
                                                    Qt::SortOrder sortOrder) const
{
    return AttemptStore([&] {
        QList<QPair<QString, bool>> order;
        if (groupColumn >= 0)
            order.append({m_view.columns[groupColumn].name, false});
        if (sortColumn >= 0)
            order.append({m_view.columns[sortColumn].name, sortOrder != Qt::AscendingOrder});
        const GridRows rows = gridRows(m_dm, m_view);
        Reading reading;
        reading.keys = rows.keys(cID, order);
        // The groups in the order of the keys: both are ordered by the group column first.
        if (groupColumn >= 0)
            reading.groups = rows.groups(cID, m_view.columns[groupColumn].name);
        return reading;
    });
}

// Shows what was read, as a reset.
void ItemGridModel::adopt(qint64 cID, const Reading &reading)
{
    // Keys, groups and shown rows all change between begin and end, so views see one consistent
    // reset.
    beginResetModel();
    m_open = true;
    m_cID = cID;
    m_keys = reading.keys;
    // Cached pages hold rows by item position, which the new keys no longer match.
    forgetPages();
    adoptGroups(reading.groups);
    endResetModel();
}

// Re-reads with the current grouping and sort. On a failed read the model is left untouched.
Outcome<> ItemGridModel::open(qint64 cID)
{
    const Outcome<Reading> reading = read(cID, m_groupColumn, m_sortColumn, m_sortOrder);
    if (!reading.isDone())
        return reading.withoutValue();
    // Only a re-read of the same open list is followed row by row; another list, or a change that
    // cannot be followed, resets the model.
    if (cID == m_cID && isOpen()) {
        const bool followed =
            m_groupColumn < 0 ? followKeys(reading.value().keys) : followGroupedKeys(reading.value());
        if (followed) {
            // The rows that stay may hold new values (a tick, a linked change).
            forgetPages();
            // index(-1, ...) would be invalid, so an empty model sends no change.
            if (m_shownRows > 0)
                emit dataChanged(index(0, 0), index(m_shownRows - 1, columnCount() - 1));
            return reading.withoutValue();
        }
    }
    adopt(cID, reading.value());
    // Sent after every reset, even when the count is the same as before.
    emit rowCountChanged(m_keys.size());
    return reading.withoutValue();
}

namespace {

// More runs than this and one reset costs the views less than a signal per run.
constexpr int MaxRowRuns = 256;

// Runs of consecutive positions, first and last of each, in ascending order.
QVector<QPair<int, int>> runsOf(const QVector<int> &positions)
{
    // Expects ascending positions. Example: 2, 3, 4, 7 give the runs (2, 4) and (7, 7).
    QVector<QPair<int, int>> runs;
    for (int at : positions) {
        if (!runs.isEmpty() && runs.last().second + 1 == at)
            runs.last().second = at;
        else
            runs.append({at, at});
    }
    return runs;
}

} // namespace

// Rows of deleted items are removed and rows of new items inserted, each contiguous run at
// once, when the rows that stay keep their order. False (nothing changed) when they do not, or
// when the change is too scattered.
bool ItemGridModel::followKeys(const QVector<qint64> &keys)
{
    // Old keys missing from the new list are removed; new keys missing from the old list are
    // added.
    const QSet<qint64> newKeys(keys.begin(), keys.end());
    const QSet<qint64> oldKeys(m_keys.begin(), m_keys.end());
    QVector<int> removed;
    QVector<qint64> staying;
    // removed holds old positions, while staying keeps the old order of the keys that remain.
    for (int i = 0; i < m_keys.size(); ++i) {
        if (newKeys.contains(m_keys[i]))
            staying.append(m_keys[i]);
        else
            removed.append(i);
    }
    QVector<int> added;
    int next = 0;
    // added holds new positions. Each old key met must be the next staying key. Example: old 10,
    // 20, 30 and new 20, 40, 30 give removed {0}, staying 20, 30 and added {1}; row 0 goes, then
    // 40 is inserted at row 1.
    for (int i = 0; i < keys.size(); ++i) {
        if (!oldKeys.contains(keys[i]))
            added.append(i);
        else if (next >= staying.size() || staying[next++] != keys[i])
            return false; // the order changed
    }
    const QVector<QPair<int, int>> removedRuns = runsOf(removed);
    const QVector<QPair<int, int>> addedRuns = runsOf(added);
    if (removedRuns.size() + addedRuns.size() > MaxRowRuns)
        return false;
    // Bottom up, so the positions of the runs above stay valid.
    for (auto run = removedRuns.crbegin(); run != removedRuns.crend(); ++run) {
        beginRemoveRows(QModelIndex(), run->first, run->second);
        m_keys.remove(run->first, run->second - run->first + 1);
        // rowCount must report the new count when endRemoveRows runs, so the count changes inside
        // the pair.
        m_shownRows = m_keys.size();
        forgetPages();
        endRemoveRows();
    }
    // Top down: each run's place in the new keys is its place once the runs above are in.
    for (const auto &[first, last] : addedRuns) {
        // Positions in a run are new positions; since the runs above are already in, m_keys
        // matches the new keys up to first.
        beginInsertRows(QModelIndex(), first, last);
        for (int i = first; i <= last; ++i)
            m_keys.insert(i, keys[i]);
        m_shownRows = m_keys.size();
        forgetPages();
        endInsertRows();
    }
    // No signal when the new keys equal the old ones.
    if (!removed.isEmpty() || !added.isEmpty())
        emit rowCountChanged(m_keys.size());
    return true;
}

// Only deletions are followed row by row in a grouped view: a new item may open a group anywhere.
bool ItemGridModel::followGroupedKeys(const Reading &reading)
{
    // A key that is new, or remaining keys that are in another order, make staying differ from
    // keys.
    const QVector<qint64> &keys = reading.keys;
    const QSet<qint64> kept(keys.begin(), keys.end());
    QVector<qint64> staying;
    for (qint64 key : std::as_const(m_keys))
        if (kept.contains(key))
            staying.append(key);
    if (staying != keys)
        return false;
    // The groups the deletions leave must be the groups the store reports now.
    const GroupCounts &fresh = reading.groups;
    // Walks the old groups in order, counting the items each keeps and the removal runs to signal;
    // a group keeping nothing must be gone from the fresh counts. Example: group A holding k1, k2,
    // k3 with k2 deleted keeps 2 in one run, so the next fresh entry must be (A, 2).
    int matched = 0;
    int runs = 0;
    for (const Group &group : std::as_const(m_groups)) {
        int left = 0;
        bool inRun = false;
        for (int i = group.firstItem; i < group.firstItem + group.items; ++i) {
            const bool stays = kept.contains(m_keys[i]);
            left += stays ? 1 : 0;
            runs += !stays && !inRun ? 1 : 0;
            inRun = !stays;
        }
        if (left == 0)
            continue;
        if (matched >= fresh.size() || fresh[matched].first != group.value || fresh[matched].second != left)
            return false;
        ++matched;
    }
    if (matched != fresh.size() || runs > MaxRowRuns)
        return false;
    const int before = m_keys.size();
    // Last group first, so the rows and first items of the groups above stay valid while later
    // ones shrink.
    for (int g = int(m_groups.size()) - 1; g >= 0; --g)
        removeFromGroup(g, kept);
    // Group rows show markedItems, so from here they show the counts left after the deletions.
    for (Group &group : m_groups)
        group.markedItems = group.items;
    if (m_keys.size() != before)
        emit rowCountChanged(m_keys.size());
    return true;
}

// Takes the deleted items of one group out, last run first; a group left empty goes with its
// row. The groups below have been done already, so the rows of this one stay where they were.
void ItemGridModel::removeFromGroup(int g, const QSet<qint64> &kept)
{
    // A copy: m_groups[g] shrinks or goes below. Its row and firstItem stay right through the
    // loop, since only later groups move.
    const Group group = m_groups[g];
    QVector<int> gone;
    for (int i = group.firstItem; i < group.firstItem + group.items; ++i)
        if (!kept.contains(m_keys[i]))
            gone.append(i);
    if (gone.isEmpty())
        return;
    if (gone.size() == group.items) {
        // The group row and, unless folded, its item rows. Example: group row 5 with 3 items spans
        // rows 5 to 8.
        beginRemoveRows(QModelIndex(), group.row, group.row + (group.collapsed ? 0 : group.items));
        dropItems(g, group.firstItem, group.items);
        m_groups.remove(g);
        placeGroups();
        endRemoveRows();
        return;
    }
    const QVector<QPair<int, int>> runs = runsOf(gone);
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        // A folded group shows no item rows: only its count changes.
        if (!group.collapsed)
            beginRemoveRows(QModelIndex(), group.row + 1 + run->first - group.firstItem,
                            group.row + 1 + run->second - group.firstItem);
        dropItems(g, run->first, run->second - run->first + 1);
        placeGroups();
        if (!group.collapsed)
            endRemoveRows();
    }
}

// Later groups start count items earlier so the item ranges stay contiguous; callers run
// placeGroups to move the rows.
void ItemGridModel::dropItems(int g, int firstItem, int count)
{
    m_keys.remove(firstItem, count);
    m_groups[g].items -= count;
    for (int later = g + 1; later < m_groups.size(); ++later)
        m_groups[later].firstItem -= count;
    forgetPages();
}

// Sort, grouping and the folded values in m_collapsed are kept for the next open.
void ItemGridModel::close()
{
    beginResetModel();
    m_open = false;
    m_cID = 0;
    m_keys.clear();
    m_groups.clear();
    m_shownRows = 0;
    forgetPages();
    endResetModel();
    emit rowCountChanged(0);
}

// A column outside the view means no sort. While closed the choice is only stored for the next
// open; when the read fails the old sort and rows stay.
Outcome<> ItemGridModel::setSort(int column, Qt::SortOrder order)
{
    column = column >= 0 && column < m_view.columns.size() ? column : -1;
    if (!isOpen()) {
        m_sortColumn = column;
        m_sortOrder = order;
        return Outcome<>::done();
    }
    const Outcome<Reading> reading = read(m_cID, m_groupColumn, column, order);
    if (reading.isDone()) {
        m_sortColumn = column;
        m_sortOrder = order;
        adopt(m_cID, reading.value());
    }
    return reading.withoutValue();
}

// Folded values belong to the old column, so they are cleared, but only once the new grouping is
// shown or stored.
Outcome<> ItemGridModel::setGroupColumn(int column)
{
    column = column >= 0 && column < m_view.columns.size() ? column : -1;
    if (column == m_groupColumn)
        return Outcome<>::done();
    if (!isOpen()) {
        m_groupColumn = column;
        m_collapsed.clear();
        return Outcome<>::done();
    }
    const Outcome<Reading> reading = read(m_cID, column, m_sortColumn, m_sortOrder);
    if (reading.isDone()) {
        m_groupColumn = column;
        m_collapsed.clear();
        adopt(m_cID, reading.value());
    }
    return reading.withoutValue();
}

// The counts come in key order, so each group's first item is the sum of the counts before it.
// Example: (A, 2), (B, 3) start at items 0 and 2.
void ItemGridModel::adoptGroups(const GroupCounts &counts)
{
    m_groups.clear();
    m_shownRows = m_keys.size();
    if (m_groupColumn < 0 || !isOpen())
        return;
    int first = 0;
    for (const auto &[value, items] : counts) {
        Group group;
        group.value = value;
        group.firstItem = first;
        group.items = items;
        // Fold state is looked up by the value's text, so values with the same text fold together.
        group.collapsed = m_collapsed.contains(group.value.toString());
        group.markedCollapsed = group.collapsed;
        group.markedItems = group.items;
        first += group.items;
        m_groups.append(group);
    }
    placeGroups();
}

// Example: an open group of 2 items and a folded group of 3 sit at rows 0 and 3, giving 4 shown
// rows.
void ItemGridModel::placeGroups()
{
    int row = 0;
    for (Group &group : m_groups) {
        group.row = row;
        row += 1 + (group.collapsed ? 0 : group.items);
    }
    m_shownRows = m_groupColumn < 0 ? m_keys.size() : row;
}

// Relies on the groups ascending by row, as placeGroups leaves them; -1 when there are no groups.
int ItemGridModel::groupAt(int row) const
{
    // The last group whose group row is at or above the row.
    const auto it = std::upper_bound(m_groups.begin(), m_groups.end(), row,
                                     [](int r, const Group &g) { return r < g.row; });
    return int(it - m_groups.begin()) - 1;
}

// -1 for rows outside the model and for group rows. Example: with an open group of 2 at row 0 and
// a group at row 3, row 2 is item 1 and row 3 is -1.
int ItemGridModel::itemIndex(int row) const
{
    if (row < 0 || row >= m_shownRows)
        return -1;
    if (m_groupColumn < 0)
        return row;
    const int g = groupAt(row);
    if (g < 0 || row == m_groups[g].row)
        return -1;
    return m_groups[g].firstItem + (row - m_groups[g].row - 1);
}

// Items of a folded group map to its group row, so a current item inside it lands there.
int ItemGridModel::rowOfItem(int item) const
{
    if (item < 0 || item >= m_keys.size())
        return -1;
    if (m_groupColumn < 0)
        return item;
    const auto it = std::upper_bound(m_groups.begin(), m_groups.end(), item,
                                     [](int i, const Group &g) { return i < g.firstItem; });
    if (it == m_groups.begin())
        return -1;
    const Group &group = *(it - 1);
    return group.collapsed ? group.row : group.row + 1 + (item - group.firstItem);
}

bool ItemGridModel::isGroupRow(int row) const
{
    return m_groupColumn >= 0 && row >= 0 && row < m_shownRows && itemIndex(row) < 0;
}

// first to last are the rows the items hold while open. The fold state and placeGroups change
// between begin and end, so rowCount matches each signal.
void ItemGridModel::toggleGroup(int row)
{
    if (!isGroupRow(row))
        return;
    Group &group = m_groups[groupAt(row)];
    // The group's item rows go or come back below its group row; the rows further down move.
    const int first = group.row + 1;
    const int last = group.row + group.items;
    const bool collapsing = !group.collapsed;
    if (collapsing)
        beginRemoveRows(QModelIndex(), first, last);
    else
        beginInsertRows(QModelIndex(), first, last);
    group.collapsed = collapsing;
    if (collapsing)
        m_collapsed.insert(group.value.toString());
    else
        m_collapsed.remove(group.value.toString());
    placeGroups();
    if (collapsing)
        endRemoveRows();
    else
        endInsertRows();
    // The group row's "+" or "-" changes on its own, so no row changes while rows move.
    group.markedCollapsed = collapsing;
    const QModelIndex groupRow = index(row, 0);
    emit dataChanged(groupRow, groupRow, {Qt::DisplayRole});
}

QVector<int> ItemGridModel::groupRows() const
{
    QVector<int> rows;
    for (const Group &group : m_groups)
        rows.append(group.row);
    return rows;
}

qint64 ItemGridModel::keyAt(int row) const
{
    const int item = itemIndex(row);
    return item >= 0 ? m_keys[item] : 0;
}

// A key not shown gives indexOf -1, which rowOfItem turns into -1.
int ItemGridModel::rowOfKey(qint64 key) const
{
    return rowOfItem(m_keys.indexOf(key));
}

// A value in the key column is found in m_keys without the store, whatever the case of the column
// name. Otherwise the store names the matching keys and the first of them in display order wins.
int ItemGridModel::rowWhere(const QString &column, const QVariant &value) const
{
    if (!isOpen() || value.isNull())
        return -1;
    if (column.compare(m_view.key, Qt::CaseInsensitive) == 0)
        return rowOfKey(value.toLongLong());
    const Outcome<QVector<qint64>> keys =
        AttemptStore([&] { return gridRows(m_dm, m_view).keysWhere(m_cID, column, value); });
    if (!keys.isDone())
        return -1; // a row to stand on is found only when it can be read
    QSet<qint64> matching(keys.value().begin(), keys.value().end());
    for (int item = 0; item < m_keys.size() && !matching.isEmpty(); ++item)
        if (matching.contains(m_keys[item]))
            return rowOfItem(item);
    return -1;
}

// Shown columns come from the page cache; any other column is read from the store for this one
// item on each call. Group rows give none.
QVariant ItemGridModel::value(int row, const QString &column) const
{
    const int shown = m_view.indexOf(column);
    if (shown >= 0) {
        const Row *values = cachedRow(row);
        return values ? values->value(shown) : QVariant();
    }
    const int item = itemIndex(row);
    if (item < 0)
        return QVariant();
    const qint64 key = m_keys[item];
    return AttemptStore([&] { return gridRows(m_dm, m_view).value(column, key); }).value(); // none when unreadable
}

QVector<qint64> ItemGridModel::keysOf(const QVector<int> &rows) const
{
    QVector<qint64> keys;
    keys.reserve(rows.size());
    for (int row : rows) {
        const int item = itemIndex(row);
        if (item >= 0)
            keys.append(m_keys[item]); // group rows stand for no item
    }
    return keys;
}

Outcome<QVariantList> ItemGridModel::columnOf(const QVector<qint64> &keys, const QString &column) const
{
    return AttemptStore([&] { return gridRows(m_dm, m_view).column(column, keys); });
}

// Writes through the connection passed in and leaves the rows shown unchanged until they are
// re-read.
void ItemGridModel::writeTicks(CatalogConnection &dm, const QVector<qint64> &keys, TickMode mode) const
{
    gridRows(dm, m_view).writeTicks(m_view.tickColumn, keys, mode);
}

void ItemGridModel::deleteRows(CatalogConnection &dm, const QVector<qint64> &keys) const
{
    gridRows(dm, m_view).deleteRows(keys);
}

// Counts only rows held in cached pages, at most CachedPages pages of PageSize rows.
int ItemGridModel::cachedRowCount() const
{
    int rows = 0;
    for (const QVector<Row> &page : m_pages)
        rows += page.size();
    return rows;
}

void ItemGridModel::forgetPages() const
{
    m_pages.clear();
    m_recentPages.clear();
}

// The item's page is item / PageSize and its place in the page the remainder. Each use moves the
// page to the back of m_recentPages, so the front holds the page unused longest. A failed fetch is
// logged and gives no row; the next request tries again.
const ItemGridModel::Row *ItemGridModel::cachedRow(int row) const
{
    const int item = itemIndex(row);
    if (item < 0)
        return nullptr;
    const int page = item / PageSize;
    if (!m_pages.contains(page)) {
        const Outcome<> fetched = AttemptStore([&] { fetchPage(page); });
        if (fetched.isFailed()) {
            qWarning("Reading grid rows failed: %s", qUtf8Printable(fetched.error()));
            return nullptr;
        }
    }
    m_recentPages.removeOne(page);
    m_recentPages.append(page);
    const QVector<Row> &rows = m_pages[page];
    const int offset = item - page * PageSize;
    return offset < rows.size() ? &rows[offset] : nullptr;
}

// Reads one page's keys in one call; each returned row holds the key first and the view's columns
// after it. Rows are matched back by key, so the store's order does not matter. The last page may
// be short.
void ItemGridModel::fetchPage(int page) const
{
    const int first = page * PageSize;
    const int count = qMin(PageSize, int(m_keys.size()) - first);
    QStringList names;
    for (const GridColumn &c : m_view.columns)
        names << c.name;
    QHash<qint64, Row> byKey;
    for (const QVariantList &row : gridRows(m_dm, m_view).rows(names, m_keys.mid(first, count))) {
        Row values(m_view.columns.size());
        for (int c = 0; c < values.size(); ++c)
            values[c] = row.value(c + 1);
        byKey.insert(row.value(0).toLongLong(), values);
    }
    QVector<Row> rows(count);
    for (int i = 0; i < count; ++i)
        rows[i] = byKey.value(m_keys[first + i], Row(m_view.columns.size())); // a row deleted meanwhile shows empty
    // Evicts the pages used longest ago until there is room, so at most CachedPages pages stay
    // cached.
    while (m_recentPages.size() >= CachedPages)
        m_pages.remove(m_recentPages.takeFirst());
    m_pages.insert(page, rows);
    m_recentPages.append(page);
}

int ItemGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shownRows;
}

int ItemGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_view.columns.size();
}

// The tick column gives only a check state and no text; tooltips come only from picture columns.
// Other roles give nothing.
QVariant ItemGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (isGroupRow(index.row()))
        return groupData(index, role);
    const QString &column = m_view.columns[index.column()].name;
    const bool tick = column == m_view.tickColumn;
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole
        && !(role == Qt::CheckStateRole && tick))
        return QVariant();
    const Row *values = cachedRow(index.row());
    if (!values)
        return QVariant();
    const QVariant &value = values->at(index.column());
    if (tick)
        return role == Qt::CheckStateRole ? QVariant(value.toInt() != 0 ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::ToolTipRole)
        return m_view.pictureColumns.contains(column) ? pictureToolTip(value) : QVariant();
    return value;
}

// Every column of a group row is bold on grey; only column 0 has text, such as "- colour : red
// (3)", built from the marked fold state and count.
QVariant ItemGridModel::groupData(const QModelIndex &index, int role) const
{
    const Group &group = m_groups[groupAt(index.row())];
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::BackgroundRole)
        return QColor(232, 232, 232);
    if (role != Qt::DisplayRole || index.column() != 0)
        return QVariant();
    return QStringLiteral("%1 %2 : %3 (%4)")
        .arg(group.markedCollapsed ? QStringLiteral("+") : QStringLiteral("-"), m_view.columns[m_groupColumn].name,
             group.value.toString())
        .arg(group.markedItems);
}

// Copies made from the old store must not be reused; dropping the temporary folder's last
// reference removes it.
void ItemGridModel::setPictureStore(std::shared_ptr<const MediaStore> pictures)
{
    m_pictures = std::move(pictures);
    m_tooltipPictures.reset();
}

// The local file a tooltip shows: the store's own file, or for a server catalog a copy in a
// temporary folder of this window.
QString ItemGridModel::tooltipPictureFile(const QString &entry) const
{
    if (m_pictures->inFolders())
        return QFileInfo(FolderMediaStore::pathIn(m_pictures->folder(MediaKind::Picture), entry)).absoluteFilePath();
    if (!m_tooltipPictures)
        m_tooltipPictures = std::make_shared<QTemporaryDir>();
    const QString copy = m_tooltipPictures->filePath(entry);
    QByteArray bytes;
    QString error;
    if (!QFileInfo::exists(copy)) {
        QSaveFile file(copy);
        if (m_pictures->read(MediaKind::Picture, entry, bytes, error) != FileRead::Read || !file.open(QIODevice::WriteOnly)
            || file.write(bytes) != bytes.size() || !file.commit())
            return QString();
    }
    return copy;
}

// The picture shows shrunk to fit 320 by 320 with its aspect kept, never enlarged. Example: 800 by
// 400 shows as 320 by 160, while 200 by 100 stays as it is. The size comes from QImageReader
// without loading the image.
QVariant ItemGridModel::pictureToolTip(const QVariant &name) const
{
    if (name.isNull())
        return QVariant();
    const QString entry = m_pictures->pictureEntryName(name.toString());
    const QString path = entry.isEmpty() ? QString() : tooltipPictureFile(entry);
    if (path.isEmpty())
        return QVariant();
    QSize size = QImageReader(path).size();
    if (!size.isValid())
        return QVariant();
    size.scale(size.boundedTo(QSize(320, 320)), Qt::KeepAspectRatio);
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
        .arg(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toHtmlEscaped())
        .arg(size.width())
        .arg(size.height());
}

// Horizontal headers show the view's column names.
QVariant ItemGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_view.columns.size())
        return m_view.columns[section].name;
    return QVariant(); // the row indicator carries no numbers
}

// Only tick cells of item rows can be checked; group rows never can.
Qt::ItemFlags ItemGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!isGroupRow(index.row()) && m_view.columns[index.column()].name == m_view.tickColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// A tick belongs to the item, not to this table: the model only asks for it, and whoever ticks
// the item's rows in every table re-reads the model afterwards.
bool ItemGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const int item = itemIndex(index.row());
    if (item < 0)
        return false;
    // Only a request goes out: the stored value is unchanged until the model is re-read.
    emit tickRequested(m_keys[item], value.toInt() == Qt::Checked ? TickMode::Tick : TickMode::Untick);
    return true;
}
