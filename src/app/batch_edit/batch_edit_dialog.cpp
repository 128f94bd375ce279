#include "app/batch_edit/batch_edit_dialog.h"

#include "app/widgets/dialog_widgets.h"
#include "app/progress/progress_dialog.h"
#include "base/home.h"
#include "settings/settings.h"
#include "store/catalog_connection.h"
#include "app/batch_edit/edit_jobs.h"
#include "app/batch_edit/variant_rules_box.h"
#include "app/jobs/job_window.h"
#include "app/category/category_tree.h"
#include "app/widgets/file_dialogs.h"
#include "app/main_window/main_window.h"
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

template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QDoubleSpinBox *numberBox(const char *name, int decimals, double maximum = 999999999.99)
{
    auto *box = named(new QDoubleSpinBox, name);
    box->setDecimals(decimals);
    box->setRange(0, maximum);
    return box;
}

QComboBox *operateBox(const char *name)
{
    auto *box = named(new QComboBox, name);
    box->addItems({BatchEditDialog::tr("不修改"), BatchEditDialog::tr("设为"), BatchEditDialog::tr("加上"),
                   BatchEditDialog::tr("减去"), BatchEditDialog::tr("乘以")});
    return box;
}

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
    auto *table = named(new QTableWidget(1, 2), name);
    table->setHorizontalHeaderLabels({BatchEditDialog::tr("原文字"), BatchEditDialog::tr("替换为")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    QObject::connect(table, &QTableWidget::cellChanged, table, [table](int row, int) {
        if (row == table->rowCount() - 1 && table->item(row, 0) && !table->item(row, 0)->text().isEmpty())
            table->insertRow(table->rowCount());
    });
    return table;
}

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
    const QSignalBlocker block(table);
    table->setRowCount(pairs.size() + 1);
    for (int row = 0; row < table->rowCount(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(row < pairs.size() ? pairs[row].first : QString()));
        table->setItem(row, 1, new QTableWidgetItem(row < pairs.size() ? pairs[row].second : QString()));
    }
}

} // namespace

BatchEditDialog::BatchEditDialog(const AppContext &main, qint64 cID, const QString &categoryName, QWidget *parent)
    : QDialog(parent), m_context(main), m_cID(cID)
{
    setObjectName(QStringLiteral("TBatchEditFrm"));
    setWindowTitle(tr("批量编辑"));
    resize(820, 640);

    chkWithSub = named(new QCheckBox(tr("包含子分类")), "chkWithSub");
    chkTicked = named(new QCheckBox(tr("只编辑勾选的商品")), "chkTicked");
    auto *scope = WidgetRow({new QLabel(tr("分类：%1").arg(categoryName)), chkWithSub, chkTicked});

    pgcEdit = named(new QTabWidget, "pgcEdit");
    pgcEdit->addTab(buildNumbersPage(), tr("价格和数量"));
    pgcEdit->addTab(buildTitlesPage(), tr("标题和编码"));
    pgcEdit->addTab(buildDescriptionsPage(), tr("描述"));
    pgcEdit->addTab(buildPicturesPage(), tr("图片"));
    variantRules = new VariantRulesBox;
    pgcEdit->addTab(variantRules, tr("规格"));

    tblPreview = NewEditChangesTable();
    lblSummary = named(new QLabel, "lblSummary");
    lblSummary->setWordWrap(true);

    btnPreview = named(new QPushButton(tr("预览(&P)")), "btnPreview");
    btnApply = named(new QPushButton(tr("执行(&O)")), "btnApply");
    tblHistory = named(new QTableWidget(0, 5), "tblHistory");
    tblHistory->setHorizontalHeaderLabels({tr("编号"), tr("时间"), tr("电脑/用户"), tr("范围"), tr("摘要")});
    tblHistory->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblHistory->horizontalHeader()->setStretchLastSection(true);
    tblHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    btnUndo = named(new QPushButton(tr("撤销所选批量编辑(&U)")), "btnUndo");
    btnClose = named(new QPushButton(tr("关闭(&C)")), "btnClose");
    connect(btnPreview, &QPushButton::clicked, this, &BatchEditDialog::Preview);
    connect(btnApply, &QPushButton::clicked, this, &BatchEditDialog::Apply);
    connect(btnUndo, &QPushButton::clicked, this, &BatchEditDialog::UndoLast);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scope);
    layout->addWidget(pgcEdit, 3);
    layout->addWidget(new QLabel(tr("预览（前 %1 处修改）：").arg(kEditSamples)));
    layout->addWidget(tblPreview, 2);
    layout->addWidget(lblSummary);
    layout->addWidget(new QLabel(tr("最近的批量编辑：")));
    layout->addWidget(tblHistory, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnUndo);
    buttons->addStretch();
    for (QPushButton *button : {btnPreview, btnApply, btnClose})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    EditChoices saved;
    QString error;
    if (!saved.load(m_context.home.settingsDir(), error))
        MessageBoxes::error(this, windowTitle(), tr("读取批量编辑设置失败：%1").arg(error));
    showChoices(saved);
    updateUndo();
}

