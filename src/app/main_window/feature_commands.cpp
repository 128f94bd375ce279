// The main window's side of the commands of its features: it finds what they work on (the
// selected category, the current item, the layout of the view shown) and follows what they change.
#include "app/main_window/main_window.h"

#include "app/batch_edit/batch_edit_dialog.h"
#include "app/checks/check_table.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app/item_editor/item_editor_command.h"
#include "app/item_editor/item_editor_dialog.h"
#include "app/widgets/message_boxes.h"
#include "store/category_store.h"

#include <QAction>
#include <QTableView>

// Adds three commands that are not in the main command list to m_actions, under their object
// names. buildMenus looks them up by those names, so this has to run before the menus are built.
void MainWindow::createFeatureCommands()
{
    const auto add = [this](const char *name, const QString &caption) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        m_actions.insert(action->objectName(), action);
    };
    add("actEditItem", ItemEditorDialog::tr("编辑商品(&E)…"));
    add("actBatchEdit", BatchEditDialog::tr("批量编辑(&P)…"));
    add("actCheckItems", CheckProblemsWindow::tr("检查商品(&K)…"));
}

void MainWindow::connectFeatureCommands()
{
    QAction *editItem = m_actions.value(QStringLiteral("actEditItem"));
    connect(editItem, &QAction::triggered, this, [this] { RunItemEditor(context(), CurrentItem(), this, [this] { RereadItems(); }); });
    // A double-click on a row of any of the three grids goes through the same edit action. A
    // double-click on an empty area gives an invalid index and is ignored.
    for (ItemGridLevel *level : {m_base, m_baby, m_pp})
        connect(level->view(), &QAbstractItemView::doubleClicked, editItem, [editItem](const QModelIndex &index) {
            if (index.isValid())
                editItem->trigger();
        });
    connect(m_actions.value(QStringLiteral("actBatchEdit")), &QAction::triggered, this,
            [this] { RunBatchEdit(context(), SelectedCategory(), this, [this] { ShowEditedItems(); }); });
    connect(m_actions.value(QStringLiteral("actCheckItems")), &QAction::triggered, this, [this] {
        // With no category selected, the check gets an empty category list.
        const TCategory *category = SelectedCategory();
        ShowCheckProblems(category ? QVector<qint64>{category->cID} : QVector<qint64>{}, CheckTargetOfView(), nullptr);
    });
}

qint64 MainWindow::CurrentItem() const
{
    // 0 when no grid level is active or it has no current row; otherwise the bID column of the
    // current row.
    const ItemGridLevel *level = ActiveLevel();
    return level && level->currentRow() >= 0 ? level->currentValue(QStringLiteral("bID")).toLongLong() : 0;
}

CheckTarget MainWindow::CheckTargetOfView() const
{
    const ItemGridLevel *level = ActiveLevel();
    // Only the Paipai level maps to the Paipai check; every other level, and no active level,
    // checks for Taobao5.
    return level && level == Level(ViewType::Paipai) ? CheckTarget::Paipai : CheckTarget::Taobao5;
}

Outcome<CheckReport> MainWindow::CheckForSearch(const QVector<qint64> &categories)
{
    return RunItemCheck(this, m_dm, m_home, {CheckTargetOfView(), categories, false, {}});
}

void MainWindow::SelectItemInGrid(QWidget *window, qint64 bID)
{
    ItemGridLevel *level = ActiveLevel();
    // -1 when there is no active level or its model has no row with that bID. In that case the
    // check window tells the user instead of moving the grid.
    const int row = level ? level->model()->rowWhere(QStringLiteral("bID"), bID) : -1;
    if (row < 0) {
        MessageBoxes::inform(window, window->windowTitle(), CheckProblemsWindow::tr("当前表格中没有宝贝 %1。").arg(bID));
        return;
    }
    level->setCurrentRow(row);
    level->view()->setFocus();
}

void MainWindow::ShowCheckProblems(const QVector<qint64> &categories, CheckTarget target, const CheckReport *report)
{
    CheckProblemsWindow *window = OpenCheckProblems(context(), this, categories, target, report);
    if (!window)
        return;
    // The check window is the context of this connection, so the connection ends when the window
    // is destroyed. A chosen item is looked for only in the grid shown at that time.
    connect(window, &CheckProblemsWindow::itemChosen, window, [this, window](qint64 bID) { SelectItemInGrid(window, bID); });
    connect(window, &CheckProblemsWindow::itemsEdited, this, &MainWindow::ShowEditedItems);
}
