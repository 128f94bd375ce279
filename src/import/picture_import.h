#pragma once

#include "base/shop_options.h"
#include "picture_store_names.h"

#include "base/copy_queue.h"

#include <QString>
#include <QStringList>

#include <memory>

// Puts pictures into the catalog's picture store: through a copy queue into the home's folder
// (done when the writer is finished or destroyed), or as the file's bytes into the catalog on a
// server (at once, inside the import's unit of work). Failures are silent, as picture copies are.
class PictureStoreWriter
{
public:
    explicit PictureStoreWriter(std::shared_ptr<const MediaStore> store);
    // Whether the store can take pictures (its folder exists or could be made).
    bool ready();
    void put(const QString &sourcePath, const QString &name);
    void finish();
    const MediaStore &store() const { return *m_store; }
    // Whether a picture file may be read: it resolves inside its folder. One that does not (a
    // symbolic link out of the folder) is counted and left alone.
    bool readable(const QString &sourcePath, const QString &folder);
    int linkedOutside() const { return m_linkedOutside; }

private:
    std::shared_ptr<const MediaStore> m_store;
    std::unique_ptr<CopyQueue> m_copies;
    int m_ready = -1;
    int m_linkedOutside = 0;
};

// Copies the pictures a shop file names from its picture folder into the picture store.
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
QStringList taobaoMainNames(const QString &pictureList, FormatCode formatCode);

// Taobao: copies name.tbi to store/name.jpg for every entry of the picture list.
TaobaoPictures importTaobao(const QString &pictureList, FormatCode formatCode, const QString &sourceDir,
                            PictureStoreNames &names, PictureStoreWriter &store);


// Paipai: copies one picture column's file into the store; returns the value to store
// (the stored file name without extension). A Windows path in the value counts by its file name.
QString importPaipai(const QString &value, const QString &sourceDir, PictureStoreNames &names,
                     PictureStoreWriter &store);

} // namespace PictureImport
