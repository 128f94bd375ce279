/*
 * Gathers the rows an export would write for the requested categories and runs the target's item
 * rules over them. Product-file targets (Shopify, WooCommerce) build their rows in
 * readProductRows, from each item's generic row plus its Taobao SKU columns. Other targets read
 * the check rows of the Taobao or Paipai table through ReadCheckRows. A read or check that does
 * not finish ends the call with that same outcome. A finished report has its errors moved ahead of
 * its warnings.
 */
#include "category_check.h"

#include "item_rules.h"

#include "base/progress_sink.h"
#include "store/check_rows.h"
#include "store/product_file_rows.h"

#include <QCoreApplication>

namespace {

// The rows a product file is written from: the generic row of each item with the SKU columns of
// its Taobao row, a category read once however often it is listed.
Outcome<QVector<CheckRow>> readProductRows(CatalogConnection &dm, const CheckRequest &request)
{
    // Each listed category is kept once, so its items are not read or reported twice. A 0 anywhere
    // stands for every category and replaces the rest, e.g. {3, 0, 3} becomes {0}.
    QVector<qint64> categories;
    for (const qint64 cID : request.cIDs)
        if (!categories.contains(cID))
            categories << cID;
    if (categories.contains(0))
        categories = {0};
    QVector<CheckRow> rows;
    for (const qint64 cID : categories) {
        const Outcome<QList<ProductStoreRow>> items = SelectProductRows(dm, cID, request.tickedOnly);
        if (!items.isDone())
            return Outcome<QVector<CheckRow>>::endedAs(items);
        for (const ProductStoreRow &item : items.value()) {
            CheckRow row;
            row.bID = item.bID;
            row.cID = item.cID;
            row.title = item.title;
            // An empty price becomes a null value, which the product-file check shows as empty in
            // its message.
            row.price = item.price.isEmpty() ? QVariant() : QVariant(item.price);
            row.quantity = item.quantity;
            row.code = item.outerId;
            row.description = item.description;
            row.pictures = item.pictures;
            row.skuProps = item.skuProps;
            row.cateProps = item.cateProps;
            row.propAlias = item.propAlias;
            rows << row;
        }
    }
    return Outcome<QVector<CheckRow>>::done(rows);
}

} // namespace

Outcome<CheckReport> CheckCategories(CatalogConnection &dm, const MediaStore &media, const CheckLists &lists,
                                     const CheckRequest &request, ProgressSink *progress)
{
    if (progress)
        progress->setLabel(QCoreApplication::translate("Checks", "正在检查商品…"));
    // The table choice matters only for the ReadCheckRows branch; product-file targets ignore it.
    const CheckRowTable table = IsTaobaoTarget(request.target) ? CheckRowTable::Taobao : CheckRowTable::Paipai;
    const Outcome<QVector<CheckRow>> rows = IsProductFileTarget(request.target)
        ? readProductRows(dm, request)
        : ReadCheckRows(dm, table, request.cIDs, request.tickedOnly);
    if (!rows.isDone())
        return Outcome<CheckReport>::endedAs(rows);
    Outcome<CheckReport> checked = CheckItems(rows.value(), request.target, media, lists, progress, request.productFile);
    if (!checked.isDone())
        return checked;
    CheckReport report = checked.value();
    report.sortErrorsFirst();
    return Outcome<CheckReport>::done(report);
}
