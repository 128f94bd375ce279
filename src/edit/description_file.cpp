#include "description_file.h"

#include "base/ansi_text.h"
#include "base/home.h"
#include "base/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DescriptionFile {

QString path(const Home &home, const QString &reference)
{
    if (reference.isEmpty())
        return QString();
    if (QFileInfo(reference).isRelative())
        return QDir(home.descDir()).filePath(reference);
    return reference;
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
    text = AnsiText::decode(bytes);
    return Read::Done;
}

bool write(const Home &home, const QString &reference, const QString &text, QString &error)
{
    return writeBytes(path(home, reference), AnsiText::encode(text), error);
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString &error)
{
    // In place: the edit keeps the old bytes in its journal before it writes, and puts them back
    // when the edit does not complete.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace DescriptionFile