QWidget *BatchEditDialog::buildNumbersPage()
{
    cbbPriceOperate = operateBox("cbbPriceOperate");
    edtPrice = numberBox("edtPrice", 4);
    chkPriceRange = named(new QCheckBox(tr("只修改价格在此范围内的商品：")), "chkPriceRange");
    edtPriceLow = numberBox("edtPriceLow", 2);
    edtPriceHigh = numberBox("edtPriceHigh", 2);
    edtRoundStep = numberBox("edtRoundStep", 2, 10000);
    edtRoundStep->setMinimum(0.01);
    chkEndInNine = named(new QCheckBox(tr("价格尾数改为 .9")), "chkEndInNine");
    cbbNumberOperate = operateBox("cbbNumberOperate");
    edtNumber = numberBox("edtNumber", 2);
    chkNumberRange = named(new QCheckBox(tr("只修改数量在此范围内的商品：")), "chkNumberRange");
    edtNumberLow = numberBox("edtNumberLow", 0);
    edtNumberHigh = numberBox("edtNumberHigh", 0);

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(tr("价格："), WidgetRow({cbbPriceOperate, edtPrice}));
    form->addRow(QString(), WidgetRow({chkPriceRange, edtPriceLow, new QLabel(tr("至")), edtPriceHigh}));
    form->addRow(tr("取整单位："), WidgetRow({edtRoundStep, chkEndInNine}));
    form->addRow(tr("数量："), WidgetRow({cbbNumberOperate, edtNumber}));
    form->addRow(QString(), WidgetRow({chkNumberRange, edtNumberLow, new QLabel(tr("至")), edtNumberHigh}));
    return page;
}

QWidget *BatchEditDialog::buildTitlesPage()
{
    cbbTitleMode = modeBox("cbbTitleMode");
    tblTitlePairs = pairsTable("tblTitlePairs");
    edtTitlePrefix = named(new QLineEdit, "edtTitlePrefix");
    edtTitleSuffix = named(new QLineEdit, "edtTitleSuffix");
    chkTitleCut = named(new QCheckBox(tr("标题截断至")), "chkTitleCut");
    edtTitleMaxBytes = named(new QSpinBox, "edtTitleMaxBytes");
    edtTitleMaxBytes->setRange(1, 1000);
    edtCodePrefix = named(new QLineEdit, "edtCodePrefix");
    edtCodeSuffix = named(new QLineEdit, "edtCodeSuffix");

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(tr("替换方式："), cbbTitleMode);
    form->addRow(tr("标题替换："), tblTitlePairs);
    form->addRow(tr("标题前缀："), edtTitlePrefix);
    form->addRow(tr("标题后缀："), edtTitleSuffix);
    form->addRow(QString(), WidgetRow({chkTitleCut, edtTitleMaxBytes, new QLabel(tr("字节（淘宝最多 60 字节）"))}));
    form->addRow(tr("商家编码前缀："), edtCodePrefix);
    form->addRow(tr("商家编码后缀："), edtCodeSuffix);
    return page;
}

