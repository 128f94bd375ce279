/*
 * Encodes text into m_buffer as UTF-16LE or UTF-8 and writes it out once the buffer reaches a
 * mebibyte, and again on flush or close. The file is opened Unbuffered, so QFile keeps no second
 * buffer. open must come first: it sets m_empty and, when appending to a file whose last line
 * lacks its break, queues a CRLF ahead of any record. Failures come back as translated texts
 * through the error out-parameter.
 */
#include "utf16_file_writer.h"

#include "base/write_faults.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QtEndian>

namespace {

// 1 << 20 is 1,048,576 bytes; open reserves 4096 more so that the write which crosses the limit
// rarely reallocates.
constexpr qsizetype kBufferSize = 1 << 20;

void appendUtf16le(QByteArray &bytes, const QString &text)
{
    // On a little-endian host, QString's UTF-16 storage already has the file's byte order and is
    // copied whole, two bytes per code unit; otherwise each unit is converted one by one.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    } else {
        for (const QChar c : text) {
            const quint16 le = qToLittleEndian(quint16(c.unicode()));
            bytes.append(reinterpret_cast<const char *>(&le), 2);
        }
    }
}

// Whether an existing file's last character is a line feed; a record appended after a
// last line without its break would otherwise be glued to it.
bool endsWithLineFeed(QFile &file, const QByteArray &lineFeed)
{
    // A file shorter than one encoded line feed (one byte in UTF-8, two in UTF-16LE) cannot end
    // with one.
    if (file.size() < lineFeed.size() || !file.seek(file.size() - lineFeed.size()))
        return false;
    return file.read(lineFeed.size()) == lineFeed;
}

// The seller learns which file and why, e.g. a read-only export folder.
QString openFailure(const QFile &file)
{
    return QCoreApplication::translate("Export", "打开写入文件失败！") + QLatin1Char('\n')
        + QCoreApplication::translate("Utf16FileWriter", "文件：%1").arg(QDir::toNativeSeparators(file.fileName()))
        + QLatin1Char('\n') + QCoreApplication::translate("Utf16FileWriter", "原因：%1").arg(file.errorString());
}

} // namespace

Utf16FileWriter::~Utf16FileWriter()
{
    // The flush error is dropped here; only close() tells whether the last bytes reached the disk.
    if (m_file.isOpen()) {
        QString ignored;
        flush(ignored);
        m_file.close();
    }
}

bool Utf16FileWriter::open(const QString &path, bool append, QString &error)
{
    m_file.setFileName(path);
    m_buffer.resize(0);
    m_buffer.reserve(kBufferSize + 4096);
    // Appending opens ReadWrite so that endsWithLineFeed can read the last character; creating
    // truncates.
    const QIODevice::OpenMode mode = QIODevice::Unbuffered
        | (append ? QIODevice::ReadWrite : QIODevice::WriteOnly | QIODevice::Truncate);
    // A refusal from WriteFaults::allowNewFile is reported like any failure to open.
    if ((!append && !WriteFaults::allowNewFile()) || !m_file.open(mode)) {
        error = openFailure(m_file);
        return false;
    }
    m_empty = m_file.size() == 0;
    if (append && !m_empty) {
        const bool terminated =
            endsWithLineFeed(m_file, m_encoding == Encoding::Utf8 ? QByteArray("\n") : QByteArray("\n\0", 2));
        // endsWithLineFeed moved the position back, so the end is sought again before anything is
        // written.
        if (!m_file.seek(m_file.size())) {
            error = openFailure(m_file);
            m_file.close();
            return false;
        }
        // The CRLF only goes into the buffer, so it reaches the file with the first flush, ahead
        // of the next record.
        if (!terminated)
            appendText(QStringLiteral("\r\n"));
    }
    return true;
}

void Utf16FileWriter::writeMark()
{
    // Byte-order mark: EF BB BF for UTF-8, FF FE for UTF-16LE.
    if (m_encoding == Encoding::Utf8)
        m_buffer.append("\xEF\xBB\xBF", 3);
    else
        m_buffer.append("\xFF\xFE", 2);
}

void Utf16FileWriter::appendText(const QString &text)
{
    if (m_encoding == Encoding::Utf8)
        m_buffer.append(text.toUtf8());
    else
        appendUtf16le(m_buffer, text);
}

bool Utf16FileWriter::write(const QString &text, QString &error)
{
    appendText(text);
    // Once the buffer holds at least kBufferSize bytes, it is written out, so a full disk is
    // reported by the write call that filled it.
    return m_buffer.size() < kBufferSize || flush(error);
}

bool Utf16FileWriter::flush(QString &error)
{
    if (m_buffer.isEmpty())
        return true;
    // The buffer is emptied before the result is checked, so a failed flush does not retry its
    // bytes.
    const qint64 written = WriteFaults::allowWrite(m_buffer.size()) ? m_file.write(m_buffer) : -1;
    const qint64 expected = m_buffer.size();
    m_buffer.resize(0); // keeps the allocation for the next lines
    if (written < 0) {
        error = QCoreApplication::translate("Export", "写入文件失败！");
        return false;
    }
    // A short write counts as a failure of its own, with a separate message.
    if (written != expected) {
        error = QCoreApplication::translate("Export", "写入文件大小不符！");
        return false;
    }
    return true;
}

bool Utf16FileWriter::close(QString &error)
{
    // The file is closed even when the flush fails.
    const bool flushed = flush(error);
    m_file.close();
    return flushed;
}
