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

QString csvFilter() { return QCoreApplication::translate("FileDialogs", "逗号分隔符文件 (*.csv);;All Files (*.*)"); }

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

// Checks the first radio button that a stored flag names; none set checks the first.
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

} // namespace

ImportDialog::ImportDialog(const AppContext &owner, int formatCode, const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_context(owner)
    , m_formatCode(formatCode)
{
    setObjectName(QStringLiteral("IMportDataFrm"));
    setWindowTitle(caption);
    setFont(DialogFont(14));
    resize(700, 700);
    CentreOnScreen(this);
    m_files = new StagingFileModel(owner.catalog, QStringLiteral("ImFile"), QStringLiteral("导入图片"), this);

    m_body = new QWidget(this);
    pgcImport = named(new QTabWidget(m_body), "pgcImport");
    pgcImport->addTab(buildFilePage(), tr("导入单个文件"));
    pgcImport->addTab(buildFolderPage(), tr("导入整个目录"));
    cxButton1 = named(new QPushButton(tr("&I导入"), m_body), "cxButton1");
    cxButton2 = named(new QPushButton(tr("&C取消"), m_body), "cxButton2");
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(pgcImport, 1);
    bodyLayout->addWidget(BottomPanel(m_body, {cxButton1, cxButton2}));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);

    connectControls();
    loadSettings();
    m_loaded = fillCategoryLists();
    applyEnabling();
    if (m_loaded.isDone())
        m_loaded = reloadGrid();
}

QWidget *ImportDialog::buildFilePage()
{
    auto *page = new QWidget;
    btnImFile = new ButtonEdit(QStringLiteral("btnImFile"), page);
    cbbImFile_Source = named(new QComboBox(page), "cbbImFile_Source");
    cbbImFile_Source->addItems({m_formatCode == FormatPaipai ? tr("拍拍助理") : tr("淘宝助理"), QStringLiteral("Shopify"),
                                QStringLiteral("WooCommerce")});
    chkImFile_ImageCheck = named(new QCheckBox(tr("导入图片"), page), "chkImFile_ImageCheck");
    btnImFile_ImageDir = new ButtonEdit(QStringLiteral("btnImFile_ImageDir"), page);

    auto *target = new QGroupBox(tr("第二步：请选择数据导入到哪个分类"), page);
    target->setObjectName(QStringLiteral("GbImFile_Cat"));
    rbImFile_CatNew = named(new QRadioButton(tr("自动生成新的分类"), target), "rbImFile_CatNew");
    rbImFile_CatExi = named(new QRadioButton(tr("选择已有的分类"), target), "rbImFile_CatExi");
    cbbImFile_CatExi = named(new QComboBox(target), "cbbImFile_CatExi");
    chkImFile_CatRep = named(new QCheckBox(tr("使用新的分类名称覆盖已有分类的名称"), target), "chkImFile_CatRep");
    rbImFile_CatNew->setChecked(true);
    auto *targetLayout = new QGridLayout(target);
    targetLayout->addWidget(rbImFile_CatNew, 0, 0, 1, 2);
    targetLayout->addWidget(rbImFile_CatExi, 1, 0);
    targetLayout->addWidget(cbbImFile_CatExi, 1, 1);
    targetLayout->addWidget(chkImFile_CatRep, 2, 1);
    targetLayout->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("第一步：导入文件名"), page));
    layout->addWidget(btnImFile);
    auto *source = new QHBoxLayout;
    source->addWidget(new QLabel(tr("文件格式："), page));
    source->addWidget(cbbImFile_Source, 1);
    layout->addLayout(source);
    layout->addWidget(chkImFile_ImageCheck);
    layout->addWidget(btnImFile_ImageDir);
    layout->addWidget(target);
    layout->addStretch(1);
    return page;
}

QWidget *ImportDialog::buildSubFolderSheet()
{
    auto *sheet = new SubFolderOptionsPage(
        QStringLiteral("ImDir"), tr("说明：程序会将子目录导入到子分类，请指定子目录名称格式！"),
        tr("选择导入范围"),
        {tr("导入所有目录的文件"), tr("只导入主目录的文件"), tr("只导入子目录的文件")}, 3);
    edtImDir_SubPreDef = sheet->prefix;
    edtImDir_SubSufDef = sheet->suffix;
    RgImDir_Range = sheet->range;
    return sheet;
}

QWidget *ImportDialog::buildPictureSheet()
{
    m_pictures = new PictureOptionsPage(QStringLiteral("ImDir"), tr("是否导入图片"));
    std::tie(chkImDir_ImageCheck, GbImDir_ImageDir, rbImDir_ImageDirSame, rbImDir_ImageDirFix, rbImDir_ImageDirGiven,
             btnImDir_ImageDir) = m_pictures->controls();
    return m_pictures;
}

