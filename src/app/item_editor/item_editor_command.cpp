#include "app/item_editor/item_editor_command.h"

#include "app/item_editor/item_editor_dialog.h"

#include "app/grid/item_grid_level.h"
#include "app/main_window/main_window.h"
#include "app/widgets/message_boxes.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

namespace {

void editCurrentItem(MainWindow &main)
{
    const ItemGridLevel *level = main.ActiveLevel();
    const QVariant bID = level && level->currentRow() >= 0 ? level->currentValue(QStringLiteral("bID")) : QVariant();
    if (bID.isNull()) {
        MessageBoxes::inform(&main, MainWindow::Caption(), ItemEditorDialog::tr("请先选择一个商品。"));
        return;
    }
    ItemEditorDialog dialog(main.dm(), main.home(), bID.toLongLong(), &main);
    if (!dialog.loadError().isEmpty()) {
        MessageBoxes::error(&main, MainWindow::Caption(), dialog.loadError());
        return;
    }
    QObject::connect(&dialog, &ItemEditorDialog::itemsEdited, &main, [&main] { main.RereadItems(); });
    MessageBoxes::runModal(dialog);
}

} // namespace

void InstallItemEditorCommand(MainWindow &main)
{
    auto *action = new QAction(ItemEditorDialog::tr("编辑商品(&E)…"), &main);
    action->setObjectName(QStringLiteral("actEditItem"));
    if (QAction *editMenu = main.command(QStringLiteral("actRedact")); editMenu && editMenu->menu()) {
        QMenu *menu = editMenu->menu();
        menu->insertAction(menu->actions().value(0), action);
        menu->insertSeparator(menu->actions().value(1));
    }
    QObject::connect(action, &QAction::triggered, &main, [&main] { editCurrentItem(main); });
    for (ItemGridLevel *level : main.findChildren<ItemGridLevel *>())
        QObject::connect(level->view(), &QAbstractItemView::doubleClicked, action, [action](const QModelIndex &index) {
            if (index.isValid())
                action->trigger();
        });
}
