#include "app/database/connection_source.h"

#include "store/catalog_connection.h"
#include "store/schema_migrations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString kFileNamePrefix = QStringLiteral("FILE NAME=");

bool isSqlite(const ConnectionFields &fields)
{
    return fields.driver.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0;
}

// Gives an open catalog the tables it lacks (the store makes them in one unit of work, two clients
// at once taking turns), then brings its schema up to date.
bool createMissingTables(CatalogConnection &dm, QString &error)
{
    if (CreateMissingTables(dm, ExpectedTables()).isDone() && MigrateSchema(dm).isDone())
        return true;
    // The store's own detail is worded for start-up; the user needs to know what to check.
    error = QCoreApplication::translate("DatabaseDialog", "无法在数据库中创建数据表格，请确认该用户有建表的权限。");
    return false;
}

// Tries the source on a connection of its own and gives it the tables it lacks.
bool bringUp(const QString &connection, QString &error)
{
    CatalogConnection probe;
    return TakeOutcome(ConnectDatabase(probe, connection), error) && createMissingTables(probe, error);
}

} // namespace

QString DataLinkFileText(const QString &path)
{
    return kFileNamePrefix + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString ResolveConnectionSource(const QString &source, bool isDataLinkFile, const QString &homeRoot)
{
    if (isDataLinkFile) {
        QString path = source.trimmed();
        if (path.startsWith(kFileNamePrefix, Qt::CaseInsensitive))
            path = path.mid(kFileNamePrefix.size()).trimmed();
        if (!path.isEmpty() && QDir::isRelativePath(path))
            path = QDir(homeRoot).filePath(path);
        return DatabaseConnectionString(path);
    }
    ConnectionFields fields = ParseConnectionFields(source);
    // Taken as it stands, so that connecting names the keys nobody reads.
    if (!fields.unknownKeys.isEmpty())
        return source.trimmed();
    if (isSqlite(fields) && !fields.database.isEmpty() && QDir::isRelativePath(fields.database))
        fields.database = QDir(homeRoot).filePath(fields.database);
    return ConnectionFieldsText(fields);
}

QString CurrentConnection(const CatalogConnection &dm)
{
    if (!dm.connectionString().isEmpty())
        return ConnectionFieldsText(ParseConnectionFields(dm.connectionString()));
    const QSqlDatabase db = dm.database();
    ConnectionFields fields;
    fields.driver = db.driverName();
    fields.database = db.databaseName();
    fields.host = db.hostName();
    fields.port = db.port() > 0 ? QString::number(db.port()) : QString();
    fields.user = db.userName();
    fields.password = db.password();
    return ConnectionFieldsText(fields);
}

SourceCheck CheckSource(const QString &connection)
{
    SourceCheck check;
    const ConnectionFields fields = ParseConnectionFields(connection);
    check.message = ConnectionFieldsProblem(fields);
    if (!check.message.isEmpty())
        return check;
    const bool sqlite = isSqlite(fields);
    if (sqlite && !fields.database.isEmpty() && !QFileInfo::exists(fields.database)) {
        check.outcome = SourceCheck::MissingFile;
        check.path = fields.database;
        return check;
    }
    CatalogConnection probe;
    if (const Outcome<> connected = ConnectDatabase(probe, connection); !connected.isDone()) {
        const QString &error = connected.error();
        check.message = error;
        if (sqlite && QFileInfo(fields.database).isFile())
            check.message = QCoreApplication::translate("DatabaseDialog", "该文件不是数据库文件，不能用作岚石通的数据库：") + QDir::toNativeSeparators(fields.database)
                + QStringLiteral("\r\n") + error;
        return check;
    }
    QString detail;
    switch (InspectCatalog(probe, detail)) {
    case CatalogContents::Catalog:
        check.outcome = SourceCheck::Ready;
        break;
    case CatalogContents::Empty:
        check.outcome = SourceCheck::EmptyDatabase;
        break;
    case CatalogContents::Foreign:
    case CatalogContents::Unreadable:
        check.message = detail;
        break;
    }
    return check;
}

bool CreateCatalogFile(const QString &path, QString &error)
{
    if (!CreateDatabase(path).isDone()) {
        error = QCoreApplication::translate("DatabaseDialog", "无法在该位置新建数据库文件：") + QDir::toNativeSeparators(path);
        return false;
    }
    if (CreateCatalogTables(DatabaseConnectionString(path), error))
        return true;
    QFile::remove(path); // a half-made catalog would not be offered again
    return false;
}

bool CreateCatalogTables(const QString &connection, QString &error)
{
    CatalogConnection probe;
    return TakeOutcome(ConnectDatabase(probe, connection), error) && createMissingTables(probe, error);
}

bool SwitchDatabase(CatalogConnection &dm, const QString &connection, QString &error)
{
    if (!bringUp(connection, error))
        return false;
    const QString previous = CurrentConnection(dm);
    if (TakeOutcome(ConnectDatabase(dm, connection), error)) {
        dm.useWriteAheadLog();
        return true;
    }
    // The switch's own failure is what the user is told; going back to the previous catalog is a
    // best effort whose reason would only hide it.
    if (ConnectDatabase(dm, previous).isDone())
        dm.useWriteAheadLog();
    return false;
}

QString WithoutPassword(const QString &connection)
{
    ConnectionFields fields = ParseConnectionFields(connection);
    if (connection.trimmed().isEmpty() || fields.password.isEmpty())
        return connection;
    fields.password.clear();
    return ConnectionFieldsText(fields);
}

QString SavedServerSource(int connSelect, const QString &connString)
{
    if (connSelect == 0 || !IsConnectionString(connString))
        return QString();
    return isSqlite(ParseConnectionFields(connString)) ? QString() : connString;
}
