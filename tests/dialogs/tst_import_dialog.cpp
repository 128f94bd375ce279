// The import dialog driven as a seller drives it: browse, choose, import, read the messages.
#include "app/import/import_dialog.h"
#include "app/progress/two_bar_progress_dialog.h"
#include "app/progress/progress_dialog.h"
#include "app/category/category_tree.h"
#include "app/category/category_tree_model.h"
#include "app/main_window/dialog_entry.h"
#include "app/widgets/dialog_widgets.h"
#include "app/widgets/file_dialogs.h"
#include "app/import/staging_file_model.h"
#include "dialog_fixture.h"
#include "store/category_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

namespace {

// The success notice names how many items the import added.
QString success(int items)
{
    return QStringLiteral("导入成功！共导入 %1 个商品。").arg(items);
}

QString native(const QString &path)
{
    // The dialog's path boxes show platform separators, so expected paths are converted before
    // they are compared. On systems that already use '/' the text comes back unchanged.
    return QDir::toNativeSeparators(path);
}

int categoryCount(StoreFixture &store)
{
    // Counts every category row, hidden or visible. Tests take this count before and after an
    // action to prove the action added no category.
    return store.dm.scalar(QStringLiteral("select count(*) from Category")).toInt();
}

qint64 categoryNamed(StoreFixture &store, const QString &name)
{
    // Tests use 0 to mean "no such category". A test that needs a real category checks that the id
    // is greater than 0.
    const QVariant id = store.dm.scalar(QStringLiteral("select cID from Category where cName=?"), {name});
    return id.isNull() ? 0 : id.toLongLong();
}

bool isVisible(StoreFixture &store, qint64 cID)
{
    // Any nonzero isVisible counts as visible. A null result converts to 0 and reads as hidden.
    return store.dm.scalar(QStringLiteral("select isVisible from Category where cID=?"), {cID}).toInt() != 0;
}

// Sends a drag of local paths onto the window, then drops it there; the answer to the drag.
bool dropOnto(QWidget *window, const QStringList &paths)
{
    // The mime data lives on the stack. Both events are sent synchronously with sendEvent and only
    // point at it, so it outlives every use.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    // Both events aim at the window's centre, so the drag and the drop land on the same widget.
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    // A window that refuses the drag gets no drop, just as with a real mouse drag. The false tells
    // the caller that the paths were turned away.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    // True only reports that the drag was accepted. Whether the drop opened anything is checked
    // through the dialog script.
    return true;
}

} // namespace

// QtTest runs each private slot as a test function. A slot named X_data supplies the rows, and X
// then runs once per row.
class TestImportDialog : public QObject
{
    Q_OBJECT

private slots:
    void importsEachExampleFile_data();
    void importsEachExampleFile();
    void importsIntoAnExistingCategory();
    void importsAProductFileFromAbroad();
    void refusesBeforeImporting_data();
    void refusesBeforeImporting();
    void enablingFollowsTheChoices();
    void pictureFolderFollowsATypedFile();
    void importsAFolderThroughTheGrid();
    void mixedFolderSkipsTheOtherLayout();
    void picturesLinkedOutOfTheirFolderAreCounted_data();
    void picturesLinkedOutOfTheirFolderAreCounted();
    void failedImportReportsAndStaysOpen();
    void cancelStopsTheImport();
    void settingsSurviveARestart();
    void droppedPathsOpenTheDialog_data();
    void droppedPathsOpenTheDialog();
    void unreadableListShowsItsErrorOnce_data();
    void unreadableListShowsItsErrorOnce();
};

void TestImportDialog::importsEachExampleFile_data()
{
    // The command is the main window action that opens the dialog. The file path is relative to
    // the example tree. The picture is the name expected in the store's images folder after
    // import, and items is the number of products.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("items");
    QTest::newRow("Taobao 4.x") << "actImportTB" << "taobao4/女装.csv" << "qz001a.jpg" << 3;
    // The second row goes through the same actImportTB command as the first, so both expect one
    // caption at the check of the caption.
    QTest::newRow("Taobao 5.x") << "actImportTB" << "taobao5/男鞋.csv" << "nx001a.jpg" << 2;
    QTest::newRow("Paipai") << "actImportPP" << "paipai/数码.csv" << "sm001a.jpg" << 2;
}

