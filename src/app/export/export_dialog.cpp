/*
 * Exports catalog data to CSV, either one category to one file (first tab) or several categories
 * into a folder (second tab). The second tab first stages its files as rows of a file table the
 * user can edit, then exports from that table. The constructor builds both pages and the
 * Shopify/WooCommerce box, wires the controls, fills the category combo and tree, restores the
 * EXPORT settings, and loads the file grid only when the categories loaded; m_loaded keeps the
 * first failure for the caller to check. Export picks the path by tab; each path checks the
 * categories before writing, runs a job under a progress window and reports the result. done()
 * writes every field back into the settings and saves them on any close.
 */
#include "app/export/export_dialog.h"

#include "app/progress/two_bar_progress_dialog.h"
#include "app/progress/progress_dialog.h"
#include "app/category/category_tree.h"
#include "app/checks/check_table.h"
#include "app/widgets/dialog_messages.h"
#include "app/widgets/dialog_widgets.h"
#include "app/widgets/file_dialogs.h"
#include "app/import/folder_option_pages.h"
#include "app/widgets/message_boxes.h"
#include "base/home.h"
#include "settings/settings.h"
#include "app/import/staging_file_model.h"
#include "app/jobs/core_jobs.h"
#include "app/jobs/job_window.h"

#include "export/category_export.h"
#include "export/export_file_list.h"
#include "export/export_layouts.h"
#include "store/catalog_connection.h"
#include "store/category_store.h"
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

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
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

// The two format combos share this list, so an index means the same layout on both pages;
// FormatFromIndex turns the index into a format.
QStringList formatItems()
{
    return {QCoreApplication::translate("ExportDialog", "淘宝助理4.X格式"), QCoreApplication::translate("ExportDialog", "淘宝助理5.X格式"), QCoreApplication::translate("ExportDialog", "拍拍助理格式"),
            QCoreApplication::translate("ExportDialog", "通用格式"), QStringLiteral("Shopify"),
            QStringLiteral("WooCommerce")};
}

