/*
 * Checks the catalog store layer through its public functions: table creation and migrations,
 * category and item statements, id-list parsing, connection strings, units of work, catalog
 * copying and media sizes. Nearly every test makes a fresh TempHome and brings up a
 * CatalogConnection through TestEngine::bringUp, so one test body runs against a catalog file or,
 * on the _pg run, a server database. Tests that depend on a file's bytes or journal call
 * SKIP_ON_SERVER, and tests that need a server's answers skip unless TestEngine::serverRun()
 * holds. The _data functions fill QTest rows that the matching test reads with QFETCH, one run per
 * row. No state is shared between tests beyond the process environment, such as ROWSHIFT_TEST_DB.
 */
#include "store/category_store.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/item_tables.h"
#include "store/connection_string.h"
#include "store/schema_migrations.h"
#include "store/catalog_copy.h"
#include "store/server_media_store.h"
#include "store/store_attempt.h"
#include "store/unit_of_work.h"
#include "base/picture_source.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <unistd.h>

class TestStore : public QObject
{
    Q_OBJECT

private:
    // QSql::Tables lists ordinary tables only, so the count checked against it includes
    // sqlite_sequence and the search index's shadow tables but no views.
    static QStringList tableNames(CatalogConnection &dm) { return dm.database().tables(QSql::Tables); }
    static QString serverSource(const QString &change);
    // Returns the first column of the first row as a number, so it reads single values such as a
    // tick or a key as well as count(*) results.
    static qint64 count(CatalogConnection &dm, const QString &sql) { return dm.scalar(sql).toLongLong(); }

private slots:
    // Skips every test in the class at once when no test engine is available.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void freshStoreHasNineTablesAndSixTypes();
    void catalogCopyIsWholeOrAbsent();
    void mediaEntriesKnowTheirSize();
    void secondConnectionSharesCatalogAndKeys();
    void catalogFileIsReadBesideAWriterAndClosesWhole();
    void unitOfWorkKeepsOnlyWhatItCommitted();
    void connectionStrings_data();
    void connectionStrings();
    void connectionStringMistakes_data();
    void connectionStringMistakes();
    void libpqValuesAreQuoted();
    void serverFailuresAreNamed_data();
    void serverFailuresAreNamed();
    void foreignTableIsRefused();
    void existingTablesAreKeptAndMissingOnesAdded();
    void damagedFileGivesOpeningMessage();
    void unwritableFolderGivesCreationMessage();
    void itemTableColumnsFollowTheLayouts();
    void olderStoreGetsTheNewColumns();
    void formatMappings_data();
    void formatMappings();
    void categoryStatements();
    void descendantsListChildrenFirst();
    void treeLevelsShowOnlyVisibleCategories();
    void tickAndDeleteReachLinkedTables();
    void typedIdLists_data();
    void typedIdLists();
    void emptyIdListMatchesNoRow();
    void stagingLists();
    void errorTextsCarryTitleDetailAndContact();
};

void TestStore::freshStoreHasNineTablesAndSixTypes()
{
    TempHome home;
    CatalogConnection dm;
    QString error;
    // bringUp makes a file or a server catalog depending on the run, so the same checks cover both
    // engines.
    QVERIFY2(TestEngine::bringUp(dm, home.home(), error), qPrintable(error));
    QCOMPARE(SchemaVersion(dm), LatestSchemaVersion());
    const QStringList expected = ExpectedTables();
    QCOMPARE(expected.size(), 9);
    const Outcome<QVector<bool>> present = FindTables(dm, expected);
    QVERIFY_DONE(present);
    // One flag per expected table, in the order of ExpectedTables; all nine must be present.
    QCOMPARE(present.value(), QVector<bool>(9, true));
    // A fresh store is seeded with six format types, and type 5 names the ESData table.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from DataType")), 6);
    QCOMPARE(dm.scalar(QStringLiteral("select tTableName from DataType where tID=5")).toString(),
             QStringLiteral("ESData"));
    // the bit column defaults to false and counters are assigned by the database
    dm.exec(QStringLiteral("insert into BaseData(商品名称,cID) values('x',1)"));
    // Through count this reads the new row's 选择 value, which must be 0 because the insert gave
    // none.
    QCOMPARE(count(dm, QStringLiteral("select 选择 from BaseData")), 0);
    // The first row of a fresh table gets key 1, assigned by the database.
    QCOMPARE(count(dm, QStringLiteral("select bID from BaseData")), 1);
}

void TestStore::existingTablesAreKeptAndMissingOnesAdded()
{
    // The test writes tables into the file before the store opens it, which only a catalog file
    // allows.
    SKIP_ON_SERVER("a catalog file");
    TempHome home;
    const QString path = home.home().databasePath();
    {
        CatalogConnection dm;
        QString error;
        QVERIFY_DONE(CreateDatabase(path));
        QVERIFY_DONE(OpenDatabase(dm, path));
        // The category table is made with the column layout the store expects, holding one visible
        // row (-1) that must survive the bring-up.
        dm.exec(QStringLiteral("create table category(cID INTEGER PRIMARY KEY, cName text, cImPath text, pID "
                               "INTEGER, tID INTEGER, isVisible bit)"));
        dm.exec(QStringLiteral("insert into category(cName,pID,tID,isVisible) values('kept',0,1,-1)"));
        // DATATYPE in upper case is the same table as DataType to SQLite, so the store must keep
        // this one-row table instead of creating and seeding its own.
        dm.exec(QStringLiteral("create table DATATYPE(tID INTEGER, tName text, tTableName text)"));
        dm.exec(QStringLiteral("insert into DATATYPE values(9,'own','Own')"));
        // Finishing the open statement lets the connection close at the end of the block, before
        // the second connection opens the file.
        dm.statement().finish();
    }
    CatalogConnection dm;
    QString error;
    QVERIFY_DONE(BringUpStore(dm, path));
    // sqlite_sequence comes with the counters, SchemaVersion and the edit journal's three tables
    // with the migrations, and the search index brings ItemSearchIndex and two FTS5 tables with
    // four shadow tables each
    QCOMPARE(tableNames(dm).size(), 9 + 2 + 3 + 11);
    QCOMPARE(SchemaVersion(dm), LatestSchemaVersion());
    QCOMPARE(dm.scalar(QStringLiteral("select cName from Category")).toString(), QStringLiteral("kept"));
    // One row, the test's own: the existing DataType table is not reseeded with the six types.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from DataType")), 1);
}

