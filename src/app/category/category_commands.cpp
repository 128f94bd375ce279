// The category commands of the main window: add, add a child, rename, copy, delete, clear.
#include "app/main_window/main_window.h"

#include "app/category/category_dialog.h"
#include "app/category/category_tree_model.h"
#include "app/grid/item_grid_level.h"
#include "app/jobs/core_jobs.h"
#include "app/widgets/message_boxes.h"
#include "store/category_store.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/store_attempt.h"

#include <QTreeView>

bool MainWindow::RunCategoryDialog(const QString &caption, const QString &name, const QString &path, QString &result)
{
    CategoryDialog dialog(this);
    dialog.setWindowTitle(caption);
    dialog.setCategory(name, path);
    if (MessageBoxes::runModal(dialog) != QDialog::Accepted)
        return false;
    result = dialog.name();
    return true;
}

bool MainWindow::AddCategoryUnder(const QModelIndex &parent, const QString &caption, const QString &errorTitle)
{
    QString name;
    if (!RunCategoryDialog(caption, QString(), QString(), name))
        return false;
    const Outcome<qint64> added = m_categories->addCategory(name, parent);
    if (added.isFailed())
        MessageBoxes::inform(this, Caption(), errorTitle + added.error());
    return added.isDone();
}

void MainWindow::AddCategory()
{
    // Beside the selected category: under its parent, or at the top level.
    AddCategoryUnder(m_tree->currentIndex().parent(), tr("添加数据分类"), tr("添加数据分类失败，原因："));
}

void MainWindow::AddChildCategory()
{
    const QModelIndex selected = m_tree->currentIndex();
    if (!m_categories->category(selected))
        return;
    if (selected.parent().parent().isValid()) {
        MessageBoxes::inform(this, Caption(), tr("很抱歉，只能添加两层子分类！"));
        return;
    }
    AddCategoryUnder(selected, tr("添加子分类"), tr("添加子分类失败，原因："));
}

void MainWindow::EditCategory()
{
    const TCategory *category = SelectedCategory();
    if (!category)
        return;
    QString name;
    if (!RunCategoryDialog(tr("修改数据分类"), category->cName, category->cImPath, name))
        return;
    const Outcome<> renamed = m_categories->renameCategory(m_tree->currentIndex(), name);
    if (renamed.isFailed())
        MessageBoxes::inform(this, Caption(), tr("修改数据分类失败，原因：") + renamed.error());
}

void MainWindow::CopyCategory()
{
    const TCategory *category = SelectedCategory();
    if (!category)
        return;
    // The copy starts empty: neither items nor child categories come along.
    TCategory copy{0, category->cName, category->cImPath, category->tID, {}};
    const Outcome<> outcome = RunJob(tr("正在复制数据分类..."), [&](JobContext &job) {
        copy.cID = InsertCategoryCopy(job.dm, copy.cName, copy.cImPath, copy.tID);
        return Outcome<>::done();
    });
    if (outcome.isFailed()) {
        MessageBoxes::inform(this, Caption(), tr("复制数据分类失败，原因：") + outcome.error());
        return;
    }
    if (copy.cID > 0)
        SyncTreeOrReport();
}

// Runs a change of categories as one unit of work of a job; a cancel takes it back.
Outcome<> MainWindow::RunCategoryWork(const QString &caption, const std::function<void(CatalogConnection &)> &work)
{
    return RunJob(caption, [&](JobContext &job) {
        return RunUnitOfWork(job, [&](CatalogConnection &dm) {
            work(dm);
            return Outcome<>::done();
        });
    });
}

void MainWindow::DeleteCategory()
{
    const TCategory *category = SelectedCategory();
    if (!category)
        return;
    const qint64 cID = category->cID;
    const Outcome<qint64> items =
        AttemptStore([&] { return CountCategoryItems(m_dm, CategoryAndDescendants(m_dm, cID)); });
    if (items.isFailed()) {
        ShowError(items.error());
        return;
    }
    if (!MessageBoxes::ask(this, tr("提示"),
                           tr("是否删除分类“%1”及其子分类？其中的 %n 个商品将一并删除。", nullptr, int(items.value()))
                               .arg(category->cName)))
        return;
    ItemGridLevel *active = ActiveLevel();
    const qint64 current = active ? active->currentKey() : 0;
    const Outcome<> outcome = RunCategoryWork(tr("正在删除数据分类..."), [cID](CatalogConnection &dm) {
        // Hidden descendants (left by a failed import) go with the visible ones.
        DeleteCategories(dm, CategoryAndDescendants(dm, cID));
    });
    if (outcome.isFailed())
        ShowError(outcome.error());
    else if (outcome.isDone())
        SyncTreeOrReport(); // the selection moves on to a neighbour, whose items open
    RereadItems(current);
}

void MainWindow::ClearCategory()
{
    const TCategory *category = SelectedCategory();
    if (!category)
        return;
    const IdList list{category->cID};
    const Outcome<qint64> items = AttemptStore([&] { return CountCategoryItems(m_dm, list); });
    if (items.isFailed()) {
        ShowError(items.error());
        return;
    }
    if (!MessageBoxes::ask(this, tr("提示"),
                           tr("是否清空分类“%1”的所有数据？其中的 %n 个商品将被删除。", nullptr, int(items.value()))
                               .arg(category->cName)))
        return;
    const Outcome<> outcome = RunCategoryWork(tr("正在清空数据分类..."),
                                              [list](CatalogConnection &dm) { DeleteCategoryItems(dm, list); });
    if (outcome.isFailed()) {
        ShowError(outcome.error());
        return;
    }
    RereadItems();
}

// ---- the tree ----

Outcome<> MainWindow::SyncCategoryTree()
{
    return m_categories->sync();
}

void MainWindow::SyncTreeOrReport()
{
    const Outcome<> synced = SyncCategoryTree();
    if (synced.isFailed())
        ShowError(synced.error());
}

bool MainWindow::SelectCategory(qint64 cID)
{
    const QModelIndex index = m_categories->indexOf(cID);
    if (!index.isValid())
        return false;
    if (index == m_tree->currentIndex())
        OnCategorySelected(); // the items may have changed: open them again
    else
        m_tree->setCurrentIndex(index);
    return true;
}

// 刷新数据 reads the tree and the items again; the selected category stays while it exists.
void MainWindow::RefreshData()
{
    SyncTreeOrReport();
    if (SelectedCategory())
        RereadItems();
}

// A category added or filed by an import shows open, and so does its parent.
void MainWindow::ExpandInsertedCategories(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        m_tree->expand(parent);
    for (int row = first; row <= last; ++row)
        m_tree->expand(m_categories->index(row, 0, parent));
}
