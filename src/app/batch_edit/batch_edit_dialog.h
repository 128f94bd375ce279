#pragma once

#include "app/app_context.h"
#include "edit/edit_choices.h"

#include <QDialog>

#include <functional>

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
struct TCategory;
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

    QCheckBox *m_withSubcategoriesCheck = nullptr;
    QCheckBox *m_tickedOnlyCheck = nullptr;
    QTabWidget *m_pages = nullptr;
    // 价格和数量
    QComboBox *m_priceOperationCombo = nullptr;
    QDoubleSpinBox *m_priceEdit = nullptr;
    QCheckBox *m_priceRangeCheck = nullptr;
    QDoubleSpinBox *m_priceLowEdit = nullptr;
    QDoubleSpinBox *m_priceHighEdit = nullptr;
    QDoubleSpinBox *m_roundStepEdit = nullptr;
    QCheckBox *m_endInNineCheck = nullptr;
    QComboBox *m_quantityOperationCombo = nullptr;
    QDoubleSpinBox *m_quantityEdit = nullptr;
    QCheckBox *m_quantityRangeCheck = nullptr;
    QDoubleSpinBox *m_quantityLowEdit = nullptr;
    QDoubleSpinBox *m_quantityHighEdit = nullptr;
    // 标题
    QComboBox *m_titleModeCombo = nullptr;
    QTableWidget *m_titlePairsTable = nullptr;
    QLineEdit *m_titlePrefixEdit = nullptr;
    QLineEdit *m_titleSuffixEdit = nullptr;
    QCheckBox *m_titleCutCheck = nullptr;
    QSpinBox *m_titleMaxBytesEdit = nullptr;
    QLineEdit *m_codePrefixEdit = nullptr;
    QLineEdit *m_codeSuffixEdit = nullptr;
    // 描述
    QComboBox *m_descriptionModeCombo = nullptr;
    QTableWidget *m_descriptionPairsTable = nullptr;
    QPushButton *m_loadListButton = nullptr;
    QPushButton *m_saveListButton = nullptr;
    QLineEdit *m_deleteStartEdit = nullptr;
    QLineEdit *m_deleteEndEdit = nullptr;
    QCheckBox *m_deleteEveryCheck = nullptr;
    QCheckBox *m_deleteMarkersCheck = nullptr;
    QCheckBox *m_addHeaderCheck = nullptr;
    QPlainTextEdit *m_headerEdit = nullptr;
    QCheckBox *m_addFooterCheck = nullptr;
    QPlainTextEdit *m_footerEdit = nullptr;
    QCheckBox *m_removeLinksCheck = nullptr;
    QCheckBox *m_removeImagesCheck = nullptr;
    QLineEdit *m_imagePatternEdit = nullptr;
    QCheckBox *m_removeScriptsCheck = nullptr;
    // 图片
    QCheckBox *m_renamePicturesCheck = nullptr;
    QTableWidget *m_picturePairsTable = nullptr;
    // 规格
    VariantRulesBox *variantRules = nullptr;
    // 预览
    QTableWidget *m_previewTable = nullptr;
    QLabel *m_summaryLabel = nullptr;
    QTableWidget *m_historyTable = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_undoButton = nullptr;
    QPushButton *m_closeButton = nullptr;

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

// 编辑 → 批量编辑…: the batch edit of a category (none selected: the seller is told), modally.
// itemsEdited follows each edit and undo.
void RunBatchEdit(const AppContext &context, const TCategory *category, QWidget *parent,
                  const std::function<void()> &itemsEdited);
