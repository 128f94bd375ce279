#pragma once

#include "app/app_context.h"
#include "base/outcome.h"
#include "checks/category_check.h"
#include "export/category_export.h"

#include <QDialog>

class ButtonEdit;
class PictureOptionsPage;
class SubFolderOptionsPage;
struct FolderPageFields;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class RadioGroup;
class StagingFileModel;
struct SettingsRecord;

// The saved export file name, or "download" + the current minute ("yyyyMMddHHmm") + ".csv".
QString DefaultExportFileName(const QString &saved);

// The export dialog: one category into one file on its first page, a set of category trees
// into a folder of files on its second. It reads the EXPORT settings when it is made and saves
// them whenever it closes; it stays open after an export. When the seller chooses to fix the
// problems that the check before an export found, it says so (problemsToFix) and closes.
class ExportDialog final : public QDialog
{
    Q_OBJECT
public:
    // selectedCategory: the category the first page starts on (0: the first of the list).
    ExportDialog(const AppContext &context, qint64 selectedCategory, QWidget *parent = nullptr);

    // Whether the dialog read its category lists and its file list when it was made; one that
    // could not is not shown.
    const Outcome<> &loaded() const { return m_loaded; }

signals:
    // The check before an export found these problems of the category, and the seller wants to fix them.
    void problemsToFix(const QVector<qint64> &categories, CheckTarget target, const CheckReport &report);

public:
    // The export button: the page that shows decides.
    void Export();
    // First page: one category into one file.
    void ExportSingleCategory();
    // Second page: every row of the file list.
    void ExportFileList();
    // Adds the selected tree categories to the export list; a listed ancestor keeps a
    // category out, and a category replaces its listed descendants.
    void ExportListCheck();
    // Removes the selected items of the export list.
    void RemoveListedCategories();
    // Builds the file list from the listed categories (the query button); empties it (the clear button).
    void QueryFiles();
    void ClearFiles();

    QTabWidget *m_pages = nullptr;
    // one category
    QComboBox *m_fileFormatCombo = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    QComboBox *m_rangeCombo = nullptr;
    ButtonEdit *m_fileEdit = nullptr;
    QCheckBox *m_filePicturesCheck = nullptr;
    QComboBox *m_pictureFolderCombo = nullptr;
    // many categories
    QComboBox *m_folderFormatCombo = nullptr;
    QTabWidget *m_folderPages = nullptr;
    QTreeWidget *m_categoryTree = nullptr;
    QPushButton *m_addCategoryButton = nullptr;
    QPushButton *m_removeCategoryButton = nullptr;
    QTreeWidget *m_listedCategories = nullptr;
    QLineEdit *m_subFolderPrefixEdit = nullptr;
    QLineEdit *m_subFolderSuffixEdit = nullptr;
    RadioGroup *m_folderRangeGroup = nullptr;
    QCheckBox *m_folderPicturesCheck = nullptr;
    QGroupBox *m_pictureFolderGroup = nullptr;
    QRadioButton *m_pictureFolderSameName = nullptr;
    QRadioButton *m_pictureFolderImages = nullptr;
    QRadioButton *m_pictureFolderGiven = nullptr;
    ButtonEdit *m_givenPictureFolderEdit = nullptr;
    ButtonEdit *m_folderEdit = nullptr;
    QPushButton *m_queryButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QTableView *m_fileTable = nullptr;
    // bottom panel
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

public slots:
    void done(int result) override;

private:
    QWidget *buildFilePage();
    QWidget *buildTreePage();
    QWidget *buildCategorySheet();
    QWidget *buildSubFolderSheet();
    QWidget *buildPictureSheet();
    void connectControls();

    Outcome<> fillCategories();
    void loadSettings();
    void applySettings(const SettingsRecord &r);
    void readBackSettings(SettingsRecord &r) const;
    // The record fields the sub-folder and picture pages are remembered in.
    static FolderPageFields folderPageFields(SettingsRecord &r);
    void updateFilePagePictures();
    void updateTreePagePictures();
    void updateGivenFolder();
    Outcome<> reloadGrid();
    void showGridFailure(const Outcome<> &reloaded);

    void browseFile();
    void followCategory();
    void browseFolder(ButtonEdit *box);
    bool checkFirst(FormatCode format, const QVector<qint64> &categories, bool tickedOnly);
    bool checkListedCategories(FormatCode format);
    void offerToOpenFolderOf(const QString &csvPath, const ExportShortfall &shortfall);
    QWidget *buildProductFileBox();
    void updateProductFileBox();
    ProductFileSettings productFileSettings() const;

    AppContext m_context;
    qint64 m_selectedCategory;
    bool m_fileNameEdited = false; // typed or picked by the seller
    QWidget *m_body = nullptr;
    PictureOptionsPage *m_pictures = nullptr;
    SubFolderOptionsPage *m_subFolderPage = nullptr;
    QGroupBox *m_productBox = nullptr; // Shopify and WooCommerce: picture address, shop name, handles
    QLineEdit *m_imageBaseUrl = nullptr;
    QLineEdit *m_vendor = nullptr;
    QCheckBox *m_handleFromCode = nullptr;
    QCheckBox *m_fitPictures = nullptr; // "调整图片以符合目标平台要求", for both pages
    StagingFileModel *m_files = nullptr;
    Outcome<> m_loaded = Outcome<>::done();
};
