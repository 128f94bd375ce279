#include "picture_source.h"

#include <QFile>
#include <QFileInfo>

FolderPictureSource::FolderPictureSource(const QString &folder)
    : m_folder(folder)
{
}

QString FolderPictureSource::pathIn(const QString &folder, const QString &name)
{
    QString base = name.trimmed();
    const int cut = qMax(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    base = base.mid(cut + 1);
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QString();
    for (const QString &candidate : {base + QStringLiteral(".jpg"), base}) {
        const QFileInfo file(folder + QLatin1Char('/') + candidate);
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return QString();
}

QByteArray FolderPictureSource::read(const QString &name) const
{
    const QString path = pathIn(m_folder, name);
    if (path.isEmpty() || QFileInfo(path).size() > MaxFileSize)
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
