// The item editor, driven as a seller drives it: opened by a double click on a grid row, fields,
// description, pictures and variants changed, saved over every layout, undone.
#include "app/widgets/file_dialogs.h"
#include "app/item_editor/item_editor_dialog.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/startup/program_start.h"
#include "app/widgets/message_boxes.h"
#include "app/item_panes/description_browser.h"
#include "app/item_panes/picture_strip_model.h"
#include "app_fixture.h"
#include "base/ansi_text.h"
#include "import/single_import.h"
#include "testing/test_store.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

namespace {

// Lets non-ASCII text be written as UTF-8 literals.
QString u(const char *text) { return QString::fromUtf8(text); }

// The 男鞋 example (5.x): its first item has one SKU, 白色 × 28381 at 199 with 20 in stock.
qint64 importShoes(StoreFixture &store)
{
    // Imports the shoe example together with pictures from the folder named like the file, and
    // returns the id the import filled.
    SingleImportOptions options;
    options.filePath = QStringLiteral(ROWSHIFT_EXAMPLES "/taobao5/男鞋.csv");
    options.formatCode = FormatTaobao5;
    options.importPictures = true;
    options.pictureDir = options.filePath.chopped(4);
    qint64 target = 0;
    QString error;
    if (!TakeOutcome(ImportOneFile(store.dm, store.home(), options, nullptr, target), error))
        qWarning("%s", qPrintable(error));
    // Gives every BabyData row of the category the same value alias, so the editor starts from one
    // known alias. The variant test later expects this entry renamed.
    store.dm.exec(u("update BabyData set 销售属性别名=? where cID=?"), {u("1627207:28341:白色;"), target}).finish();
    return target;
}

QVariant value(StoreFixture &store, const QString &table, const QString &column, qint64 bID)
{
    // Column and table are formatted into the SQL and only bID is bound, so callers pass fixed
    // names only.
    return store.dm.scalar(QStringLiteral("select %1 from %2 where bID=?").arg(column, table), {bID});
}

qint64 firstItem(StoreFixture &store)
{
    // The smallest bID is the first imported item, the one whose SKU the tests expect.
    return store.dm.scalar(u("select min(bID) from BaseData")).toLongLong();
}

QStringList cells(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

void setCell(QTableWidget *table, int row, int column, const QString &text)
{
    table->item(row, column)->setText(text);
    QCoreApplication::processEvents(); // the table follows the change queued
}

} // namespace

// Each case imports the shoe example into a fresh store opened by the test engine, then works on
// its first item.
class TestItemEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void doubleClickOpensEditorThatSavesAndUndoes();
    void variantsKeepTheItemConsistent();
    void picturesReorderAddAndRemove();
    void refusesWhatTheMarketplaceRefuses();
};

