#pragma once

#include "base/outcome.h"

#include <QDialog>

class ButtonEdit;
class PictureOptionsPage;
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
    ImportDialog(const AppContext &context, int formatCode, const QString &caption, QWidget *parent = nullptr);

    int formatCode() const { return m_formatCode; }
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

    // The import button (cxButton1) on the page that shows.
    void Import();
    // The folder page's query (cxButton3) and clear (cxButton4) buttons.
    void QueryFiles();
    void ClearFiles();
    // Takes the selected rows off the list (btnRemoveFiles, or the Delete key in the list).
    void RemoveSelectedFiles();

    QTabWidget *pgcImport = nullptr;
    // single file
    ButtonEdit *btnImFile = nullptr;
    // the file's layout: the dialog's own (Taobao or Paipai), Shopify or WooCommerce
    QComboBox *cbbImFile_Source = nullptr;
    QCheckBox *chkImFile_ImageCheck = nullptr;
    ButtonEdit *btnImFile_ImageDir = nullptr;
    QRadioButton *rbImFile_CatNew = nullptr;
    QRadioButton *rbImFile_CatExi = nullptr;
    QComboBox *cbbImFile_CatExi = nullptr;
    QCheckBox *chkImFile_CatRep = nullptr;
    // folder
    ButtonEdit *btnImDir = nullptr;
    QTabWidget *pgcImportDir = nullptr;
    QLineEdit *edtImDir_SubPreDef = nullptr;
    QLineEdit *edtImDir_SubSufDef = nullptr;
    RadioGroup *RgImDir_Range = nullptr;
    QCheckBox *chkImDir_ImageCheck = nullptr;
    QGroupBox *GbImDir_ImageDir = nullptr;
    QRadioButton *rbImDir_ImageDirSame = nullptr;
    QRadioButton *rbImDir_ImageDirFix = nullptr;
    QRadioButton *rbImDir_ImageDirGiven = nullptr;
    ButtonEdit *btnImDir_ImageDir = nullptr;
    QGroupBox *GbCat = nullptr;
    QRadioButton *rbImDir_CatNew = nullptr;
    QRadioButton *rbImDir_CatExi = nullptr;
    QComboBox *cbbImDir_CatExi = nullptr;
    QCheckBox *chkImDir_CatRep = nullptr;
    QPushButton *cxButton3 = nullptr;
    QPushButton *cxButton4 = nullptr;
    QPushButton *btnRemoveFiles = nullptr;
    QTableView *grdImfile = nullptr;
    // bottom panel
    QPushButton *cxButton1 = nullptr;
    QPushButton *cxButton2 = nullptr;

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
    Outcome<> fillCategoryLists();
    void applyEnabling();
    Outcome<> reloadGrid();
    void showGridFailure(const Outcome<> &reloaded);

    void browseFile();
    void browseFolder(ButtonEdit *box);
    void fillPictureFolderFor(const QString &file);
    int chosenFileFormat() const;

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
    int m_formatCode;
    Outcome<> m_loaded = Outcome<>::done();
    qint64 m_targetId = 0;
    qint64 m_folderTarget = 0; // settled by a folder query of this dialog, never by a file import
    bool m_pictureFolderEdited = false; // by hand or by the folder button
    QWidget *m_body = nullptr;
    StagingFileModel *m_files = nullptr;
    PictureOptionsPage *m_pictures = nullptr;
    qint64 catalogItems() const;
    qint64 m_itemsBefore = -1;
};
