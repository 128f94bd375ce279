/*
 * Tests that a catalog home still finds its item descriptions after the home is copied elsewhere
 * and the original is deleted. It also checks that an older store holding full or Windows
 * description paths is migrated to bare file names with no change in export output, and that
 * description files that are gone are exported empty and counted. The helpers in the anonymous
 * namespace copy a home tree, read the description column back from an exported CSV, read what the
 * description pane would show, and run a single-category export with pictures on. Each test builds
 * its own store, through an import or through ExportFixture, so tests share no state.
 */
#include "export_fixture.h"
#include "testing/test_store.h"

#include "base/ansi_text.h"
#include "base/description_reference.h"
#include "export/category_export.h"
#include "import/single_import.h"
#include "store/catalog_connection.h"
#include "store/item_tables.h"
#include "store/schema_migrations.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Converts a UTF-8 literal, so the Chinese column names and texts reach Qt intact.
QString u(const char *text) { return QString::fromUtf8(text); }

bool copyTree(const QString &from, const QString &to)
{
    // Only files are visited, and their parent folders are recreated from each file's path, so
    // empty folders of the source are not copied.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The part of source below from is appended to to, e.g. from "/s/original" and source
        // "/s/original/desc/x.htm" give to + "/desc/x.htm"; the loop stops at the first folder or
        // copy failure.
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// The description field of every record, by the column that holds it in the layout.
QStringList exportedDescriptions(const QString &csvPath, FormatCode format)
{
    const int headerLine = format == FormatTaobao5 ? 2 : 0;
    // Paipai keeps the description under 商品详情, and both Taobao layouts keep it under 宝贝描述.
    const QString column = format == FormatPaipai ? u("商品详情") : u("宝贝描述");
    QStringList values;
    for (const auto &record : recordsByName(readShopFile(csvPath), headerLine))
        values << record.value(column);
    return values;
}

// What the description pane shows for a row's stored reference.
QString paneText(const Home &home, const QString &reference)
{
    QString html;
    // An empty string comes back when the reference does not resolve under descDir or the file
    // cannot be read, and the caller treats that as a missing description.
    const QString file = ResolveDescriptionFile(home.descDir(), reference);
    if (file.isEmpty() || !AnsiText::readStoredFile(file, &html))
        return QString();
    return html;
}

ExportResult exportAs(CatalogConnection &dm, const Home &home, qint64 cID, FormatCode format, const QString &file)
{
    ExportOptions options;
    options.format = format;
    options.cID = cID;
    options.file = file;
    options.exportPictures = true;
    return ExportSingleCategory(dm, home, options, nullptr, nullptr);
}

} // namespace

class TestMovedHome : public QObject
{
    Q_OBJECT

private slots:
    void copiedHomeKeepsDescriptions_data();
    void copiedHomeKeepsDescriptions();
    void olderStoreWithFullPathsIsUpgraded();
    void missingDescriptionsAreCounted();
};

void TestMovedHome::copiedHomeKeepsDescriptions_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<FormatCode>("importFormat");
    QTest::newRow("taobao 4.x") << u("taobao4/女装.csv") << FormatTaobao4;
    QTest::newRow("taobao 5.x") << u("taobao5/男鞋.csv") << FormatTaobao4;
    QTest::newRow("paipai") << u("paipai/数码.csv") << FormatPaipai;
}

// Import, copy the home elsewhere, delete the original: every layout and the pane still find
// every description.
void TestMovedHome::copiedHomeKeepsDescriptions()
{
    QFETCH(QString, csv);
    QFETCH(FormatCode, importFormat);
    const QString source = QStringLiteral(ROWSHIFT_EXAMPLES) + u("/") + csv;
    QVERIFY(QFileInfo::exists(source));
    QTemporaryDir scratch;
    const Home original(scratch.filePath(u("original")));
    const Home moved(scratch.filePath(u("elsewhere/moved")));
    QVERIFY(original.ensureRoot());
    qint64 cID = 0;
    {
        CatalogConnection dm;
        QString error;
        QVERIFY_DONE(BringUpStore(dm, original.databasePath()));
        SingleImportOptions import;
        import.filePath = source;
        import.formatCode = importFormat;
        import.importPictures = true;
        import.pictureDir = source.left(source.size() - 4);
        QVERIFY_DONE(ImportOneFile(dm, original, import, nullptr, cID));
    }
    QVERIFY(copyTree(original.root(), moved.root()));
    // With the original gone, any reference that still pointed into the old home would fail to
    // resolve below.
    QVERIFY(QDir(original.root()).removeRecursively());

    CatalogConnection dm;
    QString error;
    QVERIFY_DONE(BringUpStore(dm, moved.databasePath()));
    // Every stored reference for the imported category must resolve under the moved home's
    // descDir.
    const QVariantList references = dm.column(u("select 商品描述 from BaseData where cID = ?"), {cID});
    QVERIFY(!references.isEmpty());
    for (const QVariant &reference : references)
        QVERIFY2(!paneText(moved, reference.toString()).isEmpty(), qPrintable(reference.toString()));

    for (const FormatCode format : {FormatTaobao4, FormatTaobao5, FormatPaipai}) {
        // Each layout writes under its own folder, named by the format's numeric value, so outputs
        // and picture folders do not collide.
        const QString out = scratch.filePath(u("out/%1/items.csv").arg(format));
        const ExportResult result = exportAs(dm, moved, cID, format, out);
        QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));
        QCOMPARE(result.shortfall.missingDescriptions, 0);
        const QStringList descriptions = exportedDescriptions(result.csvPath, format);
        // One exported description per stored row.
        QCOMPARE(descriptions.size(), references.size());
        for (const QString &field : descriptions) {
            // Fields are written quoted, so more than two characters means some content between
            // the quotes.
            QVERIFY2(field.size() > 2, qPrintable(QStringLiteral("format %1: %2").arg(format).arg(field)));
            if (format == FormatPaipai) // the file it names lies beside the pictures
                QVERIFY(QFileInfo(scratch.filePath(u("out/3/items/")) + field.mid(1, field.size() - 2)).isFile());
        }
    }
}

