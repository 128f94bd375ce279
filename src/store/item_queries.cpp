/*
 * Queries and statements over the item tables and the staging lists. Opening and requerying only
 * set fields on the connection's three ItemQuery views, chosen by mode. Tick, untick and delete
 * apply one change across LinkedTables(), and the staging helpers add, list and clear Imfile and
 * Exfile rows. The export helpers build one WHERE clause with ExportRowsWhere and bind its values,
 * both for a count and for the row select. Most functions wrap their work in AttemptStore and
 * return an Outcome; DeleteCategoryItems lets failures reach its caller.
 */
#include "item_queries.h"

#include "category_store.h"
#include "catalog_connection.h"
#include "item_tables.h"
#include "sql_id_list.h"
#include "store_attempt.h"
#include "unit_of_work.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// No statement runs here: the view only records the category, its key column and the value to
// locate, and is marked open.
void openQuery(ItemQuery &query, qint64 cID, const QString &key, const QVariant &locate)
{
    query.cID = cID;
    query.keyColumn = key;
    query.locateValue = locate;
    query.open = true;
}

} // namespace

// AllQueries opens all three views; each other mode opens only its own.
void OpenCategoryItems(CatalogConnection &dm, qint64 cID, const QVariant &locateValue, int mode)
{
    if (mode == AllQueries || mode == BaseQuery)
        openQuery(dm.baseView, cID, QStringLiteral("bID"), locateValue);
    if (mode == AllQueries || mode == BabyQuery)
        openQuery(dm.taobaoView, cID, QStringLiteral("ID"), locateValue);
    if (mode == AllQueries || mode == PPQuery)
        // In PPData the name ID is the column id, the Paipai file's own item number.
        openQuery(dm.paipaiView, cID, QStringLiteral("ID"), locateValue);
}

// Leaves each view's cID as it was and resets only its key column and locate value. The Paipai
// view is keyed by PID here.
void RequeryItems(CatalogConnection &dm, const QVariant &locateValue, int mode)
{
    const auto requery = [&](ItemQuery &query, const QString &key) {
        query.open = true;
        query.keyColumn = key;
        query.locateValue = locateValue;
    };
    if (mode == AllQueries || mode == BaseQuery)
        requery(dm.baseView, QStringLiteral("bID"));
    if (mode == AllQueries || mode == BabyQuery)
        requery(dm.taobaoView, QStringLiteral("ID"));
    if (mode == AllQueries || mode == PPQuery)
        requery(dm.paipaiView, QStringLiteral("PID"));
}

// FormatTaobao5 uses the Taobao4 table. True when the category has at least one row there.
bool NativeRowsExist(CatalogConnection &dm, FormatCode formatCode, qint64 cID)
{
    const QString table = FormatTableName(formatCode == FormatTaobao5 ? FormatTaobao4 : formatCode);
    return dm.scalar(QStringLiteral("Select Count(0) from ") + table + QStringLiteral(" where cID=?"), {cID})
               .toLongLong()
        > 0;
}

// Clears 选择 for the category in every linked table, one statement per table.
Outcome<> UntickCategory(CatalogConnection &dm, qint64 cID)
{
    return AttemptStore([&] {
        for (const QString &table : LinkedTables())
            dm.exec(QStringLiteral("Update ") + table + QStringLiteral(" Set 选择=0 where cID=?"), {cID});
    });
}

// The table of formatCode itself is skipped, with names compared case-insensitively. Every other
// linked table gets -1, 0 or the per-row reversal for the listed bIDs.
Outcome<> SetTickByLink(CatalogConnection &dm, FormatCode formatCode, const IdList &bIDs, TickMode tickMode)
{
    return AttemptStore([&] {
        const QString changed = FormatTableName(formatCode);
        const QString value = tickMode == TickMode::Tick ? QStringLiteral("-1")
            : tickMode == TickMode::Reverse                 ? QStringLiteral("CASE WHEN 选择<>0 THEN 0 ELSE -1 END")
                                            : QStringLiteral("0");
        for (const QString &table : LinkedTables()) {
            if (table.compare(changed, Qt::CaseInsensitive) == 0)
                continue;
            dm.exec(QStringLiteral("Update ") + table + QStringLiteral(" Set 选择=") + value
                    + QStringLiteral(" where bID  in (") + SqlIdList(bIDs) + QLatin1Char(')'));
        }
    });
}

