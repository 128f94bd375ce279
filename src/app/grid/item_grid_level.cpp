/*
 * Shows one level of the item grid: a table view over an ItemGridModel built from one GridViewDef,
 * with a footer row beneath it that follows the header's widths and scrolling. All positioning
 * goes through standOn. It moves the view with m_positioning raised, so the view's own row signals
 * are swallowed, and then emits currentRowChanged once with the final row. Opening, rereading,
 * sorting and grouping each note the current key first and stand on that key's new row afterwards,
 * or on row 0 when the key is gone. A header section dragged away starts a drag carrying this
 * level's name and the column for the group-by panel. Group rows span the full width and toggle
 * when clicked, and sort or group failures go out through writeFailed.
 */
#include "app/grid/item_grid_level.h"

#include "app/widgets/group_by_box.h"
#include "app/grid/item_grid_model.h"
#include "store/catalog_connection.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// This is the fixed width of the vertical header. The footer indent adds the frame width to it so
// that footer sections line up under the columns.
constexpr int IndicatorWidth = 14;

void paintSelection(QTableView *view, const QColor &colour)
{
    // An invalid colour leaves the style's default highlight in place.
    if (!colour.isValid())
        return;
    QPalette palette = view->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, colour);
        // Dark text on a light colour (the Paipai pink), white on a dark one.
        palette.setColor(group, QPalette::HighlightedText, qGray(colour.rgb()) > 140 ? Qt::black : Qt::white);
    }
    view->setPalette(palette);
}

} // namespace

ItemGridLevel::ItemGridLevel(CatalogConnection &dm, const GridViewDef &def, const QString &imagesDir, const QColor &selectionColour,
                             QWidget *parent)
    : QWidget(parent)
    , m_def(def)
{
    setObjectName(def.levelName);
    m_model = new ItemGridModel(dm, def, imagesDir, this);

    m_view = new QTableView(this);
    m_view->setObjectName(def.viewName);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers); // items are edited by commands, never in a cell
    m_view->setWordWrap(false);
    m_view->setMouseTracking(true);
    m_view->verticalHeader()->setFixedWidth(IndicatorWidth);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is one text line tall plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(16); // the narrowest column (Paipai's id) is 25 pixels
    // Widths are applied by position in def.columns.
    for (int c = 0; c < def.columns.size(); ++c)
        m_view->setColumnWidth(c, def.columns[c].width);
    paintSelection(m_view, selectionColour);

    // The footer is a second horizontal header over a model that has one column per definition
    // column and no rows. Only its header data, the footer text, is ever set.
    m_footerModel = new QStandardItemModel(0, def.columns.size(), this);
    m_footer = new QHeaderView(Qt::Horizontal, this);
    m_footer->setObjectName(def.viewName + QStringLiteral("_Footer"));
    m_footer->setModel(m_footerModel);
    m_footer->setSectionsClickable(false);
    m_footer->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_footer->setMinimumSectionSize(16);
    for (int c = 0; c < def.columns.size(); ++c)
        m_footer->resizeSection(c, def.columns[c].width);
    // Matching the real header's height makes the footer read as a mirror row.
    m_footer->setFixedHeight(header->sizeHint().height());
    m_footerIndent = new QWidget(this);
    m_footerIndent->setFixedWidth(IndicatorWidth + m_view->frameWidth());

    auto *footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->setSpacing(0);
    footerRow->addWidget(m_footerIndent);
    footerRow->addWidget(m_footer, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addLayout(footerRow);

    // Column widths the user drags are copied to the footer section with the same index.
    connect(header, &QHeaderView::sectionResized, m_footer,
            [this](int section, int, int size) { m_footer->resizeSection(section, size); });
    // The footer copies the header's pixel offset rather than the scroll bar value, so both scroll
    // the same distance.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            [this] { m_footer->setOffset(m_view->horizontalHeader()->offset()); });
    connect(header, &QHeaderView::sectionClicked, this, &ItemGridLevel::sortBy);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // While standOn is moving the view, this is silent. standOn emits once itself,
                // with the settled row, so listeners never see intermediate rows.
                if (!m_positioning)
                    emit currentRowChanged(current.isValid() ? current.row() : -1);
            });
    connect(m_model, &ItemGridModel::rowCountChanged, this, &ItemGridLevel::updateFooter);
    // Group row positions change on every reset, insert or remove, so the spans are redone each
    // time.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ItemGridLevel::markGroupRows);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ItemGridLevel::markGroupRows);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ItemGridLevel::markGroupRows);
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (!m_model->isGroupRow(index.row()))
            return;
        m_model->toggleGroup(index.row());
        standOn(index.row()); // the group row keeps its place: the groups above it did not change
    });
    // An event filter on the header viewport sees presses and moves before the header acts on
    // them. This lets a drag be started instead of a header action.
    header->viewport()->installEventFilter(this);
    connect(m_model, &ItemGridModel::tickRequested, this, &ItemGridLevel::tickRequested);
    // Fills the footer once at construction, before any query has opened the model.
    updateFooter();
}

