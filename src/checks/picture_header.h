#pragma once

#include <QByteArray>
#include <QString>

class MediaStore;

// The kind of a picture as its first bytes say, without decoding it: a check reads thousands
// of pictures, and the rules need only the format and the byte size, which the signature and
// the store give.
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
