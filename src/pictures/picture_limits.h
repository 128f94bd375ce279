#pragma once

#include <QByteArray>
#include <QList>

// What a marketplace takes of a picture. 0 is no limit.
struct PictureLimits
{
    qint64 maxBytes = 0;
    int maxSide = 0;       // pixels, width and height alike
    qint64 maxPixels = 0;  // width × height
    QList<QByteArray> formats; // as QImageReader names them ("jpeg", "gif", …); empty takes any

    bool takesFormat(const QByteArray &format) const;
    bool isEmpty() const { return maxBytes == 0 && maxSide == 0 && maxPixels == 0 && formats.isEmpty(); }

    // The upload assistant's main pictures: JPEG or GIF, at most 3 MB.
    static PictureLimits taobao();
    // Paipai files name every picture "<name>.jpg": JPEG only, of the Taobao size.
    static PictureLimits paipai();
    // Shopify's product images: at most 4472 × 4472 pixels, 20 megapixels and 20 MB.
    static PictureLimits shopify();
    // WordPress's media library: the web's picture formats, sizes as the shop's server allows.
    static PictureLimits wooCommerce();
};
