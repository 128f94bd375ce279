/*
 * Tests the conversions between a catalog's item tables, where BaseData is the generic table
 * beside BabyData, the BabyNewData staging table and PPData, and also the rewrites of picture-list
 * kinds. initTestCase builds one template store. init then either copies that template into a new
 * TempHome or, on a server run whose database the previous test left unaltered, empties the tables
 * instead. Each test inserts rows with insertRow, under category 7 unless told otherwise, runs a
 * Convert function on a category list (often through runOp), and reads the target table back with
 * count, scalar or column. A test that alters the schema clears m_reusable, so cleanup and the
 * next init build a new store.
 */
#include "store/conversions.h"
#include "store/catalog_connection.h"
#include "store/item_tables.h"
#include "../testing/test_store.h"
#include "../testing/test_support.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// One value per conversion in the table-driven tests. tablesOf and runOp both switch on it, and
// both send anything unlisted to BabyToNew through their default branch.
enum Op { NewToOld, BabyToBase, PPToBase, BaseToBaby, BaseToPP, BabyToNew };

// The table a case inserts its row into, and the table it reads the result back from.
struct OpTables
{
    const char *source;
    const char *target;
};

OpTables tablesOf(int op)
{
    switch (op) {
    case NewToOld: return {"BabyNewData", "BabyData"};
    case BabyToBase: return {"BabyData", "BaseData"};
    case PPToBase: return {"PPData", "BaseData"};
    case BaseToBaby: return {"BaseData", "BabyData"};
    case BaseToPP: return {"BaseData", "PPData"};
    default: return {"BabyData", "BabyNewData"};
    }
}

// Calls the conversion that the op names. ConvertToBase and ConvertBaseToNative also take the
// format that selects the native table.
Outcome<> runOp(CatalogConnection &dm, int op, const IdList &list)
{
    switch (op) {
    case NewToOld: return ConvertNewToOld(dm, list);
    case BabyToBase: return ConvertToBase(dm, FormatTaobao4, list);
    case PPToBase: return ConvertToBase(dm, FormatPaipai, list);
    case BaseToBaby: return ConvertBaseToNative(dm, FormatTaobao4, list);
    case BaseToPP: return ConvertBaseToNative(dm, FormatPaipai, list);
    default: return ConvertBabyToBabyNew(dm, list);
    }
}

// Builds a row from UTF-8 column names. QVariantMap keeps its keys sorted, which insertRow relies
// on.
QVariantMap columns(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap map;
    for (const auto &v : values)
        map.insert(QString::fromUtf8(v.first), v.second);
    return map;
}

// A value with its kind: null, 'text' or a bare number, so "10" and 10 differ.
QString repr(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("null");
    if (value.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    // Numbers and other kinds print bare: the QString "10" gives '10', while the int 10 gives 10.
    return value.toString();
}

QString u(const char *text) { return QString::fromUtf8(text); }

} // namespace

class TestConversions : public QObject
{
    Q_OBJECT

private:
    // The store built once in initTestCase; each per-test store starts as a copy of it.
    std::unique_ptr<TempHome> m_template;
    // Connection string of the template, passed to TestEngine::copyOf for each new store.
    QString m_templateSource;
    bool m_reusable = true; // false once a test changed the tables themselves
    // Per-test home and connection. On a server run they survive from test to test while
    // m_reusable holds.
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<CatalogConnection> m_dm;

    // Valid only after init has made or kept a connection.
    CatalogConnection &dm() { return *m_dm; }
    // cID defaults to 7, the category that most conversions here are run on.
    qint64 insertRow(const QString &table, QVariantMap values, qint64 cID = 7);
    qint64 count(const QString &table, const QString &where = QString());
    QVector<qint64> tableCounts();
    static void addCase(const char *name, Op op, const QVariantMap &source, const char *column, const char *expected);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureKinds_data();
    void pictureKinds();
    void codedValues_data();
    void codedValues();
    void pictureListFromMainPictures_data();
    void pictureListFromMainPictures();
    void nativeRowsKeepTheirItem_data();
    void nativeRowsKeepTheirItem();
    void linkBackStaysWithinCategoryAndTable();
    void reimportKeepsExistingGenericRows();
    void newToOldRewritesOnlyTheRowsItInserted();
    void babyToNewRewritesOnlyTheRowsItInserted();
    void variantColumnsSurviveFiveToFourAndBack();
    void nothingToConvert_data();
    void nothingToConvert();
    void failureReportsErrorAndUndoesWork_data();
    void failureReportsErrorAndUndoesWork();
    void outerWorkDecidesCommit();
};

void TestConversions::initTestCase()
{
    // Every test starts from a copy of one fresh store: creating the schema each time is slow.
    SKIP_WITHOUT_TEST_ENGINE();
    // Built once per run; init copies its source for each test.
    m_template = std::make_unique<TempHome>();
    CatalogConnection dm;
    QString error;
    QVERIFY2(TestEngine::bringUp(dm, m_template->home(), error), qPrintable(error));
    m_templateSource = dm.connectionString();
}

void TestConversions::init()
{
    // Reuse needs a server run, an existing connection and a previous test that left the tables
    // unchanged.
    if (TestEngine::serverRun() && m_dm && m_reusable) {
        // One database for the whole run: emptying it is much quicker than making a new one.
        dm().exec(QStringLiteral("DROP FUNCTION IF EXISTS refuse() CASCADE"));
        // RESTART IDENTITY brings keys back to 1, which linkBackStaysWithinCategoryAndTable
        // expects.
        dm().exec(QStringLiteral("TRUNCATE BaseData, BabyData, BabyNewData, PPData, YAData RESTART IDENTITY"));
        return;
    }
    m_home = std::make_unique<TempHome>();
    QString error;
    // An empty result means the copy failed, and error says why.
    const QString source = TestEngine::copyOf(m_templateSource, m_home->home(), error);
    QVERIFY2(!source.isEmpty(), qPrintable(error));
    m_dm = std::make_unique<CatalogConnection>();
    QVERIFY_DONE(BringUpSource(dm(), source));
    // Only on SQLite: turning synchronous off speeds up the many small writes these tests make.
    if (!dm().onServer())
        dm().exec(QStringLiteral("PRAGMA synchronous=OFF"));
    // A new store has no altered tables, whatever the last test did.
    m_reusable = true;
}

