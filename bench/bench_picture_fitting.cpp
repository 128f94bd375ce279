// Fits generated photos (24 by default, 4000 × 4000 JPEGs of about 6 MB) to Taobao's 3 MB,
// first one after another on one thread, then as an export does, several at once on every
// core. Prints seconds, pictures per second and the speed-up.
//   bench_picture_fitting [PICTURES]
#include "pictures/fit_pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <cstdlib>

namespace {

QByteArray photo(int seed)
{
    QImage image(4000, 4000, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int base = (x * 255 / image.width() + y * 255 / image.height()) / 2;
            const int noise = int(random.bounded(40)) - 20;
            line[x] = qRgb(qBound(0, base + noise, 255), qBound(0, base + 40 + noise, 255), qBound(0, base - 40 + noise, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.write(image);
    return bytes;
}

bool writeAll(const QString &folder, const QByteArray &bytes, int count, QStringList &paths)
{
    paths.clear();
    for (int n = 0; n < count; ++n) {
        const QString path = QStringLiteral("%1/p%2.tbi").arg(folder).arg(n);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        paths << path;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int count = 24;
    if (argc > 1 && std::atoi(argv[1]) > 0)
        count = std::atoi(argv[1]);
    QTemporaryDir folder;
    const QByteArray bytes = photo(1);
    QStringList paths;
    if (!folder.isValid() || !writeAll(folder.path(), bytes, count, paths)) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    std::printf("%d pictures of %.1f MB (4000 × 4000 JPEG) fitted to 3 MB, %d cores\n", count,
                bytes.size() / 1048576.0, QThread::idealThreadCount());

    // CPU seconds beside the wall clock: on a machine shared with other work the wall clock
    // alone does not tell whether both cores were used.
    auto cpuSeconds = [] { return double(std::clock()) / CLOCKS_PER_SEC; };
    double cpu = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    qint64 after = 0;
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        after += FitPicture(file.readAll(), PictureLimits::taobao()).toBytes;
    }
    const double serial = timer.nsecsElapsed() / 1e9;
    std::printf("  one at a time    %.2f s (%.2f pictures/s, CPU %.2f s), %.1f MB each after\n", serial,
                count / serial, cpuSeconds() - cpu, after / 1048576.0 / count);

    if (!writeAll(folder.path(), bytes, count, paths))
        return 1;
    cpu = cpuSeconds();
    timer.restart();
    const PictureFitReport report = FitPictureFiles(paths, PictureLimits::taobao());
    const double parallel = timer.nsecsElapsed() / 1e9;
    std::printf("  several at once  %.2f s (%.2f pictures/s, CPU %.2f s), %d changed, %d failed: %.2f× faster\n",
                parallel, count / parallel, cpuSeconds() - cpu, int(report.changed.size()), int(report.failed.size()),
                serial / parallel);
    return 0;
}
