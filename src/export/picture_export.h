#pragma once

#include "base/copy_queue.h"
#include "base/file_names.h"
#include "base/shop_options.h"

#include <QString>
#include <QStringList>

// Copying pictures and description files between the program's stores and the folders
// beside a shop file. Copy failures are silent: a missing picture never stops an export.

enum class PictureDirection {
    Export, // store/name.jpg -> folder/name.tbi
    Import, // folder/name.tbi -> store/name.jpg
};

// Copies every name's picture, replacing what the destination holds. Names that are not a
// plain file name (empty, "." or "..", holding a separator or a colon) are never copied.
// lastCopied: the destination path of the last copy that succeeded, empty when none did.
void CopyPictureList(const QStringList &names, const QString &sourceDir, const QString &destinationDir,
                     PictureDirection direction, QString &lastCopied);

// Deletes an existing destination, creates the destination's folder and copies.
// result: the destination path on success, else empty.
void CopyOneFile(const QString &sourcePath, const QString &destinationPath, QString &result);

// The same copies through a copy queue, as exports make them: done when the queue is finished.
void CopyPictureList(const QStringList &names, const QString &sourceDir, const QString &destinationDir,
                     PictureDirection direction, CopyQueue &copies);
void CopyOneFile(const QString &sourcePath, const QString &destinationPath, CopyQueue &copies);

// The picture folder of a CSV file: mode 1 folder/images, mode 2 the given folder, mode 0
// folder/name (keepName) or folder/name without its extension (created then).
void PictureFolderFor(PictureFolderMode mode, const QString &folder, const QString &givenFolder, const QString &name,
                      bool keepName, QString &result);

// The path without the extension of its file name (a dot in a folder name is no extension);
// the folder of that name is created.
QString PathWithoutExtension(const QString &path);

// folder + name, no separator added; the folder of that name is created.
QString JoinAndCreateFolder(const QString &folder, const QString &name);


