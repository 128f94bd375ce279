/*
 * Tests the picture-export helpers and how category exports copy pictures and description files.
 * The pure helpers are checked directly: deriving a folder from a CSV path, choosing the picture
 * folder for each PictureFolderMode, copying a list of picture names between a store and an output
 * folder in either direction, refusing names that would leave the folder, and replacing single
 * files. WriteCategoryFile is then run on ExportFixture data for the Taobao and Paipai layouts,
 * checking which files reach the picture folder and what the CSV fields hold. ExportSingleCategory
 * is run once per folder mode. filesUnder and fieldOf read the results back from disk.
 */
#include "export_fixture.h"
#include "testing/test_store.h"

#include "base/ansi_text.h"
#include "export/category_export.h"
#include "export/export_layouts.h"
#include "export/picture_export.h"
#include "store/item_tables.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtTest>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// Returns paths relative to root, sorted so that comparisons do not depend on the order in which
// directories are iterated.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

QString fieldOf(const QString &csv, FormatCode format, const char *column)
{
    const QList<QStringList> records = recordsOf(readShopFile(csv));
    const QStringList columns = FormatSelectList(format);
    // Only the first record is read, and the column index comes from the layout's select list;
    // "<no record>" makes an empty file fail the comparison visibly.
    return records.isEmpty() ? QStringLiteral("<no record>") : records[0].value(columns.indexOf(u(column)));
}

} // namespace

class TestPictureExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void pathWithoutExtension_data();
    void pathWithoutExtension();
    void pictureFolderModes();
    void copyPictureListBothDirections();
    void unsafeNamesStayInside();
    void copyOneFileReplaces();
    void taobaoPicturesBecomeTbi();
    void paipaiPicturesAndDescription();
    void picturesFolderOfSingleExport_data();
    void picturesFolderOfSingleExport();
};

void TestPictureExport::pathWithoutExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("csv") << u("out/items.csv") << u("out/items");
    // Only the final suffix is dropped ("a.b.csv" becomes "a.b"), and a dot in a folder name is
    // left alone.
    QTest::newRow("two dots") << u("out/a.b.csv") << u("out/a.b");
    QTest::newRow("dot in a folder only") << u("out.d/items") << u("out.d/items");
    QTest::newRow("no dot") << u("out/items") << u("out/items");
}

void TestPictureExport::pathWithoutExtension()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    TempHome home;
    QCOMPARE(PathWithoutExtension(home.path(path)), home.path(folder));
    // PathWithoutExtension also creates the folder it returns.
    QVERIFY(QFileInfo(home.path(folder)).isDir());
}

void TestPictureExport::pictureFolderModes()
{
    TempHome home;
    const QString d = home.path(u("D"));
    QString result;
    PictureFolderFor(PictureFolderSameName, d, u("/given"), u("A.b"), true, result);
    QCOMPARE(result, d + u("/A.b"));
    QVERIFY(!QFileInfo::exists(result)); // keeping the name creates nothing
    // With the flag false the suffix is stripped ("A.csv" becomes "A") and the folder is created.
    PictureFolderFor(PictureFolderSameName, d, u("/given"), u("A.csv"), false, result);
    QCOMPARE(result, d + u("/A"));
    QVERIFY(QFileInfo(result).isDir());
    // Images mode ignores both the given folder and the name and uses d/images, while Given mode
    // returns the given path as it is.
    PictureFolderFor(PictureFolderImages, d, u("/given"), u("A"), true, result);
    QCOMPARE(result, d + u("/images"));
    PictureFolderFor(PictureFolderGiven, d, u("/given"), u("A"), true, result);
    QCOMPARE(result, u("/given"));
    // A trailing slash on the base does not produce a double separator, and the joined folder is
    // created.
    QCOMPARE(JoinAndCreateFolder(d + u("/"), u("sub")), d + u("/sub"));
    QVERIFY(QFileInfo(d + u("/sub")).isDir());
}