// Selects an item of a fixed list; an index out of range selects the first.
void selectItem(QComboBox *combo, int index)
{
    // Example: with six items, a saved index of 7 or -1 selects item 0.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

int lastSeparator(const QString &path)
{
    // Both separators are searched because the field shows native paths. Returns -1 when there is
    // none, so callers adding 1 get 0. Example: "C:\out\a.csv" gives 6, and a cut at 7 splits it
    // into "C:\out\" and "a.csv".
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QString DefaultExportFileName(const QString &saved)
{
    // A saved name is used as it is; otherwise the name is "download" followed by the current time
    // as twelve digits (year to minute) and ".csv".
    if (!saved.isEmpty())
        return saved;
    return QStringLiteral("download") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"))
        + QStringLiteral(".csv");
}

ExportDialog::ExportDialog(const AppContext &context, qint64 selectedCategory, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_selectedCategory(selectedCategory)
{
    setObjectName(QStringLiteral("ExportDataFrm"));
    setWindowTitle(tr("导出数据选项"));
    setFont(DialogFont(14));
    resize(700, 700);
    CentreOnScreen(this);
    // The file grid's model works on the ExFile table of the catalog.
    m_files = new StagingFileModel(context.catalog, QStringLiteral("ExFile"), QStringLiteral("导出图片"), this);

    m_body = new QWidget(this);
    m_pages = named(new QTabWidget(m_body), "pgcExport");
    m_pages->addTab(buildFilePage(), tr("导出单个分类"));
    m_pages->addTab(buildTreePage(), tr("导出多个分类"));
    m_exportButton = named(new QPushButton(tr("&E导出"), m_body), "cxButton1");
    m_cancelButton = named(new QPushButton(tr("&C取消"), m_body), "cxButton2");
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_pages, 1);
    // Placed below the tabs, so it applies to both kinds of export.
    m_fitPictures = named(new QCheckBox(tr("调整图片以符合目标平台要求"), m_body), "chkFitPictures");
    m_fitPictures->setToolTip(tr("导出的图片转为目标平台接受的格式，并缩小到它的尺寸和文件大小上限以内；图片库中的原图不变"));
    bodyLayout->addWidget(m_fitPictures);
    // Built before loadSettings runs, because applySettings writes into the box's fields.
    bodyLayout->addWidget(buildProductFileBox());
    bodyLayout->addWidget(BottomPanel(m_body, {m_exportButton, m_cancelButton}));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);

    // Wiring comes first, so filling the combo and applying the settings already run the update
    // slots.
    connectControls();
    m_loaded = fillCategories();
    loadSettings();
    updateProductFileBox();
    // Called again after the settings have set the file field: as long as the user has not typed
    // or picked a name, the saved file name is replaced by the selected category's name.
    followCategory();
    // The grid is loaded only if the categories loaded, so m_loaded holds whichever step failed
    // first.
    if (m_loaded.isDone())
        m_loaded = reloadGrid();
}

// ---- layout ----

QWidget *ExportDialog::buildFilePage()
{
    // The widgets are parented to the page, and the page is reparented when it is added as a tab.
    auto *page = new QWidget;
    m_fileFormatCombo = fixedList(page, "cbbExFile_Type", formatItems());
    m_categoryCombo = named(new QComboBox(page), "cbbExFile_DataCat");
    m_rangeCombo = fixedList(page, "cbbExFile_Range", {tr("当前分类的数据"), tr("勾选的数据")});
    m_fileEdit = new ButtonEdit(QStringLiteral("btnExFile"), page);
    m_filePicturesCheck = named(new QCheckBox(tr("导出图片"), page), "chkExFile_ImageCheck");
    // Item 0 names the picture folder after the CSV file; updateFilePagePictures forces it for
    // formats whose picture folder is fixed.
    m_pictureFolderCombo = fixedList(page, "cbbExFile_ImageDir", {tr("与CSV文件同名"), QStringLiteral("images")});
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(m_filePicturesCheck);
    pictures->addWidget(m_pictureFolderCombo, 1);
    auto *form = new QFormLayout(page);
    form->addRow(tr("导出格式"), m_fileFormatCombo);
    form->addRow(tr("选择分类"), m_categoryCombo);
    form->addRow(tr("导出范围"), m_rangeCombo);
    form->addRow(tr("导出文件名"), m_fileEdit);
    form->addRow(QString(), pictures);
    return page;
}

QWidget *ExportDialog::buildCategorySheet()
{
    auto *sheet = new QWidget;
    m_categoryTree = named(new QTreeWidget(sheet), "cxTreeView");
    m_categoryTree->setHeaderHidden(true);
    // Extended selection lets several categories be moved to the list in one step.
    m_categoryTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_categoryTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listedCategories = named(new QTreeWidget(sheet), "cxListView");
    m_listedCategories->setHeaderLabels({tr("需要导出的分类")});
    m_listedCategories->setRootIsDecorated(false);
    m_listedCategories->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listedCategories->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_addCategoryButton = named(new QPushButton(QStringLiteral("→"), sheet), "btnAddCat");
    m_removeCategoryButton = named(new QPushButton(QStringLiteral("←"), sheet), "btnDelCat");
    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(m_addCategoryButton);
    arrows->addWidget(m_removeCategoryButton);
    arrows->addStretch(1);
    auto *layout = new QHBoxLayout(sheet);
    layout->addWidget(m_categoryTree, 1);
    layout->addLayout(arrows);
    layout->addWidget(m_listedCategories, 1);
    return sheet;
}

QWidget *ExportDialog::buildSubFolderSheet()
{
    auto *sheet = m_subFolderPage = new SubFolderOptionsPage(
        QStringLiteral("ExDir"), tr("说明：程序会将子分类导出到子目录，请指定子目录格式，避免与图片目录重复！"),
        tr("选择导出范围"),
        {tr("导出全部分类的数据（包含子分类）"), tr("只导出主分类的数据"),
         tr("只导出子分类的数据")},
        1);
    m_subFolderPrefixEdit = sheet->prefix;
    m_subFolderSuffixEdit = sheet->suffix;
    m_folderRangeGroup = sheet->range;
    return sheet;
}

QWidget *ExportDialog::buildPictureSheet()
{
    m_pictures = new PictureOptionsPage(QStringLiteral("ExDir"), tr("是否导出图片"));
    // Unpacks the page's controls into the members in the order controls() returns them.
    std::tie(m_folderPicturesCheck, m_pictureFolderGroup, m_pictureFolderSameName, m_pictureFolderImages, m_pictureFolderGiven,
             m_givenPictureFolderEdit) = m_pictures->controls();
    return m_pictures;
}

QWidget *ExportDialog::buildTreePage()
{
    auto *page = new QWidget;
    m_folderFormatCombo = fixedList(page, "cbbExDir_Type", formatItems());
    m_folderPages = named(new QTabWidget(page), "pgcExportDir");
    m_folderPages->addTab(buildCategorySheet(), tr("导出分类"));
    m_folderPages->addTab(buildSubFolderSheet(), tr("子分类选项"));
    m_folderPages->addTab(buildPictureSheet(), tr("图片选项"));
    m_folderEdit = new ButtonEdit(QStringLiteral("btnExDir"), page);
    m_queryButton = named(new QPushButton(tr("&Q查询导出文件"), page), "cxButton3");
    m_clearButton = named(new QPushButton(tr("&C清空"), page), "cxButton4");
    auto *step4 = new QHBoxLayout;
    step4->addWidget(new QLabel(tr("第四步："), page));
    step4->addWidget(m_queryButton);
    auto *note = new QLabel(tr("结过上面设置后，导出将根据下面表格的设置，可以修改导出信息"), page);
    note->setWordWrap(true);
    step4->addWidget(note, 1);
    step4->addWidget(m_clearButton);
    m_fileTable = NewStagingGrid(page, m_files);

    auto *layout = new QVBoxLayout(page);
    auto *step1 = new QHBoxLayout;
    step1->addWidget(new QLabel(tr("第一步：请选择导出格式"), page));
    step1->addWidget(m_folderFormatCombo, 1);
    layout->addLayout(step1);
    layout->addWidget(new QLabel(tr("第二步：请选择需要导出的分类，可以选择多个分类一起导出到指定文件夹"), page));
    layout->addWidget(m_folderPages, 2);
    layout->addWidget(new QLabel(tr("第三步：请选择导出目录"), page));
    layout->addWidget(m_folderEdit);
    layout->addLayout(step4);
    layout->addWidget(m_fileTable, 1);
    return page;
}

void ExportDialog::connectControls()
{
    // Each signal is tied to the slot that keeps dependent controls consistent; the format combos
    // also decide whether the product box is enabled.
    connect(m_fileFormatCombo, &QComboBox::currentIndexChanged, this, &ExportDialog::updateFilePagePictures);
    connect(m_filePicturesCheck, &QCheckBox::toggled, this, &ExportDialog::updateFilePagePictures);
    connect(m_folderFormatCombo, &QComboBox::currentIndexChanged, this, &ExportDialog::updateTreePagePictures);
    for (QComboBox *layout : {m_fileFormatCombo, m_folderFormatCombo})
        connect(layout, &QComboBox::currentIndexChanged, this, &ExportDialog::updateProductFileBox);
    connect(m_pages, &QTabWidget::currentChanged, this, &ExportDialog::updateProductFileBox);
    connect(m_folderPicturesCheck, &QCheckBox::toggled, this, &ExportDialog::updateTreePagePictures);
    // Each radio button emits toggled both when it is set and when it is cleared, so a switch runs
    // updateGivenFolder twice; the result is the same.
    for (QRadioButton *b : {m_pictureFolderSameName, m_pictureFolderImages, m_pictureFolderGiven})
        connect(b, &QRadioButton::toggled, this, &ExportDialog::updateGivenFolder);
    connect(m_fileEdit, &ButtonEdit::buttonClicked, this, &ExportDialog::browseFile);
    // textEdited fires only on typing, not on setText, so the renames done by followCategory do
    // not count as the user's own name.
    connect(m_fileEdit, &QLineEdit::textEdited, this, [this] { m_fileNameEdited = true; });
    connect(m_categoryCombo, &QComboBox::currentIndexChanged, this, &ExportDialog::followCategory);
    for (ButtonEdit *box : {m_folderEdit, m_givenPictureFolderEdit})
        connect(box, &ButtonEdit::buttonClicked, this, [this, box] { browseFolder(box); });
    connect(m_addCategoryButton, &QPushButton::clicked, this, &ExportDialog::ExportListCheck);
    connect(m_categoryTree, &QTreeWidget::itemDoubleClicked, this, &ExportDialog::ExportListCheck);
    connect(m_removeCategoryButton, &QPushButton::clicked, this, &ExportDialog::RemoveListedCategories);
    connect(m_listedCategories, &QTreeWidget::itemDoubleClicked, this, &ExportDialog::RemoveListedCategories);
    connect(m_exportButton, &QPushButton::clicked, this, &ExportDialog::Export);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_queryButton, &QPushButton::clicked, this, &ExportDialog::QueryFiles);
    connect(m_clearButton, &QPushButton::clicked, this, &ExportDialog::ClearFiles);
    connect(m_files, &StagingFileModel::writeFailed, this,
            [this](const QString &message) { MessageBoxes::error(this, windowTitle(), message); });
}

