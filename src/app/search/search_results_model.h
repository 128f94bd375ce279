#pragma once

#include "store/item_search.h"

#include <QAbstractTableModel>
#include <QList>

// The items a search found, as the grid shows them: id, category, title, price, quantity and
// 商家编码, one row per item.
class SearchResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IdColumn, CategoryColumn, TitleColumn, PriceColumn, QuantityColumn, CodeColumn, ColumnCount };

    explicit SearchResultsModel(QObject *parent = nullptr);

    void setHits(const QList<ItemSearchHit> &hits);
    const ItemSearchHit &hit(int row) const { return m_hits.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ItemSearchHit> m_hits;
};
