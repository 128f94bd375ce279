#pragma once

#include "base/id_list.h"

#include <QList>
#include <QString>
#include <QVector>

class CatalogConnection;

// The record of a category tree node.
struct TCategory
{
    qint64 cID = 0;
    QString cName;
    QString cImPath;
    int tID = 1;                // view type; changed in memory by the browse commands
    QVector<qint64> ancestors;  // 0, then each ancestor's cID down to the parent
};

// The object of a category combo-box entry.
struct TObjCat
{
    qint64 cID = 0;
    QString cName;
    QString cImPath;
};

struct CategoryChild
{
    qint64 cID = 0;
    QString cName;
};

// One visible category level as the tree reads it, in cID order.
struct CategoryRow
{
    qint64 cID = 0;
    qint64 pID = 0;
    QString cName;
    QString cImPath;
    int tID = 0;
};

QString CategoryDisplayText(const QString &name, const QString &path);

// Category statements. Failing statements raise StoreError to the caller.
qint64 InsertCategory(CatalogConnection &dm, const QString &cName, const QString &cImPath, qint64 pID, int tID, bool isVisible);
void UpdateCategory(CatalogConnection &dm, qint64 cID, const QString &cName, const QString &cImPath, int tID);
void ShowCategories(CatalogConnection &dm, const IdList &cIDs);
qint64 InsertCategoryCopy(CatalogConnection &dm, const QString &cName, const QString &cImPath, int tID);
void DeleteCategories(CatalogConnection &dm, const IdList &cIDs);
qint64 FindCategoryByPath(CatalogConnection &dm, const QString &path);
IdList ChildCategoryIds(CatalogConnection &dm, qint64 cID);
// The category first, then its descendants as ChildCategoryIds lists them.
IdList CategoryAndDescendants(CatalogConnection &dm, qint64 cID);
// The items filed in the listed categories, counted as the catalog lists them.
qint64 CountCategoryItems(CatalogConnection &dm, const IdList &cIDs);
// Every item of the catalog.
qint64 CountAllItems(CatalogConnection &dm);
void ChildCategories(CatalogConnection &dm, QList<CategoryChild> &children, qint64 pID);

// The visible children of a parent (0 for the top level), ordered by cID.
QList<CategoryRow> VisibleCategoryLevel(CatalogConnection &dm, qint64 pID);
// Every visible category in the order of cID, whatever its parent.
QList<CategoryRow> VisibleCategories(CatalogConnection &dm);
// Visible categories for a combo box: all of them, or the top level only.
QList<TObjCat> VisibleCategoriesForCombo(CatalogConnection &dm, bool rootsOnly);
// A category's stored row; false when no row has the cID.
bool ReadCategory(CatalogConnection &dm, qint64 cID, CategoryRow &row);

// One line of the category list of the command-line program.
struct CategorySummary
{
    qint64 cID = 0;
    qint64 pID = 0;
    bool visible = false;
    qint64 items = 0; // generic rows
    QString cName;
    QString cImPath;
};
// Every category in the order of cID. Raises StoreError.
QList<CategorySummary> CategorySummaries(CatalogConnection &dm);
