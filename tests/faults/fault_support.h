#pragma once

#include "base/home.h"
#include "store/catalog_connection.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <QVariant>

// Shared by the fault and hostile-file tests: a store at a chosen home, checks that a store is
// whole, a small tmpfs for a full or read-only disk, and the command-line program.

// The catalog of a home in this run: its Data.db, or on the server run a database of its own,
// made the first time the home is named, that every later StoreAt and CLI run of the home uses.
QString CatalogOf(const QString &root);

// A store brought up like the programs do, at a home the test chooses, on the run's engine.
class StoreAt
{
public:
    explicit StoreAt(const QString &root);
    // Another client of the catalog: a home of its own, the given catalog.
    StoreAt(const QString &root, const QString &source);
    const Home &home() const { return m_home; }
    QString source() const { return m_source; }
    CatalogConnection &dm() { return m_dm; }
    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }

    QVariant value(const QString &sql, const QVariantList &values = {});
    qint64 count(const QString &sql, const QVariantList &values = {}) { return value(sql, values).toLongLong(); }

private:
    Home m_home;
    QString m_source;
    CatalogConnection m_dm;
    bool m_open = false;
    QString m_error;
};

// The checks read a catalog (a file path or a connection string) through a connection of their own.
namespace StoreCheck {
// "ok" when a catalog file passes PRAGMA integrity_check (a fresh connection also rolls back what a
// killed process left in a hot journal); for a server catalog, when no other connection still
// holds a lock in it (the server is given 30 s to end a killed client's connection and roll its
// transaction back) and every table reads. Else what is wrong.
QString integrity(const QString &source);
// Empty when the links between generic and native rows are whole: each generic row has at most
// one row per native table and at least one in all, each link leads to a generic row, no
// category's native rows are half converted, and the 5.x staging table is empty; else what is wrong.
QString conversionProblems(const QString &source);
} // namespace StoreCheck

// A tmpfs mounted on a fresh folder for the life of the object (root only; isMounted() tells).
class TmpfsMount
{
public:
    TmpfsMount(const QString &folder, const QString &size);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_folder; }
    // Mounts it again read-only or writable, with a new size.
    bool remount(bool readOnly, const QString &size);

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_error;
};

// Runs rowshift-cli with the arguments; exit code -1 when it did not finish in time.
struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};
CliResult RunCli(const QStringList &args, int timeoutMs = 120000);
QString CliPath();
// The options that point rowshift-cli at a home and at its catalog in this run (--home, and on
// the server run --db).
QStringList CliStoreArgs(const QString &home);

// Files under a folder, relative to it, with "/" between the parts (symbolic links not followed).
QStringList FilesUnder(const QString &folder);

// Peak resident memory since ResetPeakMemory(), in MB (the whole run's peak when it cannot be reset).
void ResetPeakMemory();
double PeakMemoryMbSinceReset();

// Other clients of a server catalog, seen through a connection of the watcher's own.
class ServerWatch
{
public:
    explicit ServerWatch(const QString &source);
    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    // The server processes of other connections that hold a write lock on the table (the catalog's name
    // of it, any case); waits up to timeoutMs for atLeast of them and is empty when none came.
    QList<qint64> backendsLocking(const QString &table, int timeoutMs, int atLeast = 1);
    // Ends another connection as a server restart or a cut network does; true when it was ended.
    bool terminate(qint64 backend);

private:
    CatalogConnection m_dm;
    bool m_open = false;
    QString m_error;
};
