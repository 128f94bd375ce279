/*
 * Fits the picture copies an export wrote to the limits of its format's marketplace and records
 * the outcome in the export's shortfall. ExportPictureLimits picks the limits, and
 * FitExportedPictures filters the paths, hands them to FitPictureFiles and sorts the report into
 * fitted and unfitted lines.
 */
#include "exported_picture_fitting.h"

#include "category_export.h"
#include "export_layouts.h"

#include "base/progress_sink.h"
#include "pictures/fit_pictures.h"

#include <QCoreApplication>
#include <QFileInfo>

PictureLimits ExportPictureLimits(FormatCode formatCode)
{
    switch (formatCode) {
    case FormatTaobao4:
    case FormatTaobao5: return PictureLimits::taobao();
    case FormatPaipai: return PictureLimits::paipai();
    case FormatShopify: return PictureLimits::shopify();
    case FormatWooCommerce: return PictureLimits::wooCommerce();
    default: return {};
    }
}

void FitExportedPictures(const QStringList &paths, FormatCode formatCode, ProgressSink *progress, ExportShortfall &shortfall)
{
    const PictureLimits limits = ExportPictureLimits(formatCode);
    if (limits.isEmpty())
        return;
    QStringList files;
    // Paths are de-duplicated and kept only when a regular file stands there, so listed pictures
    // that were never written are skipped.
    for (const QString &path : paths)
        if (QFileInfo(path).isFile() && !files.contains(path))
            files << path;
    if (files.isEmpty())
        return;
    if (progress)
        progress->setLabel(QCoreApplication::translate("Export", "正在调整图片以符合目标平台要求……"));
    const PictureFitReport report = FitPictureFiles(files, limits, progress);
    for (const PictureFitReport::File &file : report.changed)
        shortfall.fittedPictures << FittedPictureText(QFileInfo(file.path).fileName(), file.fitted);
    const QStringList lines = report.lines();
    // The lines after the first report.changed.size() entries are taken as the pictures that could
    // not be fitted. This relies on lines() listing the changed files first.
    shortfall.unfittedPictures << lines.mid(report.changed.size());
}
