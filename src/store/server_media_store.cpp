/*
 * Implements MediaStore for a server catalog, keeping each file as a row of MediaDescriptions or
 * MediaPictures. Every call first checks the name with IsPlainFileName. It then gets a connection
 * from connection() and runs one prepared statement, apart from rename, which also looks up the
 * target, and entryWithStem, which runs two lookups. On the catalog's own thread, connection()
 * uses the catalog's connection under the mutex it shares with the catalog. On any other thread it
 * uses a connection cached per thread in t_connections, keyed by the connection string.
 * CatalogMediaStore picks this store or the home's folders, following the dialect.
 */
#include "server_media_store.h"

#include "catalog_connection.h"
#include "pg_copy.h"

#include "base/file_names.h"
#include "base/home.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QThread>

#include <map>

namespace {

// A connection per thread and catalog for the threads that are not the catalog's own; closed
// when the thread ends.
thread_local std::map<QString, std::unique_ptr<CatalogConnection>> t_connections;

// Builds a multi-row INSERT with three bound values per row, in the order name, content, size. For
// rows = 2 it gives "... VALUES (?, ?, ?, CURRENT_TIMESTAMP), (?, ?, ?, CURRENT_TIMESTAMP)".
// Callers pass at least 1.
QString insertRowsSql(const QString &table, int rows)
{
    QString sql = QStringLiteral("INSERT INTO %1(name, content, size, modified) VALUES ").arg(table);
    for (int i = 0; i < rows; ++i)
        sql += i == 0 ? QStringLiteral("(?, ?, ?, CURRENT_TIMESTAMP)") : QStringLiteral(", (?, ?, ?, CURRENT_TIMESTAMP)");
    return sql;
}

bool run(QSqlQuery &query, QString &error)
{
    if (query.exec())
        return true;
    // The server's error text goes into error; the caller decides which result a failure maps to.
    error = StoreErrorText(query.lastError());
    return false;
}

QString notAName(const QString &name)
{
    return QCoreApplication::translate("Store", "不是有效的文件名：") + name;
}

} // namespace

QString MediaTable(MediaKind kind)
{
    // Any kind other than Description goes to MediaPictures.
    return kind == MediaKind::Description ? QStringLiteral("MediaDescriptions") : QStringLiteral("MediaPictures");
}

void CreateServerMediaTables(CatalogConnection &dm)
{
    if (!dm.dialect().keepsMediaInCatalog())
        return;
    // IF NOT EXISTS lets this run on every opening without touching existing rows.
    for (const MediaKind kind : {MediaKind::Description, MediaKind::Picture})
        dm.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1(name varchar(255) PRIMARY KEY, content bytea NOT NULL, "
                               "size bigint NOT NULL, modified timestamp NOT NULL)")
                    .arg(MediaTable(kind)));
}

std::shared_ptr<MediaStore> CatalogMediaStore(CatalogConnection &dm, const Home &home)
{
    if (dm.dialect().keepsMediaInCatalog())
        return std::make_shared<ServerMediaStore>(dm);
    return std::make_shared<FolderMediaStore>(home.descDir(), home.imagesDir());
}

// Keeps the catalog's connection name and connection string rather than the connection object. The
// thread that constructs the store is taken as the catalog's thread, so the store must be built on
// it.
ServerMediaStore::ServerMediaStore(CatalogConnection &catalog)
    : m_catalogConnection(catalog.connectionName())
    , m_source(catalog.connectionString())
    , m_catalogThread(QThread::currentThread())
    , m_sharedUse(catalog.sharedUse())
{
}

void ServerMediaStore::closeThreadConnections()
{
    // t_connections is thread_local, so only the calling thread's connections are destroyed.
    t_connections.clear();
}

bool ServerMediaStore::connection(QSqlDatabase &db, std::unique_lock<std::recursive_mutex> &use, QString &error) const
{
    // On the catalog's thread, use locks the mutex shared with the catalog. The lock lives in the
    // caller's frame, so the connection stays reserved until the calling method returns.
    if (QThread::currentThread() == m_catalogThread) {
        use = std::unique_lock<std::recursive_mutex>(*m_sharedUse);
        db = QSqlDatabase::database(m_catalogConnection, false);
    } else {
        // operator[] inserts an empty entry when none exists. If the connection then fails to
        // open, the entry stays empty and the next call on this thread tries again.
        std::unique_ptr<CatalogConnection> &own = t_connections[m_source];
        if (!own) {
            auto opened = std::make_unique<CatalogConnection>();
            if (!TakeOutcome(ConnectDatabase(*opened, m_source), error))
                return false;
            // Entries written here (an import's descriptions) need not wait for the disk: the rows that
            // name them commit later on the catalog's own connection, and that commit's flush of the
            // server's log takes every earlier entry with it.
            QSqlQuery setting(opened->database());
            setting.exec(QStringLiteral("SET synchronous_commit TO off"));
            own = std::move(opened);
        }
        db = own->database();
    }
    // QSqlDatabase::database is asked not to open the connection, so this check catches a closed
    // catalog connection as well as a failed per-thread one.
    if (db.isOpen())
        return true;
    error = QCoreApplication::translate("Store", "数据库连接已断开");
    return false;
}

