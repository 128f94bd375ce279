#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class SqliteRowStatement;
class CatalogConnection;

// Stores the rows an import reads into one item table. On SQLite each row goes in at once,
// through SQLite's own statement interface. On a server the rows travel in batches, each one
// COPY with the keys drawn beforehand from the table's counter. Rows are numbered in the order
// they were added; a row's key is known once it was sent.
class ItemRowInserter
{
public:
    ItemRowInserter(CatalogConnection &dm, const QString &table, const QStringList &columns, const QString &key);
    ~ItemRowInserter();

    // Adds one row (one value per column). May send the rows waiting before it.
    bool add(const QVector<QVariant> &values, QString &error);
    // Sends the rows still waiting.
    bool flush(QString &error);
    qint64 rowsAdded() const { return m_sentKeys.size() + m_waiting.size() / m_width; }

    // Takes back the rows from the given row number on, in category cID: rows not yet sent are
    // dropped, sent ones deleted. Raises StoreError when the deleting fails.
    void takeBackFrom(qint64 row, qint64 cID);

private:
    bool addOne(const QVector<QVariant> &values, QString &error);
    bool send(QString &error);
    bool drawKeys(int rows, QVector<qint64> &keys, QString &error);
    QString insertSql() const;

    CatalogConnection &m_dm;
    QString m_table;
    QStringList m_columns;
    QString m_key;
    bool m_batched;
    qsizetype m_width;          // values per waiting row: the key, then the columns
    std::unique_ptr<SqliteRowStatement> m_oneRow;
    QVector<QVariant> m_waiting;
    QVector<qint64> m_sentKeys;
};
