// The main window over a home with the example shop files imported.
#include "app/category/category_tree.h"
#include "app/item_panes/description_browser.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/startup/program_start.h"
#include "app/widgets/message_boxes.h"
#include "app/item_panes/picture_strip.h"
#include "app/item_panes/picture_strip_model.h"
#include "app_fixture.h"
#include "import/single_import.h"
#include "testing/test_store.h"

#include <QAction>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

// Imports two example shop files into a test store, then drives the main window over them by its
// commands.
class TestExamplesWindow : public QObject
{
    Q_OBJECT

private:
    // Imports one example file and returns the id it fills, or 0 when the import fails. A failure
    // is only warned about here, so the caller's check is what reports it.
    static qint64 import(StoreFixture &store, const QString &file, FormatCode format)
    {
        SingleImportOptions options;
        options.filePath = QStringLiteral(ROWSHIFT_EXAMPLES "/") + file;
        options.formatCode = format;
        options.importPictures = true;
        // The pictures sit in a folder named like the file, minus its four-character .csv ending.
        options.pictureDir = options.filePath.chopped(4);
        qint64 target = 0;
        QString error;
        if (!TakeOutcome(ImportOneFile(store.dm, store.home(), options, nullptr, target), error))
            qWarning("Import of %s failed: %s", qUtf8Printable(file), qUtf8Printable(error));
        return target;
    }

private slots:
    // The whole case is skipped when no test engine is available.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void importedExamplesShowBrowseTickAndDelete();
};

void TestExamplesWindow::importedExamplesShowBrowseTickAndDelete()
{
    // The store is brought up by the test run's engine rather than at the home's default database.
    StoreFixture store(TestEngine::bringUp);
    const qint64 dress = import(store, QStringLiteral("taobao4/女装.csv"), FormatTaobao4);
    const qint64 digital = import(store, QStringLiteral("paipai/数码.csv"), FormatPaipai);
    QVERIFY(dress > 0 && digital > 0);

    ProgramStart startup(store.home());
    if (TestEngine::serverRun())
        startup.setCatalogSource(store.dm.connectionString());
    const std::optional<AppContext> context = startup.bringUp();
    QVERIFY(context);
    MainWindow frm(*context);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    const QAbstractItemModel *tree = frm.findChild<QTreeView *>(QStringLiteral("tvwCat"))->model();
    QCOMPARE(tree->rowCount(), 2);
    QVERIFY(tree->index(0, 0).data().toString().startsWith(QStringLiteral("女装 | ")));
    // The first category in the tree is the one selected when the window opens.
    QCOMPARE(frm.SelectedCategory()->cID, dress);

    ItemGridLevel *base = frm.Level(ViewType::Generic);
    QCOMPARE(frm.ActiveLevel(), base);
    QCOMPARE(base->model()->rowCount(), 3);
    auto *pane = frm.findChild<DescriptionBrowser *>(QStringLiteral("WebBrowser"));
    QVERIFY2(!pane->toPlainText().trimmed().isEmpty(), "the first item's description shows");
    const int picture = base->def().indexOf(QStringLiteral("图片1"));
    // The tooltip on the picture column holds an image tag.
    QVERIFY(base->model()->index(0, picture).data(Qt::ToolTipRole).toString().contains(QStringLiteral("<img")));
    // the item's pictures in the strip, read from the catalog's picture store (the server's on a server)
    const PictureStripModel *strip = frm.pictureStrip()->pictures();
    QCOMPARE(strip->rowCount(), 2); // the first dress: two main pictures
    for (int row = 0; row < strip->rowCount(); ++row)
        QTRY_COMPARE(strip->index(row).data(PictureStripModel::StateRole).toInt(), int(PictureStripModel::Loaded));

    // the Taobao rows exist already; the Paipai form is made on first use
    frm.command(QStringLiteral("actBrowseTB"))->trigger();
    QCOMPARE(frm.ActiveLevel()->model()->rowCount(), 3);
    // The dress category has no Paipai rows until its Paipai view is opened; then one row is made
    // for each of its three items.
    QCOMPARE(store.count(QStringLiteral("PPData"), dress), 0);
    frm.command(QStringLiteral("actBrowsePP"))->trigger();
    QCOMPARE(store.count(QStringLiteral("PPData"), dress), 3);
    QCOMPARE(frm.ActiveLevel()->model()->rowCount(), 3);

    QVERIFY(frm.SelectCategory(digital));
    QCOMPARE(frm.ActiveLevel()->model()->rowCount(), 2); // the Paipai file's own rows
    frm.command(QStringLiteral("actBrowseTB"))->trigger();
    // Opening the Taobao view on the Paipai import likewise makes its BabyData rows.
    QCOMPARE(store.count(QStringLiteral("BabyData"), digital), 2);

    // tick everything in the Taobao view, then delete the first item
    frm.command(QStringLiteral("actSelectAll"))->trigger();
    frm.command(QStringLiteral("actCheck"))->trigger();
    // Ticking in one view marks the item's rows in all three tables with -1.
    for (const char *table : {"BaseData", "BabyData", "PPData"})
        QCOMPARE(store.dm.scalar(QStringLiteral("select count(*) from %1 where cID=? and 选择=-1").arg(QLatin1String(table)),
                                 {digital})
                     .toInt(),
                 2);
    frm.ActiveLevel()->setCurrentRow(0);
    // The scripted message box answers Yes to the delete confirmation.
    MessageBoxes::Script script;
    script.answer(QMessageBox::Yes);
    frm.findChild<QAction *>(QStringLiteral("btnDelete"))->trigger();
    for (const char *table : {"BaseData", "BabyData", "PPData"})
        QCOMPARE(store.count(QString::fromLatin1(table), digital), 1);
    QCOMPARE(store.count(QStringLiteral("BaseData"), dress), 3);

    frm.command(QStringLiteral("actExit"))->trigger();
    QVERIFY(!frm.isVisible());
}

QTEST_MAIN(TestExamplesWindow)
#include "tst_examples_window.moc"
