#include "description_file.h"

#include "base/ansi_text.h"
#include "base/description_reference.h"
#include "base/home.h"
#include "base/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DescriptionFile {

QString path(const Home &home, const QString &reference)
{
    return ResolveDescriptionFile(home.descDir(), reference);
}

Read read(const Home &home, const QString &reference, QString &text, QByteArray &bytes, QString &error)
{
    switch (ReadWholeFile(path(home, reference), bytes, error)) {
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

bool write(const Home &home, const QString &reference, const QString &text, QString &error)
{
    return writeBytes(path(home, reference), AnsiText::encode(text), error);
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString &error)
{
    // In place: the edit keeps the old bytes in its journal before it writes, and puts them back
    // when the edit does not complete. Overwritten and then cut to length rather than truncated
    // first: ext4 flushes a file truncated to nothing when it is closed, which made an edit of
    // 20,000 descriptions wait on the disk for over a minute.
    QFile file(path);
    const QIODevice::OpenMode mode = file.exists() ? QIODevice::ReadWrite : QIODevice::WriteOnly;
    if (!file.open(mode) || file.write(bytes) != bytes.size()
        || !file.resize(bytes.size()) || !file.flush()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace DescriptionFile
