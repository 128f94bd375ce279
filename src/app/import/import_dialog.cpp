/*
 * Runs the import dialog: a single CSV file imported into a new or chosen category, or a whole
 * folder whose CSV files are first listed into a staging grid and then imported together. Controls
 * are built page by page, wired in connectControls, filled from the IMPORT settings section and
 * written back in done, which every way of closing passes through. Each import checks its page,
 * counts the catalog's items, runs a job in a progress window, then reports through finishRun.
 * QueryFiles must run before a folder import, since importFolder imports only the rows listed in
 * the staging grid and takes its target category from that query.
 */
#include "app/import/import_dialog.h"

#include "app/progress/two_bar_progress_dialog.h"
#include "app/progress/progress_dialog.h"
#include "base/home.h"
#include "settings/settings.h"
#include "app/category/category_tree.h"
#include "app/app_context.h"
#include "app/widgets/dialog_widgets.h"
#include "app/widgets/file_dialogs.h"
#include "app/import/folder_option_pages.h"
#include "app/widgets/message_boxes.h"
#include "app/import/staging_file_model.h"
#include "app/jobs/core_jobs.h"
#include "app/jobs/job_window.h"

#include "import/abroad_items.h"
#include "import/directory_import.h"
#include "import/single_import.h"
#include "store/catalog_connection.h"
#include "store/category_store.h"
#include "store/item_queries.h"
#include "store/store_attempt.h"
#include "store/item_tables.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The first filter lists CSV files; the second lets any file be picked.
QString csvFilter() { return QCoreApplication::translate("FileDialogs", "逗号分隔符文件 (*.csv);;All Files (*.*)"); }

// Sets the object name from a Latin-1 literal and returns the widget, so creation, naming and
// storing fit one line.
template <class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The order matters: controls must exist before connectControls, settings are applied before
// applyEnabling so enabling follows the restored choices, and the category lists are filled first
// because applyEnabling disables the existing-category choice when a list is empty.
ImportDialog::ImportDialog(const AppContext &owner, FormatCode formatCode, const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_context(owner)
    , m_formatCode(formatCode)
{
    setObjectName(QStringLiteral("IMportDataFrm"));
    setWindowTitle(caption);
    setFont(DialogFont(14));
    resize(700, 700);
    CentreOnScreen(this);
    // The staging model keeps the folder import's file list; it is reloaded from the catalog, not
    // from the disk.
    m_files = new StagingFileModel(owner.catalog, QStringLiteral("ImFile"), QStringLiteral("导入图片"), this);

    m_body = new QWidget(this);
    m_pages = named(new QTabWidget(m_body), "pgcImport");
    m_pages->addTab(buildFilePage(), tr("导入单个文件"));
    m_pages->addTab(buildFolderPage(), tr("导入整个目录"));
    m_importButton = named(new QPushButton(tr("&I导入"), m_body), "cxButton1");
    m_cancelButton = named(new QPushButton(tr("&C取消"), m_body), "cxButton2");
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_pages, 1);
    bodyLayout->addWidget(BottomPanel(m_body, {m_importButton, m_cancelButton}));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);

    connectControls();
    loadSettings();
    m_loaded = fillCategoryLists();
    applyEnabling();
    // The grid is read only when the category lists loaded; m_loaded keeps whichever step failed.
    if (m_loaded.isDone())
        m_loaded = reloadGrid();
}

