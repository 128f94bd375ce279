#pragma once

#include <QString>
#include <QStringList>

// A connection string names a Qt SQL driver and its parameters:
// "Driver=QSQLITE;Database=Data.db" or
// "Driver=QPSQL;Host=...;Port=...;Database=...;User=...;Password=...;SslMode=...". Host may be the
// folder of a Unix socket.
struct ConnectionFields
{
    QString driver = QStringLiteral("QSQLITE");
    QString database;
    QString host;
    QString port;
    QString user;
    QString password;
    QString sslMode;            // libpq's TLS mode: disable, allow, prefer, require, verify-ca, verify-full
    QStringList unknownKeys;    // keys the parser does not know, as written
    bool driverGiven = false;   // whether the text named its driver
};

// Keys are matched without regard to case; "Data Source" and "User ID" are taken too. A value that
// holds a semicolon is written in braces ("Password={a;b}"), a closing brace in it doubled.
ConnectionFields ParseConnectionFields(const QString &text);
// The message for a connection string with keys nobody reads; empty when all are known.
QString UnknownKeysMessage(const ConnectionFields &fields);
// The first mistake of a parsed connection string, in words for the user; empty when it can be
// used: unknown keys, a driver other than QSQLITE or QPSQL, an SslMode libpq does not know, a
// port that is not one, a value too long or holding control characters, a missing database.
QString ConnectionFieldsProblem(const ConnectionFields &fields);
// A value for a libpq connection option, quoted as libpq's conninfo parser reads it: in single
// quotes, with ' and \ escaped by a backslash.
QString LibpqQuoted(const QString &value);
// Driver and Database always; the other parameters when they are set.
QString ConnectionFieldsText(const ConnectionFields &fields);
