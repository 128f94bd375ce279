/*
 * Edits one item as a draft. The constructor builds four tabs, loads the draft with LoadItemDraft
 * and copies it into the widgets with showDraft. Edits to SKU cells go straight into the draft's
 * product, while the plain fields are read back by takeFields only when saving. Save checks the
 * draft, stores it as an edit whose id is pushed on m_saves for UndoSave, then reloads from the
 * store. m_showing makes cellChanged ignore tables filled by code. Pictures are named by store
 * name or, for files added from disk, by path, which the DraftPictureSource is allowed to read.
 */
#include "app/item_editor/item_editor_dialog.h"

#include "app/widgets/dialog_widgets.h"
#include "app/item_editor/draft_picture_source.h"

#include "app/item_panes/description_browser.h"
#include "app/widgets/file_dialogs.h"
#include "app/widgets/message_boxes.h"
#include "app/item_panes/picture_strip_model.h"

#include "edit/edit_operation.h"
#include "edit/edit_session.h"
#include "store/catalog_connection.h"
#include "store/server_media_store.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

ItemEditorDialog::ItemEditorDialog(CatalogConnection &dm, const Home &home, qint64 bID, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_home(home), m_bID(bID), m_media(CatalogMediaStore(dm, home))
    , m_pictureSource(std::make_shared<DraftPictureSource>(m_media))
{
    setObjectName(QStringLiteral("ItemEditorDialog"));
    setWindowTitle(tr("编辑商品"));
    resize(860, 620);

    auto *tabs = named(new QTabWidget, "pgcItem");
    tabs->addTab(buildFieldsPage(), tr("基本信息"));
    tabs->addTab(buildDescriptionPage(), tr("描述"));
    tabs->addTab(buildPicturesPage(), tr("图片"));
    tabs->addTab(buildVariantsPage(), tr("规格"));

    m_saveButton = named(new QPushButton(tr("保存(&S)")), "btnSave");
    m_undoButton = named(new QPushButton(tr("撤销保存(&U)")), "btnUndo");
    m_closeButton = named(new QPushButton(tr("关闭(&C)")), "btnClose");
    // Undo starts disabled because nothing has been saved from this dialog yet.
    m_undoButton->setEnabled(false);
    connect(m_saveButton, &QPushButton::clicked, this, &ItemEditorDialog::Save);
    connect(m_undoButton, &QPushButton::clicked, this, &ItemEditorDialog::UndoSave);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_undoButton);
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    // When loading fails the widgets stay empty and Save is disabled; RunItemEditor reads
    // loadError and does not show such a dialog.
    if (load())
        showDraft();
    else
        m_saveButton->setEnabled(false);
}

ItemEditorDialog::~ItemEditorDialog()
{
    // Waits for the strip's pending thumbnail loads, which read through m_pictureSource, before
    // the dialog's members are destroyed.
    pictures->waitForLoads();
}

QWidget *ItemEditorDialog::buildFieldsPage()
{
    m_titleEdit = named(new QLineEdit, "edtTitle");
    m_titleBytesLabel = named(new QLabel, "lblTitleBytes");
    m_priceEdit = named(new QLineEdit, "edtPrice");
    m_quantityEdit = named(new QLineEdit, "edtQuantity");
    m_codeEdit = named(new QLineEdit, "edtCode");
    connect(m_titleEdit, &QLineEdit::textChanged, this, &ItemEditorDialog::showTitleBytes);

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(tr("标题："), m_titleEdit);
    form->addRow(QString(), m_titleBytesLabel);
    form->addRow(tr("价格："), WidgetRow({m_priceEdit}));
    form->addRow(tr("数量："), WidgetRow({m_quantityEdit}));
    form->addRow(tr("商家编码："), m_codeEdit);
    return page;
}