void TestPictureExport::copyPictureListBothDirections()
{
    TempHome home;
    const QString store = home.path(u("images"));
    QVERIFY(TestFiles::write(store + u("/a.jpg"), "A"));
    QVERIFY(TestFiles::write(store + u("/b.jpg"), "B"));
    const QString out = home.path(u("out/pics"));
    QVERIFY(TestFiles::write(out + u("/a.tbi"), "old"));
    QString last;
    // Names carry no extension: exporting "a" copies a.jpg to a.tbi and overwrites the old a.tbi,
    // "missing" is skipped, and the repeated "a" copies again. last ends as the path of the final
    // copy.
    CopyPictureList({u("a"), u("missing"), u("b"), u("a")}, store, out, PictureDirection::Export, last);
    QCOMPARE(filesUnder(out), (QStringList{u("a.tbi"), u("b.tbi")}));
    QCOMPARE(TestFiles::read(out + u("/a.tbi")), QByteArray("A"));
    QCOMPARE(last, out + u("/a.tbi"));

    const QString back = home.path(u("back"));
    // Import reverses the suffixes: b.tbi in out becomes b.jpg in back.
    CopyPictureList({u("b")}, out, back, PictureDirection::Import, last);
    QCOMPARE(TestFiles::read(back + u("/b.jpg")), QByteArray("B"));
    CopyPictureList({u("missing")}, out, back, PictureDirection::Import, last);
    // A name that cannot be copied leaves last empty.
    QCOMPARE(last, QString());
}

void TestPictureExport::unsafeNamesStayInside()
{
    TempHome home;
    const QString store = home.path(u("s/images"));
    QVERIFY(TestFiles::write(store + u("/ok.jpg"), "ok"));
    QVERIFY(TestFiles::write(home.path(u("s/up.jpg")), "outside the store"));
    QVERIFY(TestFiles::write(store + u("/sub/x.jpg"), "nested"));
    const QString out = home.path(u("t/out"));
    QString last;
    // Only "ok" is copied; "../up", "sub/x", "..", "c:x" and the empty name are all refused, so
    // nothing else appears under t and neither the file above the store nor the nested one is
    // reached.
    CopyPictureList({u("ok"), u("../up"), u("sub/x"), u(".."), u("c:x"), QString()}, store, out,
                    PictureDirection::Export, last);
    QCOMPARE(filesUnder(home.path(u("t"))), QStringList{u("out/ok.tbi")});
    // FileNamePart splits on both backslashes and slashes.
    QCOMPARE(FileNamePart(u("C:\\shop\\items\\{G}.htm")), u("{G}.htm"));
    QCOMPARE(FileNamePart(u("/home/u/desc/d.htm")), u("d.htm"));
    // A trailing ".." does not count as a plain file name.
    QVERIFY(!IsPlainFileName(FileNamePart(u("C:\\shop\\.."))));
}

void TestPictureExport::copyOneFileReplaces()
{
    TempHome home;
    QVERIFY(TestFiles::write(home.path(u("src.htm")), "new"));
    QVERIFY(TestFiles::write(home.path(u("dst/d.htm")), "old"));
    QString result;
    // An existing destination is overwritten, and result is set to the destination path.
    CopyOneFile(home.path(u("src.htm")), home.path(u("dst/d.htm")), result);
    QCOMPARE(result, home.path(u("dst/d.htm")));
    QCOMPARE(TestFiles::read(result), QByteArray("new"));
    // Missing parent folders of the destination are created.
    CopyOneFile(home.path(u("src.htm")), home.path(u("deep/er/d.htm")), result);
    QCOMPARE(TestFiles::read(home.path(u("deep/er/d.htm"))), QByteArray("new"));
    // A missing source leaves result empty.
    CopyOneFile(home.path(u("none.htm")), home.path(u("dst/d.htm")), result);
    QCOMPARE(result, QString());
    // copying a file onto itself keeps it
    CopyOneFile(home.path(u("src.htm")), home.path(u("src.htm")), result);
    QCOMPARE(TestFiles::read(home.path(u("src.htm"))), QByteArray("new"));
}

void TestPictureExport::taobaoPicturesBecomeTbi()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    const QString store = f.home().imagesDir();
    for (const char *name : {"a", "b", "x"})
        QVERIFY(TestFiles::write(store + u("/") + u(name) + u(".jpg"), QByteArray("pic ") + name));
    // c is missing from the store; x has a two-digit position and is no entry
    const QString list = u("a:1:0:|;b:2:0:2:|http://u;c:1:2:|;x:1:10:|;");
    f.insert(u("BabyData"), {{u("宝贝名称"), u("n")}, {u("新图片"), list}, {u("cID"), cat}});
    CategoryFileJob job;
    job.csvPath = f.path(u("out/t.csv"));
    job.format = FormatTaobao4;
    job.cID = cat;
    job.exportPictures = true;
    job.pictureDir = f.path(u("out/t"));
    job.media = std::make_shared<FolderMediaStore>(f.home().descDir(), store);
    // a .tbi left from an earlier export goes even though the store lacks c
    QVERIFY(TestFiles::write(f.path(u("out/t/c.tbi")), "stale"));
    QString error;
    // The stale c.tbi is removed even though c has no source, so the picture folder ends with just
    // a.tbi and b.tbi.
    QCOMPARE(WriteCategoryFile(f.dm(), job, nullptr, error), WriteStatus::Written);
    QCOMPARE(filesUnder(f.path(u("out/t"))), (QStringList{u("a.tbi"), u("b.tbi")}));
    QCOMPARE(TestFiles::read(f.path(u("out/t/b.tbi"))), QByteArray("pic b"));
    // The picture list is written to the 新图片 column unchanged.
    QCOMPARE(fieldOf(job.csvPath, FormatTaobao4, "新图片"), u("\"") + list + u("\""));
}