void TestStore::damagedFileGivesOpeningMessage()
{
    SKIP_ON_SERVER("a catalog file");
    TempHome home;
    const QString path = home.home().databasePath();
    // 4096 bytes after a non-SQLite header give a file that exists but cannot be opened as a
    // catalog.
    const QByteArray garbage(4096, 'x');
    QVERIFY(TestFiles::write(path, "Standard Jet DB" + garbage));
    CatalogConnection dm;
    QString error;
    // The failure must be reported as an opening failure, not as a failed creation, since a file
    // is already there.
    QVERIFY(!TakeOutcome(BringUpStore(dm, path), error));
    QVERIFY(error.startsWith(QStringLiteral("打开数据库失败，错误信息：\r\n")));
    QVERIFY(!error.contains(QStringLiteral("选择“是”"))); // the reason only: the window offers the choices
    QCOMPARE(TestFiles::read(path), "Standard Jet DB" + garbage); // nothing overwritten
}

void TestStore::unwritableFolderGivesCreationMessage()
{
    SKIP_ON_SERVER("a catalog file");
    // Permission bits do not stop the root user, so the read-only folder would not fail there.
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    TempHome home;
    QDir().mkpath(home.path(QStringLiteral("ro")));
    // Owner read and execute without write: the folder can be listed but no file can be made in
    // it.
    QFile::setPermissions(home.path(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner);
    // CreateDatabase on a path inside that folder must fail and say that creating failed.
    const Outcome<> created = CreateDatabase(home.path(QStringLiteral("ro/Data.db")));
    QVERIFY(created.isFailed());
    QVERIFY(created.error().startsWith(QStringLiteral("创建数据库失败，错误信息：")));
}

void TestStore::itemTableColumnsFollowTheLayouts()
{
    TempHome home;
    CatalogConnection dm;
    QString error;
    QVERIFY2(TestEngine::bringUp(dm, home.home(), error), qPrintable(error));
    // Each item table's expected column count and the name of its tenth column (index 9), which
    // tells the Taobao tables apart from the others.
    const struct { const TableDef *def; int columns; const char *tenth; } cases[] = {
        {&BaseDataTable(), 32, "新旧程度"}, {&BabyDataTable(), 57, "宝贝数量"}, {&BabyNewDataTable(), 51, "宝贝数量"},
        {&PPDataTable(), 46, "新旧程度"},   {&YADataTable(), 45, "新旧程度"},
    };
    for (const auto &c : cases) {
        const QSqlRecord record = dm.tableRecord(c.def->name);
        QCOMPARE(record.count(), c.columns);
        QCOMPARE(record.fieldName(9), QString::fromUtf8(c.tenth));
        // The key is found in the record and compared without case, since an engine may report the
        // name in another case.
        QCOMPARE(record.fieldName(record.indexOf(c.def->key)).toLower(), c.def->key.toLower());
    }
    // Column 41 of PPData and column 40 of YAData both carry 版本, pinning where the version column
    // sits in each layout.
    QCOMPARE(PPDataTable().columns.at(41).name, QStringLiteral("版本"));
    QCOMPARE(YADataTable().columns.at(40).name, QStringLiteral("版本"));
}

// A store of the first schema lacks 附加字段: opening it adds the column, keeps the rows and
// records the version, once.
void TestStore::olderStoreGetsTheNewColumns()
{
    SKIP_ON_SERVER("a catalog file");
    TempHome home;
    const QString path = home.home().databasePath();
    {
        CatalogConnection dm;
        QString error;
        QVERIFY_DONE(BringUpStore(dm, path));
        // A description stored with a full folder path; after the reopen the migration must leave
        // only the file name, {OLD}.htm, as checked below.
        dm.exec(QStringLiteral("insert into BabyData(宝贝名称, 宝贝描述) values('旧', 'E:\\旧家\\desc\\{OLD}.htm')"));
        // Dropping 附加字段 from the three tables and setting the version back to 1 rebuilds a
        // first-schema store from a fresh one.
        for (const char *table : {"BaseData", "BabyData", "BabyNewData"})
            dm.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN 附加字段").arg(QLatin1String(table)));
        dm.exec(QStringLiteral("UPDATE SchemaVersion SET version = 1"));
        // Releases the open statement so the reopen below finds the file free.
        dm.statement().finish();
    }
    CatalogConnection dm;
    QString error;
    // Reopening runs the migrations from version 1 up to the latest.
    QVERIFY_DONE(BringUpStore(dm, path));
    for (const char *table : {"BaseData", "BabyData", "BabyNewData"})
        QVERIFY(dm.database().record(QLatin1String(table)).indexOf(QStringLiteral("附加字段")) >= 0);
    QCOMPARE(dm.scalar(QStringLiteral("select 宝贝描述 from BabyData")).toString(), QStringLiteral("{OLD}.htm"));
    QCOMPARE(SchemaVersion(dm), LatestSchemaVersion());
    dm.statement().finish();
    // The version is already the latest, so this bring-up must succeed without migrating.
    QVERIFY_DONE(BringUpStore(dm, path)); // nothing left to do
}

void TestStore::formatMappings_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::newRow("generic") << 0 << "BaseData" << "bID";
    QTest::newRow("taobao4") << 1 << "BabyData" << "ID";
    QTest::newRow("taobao5 keys by bID") << 2 << "BabyNewData" << "bID";
    QTest::newRow("paipai") << 3 << "PPData" << "pID";
    QTest::newRow("youa") << 4 << "YAData" << "ID";
    // Code 9 must give the same table and key as code 4; the test passes through
    // value_or(FormatYoua) in both cases.
    QTest::newRow("other") << 9 << "YAData" << "ID";
}

void TestStore::formatMappings()
{
    QFETCH(int, code);
    QFETCH(QString, table);
    QFETCH(QString, key);
    // FormatCodeFromNumber gives an optional; value_or(FormatYoua) supplies the format when it
    // holds none.
    QCOMPARE(FormatTableName(FormatCodeFromNumber(code).value_or(FormatYoua)), table);
    QCOMPARE(FormatKeyField(FormatCodeFromNumber(code).value_or(FormatYoua)), key);
}