void TestImportDialog::importsEachExampleFile()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(QString, picture);
    QFETCH(int, items);
    // Every test builds its own Desk, so stores, settings and files never carry over from one test
    // or data row to the next.
    Desk desk;
    QVERIFY(desk.start());
    const QString path = example(file);
    // completeBaseName drops the extension: "女装.csv" gives "女装", the name the new category is
    // expected to take.
    const QString stem = QFileInfo(path).completeBaseName();

    MessageBoxes::Script boxes;
    FileDialogs::Script files;
    // chopped(4) removes the four characters ".csv". Browsing then shows whether the dialog puts
    // the extension back before it fills the file box.
    files.answer(path.chopped(4)); // chosen without its extension: ".csv" is added
    int result = -1;
    QString caption;
    // The lambda runs while trigger opens the dialog. A failed QCOMPARE inside it only leaves the
    // lambda, so the results needed later are copied into locals and checked after trigger
    // returns.
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        caption = dlg.windowTitle();
        dlg.m_pages->setCurrentIndex(0);
        dlg.m_fileEdit->clickButton();
        QCOMPARE(dlg.m_fileEdit->text(), native(path));
        // The proposed picture folder is the file's path without ".csv", so it sits beside the
        // file and shares its name.
        QCOMPARE(dlg.m_filePictureFolderEdit->text(), native(path.chopped(4)));
        dlg.m_filePicturesCheck->setChecked(true);
        dlg.m_fileNewCategoryChoice->setChecked(true);
        dlg.m_importButton->click();
        result = dlg.result();
    });
    desk.trigger(command.toLatin1());

    // The expected caption depends only on the command: actImportPP gives the Paipai caption, and
    // every other row expects the Taobao 4 caption, including the Taobao 5 file.
    const FormatCode format = command == QLatin1String("actImportPP") ? FormatPaipai : FormatTaobao4;
    QCOMPARE(caption, ImportDialogCaption(format));
    QCOMPARE(boxes.texts(), QStringList{success(items)});
    // The success notice uses the dialog's own caption, not the main window's.
    QCOMPARE(boxes.shown().first().caption, caption);
    QCOMPARE(result, int(QDialog::Accepted));
    // The category made by the import is expected to be the one selected in the main window
    // afterwards.
    const TCategory *selected = desk.frm->SelectedCategory();
    QVERIFY(selected);
    QCOMPARE(selected->cName, stem);
    QVERIFY(isVisible(desk.store, selected->cID));
    QCOMPARE(desk.store.count(QStringLiteral("BaseData"), selected->cID), qint64(items));
    QVERIFY2(QFileInfo::exists(desk.home(QStringLiteral("images/") + picture)), "the pictures reach the store");
    // None of the imported rows are expected in BabyNewData under the new category.
    QCOMPARE(desk.store.count(QStringLiteral("BabyNewData"), selected->cID), 0);
}

void TestImportDialog::importsIntoAnExistingCategory()
{
    Desk desk;
    // Two categories are made before start so the existing-category choice is enabled. The first
    // one made is the one expected at index 0 of the combo.
    const qint64 old = desk.store.category(QStringLiteral("旧分类"));
    desk.store.category(QStringLiteral("另一个"));
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        dlg.m_pages->setCurrentIndex(0);
        dlg.m_fileEdit->setText(native(example(QStringLiteral("taobao4/女装.csv"))));
        dlg.m_filePicturesCheck->setChecked(false);
        QVERIFY(dlg.m_fileExistingCategoryChoice->isEnabled());
        dlg.m_fileExistingCategoryChoice->setChecked(true);
        // The combo starts with no choice, so the seller has to pick a category on purpose.
        QCOMPARE(dlg.m_fileCategoryCombo->currentIndex(), -1); // nothing is chosen for the user
        dlg.m_fileCategoryCombo->setCurrentIndex(0);
        // With renaming ticked, the chosen category takes the file's stem as its name; the later
        // check expects "女装" in place of "旧分类".
        dlg.m_fileRenameCategoryCheck->setChecked(true);
        dlg.m_importButton->click();
    });
    desk.trigger("actImportTB");
    QCOMPARE(boxes.texts(), QStringList{success(3)});
    QCOMPARE(desk.frm->SelectedCategory()->cID, old);
    QCOMPARE(desk.frm->SelectedCategory()->cName, QStringLiteral("女装"));
    QCOMPARE(desk.store.count(QStringLiteral("BaseData"), old), 3);
    // Still two categories: importing into an existing category must not make a new one.
    QCOMPARE(categoryCount(desk.store), 2);
}

void TestImportDialog::refusesBeforeImporting_data()
{
    QTest::addColumn<int>("page");
    // Paths are joined onto the desk home. "shop" on its own names a folder, and the folder-page
    // rows leave the path empty.
    QTest::addColumn<QString>("file");        // relative to a work folder holding a copy of 女装.csv
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QString>("pictureDir");
    QTest::addColumn<bool>("existing");       // "选择已有的分类" without a choice
    QTest::addColumn<QString>("message");
    // mainCaption tells whether the refusal uses the main window's caption or the dialog's.
    QTest::addColumn<bool>("mainCaption");

    const QString chooseFirst = QStringLiteral("请先选择已有的分类...");
    const QString noFile = QStringLiteral("当前导入文件不存在，无法导入，请选择CSV数据文件再导入！");
    QTest::newRow("existing category not chosen") << 0 << "shop/女装.csv" << false << "" << true << chooseFirst << false;
    QTest::newRow("missing file") << 0 << "shop/没有.csv" << false << "" << false << noFile << true;
    // A folder given as the file gets the same message as a missing file.
    QTest::newRow("a folder as the file") << 0 << "shop" << false << "" << false << noFile << true;
    // ITEMS.CSV holds a valid copy of the file, so this row shows that only the upper-case
    // extension causes the refusal.
    QTest::newRow("upper-case extension")
        << 0 << "shop/ITEMS.CSV" << false << "" << false
        << "当前导入不是CSV文件，无法导入，请选择CSV数据文件再导入！" << true;
    QTest::newRow("missing picture folder")
        << 0 << "shop/女装.csv" << true << "shop/没有" << false
        << "当前导入图片目录不存在，请先选择正确的图片目录再导入数据！" << true;
    QTest::newRow("folder page, existing category not chosen") << 1 << "" << false << "" << true << chooseFirst << false;
    QTest::newRow("folder page, empty list")
        << 1 << "" << false << "" << false
        << "当前没有CSV文件可导入，请先按上面的步骤操作，点击“查询导入文件”之后，表格里面有记录才可以导入！" << false;
}

