#pragma once

#include <QString>

class TDm;

// Stores carry a schema version; opening a store brings an older one up to date, one numbered
// step after another, all in one transaction. Version 1 is the first schema. Version 2: the
// description columns name their file inside the description store instead of holding a full
// path (of this home or another machine's). Version 3: BaseData, BabyData and BabyNewData
// have 附加字段, which keeps the fields of columns the layouts lack.
constexpr int CurrentSchemaVersion = 3;

// The store's schema version (0 when it never had one).
int SchemaVersion(TDm &dm);

// Runs the steps the store lacks and records the new version. False with the reason when a
// step fails; the store is then left as it was.
bool UpgradeSchema(TDm &dm, QString &error);
