#pragma once

#include "picture_store_names.h"

#include "base/copy_queue.h"

#include <QString>
#include <QStringList>

// Copies the pictures a shop file names from its picture folder into the picture store,
// through the caller's copy queue (the copies are done when the queue is finished).
// Copy failures are silent: a missing picture never stops an import. A name that is not a
// plain file name (IsPlainFileName) is stored but never copied. Names the store gives other
// files already are replaced by new ones (PictureStoreNames).
namespace PictureImport {

struct TaobaoPictures
{
    QString pictureList;   // the list with the names the pictures have in the store
    QStringList mainNames; // the main pictures' names, in order
};

// The main pictures of a picture list (kind 0 for 4.x, kind 1 for 5.x), in order, without
// copying anything.
QStringList taobaoMainNames(const QString &pictureList, int formatCode);

// Taobao: copies name.tbi to store/name.jpg for every entry of the picture list.
TaobaoPictures importTaobao(const QString &pictureList, int formatCode, const QString &sourceDir,
                            PictureStoreNames &names, const QString &storeDir, CopyQueue &copies);

// Paipai: copies one picture column's file into the store; returns the value to store
// (the stored file name without extension). A Windows path in the value counts by its file name.
QString importPaipai(const QString &value, const QString &sourceDir, PictureStoreNames &names,
                     const QString &storeDir, CopyQueue &copies);

} // namespace PictureImport
