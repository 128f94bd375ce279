#pragma once

#include "single_import.h"

// Imports a product file from abroad (layout FormatShopify or FormatWooCommerce) into
// Taobao 4.x rows, which then become generic rows like any imported Taobao file: the variants
// as named properties, the body as a stored description, the pictures by the last part of their
// addresses (copied from options.pictureDir when importPictures), unknown columns as extra
// fields. The whole file is read and checked first: a file with a fault stores nothing, and the
// message names the file and the row.
Outcome<> ImportAbroadFile(CatalogConnection &dm, const Home &home, SingleImportOptions &options, FormatCode layout,
                           ProgressSink *progress, qint64 &targetId);
