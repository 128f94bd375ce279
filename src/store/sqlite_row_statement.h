#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringEncoder>
#include <QVariant>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement run straight through SQLite's own interface, on the connection Qt's
// SQLite driver opened (its handle). A bulk insert binds some sixty values a row: through
// QSqlQuery each binding builds a placeholder name and looks it up, which cost more than
// SQLite's whole insert. Values are bound as the driver binds them (a null QString is NULL).
class SqliteRowStatement
{
public:
    SqliteRowStatement() = default;
    ~SqliteRowStatement();
    SqliteRowStatement(const SqliteRowStatement &) = delete;
    SqliteRowStatement &operator=(const SqliteRowStatement &) = delete;

    // False when the connection is no SQLite connection of this process or the statement is refused.
    bool prepare(const QSqlDatabase &db, const QString &sql, QString &error);
    // Runs the statement with the count values from values; rowId: the row it inserted.
    bool insert(const QVariant *values, qsizetype count, qint64 &rowId, QString &error);

private:
    bool bind(int index, const QVariant &value, const char *utf8, int utf8Size);
    QString lastError() const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QByteArray m_utf8;            // the strings of the row being inserted
    QVector<qsizetype> m_offsets; // where each value's string begins in it
    QVector<bool> m_asUtf16;      // strings bound as UTF-16 instead
};
