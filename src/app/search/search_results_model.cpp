/*
 * A table model over a copied list of ItemSearchHit: setHits replaces the whole list inside a
 * model reset, and data maps each column to one field of the hit in that row.
 */
#include "app/search/search_results_model.h"

SearchResultsModel::SearchResultsModel(QObject *parent) : QAbstractTableModel(parent) {}

void SearchResultsModel::setHits(const QList<ItemSearchHit> &hits)
{
    beginResetModel();
    m_hits = hits;
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so any valid parent has no rows.
    return parent.isValid() ? 0 : int(m_hits.size());
}

int SearchResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // A row past the end of the list yields an empty QVariant rather than reading outside it.
    if (!index.isValid() || index.row() >= m_hits.size())
        return QVariant();
    const ItemSearchHit &h = m_hits.at(index.row());
    if (role == Qt::TextAlignmentRole) {
        // The id, price and quantity columns are right-aligned, and text columns left-aligned.
        const bool number = index.column() == IdColumn || index.column() == PriceColumn || index.column() == QuantityColumn;
        return QVariant::fromValue(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Tooltips show the same text as the cell, so a cut title can be read in full on hover.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    switch (index.column()) {
    case IdColumn: return h.bID;
    case CategoryColumn: return h.category;
    case TitleColumn: return h.title;
    // A null price shows an empty cell; any other price shows two decimals, so 12.5 shows as
    // "12.50".
    case PriceColumn: return h.price.isNull() ? QVariant() : QVariant(QString::number(h.price.toDouble(), 'f', 2));
    case QuantityColumn: return h.quantity;
    case CodeColumn: return h.code;
    default: return QVariant();
    }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and any role other than display fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case IdColumn: return tr("编号");
    case CategoryColumn: return tr("分类");
    case TitleColumn: return tr("商品名称");
    case PriceColumn: return tr("商品价格");
    case QuantityColumn: return tr("商品数量");
    case CodeColumn: return tr("商家编码");
    default: return QVariant();
    }
}
