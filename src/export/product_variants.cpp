#include "product_variants.h"

// Without a parser for the SKU columns every item is written as one product without variants.
void AddProductVariants(ProductItem &, const ProductStoreRow &, const std::function<QString(const QString &)> &) {}
