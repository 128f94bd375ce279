// Imports a generated Taobao 4.x file (20,000 records by default, 4 KB descriptions, one picture
// each), gives every item five SKUs and their properties, then times the check before a 5.x,
// a Paipai and a Shopify export: reading the rows, every rule, the descriptions and the
// pictures' headers (never decoded; Shopify reads their dimensions). Prints seconds, items per second and the problems found.
//   bench_checks [RECORDS]
#include "generated_catalog.h"
#include "shop_file_generator.h"

#include "base/home.h"
#include "base/progress_sink.h"
#include "checks/category_check.h"
#include "checks/item_rules.h"
#include "store/check_rows.h"
#include "import/single_import.h"
#include "store/catalog_connection.h"
#include "store/server_media_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qint64 records = 20000;
    if (argc > 1 && QString::fromLocal8Bit(argv[1]).toLongLong() > 0)
        records = QString::fromLocal8Bit(argv[1]).toLongLong();
    GeneratedCatalog catalog(records, 4096, true);
    CatalogConnection &dm = catalog.dm();
    const Home &home = catalog.home();
    const qint64 category = catalog.category();
    QString error;

    // Five colours in one size, 10.00 to 14.00, 10 pieces each.
    QString skus;
    QString props = QStringLiteral("20000:1;20509:28381;");
    for (int n = 0; n < 5; ++n) {
        skus += QStringLiteral("%1:10::1627207:%2;20509:28381;").arg(10 + n).arg(28320 + n);
        props += QStringLiteral("1627207:%1;").arg(28320 + n);
    }
    dm.exec(QStringLiteral("update BabyData set 销售属性组合=?, 宝贝属性=?, 宝贝价格=10, 宝贝数量=50"), {skus, props});

    const std::shared_ptr<MediaStore> media = CatalogMediaStore(dm, home);
    CheckLists lists;
    if (!CheckLists::load(home.settingsDir(), lists, error))
        FailBenchmark(error);
    for (const CheckTarget target : {CheckTarget::Taobao5, CheckTarget::Paipai, CheckTarget::Shopify}) {
        QElapsedTimer timer;
        timer.start();
        const Outcome<CheckReport> report = CheckCategories(dm, *media, lists, {target, {category}, false, {}});
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!report.isDone())
            FailBenchmark(report.error());
        std::printf("check %-8s %lld items, 5 SKUs each: %.3f s (%.0f items/s), %d errors, %d warnings\n",
                    qPrintable(CheckTargetName(target)), records, seconds, records / seconds,
                    report.value().errors(), report.value().warnings());
    }
    // Where the time goes: reading the rows, then the rules without and with the word lists.
    QElapsedTimer timer;
    timer.start();
    const Outcome<QVector<CheckRow>> rows = ReadCheckRows(dm, CheckRowTable::Taobao, {category}, false);
    std::printf("  reading the rows        %.3f s\n", timer.nsecsElapsed() / 1e9);
    if (!rows.isDone())
        FailBenchmark(rows.error());
    const auto checkRows = [&](const CheckLists &withLists) {
        if (const Outcome<CheckReport> report = CheckItems(rows.value(), CheckTarget::Taobao5, *media, withLists);
            !report.isDone())
            FailBenchmark(report.error());
    };
    timer.restart();
    checkRows(CheckLists{});
    std::printf("  rules without lists     %.3f s\n", timer.nsecsElapsed() / 1e9);
    timer.restart();
    checkRows(lists);
    std::printf("  rules with the lists    %.3f s\n", timer.nsecsElapsed() / 1e9);
    std::printf("peak memory %.0f MB\n", PeakMemoryMb());
    return 0;
}
