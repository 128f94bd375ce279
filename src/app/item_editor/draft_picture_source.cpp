/*
 * Serves picture bytes for the item editor. Paths registered through allowFile are read straight
 * from disk; every other name goes to the MediaPictureSource over the shared media store. The
 * mutex guards only the set of allowed paths.
 */
#include "app/item_editor/draft_picture_source.h"

#include <QFile>

DraftPictureSource::DraftPictureSource(std::shared_ptr<const MediaStore> media) : m_stored(std::move(media))
{
}

void DraftPictureSource::allowFile(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_files.insert(path);
}

QByteArray DraftPictureSource::read(const QString &name) const
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_files.contains(name))
            return m_stored.read(name);
    }
    QFile file(name);
    if (file.size() > MediaPictureSource::MaxFileSize || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
