#pragma once

#include "base/outcome.h"
#include "store/category_store.h"

#include <QAbstractItemModel>
#include <QHash>

#include <memory>
#include <vector>

class CatalogConnection;

// The visible categories as a tree, each level in cID order, one column. The model follows the
// store row by row: a category added, renamed, copied, deleted or filed by an import inserts,
// changes or removes its own row, so the view keeps its selection and expansion elsewhere.
class CategoryTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role { CategoryIdRole = Qt::UserRole + 1 };

    explicit CategoryTreeModel(CatalogConnection &dm, QObject *parent = nullptr);
    ~CategoryTreeModel() override;

    // Reads every visible category anew (a reset). Gives the cID of the first root category,
    // 0 when there is none; after a failed read the tree is empty.
    Outcome<qint64> reload();
    void clear();
    // Brings the tree in line with the store: rows of categories that are gone or hidden go,
    // new visible categories come in at their place, changed names and paths are shown. Rows
    // that stay keep their place (and the in-memory view type). After a failed read the tree
    // stays as it was.
    Outcome<> sync();

    // Stores a new visible category under the parent (the top level for none) and adds its row;
    // gives its cID.
    Outcome<qint64> addCategory(const QString &name, const QModelIndex &parent);
    // Renames a category; its stored import path is kept.
    Outcome<> renameCategory(const QModelIndex &index, const QString &name);

    // The record of a row; null for an invalid index.
    TCategory *category(const QModelIndex &index) const;
    // The first row, in tree order, of the category; invalid when none has it.
    QModelIndex indexOf(qint64 cID) const;
    int categoryCount() const { return int(m_nodes.size()); }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node
    {
        TCategory record;
        Node *parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };
    using Levels = QHash<qint64, QList<CategoryRow>>;

    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOfNode(const Node *node) const;
    int rowOf(const Node *node) const;
    Levels readLevels() const;
    void buildLevel(const Levels &levels, Node *parent);
    Node *insertNode(Node *parent, const TCategory &record);
    void forget(const Node *node);
    void removeVanished(Node *parent, const QHash<qint64, CategoryRow> &visible);
    void insertNew(const Levels &levels, Node *parent);

    CatalogConnection &m_dm;
    std::unique_ptr<Node> m_root;
    QHash<qint64, Node *> m_nodes; // each category once, even when a damaged table loops
};
