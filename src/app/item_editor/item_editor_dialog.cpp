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

    btnSave = named(new QPushButton(tr("保存(&S)")), "btnSave");
    btnUndo = named(new QPushButton(tr("撤销保存(&U)")), "btnUndo");
    btnClose = named(new QPushButton(tr("关闭(&C)")), "btnClose");
    btnUndo->setEnabled(false);
    connect(btnSave, &QPushButton::clicked, this, &ItemEditorDialog::Save);
    connect(btnUndo, &QPushButton::clicked, this, &ItemEditorDialog::UndoSave);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnUndo);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    if (load())
        showDraft();
    else
        btnSave->setEnabled(false);
}

ItemEditorDialog::~ItemEditorDialog()
{
    pictures->waitForLoads();
}

QWidget *ItemEditorDialog::buildFieldsPage()
{
    edtTitle = named(new QLineEdit, "edtTitle");
    lblTitleBytes = named(new QLabel, "lblTitleBytes");
    edtPrice = named(new QLineEdit, "edtPrice");
    edtQuantity = named(new QLineEdit, "edtQuantity");
    edtCode = named(new QLineEdit, "edtCode");
    connect(edtTitle, &QLineEdit::textChanged, this, &ItemEditorDialog::showTitleBytes);

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(tr("标题："), edtTitle);
    form->addRow(QString(), lblTitleBytes);
    form->addRow(tr("价格："), WidgetRow({edtPrice}));
    form->addRow(tr("数量："), WidgetRow({edtQuantity}));
    form->addRow(tr("商家编码："), edtCode);
    return page;
}

QWidget *ItemEditorDialog::buildDescriptionPage()
{
    edtDescription = named(new QPlainTextEdit, "edtDescription");
    descriptionPreview = named(new DescriptionBrowser, "descriptionPreview");
    descriptionPreview->setMediaStore(m_media);
    connect(edtDescription, &QPlainTextEdit::textChanged, this,
            [this] { descriptionPreview->setHtml(edtDescription->toPlainText()); });
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(edtDescription);
    splitter->addWidget(descriptionPreview);
    return splitter;
}

QWidget *ItemEditorDialog::buildPicturesPage()
{
    lstPictures = named(new QListView, "lstPictures");
    pictures = new PictureStripModel(m_pictureSource, this);
    lstPictures->setModel(pictures);
    lstPictures->setViewMode(QListView::IconMode);
    lstPictures->setFlow(QListView::LeftToRight);
    lstPictures->setMovement(QListView::Static);
    lstPictures->setIconSize(QSize(PictureStripModel::ThumbnailSide, PictureStripModel::ThumbnailSide));
    btnPictureUp = named(new QPushButton(tr("前移")), "btnPictureUp");
    btnPictureDown = named(new QPushButton(tr("后移")), "btnPictureDown");
    btnAddPicture = named(new QPushButton(tr("添加图片…")), "btnAddPicture");
    btnRemovePicture = named(new QPushButton(tr("删除图片")), "btnRemovePicture");
    connect(btnPictureUp, &QPushButton::clicked, this, [this] { MovePicture(-1); });
    connect(btnPictureDown, &QPushButton::clicked, this, [this] { MovePicture(1); });
    connect(btnAddPicture, &QPushButton::clicked, this, &ItemEditorDialog::AddPicture);
    connect(btnRemovePicture, &QPushButton::clicked, this, &ItemEditorDialog::RemovePicture);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("主图（最多 %1 张，第一张为宝贝主图）：").arg(kItemPictures)));
    layout->addWidget(lstPictures);
    layout->addWidget(WidgetRow({btnPictureUp, btnPictureDown, btnAddPicture, btnRemovePicture}));
    return page;
}

