#include "file_copy.h"

#include "posix_open.h"
#include "write_faults.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX

namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        if (!WriteFaults::allowWrite(size))
            return false;
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// A short read of a regular file is its end: small files take one read.
bool readWriteContent(int in, int out)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got > 0 && !writeAll(out, buffer, got))
            return false;
        if (got < ssize_t(sizeof buffer))
            return true;
    }
}

// Copies the size the source had when it was opened. Inside the kernel where it can
// (copy_file_range: no trip through a buffer of ours), else by reading and writing.
bool copyContent(int in, int out, off_t size)
{
#if defined(Q_OS_LINUX)
    off_t done = 0;
    while (done < size) {
        if (!WriteFaults::allowWrite(size - done))
            return false;
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(size - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const bool unsupported = n < 0 && done == 0
                && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF);
            if (unsupported)
                return readWriteContent(in, out);
            return n == 0; // the source shrank meanwhile: what it holds is copied
        }
        done += n;
    }
    return true;
#else
    Q_UNUSED(size);
    return readWriteContent(in, out);
#endif
}

// A new file at the target, replacing what lies there unless it is the source itself
// (same: nothing to do). A symbolic link at the target is removed, never written through.
int createTarget(const QByteArray &to, const struct stat &source, bool &same)
{
    same = false;
    if (!WriteFaults::allowNewFile())
        return -1;
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
        return fd;
    struct stat existing;
    if (::lstat(to.constData(), &existing) == 0) {
        if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) {
            same = true;
            return -1;
        }
        ::unlink(to.constData());
    }
    return ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool isNoSpace(int code)
{
    return code == ENOSPC || code == EDQUOT;
}

} // namespace

// Plain system calls: every picture of an import or export comes through here.
bool CopyFileOver(const QString &source, const QString &target, bool *outOfSpace)
{
    if (outOfSpace)
        *outOfSpace = false;
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    Descriptor in(OpenForReading(from.constData()));
    struct stat sourceInfo;
    if (in.get() < 0 || ::fstat(in.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        return false;
    bool same = false;
    Descriptor out(createTarget(to, sourceInfo, same));
    if (same)
        return true; // already in place: removing it first would lose it
    if (out.get() < 0) {
        if (outOfSpace)
            *outOfSpace = isNoSpace(errno);
        return false;
    }
    if (!copyContent(in.get(), out.get(), sourceInfo.st_size) || !out.close()) {
        const int code = errno;
        ::unlink(to.constData());
        if (outOfSpace)
            *outOfSpace = isNoSpace(code);
        return false;
    }
    return true;
}

#else

#include <QFileInfo>

bool CopyFileOver(const QString &source, const QString &target, bool *outOfSpace)
{
    if (outOfSpace)
        *outOfSpace = false;
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    QFile::remove(target);
    QFile out(target);
    if (!WriteFaults::allowNewFile()) {
        if (outOfSpace)
            *outOfSpace = true;
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got == 0)
            break;
        const bool planted = got > 0 && !WriteFaults::allowWrite(got);
        if (got < 0 || planted || out.write(buffer, got) != got) {
            if (outOfSpace)
                *outOfSpace = planted || out.error() == QFileDevice::ResourceError;
            out.close();
            out.remove();
            return false;
        }
    }
    if (!out.flush()) {
        if (outOfSpace)
            *outOfSpace = out.error() == QFileDevice::ResourceError;
        out.close();
        out.remove();
        return false;
    }
    return true;
}

#endif