void TestPictureExport::paipaiPicturesAndDescription()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("P"));
    const QString store = f.home().imagesDir();
    QVERIFY(TestFiles::write(store + u("/p1.jpg"), "p1"));
    QVERIFY(TestFiles::write(store + u("/x.png"), "stored as png"));
    QDir().mkpath(f.home().descDir());
    const QString desc = f.home().descDir() + u("/{G}.htm");
    QVERIFY(AnsiText::writeFile(desc, u("<i>d</i>")));
    // p3 is absent from the store, x exists only as x.png, and the description is stored as a full
    // path.
    f.insert(u("PPData"), {{u("商品名称"), u("q")}, {u("图片"), u("p1")}, {u("图片3"), u("p3")}, {u("图片4"), u("x")},
                           {u("商品详情"), desc}, {u("cID"), cat}});
    CategoryFileJob job;
    job.csvPath = f.path(u("out/p.csv"));
    job.format = FormatPaipai;
    job.cID = cat;
    job.exportPictures = true;
    job.pictureDir = f.path(u("out/p"));
    job.media = std::make_shared<FolderMediaStore>(f.home().descDir(), store);
    QString error;
    QCOMPARE(WriteCategoryFile(f.dm(), job, nullptr, error), WriteStatus::Written);
    QCOMPARE(fieldOf(job.csvPath, FormatPaipai, "图片"), u("\"p1.jpg\""));
    QCOMPARE(fieldOf(job.csvPath, FormatPaipai, "图片2"), u("\"\""));
    QCOMPARE(fieldOf(job.csvPath, FormatPaipai, "图片3"), u("\"p3.jpg\"")); // missing: named all the same
    // The field names x.jpg although the store holds x.png, and the folder listing below shows
    // x.png is not copied.
    QCOMPARE(fieldOf(job.csvPath, FormatPaipai, "图片4"), u("\"x.jpg\""));
    // The description reference is reduced to its file name, and the file itself is copied beside
    // p1.jpg.
    QCOMPARE(fieldOf(job.csvPath, FormatPaipai, "商品详情"), u("\"{G}.htm\""));
    QCOMPARE(filesUnder(f.path(u("out/p"))), (QStringList{u("p1.jpg"), u("{G}.htm")}));
}

void TestPictureExport::picturesFolderOfSingleExport_data()
{
    QTest::addColumn<PictureFolderMode>("mode");
    QTest::addColumn<QString>("folder");
    // Expected folders are relative to the fixture; same-name mode derives out/shop from
    // out/shop.csv.
    QTest::newRow("named like the CSV") << PictureFolderSameName << u("out/shop");
    QTest::newRow("images") << PictureFolderImages << u("out/images");
    QTest::newRow("given") << PictureFolderGiven << u("given");
}

void TestPictureExport::picturesFolderOfSingleExport()
{
    QFETCH(PictureFolderMode, mode);
    QFETCH(QString, folder);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const qint64 cat = f.addCategory(u("A"));
    // The picture goes into the catalog's own media store, so ExportSingleCategory must find it
    // through the home.
    QVERIFY(TestMedia::put(f.dm(), f.home(), MediaKind::Picture, u("a.jpg"), "a")); // the catalog's own store
    f.insert(u("BabyData"), {{u("宝贝名称"), u("n")}, {u("新图片"), u("a:0:0:|;")}, {u("cID"), cat}});
    ExportOptions options;
    options.format = FormatTaobao4;
    options.cID = cat;
    options.file = f.path(u("out/shop.csv"));
    options.exportPictures = true;
    options.pictureMode = mode;
    // The given folder is set in every row, but only PictureFolderGiven places the picture there.
    options.givenPictureDir = f.path(u("given"));
    const ExportResult result = ExportSingleCategory(f.dm(), f.home(), options, nullptr, nullptr);
    QCOMPARE(result.status, ExportResult::Succeeded);
    // The picture must appear as a.tbi in the folder the mode chose, with its original content.
    QCOMPARE(TestFiles::read(f.path(folder + u("/a.tbi"))), QByteArray("a"));
}

QTEST_GUILESS_MAIN(TestPictureExport)
#include "tst_picture_export.moc"
