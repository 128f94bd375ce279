#include "app/export/export_dialog.h"

#include "app/progress/two_bar_progress_dialog.h"
#include "app/progress/progress_dialog.h"
#include "app/category/category_tree.h"
#include "app/checks/check_table.h"
#include "app/widgets/dialog_messages.h"
#include "app/widgets/dialog_widgets.h"
#include "app/widgets/file_dialogs.h"
#include "app/import/folder_option_pages.h"
#include "app/main_window/main_window.h"
#include "app/widgets/message_boxes.h"
#include "app/import/staging_file_model.h"
#include "app/jobs/core_jobs.h"
#include "app/jobs/job_window.h"

#include "export/category_export.h"
#include "export/export_file_list.h"
#include "export/export_layouts.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

QString csvFilter() { return QCoreApplication::translate("FileDialogs", "逗号分隔符文件 (*.csv);;All Files (*.*)"); }

template <class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QComboBox *fixedList(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->addItems(items);
    return combo;
}

QStringList formatItems()
{
    return {QCoreApplication::translate("ExportDialog", "淘宝助理4.X格式"), QCoreApplication::translate("ExportDialog", "淘宝助理5.X格式"), QCoreApplication::translate("ExportDialog", "拍拍助理格式"),
            QCoreApplication::translate("ExportDialog", "通用格式"), QStringLiteral("Shopify"),
            QStringLiteral("WooCommerce")};
}

// Selects an item of a fixed list; an index out of range selects the first.
void selectItem(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

void checkFirstSet(const QList<QPair<QRadioButton *, bool>> &choices)
{
    for (const auto &[button, set] : choices) {
        if (set) {
            button->setChecked(true);
            return;
        }
    }
    choices.first().first->setChecked(true);
}

int lastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QString DefaultExportFileName(const QString &saved)
{
    if (!saved.isEmpty())
        return saved;
    return QStringLiteral("download") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"))
        + QStringLiteral(".csv");
}

ExportDialog::ExportDialog(MainWindow &owner)
    : QDialog(&owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("ExportDataFrm"));
    setWindowTitle(tr("导出数据选项"));
    setFont(DialogFont(14));
    resize(700, 700);
    CentreOnScreen(this);
    m_files = new StagingFileModel(owner.dm(), QStringLiteral("ExFile"), QStringLiteral("导出图片"), this);

    m_body = new QWidget(this);
    pgcExport = named(new QTabWidget(m_body), "pgcExport");
    pgcExport->addTab(buildFilePage(), tr("导出单个分类"));
    pgcExport->addTab(buildTreePage(), tr("导出多个分类"));
    cxButton1 = named(new QPushButton(tr("&E导出"), m_body), "cxButton1");
    cxButton2 = named(new QPushButton(tr("&C取消"), m_body), "cxButton2");
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(pgcExport, 1);
    m_fitPictures = named(new QCheckBox(tr("调整图片以符合目标平台要求"), m_body), "chkFitPictures");
    m_fitPictures->setToolTip(tr("导出的图片转为目标平台接受的格式，并缩小到它的尺寸和文件大小上限以内；图片库中的原图不变"));
    bodyLayout->addWidget(m_fitPictures);
    bodyLayout->addWidget(buildProductFileBox());
    bodyLayout->addWidget(BottomPanel(m_body, {cxButton1, cxButton2}));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);

    connectControls();
    m_loaded = fillCategories();
    loadSettings();
    updateProductFileBox();
    followCategory();
    if (m_loaded.isDone())
        m_loaded = reloadGrid();
}

// ---- layout ----