void TestImportDialog::refusesBeforeImporting()
{
    QFETCH(int, page);
    QFETCH(QString, file);
    QFETCH(bool, pictures);
    QFETCH(QString, pictureDir);
    QFETCH(bool, existing);
    QFETCH(QString, message);
    QFETCH(bool, mainCaption);
    Desk desk;
    // An existing category makes the existing-category choice available. The rows that leave it
    // unchosen then reach the "choose first" message instead of a disabled button.
    desk.store.category(QStringLiteral("已有"));
    QVERIFY(copyTree(example(QStringLiteral("taobao4/女装.csv")), desk.home(QStringLiteral("shop/女装.csv"))));
    QVERIFY(copyTree(example(QStringLiteral("taobao4/女装.csv")), desk.home(QStringLiteral("shop/ITEMS.CSV"))));
    QVERIFY(desk.start());
    // The count is taken after start, so categories made during start are not mistaken for
    // categories made by the import.
    const int categories = categoryCount(desk.store);

    MessageBoxes::Script boxes;
    QString caption;
    int result = -1;
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        caption = dlg.windowTitle();
        dlg.m_pages->setCurrentIndex(page);
        // For the folder-page rows the file is empty, so the box gets the home folder itself. That
        // page does not use the box.
        dlg.m_fileEdit->setText(desk.home(file));
        dlg.m_filePicturesCheck->setChecked(pictures);
        dlg.m_filePictureFolderEdit->setText(desk.home(pictureDir));
        (existing ? dlg.m_fileExistingCategoryChoice : dlg.m_fileNewCategoryChoice)->setChecked(true);
        (existing ? dlg.m_folderExistingCategoryChoice : dlg.m_folderNewCategoryChoice)->setChecked(true);
        dlg.m_importButton->click();
        // An open QDialog reports result 0, which equals Rejected. The later check therefore holds
        // only if the refusal did not accept the dialog.
        result = dlg.result();
        // The dialog is closed by hand after the refusal; otherwise it would stay open and trigger
        // would not return.
        dlg.m_cancelButton->click();
    });
    desk.trigger("actImportTB");
    QCOMPARE(boxes.texts(), QStringList{message});
    // Every refusal here is an information box, not an error.
    QCOMPARE(boxes.shown().first().icon, QMessageBox::Information);
    QCOMPARE(boxes.shown().first().caption, mainCaption ? MainWindow::Caption() : caption);
    QCOMPARE(result, int(QDialog::Rejected)); // still open after the message
    QCOMPARE(categoryCount(desk.store), categories);
}

void TestImportDialog::enablingFollowsTheChoices()
{
    Desk desk;
    QVERIFY(desk.start());
    // Both existing-category settings are saved before the dialog opens. The checks below show
    // that the new-category choice still wins while no category is visible.
    desk.frm->context().settings.record().ImCatSel = 1;
    desk.frm->context().settings.record().ImDir_CatSel = 1;
    QVERIFY(desk.frm->context().settings.SaveSettings(SettingsSection::IMPORT));

    MessageBoxes::Script boxes;
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        // no visible category: the existing choice cannot be made
        QVERIFY(!dlg.m_fileExistingCategoryChoice->isEnabled());
        QVERIFY(dlg.m_fileNewCategoryChoice->isChecked());
        QVERIFY(!dlg.m_fileCategoryCombo->isEnabled());
        QVERIFY(!dlg.m_folderExistingCategoryChoice->isEnabled());
        dlg.m_filePicturesCheck->setChecked(false);
        QVERIFY(!dlg.m_filePictureFolderEdit->isEnabled());
        dlg.m_filePicturesCheck->setChecked(true);
        QVERIFY(dlg.m_filePictureFolderEdit->isEnabled());
        dlg.m_folderPicturesCheck->setChecked(true);
        dlg.m_pictureFolderSameName->setChecked(true);
        QVERIFY(!dlg.m_givenPictureFolderEdit->isEnabled());
        dlg.m_pictureFolderGiven->setChecked(true);
        // isEnabledTo looks at ancestors only up to the dialog. The edit may sit on a page that is
        // not shown, and its state is still checked inside the dialog.
        QVERIFY(dlg.m_givenPictureFolderEdit->isEnabledTo(&dlg));
        dlg.m_folderPicturesCheck->setChecked(false);
        QVERIFY(!dlg.m_pictureFolderImages->isEnabledTo(&dlg));
        QVERIFY(!dlg.m_givenPictureFolderEdit->isEnabledTo(&dlg));
        dlg.m_cancelButton->click();
    });
    desk.trigger("actImportTB");

    // One top-level category, one child of it and one hidden one. This separates the two combos:
    // the file combo lists visible categories at any depth, and the folder combo lists only the
    // top level.
    const qint64 top = desk.store.category(QStringLiteral("顶层"));
    desk.store.category(QStringLiteral("下层"), top);
    desk.store.category(QStringLiteral("隐藏"), 0, false);
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        QVERIFY(dlg.m_fileExistingCategoryChoice->isEnabled());
        QCOMPARE(dlg.m_fileCategoryCombo->count(), 2); // every visible category
        QCOMPARE(dlg.m_folderCategoryCombo->count(), 1);  // the top level only
        dlg.m_fileExistingCategoryChoice->setChecked(true);
        QVERIFY(dlg.m_fileCategoryCombo->isEnabled() && dlg.m_fileRenameCategoryCheck->isEnabled());
        dlg.m_fileNewCategoryChoice->setChecked(true);
        QVERIFY(!dlg.m_fileCategoryCombo->isEnabled() && !dlg.m_fileRenameCategoryCheck->isEnabled());
        dlg.m_cancelButton->click();
    });
    desk.trigger("actImportTB");
    // Zero pending dialogs means both scripted handlers ran, so the dialog opened each time the
    // command fired.
    QCOMPARE(boxes.pendingDialogs(), 0);
}

