/*
 * Edits the items of one category in bulk, with one tab each for prices and quantities, titles and
 * codes, descriptions, pictures and variant rules. choices() reads every control into an
 * EditChoices, and showChoices writes one back. The constructor shows the choices saved in the
 * settings folder, and done saves the current ones when the dialog closes. Preview and Apply both
 * go through run, which turns the choices and variant rules into operations and runs them over the
 * scope as a dry run or for real, then shows the report. The history table feeds UndoLast, and
 * itemsEdited is emitted after each change that reached the catalog.
 */
#include "app/batch_edit/batch_edit_dialog.h"

#include "app/widgets/dialog_widgets.h"
#include "app/progress/progress_dialog.h"
#include "base/home.h"
#include "settings/settings.h"
#include "store/catalog_connection.h"
#include "store/category_store.h"
#include "app/batch_edit/edit_jobs.h"
#include "app/batch_edit/variant_rules_box.h"
#include "app/jobs/job_window.h"
#include "app/category/category_tree.h"
#include "app/widgets/file_dialogs.h"
#include "app/widgets/message_boxes.h"

#include "edit/batch_edit.h"
#include "edit/replacement_list.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Lower bound is always 0. The default upper bound suits money and counts; callers pass a smaller
// one where needed, as the rounding step does.
QDoubleSpinBox *numberBox(const char *name, int decimals, double maximum = 999999999.99)
{
    auto *box = named(new QDoubleSpinBox, name);
    box->setDecimals(decimals);
    box->setRange(0, maximum);
    return box;
}

// Five entries whose index is stored as priceOperate or numberOperate; showChoices clamps saved
// indexes to 0..4 to match this count.
QComboBox *operateBox(const char *name)
{
    auto *box = named(new QComboBox, name);
    box->addItems({BatchEditDialog::tr("不修改"), BatchEditDialog::tr("设为"), BatchEditDialog::tr("加上"),
                   BatchEditDialog::tr("减去"), BatchEditDialog::tr("乘以")});
    return box;
}

// Four entries; titleMode and descMode are clamped to 0..3 in showChoices to match this count.
QComboBox *modeBox(const char *name)
{
    auto *box = named(new QComboBox, name);
    box->addItems({BatchEditDialog::tr("普通替换"), BatchEditDialog::tr("忽略大小写"), BatchEditDialog::tr("忽略全角半角"),
                   BatchEditDialog::tr("正则表达式")});
    return box;
}

// A two-column table of old and new texts that always ends in an empty row to type into.
QTableWidget *pairsTable(const char *name)
{
    // Starts with a single blank row so there is always somewhere to type the first pair.
    auto *table = named(new QTableWidget(1, 2), name);
    table->setHorizontalHeaderLabels({BatchEditDialog::tr("原文字"), BatchEditDialog::tr("替换为")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A new row is added only when the changed cell is in the last row and that row's first column
    // has text. Typing only a replacement text into the last row therefore adds nothing, and a row
    // is never added twice for the same last row.
    QObject::connect(table, &QTableWidget::cellChanged, table, [table](int row, int) {
        if (row == table->rowCount() - 1 && table->item(row, 0) && !table->item(row, 0)->text().isEmpty())
            table->insertRow(table->rowCount());
    });
    return table;
}

// Reads rows in table order and skips any row whose first column is missing or empty. Example:
// rows (a, b), (empty, x), (c, no item) give the pairs (a, b) and (c, empty).
ReplacePairs pairsOf(const QTableWidget *table)
{
    ReplacePairs pairs;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *from = table->item(row, 0);
        const QTableWidgetItem *to = table->item(row, 1);
        if (from && !from->text().isEmpty())
            pairs.append({from->text(), to ? to->text() : QString()});
    }
    return pairs;
}

void showPairs(QTableWidget *table, const ReplacePairs &pairs)
{
    // Blocks cellChanged so that the refill does not trigger the row-appending lambda from
    // pairsTable.
    const QSignalBlocker block(table);
    // One row per pair plus the trailing blank row. Example: two pairs give three rows, the last
    // with empty items in both columns.
    table->setRowCount(pairs.size() + 1);
    for (int row = 0; row < table->rowCount(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(row < pairs.size() ? pairs[row].first : QString()));
        table->setItem(row, 1, new QTableWidgetItem(row < pairs.size() ? pairs[row].second : QString()));
    }
}

} // namespace

