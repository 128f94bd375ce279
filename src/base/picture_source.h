#pragma once

#include <QByteArray>
#include <QString>

// Where the bytes of a stored picture come from, by the picture name an item row holds.
// read() is called from worker threads: implementations must be safe to call concurrently.
class PictureSource
{
public:
    virtual ~PictureSource() = default;
    // The picture's bytes; empty when there is no such picture or it cannot be read.
    virtual QByteArray read(const QString &name) const = 0;
};

// The home's picture store: a flat folder of files named like the pictures (name.jpg, or the
// name itself when it carries its own extension).
class FolderPictureSource : public PictureSource
{
public:
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    explicit FolderPictureSource(const QString &folder);
    QByteArray read(const QString &name) const override;

    // The file of a picture name in a picture folder, empty when there is none. Only the last
    // path segment of the name counts (Paipai files may hold Windows paths), so a name never
    // leads out of the folder.
    static QString pathIn(const QString &folder, const QString &name);

private:
    QString m_folder;
};