void TestStore::categoryStatements()
{
    TempHome home;
    CatalogConnection dm;
    QString error;
    QVERIFY2(TestEngine::bringUp(dm, home.home(), error), qPrintable(error));
    // Apostrophes in the name and path check that category statements bind values instead of
    // pasting them into the SQL text.
    const QString quoted = QStringLiteral("店'铺");
    const qint64 a = InsertCategory(dm, quoted, QStringLiteral("/tmp/it's.csv"), 0, 1, true);
    const qint64 b = InsertCategory(dm, QStringLiteral("b"), QStringLiteral("/tmp/it's.csv"), a, 1, false);
    QVERIFY(b > a);
    // Two rows share this path, and the lookup must return the earlier one; a missing path gives
    // -1.
    QCOMPARE(FindCategoryByPath(dm, QStringLiteral("/tmp/it's.csv")), a); // first of two rows with the path
    QCOMPARE(FindCategoryByPath(dm, QStringLiteral("/none")), -1);
    // The update changes name, path and type but must keep the parent, as the ReadCategory check
    // shows.
    UpdateCategory(dm, b, QStringLiteral("b2"), QStringLiteral("/x"), 1);
    CategoryRow row;
    QVERIFY(ReadCategory(dm, b, row));
    QCOMPARE(row.cName, QStringLiteral("b2"));
    QCOMPARE(row.pID, a);
    ShowCategories(dm, {b});
    // Visible is stored as -1, so after ShowCategories the hidden row b reads -1.
    QCOMPARE(count(dm, QStringLiteral("select isVisible from category where cID=%1").arg(b)), -1);
    // A copy is made at the top level (parent 0) with the given type.
    const qint64 copy = InsertCategoryCopy(dm, QStringLiteral("copy"), QString(), 3);
    QVERIFY(ReadCategory(dm, copy, row));
    QCOMPARE(row.pID, 0);
    QCOMPARE(row.tID, 3);
    // Top level now holds a and the copy; b is a's child and does not count here.
    QCOMPARE(VisibleCategoryLevel(dm, 0).size(), 2); // the copy stays in the tree
    QList<CategoryChild> children;
    ChildCategories(dm, children, a);
    QCOMPARE(children.size(), 1);
    QCOMPARE(children.first().cName, QStringLiteral("b2"));
    // An empty second part leaves the name as it is; otherwise the two are joined with " | ".
    QCOMPARE(CategoryDisplayText(quoted, QString()), quoted);
    QCOMPARE(CategoryDisplayText(QStringLiteral("n"), QStringLiteral("p")), QStringLiteral("n | p"));

    dm.exec(QStringLiteral("insert into BaseData(商品名称,cID) values('x',?)"), {b});
    dm.exec(QStringLiteral("insert into PPData(商品名称,cID) values('x',?)"), {b});
    // Deleting a and b also removes the item rows of b in BaseData and PPData; only the copy's
    // category row remains.
    DeleteCategories(dm, {a, b});
    QCOMPARE(count(dm, QStringLiteral("select count(*) from category")), 1);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from BaseData")), 0);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from PPData")), 0);
}

void TestStore::descendantsListChildrenFirst()
{
    TempHome home;
    CatalogConnection dm;
    QString error;
    QVERIFY2(TestEngine::bringUp(dm, home.home(), error), qPrintable(error));
    // Root has two children, c1 visible and c2 hidden, and each child has one child of its own.
    const qint64 root = InsertCategory(dm, QStringLiteral("r"), QString(), 0, 1, true);
    const qint64 c1 = InsertCategory(dm, QStringLiteral("c1"), QString(), root, 1, true);
    const qint64 c2 = InsertCategory(dm, QStringLiteral("c2"), QString(), root, 1, false);
    const qint64 g1 = InsertCategory(dm, QStringLiteral("g1"), QString(), c1, 1, true);
    const qint64 g2 = InsertCategory(dm, QStringLiteral("g2"), QString(), c2, 1, true);
    // Descendants come level by level, children before grandchildren, hidden ones included, and
    // the root itself is left out.
    QCOMPARE(ChildCategoryIds(dm, root), IdList({c1, c2, g1, g2}));
    // CategoryAndDescendants includes the start, so a leaf gives just itself.
    QCOMPARE(CategoryAndDescendants(dm, g1), IdList{g1});
    QCOMPARE(ChildCategoryIds(dm, g1), IdList());
    // a damaged tree whose parents form a loop still ends
    dm.exec(QStringLiteral("update category set pID=? where cID=?"), {g1, root});
    QCOMPARE(CategoryAndDescendants(dm, root).size(), 5);
}

void TestStore::treeLevelsShowOnlyVisibleCategories()
{
    TempHome home;
    CatalogConnection dm;
    QString error;
    QVERIFY2(TestEngine::bringUp(dm, home.home(), error), qPrintable(error));
    // An empty catalog gives an empty top level.
    QVERIFY(VisibleCategoryLevel(dm, 0).isEmpty());
    const qint64 hidden = InsertCategory(dm, QStringLiteral("hidden"), QString(), 0, 1, false);
    const qint64 below = InsertCategory(dm, QStringLiteral("below"), QString(), hidden, 1, true);
    const qint64 shown = InsertCategory(dm, QStringLiteral("shown"), QStringLiteral("p"), 0, 1, true);
    // The hidden top category and the child under it are left out; only shown remains at level 0.
    const QList<CategoryRow> top = VisibleCategoryLevel(dm, 0);
    QCOMPARE(top.size(), 1);
    QCOMPARE(top.first().cID, shown);
    const QList<TObjCat> combo = VisibleCategoriesForCombo(dm, false);
    // The combo list, unlike the tree level, includes below although its parent is hidden; below
    // was inserted first and comes first.
    QCOMPARE(combo.size(), 2); // the combo lists the visible category below a hidden one
    QCOMPARE(combo.first().cID, below);
    // With true the list has only one entry.
    QCOMPARE(VisibleCategoriesForCombo(dm, true).size(), 1);
}

