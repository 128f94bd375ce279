#pragma once

#include "base/media_store.h"

#include <QString>

#include <memory>
#include <mutex>

class Home;
class QSqlDatabase;
class QThread;
class CatalogConnection;

// The media store of a catalog on a server: two tables (MediaDescriptions, MediaPictures) of
// name, content, size and time, so that every client of the catalog sees the same files.
// Calls from the thread of the catalog's connection use that connection, and join its unit of
// work when one is open (an import's pictures, a batch edit's descriptions); calls from other
// threads (export read-ahead, the picture strip) use a connection of their own per thread.
class ServerMediaStore : public MediaStore
{
public:
    explicit ServerMediaStore(CatalogConnection &catalog);

    QString folder(MediaKind) const override { return QString(); }
    bool inFolders() const override { return false; }
    bool prepare(MediaKind, QString &) const override { return true; }
    FileRead read(MediaKind kind, const QString &name, QByteArray &bytes, QString &error) const override;
    qint64 size(MediaKind kind, const QString &name) const override;
    Put create(MediaKind kind, const QString &name, const QByteArray &bytes, QString &error) const override;
    Put createAll(MediaKind kind, const QList<Entry> &entries, int &failedAt, QString &error) const override;
    bool replace(MediaKind kind, const QString &name, const QByteArray &bytes, QString &error) const override;
    bool rename(MediaKind kind, const QString &from, const QString &to, QString &error) const override;
    bool remove(MediaKind kind, const QString &name, QString &error) const override;
    QString entryWithStem(MediaKind kind, const QString &stem) const override;

    bool names(MediaKind kind, QStringList &result, QString &error) const override;

    // Closes the connections the calling thread opened. A thread's own connections close as it
    // ends, which a join waits for; a thread pool's wait does not, so a pool's task calls this
    // before it returns, lest a connection is still closing while the program ends.
    static void closeThreadConnections();

private:
    // The connection for this thread; on the catalog's own, use holds it until the caller is done.
    bool connection(QSqlDatabase &db, std::unique_lock<std::recursive_mutex> &use, QString &error) const;

    QString m_catalogConnection;
    QString m_source;
    QThread *m_catalogThread;
    std::shared_ptr<std::recursive_mutex> m_sharedUse;
};

// The media store of the open catalog: the home's desc/ and images/ for a catalog file, the
// catalog's own tables on a server.
std::shared_ptr<MediaStore> CatalogMediaStore(CatalogConnection &dm, const Home &home);

// Creates the media tables of a server catalog (nothing on SQLite, whose media are folders).
void CreateServerMediaTables(CatalogConnection &dm);

// The table that holds a kind of media on a server.
QString MediaTable(MediaKind kind);