QWidget *ExportDialog::buildFilePage()
{
    auto *page = new QWidget;
    cbbExFile_Type = fixedList(page, "cbbExFile_Type", formatItems());
    cbbExFile_DataCat = named(new QComboBox(page), "cbbExFile_DataCat");
    cbbExFile_Range = fixedList(page, "cbbExFile_Range", {tr("当前分类的数据"), tr("勾选的数据")});
    btnExFile = new ButtonEdit(QStringLiteral("btnExFile"), page);
    chkExFile_ImageCheck = named(new QCheckBox(tr("导出图片"), page), "chkExFile_ImageCheck");
    cbbExFile_ImageDir = fixedList(page, "cbbExFile_ImageDir", {tr("与CSV文件同名"), QStringLiteral("images")});
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(chkExFile_ImageCheck);
    pictures->addWidget(cbbExFile_ImageDir, 1);
    auto *form = new QFormLayout(page);
    form->addRow(tr("导出格式"), cbbExFile_Type);
    form->addRow(tr("选择分类"), cbbExFile_DataCat);
    form->addRow(tr("导出范围"), cbbExFile_Range);
    form->addRow(tr("导出文件名"), btnExFile);
    form->addRow(QString(), pictures);
    return page;
}

QWidget *ExportDialog::buildCategorySheet()
{
    auto *sheet = new QWidget;
    cxTreeView = named(new QTreeWidget(sheet), "cxTreeView");
    cxTreeView->setHeaderHidden(true);
    cxTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxListView = named(new QTreeWidget(sheet), "cxListView");
    cxListView->setHeaderLabels({tr("需要导出的分类")});
    cxListView->setRootIsDecorated(false);
    cxListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cxListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btnAddCat = named(new QPushButton(QStringLiteral("→"), sheet), "btnAddCat");
    btnDelCat = named(new QPushButton(QStringLiteral("←"), sheet), "btnDelCat");
    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(btnAddCat);
    arrows->addWidget(btnDelCat);
    arrows->addStretch(1);
    auto *layout = new QHBoxLayout(sheet);
    layout->addWidget(cxTreeView, 1);
    layout->addLayout(arrows);
    layout->addWidget(cxListView, 1);
    return sheet;
}

QWidget *ExportDialog::buildSubFolderSheet()
{
    auto *sheet = new SubFolderOptionsPage(
        QStringLiteral("ExDir"), tr("说明：程序会将子分类导出到子目录，请指定子目录格式，避免与图片目录重复！"),
        tr("选择导出范围"),
        {tr("导出全部分类的数据（包含子分类）"), tr("只导出主分类的数据"),
         tr("只导出子分类的数据")},
        1);
    edtExDir_SubPreDef = sheet->prefix;
    edtExDir_SubSufDef = sheet->suffix;
    RgExDir_Range = sheet->range;
    return sheet;
}

QWidget *ExportDialog::buildPictureSheet()
{
    m_pictures = new PictureOptionsPage(QStringLiteral("ExDir"), tr("是否导出图片"));
    std::tie(chkExDir_ImageCheck, GbExDir_ImageDir, rbExDir_ImageDirSame, rbExDir_ImageDirFix, rbExDir_ImageDirGiven,
             btnExDir_ImageDir) = m_pictures->controls();
    return m_pictures;
}

QWidget *ExportDialog::buildTreePage()
{
    auto *page = new QWidget;
    cbbExDir_Type = fixedList(page, "cbbExDir_Type", formatItems());
    pgcExportDir = named(new QTabWidget(page), "pgcExportDir");
    pgcExportDir->addTab(buildCategorySheet(), tr("导出分类"));
    pgcExportDir->addTab(buildSubFolderSheet(), tr("子分类选项"));
    pgcExportDir->addTab(buildPictureSheet(), tr("图片选项"));
    btnExDir = new ButtonEdit(QStringLiteral("btnExDir"), page);
    cxButton3 = named(new QPushButton(tr("&Q查询导出文件"), page), "cxButton3");
    cxButton4 = named(new QPushButton(tr("&C清空"), page), "cxButton4");
    auto *step4 = new QHBoxLayout;
    step4->addWidget(new QLabel(tr("第四步："), page));
    step4->addWidget(cxButton3);
    auto *note = new QLabel(tr("结过上面设置后，导出将根据下面表格的设置，可以修改导出信息"), page);
    note->setWordWrap(true);
    step4->addWidget(note, 1);
    step4->addWidget(cxButton4);
    grdImfile = NewStagingGrid(page, m_files);

    auto *layout = new QVBoxLayout(page);
    auto *step1 = new QHBoxLayout;
    step1->addWidget(new QLabel(tr("第一步：请选择导出格式"), page));
    step1->addWidget(cbbExDir_Type, 1);
    layout->addLayout(step1);
    layout->addWidget(new QLabel(tr("第二步：请选择需要导出的分类，可以选择多个分类一起导出到指定文件夹"), page));
    layout->addWidget(pgcExportDir, 2);
    layout->addWidget(new QLabel(tr("第三步：请选择导出目录"), page));
    layout->addWidget(btnExDir);
    layout->addLayout(step4);
    layout->addWidget(grdImfile, 1);
    return page;
}