void TestConversions::cleanup()
{
    if (TestEngine::serverRun() && m_reusable)
        return; // the next test empties the database
    // The connection is dropped before the home that holds its store.
    m_dm.reset();
    m_home.reset();
}

qint64 TestConversions::insertRow(const QString &table, QVariantMap values, qint64 cID)
{
    // Every row gets a category, so a conversion run on a category list can select it.
    values.insert(QStringLiteral("cID"), cID);
    // keys() and values() come in the same sorted order, so each placeholder binds to its column.
    // Example: {宝贝名称: t, cID: 7} gives insert into BabyData(cID,宝贝名称) values(?,?) with the values
    // 7 and t.
    QStringList marks(values.size(), QStringLiteral("?"));
    return dm().insertReturningKey(QStringLiteral("insert into %1(%2) values(%3)")
                                       .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                   values.values(), ItemTable(table).key);
}

qint64 TestConversions::count(const QString &table, const QString &where)
{
    // table can also be a join with aliases, as the link checks below pass it.
    return dm().scalar(QStringLiteral("select count(*) from ") + table
                       + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where))
        .toLongLong();
}

QVector<qint64> TestConversions::tableCounts()
{
    QVector<qint64> counts;
    // The order is fixed: index 2 is BabyNewData, which nothingToConvert sets to zero when a
    // conversion empties staging.
    for (const char *table : {"BaseData", "BabyData", "BabyNewData", "PPData", "YAData"})
        counts << count(u(table));
    return counts;
}

void TestConversions::pictureKinds_data()
{
    QTest::addColumn<bool>("toTaobao5");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");

    QTest::newRow("5.x main and sku to 4.x") << false << u("a:1:0:|;b:2:0:|;") << u("a:0:0:|;b:1:0:|;");
    // Kind 2 becomes 1, while the third field 1 stays as it is.
    QTest::newRow("5.x sku ends as 1, not 0") << false << u("b:2:1:|;") << u("b:1:1:|;");
    QTest::newRow("real 5.x entries with urls and sku ids")
        << false << u("h1:1:0:|http://x/1.jpg;h2:2:0:1627207:28320|;")
        << u("h1:0:0:|http://x/1.jpg;h2:1:0:1627207:28320|;");
    QTest::newRow("4.x kind 0 stays for 4.x") << false << u("a:0:0:|;") << u("a:0:0:|;");
    QTest::newRow("4.x main and sku to 5.x") << true << u("a:0:0:|;b:1:1:|;") << u("a:1:0:|;b:2:1:|;");
    // A kind rises once: 0 becomes 1, never 2.
    QTest::newRow("raised 0 is not raised again") << true << u("a:0:0:|;") << u("a:1:0:|;");
    // Names that end in digits and the third field stay the same; only the kind field changes.
    QTest::newRow("position digit untouched") << true << u("a1:0:1:|;c3:0:0:|;") << u("a1:1:1:|;c3:1:0:|;");
    QTest::newRow("empty list") << true << QString() << QString();
    // Text without any entries passes through unchanged.
    QTest::newRow("no entries") << false << u("x;y") << u("x;y");
}

void TestConversions::pictureKinds()
{
    QFETCH(bool, toTaobao5);
    QFETCH(QString, list);
    QFETCH(QString, expected);
    QCOMPARE(toTaobao5 ? PictureKindsToTaobao5(list) : PictureKindsToTaobao4(list), expected);
}

void TestConversions::addCase(const char *name, Op op, const QVariantMap &source, const char *column,
                              const char *expected)
{
    // Stores the op as an int, because codedValues fetches it as an int.
    QTest::newRow(name) << int(op) << source << u(column) << u(expected);
}