QWidget *ImportDialog::buildFilePage()
{
    auto *page = new QWidget;
    m_fileEdit = new ButtonEdit(QStringLiteral("btnImFile"), page);
    m_fileLayoutCombo = named(new QComboBox(page), "cbbImFile_Source");
    // The entry order fixes the indices that chosenFileFormat and fillPictureFolderFor use: 0 the
    // dialog's own format, 1 Shopify, 2 WooCommerce.
    m_fileLayoutCombo->addItems({m_formatCode == FormatPaipai ? tr("拍拍助理") : tr("淘宝助理"), QStringLiteral("Shopify"),
                                QStringLiteral("WooCommerce")});
    m_filePicturesCheck = named(new QCheckBox(tr("导入图片"), page), "chkImFile_ImageCheck");
    m_filePictureFolderEdit = new ButtonEdit(QStringLiteral("btnImFile_ImageDir"), page);

    auto *target = new QGroupBox(tr("第二步：请选择数据导入到哪个分类"), page);
    target->setObjectName(QStringLiteral("GbImFile_Cat"));
    m_fileNewCategoryChoice = named(new QRadioButton(tr("自动生成新的分类"), target), "rbImFile_CatNew");
    m_fileExistingCategoryChoice = named(new QRadioButton(tr("选择已有的分类"), target), "rbImFile_CatExi");
    m_fileCategoryCombo = named(new QComboBox(target), "cbbImFile_CatExi");
    m_fileRenameCategoryCheck = named(new QCheckBox(tr("使用新的分类名称覆盖已有分类的名称"), target), "chkImFile_CatRep");
    m_fileNewCategoryChoice->setChecked(true);
    auto *targetLayout = new QGridLayout(target);
    targetLayout->addWidget(m_fileNewCategoryChoice, 0, 0, 1, 2);
    targetLayout->addWidget(m_fileExistingCategoryChoice, 1, 0);
    targetLayout->addWidget(m_fileCategoryCombo, 1, 1);
    targetLayout->addWidget(m_fileRenameCategoryCheck, 2, 1);
    targetLayout->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("第一步：导入文件名"), page));
    layout->addWidget(m_fileEdit);
    auto *source = new QHBoxLayout;
    source->addWidget(new QLabel(tr("文件格式："), page));
    source->addWidget(m_fileLayoutCombo, 1);
    layout->addLayout(source);
    layout->addWidget(m_filePicturesCheck);
    layout->addWidget(m_filePictureFolderEdit);
    layout->addWidget(target);
    layout->addStretch(1);
    return page;
}

QWidget *ImportDialog::buildSubFolderSheet()
{
    // The three range entries are indexed 0 to 2, and QueryFiles turns that index into a
    // FolderRange.
    auto *sheet = m_subFolderPage = new SubFolderOptionsPage(
        QStringLiteral("ImDir"), tr("说明：程序会将子目录导入到子分类，请指定子目录名称格式！"),
        tr("选择导入范围"),
        {tr("导入所有目录的文件"), tr("只导入主目录的文件"), tr("只导入子目录的文件")}, 3);
    m_subFolderPrefixEdit = sheet->prefix;
    m_subFolderSuffixEdit = sheet->suffix;
    m_folderRangeGroup = sheet->range;
    return sheet;
}

QWidget *ImportDialog::buildPictureSheet()
{
    // Created without a parent; addTab in buildFolderPage gives it one.
    m_pictures = new PictureOptionsPage(QStringLiteral("ImDir"), tr("是否导入图片"));
    // Binds the dialog's member pointers to the page's controls in the order controls() returns
    // them.
    std::tie(m_folderPicturesCheck, m_pictureFolderGroup, m_pictureFolderSameName, m_pictureFolderImages, m_pictureFolderGiven,
             m_givenPictureFolderEdit) = m_pictures->controls();
    return m_pictures;
}

QGroupBox *ImportDialog::buildFolderTargetGroup()
{
    // Created without a parent; buildFolderPage sets the folder page as parent before placing it.
    m_folderCategoryGroup = named(new QGroupBox(tr("第二步：选择导入分类")), "GbCat");
    m_folderNewCategoryChoice = named(new QRadioButton(tr("自动生成新的分类"), m_folderCategoryGroup), "rbImDir_CatNew");
    m_folderExistingCategoryChoice = named(new QRadioButton(tr("选择已有的分类"), m_folderCategoryGroup), "rbImDir_CatExi");
    m_folderCategoryCombo = named(new QComboBox(m_folderCategoryGroup), "cbbImDir_CatExi");
    m_folderRenameCategoryCheck = named(new QCheckBox(tr("使用新的分类名称覆盖已有分类的名称"), m_folderCategoryGroup), "chkImDir_CatRep");
    m_folderNewCategoryChoice->setChecked(true);
    auto *layout = new QGridLayout(m_folderCategoryGroup);
    layout->addWidget(m_folderNewCategoryChoice, 0, 0);
    layout->addWidget(m_folderExistingCategoryChoice, 0, 1);
    layout->addWidget(m_folderCategoryCombo, 0, 2);
    layout->addWidget(m_folderRenameCategoryCheck, 1, 1, 1, 2);
    layout->setColumnStretch(2, 1);
    return m_folderCategoryGroup;
}

