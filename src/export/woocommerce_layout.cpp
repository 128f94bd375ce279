/*
 * Builds the rows of WooCommerce's product CSV for one item as QStringLists indexed by the Column
 * enum, which must follow WooCommerceColumns' order. The fixed columns end at Parent; after them
 * come four columns per attribute, with at least one attribute, so each row is FirstAttribute + 4
 * * max(1, attributeCount) long. WooCommerceRows emits the product row, then one variation row per
 * variant, and each variation names the parent by its SKU.
 */
#include "woocommerce_layout.h"

namespace {

// FirstAttribute is 18, the index of the first attribute's name column.
enum Column {
    Id, Type, Sku, Name, Published, IsFeatured, Visibility, ShortDescription, Description, TaxStatus, InStock, Stock,
    RegularPrice, SalePrice, Categories, Tags, Images, Parent, FirstAttribute
};
constexpr int kAttributeColumns = 4; // name, value(s), visible, global

// For example, attributeCount 3 gives 18 + 12 = 30 cells, while 0 still gives 22, matching the
// header WooCommerceColumns builds.
QStringList emptyRow(int attributeCount)
{
    QStringList row;
    const int size = FirstAttribute + kAttributeColumns * qMax(1, attributeCount);
    row.reserve(size);
    for (int i = 0; i < size; ++i)
        row << QString();
    return row;
}

// WooCommerce splits a list of values at commas; a comma inside a value is escaped.
QString attributeValue(const QString &value)
{
    // For example, "Red,Blue" becomes "Red\,Blue", so it stays one value.
    return QString(value).replace(QLatin1Char(','), QStringLiteral("\\,"));
}

void setAttribute(QStringList &row, int index, const QString &name, const QString &values, bool visible)
{
    // Attribute i starts at 18 + 4*i; index 1, for example, fills cells 22 to 25.
    const int at = FirstAttribute + kAttributeColumns * index;
    row[at] = name;
    row[at + 1] = values;
    // Only the parent row marks attributes visible; global is always written as "0".
    row[at + 2] = visible ? QStringLiteral("1") : QString();
    row[at + 3] = QStringLiteral("0");
}

void setStock(QStringList &row, const QString &price, qint64 quantity)
{
    // Every row this fills is unpublished; InStock is "1" only for a positive quantity, so zero or
    // negative stock reads as out of stock.
    row[Published] = QStringLiteral("0");
    row[TaxStatus] = QStringLiteral("taxable");
    row[InStock] = quantity > 0 ? QStringLiteral("1") : QStringLiteral("0");
    row[Stock] = QString::number(quantity);
    row[RegularPrice] = price;
}

QStringList productRow(const ProductItem &item, const QString &sku, int attributeCount,
                       const ProductFileSettings &settings)
{
    QStringList row = emptyRow(attributeCount);
    row[Type] = item.hasVariants() ? QStringLiteral("variable") : QStringLiteral("simple");
    row[Sku] = sku;
    row[Name] = item.title;
    row[IsFeatured] = QStringLiteral("0");
    row[Visibility] = QStringLiteral("visible");
    row[Description] = item.descriptionHtml;
    // Categories are joined with " > ", WooCommerce's separator for levels of a category path.
    row[Categories] = item.categoryPath.join(QStringLiteral(" > "));
    QStringList images;
    // Pictures whose address is empty are left out of the comma-separated image list.
    for (const QString &file : item.pictureFiles) {
        const QString address = PictureAddress(settings.imageBaseUrl, file);
        if (!address.isEmpty())
            images << address;
    }
    row[Images] = images.join(QStringLiteral(", "));
    setStock(row, item.price, item.quantity);
    if (item.hasVariants()) {
        // A variable product's own price and stock are its variations'.
        row[RegularPrice].clear();
        row[Stock].clear();
        // values.at(i) requires propertyValues() to return at least one list per property name.
        const QList<QStringList> values = item.propertyValues();
        for (int i = 0; i < item.propertyNames.size(); ++i) {
            QStringList escaped;
            for (const QString &value : values.at(i))
                escaped << attributeValue(value);
            // The parent lists every value of a property, joined with ", ", which is why commas
            // inside values were escaped.
            setAttribute(row, i, item.propertyNames.at(i), escaped.join(QStringLiteral(", ")), true);
        }
    }
    return row;
}

QStringList variationRow(const ProductItem &item, const ProductVariant &variant, const QString &parentSku,
                         int attributeCount, const ProductFileSettings &settings)
{
    QStringList row = emptyRow(attributeCount);
    row[Type] = QStringLiteral("variation");
    // A variant whose outer id equals the parent SKU gets an empty SKU, so the variation never
    // repeats the parent's.
    row[Sku] = variant.outerId == parentSku ? QString() : variant.outerId;
    // For example, title "Dress" with values Red and L gives "Dress - Red, L".
    row[Name] = item.title + QStringLiteral(" - ") + variant.values.join(QStringLiteral(", "));
    row[Visibility] = QStringLiteral("visible");
    row[Images] = PictureAddress(settings.imageBaseUrl, variant.pictureFile);
    row[Parent] = parentSku;
    setStock(row, variant.price, variant.quantity);
    // Stops at the shorter of names and values, so a variant missing a value leaves that
    // attribute's cells empty.
    for (int i = 0; i < item.propertyNames.size() && i < variant.values.size(); ++i)
        setAttribute(row, i, item.propertyNames.at(i), attributeValue(variant.values.at(i)), false);
    return row;
}

} // namespace

QStringList WooCommerceColumns(int attributeCount)
{
    QStringList columns = QString::fromUtf8(
                              "ID,Type,SKU,Name,Published,Is featured?,Visibility in catalog,Short description,"
                              "Description,Tax status,In stock?,Stock,Regular price,Sale price,Categories,Tags,Images,"
                              "Parent")
                              .split(QLatin1Char(','));
    for (int n = 1; n <= qMax(1, attributeCount); ++n) {
        const QString prefix = QStringLiteral("Attribute %1 ").arg(n);
        columns << prefix + QStringLiteral("name") << prefix + QStringLiteral("value(s)")
                << prefix + QStringLiteral("visible") << prefix + QStringLiteral("global");
    }
    return columns;
}

QList<QStringList> WooCommerceRows(const ProductItem &item, const QString &parentSku, int attributeCount,
                                   const ProductFileSettings &settings)
{
    QList<QStringList> rows{productRow(item, parentSku, attributeCount, settings)};
    for (const ProductVariant &variant : item.variants)
        rows << variationRow(item, variant, parentSku, attributeCount, settings);
    return rows;
}