void ExportDialog::connectControls()
{
    connect(cbbExFile_Type, &QComboBox::currentIndexChanged, this, &ExportDialog::updateFilePagePictures);
    connect(chkExFile_ImageCheck, &QCheckBox::toggled, this, &ExportDialog::updateFilePagePictures);
    connect(cbbExDir_Type, &QComboBox::currentIndexChanged, this, &ExportDialog::updateTreePagePictures);
    for (QComboBox *layout : {cbbExFile_Type, cbbExDir_Type})
        connect(layout, &QComboBox::currentIndexChanged, this, &ExportDialog::updateProductFileBox);
    connect(pgcExport, &QTabWidget::currentChanged, this, &ExportDialog::updateProductFileBox);
    connect(chkExDir_ImageCheck, &QCheckBox::toggled, this, &ExportDialog::updateTreePagePictures);
    for (QRadioButton *b : {rbExDir_ImageDirSame, rbExDir_ImageDirFix, rbExDir_ImageDirGiven})
        connect(b, &QRadioButton::toggled, this, &ExportDialog::updateGivenFolder);
    connect(btnExFile, &ButtonEdit::buttonClicked, this, &ExportDialog::browseFile);
    connect(btnExFile, &QLineEdit::textEdited, this, [this] { m_fileNameEdited = true; });
    connect(cbbExFile_DataCat, &QComboBox::currentIndexChanged, this, &ExportDialog::followCategory);
    for (ButtonEdit *box : {btnExDir, btnExDir_ImageDir})
        connect(box, &ButtonEdit::buttonClicked, this, [this, box] { browseFolder(box); });
    connect(btnAddCat, &QPushButton::clicked, this, &ExportDialog::ExportListCheck);
    connect(cxTreeView, &QTreeWidget::itemDoubleClicked, this, &ExportDialog::ExportListCheck);
    connect(btnDelCat, &QPushButton::clicked, this, &ExportDialog::RemoveListedCategories);
    connect(cxListView, &QTreeWidget::itemDoubleClicked, this, &ExportDialog::RemoveListedCategories);
    connect(cxButton1, &QPushButton::clicked, this, &ExportDialog::Export);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxButton3, &QPushButton::clicked, this, &ExportDialog::QueryFiles);
    connect(cxButton4, &QPushButton::clicked, this, &ExportDialog::ClearFiles);
    connect(m_files, &StagingFileModel::writeFailed, this,
            [this](const QString &message) { MessageBoxes::error(this, windowTitle(), message); });
}

// ---- creation and closing ----

Outcome<> ExportDialog::fillCategories()
{
    const Outcome<> filled = FillCategoryCombo(m_owner.dm(), cbbExFile_DataCat, true, false);
    if (!filled.isDone())
        return filled;
    int index = 0;
    if (const TCategory *selected = m_owner.SelectedCategory()) {
        for (int i = 0; i < cbbExFile_DataCat->count(); ++i)
            if (ComboCategory(cbbExFile_DataCat, i).cID == selected->cID)
                index = i;
    }
    cbbExFile_DataCat->setCurrentIndex(index);
    return FillCategoryTree(m_owner.dm(), cxTreeView).withoutValue();
}

