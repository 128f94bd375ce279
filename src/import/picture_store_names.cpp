#include "picture_store_names.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool sameContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 256 * 1024;
    while (!first.atEnd()) {
        const QByteArray x = first.read(kChunk);
        if (x.isEmpty() || x != second.read(kChunk))
            return false;
    }
    return second.atEnd();
}

QString numbered(const QString &fileName, int n)
{
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    const QString stem = dot <= 0 ? fileName : fileName.left(dot);
    const QString extension = dot <= 0 ? QString() : fileName.mid(dot);
    return stem + QLatin1Char('-') + QString::number(n) + extension;
}

} // namespace

PictureStoreNames::PictureStoreNames(QString storeDir)
    : m_storeDir(std::move(storeDir))
{
}

PictureStoreNames::Placement PictureStoreNames::place(const QString &sourcePath, const QString &wantedFileName)
{
    const auto placed = m_placed.constFind(sourcePath);
    if (placed != m_placed.cend())
        return {*placed, false};
    if (!QFileInfo(sourcePath).isFile())
        return {wantedFileName, false};
    QString candidate = wantedFileName;
    for (int n = 1;; candidate = numbered(wantedFileName, n++)) {
        if (m_claimed.contains(candidate))
            continue;
        const QString stored = m_storeDir + QLatin1Char('/') + candidate;
        const bool taken = QFileInfo::exists(stored);
        if (taken && !sameContent(sourcePath, stored))
            continue;
        m_placed.insert(sourcePath, candidate);
        m_claimed.insert(candidate);
        return {candidate, !taken};
    }
}