// A store written before descriptions were named by file: full paths of a home that is gone,
// Windows paths and already bare names side by side.
void TestMovedHome::olderStoreWithFullPathsIsUpgraded()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    const QString desc = f.home().descDir();
    QVERIFY(QDir().mkpath(desc));
    // Each file holds "<p>第N件</p>" in the ANSI encoding used for stored descriptions.
    const QStringList names = {u("{A1}.htm"), u("{B2}.htm"), u("{C3}.htm")};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(TestFiles::write(desc + u("/") + names[i], AnsiText::encode(u("<p>第%1件</p>\r\n").arg(i + 1))));
    // A Windows absolute path, a POSIX path into a home that no longer exists, and a bare name;
    // all three end in a file name written above.
    const QStringList stored = {u("D:\\店\\desc\\{A1}.htm"), u("/gone/home/desc/{B2}.htm"), u("{C3}.htm")};
    const qint64 cat = f.addCategory(u("旧分类"));
    for (int i = 0; i < stored.size(); ++i)
        f.insert(u("BabyData"), {{u("宝贝名称"), u("宝贝%1").arg(i)}, {u("宝贝描述"), stored[i]}, {u("cID"), cat}});
    // Reusing the Windows path checks the migration on the Paipai table's 商品详情 column as well.
    f.insert(u("PPData"), {{u("商品名称"), u("拍拍")}, {u("商品详情"), stored[0]}, {u("cID"), cat}});
    // Inline HTML containing a slash must come through the migration unchanged, as the check after
    // it shows.
    f.insert(u("BaseData"), {{u("商品名称"), u("手写")}, {u("商品描述"), u("<p>a/b.htm</p>")}, {u("cID"), cat}});

    // before the upgrade the export resolves old paths by their file name
    ExportResult before = exportAs(f.dm(), f.home(), cat, FormatTaobao4, f.path(u("out/before.csv")));
    QVERIFY2(before.status == ExportResult::Succeeded, qPrintable(before.error));
    QCOMPARE(exportedDescriptions(before.csvPath, FormatTaobao4),
             QStringList({u("\"<p>第1件</p>\""), u("\"<p>第2件</p>\""), u("\"<p>第3件</p>\"")}));

    // Setting the version back to 1 makes MigrateSchema rerun the later steps, including the
    // rewrite of description references.
    f.dm().exec(u("UPDATE SchemaVersion SET version = 1"));
    QVERIFY_DONE(MigrateSchema(f.dm()));
    QCOMPARE(SchemaVersion(f.dm()), LatestSchemaVersion());
    // Each stored path is reduced to its file name, in ID order.
    QCOMPARE(f.dm().column(u("select 宝贝描述 from BabyData order by ID")),
             QVariantList({names[0], names[1], names[2]}));
    QCOMPARE(f.dm().scalar(u("select 商品详情 from PPData")).toString(), names[0]);
    QCOMPARE(f.dm().scalar(u("select 商品描述 from BaseData")).toString(), u("<p>a/b.htm</p>"));

    const ExportResult after = exportAs(f.dm(), f.home(), cat, FormatTaobao4, f.path(u("out/after.csv")));
    QVERIFY2(after.status == ExportResult::Succeeded, qPrintable(after.error));
    // Byte-identical output shows that the rewrite changed nothing the export sees.
    QCOMPARE(TestFiles::read(after.csvPath), TestFiles::read(before.csvPath));
}

// A description file that is gone is written empty and counted, in every layout.
void TestMovedHome::missingDescriptionsAreCounted()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    QVERIFY(QDir().mkpath(f.home().descDir()));
    QVERIFY(TestFiles::write(f.home().descDir() + u("/{HERE}.htm"), AnsiText::encode(u("<p>在</p>"))));
    const qint64 cat = f.addCategory(u("分类"));
    // The rows are: a file that exists, a bare name with no file, a Windows path whose file is
    // missing, and an empty reference. Only the two named-but-absent files are counted, while all
    // three of the last rows export as an empty field.
    for (const QString &reference : {u("{HERE}.htm"), u("{GONE}.htm"), u("C:\\x\\desc\\{LOST}.htm"), QString()})
        f.insert(u("BaseData"), {{u("商品名称"), u("宝贝")}, {u("商品描述"), reference}, {u("cID"), cat}});
    for (const FormatCode format : {FormatTaobao4, FormatTaobao5, FormatPaipai}) {
        const ExportResult result = exportAs(f.dm(), f.home(), cat, format, f.path(u("out/%1.csv").arg(format)));
        QVERIFY2(result.status == ExportResult::Succeeded, qPrintable(result.error));
        QCOMPARE(result.shortfall.missingDescriptions, 2);
        // Paipai's description column holds a file name rather than HTML, so its fields are not
        // compared here.
        if (format != FormatPaipai)
            QCOMPARE(exportedDescriptions(result.csvPath, format),
                     QStringList({u("\"<p>在</p>\""), u("\"\""), u("\"\""), u("\"\"")}));
    }
    // The first count in the pair is the number of missing descriptions, and the message reports
    // them as exported with empty descriptions.
    QCOMPARE(ExportShortfallText({2, 0}), u("2个宝贝的描述文件不存在，已导出为空描述"));
}

QTEST_GUILESS_MAIN(TestMovedHome)
#include "tst_moved_home.moc"
