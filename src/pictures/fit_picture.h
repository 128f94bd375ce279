#pragma once

#include "picture_limits.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// One picture made to fit a marketplace's limits. A format the marketplace does not take
// becomes JPEG; a picture over the pixel limits is scaled down; one over the byte limit is
// written again as JPEG with the quality stepped down, then scaled down step by step.
// A picture that already fits is not decoded.
struct FittedPicture
{
    enum class Result {
        Unchanged,   // it fits as it is
        Changed,     // bytes holds the fitted picture
        Undecodable, // not a picture Qt's image plugins read; error says why
        CannotFit,   // even a tiny picture would not fit the byte limit
    };
    Result result = Result::Unchanged;
    QByteArray bytes;
    QByteArray fromFormat; // as QImageReader names them: "jpeg", "png", …
    QByteArray toFormat;
    QSize fromSize;
    QSize toSize;
    qint64 fromBytes = 0;
    qint64 toBytes = 0;
    int quality = -1; // the JPEG quality written, -1 for other formats
    QString error;
};

// Thread-safe: pictures may be fitted on several threads at once.
FittedPicture FitPicture(const QByteArray &bytes, const PictureLimits &limits);

// Whether FitPicture would change the picture, from its header alone (nothing decoded): the
// result is Unchanged, Changed (bytes left empty) or Undecodable.
FittedPicture PictureFitNeeded(const QByteArray &bytes, const PictureLimits &limits);

// The size a picture is scaled to so that it fits the pixel limits (its own when it does).
QSize SizeWithinLimits(const QSize &size, const PictureLimits &limits);

// A line for a report, naming the picture: what was changed, or why it could not be.
QString FittedPictureText(const QString &name, const FittedPicture &fitted);
