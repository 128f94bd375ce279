#pragma once

#include "base/id_list.h"
#include "base/outcome.h"
#include "base/shop_options.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <QStringList>
#include <QVariant>

class CatalogConnection;
struct TableDef;

// Which of the three item queries an operation touches: 0 all, 1 generic, 2 Taobao, 3 Paipai.
enum ItemQueryMode { AllQueries = 0, BaseQuery = 1, BabyQuery = 2, PPQuery = 3 };

// The where clause of an export's rows: one category's (every row for 0), or only its ticked ones;
// the category's id is appended to values.
QString ExportRowsWhere(qint64 cID, bool tickedOnly, QVariantList &values);

void OpenCategoryItems(CatalogConnection &dm, qint64 cID, const QVariant &locateValue, int mode);
void RequeryItems(CatalogConnection &dm, const QVariant &locateValue, int mode);
bool NativeRowsExist(CatalogConnection &dm, FormatCode formatCode, qint64 cID);

Outcome<> UntickCategory(CatalogConnection &dm, qint64 cID);
// Tick mode: 0 tick, 1 reverse, 2 untick.
Outcome<> SetTickByLink(CatalogConnection &dm, FormatCode formatCode, const IdList &bIDs, TickMode tickMode);
Outcome<> DeleteByLink(CatalogConnection &dm, FormatCode formatCode, const IdList &bIDs);
void DeleteCategoryItems(CatalogConnection &dm, const IdList &cIDs);

Outcome<> AddImportFile(CatalogConnection &dm, const QString &filePath, const QString &pictureDir,
                        const QString &categoryName, const QString &parentName, qint64 cID, bool importPictures);
Outcome<> AddExportFile(CatalogConnection &dm, const QString &filePath, const QString &pictureDir,
                        const QString &categoryName, const QString &parentName, qint64 cID, bool exportPictures);
Outcome<> ClearImportFiles(CatalogConnection &dm);
// Takes rows off the folder import's list before it runs (by their ImFile id), in one unit of work.
Outcome<> RemoveImportFiles(CatalogConnection &dm, const QVector<qint64> &ids);
Outcome<> ClearExportFiles(CatalogConnection &dm);
Outcome<> ClearBabyNewData(CatalogConnection &dm);

// A row of a staging list (ImFile, ExFile), in the order of id.
struct StagingFileRow
{
    QString path;
    bool pictures = false;
    QString pictureDir; // trimmed
    QVariant cID;       // as stored: may be null or not a number in a damaged list
};
QList<StagingFileRow> ImportFileRows(CatalogConnection &dm); // raises StoreError
QList<StagingFileRow> ExportFileRows(CatalogConnection &dm); // raises StoreError

// Categories in the order of cID: those with generic rows and no row in the native table of the
// format, and those with rows in BabyData. Raise StoreError.
IdList CategoriesWithoutNativeRows(CatalogConnection &dm, FormatCode formatCode);
IdList CategoriesWithTaobaoRows(CatalogConnection &dm);

// Selects into query the rows an export writes: the columns of selectList of the format's table,
// of one category (cID 0: all) and, when tickedOnly, only ticked rows, in the order of the key.
// Done with their number.
Outcome<qint64> SelectExportRows(CatalogConnection &dm, QSqlQuery &query, const TableDef &table, const QString &selectList,
                                 qint64 cID, bool tickedOnly);
// How many of those rows of a native table belong to items whose Taobao row has SKUs
// (销售属性组合 not empty): what a layout without SKUs cannot carry.
Outcome<qint64> CountExportRowsWithVariants(CatalogConnection &dm, const TableDef &table, qint64 cID, bool tickedOnly);
// The non-null values of one column of those rows (the extra fields an export writes back).
Outcome<QStringList> SelectExtraFieldValues(CatalogConnection &dm, const TableDef &table, const QString &column, qint64 cID,
                                            bool tickedOnly);
