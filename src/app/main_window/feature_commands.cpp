// The main window's part of the commands of its features: it finds what they work on (the
// selected category, the current item, the layout of the view shown) and follows what they change.
#include "app/main_window/main_window.h"

#include "app/checks/check_table.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app/widgets/message_boxes.h"

#include <QTableView>

CheckTarget MainWindow::CheckTargetOfView() const
{
    const ItemGridLevel *level = ActiveLevel();
    return level && level == Level(ViewType::Paipai) ? CheckTarget::Paipai : CheckTarget::Taobao5;
}

void MainWindow::SelectItemInGrid(QWidget *window, qint64 bID)
{
    ItemGridLevel *level = ActiveLevel();
    const int row = level ? level->model()->rowWhere(QStringLiteral("bID"), bID) : -1;
    if (row < 0) {
        MessageBoxes::inform(window, window->windowTitle(), CheckProblemsWindow::tr("当前表格中没有宝贝 %1。").arg(bID));
        return;
    }
    level->setCurrentRow(row);
    level->view()->setFocus();
}

void MainWindow::ShowCheckProblems(qint64 cID, CheckTarget target, const CheckReport *report)
{
    auto *window = new CheckProblemsWindow(this, m_dm, m_home, cID, target);
    connect(window, &CheckProblemsWindow::itemChosen, window, [this, window](qint64 bID) { SelectItemInGrid(window, bID); });
    connect(window, &CheckProblemsWindow::itemsEdited, this, &MainWindow::ShowEditedItems);
    window->show();
    if (report)
        window->setReport(*report);
    else
        window->Recheck();
}
