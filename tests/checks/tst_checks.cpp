/*
 * Runs the item checks end to end over a test catalog. A Shop fills an ExportFixture with items
 * built from per-target templates. Each fill function puts one item per rule into the shop's check
 * category and three passing items into its clean category. Tests then run CheckCategories,
 * SearchItemsWithProblems or the command line over those categories. Shop numbers items with one
 * running bID and stores each item's description and pictures as media named after that bID, so
 * each expected map can name the exact item a rule must report. The SKU string reader and the list
 * files are also tested directly.
 */
#include "catalog_cli.h"
#include "export/export_fixture.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include "base/ansi_text.h"
#include "base/media_store.h"
#include "checks/category_check.h"
#include "checks/item_rules.h"
#include "checks/problem_search.h"
#include "checks/sku_facts.h"
#include "store/server_media_store.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QtTest>

namespace {

// Turns the UTF-8 literals that the column names, titles and descriptions are written in into
// QStrings.
QString u(const char *text) { return QString::fromUtf8(text); }

const QByteArray kJpeg = QByteArray::fromHex("ffd8ffe000104a4649460001010000010001"); // SOI, APP0 JFIF
const QByteArray kPng("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
// Default image base passed to every check; productPicturesNeedAnAddress passes an empty string
// instead, so picture-address-missing fires.
const QString kImageBase = QStringLiteral("https://img.example.com/");

// Encodes a gray RGB32 image of the given size as PNG bytes, so an item can carry a real picture
// with chosen dimensions; the picture-dimensions item uses 4473 by 10.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A Taobao item that passes every rule: two SKUs at 10.00 and 12.00 (10 and 20 pieces), their
// values among its properties, a stored JPEG main picture and a plain description.
struct TaobaoItem
{
    // Shop::add replaces only a null title with a numbered one, so an empty but non-null title
    // passes through unchanged.
    QString title;
    // Equal to the lowest SKU price in skuProps, so price-not-lowest-sku stays quiet.
    QVariant price = 10.0;
    // Equal to the SKU quantities 10 + 20, so quantity-not-sku-sum stays quiet.
    QVariant quantity = 30;
    QString code;
    QString description = u("<p>柔软舒适的纯棉短袖，四季可穿</p>");
    QString pictureList;         // empty: one main picture "p<n>"
    QByteArray picture = kJpeg;  // the bytes stored for it
    // Two SKUs in price:quantity:outer id form, each followed by its property pairs: 10 at 10
    // pieces and 12 at 20 pieces.
    QString skuProps = QStringLiteral("10:10::1627207:28320;20509:28381;12:20::1627207:28321;20509:28381;");
    // Holds every property pair the SKUs use, so sku-value-not-in-props stays quiet; the item that
    // drops the 20509 pair trips that rule.
    QString cateProps = QStringLiteral("20000:1;1627207:28320;1627207:28321;20509:28381;");
};

// An item of a product file (Shopify, WooCommerce) that passes every rule: a generic row with a
// plain price, and two SKUs on its Taobao row.
struct ProductRow
{
    QString title;
    // A text price; a null QVariant here is what trips price-not-decimal.
    QVariant price = QStringLiteral("10");
    QString code;
    QString description = u("<p>Soft cotton tee</p>");
    QByteArray picture;          // stored as "g<n>.jpg" and named by 图片1 when given
    // "#" stands for the item's number: SKU codes differ from item to item.
    QString skuProps = QStringLiteral("10:10:#A:1627207:28320;20509:28381;12:20:#B:1627207:28321;20509:28381;");
};

// A Paipai item that passes every rule.
struct PaipaiItem
{
    QString title;
    // A positive price with at most two decimal places; 0 and 12.345 are the values that trip the
    // price rules.
    QVariant price = 99.0;
    QString code;
    QString picture;             // empty: "q<n>"
    QString description = u("<p>全新正品数码配件</p>");
    QString skuProps;            // given to a Taobao row of the same item
};

// A test catalog with two categories: category receives the items each rule must flag, and clean
// receives items that must pass every rule.
class Shop
{
public:
    // Creates both categories before any item is added, so every add has a valid cID.
    Shop() { category = f.addCategory(u("检查")); clean = f.addCategory(u("干净")); }

    // Adds one BabyData row. A null title and a null code are filled from the new bID, and the
    // description is stored as d<bID>.htm. A null pictureList gets a single main picture p<bID>,
    // stored with item.picture. A given list is written as it is, so the caller must store the
    // pictures it names. Example: the third item added gets title 纯棉T恤 3, code C-3 and picture
    // p3.jpg.
    qint64 add(qint64 cID, TaobaoItem item)
    {
        // The counter is shared by all three overloads, so bIDs run 1, 2, 3 in the order items are
        // added. That is why a duplicate-code item can reuse C-1, P-1 or G-1: the code of the
        // first item.
        const qint64 bID = ++m_bID;
        if (item.title.isNull())
            item.title = u("纯棉T恤 %1").arg(bID);
        if (item.code.isNull())
            item.code = u("C-%1").arg(bID);
        const QString picture = QStringLiteral("p%1").arg(bID);
        if (item.pictureList.isNull()) {
            item.pictureList = picture + QStringLiteral(":0:0:|;");
            put(MediaKind::Picture, picture + QStringLiteral(".jpg"), item.picture);
        }
        const QString desc = QStringLiteral("d%1.htm").arg(bID);
        put(MediaKind::Description, desc, AnsiText::encode(item.description));
        f.insert(u("BabyData"), {{u("宝贝名称"), item.title}, {u("宝贝价格"), item.price},
                                 {u("宝贝数量"), item.quantity}, {u("商家编码"), item.code}, {u("宝贝描述"), desc},
                                 {u("新图片"), item.pictureList}, {u("销售属性组合"), item.skuProps},
                                 {u("宝贝属性"), item.cateProps}, {u("bID"), bID}, {u("cID"), cID}});
        return bID;
    }

    // Adds a PPData row with a fixed quantity of 5. A non-empty skuProps also adds a BabyData row
    // with the same bID and cID that carries only the title and the SKUs.
    qint64 add(qint64 cID, PaipaiItem item)
    {
        const qint64 bID = ++m_bID;
        if (item.title.isNull())
            item.title = u("蓝牙耳机 %1").arg(bID);
        if (item.code.isNull())
            item.code = u("P-%1").arg(bID);
        // Only a generated name gets a stored JPEG. A name the caller sets, such as the
        // 252-character one, is written to 图片 with no file behind it.
        if (item.picture.isNull()) {
            item.picture = QStringLiteral("q%1").arg(bID);
            put(MediaKind::Picture, item.picture + QStringLiteral(".jpg"), kJpeg);
        }
        const QString desc = QStringLiteral("d%1.htm").arg(bID);
        put(MediaKind::Description, desc, AnsiText::encode(item.description));
        f.insert(u("PPData"), {{u("商品名称"), item.title}, {u("价格"), item.price}, {u("商品数量"), 5},
                               {u("商家编码"), item.code}, {u("商品详情"), desc}, {u("图片"), item.picture},
                               {u("bID"), bID}, {u("cID"), cID}});
        if (!item.skuProps.isEmpty())
            f.insert(u("BabyData"), {{u("宝贝名称"), item.title}, {u("销售属性组合"), item.skuProps},
                                     {u("bID"), bID}, {u("cID"), cID}});
        return bID;
    }

    // Adds a BaseData generic row and a BabyData row that share the bID. The picture is stored as
    // g<bID>.jpg and named in 图片1 only when bytes are given; otherwise 图片1 holds an empty string.
    qint64 add(qint64 cID, ProductRow item)
    {
        const qint64 bID = ++m_bID;
        if (item.title.isNull())
            item.title = u("Cotton tee %1").arg(bID);
        if (item.code.isNull())
            item.code = u("G-%1").arg(bID);
        QString picture;
        if (!item.picture.isEmpty()) {
            picture = QStringLiteral("g%1").arg(bID);
            put(MediaKind::Picture, picture + QStringLiteral(".jpg"), item.picture);
        }
        const QString desc = QStringLiteral("d%1.htm").arg(bID);
        put(MediaKind::Description, desc, AnsiText::encode(item.description));
        f.insert(u("BaseData"), {{u("商品名称"), item.title}, {u("商品价格"), item.price}, {u("商品数量"), 30},
                                 {u("商家编码"), item.code}, {u("商品描述"), desc}, {u("图片1"), picture},
                                 {u("bID"), bID}, {u("cID"), cID}});
        // Makes outer SKU ids differ between items: item 4 gets 4A and 4B. The sku-not-unique item
        // instead repeats S1 inside one item.
        item.skuProps.replace(QLatin1Char('#'), QString::number(bID));
        f.insert(u("BabyData"), {{u("宝贝名称"), item.title}, {u("销售属性组合"), item.skuProps},
                                 {u("bID"), bID}, {u("cID"), cID}});
        return bID;
    }

    // Stores media bytes for the fixture's catalog; QVERIFY records a test failure when storing
    // fails.
    void put(MediaKind kind, const QString &name, const QByteArray &bytes)
    {
        QVERIFY(TestMedia::put(f.dm(), f.home(), kind, name, bytes));
    }

    // Checks one category with the starter lists. The image base defaults to kImageBase because
    // the picture-address rule depends on it.
    Outcome<CheckReport> check(CheckTarget target, qint64 cID, const QString &imageBaseUrl = kImageBase)
    {
        CheckLists lists = CheckLists::starter();
        CheckRequest request{target, {cID}, false, {}};
        request.productFile.imageBaseUrl = imageBaseUrl;
        return CheckCategories(f.dm(), *CatalogMediaStore(f.dm(), f.home()), lists, request);
    }

    // rowshift-cli check on this catalog: its exit code and its lines on stdout.
    int runCli(const QStringList &args, QStringList *lines = nullptr, QString *errors = nullptr)
    {
        const CliRun run = RunCliOn(f, args);
        // Skipping empty parts means a trailing newline adds no blank line, so a run that prints
        // nothing gives an empty list.
        if (lines)
            *lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (errors)
            *errors = run.err;
        return run.exitCode;
    }

    ExportFixture f;
    qint64 category = 0;
    qint64 clean = 0;

private:
    qint64 m_bID = 0;
};

// One item per rule of a Taobao target, and the item each rule must name.
QMap<QString, qint64> fillTaobaoFixture(Shop &shop)
{
    const qint64 c = shop.category;
    QMap<QString, qint64> expected;
    TaobaoItem item;
    item.title = QString(u(""));
    // This item also gets the code C-1, which the duplicate-code item repeats.
    expected[QStringLiteral("title-empty")] = shop.add(c, item);
    // Resets to the passing template, so each later item breaks only the rule it is planted for.
    item = {};
    item.title = u("纯棉T恤 顶级面料");
    expected[QStringLiteral("forbidden-word")] = shop.add(c, item);
    item = {};
    // The foreign-link item and the next one share this title. duplicate-title must name only the
    // second item, since the check must report each rule once, for the expected item.
    item.title = u("纯棉T恤 链接款");
    item.description = u("<p>纯棉短袖</p><a href=\"https://shop123.TAOBAO.com/x\">老店</a>");
    expected[QStringLiteral("foreign-shop-link")] = shop.add(c, item);
    item = {};
    item.title = u("纯棉T恤 链接款");
    expected[QStringLiteral("duplicate-title")] = shop.add(c, item);
    item = {};
    item.code = QStringLiteral("C-1");
    expected[QStringLiteral("duplicate-code")] = shop.add(c, item);
    item = {};
    item.title = Repeated("棉", 31); // 62 bytes
    expected[QStringLiteral("title-too-long")] = shop.add(c, item);
    item = {};
    item.price = 0;
    expected[QStringLiteral("price-not-positive")] = shop.add(c, item);
    item = {};
    item.skuProps = QStringLiteral("10:10::1627207;20509:28381;");
    expected[QStringLiteral("sku-unparsed")] = shop.add(c, item);
    item = {};
    // 11 lies between the SKU prices 10 and 12, so only the lowest-price rule fails; the
    // quantities still sum to 30.
    item.price = 11;
    expected[QStringLiteral("price-not-lowest-sku")] = shop.add(c, item);
    item = {};
    item.quantity = 9999;
    expected[QStringLiteral("quantity-not-sku-sum")] = shop.add(c, item);
    item = {};
    // 33 copies plus the four pairs the SKUs need make 37 pairs, and every SKU value is still
    // present.
    item.cateProps = Repeated("20000:1;", 33) + QStringLiteral("1627207:28320;1627207:28321;20509:28381;");
    expected[QStringLiteral("props-too-many")] = shop.add(c, item);
    item = {};
    // 26 long pairs plus the four needed make 30 pairs. That is fewer than the props-too-many item
    // has, so it is the length of the string that grows here.
    item.cateProps = Repeated("122216816:2000000001;", 26) + QStringLiteral("1627207:28320;1627207:28321;20509:28381;");
    expected[QStringLiteral("props-too-long")] = shop.add(c, item);
    item = {};
    // Drops the 20509 pair that both SKUs use.
    item.cateProps = QStringLiteral("1627207:28320;1627207:28321;");
    expected[QStringLiteral("sku-value-not-in-props")] = shop.add(c, item);
    item = {};
    item.code = QString(65, QLatin1Char('K'));
    expected[QStringLiteral("code-too-long")] = shop.add(c, item);
    item = {};
    item.description = QStringLiteral("<p>");
    expected[QStringLiteral("description-too-short")] = shop.add(c, item);
    item = {};
    item.description = Repeated("棉", 25001);
    expected[QStringLiteral("description-too-long")] = shop.add(c, item);
    item = {};
    // Names a picture for which no file is stored.
    item.pictureList = QStringLiteral("nowhere:0:0:|;");
    expected[QStringLiteral("main-picture-missing")] = shop.add(c, item);
    item = {};
    item.picture = kPng;
    expected[QStringLiteral("picture-format")] = shop.add(c, item);
    item = {};
    // A JPEG start followed by 3 MiB of padding, so only the size rule fails.
    item.picture = kJpeg + QByteArray(3 * 1024 * 1024, 'x');
    expected[QStringLiteral("picture-too-large")] = shop.add(c, item);
    item = {};
    // Six entries, each one stored by the loop below, so that none of them counts as missing.
    item.pictureList = QStringLiteral("s1:0:0:|;s2:0:1:|;s3:0:2:|;s4:0:3:|;s5:0:4:|;s6:0:5:|;");
    for (int n = 1; n <= 6; ++n)
        shop.put(MediaKind::Picture, QStringLiteral("s%1.jpg").arg(n), kJpeg);
    expected[QStringLiteral("too-many-pictures")] = shop.add(c, item);
    // Three passing items in the clean category; the test expects a report of exactly 3 items and
    // no problems for it.
    for (int n = 0; n < 3; ++n)
        shop.add(shop.clean, TaobaoItem{});
    return expected;
}

QMap<QString, qint64> fillPaipaiFixture(Shop &shop, bool serverRun)
{
    const qint64 c = shop.category;
    QMap<QString, qint64> expected;
    PaipaiItem item;
    item.title = QString(u(""));
    expected[QStringLiteral("title-empty")] = shop.add(c, item);
    item = {};
    // Here the forbidden word sits in the description, while the title stays a plain numbered one.
    item.description = u("<p>全网第一的耳机</p>");
    expected[QStringLiteral("forbidden-word")] = shop.add(c, item);
    item = {};
    item.title = u("蓝牙耳机 同款");
    item.description = u("<p>更多款式见 http://item.jd.com/123.html</p>");
    expected[QStringLiteral("foreign-shop-link")] = shop.add(c, item);
    item = {};
    item.title = u("蓝牙耳机 同款");
    expected[QStringLiteral("duplicate-title")] = shop.add(c, item);
    item = {};
    item.code = QStringLiteral("P-1");
    expected[QStringLiteral("duplicate-code")] = shop.add(c, item);
    item = {};
    item.title = Repeated("机", 256);
    expected[QStringLiteral("title-too-long")] = shop.add(c, item);
    item = {};
    item.price = 0;
    expected[QStringLiteral("price-not-positive")] = shop.add(c, item);
    if (!serverRun) { // the server's DECIMAL(14,2) column cannot hold such a price
        item = {};
        item.price = 12.345;
        expected[QStringLiteral("price-out-of-range")] = shop.add(c, item);
    }
    item = {};
    // A 252-character picture name with no stored file behind it.
    item.picture = QString(252, QLatin1Char('n'));
    expected[QStringLiteral("picture-name-too-long")] = shop.add(c, item);
    item = {};
    // Only this item gets a BabyData row with SKUs beside its PPData row; the check must name it
    // under variants-dropped.
    item.skuProps = QStringLiteral("99:1::1627207:28320;99:2::1627207:28321;");
    expected[QStringLiteral("variants-dropped")] = shop.add(c, item);
    for (int n = 0; n < 3; ++n)
        shop.add(shop.clean, PaipaiItem{});
    return expected;
}

// One item per rule of a product file. Its pictures' addresses are checked apart: the rule
// depends on the export's image address, not on an item.
QMap<QString, qint64> fillProductFixture(Shop &shop, CheckTarget target)
{
    const qint64 c = shop.category;
    QMap<QString, qint64> expected;
    ProductRow item;
    item.title = QString(u(""));
    expected[QStringLiteral("title-empty")] = shop.add(c, item);
    item = {};
    // A mostly English title that still contains a word from the starter forbidden list.
    item.title = u("Cotton tee 顶级");
    expected[QStringLiteral("forbidden-word")] = shop.add(c, item);
    item = {};
    item.title = u("Linked tee");
    item.description = u("<p>Tee</p><a href=\"https://shop123.TAOBAO.com/x\">old shop</a>");
    expected[QStringLiteral("foreign-shop-link")] = shop.add(c, item);
    item = {};
    item.title = u("Linked tee");
    expected[QStringLiteral("duplicate-title")] = shop.add(c, item);
    item = {};
    item.code = QStringLiteral("G-1");
    expected[QStringLiteral("duplicate-code")] = shop.add(c, item);
    item = {};
    // A null price, which the generic row cannot take as a decimal.
    item.price = QVariant();
    expected[QStringLiteral("price-not-decimal")] = shop.add(c, item);
    item = {};
    item.skuProps = QStringLiteral("10:10::1627207;20509:28381;");
    expected[QStringLiteral("sku-unparsed")] = shop.add(c, item);
    if (target == CheckTarget::Shopify) {
        item = {};
        // A single SKU that carries four property pairs.
        item.skuProps = QStringLiteral("10:10:B1:1627207:28320;20509:28381;20518:1;20000:2;");
        expected[QStringLiteral("too-many-options")] = shop.add(c, item);
        item = {};
        item.picture = pngOf(4473, 10);
        expected[QStringLiteral("picture-dimensions")] = shop.add(c, item);
        item = {};
        // The first dress is not expected to be reported; the second title differs only in case,
        // spacing and punctuation, and only the later item must be named.
        item.title = u("Summer dress");
        shop.add(c, item);
        item.title = u("summer  DRESS!");
        expected[QStringLiteral("handle-not-unique")] = shop.add(c, item);
    } else {
        item = {};
        // Both SKUs of one item use the outer id S1.
        item.skuProps = QStringLiteral("10:10:S1:1627207:28320;20509:28381;12:20:S1:1627207:28321;20509:28381;");
        expected[QStringLiteral("sku-not-unique")] = shop.add(c, item);
    }
    for (int n = 0; n < 3; ++n) {
        ProductRow clean;
        // Clean product items carry a stored JPEG, so they also pass the picture rules.
        clean.picture = kJpeg;
        shop.add(shop.clean, clean);
    }
    return expected;
}

} // namespace

// Lets CheckTarget serve as a QTest data column.
Q_DECLARE_METATYPE(CheckTarget)

class TstChecks : public QObject
{
    Q_OBJECT

private slots:
    // Skips the whole suite when no test engine is available.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // Each rule of a target fires exactly once on a category with one item per rule, naming that
    // item; the clean category has no problem; the command line exits 1 and 0 on them.
    void eachRuleFiresOnce_data()
    {
        QTest::addColumn<CheckTarget>("target");
        QTest::newRow("taobao4") << CheckTarget::Taobao4;
        QTest::newRow("taobao5") << CheckTarget::Taobao5;
        QTest::newRow("paipai") << CheckTarget::Paipai;
        QTest::newRow("shopify") << CheckTarget::Shopify;
        QTest::newRow("woocommerce") << CheckTarget::WooCommerce;
    }
    void eachRuleFiresOnce()
    {
        QFETCH(CheckTarget, target);
        Shop shop;
        QVERIFY2(shop.f.ok(), qPrintable(shop.f.error()));
        // Picks the fill function by target. A Paipai fill also gets serverRun, which decides
        // whether the price-out-of-range item is planted.
        const QMap<QString, qint64> expected = IsTaobaoTarget(target)   ? fillTaobaoFixture(shop)
            : IsProductFileTarget(target)                               ? fillProductFixture(shop, target)
                                                                        : fillPaipaiFixture(shop, TestEngine::serverRun());

        const Outcome<CheckReport> report = shop.check(target, shop.category);
        QVERIFY2(report.isDone(), qPrintable(report.error()));
        QMap<QString, QList<qint64>> found;
        for (const CheckProblem &problem : report.value().problems) {
            found[problem.rule] << problem.bID;
            // Every message must mention the bID of its item, so a user can find the item from the
            // text.
            QVERIFY2(problem.message.contains(QString::number(problem.bID)), qPrintable(problem.message));
        }
        for (const CheckRuleInfo &rule : CheckRulesOf(target)) {
            // Some rules of a target have no item in the fixture: the existing comment gives the
            // reasons.
            if (!expected.contains(rule.id))
                continue; // not reachable on this engine, or checked on its own
            // The rule must be reported exactly once, and for the expected item.
            QVERIFY2(found.value(rule.id) == QList<qint64>{expected.value(rule.id)}, qPrintable(rule.id));
        }
        // Together with the loop above, an equal count means no rule fired on any item it was not
        // planted for.
        QCOMPARE(report.value().problems.size(), expected.size());
        // Errors first.
        bool warningSeen = false;
        // Checks the order of the report: once a warning has appeared, no error may follow it.
        for (const CheckProblem &problem : report.value().problems) {
            QVERIFY(!(warningSeen && problem.severity == CheckSeverity::Error));
            warningSeen = warningSeen || problem.severity == CheckSeverity::Warning;
        }

        const Outcome<CheckReport> clean = shop.check(target, shop.clean);
        QVERIFY(clean.isDone());
        QCOMPARE(clean.value().items, 3);
        QVERIFY2(clean.value().problems.isEmpty(), qPrintable(clean.value().problems.value(0).message));

        QStringList lines;
        const QStringList forTarget{QStringLiteral("--for"), CheckTargetName(target), QStringLiteral("--image-base-url"),
                                    kImageBase};
        QString cliErrors;
        // The command line must exit with 1 when the category has problems, and print its error
        // text if it does not.
        QVERIFY2(shop.runCli(QStringList{QStringLiteral("check"), QString::number(shop.category)} + forTarget, &lines,
                             &cliErrors) == 1,
                 qPrintable(cliErrors));
        // One line per problem, the same count as the in-process report.
        QCOMPARE(lines.size(), expected.size());
        // The first line starts with bID, a tab, the rule and a tab, matching the first problem of
        // the in-process report, so the command line keeps the same order.
        QVERIFY(lines.first().startsWith(QString::number(report.value().problems.first().bID) + QLatin1Char('\t')
                                         + report.value().problems.first().rule + QLatin1Char('\t')));
        // A clean category exits with 0 and prints nothing.
        QVERIFY2(shop.runCli(QStringList{QStringLiteral("check"), QString::number(shop.clean)} + forTarget, &lines,
                             &cliErrors) == 0,
                 qPrintable(cliErrors));
        QVERIFY(lines.isEmpty());
    }