QGroupBox *ImportDialog::buildFolderTargetGroup()
{
    GbCat = named(new QGroupBox(tr("第二步：选择导入分类")), "GbCat");
    rbImDir_CatNew = named(new QRadioButton(tr("自动生成新的分类"), GbCat), "rbImDir_CatNew");
    rbImDir_CatExi = named(new QRadioButton(tr("选择已有的分类"), GbCat), "rbImDir_CatExi");
    cbbImDir_CatExi = named(new QComboBox(GbCat), "cbbImDir_CatExi");
    chkImDir_CatRep = named(new QCheckBox(tr("使用新的分类名称覆盖已有分类的名称"), GbCat), "chkImDir_CatRep");
    rbImDir_CatNew->setChecked(true);
    auto *layout = new QGridLayout(GbCat);
    layout->addWidget(rbImDir_CatNew, 0, 0);
    layout->addWidget(rbImDir_CatExi, 0, 1);
    layout->addWidget(cbbImDir_CatExi, 0, 2);
    layout->addWidget(chkImDir_CatRep, 1, 1, 1, 2);
    layout->setColumnStretch(2, 1);
    return GbCat;
}

QWidget *ImportDialog::buildFolderPage()
{
    auto *page = new QWidget;
    btnImDir = new ButtonEdit(QStringLiteral("btnImDir"), page);
    pgcImportDir = named(new QTabWidget(page), "pgcImportDir");
    pgcImportDir->addTab(buildSubFolderSheet(), tr("子目录选项"));
    pgcImportDir->addTab(buildPictureSheet(), tr("图片选项"));
    QGroupBox *target = buildFolderTargetGroup();
    target->setParent(page);

    cxButton3 = named(new QPushButton(tr("&Q查询导入文件"), page), "cxButton3");
    cxButton4 = named(new QPushButton(tr("&C清空"), page), "cxButton4");
    btnRemoveFiles = named(new QPushButton(tr("移除选中"), page), "btnRemoveFiles");
    auto *step3 = new QHBoxLayout;
    step3->addWidget(new QLabel(tr("第三步："), page));
    step3->addWidget(cxButton3);
    auto *note = new QLabel(tr("结过上面设置后，导入将根据下面表格的设置，可以修改导入信息"), page);
    note->setWordWrap(true);
    step3->addWidget(note, 1);
    step3->addWidget(btnRemoveFiles);
    step3->addWidget(cxButton4);
    grdImfile = NewStagingGrid(page, m_files);
    auto *removeKey = new QAction(grdImfile);
    removeKey->setShortcut(QKeySequence::Delete);
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    grdImfile->addAction(removeKey);
    connect(removeKey, &QAction::triggered, this, &ImportDialog::RemoveSelectedFiles);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("第一步：选择导入目录"), page));
    layout->addWidget(btnImDir);
    layout->addWidget(pgcImportDir);
    layout->addWidget(target);
    layout->addLayout(step3);
    layout->addWidget(grdImfile, 1);
    return page;
}

void ImportDialog::connectControls()
{
    connect(btnImFile, &ButtonEdit::buttonClicked, this, &ImportDialog::browseFile);
    // The picture folder follows a typed file name until the seller edits the folder.
    connect(btnImFile, &QLineEdit::textEdited, this, [this](const QString &file) {
        if (!m_pictureFolderEdited && !file.trimmed().isEmpty())
            fillPictureFolderFor(file.trimmed());
    });
    connect(btnImFile_ImageDir, &QLineEdit::textEdited, this, [this] { m_pictureFolderEdited = true; });
    for (ButtonEdit *box : {btnImFile_ImageDir, btnImDir, btnImDir_ImageDir})
        connect(box, &ButtonEdit::buttonClicked, this, [this, box] { browseFolder(box); });
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             chkImFile_ImageCheck, rbImFile_CatNew, rbImFile_CatExi, chkImDir_ImageCheck, rbImDir_ImageDirSame,
             rbImDir_ImageDirFix, rbImDir_ImageDirGiven, rbImDir_CatNew, rbImDir_CatExi})
        connect(b, &QAbstractButton::toggled, this, &ImportDialog::applyEnabling);
    connect(cxButton1, &QPushButton::clicked, this, &ImportDialog::Import);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxButton3, &QPushButton::clicked, this, &ImportDialog::QueryFiles);
    connect(cxButton4, &QPushButton::clicked, this, &ImportDialog::ClearFiles);
    connect(btnRemoveFiles, &QPushButton::clicked, this, &ImportDialog::RemoveSelectedFiles);
    connect(m_files, &StagingFileModel::writeFailed, this,
            [this](const QString &message) { MessageBoxes::error(this, windowTitle(), message); });
}