QWidget *ImportDialog::buildFolderPage()
{
    auto *page = new QWidget;
    m_folderEdit = new ButtonEdit(QStringLiteral("btnImDir"), page);
    m_folderPages = named(new QTabWidget(page), "pgcImportDir");
    m_folderPages->addTab(buildSubFolderSheet(), tr("子目录选项"));
    m_folderPages->addTab(buildPictureSheet(), tr("图片选项"));
    QGroupBox *target = buildFolderTargetGroup();
    target->setParent(page);

    m_queryButton = named(new QPushButton(tr("&Q查询导入文件"), page), "cxButton3");
    m_clearButton = named(new QPushButton(tr("&C清空"), page), "cxButton4");
    m_removeFilesButton = named(new QPushButton(tr("移除选中"), page), "btnRemoveFiles");
    auto *step3 = new QHBoxLayout;
    step3->addWidget(new QLabel(tr("第三步："), page));
    step3->addWidget(m_queryButton);
    auto *note = new QLabel(tr("结过上面设置后，导入将根据下面表格的设置，可以修改导入信息"), page);
    note->setWordWrap(true);
    step3->addWidget(note, 1);
    step3->addWidget(m_removeFilesButton);
    step3->addWidget(m_clearButton);
    m_fileTable = NewStagingGrid(page, m_files);
    // A Delete shortcut scoped to the table, so Delete typed in an edit box does not remove staged
    // files.
    auto *removeKey = new QAction(m_fileTable);
    removeKey->setShortcut(QKeySequence::Delete);
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    m_fileTable->addAction(removeKey);
    connect(removeKey, &QAction::triggered, this, &ImportDialog::RemoveSelectedFiles);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("第一步：选择导入目录"), page));
    layout->addWidget(m_folderEdit);
    layout->addWidget(m_folderPages);
    layout->addWidget(target);
    layout->addLayout(step3);
    layout->addWidget(m_fileTable, 1);
    return page;
}

void ImportDialog::connectControls()
{
    connect(m_fileEdit, &ButtonEdit::buttonClicked, this, &ImportDialog::browseFile);
    // The picture folder follows a typed file name until the seller edits the folder.
    connect(m_fileEdit, &QLineEdit::textEdited, this, [this](const QString &file) {
        if (!m_pictureFolderEdited && !file.trimmed().isEmpty())
            fillPictureFolderFor(file.trimmed());
    });
    connect(m_filePictureFolderEdit, &QLineEdit::textEdited, this, [this] { m_pictureFolderEdited = true; });
    // Each browse button opens a folder chooser for its own edit box; the file edit has its own
    // handler.
    for (ButtonEdit *box : {m_filePictureFolderEdit, m_folderEdit, m_givenPictureFolderEdit})
        connect(box, &ButtonEdit::buttonClicked, this, [this, box] { browseFolder(box); });
    // Every box or radio button that changes what is enabled re-runs applyEnabling; a radio switch
    // toggles two buttons and so runs it twice, which only repeats the same result.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             m_filePicturesCheck, m_fileNewCategoryChoice, m_fileExistingCategoryChoice, m_folderPicturesCheck, m_pictureFolderSameName,
             m_pictureFolderImages, m_pictureFolderGiven, m_folderNewCategoryChoice, m_folderExistingCategoryChoice})
        connect(b, &QAbstractButton::toggled, this, &ImportDialog::applyEnabling);
    connect(m_importButton, &QPushButton::clicked, this, &ImportDialog::Import);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_queryButton, &QPushButton::clicked, this, &ImportDialog::QueryFiles);
    connect(m_clearButton, &QPushButton::clicked, this, &ImportDialog::ClearFiles);
    connect(m_removeFilesButton, &QPushButton::clicked, this, &ImportDialog::RemoveSelectedFiles);
    // Failed writes to the staging table are shown as errors, since the model has no window of its
    // own.
    connect(m_files, &StagingFileModel::writeFailed, this,
            [this](const QString &message) { MessageBoxes::error(this, windowTitle(), message); });
}

