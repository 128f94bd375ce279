/*
 * Stores descriptions and pictures as files in two folders. FolderMediaStore maps a kind to its
 * folder and a name to a path through pathIn, and pathIn yields nothing for a name that is not
 * plain. Each operation returns early on that empty path. create goes through createFile, which
 * never overwrites and removes a partial file. replace writes through QSaveFile. The base-class
 * helpers readWithin, createAll and pictureEntryName work only through the virtual calls, so they
 * serve any store.
 */
#include "media_store.h"

#include "file_names.h"
#include "write_error.h"
#include "write_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// 64 MiB, which is 67108864 bytes.
constexpr qint64 kMaxSourceFileSize = 64 * 1024 * 1024;

} // namespace

MediaStore::Put MediaStore::createAll(MediaKind kind, const QList<Entry> &entries, int &failedAt, QString &error) const
{
    for (int i = 0; i < entries.size(); ++i) {
        const Put put = create(kind, entries.at(i).name, entries.at(i).bytes, error);
        // Entries before failedAt stay stored, and failedAt is left untouched when all are
        // written.
        if (put != Put::Written) {
            failedAt = i;
            return put;
        }
    }
    return Put::Written;
}

QString MediaStore::pictureEntryName(const QString &rowValue) const
{
    const QString name = FileNamePart(rowValue.trimmed());
    if (!IsPlainFileName(name))
        return QString();
    // The .jpg form is tried first. With a row value of "shoe" and both "shoe.jpg" and "shoe"
    // stored, the result is "shoe.jpg".
    for (const QString &candidate : {name + QStringLiteral(".jpg"), name})
        if (contains(MediaKind::Picture, candidate))
            return candidate;
    return QString();
}

bool MediaStore::readWithin(MediaKind kind, const QString &name, qint64 maxBytes, QByteArray &bytes) const
{
    bytes.clear();
    // The size is asked first, so an oversized entry is never loaded. With maxBytes 10 and a
    // stored size of 20, the result is false without a read.
    const qint64 stored = size(kind, name);
    QString error;
    // The entry may have grown since its size was asked.
    return stored >= 0 && stored <= maxBytes && read(kind, name, bytes, error) == FileRead::Read
        && bytes.size() <= maxBytes;
}

FolderMediaStore::FolderMediaStore(QString descriptionFolder, QString pictureFolder)
    : m_descriptions(std::move(descriptionFolder))
    , m_pictures(std::move(pictureFolder))
{
}

QString FolderMediaStore::folder(MediaKind kind) const
{
    // Any kind other than Description uses the picture folder.
    return kind == MediaKind::Description ? m_descriptions : m_pictures;
}

bool FolderMediaStore::prepare(MediaKind kind, QString &error) const
{
    if (QDir().mkpath(folder(kind)))
        return true;
    error = QDir::toNativeSeparators(folder(kind));
    return false;
}

QString FolderMediaStore::pathIn(const QString &folder, const QString &name)
{
    // An empty folder makes every name invalid. A store built with no description folder therefore
    // reads descriptions as Missing and fails to create them.
    if (folder.isEmpty() || !IsPlainFileName(name))
        return QString();
    return folder + QLatin1Char('/') + name;
}

FileRead FolderMediaStore::read(MediaKind kind, const QString &name, QByteArray &bytes, QString &error) const
{
    bytes.clear();
    const QString path = pathIn(folder(kind), name);
    return path.isEmpty() ? FileRead::Missing : ReadWholeFile(path, bytes, error);
}

qint64 FolderMediaStore::size(MediaKind kind, const QString &name) const
{
    const QFileInfo file(pathIn(folder(kind), name));
    // An invalid name, a missing entry or a folder all give -1.
    return !file.filePath().isEmpty() && file.isFile() ? file.size() : -1;
}

MediaStore::Put FolderMediaStore::create(MediaKind kind, const QString &name, const QByteArray &bytes,
                                         QString &error) const
{
    const QString path = pathIn(folder(kind), name);
    if (path.isEmpty()) {
        error = name;
        return Put::Failed;
    }
    return createFile(path, bytes, error);
}

