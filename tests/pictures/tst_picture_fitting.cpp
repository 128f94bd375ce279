/*
 * Tests picture fitting. FitPicture takes encoded bytes and a PictureLimits, either one of the
 * taobao, shopify and paipai presets or a hand-set side and pixel count. It returns a
 * FittedPicture saying whether the picture was changed, left unchanged or could not be decoded,
 * with new bytes only when changed. FitPictureFiles applies it to files in place and gathers a
 * report. The category export applies it to its picture copies when the job asks, and the
 * command-line tool does so with --fit-pictures. Every picture is built in memory, with a fixed
 * random seed where noise is used.
 */
#include "export/export_fixture.h"
#include "testing/test_store.h"

#include "export/category_export.h"
#include "export/exported_picture_fitting.h"
#include "pictures/fit_pictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Source literals are UTF-8, so non-ASCII file names come through intact.
QString u(const char *text) { return QString::fromUtf8(text); }

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A quality of -1 leaves the writer's default.
    writer.setQuality(quality);
    // An empty array means the writer failed.
    return writer.write(image) ? bytes : QByteArray();
}

// A photo-like picture that JPEG cannot squeeze much: a gradient under noise of the given strength.
QImage noisyPicture(int width, int height, int noise)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same picture, and so the same encoded sizes, on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // x and y each contribute 0 to about 254, and halving their sum gives a gradient from
            // 0 to about 254 along the diagonal.
            const int base = (x * 255 / width + y * 255 / height) / 2;
            // bounded(noise) yields 0 to noise-1. Subtracting noise/2 centres the noise on base,
            // and qBound keeps each channel within 0..255.
            auto channel = [&](int shift) { return qBound(0, base + shift + int(random.bounded(noise)) - noise / 2, 255); };
            line[x] = qRgb(channel(0), channel(40), channel(-40));
        }
    }
    return image;
}

struct Decoded
{
    QByteArray format;
    QSize size;
    bool ok = false;
};

Decoded decode(const QByteArray &bytes)
{
    // QBuffer needs a non-const array, hence the copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    Decoded d;
    // The format is taken from the bytes before read; d.ok and d.size then come from the decoded
    // image.
    d.format = reader.format();
    const QImage image = reader.read();
    d.ok = !image.isNull();
    d.size = image.size();
    return d;
}

QByteArray pngWithAlpha(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // Alpha 128 makes every pixel half transparent, so any fit that flattens it must choose a
    // background.
    image.fill(qRgba(200, 30, 30, 128));
    return encoded(image, "png");
}

constexpr qint64 kMegabyte = 1024 * 1024;

} // namespace

class TestPictureFitting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void largeJpegForTaobao();
    void formatsTaobaoRefuses_data();
    void formatsTaobaoRefuses();
    void pixelLimits_data();
    void pixelLimits();
    void shopifyScalesAndFittingPicturesStay();
    void undecodable_data();
    void undecodable();
    void filesInPlaceWithReport();
    void exportFitsCopiesAndKeepsOriginals();
    void commandLineFitsWhenAsked();
};

void TestPictureFitting::largeJpegForTaobao()
{
    // A 4000 × 4000 photo of about 6 MB.
    QByteArray big;
    // JPEG size depends on the encoder, so stronger noise is tried until the bytes reach 6 MB.
    for (const int noise : {24, 40, 64, 96}) {
        big = encoded(noisyPicture(4000, 4000, noise), "jpeg", 92);
        if (big.size() >= 6 * kMegabyte)
            break;
    }
    // The size is printed if no noise level was enough.
    QVERIFY2(big.size() >= 6 * kMegabyte, qPrintable(QString::number(big.size())));
    const FittedPicture fitted = FitPicture(big, PictureLimits::taobao());
    QCOMPARE(fitted.result, FittedPicture::Result::Changed);
    // The taobao preset must bring the picture to 3 MB or less.
    QVERIFY2(fitted.bytes.size() <= 3 * kMegabyte, qPrintable(QString::number(fitted.bytes.size())));
    // toBytes reports the new byte count, and toSize the pixel size the decoder must find.
    QCOMPARE(fitted.toBytes, qint64(fitted.bytes.size()));
    const Decoded d = decode(fitted.bytes);
    QVERIFY(d.ok);
    QCOMPARE(d.format, QByteArray("jpeg"));
    QCOMPARE(d.size, fitted.toSize);
    const QString line = FittedPictureText(u("big.jpg"), fitted);
    QVERIFY(line.contains(u("big.jpg")));
    // Prints the report line and the chosen quality for the reader of the test log.
    qInfo().noquote() << line << "quality" << fitted.quality;
}