// The category id fixes the edit scope for the dialog's whole life; only the two checkboxes widen
// or narrow it.
BatchEditDialog::BatchEditDialog(const AppContext &main, qint64 cID, const QString &categoryName, QWidget *parent)
    : QDialog(parent), m_context(main), m_cID(cID)
{
    setObjectName(QStringLiteral("TBatchEditFrm"));
    setWindowTitle(tr("批量编辑"));
    resize(820, 640);

    m_withSubcategoriesCheck = named(new QCheckBox(tr("包含子分类")), "chkWithSub");
    m_tickedOnlyCheck = named(new QCheckBox(tr("只编辑勾选的商品")), "chkTicked");
    auto *scope = WidgetRow({new QLabel(tr("分类：%1").arg(categoryName)), m_withSubcategoriesCheck, m_tickedOnlyCheck});

    m_pages = named(new QTabWidget, "pgcEdit");
    m_pages->addTab(buildNumbersPage(), tr("价格和数量"));
    m_pages->addTab(buildTitlesPage(), tr("标题和编码"));
    m_pages->addTab(buildDescriptionsPage(), tr("描述"));
    m_pages->addTab(buildPicturesPage(), tr("图片"));
    variantRules = new VariantRulesBox;
    m_pages->addTab(variantRules, tr("规格"));

    m_previewTable = NewEditChangesTable();
    m_summaryLabel = named(new QLabel, "lblSummary");
    m_summaryLabel->setWordWrap(true);

    m_previewButton = named(new QPushButton(tr("预览(&P)")), "btnPreview");
    m_applyButton = named(new QPushButton(tr("执行(&O)")), "btnApply");
    // Five read-only columns, in the order updateUndo fills them; UndoLast reads the id from
    // column 0 and the summary from column 4.
    m_historyTable = named(new QTableWidget(0, 5), "tblHistory");
    m_historyTable->setHorizontalHeaderLabels({tr("编号"), tr("时间"), tr("电脑/用户"), tr("范围"), tr("摘要")});
    m_historyTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_historyTable->horizontalHeader()->setStretchLastSection(true);
    m_historyTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_historyTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_historyTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_undoButton = named(new QPushButton(tr("撤销所选批量编辑(&U)")), "btnUndo");
    m_closeButton = named(new QPushButton(tr("关闭(&C)")), "btnClose");
    connect(m_previewButton, &QPushButton::clicked, this, &BatchEditDialog::Preview);
    connect(m_applyButton, &QPushButton::clicked, this, &BatchEditDialog::Apply);
    connect(m_undoButton, &QPushButton::clicked, this, &BatchEditDialog::UndoLast);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scope);
    layout->addWidget(m_pages, 3);
    layout->addWidget(new QLabel(tr("预览（前 %1 处修改）：").arg(kEditSamples)));
    layout->addWidget(m_previewTable, 2);
    layout->addWidget(m_summaryLabel);
    layout->addWidget(new QLabel(tr("最近的批量编辑：")));
    layout->addWidget(m_historyTable, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_undoButton);
    buttons->addStretch();
    for (QPushButton *button : {m_previewButton, m_applyButton, m_closeButton})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // If loading fails, the error is shown and whatever saved holds is still displayed, so the
    // dialog always opens with every control set.
    EditChoices saved;
    QString error;
    if (!saved.load(m_context.home.settingsDir(), error))
        MessageBoxes::error(this, windowTitle(), tr("读取批量编辑设置失败：%1").arg(error));
    showChoices(saved);
    // Fills the history and sets the undo button before the dialog is first shown.
    updateUndo();
}

QWidget *BatchEditDialog::buildNumbersPage()
{
    m_priceOperationCombo = operateBox("cbbPriceOperate");
    // Price amounts keep four decimals, while the price range bounds keep two and the quantity
    // range bounds none.
    m_priceEdit = numberBox("edtPrice", 4);
    m_priceRangeCheck = named(new QCheckBox(tr("只修改价格在此范围内的商品：")), "chkPriceRange");
    m_priceLowEdit = numberBox("edtPriceLow", 2);
    m_priceHighEdit = numberBox("edtPriceHigh", 2);
    m_roundStepEdit = numberBox("edtRoundStep", 2, 10000);
    // Raised from numberBox's 0 so the rounding step can never be zero.
    m_roundStepEdit->setMinimum(0.01);
    m_endInNineCheck = named(new QCheckBox(tr("价格尾数改为 .9")), "chkEndInNine");
    m_quantityOperationCombo = operateBox("cbbNumberOperate");
    m_quantityEdit = numberBox("edtNumber", 2);
    m_quantityRangeCheck = named(new QCheckBox(tr("只修改数量在此范围内的商品：")), "chkNumberRange");
    m_quantityLowEdit = numberBox("edtNumberLow", 0);
    m_quantityHighEdit = numberBox("edtNumberHigh", 0);

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(tr("价格："), WidgetRow({m_priceOperationCombo, m_priceEdit}));
    form->addRow(QString(), WidgetRow({m_priceRangeCheck, m_priceLowEdit, new QLabel(tr("至")), m_priceHighEdit}));
    form->addRow(tr("取整单位："), WidgetRow({m_roundStepEdit, m_endInNineCheck}));
    form->addRow(tr("数量："), WidgetRow({m_quantityOperationCombo, m_quantityEdit}));
    form->addRow(QString(), WidgetRow({m_quantityRangeCheck, m_quantityLowEdit, new QLabel(tr("至")), m_quantityHighEdit}));
    return page;
}