void ItemGridLevel::updateFooter()
{
    // The footer writes "合计:" under the tick column and the item count under the name column.
    // Every other section is blanked so that stale text cannot remain.
    const int tick = m_def.indexOf(m_def.tickColumn);
    const int name = m_def.indexOf(m_def.nameColumn);
    m_footerModel->setHeaderData(tick, Qt::Horizontal, tr("合计:"));
    m_footerModel->setHeaderData(name, Qt::Horizontal, QString::number(m_model->itemCount()));
    for (int c = 0; c < m_def.columns.size(); ++c)
        if (c != tick && c != name)
            m_footerModel->setHeaderData(c, Qt::Horizontal, QString());
}

Outcome<> ItemGridLevel::openQuery(const ItemQuery &query)
{
    // A closed query empties the model and still emits currentRowChanged(-1) through standOn.
    if (!query.open) {
        m_model->close();
        standOn(-1);
        return Outcome<>::done();
    }
    const Outcome<> opened = m_model->open(query.cID);
    if (!opened.isDone())
        return opened;
    // The query's locate value is looked up in its key column. When it is not found, standOn falls
    // back to row 0, and on an empty result row 0 is out of range and clears the current row.
    const int row = m_model->rowWhere(query.keyColumn, query.locateValue);
    standOn(row >= 0 ? row : 0);
    return opened;
}

Outcome<> ItemGridLevel::reread()
{
    if (!m_model->isOpen())
        return Outcome<>::done();
    // The key and row must be read before reopen, because reopen replaces the rows they refer to.
    const qint64 key = currentKey();
    const int oldRow = currentRow();
    const Outcome<> reopened = m_model->reopen();
    if (!reopened.isDone())
        return reopened;
    const int row = m_model->rowOfKey(key);
    // When the key is still on the same row and the view has not moved, nothing needs
    // repositioning, but listeners still get the row so they can reread its values. Otherwise the
    // view stands on the key's new row, or on row 0.
    if (row >= 0 && row == oldRow && currentRow() == row)
        emit currentRowChanged(row); // same row, possibly new values
    else
        standOn(row >= 0 ? row : 0);
    return reopened;
}

void ItemGridLevel::standOn(int row)
{
    m_positioning = true;
    // Any row out of range, including -1 and every row of an empty model, takes the else branch.
    // clear() empties both the selection and the current index, so currentRow() then returns -1.
    if (row >= 0 && row < m_model->rowCount()) {
        // The current column is kept, so the cursor stays in the column the user was in. With no
        // current index, column() is -1 and qMax makes it 0.
        const int column = qMax(0, m_view->currentIndex().column());
        m_view->setCurrentIndex(m_model->index(row, column));
        m_view->scrollTo(m_model->index(row, column));
    } else {
        m_view->selectionModel()->clear();
    }
    m_positioning = false;
    emit currentRowChanged(currentRow());
}

void ItemGridLevel::sortBy(int column)
{
    // Clicking the column already sorted ascending sorts it descending, and any other click sorts
    // ascending. For example, clicking column 3 three times gives ascending, then descending, then
    // ascending.
    const Qt::SortOrder order = m_model->sortColumn() == column && m_model->sortOrder() == Qt::AscendingOrder
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    const qint64 key = currentKey();
    const Outcome<> sorted = m_model->setSort(column, order);
    if (sorted.isFailed()) {
        emit writeFailed(sorted.error());
        return;
    }
    // The sort indicator, hidden in the constructor, appears only after the first sort that
    // succeeds.
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    m_view->horizontalHeader()->setSortIndicator(column, order);
    const int row = m_model->rowOfKey(key);
    standOn(row >= 0 ? row : 0);
}

