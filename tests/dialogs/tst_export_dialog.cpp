// The export dialog driven as a seller drives it, and the overwrite question of a many-file export.
#include "app/export/export_dialog.h"
#include "app/checks/check_table.h"
#include "app/progress/two_bar_progress_dialog.h"
#include "app/widgets/overwrite_question.h"
#include "app/progress/progress_dialog.h"
#include "app/category/category_tree.h"
#include "app/widgets/dialog_widgets.h"
#include "app/widgets/file_dialogs.h"
#include "dialog_fixture.h"
#include "export/category_export.h"
#include "export/export_file_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Converts to the platform's separators (backslashes on Windows, unchanged elsewhere), so expected
// paths match the text the dialog's path fields and grid show.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A store with the tree 店铺 > 女装 (3 Taobao items) > 数码 (2 Paipai items) and the root 男鞋
// (2 Taobao 5.x items); 女装 also holds two rows of the Youa table, which 通用格式 does not write.
class ExportDesk : public Desk
{
public:
    // Each category is created before anything is imported into it. The 男鞋 id comes from what
    // importExample returns, as a root category with no parent. The two YAData rows carry only a
    // name and the 女装 cID.
    ExportDesk()
    {
        shop = store.category(QStringLiteral("店铺"));
        dress = store.category(QStringLiteral("女装"), shop);
        importExample(store, QStringLiteral("taobao4/女装.csv"), FormatTaobao4, dress);
        digital = store.category(QStringLiteral("数码"), dress);
        importExample(store, QStringLiteral("paipai/数码.csv"), FormatPaipai, digital);
        shoes = importExample(store, QStringLiteral("taobao5/男鞋.csv"), FormatTaobao4);
        for (const char *name : {"通用一", "通用二"})
            store.dm.exec(QStringLiteral("insert into YAData(商品名称,cID) values(?,?)"), {QString::fromUtf8(name), dress});
    }
    // Zero until the constructor fills them in; chooseCategory is also called with 0, which
    // settingsSurviveARestart uses for the 全部分类 entry.
    qint64 shop = 0, dress = 0, digital = 0, shoes = 0;
    // An empty argument gives the out folder itself, and anything else lies inside it; for example
    // out("女装.csv") is home("out/女装.csv").
    QString out(const QString &relative = QString()) const
    {
        return home(relative.isEmpty() ? QStringLiteral("out") : QStringLiteral("out/") + relative);
    }
};

// Every item is scanned and each match becomes current, so the last match wins. An id with no item
// leaves the combo's current index unchanged, without any failure.
void chooseCategory(QComboBox *combo, qint64 cID)
{
    for (int i = 0; i < combo->count(); ++i)
        if (ComboCategory(combo, i).cID == cID)
            combo->setCurrentIndex(i);
}

// Clearing first makes the selection exactly the given ids, whatever an earlier step left
// selected.
void selectInTree(QTreeWidget *tree, const QList<qint64> &ids)
{
    tree->clearSelection();
    for (qint64 id : ids)
        CategoryNodeById(tree, id)->setSelected(true);
}

// Reads only the top-level items, in their display order, so comparisons against this list also
// check the order in which categories were listed.
QList<qint64> listed(QTreeWidget *list)
{
    QList<qint64> ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ids << CategoryOf(list->topLevelItem(i))->cID;
    return ids;
}

// Non-recursive and files only; the names are sorted so results don't depend on directory order,
// and a missing folder gives an empty list.
QStringList filesIn(const QString &folder, const QString &pattern)
{
    QStringList names;
    QDirIterator it(folder, {pattern}, QDir::Files);
    while (it.hasNext())
        names << QFileInfo(it.next()).fileName();
    names.sort();
    return names;
}

// The first page set up for one category into one file, pictures in the folder named like it.
void setUpFilePage(ExportDialog &dlg, int typeIndex, qint64 cID, const QString &file)
{
    // The format is chosen before the picture folder because a format change can reset and disable
    // the picture folder combo (see pictureFolderFollowsTheFormat); index 0 is the folder named
    // like the file.
    dlg.m_pages->setCurrentIndex(0);
    dlg.m_fileFormatCombo->setCurrentIndex(typeIndex);
    chooseCategory(dlg.m_categoryCombo, cID);
    dlg.m_rangeCombo->setCurrentIndex(0);
    dlg.m_fileEdit->setText(file);
    dlg.m_filePicturesCheck->setChecked(true);
    dlg.m_pictureFolderCombo->setCurrentIndex(0);
}