QWidget *BatchEditDialog::buildDescriptionsPage()
{
    cbbDescMode = modeBox("cbbDescMode");
    tblDescPairs = pairsTable("tblDescPairs");
    btnLoadList = named(new QPushButton(tr("载入替换列表…")), "btnLoadList");
    btnSaveList = named(new QPushButton(tr("保存替换列表…")), "btnSaveList");
    connect(btnLoadList, &QPushButton::clicked, this, &BatchEditDialog::LoadDescriptionList);
    connect(btnSaveList, &QPushButton::clicked, this, &BatchEditDialog::SaveDescriptionList);
    edtDeleteStart = named(new QLineEdit, "edtDeleteStart");
    edtDeleteEnd = named(new QLineEdit, "edtDeleteEnd");
    chkDeleteEvery = named(new QCheckBox(tr("删除每一处")), "chkDeleteEvery");
    chkDeleteMarkers = named(new QCheckBox(tr("连同开始和结束文字一起删除")), "chkDeleteMarkers");
    chkAddStart = named(new QCheckBox(tr("在开头添加：")), "chkAddStart");
    edtHeader = named(new QPlainTextEdit, "edtHeader");
    chkAddEnd = named(new QCheckBox(tr("在结尾添加：")), "chkAddEnd");
    edtFooter = named(new QPlainTextEdit, "edtFooter");
    for (QPlainTextEdit *edit : {edtHeader, edtFooter})
        edit->setMaximumHeight(60);
    chkRemoveLinks = named(new QCheckBox(tr("删除链接（保留链接文字）")), "chkRemoveLinks");
    chkRemoveImages = named(new QCheckBox(tr("删除地址符合此模式的图片：")), "chkRemoveImages");
    edtImagePattern = named(new QLineEdit, "edtImagePattern");
    edtImagePattern->setPlaceholderText(tr("例如 *.oldshop.com/*，留空删除所有图片"));
    chkRemoveScripts = named(new QCheckBox(tr("删除脚本、样式和框架")), "chkRemoveScripts");

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(tr("替换方式："), WidgetRow({cbbDescMode, btnLoadList, btnSaveList}));
    form->addRow(tr("描述替换："), tblDescPairs);
    form->addRow(tr("删除从："), WidgetRow({edtDeleteStart, new QLabel(tr("到")), edtDeleteEnd}));
    form->addRow(QString(), WidgetRow({chkDeleteEvery, chkDeleteMarkers}));
    form->addRow(chkAddStart, edtHeader);
    form->addRow(chkAddEnd, edtFooter);
    form->addRow(QString(), WidgetRow({chkRemoveLinks, chkRemoveScripts}));
    form->addRow(QString(), WidgetRow({chkRemoveImages, edtImagePattern}));
    return page;
}

QWidget *BatchEditDialog::buildPicturesPage()
{
    chkRenamePictures = named(new QCheckBox(tr("修改图片名称（同时改名图片文件）")), "chkRenamePictures");
    tblPicturePairs = pairsTable("tblPicturePairs");
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(chkRenamePictures);
    layout->addWidget(tblPicturePairs);
    return page;
}

EditChoices BatchEditDialog::choices() const
{
    EditChoices c;
    c.priceOperate = cbbPriceOperate->currentIndex();
    c.price = edtPrice->value();
    c.priceRange = chkPriceRange->isChecked();
    c.priceLow = edtPriceLow->value();
    c.priceHigh = edtPriceHigh->value();
    c.roundStep = edtRoundStep->value();
    c.endInNine = chkEndInNine->isChecked();
    c.numberOperate = cbbNumberOperate->currentIndex();
    c.number = edtNumber->value();
    c.numberRange = chkNumberRange->isChecked();
    c.numberLow = edtNumberLow->value();
    c.numberHigh = edtNumberHigh->value();
    c.titleMode = cbbTitleMode->currentIndex();
    c.titlePairs = pairsOf(tblTitlePairs);
    c.titlePrefix = edtTitlePrefix->text();
    c.titleSuffix = edtTitleSuffix->text();
    c.titleCut = chkTitleCut->isChecked();
    c.titleMaxBytes = edtTitleMaxBytes->value();
    c.codePrefix = edtCodePrefix->text();
    c.codeSuffix = edtCodeSuffix->text();
    c.descMode = cbbDescMode->currentIndex();
    c.descPairs = pairsOf(tblDescPairs);
    c.deleteStart = edtDeleteStart->text();
    c.deleteEnd = edtDeleteEnd->text();
    c.deleteEvery = chkDeleteEvery->isChecked();
    c.deleteMarkers = chkDeleteMarkers->isChecked();
    c.addStart = chkAddStart->isChecked();
    c.header = edtHeader->toPlainText();
    c.addEnd = chkAddEnd->isChecked();
    c.footer = edtFooter->toPlainText();
    c.removeLinks = chkRemoveLinks->isChecked();
    c.removeImages = chkRemoveImages->isChecked();
    c.imagePattern = edtImagePattern->text();
    c.removeScripts = chkRemoveScripts->isChecked();
    c.renamePictures = chkRenamePictures->isChecked();
    c.picturePairs = pairsOf(tblPicturePairs);
    c.withSubcategories = chkWithSub->isChecked();
    c.tickedOnly = chkTicked->isChecked();
    return c;
}

