/*
 * Measures the least work any import must do. The shop file is decoded block by block and split
 * into CRLF-separated records. The header line gives the 宝贝描述 column, and each later record's
 * description is written to a new file named by a fresh braced, upper-case UUID plus ".htm".
 * ProcessCpuSeconds sums user and system time from getrusage, so a bench can show processor time
 * beside wall time.
 */
#include "import_floor.h"

#include "csv/record_lines.h"
#include "csv/shop_text_stream.h"
#include "import/description_store.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The place of 宝贝描述 in the header line, -1 when it has none.
int descriptionColumn(QStringView header)
{
    int column = 0;
    for (QStringView field : header.tokenize(u'\t')) {
        // The size check keeps a field made of a single quote mark from being cut to a negative
        // length.
        if (field.startsWith(u'"') && field.endsWith(u'"') && field.size() >= 2)
            field = field.mid(1, field.size() - 2);
        if (field == QStringLiteral("宝贝描述"))
            return column;
        ++column;
    }
    return -1;
}

// The text of a field of a line, its enclosing quotes removed.
QStringView fieldAt(QStringView line, int column)
{
    const char16_t *p = line.utf16();
    const qsizetype n = line.size();
    qsizetype start = 0;
    bool quoted = false;
    int at = 0;
    // The loop runs one step past the end so the last field, which has no tab after it, is closed
    // too. Tabs between quotes do not split a field: for a\t"b\tc"\td, column 1 is "b\tc", and
    // stripping its quotes gives b\tc.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && p[i] == u'"') {
            quoted = !quoted;
            continue;
        }
        if (i < n && (p[i] != u'\t' || quoted))
            continue;
        if (at++ == column) {
            QStringView field = line.mid(start, i - start);
            if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
                field = field.mid(1, field.size() - 2);
            return field;
        }
        start = i + 1;
    }
    // The line has fewer fields than column + 1.
    return {};
}

bool writeNew(const QByteArray &path, const QByteArray &bytes)
{
    // O_EXCL makes the open fail when the name already exists, so a clash counts as a failure
    // instead of overwriting a file.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Only one write call is made, so a short write counts as a failure; the descriptor is closed
    // either way.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

} // namespace

qint64 RunImportFloor(const QString &csvPath, const QString &outDir)
{
    ShopTextStream stream(csvPath);
    QString error;
    if (!stream.open(error) || !QDir().mkpath(outDir))
        return -1;
    const QByteArray folder = QFile::encodeName(outDir) + '/';
    RecordLines lines;
    lines.setSeparator(RecordLines::Separator::CrLf);
    int column = -1;
    bool header = true;
    qint64 written = 0;
    const auto onLine = [&](QStringView line) {
        if (header) {
            header = false;
            column = descriptionColumn(line);
            // A header without 宝贝描述 stops the feed, and the function returns -1.
            return column >= 0;
        }
        // Empty lines are skipped and not counted.
        if (line.isEmpty())
            return true;
        const QByteArray name = QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toLatin1() + ".htm";
        if (!writeNew(folder + name, DescriptionStore::fileContent(fieldAt(line, column))))
            return false;
        ++written;
        return true;
    };
    QString block;
    while (stream.readBlock(block))
        if (!lines.feed(block, onLine))
            return -1;
    // finish passes on a final record that has no closing CRLF; a read error ends the loop above
    // quietly and is caught here.
    if (!lines.finish(onLine) || !stream.error().isEmpty())
        return -1;
    return written;
}

double ProcessCpuSeconds()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