// ---- settings ----

void ImportDialog::loadSettings()
{
    Settings &settings = m_context.settings;
    const bool loaded = settings.LoadSettings(SettingsSection::IMPORT);
    applySettings(settings.record());
    if (!loaded)
        MessageBoxes::error(this, windowTitle(), SettingsLoadFailureText());
}

void ImportDialog::applySettings(const SettingsRecord &r)
{
    pgcImport->setCurrentIndex(qBound(0, r.ImportPageIndex, 1));
    pgcImportDir->setCurrentIndex(qBound(0, r.ImportDirPageIndex, 1));
    (r.ImCatSel != 0 ? rbImFile_CatExi : rbImFile_CatNew)->setChecked(true);
    chkImFile_CatRep->setChecked(r.ImRepCat);
    btnImFile->setText(r.ImFileName);
    btnImFile_ImageDir->setText(r.ImImageDir);
    chkImFile_ImageCheck->setChecked(r.ImImageCheck);
    (r.ImDir_CatSel != 0 ? rbImDir_CatExi : rbImDir_CatNew)->setChecked(true);
    chkImDir_CatRep->setChecked(r.ImDir_CatRep);
    btnImDir->setText(r.ImDirName);
    edtImDir_SubPreDef->setText(r.ImDir_SubPreDef);
    edtImDir_SubSufDef->setText(r.ImDir_SubSufDef);
    RgImDir_Range->setItemIndex(r.ImDir_Range);
    checkFirstSet({{rbImDir_ImageDirSame, r.ImDir_ImageDirSame},
                   {rbImDir_ImageDirFix, r.ImDir_ImageDirFix},
                   {rbImDir_ImageDirGiven, r.ImDir_ImageDirGiven}});
    btnImDir_ImageDir->setText(r.ImDir_ImageDir);
    chkImDir_ImageCheck->setChecked(r.ImDir_ImageCheck);
}

void ImportDialog::readBackSettings(SettingsRecord &r) const
{
    r.ImportPageIndex = pgcImport->currentIndex();
    r.ImportDirPageIndex = pgcImportDir->currentIndex();
    r.ImCatSel = rbImFile_CatExi->isChecked() ? 1 : 0;
    r.ImRepCat = chkImFile_CatRep->isChecked();
    r.ImFileName = btnImFile->text();
    r.ImImageDir = btnImFile_ImageDir->text();
    r.ImImageCheck = chkImFile_ImageCheck->isChecked();
    r.ImDir_CatSel = rbImDir_CatExi->isChecked() ? 1 : 0;
    r.ImDir_CatRep = chkImDir_CatRep->isChecked();
    r.ImDirName = btnImDir->text();
    r.ImDir_SubPreDef = edtImDir_SubPreDef->text();
    r.ImDir_SubSufDef = edtImDir_SubSufDef->text();
    r.ImDir_Range = RgImDir_Range->itemIndex();
    r.ImDir_ImageDirSame = rbImDir_ImageDirSame->isChecked();
    r.ImDir_ImageDirFix = rbImDir_ImageDirFix->isChecked();
    r.ImDir_ImageDirGiven = rbImDir_ImageDirGiven->isChecked();
    r.ImDir_ImageDir = btnImDir_ImageDir->text();
    r.ImDir_ImageCheck = chkImDir_ImageCheck->isChecked();
}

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
    cbbImFile_CatExi->clear();
    cbbImDir_CatExi->clear();
    Outcome<> filled = FillCategoryCombo(m_context.catalog, cbbImFile_CatExi, false, false);
    if (filled.isDone())
        filled = FillCategoryCombo(m_context.catalog, cbbImDir_CatExi, false, true);
    // Nothing is chosen until the user chooses.
    cbbImFile_CatExi->setCurrentIndex(-1);
    cbbImDir_CatExi->setCurrentIndex(-1);
    return filled;
}

