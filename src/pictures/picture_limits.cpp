/*
 * Preset limits for each marketplace, each built on default limits so that unset fields stay at no
 * limit, plus the format check.
 */
#include "picture_limits.h"

bool PictureLimits::takesFormat(const QByteArray &format) const
{
    // Lower-cases the format before lookup, so "JPEG" matches "jpeg"; an empty list takes every
    // format.
    return formats.isEmpty() || formats.contains(format.toLower());
}

PictureLimits PictureLimits::taobao()
{
    PictureLimits limits;
    limits.maxBytes = 3 * 1024 * 1024;
    limits.formats = {"jpeg", "gif"};
    return limits;
}

PictureLimits PictureLimits::paipai()
{
    PictureLimits limits;
    limits.maxBytes = 3 * 1024 * 1024;
    limits.formats = {"jpeg"};
    return limits;
}

PictureLimits PictureLimits::shopify()
{
    PictureLimits limits;
    limits.maxBytes = 20 * 1024 * 1024;
    limits.maxSide = 4472;
    limits.maxPixels = 20'000'000;
    limits.formats = {"jpeg", "png", "gif", "webp"};
    return limits;
}

PictureLimits PictureLimits::wooCommerce()
{
    PictureLimits limits;
    limits.formats = {"jpeg", "png", "gif", "webp"};
    return limits;
}
