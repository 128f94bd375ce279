#pragma once

#include <QString>

class Home;

// A failure while the catalog connection or the main window is created.
struct CreationFailure
{
    QString message;
    bool driverMissing = false; // the database driver is missing or broken
};

// Tells the user, with the caption "岚石通"; for a missing driver it offers the help page.
void ReportCreationFailure(const CreationFailure &failure);

// The program: brings up the catalog and the settings, then builds the main window over them, shows it
// and runs the message loop. Returns the exit code (1 when start-up ended the program).
// source: a server catalog's connection string (--db, ROWSHIFT_DB); empty for the home's Data.db.
int RunProgram(const Home &home, const QString &source = QString());

// The folder given with --home, or empty.
QString HomeOption(const QStringList &arguments);
// The value of --db, else the environment variable ROWSHIFT_DB.
QString CatalogOption(const QStringList &arguments);