// Removes the bIDs from every linked table except the one of formatCode.
Outcome<> DeleteByLink(CatalogConnection &dm, FormatCode formatCode, const IdList &bIDs)
{
    return AttemptStore([&] {
        const QString changed = FormatTableName(formatCode);
        for (const QString &table : LinkedTables()) {
            if (table.compare(changed, Qt::CaseInsensitive) == 0)
                continue;
            dm.exec(QStringLiteral("Delete From ") + table + QStringLiteral("  Where bId in (") + SqlIdList(bIDs)
                    + QLatin1Char(')'));
        }
    });
}

// Deletes from every linked table, with no AttemptStore, so whatever dm.exec raises reaches the
// caller.
void DeleteCategoryItems(CatalogConnection &dm, const IdList &cIDs)
{
    for (const QString &table : LinkedTables())
        dm.exec(QStringLiteral("Delete From ") + table + QStringLiteral("  Where cId in (") + SqlIdList(cIDs)
                + QLatin1Char(')'));
}

namespace {

// The flag is stored as -1 or 0 in a column whose name depends on the table.
Outcome<> addStagingFile(CatalogConnection &dm, const QString &table, const QString &flagColumn, const QString &filePath,
                         const QString &pictureDir, const QString &categoryName, const QString &parentName, qint64 cID,
                         bool flag)
{
    return AttemptStore([&] {
        dm.exec(QStringLiteral("Insert Into %1(文件路径,图片路径,%2,分类,上层分类,cID) Values(?,?,?,?,?,?)")
                    .arg(table, flagColumn),
                {filePath, pictureDir, flag ? -1 : 0, categoryName, parentName, cID});
    });
}

} // namespace

Outcome<> AddImportFile(CatalogConnection &dm, const QString &filePath, const QString &pictureDir,
                        const QString &categoryName, const QString &parentName, qint64 cID, bool importPictures)
{
    return addStagingFile(dm, QStringLiteral("Imfile"), QStringLiteral("导入图片"), filePath, pictureDir, categoryName,
                          parentName, cID, importPictures);
}

Outcome<> AddExportFile(CatalogConnection &dm, const QString &filePath, const QString &pictureDir,
                        const QString &categoryName, const QString &parentName, qint64 cID, bool exportPictures)
{
    return addStagingFile(dm, QStringLiteral("Exfile"), QStringLiteral("导出图片"), filePath, pictureDir, categoryName,
                          parentName, cID, exportPictures);
}

Outcome<> ClearImportFiles(CatalogConnection &dm)
{
    return AttemptStore([&] { dm.exec(QStringLiteral("Delete From Imfile")); });
}

// One delete per id, all inside a single RunStoreWork call.
Outcome<> RemoveImportFiles(CatalogConnection &dm, const QVector<qint64> &ids)
{
    return RunStoreWork(dm, [&] {
        for (qint64 id : ids)
            dm.exec(QStringLiteral("Delete From Imfile where id=?"), {id});
        return Outcome<>::done();
    });
}

Outcome<> ClearExportFiles(CatalogConnection &dm)
{
    return AttemptStore([&] { dm.exec(QStringLiteral("Delete From Exfile")); });
}

Outcome<> ClearBabyNewData(CatalogConnection &dm)
{
    return AttemptStore([&] { dm.exec(QStringLiteral("Delete From BabyNewData")); });
}

namespace {

// A nonzero flag reads as true and the picture path is trimmed. cID stays a QVariant, so a null
// survives.
QList<StagingFileRow> stagingRows(CatalogConnection &dm, const QString &table, const QString &flag)
{
    QList<StagingFileRow> rows;
    QSqlQuery &q = dm.exec(QStringLiteral("Select 文件路径,%1,图片路径,cID from %2 order by id").arg(flag, table));
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toInt() != 0, q.value(2).toString().trimmed(), q.value(3)});
    q.finish();
    return rows;
}

// Null ids are skipped, so the list can be shorter than the input.
IdList idsOf(const QVariantList &ids)
{
    IdList numbers;
    numbers.reserve(ids.size());
    for (const QVariant &id : ids)
        if (!id.isNull())
            numbers << id.toLongLong();
    return numbers;
}

} // namespace

QList<StagingFileRow> ImportFileRows(CatalogConnection &dm)
{
    return stagingRows(dm, QStringLiteral("Imfile"), QStringLiteral("导入图片"));
}

QList<StagingFileRow> ExportFileRows(CatalogConnection &dm)
{
    return stagingRows(dm, QStringLiteral("Exfile"), QStringLiteral("导出图片"));
}

