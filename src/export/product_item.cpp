/*
 * Derives what Shopify-style product files need from a ProductItem: each property's value list
 * gathered from the variants, a fold of any properties past the third into the third, and picture
 * addresses under an upload base. Each function works on the item or its arguments alone, with no
 * shared state.
 */
#include "product_item.h"

#include <QUrl>

QList<QStringList> ProductItem::propertyValues() const
{
    // There is one list per property name; a variant with fewer values leaves the later lists
    // untouched, and any values beyond the property count are ignored.
    QList<QStringList> values(propertyNames.size());
    for (const ProductVariant &variant : variants)
        for (int i = 0; i < values.size() && i < variant.values.size(); ++i)
            if (!values[i].contains(variant.values[i]))
                values[i] << variant.values[i];
    return values;
}

bool FoldToThreeProperties(ProductItem &item)
{
    constexpr int kMost = 3;
    if (item.propertyNames.size() <= kMost)
        return false;
    const QString joiner = QStringLiteral(" / ");
    // Example: names A, B, C, D become A, B, "C / D"; each variant with more than three values
    // folds the same way, so values stay aligned with names.
    item.propertyNames[kMost - 1] = item.propertyNames.mid(kMost - 1).join(joiner);
    item.propertyNames = item.propertyNames.mid(0, kMost);
    for (ProductVariant &variant : item.variants) {
        if (variant.values.size() > kMost) {
            variant.values[kMost - 1] = variant.values.mid(kMost - 1).join(joiner);
            variant.values = variant.values.mid(0, kMost);
        }
    }
    return true;
}

QString PictureAddress(const QString &base, const QString &fileName)
{
    const QString trimmed = base.trimmed();
    if (trimmed.isEmpty() || fileName.isEmpty())
        return QString();
    const QString separator = trimmed.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    // The file name is percent-encoded whole: base "pics" and "a b.jpg" give "pics/a%20b.jpg".
    return trimmed + separator + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}
