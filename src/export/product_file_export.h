#pragma once

#include "category_export.h"

#include <QString>

class ProgressSink;
class CatalogConnection;

// Writing a category as a product file of a marketplace abroad (Shopify or WooCommerce): rows
// made from the generic table and the SKU columns of the Taobao rows, pictures exported as .jpg
// into the picture folder. Reads the catalog only; the file appears whole or not at all.
WriteStatus WriteProductFile(CatalogConnection &dm, const CategoryFileJob &job, ProgressSink *progress, QString &error,
                             ExportShortfall *shortfall = nullptr);

// The picture file a row's picture name is exported as: name.jpg (a picture stored with an
// extension of its own keeps its stem).
QString ExportedPictureName(const QString &rowValue);