void TestStore::tickAndDeleteReachLinkedTables()
{
    TempHome home;
    CatalogConnection dm;
    QString error;
    QVERIFY2(TestEngine::bringUp(dm, home.home(), error), qPrintable(error));
    // Each linked table gets rows for bID 1 and 2, both in category 7 and unticked.
    for (const QString &table : LinkedTables())
        for (int bid : {1, 2})
            dm.exec(QStringLiteral("insert into %1(bID,cID,选择) values(?,7,0)").arg(table), {bid});
    // The tick is set in BabyData, the Taobao 4 table, before its link is spread to the other
    // tables.
    dm.exec(QStringLiteral("update BabyData set 选择=-1 where bID=1"));
    // Ticking link 1 from the Taobao 4 format sets 选择=-1 on bID 1 in the linked tables.
    QVERIFY_DONE(SetTickByLink(dm, FormatTaobao4, {1}, TickMode::Tick));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from PPData where 选择=-1 and bID=1")), 1);
    // Only one YAData row is ticked: bID 2 was not in the list.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from YAData where 选择=-1")), 1);
    QVERIFY_DONE(SetTickByLink(dm, FormatGeneric, {1, 2}, TickMode::Reverse)); // reverse flips each row
    // PPData bID 2 goes 0 → -1 and bID 1 goes -1 → 0, each row flipped from its own value.
    QCOMPARE(count(dm, QStringLiteral("select 选择 from PPData where bID=2")), -1);
    QCOMPARE(count(dm, QStringLiteral("select 选择 from PPData where bID=1")), 0);
    // BaseData is the generic format's own table, so the reverse from that format leaves its rows
    // alone.
    QCOMPARE(count(dm, QStringLiteral("select 选择 from BaseData where bID=2")), 0); // the changed table is left
    // Unticking category 7 clears ticks in every linked table, BabyData included.
    QVERIFY_DONE(UntickCategory(dm, 7));
    QCOMPARE(count(dm, QStringLiteral("select count(*) from BabyData where 选择<>0")), 0);
    QVERIFY_DONE(DeleteByLink(dm, FormatTaobao4, {2}));
    // Deleting link 2 from the Taobao 4 format removes bID 2 from BaseData, leaving one row.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from BaseData")), 1);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from BabyData")), 2); // its own table is the grid's job
    QVERIFY(NativeRowsExist(dm, FormatTaobao5, 7)); // 5.x asks BabyData
    // Category 8 has no rows, so the Paipai format finds none.
    QVERIFY(!NativeRowsExist(dm, FormatPaipai, 8));
}

void TestStore::typedIdLists_data()
{
    QTest::addColumn<QString>("typed");
    // An empty list in a row means ParseIdList must refuse the text.
    QTest::addColumn<IdList>("ids");     // empty: the text is refused
    QTest::addColumn<QString>("refused"); // the part the refusal names

    QTest::newRow("plain") << QStringLiteral("3,5,8") << IdList{3, 5, 8} << QString();
    // Blanks around numbers and empty parts between commas are skipped.
    QTest::newRow("blanks and empty parts") << QStringLiteral(" 3 ,,5, ") << IdList{3, 5} << QString();
    QTest::newRow("negative") << QStringLiteral("-2") << IdList{-2} << QString();
    QTest::newRow("statement") << QStringLiteral("1) or (1=1") << IdList() << QStringLiteral("1) or (1=1");
    QTest::newRow("word") << QStringLiteral("3,abc") << IdList() << QStringLiteral("abc");
    // 9223372036854775808 is one more than the largest qint64, so it must be refused, not wrapped.
    QTest::newRow("too large") << QStringLiteral("9223372036854775808") << IdList()
                               << QStringLiteral("9223372036854775808");
    // Only blanks and commas leave no id, which is refused; the empty refused column matches any
    // error text.
    QTest::newRow("nothing") << QStringLiteral(" , ") << IdList() << QString();
}

void TestStore::typedIdLists()
{
    QFETCH(QString, typed);
    QFETCH(IdList, ids);
    QFETCH(QString, refused);

    const Outcome<IdList> parsed = ParseIdList(typed);
    // A parse succeeds exactly when the row expects ids, and a refused parse's value must compare
    // equal to an empty list.
    QCOMPARE(parsed.isDone(), !ids.isEmpty());
    QCOMPARE(parsed.value(), ids);
    if (!ids.isEmpty())
        QCOMPARE(ParseIdList(IdListText(ids)).value(), ids);
    else
        QVERIFY2(!parsed.error().isEmpty() && parsed.error().contains(refused), qPrintable(parsed.error()));
}

void TestStore::emptyIdListMatchesNoRow()
{
    TempHome home;
    CatalogConnection dm;
    QString error;
    QVERIFY2(TestEngine::bringUp(dm, home.home(), error), qPrintable(error));
    for (const QString &table : LinkedTables())
        dm.exec(QStringLiteral("insert into %1(bID,cID,选择) values(1,7,0)").arg(table));
    // Each call gets an empty id list and must change no row, rather than match every row.
    QVERIFY_DONE(SetTickByLink(dm, FormatTaobao4, {}, TickMode::Tick));
    QVERIFY_DONE(DeleteByLink(dm, FormatTaobao4, {}));
    DeleteCategories(dm, {});
    // Counting the items of no category gives 0.
    QCOMPARE(CountCategoryItems(dm, {}), qint64(0));
    // The BaseData row keeps 选择=0 and the PPData row survives the delete.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from BaseData where 选择=0")), 1);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from PPData")), 1);
}

void TestStore::stagingLists()
{
    TempHome home;
    CatalogConnection dm;
    QString error;
    QVERIFY2(TestEngine::bringUp(dm, home.home(), error), qPrintable(error));
    // Quotes in the path, folder and name check that the staging rows bind their texts.
    QVERIFY_DONE(AddImportFile(dm, QStringLiteral("/a/b'c.csv"), QStringLiteral("/a/b'c"), QStringLiteral("b'c"),
                               QStringLiteral("a"), 3, true));
    QVERIFY_DONE(AddExportFile(dm, QStringLiteral("/o.csv"), QString(), QStringLiteral("o"), QString(), 4, false));
    QCOMPARE(dm.scalar(QStringLiteral("select 文件路径 from ImFile")).toString(), QStringLiteral("/a/b'c.csv"));
    // The true flag for 导入图片 is stored as -1.
    QCOMPARE(count(dm, QStringLiteral("select 导入图片 from ImFile")), -1);
    QCOMPARE(count(dm, QStringLiteral("select cID from ExFile")), 4);
    QVERIFY_DONE(ClearImportFiles(dm));
    QVERIFY_DONE(ClearExportFiles(dm));
    // Both clear functions leave their tables empty.
    QCOMPARE(count(dm, QStringLiteral("select count(*) from ImFile")) + count(dm, QStringLiteral("select count(*) from ExFile")), 0);
}