// The second page set up for 店铺 and 男鞋 into a folder, sub-folders suffixed "_子目录".
void setUpTreePage(ExportDialog &dlg, const ExportDesk &desk, int typeIndex)
{
    // 店铺 and 男鞋 are selected together and added in one click, so the list holds them in that
    // order.
    dlg.m_pages->setCurrentIndex(1);
    dlg.m_folderFormatCombo->setCurrentIndex(typeIndex);
    selectInTree(dlg.m_categoryTree, {desk.shop, desk.shoes});
    dlg.m_addCategoryButton->click();
    dlg.m_folderEdit->setText(desk.out());
    // With the prefix cleared, sub-folder names depend only on the suffix; for example 女装's
    // sub-folder becomes 女装_子目录.
    dlg.m_subFolderPrefixEdit->clear();
    dlg.m_subFolderSuffixEdit->setText(QStringLiteral("_子目录"));
    dlg.m_folderRangeGroup->setItemIndex(0);
    dlg.m_folderPicturesCheck->setChecked(true);
    dlg.m_pictureFolderSameName->setChecked(true);
    // The query fills m_fileTable with one row per file to be written; the tests read paths from
    // column 1 and picture folders from column 3 only after this click.
    dlg.m_queryButton->click();
}

// The categories of these tests have problems that the check before an export finds (男鞋's
// SKUs): the seller exports anyway.
void exportAnyway(MessageBoxes::Script &boxes)
{
    // Queues a handler for the check dialog that clicks its export button; it has to be queued
    // after the ExportDialog handler and before the trigger, in the order the dialogs appear.
    onDialog<CheckBeforeExportDialog>(boxes, [](CheckBeforeExportDialog &check) { check.exportButton->click(); });
}

} // namespace

class TestExportDialog : public QObject
{
    Q_OBJECT

private slots:
    void exportsOneCategoryInEachLayout_data();
    void exportsOneCategoryInEachLayout();
    void existingFileIsAskedAbout_data();
    void existingFileIsAskedAbout();
    void refusesBeforeExporting_data();
    void refusesBeforeExporting();
    void exportListKeepsCategoriesApart();
    void exportsCategoryTreesInEachLayout_data();
    void exportsCategoryTreesInEachLayout();
    void questionButtonsAnswer_data();
    void questionButtonsAnswer();
    void enterDoesNotOverwrite();
    void existingFilesAreAskedAbout_data();
    void existingFilesAreAskedAbout();
    void pictureFolderFollowsTheFormat();
    void cancelStopsTheExport_data();
    void cancelStopsTheExport();
    void settingsSurviveARestart();
};

// headerLines counts the lines before the item rows; index 1 writes three, and its first line is
// "version 1.00". For example, index 1 gives 3 + 3 = 6 lines.
void TestExportDialog::exportsOneCategoryInEachLayout_data()
{
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<int>("headerLines");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("pictures"); // what the folder named like the file holds
    QTest::newRow("淘宝助理4.X格式") << 0 << 1 << 3 << "*.tbi";
    QTest::newRow("淘宝助理5.X格式") << 1 << 3 << 3 << "*.tbi";
    QTest::newRow("拍拍助理格式") << 2 << 1 << 3 << "*.jpg";
    QTest::newRow("通用格式") << 3 << 1 << 3 << "*.jpg"; // the generic rows, not the table's own
}

// Message box answers and dialog handlers are scripted first and only then does the action fire,
// because the dialog runs modally inside desk.trigger.
void TestExportDialog::exportsOneCategoryInEachLayout()
{
    QFETCH(int, typeIndex);
    QFETCH(int, headerLines);
    QFETCH(int, items);
    QFETCH(QString, pictures);
    ExportDesk desk;
    QVERIFY(desk.start());
    // No extension: the export adds ".csv", and the pictures go in the folder at this same path
    // without one.
    const QString file = desk.out(QStringLiteral("导出"));
    MessageBoxes::Script boxes;
    // Yes to the success question opens the output folder, which FolderRecorder captures instead
    // of a real folder window.
    boxes.answer(QMessageBox::Yes); // open the folder
    FolderRecorder opened;
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        QCOMPARE(dlg.windowTitle(), QStringLiteral("导出数据选项"));
        // the main window's selection is chosen; "全部分类" comes last
        QCOMPARE(ComboCategory(dlg.m_categoryCombo, dlg.m_categoryCombo->currentIndex()).cID,
                 desk.frm->SelectedCategory()->cID);
        QCOMPARE(dlg.m_categoryCombo->itemText(dlg.m_categoryCombo->count() - 1), QStringLiteral("全部分类"));
        setUpFilePage(dlg, typeIndex, desk.dress, file); // ".csv" is added by the export
        dlg.m_exportButton->click();
        QVERIFY2(dlg.result() != QDialog::Accepted, "the dialog stays open after an export");
        // The dialog stayed open after the export, so only cancel ends the modal loop and lets
        // trigger return.
        dlg.m_cancelButton->click();
    });
    desk.trigger("actExportDat");

    // Exactly one box, the success question, shows that this category raised no check dialog on
    // this path.
    QCOMPARE(boxes.texts(), QStringList{ExportSucceededQuestion()});
    QCOMPARE(boxes.shown().first().icon, QMessageBox::Question);
    QCOMPARE(opened.folders, QStringList{desk.out()});
    const QStringList lines = shopFileLines(file + QStringLiteral(".csv"));
    QCOMPARE(lines.size(), headerLines + items);
    // A comparison of two booleans, so the first line must be "version 1.00" for index 1 and must
    // not be for any other format.
    QCOMPARE(lines.first() == QStringLiteral("version 1.00"), typeIndex == 1);
    QCOMPARE(lines.first().startsWith(QStringLiteral("商品名称,商品数量,商品价格,")), typeIndex == 3);
    // pictures is never empty in the data rows, so the picture folder is checked for every format.
    if (!pictures.isEmpty())
        QVERIFY2(!filesIn(file, pictures).isEmpty(), "the pictures lie in the folder named like the file");
    // Only index 2 also puts .htm files beside the pictures.
    if (typeIndex == 2)
        QVERIFY2(!filesIn(file, QStringLiteral("*.htm")).isEmpty(), "Paipai descriptions travel with the pictures");
}

