#pragma once

#include "product_file_settings.h"
#include "product_item.h"

#include <QList>
#include <QStringList>

// The rows of WooCommerce's product CSV importer: a simple product for an item without variants,
// else a variable parent followed by one variation per variant.

// The columns for a file whose items have at most attributeCount properties (at least one
// attribute's four columns are always there).
QStringList WooCommerceColumns(int attributeCount);

// The item's rows, each as long as WooCommerceColumns(attributeCount). parentSku is the SKU the
// item's row carries and its variations name as their Parent.
QList<QStringList> WooCommerceRows(const ProductItem &item, const QString &parentSku, int attributeCount,
                                   const ProductFileSettings &settings);
