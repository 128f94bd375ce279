/*
 * Builds the rows of Shopify's product CSV for one item, each a QStringList indexed by the Column
 * enum. ShopifyRows starts from productRow, which fills the product's own fields and its first
 * picture. An item without variants then gets the single "Title"/"Default Title" option and its
 * own SKU, price and stock on that same row. Each variant after the first gets a new row under the
 * same handle, and each further picture gets a row with only the handle and image fields.
 */
#include "shopify_layout.h"

namespace {

// Each enumerator's position must equal its name's position in ShopifyColumns(), and ColumnCount
// is the row length; adding a column to one but not the other shifts every later field.
enum Column {
    Handle, Title, Body, Vendor, ProductCategory, Type, Tags, Published, Option1Name, Option1Value, Option2Name,
    Option2Value, Option3Name, Option3Value, VariantSku, VariantGrams, VariantInventoryTracker, VariantInventoryQty,
    VariantInventoryPolicy, VariantFulfillmentService, VariantPrice, VariantCompareAtPrice, VariantRequiresShipping,
    VariantTaxable, VariantBarcode, ImageSrc, ImagePosition, ImageAltText, GiftCard, SeoTitle, SeoDescription,
    VariantImage, VariantWeightUnit, VariantTaxCode, CostPerItem, Status, ColumnCount
};

// Every row carries the handle in its first column, which ties the extra variant and picture rows
// to their product.
QStringList emptyRow(const QString &handle)
{
    QStringList row;
    row.reserve(ColumnCount);
    for (int i = 0; i < ColumnCount; ++i)
        row << QString();
    row[Handle] = handle;
    return row;
}

void setVariantFields(QStringList &row, const QString &sku, const QString &price, qint64 quantity)
{
    row[VariantSku] = sku;
    row[VariantInventoryTracker] = QStringLiteral("shopify");
    row[VariantInventoryQty] = QString::number(quantity);
    row[VariantInventoryPolicy] = QStringLiteral("deny");
    row[VariantFulfillmentService] = QStringLiteral("manual");
    row[VariantPrice] = price;
    row[VariantRequiresShipping] = QStringLiteral("TRUE");
    row[VariantTaxable] = QStringLiteral("TRUE");
}

// Option N's name and value sit side by side, so option i lives at Option1Name + 2*i and
// Option1Value + 2*i; for example, i = 2 gives Option3Name and Option3Value. Values beyond the
// third are dropped, and names are written only when withNames is set.
void setOptions(QStringList &row, const QStringList &names, const QStringList &values, bool withNames)
{
    for (int i = 0; i < 3 && i < values.size(); ++i) {
        if (withNames)
            row[Option1Name + 2 * i] = names.value(i);
        row[Option1Value + 2 * i] = values.at(i);
    }
}

// Picture index 0 becomes position 1. When the address comes back empty, the row gets no image
// fields, and ShopifyRows relies on that to drop picture rows.
void setImage(QStringList &row, const ProductItem &item, int index, const ProductFileSettings &settings)
{
    const QString address = PictureAddress(settings.imageBaseUrl, item.pictureFiles.value(index));
    if (address.isEmpty())
        return;
    row[ImageSrc] = address;
    row[ImagePosition] = QString::number(index + 1);
    row[ImageAltText] = item.title;
}

QStringList productRow(const ProductItem &item, const QString &handle, const ProductFileSettings &settings)
{
    QStringList row = emptyRow(handle);
    row[Title] = item.title;
    row[Body] = item.descriptionHtml;
    row[Vendor] = settings.vendor;
    // The last category is the type; for an empty path, index -1 is out of range and value() gives
    // an empty string.
    row[Type] = item.categoryPath.value(item.categoryPath.size() - 1);
    row[Tags] = item.categoryPath.join(QStringLiteral(", "));
    // Imported products start unpublished, with status draft.
    row[Published] = QStringLiteral("FALSE");
    row[GiftCard] = QStringLiteral("FALSE");
    row[Status] = QStringLiteral("draft");
    setImage(row, item, 0, settings);
    return row;
}

} // namespace

QStringList ShopifyColumns()
{
    return QString::fromUtf8(
               "Handle,Title,Body (HTML),Vendor,Product Category,Type,Tags,Published,Option1 Name,Option1 Value,"
               "Option2 Name,Option2 Value,Option3 Name,Option3 Value,Variant SKU,Variant Grams,"
               "Variant Inventory Tracker,Variant Inventory Qty,Variant Inventory Policy,Variant Fulfillment Service,"
               "Variant Price,Variant Compare At Price,Variant Requires Shipping,Variant Taxable,Variant Barcode,"
               "Image Src,Image Position,Image Alt Text,Gift Card,SEO Title,SEO Description,Variant Image,"
               "Variant Weight Unit,Variant Tax Code,Cost per item,Status")
        .split(QLatin1Char(','));
}

QList<QStringList> ShopifyRows(const ProductItem &item, const QString &handle, const ProductFileSettings &settings)
{
    QList<QStringList> rows;
    rows << productRow(item, handle, settings);
    if (!item.hasVariants()) {
        // An item without variants still fills one variant: the Title/Default Title option with
        // the item's own SKU, price and quantity.
        setOptions(rows.first(), {QStringLiteral("Title")}, {QStringLiteral("Default Title")}, true);
        setVariantFields(rows.first(), item.outerId, item.price, item.quantity);
    }
    for (int i = 0; i < item.variants.size(); ++i) {
        const ProductVariant &variant = item.variants.at(i);
        // The first variant shares the product row; each later variant gets a row holding only the
        // handle before its fields are set.
        if (i > 0)
            rows << emptyRow(handle);
        QStringList &row = rows.last();
        // Option names go only on the first variant's row, i == 0.
        setOptions(row, item.propertyNames, variant.values, i == 0);
        // A variant without its own outer id uses the item's.
        setVariantFields(row, variant.outerId.isEmpty() ? item.outerId : variant.outerId, variant.price,
                         variant.quantity);
        row[VariantImage] = PictureAddress(settings.imageBaseUrl, variant.pictureFile);
    }
    // The loop starts at 1 because picture 0 is already on the product row; pictures whose address
    // is empty add no row.
    for (int i = 1; i < item.pictureFiles.size(); ++i) {
        QStringList row = emptyRow(handle);
        setImage(row, item, i, settings);
        if (!row[ImageSrc].isEmpty())
            rows << row;
    }
    return rows;
}
