#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class MediaStore;

// The kind of a picture as its first bytes say, without decoding it: a check reads thousands
// of pictures, and the rules need only the format, the byte size and the dimensions, which the
// signature, the store and the image header give.
enum class PictureFormat { Missing, Jpeg, Gif, Png, Bmp, Webp, Unknown };

PictureFormat PictureFormatOfHeader(const QByteArray &head);
QString PictureFormatName(PictureFormat format);

struct PictureFacts
{
    PictureFormat format = PictureFormat::Missing;
    qint64 size = -1; // bytes; -1 when the picture is missing
};

// The facts of a picture entry of the store (an entry name, as MediaStore::pictureEntryName
// gives it): a catalog file's picture is opened for its first bytes only.
PictureFacts ReadPictureFacts(const MediaStore &media, const QString &entry);

// A picture's width and height as its header says (QImageReader::size(), nothing decoded);
// invalid when it is missing or not a picture Qt reads.
QSize ReadPictureSize(const MediaStore &media, const QString &entry);
