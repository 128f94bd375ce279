/*
 * Turns the sources the database settings name into connection strings and moves the data module
 * to another database. ResolveConnectionSource maps a data-link field or a connection string to
 * one connection string, and CurrentConnection reads back the one in use. SwitchDatabase first
 * runs bringUp on a throwaway TDm, which creates and migrates tables there. Only then does it
 * reconnect the real module, and if that fails it reconnects with the previous string.
 * WithoutPassword and SavedServerSource shape what the settings keep.
 */
#include "connection_source.h"

#include "store/data_module.h"
#include "store/schema_migrations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QVector>

namespace {

const QString kFileNamePrefix = QStringLiteral("FILE NAME=");

bool isSqlite(const ConnectionFields &fields)
{
    return fields.driver.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0;
}

// On a failed lookup the list holds one empty name rather than none, so it never reads as "nothing
// missing"; bringUp clears error first and tells the cases apart by it.
QStringList missingTables(TDm &dm, QString &error)
{
    QStringList names;
    QVector<bool> present;
    if (!ExpectedTables(names, error) || !FindTables(dm, names, present, error))
        return {QString()};
    QStringList missing;
    for (int i = 0; i < names.size(); ++i)
        if (!present[i])
            missing << names[i];
    return missing;
}

// Tries the source on a connection of its own and gives it the tables it lacks.
bool bringUp(const QString &connection, QString &error)
{
    TDm probe;
    if (!ConnectDatabase(probe, connection, error))
        return false;
    error.clear();
    const QStringList missing = missingTables(probe, error);
    if (!error.isEmpty())
        return false;
    // With nothing missing, only the schema migration runs, and its failure leaves its own message
    // in error.
    if (missing.isEmpty())
        return MigrateSchema(probe, error);
    QStringList names;
    QString detail;
    // Creation and migration report into detail, so on failure error lists the missing tables
    // instead: tables a and b give the message followed by "a,b".
    if (ExpectedTables(names, detail) && CreateMissingTables(probe, names, detail) && MigrateSchema(probe, detail))
        return true;
    error = QCoreApplication::translate("TSetDBFrm", "数据库缺少数据表，且无法创建：") + missing.join(QLatin1Char(','));
    return false;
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
        // The prefix matches in any case: "file name= sub/x.db" becomes "sub/x.db", which the next
        // step makes homeRoot/sub/x.db.
        if (path.startsWith(kFileNamePrefix, Qt::CaseInsensitive))
            path = path.mid(kFileNamePrefix.size()).trimmed();
        if (!path.isEmpty() && QDir::isRelativePath(path))
            path = QDir(homeRoot).filePath(path);
        return DatabaseConnectionString(path);
    }
    ConnectionFields fields = ParseConnectionFields(source);
    if (isSqlite(fields) && !fields.database.isEmpty() && QDir::isRelativePath(fields.database))
        fields.database = QDir(homeRoot).filePath(fields.database);
    return ConnectionFieldsText(fields);
}

QString CurrentConnection(const TDm &dm)
{
    if (!dm.connectionString().isEmpty())
        return ConnectionFieldsText(ParseConnectionFields(dm.connectionString()));
    const QSqlDatabase db = dm.Adc();
    ConnectionFields fields;
    fields.driver = db.driverName();
    fields.database = db.databaseName();
    fields.host = db.hostName();
    // QSqlDatabase reports an unset port as -1, which becomes an empty field rather than "-1".
    fields.port = db.port() > 0 ? QString::number(db.port()) : QString();
    fields.user = db.userName();
    fields.password = db.password();
    return ConnectionFieldsText(fields);
}

bool SwitchDatabase(TDm &dm, const QString &connection, QString &error)
{
    if (!bringUp(connection, error))
        return false;
    // Read before reconnecting, because ConnectDatabase replaces what dm is connected with.
    const QString previous = CurrentConnection(dm);
    if (ConnectDatabase(dm, connection, error))
        return true;
    QString ignored;
    // The fall-back's own error goes to a scratch string, so error keeps the reason the switch
    // failed.
    ConnectDatabase(dm, previous, ignored);
    return false;
}

QString WithoutPassword(const QString &connection)
{
    ConnectionFields fields = ParseConnectionFields(connection);
    // Text without a password is returned untouched, not rewritten through the fields.
    if (connection.trimmed().isEmpty() || fields.password.isEmpty())
        return connection;
    fields.password.clear();
    return ConnectionFieldsText(fields);
}

QString SavedServerSource(int connSelect, const QString &connString)
{
    // A connSelect of 0 is the data-link file choice; a string naming a SQLite database also gives
    // an empty result.
    if (connSelect == 0 || !IsConnectionString(connString))
        return QString();
    return isSqlite(ParseConnectionFields(connString)) ? QString() : connString;
}