// A Shopify file chosen in the Taobao dialog shows as such in the source box and imports as one;
// the seller may also pick the source by hand.
void TestImportDialog::importsAProductFileFromAbroad()
{
    Desk desk;
    QVERIFY(desk.start());
    QTemporaryDir shop;
    const QString path = shop.path() + QStringLiteral("/上新.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Rows with the same Handle are variants of one product: two "shirt" rows and one "mug" row
    // make the two products counted by success(2).
    file.write("Handle,Title,Body (HTML),Option1 Name,Option1 Value,Variant SKU,Variant Inventory Qty,Variant Price\r\n"
               "shirt,Shirt,<p>x</p>,Size,S,S-1,2,10\r\nshirt,,,,M,S-2,3,12\r\nmug,Mug,,Title,Default Title,M,1,5\r\n");
    file.close();

    MessageBoxes::Script boxes;
    FileDialogs::Script files;
    files.answer(path);
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        // Before any file is chosen, the source box shows the default set by the actImportTB
        // command.
        QCOMPARE(dlg.m_fileLayoutCombo->currentText(), QStringLiteral("淘宝助理"));
        dlg.m_fileEdit->clickButton();
        // Browsing to the file makes the dialog read it and switch the source to match its header.
        QCOMPARE(dlg.m_fileLayoutCombo->currentText(), QStringLiteral("Shopify"));
        dlg.m_fileNewCategoryChoice->setChecked(true);
        dlg.m_importButton->click();
    });
    desk.trigger("actImportTB");
    QCOMPARE(boxes.texts(), QStringList{success(2)});
    // The new category is named after the file's stem, "上新".
    const qint64 cID = categoryNamed(desk.store, QStringLiteral("上新"));
    QCOMPARE(desk.store.count(QStringLiteral("BaseData"), cID), 2);
}

void TestImportDialog::pictureFolderFollowsATypedFile()
{
    Desk desk;
    QVERIFY(desk.start());
    QTemporaryDir shop;
    // A folder named like the file, beside it, is the case where the dialog proposes a picture
    // folder on its own.
    QVERIFY(QDir(shop.path()).mkpath(QStringLiteral("女装")));
    const QString typed = shop.path() + QStringLiteral("/女装.csv");
    const QString other = shop.path() + QStringLiteral("/男鞋.csv");

    MessageBoxes::Script boxes;
    // Typing the last letter of a name, as a seller's last key press (key clicks are ASCII only).
    const auto type = [](QLineEdit *box, const QString &text) {
        box->setText(text.chopped(1));
        QTest::keyClick(box, text.back().toLatin1());
    };
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        type(dlg.m_fileEdit, native(typed));
        QCOMPARE(dlg.m_filePictureFolderEdit->text(), native(shop.path() + QStringLiteral("/女装")));
        QVERIFY(dlg.m_filePicturesCheck->isChecked());
        // no folder beside the file: none is proposed, and the pictures stay unticked
        type(dlg.m_fileEdit, native(other));
        QCOMPARE(dlg.m_filePictureFolderEdit->text(), QString());
        QVERIFY(!dlg.m_filePicturesCheck->isChecked());
        // After an "images" folder appears beside a file with no folder of its own name, typing
        // the same file again proposes "images" instead.
        QVERIFY(QDir(shop.path()).mkpath(QStringLiteral("images")));
        type(dlg.m_fileEdit, native(other));
        QCOMPARE(dlg.m_filePictureFolderEdit->text(), native(shop.path() + QStringLiteral("/images")));
        QVERIFY(dlg.m_filePicturesCheck->isChecked());
        // once the seller edits the folder, it stays
        QTest::keyClick(dlg.m_filePictureFolderEdit, '2');
        type(dlg.m_fileEdit, native(typed));
        QCOMPARE(dlg.m_filePictureFolderEdit->text(), native(shop.path() + QStringLiteral("/images2")));
        dlg.m_cancelButton->click();
    });
    desk.trigger("actImportTB");
    QCOMPARE(boxes.pendingDialogs(), 0);
}