void TestItemEditor::doubleClickOpensEditorThatSavesAndUndoes()
{
    StoreFixture store(TestEngine::bringUp);
    QVERIFY(importShoes(store) > 0);
    const qint64 bID = firstItem(store);
    const QString titleBefore = value(store, u("BaseData"), u("商品名称"), bID).toString();

    ProgramStart startup(store.home());
    if (TestEngine::serverRun())
        startup.setCatalogSource(store.dm.connectionString());
    const std::optional<AppContext> context = startup.bringUp();
    QVERIFY(context);
    MainWindow frm(*context);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    // The generic view is made active so that its first row is the first item.
    frm.command(u("actBrowseBase"))->trigger();
    ItemGridLevel *level = frm.ActiveLevel();
    level->setCurrentRow(0);
    QCOMPARE(level->currentValue(u("bID")).toLongLong(), bID);
    QVERIFY(frm.findChild<QAction *>(u("actEditItem")));

    MessageBoxes::Script boxes;
    bool opened = false;
    // The editor opens as a modal dialog, so every dialog check runs inside this handler before
    // the double click returns.
    boxes.onDialog([&](QDialog &dialog) {
        auto *dlg = qobject_cast<ItemEditorDialog *>(&dialog);
        QVERIFY2(dlg, qPrintable(dialog.objectName()));
        opened = true;
        QSignalSpy edited(dlg, &ItemEditorDialog::itemsEdited);
        QCOMPARE(dlg->m_titleEdit->text(), titleBefore);
        // The counter measures the title's length in GBK bytes against a limit of 60.
        QVERIFY2(dlg->m_titleBytesLabel->text().startsWith(u("%1/60").arg(GbkByteLength(titleBefore))),
                 qPrintable(dlg->m_titleBytesLabel->text()));
        QCOMPARE(cells(dlg->m_variantTable, 0), (QStringList{u("白色"), u("28381"), u("199"), u("20"), u("NX-001-39")}));
        QVERIFY(dlg->m_priceEdit->isReadOnly()); // it follows the SKUs

        dlg->m_titleEdit->setText(u("新款男鞋 透气"));
        // 新款男鞋 透气 is six Chinese characters at two bytes each plus one space, which makes 13
        // bytes.
        QVERIFY(dlg->m_titleBytesLabel->text().startsWith(u("13/60")));
        dlg->m_codeEdit->setText(u("NX-NEW"));
        dlg->m_descriptionEdit->setPlainText(u("<p>舒适<b>透气</b></p>"));
        // The preview shows the description's text without its tags.
        QCOMPARE(dlg->descriptionPreview->toPlainText(), u("舒适透气"));
        dlg->m_saveButton->click();
        // Saving must raise no message box.
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u("|"))));
        QCOMPARE(edited.count(), 1);
        QVERIFY(dlg->m_undoButton->isEnabled());
        // The grid behind the dialog shows the new title at once.
        QCOMPARE(level->currentValue(u("商品名称")).toString(), u("新款男鞋 透气"));
        // The new title is written into both the generic row and the Taobao row.
        for (const auto &[table, title] : {std::pair{u("BaseData"), u("商品名称")}, std::pair{u("BabyData"), u("宝贝名称")}})
            QCOMPARE(value(store, table, title, bID).toString(), u("新款男鞋 透气"));
        QCOMPARE(value(store, u("BabyData"), u("商家编码"), bID).toString(), u("NX-NEW"));
        const QString description = value(store, u("BaseData"), u("商品描述"), bID).toString();
        QCOMPARE(value(store, u("BabyData"), u("宝贝描述"), bID).toString(), description);
        // The description column holds a value that reads back from the media store as the typed
        // HTML, encoded by AnsiText.
        QCOMPARE(TestMedia::read(store.dm, store.home(), MediaKind::Description, description),
                 AnsiText::encode(u("<p>舒适<b>透气</b></p>")));

        // Undo restores the stored state and signals itemsEdited a second time. After one undo,
        // the button is disabled again.
        dlg->m_undoButton->click();
        QCOMPARE(edited.count(), 2);
        QVERIFY(!dlg->m_undoButton->isEnabled());
        QCOMPARE(dlg->m_titleEdit->text(), titleBefore);
        dlg->m_closeButton->click();
    });
    const QRect cell = level->view()->visualRect(level->view()->model()->index(0, 2));
    // Column 2 of row 0 is clicked to select it before the double click.
    QTest::mouseClick(level->view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(level->view()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(opened);
    // After the undo inside the dialog, the store holds the original title and the code NX-001
    // again.
    QCOMPARE(value(store, u("BaseData"), u("商品名称"), bID).toString(), titleBefore);
    QCOMPARE(value(store, u("BabyData"), u("商家编码"), bID).toString(), u("NX-001"));
}

void TestItemEditor::variantsKeepTheItemConsistent()
{
    StoreFixture store(TestEngine::bringUp);
    QVERIFY(importShoes(store) > 0);
    const qint64 bID = firstItem(store);
    MessageBoxes::Script boxes;
    // Building the dialog directly loads the item, and loadError stays empty when the item is
    // found.
    ItemEditorDialog dlg(store.dm, store.home(), bID);
    QVERIFY2(dlg.loadError().isEmpty(), qPrintable(dlg.loadError()));

    // A new colour: one more SKU at the lowest price with nothing in stock.
    QCOMPARE(dlg.m_valuePropertyCombo->currentText(), u("颜色分类"));
    dlg.m_newValueEdit->setText(u("黑色"));
    // The new value gets one SKU that copies the existing SKU's other value and price, with stock
    // 0 and no code.
    dlg.m_addValueButton->click();
    QCOMPARE(dlg.m_variantTable->rowCount(), 2);
    QCOMPARE(cells(dlg.m_variantTable, 1), (QStringList{u("黑色"), u("28381"), u("199"), u("0"), QString()}));
    setCell(dlg.m_variantTable, 1, 2, u("179"));
    setCell(dlg.m_variantTable, 1, 3, u("5"));
    setCell(dlg.m_variantTable, 1, 4, u("NX-001-BK"));
    // The item price follows the lowest SKU price (179 against 199), and the quantity is the stock
    // sum 20 + 5 = 25.
    QCOMPARE(dlg.m_priceEdit->text(), u("179"));
    QCOMPARE(dlg.m_quantityEdit->text(), u("25"));
    // Renaming a value in one cell renames it in every SKU that has it.
    setCell(dlg.m_variantTable, 0, 0, u("米白"));
    QCOMPARE(dlg.m_variantTable->item(0, 0)->text(), u("米白"));
    const QString description = value(store, u("BaseData"), u("商品描述"), bID).toString();
    // Save returns true once the data passes its checks and has been written.
    QVERIFY(dlg.Save());
    // Untouched, the description stays the entry it was.
    QCOMPARE(value(store, u("BaseData"), u("商品描述"), bID).toString(), description);
    QCOMPARE(value(store, u("BabyData"), u("销售属性组合"), bID).toString(),
             u("199:20:NX-001-39:1627207:28341;20509:28381;179:5:NX-001-BK:1627207:-1001;20509:28381;"));
    // The rename lives in the alias column; the combination string keeps the first SKU's original
    // value id.
    QVERIFY2(value(store, u("BabyData"), u("销售属性别名"), bID).toString().contains(u("1627207:28341:米白;1627207:-1001:黑色;")),
             qPrintable(value(store, u("BabyData"), u("销售属性别名"), bID).toString()));
    QCOMPARE(value(store, u("BaseData"), u("商品价格"), bID).toDouble(), 179.0);
    QCOMPARE(value(store, u("BaseData"), u("商品数量"), bID).toLongLong(), 25);

    // Removing the first colour takes its SKU away; the item follows the one left.
    dlg.m_variantTable->setCurrentCell(0, 0);
    // Removing the current row's colour drops its SKU, so the quantity now comes from the
    // remaining SKU alone: 5.
    dlg.m_removeValueButton->click();
    QCOMPARE(dlg.m_variantTable->rowCount(), 1);
    QVERIFY(dlg.Save());
    QCOMPARE(value(store, u("BabyData"), u("销售属性组合"), bID).toString(), u("179:5:NX-001-BK:1627207:-1001;20509:28381;"));
    QCOMPARE(value(store, u("BaseData"), u("商品数量"), bID).toLongLong(), 5);
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u("|"))));
}

