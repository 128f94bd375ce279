/*
 * Builds and runs the statements behind GridRows on one table, whose name and key column the
 * object holds, plus two helpers for the staging lists. Reads go through runSelect, which
 * prepares, binds values by position and throws StoreError on any failure. Methods that take many
 * keys split them into chunks of kChunk and put each chunk into the statement as a number list
 * through SqlIdList. Writes and the staging helpers use the connection's own exec.
 */
#include "grid_rows.h"

#include "catalog_connection.h"
#include "sql_id_list.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Rows are written and read by key lists of this many at a time.
constexpr int kChunk = 5000;

// mid clamps the count at the end of the vector: with 12000 keys, the chunks start at 0, 5000 and
// 10000, and the last one holds 2000 keys.
QString keyList(const QVector<qint64> &keys, int from, int count)
{
    return SqlIdList(keys.mid(from, count));
}

// Forward-only because every caller reads the result once, in order. Values bind in order to the ?
// marks, and a failed prepare or exec throws before any row is read.
QSqlQuery runSelect(CatalogConnection &dm, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(dm.database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw StoreError(q.lastError().text());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw StoreError(q.lastError().text());
    return q;
}

} // namespace

// Only column names go through the dialect's quoting; m_table goes into every statement as given.
QString GridRows::quoted(const QString &name) const
{
    return m_dm.dialect().quoteName(name);
}

// Rows with an empty value in an ascending column come first, and last in a descending one, so the
// two orders mirror each other.
QVector<qint64> GridRows::keys(qint64 cID, const QList<QPair<QString, bool>> &order) const
{
    QString select = QStringLiteral("SELECT %1 FROM %2 WHERE cID = ?").arg(quoted(m_key), m_table);
    QStringList terms;
    // Empty values sort first, as SQLite has always sorted them; the server would put them last.
    for (const auto &[column, descending] : order)
        terms << quoted(column) + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
    // The key is always the last sort term, so rows equal in every given column still come back in
    // one fixed order. For example, order {("价格", true)} sorts by the quoted 价格 DESC NULLS LAST,
    // then by the quoted key.
    if (!terms.isEmpty())
        select += QStringLiteral(" ORDER BY ") + terms.join(QLatin1Char(',')) + QLatin1Char(',') + quoted(m_key);
    else
        select += QStringLiteral(" ORDER BY ") + quoted(m_key);
    QSqlQuery q = runSelect(m_dm, select, {cID});
    QVector<qint64> result;
    while (q.next())
        result.append(q.value(0).toLongLong());
    return result;
}

// NULLS FIRST puts the group of empty values first, as the ascending order of keys() does, and
// count(*) gives each group's number of rows.
QList<QPair<QVariant, int>> GridRows::groups(qint64 cID, const QString &column) const
{
    const QString name = quoted(column);
    QSqlQuery q = runSelect(m_dm, QStringLiteral("SELECT %1, count(*) FROM %2 WHERE cID = ? GROUP BY %1 ORDER BY %1 NULLS FIRST")
                                      .arg(name, m_table),
                            {cID});
    QList<QPair<QVariant, int>> result;
    while (q.next())
        result.append({q.value(0), q.value(1).toInt()});
    return result;
}

// The comparison is a plain SQL =, which never matches NULL, so a null value returns no keys.
QVector<qint64> GridRows::keysWhere(qint64 cID, const QString &column, const QVariant &value) const
{
    QSqlQuery q = runSelect(m_dm, QStringLiteral("SELECT %1 FROM %2 WHERE cID = ? AND %3 = ?")
                                      .arg(quoted(m_key), m_table, quoted(column)),
                            {cID, value});
    QVector<qint64> result;
    while (q.next())
        result.append(q.value(0).toLongLong());
    return result;
}

QVariant GridRows::value(const QString &column, qint64 key) const
{
    QSqlQuery q = runSelect(m_dm, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(quoted(column), m_table, quoted(m_key)),
                            {key});
    // An invalid QVariant when no row has the key.
    return q.next() ? q.value(0) : QVariant();
}

// Values come back in whatever order the database returns them, with no key beside them. Keys that
// match no row add nothing, so the list can be shorter than keys.
QVariantList GridRows::column(const QString &column, const QVector<qint64> &keys) const
{
    QVariantList values;
    for (int from = 0; from < keys.size(); from += kChunk) {
        QSqlQuery q = runSelect(m_dm, QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                                          .arg(quoted(column), m_table, quoted(m_key), keyList(keys, from, kChunk)));
        while (q.next())
            values.append(q.value(0));
    }
    return values;
}

// Each result row holds the key at index 0 and then the columns in the given order, which is why
// row holds columns.size() + 1 values and the loop runs up to and including columns.size().
QList<QVariantList> GridRows::rows(const QStringList &columns, const QVector<qint64> &keys) const
{
    QStringList names;
    for (const QString &c : columns)
        names << quoted(c);
    QList<QVariantList> result;
    for (int from = 0; from < keys.size(); from += kChunk) {
        QSqlQuery q = runSelect(m_dm, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                          .arg(quoted(m_key), names.join(QLatin1Char(',')), m_table,
                                               keyList(keys, from, kChunk)));
        while (q.next()) {
            QVariantList row;
            row.reserve(columns.size() + 1);
            for (int c = 0; c <= columns.size(); ++c)
                row << q.value(c);
            result.append(row);
        }
    }
    return result;
}

// A ticked row holds -1 and a cleared one 0. Reverse is worked out per row inside the database:
// any nonzero value becomes 0, and 0 becomes -1. A mode other than Tick or Reverse clears.
void GridRows::writeTicks(const QString &tickColumn, const QVector<qint64> &keys, TickMode mode)
{
    const QString tick = quoted(tickColumn);
    const QString value = mode == TickMode::Tick ? QStringLiteral("-1")
        : mode == TickMode::Reverse                 ? QStringLiteral("CASE WHEN %1<>0 THEN 0 ELSE -1 END").arg(tick)
                                    : QStringLiteral("0");
    for (int from = 0; from < keys.size(); from += kChunk)
        m_dm.exec(QStringLiteral("UPDATE %1 SET %2=%3 WHERE %4 IN (%5)")
                      .arg(m_table, tick, value, quoted(m_key), keyList(keys, from, kChunk)));
}

void GridRows::deleteRows(const QVector<qint64> &keys)
{
    for (int from = 0; from < keys.size(); from += kChunk)
        m_dm.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(m_table, quoted(m_key), keyList(keys, from, kChunk)));
}

// dm.exec hands back a query that the connection holds; finish() releases its result before the
// connection runs another statement. Table and column names go into the text as given.
QList<QVariantList> StagingListRows(CatalogConnection &dm, const QString &table, const QStringList &columns)
{
    QList<QVariantList> rows;
    QSqlQuery &q = dm.exec(QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from ") + table
                           + QStringLiteral(" order by id"));
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < columns.size(); ++c)
            row << q.value(c);
        rows << row;
    }
    q.finish();
    return rows;
}

// The value and the id are bound. Finishing dm.statement() releases the same statement that exec
// used.
void WriteStagingValue(CatalogConnection &dm, const QString &table, const QString &column, const QVariant &id, const QVariant &value)
{
    dm.exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + column + QStringLiteral("=? where id=?"),
            {value, id});
    dm.statement().finish();
}
