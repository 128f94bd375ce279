/*
 * Fits a list of picture files in place on a private thread pool, one batch at a time. Each worker
 * reads a file, runs FitPicture on its bytes and, when the picture changed, replaces the file
 * through QSaveFile. It then drops the bytes, so the report holds only sizes and formats. After
 * each batch the results are sorted into changed, failed and an unchanged count, which lines()
 * renders.
 */
#include "fit_pictures.h"

#include "base/progress_sink.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

namespace {

PictureFitReport::File fitFile(const QString &path, const PictureLimits &limits)
{
    PictureFitReport::File file{path, {}, {}};
    QFile in(path);
    // A file that cannot be opened is reported as Undecodable, with the open error as its reason.
    if (!in.open(QIODevice::ReadOnly)) {
        file.fitted.result = FittedPicture::Result::Undecodable;
        file.fitted.error = in.errorString();
        return file;
    }
    file.fitted = FitPicture(in.readAll(), limits);
    in.close();
    if (file.fitted.result != FittedPicture::Result::Changed)
        return file;
    QSaveFile out(path);
    // QSaveFile replaces the file only on commit, so a failed write leaves the original in place
    // and a Changed result with writeError ends up in failed.
    if (!out.open(QIODevice::WriteOnly) || out.write(file.fitted.bytes) != file.fitted.bytes.size() || !out.commit())
        file.writeError = out.errorString();
    file.fitted.bytes.clear();
    return file;
}

} // namespace

QStringList PictureFitReport::lines() const
{
    QStringList text;
    for (const File &file : changed)
        text << FittedPictureText(QFileInfo(file.path).fileName(), file.fitted);
    for (const File &file : failed)
        text << (file.writeError.isEmpty()
                     ? FittedPictureText(QFileInfo(file.path).fileName(), file.fitted)
                     : QCoreApplication::translate("Pictures", "%1：调整后无法写入（%2）")
                           .arg(QFileInfo(file.path).fileName(), file.writeError));
    return text;
}

PictureFitReport FitPictureFiles(const QStringList &paths, const PictureLimits &limits, ProgressSink *progress)
{
    // Decoding and encoding is computing: one picture per core. Batches between them let a
    // cancel and the progress through.
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    // Four paths per thread per batch: with 8 threads, 32 files are fitted between cancel checks
    // and progress updates.
    const int batchSize = pool.maxThreadCount() * 4;
    PictureFitReport report;
    for (int begin = 0; begin < paths.size(); begin += batchSize) {
        if (progress) {
            if (progress->isCancelled())
                break;
            progress->setProgress(begin, paths.size());
        }
        const QStringList batch = paths.mid(begin, batchSize);
        const QList<PictureFitReport::File> files = QtConcurrent::blockingMapped<QList<PictureFitReport::File>>(
            &pool, batch, [&limits](const QString &path) { return fitFile(path, limits); });
        for (const PictureFitReport::File &file : files) {
            if (file.fitted.result == FittedPicture::Result::Unchanged)
                ++report.unchanged;
            else if (file.fitted.result == FittedPicture::Result::Changed && file.writeError.isEmpty())
                report.changed << file;
            else
                report.failed << file;
        }
    }
    if (progress)
        progress->setProgress(paths.size(), paths.size());
    return report;
}
