#include "description_file.h"

#include "base/ansi_text.h"
#include "base/description_reference.h"
#include "base/file_names.h"
#include "base/media_store.h"
#include "base/whole_file.h"
#include "base/write_error.h"
#include "base/write_faults.h"

#include <cerrno>

#include <QFile>

namespace DescriptionFile {

QString location(const MediaStore &media, const QString &reference)
{
    if (media.inFolders())
        return ResolveDescriptionFile(media.folder(MediaKind::Description), reference);
    const QString name = FileNamePart(reference.trimmed());
    return IsPlainFileName(name) ? name : QString();
}

Read read(const MediaStore &media, const QString &reference, QString &text, QByteArray &bytes, QString &error)
{
    const QString where = location(media, reference);
    const bool onServer = !media.inFolders();
    const FileRead result = where.isEmpty()    ? FileRead::Missing
        : onServer ? media.read(MediaKind::Description, where, bytes, error)
                   : ReadWholeFile(where, bytes, error);
    switch (result) {
    case FileRead::Missing:
        return Read::Missing;
    case FileRead::Failed:
        return Read::Failed;
    case FileRead::Read:
        break;
    }
    text = AnsiText::decodeStored(bytes);
    return Read::Done;
}

bool write(const MediaStore &media, const QString &reference, const QString &text, QString &error)
{
    const bool onServer = !media.inFolders();
    return writeBytes(location(media, reference), AnsiText::encode(text), error, onServer ? &media : nullptr);
}

bool writeBytes(const QString &location, const QByteArray &bytes, QString &error, const MediaStore *server)
{
    if (server)
        return server->replace(MediaKind::Description, location, bytes, error);
    // In place: the edit keeps the old bytes in its journal before it writes, and puts them back
    // when the edit does not complete. Overwritten and then cut to length rather than truncated
    // first: ext4 flushes a file truncated to nothing when it is closed, which made an edit of
    // 20,000 descriptions wait on the disk for over a minute.
    QFile file(location);
    const bool exists = file.exists();
    errno = 0;
    if ((!exists && !WriteFaults::allowNewFile()) || !file.open(exists ? QIODevice::ReadWrite : QIODevice::WriteOnly)
        || !WriteFaults::allowWrite(bytes.size()) || file.write(bytes) != bytes.size()
        || !file.resize(bytes.size()) || !file.flush()) {
        error = WriteErrorText(file, errno);
        return false;
    }
    return true;
}

} // namespace DescriptionFile
