#pragma once

#include "item_tables.h"

#include <QString>
#include <QVariant>

class QSqlDatabase;

// The database engines a store can live on.
enum class StoreEngine {
    SQLite,     // a catalog file of one computer
    PostgreSQL, // a catalog on a server, shared by several clients
};

// The one place that knows where the two engines differ: column types, casts between loosely
// and strictly typed columns, quoting, how a new row's key comes back, locks between clients,
// and where a catalog's media and search index live. Everything else is written in SQL both
// engines accept and asks here instead of asking which engine it runs on.
class SqlDialect
{
public:
    explicit SqlDialect(StoreEngine engine = StoreEngine::SQLite) : m_engine(engine) {}
    static SqlDialect of(const QSqlDatabase &db);
    static StoreEngine engineOfDriver(const QString &driverName);

    StoreEngine engine() const { return m_engine; }
    bool isServer() const { return m_engine == StoreEngine::PostgreSQL; }

    // The type of a column in CREATE TABLE: counters are identity columns on the server,
    // yes/no values small integers holding 0 and -1, text(n) is not enforced.
    QString columnType(const ColumnDef &column) const;
    QString createTableSql(const TableDef &table) const;

    // A column of one type read into a column of another in INSERT ... SELECT. SQLite converts
    // on storing; the server needs casts, and text that is not a number becomes null there.
    QString convertColumn(const QString &column, ColumnType from, ColumnType to) const;

    // A table's name as the engine stores an unquoted one: the server folds it to lower case.
    QString storedName(const QString &name) const { return isServer() ? name.toLower() : name; }

    // The statement listing the tables of the current schema (empty on SQLite, whose driver
    // lists them), and the engine's name and the statement that reads its version.
    QString listTablesSql() const;
    QString engineName() const;
    QString versionSql() const;

    // A column name quoted so that it means the same column as the unquoted name.
    QString quoteName(const QString &name) const;

    // Appended to an INSERT so that it hands back the new row's key (empty on SQLite, which
    // reports it through lastInsertId).
    QString returningKey(const QString &key) const;

    // After rows came in with their own keys: the statement that makes the next new key follow the
    // largest one (empty on SQLite, which always continues after the largest key).
    QString resetCounterSql(const QString &table, const QString &key) const;

    // Around a statement that joins rows added earlier in the same unit of work: the server has no
    // statistics of them yet and would join them by a nested loop over both tables, which a join by
    // hash avoids without any (analysing the tables first cost more than the import of the rows).
    // Empty on SQLite, whose planner does not go by such statistics.
    QString joinWithoutStatisticsSql() const;
    QString joinWithStatisticsSql() const;

    // A condition that a text column contains a bound LIKE pattern, without regard to case (ASCII
    // on SQLite, whose LIKE folds only that; the whole of Unicode on the server); the pattern
    // escapes its wildcards with a backslash (EscapeLikePattern).
    QString containsPattern(const QString &column) const;

    // A value as the engine can take it bound to a statement: the server's text holds no
    // U+0000 (a shop file may), so there it is left out of texts.
    QVariant bindable(const QVariant &value) const;
    // Whether text holds U+0000 as given (SQLite) or loses it (the server, see bindable).
    bool keepsNulInText() const { return !isServer(); }

    // Whether a column takes only values of its type (the server) or any value (SQLite, whose
    // catalog files keep whatever a shop file had).
    bool enforcesColumnTypes() const { return isServer(); }

    // The statements that keep other clients out of a step until the unit of work ends, waiting
    // for it or trying once (a row with true when taken), both bound to the step and the id;
    // empty on SQLite, where a unit of work holds the write lock of the whole file anyway.
    QString stepLockSql() const;
    QString tryStepLockSql() const;

    // Whether a forward-only result can be read while other statements run on the connection:
    // the server's driver sends it row by row and loses the rest when another statement runs.
    bool readsForwardOnlyBesideOtherStatements() const { return !isServer(); }

    // Where descriptions and pictures live: in the catalog's own tables (a server catalog, shared
    // by its clients) or in the folders of the home (a catalog file).
    bool keepsMediaInCatalog() const { return isServer(); }

    // The substring index that item search can have: FTS5's trigram tables in a catalog file,
    // pg_trgm indexes on the server.
    enum class TextIndex { Fts5Trigram, PgTrigram };
    TextIndex textIndex() const { return isServer() ? TextIndex::PgTrigram : TextIndex::Fts5Trigram; }

    // The words before the catalog's name in the status bar: a server or a catalog file.
    QString sourceLabel() const;

private:
    StoreEngine m_engine;
};
