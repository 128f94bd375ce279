#pragma once

#include "product_item.h"

#include "store/product_file_rows.h"

#include <functional>

// The variants of an item for a product file, read by the variant model from the item's Taobao
// columns: the sales properties by name, each SKU with its values named (alias, custom name, else
// the vid), price, quantity, outer id and the picture of its value. exportPicture turns a
// picture's stored name into the name of its exported file (and exports it). An item without
// SKUs (or whose SKUs do not parse) keeps no variants.
void AddProductVariants(ProductItem &item, const ProductStoreRow &row,
                        const std::function<QString(const QString &)> &exportPicture);
