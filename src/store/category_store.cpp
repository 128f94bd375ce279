/*
 * Reads and writes the Category tree and counts BaseData rows, always through the connection's
 * shared statement object. Readers drain their rows into lists and call finish, so the statement
 * is free for the next call. A category's parent is pID, with 0 meaning top level. Visibility is
 * stored as -1 for shown and 0 for hidden, and the listing queries match isVisible=-1 exactly.
 */
#include "category_store.h"

#include "catalog_connection.h"
#include "sql_id_list.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>

namespace {

// -1 rather than 1, so rows written here match the isVisible=-1 filters below.
QVariant bitValue(bool value) { return value ? -1 : 0; }

} // namespace

// For example "Shoes" with path "shoes.csv" gives "Shoes | shoes.csv", and an empty path gives
// just "Shoes".
QString CategoryDisplayText(const QString &name, const QString &path)
{
    return path.isEmpty() ? name : name + QStringLiteral(" | ") + path;
}

qint64 InsertCategory(CatalogConnection &dm, const QString &cName, const QString &cImPath, qint64 pID, int tID, bool isVisible)
{
    return dm.insertReturningKey(QStringLiteral("Insert into category(cName,cImPath,pID,tID,isVisible) values(?,?,?,?,?)"),
                                 {cName, cImPath, pID, tID, bitValue(isVisible)}, QStringLiteral("cID"));
}

void UpdateCategory(CatalogConnection &dm, qint64 cID, const QString &cName, const QString &cImPath, int tID)
{
    dm.exec(QStringLiteral("Update category Set cName=?,cImPath=?,tID=? Where cId=?"), {cName, cImPath, tID, cID});
}

// The ids are spliced into the SQL as an in-list built by SqlIdList rather than bound as values.
void ShowCategories(CatalogConnection &dm, const IdList &cIDs)
{
    dm.exec(QStringLiteral("Update category Set isVisible = -1 Where cId in (") + SqlIdList(cIDs) + QLatin1Char(')'));
}

qint64 InsertCategoryCopy(CatalogConnection &dm, const QString &cName, const QString &cImPath, int tID)
{
    // Stored at the top level and visible, so the copy survives the next rebuild of the tree.
    return dm.insertReturningKey(QStringLiteral("Insert into category(cName,cImPath,tID,pID,isVisible) values(?,?,?,0,-1)"),
                                 {cName, cImPath, tID}, QStringLiteral("cID"));
}

// Declared before its use in DeleteCategories.
void DeleteCategoryItems(CatalogConnection &dm, const IdList &cIDs);

// The items of the listed categories are removed before the category rows. Only the listed ids go,
// so a caller that wants a subtree gone must list its descendants too.
void DeleteCategories(CatalogConnection &dm, const IdList &cIDs)
{
    DeleteCategoryItems(dm, cIDs);
    dm.exec(QStringLiteral("Delete From category Where cID in (") + SqlIdList(cIDs) + QLatin1Char(')'));
}

// With several matching paths the lowest cID wins. -1 signals none, because 0 is the top-level
// parent value.
qint64 FindCategoryByPath(CatalogConnection &dm, const QString &path)
{
    const QVariant id = dm.scalar(QStringLiteral("Select cID from Category where cImPath = ? order by cID"), {path});
    return id.isNull() ? -1 : id.toLongLong();
}

namespace {

void collectDescendants(CatalogConnection &dm, qint64 cID, QSet<qint64> &seen, IdList &result)
{
    // Read the whole level before descending: the recursion reuses the statement object.
    const QVariantList children = dm.column(QStringLiteral("Select cID from Category where pID=? order by cID"), {cID});
    QList<qint64> fresh;
    for (const QVariant &child : children) {
        const qint64 id = child.toLongLong();
        if (seen.contains(id))
            continue; // a damaged tree whose parents form a loop must still end
        seen.insert(id);
        fresh << id;
        result << id;
    }
    for (qint64 id : fresh)
        collectDescendants(dm, id, seen, result);
}

} // namespace

