#pragma once

#include "base/outcome.h"

#include <QString>

class CatalogConnection;

// The catalog's schema version and the numbered steps that bring an older catalog up to date.
// They run on every opening, after the missing tables were created, on both engines; each step
// runs once, in its own unit of work, and the version is stored with it. 1: lookup indexes.
// 2: the description columns name their file inside the description store instead of holding
// a full path (of this home or another machine's). 3: BaseData, BabyData and BabyNewData get
// 附加字段, which keeps the fields of columns the layouts lack. 4: a server catalog's media tables.
// 5: the journal of batch edits (edit_journal_store.h). 6: the item search index (item_search.h), as
// far as the engine allows.

// The version a catalog has after MigrateSchema.
int LatestSchemaVersion();
// The version stored in the open catalog: 0 for a catalog that has never been migrated.
int SchemaVersion(CatalogConnection &dm);
// Runs the steps above the stored version. Failed with the failing step's message when one fails;
// the steps before it stay done.
Outcome<> MigrateSchema(CatalogConnection &dm);
