#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An item as the product files of marketplaces abroad (Shopify, WooCommerce) describe it: the
// product's own fields, its pictures as exported file names, and its variants by named
// properties (no marketplace ids).

struct ProductVariant
{
    QStringList values;  // one per property, in the order of the item's properties
    QString price;       // decimal text
    qint64 quantity = 0;
    QString outerId;     // the SKU's own outer id, empty when it has none
    QString pictureFile; // the exported file of its value's picture, empty when none
};

struct ProductItem
{
    qint64 bID = 0;
    QString title;
    QString descriptionHtml;
    QString price;
    qint64 quantity = 0;
    QString outerId;          // 商家编码
    QStringList categoryPath; // from the root down
    QStringList pictureFiles; // main picture first
    QStringList propertyNames;
    QList<ProductVariant> variants; // empty for an item without variants
    QString extraFields;      // 附加字段: the columns a file from abroad had that the system has no place for

    bool hasVariants() const { return !variants.isEmpty(); }
    // Each property's values in the order they first appear among the variants.
    QList<QStringList> propertyValues() const;
};

// Shopify takes three options: the properties from the third on become one, named and valued
// by their names joined with " / ". True when the item had more than three.
bool FoldToThreeProperties(ProductItem &item);

// base + "/" (unless base ends with one) + the file name, percent-encoded; empty without a base
// or a file.
QString PictureAddress(const QString &base, const QString &fileName);
