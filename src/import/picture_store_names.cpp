/*
 * Decides the store name each source picture gets during one run. place() returns the remembered
 * name for a source it has already placed; otherwise it tries the wanted name and then numbered
 * variants, skipping names already claimed this run and names the store holds with different
 * content. A stored file with the same bytes is reused without a copy. Content is compared file to
 * file when the store keeps folders, and otherwise by reading the stored bytes back from the
 * store.
 */
#include "picture_store_names.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool sameFileContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    // Sizes are compared before anything is opened, so files of different length are never read.
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 256 * 1024;
    while (!first.atEnd()) {
        const QByteArray x = first.read(kChunk);
        // An empty read before the end counts as a difference, so a read error never passes as
        // equal content.
        if (x.isEmpty() || x != second.read(kChunk))
            return false;
    }
    // With equal sizes this confirms that the second file was consumed exactly as far as the
    // first.
    return second.atEnd();
}

QString numbered(const QString &fileName, int n)
{
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    // A dot at index 0 or no dot keeps the whole name as stem: numbered("1.jpg", 2) gives
    // "1-2.jpg", numbered(".jpg", 1) gives ".jpg-1".
    const QString stem = dot <= 0 ? fileName : fileName.left(dot);
    const QString extension = dot <= 0 ? QString() : fileName.mid(dot);
    return stem + QLatin1Char('-') + QString::number(n) + extension;
}

} // namespace

PictureStoreNames::PictureStoreNames(const MediaStore &store)
    : m_store(store)
{
}

bool PictureStoreNames::sameContent(const QString &sourcePath, const QString &storedName) const
{
    if (m_store.inFolders())
        return sameFileContent(sourcePath, m_store.folder(MediaKind::Picture) + QLatin1Char('/') + storedName);
    QByteArray source;
    QByteArray stored;
    QString error;
    return ReadSourceFile(sourcePath, source)
        && m_store.read(MediaKind::Picture, storedName, stored, error) == FileRead::Read && source == stored;
}

PictureStoreNames::Placement PictureStoreNames::place(const QString &sourcePath, const QString &wantedFileName)
{
    const auto placed = m_placed.constFind(sourcePath);
    if (placed != m_placed.cend())
        return {*placed, false};
    // A missing source is neither remembered nor claimed, so another source may still take the
    // same name.
    if (!QFileInfo(sourcePath).isFile())
        return {wantedFileName, false};
    QString candidate = wantedFileName;
    // Candidates run wanted, wanted-1, wanted-2, ...: if "1.jpg" holds other content and "1-1.jpg"
    // is claimed this run, the result is "1-2.jpg".
    for (int n = 1;; candidate = numbered(wantedFileName, n++)) {
        if (m_claimed.contains(candidate))
            continue;
        const bool taken = m_store.contains(MediaKind::Picture, candidate);
        if (taken && !sameContent(sourcePath, candidate))
            continue;
        m_placed.insert(sourcePath, candidate);
        m_claimed.insert(candidate);
        // A copy is needed only when the name was free in the store; a reused name with equal
        // content needs none.
        return {candidate, !taken};
    }
}
