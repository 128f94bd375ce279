#pragma once

#include "base/home.h"
#include "edit/item_edit.h"

#include <QDialog>

#include <memory>

class DescriptionBrowser;
class DraftPictureSource;
class MediaStore;
class PictureStripModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class CatalogConnection;

// 编辑 → 编辑商品… (or a double click on a grid row): one item's title with its byte count as
// the marketplace counts it, price, quantity, 商家编码, description (the HTML and how it shows),
// main pictures and variants, saved over every layout of the item as one undoable edit.
// Reports every save and undo by itemsEdited(), so the window that opened it shows the new values.
class ItemEditorDialog : public QDialog
{
    Q_OBJECT
public:
    ItemEditorDialog(CatalogConnection &dm, const Home &home, qint64 bID, QWidget *parent = nullptr);
    ~ItemEditorDialog() override;

    // Why the item could not be read; empty when the dialog holds it.
    QString loadError() const { return m_loadError; }
    const ItemDraft &draft() const { return m_draft; }

    QLineEdit *m_titleEdit = nullptr;
    QLabel *m_titleBytesLabel = nullptr;
    QLineEdit *m_priceEdit = nullptr;
    QLineEdit *m_quantityEdit = nullptr;
    QLineEdit *m_codeEdit = nullptr;
    QPlainTextEdit *m_descriptionEdit = nullptr;
    DescriptionBrowser *descriptionPreview = nullptr;
    QListView *m_pictureList = nullptr;
    PictureStripModel *pictures = nullptr;
    QPushButton *m_pictureUpButton = nullptr;
    QPushButton *m_pictureDownButton = nullptr;
    QPushButton *m_addPictureButton = nullptr;
    QPushButton *m_removePictureButton = nullptr;
    QTableWidget *m_variantTable = nullptr;
    QComboBox *m_valuePropertyCombo = nullptr;
    QLineEdit *m_newValueEdit = nullptr;
    QPushButton *m_addValueButton = nullptr;
    QPushButton *m_removeValueButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_undoButton = nullptr;
    QPushButton *m_closeButton = nullptr;

public slots:
    // False when the draft was refused (the user has been told).
    bool Save();
    void UndoSave();
    void AddPicture();
    void RemovePicture();
    void MovePicture(int step);
    void AddValue();
    void RemoveValue();

signals:
    void itemsEdited();

private:
    QWidget *buildFieldsPage();
    QWidget *buildDescriptionPage();
    QWidget *buildPicturesPage();
    QWidget *buildVariantsPage();
    bool load();
    void showDraft();
    void showTitleBytes();
    void showPictures();
    void showVariants();
    void variantEdited(int row, int column);
    void takeFields();

    CatalogConnection &m_dm;
    Home m_home;
    qint64 m_bID;
    std::shared_ptr<MediaStore> m_media;
    std::shared_ptr<DraftPictureSource> m_pictureSource;
    ItemDraft m_draft;
    QString m_loadError;
    QList<qint64> m_saves; // this dialog's saved edits, newest last
    QStringList m_salesPids; // the variant table's property columns
    bool m_showing = false;
};
