#pragma once

#include "variant_model.h"

#include <QList>
#include <QString>
#include <QStringList>

class PropertyNames;

// Variants that a file from abroad describes by names only (Shopify's options, WooCommerce's
// attributes), written into Taobao's list columns so that the variant model reads them like any
// other item. A SKU's picture becomes the picture of its value of the first property (新图片,
// 4.x kind). A property whose name Taobao knows gets its id (颜色分类 1627207); any other gets a
// negative id of its own and keeps its name in ListingTexts::propertyNames. Every value gets a
// negative id and its name as an alias (销售属性别名). A ';' inside a name or an outer id would
// end the entry early, so it is written as the full-width '；'.

struct NamedSku
{
    QStringList values; // one per property
    QString price;      // decimal text
    QString quantity;   // whole number text
    QString outerId;
    QString picture;    // its picture's stored name, given to its value of the first property
};

ListingTexts NamedVariantTexts(const QStringList &propertyNames, const QList<NamedSku> &skus,
                               const PropertyNames &names);