// ---- creation and closing ----

Outcome<> ExportDialog::fillCategories()
{
    // A failure here is returned as it is, and the tree is not filled.
    const Outcome<> filled = FillCategoryCombo(m_context.catalog, m_categoryCombo, true, false);
    if (!filled.isDone())
        return filled;
    int index = 0;
    // The loop runs only for a positive category id; the last row with that id wins, and when none
    // matches row 0 is selected. Example: id 12 found in row 3 selects row 3.
    for (int i = 0; m_selectedCategory > 0 && i < m_categoryCombo->count(); ++i)
        if (ComboCategory(m_categoryCombo, i).cID == m_selectedCategory)
            index = i;
    m_categoryCombo->setCurrentIndex(index);
    // The tree's value is dropped; only whether it filled counts.
    return FillCategoryTree(m_context.catalog, m_categoryTree).withoutValue();
}

void ExportDialog::loadSettings()
{
    Settings &settings = m_context.settings;
    // When loading fails the fields keep the values the build gave them, and the picture controls
    // are still brought into line below.
    if (settings.LoadSettings(SettingsSection::EXPORT))
        applySettings(settings.record());
    else
        MessageBoxes::error(this, windowTitle(), SettingsLoadFailureText());
    updateFilePagePictures();
    updateTreePagePictures();
}

