#pragma once

#include "store/connection_string.h"

#include <QString>

class CatalogConnection;

// The data-link field's text for a database file: "FILE NAME=" and the file's full path.
QString DataLinkFileText(const QString &path);

// The connection string a source stands for. A data-link field ("FILE NAME=" path) names a
// database file; a connection string is taken as it stands, except that a relative SQLite
// database is a path inside the home folder.
QString ResolveConnectionSource(const QString &source, bool isDataLinkFile, const QString &homeRoot);

// The connection string the catalog connection is connected with now.
QString CurrentConnection(const CatalogConnection &dm);

// What testing a source on a connection of its own found, before anything is switched or written.
struct SourceCheck
{
    enum Outcome {
        Ready,         // a catalog (missing tables of an older one are created on switching)
        EmptyDatabase, // reachable, but none of the program's tables yet: they may be created
        MissingFile,   // a database file that does not exist yet: a new catalog may be made there
        Failed,        // unreachable, refused, or a database of another program
    };
    Outcome outcome = Failed;
    QString message; // for Failed: the reason, in words the user can act on
    QString path;    // for MissingFile: the file
};
SourceCheck CheckSource(const QString &connection);

// Makes a new, empty catalog: a database file with all the tables, or the tables in an empty
// database. False and the reason on failure.
bool CreateCatalogFile(const QString &path, QString &error);
bool CreateCatalogTables(const QString &connection, QString &error);

// Connects the catalog connection to another database. The new source is tried on a connection of
// its own first, and its missing tables are created as at start-up; only then is the
// connection switched. On failure the catalog connection stays connected as it was.
bool SwitchDatabase(CatalogConnection &dm, const QString &connection, QString &error);

// The connection string as settings.ini keeps it: without its password, which comes from the
// dialog for the session, PGPASSWORD or libpq's password file.
QString WithoutPassword(const QString &connection);
// The saved source when it names a server catalog; empty otherwise (the home's Data.db is used).
QString SavedServerSource(int connSelect, const QString &connString);
