/*
 * Item model of the category tree, kept in memory as Nodes that their parents own, under a root
 * Node that stands for the top level. All visible categories are read at once and grouped by
 * parent. reload rebuilds every node inside a model reset, while sync compares a fresh read with
 * the nodes and emits row removals, insertions and data changes, so views keep their state.
 * m_nodes maps each cID to its node, both for lookup and to keep a category from appearing twice;
 * each add or removal of nodes keeps it in step. Every model index carries its Node as the
 * internal pointer.
 */
#include "app/category/category_tree_model.h"

#include "store/catalog_connection.h"
#include "store/store_attempt.h"

#include <algorithm>

CategoryTreeModel::CategoryTreeModel(CatalogConnection &dm, QObject *parent)
    : QAbstractItemModel(parent)
    , m_dm(dm)
    , m_root(std::make_unique<Node>())
{
}

CategoryTreeModel::~CategoryTreeModel() = default;

// ---- reading ----

// The visible categories by parent, each level in cID order: read in one statement, so a
// tree of a thousand categories does not cost a thousand statements.
CategoryTreeModel::Levels CategoryTreeModel::readLevels() const
{
    // Rows are keyed by parent cID. The list under the key equal to the root record's cID is the
    // top level.
    Levels levels;
    for (const CategoryRow &row : VisibleCategories(m_dm))
        levels[row.pID].append(row);
    return levels;
}

namespace {

TCategory recordUnder(const TCategory &parent, const CategoryRow &row)
{
    // A record's ancestors are its parent's ancestors plus the parent's cID. For example, under
    // category 7 whose ancestors are [3], a row gets [3, 7].
    QVector<qint64> ancestors = parent.ancestors;
    ancestors.append(parent.cID);
    return {row.cID, row.cName, row.cImPath, row.tID, ancestors};
}

} // namespace

// A hidden category is in no level, so its subtree is never reached.
void CategoryTreeModel::buildLevel(const Levels &levels, Node *parent)
{
    for (const CategoryRow &row : levels.value(parent->record.cID)) {
        // A cID already placed is skipped, so a category never gets two nodes, even when the
        // stored parents form a loop.
        if (m_nodes.contains(row.cID))
            continue;
        auto node = std::make_unique<Node>();
        node->record = recordUnder(parent->record, row);
        node->parent = parent;
        m_nodes.insert(row.cID, node.get());
        parent->children.push_back(std::move(node));
        // Depth first: a node's whole subtree is built before its next sibling.
        buildLevel(levels, parent->children.back().get());
    }
}

Outcome<qint64> CategoryTreeModel::reload()
{
    const Outcome<Levels> levels = AttemptStore([this] { return readLevels(); });
    // The reset happens even when the read failed, so a failed reload leaves the tree empty.
    beginResetModel();
    m_root->children.clear();
    m_nodes.clear();
    if (levels.isDone())
        buildLevel(levels.value(), m_root.get());
    endResetModel();
    if (!levels.isDone())
        return Outcome<qint64>::endedAs(levels);
    // Gives the first top-level cID, or 0 for an empty tree.
    return Outcome<qint64>::done(m_root->children.empty() ? 0 : m_root->children.front()->record.cID);
}

void CategoryTreeModel::clear()
{
    beginResetModel();
    m_root->children.clear();
    m_nodes.clear();
    endResetModel();
}

// ---- row-wise changes ----

Outcome<> CategoryTreeModel::sync()
{
    const Outcome<Levels> levels = AttemptStore([this] { return readLevels(); });
    // On a failed read, sync returns before touching any node, so views keep the old tree.
    if (!levels.isDone())
        return Outcome<>::endedAs(levels);
    QHash<qint64, CategoryRow> visible;
    for (const QList<CategoryRow> &level : levels.value())
        for (const CategoryRow &row : level)
            visible.insert(row.cID, row);
    // Removal runs before insertion. A moved category loses its node and its m_nodes entry first,
    // so insertNew adds it again at its new place.
    removeVanished(m_root.get(), visible);
    insertNew(levels.value(), m_root.get());
    return Outcome<>::done();
}

// A row stays while its category is visible under the same parent; a moved category is
// removed here and inserted again at its new place.
void CategoryTreeModel::removeVanished(Node *parent, const QHash<qint64, CategoryRow> &visible)
{
    // Walks backwards so that erasing child i does not shift the children not yet visited.
    for (int i = int(parent->children.size()) - 1; i >= 0; --i) {
        Node *child = parent->children[size_t(i)].get();
        const auto row = visible.constFind(child->record.cID);
        if (row == visible.cend() || row->pID != parent->record.cID) {
            beginRemoveRows(indexOfNode(parent), i, i);
            // The subtree's cIDs leave m_nodes before erase destroys the nodes, so no entry points
            // at a freed node.
            forget(child);
            parent->children.erase(parent->children.begin() + i);
            endRemoveRows();
            continue;
        }
        // A renamed category, or one with a new import path, is updated in place, and only its own
        // row is reported as changed.
        if (row->cName != child->record.cName || row->cImPath != child->record.cImPath) {
            child->record.cName = row->cName;
            child->record.cImPath = row->cImPath;
            const QModelIndex changed = indexOfNode(child);
            emit dataChanged(changed, changed);
        }
        removeVanished(child, visible);
    }
}