void TestPictureFitting::formatsTaobaoRefuses_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png with transparency") << QByteArray("png");
    QTest::newRow("bmp") << QByteArray("bmp");
    QTest::newRow("webp") << QByteArray("webp");
}

void TestPictureFitting::formatsTaobaoRefuses()
{
    QFETCH(QByteArray, format);
    // Qt's image writers differ between installations, so a format that cannot be written here is
    // skipped.
    if (!QImageWriter::supportedImageFormats().contains(format))
        QSKIP("Qt's image plugins here cannot write this format (qt6-image-formats-plugins for WEBP)");
    const QByteArray bytes = format == "png" ? pngWithAlpha(300, 200)
                                             : encoded(noisyPicture(300, 200, 20), format.constData());
    const FittedPicture fitted = FitPicture(bytes, PictureLimits::taobao());
    QCOMPARE(fitted.result, FittedPicture::Result::Changed);
    QCOMPARE(fitted.fromFormat, format);
    QCOMPARE(fitted.toFormat, QByteArray("jpeg"));
    const Decoded d = decode(fitted.bytes);
    QVERIFY(d.ok);
    QCOMPARE(d.format, QByteArray("jpeg"));
    // Only the format changes, since 300 × 200 is within the limits.
    QCOMPARE(d.size, QSize(300, 200));
    if (format == "png") { // transparency turns white-ish, not black
        QImage image;
        QVERIFY(image.loadFromData(fitted.bytes));
        // Over white, green 30 at alpha 128 becomes about 30 × 128/255 + 255 × 127/255 ≈ 142. Over
        // black it would be about 15, so a value above 100 shows a light background.
        QVERIFY(qGreen(image.pixel(150, 100)) > 100);
    }
}

void TestPictureFitting::pixelLimits_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maxSide");
    QTest::addColumn<qint64>("maxPixels");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("within") << QSize(4472, 4472) << 4472 << qint64(20'000'000) << QSize(4472, 4472);
    // 4472 / 8944 = 0.5 halves both sides, giving 4472 × 500.
    QTest::newRow("too wide") << QSize(8944, 1000) << 4472 << qint64(20'000'000) << QSize(4472, 500);
    // 4472 / 5000 = 0.8944, and 1000 × 0.8944 = 894.4 becomes 894.
    QTest::newRow("too tall") << QSize(1000, 5000) << 4472 << qint64(20'000'000) << QSize(894, 4472);
    // 16 million pixels against a limit of 4 million scales each side by the square root of 4/16,
    // which is 0.5. A maxSide of 0 sets no side limit.
    QTest::newRow("too many pixels") << QSize(4000, 4000) << 0 << qint64(4'000'000) << QSize(2000, 2000);
    // With both limits at 0, any size stays as it is.
    QTest::newRow("no limits") << QSize(9000, 9000) << 0 << qint64(0) << QSize(9000, 9000);
}

void TestPictureFitting::pixelLimits()
{
    QFETCH(QSize, size);
    QFETCH(int, maxSide);
    QFETCH(qint64, maxPixels);
    QFETCH(QSize, expected);
    PictureLimits limits;
    limits.maxSide = maxSide;
    limits.maxPixels = maxPixels;
    QCOMPARE(SizeWithinLimits(size, limits), expected);
}