void ExportDialog::loadSettings()
{
    Settings &settings = m_owner.settings();
    if (settings.LoadSettings(SettingsSection::EXPORT))
        applySettings(settings.record());
    else
        MessageBoxes::error(this, windowTitle(), SettingsLoadFailureText());
    updateFilePagePictures();
    updateTreePagePictures();
}

void ExportDialog::applySettings(const SettingsRecord &r)
{
    pgcExport->setCurrentIndex(qBound(0, r.ExportPageIndex, 1));
    pgcExportDir->setCurrentIndex(qBound(0, r.ExportDirPageIndex, 2));
    selectItem(cbbExFile_Type, r.ExFormat);
    selectItem(cbbExFile_Range, r.ExRange);
    const QString folder = r.ExFilePath.isEmpty() ? QDir::toNativeSeparators(QDir::currentPath() + QLatin1Char('/'))
                                                  : r.ExFilePath;
    btnExFile->setText(folder + DefaultExportFileName(r.ExFileName));
    selectItem(cbbExFile_ImageDir, r.ExImageDir);
    chkExFile_ImageCheck->setChecked(r.ExImageCheck);
    selectItem(cbbExDir_Type, r.ExDir_Type);
    edtExDir_SubPreDef->setText(r.ExDir_SubPreDef);
    edtExDir_SubSufDef->setText(r.ExDir_SubSufDef);
    RgExDir_Range->setItemIndex(r.ExDir_Range);
    checkFirstSet({{rbExDir_ImageDirSame, r.ExDir_ImageDirSame},
                   {rbExDir_ImageDirFix, r.ExDir_ImageDirFix},
                   {rbExDir_ImageDirGiven, r.ExDir_ImageDirGiven}});
    btnExDir_ImageDir->setText(r.ExDir_ImageDir);
    chkExDir_ImageCheck->setChecked(r.ExDir_ImageCheck);
    btnExDir->setText(r.ExDirName);
    m_imageBaseUrl->setText(r.ExImageBaseUrl);
    m_vendor->setText(r.ExVendor);
    m_handleFromCode->setChecked(r.ExHandleFromCode);
    m_fitPictures->setChecked(r.ExFitPictures);
}

void ExportDialog::readBackSettings(SettingsRecord &r) const
{
    r.ExportPageIndex = pgcExport->currentIndex();
    r.ExportDirPageIndex = pgcExportDir->currentIndex();
    r.ExFormat = cbbExFile_Type->currentIndex();
    r.ExRange = cbbExFile_Range->currentIndex();
    const QString file = btnExFile->text().trimmed();
    const int cut = lastSeparator(file) + 1;
    r.ExFilePath = file.left(cut);
    r.ExFileName = file.mid(cut);
    r.ExImageDir = cbbExFile_ImageDir->currentIndex();
    r.ExImageCheck = chkExFile_ImageCheck->isChecked();
    r.ExDir_Type = cbbExDir_Type->currentIndex();
    r.ExDir_SubPreDef = edtExDir_SubPreDef->text();
    r.ExDir_SubSufDef = edtExDir_SubSufDef->text();
    r.ExDir_Range = RgExDir_Range->itemIndex();
    r.ExDir_ImageDirSame = rbExDir_ImageDirSame->isChecked();
    r.ExDir_ImageDirFix = rbExDir_ImageDirFix->isChecked();
    r.ExDir_ImageDirGiven = rbExDir_ImageDirGiven->isChecked();
    r.ExDir_ImageDir = btnExDir_ImageDir->text();
    r.ExDir_ImageCheck = chkExDir_ImageCheck->isChecked();
    r.ExDirName = btnExDir->text();
    r.ExImageBaseUrl = m_imageBaseUrl->text().trimmed();
    r.ExVendor = m_vendor->text().trimmed();
    r.ExHandleFromCode = m_handleFromCode->isChecked();
    r.ExFitPictures = m_fitPictures->isChecked();
}

// ---- Shopify and WooCommerce ----