void TestStore::secondConnectionSharesCatalogAndKeys()
{
    TempHome home;
    CatalogConnection first;
    QString error;
    QVERIFY2(TestEngine::bringUp(first, home.home(), error), qPrintable(error));
    CatalogConnection second;
    // The second connection opens from the first one's connection string, so both reach the same
    // catalog on either engine.
    QVERIFY_DONE(BringUpSource(second, first.connectionString()));
    QCOMPARE(second.onServer(), TestEngine::serverRun());
    // keys come from the engine, never from the largest key seen: interleaved inserts never collide
    QList<qint64> ids;
    // Inserts alternate between the two connections; six distinct keys show that neither hands out
    // a key the other already used.
    for (int i = 0; i < 3; ++i) {
        ids << InsertCategory(first, QStringLiteral("a"), QString(), 0, 1, true);
        ids << InsertCategory(second, QStringLiteral("b"), QString(), 0, 1, true);
    }
    QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), 6);
    QCOMPARE(count(first, QStringLiteral("select count(*) from Category")), 6);
    // a unit of work of one connection stays its own until it commits
    QVERIFY(first.beginWork(&error));
    InsertCategory(first, QStringLiteral("pending"), QString(), 0, 1, true);
    QCOMPARE(count(second, QStringLiteral("select count(*) from Category where cName='pending'")), 0);
    first.rollbackWork();
    QCOMPARE(count(second, QStringLiteral("select count(*) from Category")), 6);
}

void TestStore::connectionStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised");
    QTest::addColumn<QString>("unknown");
    // Key case is folded, blanks around values are dropped, and the normalised text lists Driver,
    // Database, Host, Port, User and SslMode in a fixed order.
    QTest::newRow("server") << "driver=QPSQL; Host=/run/pg ;Port=5433;Database=shop;User=a;SslMode=require"
                            << "Driver=QPSQL;Database=shop;Host=/run/pg;Port=5433;User=a;SslMode=require" << "";
    // Data Source is read as Database.
    QTest::newRow("file") << "Driver=QSQLITE;Data Source=/h/Data.db" << "Driver=QSQLITE;Database=/h/Data.db" << "";
    QTest::newRow("unknown keys") << "Driver=QPSQL;Database=s;Hots=x;Timeout=3"
                                  << "Driver=QPSQL;Database=s" << "Hots、Timeout";
    QTest::newRow("no equals sign") << "Driver=QPSQL;Database=s;garbage" << "Driver=QPSQL;Database=s" << "garbage";
    QTest::newRow("semicolon in a braced value") << "Driver=QPSQL;Database=s;Password= {a;b}}c} ;User=u"
                                                 << "Driver=QPSQL;Database=s;User=u;Password={a;b}}c}" << "";
}

void TestStore::connectionStrings()
{
    QFETCH(QString, text);
    QFETCH(QString, normalised);
    QFETCH(QString, unknown);
    const ConnectionFields fields = ParseConnectionFields(text);
    QCOMPARE(ConnectionFieldsText(fields), normalised);
    // Parsing the normalised text again must give the same password and database, so a normalised
    // string can be stored and read back.
    const ConnectionFields again = ParseConnectionFields(normalised);
    QCOMPARE(again.password, fields.password);
    QCOMPARE(again.database, fields.database);
    QCOMPARE(UnknownKeysMessage(fields).isEmpty(), unknown.isEmpty());
    // For rows with no unknown key, an empty string is contained in any message, so this only
    // bites when a key is named.
    QVERIFY(UnknownKeysMessage(fields).contains(unknown));
    if (!unknown.isEmpty()) {
        CatalogConnection dm;
        QString error;
        // ConnectDatabase refuses before connecting and gives exactly the unknown-keys message.
        QVERIFY(!TakeOutcome(ConnectDatabase(dm, text), error)); // refused before any connecting
        QCOMPARE(error, UnknownKeysMessage(fields));
    }
}

void TestStore::connectionStringMistakes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: the string is sound
    // The driver hint shared by every driver message.
    const QString drivers = QStringLiteral("请写 Driver=QPSQL（数据库服务器）或 Driver=QSQLITE（数据库文件）");
    QTest::newRow("server") << "Driver=QPSQL;Host=/run/pg;Port=5432;Database=shop;User=a;Password=x'y\\z;SslMode=verify-full"
                            << "";
    QTest::newRow("file") << "Driver=QSQLITE;Database=/h/Data.db" << "";
    QTest::newRow("driver in lower case") << "driver=qpsql;Database=shop" << "";
    // Each SslMode value that must be accepted; verify-full is covered by the server row.
    for (const char *mode : {"disable", "allow", "prefer", "require", "verify-ca"})
        QTest::newRow(mode) << QStringLiteral("Driver=QPSQL;Database=shop;SslMode=") + QLatin1String(mode) << "";
    QTest::newRow("mistyped driver") << "Driver=PSQL;Host=db;Database=shop" << QStringLiteral("不支持的数据库驱动“PSQL”：") + drivers;
    QTest::newRow("other driver") << "Driver=QODBC;Database=x" << QStringLiteral("不支持的数据库驱动“QODBC”：") + drivers;
    QTest::newRow("no driver") << "Host=db;Database=shop" << QStringLiteral("连接字符串缺少 Driver 项：") + drivers + QStringLiteral("。");
    // A blank in SslMode would carry a second option into the server's connection text, so any
    // value outside the six named modes is refused.
    QTest::newRow("option smuggled into SslMode")
        << "Driver=QPSQL;Database=shop;SslMode=disable dbname=ed"
        << "SslMode“disable dbname=ed”无效：可用的值为 disable、allow、prefer、require、verify-ca、verify-full。";
    QTest::newRow("quote in SslMode") << "Driver=QPSQL;Database=shop;SslMode=bogus' host='evil"
                                      << "SslMode“bogus' host='evil”无效";
    // 100000 characters are refused, and the message reports the actual count against the limit of
    // 63.
    QTest::newRow("database too long") << QStringLiteral("Driver=QPSQL;Database=") + QString(100000, QLatin1Char('d'))
                                       << "连接字符串中的 Database 过长：100000 个字符，最多 63 个。";
    // 64 characters are one over the limit.
    QTest::newRow("user too long") << QStringLiteral("Driver=QPSQL;Database=s;User=") + QString(64, QLatin1Char('u'))
                                   << "连接字符串中的 User 过长：64 个字符，最多 63 个。";
    QTest::newRow("line break in host") << "Driver=QPSQL;Database=s;Host=a\nb"
                                        << "连接字符串中的 Host 含有控制字符（如换行符），请检查后重新输入。";
    QTest::newRow("NUL in password") << QStringLiteral("Driver=QPSQL;Database=s;Password=a") + QChar(0) + QStringLiteral("b")
                                     << "连接字符串中的 Password 含有控制字符";
    // Port must be a number from 1 to 65535; 54x and 65536 are both refused.
    QTest::newRow("port not a number") << "Driver=QPSQL;Database=s;Port=54x" << "端口“54x”无效：应为 1 到 65535 之间的数字。";
    QTest::newRow("port out of range") << "Driver=QPSQL;Database=s;Port=65536" << "端口“65536”无效";
    QTest::newRow("no database") << "Driver=QPSQL;Host=db" << "连接字符串缺少 Database 项（数据库名或数据库文件）。";
    QTest::newRow("unknown key") << "Driver=QPSQL;Database=s;Hots=x" << "连接字符串中有无法识别的项：Hots";
}

