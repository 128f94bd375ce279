#pragma once

#include "cli_commands.h"

#include "base/shop_options.h"

#include <QVector>

#include "export/product_file_settings.h"

class Home;
class CatalogConnection;

// The check an export runs first: says on stderr how many problems the items have for the
// layout and goes on whatever it found (the export is the user's call; `check` lists them).
// Layouts without checks say nothing.
// productFile: the Shopify and WooCommerce settings the export writes with.
void CheckBeforeExport(const CliContext &context, CatalogConnection &dm, const Home &home, FormatCode formatCode,
                       const QVector<qint64> &cIDs, bool tickedOnly, const ProductFileSettings &productFile = {});
