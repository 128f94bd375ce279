// Imports a generated Taobao 4.x file (20,000 records with 1 KB descriptions by default), gives
// every item five SKUs (one colour, five sizes with their prices, stocks and outer ids), then
// times an export of the category to Shopify and to WooCommerce (without pictures).
// Prints seconds, items per second, rows written and peak memory.
//   bench_product_files [RECORDS]
#include "generated_catalog.h"
#include "shop_file_generator.h"

#include "base/home.h"
#include "base/progress_sink.h"
#include "export/category_export.h"
#include "export/export_layouts.h"
#include "import/single_import.h"
#include "store/catalog_connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// Reads the whole file into memory and counts CRLF pairs, so a final line without CRLF is not
// counted; a file that cannot be opened gives 0, which the printout below turns into -1 rows.
qint64 linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count("\r\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qint64 records = 20000;
    // Only a positive number replaces the default of 20,000 records; text that does not parse
    // gives 0 and is ignored.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]).toLongLong() > 0)
        records = QString::fromLocal8Bit(argv[1]).toLongLong();
    // 1 KB descriptions and no pictures; the constructor ends the program when the file cannot be
    // generated or imported.
    GeneratedCatalog catalog(records, 1024, false);
    CatalogConnection &dm = catalog.dm();
    const Home &home = catalog.home();
    const qint64 category = catalog.category();
    QString error;
    NullProgress progress;

    // Every item gets the same five SKUs: for size 0 the entry is
    // "100.00:10:SKU-0:1627207:28320;20509:28381;", and for size 4 it is price 140.00, stock 14,
    // outer id SKU-4 and 28385.
    QString skus;
    // The colour pair appears once, before the five size pairs added in the loop.
    QString properties = QStringLiteral("1627207:28320;");
    QString aliases;
    for (int size = 0; size < 5; ++size) {
        skus += QStringLiteral("%1.00:%2:SKU-%3:1627207:28320;20509:%4;").arg(100 + size * 10).arg(10 + size).arg(size).arg(28381 + size);
        properties += QStringLiteral("20509:%1;").arg(28381 + size);
        aliases += QStringLiteral("20509:%1:%2;").arg(28381 + size).arg(QStringLiteral("SML XL").mid(size, 1));
    }
    // No WHERE clause, so every BabyData row of the catalog takes these three values.
    dm.exec(QStringLiteral("update BabyData set 销售属性组合=?, 宝贝属性=?, 销售属性别名=?"), {skus, properties, aliases});

    std::printf("%lld items with 5 SKUs each, 1 KB descriptions\n", static_cast<long long>(records));
    for (const auto &[name, format] : {std::pair{"shopify", FormatShopify}, std::pair{"woocommerce", FormatWooCommerce}}) {
        ExportOptions job;
        job.format = format;
        job.cID = category;
        // The CSV goes into the catalog's temporary work folder and is removed with it.
        job.file = catalog.workPath() + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral(".csv");
        job.existing = ExistingFilePolicy::Overwrite;
        job.productFile.imageBaseUrl = QStringLiteral("https://cdn.example.com/shop/");
        job.productFile.vendor = QStringLiteral("岚石小店");
        QElapsedTimer timer;
        timer.start();
        // std::clock counts processor time for the whole process, so a figure well above the
        // wall-clock seconds shows the export ran on several threads.
        const std::clock_t cpuStart = std::clock();
        const ExportResult result = ExportSingleCategory(dm, home, job, nullptr, &progress);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        if (result.status != ExportResult::Succeeded)
            FailBenchmark(result.error);
        // One line is subtracted for the header, so rows means data rows ending in CRLF.
        std::printf("%-12s %6.2f s (processor %5.2f s)  %8.0f items/s  %lld rows  peak memory %.1f MB\n", name, seconds,
                    cpu, records / seconds, static_cast<long long>(linesOf(result.csvPath) - 1), PeakMemoryMb());
    }
    return 0;
}
