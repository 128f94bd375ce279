#include "description_store.h"

#include "base/ansi_text.h"
#include "base/whole_file.h"
#include "base/file_copy.h"
#include "base/write_faults.h"
#include "settings/text_replace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace DescriptionStore {

namespace {

QString stampedPath(const QString &storeDir, QString stem)
{
    QString path = storeDir + QLatin1Char('/') + stem + QStringLiteral(".htm");
    for (int counter = 0; QFileInfo::exists(path); ++counter) {
        stem += QString::number(counter);
        path = storeDir + QLatin1Char('/') + stem + QStringLiteral(".htm");
    }
    return path;
}

// A description from outside is decoded once, on its way in, and stored in GB18030 like every
// other file of the store.
bool copyAsStored(const QString &sourcePath, const QString &target)
{
    QByteArray bytes;
    QString error;
    if (ReadWholeFile(sourcePath, bytes, error) != FileRead::Read)
        return false;
    return AnsiText::writeFile(target, AnsiText::decodeForeign(bytes));
}

} // namespace

// Plain system calls: thousands of descriptions per import make QFile's extra bookkeeping per
// file noticeable.
NewFile createFile(const QString &path, const QByteArray &bytes, QString &error)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    const int fd = WriteFaults::allowNewFile()
        ? ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)
        : -1;
    if (fd < 0) {
        if (errno == EEXIST)
            return NewFile::Exists;
        error = QString::fromLocal8Bit(std::strerror(errno));
        return NewFile::Failed;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = WriteFaults::allowWrite(bytes.size() - done)
            ? ::write(fd, bytes.constData() + done, size_t(bytes.size() - done))
            : -1;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC));
            ::close(fd);
            ::unlink(native.constData());
            return NewFile::Failed;
        }
        done += n;
    }
    if (::close(fd) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(native.constData());
        return NewFile::Failed;
    }
    return NewFile::Written;
#else
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path) ? NewFile::Exists : (error = file.errorString(), NewFile::Failed);
    if (file.write(bytes) == bytes.size() && file.flush())
        return NewFile::Written;
    error = file.errorString();
    file.close();
    file.remove();
    return NewFile::Failed;
#endif
}

QByteArray fileContent(const QString &text)
{
    // A quote has no case: the case-sensitive search gives the same result, much faster.
    return AnsiText::encode(ReplaceText(text, QStringLiteral("\"\""), QStringLiteral("\""), true)
                            + QStringLiteral("\r\n"));
}

QString newFilePath(const QString &storeDir)
{
    // A fresh random GUID names no existing file, so it needs no look at the disk (a lookup per
    // description slowed big imports noticeably); createFile still refuses to overwrite.
    // Only the time-stamp stand-in can meet an existing name.
    const QUuid id = QUuid::createUuid();
    if (!id.isNull())
        return storeDir + QLatin1Char('/') + id.toString(QUuid::WithBraces).toUpper() + QStringLiteral(".htm");
    return stampedPath(storeDir, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
}

QString freePath(const QString &storeDir, const QString &fileName)
{
    QString candidate = storeDir + QLatin1Char('/') + fileName;
    for (int counter = 0; QFileInfo::exists(candidate); ++counter) {
        const QFileInfo info(candidate);
        const QString name = info.fileName();
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const QString stem = dot < 0 ? name : name.left(dot);
        const QString extension = dot < 0 ? QString() : name.mid(dot);
        candidate = storeDir + QLatin1Char('/') + stem + QString::number(counter) + extension;
    }
    return candidate;
}

QString copyIn(const QString &storeDir, const QString &sourcePath)
{
    const QFileInfo source(sourcePath);
    if (!source.isFile() || !QDir().mkpath(storeDir))
        return QString();
    const QString target = freePath(storeDir, source.fileName());
    return copyAsStored(sourcePath, target) ? target : QString();
}

} // namespace DescriptionStore