QWidget *BatchEditDialog::buildTitlesPage()
{
    m_titleModeCombo = modeBox("cbbTitleMode");
    m_titlePairsTable = pairsTable("tblTitlePairs");
    m_titlePrefixEdit = named(new QLineEdit, "edtTitlePrefix");
    m_titleSuffixEdit = named(new QLineEdit, "edtTitleSuffix");
    m_titleCutCheck = named(new QCheckBox(tr("标题截断至")), "chkTitleCut");
    m_titleMaxBytesEdit = named(new QSpinBox, "edtTitleMaxBytes");
    // A title cut to fewer than 1 byte is not offered; the upper bound is 1000 bytes.
    m_titleMaxBytesEdit->setRange(1, 1000);
    m_codePrefixEdit = named(new QLineEdit, "edtCodePrefix");
    m_codeSuffixEdit = named(new QLineEdit, "edtCodeSuffix");

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(tr("替换方式："), m_titleModeCombo);
    form->addRow(tr("标题替换："), m_titlePairsTable);
    form->addRow(tr("标题前缀："), m_titlePrefixEdit);
    form->addRow(tr("标题后缀："), m_titleSuffixEdit);
    form->addRow(QString(), WidgetRow({m_titleCutCheck, m_titleMaxBytesEdit, new QLabel(tr("字节（淘宝最多 60 字节）"))}));
    form->addRow(tr("商家编码前缀："), m_codePrefixEdit);
    form->addRow(tr("商家编码后缀："), m_codeSuffixEdit);
    return page;
}

QWidget *BatchEditDialog::buildDescriptionsPage()
{
    m_descriptionModeCombo = modeBox("cbbDescMode");
    m_descriptionPairsTable = pairsTable("tblDescPairs");
    m_loadListButton = named(new QPushButton(tr("载入替换列表…")), "btnLoadList");
    m_saveListButton = named(new QPushButton(tr("保存替换列表…")), "btnSaveList");
    connect(m_loadListButton, &QPushButton::clicked, this, &BatchEditDialog::LoadDescriptionList);
    connect(m_saveListButton, &QPushButton::clicked, this, &BatchEditDialog::SaveDescriptionList);
    m_deleteStartEdit = named(new QLineEdit, "edtDeleteStart");
    m_deleteEndEdit = named(new QLineEdit, "edtDeleteEnd");
    m_deleteEveryCheck = named(new QCheckBox(tr("删除每一处")), "chkDeleteEvery");
    m_deleteMarkersCheck = named(new QCheckBox(tr("连同开始和结束文字一起删除")), "chkDeleteMarkers");
    m_addHeaderCheck = named(new QCheckBox(tr("在开头添加：")), "chkAddStart");
    m_headerEdit = named(new QPlainTextEdit, "edtHeader");
    m_addFooterCheck = named(new QCheckBox(tr("在结尾添加：")), "chkAddEnd");
    m_footerEdit = named(new QPlainTextEdit, "edtFooter");
    // Both text boxes are capped at 60 pixels high so the description page fits beside the
    // preview.
    for (QPlainTextEdit *edit : {m_headerEdit, m_footerEdit})
        edit->setMaximumHeight(60);
    m_removeLinksCheck = named(new QCheckBox(tr("删除链接（保留链接文字）")), "chkRemoveLinks");
    m_removeImagesCheck = named(new QCheckBox(tr("删除地址符合此模式的图片：")), "chkRemoveImages");
    m_imagePatternEdit = named(new QLineEdit, "edtImagePattern");
    m_imagePatternEdit->setPlaceholderText(tr("例如 *.oldshop.com/*，留空删除所有图片"));
    m_removeScriptsCheck = named(new QCheckBox(tr("删除脚本、样式和框架")), "chkRemoveScripts");

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(tr("替换方式："), WidgetRow({m_descriptionModeCombo, m_loadListButton, m_saveListButton}));
    form->addRow(tr("描述替换："), m_descriptionPairsTable);
    form->addRow(tr("删除从："), WidgetRow({m_deleteStartEdit, new QLabel(tr("到")), m_deleteEndEdit}));
    form->addRow(QString(), WidgetRow({m_deleteEveryCheck, m_deleteMarkersCheck}));
    form->addRow(m_addHeaderCheck, m_headerEdit);
    form->addRow(m_addFooterCheck, m_footerEdit);
    form->addRow(QString(), WidgetRow({m_removeLinksCheck, m_removeScriptsCheck}));
    form->addRow(QString(), WidgetRow({m_removeImagesCheck, m_imagePatternEdit}));
    return page;
}