QWidget *ExportDialog::buildProductFileBox()
{
    m_productBox = named(new QGroupBox(tr("Shopify / WooCommerce"), m_body), "gbProductFile");
    m_imageBaseUrl = named(new QLineEdit(m_productBox), "edtImageBaseUrl");
    m_imageBaseUrl->setPlaceholderText(QStringLiteral("https://cdn.shopify.com/s/files/…/"));
    m_vendor = named(new QLineEdit(m_productBox), "edtVendor");
    m_handleFromCode = named(new QCheckBox(tr("用商家编码生成Handle"), m_productBox), "chkHandleFromCode");
    auto *form = new QFormLayout(m_productBox);
    form->addRow(tr("图片网址："), m_imageBaseUrl);
    form->addRow(tr("店铺名称："), m_vendor);
    form->addRow(QString(), m_handleFromCode);
    return m_productBox;
}

// The box counts only for the layout chosen on the page that is showing.
void ExportDialog::updateProductFileBox()
{
    const QComboBox *layout = pgcExport->currentIndex() == 0 ? cbbExFile_Type : cbbExDir_Type;
    m_productBox->setEnabled(IsProductFileFormat(FormatFromIndex(layout->currentIndex())));
}

ProductFileSettings ExportDialog::productFileSettings() const
{
    ProductFileSettings settings;
    settings.imageBaseUrl = m_imageBaseUrl->text().trimmed();
    settings.vendor = m_vendor->text().trimmed();
    settings.handleFromOuterId = m_handleFromCode->isChecked();
    return settings;
}

void ExportDialog::done(int result)
{
    Settings &settings = m_owner.settings();
    readBackSettings(settings.record());
    if (!settings.SaveSettings(SettingsSection::EXPORT))
        MessageBoxes::error(this, windowTitle(), SettingsSaveFailureText(settings.errorString()));
    m_files->close();
    QDialog::done(result);
}

// ---- picture options ----

// A Paipai file names its pictures beside itself: the folder named like the file.
void ExportDialog::updateFilePagePictures()
{
    if (PictureFolderIsFixed(FormatFromIndex(cbbExFile_Type->currentIndex()))) {
        cbbExFile_ImageDir->setCurrentIndex(0);
        cbbExFile_ImageDir->setEnabled(false);
    } else {
        cbbExFile_ImageDir->setEnabled(chkExFile_ImageCheck->isChecked());
    }
}

void ExportDialog::updateTreePagePictures()
{
    const bool fixed = PictureFolderIsFixed(FormatFromIndex(cbbExDir_Type->currentIndex()));
    if (fixed)
        rbExDir_ImageDirSame->setChecked(true);
    for (QRadioButton *b : {rbExDir_ImageDirSame, rbExDir_ImageDirFix, rbExDir_ImageDirGiven})
        b->setEnabled(!fixed && chkExDir_ImageCheck->isChecked());
    updateGivenFolder();
}

void ExportDialog::updateGivenFolder()
{
    btnExDir_ImageDir->setEnabled(rbExDir_ImageDirGiven->isEnabledTo(m_body) && rbExDir_ImageDirGiven->isChecked());
}

void ExportDialog::browseFile()
{
    const QString chosen = FileDialogs::saveFile(this, tr("保存"), btnExFile->text(), csvFilter());
    if (chosen.isEmpty())
        return;
    btnExFile->setText(QDir::toNativeSeparators(WithCsvExtension(chosen)));
    m_fileNameEdited = true;
}

// The file is named after the chosen category, in the folder the field names, until the seller
// types or picks a name of their own. 全部分类 keeps the name there is.
void ExportDialog::followCategory()
{
    const TObjCat category = ComboCategory(cbbExFile_DataCat, cbbExFile_DataCat->currentIndex());
    if (m_fileNameEdited || category.cID == 0)
        return;
    const QString file = btnExFile->text().trimmed();
    btnExFile->setText(file.left(lastSeparator(file) + 1) + SafeFileName(category.cName) + QStringLiteral(".csv"));
}