// records counts the item rows left in the file after the second export of 女装's three items:
// overwrite gives 3, merge gives 3 + 3 = 6, and cancel keeps the first export's 3.
void TestExportDialog::existingFileIsAskedAbout_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("records");
    QTest::newRow("是: overwrite") << int(QMessageBox::Yes) << 3;
    QTest::newRow("否: merge") << int(QMessageBox::No) << 6;
    QTest::newRow("取消: nothing written") << int(QMessageBox::Cancel) << 3;
}

// The same file is exported twice from one dialog session, so the second click finds the file
// written by the first.
void TestExportDialog::existingFileIsAskedAbout()
{
    QFETCH(int, answer);
    QFETCH(int, records);
    ExportDesk desk;
    QVERIFY(desk.start());
    const QString file = desk.out(QStringLiteral("女装.csv"));
    MessageBoxes::Script boxes;
    // No means the first success question does not open the folder, so nothing here records
    // folders.
    boxes.answer(QMessageBox::No);                         // the first export's success question
    boxes.answer(QMessageBox::StandardButton(answer));     // the file exists now
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        setUpFilePage(dlg, 0, desk.dress, file);
        // Pictures are turned off so only the .csv file takes part in the existing-file question.
        dlg.m_filePicturesCheck->setChecked(false);
        dlg.m_exportButton->click();
        dlg.m_exportButton->click();
        dlg.m_cancelButton->click();
    });
    desk.trigger("actExportDat");

    // The exists question comes between two success questions; after Cancel the second export
    // stops and asks nothing more.
    QStringList expected{ExportSucceededQuestion(), SingleExportExistsText()};
    if (answer != QMessageBox::Cancel)
        expected << ExportSucceededQuestion();
    QCOMPARE(boxes.texts(), expected);
    QCOMPARE(boxes.shown()[1].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const QStringList lines = shopFileLines(file);
    // One header line whatever the answer, so a merge appends rows only.
    QCOMPARE(lines.size(), 1 + records);
    // U+FEFF is the byte order mark; the joined lines must not contain one anywhere, including the
    // merged rows.
    QVERIFY2(!lines.join(QString()).contains(QChar(0xFEFF)), "a merge writes no second mark");
}

// page 2 is not a third page: it means pressing the query button on the tree page. mainCaption is
// true only for the missing file name, whose box uses the main window's caption.
void TestExportDialog::refusesBeforeExporting_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("noCategory");
    QTest::addColumn<QString>("fileOrFolder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("mainCaption");
    QTest::newRow("no category") << 0 << true << "out/a.csv" << "请先选择导出哪个分类..." << false;
    QTest::newRow("no file name") << 0 << false << "   " << "请先输入导出文件完整路径！" << true;
    QTest::newRow("empty file list") << 1 << false << "out" << NothingToExportText() << false;
    QTest::newRow("query without a folder") << 2 << false << " " << "请先选择导出目录！" << false;
}