// Seeding seen with cID keeps the root out of the result even if the tree loops back to it. For
// example, root 1 with children 3 and 2, where 2 has child 5 and 3 has child 4, gives 2,3,5,4.
IdList ChildCategoryIds(CatalogConnection &dm, qint64 cID)
{
    // Direct children first, then the descendants of the first child, of the second, ...
    QSet<qint64> seen{cID};
    IdList result;
    collectDescendants(dm, cID, seen, result);
    return result;
}

IdList CategoryAndDescendants(CatalogConnection &dm, qint64 cID)
{
    return IdList{cID} + ChildCategoryIds(dm, cID);
}

// Appends to children without clearing it first. The result includes hidden categories.
void ChildCategories(CatalogConnection &dm, QList<CategoryChild> &children, qint64 pID)
{
    QSqlQuery &q = dm.exec(QStringLiteral("Select cID,cName from Category where pID=? order by cID"), {pID});
    while (q.next())
        children.append({q.value(0).toLongLong(), q.value(1).toString()});
    q.finish();
}

namespace {

// The rows of a select of cID,pID,cName,cImPath,tID.
QList<CategoryRow> categoryRows(QSqlQuery &q)
{
    // Relies on the select's column order being cID,pID,cName,cImPath,tID.
    QList<CategoryRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toInt()});
    q.finish();
    return rows;
}

} // namespace

QList<CategoryRow> VisibleCategoryLevel(CatalogConnection &dm, qint64 pID)
{
    return categoryRows(dm.exec(QStringLiteral("select cID,pID,cName,cImPath,tID from Category "
                                               "where isVisible=-1 and pID = ? order by cID"),
                                {pID}));
}

QList<CategoryRow> VisibleCategories(CatalogConnection &dm)
{
    return categoryRows(
        dm.exec(QStringLiteral("select cID,pID,cName,cImPath,tID from Category where isVisible=-1 order by cID")));
}

// rootsOnly limits the list to visible top-level categories (pID 0).
QList<TObjCat> VisibleCategoriesForCombo(CatalogConnection &dm, bool rootsOnly)
{
    QSqlQuery &q = dm.exec(rootsOnly ? QStringLiteral("select cID,cName,cImPath from Category Where pID =0 and "
                                                      "isVisible=-1 order by cID")
                                     : QStringLiteral("select cID,cName,cImPath from Category Where isVisible=-1 "
                                                      "order by cID"));
    QList<TObjCat> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    q.finish();
    return rows;
}

// On no match row is left as it was and false is returned.
bool ReadCategory(CatalogConnection &dm, qint64 cID, CategoryRow &row)
{
    QSqlQuery &q = dm.exec(QStringLiteral("select cID,pID,cName,cImPath,tID from Category where cID=?"), {cID});
    const bool found = q.next();
    if (found)
        row = {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
               q.value(4).toInt()};
    q.finish();
    return found;
}

// Counts only BaseData rows; other item tables are not included.
qint64 CountCategoryItems(CatalogConnection &dm, const IdList &cIDs)
{
    return dm.scalar(QStringLiteral("select count(*) from BaseData where cID in (") + SqlIdList(cIDs) + QLatin1Char(')'))
        .toLongLong();
}

qint64 CountAllItems(CatalogConnection &dm)
{
    return dm.scalar(QStringLiteral("select count(*) from BaseData")).toLongLong();
}

// Lists every category, hidden ones included, each with its BaseData count from a subquery. Any
// nonzero isVisible reads as visible here.
QList<CategorySummary> CategorySummaries(CatalogConnection &dm)
{
    QSqlQuery &q = dm.exec(QStringLiteral(
        "select c.cID, c.pID, c.isVisible, (select count(*) from BaseData b where b.cID = c.cID), "
        "c.cName, c.cImPath from Category c order by c.cID"));
    QList<CategorySummary> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt() != 0,
                     q.value(3).toLongLong(), q.value(4).toString(), q.value(5).toString()});
    q.finish();
    return rows;
}
