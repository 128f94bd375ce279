#include "native_rows.h"

#include "store/category_store.h"
#include "store/conversions.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/item_tables.h"
#include "store/store_attempt.h"

#include <QStringList>

namespace {

// The categories to convert: the one asked for when its native table lacks it, or, for
// every category, those that have generic rows and no native row.
IdList categoriesToConvert(CatalogConnection &dm, FormatCode formatCode, qint64 cID)
{
    if (cID != 0)
        return NativeRowsExist(dm, formatCode, cID) ? IdList() : IdList{cID};
    return CategoriesWithoutNativeRows(dm, formatCode);
}

IdList stagedCategories(CatalogConnection &dm, qint64 cID)
{
    return cID != 0 ? IdList{cID} : CategoriesWithTaobaoRows(dm);
}

} // namespace

bool PrepareNativeRows(CatalogConnection &dm, FormatCode formatCode, qint64 cID, QString &error)
{
    if (formatCode == FormatGeneric || formatCode == FormatYoua || formatCode > FormatYoua)
        return true; // no conversion reaches these tables
    return AttemptStoreStep(error, [&] {
        const IdList list = categoriesToConvert(dm, formatCode, cID);
        if (!list.isEmpty() && !TakeOutcome(ConvertBaseToNative(dm, formatCode, list), error))
            return false;
        if (formatCode != FormatTaobao5)
            return true;
        // Rows left by an earlier run that stopped would be written with ours.
        if (!TakeOutcome(ClearBabyNewData(dm), error))
            return false;
        const IdList staged = stagedCategories(dm, cID);
        return staged.isEmpty() || TakeOutcome(ConvertBabyToBabyNew(dm, staged), error);
    });
}