// Every row must stop with a single Information box and leave the out folder uncreated, so nothing
// was written at all.
void TestExportDialog::refusesBeforeExporting()
{
    QFETCH(int, page);
    QFETCH(bool, noCategory);
    QFETCH(QString, fileOrFolder);
    QFETCH(QString, message);
    QFETCH(bool, mainCaption);
    ExportDesk desk;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        if (page == 0) {
            // The page is fully set up, then the file text is overwritten. The whitespace-only row
            // keeps its raw blanks so the check on an empty name is exercised.
            setUpFilePage(dlg, 0, desk.dress, desk.home(fileOrFolder));
            dlg.m_fileEdit->setText(fileOrFolder == QLatin1String("   ") ? fileOrFolder : desk.home(fileOrFolder));
            if (noCategory)
                dlg.m_categoryCombo->setCurrentIndex(-1);
            dlg.m_exportButton->click();
        } else {
            // No category is added to the list here, so the export on this page has an empty file
            // list, and the query gets a blank folder.
            dlg.m_pages->setCurrentIndex(1);
            dlg.m_folderEdit->setText(fileOrFolder);
            (page == 1 ? dlg.m_exportButton : dlg.m_queryButton)->click();
        }
        dlg.m_cancelButton->click();
    });
    desk.trigger("actExportDat");
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(boxes.shown().first().icon, QMessageBox::Information);
    QCOMPARE(boxes.shown().first().caption, mainCaption ? MainWindow::Caption() : QStringLiteral("导出数据选项"));
    QVERIFY(!QFileInfo::exists(desk.out()));
}

// Covers how the listed categories stay free of overlaps: a parent replaces a listed descendant, a
// child of a listed category is not added, and removing an entry drops only the selected one.
void TestExportDialog::exportListKeepsCategoriesApart()
{
    ExportDesk desk;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        dlg.m_pages->setCurrentIndex(1);
        selectInTree(dlg.m_categoryTree, {desk.digital});
        dlg.m_addCategoryButton->click();
        QCOMPARE(listed(dlg.m_listedCategories), QList<qint64>{desk.digital});
        selectInTree(dlg.m_categoryTree, {desk.dress});
        dlg.m_addCategoryButton->click(); // the parent replaces its listed descendant
        QCOMPARE(listed(dlg.m_listedCategories), QList<qint64>{desk.dress});
        selectInTree(dlg.m_categoryTree, {desk.digital, desk.dress});
        dlg.m_addCategoryButton->click(); // a listed ancestor keeps it out; no category twice
        QCOMPARE(listed(dlg.m_listedCategories), QList<qint64>{desk.dress});
        selectInTree(dlg.m_categoryTree, {desk.shop, desk.shoes});
        dlg.m_addCategoryButton->click();
        QCOMPARE(listed(dlg.m_listedCategories), (QList<qint64>{desk.shop, desk.shoes}));
        // The listed entry shows the same text as the tree node it came from.
        QCOMPARE(dlg.m_listedCategories->topLevelItem(0)->text(0), CategoryNodeById(dlg.m_categoryTree, desk.shop)->text(0));
        dlg.m_listedCategories->topLevelItem(0)->setSelected(true);
        dlg.m_removeCategoryButton->click();
        QCOMPARE(listed(dlg.m_listedCategories), QList<qint64>{desk.shoes});
        dlg.m_cancelButton->click();
    });
    desk.trigger("actExportDat");
    // A count of zero shows the queued ExportDialog handler was used, so the checks inside it
    // really ran.
    QCOMPARE(boxes.pendingDialogs(), 0);
}

// The format at index 3 has no row here; only the first three formats are exported as category
// trees.
void TestExportDialog::exportsCategoryTreesInEachLayout_data()
{
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<int>("headerLines");
    QTest::addColumn<QString>("pictures");
    QTest::newRow("淘宝助理4.X格式") << 0 << 1 << "*.tbi";
    QTest::newRow("淘宝助理5.X格式") << 1 << 3 << "*.tbi";
    QTest::newRow("拍拍助理格式") << 2 << 1 << "*.jpg";
}

