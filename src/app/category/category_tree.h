#pragma once

#include "base/outcome.h"
#include "store/category_store.h"

#include <QMetaType>
#include <QTreeWidgetItem>

class QComboBox;
class QTreeWidget;
class CatalogConnection;

// A node of a category picker tree (the export dialog's); it owns its category record.
class CategoryNode : public QTreeWidgetItem
{
public:
    explicit CategoryNode(const TCategory &record);
    TCategory record;
};

// The record of a node; null for a node that is not a category node (or no node).
TCategory *CategoryOf(QTreeWidgetItem *node);

// Empties a picker tree and fills it with the visible categories, every node expanded.
// Gives the cID of the first root category, 0 when there is none; after a failed read the tree
// is empty.
Outcome<qint64> FillCategoryTree(CatalogConnection &dm, QTreeWidget *tree);
// The node of a category, or null.
QTreeWidgetItem *CategoryNodeById(QTreeWidget *tree, qint64 cID);

// Appends the visible categories (or only the top level) to a combo box, each with its TObjCat,
// and with add-all a last entry "全部分类" for cID 0. Existing entries stay; after a failed read
// nothing is appended.
Outcome<> FillCategoryCombo(CatalogConnection &dm, QComboBox *combo, bool addAll, bool rootsOnly);
// The TObjCat of a combo entry (cID 0 and empty texts for an index out of range).
TObjCat ComboCategory(const QComboBox *combo, int index);

Q_DECLARE_METATYPE(TObjCat)
