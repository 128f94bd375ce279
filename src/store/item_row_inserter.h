#pragma once

#include "base/batch_hand_off.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class SqliteRowStatement;
class CatalogConnection;

// Stores the rows an import reads into one item table, on a thread of its own, so that reading
// the file and storing its rows keep two cores busy; rows are handed over in batches. On SQLite
// they go in through SQLite's own statement interface on the connection's handle (nothing else
// uses a catalog file's connection until flush() returns). On a server each batch is one COPY,
// with the keys drawn beforehand from the table's counter, on the catalog's connection, which
// the import's media entries share (CatalogConnection::sharedUse). Rows are numbered in the order
// they were added; a row's key is known once it was stored.
class ItemRowInserter
{
public:
    ItemRowInserter(CatalogConnection &dm, const QString &table, const QStringList &columns, const QString &key);
    ~ItemRowInserter();

    // Adds one row (one value per column), taking its values. May send the rows waiting before it.
    // False once a row could not be stored (on SQLite perhaps a row added earlier: failedRow()
    // tells which).
    bool add(QVector<QVariant> &&values, QString &error);
    // Stores the rows still waiting, and waits until they are.
    bool flush(QString &error);
    qint64 rowsAdded() const { return m_rowsAdded; }
    // The rows below this number are in the table; from any thread.
    qint64 rowsStored() const { return m_rowsStored.load(); }
    // The number of the row that could not be stored, or -1 (a batch on a server fails as a whole).
    qint64 failedRow() const { return m_failedRow.load(); }

    // Takes back the rows from the given row number on, in category cID: rows not yet sent are
    // dropped, sent ones deleted. Raises StoreError when the deleting fails.
    void takeBackFrom(qint64 row, qint64 cID);

private:
    struct RowBatch
    {
        QVector<QVariant> values; // the rows' values one after the other
        qint64 firstRow = 0;
    };

    void handOverRows();
    void storeRows();
    bool storeBatch(const RowBatch &batch, QString &error);
    bool send(RowBatch &batch, QString &error);
    bool stopStoring();
    bool drawKeys(int rows, QVector<qint64> &keys, QString &error);
    QString insertSql() const;

    CatalogConnection &m_dm;
    QSqlDatabase m_db;          // taken on the connection's thread, for the storing thread
    QString m_table;
    QStringList m_columns;
    QString m_key;
    bool m_batched;             // a server's: rows go in by COPY, with keys drawn first
    qsizetype m_width;          // values per row: the key (on a server), then the columns
    qsizetype m_rowsPerHandOff;
    std::shared_ptr<std::recursive_mutex> m_sharedUse;
    qint64 m_rowsAdded = 0;
    std::atomic<qint64> m_rowsStored{0};
    std::atomic<qint64> m_failedRow{-1};
    QVector<qint64> m_sentKeys; // the keys of the rows stored, in row order

    // The storing thread, and the rows on their way to it.
    std::unique_ptr<SqliteRowStatement> m_oneRow;
    BatchHandOff<RowBatch> m_handOff;
    RowBatch m_filling;
    std::thread m_storer;
    std::atomic<bool> m_storeFailed{false};
    std::atomic<bool> m_abandoned{false};
    QString m_storeError;       // written by the storing thread before m_storeFailed
};