void ExportDialog::applySettings(const SettingsRecord &r)
{
    // The saved page indexes are clamped to the tabs that exist, for example a stored 5 for the
    // folder pages becomes 2.
    m_pages->setCurrentIndex(qBound(0, r.ExportPageIndex, 1));
    m_folderPages->setCurrentIndex(qBound(0, r.ExportDirPageIndex, 2));
    selectItem(m_fileFormatCombo, r.ExFormat);
    selectItem(m_rangeCombo, r.ExRange);
    // With no saved folder, the current directory plus a trailing separator is used, so the file
    // name can simply be appended.
    const QString folder = r.ExFilePath.isEmpty() ? QDir::toNativeSeparators(QDir::currentPath() + QLatin1Char('/'))
                                                  : r.ExFilePath;
    m_fileEdit->setText(folder + DefaultExportFileName(r.ExFileName));
    selectItem(m_pictureFolderCombo, r.ExImageDir);
    m_filePicturesCheck->setChecked(r.ExImageCheck);
    selectItem(m_folderFormatCombo, r.ExDir_Type);
    // folderPageFields takes a non-const record, so the const settings are copied before the page
    // fields are applied.
    SettingsRecord remembered = r;
    ApplyFolderPageFields(*m_subFolderPage, *m_pictures, folderPageFields(remembered));
    m_folderEdit->setText(r.ExDirName);
    m_imageBaseUrl->setText(r.ExImageBaseUrl);
    m_vendor->setText(r.ExVendor);
    m_handleFromCode->setChecked(r.ExHandleFromCode);
    m_fitPictures->setChecked(r.ExFitPictures);
}

FolderPageFields ExportDialog::folderPageFields(SettingsRecord &r)
{
    // The same eight fields, in one order, serve both applySettings and readBackSettings.
    return {r.ExDir_SubPreDef,     r.ExDir_SubSufDef,   r.ExDir_Range,    r.ExDir_ImageDirSame,
            r.ExDir_ImageDirFix,   r.ExDir_ImageDirGiven, r.ExDir_ImageDir, r.ExDir_ImageCheck};
}

