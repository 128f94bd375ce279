/*
 * Copies the pictures of imported shop rows into a media store and rewrites the rows' picture
 * names to match. PictureStoreWriter prepares the store once, then either queues file copies into
 * the store's picture folder or reads each file and creates it in the store, and counts sources
 * that resolve outside their folder. importTaobao and importPaipai pick a stored name for each
 * source through PictureStoreNames before writing it.
 */
#include "picture_import.h"

#include "base/file_names.h"
#include "csv/shop_formats.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

PictureStoreWriter::PictureStoreWriter(std::shared_ptr<const MediaStore> store)
    : m_store(std::move(store))
{
}

bool PictureStoreWriter::ready()
{
    QString error;
    // prepare runs only while m_ready is below zero; its first result, 1 or 0, is kept, so a
    // failed prepare is not tried again.
    if (m_ready < 0)
        m_ready = m_store->prepare(MediaKind::Picture, error) ? 1 : 0;
    return m_ready == 1;
}

void PictureStoreWriter::put(const QString &sourcePath, const QString &name)
{
    // A folder store gets a copy queue made on first use; any other store receives the bytes read
    // here, and nothing is created when the source cannot be read.
    if (m_store->inFolders()) {
        if (!m_copies)
            m_copies = std::make_unique<CopyQueue>();
        m_copies->copy(sourcePath, m_store->folder(MediaKind::Picture) + QLatin1Char('/') + name);
        return;
    }
    QByteArray bytes;
    QString error;
    if (ReadSourceFile(sourcePath, bytes))
        m_store->create(MediaKind::Picture, name, bytes, error);
}

bool PictureStoreWriter::readable(const QString &sourcePath, const QString &folder)
{
    // A missing source passes; only an existing file resolving outside folder is refused and
    // counted.
    if (!QFileInfo::exists(sourcePath) || ResolvesInsideFolder(sourcePath, folder))
        return true;
    ++m_linkedOutside;
    return false;
}

void PictureStoreWriter::finish()
{
    if (m_copies)
        m_copies->finish();
}

namespace PictureImport {

namespace {

QString withoutExtension(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

const QString kStoredExtension = QStringLiteral(".jpg");

} // namespace

QStringList taobaoMainNames(const QString &pictureList, FormatCode formatCode)
{
    return PictureListNamesOfKind(pictureList, formatCode == FormatTaobao5 ? 1 : 0);
}

TaobaoPictures importTaobao(const QString &pictureList, FormatCode formatCode, const QString &sourceDir,
                            PictureStoreNames &names, PictureStoreWriter &store)
{
    QHash<QString, QString> renames;
    // With an unready store no renames are made, so the list comes back unchanged.
    if (store.ready()) {
        for (const QString &name : PictureListNames(pictureList)) {
            if (!IsPlainFileName(name)
                || !store.readable(sourceDir + QLatin1Char('/') + name + QStringLiteral(".tbi"), sourceDir))
                continue;
            const PictureStoreNames::Placement place =
                names.place(sourceDir + QLatin1Char('/') + name + QStringLiteral(".tbi"), name + kStoredExtension);
            if (place.copy)
                store.put(sourceDir + QLatin1Char('/') + name + QStringLiteral(".tbi"), place.fileName);
            // For example, source "a.tbi" placed as "a_1.jpg" gives "a_1", and the list entry "a"
            // is renamed to it.
            const QString stored = place.fileName.chopped(kStoredExtension.size());
            if (stored != name)
                renames.insert(name, stored);
        }
    }
    TaobaoPictures result;
    result.pictureList = RenamePictureListEntries(pictureList, renames);
    result.mainNames = taobaoMainNames(result.pictureList, formatCode);
    return result;
}

QString importPaipai(const QString &value, const QString &sourceDir, PictureStoreNames &names,
                     PictureStoreWriter &store)
{
    const QString name = FileNamePart(value);
    // Nothing is copied here; the row keeps the file's name without its extension.
    if (!IsPlainFileName(name) || !store.ready())
        return withoutExtension(name);
    const QString source = sourceDir + QLatin1Char('/') + name;
    if (!store.readable(source, sourceDir))
        return withoutExtension(name);
    const PictureStoreNames::Placement place = names.place(source, name);
    if (place.copy)
        store.put(source, place.fileName);
    return withoutExtension(place.fileName);
}

} // namespace PictureImport