QWidget *ItemEditorDialog::buildDescriptionPage()
{
    m_descriptionEdit = named(new QPlainTextEdit, "edtDescription");
    descriptionPreview = named(new DescriptionBrowser, "descriptionPreview");
    descriptionPreview->setMediaStore(m_media);
    // The preview re-renders the whole text on every change, with media references resolved
    // through m_media.
    connect(m_descriptionEdit, &QPlainTextEdit::textChanged, this,
            [this] { descriptionPreview->setHtml(m_descriptionEdit->toPlainText()); });
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_descriptionEdit);
    splitter->addWidget(descriptionPreview);
    return splitter;
}

QWidget *ItemEditorDialog::buildPicturesPage()
{
    m_pictureList = named(new QListView, "lstPictures");
    pictures = new PictureStripModel(m_pictureSource, this);
    m_pictureList->setModel(pictures);
    m_pictureList->setViewMode(QListView::IconMode);
    m_pictureList->setFlow(QListView::LeftToRight);
    m_pictureList->setMovement(QListView::Static);
    m_pictureList->setIconSize(QSize(PictureStripModel::ThumbnailSide, PictureStripModel::ThumbnailSide));
    m_pictureUpButton = named(new QPushButton(tr("前移")), "btnPictureUp");
    m_pictureDownButton = named(new QPushButton(tr("后移")), "btnPictureDown");
    m_addPictureButton = named(new QPushButton(tr("添加图片…")), "btnAddPicture");
    m_removePictureButton = named(new QPushButton(tr("删除图片")), "btnRemovePicture");
    connect(m_pictureUpButton, &QPushButton::clicked, this, [this] { MovePicture(-1); });
    connect(m_pictureDownButton, &QPushButton::clicked, this, [this] { MovePicture(1); });
    connect(m_addPictureButton, &QPushButton::clicked, this, &ItemEditorDialog::AddPicture);
    connect(m_removePictureButton, &QPushButton::clicked, this, &ItemEditorDialog::RemovePicture);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("主图（最多 %1 张，第一张为宝贝主图）：").arg(kItemPictures)));
    layout->addWidget(m_pictureList);
    layout->addWidget(WidgetRow({m_pictureUpButton, m_pictureDownButton, m_addPictureButton, m_removePictureButton}));
    return page;
}