void TestImportDialog::importsAFolderThroughTheGrid()
{
    Desk desk;
    const QString shop = desk.home(QStringLiteral("货源"));
    // The taobao4 files fill the top of the shop, and the taobao5 files go into a subfolder named
    // "女装" with the suffix "_子目录".
    QVERIFY(copyTree(example(QStringLiteral("taobao4")), shop));
    QVERIFY(copyTree(example(QStringLiteral("taobao5")), shop + QStringLiteral("/女装_子目录")));
    QVERIFY(desk.start());

    MessageBoxes::Script boxes;
    FileDialogs::Script files;
    files.answer(shop);
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        dlg.m_pages->setCurrentIndex(1);
        dlg.m_folderEdit->clickButton();
        QCOMPARE(dlg.m_folderEdit->text(), native(shop));
        dlg.m_subFolderPrefixEdit->clear();
        // With the prefix empty and this suffix set, "女装_子目录" is read as a subfolder of the
        // category "女装". Column 5 of the shoes row shows that parent.
        dlg.m_subFolderSuffixEdit->setText(QStringLiteral("_子目录"));
        dlg.m_folderPicturesCheck->setChecked(true);
        dlg.m_pictureFolderSameName->setChecked(true);
        dlg.m_folderNewCategoryChoice->setChecked(true);
        // The query lists the CSV files found under the folder in the grid: here the one at the
        // top and the one in the subfolder.
        dlg.m_queryButton->click();
        QAbstractItemModel *grid = dlg.m_fileTable->model();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
        int shoes = -1;
        for (int r = 0; r < 2; ++r)
            if (grid->index(r, 1).data().toString().endsWith(QStringLiteral("男鞋.csv")))
                shoes = r;
        QVERIFY(shoes >= 0);
        // Column 1 holds the file path, column 2 the picture tick and column 5 the parent
        // category. The row is found by path because the query does not fix the order of the rows.
        QCOMPARE(grid->index(shoes, 5).data().toString(), QStringLiteral("女装"));
        // a changed cell is stored at once
        QVERIFY(grid->setData(grid->index(shoes, 2), Qt::Unchecked, Qt::CheckStateRole));
        // The grid writes through to ImFile, so unticking the picture cell shows up in the table
        // before the import runs.
        QCOMPARE(desk.store.dm.scalar(QStringLiteral("select 导入图片 from ImFile where 文件路径 like '%男鞋.csv'")).toInt(), 0);
        dlg.m_importButton->click();
    });
    desk.trigger("actImportTB");
    // Five products: three from 女装.csv and two from 男鞋.csv.
    QCOMPARE(boxes.texts(), QStringList{success(5)});

    const qint64 top = categoryNamed(desk.store, QStringLiteral("货源"));
    const qint64 dress = categoryNamed(desk.store, QStringLiteral("女装"));
    const qint64 shoes = categoryNamed(desk.store, QStringLiteral("男鞋"));
    QVERIFY(top > 0 && dress > 0 && shoes > 0);
    // Afterwards the top folder's category is the selected one. The tree nests shoes under dress
    // under top, matching the folder layout and the suffix rule.
    QCOMPARE(desk.frm->SelectedCategory()->cID, top);
    const CategoryTreeModel *tree = desk.frm->categoryModel();
    const QModelIndex shoeNode = tree->indexOf(shoes);
    QVERIFY(shoeNode.isValid());
    QCOMPARE(tree->category(shoeNode.parent())->cID, dress);
    QCOMPARE(tree->category(shoeNode.parent().parent())->cID, top);
    QVERIFY(desk.frm->categoryTree()->isExpanded(shoeNode.parent())); // filed by the import, shown open
    QCOMPARE(desk.store.count(QStringLiteral("BaseData"), dress), 3);
    QCOMPARE(desk.store.count(QStringLiteral("BaseData"), shoes), 2);
    QVERIFY(QFileInfo::exists(desk.home(QStringLiteral("images/qz001a.jpg"))));
    // The unticked pictures cell kept this row's pictures out, while the other row's pictures came
    // in.
    QVERIFY2(!QFileInfo::exists(desk.home(QStringLiteral("images/nx001a.jpg"))), "the unticked row brings no pictures");
}

void TestImportDialog::picturesLinkedOutOfTheirFolderAreCounted_data()
{
    QTest::addColumn<int>("page");
    // Each link replaces one picture file of the 女装 folder with a symbolic link to a system file
    // outside the shop.
    QTest::addColumn<int>("links"); // pictures of the shop's picture folder that link to /etc/passwd
    QTest::newRow("file, none") << 0 << 0;
    QTest::newRow("file, one") << 0 << 1;
    QTest::newRow("folder, two") << 1 << 2;
}

// Pictures that link out of their folder are left out of a file or a folder import, and the
// success message counts them.
void TestImportDialog::picturesLinkedOutOfTheirFolderAreCounted()
{
    QFETCH(int, page);
    QFETCH(int, links);
    Desk desk;
    const QString shop = desk.home(QStringLiteral("shop"));
    QVERIFY(copyTree(example(QStringLiteral("taobao4")), shop));
    const QStringList linked{QStringLiteral("qz001a"), QStringLiteral("qz002a")};
    for (int i = 0; i < links; ++i) {
        const QString picture = shop + QStringLiteral("/女装/") + linked[i] + QStringLiteral(".tbi");
        // The copied file is removed first, because QFile::link does not overwrite an existing
        // file.
        QVERIFY(QFile::remove(picture) && QFile::link(QStringLiteral("/etc/passwd"), picture));
    }
    QVERIFY(desk.start());

    MessageBoxes::Script boxes;
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        dlg.m_pages->setCurrentIndex(page);
        if (page == 0) {
            dlg.m_fileEdit->setText(native(shop + QStringLiteral("/女装.csv")));
            dlg.m_filePictureFolderEdit->setText(native(shop + QStringLiteral("/女装")));
            dlg.m_filePicturesCheck->setChecked(true);
            dlg.m_fileNewCategoryChoice->setChecked(true);
        } else {
            dlg.m_folderEdit->setText(native(shop));
            dlg.m_folderPicturesCheck->setChecked(true);
            dlg.m_pictureFolderSameName->setChecked(true);
            dlg.m_folderNewCategoryChoice->setChecked(true);
            // On the folder page the grid must be filled by a query before the import has files to
            // read.
            dlg.m_queryButton->click();
        }
        dlg.m_importButton->click();
    });
    desk.trigger("actImportTB");
    // The count note is appended to the success text only when at least one picture was left out.
    // With none, the notice is the plain success(3).
    const QString counted = QStringLiteral("\n%1 个图片或描述文件链接到其文件夹之外，未读取。").arg(links);
    QCOMPARE(boxes.texts(), QStringList{success(3) + (links > 0 ? counted : QString())});
    // The products and their other pictures still import; only the linked files are skipped.
    QVERIFY(QFileInfo::exists(desk.home(QStringLiteral("images/qz003a.jpg"))));
    // qz001a is the first file replaced, so its picture reaches the store exactly when no link was
    // made.
    QCOMPARE(QFileInfo::exists(desk.home(QStringLiteral("images/qz001a.jpg"))), links == 0);
}

