/*
 * Covers a widget with a frame that invites the first import while the category model has no
 * top-level rows. The constructor builds a centred title, a wrapped text and one button per import
 * action. It then watches two things: resize events of the covered widget, through an event
 * filter, to keep the frame the same size; and the model's row and reset signals, which call
 * follow() to show or hide the frame. follow() runs once at the end so the frame starts in the
 * right state.
 */
#include "app/main_window/empty_catalog_hint.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *importButton(const QString &name, const QString &text, QAction *command, QWidget *parent)
{
    // A click triggers the given action, so the button runs whatever that action is connected to.
    // It shows the icon the action has at this moment.
    auto *button = new QPushButton(command->icon(), text, parent);
    button->setObjectName(name);
    QObject::connect(button, &QPushButton::clicked, command, &QAction::trigger);
    return button;
}

} // namespace

EmptyCatalogHint::EmptyCatalogHint(QWidget *over, QAbstractItemModel *categories, QAction *importTaobao,
                                   QAction *importPaipai)
    : QFrame(over), m_categories(categories)
{
    setObjectName(QStringLiteral("EmptyCatalogHint"));
    setAutoFillBackground(true);
    auto *title = new QLabel(tr("还没有商品"), this);
    QFont larger = title->font();
    // A font set in pixels reports a point size of -1, so the scaling falls back to pixels. A 10
    // pt title becomes 14 pt; a 16 px one becomes 16*7/5 = 22 px.
    if (larger.pointSizeF() > 0)
        larger.setPointSizeF(larger.pointSizeF() * 1.4);
    else
        larger.setPixelSize(larger.pixelSize() * 7 / 5);
    larger.setBold(true);
    title->setFont(larger);
    auto *text = new QLabel(tr("从导入开始：选择淘宝助理或拍拍助理导出的CSV文件（或包含这些文件的文件夹），"
                               "或者直接把文件或文件夹拖到这个窗口里。"),
                            this);
    text->setObjectName(QStringLiteral("EmptyCatalogText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(importButton(QStringLiteral("HintImportTB"), tr("导入淘宝助理文件…"), importTaobao, this));
    buttons->addWidget(importButton(QStringLiteral("HintImportPP"), tr("导入拍拍助理文件…"), importPaipai, this));
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(text);
    layout->addLayout(buttons);
    layout->addStretch();
    layout->setContentsMargins(40, 20, 40, 20);

    over->installEventFilter(this);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(categories, signal, this, &EmptyCatalogHint::follow);
    connect(categories, &QAbstractItemModel::modelReset, this, &EmptyCatalogHint::follow);
    follow();
}

bool EmptyCatalogHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QFrame::eventFilter(watched, event);
}

void EmptyCatalogHint::follow()
{
    // rowCount() with no parent counts only root categories. raise() puts the frame above the
    // covered widget's other children, such as its pages.
    const bool empty = m_categories->rowCount() == 0;
    if (empty) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    setVisible(empty);
}
