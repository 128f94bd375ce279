// The problem table: before an export from the export dialog, and from 工具 → 检查商品.
#include "app/export/export_dialog.h"
#include "app/category/category_tree.h"
#include "app/checks/check_table.h"
#include "app/widgets/dialog_widgets.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "dialog_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// A store with the 5.x example 男鞋: one item's SKU values are not among its properties (an
// error) and its quantity is not their sum (a warning).
class CheckDesk : public Desk
{
public:
    // Imports the example file into the fixture's store and keeps the id that importExample
    // returns. The tests use it as a category id: they pick it in the export dialog's combo and
    // tree, and they select it in the main window.
    CheckDesk() { shoes = importExample(store, QStringLiteral("taobao5/男鞋.csv"), FormatTaobao4); }
    // Stays zero until the constructor's import assigns it.
    qint64 shoes = 0;
};

// Walks every entry and compares each entry's category id. If no entry matches, the current index
// is left as it was. If several match, the last one wins.
void chooseCategory(QComboBox *combo, qint64 cID)
{
    for (int i = 0; i < combo->count(); ++i)
        if (ComboCategory(combo, i).cID == cID)
            combo->setCurrentIndex(i);
}

// Reads the display text of one column for every row, in model order. A table with no rows gives
// an empty list.
QStringList column(const CheckTable &table, int column)
{
    QStringList values;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        values << table.model()->index(row, column).data().toString();
    return values;
}

// Errors first, then warnings, and the rules the example breaks.
void verifyTable(const CheckTable &table)
{
    const QStringList levels = column(table, CheckProblemModel::LevelColumn);
    // At least two rows are needed so that the first row can be an error and the last a warning.
    QVERIFY(levels.size() >= 2);
    QCOMPARE(levels.first(), QStringLiteral("错误"));
    QCOMPARE(levels.last(), QStringLiteral("警告"));
    // Proves that the warnings form one block at the end. For example, with levels [错误, 错误, 警告,
    // 警告] the size is 4 and the warning count is 2, so the first 警告 must sit at index 2. An error
    // placed after any warning would move that index and fail.
    QCOMPARE(levels.indexOf(QStringLiteral("警告")), levels.size() - levels.count(QStringLiteral("警告")));
    const QStringList rules = column(table, CheckProblemModel::RuleColumn);
    QVERIFY(rules.contains(QStringLiteral("sku-value-not-in-props")));
    QVERIFY(rules.contains(QStringLiteral("quantity-not-sku-sum")));
    // The contains check above guarantees the rule is present, so the index is valid. The cast
    // narrows Qt's size type for at().
    const int row = int(rules.indexOf(QStringLiteral("quantity-not-sku-sum")));
    QVERIFY(column(table, CheckProblemModel::ItemColumn).at(row).contains(QStringLiteral("透气跑步鞋")));
    // The value column of that row must read exactly "50".
    QCOMPARE(column(table, CheckProblemModel::ValueColumn).at(row), QStringLiteral("50"));
}

// Returns the first visible problems window among the top-level widgets, or null if there is none.
// Windows that were closed are no longer visible, so a window from an earlier check is not found
// again.
CheckProblemsWindow *problemsWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<CheckProblemsWindow *>(w); window && window->isVisible())
            return window;
    return nullptr;
}

} // namespace

