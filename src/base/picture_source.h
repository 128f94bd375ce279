#pragma once

#include "media_store.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Where the bytes of a stored picture come from, by the picture name an item row holds.
// read() is called from worker threads: implementations must be safe to call concurrently.
class PictureSource
{
public:
    virtual ~PictureSource() = default;
    // The picture's bytes; empty when there is no such picture or it cannot be read.
    virtual QByteArray read(const QString &name) const = 0;
};

// The pictures of a catalog's media store, found by the name a row holds (name.jpg, or the name
// itself when it carries its own extension; only the last path segment counts, as Paipai files
// may hold Windows paths).
class MediaPictureSource : public PictureSource
{
public:
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    explicit MediaPictureSource(std::shared_ptr<const MediaStore> store);
    QByteArray read(const QString &name) const override;

private:
    std::shared_ptr<const MediaStore> m_store;
};

// The home's picture store: a flat folder of files named like the pictures.
class FolderPictureSource : public MediaPictureSource
{
public:
    explicit FolderPictureSource(const QString &folder);

    // The file of a picture name in a picture folder, empty when there is none.
    static QString pathIn(const QString &folder, const QString &name);
};