void TestConversions::codedValues_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QVariantMap>("source");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    // An empty source leaves the column null, so the null rows test each conversion's default.
    const QVariantMap none;

    // Taobao 5.x codes into 4.x
    addCase("5>4 condition 1", NewToOld, columns({{"新旧程度", 1}}), "新旧程度", "0");
    addCase("5>4 condition 2", NewToOld, columns({{"新旧程度", 2}}), "新旧程度", "2");
    addCase("5>4 condition 3", NewToOld, columns({{"新旧程度", 3}}), "新旧程度", "1");
    addCase("5>4 condition null", NewToOld, none, "新旧程度", "1");
    // Sale codes become letters: 1 gives 'b', and 2 or null gives 'a'.
    addCase("5>4 sale 1", NewToOld, columns({{"出售方式", 1}}), "出售方式", "'b'");
    addCase("5>4 sale 2", NewToOld, columns({{"出售方式", 2}}), "出售方式", "'a'");
    addCase("5>4 sale null", NewToOld, none, "出售方式", "'a'");
    addCase("5>4 freight 1", NewToOld, columns({{"运费承担", 1}}), "运费承担", "2");
    addCase("5>4 freight 2", NewToOld, columns({{"运费承担", 2}}), "运费承担", "1");
    addCase("5>4 freight null", NewToOld, none, "运费承担", "1");
    // Listing 2 gives -2, and 1 or null gives 0.
    addCase("5>4 listing 2", NewToOld, columns({{"放入仓库", 2}}), "放入仓库", "-2");
    addCase("5>4 listing 1", NewToOld, columns({{"放入仓库", 1}}), "放入仓库", "0");
    addCase("5>4 listing null", NewToOld, none, "放入仓库", "0");
    addCase("5>4 pictures", NewToOld, columns({{"新图片", u("a:1:0:|;b:2:0:|;")}}), "新图片", "'a:0:0:|;b:1:0:|;'");
    // A value beyond 32 bits must keep every digit.
    addCase("5>4 big item number", NewToOld, columns({{"数字ID", 123456789012345LL}}), "数字ID", "123456789012345");
    addCase("5>4 tick", NewToOld, columns({{"选择", -1}}), "选择", "-1");
    addCase("5>4 link", NewToOld, columns({{"bID", 42}}), "bID", "42");

    // Taobao 4.x codes into words
    addCase("4>g condition 0", BabyToBase, columns({{"新旧程度", 0}}), "新旧程度", "'全新'");
    addCase("4>g condition 1", BabyToBase, columns({{"新旧程度", 1}}), "新旧程度", "'二手'");
    addCase("4>g condition 2", BabyToBase, columns({{"新旧程度", 2}}), "新旧程度", "'闲置'");
    addCase("4>g condition 5", BabyToBase, columns({{"新旧程度", 5}}), "新旧程度", "'闲置'");
    addCase("4>g condition null", BabyToBase, none, "新旧程度", "'闲置'");
    addCase("4>g sale b", BabyToBase, columns({{"出售方式", u("b")}}), "出售方式", "'一口价'");
    addCase("4>g sale a", BabyToBase, columns({{"出售方式", u("a")}}), "出售方式", "'拍卖'");
    addCase("4>g sale null", BabyToBase, none, "出售方式", "'拍卖'");
    // Freight 2 is always 卖家. Freight 1 is 买家 only with template 0, and 模板 with template 5 or
    // null.
    addCase("4>g freight 2", BabyToBase, columns({{"运费承担", 2}, {"邮费模版ID", 5}}), "运费承担", "'卖家'");
    addCase("4>g freight 1 template 0", BabyToBase, columns({{"运费承担", 1}, {"邮费模版ID", 0}}), "运费承担",
            "'买家'");
    addCase("4>g freight 1 template 5", BabyToBase, columns({{"运费承担", 1}, {"邮费模版ID", 5}}), "运费承担",
            "'模板'");
    addCase("4>g freight 1 template null", BabyToBase, columns({{"运费承担", 1}}), "运费承担", "'模板'");
    // With no freight, template 0 still gives 买家.
    addCase("4>g freight null template 0", BabyToBase, columns({{"邮费模版ID", 0}}), "运费承担", "'买家'");
    addCase("4>g listing 0", BabyToBase, columns({{"放入仓库", 0}}), "上架选项", "'立即'");
    addCase("4>g listing -2", BabyToBase, columns({{"放入仓库", -2}}), "上架选项", "'仓库'");
    // Any listing code other than 0 and -2, including null, gives 定时.
    addCase("4>g listing -1010", BabyToBase, columns({{"放入仓库", -1010}}), "上架选项", "'定时'");
    addCase("4>g listing null", BabyToBase, none, "上架选项", "'定时'");
    addCase("4>g title", BabyToBase, columns({{"宝贝名称", u("t")}}), "商品名称", "'t'");
    addCase("4>g price", BabyToBase, columns({{"宝贝价格", 12.5}}), "商品价格", "12.5");
    addCase("4>g city", BabyToBase, columns({{"城市", u("杭州")}}), "市", "'杭州'");
    addCase("4>g showcase", BabyToBase, columns({{"橱窗推荐", 1}}), "橱窗", "1");
    addCase("4>g start time", BabyToBase, columns({{"开始时间", u("2016-02-28")}}), "上架时间", "'2016-02-28'");
    addCase("4>g description", BabyToBase, columns({{"宝贝描述", u("/d/x.htm")}}), "商品描述", "'/d/x.htm'");
    addCase("4>g third picture", BabyToBase, columns({{"图片3", u("c")}}), "图片3", "'c'");
    addCase("4>g tick", BabyToBase, columns({{"选择", -1}}), "选择", "-1");

    // Paipai codes into words
    addCase("pp>g condition 1", PPToBase, columns({{"新旧程度", u("1")}}), "新旧程度", "'全新'");
    addCase("pp>g condition 2", PPToBase, columns({{"新旧程度", u("2")}}), "新旧程度", "'二手'");
    addCase("pp>g condition null", PPToBase, none, "新旧程度", "'二手'");
    addCase("pp>g sale b", PPToBase, columns({{"出售方式", u("b")}}), "出售方式", "'一口价'");
    addCase("pp>g sale null", PPToBase, none, "出售方式", "'拍卖'");
    addCase("pp>g freight 1", PPToBase, columns({{"运费承担", u("1")}}), "运费承担", "'卖家'");
    addCase("pp>g freight 2", PPToBase, columns({{"运费承担", u("2")}}), "运费承担", "'买家'");
    addCase("pp>g freight 3", PPToBase, columns({{"运费承担", u("3")}}), "运费承担", "'模板'");
    // Empty text is treated like null.
    addCase("pp>g freight empty", PPToBase, columns({{"运费承担", u("")}}), "运费承担", "'模板'");
    addCase("pp>g freight null", PPToBase, none, "运费承担", "'模板'");
    addCase("pp>g listing 1", PPToBase, columns({{"上架选项", u("1")}}), "上架选项", "'立即'");
    addCase("pp>g listing 2", PPToBase, columns({{"上架选项", u("2")}}), "上架选项", "'仓库'");
    addCase("pp>g listing 3", PPToBase, columns({{"上架选项", u("3")}}), "上架选项", "'定时'");
    addCase("pp>g listing null", PPToBase, none, "上架选项", "'定时'");
    addCase("pp>g price", PPToBase, columns({{"价格", 12.5}}), "商品价格", "12.5");
    addCase("pp>g first picture", PPToBase, columns({{"图片", u("p")}}), "图片1", "'p'");
    addCase("pp>g description", PPToBase, columns({{"商品详情", u("/d/p.htm")}}), "商品描述", "'/d/p.htm'");
    addCase("pp>g invoice", PPToBase, columns({{"有发票", u("1")}}), "发票", "1");
    addCase("pp>g warranty", PPToBase, columns({{"有保修", u("0")}}), "保修", "0");
    addCase("pp>g timed listing", PPToBase, columns({{"定时上架", u("1970-1-1  8:00:00")}}), "上架时间",
            "'1970-1-1  8:00:00'");
    // Text in the source becomes a number in the generic table: '10.50' gives 10.5.
    addCase("pp>g postage text to number", PPToBase, columns({{"平邮", u("10.50")}}), "平邮", "10.5");
    addCase("pp>g period text to number", PPToBase, columns({{"有效期", u("14")}}), "有效期", "14");

    // Words into Taobao 4.x codes
    addCase("g>4 condition new", BaseToBaby, columns({{"新旧程度", u("全新")}}), "新旧程度", "0");
    addCase("g>4 condition used", BaseToBaby, columns({{"新旧程度", u("二手")}}), "新旧程度", "1");
    addCase("g>4 condition idle", BaseToBaby, columns({{"新旧程度", u("闲置")}}), "新旧程度", "2");
    addCase("g>4 condition null", BaseToBaby, none, "新旧程度", "2");
    addCase("g>4 sale fixed", BaseToBaby, columns({{"出售方式", u("一口价")}}), "出售方式", "'b'");
    addCase("g>4 sale auction", BaseToBaby, columns({{"出售方式", u("拍卖")}}), "出售方式", "'a'");
    addCase("g>4 sale null", BaseToBaby, none, "出售方式", "'a'");
    addCase("g>4 freight seller", BaseToBaby, columns({{"运费承担", u("卖家")}}), "运费承担", "2");
    // The template id is 1 only for 模板, and 0 for 卖家, 买家 and null.
    addCase("g>4 freight seller template", BaseToBaby, columns({{"运费承担", u("卖家")}}), "邮费模版ID", "0");
    addCase("g>4 freight buyer", BaseToBaby, columns({{"运费承担", u("买家")}}), "运费承担", "1");
    addCase("g>4 freight buyer template", BaseToBaby, columns({{"运费承担", u("买家")}}), "邮费模版ID", "0");
    addCase("g>4 freight template", BaseToBaby, columns({{"运费承担", u("模板")}}), "运费承担", "1");
    addCase("g>4 freight template id", BaseToBaby, columns({{"运费承担", u("模板")}}), "邮费模版ID", "1");
    addCase("g>4 freight null", BaseToBaby, none, "运费承担", "1");
    addCase("g>4 freight null template", BaseToBaby, none, "邮费模版ID", "0");
    addCase("g>4 listing now", BaseToBaby, columns({{"上架选项", u("立即")}}), "放入仓库", "0");
    addCase("g>4 listing store", BaseToBaby, columns({{"上架选项", u("仓库")}}), "放入仓库", "-2");
    addCase("g>4 listing timed", BaseToBaby, columns({{"上架选项", u("定时")}}), "放入仓库", "-1010");
    // Empty text and null both give -1010, like 定时.
    addCase("g>4 listing empty", BaseToBaby, columns({{"上架选项", u("")}}), "放入仓库", "-1010");
    addCase("g>4 listing null", BaseToBaby, none, "放入仓库", "-1010");
    addCase("g>4 city", BaseToBaby, columns({{"市", u("杭州")}}), "城市", "'杭州'");
    addCase("g>4 showcase", BaseToBaby, columns({{"橱窗", 1}}), "橱窗推荐", "1");
    addCase("g>4 start time", BaseToBaby, columns({{"上架时间", u("2016")}}), "开始时间", "'2016'");
    addCase("g>4 description", BaseToBaby, columns({{"商品描述", u("/d/x.htm")}}), "宝贝描述", "'/d/x.htm'");
    addCase("g>4 postage stays a number", BaseToBaby, columns({{"平邮", 12.5}}), "平邮", "12.5");

    // Words into Paipai codes; numbers into its text columns as shortest decimal text
    addCase("g>pp item number", BaseToPP, none, "id", "-1");
    addCase("g>pp condition new", BaseToPP, columns({{"新旧程度", u("全新")}}), "新旧程度", "'1'");
    addCase("g>pp condition used", BaseToPP, columns({{"新旧程度", u("二手")}}), "新旧程度", "'2'");
    addCase("g>pp condition idle", BaseToPP, columns({{"新旧程度", u("闲置")}}), "新旧程度", "'2'");
    addCase("g>pp condition null", BaseToPP, none, "新旧程度", "'2'");
    addCase("g>pp sale fixed", BaseToPP, columns({{"出售方式", u("一口价")}}), "出售方式", "'b'");
    addCase("g>pp sale null", BaseToPP, none, "出售方式", "'a'");
    addCase("g>pp freight seller", BaseToPP, columns({{"运费承担", u("卖家")}}), "运费承担", "'1'");
    addCase("g>pp freight buyer", BaseToPP, columns({{"运费承担", u("买家")}}), "运费承担", "'2'");
    addCase("g>pp freight template", BaseToPP, columns({{"运费承担", u("模板")}}), "运费承担", "'3'");
    addCase("g>pp freight null", BaseToPP, none, "运费承担", "'3'");
    addCase("g>pp listing now", BaseToPP, columns({{"上架选项", u("立即")}}), "上架选项", "'1'");
    addCase("g>pp listing store", BaseToPP, columns({{"上架选项", u("仓库")}}), "上架选项", "'2'");
    addCase("g>pp listing timed", BaseToPP, columns({{"上架选项", u("定时")}}), "上架选项", "'3'");
    addCase("g>pp listing null", BaseToPP, none, "上架选项", "'3'");
    addCase("g>pp price stays a number", BaseToPP, columns({{"商品价格", 12.5}}), "价格", "12.5");
    addCase("g>pp first picture", BaseToPP, columns({{"图片1", u("a")}}), "图片", "'a'");
    addCase("g>pp description", BaseToPP, columns({{"商品描述", u("/d/x.htm")}}), "商品详情", "'/d/x.htm'");
    addCase("g>pp timed listing", BaseToPP, columns({{"上架时间", u("2016")}}), "定时上架", "'2016'");
    // Shortest decimal text: 12.5 and '12.50' both give '12.5', and 10.0 or '10.00' give '10'.
    addCase("g>pp postage 12.5", BaseToPP, columns({{"平邮", 12.5}}), "平邮", "'12.5'");
    addCase("g>pp postage text 12.50", BaseToPP, columns({{"平邮", u("12.50")}}), "平邮", "'12.5'");
    addCase("g>pp ems 10.0", BaseToPP, columns({{"EMS", 10.0}}), "EMS", "'10'");
    addCase("g>pp express text 10.00", BaseToPP, columns({{"快递", u("10.00")}}), "快递", "'10'");
    addCase("g>pp express 1234567.89", BaseToPP, columns({{"快递", 1234567.89}}), "快递", "'1234567.89'");
    addCase("g>pp ems 0.1", BaseToPP, columns({{"EMS", 0.1}}), "EMS", "'0.1'");
    // SQLite keeps what a decimal column is given; the server keeps two places, as the column says
    addCase("g>pp tiny ems 1e-38", BaseToPP, columns({{"EMS", 1e-38}}), "EMS",
            TestEngine::serverRun() ? "'0'" : "'1e-38'");
    // A null postage stays null and does not become empty text.
    addCase("g>pp postage null", BaseToPP, none, "平邮", "null");
    addCase("g>pp period", BaseToPP, columns({{"有效期", 7}}), "有效期", "'7'");
    addCase("g>pp payment", BaseToPP, columns({{"付款方式", 2}}), "付款方式", "'2'");
    addCase("g>pp invoice", BaseToPP, columns({{"发票", 1}}), "有发票", "'1'");
    addCase("g>pp warranty", BaseToPP, columns({{"保修", 0}}), "有保修", "'0'");
    addCase("g>pp relisting", BaseToPP, columns({{"自动重发", 1}}), "自动重发", "'1'");
    addCase("g>pp showcase", BaseToPP, columns({{"橱窗", 1}}), "橱窗", "'1'");

    // Taobao 4.x codes into 5.x
    addCase("4>5 condition 0", BabyToNew, columns({{"新旧程度", 0}}), "新旧程度", "1");
    addCase("4>5 condition 2", BabyToNew, columns({{"新旧程度", 2}}), "新旧程度", "2");
    addCase("4>5 condition 1", BabyToNew, columns({{"新旧程度", 1}}), "新旧程度", "3");
    addCase("4>5 condition null", BabyToNew, none, "新旧程度", "3");
    addCase("4>5 sale b", BabyToNew, columns({{"出售方式", u("b")}}), "出售方式", "1");
    addCase("4>5 sale a", BabyToNew, columns({{"出售方式", u("a")}}), "出售方式", "2");
    addCase("4>5 sale null", BabyToNew, none, "出售方式", "2");
    addCase("4>5 freight 1", BabyToNew, columns({{"运费承担", 1}}), "运费承担", "2");
    addCase("4>5 freight 2", BabyToNew, columns({{"运费承担", 2}}), "运费承担", "1");
    addCase("4>5 freight null", BabyToNew, none, "运费承担", "1");
    addCase("4>5 listing 0", BabyToNew, columns({{"放入仓库", 0}}), "放入仓库", "1");
    addCase("4>5 listing -2", BabyToNew, columns({{"放入仓库", -2}}), "放入仓库", "2");
    // -1010 gives 1 here, the same as 0; only -2 gives 2.
    addCase("4>5 listing -1010", BabyToNew, columns({{"放入仓库", -1010}}), "放入仓库", "1");
    addCase("4>5 listing null", BabyToNew, none, "放入仓库", "1");
    addCase("4>5 pictures", BabyToNew, columns({{"新图片", u("a:0:0:|;b:1:1:|;")}}), "新图片", "'a:1:0:|;b:2:1:|;'");
    addCase("4>5 properties", BabyToNew, columns({{"宝贝属性", u("1:2;")}}), "宝贝属性", "'1:2;'");
    addCase("4>5 big item number", BabyToNew, columns({{"数字ID", 123456789012345LL}}), "数字ID", "123456789012345");
}