    // "有问题的商品": a search keeps the hits a check finds a problem in, in their order, within
    // its scope and limit; find --problems prints them.
    void searchKeepsItemsWithProblems()
    {
        Shop shop;
        QVERIFY2(shop.f.ok(), qPrintable(shop.f.error()));
        QMap<qint64, QString> titles;
        // Each item gets a Taobao row and a BaseData row with the same title and price, and titles
        // remembers them by bID for the expected lists.
        const auto add = [&](qint64 cID, const QString &title, QVariant price) {
            TaobaoItem item;
            item.title = title;
            item.price = price;
            const qint64 bID = shop.add(cID, item);
            shop.f.insert(u("BaseData"), {{u("商品名称"), title}, {u("商品价格"), price}, {u("bID"), bID}, {u("cID"), cID}});
            titles.insert(bID, title);
            return bID;
        };
        add(shop.category, u("纯棉T恤 好"), 10.0);
        // Price 0 gives this item a problem; 好 gives the first item none.
        const qint64 free = add(shop.category, u("纯棉T恤 零价"), 0);
        add(shop.clean, u("纯棉T恤 干净"), 10.0);
        const qint64 forbidden = add(shop.clean, u("纯棉T恤 顶级面料"), 10.0);
        // A title without 纯棉T恤 that still has a problem; only the empty search finds it.
        const qint64 linen = add(shop.clean, u("亚麻衬衫"), 0);

        const auto find = [&](const QString &text, qint64 category, int limit) {
            ItemSearchRequest request;
            request.text = text;
            request.categoryId = category;
            request.limit = limit;
            const CheckLists lists = CheckLists::starter();
            const Outcome<QList<ItemSearchHit>> hits = SearchItemsWithProblems(
                shop.f.dm(), *CatalogMediaStore(shop.f.dm(), shop.f.home()), lists, request, CheckTarget::Taobao5);
            QStringList found;
            if (!hits.isDone())
                found << QStringLiteral("failed: ") + hits.error();
            else
                for (const ItemSearchHit &hit : hits.value())
                    found << hit.title;
            return found;
        };
        // Category 0 and limit 0 search every category with no limit: the two problem items among
        // the three matches, in the order they were added.
        QCOMPARE(find(u("纯棉T恤"), 0, 0), (QStringList{titles[free], titles[forbidden]}));
        QCOMPARE(find(u("纯棉T恤"), shop.clean, 0), QStringList{titles[forbidden]});
        // A limit of 1 keeps only the first item with a problem, not the first text match.
        QCOMPARE(find(u("纯棉T恤"), 0, 1), QStringList{titles[free]});
        // An empty text matches every item, so all three problem items come back.
        QCOMPARE(find(QString(), 0, 0), (QStringList{titles[free], titles[forbidden], titles[linen]}));
        // 好 matches only an item with no problem, so nothing is kept.
        QCOMPARE(find(u("好"), 0, 0), QStringList());

        QStringList lines;
        // Each line is bID, category name and title, separated by tabs.
        QCOMPARE(shop.runCli({QStringLiteral("find"), u("纯棉T恤"), QStringLiteral("--problems")}, &lines), 0);
        QCOMPARE(lines, (QStringList{QStringLiteral("%1\t检查\t%2").arg(free).arg(titles[free]),
                                     QStringLiteral("%1\t干净\t%2").arg(forbidden).arg(titles[forbidden])}));
        // a Paipai check reads the Paipai rows: none here, so the generic rows stand in
        QCOMPARE(shop.runCli({QStringLiteral("find"), u("衬衫"), QStringLiteral("--problems"), QStringLiteral("--for"),
                              QStringLiteral("paipai")},
                             &lines),
                 0);
        QCOMPARE(lines, QStringList{QStringLiteral("%1\t干净\t%2").arg(linen).arg(titles[linen])});
        // --for given without --problems must exit with 2.
        QCOMPARE(shop.runCli({QStringLiteral("find"), u("衬衫"), QStringLiteral("--for"), QStringLiteral("paipai")}), 2);
    }