void TestItemEditor::picturesReorderAddAndRemove()
{
    StoreFixture store(TestEngine::bringUp);
    QVERIFY(importShoes(store) > 0);
    const qint64 bID = firstItem(store);
    const QString first = value(store, u("BaseData"), u("图片1"), bID).toString();
    QVERIFY(!first.isEmpty());
    const QString file = store.path(u("incoming/side.png"));
    // An 8x8 green PNG is built in memory and written to the path the file dialog will return.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    QVERIFY(TestFiles::write(file, png));

    MessageBoxes::Script boxes;
    FileDialogs::Script files;
    // The scripted file dialog answers with this path when the editor asks for a picture.
    files.answer(file);
    ItemEditorDialog dlg(store.dm, store.home(), bID);
    const int before = dlg.pictures->rowCount();
    dlg.m_addPictureButton->click();
    QCOMPARE(dlg.pictures->rowCount(), before + 1);
    QCOMPARE(dlg.pictures->names().last(), file);
    dlg.m_pictureList->setCurrentIndex(dlg.pictures->index(before));
    // Moving the new last picture up one puts it at index before - 1, the former last picture's
    // slot.
    dlg.m_pictureUpButton->click();
    QCOMPARE(dlg.pictures->names().value(before - 1), file);
    QVERIFY(dlg.Save());
    // Picture columns count from 1, so list index before - 1 lands in column 图片<before>.
    const QString stored = value(store, u("BaseData"), u("图片%1").arg(before), bID).toString();
    QVERIFY2(stored.endsWith(u(".png")), qPrintable(stored));
    QCOMPARE(value(store, u("BabyData"), u("图片%1").arg(before), bID).toString(), stored);
    // The stored name reads back from the media store as the same PNG bytes.
    QCOMPARE(TestMedia::read(store.dm, store.home(), MediaKind::Picture, stored), png);
    // The new-pictures field holds the stored name, then 0, then its zero-based position before -
    // 1.
    QVERIFY(value(store, u("BabyData"), u("新图片"), bID).toString().contains(stored + u(":0:%1:").arg(before - 1)));

    // The first picture removed: the others move up.
    dlg.m_pictureList->setCurrentIndex(dlg.pictures->index(0));
    dlg.m_removePictureButton->click();
    QVERIFY(dlg.Save());
    // Removing the first picture moves the next one into 图片1.
    QVERIFY(value(store, u("BaseData"), u("图片1"), bID).toString() != first);
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u("|"))));
}

