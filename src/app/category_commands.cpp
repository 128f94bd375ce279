// The category commands of the main window: add, add a child, rename, copy, delete, clear.
#include "main_window.h"

#include "TEditCatFrm.h"
#include "category_tree.h"
#include "item_grid_level.h"
#include "message_boxes.h"
#include "store/category_store.h"
#include "store/data_module.h"
#include "store/item_queries.h"

#include <QTreeWidget>

// Shows the dialog seeded with a name and import path. Only on acceptance is the edited name
// written to result and true returned, so result is untouched on cancel. The path is shown but
// never read back from the dialog.
bool TMainFrm::RunCategoryDialog(const QString &caption, const QString &name, const QString &path, QString &result)
{
    TEditCatFrm dialog(this);
    dialog.setWindowTitle(caption);
    dialog.setCategory(name, path);
    if (MessageBoxes::runModal(dialog) != QDialog::Accepted)
        return false;
    result = dialog.name();
    return true;
}

// Asks for a name and stores a new category under parent (the top level for null). A StoreError is
// shown with errorTitle before its message. Returns whether a category was added.
bool TMainFrm::AddCategoryUnder(QTreeWidgetItem *parent, const QString &caption, const QString &errorTitle)
{
    QString name;
    if (!RunCategoryDialog(caption, QString(), QString(), name))
        return false;
    try {
        AddCategoryNode(m_dm, name, m_tree, parent);
        return true;
    } catch (const StoreError &e) {
        MessageBoxes::inform(this, Caption(), errorTitle + e.message());
        return false;
    }
}

void TMainFrm::AddCategory()
{
    // Beside the selected category: under its parent, or at the top level.
    QTreeWidgetItem *selected = m_tree->currentItem();
    // With no selection, or a selected root, the parent is null, so the new category goes to the
    // top level.
    AddCategoryUnder(selected ? selected->parent() : nullptr, tr("添加数据分类"),
                     tr("添加数据分类失败，原因："));
}

void TMainFrm::AddChildCategory()
{
    QTreeWidgetItem *selected = m_tree->currentItem();
    // CategoryOf gives null for no item or an item of another type, so nothing happens without a
    // selected category.
    if (!CategoryOf(selected))
        return;
    // A node with a grandparent is on the third level (root one, child two), and a child of it
    // would be a fourth, so it is refused.
    if (selected->parent() && selected->parent()->parent()) {
        MessageBoxes::inform(this, Caption(), tr("很抱歉，只能添加两层子分类！"));
        return;
    }
    AddCategoryUnder(selected, tr("添加子分类"), tr("添加子分类失败，原因："));
}

void TMainFrm::EditCategory()
{
    const TCategory *category = SelectedCategory();
    if (!category)
        return;
    QString name;
    // Seeded with the stored name and import path; only the name comes back, and
    // RenameCategoryNode keeps the stored path.
    if (!RunCategoryDialog(tr("修改数据分类"), category->cName, category->cImPath, name))
        return;
    try {
        // The store row is chosen by cID, while the node renamed is the tree's current item.
        RenameCategoryNode(m_dm, category->cID, name, m_tree);
    } catch (const StoreError &e) {
        MessageBoxes::inform(this, Caption(), tr("修改数据分类失败，原因：") + e.message());
    }
}

void TMainFrm::CopyCategory()
{
    const TCategory *category = SelectedCategory();
    if (!category)
        return;
    // The copy starts empty: neither items nor child categories come along.
    TCategory copy{0, category->cName, category->cImPath, category->tID, {}};
    try {
        copy.cID = InsertCategoryCopy(m_dm, copy.cName, copy.cImPath, copy.tID);
    } catch (const StoreError &e) {
        MessageBoxes::inform(this, Caption(), tr("复制数据分类失败，原因：") + e.message());
        return;
    }
    m_tree->addTopLevelItem(new CategoryNode(copy));
}

void TMainFrm::DeleteCategory()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    const TCategory *category = CategoryOf(node);
    if (!category)
        return;
    if (!MessageBoxes::ask(this, tr("提示"), tr("是否删除选中的数据分类？")))
        return;
    ItemGridLevel *active = ActiveLevel();
    // The active grid level's current key is kept so RereadItems can return to it; 0 when no level
    // is active.
    const qint64 current = active ? active->currentKey() : 0;
    // Repaints stay off while nodes are disposed and are turned back on below on both the success
    // and the failure path.
    m_tree->setUpdatesEnabled(false);
    // All deletions share one unit of work. Nodes are removed only after the commit succeeds, so a
    // failed delete or commit rolls back with store and tree unchanged.
    m_dm.beginWork();
    try {
        // Hidden descendants (left by a failed import) go with the visible ones.
        DeleteCategories(m_dm, CategoryAndDescendants(m_dm, category->cID));
        QString error;
        if (!m_dm.commitWork(&error))
            throw StoreError(error);
        // Descendant nodes are deleted deepest first, then the node itself, which also takes it
        // out of the tree.
        DisposeChildNodes(node);
        delete node;
    } catch (const StoreError &e) {
        m_dm.rollbackWork();
        ShowError(e.message());
    }
    m_tree->setUpdatesEnabled(true);
    // Runs after success and failure alike, so the grid shows what the store now holds.
    RereadItems(current);
}

void TMainFrm::ClearCategory()
{
    const TCategory *category = SelectedCategory();
    if (!category)
        return;
    if (!MessageBoxes::ask(this, tr("提示"), tr("是否清中选中的分类的所有数据？")))
        return;
    m_dm.beginWork();
    try {
        // Only the items go; the category and its tree node stay. The cID is passed as text.
        DeleteCategoryItems(m_dm, QString::number(category->cID));
        QString error;
        if (!m_dm.commitWork(&error))
            throw StoreError(error);
    } catch (const StoreError &e) {
        m_dm.rollbackWork();
        ShowError(e.message());
        return;
    }
    // The grid is reread only after a successful commit.
    RereadItems();
}