// Shopify takes PNG: a PNG over its side limit is scaled and stays PNG. A picture that fits is
// left as it is, whatever the target.
void TestPictureFitting::shopifyScalesAndFittingPicturesStay()
{
    const QByteArray wide = pngWithAlpha(5000, 100);
    const FittedPicture scaled = FitPicture(wide, PictureLimits::shopify());
    QCOMPARE(scaled.result, FittedPicture::Result::Changed);
    const Decoded d = decode(scaled.bytes);
    QCOMPARE(d.format, QByteArray("png"));
    // 100 × 4472 / 5000 = 89.44, so the height becomes 89, and the picture stays PNG.
    QCOMPARE(d.size, QSize(4472, 89));

    const QByteArray small = encoded(noisyPicture(64, 64, 10), "jpeg", 80);
    for (const PictureLimits &limits : {PictureLimits::taobao(), PictureLimits::shopify(), PictureLimits::paipai()}) {
        const FittedPicture fitted = FitPicture(small, limits);
        QCOMPARE(fitted.result, FittedPicture::Result::Unchanged);
        // An unchanged result carries no bytes, so the caller keeps the original.
        QVERIFY(fitted.bytes.isEmpty());
    }
}

void TestPictureFitting::undecodable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not a picture") << QByteArray("this is a description, not a picture");
    QTest::newRow("empty") << QByteArray();
    // A truncated PNG must be undecodable too, not only text that is no picture at all.
    QTest::newRow("png cut short") << pngWithAlpha(400, 400).left(60);
}

void TestPictureFitting::undecodable()
{
    QFETCH(QByteArray, bytes);
    const FittedPicture fitted = FitPicture(bytes, PictureLimits::taobao());
    QCOMPARE(fitted.result, FittedPicture::Result::Undecodable);
    QVERIFY(fitted.bytes.isEmpty());
    // The report line names the file, also when the name is not ASCII.
    QVERIFY(FittedPictureText(u("坏图.jpg"), fitted).contains(u("坏图.jpg")));
}

void TestPictureFitting::filesInPlaceWithReport()
{
    TempHome home;
    // The .tbi names say nothing of the format, so FitPictureFiles must go by content.
    const QString png = home.path(u("p/a.tbi"));
    const QString jpeg = home.path(u("p/b.tbi"));
    const QString bad = home.path(u("p/坏图.tbi"));
    const QByteArray smallJpeg = encoded(noisyPicture(50, 50, 10), "jpeg", 80);
    QVERIFY(TestFiles::write(png, pngWithAlpha(120, 80)));
    QVERIFY(TestFiles::write(jpeg, smallJpeg));
    QVERIFY(TestFiles::write(bad, "garbage"));
    const PictureFitReport report = FitPictureFiles({png, jpeg, bad}, PictureLimits::taobao());
    // The small JPEG already fits, the PNG is changed and the garbage file fails.
    QCOMPARE(report.unchanged, 1);
    QCOMPARE(report.changed.size(), 1);
    QCOMPARE(report.changed[0].path, png);
    QCOMPARE(report.failed.size(), 1);
    QCOMPARE(report.failed[0].path, bad);
    // The PNG file is rewritten in place as JPEG, while the other two keep their bytes.
    QCOMPARE(decode(TestFiles::read(png)).format, QByteArray("jpeg"));
    QCOMPARE(TestFiles::read(jpeg), smallJpeg);
    QCOMPARE(TestFiles::read(bad), QByteArray("garbage"));
    const QStringList lines = report.lines();
    // One line each for the changed and the failed file; the unchanged file gets none, and each
    // line starts with the file name without its directory.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(u("a.tbi")));
    QVERIFY(lines[0].contains(u("PNG → JPEG")));
    QVERIFY(lines[1].startsWith(u("坏图.tbi")));
}