void TestItemEditor::refusesWhatTheMarketplaceRefuses()
{
    StoreFixture store(TestEngine::bringUp);
    QVERIFY(importShoes(store) > 0);
    const qint64 bID = firstItem(store);
    const QString title = value(store, u("BaseData"), u("商品名称"), bID).toString();
    MessageBoxes::Script boxes;
    ItemEditorDialog dlg(store.dm, store.home(), bID);
    dlg.m_titleEdit->setText(QString(31, QChar(0x978B))); // 鞋 × 31: 62 bytes
    // Over the limit the counter still shows the full count, and Save refuses with a box that
    // names 62 bytes.
    QVERIFY(dlg.m_titleBytesLabel->text().startsWith(u("62/60")));
    QVERIFY(!dlg.Save());
    QVERIFY2(boxes.texts().last().contains(u("62 字节")), qPrintable(boxes.texts().join(u("|"))));
    dlg.m_titleEdit->setText(title);
    // A negative price in the first SKU is refused, and the message names SKU 1's price.
    setCell(dlg.m_variantTable, 0, 2, u("-5"));
    QVERIFY(!dlg.Save());
    QVERIFY2(boxes.texts().last().contains(u("规格 1 的价格")), qPrintable(boxes.texts().join(u("|"))));
    // Failed saves leave undo disabled and the store unchanged, so the first SKU still begins with
    // 199:20:.
    QVERIFY(!dlg.m_undoButton->isEnabled());
    QCOMPARE(value(store, u("BabyData"), u("销售属性组合"), bID).toString().left(7), u("199:20:"));
    QCOMPARE(value(store, u("BaseData"), u("商品名称"), bID).toString(), title);

    // An item that does not exist is told, not shown.
    ItemEditorDialog missing(store.dm, store.home(), 987654);
    QVERIFY(missing.loadError().contains(u("987654")));
}

QTEST_MAIN(TestItemEditor)
#include "tst_item_editor.moc"
