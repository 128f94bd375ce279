#include "picture_source.h"

#include <QFileInfo>

MediaPictureSource::MediaPictureSource(std::shared_ptr<const MediaStore> store)
    : m_store(std::move(store))
{
}

QByteArray MediaPictureSource::read(const QString &name) const
{
    const QString entry = m_store->pictureEntryName(name);
    if (entry.isEmpty())
        return QByteArray();
    // A picture too big to show is not read at all.
    const qint64 size = m_store->size(MediaKind::Picture, entry);
    QByteArray bytes;
    QString error;
    if (size < 0 || size > MaxFileSize || m_store->read(MediaKind::Picture, entry, bytes, error) != FileRead::Read
        || bytes.size() > MaxFileSize)
        return QByteArray();
    return bytes;
}

FolderPictureSource::FolderPictureSource(const QString &folder)
    : MediaPictureSource(std::make_shared<FolderMediaStore>(QString(), folder))
{
}

QString FolderPictureSource::pathIn(const QString &folder, const QString &name)
{
    const FolderMediaStore store(QString(), folder);
    const QString entry = store.pictureEntryName(name);
    return entry.isEmpty() ? QString() : QFileInfo(FolderMediaStore::pathIn(folder, entry)).absoluteFilePath();
}
