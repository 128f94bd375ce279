// 编辑 → 批量编辑… driven as a seller drives it: rules typed in, a preview, the edit, undo,
// the choices kept in settings.ini and the replacement lists loaded from files.
#include "app/batch_edit/batch_edit_dialog.h"
#include "app/batch_edit/variant_rules_box.h"
#include "app/widgets/file_dialogs.h"
#include "base/ansi_text.h"
#include "dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// Fills the last row of the pairs table, the empty one kept for typing. After it is filled the
// table adds another empty row, as the row count of 2 shows below.
void typePair(QTableWidget *table, const QString &from, const QString &to)
{
    const int row = table->rowCount() - 1;
    table->setItem(row, 1, new QTableWidgetItem(to));
    table->setItem(row, 0, new QTableWidgetItem(from));
}

// Orders by bID so lists taken before and after an edit line up item by item. The table and column
// names are put straight into the SQL text.
QStringList titles(CatalogConnection &dm, const QString &table, const QString &column)
{
    QStringList list;
    for (const QVariant &v : dm.column(QStringLiteral("select %1 from %2 order by bID").arg(column, table)))
        list << v.toString();
    return list;
}

QStringList prices(CatalogConnection &dm)
{
    QStringList list;
    for (const QVariant &v : dm.column(u("select 宝贝价格 from BabyData order by bID")))
        list << v.toString();
    return list;
}

// The handler is registered before the action fires, because the modal dialog runs the handler
// while it is open. A pending count of 0 afterwards proves the dialog was shown and answered.
void openDialog(Desk &desk, MessageBoxes::Script &boxes, std::function<void(BatchEditDialog &)> handler)
{
    onDialog<BatchEditDialog>(boxes, handler);
    QAction *action = desk.frm->findChild<QAction *>(u("actBatchEdit"));
    QVERIFY(action);
    action->trigger();
    QCOMPARE(boxes.pendingDialogs(), 0);
}

} // namespace

class TestBatchEditDialog : public QObject
{
    Q_OBJECT

private slots:
    void previewEditAndUndo();
    void malformedListNamesTheLine();
    void variantRulesReachTheSkus();
};

void TestBatchEditDialog::previewEditAndUndo()
{
    Desk desk;
    const qint64 dress = importExample(desk.store, u("taobao4/女装.csv"), FormatTaobao4);
    QVERIFY(dress > 0);
    // Unrelated keys are written in advance so the check after the edit shows the dialog's save
    // keeps them.
    QVERIFY(TestFiles::write(desk.home(u("settings/settings.ini")),
                             AnsiText::encode(u("[Other]\r\nKeep=1\r\n[PRICE]\r\nExtra=7\r\n"))));
    QVERIFY(desk.start());
    const QStringList titlesBefore = titles(desk.store.dm, u("BaseData"), u("商品名称"));
    const QStringList pricesBefore = prices(desk.store.dm);

    MessageBoxes::Script boxes;
    openDialog(desk, boxes, [&](BatchEditDialog &dlg) {
        QCOMPARE(dlg.windowTitle(), u("批量编辑"));
        QVERIFY(!dlg.m_undoButton->isEnabled());
        dlg.m_priceOperationCombo->setCurrentIndex(4); // 乘以
        dlg.m_priceEdit->setValue(2);
        // With multiply by 2 and end-in-nine set, every price must end in ".9" after the edit.
        dlg.m_endInNineCheck->setChecked(true);
        typePair(dlg.m_titlePairsTable, u("春季"), u("夏季"));
        QCOMPARE(dlg.m_titlePairsTable->rowCount(), 2); // a fresh row to type the next pair into

        dlg.m_previewButton->click();
        QVERIFY(dlg.m_previewTable->rowCount() > 0);
        // Preview column 2 shows the first item's current price, and the store is unchanged until
        // the edit is applied.
        QCOMPARE(dlg.m_previewTable->item(0, 2)->text(), pricesBefore.first());
        // The summary counts the 3 items of the imported example.
        QVERIFY2(dlg.m_summaryLabel->text().contains(u("将修改 3 个")), qPrintable(dlg.m_summaryLabel->text()));
        QCOMPARE(prices(desk.store.dm), pricesBefore);

        dlg.m_applyButton->click();
        QVERIFY2(boxes.texts().last().contains(u("共修改 3 个商品")), qPrintable(boxes.texts().join(u("|"))));
        QVERIFY(dlg.m_undoButton->isEnabled());
        QCOMPARE(dlg.m_historyTable->rowCount(), 1); // the catalog's history, newest first
        QVERIFY2(dlg.m_historyTable->item(0, 4)->text().contains(u("3 个商品")), qPrintable(dlg.m_historyTable->item(0, 4)->text()));
        dlg.m_closeButton->click();
    });
    // 春季 was replaced by 夏季 in the first item's title. Titles are read from BabyData here, while
    // the before/after check after undo uses BaseData.
    const QStringList edited = titles(desk.store.dm, u("BabyData"), u("宝贝名称"));
    QVERIFY(edited.first().startsWith(u("夏季")));
    for (const QString &price : prices(desk.store.dm))
        QVERIFY2(price.endsWith(u(".9")), qPrintable(price));

    const QString ini = AnsiText::decodeStored(TestFiles::read(desk.home(u("settings/settings.ini"))));
    // The dialog's own choices (operation index 4, factor 2, end-in-nine) are added next to the
    // untouched keys.
    for (const char *line : {"Keep=1", "Extra=7", "PriceOperate=4", "NormalPrice=2", "EndInNine=1"})
        QVERIFY2(ini.contains(u(line)), line);
    // The title pairs are saved as a tab-separated list file, one pair per line.
    QVERIFY(AnsiText::decodeStored(TestFiles::read(desk.home(u("settings/TZ1ReplaceList.txt")))).startsWith(u("春季\t夏季")));

    // Reopened after a restart: the choices are back, and undo restores the items.
    QVERIFY(desk.restart());
    // Queues Yes as the answer to the next message box asked during this session.
    boxes.answer(QMessageBox::Yes);
    openDialog(desk, boxes, [&](BatchEditDialog &dlg) {
        QCOMPARE(dlg.m_priceOperationCombo->currentIndex(), 4);
        QVERIFY(dlg.m_endInNineCheck->isChecked());
        // The title pair comes back from the saved list after the restart.
        QCOMPARE(dlg.m_titlePairsTable->item(0, 1)->text(), u("夏季"));
        QVERIFY(dlg.m_undoButton->isEnabled());
        dlg.m_undoButton->click();
        // Undo removes the only history entry, so nothing is left to undo.
        QVERIFY(!dlg.m_undoButton->isEnabled());
        QCOMPARE(dlg.m_historyTable->rowCount(), 0);
        dlg.m_closeButton->click();
    });
    // BaseData titles and BabyData prices are again exactly as they were before the edit.
    QCOMPARE(titles(desk.store.dm, u("BaseData"), u("商品名称")), titlesBefore);
    QCOMPARE(prices(desk.store.dm), pricesBefore);
}

