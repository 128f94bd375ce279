// The picture strip beside the description pane: which pictures an item shows, and the model
// that reads their thumbnails off the GUI thread.
#include "base/picture_source.h"
#include "app/item_panes/picture_strip_model.h"
#include "testing/test_support.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// Encodes a solid-colour image of the given size as PNG bytes in memory, with no file on disk.
QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Pictures held in memory; counts every read and remembers the threads they ran on.
class MemoryPictures : public PictureSource
{
public:
    // Maps a name to its bytes; a name not in the map reads as an empty QByteArray.
    QHash<QString, QByteArray> files;

    QByteArray read(const QString &name) const override
    {
        // read runs on loader threads while the test thread calls reads() and readOnThread(), so
        // all three use this lock.
        QMutexLocker lock(&m_mutex);
        m_reads[name] += 1;
        m_threads.insert(QThread::currentThread());
        return files.value(name);
    }
    int reads(const QString &name) const
    {
        QMutexLocker lock(&m_mutex);
        return m_reads.value(name);
    }
    bool readOnThread(QThread *thread) const
    {
        QMutexLocker lock(&m_mutex);
        return m_threads.contains(thread);
    }

private:
    // Marked mutable because read() is const yet must count and record.
    mutable QMutex m_mutex;
    mutable QHash<QString, int> m_reads;
    mutable QSet<QThread *> m_threads;
};

int stateOf(const PictureStripModel &model, int row)
{
    return model.index(row).data(PictureStripModel::StateRole).toInt();
}

// true once no row is still Loading; an empty model counts as settled.
bool allSettled(const PictureStripModel &model)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (stateOf(model, row) == PictureStripModel::Loading)
            return false;
    }
    return true;
}

} // namespace

class TstPictureStrip : public QObject
{
    Q_OBJECT

private slots:
    void itemPictureNames_data();
    void itemPictureNames();
    void thumbnailsLoadOffTheGuiThread();
    void missingAndBrokenPicturesShowTheirName();
    void cachedPicturesAreNotReadAgain();
    void folderSourceReadsThePictureStore();
};

void TstPictureStrip::itemPictureNames_data()
{
    QTest::addColumn<QStringList>("mainColumns");
    QTest::addColumn<QString>("pictureList");
    QTest::addColumn<QStringList>("expected");

    // Empty columns are dropped and " c3 " is trimmed to "c3".
    QTest::newRow("main columns in order, empty ones skipped")
        << QStringList{QStringLiteral("a1"), QString(), QStringLiteral(" c3 "), QString(), QString()} << QString()
        << QStringList{QStringLiteral("a1"), QStringLiteral("c3")};
    // a1 and c3 in the list repeat the main columns and are skipped; s1 and s2 follow in list
    // order.
    QTest::newRow("sku pictures after the main ones")
        << QStringList{QStringLiteral("a1"), QStringLiteral("c3")}
        << QStringLiteral("a1:0:0:|;s1:1:0:|;c3:0:1:|;s2:2:3:|;")
        << QStringList{QStringLiteral("a1"), QStringLiteral("c3"), QStringLiteral("s1"), QStringLiteral("s2")};
    // a1 and b2 come ahead of s1 even though s1 is listed first.
    QTest::newRow("pictures not imported: main kind of the list first")
        << QStringList{QString(), QString()} << QStringLiteral("s1:1:0:|;a1:0:0:|;b2:0:1:|;")
        << QStringList{QStringLiteral("a1"), QStringLiteral("b2"), QStringLiteral("s1")};
    QTest::newRow("repeats shown once")
        << QStringList{QStringLiteral("a"), QStringLiteral("a")} << QStringLiteral("a:1:0:|;a:0:1:|;")
        << QStringList{QStringLiteral("a")};
    // Text with no entries, together with no main columns, gives an empty list.
    QTest::newRow("nothing") << QStringList() << QStringLiteral("garbage without entries") << QStringList();
}

void TstPictureStrip::itemPictureNames()
{
    QFETCH(QStringList, mainColumns);
    QFETCH(QString, pictureList);
    QFETCH(QStringList, expected);
    QCOMPARE(PictureStripModel::ItemPictureNames(mainColumns, pictureList), expected);
}