// Column 1 paths and column 3 picture folders are read before the edit, so paths[2] and
// pictureDirs[2] keep the query's values for 男鞋.
void TestExportDialog::exportsCategoryTreesInEachLayout()
{
    QFETCH(int, typeIndex);
    QFETCH(int, headerLines);
    QFETCH(QString, pictures);
    ExportDesk desk;
    QVERIFY(desk.start());
    // The 改 folder does not exist yet, so the export has to create the folder for an edited path.
    const QString moved = desk.out(QStringLiteral("改/男鞋.csv"));
    MessageBoxes::Script boxes;
    boxes.answer(QMessageBox::Yes);
    FolderRecorder opened;
    QStringList paths, pictureDirs;
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        setUpTreePage(dlg, desk, typeIndex);
        QAbstractItemModel *grid = dlg.m_fileTable->model();
        for (int r = 0; r < grid->rowCount(); ++r) {
            paths << QDir::fromNativeSeparators(grid->index(r, 1).data().toString());
            pictureDirs << QDir::fromNativeSeparators(grid->index(r, 3).data().toString());
        }
        // a path edited in the grid, into a folder that does not exist yet
        QVERIFY(grid->setData(grid->index(2, 1), native(moved), Qt::EditRole));
        // The edit is stored at once in ExFile under 男鞋's cID, in native form, before any export
        // runs.
        QCOMPARE(desk.store.dm.scalar(QStringLiteral("select 文件路径 from ExFile where cID=?"), {desk.shoes}).toString(),
                 native(moved));
        dlg.m_exportButton->click();
        dlg.m_cancelButton->click();
    });
    // Queued after the ExportDialog handler because the check dialog only appears once its export
    // button is clicked.
    exportAnyway(boxes);
    desk.trigger("actExportDat");

    // 店铺 holds no items of its own: no file, but its children are walked
    QCOMPARE(paths, (QStringList{desk.out(QStringLiteral("店铺/女装.csv")),
                                 desk.out(QStringLiteral("店铺/女装_子目录/数码.csv")), desk.out(QStringLiteral("男鞋.csv"))}));
    // 男鞋's item with SKUs keeps only its price and total quantity in Paipai, and the export says so
    ExportShortfall shortfall;
    // Only format index 2 reports an item with SKUs: 男鞋's one item.
    shortfall.itemsWithVariants = typeIndex == 2 ? 1 : 0;
    QCOMPARE(boxes.texts(), QStringList{ExportSucceededQuestion(shortfall)});
    // Only the 店铺 folder, the folder of the first row, is opened, even though 男鞋's file lies
    // elsewhere.
    QCOMPARE(opened.folders, QStringList{desk.out(QStringLiteral("店铺"))});
    // Each picture folder is its file's path without ".csv". 男鞋's stays at its queried place even
    // though its file was moved.
    QCOMPARE(pictureDirs, (QStringList{desk.out(QStringLiteral("店铺/女装")),
                                       desk.out(QStringLiteral("店铺/女装_子目录/数码")), desk.out(QStringLiteral("男鞋"))}));
    // The third file is read from the edited path; for index 0 the counts are 1 + 3, 1 + 2 and 1 +
    // 2.
    const QStringList written = {paths[0], paths[1], moved};
    const int items[] = {3, 2, 2};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(shopFileLines(written[i]).size(), headerLines + items[i]);
        QVERIFY2(!filesIn(pictureDirs[i], pictures).isEmpty(), qPrintable(pictureDirs[i]));
    }
}

// The buttons cxButton1 to cxButton7 are numbered in screen order, but the answers they give
// follow a different order; for example, the seventh button, 取消, answers 2 and the second, 全部覆盖,
// answers 3.
void TestExportDialog::questionButtonsAnswer_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("code");
    const QStringList captions = {"覆盖(&F)", "全部覆盖(&G)", "合并(&M)", "全部合并(&E)", "忽略(&I)", "全部忽略(&N)", "取消(&C)"};
    const int codes[] = {0, 3, 1, 4, 5, 6, 2};
    for (int i = 0; i < 7; ++i)
        QTest::newRow(qPrintable(captions[i])) << i + 1 << captions[i] << codes[i];
}

// Checks that button(answer) and the button found by object name are the same widget, and that a
// click both records the answer and accepts the dialog.
void TestExportDialog::questionButtonsAnswer()
{
    QFETCH(int, button);
    QFETCH(QString, caption);
    QFETCH(int, code);
    OverwriteQuestion dlg(nullptr, QStringLiteral("问题"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("导出数据选项"));
    QCOMPARE(dlg.m_questionText->toPlainText(), QStringLiteral("问题"));
    QVERIFY(dlg.m_questionText->isReadOnly());
    auto *b = dlg.findChild<QPushButton *>(QStringLiteral("cxButton%1").arg(button));
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QCOMPARE(dlg.button(OverwriteAnswer(code)), b);
    b->click();
    QCOMPARE(int(dlg.answer()), code);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));

    // A fresh question closed through close() rather than a button still answers Cancel.
    OverwriteQuestion closed(nullptr, QStringLiteral("问题"));
    closed.show();
    closed.close();
    QCOMPARE(closed.answer(), OverwriteAnswer::Cancel);
}

void TestExportDialog::enterDoesNotOverwrite()
{
    OverwriteQuestion question(nullptr, QStringLiteral("问题"));
    question.show();
    // Cancel is the default button, so Enter cannot overwrite by accident.
    QVERIFY(question.button(OverwriteAnswer::Cancel)->isDefault());
    QTest::keyClick(&question, Qt::Key_Return);
    // Accepted tells a button answer from the close box, which gives Cancel as well.
    QCOMPARE(question.result(), int(QDialog::Accepted)); // a button answered, not the close box
    QCOMPARE(question.answer(), OverwriteAnswer::Cancel);
}