FileRead ServerMediaStore::read(MediaKind kind, const QString &name, QByteArray &bytes, QString &error) const
{
    bytes.clear();
    // db and use are declared before the query, so the query is destroyed first and the lock is
    // released only after it. An invalid name counts as Missing rather than Failed, and bytes
    // stays empty.
    QSqlDatabase db;
    std::unique_lock<std::recursive_mutex> use;
    if (!IsPlainFileName(name))
        return FileRead::Missing;
    if (!connection(db, use, error))
        return FileRead::Failed;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT content FROM %1 WHERE name = ?").arg(MediaTable(kind)));
    query.addBindValue(name);
    if (!run(query, error))
        return FileRead::Failed;
    if (!query.next())
        return FileRead::Missing;
    bytes = query.value(0).toByteArray();
    return FileRead::Read;
}

qint64 ServerMediaStore::size(MediaKind kind, const QString &name) const
{
    QSqlDatabase db;
    std::unique_lock<std::recursive_mutex> use;
    QString error;
    // Every failure gives -1 and its message is dropped: an invalid name, no connection, a failed
    // query or no such row.
    if (!IsPlainFileName(name) || !connection(db, use, error))
        return -1;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT size FROM %1 WHERE name = ?").arg(MediaTable(kind)));
    query.addBindValue(name);
    return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
}

MediaStore::Put ServerMediaStore::create(MediaKind kind, const QString &name, const QByteArray &bytes,
                                         QString &error) const
{
    // Runs as a batch of one; the index of the failing entry cannot be anything but 0 and is not
    // reported.
    int failedAt = 0;
    return createAll(kind, {{name, bytes}}, failedAt, error);
}

// One statement for the lot; a name already taken is skipped by the server and reported here.
MediaStore::Put ServerMediaStore::createAll(MediaKind kind, const QList<Entry> &entries, int &failedAt,
                                            QString &error) const
{
    // All names are checked before anything is written, so a batch with a bad name writes nothing.
    // failedAt is the first bad entry.
    for (int i = 0; i < entries.size(); ++i) {
        if (!IsPlainFileName(entries.at(i).name)) {
            failedAt = i;
            error = notAName(entries.at(i).name);
            return Put::Failed;
        }
    }
    // An empty batch succeeds without opening any connection.
    if (entries.isEmpty())
        return Put::Written;
    QSqlDatabase db;
    std::unique_lock<std::recursive_mutex> use;
    if (!connection(db, use, error)) {
        failedAt = 0;
        return Put::Failed;
    }
    // A thread of its own (an import's description writer) works outside any unit of work: a
    // copy that the server refuses leaves nothing, and the statement below then tells which name
    // was taken.
    if (QThread::currentThread() != m_catalogThread && entries.size() > 1) {
        QString copyError;
        if (PgCopy::copyEntries(db, MediaTable(kind), entries, copyError))
            return Put::Written;
        // With the connection gone, the statement below would fail as well, so the copy's own
        // message is reported.
        if (!db.isOpen()) {
            failedAt = 0;
            error = copyError;
            return Put::Failed;
        }
    }
    QSqlQuery query(db);
    query.prepare(insertRowsSql(MediaTable(kind), int(entries.size()))
                  + QStringLiteral(" ON CONFLICT (name) DO NOTHING RETURNING name"));
    for (const Entry &entry : entries) {
        query.addBindValue(entry.name);
        query.addBindValue(entry.bytes);
        query.addBindValue(qint64(entry.bytes.size()));
    }
    if (!run(query, error)) {
        failedAt = 0;
        return Put::Failed;
    }
    QSet<QString> written;
    while (query.next())
        written.insert(query.value(0).toString());
    // Example: for entries a, b, c where b already existed, the result is {a, c}, so failedAt = 1
    // and Put::Exists is returned. a and c stay written.
    for (int i = 0; i < entries.size(); ++i) {
        if (!written.contains(entries.at(i).name)) {
            failedAt = i;
            return Put::Exists;
        }
    }
    return Put::Written;
}

