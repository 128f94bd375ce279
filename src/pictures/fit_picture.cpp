/*
 * Makes one encoded picture fit a set of limits in two stages. PictureFitNeeded reads only the
 * header to get format and size, computes the target size with SizeWithinLimits and picks the
 * output format, deciding Unchanged, Changed or Undecodable without decoding pixels. Only for
 * Changed does FitPicture decode, scaling on the way when the size shrinks, and flatten
 * transparency for JPEG. It then encodes, stepping JPEG quality down and then scaling down until
 * the byte limit is met. FittedPictureText turns either result into one report line.
 */
#include "fit_picture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace {

const QByteArray kJpeg = QByteArrayLiteral("jpeg");
// The JPEG qualities tried, best first, before a picture is scaled down.
constexpr int kQualities[] = {90, 80, 70, 60};
// After each scaling the picture is written at this quality.
constexpr int kScaledQuality = 80;
// A scaling step that would leave the shorter side under this many pixels gives up with CannotFit
// instead.
constexpr int kSmallestSide = 64;

// Writes the image into memory. Only JPEG takes a quality; -1 leaves other writers at their
// default. A failed write returns an empty array, which callers treat as not fitting.
QByteArray encode(const QImage &image, const QByteArray &format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == kJpeg) {
        writer.setQuality(quality);
        writer.setOptimizedWrite(true);
    }
    return writer.write(image) ? bytes : QByteArray();
}