bool FolderMediaStore::replace(MediaKind kind, const QString &name, const QByteArray &bytes, QString &error) const
{
    const QString path = pathIn(folder(kind), name);
    QSaveFile file(path);
    errno = 0;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure leaves the
    // old content. errno is cleared so that WriteErrorText sees 0 when nothing set it.
    const bool opened = !path.isEmpty() && WriteFaults::allowNewFile() && file.open(QIODevice::WriteOnly);
    if (!opened || !WriteFaults::allowWrite(bytes.size()) || file.write(bytes) != bytes.size() || !file.commit()) {
        // For an invalid name the error is just that name, since there is no path to show.
        error = path.isEmpty() ? name : WriteErrorText(file, errno);
        return false;
    }
    return true;
}

bool FolderMediaStore::rename(MediaKind kind, const QString &from, const QString &to, QString &error) const
{
    const QString source = pathIn(folder(kind), from);
    const QString target = pathIn(folder(kind), to);
    // A taken target fails here instead of being replaced. The error names the target.
    if (source.isEmpty() || target.isEmpty() || QFileInfo::exists(target) || !QFile::rename(source, target)) {
        error = QDir::toNativeSeparators(target.isEmpty() ? to : target);
        return false;
    }
    return true;
}

bool FolderMediaStore::remove(MediaKind kind, const QString &name, QString &error) const
{
    const QString path = pathIn(folder(kind), name);
    // An invalid name or an absent file counts as removed.
    if (path.isEmpty() || !QFileInfo::exists(path) || QFile::remove(path))
        return true;
    error = QDir::toNativeSeparators(path);
    return false;
}

QString FolderMediaStore::entryWithStem(MediaKind kind, const QString &stem) const
{
    if (!IsPlainFileName(stem))
        return QString();
    if (contains(kind, stem + QStringLiteral(".jpg")))
        return stem + QStringLiteral(".jpg");
    // The glob can match "a.b.png" for stem "a". completeBaseName keeps all but the last suffix,
    // giving "a.b", so only a file like "a.png" is accepted.
    const QStringList others = QDir(folder(kind)).entryList({stem + QStringLiteral(".*")}, QDir::Files);
    for (const QString &other : others)
        if (QFileInfo(other).completeBaseName() == stem)
            return other;
    return QString();
}

bool FolderMediaStore::names(MediaKind kind, QStringList &result, QString &) const
{
    // A missing folder gives an empty list and still reports success.
    result = QDir(folder(kind)).entryList(QDir::Files, QDir::Name);
    return true;
}

// Plain system calls: thousands of descriptions per import make QFile's extra bookkeeping per
// file noticeable.
MediaStore::Put FolderMediaStore::createFile(const QString &path, const QByteArray &bytes, QString &error)
{
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the create fail with EEXIST when the name is taken, which is reported as
    // Exists. A refused WriteFaults check leaves errno at ENOSPC.
    const int fd = WriteFaults::allowNewFile()
        ? ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)
        : -1;
    if (fd < 0) {
        if (errno == EEXIST)
            return Put::Exists;
        error = WriteErrorText(errno);
        return Put::Failed;
    }
    qsizetype done = 0;
    // write may store fewer bytes than asked, so the loop continues from done until the whole
    // buffer is out.
    while (done < bytes.size()) {
        const ssize_t n = WriteFaults::allowWrite(bytes.size() - done)
            ? ::write(fd, bytes.constData() + done, size_t(bytes.size() - done))
            : -1;
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write is reported as a full disk. The file is unlinked so that a failed
        // create leaves nothing behind.
        if (n <= 0) {
            error = WriteErrorText(n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(native.constData());
            return Put::Failed;
        }
        done += n;
    }
    // close can report a write error that surfaced late, so its failure also discards the file.
    if (::close(fd) != 0) {
        error = WriteErrorText(errno);
        ::unlink(native.constData());
        return Put::Failed;
    }
    return Put::Written;
#else
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path) ? Put::Exists : (error = WriteErrorText(file, errno), Put::Failed);
    if (file.write(bytes) == bytes.size() && file.flush())
        return Put::Written;
    error = WriteErrorText(file, errno);
    file.close();
    file.remove();
    return Put::Failed;
#endif
}

bool ReadSourceFile(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    const QFileInfo info(path);
    // Files over 64 MiB and anything that is not a regular file are refused before any byte is
    // read.
    if (!info.isFile() || info.size() > kMaxSourceFileSize)
        return false;
    QString error;
    return ReadWholeFile(path, bytes, error) == FileRead::Read;
}