bool ServerMediaStore::replace(MediaKind kind, const QString &name, const QByteArray &bytes, QString &error) const
{
    QSqlDatabase db;
    std::unique_lock<std::recursive_mutex> use;
    if (!IsPlainFileName(name)) {
        error = notAName(name);
        return false;
    }
    if (!connection(db, use, error))
        return false;
    QSqlQuery query(db);
    // Inserts or overwrites. On a conflict the existing row takes the new content, size and
    // CURRENT_TIMESTAMP from the rejected row.
    query.prepare(insertRowsSql(MediaTable(kind), 1)
                  + QStringLiteral(" ON CONFLICT (name) DO UPDATE SET content = EXCLUDED.content, size = EXCLUDED.size, "
                                   "modified = EXCLUDED.modified"));
    query.addBindValue(name);
    query.addBindValue(bytes);
    query.addBindValue(qint64(bytes.size()));
    return run(query, error);
}

bool ServerMediaStore::rename(MediaKind kind, const QString &from, const QString &to, QString &error) const
{
    QSqlDatabase db;
    std::unique_lock<std::recursive_mutex> use;
    if (!IsPlainFileName(from) || !IsPlainFileName(to)) {
        // The message names from when it is invalid, otherwise to.
        error = notAName(IsPlainFileName(from) ? to : from);
        return false;
    }
    if (!connection(db, use, error))
        return false;
    // This runs while use may still hold the shared mutex. Because the mutex is recursive, taking
    // it again on this thread does not block.
    if (contains(kind, to)) {
        error = QCoreApplication::translate("Store", "文件已存在：") + to;
        return false;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE %1 SET name = ?, modified = CURRENT_TIMESTAMP WHERE name = ?").arg(MediaTable(kind)));
    query.addBindValue(to);
    query.addBindValue(from);
    if (!run(query, error))
        return false;
    // No affected row means no file had the old name.
    if (query.numRowsAffected() > 0)
        return true;
    error = QCoreApplication::translate("Store", "文件不存在：") + from;
    return false;
}

bool ServerMediaStore::remove(MediaKind kind, const QString &name, QString &error) const
{
    QSqlDatabase db;
    std::unique_lock<std::recursive_mutex> use;
    // An invalid name can match no row, so the removal counts as done.
    if (!IsPlainFileName(name))
        return true; // names nothing
    if (!connection(db, use, error))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(MediaTable(kind)));
    query.addBindValue(name);
    return run(query, error);
}

QString ServerMediaStore::entryWithStem(MediaKind kind, const QString &stem) const
{
    QSqlDatabase db;
    std::unique_lock<std::recursive_mutex> use;
    QString error;
    if (!IsPlainFileName(stem) || !connection(db, use, error))
        return QString();
    // A .jpg under the stem is preferred over any other extension.
    if (contains(kind, stem + QStringLiteral(".jpg")))
        return stem + QStringLiteral(".jpg");
    QString pattern = stem;
    // Backslashes are doubled first, so the escapes added for % and _ are not doubled again.
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT name FROM %1 WHERE name LIKE ? ESCAPE '\\' ORDER BY name").arg(MediaTable(kind)));
    query.addBindValue(pattern + QStringLiteral(".%"));
    if (!query.exec())
        return QString();
    while (query.next()) {
        const QString name = query.value(0).toString();
        // LIKE also matches names with further dots after the stem. Only a name whose last dot
        // directly follows the stem is accepted. For stem "abc", "abc.png" has its last dot at 3
        // and is taken; "abc.v2.png" has it at 6 and is skipped. ORDER BY makes the first such
        // name alphabetically win.
        if (name.lastIndexOf(QLatin1Char('.')) == stem.size())
            return name;
    }
    return QString();
}

bool ServerMediaStore::names(MediaKind kind, QStringList &result, QString &error) const
{
    // result is emptied even when the call then fails.
    result.clear();
    QSqlDatabase db;
    std::unique_lock<std::recursive_mutex> use;
    if (!connection(db, use, error))
        return false;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT name FROM %1 ORDER BY name").arg(MediaTable(kind)));
    if (!run(query, error))
        return false;
    while (query.next())
        result.append(query.value(0).toString());
    return true;
}
