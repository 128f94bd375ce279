#include "item_row_inserter.h"

#include "catalog_connection.h"
#include "pg_copy.h"
#include "sqlite_row_statement.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace {

// Rows per COPY on a server, and per hand-off to SQLite's storing thread: few round trips and
// hand-offs, and the rows waiting stay a megabyte or two.
constexpr int kRowsPerServerBatch = 200;
constexpr int kRowsPerHandOff = 128;
constexpr int kMaxQueuedRows = 512;

// A statement on a connection the server has just cut fails without a text of its own.
QString queryError(const QSqlQuery &q, const QSqlDatabase &db)
{
    const QString text = StoreErrorText(q.lastError());
    if (!text.isEmpty() || db.isOpen())
        return text;
    return StoreErrorText(QSqlError(QString(), QStringLiteral("no connection to the server"), QSqlError::ConnectionError));
}

// The storing thread lets go of a row's strings inside Qt's own library, whose reference counts
// ThreadSanitizer cannot see; a string still shared with the adding thread would look like a race
// there. So each row holds strings of its own (a row handed over whole copies none).
void takeOwnStrings(QVariant *values, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        if (values[i].typeId() == QMetaType::QString) {
            QString *text = static_cast<QString *>(values[i].data());
            if (!text->isEmpty() && !text->isDetached()) // an empty one holds no memory
                text->detach();
        }
}

} // namespace

ItemRowInserter::ItemRowInserter(CatalogConnection &dm, const QString &table, const QStringList &columns, const QString &key)
    : m_dm(dm)
    , m_db(dm.database())
    , m_table(table)
    , m_columns(columns)
    , m_key(key)
    , m_batched(dm.onServer())
    , m_width(columns.size() + (m_batched ? 1 : 0))
    , m_rowsPerHandOff(m_batched ? kRowsPerServerBatch : kRowsPerHandOff)
    , m_sharedUse(dm.sharedUse())
    , m_handOff(kMaxQueuedRows)
{
}

// Rows not yet stored when the inserter goes (after a failure) are dropped, not stored.
ItemRowInserter::~ItemRowInserter()
{
    m_abandoned.store(true);
    stopStoring();
}