// ---- settings ----

void ImportDialog::loadSettings()
{
    Settings &settings = m_context.settings;
    const bool loaded = settings.LoadSettings(SettingsSection::IMPORT);
    // The record is applied whatever LoadSettings returned, so the controls are filled in either
    // case and the failure is only reported.
    applySettings(settings.record());
    if (!loaded)
        MessageBoxes::error(this, windowTitle(), SettingsLoadFailureText());
}

void ImportDialog::applySettings(const SettingsRecord &r)
{
    // Stored page indices are clamped to the two tabs of each tab widget, so an out-of-range value
    // opens the nearest tab.
    m_pages->setCurrentIndex(qBound(0, r.ImportPageIndex, 1));
    m_folderPages->setCurrentIndex(qBound(0, r.ImportDirPageIndex, 1));
    (r.ImCatSel != 0 ? m_fileExistingCategoryChoice : m_fileNewCategoryChoice)->setChecked(true);
    m_fileRenameCategoryCheck->setChecked(r.ImRepCat);
    m_fileEdit->setText(r.ImFileName);
    m_filePictureFolderEdit->setText(r.ImImageDir);
    m_filePicturesCheck->setChecked(r.ImImageCheck);
    (r.ImDir_CatSel != 0 ? m_folderExistingCategoryChoice : m_folderNewCategoryChoice)->setChecked(true);
    m_folderRenameCategoryCheck->setChecked(r.ImDir_CatRep);
    m_folderEdit->setText(r.ImDirName);
    // folderPageFields needs a non-const record to bind its references; the copy lets the const
    // record be passed while ApplyFolderPageFields only reads.
    SettingsRecord remembered = r;
    ApplyFolderPageFields(*m_subFolderPage, *m_pictures, folderPageFields(remembered));
}

// Binds the ImDir_ settings fields in the order FolderPageFields declares them; a mismatch would
// silently swap settings.
FolderPageFields ImportDialog::folderPageFields(SettingsRecord &r)
{
    return {r.ImDir_SubPreDef,     r.ImDir_SubSufDef,   r.ImDir_Range,    r.ImDir_ImageDirSame,
            r.ImDir_ImageDirFix,   r.ImDir_ImageDirGiven, r.ImDir_ImageDir, r.ImDir_ImageCheck};
}

void ImportDialog::readBackSettings(SettingsRecord &r) const
{
    r.ImportPageIndex = m_pages->currentIndex();
    r.ImportDirPageIndex = m_folderPages->currentIndex();
    r.ImCatSel = m_fileExistingCategoryChoice->isChecked() ? 1 : 0;
    r.ImRepCat = m_fileRenameCategoryCheck->isChecked();
    r.ImFileName = m_fileEdit->text();
    r.ImImageDir = m_filePictureFolderEdit->text();
    r.ImImageCheck = m_filePicturesCheck->isChecked();
    r.ImDir_CatSel = m_folderExistingCategoryChoice->isChecked() ? 1 : 0;
    r.ImDir_CatRep = m_folderRenameCategoryCheck->isChecked();
    r.ImDirName = m_folderEdit->text();
    ReadFolderPageFields(*m_subFolderPage, *m_pictures, folderPageFields(r));
}

// Every close path (accept, reject, window close) ends here, so the controls are saved each time,
// even after a cancelled dialog; a save failure is reported but the dialog still closes.
void ImportDialog::done(int result)
{
    Settings &settings = m_context.settings;
    readBackSettings(settings.record());
    if (!settings.SaveSettings(SettingsSection::IMPORT))
        MessageBoxes::error(this, windowTitle(), SettingsSaveFailureText(settings.errorString()));
    m_files->close();
    QDialog::done(result);
}

