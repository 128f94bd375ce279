#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

// Comma-separated files as RFC 4180 writes them, for the marketplaces abroad: UTF-8 without a
// byte-order mark, records ended by CR LF, a field quoted when it holds a comma, a quote, CR or
// LF, its quotes doubled.

QString Rfc4180Field(const QString &value);
// The fields joined by commas and ended by CR LF.
QString Rfc4180Record(const QStringList &fields);

// Writes records to a file that appears only when commit() succeeds: a failed or cancelled
// export leaves whatever the path held before.
class Rfc4180FileWriter
{
public:
    explicit Rfc4180FileWriter(const QString &path);

    bool open(QString &error);
    bool write(const QStringList &fields, QString &error);
    bool commit(QString &error);
    // Forgets what was written: the file stays as it was.
    void discard();

private:
    bool flush(QString &error);

    QSaveFile m_file;
    QString m_pending; // records not yet encoded, written in runs
};