void TestExportDialog::existingFilesAreAskedAbout_data()
{
    // Answers are given in order to the questions as they appear. An "all" answer is expected to
    // end the asking, so one answer covers all three files.
    QTest::addColumn<QList<int>>("answers"); // -1: the question's close box
    QTest::addColumn<QStringList>("states"); // per file: old, new, merged
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("全部覆盖") << QList<int>{3} << QStringList{"new", "new", "new"} << true;
    QTest::newRow("全部合并: asked once") << QList<int>{4} << QStringList{"merged", "merged", "merged"} << true;
    QTest::newRow("忽略: asked for each") << QList<int>{5, 5, 5} << QStringList{"old", "old", "old"} << true;
    QTest::newRow("全部忽略") << QList<int>{6} << QStringList{"old", "old", "old"} << true;
    QTest::newRow("覆盖, 合并, then 取消") << QList<int>{0, 1, 2} << QStringList{"new", "merged", "old"} << false;
    QTest::newRow("closed question") << QList<int>{-1} << QStringList{"old", "old", "old"} << false;
}

// All three target files are written with an old UTF-16LE line before the export runs, so every
// file in the list already exists.
void TestExportDialog::existingFilesAreAskedAbout()
{
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, states);
    QFETCH(bool, succeeded);
    ExportDesk desk;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    QStringList paths;
    QStringList questions;
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        setUpTreePage(dlg, desk, 0);
        QAbstractItemModel *grid = dlg.m_fileTable->model();
        for (int r = 0; r < grid->rowCount(); ++r) {
            paths << grid->index(r, 1).data().toString();
            // The write happens inside the dialog handler because the paths are known only after
            // the query.
            QVERIFY(TestFiles::write(paths.last(), TestFiles::utf16le(QStringLiteral("旧\r\n"))));
        }
        dlg.m_exportButton->click();
        dlg.m_cancelButton->click();
    });
    exportAnyway(boxes);
    for (int answer : answers) {
        // answer is captured by value because the handler runs later, during trigger, after this
        // loop has finished.
        onDialog<OverwriteQuestion>(boxes, [&questions, answer](OverwriteQuestion &question) {
            questions << question.question();
            // The question is shown with line feeds where question() has CRLF pairs; for example,
            // "a\r\nb" is displayed as "a\nb".
            QCOMPARE(question.m_questionText->toPlainText(), QString(question.question()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            if (answer < 0)
                question.reject();
            else
                question.button(OverwriteAnswer(answer))->click();
        });
    }
    desk.trigger("actExportDat");

    QCOMPARE(boxes.pendingDialogs(), 0);
    // One recorded question per scripted answer; with 忽略 the same question is asked again for each
    // of the three files.
    QCOMPARE(questions.size(), answers.size());
    QCOMPARE(questions.first(), ExistingExportFileQuestion(paths.first()));
    // A cancel or a closed question ends the export with no success box at all.
    QCOMPARE(boxes.texts(), succeeded ? QStringList{ExportSucceededQuestion()} : QStringList());
    const QByteArray previous = TestFiles::utf16le(QStringLiteral("旧\r\n"));
    const int items[] = {3, 2, 2};
    for (int i = 0; i < 3; ++i) {
        const QStringList lines = shopFileLines(paths[i]);
        // An old file is compared byte for byte, so nothing at all may have been appended.
        if (states[i] == QLatin1String("old")) {
            QCOMPARE(TestFiles::read(paths[i]), previous);
        } else if (states[i] == QLatin1String("new")) {
            QCOMPARE(lines.size(), 1 + items[i]); // the header and the rows
            QVERIFY(lines.first() != QStringLiteral("旧\r"));
        } else {
            QVERIFY(TestFiles::read(paths[i]).startsWith(previous));
            // A merge keeps the old bytes as the prefix and writes no header, so the old line
            // takes the header's place in the count.
            QCOMPARE(lines.size(), 1 + items[i]); // the old line and the rows, no header
        }
    }
}

// The file page is checked first, then the folder page, all before the dialog is shown.
// isEnabledTo is checked against the dialog, so only the enabled state of the widget and its
// parents up to the dialog counts.
void TestExportDialog::pictureFolderFollowsTheFormat()
{
    ExportDesk desk;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        dlg.m_fileFormatCombo->setCurrentIndex(0);
        dlg.m_filePicturesCheck->setChecked(true);
        dlg.m_pictureFolderCombo->setCurrentIndex(1);
        QVERIFY(dlg.m_pictureFolderCombo->isEnabled());
        // Format index 2 forces the folder named like the file and locks the combo there; the next
        // format unlocks it but keeps index 0.
        dlg.m_fileFormatCombo->setCurrentIndex(2); // Paipai: the folder named like the file
        QCOMPARE(dlg.m_pictureFolderCombo->currentIndex(), 0);
        QVERIFY(!dlg.m_pictureFolderCombo->isEnabled());
        dlg.m_fileFormatCombo->setCurrentIndex(1);
        QVERIFY(dlg.m_pictureFolderCombo->isEnabled());
        QCOMPARE(dlg.m_pictureFolderCombo->currentIndex(), 0);
        dlg.m_filePicturesCheck->setChecked(false);
        QVERIFY(!dlg.m_pictureFolderCombo->isEnabled());

        dlg.m_folderFormatCombo->setCurrentIndex(0);
        dlg.m_folderPicturesCheck->setChecked(true);
        dlg.m_pictureFolderGiven->setChecked(true);
        QVERIFY(dlg.m_givenPictureFolderEdit->isEnabledTo(&dlg));
        // Format index 2 checks the same-name option and disables all three choices and the given
        // folder edit, while the pictures check stays usable.
        dlg.m_folderFormatCombo->setCurrentIndex(2);
        QVERIFY(dlg.m_pictureFolderSameName->isChecked());
        for (QRadioButton *b : {dlg.m_pictureFolderSameName, dlg.m_pictureFolderImages, dlg.m_pictureFolderGiven})
            QVERIFY(!b->isEnabledTo(&dlg));
        QVERIFY(!dlg.m_givenPictureFolderEdit->isEnabledTo(&dlg));
        QVERIFY(dlg.m_folderPicturesCheck->isEnabledTo(&dlg));
        dlg.m_folderFormatCombo->setCurrentIndex(1);
        QVERIFY(dlg.m_pictureFolderImages->isEnabledTo(&dlg));
        dlg.m_pictureFolderGiven->setChecked(true);
        QVERIFY(dlg.m_givenPictureFolderEdit->isEnabledTo(&dlg));
        // Turning pictures off disables the choices even when the format allows them.
        dlg.m_folderPicturesCheck->setChecked(false);
        QVERIFY(!dlg.m_pictureFolderGiven->isEnabledTo(&dlg));
        QVERIFY(!dlg.m_givenPictureFolderEdit->isEnabledTo(&dlg));
        dlg.m_cancelButton->click();
    });
    desk.trigger("actExportDat");
    QCOMPARE(boxes.pendingDialogs(), 0);
}