// ---- controls ----

Outcome<> ImportDialog::fillCategoryLists()
{
    m_fileCategoryCombo->clear();
    m_folderCategoryCombo->clear();
    // The folder list is filled only when the file list succeeded, and the first failure is
    // returned.
    Outcome<> filled = FillCategoryCombo(m_context.catalog, m_fileCategoryCombo, false, false);
    if (filled.isDone())
        filled = FillCategoryCombo(m_context.catalog, m_folderCategoryCombo, false, true);
    // Nothing is chosen until the user chooses.
    m_fileCategoryCombo->setCurrentIndex(-1);
    m_folderCategoryCombo->setCurrentIndex(-1);
    return filled;
}

void ImportDialog::applyEnabling()
{
    m_filePictureFolderEdit->setEnabled(m_filePicturesCheck->isChecked());
    // "选择已有的分类" needs a category to choose from.
    const auto existingChoice = [](QRadioButton *existing, QRadioButton *fresh, QComboBox *list, QCheckBox *rename) {
        // An empty list disables the existing choice and, when the restored settings had it
        // ticked, switches back to a new category so the page never stays on an unusable choice.
        existing->setEnabled(list->count() > 0);
        if (!existing->isEnabled() && existing->isChecked())
            fresh->setChecked(true);
        list->setEnabled(existing->isChecked());
        rename->setEnabled(existing->isChecked());
    };
    existingChoice(m_fileExistingCategoryChoice, m_fileNewCategoryChoice, m_fileCategoryCombo, m_fileRenameCategoryCheck);
    existingChoice(m_folderExistingCategoryChoice, m_folderNewCategoryChoice, m_folderCategoryCombo, m_folderRenameCategoryCheck);
    m_pictureFolderGroup->setEnabled(m_folderPicturesCheck->isChecked());
    m_givenPictureFolderEdit->setEnabled(m_pictureFolderGiven->isChecked());
}

Outcome<> ImportDialog::reloadGrid()
{
    return m_files->reload();
}

void ImportDialog::showGridFailure(const Outcome<> &reloaded)
{
    if (reloaded.isFailed())
        MessageBoxes::error(this, windowTitle(), reloaded.error());
}

void ImportDialog::browseFile()
{
    // The current text is the chooser's starting point; an empty result means the user cancelled,
    // and nothing changes.
    QString chosen = FileDialogs::openFile(this, tr("打开"), m_fileEdit->text(), csvFilter());
    if (chosen.isEmpty())
        return;
    chosen = WithCsvExtension(chosen);
    m_fileEdit->setText(native(chosen));
    fillPictureFolderFor(chosen);
}

void ImportDialog::fillPictureFolderFor(const QString &file)
{
    // Picking or typing a new file lets the picture folder follow it again, even after the folder
    // was edited by hand.
    m_pictureFolderEdited = false;
    // a product file from abroad shows by its header
    const std::optional<FormatCode> abroad = AbroadLayoutOfFile(file);
    // A file recognised as Shopify or WooCommerce selects that entry; anything else falls back to
    // index 0, the dialog's own format.
    m_fileLayoutCombo->setCurrentIndex(abroad == FormatShopify ? 1 : abroad == FormatWooCommerce ? 2 : 0);
    // Only a folder that exists is proposed: without one the pictures stay unticked.
    const QString sameName = PathWithoutFileExtension(file);
    const QString images = QFileInfo(file).absolutePath() + QStringLiteral("/images");
    // Example: for D:/shop/a.csv the folder named like the file without its extension is tried
    // first, then D:/shop/images; when neither exists the edit is emptied and pictures are
    // unticked.
    const QString folder = QFileInfo(sameName).isDir() ? sameName : QFileInfo(images).isDir() ? images : QString();
    m_filePictureFolderEdit->setText(native(folder));
    m_filePicturesCheck->setChecked(!folder.isEmpty());
}

FormatCode ImportDialog::chosenFileFormat() const
{
    switch (m_fileLayoutCombo->currentIndex()) {
    case 1: return FormatShopify;
    case 2: return FormatWooCommerce;
    // Index 0 and an unselected combo (-1) both give the format the dialog was opened with.
    default: return m_formatCode;
    }
}

