#pragma once

#include "check_lists.h"
#include "check_problem.h"
#include "check_target.h"
#include "item_rules.h"

#include "base/outcome.h"

#include <QVector>

class MediaStore;
class ProgressSink;
class CatalogConnection;

// What to check: the items of categories (0: every category), or only their ticked ones, for
// the layout they are about to be exported in.
struct CheckRequest
{
    CheckTarget target = CheckTarget::Taobao5;
    QVector<qint64> cIDs;
    bool tickedOnly = false;
    ProductFileCheck productFile; // for Shopify and WooCommerce
};

// Reads the items from the store (the rows the export would write) and runs the target's rules.
// Errors first in the report.
Outcome<CheckReport> CheckCategories(CatalogConnection &dm, const MediaStore &media, const CheckLists &lists,
                                     const CheckRequest &request, ProgressSink *progress = nullptr);
