/*
 * Guards names that come from other machines: IsPlainFileName rejects separators, colons, NUL and
 * the dot names. ResolvesInsideFolder compares canonical paths, which are empty for anything
 * missing.
 */
#include "file_names.h"

#include <QFileInfo>

bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
        && !name.contains(QChar(0));
}

QString FileNamePart(const QString &path)
{
    int cut = -1;
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        cut = qMax(cut, int(path.lastIndexOf(c)));
    return path.mid(cut + 1);
}

bool ResolvesInsideFolder(const QString &path, const QString &folder)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString within = QFileInfo(folder).canonicalFilePath();
    // The appended '/' keeps /a/shop from counting /a/shop2/x as inside it, and the folder itself
    // never counts.
    return !file.isEmpty() && !within.isEmpty() && file.startsWith(within + QLatin1Char('/'));
}
