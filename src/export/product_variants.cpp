/*
 * Turns an item's stored Taobao SKU columns into ProductVariants. The store row is copied into a
 * listing row and parsed by the variant model. The first SKU fixes the property order that every
 * variant's values then follow. Pictures are exported through the caller's callback as values are
 * named.
 */
#include "product_variants.h"

#include "edit/variant_edit.h"
#include "listing/variant_model.h"
#include "store/item_listing_rows.h"

namespace {

ListingTexts listingTextsOf(const ProductStoreRow &row)
{
    // Only the listing columns copied here reach the parser; the other fields of the listing row
    // keep their defaults.
    ItemListingRow listing;
    listing.skuProps = row.skuProps;
    listing.cateProps = row.cateProps;
    listing.propAlias = row.propAlias;
    listing.extraFields = row.extraFields;
    listing.inputPids = row.inputPids;
    listing.inputValues = row.inputValues;
    listing.pictureList = row.pictureList;
    return ListingTextsOf(listing);
}

// The sales properties in the order the first SKU names them.
QStringList salesPropertyIds(const Product &product)
{
    QStringList pids;
    // sku(0) is read without a check; the only caller reaches this after hasSkus().
    for (const ValueRef &ref : product.sku(0).values)
        if (!pids.contains(ref.pid))
            pids << ref.pid;
    return pids;
}

} // namespace

void AddProductVariants(ProductItem &item, const ProductStoreRow &row,
                        const std::function<QString(const QString &)> &exportPicture)
{
    if (row.skuProps.trimmed().isEmpty())
        return;
    const Product product = ParseProduct(listingTextsOf(row));
    if (!product.hasSkus())
        return;
    const QStringList pids = salesPropertyIds(product);
    for (const QString &pid : pids) {
        const Property *property = product.property(pid);
        // A pid the product does not define is named by the pid itself.
        item.propertyNames << (property ? property->name : pid);
    }
    for (int i = 0; i < product.skuCount(); ++i) {
        const Sku &sku = product.sku(i);
        ProductVariant variant;
        variant.price = sku.price;
        variant.quantity = sku.quantityValue();
        variant.outerId = sku.outerId;
        for (const QString &pid : pids) {
            QString name;
            // A SKU with no value for this pid gets an empty name, so its values stay aligned with
            // propertyNames; if it has several, the last one wins.
            for (const ValueRef &ref : sku.values) {
                if (ref.pid != pid)
                    continue;
                const PropertyValue *value = product.value(ref);
                name = value ? value->name() : ref.vid;
                // Only the first value with a picture gives the variant its picture, so the
                // callback runs at most once per variant.
                if (value && variant.pictureFile.isEmpty() && !value->picture.isEmpty())
                    variant.pictureFile = exportPicture(value->picture);
            }
            variant.values << name;
        }
        item.variants << variant;
    }
}