void TstPictureStrip::thumbnailsLoadOffTheGuiThread()
{
    auto source = std::make_shared<MemoryPictures>();
    source->files.insert(QStringLiteral("wide"), pngOf(QSize(800, 400), Qt::red));
    source->files.insert(QStringLiteral("small"), pngOf(QSize(20, 30), Qt::blue));
    PictureStripModel model(source);
    // Names are set at once and loading starts in the background.
    model.setNames({QStringLiteral("wide"), QStringLiteral("small")});

    QCOMPARE(model.rowCount(), 2);
    // The display text is the name, available before the picture loads.
    QCOMPARE(model.index(0).data().toString(), QStringLiteral("wide"));
    QTRY_VERIFY(allSettled(model));
    // Every read ran on a thread other than the test's, which is the GUI thread here.
    QVERIFY(!source->readOnThread(QThread::currentThread()));

    const QPixmap wide = model.index(0).data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(stateOf(model, 0), int(PictureStripModel::Loaded));
    // 800×400 is scaled to fit ThumbnailSide keeping its 2:1 shape, giving ThumbnailSide by
    // ThumbnailSide/2.
    QCOMPARE(wide.size(), QSize(PictureStripModel::ThumbnailSide, PictureStripModel::ThumbnailSide / 2));
    QCOMPARE(wide.toImage().pixelColor(10, 10), QColor(Qt::red));
    // A small picture is not blown up.
    QCOMPARE(model.index(1).data(Qt::DecorationRole).value<QPixmap>().size(), QSize(20, 30));
}

void TstPictureStrip::missingAndBrokenPicturesShowTheirName()
{
    auto source = std::make_shared<MemoryPictures>();
    // "gone" is absent and reads empty, while "broken" has bytes that do not decode; both must end
    // as Missing.
    source->files.insert(QStringLiteral("broken"), QByteArray("not an image at all"));
    PictureStripModel model(source);
    QSignalSpy ready(&model, &PictureStripModel::pictureReady);
    model.setNames({QStringLiteral("gone"), QStringLiteral("broken")});
    // One pictureReady per row, whether the picture loaded or not.
    QTRY_COMPARE(ready.count(), 2);

    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = model.index(row);
        QCOMPARE(stateOf(model, row), int(PictureStripModel::Missing));
        const QPixmap placeholder = index.data(Qt::DecorationRole).value<QPixmap>();
        // A missing picture shows a square placeholder.
        QCOMPARE(placeholder.size(), QSize(PictureStripModel::ThumbnailSide, PictureStripModel::ThumbnailSide));
        // The tooltip carries the name so a missing picture can still be identified.
        QVERIFY(index.data(Qt::ToolTipRole).toString().contains(index.data().toString()));
    }
}

void TstPictureStrip::cachedPicturesAreNotReadAgain()
{
    auto source = std::make_shared<MemoryPictures>();
    source->files.insert(QStringLiteral("a"), pngOf(QSize(50, 50), Qt::green));
    source->files.insert(QStringLiteral("b"), pngOf(QSize(50, 50), Qt::green));
    PictureStripModel model(source);
    model.setNames({QStringLiteral("a"), QStringLiteral("b")});
    QTRY_VERIFY(allSettled(model));
    // a drops out of the list here, yet it must stay cached.
    model.setNames({QStringLiteral("b")});
    model.setNames({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")});
    QCOMPARE(stateOf(model, 0), int(PictureStripModel::Loaded)); // at once, from the cache
    // Waits for any pending loads so the read counts are final.
    model.waitForLoads();
    // After three name lists, each picture was read only once.
    QCOMPARE(source->reads(QStringLiteral("a")), 1);
    QCOMPARE(source->reads(QStringLiteral("b")), 1);

    // Another catalog's pictures are read afresh.
    auto other = std::make_shared<MemoryPictures>();
    // The new source holds no files, so a is read from it and ends Missing.
    model.setSource(other);
    QTRY_VERIFY(allSettled(model));
    QCOMPARE(stateOf(model, 0), int(PictureStripModel::Missing));
    QCOMPARE(other->reads(QStringLiteral("a")), 1);
}

void TstPictureStrip::folderSourceReadsThePictureStore()
{
    TempHome home;
    // PNG bytes saved under a .jpg name: only the bytes are compared, never decoded.
    const QByteArray jpg = pngOf(QSize(4, 4), Qt::black);
    QVERIFY(TestFiles::write(home.home().imagesDir() + QStringLiteral("/p1.jpg"), jpg));
    QVERIFY(TestFiles::write(home.home().imagesDir() + QStringLiteral("/x.png"), "png"));
    // A file outside the images folder that a "../" name must not reach.
    QVERIFY(TestFiles::write(home.path(QStringLiteral("secret.jpg")), "outside"));
    const FolderPictureSource source(home.home().imagesDir());
    QCOMPARE(source.read(QStringLiteral("p1")), jpg);           // a Taobao name gets .jpg
    QCOMPARE(source.read(QStringLiteral("x.png")), QByteArray("png")); // a Paipai name keeps its own
    QCOMPARE(source.read(QStringLiteral("C:\\shop\\p1")), jpg); // only the last segment counts
    // The name tries to climb out of the images folder and yields nothing.
    QVERIFY(source.read(QStringLiteral("../secret")).isEmpty());
    QVERIFY(source.read(QStringLiteral("absent")).isEmpty());
    QVERIFY(source.read(QString()).isEmpty());
}

QTEST_MAIN(TstPictureStrip)
#include "tst_picture_strip.moc"