void TestConversions::codedValues()
{
    QFETCH(int, op);
    QFETCH(QVariantMap, source);
    QFETCH(QString, column);
    QFETCH(QString, expected);

    const OpTables tables = tablesOf(op);
    insertRow(u(tables.source), source);
    // Runs on category 7 only, where insertRow put the row.
    QVERIFY_DONE(runOp(dm(), op, IdList{7}));
    // Exactly one target row, so the scalar below reads that row.
    QCOMPARE(count(u(tables.target)), 1);
    // repr keeps the kind of value, so a code stored as text does not match the bare number.
    QCOMPARE(repr(dm().scalar(QStringLiteral("select %1 from %2 where cID=7").arg(column, u(tables.target)))),
             expected);
}

void TestConversions::pictureListFromMainPictures_data()
{
    QTest::addColumn<QVariantList>("pictures");
    QTest::addColumn<QString>("expected");

    // Each picture's third field is its position: 图片n gives n-1.
    QTest::newRow("all five") << QVariantList{u("a"), u("b"), u("c"), u("d"), u("e")}
                              << u("a:0:0:|;b:0:1:|;c:0:2:|;d:0:3:|;e:0:4:|;");
    // Empty names are skipped, but the others keep their positions: x in 图片2 gives x:0:1:|;.
    QTest::newRow("first empty, second x") << QVariantList{u(""), u("x"), u(""), u(""), u("")} << u("x:0:1:|;");
    QTest::newRow("first and third") << QVariantList{u("a"), QVariant(), u("c"), QVariant(), QVariant()}
                                     << u("a:0:0:|;c:0:2:|;");
    QTest::newRow("last only, others null") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), u("e")}
                                            << u("e:0:4:|;");
    QTest::newRow("five empty") << QVariantList{u(""), u(""), u(""), u(""), u("")} << QString();
    QTest::newRow("five null") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}
                               << QString();
}

