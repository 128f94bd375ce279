#pragma once

#include "base/media_store.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

// PostgreSQL's COPY … FROM STDIN through libpq, on a connection Qt's PostgreSQL driver opened
// (its handle). Qt's driver sends a prepared statement's values spliced into the text of an
// EXECUTE, every byte array escaped to hex: for bulk work the copy protocol moves the same rows
// at a fraction of the cost on both sides. A refused copy ends the server's transaction like any
// refused statement.
namespace PgCopy {

// Rows in COPY's text form: values row after row, one per column, NULL for a null value (a null
// QString too), numbers as numbers, texts without U+0000 (which the server cannot hold).
bool copyRows(const QSqlDatabase &db, const QString &table, const QStringList &columns,
              const QVector<QVariant> &values, QString &error);

// Media entries in COPY's binary form into table(name, content, size, modified), the bytes as
// they are; modified is now.
bool copyEntries(const QSqlDatabase &db, const QString &table, const QList<MediaStore::Entry> &entries, QString &error);

} // namespace PgCopy
