/*
 * Tests the catalog's item search against a small catalog built by importing generated shop files.
 * Shop writes each list of Item rows as a CSV file, imports it into a new category or a new
 * sub-category, and offers search and id lookup helpers. The data-driven queries test makes one
 * Shop on its first row and reuses it for every row; cleanupTestCase frees it. Tests that change
 * the catalog build their own Shop. Together they check matching on titles, merchant codes and SKU
 * outer ids, wildcard and quote handling, category scope, price and quantity ranges, limits, index
 * upkeep, and migration.
 */
#include "import/shop_file_builder.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include "edit/batch_edit.h"
#include "import/single_import.h"
#include "store/category_store.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/item_search.h"
#include "store/schema_migrations.h"
#include "store/store_attempt.h"

#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Decodes a UTF-8 literal into a QString, so the Chinese literals in this file reach the catalog
// intact; every text here goes through it.
QString u(const char *text) { return QString::fromUtf8(text); }
// Only adds surrounding double quotes, the form the text cells of the generated file take; price
// and quantity cells are passed without it.
QString q(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// One row of an imported file, kept as C strings. skus is the raw SKU combination cell and is
// empty for items without SKUs; price and quantity are the numeric text written into the file.
struct Item
{
    const char *title;
    const char *code;
    const char *skus;
    const char *price;
    const char *quantity;
};

// A shop of three categories: 夏装 with its sub-category 裙子, and 童装 beside them, filled by
// imports of Taobao files, as a seller's catalog is.
class Shop
{
public:
    // The query rows below depend on this data: 女装 appears in two titles, prices 99, 39.5, 150,
    // 59, 120 and quantities 8, 100, 0, 10, 2 decide the range cases. Any failure stops the run
    // with qFatal, so no test ever sees a half-built catalog.
    Shop()
    {
        QString error;
        if (!TestEngine::bringUp(dm, home.home(), error))
            qFatal("store: %s", qPrintable(error));
        // The codes GD%7 and TX_200 carry LIKE wildcard characters and Girl's carries an
        // apostrophe, for the escaping rows; the SKU cells hold outer ids such as QZ-1001-B that
        // the search must also find.
        summer = import(u("夏装"), {{"韩版女装连衣裙 夏季新款", "QZ-1001", "99:5:QZ-1001-R:1627207:28320;20509:28315;"
                                                                          "99:3:QZ-1001-B:1627207:28341;20509:28315;", "99", "8"},
                                    {"男士纯棉T恤", "TX_200", "", "39.5", "100"},
                                    {"Girl's cotton dress", "GD%7", "", "150", "0"}});
        // Imported as a sub-category of summer, so summer must exist first; searches scoped to
        // summer include this item.
        skirts = import(u("裙子"), {{"女装短裙", "DQ-9", "59:10:DQ-9-XL:1627207:1;", "59", "10"}}, summer);
        children = import(u("童装"), {{"儿童外套", "GDX7", "", "120", "2"}});
    }

    // Imports the items as a file of their own: into a new category, or a new sub-category of parent.
    qint64 import(const QString &name, const QList<Item> &items, qint64 parent = 0)
    {
        ShopFileBuilder file(ShopFileBuilder::Taobao4);
        for (const Item &i : items)
            file.row({{u("宝贝名称"), q(u(i.title))}, {u("商家编码"), q(u(i.code))}, {u("销售属性组合"), q(u(i.skus))},
                      {u("宝贝价格"), QString::fromLatin1(i.price)}, {u("宝贝数量"), QString::fromLatin1(i.quantity)},
                      {u("出售方式"), q(u("b"))}});
        // Each import gets its own file named after the category; the same path is also given to
        // InsertCategory.
        const QString path = home.path(name + u(".csv"));
        if (!file.write(path))
            qFatal("cannot write %s", qPrintable(path));
        SingleImportOptions options;
        options.filePath = path;
        // Without a parent, ImportOneFile makes a new top-level category and reports its id in
        // target. With a parent, the category is inserted first and the import is told to fill
        // that existing one.
        if (parent != 0) {
            options.target.useExisting = true;
            options.target.existingId = InsertCategory(dm, name, path, parent, 1, true);
            options.target.existingName = name;
        }
        qint64 target = 0;
        QString error;
        if (!TakeOutcome(ImportOneFile(dm, home.home(), options, nullptr, target), error))
            qFatal("import: %s", qPrintable(error));
        return target;
    }

    // Returns the titles of the hits in the order the search gives them, so QCOMPARE against a
    // list checks the order as well as the set.
    QStringList find(const ItemSearchRequest &request)
    {
        const Outcome<QList<ItemSearchHit>> hits = AttemptStore([&] { return SearchItems(dm, request); });
        if (!hits.isDone())
            qWarning("search failed: %s", qPrintable(hits.error()));
        QStringList titles;
        for (const ItemSearchHit &hit : hits.value())
            titles << hit.title;
        return titles;
    }
    // A category of 0 searches the whole catalog, the same value queries uses for Whole.
    QStringList find(const QString &text, qint64 category = 0)
    {
        ItemSearchRequest request;
        request.text = text;
        request.categoryId = category;
        return find(request);
    }

    // Finds an item's bID by its exact title; used to check hit ids and to name the rows to
    // delete.
    qint64 bidOf(const QString &title)
    {
        return dm.scalar(u("SELECT bID FROM BaseData WHERE 商品名称 = ?"), {title}).toLongLong();
    }

    TempHome home;
    CatalogConnection dm;
    // Category ids filled in by the constructor; they exist only after the imports, which is why
    // rows name a Scope instead.
    qint64 summer = 0;
    qint64 skirts = 0;
    qint64 children = 0;
};

// Which category a queries row searches: the whole catalog, summer together with its sub-category,
// or the sub-category alone.
enum Scope { Whole, Summer, Skirts };

} // namespace