    // Without the address the pictures will have, every item with pictures is named: its file
    // would carry none.
    void productPicturesNeedAnAddress()
    {
        Shop shop;
        ProductRow item;
        item.picture = kJpeg;
        const qint64 withPicture = shop.add(shop.category, item);
        // An item with no picture must not be named.
        shop.add(shop.category, ProductRow{});
        for (const CheckTarget target : {CheckTarget::Shopify, CheckTarget::WooCommerce}) {
            const Outcome<CheckReport> report = shop.check(target, shop.category, QString());
            QVERIFY(report.isDone());
            // value(1) prints the message of a second problem if one appears, and an empty string
            // otherwise.
            QVERIFY2(report.value().problems.size() == 1, qPrintable(report.value().problems.value(1).message));
            QCOMPARE(report.value().problems[0].rule, QStringLiteral("picture-address-missing"));
            QCOMPARE(report.value().problems[0].bID, withPicture);
        }
    }

    // The many-category export checks the categories of its file list first, and says how many
    // problems there were; --no-check skips it.
    void exportTreeChecksFirst()
    {
        Shop shop;
        fillProductFixture(shop, CheckTarget::Shopify);
        // Counts the generic rows of the category, the number the export's message must report.
        const qint64 items = shop.f.count(u("select count(*) from BaseData where cID=%1").arg(shop.category));
        QString errors;
        const QString out = shop.f.path(QStringLiteral("tree"));
        const QStringList args{QStringLiteral("export-tree"), QString::number(shop.category), QStringLiteral("--to"),
                               QStringLiteral("shopify"), QStringLiteral("-o"), out, QStringLiteral("--range"),
                               QStringLiteral("main"), QStringLiteral("--pictures"), QStringLiteral("none"),
                               QStringLiteral("--existing"), QStringLiteral("overwrite")};
        // The export still exits with 0 even though the category holds items with problems.
        QCOMPARE(shop.runCli(args, nullptr, &errors), 0);
        // The stderr text must name the number of items checked.
        QVERIFY2(errors.contains(u("检查了 %1 个宝贝").arg(items)), qPrintable(errors));
        QCOMPARE(shop.runCli(args + QStringList{QStringLiteral("--no-check")}, nullptr, &errors), 0);
        QVERIFY2(!errors.contains(u("检查了")), qPrintable(errors));
    }