void ExportDialog::readBackSettings(SettingsRecord &r) const
{
    r.ExportPageIndex = m_pages->currentIndex();
    r.ExportDirPageIndex = m_folderPages->currentIndex();
    r.ExFormat = m_fileFormatCombo->currentIndex();
    r.ExRange = m_rangeCombo->currentIndex();
    // The file field is split at its last separator, so the folder and the name are saved apart
    // and joined again by applySettings.
    const QString file = m_fileEdit->text().trimmed();
    const int cut = lastSeparator(file) + 1;
    r.ExFilePath = file.left(cut);
    r.ExFileName = file.mid(cut);
    r.ExImageDir = m_pictureFolderCombo->currentIndex();
    r.ExImageCheck = m_filePicturesCheck->isChecked();
    r.ExDir_Type = m_folderFormatCombo->currentIndex();
    ReadFolderPageFields(*m_subFolderPage, *m_pictures, folderPageFields(r));
    r.ExDirName = m_folderEdit->text();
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
    // Page 0 is the single-file page, so its format decides there; otherwise the folder page's
    // format decides.
    const QComboBox *layout = m_pages->currentIndex() == 0 ? m_fileFormatCombo : m_folderFormatCombo;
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

// done runs on every close, including the reject() from checkFirst, so the fields are saved
// whether or not anything was exported; a save failure is reported but does not keep the dialog
// open.
void ExportDialog::done(int result)
{
    Settings &settings = m_context.settings;
    readBackSettings(settings.record());
    if (!settings.SaveSettings(SettingsSection::EXPORT))
        MessageBoxes::error(this, windowTitle(), SettingsSaveFailureText(settings.errorString()));
    // The staging model is closed after the fields are read back and before the dialog finishes.
    m_files->close();
    QDialog::done(result);
}

// ---- picture options ----

// A Paipai file names its pictures beside itself: the folder named like the file.
void ExportDialog::updateFilePagePictures()
{
    // For a format with a fixed picture folder the choice is forced to item 0 and locked;
    // otherwise it is open only while picture export is ticked.
    if (PictureFolderIsFixed(FormatFromIndex(m_fileFormatCombo->currentIndex()))) {
        m_pictureFolderCombo->setCurrentIndex(0);
        m_pictureFolderCombo->setEnabled(false);
    } else {
        m_pictureFolderCombo->setEnabled(m_filePicturesCheck->isChecked());
    }
}

void ExportDialog::updateTreePagePictures()
{
    // The same rule as on the file page: a fixed format forces the same-name folder, and the three
    // choices are usable only when the format is not fixed and pictures are ticked.
    const bool fixed = PictureFolderIsFixed(FormatFromIndex(m_folderFormatCombo->currentIndex()));
    if (fixed)
        m_pictureFolderSameName->setChecked(true);
    for (QRadioButton *b : {m_pictureFolderSameName, m_pictureFolderImages, m_pictureFolderGiven})
        b->setEnabled(!fixed && m_folderPicturesCheck->isChecked());
    updateGivenFolder();
}

void ExportDialog::updateGivenFolder()
{
    // isEnabledTo(m_body) looks at the radio button and its parents up to m_body. The given-folder
    // field opens only when that choice is usable and selected.
    m_givenPictureFolderEdit->setEnabled(m_pictureFolderGiven->isEnabledTo(m_body) && m_pictureFolderGiven->isChecked());
}

void ExportDialog::browseFile()
{
    const QString chosen = FileDialogs::saveFile(this, tr("保存"), m_fileEdit->text(), csvFilter());
    if (chosen.isEmpty())
        return;
    // The chosen name gets a .csv extension if needed and is shown with native separators. Picking
    // a file counts as the user's own name, so category changes stop renaming it.
    m_fileEdit->setText(QDir::toNativeSeparators(WithCsvExtension(chosen)));
    m_fileNameEdited = true;
}

// The file is named after the chosen category, in the folder the field names, until the seller
// types or picks a name of their own. 全部分类 keeps the name there is.
void ExportDialog::followCategory()
{
    const TObjCat category = ComboCategory(m_categoryCombo, m_categoryCombo->currentIndex());
    // Category id 0 stands for all categories and keeps the current name. Nothing changes either
    // once the user has named the file.
    if (m_fileNameEdited || category.cID == 0)
        return;
    const QString file = m_fileEdit->text().trimmed();
    // Keeps the folder part of the field and replaces the name. Example: "D:\out\old.csv" with
    // category Shoes becomes "D:\out\Shoes.csv", the name first passing through SafeFileName.
    m_fileEdit->setText(file.left(lastSeparator(file) + 1) + SafeFileName(category.cName) + QStringLiteral(".csv"));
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
    // Adds each selected tree category unless it is already listed or one of its ancestors is
    // listed, since that export already covers it. Listed descendants of the new category are
    // removed. Example: the list holds 5, a child of 2; adding 2 removes 5 and lists 2, and adding
    // 5 afterwards is refused.
    for (QTreeWidgetItemIterator it(m_categoryTree, QTreeWidgetItemIterator::Selected); *it; ++it) {
        const TCategory *candidate = CategoryOf(*it);
        if (!candidate)
            continue;
        bool add = true;
        // The list is walked from the end, so taking an item out does not shift the indexes still
        // to visit. The walk stops at the first reason to refuse.
        for (int i = m_listedCategories->topLevelItemCount() - 1; i >= 0 && add; --i) {
            const TCategory *listed = CategoryOf(m_listedCategories->topLevelItem(i));
            if (listed->cID == candidate->cID || candidate->ancestors.contains(listed->cID))
                add = false;
            else if (listed->ancestors.contains(candidate->cID))
                delete m_listedCategories->takeTopLevelItem(i);
        }
        if (!add)
            continue;
        // The listed node holds its own copy of the category, with the tree item's text and icon.
        auto *item = new CategoryNode(*candidate);
        item->setText(0, (*it)->text(0));
        item->setIcon(0, (*it)->icon(0));
        m_listedCategories->addTopLevelItem(item);
    }
}

void ExportDialog::RemoveListedCategories()
{
    // Deleting a tree widget item also removes it from its tree, so this removes the selected
    // rows.
    qDeleteAll(m_listedCategories->selectedItems());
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
    options.exportFolder = m_folderEdit->text().trimmed();
    // The folder is checked before anything is built, and focus goes to the field to fill in.
    if (options.exportFolder.isEmpty()) {
        // an empty folder would put the files at the top of the file system
        MessageBoxes::inform(this, windowTitle(), tr("请先选择导出目录！"));
        m_folderEdit->setFocus();
        return;
    }
    options.pictureMode = m_pictures->mode();
    options.givenPictureDir = m_givenPictureFolderEdit->text().trimmed();
    options.exportPictures = m_folderPicturesCheck->isChecked();
    // A range number that maps to no range falls back to all categories.
    options.range = FolderRangeFromNumber(m_folderRangeGroup->itemIndex()).value_or(FolderRange::All);
    options.format = FormatFromIndex(m_folderFormatCombo->currentIndex());
    options.prefix = m_subFolderPrefixEdit->text().trimmed();
    options.suffix = m_subFolderSuffixEdit->text().trimmed();
    QList<qint64> chosen;
    // The ids are passed in list order.
    for (int i = 0; i < m_listedCategories->topLevelItemCount(); ++i)
        chosen << CategoryOf(m_listedCategories->topLevelItem(i))->cID;
    QString error;
    const bool ok = BuildExportFileList(m_context.catalog, options, chosen, error);
    // The grid is reloaded whether or not building the list succeeded, so it shows whatever the
    // table now holds.
    showGridFailure(reloadGrid());
    if (!ok)
        MessageBoxes::inform(this, windowTitle(), error);
}

void ExportDialog::ClearFiles()
{
    const Outcome<> cleared = ClearExportFiles(m_context.catalog);
    if (cleared.isFailed())
        MessageBoxes::error(this, windowTitle(), cleared.error());
    // Reloaded even after a failed clear, for the same reason.
    showGridFailure(reloadGrid());
}

// ---- exports ----

void ExportDialog::Export()
{
    if (m_pages->currentIndex() == 1)
        ExportFileList();
    else
        ExportSingleCategory();
}

void ExportDialog::ExportSingleCategory()
{
    // The index is -1 only when the combo has no entries.
    if (m_categoryCombo->currentIndex() < 0) {
        MessageBoxes::inform(this, windowTitle(), tr("请先选择导出哪个分类..."));
        m_categoryCombo->setFocus();
        return;
    }
    if (m_fileEdit->text().trimmed().isEmpty()) {
        MessageBoxes::inform(this, ProgramCaption(), tr("请先输入导出文件完整路径！"));
        m_fileEdit->setFocus();
        return;
    }
    ExportOptions options;
    options.format = FormatFromIndex(m_fileFormatCombo->currentIndex());
    options.cID = ComboCategory(m_categoryCombo, m_categoryCombo->currentIndex()).cID;
    options.range = ExportRangeFromNumber(m_rangeCombo->currentIndex()).value_or(ExportRange::AllRows);
    options.file = m_fileEdit->text();
    options.exportPictures = m_filePicturesCheck->isChecked();
    options.fitPictures = m_fitPictures->isChecked();
    options.pictureMode = PictureFolderModeFromNumber(m_pictureFolderCombo->currentIndex()).value_or(PictureFolderSameName);
    // Fail is the default. When the CSV already exists the user chooses: Yes overwrites, No
    // merges, and Cancel or closing the box stops the export.
    options.existing = ExistingFilePolicy::Fail;
    options.productFile = productFileSettings();
    // The ticked-rows range is passed on, so the check looks only at the rows that will be
    // exported.
    if (!checkFirst(options.format, {options.cID}, options.range == ExportRange::TickedRows))
        return;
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
    const Home &home = m_context.home;
    ExportResult result;
    const Outcome<> outcome = RunJobInWindow(progress, m_context.catalog, ExportCategoryJob(home, options, result),
                                             {nullptr, &progress, nullptr});
    // A cancelled or failed job overrides whatever status the job wrote into the result, and its
    // error is carried over.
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
    // The grid is reloaded first, so the count and the export both reflect the table as it is now,
    // including the user's edits.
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
    const FormatCode format = FormatFromIndex(m_folderFormatCombo->currentIndex());
    if (!checkListedCategories(format))
        return;
    TwoBarProgressDialog progress(this, tr("正在导出数据..."));
    // The file bar runs from 0 to the number of listed files; the record bar and the message sink
    // are handed to the job beside it.
    progress.files().setProgress(0, count);
    DialogMessages messages(this, windowTitle(), &progress.records());
    const Home &home = m_context.home;
    ExportRunResult result;
    const Outcome<> outcome = RunJobInWindow(progress, m_context.catalog, ExportListJob(home, format, productFileSettings(), result,
                                                                                 m_fitPictures->isChecked()),
                                             {&progress.files(), &progress.records(), &messages});
    // Only a failed outcome overrides the status; a cancelled one leaves the status the job set.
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

// The check before an export: true when the export goes on. 修改 closes the dialog and leaves
// the problems to the main window, which shows them beside it.
bool ExportDialog::checkFirst(FormatCode format, const QVector<qint64> &categories, bool tickedOnly)
{
    // One check covers all the given categories; the progress text is shown while it runs.
    const ExportCheck check = CheckBeforeExport(m_context, this, format, categories, tickedOnly, tr("正在导出数据..."),
                                                productFileSettings());
    switch (check.choice) {
    case ExportCheckChoice::Export: return true;
    case ExportCheckChoice::Fix:
        // The ids, target and report go to whoever listens, and the reject closes the dialog
        // through done, which saves the fields.
        emit problemsToFix(categories, check.target, check.report);
        reject();
        return false;
    case ExportCheckChoice::Cancel: return false;
    }
    // Reached only for a choice value outside the three listed, which then counts as not going on.
    return false;
}

// The categories of the file list are checked together before any file is written.
bool ExportDialog::checkListedCategories(FormatCode format)
{
    const Outcome<QVector<qint64>> categories = ExportFileCategories(m_context.catalog);
    if (categories.isFailed()) {
        MessageBoxes::error(this, windowTitle(), ExportFailedText(categories.error()));
        return false;
    }
    // When the file table names no categories, the export goes on without a check.
    return !categories.isDone() || categories.value().isEmpty() || checkFirst(format, categories.value(), false);
}

void ExportDialog::offerToOpenFolderOf(const QString &csvPath, const ExportShortfall &shortfall)
{
    if (MessageBoxes::ask(this, windowTitle(), ExportSucceededQuestion(shortfall)))
        OpenFolder(QFileInfo(QDir::fromNativeSeparators(csvPath)).absolutePath());
}
