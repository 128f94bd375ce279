#pragma once

#include "product_file_settings.h"
#include "product_item.h"

#include <QList>
#include <QStringList>

// The rows of Shopify's product CSV: one per variant under the item's handle (the first carrying
// the product's fields), then one per further picture.

QStringList ShopifyColumns();

// The item's rows, each as long as ShopifyColumns(). The item has at most three properties.
QList<QStringList> ShopifyRows(const ProductItem &item, const QString &handle, const ProductFileSettings &settings);