void TestConversions::pictureListFromMainPictures()
{
    QFETCH(QVariantList, pictures);
    QFETCH(QString, expected);

    QVariantMap row;
    // pictures[n] goes into 图片n+1.
    for (int n = 0; n < 5; ++n)
        row.insert(QStringLiteral("图片%1").arg(n + 1), pictures[n]);
    insertRow(QStringLiteral("BaseData"), row);
    QVERIFY_DONE(ConvertBaseToNative(dm(), FormatTaobao4, IdList{7}));
    const QVariant list = dm().scalar(QStringLiteral("select 新图片 from BabyData"));
    QCOMPARE(repr(list), repr(expected)); // an empty list is '', not null
}

void TestConversions::nativeRowsKeepTheirItem_data()
{
    QTest::addColumn<FormatCode>("format");
    QTest::newRow("taobao 4.x") << FormatTaobao4;
    QTest::newRow("taobao 5.x") << FormatTaobao5;
    QTest::newRow("paipai") << FormatPaipai;
}

void TestConversions::nativeRowsKeepTheirItem()
{
    QFETCH(FormatCode, format);
    const QString table = format == FormatPaipai ? QStringLiteral("PPData") : QStringLiteral("BabyData");
    const QString name = format == FormatPaipai ? QStringLiteral("商品名称") : QStringLiteral("宝贝名称");
    // Two rows in category 7, one ticked and one not, and one row in category 8 that must not be
    // converted.
    insertRow(QStringLiteral("BaseData"), columns({{"商品名称", u("x")}, {"选择", -1}, {"图片1", u("a")}}), 7);
    insertRow(QStringLiteral("BaseData"), columns({{"商品名称", u("y")}, {"选择", 0}}), 7);
    insertRow(QStringLiteral("BaseData"), columns({{"商品名称", u("z")}, {"选择", -1}}), 8);

    QVERIFY_DONE(ConvertBaseToNative(dm(), format, IdList{7}));
    QCOMPARE(count(table), 2);
    // Joined on bID, each native row must match its generic row's name, category and tick, so each
    // one links back to the row it came from.
    QCOMPARE(count(table + QStringLiteral(" n join BaseData g on g.bID = n.bID"),
                   QStringLiteral("g.商品名称 = n.%1 and g.cID = n.cID and g.选择 = n.选择").arg(name)),
             2);
    // Only the 5.x format goes on to stage the rows in BabyNewData.
    if (format != FormatTaobao5)
        return;
    // 5.x export: the rows in 5.x codes, main pictures of kind 1
    QVERIFY_DONE(ConvertBabyToBabyNew(dm(), IdList{7}));
    QCOMPARE(count(QStringLiteral("BabyNewData n join BaseData g on g.bID = n.bID"),
                   QStringLiteral("g.商品名称 = n.宝贝名称 and g.cID = n.cID and g.选择 = n.选择")),
             2);
    // 图片1 a becomes a:0:0:|; in BabyData, then kind 1 in staging.
    QCOMPARE(dm().scalar(QStringLiteral("select 新图片 from BabyNewData where 宝贝名称='x'")).toString(),
             u("a:1:0:|;"));
}