// A Taobao folder import of a folder that also holds a Paipai file: the Taobao files import, the
// Paipai file is listed as skipped; a row taken off the list is not imported; a folder without
// CSV files says so.
void TestImportDialog::mixedFolderSkipsTheOtherLayout()
{
    Desk desk;
    const QString shop = desk.home(QStringLiteral("混合"));
    // All three example sets are copied into one folder, giving one folder that holds two Taobao
    // files and one Paipai file.
    QVERIFY(copyTree(example(QStringLiteral("taobao4")), shop));
    QVERIFY(copyTree(example(QStringLiteral("taobao5")), shop));
    QVERIFY(copyTree(example(QStringLiteral("paipai")), shop));
    const QString empty = desk.home(QStringLiteral("空目录"));
    // The empty folder holds only a subfolder with no files, which still counts as having no CSV
    // to import.
    QVERIFY(QDir().mkpath(empty + QStringLiteral("/sub")));
    QVERIFY(desk.start());

    MessageBoxes::Script boxes;
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        dlg.m_pages->setCurrentIndex(1);
        dlg.m_folderPicturesCheck->setChecked(false);
        dlg.m_folderNewCategoryChoice->setChecked(true);
        dlg.m_folderEdit->setText(empty);
        dlg.m_queryButton->click();
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains(QStringLiteral("没有可导入的CSV文件")), qPrintable(boxes.texts().first()));
        // Clearing the script's record makes the final checks count only the messages of the real
        // import.
        boxes.clear();

        dlg.m_folderEdit->setText(shop);
        dlg.m_queryButton->click();
        QAbstractItemModel *grid = dlg.m_fileTable->model();
        // Three rows: the query lists the Paipai file too. It is turned away only at import time.
        QCOMPARE(grid->rowCount(), 3);
        int shoes = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->index(r, 1).data().toString().endsWith(QStringLiteral("男鞋.csv")))
                shoes = r;
        QVERIFY(shoes >= 0);
        // The shoes row is selected by its found index because the order of the grid is not fixed.
        dlg.m_fileTable->selectRow(shoes);
        dlg.m_removeFilesButton->click();
        QCOMPARE(grid->rowCount(), 2);
        dlg.m_importButton->click();
    });
    desk.trigger("actImportTB");

    // Two messages: first the notice naming the skipped file, then the success of the remaining
    // import.
    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY2(boxes.texts().first().contains(native(shop + QStringLiteral("/数码.csv"))), qPrintable(boxes.texts().first()));
    QVERIFY(boxes.texts().first().contains(QStringLiteral("不是淘宝助理格式")));
    // Three products, all from 女装.csv, since the shoes row was taken off and the Paipai file was
    // skipped.
    QCOMPARE(boxes.texts().last(), success(3));
    const qint64 dress = categoryNamed(desk.store, QStringLiteral("女装"));
    QVERIFY(dress > 0 && isVisible(desk.store, dress));
    QCOMPARE(desk.store.count(QStringLiteral("BaseData"), dress), 3);
    QVERIFY(isVisible(desk.store, categoryNamed(desk.store, QStringLiteral("混合"))));
    const qint64 digital = categoryNamed(desk.store, QStringLiteral("数码"));
    // The skipped file may leave no category or a hidden one, but never one the seller can see.
    QVERIFY(digital == 0 || !isVisible(desk.store, digital));
    // No Paipai rows are written by a Taobao import.
    QCOMPARE(desk.store.dm.scalar(QStringLiteral("select count(*) from PPData")).toInt(), 0);
    QCOMPARE(categoryNamed(desk.store, QStringLiteral("男鞋")) > 0
                 ? desk.store.count(QStringLiteral("BaseData"), categoryNamed(desk.store, QStringLiteral("男鞋")))
                 : 0,
             0); // taken off the list
}

void TestImportDialog::failedImportReportsAndStaysOpen()
{
    Desk desk;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    int result = -1;
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        dlg.m_pages->setCurrentIndex(0);
        dlg.m_fileEdit->setText(example(QStringLiteral("taobao4/女装.csv")));
        dlg.m_filePicturesCheck->setChecked(false);
        // Importing a file through the wrong command is the failure this test needs.
        dlg.m_importButton->click(); // a Taobao file through the Paipai command
        result = dlg.result();
        dlg.m_cancelButton->click();
    });
    desk.trigger("actImportPP");
    QCOMPARE(boxes.shown().size(), 1);
    const MessageBoxes::Shown shown = boxes.shown().first();
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QVERIFY(shown.text.startsWith(QStringLiteral("导入失败，原因：当前CSV文件【")));
    QVERIFY(shown.text.contains(QStringLiteral("不是拍拍助理格式，无法导入。")));
    // The failure text keeps its exact \r\n layout between the reason and the closing request.
    QVERIFY(shown.text.contains(QStringLiteral("\r\n\r\n\r\n请重试该功能，如果仍然出现该问题，请联系我们协助解决！\r\n\r\n")));
    QVERIFY(shown.text.endsWith(ContactBlock()));
    QCOMPARE(result, int(QDialog::Rejected));
    // the category the import made goes with it: nothing is left that no view shows
    QCOMPARE(categoryNamed(desk.store, QStringLiteral("女装")), qint64(0));
    // The main window's category tree is empty, so nothing was left for the seller to see.
    QCOMPARE(desk.frm->categoryModel()->rowCount(), 0);
}