QString ItemRowInserter::insertSql() const
{
    const QStringList marks(m_columns.size(), QStringLiteral("?"));
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(m_table, m_columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

bool ItemRowInserter::add(QVector<QVariant> &&values, QString &error)
{
    if (m_storeFailed.load()) {
        error = m_storeError;
        return false;
    }
    if (!m_batched && !m_oneRow) {
        auto statement = std::make_unique<SqliteRowStatement>();
        if (!statement->prepare(m_db, insertSql(), error))
            return false;
        m_oneRow = std::move(statement);
    }
    if (!m_storer.joinable())
        m_storer = std::thread([this] { storeRows(); });
    if (m_batched)
        m_filling.values.append(QVariant()); // the key, drawn when the batch is sent
    const qsizetype first = m_filling.values.size();
    for (QVariant &value : values)
        m_filling.values.append(std::move(value));
    takeOwnStrings(m_filling.values.data() + first, values.size());
    ++m_rowsAdded;
    if (m_filling.values.size() >= m_rowsPerHandOff * m_width)
        handOverRows();
    return true;
}

void ItemRowInserter::handOverRows()
{
    const qint64 rows = m_filling.values.size() / m_width;
    if (rows == 0)
        return;
    m_filling.firstRow = m_rowsAdded - rows;
    m_handOff.push(std::exchange(m_filling, RowBatch()), rows);
}

// The storing thread: after a failure (or once the rows are abandoned) the batches still coming
// are passed over, so that the rows stored are those before the failed one.
void ItemRowInserter::storeRows()
{
    while (auto next = m_handOff.pop()) {
        if (!m_storeFailed.load() && !m_abandoned.load()) {
            QString error;
            if (!(m_batched ? send(next->first, error) : storeBatch(next->first, error))) {
                m_storeError = error;
                m_storeFailed.store(true);
            }
        }
        m_handOff.done(next->second);
    }
}

bool ItemRowInserter::storeBatch(const RowBatch &batch, QString &error)
{
    const qint64 rows = batch.values.size() / m_width;
    for (qint64 row = 0; row < rows; ++row) {
        qint64 key = 0;
        if (!m_oneRow->insert(batch.values.constData() + row * m_width, m_width, key, error)) {
            m_failedRow.store(batch.firstRow + row);
            return false;
        }
        m_sentKeys << key;
        m_rowsStored.store(batch.firstRow + row + 1);
    }
    return true;
}

// Hands over the rows still filling and waits until the storing thread has stored them and ended.
bool ItemRowInserter::stopStoring()
{
    if (m_storer.joinable()) {
        if (!m_abandoned.load())
            handOverRows();
        m_handOff.close();
        m_storer.join();
        m_handOff.reopen();
    }
    return !m_storeFailed.load();
}

bool ItemRowInserter::flush(QString &error)
{
    if (stopStoring())
        return true;
    error = m_storeError;
    return false;
}

// Keys in ascending order, so that the rows keep the order they were read in.
bool ItemRowInserter::drawKeys(int rows, QVector<qint64> &keys, QString &error)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select nextval(pg_get_serial_sequence(?, ?)) from generate_series(1, ?)"));
    q.addBindValue(m_table);
    q.addBindValue(m_key.toLower()); // the column is named unquoted
    q.addBindValue(rows);
    if (!q.exec()) {
        error = queryError(q, m_db);
        return false;
    }
    keys.clear();
    while (q.next())
        keys << q.value(0).toLongLong();
    std::sort(keys.begin(), keys.end());
    if (keys.size() == rows)
        return true;
    error = queryError(q, m_db);
    return false;
}

// One batch of a server's rows as one COPY, on the storing thread. The connection is the catalog's
// own: the import's pictures go in on it meanwhile, so each use holds it in turn.
bool ItemRowInserter::send(RowBatch &batch, QString &error)
{
    const std::lock_guard<std::recursive_mutex> use(*m_sharedUse);
    const int rows = int(batch.values.size() / m_width);
    QVector<qint64> keys;
    if (!drawKeys(rows, keys, error))
        return false;
    for (int row = 0; row < rows; ++row)
        batch.values[row * m_width] = keys[row];
    // A refused statement ends a server's whole transaction: a savepoint keeps the batches sent
    // before it, as SQLite keeps them, for an import into an existing category that fails.
    QSqlQuery savepoint(m_db);
    if (!savepoint.exec(QStringLiteral("SAVEPOINT row_batch"))) {
        error = queryError(savepoint, m_db);
        return false;
    }
    if (!PgCopy::copyRows(m_db, m_table, QStringList(m_key) + m_columns, batch.values, error)) {
        if (error.isEmpty() || !m_db.isOpen())
            error = queryError(QSqlQuery(m_db), m_db) + (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error);
        savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT row_batch"));
        return false;
    }
    savepoint.exec(QStringLiteral("RELEASE SAVEPOINT row_batch"));
    m_sentKeys += keys;
    m_rowsStored.store(m_sentKeys.size());
    return true;
}

void ItemRowInserter::takeBackFrom(qint64 row, qint64 cID)
{
    m_filling = RowBatch();
    stopStoring();
    m_rowsAdded = std::min(m_rowsAdded, row);
    if (row >= m_sentKeys.size())
        return;
    const qint64 firstKey = m_sentKeys.at(row);
    m_sentKeys.resize(row);
    m_rowsStored.store(row);
    // Only this run's category: another client's rows of the same table have larger keys too.
    m_dm.exec(QStringLiteral("delete from %1 where %2 >= ? and cID = ?").arg(m_table, m_key), {firstKey, cID});
}
