// Imports a generated Taobao 4.x file (20,000 records with 4 KB descriptions by default), then
// times a batch edit of all of them: a price markup ending in .9 and three description
// operations (a replacement, removing links, appending a footer); then its preview and undo.
// Then every item gets five SKUs, and a price rule is timed over all of them.
// Prints seconds, items per second and peak memory.
//   bench_edit [RECORDS]
#include "generated_catalog.h"
#include "shop_file_generator.h"

#include "base/home.h"
#include "base/progress_sink.h"
#include "edit/batch_edit.h"
#include "import/single_import.h"
#include "store/catalog_connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

EditOperation operation(EditField field, EditOperation::Kind kind)
{
    EditOperation op;
    op.field = field;
    op.kind = kind;
    return op;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qint64 records = 20000;
    if (argc > 1 && QString::fromLocal8Bit(argv[1]).toLongLong() > 0)
        records = QString::fromLocal8Bit(argv[1]).toLongLong();
    GeneratedCatalog catalog(records, 4096, false);
    CatalogConnection &dm = catalog.dm();
    const Home &home = catalog.home();
    const qint64 category = catalog.category();
    QString error;

    BatchEdit edit;
    edit.scope.categories = {category};
    EditOperation price = operation(EditField::Price, EditOperation::Multiply);
    price.value = 1.15;
    price.endInNine = true;
    EditOperation replace = operation(EditField::Description, EditOperation::Replace);
    replace.pairs = {{QStringLiteral("纯棉面料"), QStringLiteral("精梳棉面料")}, {QStringLiteral("手洗"), QStringLiteral("机洗")}};
    EditOperation footer = operation(EditField::Description, EditOperation::Append);
    footer.text = QStringLiteral("<p>新店开张，全场包邮。</p>");
    edit.operations = {price, replace, operation(EditField::Description, EditOperation::RemoveLinks), footer};

#ifdef Q_OS_UNIX
    ::sync();
#endif
    const auto timed = [&](const char *what, const std::function<EditReport()> &work) {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpuStart = std::clock();
        const EditReport report = work();
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        if (report.status != EditReport::Done)
            FailBenchmark(report.error);
        // The processor time tells what the edit costs when the machine is shared and the wall
        // clock mostly measures waiting for a turn.
        std::printf("%-8s %6.2f s (processor %5.2f s)  %8.0f items/s  changed %lld  peak memory %.1f MB\n", what,
                    seconds, cpu, records / seconds, static_cast<long long>(report.changedItems), PeakMemoryMb());
    };
    std::printf("%lld items, 4 KB descriptions\n", static_cast<long long>(records));
    timed("preview", [&] { return PreviewBatchEdit(dm, home, edit, nullptr); });
    timed("edit", [&] { return ApplyBatchEdit(dm, home, edit, nullptr); });
    timed("undo", [&] { return UndoLastBatchEdit(dm, home, nullptr); });

    // Five sizes per item, each with its price and stock.
    QString skus;
    QString properties = QStringLiteral("1627207:28320;");
    for (int size = 0; size < 5; ++size) {
        skus += QStringLiteral("%1.00:%2:SKU-%3:1627207:28320;20509:%4;").arg(100 + size * 10).arg(10 + size).arg(size).arg(28381 + size);
        properties += QStringLiteral("20509:%1;").arg(28381 + size);
    }
    dm.exec(QStringLiteral("update BabyData set 销售属性组合=?, 宝贝属性=?"), {skus, properties});
    EditOperation skuPrice = operation(EditField::Price, EditOperation::Multiply);
    skuPrice.value = 1.1;
    skuPrice.endInNine = true;
    edit.operations = {skuPrice};
    std::printf("%lld items with 5 SKUs each, a price rule\n", static_cast<long long>(records));
    timed("preview", [&] { return PreviewBatchEdit(dm, home, edit, nullptr); });
    timed("edit", [&] { return ApplyBatchEdit(dm, home, edit, nullptr); });
    timed("undo", [&] { return UndoLastBatchEdit(dm, home, nullptr); });
    return 0;
}