void TestImportDialog::cancelStopsTheImport()
{
    Desk desk;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    bool blockedWhileRunning = false;
    int result = -1;
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        dlg.m_pages->setCurrentIndex(0);
        dlg.m_fileEdit->setText(example(QStringLiteral("taobao4/女装.csv")));
        dlg.m_filePicturesCheck->setChecked(false);
        // Another connection holds the write lock, so the import waits at its start until the
        // cancel has been pressed.
        QVERIFY(desk.store.dm.beginWork());
        // A zero-delay timer fires only once the event loop runs again, which is inside the
        // progress window opened by the click below. It therefore acts while the import is
        // running.
        QTimer::singleShot(0, &dlg, [&] {
            auto *progress = dlg.findChild<ProgressDialog *>();
            QVERIFY(progress && progress->isVisible());
            QCOMPARE(progress->windowTitle(), QStringLiteral("正在导入数据..."));
            // the window is modal while the import runs on its worker: the dialog takes no input
            blockedWhileRunning = QApplication::activeModalWidget() == progress;
            progress->m_cancelButton->click();
            // The lock is released only after cancel is pressed, so the import cannot get past its
            // start before it sees the cancel.
            QVERIFY(desk.store.dm.commitWork());
        });
        dlg.m_importButton->click();
        result = dlg.result();
        // The import button is enabled again after a cancel, so the seller can retry without
        // reopening the dialog.
        QVERIFY(dlg.m_importButton->isEnabled());
        dlg.m_cancelButton->click();
    });
    desk.trigger("actImportTB");
    QVERIFY(blockedWhileRunning);
    // a neutral notice, not an error with a row number
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("已取消")});
    QCOMPARE(boxes.shown().first().icon, QMessageBox::Information);
    QCOMPARE(result, int(QDialog::Rejected));
    // nothing was done: neither the category the import made nor any row
    QCOMPARE(categoryNamed(desk.store, QStringLiteral("女装")), qint64(0));
    // The BabyData count is taken over the whole table, so it shows that no product row was
    // written anywhere.
    QCOMPARE(desk.store.dm.scalar(QStringLiteral("select count(*) from BabyData")).toInt(), 0);
}

void TestImportDialog::settingsSurviveARestart()
{
    Desk desk;
    const QString shop = desk.home(QStringLiteral("货源"));
    QVERIFY(copyTree(example(QStringLiteral("taobao4")), shop));
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        // These paths need not exist; they are only saved and read back.
        dlg.m_fileEdit->setText(QStringLiteral("/货源/某个.csv"));
        dlg.m_filePictureFolderEdit->setText(QStringLiteral("/货源/某个"));
        dlg.m_filePicturesCheck->setChecked(false);
        dlg.m_fileRenameCategoryCheck->setChecked(true);
        dlg.m_folderEdit->setText(shop);
        dlg.m_subFolderPrefixEdit->setText(QStringLiteral("前"));
        dlg.m_subFolderSuffixEdit->setText(QStringLiteral("后"));
        // The range is set twice. Only the last value, 1, is expected after the restart.
        dlg.m_folderRangeGroup->setItemIndex(2);
        dlg.m_pictureFolderImages->setChecked(true);
        dlg.m_givenPictureFolderEdit->setText(QStringLiteral("/图片"));
        dlg.m_folderPages->setCurrentIndex(1);
        dlg.m_folderRangeGroup->setItemIndex(1);
        // The shop holds only the taobao4 files, so the query lists the single file 女装.csv.
        dlg.m_queryButton->click(); // lists 女装.csv in ImFile
        QCOMPARE(dlg.m_fileTable->model()->rowCount(), 1);
        dlg.m_pages->setCurrentIndex(1);
        // The dialog is shown and then closed through close(), so the close event path saves the
        // settings, not a button.
        dlg.show();
        dlg.close(); // the window's own close box saves too
    });
    desk.trigger("actImportTB");
    // The settings file on disk holds the folder key, so the values are on disk and not just in
    // memory.
    QVERIFY(TestFiles::read(desk.home(QStringLiteral("settings/settings.ini"))).contains("ImDirName="));

    // The restart reads the settings back from disk before the dialog is opened again.
    QVERIFY(desk.restart());
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        QCOMPARE(dlg.m_pages->currentIndex(), 1);
        QCOMPARE(dlg.m_folderPages->currentIndex(), 1);
        QCOMPARE(dlg.m_fileEdit->text(), QStringLiteral("/货源/某个.csv"));
        QCOMPARE(dlg.m_filePictureFolderEdit->text(), QStringLiteral("/货源/某个"));
        QVERIFY(!dlg.m_filePicturesCheck->isChecked());
        QVERIFY(dlg.m_fileRenameCategoryCheck->isChecked());
        QCOMPARE(dlg.m_folderEdit->text(), shop);
        QCOMPARE(dlg.m_subFolderPrefixEdit->text(), QStringLiteral("前"));
        QCOMPARE(dlg.m_subFolderSuffixEdit->text(), QStringLiteral("后"));
        QCOMPARE(dlg.m_folderRangeGroup->itemIndex(), 1);
        QVERIFY(dlg.m_pictureFolderImages->isChecked());
        QCOMPARE(dlg.m_givenPictureFolderEdit->text(), QStringLiteral("/图片"));
        // The grid is filled from ImFile when the dialog opens, not by a new query.
        QCOMPARE(dlg.m_fileTable->model()->rowCount(), 1); // the list left in ImFile
        // rows left from before import without a query of this dialog
        dlg.m_importButton->click();
    });
    desk.trigger("actImportTB");
    // The message list was never cleared, so the last entry is checked for this import's notice.
    QCOMPARE(boxes.texts().last(), success(3));
    const qint64 dress = categoryNamed(desk.store, QStringLiteral("女装"));
    QVERIFY(isVisible(desk.store, dress));
    QCOMPARE(desk.frm->SelectedCategory()->cID, dress);
}