class TestCheckTable : public QObject
{
    Q_OBJECT

private slots:
    // 修改 writes nothing and shows the problems beside the main window, 仍然导出 writes the
    // file, 取消 writes nothing and leaves the export dialog open.
    void exportAsksFirst_data()
    {
        // Each row names the button to press in the check dialog. It also says whether the export
        // file must exist afterwards, and whether the export dialog is still open once its export
        // button returns.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("dialogOpen");
        QTest::newRow("修改") << QStringLiteral("修改") << false << false;
        QTest::newRow("仍然导出") << QStringLiteral("仍然导出") << true << true;
        QTest::newRow("取消") << QStringLiteral("取消") << false << true;
    }
    void exportAsksFirst()
    {
        QFETCH(QString, button);
        QFETCH(bool, written);
        QFETCH(bool, dialogOpen);
        CheckDesk desk;
        QVERIFY(desk.start());
        const QString file = desk.home(QStringLiteral("out/男鞋.csv"));
        MessageBoxes::Script boxes;
        bool asked = false;
        bool stillOpen = false;
        // The handler is registered before the trigger below and runs when that command opens the
        // export dialog.
        onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
            // Page 0 is the single-category export; the format combo is set by position, and
            // pictures are turned off.
            dlg.m_pages->setCurrentIndex(0);
            dlg.m_fileFormatCombo->setCurrentIndex(1);
            chooseCategory(dlg.m_categoryCombo, desk.shoes);
            dlg.m_fileEdit->setText(file);
            dlg.m_filePicturesCheck->setChecked(false);
            // Registered before the export click, so the check dialog that opens during that click
            // is answered from inside it.
            onDialog<CheckBeforeExportDialog>(boxes, [&](CheckBeforeExportDialog &check) {
                asked = true;
                verifyTable(*check.table());
                // Only the button whose text equals the row's text is clicked.
                for (QPushButton *b : {check.fixButton, check.exportButton, check.cancelButton})
                    if (b->text() == button)
                        b->click();
            });
            boxes.answer(QMessageBox::No); // the success question, when there is one
            bool closed = false;
            // If the export closes the dialog, finished fires during the click below, so closed is
            // already set when the click returns. The connection's context is the dialog itself.
            QObject::connect(&dlg, &QDialog::finished, &dlg, [&closed] { closed = true; });
            dlg.m_exportButton->click();
            stillOpen = !closed;
            // A dialog left open is cancelled so that the triggered command can return.
            if (stillOpen)
                dlg.m_cancelButton->click();
        });
        desk.trigger("actExportDat");
        QVERIFY(asked);
        QCOMPARE(QFileInfo::exists(file), written);
        QCOMPARE(stillOpen, dialogOpen);
        CheckProblemsWindow *window = problemsWindow();
        // Only the 修改 row may leave a problems window behind.
        QCOMPARE(window != nullptr, button == QStringLiteral("修改"));
        if (window) {
            verifyTable(*window->table());
            // Closed so that a later search cannot find this window.
            window->close();
        }
    }

    // The many-category page checks every listed category before it writes a file; 修改 writes
    // nothing and shows the problems beside the main window.
    void exportListAsksFirst()
    {
        CheckDesk desk;
        QVERIFY(desk.start());
        const QString folder = desk.home(QStringLiteral("out"));
        MessageBoxes::Script boxes;
        bool asked = false;
        onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
            // Page 1 is the many-category export; the format is again chosen by combo position.
            dlg.m_pages->setCurrentIndex(1);
            dlg.m_folderFormatCombo->setCurrentIndex(1);
            // The selection is cleared first, so only the example category is added to the list.
            dlg.m_categoryTree->clearSelection();
            CategoryNodeById(dlg.m_categoryTree, desk.shoes)->setSelected(true);
            dlg.m_addCategoryButton->click();
            dlg.m_folderEdit->setText(folder);
            dlg.m_folderPicturesCheck->setChecked(false);
            dlg.m_queryButton->click();
            onDialog<CheckBeforeExportDialog>(boxes, [&](CheckBeforeExportDialog &check) {
                asked = true;
                verifyTable(*check.table());
                check.fixButton->click();
            });
            dlg.m_exportButton->click();
        });
        desk.trigger("actExportDat");
        QVERIFY(asked);
        // Nothing was written into the output folder.
        QVERIFY(QDir(folder).isEmpty());
        CheckProblemsWindow *window = problemsWindow();
        QVERIFY(window);
        verifyTable(*window->table());
        window->close();
    }

    // 工具 → 检查商品 checks the selected category; a double-click selects the item in the grid.
    void toolsMenuSelectsTheItem()
    {
        CheckDesk desk;
        QVERIFY(desk.start());
        // The check command works on the selected category, so that category is chosen first.
        QVERIFY(desk.frm->SelectCategory(desk.shoes));
        // Looked up by object name and verified before it is triggered.
        QAction *command = desk.frm->findChild<QAction *>(QStringLiteral("actCheckItems"));
        QVERIFY(command);
        command->trigger();
        CheckProblemsWindow *window = problemsWindow();
        QVERIFY(window);
        verifyTable(*window->table());
        window->targets()->setCurrentIndex(2); // Paipai: only the variants it drops
        window->Recheck();
        // The list must hold exactly this one rule and nothing else.
        QCOMPARE(column(*window->table(), CheckProblemModel::RuleColumn), QStringList{QStringLiteral("variants-dropped")});
        // Shopify, with the picture address the export dialog remembers: none yet, then one.
        const auto shopifyRules = [&] {
            window->targets()->setCurrentIndex(3);
            window->Recheck();
            return column(*window->table(), CheckProblemModel::RuleColumn);
        };
        QVERIFY(shopifyRules().contains(QStringLiteral("picture-address-missing")));
        window->close();
        // The window is closed and the command triggered again, so the new check window opens
        // after this setting has changed.
        desk.frm->context().settings.record().ExImageBaseUrl = QStringLiteral("https://cdn.example.com/shoes/");
        command->trigger();
        window = problemsWindow();
        QVERIFY(window);
        QVERIFY(!shopifyRules().contains(QStringLiteral("picture-address-missing")));
        // Back to target 2, so that row 0 is a known problem whose item can be looked up.
        window->targets()->setCurrentIndex(2);
        window->Recheck();

        const CheckProblemModel *problems = window->table()->problems();
        // The item id of the first problem row.
        const qint64 bID = problems->itemAt(0);
        ItemGridLevel *level = desk.frm->ActiveLevel();
        QVERIFY(level);
        // Moves the grid away from that item. If the item sits in row 0 the grid goes to row 1,
        // otherwise to row 0, so the double-click has something to change.
        level->setCurrentRow(level->model()->rowWhere(QStringLiteral("bID"), bID) == 0 ? 1 : 0);
        QVERIFY(level->currentValue(QStringLiteral("bID")).toLongLong() != bID);
        // The signal is emitted directly, as a real double-click on row 0 would emit it.
        emit window->table()->doubleClicked(problems->index(0, CheckProblemModel::RuleColumn));
        QCOMPARE(level->currentValue(QStringLiteral("bID")).toLongLong(), bID);
        window->close();
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCheckTable)
#include "tst_check_table.moc"