// Every mistake is refused with its own words before anything connects or any file is made:
// a mistyped driver never becomes a catalog file in the working folder.
void TestStore::connectionStringMistakes()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The check works on the parsed fields alone, without connecting.
    const QString problem = ConnectionFieldsProblem(ParseConnectionFields(text));
    if (message.isEmpty()) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        return;
    }
    // The problem text must start with the row's message; rows may give only its beginning.
    QVERIFY2(problem.startsWith(message), qPrintable(problem));
    // Each faulty string is still recognised as a connection string, so it is refused as one
    // instead of being taken for a file path.
    QVERIFY(IsConnectionString(text));
    QTemporaryDir work;
    const QString before = QDir::currentPath();
    // Runs in an empty scratch folder so that any file the bring-up made from the string would
    // show there.
    QDir::setCurrent(work.path());
    CatalogConnection dm;
    QString error;
    const bool opened = TakeOutcome(BringUpSource(dm, text), error);
    // The working folder is restored before any check can end the test early.
    QDir::setCurrent(before);
    QVERIFY(!opened);
    QVERIFY2(error.contains(problem), qPrintable(error));
    // The folder stays empty: the refusal came before any catalog file was made.
    QVERIFY(QDir(work.path()).isEmpty());
}

void TestStore::libpqValuesAreQuoted()
{
    QCOMPARE(LibpqQuoted(QStringLiteral("require")), QStringLiteral("'require'"));
    // Values are put in single quotes, with each quote and backslash inside preceded by a
    // backslash, as libpq's connection text reads them.
    QCOMPARE(LibpqQuoted(QStringLiteral("a' host='evil")), QStringLiteral("'a\\' host=\\'evil'"));
    QCOMPARE(LibpqQuoted(QStringLiteral("c:\\x")), QStringLiteral("'c:\\\\x'"));
    // An empty value becomes '' so that it still counts as a value.
    QCOMPARE(LibpqQuoted(QString()), QStringLiteral("''"));
    // a bare path stays a catalog file
    QVERIFY(!IsConnectionString(QStringLiteral("garbage")));
    QVERIFY(!IsConnectionString(QStringLiteral("/home/shop/Data.db")));
}

// The test server's connection string with one field changed ("Key=value").
QString TestStore::serverSource(const QString &change)
{
    // The change is appended after the test server's own fields.
    return qEnvironmentVariable("ROWSHIFT_TEST_DB") + QLatin1Char(';') + change;
}

void TestStore::serverFailuresAreNamed_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // the test cluster asks for a password over TCP and trusts its Unix socket
    QTest::newRow("wrong password") << "Host=127.0.0.1;Password=wrong" << "用户名或密码不正确";
    QTest::newRow("unreachable host") << "Host=127.0.0.1;Port=1" << "无法连接到数据库服务器 127.0.0.1（端口 1）";
    QTest::newRow("no such database") << "Database=rowshift_none" << "服务器上没有数据库“rowshift_none”";
}

void TestStore::serverFailuresAreNamed()
{
    // Needs a server that gives these answers, which only the _pg run has.
    if (!TestEngine::serverRun())
        QSKIP("a server's answers: the _pg run checks them");
    QFETCH(QString, change);
    QFETCH(QString, message);
    CatalogConnection dm;
    QString error;
    QVERIFY(!TakeOutcome(BringUpSource(dm, serverSource(change)), error));
    QVERIFY2(error.contains(message), qPrintable(error));
    // Every server failure is worded as an opening failure that names its cause.
    QVERIFY(error.startsWith(QStringLiteral("打开数据库失败，错误信息：")));
}