void TestBatchEditDialog::malformedListNamesTheLine()
{
    Desk desk;
    importExample(desk.store, u("taobao4/女装.csv"), FormatTaobao4);
    QVERIFY(desk.start());
    const QString list = desk.home(u("list.txt"));
    // The second line has no tab, which makes the whole list invalid.
    QVERIFY(TestFiles::write(list, AnsiText::encode(u("旧店\t新店\r\n没有制表符\r\n"))));
    MessageBoxes::Script boxes;
    FileDialogs::Script files;
    files.answer(list);
    openDialog(desk, boxes, [&](BatchEditDialog &dlg) {
        dlg.m_loadListButton->click();
        QVERIFY2(boxes.texts().last().contains(u("第 2 行")), qPrintable(boxes.texts().join(u("|"))));
        // The table keeps only its one empty typing row, so nothing from the bad list was loaded.
        QCOMPARE(dlg.m_descriptionPairsTable->rowCount(), 1);

        QVERIFY(TestFiles::write(list, AnsiText::encode(u("旧店\t新店\r\n"))));
        // The file answer is given again before the second load.
        files.answer(list);
        dlg.m_loadListButton->click();
        QCOMPARE(dlg.m_descriptionPairsTable->item(0, 1)->text(), u("新店"));
        dlg.m_closeButton->click();
    });
}

void TestBatchEditDialog::variantRulesReachTheSkus()
{
    Desk desk;
    const qint64 shoes = importExample(desk.store, u("taobao5/男鞋.csv"), FormatTaobao5);
    QVERIFY(shoes > 0);
    QVERIFY(desk.start());
    const auto first = [&](const QString &column) {
        return desk.store.dm.scalar(QStringLiteral("select %1 from BabyData order by bID").arg(column)).toString();
    };
    // The first sku starts with price 199, quantity 20 and code NX-001-39.
    QVERIFY2(first(u("销售属性组合")).startsWith(u("199:20:NX-001-39:")), qPrintable(first(u("销售属性组合"))));

    MessageBoxes::Script boxes;
    openDialog(desk, boxes, [&](BatchEditDialog &dlg) {
        // A rule that does not read is named by its row, and nothing runs.
        dlg.variantRules->addRule(VariantRulesBox::ValuePrice, u("尺码:28381"), u("10"));
        dlg.m_applyButton->click();
        QVERIFY2(boxes.texts().last().contains(u("规格规则第 1 行无效")), qPrintable(boxes.texts().join(u("|"))));
        dlg.variantRules->rules()->item(0, 2)->setText(u("+10"));
        dlg.variantRules->addRule(VariantRulesBox::RenameValue, u("颜色分类:28341"), u("白"));
        // SKU codes are rebuilt from the item's own code plus a number, giving "<商家编码>-1" for the
        // first sku.
        dlg.variantRules->addRule(VariantRulesBox::SkuCodes, QString(), u("{code}-{n}"));
        dlg.m_applyButton->click();
        QVERIFY2(boxes.texts().last().contains(u("共修改")), qPrintable(boxes.texts().join(u("|"))));
        dlg.m_closeButton->click();
    });
    const QString code = first(u("商家编码"));
    // 199 + 10 gives 209, followed by quantity 20 and the rebuilt code.
    QVERIFY2(first(u("销售属性组合")).startsWith(u("209:20:%1-1:").arg(code)), qPrintable(first(u("销售属性组合"))));
    QVERIFY2(first(u("销售属性别名")).contains(u("1627207:28341:白;")), qPrintable(first(u("销售属性别名"))));
    // The item price follows its sku price to 209.
    QCOMPARE(desk.store.dm.scalar(u("select 商品价格 from BaseData order by bID")).toDouble(), 209.0);
}

// The dialogs need widgets, so a full QApplication is made.
QTEST_MAIN(TestBatchEditDialog)
#include "tst_batch_edit_dialog.moc"