void TestImportDialog::droppedPathsOpenTheDialog_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("page");
    QTest::addColumn<FormatCode>("format");
    // With two paths, the one that sets the dialog is the last. The readme comes first to show
    // that a non-shop file beside a shop file is ignored.
    QTest::newRow("a Taobao file") << QStringList{"readme.txt", "taobao4/女装.csv"} << true << 0 << FormatTaobao4;
    QTest::newRow("a Paipai file") << QStringList{"paipai/数码.csv"} << true << 0 << FormatPaipai;
    QTest::newRow("a folder of Paipai files") << QStringList{"paipai"} << true << 1 << FormatPaipai;
    // The format in this row is never read, because a refused drop ends the test before the
    // caption check.
    QTest::newRow("no shop file") << QStringList{"readme.txt"} << false << 0 << FormatGeneric;
}

void TestImportDialog::droppedPathsOpenTheDialog()
{
    QFETCH(QStringList, paths);
    QFETCH(bool, accepted);
    QFETCH(int, page);
    QFETCH(FormatCode, format);
    Desk desk;
    QVERIFY(TestFiles::write(desk.home(QStringLiteral("drop/readme.txt")), "text"));
    // Every example set is copied under drop, so each relative path in the rows exists.
    QVERIFY(copyTree(QStringLiteral(ROWSHIFT_EXAMPLES), desk.home(QStringLiteral("drop"))));
    QVERIFY(desk.start());
    QStringList full;
    for (const QString &p : paths)
        full << desk.home(QStringLiteral("drop/") + p);

    MessageBoxes::Script boxes;
    QString caption, file, folder, pictures;
    int shownPage = -1;
    onDialog<ImportDialog>(boxes, [&](ImportDialog &dlg) {
        caption = dlg.windowTitle();
        shownPage = dlg.m_pages->currentIndex();
        file = dlg.m_fileEdit->text();
        folder = dlg.m_folderEdit->text();
        pictures = dlg.m_filePictureFolderEdit->text();
        dlg.m_cancelButton->click();
    });
    // The scripted handler stays registered whether or not the drop opens the dialog.
    QCOMPARE(dropOnto(desk.frm.get(), full), accepted);
    if (!accepted) {
        // When the drop is refused, the one handler is still pending, which shows that no dialog
        // opened.
        QCOMPARE(boxes.pendingDialogs(), 1);
        return;
    }
    QCOMPARE(caption, ImportDialogCaption(format));
    QCOMPARE(shownPage, page);
    const QString dropped = full.last();
    if (page == 0) {
        QCOMPARE(file, native(dropped));
        // As with browsing, the picture folder is the dropped file's path without its
        // four-character ".csv".
        QCOMPARE(pictures, native(dropped.chopped(4)));
    } else {
        QCOMPARE(folder, native(dropped));
    }
}

// QTEST_MAIN expands to a main that runs every private slot of the class. The member definitions
// after it still match the declarations in the class.
QTEST_MAIN(TestImportDialog)
void TestImportDialog::unreadableListShowsItsErrorOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("list");
    // Each row pairs a command with the store table that its dialog reads its file list from.
    QTest::newRow("import") << QStringLiteral("actImportTB") << QStringLiteral("ImFile");
    QTest::newRow("export") << QStringLiteral("actExportDat") << QStringLiteral("ExFile");
}

// A dialog whose file list cannot be read does not open: the store's reason is shown once.
void TestImportDialog::unreadableListShowsItsErrorOnce()
{
    QFETCH(QString, command);
    QFETCH(QString, list);
    Desk desk;
    QVERIFY(desk.start());
    // Renaming the table makes the dialog's read of its list fail without touching any other
    // table.
    desk.store.dm.exec(QStringLiteral("alter table %1 rename to Gone").arg(list));
    MessageBoxes::Script boxes;
    desk.trigger(qPrintable(command));
    // No dialog opened without a handler, so the failed read stopped the dialog before it was
    // shown.
    QCOMPARE(boxes.unhandledDialogs(), 0);
    QCOMPARE(boxes.texts().size(), 1);
    // The store's reason names the missing table. Case is ignored because the reason's wording and
    // case come from the store.
    QVERIFY2(boxes.texts().first().contains(list, Qt::CaseInsensitive), qPrintable(boxes.texts().first()));
    QCOMPARE(boxes.shown().first().icon, QMessageBox::Critical);
}

#include "tst_import_dialog.moc"