// Lets a QTest data column hold a Scope.
Q_DECLARE_METATYPE(Scope)

class TestItemSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    // Frees the Shop shared by the queries rows once all tests are done.
    void cleanupTestCase() { m_shop.reset(); }

    void catalogRecordsItsIndex()
    {
        Shop shop;
        // The search method follows the backend: a server catalog uses PgTrigram, a local one
        // Fts5Trigram.
        const ItemSearchMethod expected =
            shop.dm.onServer() ? ItemSearchMethod::PgTrigram : ItemSearchMethod::Fts5Trigram;
        QCOMPARE(ItemSearchMethodOf(shop.dm), expected);
    }

    // Prices and quantities come as "low:high" text, and either end may be empty. Both ends are
    // inclusive. For example, "50:100" keeps the dress at 99 and the skirt at 59, and drops the
    // shirt at 39.5, the English dress at 150 and the coat at 120. Expected titles are listed in
    // result order.
    void queries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Scope>("scope");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("titles");

        const QString dress = u("韩版女装连衣裙 夏季新款"), shirt = u("男士纯棉T恤"), english = u("Girl's cotton dress"),
                      skirt = u("女装短裙"), coat = u("儿童外套");
        QTest::newRow("two-character word") << u("女装") << Whole << QString() << QString() << QStringList{dress, skirt};
        QTest::newRow("three characters") << u("连衣裙") << Whole << QString() << QString() << QStringList{dress};
        QTest::newRow("two characters, mixed") << u("T恤") << Whole << QString() << QString() << QStringList{shirt};
        QTest::newRow("商家编码, other case") << u("qz-1001") << Whole << QString() << QString() << QStringList{dress};
        QTest::newRow("SKU outer id only") << u("QZ-1001-B") << Whole << QString() << QString() << QStringList{dress};
        QTest::newRow("SKU outer id, sub-category") << u("DQ-9-XL") << Whole << QString() << QString() << QStringList{skirt};
        QTest::newRow("percent is no wildcard") << u("GD%7") << Whole << QString() << QString() << QStringList{english};
        QTest::newRow("underscore is no wildcard") << u("X_2") << Whole << QString() << QString() << QStringList{shirt};
        // A one-character word made of a wildcard is still matched literally; only the code GD%7
        // contains %.
        QTest::newRow("short word with wildcard") << u("%") << Whole << QString() << QString() << QStringList{english};
        // No item contains a double quote, so nothing matches; the quote must not be read as query
        // syntax or raise an error.
        QTest::newRow("quote is no query syntax") << u("cotton \"dress") << Whole << QString() << QString() << QStringList{};
        QTest::newRow("apostrophe") << u("girl's") << Whole << QString() << QString() << QStringList{english};
        // Every word must match: only 女装短裙 contains both 女装 and 短裙.
        QTest::newRow("every word") << u("女装 短裙") << Whole << QString() << QString() << QStringList{skirt};
        QTest::newRow("nothing matches") << u("羽绒服") << Whole << QString() << QString() << QStringList{};
        QTest::newRow("category with descendants") << u("女装") << Summer << QString() << QString()
                                                   << QStringList{dress, skirt};
        QTest::newRow("sub-category only") << u("女装") << Skirts << QString() << QString() << QStringList{skirt};
        QTest::newRow("price range") << QString() << Whole << u("50:100") << QString() << QStringList{dress, skirt};
        QTest::newRow("price from") << u("女装") << Whole << u("60:") << QString() << QStringList{dress};
        // Summer covers the shirt (39.5), the dress (99), the English dress (150) and the skirt
        // (59, in its sub-category). ":59" keeps 39.5 and 59, the bound being inclusive.
        QTest::newRow("price up to, in a category") << QString() << Summer << u(":59") << QString()
                                                    << QStringList{shirt, skirt};
        // Quantities 0 and 2 fall in 0:5; the dress's 8 does not.
        QTest::newRow("quantity range") << QString() << Whole << QString() << u("0:5") << QStringList{english, coat};
        QTest::newRow("text, price and quantity") << u("dress") << Whole << u("100:200") << u("0:0")
                                                  << QStringList{english};
    }

    void queries()
    {
        QFETCH(QString, text);
        QFETCH(Scope, scope);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QStringList, titles);
        // Made on the first row and kept, because no query row changes the catalog.
        if (!m_shop)
            m_shop = std::make_unique<Shop>(); // one catalog for all rows
        Shop *shop = m_shop.get();
        ItemSearchRequest request;
        request.text = text;
        request.categoryId = scope == Summer ? shop->summer : scope == Skirts ? shop->skirts : 0;
        // Reads section i of "low:high", where 0 is the low end and 1 the high end; an empty
        // section gives no bound. For ":59", section 0 is empty, so there is no minimum, and
        // section 1 gives a maximum of 59. An empty range string leaves both ends unset.
        const auto bound = [](const QString &range, int i) {
            const QString end = range.section(QLatin1Char(':'), i, i);
            return end.isEmpty() ? std::optional<double>() : std::optional<double>(end.toDouble());
        };
        request.minPrice = bound(price, 0);
        request.maxPrice = bound(price, 1);
        // Quantity bounds are parsed as doubles and then cut to integers for the request.
        if (const auto low = bound(quantity, 0))
            request.minQuantity = qint64(*low);
        if (const auto high = bound(quantity, 1))
            request.maxQuantity = qint64(*high);
        QCOMPARE(shop->find(request), titles);
    }

    // The hit for a sub-category item names that sub-category, by id and by name, and carries the
    // item's price, quantity and merchant code.
    void hitCarriesItsCategoryAndFigures()
    {
        Shop shop;
        ItemSearchRequest request;
        request.text = u("短裙");
        const QList<ItemSearchHit> hits = SearchItems(shop.dm, request);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].bID, shop.bidOf(u("女装短裙")));
        QCOMPARE(hits[0].cID, shop.skirts);
        QCOMPARE(hits[0].category, u("裙子"));
        QCOMPARE(hits[0].price.toDouble(), 59.0);
        QCOMPARE(hits[0].quantity.toLongLong(), 10);
        QCOMPARE(hits[0].code, u("DQ-9"));
    }

    void limitKeepsTheFirst()
    {
        Shop shop;
        ItemSearchRequest request;
        // With no text and no other filter, every item qualifies; the limit keeps the first two
        // rows of the first import.
        request.limit = 2;
        QCOMPARE(shop.find(request), (QStringList{u("韩版女装连衣裙 夏季新款"), u("男士纯棉T恤")}));
    }

    // The index follows every way items change: a new import, a batch edit of titles and codes, a delete.
    void indexFollowsImportsEditsAndDeletes()
    {
        // Uses its own Shop, since this test imports, edits and deletes.
        Shop shop;
        // Imported into a new top-level category, outside summer, so the summer-scoped edit and
        // delete below leave it alone.
        shop.import(u("新款"), {{"真丝连衣裙", "ZS-1", "199:1:ZS-1-M:1627207:2;", "199", "1"}});
        QCOMPARE(shop.find(u("连衣裙")), (QStringList{u("韩版女装连衣裙 夏季新款"), u("真丝连衣裙")}));
        QCOMPARE(shop.find(u("ZS-1-M")), QStringList{u("真丝连衣裙")});

        // Edits every item of summer and of its sub-category: 连衣裙 in titles becomes 半身裙, and codes
        // get the prefix NEW-.
        BatchEdit edit;
        edit.scope.categories = {shop.summer};
        edit.scope.withSubcategories = true;
        EditOperation title;
        title.field = EditField::Title;
        title.kind = EditOperation::Replace;
        title.pairs = {{u("连衣裙"), u("半身裙")}};
        EditOperation code;
        code.field = EditField::Code;
        code.kind = EditOperation::Prefix;
        code.text = u("NEW-");
        edit.operations = {title, code};
        const EditReport report = ApplyBatchEdit(shop.dm, shop.home.home(), edit, nullptr);
        QCOMPARE(report.status, EditReport::Done);
        QCOMPARE(shop.find(u("连衣裙")), QStringList{u("真丝连衣裙")});
        QCOMPARE(shop.find(u("半身裙")), QStringList{u("韩版女装半身裙 夏季新款")});
        // Matches the prefixed code NEW-DQ-9 regardless of case.
        QCOMPARE(shop.find(u("new-dq")), QStringList{u("女装短裙")});
        QCOMPARE(shop.find(u("qz-1001")), QStringList{u("韩版女装半身裙 夏季新款")}); // still in its SKUs

        const IdList skirt{shop.bidOf(u("女装短裙"))};
        // As a view of the Youa table deletes: the rows of the other tables go by their bID.
        QVERIFY_DONE(DeleteByLink(shop.dm, FormatYoua, skirt));
        // The deleted item's title and its SKU outer id both leave the index.
        QCOMPARE(shop.find(u("短裙")), QStringList{});
        QCOMPARE(shop.find(u("DQ-9-XL")), QStringList{});
        QCOMPARE(shop.find(u("女装")), QStringList{u("韩版女装半身裙 夏季新款")});

        // Clears summer's items; the silk dress in 新款 must still be found afterwards.
        const Outcome<> cleared = AttemptStore([&] { DeleteCategoryItems(shop.dm, {shop.summer}); });
        QVERIFY(cleared.isDone());
        QCOMPARE(shop.find(u("半身裙")), QStringList{});
        QCOMPARE(shop.find(u("真丝")), QStringList{u("真丝连衣裙")});
    }

    // A catalog made before the index existed gets it, rows and all, when it is opened.
    void migrationIndexesRowsThatWereThere()
    {
        // Drops what the search relies on, per backend: the trigram indexes on a server, and the
        // FTS tables and their triggers locally. Then it drops ItemSearchIndex and sets the schema
        // version back to 4, so MigrateSchema runs the index step again. In between, the method
        // reads Scan, and a search still finds items by scanning.
        Shop shop;
        const auto drop = [&](const QString &sql) { return AttemptStore([&] { shop.dm.exec(sql); }).isDone(); };
        if (shop.dm.onServer()) {
            for (const char *index : {"ix_basedata_title_trgm", "ix_basedata_code_trgm", "ix_babydata_sku_trgm"})
                QVERIFY(drop(u("DROP INDEX %1").arg(QString::fromLatin1(index))));
        } else {
            for (const char *trigger : {"BaseDataSearch_insert", "BaseDataSearch_delete", "BaseDataSearch_update",
                                        "BabyDataSearch_insert", "BabyDataSearch_delete", "BabyDataSearch_update"})
                QVERIFY(drop(u("DROP TRIGGER %1").arg(QString::fromLatin1(trigger))));
            QVERIFY(drop(u("DROP TABLE BaseDataSearch")));
            QVERIFY(drop(u("DROP TABLE BabyDataSearch")));
        }
        QVERIFY(drop(u("DROP TABLE ItemSearchIndex")));
        QVERIFY(drop(u("UPDATE SchemaVersion SET version = 4")));
        QCOMPARE(ItemSearchMethodOf(shop.dm), ItemSearchMethod::Scan);
        QCOMPARE(shop.find(u("连衣裙")), QStringList{u("韩版女装连衣裙 夏季新款")}); // found by a scan

        QVERIFY_DONE(MigrateSchema(shop.dm));
        QVERIFY(ItemSearchMethodOf(shop.dm) != ItemSearchMethod::Scan);
        QCOMPARE(shop.find(u("连衣裙")), QStringList{u("韩版女装连衣裙 夏季新款")});
        // Finding a SKU outer id shows the migration indexed the existing SKU rows as well as
        // titles.
        QCOMPARE(shop.find(u("QZ-1001-B")), QStringList{u("韩版女装连衣裙 夏季新款")});
    }

    void patternsAndStrings()
    {
        // ContainsLikePattern escapes %, _ and backslash with a backslash and wraps the text in %.
        // Fts5String doubles inner quotes and wraps the whole in quotes. SearchWords splits on any
        // whitespace, including tabs and the ideographic space, and drops empty pieces.
        QCOMPARE(ContainsLikePattern(u("a%b_c\\d")), u("%a\\%b\\_c\\\\d%"));
        QCOMPARE(Fts5String(u("say \"hi\"")), u("\"say \"\"hi\"\"\""));
        QCOMPARE(SearchWords(u("  女装\t连衣裙　 x ")), (QStringList{u("女装"), u("连衣裙"), u("x")}));
    }

private:
    // The catalog shared by the queries rows; made on demand.
    std::unique_ptr<Shop> m_shop;
};

QTEST_GUILESS_MAIN(TestItemSearch)
#include "tst_item_search.moc"
