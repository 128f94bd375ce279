/*
 * Reads a file whole into a byte array. On Unix it opens through OpenForReading, checks that the
 * file is regular with fstat, and reads into a buffer sized from the file's reported size.
 * Elsewhere QFile is used. Both versions report Missing for anything that is not a regular file
 * and Failed with a reason for errors.
 */
#include "whole_file.h"

#include "posix_open.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code)
{
    // The text is the system's message for the code in the local encoding.
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

FileRead ReadWholeFile(const QString &path, QByteArray &bytes, QString &error)
{
    bytes.clear();
    const int fd = OpenForReading(QFile::encodeName(path).constData());
    if (fd < 0) {
        // ENOTDIR covers a path that runs through a regular file, such as "a.txt/b", and counts it
        // as absent.
        if (errno == ENOENT || errno == ENOTDIR)
            return FileRead::Missing;
        error = systemError(errno);
        return FileRead::Failed;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        error = systemError(errno);
        ::close(fd);
        return FileRead::Failed;
    }
    if (!S_ISREG(info.st_mode)) { // a folder, a pipe, a device: not a file to read
        ::close(fd);
        return FileRead::Missing;
    }
    // The size is a hint: a file that grows or shrinks meanwhile is still read to its end.
    bytes.resize(qMax<qsizetype>(info.st_size, 0) + 1);
    qsizetype done = 0;
    for (;;) {
        // The buffer doubles only when a file grew past its reported size.
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = systemError(errno);
            ::close(fd);
            bytes.clear();
            return FileRead::Failed;
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    // Cuts off the unused room, including the extra byte.
    bytes.truncate(done);
    return FileRead::Read;
}

#else

FileRead ReadWholeFile(const QString &path, QByteArray &bytes, QString &error)
{
    bytes.clear();
    // A folder or a missing path is reported as Missing, matching the Unix version.
    if (!QFileInfo(path).isFile())
        return FileRead::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return FileRead::Failed;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        bytes.clear();
        return FileRead::Failed;
    }
    return FileRead::Read;
}

#endif
