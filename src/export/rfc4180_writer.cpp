/*
 * Encodes records as RFC 4180 text and writes them through a QSaveFile, holding records as text
 * and converting them to UTF-8 in runs. Calls go open, any number of write, then commit or
 * discard; the path changes only at commit.
 */
#include "rfc4180_writer.h"

#include <QCoreApplication>

namespace {

// 1 << 20 = 1,048,576 UTF-16 characters are buffered before a flush.
constexpr int kFlushChars = 1 << 20;

bool needsQuotes(const QString &value)
{
    for (const QChar c : value)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

QString writeFailedText(const QSaveFile &file)
{
    return QCoreApplication::translate("Export", "写入文件失败！") + QLatin1Char(' ') + file.errorString();
}

} // namespace

QString Rfc4180Field(const QString &value)
{
    // A field with none of comma, quote, CR or LF is written bare, an empty field included.
    if (!needsQuotes(value))
        return value;
    QString quoted = value;
    // Example: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Rfc4180Record(const QStringList &fields)
{
    QString record;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += QLatin1Char(',');
        record += Rfc4180Field(fields.at(i));
    }
    return record + QStringLiteral("\r\n");
}

Rfc4180FileWriter::Rfc4180FileWriter(const QString &path) : m_file(path) {}

bool Rfc4180FileWriter::open(QString &error)
{
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    error = QCoreApplication::translate("Export", "无法创建文件：") + m_file.fileName() + QLatin1Char(' ')
        + m_file.errorString();
    return false;
}

bool Rfc4180FileWriter::write(const QStringList &fields, QString &error)
{
    m_pending += Rfc4180Record(fields);
    // The buffer is flushed only once it reaches the threshold; a failed flush has already cleared
    // it, so those records are lost.
    return m_pending.size() < kFlushChars || flush(error);
}

bool Rfc4180FileWriter::flush(QString &error)
{
    const QByteArray bytes = m_pending.toUtf8();
    m_pending.clear();
    if (m_file.write(bytes) == bytes.size())
        return true;
    error = writeFailedText(m_file);
    return false;
}

bool Rfc4180FileWriter::commit(QString &error)
{
    // Flushes the remainder first; an empty buffer writes zero bytes, which still counts as
    // success.
    if (!flush(error))
        return false;
    if (m_file.commit())
        return true;
    error = writeFailedText(m_file);
    return false;
}

void Rfc4180FileWriter::discard()
{
    m_pending.clear();
    m_file.cancelWriting();
}
