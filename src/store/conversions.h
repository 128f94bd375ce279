#pragma once

#include "base/shop_options.h"

#include <QString>

#include <functional>

class CatalogConnection;
class SqlDialect;

// Conversion into the generic table, after an import has stored native rows.
// cidList: decimal cIDs joined by "," (the run's target category and its descendants).
bool ConvertNewToOld(CatalogConnection &dm, const QString &cidList, QString &error);            // BabyNewData -> BabyData
bool ConvertToBase(CatalogConnection &dm, FormatCode formatCode, const QString &cidList, QString &error); // BabyData/PPData -> BaseData

// Conversion out of the generic table, before a native view or an export. On a server, clients
// converting the same categories take turns (LockCategoryConversions); the rows of a category
// that has native rows by then are not made again.
bool ConvertBaseToNative(CatalogConnection &dm, FormatCode formatCode, const QString &cidList, QString &error);
bool ConvertBabyToBabyNew(CatalogConnection &dm, const QString &cidList, QString &error);       // BabyData -> BabyNewData

// The picture-kind rewrites between 4.x (main = 0, sku = 1) and 5.x (main = 1, sku = 2).
QString PictureKindsToTaobao4(const QString &pictureList);
QString PictureKindsToTaobao5(const QString &pictureList);

// Steps shared by the conversions.
// Runs one conversion inside one unit of work (nested in the caller's, if any). A StoreError
// rolls the unit back and comes back as false with its message in error.
bool RunConversionWork(CatalogConnection &dm, QString &error, const std::function<void()> &work);
// The category list checked for "in (...)"; raises StoreError when it is not one.
QString CheckedCategoryList(const QString &cidList);
// The largest value of a table's key, 0 when the table is empty: rows inserted later have larger keys.
qint64 LastRowKey(CatalogConnection &dm, const QString &table, const QString &key);
// Rewrites 新图片 of the rows of a Taobao table (BabyData, BabyNewData) of the listed categories
// whose ID is above afterId.
void RewritePictureKinds(CatalogConnection &dm, const QString &table, qint64 afterId, const QString &cidList,
                         QString (*rewrite)(const QString &));
// An "insert into T(columns) Select values from S ..." statement with every plain column of S
// converted to the type of its column in T as the engine needs it.
QString TypedInsertSelect(const SqlDialect &dialect, const QString &statement);
// Waits until no other client converts any of the categories, for the rest of the unit of work.
void LockCategoryConversions(CatalogConnection &dm, const QString &cidList);