void ExportDialog::browseFolder(ButtonEdit *box)
{
    const QString chosen = FileDialogs::existingFolder(this, tr("浏览文件夹"), box->text());
    if (!chosen.isEmpty())
        box->setText(QDir::toNativeSeparators(chosen));
}

// ---- the export list ----

void ExportDialog::ExportListCheck()
{
    for (QTreeWidgetItemIterator it(cxTreeView, QTreeWidgetItemIterator::Selected); *it; ++it) {
        const TCategory *candidate = CategoryOf(*it);
        if (!candidate)
            continue;
        bool add = true;
        for (int i = cxListView->topLevelItemCount() - 1; i >= 0 && add; --i) {
            const TCategory *listed = CategoryOf(cxListView->topLevelItem(i));
            if (listed->cID == candidate->cID || candidate->ancestors.contains(listed->cID))
                add = false;
            else if (listed->ancestors.contains(candidate->cID))
                delete cxListView->takeTopLevelItem(i);
        }
        if (!add)
            continue;
        auto *item = new CategoryNode(*candidate);
        item->setText(0, (*it)->text(0));
        item->setIcon(0, (*it)->icon(0));
        cxListView->addTopLevelItem(item);
    }
}

void ExportDialog::RemoveListedCategories()
{
    qDeleteAll(cxListView->selectedItems());
}

Outcome<> ExportDialog::reloadGrid()
{
    return m_files->reload();
}

void ExportDialog::showGridFailure(const Outcome<> &reloaded)
{
    if (reloaded.isFailed())
        MessageBoxes::error(this, windowTitle(), reloaded.error());
}

void ExportDialog::QueryFiles()
{
    ExportTreeOptions options;
    options.exportFolder = btnExDir->text().trimmed();
    if (options.exportFolder.isEmpty()) {
        // an empty folder would put the files at the top of the file system
        MessageBoxes::inform(this, windowTitle(), tr("请先选择导出目录！"));
        btnExDir->setFocus();
        return;
    }
    options.pictureMode = m_pictures->mode();
    options.givenPictureDir = btnExDir_ImageDir->text().trimmed();
    options.exportPictures = chkExDir_ImageCheck->isChecked();
    options.range = FolderRange(RgExDir_Range->itemIndex());
    options.format = FormatFromIndex(cbbExDir_Type->currentIndex());
    options.prefix = edtExDir_SubPreDef->text().trimmed();
    options.suffix = edtExDir_SubSufDef->text().trimmed();
    QList<qint64> chosen;
    for (int i = 0; i < cxListView->topLevelItemCount(); ++i)
        chosen << CategoryOf(cxListView->topLevelItem(i))->cID;
    QString error;
    const bool ok = BuildExportFileList(m_owner.dm(), options, chosen, error);
    showGridFailure(reloadGrid());
    if (!ok)
        MessageBoxes::inform(this, windowTitle(), error);
}

void ExportDialog::ClearFiles()
{
    QString ignored;
    if (ClearExportFiles(m_owner.dm(), ignored))
        showGridFailure(reloadGrid());
}

// ---- exports ----

void ExportDialog::Export()
{
    if (pgcExport->currentIndex() == 1)
        ExportFileList();
    else
        ExportSingleCategory();
}