// The subquery's "is not null" matters: in SQL, NOT IN against a list that holds a NULL matches no
// row at all. FormatTaobao5 again maps to the Taobao4 table.
IdList CategoriesWithoutNativeRows(CatalogConnection &dm, FormatCode formatCode)
{
    const QString native = FormatTableName(formatCode == FormatTaobao5 ? FormatTaobao4 : formatCode);
    return idsOf(dm.column(QStringLiteral("select distinct cID from BaseData where cID is not null and cID not in "
                                            "(select cID from %1 where cID is not null) order by cID")
                                 .arg(native)));
}

IdList CategoriesWithTaobaoRows(CatalogConnection &dm)
{
    return idsOf(dm.column(QStringLiteral("select distinct cID from BabyData where cID is not null order by cID")));
}

// "1= 1" lets every condition start with "and". A cID of 0 means every category. For cID 7 with
// tickedOnly, the clause reads " where 1= 1 and cID= ? and 选择= -1" and values gains 7. Only -1
// counts as ticked here.
QString ExportRowsWhere(qint64 cID, bool tickedOnly, QVariantList &values)
{
    QString where = QStringLiteral(" where 1= 1");
    if (cID != 0) {
        where += QStringLiteral(" and cID= ?");
        values << cID;
    }
    if (tickedOnly)
        where += QStringLiteral(" and 选择= -1");
    return where;
}

namespace {

// The error comes from lastError, whether prepare or exec failed.
bool executeBound(QSqlQuery &q, const QString &sql, const QVariantList &values, QString &error)
{
    if (q.prepare(sql)) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (q.exec())
            return true;
    }
    error = q.lastError().text();
    return false;
}

} // namespace

// The count runs first, on its own query, and gives the total. The caller's query is left
// executed, ready to step through the rows in key order. Both statements bind the same values,
// because they share one where clause.
Outcome<qint64> SelectExportRows(CatalogConnection &dm, QSqlQuery &query, const TableDef &table, const QString &selectList,
                                 qint64 cID, bool tickedOnly)
{
    QVariantList values;
    const QString where = ExportRowsWhere(cID, tickedOnly, values);
    QString error;
    const auto execute = [&](QSqlQuery &q, const QString &sql) { return executeBound(q, sql, values, error); };
    QSqlQuery count(dm.database());
    if (!execute(count, QStringLiteral("select count(*) from ") + table.name + where))
        return Outcome<qint64>::failed(error);
    const qint64 total = count.next() ? count.value(0).toLongLong() : 0;
    count.finish();
    // The server's driver sends a forward-only result row by row and loses the rest of it when
    // another statement runs on the connection meanwhile: take the whole result there.
    query.setForwardOnly(dm.dialect().readsForwardOnlyBesideOtherStatements());
    if (!execute(query, QStringLiteral("select ") + selectList + QStringLiteral(" from ") + table.name + where
                            + QStringLiteral(" order by ") + table.key))
        return Outcome<qint64>::failed(error);
    return Outcome<qint64>::done(total);
}

// Counts the rows whose bID has a BabyData row with a non-empty 销售属性组合; a NULL there does not pass
// <> ''.
Outcome<qint64> CountExportRowsWithVariants(CatalogConnection &dm, const TableDef &table, qint64 cID, bool tickedOnly)
{
    QVariantList bound;
    const QString where = ExportRowsWhere(cID, tickedOnly, bound);
    QSqlQuery query(dm.database());
    QString error;
    if (!executeBound(query,
                      QStringLiteral("select count(*) from ") + table.name + where
                          + QStringLiteral(" and bID in (select bID from BabyData where 销售属性组合 <> '')"),
                      bound, error))
        return Outcome<qint64>::failed(error);
    const qint64 count = query.next() ? query.value(0).toLongLong() : 0;
    query.finish();
    return Outcome<qint64>::done(count);
}

// The non-null values of the column in key order, each read as a string. The column name goes into
// the text as given.
Outcome<QStringList> SelectExtraFieldValues(CatalogConnection &dm, const TableDef &table, const QString &column, qint64 cID,
                                            bool tickedOnly)
{
    QVariantList bound;
    const QString where = ExportRowsWhere(cID, tickedOnly, bound);
    QSqlQuery query(dm.database());
    query.setForwardOnly(true);
    QString error;
    if (!executeBound(query,
                      QStringLiteral("select ") + column + QStringLiteral(" from ") + table.name + where
                          + QStringLiteral(" and ") + column + QStringLiteral(" is not null order by ") + table.key,
                      bound, error))
        return Outcome<QStringList>::failed(error);
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return Outcome<QStringList>::done(values);
}