QWidget *ItemEditorDialog::buildVariantsPage()
{
    tblVariants = named(new QTableWidget, "tblVariants");
    tblVariants->verticalHeader()->hide();
    connect(tblVariants, &QTableWidget::cellChanged, this, &ItemEditorDialog::variantEdited);
    cbbValueProperty = named(new QComboBox, "cbbValueProperty");
    edtNewValue = named(new QLineEdit, "edtNewValue");
    edtNewValue->setPlaceholderText(tr("新值的名称"));
    btnAddValue = named(new QPushButton(tr("添加值")), "btnAddValue");
    btnRemoveValue = named(new QPushButton(tr("删除所选的值")), "btnRemoveValue");
    connect(btnAddValue, &QPushButton::clicked, this, &ItemEditorDialog::AddValue);
    connect(btnRemoveValue, &QPushButton::clicked, this, &ItemEditorDialog::RemoveValue);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *hint = new QLabel(tr("改值的名称即改它在所有规格中的名称；有规格的商品，价格为最低的规格价格，数量为各规格数量之和。"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(tblVariants);
    layout->addWidget(WidgetRow({cbbValueProperty, edtNewValue, btnAddValue, btnRemoveValue}));
    return page;
}

bool ItemEditorDialog::load()
{
    const Outcome<ItemDraft> loaded = LoadItemDraft(m_dm, m_home, m_bID);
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
    m_showing = true;
    edtTitle->setText(m_draft.title);
    edtPrice->setText(m_draft.price);
    edtQuantity->setText(m_draft.quantity);
    edtCode->setText(m_draft.code);
    edtDescription->setPlainText(m_draft.description);
    edtDescription->setReadOnly(!m_draft.descriptionReadable);
    showTitleBytes();
    showPictures();
    showVariants();
    m_showing = false;
}

void ItemEditorDialog::showTitleBytes()
{
    const int bytes = GbkByteLength(edtTitle->text());
    lblTitleBytes->setText(tr("%1/%2 字节（一个汉字算 2 字节）").arg(bytes).arg(kTitleBytes));
    lblTitleBytes->setStyleSheet(bytes > kTitleBytes ? QStringLiteral("color: #c00000;") : QString());
}

void ItemEditorDialog::showPictures()
{
    QStringList names;
    for (int i = 0; i < m_draft.pictures.size(); ++i)
        names << (m_draft.pictureFiles.value(i).isEmpty() ? m_draft.pictures[i] : m_draft.pictureFiles[i]);
    pictures->setNames(names);
    btnAddPicture->setEnabled(m_draft.pictures.size() < kItemPictures);
}

// One row per SKU: a column per sales property (the value's name, editable), then price,
// quantity and outer id. With SKUs the item's price and quantity follow them.
void ItemEditorDialog::showVariants()
{
    const bool showing = m_showing;
    m_showing = true;
    const Product &product = m_draft.product;
    m_salesPids.clear();
    QStringList headers;
    cbbValueProperty->clear();
    for (const Property &property : product.properties) {
        if (!property.inSkus)
            continue;
        m_salesPids << property.pid;
        headers << property.name;
        cbbValueProperty->addItem(property.name, property.pid);
    }
    headers << tr("价格") << tr("数量") << tr("商家编码");
    tblVariants->clear();
    tblVariants->setColumnCount(headers.size());
    tblVariants->setHorizontalHeaderLabels(headers);
    tblVariants->setRowCount(product.skuCount());
    for (int row = 0; row < product.skuCount(); ++row) {
        const Sku &sku = product.sku(row);
        for (int column = 0; column < m_salesPids.size(); ++column) {
            auto *cell = new QTableWidgetItem;
            for (const ValueRef &ref : sku.values) {
                if (ref.pid != m_salesPids[column])
                    continue;
                const PropertyValue *value = product.value(ref);
                cell->setText(value ? value->name() : ref.vid);
                cell->setToolTip(ref.text());
            }
            tblVariants->setItem(row, column, cell);
        }
        const int first = int(m_salesPids.size());
        tblVariants->setItem(row, first, new QTableWidgetItem(sku.price));
        tblVariants->setItem(row, first + 1, new QTableWidgetItem(sku.quantity));
        tblVariants->setItem(row, first + 2, new QTableWidgetItem(sku.outerId));
    }
    const bool withSkus = product.hasSkus();
    edtPrice->setReadOnly(withSkus);
    edtQuantity->setReadOnly(withSkus);
    if (withSkus) {
        FollowSkus(m_draft);
        edtPrice->setText(m_draft.price);
        edtQuantity->setText(m_draft.quantity);
    }
    const bool values = m_draft.hasVariantRow && !m_salesPids.isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{cbbValueProperty, edtNewValue, btnAddValue, btnRemoveValue})
        w->setEnabled(values);
    m_showing = showing;
}

void ItemEditorDialog::variantEdited(int row, int column)
{
    if (m_showing || row >= m_draft.product.skuCount())
        return;
    const QString text = tblVariants->item(row, column)->text().trimmed();
    const int first = int(m_salesPids.size());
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
    m_draft.title = edtTitle->text();
    m_draft.code = edtCode->text();
    m_draft.price = edtPrice->text().trimmed();
    m_draft.quantity = edtQuantity->text().trimmed();
    // The editor turns CR LF into LF: a description changed only so is kept as it was read.
    const QString text = edtDescription->toPlainText();
    QString shown = m_draft.loadedDescription;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (m_draft.descriptionReadable)
        m_draft.description = text == shown ? m_draft.loadedDescription : text;
    FollowSkus(m_draft);
}

bool ItemEditorDialog::Save()
{
    takeFields();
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
    if (report.editId > 0) {
        m_saves << report.editId;
        btnUndo->setEnabled(true);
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
    const EditReport report = UndoBatchEdit(m_dm, m_home, m_saves.last(), nullptr, EditSessionFromSettings(m_home.settingsDir()));
    if (report.status != EditReport::Done) {
        MessageBoxes::error(this, windowTitle(), report.error);
        return;
    }
    m_saves.removeLast();
    btnUndo->setEnabled(!m_saves.isEmpty());
    emit itemsEdited();
    if (load())
        showDraft();
}

void ItemEditorDialog::AddPicture()
{
    const QString path = FileDialogs::openFile(this, tr("添加图片"), QString(),
                                               tr("图片 (*.jpg *.jpeg *.png *.gif *.bmp *.webp)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!AddPictureFile(m_draft, path, error)) {
        MessageBoxes::error(this, windowTitle(), error);
        return;
    }
    m_pictureSource->allowFile(m_draft.pictureFiles.last());
    showPictures();
}

void ItemEditorDialog::RemovePicture()
{
    const int at = lstPictures->currentIndex().row();
    if (at < 0 || at >= m_draft.pictures.size())
        return;
    m_draft.pictures.removeAt(at);
    m_draft.pictureFiles.removeAt(at);
    showPictures();
}

void ItemEditorDialog::MovePicture(int step)
{
    const int at = lstPictures->currentIndex().row();
    const int to = at + step;
    if (at < 0 || to < 0 || to >= m_draft.pictures.size())
        return;
    m_draft.pictures.swapItemsAt(at, to);
    m_draft.pictureFiles.swapItemsAt(at, to);
    showPictures();
    lstPictures->setCurrentIndex(pictures->index(to));
}

void ItemEditorDialog::AddValue()
{
    const QString name = edtNewValue->text().trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(':')) || name.contains(QLatin1Char(';'))) {
        MessageBoxes::error(this, windowTitle(), tr("值的名称不能为空，也不能含有“:”或“;”"));
        return;
    }
    const QString pid = cbbValueProperty->currentData().toString();
    if (!m_draft.product.findValues(pid, name).isEmpty()) {
        MessageBoxes::error(this, windowTitle(), tr("已有名为“%1”的值").arg(name));
        return;
    }
    m_draft.product.addValue(pid, name);
    edtNewValue->clear();
    showVariants();
}

// Removes the value of the selected cell's property column, with its SKUs and pictures.
void ItemEditorDialog::RemoveValue()
{
    const int row = tblVariants->currentRow();
    const int column = tblVariants->currentColumn();
    if (row < 0 || column < 0 || column >= m_salesPids.size() || row >= m_draft.product.skuCount()) {
        MessageBoxes::inform(this, windowTitle(), tr("请先在规格表中选择要删除的值。"));
        return;
    }
    for (const ValueRef &ref : m_draft.product.sku(row).values) {
        if (ref.pid == m_salesPids[column]) {
            m_draft.product.removeValue(ref);
            break;
        }
    }
    showVariants();
}
