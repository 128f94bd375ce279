#pragma once

#include "base/id_list.h"
#include "base/outcome.h"
#include "base/shop_options.h"

#include <QString>
#include <QVector>

#include <functional>
#include <utility>

class CatalogConnection;
class SqlDialect;

// Conversion into the generic table, after an import has stored native rows.
// cIDs: the run's target category and its descendants.
Outcome<> ConvertNewToOld(CatalogConnection &dm, const IdList &cIDs);                        // BabyNewData -> BabyData
Outcome<> ConvertToBase(CatalogConnection &dm, FormatCode formatCode, const IdList &cIDs); // BabyData/PPData -> BaseData

// Conversion out of the generic table, before a native view or an export. On a server, clients
// converting the same categories take turns (LockCategoryConversions); the rows of a category
// that has native rows by then are not made again.
Outcome<> ConvertBaseToNative(CatalogConnection &dm, FormatCode formatCode, const IdList &cIDs);
Outcome<> ConvertBabyToBabyNew(CatalogConnection &dm, const IdList &cIDs); // BabyData -> BabyNewData

// The picture-kind rewrites between 4.x (main = 0, sku = 1) and 5.x (main = 1, sku = 2).
QString PictureKindsToTaobao4(const QString &pictureList);
QString PictureKindsToTaobao5(const QString &pictureList);

// Steps shared by the conversions.
// Runs one conversion inside one unit of work (nested in the caller's, if any). A StoreError
// rolls the unit back and comes back as the failure with its message.
Outcome<> RunConversionWork(CatalogConnection &dm, const std::function<void()> &work);
// The largest value of a table's key, 0 when the table is empty: rows inserted later have larger keys.
qint64 LastRowKey(CatalogConnection &dm, const QString &table, const QString &key);
// Rewrites 新图片 of the rows of a Taobao table (BabyData, BabyNewData) of the listed categories
// whose ID is above afterId.
void RewritePictureKinds(CatalogConnection &dm, const QString &table, qint64 afterId, const IdList &cIDs,
                         QString (*rewrite)(const QString &));
// One column an INSERT ... SELECT fills and what it takes: a column of the source table of
// that name (the default), another column, or an expression.
struct ColumnFill
{
    ColumnFill(const char *name) : column(QString::fromUtf8(name)), value(column) {}
    ColumnFill(const char *name, const char *taken) : column(QString::fromUtf8(name)), value(QString::fromUtf8(taken)) {}
    ColumnFill(const char *name, QString taken) : column(QString::fromUtf8(name)), value(std::move(taken)) {}

    QString column;
    QString value;
};

// The rows of one item table made from the rows of another, column by column.
struct InsertSelect
{
    QString target;
    QString source;
    QVector<ColumnFill> fills;
};

// "insert into target(columns) Select values from source" and the rest (where, order by), with
// every value that is a column of the source converted to the type of its column in the target
// as the engine needs it.
QString TypedInsertSelect(const SqlDialect &dialect, const InsertSelect &statement, const QString &rest);
// Waits until no other client converts any of the categories, for the rest of the unit of work.
void LockCategoryConversions(CatalogConnection &dm, const IdList &cIDs);