    // A category that has only generic rows is checked as the export would convert it.
    void genericRowsStandInForMissingNativeRows()
    {
        Shop shop;
        // A lone generic row with no bID, no description and price 0.
        shop.f.insert(u("BaseData"), {{u("商品名称"), u("只有通用行")}, {u("商品价格"), 0}, {u("商品数量"), 1},
                                      {u("图片1"), u("g1")}, {u("cID"), shop.category}});
        shop.put(MediaKind::Picture, QStringLiteral("g1.jpg"), kJpeg);
        const Outcome<CheckReport> report = shop.check(CheckTarget::Taobao5, shop.category);
        QVERIFY(report.isDone());
        QStringList rules;
        for (const CheckProblem &problem : report.value().problems)
            rules << problem.rule;
        // Sorting makes the comparison independent of the order of the report.
        rules.sort();
        QCOMPARE(rules, (QStringList{QStringLiteral("description-too-short"), QStringLiteral("price-not-positive")}));
    }

    // SKU strings: what parses, what does not, and the sums the rules compare with.
    void skuStrings_data()
    {
        QTest::addColumn<QString>("skuProps");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<int>("skus");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<qint64>("total");
        // Two SKUs at 1519 with 9999 pieces each: the lowest price is 1519 and the total is 19998.
        QTest::newRow("real 5.x") << u("1519:9999::1627207:-1001;20509:28381;1519:9999::1627207:-1001;20509:28313;")
                                  << true << 2 << 1519.0 << qint64(19998);
        // 99.5 for 3 pieces and 88 for 4 pieces: the lowest price is 88 and the total is 7.
        QTest::newRow("outer ids, prices differ") << u("99.5:3:A1:1627207:28320;88:4:A2:1627207:28321;") << true << 2
                                                  << 88.0 << qint64(7);
        // A null string parses as zero SKUs, with lowest price 0 and total 0.
        QTest::newRow("none") << QString() << true << 0 << 0.0 << qint64(0);
        QTest::newRow("missing vid") << u("10:10::1627207;") << false << 0 << 0.0 << qint64(0);
        QTest::newRow("non-numeric price") << u("abc:1::1627207:1;") << false << 0 << 0.0 << qint64(0);
        // A property pair before any SKU entry makes the whole string unparsed.
        QTest::newRow("pair before any sku") << u("20509:28381;10:1::1627207:1;") << false << 0 << 0.0 << qint64(0);
    }
    void skuStrings()
    {
        QFETCH(QString, skuProps);
        const SkuFacts facts = ReadSkuFacts(skuProps);
        QTEST(facts.parsed, "parsed");
        QTEST(int(facts.skus.size()), "skus");
        QTEST(facts.lowestPrice(), "lowest");
        QTEST(facts.totalQuantity(), "total");
        if (!facts.parsed)
            QVERIFY(!facts.badEntry.isEmpty());
    }

