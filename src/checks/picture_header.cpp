#include "picture_header.h"

#include "base/media_store.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

constexpr qint64 kHeadBytes = 16;
// A server catalog reads entries whole: pictures above this size count as too large anyway.
constexpr qint64 kWholeReadLimit = 64 * 1024 * 1024;

QByteArray headOf(const MediaStore &media, const QString &entry)
{
    if (media.inFolders()) {
        QFile file(FolderMediaStore::pathIn(media.folder(MediaKind::Picture), entry));
        return file.open(QIODevice::ReadOnly) ? file.read(kHeadBytes) : QByteArray();
    }
    QByteArray bytes;
    return media.readWithin(MediaKind::Picture, entry, kWholeReadLimit, bytes) ? bytes.left(kHeadBytes)
                                                                                : QByteArray();
}

} // namespace

PictureFormat PictureFormatOfHeader(const QByteArray &head)
{
    if (head.startsWith("\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return PictureFormat::Gif;
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    if (head.startsWith("BM") && head.size() >= 14)
        return PictureFormat::Bmp;
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return PictureFormat::Webp;
    return PictureFormat::Unknown;
}

QString PictureFormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg: return QStringLiteral("JPEG");
    case PictureFormat::Gif: return QStringLiteral("GIF");
    case PictureFormat::Png: return QStringLiteral("PNG");
    case PictureFormat::Bmp: return QStringLiteral("BMP");
    case PictureFormat::Webp: return QStringLiteral("WEBP");
    case PictureFormat::Missing:
    case PictureFormat::Unknown: break;
    }
    return QString();
}

PictureFacts ReadPictureFacts(const MediaStore &media, const QString &entry)
{
    PictureFacts facts;
    if (entry.isEmpty())
        return facts;
    if (media.inFolders()) {
        // One open gives the size and the first bytes of a picture file.
        QFile file(FolderMediaStore::pathIn(media.folder(MediaKind::Picture), entry));
        if (file.open(QIODevice::ReadOnly)) {
            facts.size = file.size();
            facts.format = PictureFormatOfHeader(file.read(kHeadBytes));
            return facts;
        }
    }
    if ((facts.size = media.size(MediaKind::Picture, entry)) < 0)
        return facts;
    facts.format = PictureFormatOfHeader(headOf(media, entry));
    return facts;
}

namespace {

// The header's size, read by the plugin the signature names: left to itself, QImageReader asks
// every installed image plugin in turn whether it reads the file, which took most of the time of
// a check of thousands of pictures.
QSize sizeFromHeader(QIODevice &device)
{
    const QString format = PictureFormatName(PictureFormatOfHeader(device.peek(kHeadBytes))).toLower();
    return QImageReader(&device, format.toLatin1()).size(); // no format: the reader finds it
}

} // namespace

QSize ReadPictureSize(const MediaStore &media, const QString &entry)
{
    if (entry.isEmpty())
        return QSize();
    if (media.inFolders()) {
        QFile file(FolderMediaStore::pathIn(media.folder(MediaKind::Picture), entry));
        return file.open(QIODevice::ReadOnly) ? sizeFromHeader(file) : QSize();
    }
    QByteArray bytes;
    if (!media.readWithin(MediaKind::Picture, entry, kWholeReadLimit, bytes))
        return QSize();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return sizeFromHeader(buffer);
}