// JPEG has no transparency: transparent parts turn white, as a marketplace's page shows them.
QImage opaque(const QImage &image)
{
    // Opaque images are kept when already 32-bit RGB or 8-bit grey, and any other format is
    // converted. Transparent ones are painted over a white canvas of the same size.
    if (!image.hasAlphaChannel())
        return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_Grayscale8
            ? image
            : image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// The format to write: the picture's own when the marketplace takes it, Qt can write it and
// it need not shrink in bytes (only JPEG's quality makes a picture smaller); JPEG otherwise.
QByteArray outputFormat(const QByteArray &format, bool overBytes, const PictureLimits &limits)
{
    // JPEG input stays JPEG, and a picture over the byte limit must become JPEG even when its own
    // format is taken, e.g. a 5 MB PNG under a 3 MB limit.
    if (format == kJpeg || !limits.takesFormat(format) || overBytes)
        return kJpeg;
    return QImageWriter::supportedImageFormats().contains(format) ? format : kJpeg;
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

} // namespace

QSize SizeWithinLimits(const QSize &size, const PictureLimits &limits)
{
    if (!size.isValid() || size.isEmpty())
        return size;
    // Worked through with both limits: 6000×4000 under maxSide 4472 and maxPixels 20,000,000 gives
    // factor 4472/6000 ≈ 0.7453. 24,000,000 × 0.7453² ≈ 13.3 million is under the pixel limit, so
    // the factor stands and the result is 4472×2981.
    double factor = 1.0;
    if (limits.maxSide > 0 && qMax(size.width(), size.height()) > limits.maxSide)
        factor = double(limits.maxSide) / qMax(size.width(), size.height());
    const double pixels = double(size.width()) * size.height();
    // The pixel check applies the side's factor first, so it can only lower the factor further;
    // the square root scales both sides so that their product lands on maxPixels.
    if (limits.maxPixels > 0 && pixels * factor * factor > double(limits.maxPixels))
        factor = std::sqrt(double(limits.maxPixels) / pixels);
    if (factor >= 1.0)
        return size;
    // Rounded down, so that the result is within the limits, never a pixel over.
    return QSize(qMax(1, int(size.width() * factor)), qMax(1, int(size.height() * factor)));
}

FittedPicture PictureFitNeeded(const QByteArray &bytes, const PictureLimits &limits)
{
    FittedPicture fitted;
    fitted.fromBytes = bytes.size();
    QByteArray source = bytes;
    QBuffer buffer(&source);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The header is read without decoding; an empty format means no image plugin recognised the
    // bytes.
    fitted.fromFormat = reader.format();
    fitted.fromSize = reader.size();
    if (fitted.fromFormat.isEmpty() || !fitted.fromSize.isValid()) {
        fitted.result = FittedPicture::Result::Undecodable;
        fitted.error = reader.errorString();
        return fitted;
    }
    const bool overBytes = limits.maxBytes > 0 && fitted.fromBytes > limits.maxBytes;
    const QSize within = SizeWithinLimits(fitted.fromSize, limits);
    fitted.toSize = within;
    // Only when nothing is over and the format is taken does the result stay Unchanged, the
    // default, with toBytes copied and bytes left empty.
    if (!overBytes && within == fitted.fromSize && limits.takesFormat(fitted.fromFormat)) {
        fitted.toFormat = fitted.fromFormat;
        fitted.toBytes = fitted.fromBytes;
        return fitted;
    }
    fitted.result = FittedPicture::Result::Changed;
    fitted.toFormat = outputFormat(fitted.fromFormat, overBytes, limits);
    return fitted;
}

FittedPicture FitPicture(const QByteArray &bytes, const PictureLimits &limits)
{
    FittedPicture fitted = PictureFitNeeded(bytes, limits);
    if (fitted.result != FittedPicture::Result::Changed)
        return fitted;
    QByteArray source = bytes; // QBuffer needs a non-const array; the copy shares the data
    QBuffer buffer(&source);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (fitted.toSize != fitted.fromSize)
        reader.setScaledSize(fitted.toSize); // the JPEG reader decodes straight into the smaller size
    QImage image = reader.read();
    if (image.isNull()) {
        fitted.result = FittedPicture::Result::Undecodable;
        fitted.error = reader.errorString();
        return fitted;
    }
    if (fitted.toFormat == kJpeg)
        image = opaque(image);

    auto fits = [&](const QByteArray &encoded) {
        return !encoded.isEmpty() && (limits.maxBytes <= 0 || encoded.size() <= limits.maxBytes);
    };
    QByteArray encoded;
    if (fitted.toFormat != kJpeg) {
        encoded = encode(image, fitted.toFormat, -1);
    } else {
        // Qualities are tried best first and the loop stops at the first that fits. If none does,
        // quality ends at 60 and the 60 encoding is the one the scaling loop starts from.
        for (const int quality : kQualities) {
            encoded = encode(image, kJpeg, quality);
            fitted.quality = quality;
            if (fits(encoded))
                break;
        }
        // Smaller and smaller, by the ratio the bytes are over, until it fits.
        while (!fits(encoded) && !encoded.isEmpty()) {
            // Example: 6,291,456 bytes against a 3,145,728 limit gives sqrt(0.5) × 0.95 ≈ 0.672,
            // so 4000×3000 becomes 2687×2015. The cap at 0.9 makes each pass shrink by at least a
            // tenth even when only a few bytes are over.
            const double ratio = std::sqrt(double(limits.maxBytes) / double(encoded.size())) * 0.95;
            const QSize smaller = (QSizeF(image.size()) * qMin(ratio, 0.9)).toSize();
            // The guard runs before scaling, so this CannotFit carries no error text and no bytes.
            if (qMin(smaller.width(), smaller.height()) < kSmallestSide) {
                fitted.result = FittedPicture::Result::CannotFit;
                return fitted;
            }
            image = image.scaled(smaller, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            encoded = encode(image, kJpeg, kScaledQuality);
            fitted.quality = kScaledQuality;
        }
    }
    if (encoded.isEmpty()) {
        fitted.result = FittedPicture::Result::CannotFit;
        fitted.error = QCoreApplication::translate("Pictures", "无法写成 %1").arg(QString::fromLatin1(fitted.toFormat));
        return fitted;
    }
    fitted.result = FittedPicture::Result::Changed;
    fitted.bytes = encoded;
    // The size comes from the final image, since scaling passes may have shrunk it below the
    // header-based target.
    fitted.toSize = image.size();
    fitted.toBytes = encoded.size();
    return fitted;
}

QString FittedPictureText(const QString &name, const FittedPicture &fitted)
{
    switch (fitted.result) {
    case FittedPicture::Result::Unchanged:
        return QCoreApplication::translate("Pictures", "%1：无需调整").arg(name);
    case FittedPicture::Result::Undecodable:
        return QCoreApplication::translate("Pictures", "%1：无法解码，未调整（%2）").arg(name, fitted.error);
    case FittedPicture::Result::CannotFit:
        return QCoreApplication::translate("Pictures", "%1：缩小后仍超过大小上限，未调整").arg(name);
    case FittedPicture::Result::Changed:
        break;
    }
    // Format and pixel changes are listed only when they differ. The byte sizes are always listed,
    // as binary megabytes with one decimal.
    QStringList changes;
    if (fitted.fromFormat != fitted.toFormat)
        changes << QStringLiteral("%1 → %2").arg(QString::fromLatin1(fitted.fromFormat.toUpper()),
                                                 QString::fromLatin1(fitted.toFormat.toUpper()));
    if (fitted.fromSize != fitted.toSize)
        changes << QCoreApplication::translate("Pictures", "%1 → %2 像素").arg(sizeText(fitted.fromSize), sizeText(fitted.toSize));
    changes << QStringLiteral("%1 → %2").arg(megabytes(fitted.fromBytes), megabytes(fitted.toBytes));
    return QCoreApplication::translate("Pictures", "%1：%2").arg(name, changes.join(QCoreApplication::translate("Pictures", "，")));
}
