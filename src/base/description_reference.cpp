/*
 * Turns the values stored in description columns into paths, and back. ResolveDescriptionFile
 * keeps an absolute path that names an existing file. Otherwise it keeps only the last name part
 * and joins it to the store folder. IsDescriptionFilePath recognises an older store's full .htm or
 * .html path.
 */
#include "description_reference.h"

#include "file_names.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool endsLikeHtml(const QString &value)
{
    return value.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
        || value.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

} // namespace

QString ResolveDescriptionFile(const QString &storeDir, const QString &reference)
{
    const QString value = reference.trimmed();
    if (value.isEmpty())
        return QString();
    // A bare name fails the first test. So does an old path like D:\x\desc\a.htm that names no
    // file here; its name part a.htm is then looked for in storeDir.
    if (!IsPlainFileName(value) && QDir::isAbsolutePath(value) && QFileInfo(value).isFile())
        return value;
    const QString name = FileNamePart(value);
    if (storeDir.isEmpty() || !IsPlainFileName(name))
        return QString();
    return QDir(storeDir).filePath(name);
}

QString DescriptionReferenceOf(const QString &storedFilePath)
{
    return FileNamePart(storedFilePath);
}

bool IsDescriptionFilePath(const QString &value)
{
    if (value.contains(QLatin1Char('<')) || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return false;
    const bool hasFolder = value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\'));
    return hasFolder && endsLikeHtml(value) && IsPlainFileName(FileNamePart(value));
}