QWidget *BatchEditDialog::buildPicturesPage()
{
    m_renamePicturesCheck = named(new QCheckBox(tr("修改图片名称（同时改名图片文件）")), "chkRenamePictures");
    m_picturePairsTable = pairsTable("tblPicturePairs");
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_renamePicturesCheck);
    layout->addWidget(m_picturePairsTable);
    return page;
}

// Reads every control, including the scope checkboxes and all three pairs tables. run builds
// operations from the result, and done saves it.
EditChoices BatchEditDialog::choices() const
{
    EditChoices c;
    c.priceOperate = m_priceOperationCombo->currentIndex();
    c.price = m_priceEdit->value();
    c.priceRange = m_priceRangeCheck->isChecked();
    c.priceLow = m_priceLowEdit->value();
    c.priceHigh = m_priceHighEdit->value();
    c.roundStep = m_roundStepEdit->value();
    c.endInNine = m_endInNineCheck->isChecked();
    c.numberOperate = m_quantityOperationCombo->currentIndex();
    c.number = m_quantityEdit->value();
    c.numberRange = m_quantityRangeCheck->isChecked();
    c.numberLow = m_quantityLowEdit->value();
    c.numberHigh = m_quantityHighEdit->value();
    c.titleMode = m_titleModeCombo->currentIndex();
    c.titlePairs = pairsOf(m_titlePairsTable);
    c.titlePrefix = m_titlePrefixEdit->text();
    c.titleSuffix = m_titleSuffixEdit->text();
    c.titleCut = m_titleCutCheck->isChecked();
    c.titleMaxBytes = m_titleMaxBytesEdit->value();
    c.codePrefix = m_codePrefixEdit->text();
    c.codeSuffix = m_codeSuffixEdit->text();
    c.descMode = m_descriptionModeCombo->currentIndex();
    c.descPairs = pairsOf(m_descriptionPairsTable);
    c.deleteStart = m_deleteStartEdit->text();
    c.deleteEnd = m_deleteEndEdit->text();
    c.deleteEvery = m_deleteEveryCheck->isChecked();
    c.deleteMarkers = m_deleteMarkersCheck->isChecked();
    c.addStart = m_addHeaderCheck->isChecked();
    c.header = m_headerEdit->toPlainText();
    c.addEnd = m_addFooterCheck->isChecked();
    c.footer = m_footerEdit->toPlainText();
    c.removeLinks = m_removeLinksCheck->isChecked();
    c.removeImages = m_removeImagesCheck->isChecked();
    c.imagePattern = m_imagePatternEdit->text();
    c.removeScripts = m_removeScriptsCheck->isChecked();
    c.renamePictures = m_renamePicturesCheck->isChecked();
    c.picturePairs = pairsOf(m_picturePairsTable);
    c.withSubcategories = m_withSubcategoriesCheck->isChecked();
    c.tickedOnly = m_tickedOnlyCheck->isChecked();
    return c;
}

