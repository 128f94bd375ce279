/*
 * Gives each test a catalog source, either a SQLite file in a temporary home or a new PostgreSQL
 * database, chosen by ROWSHIFT_TEST_ENGINE. On the server run, one admin connection is opened
 * lazily from ROWSHIFT_TEST_DB. That connection creates uniquely named databases and records each
 * one, and a post routine drops them all when the application shuts down. The TestMedia helpers
 * build a media store on each call from the connection and home, and they discard its error text.
 */
#include "test_store.h"

#include "base/home.h"
#include "store/connection_string.h"
#include "store/catalog_connection.h"
#include "store/server_media_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace TestEngine {

namespace {

// Name of the admin connection in QSqlDatabase's global registry; adminConnection and
// dropCreatedDatabases both look it up by this name.
const QString kAdmin = QStringLiteral("rowshift-test-admin");

QStringList &createdDatabases()
{
    // Function-local static, built on first use, so newDatabase and the post routine share one
    // list.
    static QStringList names;
    return names;
}

void dropCreatedDatabases()
{
    // Without an admin connection nothing was created, so there is nothing to drop.
    if (!QSqlDatabase::contains(kAdmin))
        return;
    {
        // The inner block destroys db and q before removeDatabase, which warns while copies of the
        // connection are still alive.
        QSqlDatabase db = QSqlDatabase::database(kAdmin);
        QSqlQuery q(db);
        for (const QString &name : std::as_const(createdDatabases()))
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        db.close();
    }
    QSqlDatabase::removeDatabase(kAdmin);
}

// Returns the cached connection when one exists. Otherwise it builds one from ROWSHIFT_TEST_DB and
// registers the drop routine only after a successful open, so that routine is registered at most
// once.
QSqlDatabase adminConnection(QString &error)
{
    if (QSqlDatabase::contains(kAdmin))
        return QSqlDatabase::database(kAdmin);
    const ConnectionFields f = ParseConnectionFields(qEnvironmentVariable("ROWSHIFT_TEST_DB"));
    QSqlDatabase db = QSqlDatabase::addDatabase(f.driver, kAdmin);
    db.setHostName(f.host);
    db.setPort(f.port.toInt());
    db.setDatabaseName(f.database);
    db.setUserName(f.user);
    db.setPassword(f.password);
    if (!db.open())
        error = db.lastError().text();
    else
        qAddPostRoutine(dropCreatedDatabases);
    return db;
}

} // namespace

bool serverRun()
{
    return qEnvironmentVariable("ROWSHIFT_TEST_ENGINE") == QLatin1String("server");
}

QString skipReason()
{
    if (serverRun() && qEnvironmentVariableIsEmpty("ROWSHIFT_TEST_DB"))
        return QStringLiteral("no PostgreSQL server for the _pg run: scripts/test starts one and sets ROWSHIFT_TEST_DB");
    return QString();
}

namespace {

// Names are unique per process and call; pid 4321 on its second call gives rowshift_t4321_2. An
// empty templateName gives a plain CREATE DATABASE, otherwise the new database clones the
// template. The result is the test connection string with only its database swapped.
QString newDatabase(const QString &templateName, QString &error)
{
    QSqlDatabase admin = adminConnection(error);
    if (!error.isEmpty())
        return QString();
    static int counter = 0;
    const QString name = QStringLiteral("rowshift_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    QSqlQuery q(admin);
    const QString from = templateName.isEmpty() ? QString() : QStringLiteral(" TEMPLATE ") + templateName;
    if (!q.exec(QStringLiteral("CREATE DATABASE %1%2").arg(name, from))) {
        error = q.lastError().text();
        return QString();
    }
    // Recorded only after a successful CREATE, so shutdown drops only databases that exist.
    createdDatabases() << name;
    ConnectionFields fields = ParseConnectionFields(qEnvironmentVariable("ROWSHIFT_TEST_DB"));
    fields.database = name;
    return ConnectionFieldsText(fields);
}

} // namespace

QString freshSource(const Home &home, QString &error)
{
    if (!serverRun())
        return home.databasePath();
    return newDatabase(QString(), error);
}

QString copyOf(const QString &source, const Home &home, QString &error)
{
    if (!serverRun()) {
        // QFile::copy does not overwrite, so any old Data.db is removed first.
        QFile::remove(home.databasePath());
        // A connection string's database field names the file; a bare source is the path itself.
        const QString file = IsConnectionString(source) ? ParseConnectionFields(source).database : source;
        if (!home.ensureRoot(&error) || !QFile::copy(file, home.databasePath()))
            error = QStringLiteral("cannot copy ") + source;
        return error.isEmpty() ? home.databasePath() : QString();
    }
    return newDatabase(ParseConnectionFields(source).database, error);
}

bool bringUp(CatalogConnection &dm, const Home &home, QString &error)
{
    if (!home.ensureRoot(&error))
        return false;
    const QString source = freshSource(home, error);
    if (source.isEmpty())
        return false;
    return TakeOutcome(BringUpSource(dm, source), error);
}

} // namespace TestEngine

namespace TestMedia {

// Errors are discarded, so a missing entry and a failed read both give empty bytes.
QByteArray read(CatalogConnection &dm, const Home &home, MediaKind kind, const QString &name)
{
    QByteArray bytes;
    QString error;
    CatalogMediaStore(dm, home)->read(kind, name, bytes, error);
    return bytes;
}

bool contains(CatalogConnection &dm, const Home &home, MediaKind kind, const QString &name)
{
    return CatalogMediaStore(dm, home)->contains(kind, name);
}

bool put(CatalogConnection &dm, const Home &home, MediaKind kind, const QString &name, const QByteArray &bytes)
{
    const std::shared_ptr<MediaStore> store = CatalogMediaStore(dm, home);
    QString error;
    // replace runs only if prepare succeeded.
    return store->prepare(kind, error) && store->replace(kind, name, bytes, error);
}

QStringList names(CatalogConnection &dm, const Home &home, MediaKind kind)
{
    QStringList result;
    QString error;
    CatalogMediaStore(dm, home)->names(kind, result, error);
    return result;
}

} // namespace TestMedia