void TestExportDialog::cancelStopsTheExport_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("one category") << 0;
    QTest::newRow("category trees") << 1;
}

// beginWork is taken inside the handler, so the export started by the click blocks at its start.
// The single-shot timer then runs in the progress window's own event loop, clicks its cancel, and
// only then releases the lock with commitWork.
void TestExportDialog::cancelStopsTheExport()
{
    QFETCH(int, page);
    ExportDesk desk;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    bool blockedWhileRunning = false;
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        if (page == 0)
            setUpFilePage(dlg, 0, desk.dress, desk.out(QStringLiteral("女装.csv")));
        else
            setUpTreePage(dlg, desk, 0);
        // Another connection holds the write lock, so the export waits at its start until the
        // cancel has been pressed.
        QVERIFY(desk.store.dm.beginWork());
        const auto cancelWhileRunning = [&] {
            QTimer::singleShot(0, &dlg, [&] {
                // The cast gives both branches of the conditional one pointer type, since the two
                // progress windows are different classes and m_cancelButton is reached through
                // ProgressWindow.
                ProgressWindow *progress = page == 0 ? static_cast<ProgressWindow *>(dlg.findChild<ProgressDialog *>())
                                                     : dlg.findChild<TwoBarProgressDialog *>();
                QVERIFY(progress && progress->isVisible());
                QCOMPARE(progress->windowTitle(), QStringLiteral("正在导出数据..."));
                // Set only inside the timer, so the check after trigger also proves the timer ran
                // while the progress window was the active modal widget.
                blockedWhileRunning = QApplication::activeModalWidget() == progress;
                progress->m_cancelButton->click();
                QVERIFY(desk.store.dm.commitWork());
            });
        };
        if (page == 0) {
            // On the file page the timer is armed before the click; on the tree page it is armed
            // only once the check dialog has been answered.
            cancelWhileRunning(); // the check of one category runs in the export's own progress window
        } else {
            // the listed categories' problems are shown first: the seller exports anyway
            onDialog<CheckBeforeExportDialog>(boxes, [&](CheckBeforeExportDialog &check) {
                check.exportButton->click();
                cancelWhileRunning();
            });
        }
        dlg.m_exportButton->click();
        dlg.m_cancelButton->click();
    });
    desk.trigger("actExportDat");
    QVERIFY(blockedWhileRunning);
    // a neutral notice, and no "go on?" question after a cancel
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("已取消")});
    QCOMPARE(boxes.shown().first().icon, QMessageBox::Information);
}

