#pragma once

#include "base/outcome.h"
#include "sql_dialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <mutex>

// What a grid of the desktop program shows: the rows of one category of the grid's table
// (GridRows reads them), and the row it is positioned on.
struct ItemQuery
{
    qint64 cID = 0;
    QString keyColumn;       // column that locating and re-reading match on
    QVariant locateValue;    // key value of the row to stand on after (re)opening
    bool open = false;
};

// The catalog connection: the one connection to the store and the statement objects on it.
class CatalogConnection
{
public:
    CatalogConnection();
    ~CatalogConnection();
    CatalogConnection(const CatalogConnection &) = delete;
    CatalogConnection &operator=(const CatalogConnection &) = delete;

    QSqlDatabase database() const;
    QString connectionName() const { return m_connectionName; }
    // The source the connection was opened from, so that another connection can open the same
    // catalog (a worker thread, a second client). Holds the password only for this session.
    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString &text) { m_connectionString = text; }
    // Which engine the open catalog lives on, and the SQL differences that go with it.
    SqlDialect dialect() const;
    bool onServer() const { return dialect().isServer(); }

    // The shared statement object for every statement that is not an item or staging query.
    QSqlQuery &statement();

    ItemQuery baseView;
    ItemQuery taobaoView;
    ItemQuery paipaiView;

    // Held by each use of a server connection that may meet another thread's: while an import's
    // rows go in on a thread of their own, the import's picture and description entries are
    // written on the same connection (they join its unit of work), one use at a time.
    std::shared_ptr<std::recursive_mutex> sharedUse() const { return m_sharedUse; }

    // Forgets the statement object; called when the connection is replaced.
    void dropStatements();

    // A catalog file is written with a write-ahead log, so that the window reads its pages while a
    // job commits beside it. Only a file accepted as a catalog is switched; closing puts it back
    // into its rollback journal, so that the file alone is the whole catalog again.
    void useWriteAheadLog();
    // Closes the connection, putting back the journal of a file this connection switched.
    void close();

    // Runs one statement on statement with bound values; throws StoreError on failure.
    QSqlQuery &exec(const QString &sql, const QVariantList &values = {});
    // Runs a select on statement and returns the first column of the first row (null when none).
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // Runs a select on statement and returns the first column of every row.
    QVariantList column(const QString &sql, const QVariantList &values = {});

    // The columns of a table, its name matched as the engine matches unquoted names.
    QSqlRecord tableRecord(const QString &table) const;

    // Runs an INSERT and returns the key the engine gave the new row.
    qint64 insertReturningKey(const QString &sql, const QVariantList &values, const QString &key);

    // Keeps other clients of a server catalog out of one step (converting one category) until
    // the current unit of work ends. Needs an open unit of work; does nothing on SQLite, where a
    // unit of work holds the write lock of the whole file anyway.
    enum LockedStep { SchemaStep = 0, CategoryConversionStep = 1, BatchEditStep = 2, EditHistoryStep = 3 };
    void lockStep(LockedStep step, qint64 id);
    // The same without waiting: false when another client holds the step (never on SQLite).
    bool tryLockStep(LockedStep step, qint64 id);

    // Bulk work runs inside one transaction; inner levels are savepoints, the outermost commits.
    // A failed begin still counts as a level: end it with rollbackWork.
    bool beginWork(QString *error = nullptr);
    bool commitWork(QString *error = nullptr);
    void rollbackWork();

private:
    QSqlQuery &execOnce(const QString &sql, const QVariantList &values);

    QString m_connectionName;
    QString m_connectionString;
    QSqlQuery *m_exec = nullptr;
    int m_workDepth = 0;
    bool m_switchedToWal = false;
    std::shared_ptr<std::recursive_mutex> m_sharedUse = std::make_shared<std::recursive_mutex>();
};

// Failures of store statements. Operations with a success flag catch it and return its text.
class StoreError
{
public:
    explicit StoreError(QString message) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The message of a failed statement; a connection the server ended is said in words first.
QString StoreErrorText(const QSqlError &error);

// The reason of a failure (its title and detail, the choices left to the window that shows it),
// an error notice, and the pointer to the manual that notices end with.
QString QuestionErrorText(const QString &title, const QString &detail);
QString NoticeErrorText(const QString &title, const QString &detail);
QString ContactBlock();

// The connection string used for a database file.
QString DatabaseConnectionString(const QString &path);

Outcome<> CreateDatabase(const QString &path);
Outcome<> OpenDatabase(CatalogConnection &dm, const QString &path);
Outcome<> ConnectDatabase(CatalogConnection &dm, const QString &connectionString);
QStringList ExpectedTables();
// For each of names, whether the open catalog has a table of that name.
Outcome<QVector<bool>> FindTables(CatalogConnection &dm, const QStringList &names);
Outcome<> CreateMissingTables(CatalogConnection &dm, const QStringList &names);

// What an open database holds, looked at before anything is written into it.
enum class CatalogContents {
    Catalog,    // some or all of the program's tables, each with its key column
    Empty,      // none of the program's tables (on a server other programs' tables may sit beside)
    Foreign,    // a table of ours that another program made, or a file of another program's tables
    Unreadable, // the table list could not be read
};
// The detail says why for Foreign and Unreadable.
CatalogContents InspectCatalog(CatalogConnection &dm, QString &detail);

// The whole start-up sequence of the store: create when missing, open, create missing tables,
// bring the schema up to date.
Outcome<> BringUpStore(CatalogConnection &dm, const QString &path);
// The same for any source: a file path or a connection string (a server catalog is never created,
// its tables are).
Outcome<> BringUpSource(CatalogConnection &dm, const QString &source);
// True when the text names a connection rather than a file ("Driver=...;...").
bool IsConnectionString(const QString &source);
// The engine of the open catalog and its version ("SQLite 3.40.1", "PostgreSQL 15.5"); the engine's
// name alone when the version cannot be read.
QString CatalogEngineVersion(CatalogConnection &dm);
