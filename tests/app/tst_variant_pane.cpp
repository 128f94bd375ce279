// The main window's 规格 pane follows the selected item.
#include "app/category/category_tree.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/startup/program_start.h"
#include "app/item_panes/variant_table.h"
#include "app_fixture.h"
#include "import/single_import.h"
#include "testing/test_store.h"

#include <QAction>
#include <QHeaderView>
#include <QtTest>

class TestVariantPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void showsTheSkusOfTheSelectedItem();
};

void TestVariantPane::showsTheSkusOfTheSelectedItem()
{
    StoreFixture store(TestEngine::bringUp);
    SingleImportOptions options;
    // An example file from the examples folder fills the store.
    options.filePath = QStringLiteral(ROWSHIFT_EXAMPLES "/taobao5/男鞋.csv");
    options.formatCode = FormatTaobao5;
    qint64 target = 0;
    QString error;
    // target receives the cID of the category the import made; TakeOutcome copies any failure text
    // into error.
    QVERIFY2(TakeOutcome(ImportOneFile(store.dm, store.home(), options, nullptr, target), error), qPrintable(error));
    // Sets the alias column for every item in that category.
    store.dm.exec(QStringLiteral("update BabyData set 销售属性别名=? where cID=?"),
                  {QStringLiteral("1627207:28341:白色;"), target});

    ProgramStart startup(store.home());
    // In a server run, the window must open the same catalog the fixture filled.
    if (TestEngine::serverRun())
        startup.setCatalogSource(store.dm.connectionString());
    const std::optional<AppContext> context = startup.bringUp();
    QVERIFY(context);
    MainWindow frm(*context);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    // The window opens on the imported category.
    QCOMPARE(frm.SelectedCategory()->cID, target);

    const VariantTable *pane = frm.variantTable();
    // A missing cell reads as an empty string, so the comparison does not need every cell filled.
    const auto cells = [&](int row) {
        QStringList texts;
        for (int column = 0; column < pane->columnCount(); ++column)
            texts << (pane->item(row, column) ? pane->item(row, column)->text() : QString());
        return texts;
    };
    // The generic view and the Taobao view show the same item's SKU: 白色 × size 28381.
    for (const char *view : {"actBrowseBase", "actBrowseTB"}) {
        frm.command(QString::fromLatin1(view))->trigger();
        ItemGridLevel *level = frm.ActiveLevel();
        level->setCurrentRow(0);
        // The pane may fill only after the selection change settles, so the count is polled.
        QTRY_COMPARE(pane->rowCount(), 1);
        QCOMPARE(pane->columnCount(), 6);
        QCOMPARE(pane->horizontalHeaderItem(0)->text(), QStringLiteral("颜色分类"));
        QCOMPARE(pane->horizontalHeaderItem(1)->text(), QStringLiteral("尺码"));
        QCOMPARE(cells(0), (QStringList{QStringLiteral("白色"), QStringLiteral("28381"), QStringLiteral("199"),
                                        QStringLiteral("20"), QStringLiteral("NX-001-39"), QStringLiteral("nx001c")}));
        // The second item has no SKUs.
        level->setCurrentRow(1);
        // Polled, since the pane must empty itself once the selection moves.
        QTRY_COMPARE(pane->rowCount(), 0);
    }
}

QTEST_MAIN(TestVariantPane)
#include "tst_variant_pane.moc"
