#include "schema_upgrade.h"

#include "data_module.h"
#include "item_tables.h"

#include "base/description_reference.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <utility>
#include <vector>

namespace {

// SQLite keeps the version in its file header; other engines in a one-row table.
const QString kVersionTable = QStringLiteral("SchemaVersion");

bool isSqlite(TDm &dm)
{
    return dm.Adc().driverName() == QLatin1String("QSQLITE");
}

bool hasVersionTable(TDm &dm)
{
    return dm.Adc().tables(QSql::Tables).contains(kVersionTable, Qt::CaseInsensitive);
}

// Writes the version on either engine. Elsewhere the table is emptied before the insert, so
// afterwards it holds exactly one row, whatever it held before.
void recordVersion(TDm &dm, int version)
{
    if (isSqlite(dm)) {
        dm.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)); // a pragma takes no bound value
        return;
    }
    if (!hasVersionTable(dm))
        dm.exec(QStringLiteral("CREATE TABLE SchemaVersion(version INTEGER)"));
    dm.exec(QStringLiteral("DELETE FROM SchemaVersion"));
    dm.exec(QStringLiteral("INSERT INTO SchemaVersion(version) VALUES(?)"), {version});
}

// Description columns that held full paths become the file's name. Values that name no
// .htm file by a path (bare names, HTML typed into the column) stay as they are.
void descriptionPathsToNames(TDm &dm)
{
    const QList<std::pair<QString, QString>> columns = {
        {QStringLiteral("BaseData"), QStringLiteral("商品描述")},
        {QStringLiteral("BabyData"), QStringLiteral("宝贝描述")},
        {QStringLiteral("BabyNewData"), QStringLiteral("宝贝描述")},
        {QStringLiteral("PPData"), QStringLiteral("商品详情")},
    };
    for (const auto &[table, column] : columns) {
        const QString key = ItemTable(table).key;
        // A table whose layout lacks the description column is skipped, so this step also passes
        // catalogs that never had such a column.
        if (dm.Adc().record(table).indexOf(column) < 0)
            continue;
        // The ids and new names are gathered first, and the reading query is destroyed at the end
        // of this block. The updates below therefore never run while its forward-only result is
        // still being read.
        std::vector<std::pair<QVariant, QString>> renames;
        {
            QSqlQuery rows(dm.Adc());
            rows.setForwardOnly(true);
            // LIKE only narrows the rows to values mentioning .htm anywhere; IsDescriptionFilePath
            // makes the real decision for each value.
            rows.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 LIKE ?").arg(key, column, table));
            rows.addBindValue(QStringLiteral("%.htm%"));
            if (!rows.exec())
                throw StoreError(rows.lastError().text());
            while (rows.next()) {
                const QString value = rows.value(1).toString();
                if (IsDescriptionFilePath(value))
                    renames.emplace_back(rows.value(0), DescriptionReferenceOf(value));
            }
        }
        const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, key);
        for (const auto &[id, name] : renames)
            dm.exec(update, {name, id});
    }
}

void addExtraFieldsColumn(TDm &dm)
{
    const QString column = QStringLiteral("附加字段");
    // Checking for the column first makes the step harmless on a table that already has it.
    for (const QString &table : {QStringLiteral("BaseData"), QStringLiteral("BabyData"), QStringLiteral("BabyNewData")})
        if (dm.Adc().record(table).indexOf(column) < 0)
            dm.exec(AddItemColumnSql(ItemTable(table), column));
}

void runStep(TDm &dm, int version)
{
    // Only steps 2 and 3 change anything. Any other number, step 1 among them, does nothing.
    switch (version) {
    case 2:
        descriptionPathsToNames(dm);
        break;
    case 3:
        addExtraFieldsColumn(dm);
        break;
    default:
        break;
    }
}

} // namespace

int SchemaVersion(TDm &dm)
{
    if (isSqlite(dm))
        return dm.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    // Outside SQLite, a catalog without the version table counts as version 0. max() still yields
    // one value if the table ever held several rows.
    if (!hasVersionTable(dm))
        return 0;
    return dm.scalar(QStringLiteral("SELECT max(version) FROM SchemaVersion")).toInt();
}

bool UpgradeSchema(TDm &dm, QString &error)
{
    int version = 0;
    try {
        version = SchemaVersion(dm);
    } catch (const StoreError &e) {
        error = e.message();
        return false;
    }
    if (version >= CurrentSchemaVersion)
        return true;
    if (!dm.beginWork(&error)) {
        dm.rollbackWork();
        return false;
    }
    try {
        // Version 1 is the first schema and needs no step. A never-migrated catalog (0) starts at
        // step 2, and one at version 2 runs only step 3.
        for (int step = qMax(version, 1) + 1; step <= CurrentSchemaVersion; ++step)
            runStep(dm, step);
        recordVersion(dm, CurrentSchemaVersion);
        dm.AdqExec().finish();
    } catch (const StoreError &e) {
        dm.rollbackWork();
        error = e.message();
        return false;
    }
    // The result is that of the commit, which fills error when it fails.
    return dm.commitWork(&error);
}
