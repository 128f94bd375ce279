#include "app/category/category_tree.h"

#include "app/category/category_tree_model.h"
#include "store/catalog_connection.h"
#include "store/store_attempt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <utility>

namespace {

// Suspends a widget's repainting for the life of the object.
class UpdatesSuspended
{
public:
    explicit UpdatesSuspended(QWidget *widget)
        : m_widget(widget)
        , m_wasEnabled(widget->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended() { m_widget->setUpdatesEnabled(m_wasEnabled); }

private:
    QWidget *m_widget;
    bool m_wasEnabled;
};

// Copies the rows under a parent of the model into nodes under a parent node (the top level for none).
void copyLevel(const CategoryTreeModel &model, const QModelIndex &parent, QTreeWidget *tree, QTreeWidgetItem *parentNode)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        auto *node = new CategoryNode(*model.category(index));
        if (parentNode)
            parentNode->addChild(node);
        else
            tree->addTopLevelItem(node);
        copyLevel(model, index, tree, node);
    }
}

} // namespace

CategoryNode::CategoryNode(const TCategory &category)
    : QTreeWidgetItem(UserType)
    , record(category)
{
    setText(0, CategoryDisplayText(record.cName, record.cImPath));
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

TCategory *CategoryOf(QTreeWidgetItem *node)
{
    if (!node || node->type() != QTreeWidgetItem::UserType)
        return nullptr;
    return &static_cast<CategoryNode *>(node)->record;
}

Outcome<qint64> FillCategoryTree(CatalogConnection &dm, QTreeWidget *tree)
{
    UpdatesSuspended suspended(tree);
    tree->clear();
    CategoryTreeModel categories(dm);
    const Outcome<qint64> firstRoot = categories.reload();
    copyLevel(categories, QModelIndex(), tree, nullptr);
    tree->expandAll();
    return firstRoot;
}

QTreeWidgetItem *CategoryNodeById(QTreeWidget *tree, qint64 cID)
{
    // Tree order: each node before its children, siblings in order.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const TCategory *record = CategoryOf(*it);
        if (record && record->cID == cID)
            return *it;
    }
    return nullptr;
}

// The names above a category, top first, each followed by " > ": two categories of one name
// are told apart by their place in the tree. Parents are read once per fill.
static QString placeInTree(CatalogConnection &dm, qint64 cID, QHash<qint64, CategoryRow> &rows)
{
    QStringList names;
    qint64 at = cID;
    for (int depth = 0; depth < 64; ++depth) { // a damaged store may hold a parent loop
        auto it = rows.find(at);
        if (it == rows.end()) {
            CategoryRow row;
            if (!ReadCategory(dm, at, row))
                break;
            it = rows.insert(at, row);
        }
        if (at != cID)
            names.prepend(it->cName);
        if (it->pID == 0 || it->pID == at)
            break;
        at = it->pID;
    }
    return names.isEmpty() ? QString() : names.join(QStringLiteral(" > ")) + QStringLiteral(" > ");
}

Outcome<> FillCategoryCombo(CatalogConnection &dm, QComboBox *combo, bool addAll, bool rootsOnly)
{
    using Entry = std::pair<QString, TObjCat>;
    const Outcome<QList<Entry>> entries = AttemptStore([&] {
        QList<Entry> read;
        QHash<qint64, CategoryRow> rows;
        for (const TObjCat &category : VisibleCategoriesForCombo(dm, rootsOnly)) {
            const QString place = rootsOnly ? QString() : placeInTree(dm, category.cID, rows);
            read.append({place + CategoryDisplayText(category.cName, category.cImPath), category});
        }
        return read;
    });
    if (!entries.isDone())
        return Outcome<>::endedAs(entries);
    UpdatesSuspended suspended(combo);
    for (const Entry &entry : entries.value())
        combo->addItem(entry.first, QVariant::fromValue(entry.second));
    if (addAll)
        combo->addItem(QCoreApplication::translate("CategoryTree", "全部分类"), QVariant::fromValue(TObjCat{0, QStringLiteral("全部分类"), QString()}));
    return Outcome<>::done();
}

TObjCat ComboCategory(const QComboBox *combo, int index)
{
    if (index < 0 || index >= combo->count())
        return {};
    return combo->itemData(index).value<TObjCat>();
}