// Values outside a spin box's range are clamped by the box itself. Combo indexes are clamped here
// so a damaged settings file cannot select a missing entry.
void BatchEditDialog::showChoices(const EditChoices &c)
{
    m_priceOperationCombo->setCurrentIndex(qBound(0, c.priceOperate, 4));
    m_priceEdit->setValue(c.price);
    m_priceRangeCheck->setChecked(c.priceRange);
    m_priceLowEdit->setValue(c.priceLow);
    m_priceHighEdit->setValue(c.priceHigh);
    m_roundStepEdit->setValue(c.roundStep);
    m_endInNineCheck->setChecked(c.endInNine);
    m_quantityOperationCombo->setCurrentIndex(qBound(0, c.numberOperate, 4));
    m_quantityEdit->setValue(c.number);
    m_quantityRangeCheck->setChecked(c.numberRange);
    m_quantityLowEdit->setValue(c.numberLow);
    m_quantityHighEdit->setValue(c.numberHigh);
    m_titleModeCombo->setCurrentIndex(qBound(0, c.titleMode, 3));
    showPairs(m_titlePairsTable, c.titlePairs);
    m_titlePrefixEdit->setText(c.titlePrefix);
    m_titleSuffixEdit->setText(c.titleSuffix);
    m_titleCutCheck->setChecked(c.titleCut);
    m_titleMaxBytesEdit->setValue(c.titleMaxBytes);
    m_codePrefixEdit->setText(c.codePrefix);
    m_codeSuffixEdit->setText(c.codeSuffix);
    m_descriptionModeCombo->setCurrentIndex(qBound(0, c.descMode, 3));
    showPairs(m_descriptionPairsTable, c.descPairs);
    m_deleteStartEdit->setText(c.deleteStart);
    m_deleteEndEdit->setText(c.deleteEnd);
    m_deleteEveryCheck->setChecked(c.deleteEvery);
    m_deleteMarkersCheck->setChecked(c.deleteMarkers);
    m_addHeaderCheck->setChecked(c.addStart);
    m_headerEdit->setPlainText(c.header);
    m_addFooterCheck->setChecked(c.addEnd);
    m_footerEdit->setPlainText(c.footer);
    m_removeLinksCheck->setChecked(c.removeLinks);
    m_removeImagesCheck->setChecked(c.removeImages);
    m_imagePatternEdit->setText(c.imagePattern);
    m_removeScriptsCheck->setChecked(c.removeScripts);
    m_renamePicturesCheck->setChecked(c.renamePictures);
    showPairs(m_picturePairsTable, c.picturePairs);
    m_withSubcategoriesCheck->setChecked(c.withSubcategories);
    m_tickedOnlyCheck->setChecked(c.tickedOnly);
}

void BatchEditDialog::showReport(const EditReport &report, bool dryRun)
{
    // Passes m_operations, the list from the last run, so the report is labelled with the
    // operations that produced it.
    ShowEditReport(*m_previewTable, *m_summaryLabel, report, m_operations, dryRun);
}

void BatchEditDialog::run(bool dryRun)
{
    BatchEdit edit;
    // The scope always holds just this dialog's category; subcategories and ticked items are taken
    // from the checkboxes at the time of the run.
    edit.scope.categories = {m_cID};
    edit.scope.withSubcategories = m_withSubcategoriesCheck->isChecked();
    edit.scope.tickedOnly = m_tickedOnlyCheck->isChecked();
    edit.operations = choices().operations();
    QString ruleError;
    // The variant rules box gets the list built from the tabs and can reject its own settings with
    // a message; in that case nothing runs and m_operations keeps its old value.
    if (!variantRules->operations(edit.operations, ruleError)) {
        MessageBoxes::error(this, windowTitle(), ruleError);
        return;
    }
    // Stored before the empty check, so an empty list also replaces the operations remembered for
    // the report.
    m_operations = edit.operations;
    if (edit.operations.isEmpty()) {
        MessageBoxes::inform(this, windowTitle(), tr("请先设置至少一项编辑操作。"));
        return;
    }
    const EditReport report = RunBatchEditInWindow(this, m_context.catalog, m_context.home, edit, dryRun);
    // Cancelled and failed runs show only a message and leave the preview table as it was.
    if (report.status == EditReport::Cancelled) {
        MessageBoxes::inform(this, windowTitle(), tr("批量编辑已取消，没有任何改动。"));
        return;
    }
    if (report.status == EditReport::Failed) {
        MessageBoxes::error(this, windowTitle(), report.error);
        return;
    }
    showReport(report, dryRun);
    // A dry run stops after showing the preview: the history is not refreshed and nothing is
    // emitted.
    if (dryRun)
        return;
    updateUndo();
    emit itemsEdited();
    // %n picks the plural form from the count of changed items.
    MessageBoxes::inform(this, windowTitle(), tr("批量编辑完成，共修改 %n 个商品。", nullptr, int(report.changedItems)));
}

void BatchEditDialog::Preview() { run(true); }

