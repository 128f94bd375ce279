#pragma once

#include "product_item.h"

#include "store/product_file_rows.h"

#include <functional>

// The variants of an item for a product file: its SKUs with their values named, prices,
// quantities, outer ids and the pictures of their values. exportPicture turns a picture's
// stored name into the name of its exported file (and exports it).
void AddProductVariants(ProductItem &item, const ProductStoreRow &row,
                        const std::function<QString(const QString &)> &exportPicture);
