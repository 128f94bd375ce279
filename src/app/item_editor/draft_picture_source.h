#pragma once

#include "base/picture_source.h"

#include <QMutex>
#include <QSet>

#include <memory>

class MediaStore;

// The pictures of an item being edited: those of the catalog's store, and the files chosen from
// disk (named by their path) until the save stores them. Thumbnails are read on worker threads,
// hence the lock.
class DraftPictureSource : public PictureSource
{
public:
    explicit DraftPictureSource(std::shared_ptr<const MediaStore> media);

    // Lets the source read this file, named by its path.
    void allowFile(const QString &path);
    QByteArray read(const QString &name) const override;

private:
    MediaPictureSource m_stored;
    mutable QMutex m_mutex;
    QSet<QString> m_files;
};
