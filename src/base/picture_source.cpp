/*
 * Reads picture bytes for a row's picture name through a MediaStore. It resolves the stored name
 * first, then reads within a 64 MiB limit. FolderPictureSource binds this to a picture folder,
 * leaving the description folder empty.
 */
#include "picture_source.h"

#include <QFileInfo>

MediaPictureSource::MediaPictureSource(std::shared_ptr<const MediaStore> store)
    : m_store(std::move(store))
{
}

QByteArray MediaPictureSource::read(const QString &name) const
{
    const QString entry = m_store->pictureEntryName(name);
    QByteArray bytes;
    // An unknown name, an oversized picture and a read error all give empty bytes.
    if (entry.isEmpty() || !m_store->readWithin(MediaKind::Picture, entry, MaxFileSize, bytes))
        return QByteArray();
    return bytes;
}

FolderPictureSource::FolderPictureSource(const QString &folder)
    : MediaPictureSource(std::make_shared<FolderMediaStore>(QString(), folder))
{
}

QString FolderPictureSource::pathIn(const QString &folder, const QString &name)
{
    // A store built on the spot supplies the same name lookup without needing a long-lived object.
    const FolderMediaStore store(QString(), folder);
    const QString entry = store.pictureEntryName(name);
    return entry.isEmpty() ? QString() : QFileInfo(FolderMediaStore::pathIn(folder, entry)).absoluteFilePath();
}