void BatchEditDialog::showChoices(const EditChoices &c)
{
    cbbPriceOperate->setCurrentIndex(qBound(0, c.priceOperate, 4));
    edtPrice->setValue(c.price);
    chkPriceRange->setChecked(c.priceRange);
    edtPriceLow->setValue(c.priceLow);
    edtPriceHigh->setValue(c.priceHigh);
    edtRoundStep->setValue(c.roundStep);
    chkEndInNine->setChecked(c.endInNine);
    cbbNumberOperate->setCurrentIndex(qBound(0, c.numberOperate, 4));
    edtNumber->setValue(c.number);
    chkNumberRange->setChecked(c.numberRange);
    edtNumberLow->setValue(c.numberLow);
    edtNumberHigh->setValue(c.numberHigh);
    cbbTitleMode->setCurrentIndex(qBound(0, c.titleMode, 3));
    showPairs(tblTitlePairs, c.titlePairs);
    edtTitlePrefix->setText(c.titlePrefix);
    edtTitleSuffix->setText(c.titleSuffix);
    chkTitleCut->setChecked(c.titleCut);
    edtTitleMaxBytes->setValue(c.titleMaxBytes);
    edtCodePrefix->setText(c.codePrefix);
    edtCodeSuffix->setText(c.codeSuffix);
    cbbDescMode->setCurrentIndex(qBound(0, c.descMode, 3));
    showPairs(tblDescPairs, c.descPairs);
    edtDeleteStart->setText(c.deleteStart);
    edtDeleteEnd->setText(c.deleteEnd);
    chkDeleteEvery->setChecked(c.deleteEvery);
    chkDeleteMarkers->setChecked(c.deleteMarkers);
    chkAddStart->setChecked(c.addStart);
    edtHeader->setPlainText(c.header);
    chkAddEnd->setChecked(c.addEnd);
    edtFooter->setPlainText(c.footer);
    chkRemoveLinks->setChecked(c.removeLinks);
    chkRemoveImages->setChecked(c.removeImages);
    edtImagePattern->setText(c.imagePattern);
    chkRemoveScripts->setChecked(c.removeScripts);
    chkRenamePictures->setChecked(c.renamePictures);
    showPairs(tblPicturePairs, c.picturePairs);
    chkWithSub->setChecked(c.withSubcategories);
    chkTicked->setChecked(c.tickedOnly);
}

void BatchEditDialog::showReport(const EditReport &report, bool dryRun)
{
    ShowEditReport(*tblPreview, *lblSummary, report, m_operations, dryRun);
}

