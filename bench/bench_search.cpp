// Times item searches on a catalog of generated items (100,000 by default) and prints, for each
// query, its hits and the median of five runs; the target is under 100 ms. Queries take the first
// 1000 hits, as the search box shows them, unless they say "every hit".
//   bench_search [ITEMS] [--db CONN]
// Without --db (or ROWSHIFT_BENCH_DB) the catalog is a fresh Data.db; with it, the server catalog
// of CONN too (an empty database is best: the bench's categories and items are removed at the end).
#include "base/home.h"
#include "store/category_store.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/item_search.h"
#include "store/store_attempt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

const QStringList kStyles = {u("韩版"), u("修身"), u("夏季"), u("新款"), u("纯棉"), u("真丝"), u("加厚"), u("宽松"),
                             u("复古"), u("简约"), u("百搭"), u("潮流")};
const QStringList kKinds = {u("连衣裙"), u("T恤"), u("衬衫"), u("外套"), u("短裙"), u("牛仔裤"), u("运动鞋"),
                            u("卫衣"), u("风衣"), u("毛衣"), u("Dress"), u("Jacket")};
const QStringList kWho = {u("女装"), u("男装"), u("童装"), u("情侣装")};
constexpr int kCategories = 10;
constexpr int kBatch = 100;

// Rows go in as multi-row INSERTs of kBatch rows, inside one unit of work.
void insertRows(CatalogConnection &dm, const QString &table, const QString &columns, int width, const QVariantList &values)
{
    const int rows = int(values.size()) / width;
    for (int first = 0; first < rows; first += kBatch) {
        const int count = std::min(kBatch, rows - first);
        QStringList tuples;
        const QString tuple = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        for (int i = 0; i < count; ++i)
            tuples << tuple;
        dm.exec(QStringLiteral("INSERT INTO %1(%2) VALUES %3").arg(table, columns, tuples.join(QLatin1Char(','))),
                values.mid(first * width, count * width));
    }
}

// Fills the catalog: kCategories categories, every item with a title of three words and a code,
// two items in three with a Taobao row of three SKUs with outer ids.
QList<qint64> fill(CatalogConnection &dm, int items)
{
    QRandomGenerator random(25);
    QList<qint64> categories;
    dm.beginWork();
    for (int c = 0; c < kCategories; ++c)
        categories << InsertCategory(dm, u("类目%1").arg(c), QString(), 0, 1, true);
    QVariantList base;
    for (int i = 0; i < items; ++i) {
        const QString title = kStyles[random.bounded(kStyles.size())] + kWho[random.bounded(kWho.size())]
            + kKinds[random.bounded(kKinds.size())] + QStringLiteral(" %1").arg(random.bounded(1000));
        base << title << QStringLiteral("SKU-%1").arg(i, 6, 10, QLatin1Char('0')) << 10 + random.bounded(500)
             << random.bounded(200) << categories[i % kCategories];
    }
    insertRows(dm, QStringLiteral("BaseData"), u("商品名称,商家编码,商品价格,商品数量,cID"), 5, base);
    const QVariantList keys = dm.column(QStringLiteral("SELECT bID FROM BaseData ORDER BY bID"));
    QVariantList baby;
    for (int i = 0; i < keys.size(); ++i) {
        if (i % 3 == 2)
            continue;
        QString skus;
        for (int s = 0; s < 3; ++s)
            skus += QStringLiteral("%1:%2:OUT-%3-%4:1627207:2832%4;20509:28315;")
                        .arg(base[i * 5 + 2].toInt())
                        .arg(random.bounded(50))
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(s);
        baby << base[i * 5] << skus << keys[i] << base[i * 5 + 4];
    }
    insertRows(dm, QStringLiteral("BabyData"), u("宝贝名称,销售属性组合,bID,cID"), 4, baby);
    QString error;
    if (!dm.commitWork(&error))
        std::fprintf(stderr, "commit: %s\n", qPrintable(error));
    return categories;
}

struct Query
{
    const char *label;
    ItemSearchRequest request;
};

double medianMs(CatalogConnection &dm, const ItemSearchRequest &request, qint64 &hits)
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        hits = SearchItems(dm, request).size();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void benchmark(CatalogConnection &dm, const QString &engine, int items)
{
    QElapsedTimer timer;
    timer.start();
    const QList<qint64> categories = fill(dm, items);
    std::printf("%-10s %d items stored (index kept by the engine): %.2f s, search method %d\n", qPrintable(engine),
                items, timer.nsecsElapsed() / 1e9, int(ItemSearchMethodOf(dm)));
    const auto request = [&](const QString &text, qint64 category = 0) {
        ItemSearchRequest r;
        r.text = text;
        r.categoryId = category;
        r.limit = 1000; // as the search box shows them
        return r;
    };
    std::vector<Query> queries = {
        {"three characters (连衣裙)", request(u("连衣裙"))},
        {"same, every hit", request(u("连衣裙"))},
        {"two characters (女装)", request(u("女装"))},
        {"same, every hit", request(u("女装"))},
        {"two words (纯棉 衬衫)", request(u("纯棉 衬衫"))},
        {"商家编码 (SKU-054321)", request(u("SKU-054321"))},
        {"SKU outer id (OUT-054321-2)", request(u("OUT-054321-2"))},
        {"no match (羽绒服)", request(u("羽绒服"))},
        {"in a category, price 50:100", request(u("连衣裙"), categories[3])},
        {"filters only, price 50:60, qty 0:5", request(QString())},
    };
    queries[1].request.limit = 0;
    queries[3].request.limit = 0;
    queries[8].request.minPrice = 50;
    queries[8].request.maxPrice = 100;
    queries[9].request.minPrice = 50;
    queries[9].request.maxPrice = 60;
    queries[9].request.minQuantity = 0;
    queries[9].request.maxQuantity = 5;
    for (const Query &query : queries) {
        qint64 hits = 0;
        const double ms = medianMs(dm, query.request, hits);
        std::printf("%-10s %-40s %7lld hits %8.1f ms\n", qPrintable(engine), query.label, static_cast<long long>(hits), ms);
    }
    // The server catalog is shared: take the bench's rows away again.
    dm.beginWork();
    DeleteCategoryItems(dm, categories);
    DeleteCategories(dm, categories);
    dm.commitWork();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int items = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 100000;
    const qsizetype dbAt = args.indexOf(QStringLiteral("--db"));
    const QString server = dbAt > 0 && dbAt + 1 < args.size() ? args[dbAt + 1] : qEnvironmentVariable("ROWSHIFT_BENCH_DB");
    QTemporaryDir work;
    QList<QPair<QString, QString>> engines = {{QStringLiteral("SQLite"), QString()}};
    if (!server.isEmpty())
        engines.append({QStringLiteral("PostgreSQL"), server});
    for (const auto &[engine, source] : engines) {
        const Home home(work.path() + QLatin1Char('/') + engine);
        home.ensureRoot();
        CatalogConnection dm;
        QString error;
        if (!TakeOutcome(BringUpSource(dm, source.isEmpty() ? home.databasePath() : source), error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const Outcome<> outcome = AttemptStore([&] { benchmark(dm, engine, items); });
        if (outcome.isFailed()) {
            std::fprintf(stderr, "%s\n", qPrintable(outcome.error()));
            return 1;
        }
    }
    return 0;
}
