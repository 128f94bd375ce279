/*
 * Presents the rows of a staging file table as an editable Qt table model. reload reads every
 * column by name through AttemptStore and swaps the cached rows in one model reset. setData writes
 * a single cell to the store first and updates the cache only after that write succeeds, emitting
 * writeFailed when it fails. The category id is read and cached with each row but never shown;
 * callers reach it through cIDOfRow. The flag column appears only as a check box and is stored as
 * -1 or 0, and columnName and columnCaption keep the table's own column names apart from the
 * translated headers.
 */
#include "app/import/staging_file_model.h"

#include "store/catalog_connection.h"

#include "store/grid_rows.h"
#include "store/store_attempt.h"

StagingFileModel::StagingFileModel(CatalogConnection &dm, const QString &table, const QString &flagColumn, QObject *parent)
    : QAbstractTableModel(parent), m_dm(dm), m_table(table), m_flagColumn(flagColumn)
{
}

// Maps the Column enum to the table's column names, used both to read all columns in reload and to
// name the one column setData writes. The flag column's name comes from the constructor, and
// CategoryId falls to the default.
QString StagingFileModel::columnName(int column) const
{
    switch (column) {
    case Id: return QStringLiteral("id");
    case Path: return QStringLiteral("文件路径");
    case Flag: return m_flagColumn;
    case PictureDir: return QStringLiteral("图片路径");
    case Category: return QStringLiteral("分类");
    case Parent: return QStringLiteral("上层分类");
    default: return QStringLiteral("cID");
    }
}

Outcome<> StagingFileModel::reload()
{
    QStringList columns;
    for (int c = 0; c < ColumnCount; ++c)
        columns << columnName(c);
    // The read completes before the model is touched, so a failed read returns early and leaves
    // m_rows and any attached view exactly as they were.
    const auto read = AttemptStore([&] { return StagingListRows(m_dm, m_table, columns); });
    if (!read.isDone())
        return Outcome<>::endedAs(read);
    // Swapping the rows inside a model reset makes attached views drop their indexes and
    // selections rather than keep pointing at old rows.
    beginResetModel();
    m_rows.clear();
    for (const QVariantList &row : read.value())
        m_rows << row;
    endResetModel();
    return Outcome<>::done();
}

void StagingFileModel::close()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

qint64 StagingFileModel::cIDOfRow(int row) const
{
    // Out-of-range rows give 0 instead of indexing past the list; for example, row -1 from a view
    // with no current index yields 0.
    return row >= 0 && row < m_rows.size() ? m_rows[row][CategoryId].toLongLong() : 0;
}

qint64 StagingFileModel::idOfRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row][Id].toLongLong() : 0;
}

int StagingFileModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StagingFileModel::columnCount(const QModelIndex &parent) const
{
    // CategoryId is 6 in the enum, so the view sees columns 0 to 5 only, while each cached row
    // still holds 7 values.
    return parent.isValid() ? 0 : int(CategoryId); // cID is kept, not shown
}

QVariant StagingFileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const QVariant &value = m_rows[index.row()][index.column()];
    // The flag cell returns only a check state and no text, so the stored number never shows
    // beside the box; any nonzero value counts as checked, so -1 and 1 both show as checked.
    if (index.column() == Flag) {
        if (role == Qt::CheckStateRole)
            return value.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return value;
    // The grid elides long paths in the middle: the whole path is the tooltip.
    if (role == Qt::ToolTipRole && (index.column() == Path || index.column() == PictureDir))
        return value;
    return QVariant();
}

// The headers in the interface's language; the column names stay the table's own.
QString StagingFileModel::columnCaption(int column) const
{
    switch (column) {
    case Id: return QStringLiteral("ID");
    case Path: return tr("文件路径");
    // The caption follows the flag column the model was made with: the import caption when that
    // name is "导入图片", the export caption otherwise.
    case Flag: return m_flagColumn == QStringLiteral("导入图片") ? tr("导入图片") : tr("导出图片");
    case PictureDir: return tr("图片路径");
    case Category: return tr("分类");
    case Parent: return tr("上层分类");
    default: return columnName(column);
    }
}

QVariant StagingFileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal headers are centred; vertical headers get an empty string, so no row numbers are
    // drawn.
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QString();
    return columnCaption(section);
}

Qt::ItemFlags StagingFileModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Id is read-only, the flag is a check box and not a text edit, and every other shown cell
    // takes typed text.
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == Id)
        return base;
    if (index.column() == Flag)
        return base | Qt::ItemIsUserCheckable;
    return base | Qt::ItemIsEditable;
}

bool StagingFileModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() == Id || index.row() >= m_rows.size())
        return false;
    QVariant stored;
    if (index.column() == Flag) {
        if (role != Qt::CheckStateRole)
            return false;
        // A checked box is stored as -1 and an unchecked one as 0; data() reads any nonzero value
        // back as checked.
        stored = value.toInt() == Qt::Checked ? -1 : 0;
    } else {
        if (role != Qt::EditRole)
            return false;
        stored = value.toString();
    }
    QVariantList &row = m_rows[index.row()];
    // The row's Id is the key of the single-cell write; the cache changes only after the store
    // accepts the value, so the grid never shows a value the store lacks.
    const Outcome<> written =
        AttemptStore([&] { WriteStagingValue(m_dm, m_table, columnName(index.column()), row[Id], stored); });
    if (written.isFailed()) {
        emit writeFailed(written.error());
        return false;
    }
    row[index.column()] = stored;
    // DisplayRole is listed along with the edited role because changing the value also changes the
    // text the view draws.
    emit dataChanged(index, index, {role, Qt::DisplayRole});
    return true;
}
