#include "schema_migrations.h"

#include "catalog_connection.h"
#include "store_attempt.h"
#include "unit_of_work.h"
#include "edit_journal_store.h"
#include "item_search.h"
#include "item_tables.h"
#include "server_media_store.h"

#include "base/description_reference.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <utility>
#include <vector>

namespace {

struct Migration
{
    int version;
    std::function<void(CatalogConnection &)> apply;
};

// The grids select a category's rows and the linked statements find an item by bID:
// without indexes both scan whole tables. Tables that lack a column get no index for it.
void createLookupIndexes(CatalogConnection &dm)
{
    const QList<QPair<QString, QString>> lookups = {
        {QStringLiteral("BaseData"), QStringLiteral("cID")},    {QStringLiteral("BabyData"), QStringLiteral("cID")},
        {QStringLiteral("BabyData"), QStringLiteral("bID")},    {QStringLiteral("BabyNewData"), QStringLiteral("cID")},
        {QStringLiteral("PPData"), QStringLiteral("cID")},      {QStringLiteral("PPData"), QStringLiteral("bID")},
        {QStringLiteral("YAData"), QStringLiteral("cID")},      {QStringLiteral("YAData"), QStringLiteral("bID")},
        {QStringLiteral("Category"), QStringLiteral("pID")},
    };
    for (const auto &[table, column] : lookups) {
        if (dm.tableRecord(table).indexOf(column) < 0)
            continue;
        dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_%2 ON %1(%2)").arg(table, column));
    }
}

// Description columns that held full paths become the file's name. Values that name no
// .htm file by a path (bare names, HTML typed into the column) stay as they are.
void descriptionPathsToNames(CatalogConnection &dm)
{
    const QList<std::pair<QString, QString>> columns = {
        {QStringLiteral("BaseData"), QStringLiteral("商品描述")},
        {QStringLiteral("BabyData"), QStringLiteral("宝贝描述")},
        {QStringLiteral("BabyNewData"), QStringLiteral("宝贝描述")},
        {QStringLiteral("PPData"), QStringLiteral("商品详情")},
    };
    for (const auto &[table, column] : columns) {
        const QString key = ItemTable(table).key;
        if (dm.tableRecord(table).indexOf(column) < 0)
            continue;
        std::vector<std::pair<QVariant, QString>> renames;
        {
            QSqlQuery rows(dm.database());
            rows.setForwardOnly(true);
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

void addExtraFieldsColumn(CatalogConnection &dm)
{
    const QString column = QStringLiteral("附加字段");
    for (const QString &table : {QStringLiteral("BaseData"), QStringLiteral("BabyData"), QStringLiteral("BabyNewData")})
        if (dm.tableRecord(table).indexOf(column) < 0)
            dm.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                        .arg(table, column, dm.dialect().columnType(*ItemTable(table).column(column))));
}

// The steps in order. A new step goes at the end with the next number; a step never changes
// once released, since catalogs out there have run it.
const QList<Migration> &migrations()
{
    static const QList<Migration> list = {
        {1, createLookupIndexes},
        {2, descriptionPathsToNames},
        {3, addExtraFieldsColumn},
        {4, CreateServerMediaTables},
        {5, CreateEditJournalTables},
        {6, CreateItemSearchIndex},
    };
    return list;
}

void ensureVersionTable(CatalogConnection &dm)
{
    const Outcome<QVector<bool>> present = FindTables(dm, {QStringLiteral("SchemaVersion")});
    if (!present.isDone())
        throw StoreError(present.error());
    if (!present.value().value(0)) {
        dm.exec(QStringLiteral("CREATE TABLE SchemaVersion(version INTEGER NOT NULL)"));
        dm.exec(QStringLiteral("INSERT INTO SchemaVersion(version) VALUES(0)"));
    }
}

} // namespace

int LatestSchemaVersion()
{
    return migrations().isEmpty() ? 0 : migrations().constLast().version;
}

int SchemaVersion(CatalogConnection &dm)
{
    try {
        return dm.scalar(QStringLiteral("SELECT max(version) FROM SchemaVersion")).toInt();
    } catch (const StoreError &) {
        return 0;
    }
}

Outcome<> MigrateSchema(CatalogConnection &dm)
{
    // Two clients opening a new server catalog at once make the table once.
    const Outcome<> made = RunStoreWork(dm, [&] {
        dm.lockStep(CatalogConnection::SchemaStep, 0);
        ensureVersionTable(dm);
        return Outcome<>::done();
    });
    if (!made.isDone())
        return made;
    for (const Migration &step : migrations()) {
        UnitOfWork unit(dm);
        if (const Outcome<> began = unit.began(); !began.isDone())
            return began;
        bool due = false;
        const Outcome<> applied = AttemptStore([&] {
            // Read under the unit of work: two clients opening an old catalog at once run each step once.
            dm.lockStep(CatalogConnection::SchemaStep, 0);
            due = SchemaVersion(dm) < step.version;
            if (!due)
                return;
            step.apply(dm);
            dm.exec(QStringLiteral("UPDATE SchemaVersion SET version = ?"), {step.version});
            dm.statement().finish();
        });
        if (applied.isFailed())
            return Outcome<>::failed(QCoreApplication::translate("Store", "第 %1 步：").arg(step.version)
                                     + applied.error());
        if (due) {
            if (const Outcome<> committed = unit.commit(); !committed.isDone())
                return committed;
        }
    }
    return Outcome<>::done();
}