void TestConversions::linkBackStaysWithinCategoryAndTable()
{
    // Keys of BabyData and PPData overlap, within one category (1 with 1) and across (2 with 2, 3 with 3).
    QCOMPARE(insertRow(QStringLiteral("BabyData"), columns({{"宝贝名称", u("t1")}}), 1), 1);
    QCOMPARE(insertRow(QStringLiteral("BabyData"), columns({{"宝贝名称", u("t2")}}), 1), 2);
    QCOMPARE(insertRow(QStringLiteral("BabyData"), columns({{"宝贝名称", u("t3")}}), 2), 3);
    QCOMPARE(insertRow(QStringLiteral("PPData"), columns({{"商品名称", u("p1")}}), 1), 1);
    QCOMPARE(insertRow(QStringLiteral("PPData"), columns({{"商品名称", u("p2")}}), 2), 2);
    QCOMPARE(insertRow(QStringLiteral("PPData"), columns({{"商品名称", u("p3")}}), 2), 3);

    // Converts both categories from both tables, so BaseData gets all six rows.
    QVERIFY_DONE(ConvertToBase(dm(), FormatTaobao4, IdList{1,2}));
    QVERIFY_DONE(ConvertToBase(dm(), FormatPaipai, IdList{1,2}));

    QCOMPARE(count(QStringLiteral("BaseData")), 6);
    // TmpID holds the source row's key, ID in BabyData and pID in PPData. All three rows of each
    // table must join on bID plus that key, so no generic row is linked to a row of the other
    // table, or of another category, that has the same key.
    QCOMPARE(count(QStringLiteral("BabyData n join BaseData g on g.bID = n.bID"),
                   QStringLiteral("g.商品名称 = n.宝贝名称 and g.cID = n.cID and g.TmpID = n.ID")),
             3);
    QCOMPARE(count(QStringLiteral("PPData n join BaseData g on g.bID = n.bID"),
                   QStringLiteral("g.商品名称 = n.商品名称 and g.cID = n.cID and g.TmpID = n.pID")),
             3);
}

void TestConversions::reimportKeepsExistingGenericRows()
{
    insertRow(QStringLiteral("BabyData"), columns({{"宝贝名称", u("first")}}));
    QVERIFY_DONE(ConvertToBase(dm(), FormatTaobao4, IdList{7}));
    // The bID of the generic row made from the first BabyData row.
    const qint64 firstItem = dm().scalar(QStringLiteral("select bID from BaseData")).toLongLong();
    // A generic row shown as Paipai: its native row carries the bID already.
    QVERIFY_DONE(ConvertBaseToNative(dm(), FormatPaipai, IdList{7}));

    insertRow(QStringLiteral("BabyData"), columns({{"宝贝名称", u("second")}}));
    insertRow(QStringLiteral("PPData"), columns({{"商品名称", u("third")}}));
    // The second pass converts only native rows without a bID: second from BabyData and third from
    // PPData. The rows already linked to first are left alone.
    QVERIFY_DONE(ConvertToBase(dm(), FormatTaobao4, IdList{7}));
    QVERIFY_DONE(ConvertToBase(dm(), FormatPaipai, IdList{7}));

    // Three generic rows, with no copy of first.
    QCOMPARE(dm().column(QStringLiteral("select 商品名称 from BaseData order by bID")),
             QVariantList({u("first"), u("second"), u("third")}));
    QCOMPARE(dm().scalar(QStringLiteral("select bID from BaseData where 商品名称='first'")).toLongLong(), firstItem);
    // The Paipai row made from first still points at the same item.
    QCOMPARE(dm().column(QStringLiteral("select bID from PPData where 商品名称='first'")),
             QVariantList({firstItem}));
    // After both passes, every native row is linked.
    QCOMPARE(count(QStringLiteral("BabyData"), QStringLiteral("bID is null")), 0);
    QCOMPARE(count(QStringLiteral("PPData"), QStringLiteral("bID is null")), 0);
}