void BatchEditDialog::run(bool dryRun)
{
    BatchEdit edit;
    edit.scope.categories = {m_cID};
    edit.scope.withSubcategories = chkWithSub->isChecked();
    edit.scope.tickedOnly = chkTicked->isChecked();
    edit.operations = choices().operations();
    QString ruleError;
    if (!variantRules->operations(edit.operations, ruleError)) {
        MessageBoxes::error(this, windowTitle(), ruleError);
        return;
    }
    m_operations = edit.operations;
    if (edit.operations.isEmpty()) {
        MessageBoxes::inform(this, windowTitle(), tr("请先设置至少一项编辑操作。"));
        return;
    }
    const EditReport report = RunBatchEditInWindow(this, m_context.catalog, m_context.home, edit, dryRun);
    if (report.status == EditReport::Cancelled) {
        MessageBoxes::inform(this, windowTitle(), tr("批量编辑已取消，没有任何改动。"));
        return;
    }
    if (report.status == EditReport::Failed) {
        MessageBoxes::error(this, windowTitle(), report.error);
        return;
    }
    showReport(report, dryRun);
    if (dryRun)
        return;
    updateUndo();
    emit itemsEdited();
    MessageBoxes::inform(this, windowTitle(), tr("批量编辑完成，共修改 %n 个商品。", nullptr, int(report.changedItems)));
}

void BatchEditDialog::Preview() { run(true); }

void BatchEditDialog::Apply() { run(false); }

void BatchEditDialog::UndoLast()
{
    const int row = tblHistory->currentRow() >= 0 ? tblHistory->currentRow() : 0;
    if (row >= tblHistory->rowCount())
        return;
    const qint64 editId = tblHistory->item(row, 0)->text().toLongLong();
    const QString summary = tblHistory->item(row, 4)->text();
    if (!MessageBoxes::ask(this, windowTitle(), tr("撤销批量编辑 #%1？").arg(editId) + QStringLiteral("\r\n") + summary))
        return;
    const EditReport report = UndoBatchEditInWindow(this, m_context.catalog, m_context.home, editId);
    updateUndo();
    if (report.status != EditReport::Done) {
        MessageBoxes::error(this, windowTitle(), report.error);
        return;
    }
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
    showPairs(tblDescPairs, pairs);
}

void BatchEditDialog::SaveDescriptionList()
{
    const QString path = FileDialogs::saveFile(this, tr("保存替换列表"), m_context.home.settingsDir(),
                                               tr("文本文件 (*.txt);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!ReplacementList::save(path, pairsOf(tblDescPairs), error))
        MessageBoxes::error(this, windowTitle(), error);
}

// The catalog's last edits, newest first and selected: the one the undo button takes back.
void BatchEditDialog::updateUndo()
{
    const Outcome<QList<EditHistoryEntry>> history =
        BatchEditHistory(m_context.catalog, EditSessionFromSettings(m_context.home.settingsDir()).historySize);
    const QList<EditHistoryEntry> entries = history.isDone() ? history.value() : QList<EditHistoryEntry>();
    tblHistory->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const EditHistoryEntry &entry = entries[row];
        const QStringList cells{QString::number(entry.id), entry.madeAt, entry.computer + QLatin1Char('/') + entry.user,
                                entry.scope, entry.summary};
        for (int column = 0; column < cells.size(); ++column)
            tblHistory->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    if (!entries.isEmpty())
        tblHistory->selectRow(0);
    btnUndo->setEnabled(!entries.isEmpty());
    btnUndo->setToolTip(entries.isEmpty() ? QString() : entries.first().summary);
}

void BatchEditDialog::done(int result)
{
    QString error;
    if (!choices().save(m_context.home.settingsDir(), error))
        MessageBoxes::error(this, windowTitle(), tr("保存批量编辑设置失败：%1").arg(error));
    QDialog::done(result);
}

void InstallBatchEditCommand(MainWindow &main)
{
    auto *action = new QAction(BatchEditDialog::tr("批量编辑(&P)…"), &main);
    action->setObjectName(QStringLiteral("actBatchEdit"));
    if (QAction *editMenu = main.command(QStringLiteral("actRedact")); editMenu && editMenu->menu()) {
        editMenu->menu()->addSeparator();
        editMenu->menu()->addAction(action);
    }
    QObject::connect(action, &QAction::triggered, &main, [&main] {
        const TCategory *category = main.SelectedCategory();
        if (!category) {
            MessageBoxes::inform(&main, MainWindow::Caption(), BatchEditDialog::tr("请先选择一个分类。"));
            return;
        }
        BatchEditDialog dialog(main.context(), category->cID, category->cName, &main);
        QObject::connect(&dialog, &BatchEditDialog::itemsEdited, &main, &MainWindow::ShowEditedItems);
        MessageBoxes::runModal(dialog);
    });
}