int ItemGridLevel::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

qint64 ItemGridLevel::currentKey() const
{
    return m_model->keyAt(currentRow());
}

QVariant ItemGridLevel::currentValue(const QString &column) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : m_model->value(row, column);
}

void ItemGridLevel::setCurrentRow(int row)
{
    m_view->setCurrentIndex(m_model->index(row, qMax(0, m_view->currentIndex().column())));
}

QVector<int> ItemGridLevel::selectedRows() const
{
    // Ranges rather than one index per cell: a selection of every row of a large category stays cheap.
    QVector<int> rows;
    const QItemSelection selection = m_view->selectionModel()->selection();
    // seen makes rows that are covered by overlapping ranges count once, and it ignores rows
    // beyond the model. Rows come out in range order, not sorted.
    QVector<bool> seen(m_model->rowCount(), false);
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (row < seen.size() && !seen[row]) {
                seen[row] = true;
                rows.append(row);
            }
        }
    }
    return rows;
}

void ItemGridLevel::selectAll()
{
    m_view->selectAll();
}

void ItemGridLevel::groupBy(int column)
{
    const qint64 key = currentKey();
    const Outcome<> grouped = m_model->setGroupColumn(column);
    if (grouped.isFailed()) {
        emit writeFailed(grouped.error());
        return;
    }
    const int row = m_model->rowOfKey(key);
    standOn(row >= 0 ? row : 0);
}

void ItemGridLevel::markGroupRows()
{
    // A group row reads across the whole width. Very many groups stay in the first column.
    constexpr int MaxSpannedGroups = 5000;
    // Old spans are cleared even when the group count exceeds the limit, so former group rows
    // never keep a stale span.
    m_view->clearSpans();
    const QVector<int> rows = m_model->groupRows();
    if (rows.size() > MaxSpannedGroups)
        return;
    for (int row : rows)
        m_view->setSpan(row, 0, 1, m_model->columnCount());
}

bool ItemGridLevel::eventFilter(QObject *watched, QEvent *event)
{
    // A header dragged out of the grid (onto the group-by panel) groups by its column.
    QHeaderView *header = m_view->horizontalHeader();
    // Events for any other watched object pass straight through.
    if (watched != header->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const QPoint at = press->position().toPoint();
        const int section = header->logicalIndexAt(at);
        // Near a section's edge the press resizes the column: no drag then.
        const bool nearEdge = header->logicalIndexAt(at - QPoint(4, 0)) != section
            || header->logicalIndexAt(at + QPoint(4, 0)) != section;
        // Only a left press at least 4 pixels from a section edge on both sides arms a drag. Any
        // other press stores -1.
        m_pressedSection = press->button() == Qt::LeftButton && !nearEdge ? section : -1;
        m_headerPress = at;
    } else if (event->type() == QEvent::MouseMove && m_pressedSection >= 0) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // The drag starts once the pointer has moved the platform's drag distance, measured as
        // Manhattan length. Returning true swallows that move, so the header does not also act on
        // it.
        if ((move->position().toPoint() - m_headerPress).manhattanLength() >= QApplication::startDragDistance()) {
            const int section = m_pressedSection;
            // The armed section is cleared before the drag runs, so later moves cannot start a
            // second drag from the same press.
            m_pressedSection = -1;
            dragHeader(section);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Any release disarms the drag, so a plain click never turns into a drag later on.
        m_pressedSection = -1;
    }
    return QWidget::eventFilter(watched, event);
}

void ItemGridLevel::dragHeader(int column)
{
    auto *drag = new QDrag(this);
    // The mime data carries this level's object name, which is its levelName, along with the
    // column, so the group-by panel knows which level and column were dropped. exec does not
    // return until the drag ends.
    drag->setMimeData(GroupByBox::columnMime(objectName(), column));
    drag->exec(Qt::MoveAction);
}