void ImportDialog::applyEnabling()
{
    btnImFile_ImageDir->setEnabled(chkImFile_ImageCheck->isChecked());
    // "选择已有的分类" needs a category to choose from.
    const auto existingChoice = [](QRadioButton *existing, QRadioButton *fresh, QComboBox *list, QCheckBox *rename) {
        existing->setEnabled(list->count() > 0);
        if (!existing->isEnabled() && existing->isChecked())
            fresh->setChecked(true);
        list->setEnabled(existing->isChecked());
        rename->setEnabled(existing->isChecked());
    };
    existingChoice(rbImFile_CatExi, rbImFile_CatNew, cbbImFile_CatExi, chkImFile_CatRep);
    existingChoice(rbImDir_CatExi, rbImDir_CatNew, cbbImDir_CatExi, chkImDir_CatRep);
    GbImDir_ImageDir->setEnabled(chkImDir_ImageCheck->isChecked());
    btnImDir_ImageDir->setEnabled(rbImDir_ImageDirGiven->isChecked());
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
    QString chosen = FileDialogs::openFile(this, tr("打开"), btnImFile->text(), csvFilter());
    if (chosen.isEmpty())
        return;
    chosen = WithCsvExtension(chosen);
    btnImFile->setText(native(chosen));
    fillPictureFolderFor(chosen);
}

void ImportDialog::fillPictureFolderFor(const QString &file)
{
    m_pictureFolderEdited = false;
    // a product file from abroad shows by its header
    const int abroad = AbroadLayoutOfFile(file);
    cbbImFile_Source->setCurrentIndex(abroad == FormatShopify ? 1 : abroad == FormatWooCommerce ? 2 : 0);
    // Only a folder that exists is proposed: without one the pictures stay unticked.
    const QString sameName = PathWithoutFileExtension(file);
    const QString images = QFileInfo(file).absolutePath() + QStringLiteral("/images");
    const QString folder = QFileInfo(sameName).isDir() ? sameName : QFileInfo(images).isDir() ? images : QString();
    btnImFile_ImageDir->setText(native(folder));
    chkImFile_ImageCheck->setChecked(!folder.isEmpty());
}

int ImportDialog::chosenFileFormat() const
{
    switch (cbbImFile_Source->currentIndex()) {
    case 1: return FormatShopify;
    case 2: return FormatWooCommerce;
    default: return m_formatCode;
    }
}

void ImportDialog::browseFolder(ButtonEdit *box)
{
    const QString chosen = FileDialogs::existingFolder(this, tr("浏览文件夹"), box->text());
    if (chosen.isEmpty())
        return;
    box->setText(native(chosen));
    if (box == btnImFile_ImageDir)
        m_pictureFolderEdited = true;
}

void ImportDialog::takeDroppedPath(const QString &path)
{
    if (QFileInfo(path).isDir()) {
        pgcImport->setCurrentIndex(1);
        btnImDir->setText(native(path));
        return;
    }
    pgcImport->setCurrentIndex(0);
    btnImFile->setText(native(path));
    fillPictureFolderFor(path);
}

// ---- import ----

bool ImportDialog::checkExistingChoice(QRadioButton *existing, QComboBox *list)
{
    if (!existing->isChecked() || list->currentIndex() >= 0)
        return true;
    MessageBoxes::inform(this, windowTitle(), tr("请先选择已有的分类..."));
    list->setFocus();
    return false;
}

bool ImportDialog::checkFilePage()
{
    if (!checkExistingChoice(rbImFile_CatExi, cbbImFile_CatExi))
        return false;
    const QString file = btnImFile->text().trimmed();
    if (!QFileInfo(file).isFile()) {
        MessageBoxes::inform(this, ProgramCaption(),
                             tr("当前导入文件不存在，无法导入，请选择CSV数据文件再导入！"));
        btnImFile->setFocus();
        return false;
    }
    if (!file.endsWith(QLatin1String(".csv"))) {
        MessageBoxes::inform(this, ProgramCaption(),
                             tr("当前导入不是CSV文件，无法导入，请选择CSV数据文件再导入！"));
        btnImFile->setFocus();
        return false;
    }
    if (chkImFile_ImageCheck->isChecked() && !QFileInfo(btnImFile_ImageDir->text().trimmed()).isDir()) {
        MessageBoxes::inform(this, ProgramCaption(),
                             tr("当前导入图片目录不存在，请先选择正确的图片目录再导入数据！"));
        btnImFile_ImageDir->setFocus();
        return false;
    }
    return true;
}

void ImportDialog::Import()
{
    if (pgcImport->currentIndex() == 1)
        importFolder();
    else if (checkFilePage())
        importFile();
}

