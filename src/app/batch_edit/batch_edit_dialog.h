#pragma once

#include "edit/edit_choices.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class MainWindow;
#include "app/app_context.h"
class VariantRulesBox;
struct EditReport;

// 编辑 → 批量编辑…: rules for prices and quantities, titles, descriptions and pictures of the
// items of the selected category, a preview of what they change, the edit itself with a
// progress window, and the catalog's last edits, any of which can be undone. The choices are kept in settings.ini.
class BatchEditDialog final : public QDialog
{
    Q_OBJECT
public:
    BatchEditDialog(const AppContext &context, qint64 cID, const QString &categoryName, QWidget *parent = nullptr);

signals:
    // An edit or an undo changed items of the catalog.
    void itemsEdited();

public:

    QCheckBox *chkWithSub = nullptr;
    QCheckBox *chkTicked = nullptr;
    QTabWidget *pgcEdit = nullptr;
    // 价格和数量
    QComboBox *cbbPriceOperate = nullptr;
    QDoubleSpinBox *edtPrice = nullptr;
    QCheckBox *chkPriceRange = nullptr;
    QDoubleSpinBox *edtPriceLow = nullptr;
    QDoubleSpinBox *edtPriceHigh = nullptr;
    QDoubleSpinBox *edtRoundStep = nullptr;
    QCheckBox *chkEndInNine = nullptr;
    QComboBox *cbbNumberOperate = nullptr;
    QDoubleSpinBox *edtNumber = nullptr;
    QCheckBox *chkNumberRange = nullptr;
    QDoubleSpinBox *edtNumberLow = nullptr;
    QDoubleSpinBox *edtNumberHigh = nullptr;
    // 标题
    QComboBox *cbbTitleMode = nullptr;
    QTableWidget *tblTitlePairs = nullptr;
    QLineEdit *edtTitlePrefix = nullptr;
    QLineEdit *edtTitleSuffix = nullptr;
    QCheckBox *chkTitleCut = nullptr;
    QSpinBox *edtTitleMaxBytes = nullptr;
    QLineEdit *edtCodePrefix = nullptr;
    QLineEdit *edtCodeSuffix = nullptr;
    // 描述
    QComboBox *cbbDescMode = nullptr;
    QTableWidget *tblDescPairs = nullptr;
    QPushButton *btnLoadList = nullptr;
    QPushButton *btnSaveList = nullptr;
    QLineEdit *edtDeleteStart = nullptr;
    QLineEdit *edtDeleteEnd = nullptr;
    QCheckBox *chkDeleteEvery = nullptr;
    QCheckBox *chkDeleteMarkers = nullptr;
    QCheckBox *chkAddStart = nullptr;
    QPlainTextEdit *edtHeader = nullptr;
    QCheckBox *chkAddEnd = nullptr;
    QPlainTextEdit *edtFooter = nullptr;
    QCheckBox *chkRemoveLinks = nullptr;
    QCheckBox *chkRemoveImages = nullptr;
    QLineEdit *edtImagePattern = nullptr;
    QCheckBox *chkRemoveScripts = nullptr;
    // 图片
    QCheckBox *chkRenamePictures = nullptr;
    QTableWidget *tblPicturePairs = nullptr;
    // 规格
    VariantRulesBox *variantRules = nullptr;
    // 预览
    QTableWidget *tblPreview = nullptr;
    QLabel *lblSummary = nullptr;
    QTableWidget *tblHistory = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnUndo = nullptr;
    QPushButton *btnClose = nullptr;

    EditChoices choices() const;
    void showChoices(const EditChoices &choices);

public slots:
    void Preview();
    void Apply();
    void UndoLast();
    void LoadDescriptionList();
    void SaveDescriptionList();
    void done(int result) override;

private:
    QWidget *buildNumbersPage();
    QWidget *buildTitlesPage();
    QWidget *buildDescriptionsPage();
    QWidget *buildPicturesPage();
    void run(bool dryRun);
    void showReport(const EditReport &report, bool dryRun);
    void updateUndo();

    AppContext m_context;
    qint64 m_cID;
    QList<EditOperation> m_operations; // of the last preview or edit
};

// Adds 批量编辑… and its command to the main window's 编辑 menu.
void InstallBatchEditCommand(MainWindow &main);