// The window reads a catalog file while a job writes to it: neither waits for the other, and once
// both are closed the file alone is the catalog again. A file that is refused is left untouched.
void TestStore::catalogFileIsReadBesideAWriterAndClosesWhole()
{
    SKIP_ON_SERVER("the journal of a catalog file");
    TempHome home;
    const QString path = home.home().databasePath();
    QString error;
    // The home's root folder must exist before a catalog file can be made at its database path.
    QVERIFY2(home.home().ensureRoot(&error), qPrintable(error));
    const auto journalMode = [](CatalogConnection &dm) { return dm.scalar(QStringLiteral("PRAGMA journal_mode")).toString(); };
    {
        CatalogConnection window;
        QVERIFY_DONE(BringUpStore(window, path));
        // The store opens the catalog file in WAL mode, which lets a reader and a writer work side
        // by side.
        QCOMPARE(journalMode(window), QStringLiteral("wal"));
        InsertCategory(window, QStringLiteral("a"), QString(), 0, 1, true);
        CatalogConnection job;
        QVERIFY_DONE(ConnectDatabase(job, window.connectionString()));
        // With no busy timeout, any lock wait fails at once instead of stalling, so a blocked
        // reader or writer shows as a failed check.
        job.exec(QStringLiteral("PRAGMA busy_timeout = 0")); // a wait would show as a failure
        window.exec(QStringLiteral("PRAGMA busy_timeout = 0"));

        // the window stands in the middle of its rows while the job writes and commits
        QSqlQuery reading(window.database());
        // The reading statement is left open on its first row while the job writes.
        QVERIFY(reading.exec(QStringLiteral("select cName from Category")) && reading.next());
        QVERIFY(job.beginWork(&error));
        InsertCategory(job, QStringLiteral("b"), QString(), 0, 1, true);
        // Before the job commits, the window still counts one category.
        QCOMPARE(count(window, QStringLiteral("select count(*) from Category")), 1);
        QVERIFY2(job.commitWork(&error), qPrintable(error));
        // The open statement keeps the snapshot it began with, so the job's committed row does not
        // appear in it.
        QVERIFY(!reading.next()); // its own rows, as they were when it began
        reading.finish();
        // A new statement sees both rows.
        QCOMPARE(count(window, QStringLiteral("select count(*) from Category")), 2);
        // Dropping the window's statements lets both connections close at the end of the block.
        window.dropStatements();
    }
    // Once both are closed, no -wal or -shm file remains beside the catalog.
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
    const QByteArray header = TestFiles::read(path).left(20);
    // In an SQLite header, bytes 18 and 19 are the write and read format versions: 2 marks WAL, 1
    // the rollback journal.
    QCOMPARE(int(header.at(18)), 1); // the rollback journal's file format again
    QCOMPARE(int(header.at(19)), 1);

    // another program's file is refused as it was
    const QString foreign = home.path(QStringLiteral("notes.db"));
    {
        CatalogConnection other;
        QVERIFY_DONE(CreateDatabase(foreign));
        QVERIFY_DONE(ConnectDatabase(other, DatabaseConnectionString(foreign)));
        // A category table with other columns marks the file as another program's.
        other.exec(QStringLiteral("create table category(id integer, title text)"));
        other.statement().finish();
    }
    const QByteArray before = TestFiles::read(foreign);
    CatalogConnection dm;
    QVERIFY_DONE(ConnectDatabase(dm, DatabaseConnectionString(foreign)));
    QString detail;
    // Inspection must call the file foreign and leave it untouched: the bytes match and no WAL
    // file is made.
    QCOMPARE(InspectCatalog(dm, detail), CatalogContents::Foreign);
    dm.close();
    QCOMPARE(TestFiles::read(foreign), before);
    QVERIFY(!QFile::exists(foreign + QStringLiteral("-wal")));
}

// A unit of work left without commit takes its rows back, also an inner one inside a committed
// outer one; a committed one keeps them.
void TestStore::unitOfWorkKeepsOnlyWhatItCommitted()
{
    TempHome home;
    CatalogConnection dm;
    QString error;
    QVERIFY2(TestEngine::bringUp(dm, home.home(), error), qPrintable(error));
    // Reads the count fresh on each call.
    const auto categories = [&] { return count(dm, QStringLiteral("select count(*) from Category")); };
    {
        // The unit goes out of scope without commit, so its insert is taken back and the count
        // stays 0.
        UnitOfWork unit(dm);
        QVERIFY(unit.began().isDone());
        InsertCategory(dm, QStringLiteral("left"), QString(), 0, 1, true);
    }
    QCOMPARE(categories(), 0);
    {
        UnitOfWork outer(dm);
        QVERIFY(outer.began().isDone());
        InsertCategory(dm, QStringLiteral("kept"), QString(), 0, 1, true);
        {
            // The inner unit ends uncommitted inside the outer one; its row must go although the
            // outer unit commits.
            UnitOfWork inner(dm);
            QVERIFY(inner.began().isDone());
            InsertCategory(dm, QStringLiteral("inner"), QString(), 0, 1, true);
        }
        QVERIFY(outer.commit().isDone());
        // A second commit of the same unit fails.
        QVERIFY(!outer.commit().isDone()); // once only
    }
    QCOMPARE(categories(), 1);
    QCOMPARE(count(dm, QStringLiteral("select count(*) from Category where cName='kept'")), 1);
    // a failed statement inside RunStoreWork takes the whole unit back
    const Outcome<> failed = RunStoreWork(dm, [&] {
        InsertCategory(dm, QStringLiteral("before the failure"), QString(), 0, 1, true);
        dm.exec(QStringLiteral("insert into NoSuchTable values (1)"));
        return Outcome<>::done();
    });
    QVERIFY(failed.isFailed());
    QCOMPARE(categories(), 1);
}

void TestStore::foreignTableIsRefused()
{
    // A table made by another program in a shared server database can only be set up on the _pg
    // run.
    if (!TestEngine::serverRun())
        QSKIP("a shared server database: the _pg run checks it");
    TempHome home;
    QString error;
    const QString source = TestEngine::freshSource(home.home(), error);
    QVERIFY2(!source.isEmpty(), qPrintable(error));
    {
        CatalogConnection other;
        QVERIFY_DONE(ConnectDatabase(other, source));
        // Its name matches the store's Category table but its columns do not.
        other.exec(QStringLiteral("create table category(id integer, title text)")); // another program's table
        other.statement().finish();
    }
    CatalogConnection dm;
    // Bring-up must refuse the database and name the table, not add to it or change it.
    QVERIFY(!TakeOutcome(BringUpSource(dm, source), error));
    QVERIFY2(error.contains(QStringLiteral("“Category”不是本程序的表格")), qPrintable(error));
}

void TestStore::errorTextsCarryTitleDetailAndContact()
{
    // Title and detail are joined by CRLF.
    QCOMPARE(QuestionErrorText(QStringLiteral("T"), QStringLiteral("D")), QStringLiteral("T\r\nD"));
    QVERIFY(ContactBlock().startsWith(QStringLiteral("\r\n\r\n")));
    QVERIFY(ContactBlock().contains(QStringLiteral("使用帮助")));
    // The notice adds a blank line, a fixed advice sentence and the contact block after title and
    // detail.
    QCOMPARE(NoticeErrorText(QStringLiteral("T"), QStringLiteral("D")),
             QStringLiteral("T\r\nD\r\n\r\n请重新打开软件，如果仍然出现该问题，请联系我们协助解决！") + ContactBlock());
}