void ExportDialog::ExportSingleCategory()
{
    if (cbbExFile_DataCat->currentIndex() < 0) {
        MessageBoxes::inform(this, windowTitle(), tr("请先选择导出哪个分类..."));
        cbbExFile_DataCat->setFocus();
        return;
    }
    if (btnExFile->text().trimmed().isEmpty()) {
        MessageBoxes::inform(this, MainWindow::Caption(), tr("请先输入导出文件完整路径！"));
        btnExFile->setFocus();
        return;
    }
    ExportOptions options;
    options.format = FormatFromIndex(cbbExFile_Type->currentIndex());
    options.cID = ComboCategory(cbbExFile_DataCat, cbbExFile_DataCat->currentIndex()).cID;
    options.range = ExportRange(cbbExFile_Range->currentIndex());
    options.file = btnExFile->text();
    options.exportPictures = chkExFile_ImageCheck->isChecked();
    options.fitPictures = m_fitPictures->isChecked();
    options.pictureMode = cbbExFile_ImageDir->currentIndex();
    options.existing = ExistingFilePolicy::Fail;
    options.productFile = productFileSettings();
    switch (CheckBeforeExport(m_owner, this, options.format, options.cID, options.range == ExportRange::TickedRows,
                              tr("正在导出数据..."), options.productFile)) {
    case ExportCheckChoice::Export: break;
    case ExportCheckChoice::Fix: reject(); return; // the problems stay open beside the main window
    case ExportCheckChoice::Cancel: return;
    }
    if (QFileInfo::exists(ExportCsvPath(options.file))) {
        const auto answer = MessageBoxes::show(this, QMessageBox::Information, windowTitle(), SingleExportExistsText(),
                                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes)
            options.existing = ExistingFilePolicy::Overwrite;
        else if (answer == QMessageBox::No)
            options.existing = ExistingFilePolicy::Merge;
        else
            return;
    }

    ProgressDialog progress(this, tr("正在导出数据..."));
    const Home &home = m_owner.home();
    ExportResult result;
    const Outcome<> outcome = RunJobInWindow(progress, m_owner.dm(), ExportCategoryJob(home, options, result),
                                             {nullptr, &progress, nullptr});
    if (!outcome.isDone()) {
        result.status = outcome.isCancelled() ? ExportResult::Cancelled : ExportResult::Failed;
        result.error = outcome.error();
    }
    if (result.status == ExportResult::Succeeded)
        offerToOpenFolderOf(result.csvPath, result.shortfall);
    else if (result.status == ExportResult::Failed)
        MessageBoxes::error(this, windowTitle(), ExportFailedText(result.error));
    else if (progress.cancelled())
        MessageBoxes::inform(this, windowTitle(), CancelledText());
}

void ExportDialog::ExportFileList()
{
    const Outcome<> listed = reloadGrid();
    if (listed.isFailed()) {
        MessageBoxes::error(this, windowTitle(), ExportFailedText(listed.error()));
        return;
    }
    const int count = m_files->rowCount();
    if (count == 0) {
        MessageBoxes::inform(this, windowTitle(), NothingToExportText());
        return;
    }
    TwoBarProgressDialog progress(this, tr("正在导出数据..."));
    progress.files().setProgress(0, count);
    DialogMessages messages(this, windowTitle(), &progress.records());
    const Home &home = m_owner.home();
    const int format = FormatFromIndex(cbbExDir_Type->currentIndex());
    ExportRunResult result;
    const Outcome<> outcome = RunJobInWindow(progress, m_owner.dm(), ExportListJob(home, format, productFileSettings(), result,
                                                                                 m_fitPictures->isChecked()),
                                             {&progress.files(), &progress.records(), &messages});
    if (outcome.isFailed()) {
        result.status = ExportRunResult::Failed;
        result.error = outcome.error();
    }
    switch (result.status) {
    case ExportRunResult::Succeeded:
        offerToOpenFolderOf(result.firstPath, result.shortfall);
        break;
    case ExportRunResult::NothingToExport:
        MessageBoxes::inform(this, windowTitle(), result.error);
        break;
    case ExportRunResult::Failed:
        MessageBoxes::error(this, windowTitle(), ExportFailedText(result.error));
        break;
    case ExportRunResult::Stopped:
        break; // the user saw why the last file failed and chose to stop
    case ExportRunResult::Cancelled:
        if (progress.cancelled())
            MessageBoxes::inform(this, windowTitle(), CancelledText());
        break;
    }
}

void ExportDialog::offerToOpenFolderOf(const QString &csvPath, const ExportShortfall &shortfall)
{
    if (MessageBoxes::ask(this, windowTitle(), ExportSucceededQuestion(shortfall)))
        OpenFolder(QFileInfo(QDir::fromNativeSeparators(csvPath)).absolutePath());
}