QWidget *ItemEditorDialog::buildVariantsPage()
{
    m_variantTable = named(new QTableWidget, "tblVariants");
    m_variantTable->verticalHeader()->hide();
    // cellChanged also fires when showVariants fills the table; variantEdited ignores those calls
    // through m_showing.
    connect(m_variantTable, &QTableWidget::cellChanged, this, &ItemEditorDialog::variantEdited);
    m_valuePropertyCombo = named(new QComboBox, "cbbValueProperty");
    m_newValueEdit = named(new QLineEdit, "edtNewValue");
    m_newValueEdit->setPlaceholderText(tr("新值的名称"));
    m_addValueButton = named(new QPushButton(tr("添加值")), "btnAddValue");
    m_removeValueButton = named(new QPushButton(tr("删除所选的值")), "btnRemoveValue");
    connect(m_addValueButton, &QPushButton::clicked, this, &ItemEditorDialog::AddValue);
    connect(m_removeValueButton, &QPushButton::clicked, this, &ItemEditorDialog::RemoveValue);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *hint = new QLabel(tr("改值的名称即改它在所有规格中的名称；有规格的商品，价格为最低的规格价格，数量为各规格数量之和。"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(m_variantTable);
    layout->addWidget(WidgetRow({m_valuePropertyCombo, m_newValueEdit, m_addValueButton, m_removeValueButton}));
    return page;
}

bool ItemEditorDialog::load()
{
    const Outcome<ItemDraft> loaded = LoadItemDraft(m_dm, m_home, m_bID);
    // On failure the error is kept for loadError, and m_draft keeps whatever it held before.
    if (!loaded.isDone()) {
        m_loadError = loaded.error();
        return false;
    }
    m_draft = loaded.value();
    m_loadError.clear();
    return true;
}

void ItemEditorDialog::showDraft()
{
    // Set while widgets are filled from the draft, so signals raised by the filling are not
    // treated as user edits.
    m_showing = true;
    m_titleEdit->setText(m_draft.title);
    m_priceEdit->setText(m_draft.price);
    m_quantityEdit->setText(m_draft.quantity);
    m_codeEdit->setText(m_draft.code);
    m_descriptionEdit->setPlainText(m_draft.description);
    // A description that could not be read is shown read-only, and takeFields then leaves
    // m_draft.description unchanged.
    m_descriptionEdit->setReadOnly(!m_draft.descriptionReadable);
    showTitleBytes();
    showPictures();
    showVariants();
    m_showing = false;
}

void ItemEditorDialog::showTitleBytes()
{
    // Counts bytes in GBK, where ASCII takes one byte and a Chinese character two; "ab中" gives 4.
    // Going over kTitleBytes only turns the label red and blocks nothing here.
    const int bytes = GbkByteLength(m_titleEdit->text());
    m_titleBytesLabel->setText(tr("%1/%2 字节（一个汉字算 2 字节）").arg(bytes).arg(kTitleBytes));
    m_titleBytesLabel->setStyleSheet(bytes > kTitleBytes ? QStringLiteral("color: #c00000;") : QString());
}

void ItemEditorDialog::showPictures()
{
    QStringList names;
    for (int i = 0; i < m_draft.pictures.size(); ++i)
        names << (m_draft.pictureFiles.value(i).isEmpty() ? m_draft.pictures[i] : m_draft.pictureFiles[i]);
    pictures->setNames(names);
    // Adding stops once the draft holds kItemPictures pictures.
    m_addPictureButton->setEnabled(m_draft.pictures.size() < kItemPictures);
}

// One row per SKU: a column per sales property (the value's name, editable), then price,
// quantity and outer id. With SKUs the item's price and quantity follow them.
void ItemEditorDialog::showVariants()
{
    // Saves and restores m_showing, so a call from inside showDraft does not clear the flag early.
    const bool showing = m_showing;
    m_showing = true;
    const Product &product = m_draft.product;
    m_salesPids.clear();
    QStringList headers;
    m_valuePropertyCombo->clear();
    // Only properties with inSkus become columns, and m_salesPids maps each column index to its
    // pid for variantEdited, AddValue and RemoveValue.
    for (const Property &property : product.properties) {
        if (!property.inSkus)
            continue;
        m_salesPids << property.pid;
        headers << property.name;
        m_valuePropertyCombo->addItem(property.name, property.pid);
    }
    headers << tr("价格") << tr("数量") << tr("商家编码");
    m_variantTable->clear();
    m_variantTable->setColumnCount(headers.size());
    m_variantTable->setHorizontalHeaderLabels(headers);
    m_variantTable->setRowCount(product.skuCount());
    for (int row = 0; row < product.skuCount(); ++row) {
        const Sku &sku = product.sku(row);
        for (int column = 0; column < m_salesPids.size(); ++column) {
            auto *cell = new QTableWidgetItem;
            // The SKU's value whose pid matches the column fills the cell with the value's name,
            // or with the raw vid when product.value finds no such value.
            for (const ValueRef &ref : sku.values) {
                if (ref.pid != m_salesPids[column])
                    continue;
                const PropertyValue *value = product.value(ref);
                cell->setText(value ? value->name() : ref.vid);
                cell->setToolTip(ref.text());
            }
            m_variantTable->setItem(row, column, cell);
        }
        // The fixed columns follow the property columns; with two sales properties, price is
        // column 2, quantity 3 and outer id 4.
        const int first = int(m_salesPids.size());
        m_variantTable->setItem(row, first, new QTableWidgetItem(sku.price));
        m_variantTable->setItem(row, first + 1, new QTableWidgetItem(sku.quantity));
        m_variantTable->setItem(row, first + 2, new QTableWidgetItem(sku.outerId));
    }
    const bool withSkus = product.hasSkus();
    m_priceEdit->setReadOnly(withSkus);
    m_quantityEdit->setReadOnly(withSkus);
    // With SKUs, the item's price and quantity are recomputed by FollowSkus and shown in read-only
    // edits; the page's hint gives the rule, lowest SKU price and summed quantity, so SKUs at 10
    // and 12 with quantities 3 and 4 give 10 and 7.
    if (withSkus) {
        FollowSkus(m_draft);
        m_priceEdit->setText(m_draft.price);
        m_quantityEdit->setText(m_draft.quantity);
    }
    // Value editing needs a variant row and at least one sales property column.
    const bool values = m_draft.hasVariantRow && !m_salesPids.isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{m_valuePropertyCombo, m_newValueEdit, m_addValueButton, m_removeValueButton})
        w->setEnabled(values);
    m_showing = showing;
}

// Writes an edited SKU cell into the draft, then rebuilds the table through a queued call, so the
// table is not cleared inside its own cellChanged signal while the edited item is still in use.
void ItemEditorDialog::variantEdited(int row, int column)
{
    if (m_showing || row >= m_draft.product.skuCount())
        return;
    const QString text = m_variantTable->item(row, column)->text().trimmed();
    const int first = int(m_salesPids.size());
    // A property column renames the value itself, so every SKU sharing it changes. Empty text is
    // skipped, and the queued rebuild then shows the old name again.
    if (column < first) {
        for (const ValueRef &ref : m_draft.product.sku(row).values)
            if (ref.pid == m_salesPids[column] && !text.isEmpty())
                m_draft.product.renameValue(ref, text);
    } else if (column == first) {
        m_draft.product.setSkuPrice(row, text);
    } else if (column == first + 1) {
        m_draft.product.setSkuQuantity(row, text);
    } else {
        m_draft.product.setSkuOuterId(row, text);
    }
    // The other SKUs of a renamed value, and the item's own price and quantity, follow.
    QMetaObject::invokeMethod(this, &ItemEditorDialog::showVariants, Qt::QueuedConnection);
}

void ItemEditorDialog::takeFields()
{
    // Title and code are taken as typed, while price and quantity are trimmed.
    m_draft.title = m_titleEdit->text();
    m_draft.code = m_codeEdit->text();
    m_draft.price = m_priceEdit->text().trimmed();
    m_draft.quantity = m_quantityEdit->text().trimmed();
    // The editor turns CR LF into LF: a description changed only so is kept as it was read.
    const QString text = m_descriptionEdit->toPlainText();
    // For example, a loaded "a\r\nb" is shown as "a\nb"; if the editor still holds "a\nb", the
    // loaded text with its CR LF is kept, so line endings alone never count as a change.
    QString shown = m_draft.loadedDescription;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (m_draft.descriptionReadable)
        m_draft.description = text == shown ? m_draft.loadedDescription : text;
    // Run again because the price and quantity just taken from the edits must match the SKUs when
    // the item has any.
    FollowSkus(m_draft);
}

bool ItemEditorDialog::Save()
{
    takeFields();
    // Every problem found is shown at once, one per line, and nothing is saved.
    const QStringList problems = CheckItemDraft(m_draft);
    if (!problems.isEmpty()) {
        MessageBoxes::error(this, windowTitle(), problems.join(QLatin1Char('\n')));
        return false;
    }
    const EditReport report = SaveItemDraft(m_dm, m_home, m_draft, EditSessionFromSettings(m_home.settingsDir()));
    if (report.status != EditReport::Done) {
        MessageBoxes::error(this, windowTitle(), tr("保存失败：%1").arg(report.error));
        return false;
    }
    // Only a positive edit id is pushed for undo and reported through itemsEdited; otherwise the
    // undo stack and the grid are left as they were.
    if (report.editId > 0) {
        m_saves << report.editId;
        m_undoButton->setEnabled(true);
        emit itemsEdited();
    }
    // The next save starts from what the store holds now.
    if (load())
        showDraft();
    return true;
}

void ItemEditorDialog::UndoSave()
{
    if (m_saves.isEmpty())
        return;
    // Undoes only the most recent save, last in first out; on failure the stack stays unchanged,
    // so the same save can be tried again.
    const EditReport report = UndoBatchEdit(m_dm, m_home, m_saves.last(), nullptr, EditSessionFromSettings(m_home.settingsDir()));
    if (report.status != EditReport::Done) {
        MessageBoxes::error(this, windowTitle(), report.error);
        return;
    }
    m_saves.removeLast();
    m_undoButton->setEnabled(!m_saves.isEmpty());
    emit itemsEdited();
    if (load())
        showDraft();
}

void ItemEditorDialog::AddPicture()
{
    const QString path = FileDialogs::openFile(this, tr("添加图片"), QString(),
                                               tr("图片 (*.jpg *.jpeg *.png *.gif *.bmp *.webp)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!AddPictureFile(m_draft, path, error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return;
    }
    // The new file is the last entry of pictureFiles; allowing it lets the strip read its
    // thumbnail from disk before any save stores it.
    m_pictureSource->allowFile(m_draft.pictureFiles.last());
    showPictures();
}

void ItemEditorDialog::RemovePicture()
{
    const int at = m_pictureList->currentIndex().row();
    if (at < 0 || at >= m_draft.pictures.size())
        return;
    // pictures and pictureFiles are parallel lists, so both lose the same index.
    m_draft.pictures.removeAt(at);
    m_draft.pictureFiles.removeAt(at);
    showPictures();
}

void ItemEditorDialog::MovePicture(int step)
{
    const int at = m_pictureList->currentIndex().row();
    const int to = at + step;
    // A row below 0 means no selection, and moves past either end are ignored; for example, moving
    // the first picture up gives -1.
    if (at < 0 || to < 0 || to >= m_draft.pictures.size())
        return;
    m_draft.pictures.swapItemsAt(at, to);
    m_draft.pictureFiles.swapItemsAt(at, to);
    showPictures();
    // The moved picture is selected again, so repeated clicks keep moving the same picture.
    m_pictureList->setCurrentIndex(pictures->index(to));
}

void ItemEditorDialog::AddValue()
{
    const QString name = m_newValueEdit->text().trimmed();
    // A name that is empty or contains ':' or ';' is refused before anything changes.
    if (name.isEmpty() || name.contains(QLatin1Char(':')) || name.contains(QLatin1Char(';'))) {
        MessageBoxes::error(this, windowTitle(), tr("值的名称不能为空，也不能含有“:”或“;”"));
        return;
    }
    const QString pid = m_valuePropertyCombo->currentData().toString();
    // A name the chosen property already has is refused, so each value name stays unique within
    // its property.
    if (!m_draft.product.findValues(pid, name).isEmpty()) {
        MessageBoxes::error(this, windowTitle(), tr("已有名为“%1”的值").arg(name));
        return;
    }
    m_draft.product.addValue(pid, name);
    m_newValueEdit->clear();
    showVariants();
}

// Removes the value of the selected cell's property column, with its SKUs and pictures.
void ItemEditorDialog::RemoveValue()
{
    const int row = m_variantTable->currentRow();
    const int column = m_variantTable->currentColumn();
    // The current cell must be in a sales property column of an existing SKU row.
    if (row < 0 || column < 0 || column >= m_salesPids.size() || row >= m_draft.product.skuCount()) {
        MessageBoxes::inform(this, windowTitle(), tr("请先在规格表中选择要删除的值。"));
        return;
    }
    // Only the first value of the SKU that belongs to the selected column's property is removed.
    for (const ValueRef &ref : m_draft.product.sku(row).values) {
        if (ref.pid == m_salesPids[column]) {
            m_draft.product.removeValue(ref);
            break;
        }
    }
    showVariants();
}