QTEST_GUILESS_MAIN(TestStore)
// A catalog file copied into a catalog of the run's engine: a clash in the media takes back the
// rows and every file the copy wrote; without it everything arrives and new keys follow the copied ones.
void TestStore::catalogCopyIsWholeOrAbsent()
{
    TempHome fromHome, toHome;
    CatalogConnection from, to;
    QString error;
    // The source is always a catalog file; the target is of the run's engine, so the copy is
    // tested from file to file or file to server.
    QVERIFY_DONE(BringUpStore(from, fromHome.home().databasePath()));
    QVERIFY2(TestEngine::bringUp(to, toHome.home(), error), qPrintable(error));
    from.exec(QStringLiteral("insert into Category(cName,pID,tID,isVisible) values('a',0,0,-1)"));
    // A text in the price column and, below, a NUL inside 商家编码 are values a server cannot store as
    // given.
    from.exec(QStringLiteral("insert into BaseData(商品名称,商品价格,cID) values('x','not a number',1)"));
    // The NUL is bound as a parameter because it cannot be written inside the SQL text.
    from.exec(QStringLiteral("update BaseData set 商家编码=?"), {QStringLiteral("a") + QChar(0) + QStringLiteral("b")});
    from.statement().finish();
    const FolderMediaStore fromMedia(fromHome.home().descDir(), fromHome.home().imagesDir());
    QVERIFY(fromMedia.prepare(MediaKind::Description, error));
    QCOMPARE(fromMedia.create(MediaKind::Description, QStringLiteral("a.htm"), "A", error), MediaStore::Put::Written);
    QCOMPARE(fromMedia.create(MediaKind::Description, QStringLiteral("b.htm"), "B", error), MediaStore::Put::Written);
    const std::shared_ptr<MediaStore> toMedia = CatalogMediaStore(to, toHome.home());
    QVERIFY(toMedia->prepare(MediaKind::Description, error));
    // The target already holds b.htm with other bytes, which clashes with the source's b.htm.
    QVERIFY(toMedia->replace(MediaKind::Description, QStringLiteral("b.htm"), "other", error));

    const Outcome<CatalogCopyCount> clash = CopyCatalog(from, fromMedia, to, *toMedia, nullptr);
    // The clash fails the copy and names b.htm; no category or item row is left, a.htm written
    // earlier is removed, and b.htm keeps its own bytes.
    QVERIFY(clash.isFailed());
    QVERIFY2(clash.error().contains(QStringLiteral("b.htm")), qPrintable(clash.error()));
    QCOMPARE(count(to, QStringLiteral("select count(*) from Category")), 0);
    QCOMPARE(count(to, QStringLiteral("select count(*) from BaseData")), 0);
    QVERIFY(!toMedia->contains(MediaKind::Description, QStringLiteral("a.htm")));
    QByteArray bytes;
    QCOMPARE(toMedia->read(MediaKind::Description, QStringLiteral("b.htm"), bytes, error), FileRead::Read);
    QCOMPARE(bytes, QByteArray("other"));

    // Identical bytes under the same name count as no clash.
    QVERIFY(toMedia->replace(MediaKind::Description, QStringLiteral("b.htm"), "B", error)); // the same file: no clash
    const Outcome<CatalogCopyCount> done = CopyCatalog(from, fromMedia, to, *toMedia, nullptr);
    QVERIFY2(done.isDone(), qPrintable(done.error()));
    const CatalogCopyCount &copied = done.value();
    // One category, one item row and both description files arrive.
    QCOMPARE(copied.categories, 1);
    QCOMPARE(copied.rows, 1);
    QCOMPARE(copied.descriptions, 2);
    QCOMPARE(to.scalar(QStringLiteral("select cName from Category where cID=1")).toString(), QStringLiteral("a"));
    QCOMPARE(to.scalar(QStringLiteral("select 商品名称 from BaseData where cID=1")).toString(), QStringLiteral("x"));
    // a text in a number column: a server cannot hold it and says so, a catalog file keeps it
    QCOMPARE(copied.emptiedTexts, to.onServer() ? 1 : 0);
    // so are the texts whose NUL characters it leaves out
    QCOMPARE(copied.nulTexts, to.onServer() ? 1 : 0);
    QCOMPARE(count(to, QStringLiteral("select count(*) from BaseData where 商品价格 is null")), to.onServer() ? 1 : 0);
    if (!to.onServer())
        QCOMPARE(to.scalar(QStringLiteral("select 商品价格 from BaseData")).toString(), QStringLiteral("not a number"));
    QCOMPARE(toMedia->read(MediaKind::Description, QStringLiteral("a.htm"), bytes, error), FileRead::Read);
    QCOMPARE(bytes, QByteArray("A"));
    const qint64 next = to.insertReturningKey(QStringLiteral("insert into Category(cName,pID,tID,isVisible) values(?,?,?,?)"),
                                              {QStringLiteral("new"), 0, 0, -1}, QStringLiteral("cID"));
    // The target's counter continues after the copied key 1, so the next category gets 2.
    QCOMPARE(next, 2);
}

// Readers with a limit (the picture strip, the description pane) ask an entry's size before
// reading it, so the size must be the stored bytes' and a missing or unsafe name must have none.
void TestStore::mediaEntriesKnowTheirSize()
{
    TempHome home;
    CatalogConnection dm;
    QString error;
    QVERIFY2(TestEngine::bringUp(dm, home.home(), error), qPrintable(error));
    const std::shared_ptr<MediaStore> media = CatalogMediaStore(dm, home.home());
    // The picture area must be prepared before an entry can be written.
    QVERIFY2(media->prepare(MediaKind::Picture, error), qPrintable(error));
    const QByteArray bytes(1000, 'p');
    QCOMPARE(media->create(MediaKind::Picture, QStringLiteral("p.jpg"), bytes, error), MediaStore::Put::Written);
    QCOMPARE(media->size(MediaKind::Picture, QStringLiteral("p.jpg")), qint64(bytes.size()));
    // A picture's size is not found under the description kind.
    QCOMPARE(media->size(MediaKind::Description, QStringLiteral("p.jpg")), qint64(-1)); // another kind
    QCOMPARE(media->size(MediaKind::Picture, QStringLiteral("q.jpg")), qint64(-1));
    // A name reaching out of the area gets no size, like a missing name.
    QCOMPARE(media->size(MediaKind::Picture, QStringLiteral("../p.jpg")), qint64(-1));
    QVERIFY(media->replace(MediaKind::Picture, QStringLiteral("p.jpg"), "short", error));
    // After replace the size follows the new bytes, 5, not the 1000 stored before.
    QCOMPARE(media->size(MediaKind::Picture, QStringLiteral("p.jpg")), qint64(5));
    // Given p, the picture source reads the bytes stored as p.jpg.
    QCOMPARE(MediaPictureSource(media).read(QStringLiteral("p")), QByteArray("short"));
}

#include "tst_store.moc"