void ImportDialog::browseFolder(ButtonEdit *box)
{
    const QString chosen = FileDialogs::existingFolder(this, tr("浏览文件夹"), box->text());
    if (chosen.isEmpty())
        return;
    box->setText(native(chosen));
    // Only the file page's picture folder is marked as edited, which stops typed file names from
    // overwriting it.
    if (box == m_filePictureFolderEdit)
        m_pictureFolderEdited = true;
}

void ImportDialog::takeDroppedPath(const QString &path)
{
    // A dropped folder goes to the folder page and a dropped file to the file page, where its
    // picture folder is proposed as for a typed name.
    if (QFileInfo(path).isDir()) {
        m_pages->setCurrentIndex(1);
        m_folderEdit->setText(native(path));
        return;
    }
    m_pages->setCurrentIndex(0);
    m_fileEdit->setText(native(path));
    fillPictureFolderFor(path);
}

// ---- import ----

bool ImportDialog::checkExistingChoice(QRadioButton *existing, QComboBox *list)
{
    // Passes when a new category is wanted or a category is picked; otherwise the user is told and
    // the list takes focus.
    if (!existing->isChecked() || list->currentIndex() >= 0)
        return true;
    MessageBoxes::inform(this, windowTitle(), tr("请先选择已有的分类..."));
    list->setFocus();
    return false;
}

// Checks run in order: category choice, file exists, name ends in ".csv" (compared
// case-sensitively), then the picture folder exists when pictures are ticked; the first failure
// focuses its control and stops.
bool ImportDialog::checkFilePage()
{
    if (!checkExistingChoice(m_fileExistingCategoryChoice, m_fileCategoryCombo))
        return false;
    const QString file = m_fileEdit->text().trimmed();
    if (!QFileInfo(file).isFile()) {
        MessageBoxes::inform(this, ProgramCaption(),
                             tr("当前导入文件不存在，无法导入，请选择CSV数据文件再导入！"));
        m_fileEdit->setFocus();
        return false;
    }
    if (!file.endsWith(QLatin1String(".csv"))) {
        MessageBoxes::inform(this, ProgramCaption(),
                             tr("当前导入不是CSV文件，无法导入，请选择CSV数据文件再导入！"));
        m_fileEdit->setFocus();
        return false;
    }
    if (m_filePicturesCheck->isChecked() && !QFileInfo(m_filePictureFolderEdit->text().trimmed()).isDir()) {
        MessageBoxes::inform(this, ProgramCaption(),
                             tr("当前导入图片目录不存在，请先选择正确的图片目录再导入数据！"));
        m_filePictureFolderEdit->setFocus();
        return false;
    }
    return true;
}

void ImportDialog::Import()
{
    // The folder page runs its own checks inside importFolder, so checkFilePage applies to the
    // file page only.
    if (m_pages->currentIndex() == 1)
        importFolder();
    else if (checkFilePage())
        importFile();
}

void ImportDialog::importFile()
{
    SingleImportOptions options;
    options.filePath = m_fileEdit->text().trimmed();
    options.formatCode = chosenFileFormat();
    options.target.useExisting = m_fileExistingCategoryChoice->isChecked();
    if (options.target.useExisting) {
        // The combo's current row is turned into a category whose id and name tell the import
        // where to write.
        const TObjCat chosen = ComboCategory(m_fileCategoryCombo, m_fileCategoryCombo->currentIndex());
        options.target.existingId = chosen.cID;
        options.target.existingName = chosen.cName;
        options.target.rename = m_fileRenameCategoryCheck->isChecked();
    }
    options.importPictures = m_filePicturesCheck->isChecked();
    options.pictureDir = m_filePictureFolderEdit->text().trimmed();

    ProgressDialog progress(this, tr("正在导入数据..."));
    const Home &home = m_context.home;
    qint64 target = 0;
    // The item count before the run lets finishSucceeded report how many were added; -1 if it
    // could not be counted.
    m_itemsBefore = catalogItems();
    const Outcome<> outcome = RunJobInWindow(progress, m_context.catalog, ImportFileJob(home, options, target),
                                             {nullptr, &progress, nullptr});
    // When the default entry was chosen, the format the options hold after the run becomes the
    // dialog's format for later imports.
    if (chosenFileFormat() == m_formatCode)
        m_formatCode = options.formatCode;
    // target stays 0 unless the run reports a category; only a positive id replaces m_targetId.
    if (target > 0)
        m_targetId = target;
    finishRun(outcome, target, options.linkedOutside);
}

