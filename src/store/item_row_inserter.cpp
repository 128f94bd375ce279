#include "item_row_inserter.h"

#include "data_module.h"
#include "sqlite_row_statement.h"

#include <QSqlError>

namespace {

// Rows per INSERT on a server: large enough that the round trips vanish, small enough that the
// statement stays a few hundred kilobytes.
constexpr int kValuesPerBatch = 6000;

QString queryError(const QSqlQuery &q)
{
    return StoreErrorText(q.lastError());
}

} // namespace

ItemRowInserter::ItemRowInserter(TDm &dm, const QString &table, const QStringList &columns, const QString &key)
    : m_dm(dm)
    , m_table(table)
    , m_columns(columns)
    , m_key(key)
    , m_batched(dm.onServer())
    , m_batchRows(m_batched ? qMax(1, kValuesPerBatch / int(qMax<qsizetype>(1, columns.size()))) : 1)
{
}

ItemRowInserter::~ItemRowInserter() = default;

QString ItemRowInserter::insertSql(int rows) const
{
    QStringList marks(m_columns.size(), QStringLiteral("?"));
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList values(rows, row);
    return QStringLiteral("insert into %1(%2) values%3").arg(m_table, m_columns.join(QLatin1Char(',')),
                                                           values.join(QLatin1Char(',')))
        + m_dm.dialect().returningKey(m_key);
}

bool ItemRowInserter::add(const QVector<QVariant> &values, QString &error)
{
    if (!m_batched)
        return addOne(values, error);
    m_waiting += values;
    if (m_waiting.size() / m_columns.size() < m_batchRows)
        return true;
    return send(m_batchRows, error);
}

// A catalog file takes each row at once, through SQLite's own interface.
bool ItemRowInserter::addOne(const QVector<QVariant> &values, QString &error)
{
    if (!m_oneRowPrepared) {
        m_oneRow = std::make_unique<SqliteRowStatement>();
        if (!m_oneRow->prepare(m_dm.Adc(), insertSql(1), error))
            return false;
        m_oneRowPrepared = true;
    }
    qint64 key = 0;
    if (!m_oneRow->insert(values, key, error))
        return false;
    m_sentKeys << key;
    return true;
}

bool ItemRowInserter::flush(QString &error)
{
    const int rows = int(m_waiting.size() / m_columns.size());
    return rows == 0 || send(rows, error);
}

bool ItemRowInserter::send(int rows, QString &error)
{
    QSqlQuery partial(m_dm.Adc());
    QSqlQuery *q = &partial;
    if (rows == m_batchRows) {
        if (!m_fullBatchPrepared) {
            m_fullBatch = QSqlQuery(m_dm.Adc());
            if (!m_fullBatch.prepare(insertSql(rows))) {
                error = queryError(m_fullBatch);
                return false;
            }
            m_fullBatchPrepared = true;
        }
        q = &m_fullBatch;
    } else if (!partial.prepare(insertSql(rows))) {
        error = queryError(partial);
        return false;
    }
    const SqlDialect dialect = m_dm.dialect();
    for (int i = 0; i < m_waiting.size(); ++i)
        q->bindValue(i, dialect.bindable(m_waiting[i]));
    // A refused statement ends a server's whole transaction: a savepoint keeps the batches sent
    // before it, as SQLite keeps them, for an import into an existing category that fails.
    QSqlQuery savepoint(m_dm.Adc());
    if (dialect.isServer() && !savepoint.exec(QStringLiteral("SAVEPOINT row_batch"))) {
        error = queryError(savepoint);
        return false;
    }
    if (!q->exec()) {
        error = queryError(*q);
        if (dialect.isServer())
            savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT row_batch"));
        return false;
    }
    if (dialect.isServer())
        savepoint.exec(QStringLiteral("RELEASE SAVEPOINT row_batch"));
    m_waiting.clear();
    if (m_batched) {
        // The keys come back in the order of the rows.
        while (q->next())
            m_sentKeys << q->value(0).toLongLong();
    } else {
        m_sentKeys << q->lastInsertId().toLongLong();
    }
    q->finish();
    return true;
}

void ItemRowInserter::takeBackFrom(qint64 row, qint64 cID)
{
    const qint64 sent = m_sentKeys.size();
    if (row >= sent) {
        m_waiting.resize((row - sent) * m_columns.size());
        return;
    }
    m_waiting.clear();
    const qint64 firstKey = m_sentKeys.at(row);
    m_sentKeys.resize(row);
    // Only this run's category: another client's rows of the same table have larger keys too.
    m_dm.exec(QStringLiteral("delete from %1 where %2 >= ? and cID = ?").arg(m_table, m_key), {firstKey, cID});
}