void BatchEditDialog::Apply() { run(false); }

void BatchEditDialog::UndoLast()
{
    // Falls back to row 0, the newest edit, when nothing is selected. On an empty table row 0 is
    // not below rowCount 0, so the call returns.
    const int row = m_historyTable->currentRow() >= 0 ? m_historyTable->currentRow() : 0;
    if (row >= m_historyTable->rowCount())
        return;
    const qint64 editId = m_historyTable->item(row, 0)->text().toLongLong();
    const QString summary = m_historyTable->item(row, 4)->text();
    if (!MessageBoxes::ask(this, windowTitle(), tr("撤销批量编辑 #%1？").arg(editId) + QStringLiteral("\r\n") + summary))
        return;
    // updateUndo runs whatever the outcome, so the table reflects what the undo left in the
    // catalog, including a partial or failed undo.
    const EditReport report = UndoBatchEditInWindow(this, m_context.catalog, m_context.home, editId);
    updateUndo();
    if (report.status != EditReport::Done) {
        MessageBoxes::error(this, windowTitle(), report.error);
        return;
    }
    // Emitted only when the undo finished as Done.
    emit itemsEdited();
    MessageBoxes::inform(this, windowTitle(), tr("已撤销批量编辑 #%1。").arg(editId));
}

void BatchEditDialog::LoadDescriptionList()
{
    const QString path = FileDialogs::openFile(this, tr("载入替换列表"), m_context.home.settingsDir(),
                                               tr("文本文件 (*.txt);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    ReplacePairs pairs;
    QString error;
    if (!ReplacementList::load(path, pairs, error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return;
    }
    // Only the description pairs are replaced; the title and picture tables are not affected.
    showPairs(m_descriptionPairsTable, pairs);
}

void BatchEditDialog::SaveDescriptionList()
{
    const QString path = FileDialogs::saveFile(this, tr("保存替换列表"), m_context.home.settingsDir(),
                                               tr("文本文件 (*.txt);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    QString error;
    // Saves the pairs as pairsOf reads them, so rows with an empty first column are not written.
    if (!ReplacementList::save(path, pairsOf(m_descriptionPairsTable), error))
        MessageBoxes::error(this, windowTitle(), error);
}

// The catalog's last edits, newest first and selected: the one the undo button takes back.
void BatchEditDialog::updateUndo()
{
    const Outcome<QList<EditHistoryEntry>> history =
        BatchEditHistory(m_context.catalog, EditSessionFromSettings(m_context.home.settingsDir()).historySize);
    // A failed history query is not reported; the table is simply emptied and undo disabled.
    const QList<EditHistoryEntry> entries = history.isDone() ? history.value() : QList<EditHistoryEntry>();
    m_historyTable->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const EditHistoryEntry &entry = entries[row];
        const QStringList cells{QString::number(entry.id), entry.madeAt, entry.computer + QLatin1Char('/') + entry.user,
                                entry.scope, entry.summary};
        for (int column = 0; column < cells.size(); ++column)
            m_historyTable->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // Selecting row 0 makes the newest edit the default target of UndoLast.
    if (!entries.isEmpty())
        m_historyTable->selectRow(0);
    m_undoButton->setEnabled(!entries.isEmpty());
    // The tooltip shows the newest edit's summary even when another row is selected later.
    m_undoButton->setToolTip(entries.isEmpty() ? QString() : entries.first().summary);
}

// accept and reject both end here, so the current choices are saved however the dialog closes. A
// failed save is reported, but the dialog still closes.
void BatchEditDialog::done(int result)
{
    QString error;
    if (!choices().save(m_context.home.settingsDir(), error))
        MessageBoxes::error(this, windowTitle(), tr("保存批量编辑设置失败：%1").arg(error));
    QDialog::done(result);
}

void RunBatchEdit(const AppContext &context, const TCategory *category, QWidget *parent,
                  const std::function<void()> &itemsEdited)
{
    // Without a selected category there is no scope, so only a message is shown.
    if (!category) {
        MessageBoxes::inform(parent, ProgramCaption(), BatchEditDialog::tr("请先选择一个分类。"));
        return;
    }
    BatchEditDialog dialog(context, category->cID, category->cName, parent);
    // The parent is the connection's context, so the callback is dropped if the parent is
    // destroyed. Because the dialog lives on the stack, the connection ends when this function
    // returns.
    QObject::connect(&dialog, &BatchEditDialog::itemsEdited, parent, itemsEdited);
    MessageBoxes::runModal(dialog);
}