void ImportDialog::importFolder()
{
    if (!checkExistingChoice(m_folderExistingCategoryChoice, m_folderCategoryCombo))
        return;
    // The grid is reloaded first so the count and the imported files match what the staging table
    // holds now, not what was last shown.
    const Outcome<> listed = reloadGrid();
    if (listed.isFailed()) {
        showFailure(listed.error());
        return;
    }
    const int count = m_files->rowCount();
    if (count == 0) {
        MessageBoxes::inform(this, windowTitle(),
                             tr("当前没有CSV文件可导入，请先按上面的步骤操作，点击“查询导入文件”之后，"
                                "表格里面有记录才可以导入！"));
        return;
    }
    TwoBarProgressDialog progress(this, tr("正在导入数据..."));
    progress.files().setProgress(0, count);
    m_itemsBefore = catalogItems();
    const Home &home = m_context.home;
    // m_folderTarget is the top category QueryFiles produced; it is 0 when that query gave none.
    const qint64 top = m_folderTarget;
    FormatCode format = m_formatCode;
    QStringList skipped;
    int linkedOutside = 0;
    const Outcome<> outcome = RunJobInWindow(progress, m_context.catalog,
                                             ImportFolderJob(home, top, format, skipped, linkedOutside),
                                             {&progress.files(), &progress.records(), nullptr});
    // The format the job leaves behind is kept, also after a failed or cancelled run.
    m_formatCode = format;
    if (outcome.isDone())
        reportSkippedFiles(skipped);
    // With no top category, the category of the first staged row is reported as the import's
    // target.
    finishRun(outcome, top > 0 ? top : m_files->cIDOfRow(0), linkedOutside);
}

// Files of the other marketplace's layout were left out of a folder import; the seller reads which.
void ImportDialog::reportSkippedFiles(const QStringList &skipped)
{
    if (skipped.isEmpty())
        return;
    // The label names the dialog's own marketplace layout, the one the skipped files did not
    // match.
    const QString layout = m_formatCode == FormatPaipai ? tr("拍拍助理") : tr("淘宝助理");
    QStringList lines;
    for (const QString &file : skipped)
        lines << QDir::toNativeSeparators(file);
    // %n takes the number of skipped files for plural forms and %1 the layout name; one native
    // path per line follows.
    MessageBoxes::inform(this, windowTitle(),
                         tr("以下%n个文件不是%1格式，没有导入（请用另一种格式的导入再导入它们）：", nullptr, int(skipped.size()))
                                 .arg(layout)
                             + QStringLiteral("\n") + lines.join(QLatin1Char('\n')));
}

// Success, cancellation and failure each get their own message; only success closes the dialog.
void ImportDialog::finishRun(const Outcome<> &outcome, qint64 target, int linkedOutside)
{
    if (outcome.isDone())
        finishSucceeded(target, linkedOutside);
    else if (outcome.isCancelled())
        MessageBoxes::inform(this, windowTitle(), CancelledText());
    else
        showFailure(outcome.error());
}

void ImportDialog::finishSucceeded(qint64 target, int linkedOutside)
{
    // imported is emitted before the message box, so the receiver can refresh while the seller
    // reads it.
    emit imported(target);
    const qint64 after = catalogItems();
    // Example: 120 items before and 150 after report 30 added; a failed count (-1) or fewer items
    // after than before gives the plain success text.
    QString text = m_itemsBefore >= 0 && after >= m_itemsBefore
        ? tr("导入成功！共导入 %n 个商品。", nullptr, int(after - m_itemsBefore))
        : tr("导入成功！");
    if (linkedOutside > 0)
        text += QLatin1Char('\n') + LinkedOutsideText(linkedOutside);
    MessageBoxes::inform(this, windowTitle(), text);
    accept();
}

