#pragma once

#include "base/id_list.h"
#include "base/shop_options.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class CatalogConnection;

// The statements behind the item grids of the desktop program: a grid shows the rows of one
// category of one table by key, a page of rows at a time. Names of columns are quoted through
// the dialect; keys go into the statements as numbers. All raise StoreError.
class GridRows
{
public:
    GridRows(CatalogConnection &dm, const QString &table, const QString &key) : m_dm(dm), m_table(table), m_key(key) {}

    // The keys of the category's rows, ordered by the given columns (name, descending) then the key.
    QVector<qint64> keys(qint64 cID, const QList<QPair<QString, bool>> &order) const;
    // The values of a column in the category's rows with their number of rows, in the column's order.
    QList<QPair<QVariant, int>> groups(qint64 cID, const QString &column) const;
    // The keys of the category's rows whose column holds the value.
    QVector<qint64> keysWhere(qint64 cID, const QString &column, const QVariant &value) const;
    // One column of one row, of several rows (in no particular order), of rows of the given
    // columns by key (the key first).
    QVariant value(const QString &column, qint64 key) const;
    QVariantList column(const QString &column, const QVector<qint64> &keys) const;
    QList<QVariantList> rows(const QStringList &columns, const QVector<qint64> &keys) const;

    // mode 0 ticks, 1 reverses, 2 clears the tick column of the rows.
    void writeTicks(const QString &tickColumn, const QVector<qint64> &keys, TickMode mode);
    void deleteRows(const QVector<qint64> &keys);

private:
    QString quoted(const QString &name) const;

    CatalogConnection &m_dm;
    QString m_table;
    QString m_key;
};

// The rows of a staging list (ImFile, ExFile) with the given columns, in the order of id, and
// one value written back. Raise StoreError.
QList<QVariantList> StagingListRows(CatalogConnection &dm, const QString &table, const QStringList &columns);
void WriteStagingValue(CatalogConnection &dm, const QString &table, const QString &column, const QVariant &id, const QVariant &value);