void ImportDialog::importFile()
{
    SingleImportOptions options;
    options.filePath = btnImFile->text().trimmed();
    options.formatCode = chosenFileFormat();
    options.target.useExisting = rbImFile_CatExi->isChecked();
    if (options.target.useExisting) {
        const TObjCat chosen = ComboCategory(cbbImFile_CatExi, cbbImFile_CatExi->currentIndex());
        options.target.existingId = chosen.cID;
        options.target.existingName = chosen.cName;
        options.target.rename = chkImFile_CatRep->isChecked();
    }
    options.importPictures = chkImFile_ImageCheck->isChecked();
    options.pictureDir = btnImFile_ImageDir->text().trimmed();

    ProgressDialog progress(this, tr("正在导入数据..."));
    const Home &home = m_context.home;
    qint64 target = 0;
    m_itemsBefore = catalogItems();
    const Outcome<> outcome = RunJobInWindow(progress, m_context.catalog, ImportFileJob(home, options, target),
                                             {nullptr, &progress, nullptr});
    if (chosenFileFormat() == m_formatCode)
        m_formatCode = options.formatCode;
    if (target > 0)
        m_targetId = target;
    finishRun(outcome, target, options.linkedOutside);
}

void ImportDialog::importFolder()
{
    if (!checkExistingChoice(rbImDir_CatExi, cbbImDir_CatExi))
        return;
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
    const qint64 top = m_folderTarget;
    int format = m_formatCode;
    QStringList skipped;
    int linkedOutside = 0;
    const Outcome<> outcome = RunJobInWindow(progress, m_context.catalog,
                                             ImportFolderJob(home, top, format, skipped, linkedOutside),
                                             {&progress.files(), &progress.records(), nullptr});
    m_formatCode = format;
    if (outcome.isDone())
        reportSkippedFiles(skipped);
    finishRun(outcome, top > 0 ? top : m_files->cIDOfRow(0), linkedOutside);
}

// Files of the other marketplace's layout were left out of a folder import; the seller reads which.
void ImportDialog::reportSkippedFiles(const QStringList &skipped)
{
    if (skipped.isEmpty())
        return;
    const QString layout = m_formatCode == FormatPaipai ? tr("拍拍助理") : tr("淘宝助理");
    QStringList lines;
    for (const QString &file : skipped)
        lines << QDir::toNativeSeparators(file);
    MessageBoxes::inform(this, windowTitle(),
                         tr("以下%n个文件不是%1格式，没有导入（请用另一种格式的导入再导入它们）：", nullptr, int(skipped.size()))
                                 .arg(layout)
                             + QStringLiteral("\n") + lines.join(QLatin1Char('\n')));
}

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
    emit imported(target);
    const qint64 after = catalogItems();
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
    const Outcome<qint64> items = AttemptStore([&] { return CountAllItems(m_context.catalog); });
    return items.isDone() ? items.value() : -1;
}

void ImportDialog::showFailure(const QString &reason)
{
    MessageBoxes::error(this, windowTitle(), RetryFailureText(tr("导入失败，原因："), reason));
}

void ImportDialog::QueryFiles()
{
    if (!checkExistingChoice(rbImDir_CatExi, cbbImDir_CatExi))
        return;
    FolderQueryOptions options;
    options.folder = btnImDir->text();
    options.prefix = edtImDir_SubPreDef->text();
    options.suffix = edtImDir_SubSufDef->text();
    options.range = FolderRange(RgImDir_Range->itemIndex());
    options.importPictures = chkImDir_ImageCheck->isChecked();
    options.pictureMode = m_pictures->mode();
    options.givenPictureDir = btnImDir_ImageDir->text();
    options.target.useExisting = rbImDir_CatExi->isChecked();
    if (options.target.useExisting) {
        const TObjCat chosen = ComboCategory(cbbImDir_CatExi, cbbImDir_CatExi->currentIndex());
        options.target.existingId = chosen.cID;
        options.target.existingName = chosen.cName;
        options.target.rename = chkImDir_CatRep->isChecked();
    }
    qint64 top = 0;
    Outcome<> listed = QueryImportFiles(m_context.catalog, options, top);
    if (top > 0)
        m_folderTarget = m_targetId = top;
    const Outcome<> shown = reloadGrid(); // rows listed before a failure show too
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
    for (const QModelIndex &index : grdImfile->selectionModel()->selectedRows())
        ids << m_files->idOfRow(index.row());
    if (ids.isEmpty() && grdImfile->currentIndex().isValid())
        ids << m_files->idOfRow(grdImfile->currentIndex().row());
    if (ids.isEmpty())
        return;
    QString error;
    if (!RemoveImportFiles(m_context.catalog, ids, error))
        MessageBoxes::error(this, windowTitle(), error);
    showGridFailure(reloadGrid());
}

void ImportDialog::ClearFiles()
{
    QString error;
    if (!ClearImportFiles(m_context.catalog, error))
        MessageBoxes::error(this, windowTitle(), error);
    showGridFailure(reloadGrid());
}