// The catalog's items, to tell how many an import added; -1 when they cannot be counted.
qint64 ImportDialog::catalogItems() const
{
    // AttemptStore turns a store failure into a failed Outcome, so the count becomes -1 instead of
    // an error shown to the user.
    const Outcome<qint64> items = AttemptStore([&] { return CountAllItems(m_context.catalog); });
    return items.isDone() ? items.value() : -1;
}

void ImportDialog::showFailure(const QString &reason)
{
    MessageBoxes::error(this, windowTitle(), RetryFailureText(tr("导入失败，原因："), reason));
}

void ImportDialog::QueryFiles()
{
    if (!checkExistingChoice(m_folderExistingCategoryChoice, m_folderCategoryCombo))
        return;
    FolderQueryOptions options;
    options.folder = m_folderEdit->text();
    options.prefix = m_subFolderPrefixEdit->text();
    options.suffix = m_subFolderSuffixEdit->text();
    // An index that FolderRangeFromNumber does not map falls back to importing from all folders.
    options.range = FolderRangeFromNumber(m_folderRangeGroup->itemIndex()).value_or(FolderRange::All);
    options.importPictures = m_folderPicturesCheck->isChecked();
    options.pictureMode = m_pictures->mode();
    options.givenPictureDir = m_givenPictureFolderEdit->text();
    options.target.useExisting = m_folderExistingCategoryChoice->isChecked();
    if (options.target.useExisting) {
        const TObjCat chosen = ComboCategory(m_folderCategoryCombo, m_folderCategoryCombo->currentIndex());
        options.target.existingId = chosen.cID;
        options.target.existingName = chosen.cName;
        options.target.rename = m_folderRenameCategoryCheck->isChecked();
    }
    qint64 top = 0;
    Outcome<> listed = QueryImportFiles(m_context.catalog, options, top);
    // A positive top category becomes both the folder target and the dialog's last target; 0
    // leaves both as they were.
    if (top > 0)
        m_folderTarget = m_targetId = top;
    const Outcome<> shown = reloadGrid(); // rows listed before a failure show too
    // A listing failure takes precedence; a reload failure is reported only when the listing
    // itself succeeded.
    if (listed.isDone())
        listed = shown;
    const bool ok = listed.isDone();
    const QString error = listed.error();
    if (!ok)
        MessageBoxes::inform(this, windowTitle(), tr("查询导入文件失败，原因：") + error);
    else if (m_files->rowCount() == 0)
        MessageBoxes::inform(this, windowTitle(),
                             tr("所选目录中没有可导入的CSV文件：%1").arg(QDir::toNativeSeparators(options.folder.trimmed())));
}

void ImportDialog::RemoveSelectedFiles()
{
    QVector<qint64> ids;
    // Selected rows are removed; when none are selected the current row is used, and with neither
    // nothing happens.
    for (const QModelIndex &index : m_fileTable->selectionModel()->selectedRows())
        ids << m_files->idOfRow(index.row());
    if (ids.isEmpty() && m_fileTable->currentIndex().isValid())
        ids << m_files->idOfRow(m_fileTable->currentIndex().row());
    if (ids.isEmpty())
        return;
    // The grid is reloaded even after a failed removal, so it shows whatever the staging table now
    // holds.
    if (const Outcome<> removed = RemoveImportFiles(m_context.catalog, ids); removed.isFailed())
        MessageBoxes::error(this, windowTitle(), removed.error());
    showGridFailure(reloadGrid());
}

void ImportDialog::ClearFiles()
{
    // Clears the whole staging table; as with removal, the grid is reloaded whether or not
    // clearing failed.
    if (const Outcome<> cleared = ClearImportFiles(m_context.catalog); cleared.isFailed())
        MessageBoxes::error(this, windowTitle(), cleared.error());
    showGridFailure(reloadGrid());
}