void TestConversions::newToOldRewritesOnlyTheRowsItInserted()
{
    // An older 4.x row whose sku entry (kind 1) must stay as it is.
    insertRow(QStringLiteral("BabyData"), columns({{"宝贝名称", u("old")}, {"新图片", u("o:1:0:|;")}}));
    // A staged row in 5.x kinds: 1 for the main picture and 2 for the SKU picture.
    insertRow(QStringLiteral("BabyNewData"), columns({{"宝贝名称", u("new")}, {"新图片", u("a:1:0:|;b:2:1:|;")}}));
    // Category 8 is not in the list, so this row is not copied.
    insertRow(QStringLiteral("BabyNewData"), columns({{"宝贝名称", u("other")}}), 8);

    QVERIFY_DONE(ConvertNewToOld(dm(), IdList{7}));
    // The old row keeps kind 1, while the copied row drops from 1 and 2 to 0 and 1.
    QCOMPARE(dm().column(QStringLiteral("select 新图片 from BabyData order by ID")),
             QVariantList({u("o:1:0:|;"), u("a:0:0:|;b:1:1:|;")}));
    QCOMPARE(count(QStringLiteral("BabyData"), QStringLiteral("cID=8")), 0);
    // Even the category 8 row is removed from staging.
    QCOMPARE(count(QStringLiteral("BabyNewData")), 0); // the whole staging table is emptied
}

void TestConversions::babyToNewRewritesOnlyTheRowsItInserted()
{
    // A row left from an earlier run already holds 5.x kinds; rewriting it again would turn its main picture into a sku.
    insertRow(QStringLiteral("BabyNewData"), columns({{"宝贝名称", u("left")}, {"新图片", u("l:1:0:|;")}}), 9);
    insertRow(QStringLiteral("BabyData"), columns({{"宝贝名称", u("x")}, {"新图片", u("a:0:0:|;")}}));

    // Category 9 is in the list, yet its staged row must keep l:1:0:|;, while the new row rises
    // from 0 to 1.
    QVERIFY_DONE(ConvertBabyToBabyNew(dm(), IdList{7,9}));
    QCOMPARE(dm().column(QStringLiteral("select 新图片 from BabyNewData order by ID")),
             QVariantList({u("l:1:0:|;"), u("a:1:0:|;")}));
}

// An item with variants read from a 5.x file: staged, kept as 4.x, staged again for a 5.x export.
void TestConversions::variantColumnsSurviveFiveToFourAndBack()
{
    const QVariantMap fiveX = columns(
        {{"宝贝名称", u("冲锋衣")},
         {"销售属性组合", u("1519:9999::1627207:-1001;20509:28381;1499:9999:A:1:1627207:-1002;20509:28313;")},
         {"宝贝属性", u("20021:20213;1627207:-1001;1627207:-1002;20509:28381;20509:28313;")},
         {"销售属性别名", u("20509:28381:S;20509:28313:M;")},
         {"用户输入ID串", u("20000,13021751,6103476")},
         {"用户输入名值对", u("montbell,*;x,1128531")},
         {"新图片", u("p_dktl:1:0:|;p_dktl:2:0:1627207:-1001|;p_gn:2:0:1627207:-1002|http://x/gn.jpg;")},
         {"附加字段", u("2\ninput_custom_cpv\t\t\"627207:-1001:dktl;627207:-1002:gn;\"\n")}});
    insertRow(QStringLiteral("BabyNewData"), fiveX);
    // 5.x to 4.x and back again, both on category 7.
    QVERIFY_DONE(ConvertNewToOld(dm(), IdList{7}));
    QVERIFY_DONE(ConvertBabyToBabyNew(dm(), IdList{7}));
    const QStringList kept{u("销售属性组合"), u("宝贝属性"), u("销售属性别名"), u("用户输入ID串"), u("用户输入名值对"),
                           u("新图片"), u("附加字段")};
    // Each variant column must come back exactly as it was read from the 5.x file.
    for (const QString &column : kept) {
        QCOMPARE(dm().scalar(QStringLiteral("select %1 from BabyNewData").arg(column)).toString(),
                 fiveX.value(column).toString());
    }
    // The 4.x row between holds the value pictures with the kind 1.
    QCOMPARE(dm().scalar(QStringLiteral("select 新图片 from BabyData")).toString(),
             u("p_dktl:0:0:|;p_dktl:1:0:1627207:-1001|;p_gn:1:0:1627207:-1002|http://x/gn.jpg;"));
    // The SKU string passes through the 4.x row unchanged.
    QCOMPARE(dm().scalar(QStringLiteral("select 销售属性组合 from BabyData")).toString(),
             fiveX.value(u("销售属性组合")).toString());
}

void TestConversions::nothingToConvert_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<FormatCode>("format");
    QTest::addColumn<IdList>("list");
    QTest::addColumn<bool>("emptiesStaging");

    // A category with no rows (9), category 0, and an empty list.
    const QList<std::pair<const char *, IdList>> lists = {{"empty category", {9}}, {"cID 0", {0}}, {"no category", {}}};
    for (const auto &[what, list] : lists) {
        // Only new to old empties the staging table, even when it converts nothing.
        QTest::addRow("new to old, %s", what) << int(NewToOld) << FormatTaobao5 << list << true;
        QTest::addRow("to base 4.x, %s", what) << int(BabyToBase) << FormatTaobao4 << list << false;
        QTest::addRow("to base paipai, %s", what) << int(PPToBase) << FormatPaipai << list << false;
        QTest::addRow("to 4.x, %s", what) << int(BaseToBaby) << FormatTaobao4 << list << false;
        QTest::addRow("to paipai, %s", what) << int(BaseToPP) << FormatPaipai << list << false;
        QTest::addRow("to 5.x staging, %s", what) << int(BabyToNew) << FormatTaobao5 << list << false;
    }
    // Formats without a conversion of their own, on a category that has rows everywhere.
    for (FormatCode format : {FormatGeneric, FormatTaobao5, FormatYoua})
        QTest::addRow("to base, format %d", format) << int(BabyToBase) << format << IdList{7} << false;
    // Formats without a native conversion of their own must leave every table unchanged.
    for (FormatCode format : {FormatGeneric, FormatYoua})
        QTest::addRow("to native, format %d", format) << int(BaseToBaby) << format << IdList{7} << false;
}

