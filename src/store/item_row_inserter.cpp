#include "item_row_inserter.h"

#include "catalog_connection.h"
#include "pg_copy.h"
#include "sqlite_row_statement.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Rows per COPY on a server: large enough that the round trips vanish, small enough that the
// rows waiting stay a few megabytes.
constexpr int kRowsPerBatch = 100;

// A statement on a connection the server has just cut fails without a text of its own.
QString queryError(const QSqlQuery &q, const QSqlDatabase &db)
{
    const QString text = StoreErrorText(q.lastError());
    if (!text.isEmpty() || db.isOpen())
        return text;
    return StoreErrorText(QSqlError(QString(), QStringLiteral("no connection to the server"), QSqlError::ConnectionError));
}

} // namespace

ItemRowInserter::ItemRowInserter(CatalogConnection &dm, const QString &table, const QStringList &columns, const QString &key)
    : m_dm(dm)
    , m_table(table)
    , m_columns(columns)
    , m_key(key)
    , m_batched(dm.onServer())
    , m_width(columns.size() + (m_batched ? 1 : 0))
{
}

ItemRowInserter::~ItemRowInserter() = default;

QString ItemRowInserter::insertSql() const
{
    const QStringList marks(m_columns.size(), QStringLiteral("?"));
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(m_table, m_columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

bool ItemRowInserter::add(const QVector<QVariant> &values, QString &error)
{
    if (!m_batched)
        return addOne(values, error);
    m_waiting.append(QVariant()); // the key, drawn when the batch is sent
    m_waiting += values;
    return m_waiting.size() / m_width < kRowsPerBatch || send(error);
}

bool ItemRowInserter::addOne(const QVector<QVariant> &values, QString &error)
{
    if (!m_oneRow) {
        auto statement = std::make_unique<SqliteRowStatement>();
        if (!statement->prepare(m_dm.database(), insertSql(), error))
            return false;
        m_oneRow = std::move(statement);
    }
    qint64 key = 0;
    if (!m_oneRow->insert(values, key, error))
        return false;
    m_sentKeys << key;
    return true;
}

bool ItemRowInserter::flush(QString &error)
{
    return m_waiting.isEmpty() || send(error);
}

// Keys in ascending order, so that the rows keep the order they were read in.
bool ItemRowInserter::drawKeys(int rows, QVector<qint64> &keys, QString &error)
{
    QSqlQuery q(m_dm.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select nextval(pg_get_serial_sequence(?, ?)) from generate_series(1, ?)"));
    q.addBindValue(m_table);
    q.addBindValue(m_key.toLower()); // the column is named unquoted
    q.addBindValue(rows);
    if (!q.exec()) {
        error = queryError(q, m_dm.database());
        return false;
    }
    keys.clear();
    while (q.next())
        keys << q.value(0).toLongLong();
    std::sort(keys.begin(), keys.end());
    if (keys.size() == rows)
        return true;
    error = queryError(q, m_dm.database());
    return false;
}

bool ItemRowInserter::send(QString &error)
{
    const int rows = int(m_waiting.size() / m_width);
    QVector<qint64> keys;
    if (!drawKeys(rows, keys, error))
        return false;
    for (int row = 0; row < rows; ++row)
        m_waiting[row * m_width] = keys[row];
    // A refused statement ends a server's whole transaction: a savepoint keeps the batches sent
    // before it, as SQLite keeps them, for an import into an existing category that fails.
    QSqlQuery savepoint(m_dm.database());
    if (!savepoint.exec(QStringLiteral("SAVEPOINT row_batch"))) {
        error = queryError(savepoint, m_dm.database());
        return false;
    }
    if (!PgCopy::copyRows(m_dm.database(), m_table, QStringList(m_key) + m_columns, m_waiting, error)) {
        if (error.isEmpty() || !m_dm.database().isOpen())
            error = queryError(QSqlQuery(), m_dm.database()) + (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error);
        savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT row_batch"));
        return false;
    }
    savepoint.exec(QStringLiteral("RELEASE SAVEPOINT row_batch"));
    m_waiting.clear();
    m_sentKeys += keys;
    return true;
}

void ItemRowInserter::takeBackFrom(qint64 row, qint64 cID)
{
    const qint64 sent = m_sentKeys.size();
    if (row >= sent) {
        m_waiting.resize((row - sent) * m_width);
        return;
    }
    m_waiting.clear();
    const qint64 firstKey = m_sentKeys.at(row);
    m_sentKeys.resize(row);
    // Only this run's category: another client's rows of the same table have larger keys too.
    m_dm.exec(QStringLiteral("delete from %1 where %2 >= ? and cID = ?").arg(m_table, m_key), {firstKey, cID});
}
