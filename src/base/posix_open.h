#pragma once

// Opening files for reading on Unix, shared by the whole-file reader and the file copy.
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>

// Read-only, non-blocking (a pipe of that name cannot hold the caller up; files ignore the
// flag) and without an access-time update where the file system allows it: the first read
// of a file written shortly before would otherwise dirty its inode and wait on the journal.
inline int OpenForReading(const char *name)
{
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
#ifdef O_NOATIME
    const int fd = ::open(name, flags | O_NOATIME);
    if (fd >= 0 || errno != EPERM)
        return fd;
#endif
    return ::open(name, flags);
}
#endif