void TestConversions::nothingToConvert()
{
    QFETCH(int, op);
    QFETCH(FormatCode, format);
    QFETCH(IdList, list);
    QFETCH(bool, emptiesStaging);

    // One row in each table, all in category 7, so a conversion that wrongly ran would change a
    // count.
    for (const char *table : {"BabyData", "BabyNewData"})
        insertRow(u(table), columns({{"宝贝名称", u("n")}, {"新图片", u("a:1:0:|;")}}));
    insertRow(QStringLiteral("PPData"), columns({{"商品名称", u("n")}}));
    insertRow(QStringLiteral("BaseData"), columns({{"商品名称", u("n")}}));
    insertRow(QStringLiteral("YAData"), columns({{"商品名称", u("n")}}));
    QVector<qint64> expected = tableCounts();
    // Index 2 is BabyNewData in the order tableCounts uses.
    if (emptiesStaging)
        expected[2] = 0;

    // BabyToBase cases call ConvertToBase with the row's format. BaseToBaby cases whose format is
    // not 1 call ConvertBaseToNative with that format. All other cases go through runOp.
    const Outcome<> converted = op == BabyToBase                   ? ConvertToBase(dm(), format, list)
        : op == BaseToBaby && format != 1 ? ConvertBaseToNative(dm(), format, list)
                                          : runOp(dm(), op, list);
    QVERIFY_DONE(converted);
    QCOMPARE(tableCounts(), expected);
    // The BabyData row was not linked to any generic row.
    QCOMPARE(count(QStringLiteral("BabyData"), QStringLiteral("bID is null")), 1);
    // Its picture list still holds kind 1, so no kind rewrite ran.
    QCOMPARE(dm().column(QStringLiteral("select 新图片 from BabyData")), QVariantList({u("a:1:0:|;")}));
}

// A trigger that makes every update of the table fail with the message.
static QString refusingTrigger(const char *table, const char *message)
{
    // On the server, a plpgsql function named refuse(), which init drops with CASCADE, raises the
    // message from a row trigger. On SQLite, the trigger aborts through raise().
    if (TestEngine::serverRun())
        return QStringLiteral("create function refuse() returns trigger language plpgsql as $$ begin raise exception "
                              "'%2'; end $$; create trigger t before update on %1 for each row execute function refuse()")
            .arg(QLatin1String(table), QLatin1String(message));
    return QStringLiteral("create trigger t before update on %1 begin select raise(abort, '%2'); end")
        .arg(QLatin1String(table), QLatin1String(message));
}

void TestConversions::failureReportsErrorAndUndoesWork_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<IdList>("list");
    QTest::addColumn<QString>("sabotage");
    QTest::addColumn<QString>("message");

    // Renaming a column that the insert into PPData writes to makes it fail, with an error that
    // names the column.
    QTest::newRow("missing column") << int(BaseToPP) << IdList{7} << u("alter table PPData rename column 商品详情 to 详情")
                                    << u("商品详情");
    // The trigger lets the insert into BaseData go through and refuses only the update that links
    // BabyData back.
    QTest::newRow("link back fails after the insert")
        << int(BabyToBase) << IdList{7}
        << refusingTrigger("BabyData", "link refused")
        << u("link refused");
    // Fails after rows are copied into BabyData and staging is cleared, on the update that
    // rewrites picture kinds.
    QTest::newRow("picture rewrite fails after insert and clearing")
        << int(NewToOld) << IdList{7}
        << refusingTrigger("BabyData", "rewrite refused")
        << u("rewrite refused");
    QTest::newRow("5.x picture rewrite fails after the insert")
        << int(BabyToNew) << IdList{7}
        << refusingTrigger("BabyNewData", "rewrite refused")
        << u("rewrite refused");
}

void TestConversions::failureReportsErrorAndUndoesWork()
{
    QFETCH(int, op);
    QFETCH(IdList, list);
    QFETCH(QString, sabotage);
    QFETCH(QString, message);

    insertRow(QStringLiteral("BabyData"), columns({{"宝贝名称", u("t")}, {"新图片", u("a:0:0:|;")}}));
    insertRow(QStringLiteral("BabyNewData"), columns({{"宝贝名称", u("n")}, {"新图片", u("a:1:0:|;")}}));
    insertRow(QStringLiteral("BaseData"), columns({{"商品名称", u("g")}}));
    if (!sabotage.isEmpty()) {
        // The table now has a trigger or a renamed column, so this store must not be reused.
        m_reusable = false;
        dm().exec(sabotage);
    }
    // Counts taken after the sabotage and before the conversion.
    const QVector<qint64> before = tableCounts();

    const Outcome<> converted = runOp(dm(), op, list);
    QVERIFY(converted.isFailed());
    QVERIFY2(converted.error().contains(message), qPrintable(converted.error()));
    // Equal counts mean the inserts and the clearing done before the failure were all undone.
    QCOMPARE(tableCounts(), before);
    // The BabyData row is still unlinked, so the link-back was undone as well.
    QCOMPARE(count(QStringLiteral("BabyData"), QStringLiteral("bID is null")), 1);
    // the store is usable afterwards: no unit of work was left open
    QVERIFY(dm().beginWork());
    QVERIFY(dm().commitWork());
}

void TestConversions::outerWorkDecidesCommit()
{
    insertRow(QStringLiteral("BabyData"), columns({{"宝贝名称", u("t")}}));
    // Work is opened before the conversion, so the conversion runs inside it.
    QVERIFY(dm().beginWork());
    QVERIFY_DONE(ConvertToBase(dm(), FormatTaobao4, IdList{7}));
    // The inserted row is visible inside the open work.
    QCOMPARE(count(QStringLiteral("BaseData")), 1);
    // Rolling back the outer work discards the conversion's insert and its link-back, so the
    // conversion did not commit on its own.
    dm().rollbackWork();
    QCOMPARE(count(QStringLiteral("BaseData")), 0);
    QCOMPARE(count(QStringLiteral("BabyData"), QStringLiteral("bID is null")), 1);
}

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