void CategoryTreeModel::insertNew(const Levels &levels, Node *parent)
{
    // New categories are inserted first, and the loop below then recurses into every child, the
    // new ones included, so the whole subtree of a new category comes in.
    for (const CategoryRow &row : levels.value(parent->record.cID))
        if (!m_nodes.contains(row.cID))
            insertNode(parent, recordUnder(parent->record, row));
    for (size_t i = 0; i < parent->children.size(); ++i)
        insertNew(levels, parent->children[i].get());
}

// Inserted in cID order among its siblings, as a fresh read would place it.
CategoryTreeModel::Node *CategoryTreeModel::insertNode(Node *parent, const TCategory &record)
{
    auto &siblings = parent->children;
    // Finds the first sibling with a larger cID. For example, siblings 4, 9 and 12 and a new 10
    // give row 2.
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const std::unique_ptr<Node> &s) { return s->record.cID > record.cID; });
    const int row = int(at - siblings.begin());
    beginInsertRows(indexOfNode(parent), row, row);
    auto node = std::make_unique<Node>();
    node->record = record;
    node->parent = parent;
    Node *added = node.get();
    m_nodes.insert(record.cID, added);
    siblings.insert(at, std::move(node));
    endInsertRows();
    return added;
}

void CategoryTreeModel::forget(const Node *node)
{
    m_nodes.remove(node->record.cID);
    for (const auto &child : node->children)
        forget(child.get());
}

Outcome<qint64> CategoryTreeModel::addCategory(const QString &name, const QModelIndex &parent)
{
    // An invalid parent index maps to the root, which adds the category at the top level.
    Node *parentNode = nodeOf(parent);
    // Made by hand: an empty (not a missing) import path.
    CategoryRow row{0, parentNode->record.cID, name, QStringLiteral(""), 1};
    const Outcome<qint64> added =
        AttemptStore([&] { return InsertCategory(m_dm, row.cName, row.cImPath, row.pID, row.tID, true); });
    // If the store insert fails, the model is left unchanged.
    if (!added.isDone())
        return added;
    row.cID = added.value();
    insertNode(parentNode, recordUnder(parentNode->record, row));
    return added;
}

Outcome<> CategoryTreeModel::renameCategory(const QModelIndex &index, const QString &name)
{
    TCategory *record = category(index);
    // An index that names no category does nothing and counts as done.
    if (!record)
        return Outcome<>::done();
    // The import path stays stored: a later import of the same path still finds this category.
    const Outcome<> renamed = AttemptStore([&] { UpdateCategory(m_dm, record->cID, name, record->cImPath, 1); });
    if (renamed.isDone()) {
        record->cName = name;
        emit dataChanged(index, index);
    }
    return renamed;
}

// ---- lookup ----

TCategory *CategoryTreeModel::category(const QModelIndex &index) const
{
    // Indexes of other models are refused, so their internal pointers are never cast to Node.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return &static_cast<Node *>(index.internalPointer())->record;
}

QModelIndex CategoryTreeModel::indexOf(qint64 cID) const
{
    const Node *node = m_nodes.value(cID);
    return node ? indexOfNode(node) : QModelIndex();
}

CategoryTreeModel::Node *CategoryTreeModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

int CategoryTreeModel::rowOf(const Node *node) const
{
    // A linear search among the siblings, run for every index that indexOfNode makes.
    const auto &siblings = node->parent->children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [node](const std::unique_ptr<Node> &s) { return s.get() == node; });
    return int(it - siblings.begin());
}

QModelIndex CategoryTreeModel::indexOfNode(const Node *node) const
{
    // The root and null map to the invalid index, which views take as the top level.
    if (!node || node == m_root.get())
        return QModelIndex();
    return createIndex(rowOf(node), 0, const_cast<Node *>(node));
}

// ---- QAbstractItemModel ----

QModelIndex CategoryTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    // hasIndex checks row and column against rowCount and columnCount before the child is read.
    return createIndex(row, column, nodeOf(parent)->children[size_t(row)].get());
}

QModelIndex CategoryTreeModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    return indexOfNode(static_cast<Node *>(index.internalPointer())->parent);
}

int CategoryTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, so any other column reports no rows.
    if (parent.column() > 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int CategoryTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant CategoryTreeModel::data(const QModelIndex &index, int role) const
{
    const TCategory *record = category(index);
    if (!record)
        return QVariant();
    if (role == Qt::DisplayRole)
        return CategoryDisplayText(record->cName, record->cImPath);
    if (role == CategoryIdRole)
        return record->cID;
    return QVariant();
}

Qt::ItemFlags CategoryTreeModel::flags(const QModelIndex &index) const
{
    // Rows can be selected but not edited or dragged; an invalid index has no flags.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