// One session changes nearly every choice and ends with the close box; after a restart each value
// must come back, while the file name follows the category again.
void TestExportDialog::settingsSurviveARestart()
{
    ExportDesk desk;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    const QString file = desk.out(QStringLiteral("我的.csv"));
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        // first run: the built-in choices give way to the settings' defaults
        QCOMPARE(dlg.m_pages->currentIndex(), 0);
        QCOMPARE(dlg.m_fileFormatCombo->currentIndex(), 0);
        QCOMPARE(dlg.m_folderFormatCombo->currentIndex(), 1);
        QCOMPARE(dlg.m_pictureFolderCombo->currentIndex(), 1);
        QCOMPARE(dlg.m_subFolderSuffixEdit->text(), QString());
        // the file is named after the category selected in the main window, then follows the combo
        QCOMPARE(dlg.m_fileEdit->text(), native(QDir::currentPath() + QStringLiteral("/店铺.csv")));
        chooseCategory(dlg.m_categoryCombo, desk.digital);
        QCOMPARE(dlg.m_fileEdit->text(), native(QDir::currentPath() + QStringLiteral("/数码.csv")));
        chooseCategory(dlg.m_categoryCombo, 0); // 全部分类 keeps the name
        QCOMPARE(dlg.m_fileEdit->text(), native(QDir::currentPath() + QStringLiteral("/数码.csv")));
        // setText alone is a programmatic change; the key click makes it a typed name, "手写.cs" +
        // "v" = "手写.csv", which later category changes must leave alone.
        dlg.m_fileEdit->setText(native(desk.out(QStringLiteral("手写.cs"))));
        QTest::keyClick(dlg.m_fileEdit, 'v'); // typed by the seller
        chooseCategory(dlg.m_categoryCombo, desk.dress); // a typed name stays
        QCOMPARE(dlg.m_fileEdit->text(), native(desk.out(QStringLiteral("手写.csv"))));

        // Format index 2 forces the same-name picture option, which is why that option, not the
        // given folder, comes back after the restart.
        setUpTreePage(dlg, desk, 2);
        dlg.m_subFolderPrefixEdit->setText(QStringLiteral("前"));
        dlg.m_folderRangeGroup->setItemIndex(2);
        dlg.m_givenPictureFolderEdit->setText(QStringLiteral("/图片"));
        dlg.m_folderPages->setCurrentIndex(2);
        dlg.m_fileFormatCombo->setCurrentIndex(1);
        dlg.m_rangeCombo->setCurrentIndex(1);
        dlg.m_fileEdit->setText(native(file));
        dlg.m_filePicturesCheck->setChecked(false);
        dlg.m_pictureFolderCombo->setCurrentIndex(0);
        // Looked up by object name; the test expects it to be off on the first run.
        QCheckBox *fit = dlg.findChild<QCheckBox *>(QStringLiteral("chkFitPictures"));
        QVERIFY(fit && !fit->isChecked());
        fit->setChecked(true);
        // The dialog is shown so that close() goes through the close box path, which is expected
        // to save like the other exits.
        dlg.show();
        dlg.close(); // the close box saves too
    });
    desk.trigger("actExportDat");
    // restart must succeed before the second open, which checks every value set above.
    QVERIFY(desk.restart());
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dlg) {
        QCOMPARE(dlg.m_pages->currentIndex(), 1);
        QCOMPARE(dlg.m_folderPages->currentIndex(), 2);
        QCOMPARE(dlg.m_fileFormatCombo->currentIndex(), 1);
        QCOMPARE(dlg.m_rangeCombo->currentIndex(), 1);
        // the folder is kept; the name follows the selected category again
        QCOMPARE(dlg.m_fileEdit->text(), native(desk.out(QStringLiteral("店铺.csv"))));
        QVERIFY(!dlg.m_filePicturesCheck->isChecked());
        QCOMPARE(dlg.m_pictureFolderCombo->currentIndex(), 0);
        QVERIFY(dlg.findChild<QCheckBox *>(QStringLiteral("chkFitPictures"))->isChecked());
        QCOMPARE(dlg.m_folderFormatCombo->currentIndex(), 2);
        QCOMPARE(dlg.m_subFolderPrefixEdit->text(), QStringLiteral("前"));
        QCOMPARE(dlg.m_subFolderSuffixEdit->text(), QStringLiteral("_子目录"));
        QCOMPARE(dlg.m_folderRangeGroup->itemIndex(), 2);
        QVERIFY(dlg.m_pictureFolderSameName->isChecked());
        // The given folder text survives even though the same-name option is the one selected.
        QCOMPARE(dlg.m_givenPictureFolderEdit->text(), QStringLiteral("/图片"));
        QCOMPARE(dlg.m_folderEdit->text(), desk.out());
        // Three rows come back without a query, so the queried file list is kept apart from the
        // dialog.
        QCOMPARE(dlg.m_fileTable->model()->rowCount(), 3); // the file list outlives the dialog
        dlg.m_cancelButton->click();
    });
    desk.trigger("actExportDat");
    QCOMPARE(boxes.pendingDialogs(), 0);
}

QTEST_MAIN(TestExportDialog)
#include "tst_export_dialog.moc"
