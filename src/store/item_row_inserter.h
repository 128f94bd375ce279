#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class SqliteRowStatement;
class TDm;

// Stores the rows an import reads into one item table. On a server the rows travel in batches
// (one multi-row INSERT that hands back the keys); on SQLite one prepared INSERT per row is as fast,
// run through SQLite's own interface.
// Rows are numbered in the order they were added; a row's key is known once it was sent.
class ItemRowInserter
{
public:
    ItemRowInserter(TDm &dm, const QString &table, const QStringList &columns, const QString &key);
    ~ItemRowInserter();

    // Adds one row (one value per column). May send the rows waiting before it.
    bool add(const QVector<QVariant> &values, QString &error);
    // Sends the rows still waiting.
    bool flush(QString &error);
    qint64 rowsAdded() const { return m_sentKeys.size() + m_waiting.size() / m_columns.size(); }

    // Takes back the rows from the given row number on, in category cID: rows not yet sent are
    // dropped, sent ones deleted. Raises StoreError when the deleting fails.
    void takeBackFrom(qint64 row, qint64 cID);

private:
    bool send(int rows, QString &error);
    bool addOne(const QVector<QVariant> &values, QString &error);
    QString insertSql(int rows) const;

    TDm &m_dm;
    QString m_table;
    QStringList m_columns;
    QString m_key;
    bool m_batched;
    int m_batchRows;
    QSqlQuery m_fullBatch; // prepared once for the usual batch size
    bool m_fullBatchPrepared = false;
    std::unique_ptr<SqliteRowStatement> m_oneRow;
    bool m_oneRowPrepared = false;
    QVector<QVariant> m_waiting;
    QVector<qint64> m_sentKeys;
};