    // The list files: created from the starter lists when missing, read in GB18030 or UTF-8.
    void listFiles()
    {
        // A fresh home whose settings have no list files yet.
        TempHome home;
        CheckLists lists;
        QString error;
        // Loading creates the starter files and fills both lists from them.
        QVERIFY(CheckLists::load(home.home().settingsDir(), lists, error));
        QVERIFY(lists.forbiddenWords.contains(u("国家级")));
        QVERIFY(lists.shopDomains.contains(QStringLiteral("jd.com")));
        QVERIFY(QFile::exists(home.home().settingsDir() + QLatin1Char('/') + CheckLists::ForbiddenWordFile));

        const QString words = home.home().settingsDir() + QLatin1Char('/') + CheckLists::ForbiddenWordFile;
        // Written through AnsiText::encode, with a # comment line, CRLF line ends and a blank
        // line; the reload must keep only the two words.
        QVERIFY(TestFiles::write(words, AnsiText::encode(u("# 我的词\r\n特价王\r\n\r\n包邮之王\r\n"))));
        // UTF-8 with a byte order mark and an uppercase domain with a leading dot; it must come
        // back lowercase and without the dot.
        QVERIFY(TestFiles::write(home.home().settingsDir() + QLatin1Char('/') + CheckLists::ShopDomainFile,
                                 u("\xEF\xBB\xBF.Example.COM\n").toUtf8()));
        QVERIFY(CheckLists::load(home.home().settingsDir(), lists, error));
        QCOMPARE(lists.forbiddenWords, (QStringList{u("特价王"), u("包邮之王")}));
        QCOMPARE(lists.shopDomains, QStringList{QStringLiteral("example.com")});
    }
};

QTEST_GUILESS_MAIN(TstChecks)
#include "tst_checks.moc"
