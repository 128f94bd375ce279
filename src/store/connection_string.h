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
    QString sslMode;            // the server's TLS mode: disable, prefer, require, verify-ca, verify-full
    QStringList unknownKeys;    // keys the parser does not know, as written
};

// Keys are matched without regard to case; "Data Source" and "User ID" are taken too. A value that
// holds a semicolon is written in braces ("Password={a;b}"), a closing brace in it doubled.
ConnectionFields ParseConnectionFields(const QString &text);
// The message for a connection string with keys nobody reads; empty when all are known.
QString UnknownKeysMessage(const ConnectionFields &fields);
// Driver and Database always; the other parameters when they are set.
QString ConnectionFieldsText(const ConnectionFields &fields);