// The export fits its copies; the picture store keeps the originals; the report names both
// the fitted picture and the one that does not decode.
void TestPictureFitting::exportFitsCopiesAndKeepsOriginals()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    const QString store = f.home().imagesDir();
    const QByteArray png = pngWithAlpha(200, 100);
    // The stored a.jpg holds PNG bytes, so the format of the copy shows whether it was fitted.
    QVERIFY(TestFiles::write(store + u("/a.jpg"), png));
    QVERIFY(TestFiles::write(store + u("/bad.jpg"), "not a picture"));
    // The 新图片 value lists the two store pictures, a and bad.
    f.insert(u("BabyData"), {{u("宝贝名称"), u("n")}, {u("新图片"), u("a:1:0:|;bad:1:1:|;")}, {u("cID"), cat}});
    // Both runs write to the same paths, and the second overwrites the first.
    for (const bool fit : {false, true}) {
        CategoryFileJob job;
        job.csvPath = f.path(u("out/t.csv"));
        job.format = FormatTaobao5;
        job.cID = cat;
        job.exportPictures = true;
        job.fitPictures = fit;
        job.pictureDir = f.path(u("out/t"));
        job.media = std::make_shared<FolderMediaStore>(f.home().descDir(), store);
        QString error;
        ExportShortfall shortfall;
        QCOMPARE(WriteCategoryFile(f.dm(), job, nullptr, error, &shortfall), WriteStatus::Written);
        QCOMPARE(decode(TestFiles::read(f.path(u("out/t/a.tbi")))).format, fit ? QByteArray("jpeg") : QByteArray("png"));
        // The store's original keeps its bytes in both runs.
        QCOMPARE(TestFiles::read(store + u("/a.jpg")), png);
        QCOMPARE(shortfall.fittedPictures.size(), fit ? 1 : 0);
        // Without fitting, the undecodable picture is not reported either.
        QCOMPARE(shortfall.unfittedPictures.size(), fit ? 1 : 0);
        if (fit) {
            QVERIFY(shortfall.fittedPictures[0].startsWith(u("a.tbi")));
            QVERIFY(shortfall.unfittedPictures[0].startsWith(u("bad.tbi")));
            QVERIFY(ExportShortfallText(shortfall).contains(u("bad.tbi")));
        }
    }
}

// rowshift-cli export fits the pictures with --fit-pictures only, and names what it changed.
void TestPictureFitting::commandLineFitsWhenAsked()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    const QByteArray png = pngWithAlpha(200, 100);
    QVERIFY(TestMedia::put(f.dm(), f.home(), MediaKind::Picture, u("a.jpg"), png));
    f.insert(u("BabyData"), {{u("宝贝名称"), u("n")}, {u("新图片"), u("a:1:0:|;")}, {u("cID"), cat}});
    for (const bool fit : {false, true}) {
        QStringList args{QStringLiteral("--home"), f.home().root()};
        // A run against a server must hand the tool the database connection.
        if (TestEngine::serverRun())
            args << QStringLiteral("--db") << f.dm().connectionString();
        args << QStringLiteral("export") << QString::number(cat) << QStringLiteral("--to") << QStringLiteral("tb5")
             << QStringLiteral("-o") << f.path(u("out/t.csv")) << QStringLiteral("--pictures") << QStringLiteral("same")
             << QStringLiteral("--existing") << QStringLiteral("overwrite") << QStringLiteral("--no-check");
        if (fit)
            args << QStringLiteral("--fit-pictures");
        QProcess cli;
        cli.start(QStringLiteral(ROWSHIFT_CLI), args);
        // The tool gets two minutes at most.
        QVERIFY(cli.waitForFinished(120000));
        const QString errors = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0, qPrintable(errors));
        QCOMPARE(decode(TestFiles::read(f.path(u("out/t/a.tbi")))).format, fit ? QByteArray("jpeg") : QByteArray("png"));
        // The tool names the changed picture on standard error only when asked to fit.
        QCOMPARE(errors.contains(u("a.tbi")), fit);
    }
    // The stored picture keeps its PNG bytes after both runs.
    QCOMPARE(TestMedia::read(f.dm(), f.home(), MediaKind::Picture, u("a.jpg")), png);
}

// A plain QCoreApplication, as rowshift-cli runs the fitting.
QTEST_GUILESS_MAIN(TestPictureFitting)
#include "tst_picture_fitting.moc"
