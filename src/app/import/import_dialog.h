#pragma once

#include "base/outcome.h"
#include "base/shop_options.h"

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
class RadioGroup;
class StagingFileModel;
#include "app/app_context.h"

struct SettingsRecord;

// The import dialog: one shop file on its first page, a whole folder on its second. It reads
// the IMPORT settings when it is made and saves them whenever it closes; after a successful
// import it says so (imported) and closes.
class ImportDialog final : public QDialog
{
    Q_OBJECT
public:
    // formatCode: 1 Taobao, 3 Paipai, 4 Youa.
    ImportDialog(const AppContext &context, FormatCode formatCode, const QString &caption, QWidget *parent = nullptr);

    FormatCode formatCode() const { return m_formatCode; }
    // Whether the dialog read its category lists and its file list when it was made; one that
    // could not is not shown.
    const Outcome<> &loaded() const { return m_loaded; }

signals:
    // The import went into this category (the main window shows it).
    void imported(qint64 cID);

public:
    qint64 targetId() const { return m_targetId; }

    // Fills in a file or folder dropped onto the main window and shows its page.
    void takeDroppedPath(const QString &path);

    // The import button of the page that shows.
    void Import();
    // The folder page's query and clear buttons.
    void QueryFiles();
    void ClearFiles();
    // Takes the selected rows off the list (the remove button, or the Delete key in the list).
    void RemoveSelectedFiles();

    QTabWidget *m_pages = nullptr;
    // single file
    ButtonEdit *m_fileEdit = nullptr;
    // the file's layout: the dialog's own (Taobao or Paipai), Shopify or WooCommerce
    QComboBox *m_fileLayoutCombo = nullptr;
    QCheckBox *m_filePicturesCheck = nullptr;
    ButtonEdit *m_filePictureFolderEdit = nullptr;
    QRadioButton *m_fileNewCategoryChoice = nullptr;
    QRadioButton *m_fileExistingCategoryChoice = nullptr;
    QComboBox *m_fileCategoryCombo = nullptr;
    QCheckBox *m_fileRenameCategoryCheck = nullptr;
    // folder
    ButtonEdit *m_folderEdit = nullptr;
    QTabWidget *m_folderPages = nullptr;
    QLineEdit *m_subFolderPrefixEdit = nullptr;
    QLineEdit *m_subFolderSuffixEdit = nullptr;
    RadioGroup *m_folderRangeGroup = nullptr;
    QCheckBox *m_folderPicturesCheck = nullptr;
    QGroupBox *m_pictureFolderGroup = nullptr;
    QRadioButton *m_pictureFolderSameName = nullptr;
    QRadioButton *m_pictureFolderImages = nullptr;
    QRadioButton *m_pictureFolderGiven = nullptr;
    ButtonEdit *m_givenPictureFolderEdit = nullptr;
    QGroupBox *m_folderCategoryGroup = nullptr;
    QRadioButton *m_folderNewCategoryChoice = nullptr;
    QRadioButton *m_folderExistingCategoryChoice = nullptr;
    QComboBox *m_folderCategoryCombo = nullptr;
    QCheckBox *m_folderRenameCategoryCheck = nullptr;
    QPushButton *m_queryButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_removeFilesButton = nullptr;
    QTableView *m_fileTable = nullptr;
    // bottom panel
    QPushButton *m_importButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

public slots:
    void done(int result) override;

private:
    QWidget *buildFilePage();
    QWidget *buildFolderPage();
    QWidget *buildSubFolderSheet();
    QWidget *buildPictureSheet();
    QGroupBox *buildFolderTargetGroup();
    void connectControls();

    void loadSettings();
    void applySettings(const SettingsRecord &r);
    void readBackSettings(SettingsRecord &r) const;
    // The record fields the sub-folder and picture pages are remembered in.
    static FolderPageFields folderPageFields(SettingsRecord &r);
    Outcome<> fillCategoryLists();
    void applyEnabling();
    Outcome<> reloadGrid();
    void showGridFailure(const Outcome<> &reloaded);

    void browseFile();
    void browseFolder(ButtonEdit *box);
    void fillPictureFolderFor(const QString &file);
    FormatCode chosenFileFormat() const;

    bool checkFilePage();
    bool checkExistingChoice(QRadioButton *existing, QComboBox *list);
    void importFile();
    void importFolder();
    void reportSkippedFiles(const QStringList &skipped);
    // linkedOutside: the files the run left out because they link out of their folder.
    void finishRun(const Outcome<> &outcome, qint64 target, int linkedOutside);
    void finishSucceeded(qint64 target, int linkedOutside);
    void showFailure(const QString &reason);

    AppContext m_context;
    FormatCode m_formatCode;
    Outcome<> m_loaded = Outcome<>::done();
    qint64 m_targetId = 0;
    qint64 m_folderTarget = 0; // settled by a folder query of this dialog, never by a file import
    bool m_pictureFolderEdited = false; // by hand or by the folder button
    QWidget *m_body = nullptr;
    StagingFileModel *m_files = nullptr;
    PictureOptionsPage *m_pictures = nullptr;
    SubFolderOptionsPage *m_subFolderPage = nullptr;
    qint64 catalogItems() const;
    qint64 m_itemsBefore = -1;
};
