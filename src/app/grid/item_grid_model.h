#pragma once

#include "app/grid/grid_views.h"

#include "base/media_store.h"
#include "base/outcome.h"
#include "base/shop_options.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>

#include <memory>

class QTemporaryDir;

class CatalogConnection;

// The rows of one item query for a grid view, read lazily: the model holds the key of every
// row of the query and fetches the shown columns a page at a time, keeping a few pages only.
// Clicking a header sorts by re-reading the keys with ORDER BY. No cell is editable: the tick
// column is a check box whose clicks are passed on as tickRequested.
class ItemGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 128;
    static constexpr int CachedPages = 16;

    ItemGridModel(CatalogConnection &dm, const GridViewDef &view, const QString &imagesDir, QObject *parent = nullptr);

    const GridViewDef &view() const { return m_view; }
    // Where the picture tooltips come from (the home's picture folder until told otherwise).
    void setPictureStore(std::shared_ptr<const MediaStore> pictures);

    // Reads the keys of a category's rows of the view's table in the current sort order.
    // Re-reading the same category keeps the rows that stay: rows of items gone are removed (with the
    // row of a group left empty) and, without grouping, rows of new items inserted. Otherwise (another
    // category, rows in a new order, new items in a grouped view) the model resets.
    // After a failed read the rows shown stay as they were.
    Outcome<> open(qint64 cID);
    Outcome<> reopen() { return open(m_cID); }
    void close();
    bool isOpen() const { return m_open; }

    // -1: the query's own order. After a failed read the order and rows stay as they were.
    Outcome<> setSort(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Groups the rows by a column (-1: no grouping): each group opens with a group row
    // "column : value (count)" and its item rows follow unless the group is collapsed.
    // After a failed read the grouping and rows stay as they were.
    Outcome<> setGroupColumn(int column);
    int groupColumn() const { return m_groupColumn; }
    bool isGroupRow(int row) const;
    void toggleGroup(int row);
    QVector<int> groupRows() const;
    // The item rows, group rows not counted.
    int itemCount() const { return m_keys.size(); }

    qint64 keyAt(int row) const;
    int rowOfKey(qint64 key) const;
    // The first shown row whose column holds the value; -1 when none does.
    int rowWhere(const QString &column, const QVariant &value) const;
    // A column of the table (shown or not) in one row.
    QVariant value(int row, const QString &column) const;
    QVector<qint64> keysOf(const QVector<int> &rows) const;
    // The values of a column for the rows with these keys (in no particular order).
    Outcome<QVariantList> columnOf(const QVector<qint64> &keys, const QString &column) const;

    // Written to the table through dm, which may be a
    // job's connection on another thread (the model's own state is not touched); call reopen()
    // afterwards on the GUI thread.
    void writeTicks(CatalogConnection &dm, const QVector<qint64> &keys, TickMode mode) const;
    void deleteRows(CatalogConnection &dm, const QVector<qint64> &keys) const;

    int cachedRowCount() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void rowCountChanged(int rows);
    // The tick box of an item's row was clicked: the item is to be ticked or unticked.
    void tickRequested(qint64 key, TickMode mode);

private:
    using Row = QVector<QVariant>;

    struct Group
    {
        QVariant value;
        int firstItem = 0;   // index into m_keys
        int items = 0;
        int row = 0;         // the group row's place among the shown rows
        bool collapsed = false;
        // What the group row shows ("+", count): set once rows have moved, so no row changes meanwhile.
        bool markedCollapsed = false;
        int markedItems = 0;
    };

    using GroupCounts = QList<QPair<QVariant, int>>;
    // What a query shows, read before the model changes: the keys in order and, when grouped,
    // the groups' values and item counts in the same order.
    struct Reading
    {
        QVector<qint64> keys;
        GroupCounts groups;
    };
    Outcome<Reading> read(qint64 cID, int groupColumn, int sortColumn, Qt::SortOrder sortOrder) const;
    void adopt(qint64 cID, const Reading &reading);
    bool followKeys(const QVector<qint64> &keys);
    bool followGroupedKeys(const Reading &reading);
    void removeFromGroup(int group, const QSet<qint64> &kept);
    void dropItems(int group, int firstItem, int count);
    void adoptGroups(const GroupCounts &counts);
    void placeGroups();
    // Shown row -> index into m_keys; -1 for a group row.
    int itemIndex(int row) const;
    int groupAt(int row) const;
    int rowOfItem(int item) const;
    const Row *cachedRow(int row) const;
    void fetchPage(int page) const;
    void forgetPages() const;
    QVariant pictureToolTip(const QVariant &name) const;
    QString tooltipPictureFile(const QString &entry) const;
    QVariant groupData(const QModelIndex &index, int role) const;

    CatalogConnection &m_dm;
    GridViewDef m_view;
    std::shared_ptr<const MediaStore> m_pictures;
    mutable std::shared_ptr<QTemporaryDir> m_tooltipPictures; // a server catalog's pictures shown in tooltips
    bool m_open = false;
    qint64 m_cID = 0; // the category shown while open
    QVector<qint64> m_keys;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_groupColumn = -1;
    QVector<Group> m_groups;
    int m_shownRows = 0;
    QSet<QString> m_collapsed; // group values, kept across re-reads
    mutable QHash<int, QVector<Row>> m_pages;
    mutable QList<int> m_recentPages; // most recent last
};
