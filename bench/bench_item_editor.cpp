// Times opening the item editor (编辑商品…) on an item of a generated catalog: reading the item's
// rows, its description and its variants, and showing them in the dialog; then a save and its undo.
// The item has five SKUs and a 4 KB description; the catalog holds RECORDS items (20,000 by
// default). Prints the fastest and the median of the runs in milliseconds. Run it offscreen.
//   bench_item_editor [RECORDS]
#include "generated_catalog.h"

#include "app/item_editor/item_editor_dialog.h"
#include "edit/batch_edit.h"
#include "edit/item_edit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// An odd count, so the middle element taken by figuresOf is a true median: with 21 runs it is the
// 11th fastest, index 10.
constexpr int kRuns = 21;

struct Figures
{
    double fastest = 0;
    double median = 0;
};

// Sorts its own copy of the times, then takes the first as the fastest and the element at size / 2
// as the median. The vector must not be empty, which holds because each list gets kRuns entries.
Figures figuresOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    qint64 records = 20000;
    if (argc > 1 && QString::fromLocal8Bit(argv[1]).toLongLong() > 0)
        records = QString::fromLocal8Bit(argv[1]).toLongLong();
    GeneratedCatalog catalog(records, 4096, false);
    CatalogConnection &dm = catalog.dm();
    const Home &home = catalog.home();

    QString skus;
    QString properties = QStringLiteral("1627207:28320;");
    // Each pass adds one SKU with its price, stock, code and properties. For size 2 it appends
    // "120.00:12:SKU-2:1627207:28320;20509:28383;", so the five prices run from 100.00 to 140.00
    // and the stocks from 10 to 14.
    for (int size = 0; size < 5; ++size) {
        skus += QStringLiteral("%1.00:%2:SKU-%3:1627207:28320;20509:%4;").arg(100 + size * 10).arg(10 + size).arg(size).arg(28381 + size);
        properties += QStringLiteral("20509:%1;").arg(28381 + size);
    }
    // With no where clause, every item in the catalog gets the same five SKUs, including the one
    // opened below.
    dm.exec(QStringLiteral("update BabyData set 销售属性组合=?, 宝贝属性=?"), {skus, properties});
    // Picks the item in the middle of the bID order, at offset records / 2; with 20,000 records
    // that is the 10,001st item.
    const qint64 bID = dm.scalar(QStringLiteral("select bID from BaseData order by bID limit 1 offset ?"), {records / 2}).toLongLong();

    std::vector<double> opening;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The clock covers building the dialog, showing it and one round of events, so loading and
        // first display fall within each run.
        ItemEditorDialog dialog(dm, home, bID);
        dialog.show();
        QCoreApplication::processEvents();
        opening.push_back(timer.nsecsElapsed() / 1e6);
        if (!dialog.loadError().isEmpty())
            FailBenchmark(dialog.loadError());
        // A dialog that loaded fewer rows could look fast, so the run fails unless all five SKUs
        // are in the table.
        if (dialog.m_variantTable->rowCount() != 5)
            FailBenchmark(QStringLiteral("the item shows %1 SKUs, not 5").arg(dialog.m_variantTable->rowCount()));
    }

    std::vector<double> saving;
    std::vector<double> undoing;
    for (int run = 0; run < kRuns; ++run) {
        Outcome<ItemDraft> loaded = LoadItemDraft(dm, home, bID);
        if (!loaded.isDone())
            FailBenchmark(loaded.error());
        ItemDraft draft = loaded.value();
        draft.title += QStringLiteral(" 新");
        draft.product.setSkuPrice(0, QStringLiteral("88"));
        // Called before the timer starts, so only SaveItemDraft is measured.
        FollowSkus(draft);
        QElapsedTimer timer;
        timer.start();
        const EditReport saved = SaveItemDraft(dm, home, draft);
        saving.push_back(timer.nsecsElapsed() / 1e6);
        if (saved.status != EditReport::Done)
            FailBenchmark(saved.error);
        timer.restart();
        // Undoes exactly this save by its edit id, so the next run loads the item as it was before
        // the save.
        const EditReport undone = UndoBatchEdit(dm, home, saved.editId, nullptr);
        undoing.push_back(timer.nsecsElapsed() / 1e6);
        if (undone.status != EditReport::Done)
            FailBenchmark(undone.error);
    }

    std::printf("%lld items, the edited one with 5 SKUs and a 4 KB description, %d runs each\n",
                static_cast<long long>(records), kRuns);
    for (const auto &[what, times] : {std::pair{"open", opening}, std::pair{"save", saving}, std::pair{"undo", undoing}}) {
        const Figures figures = figuresOf(times);
        std::printf("%-5s fastest %7.1f ms  median %7.1f ms\n", what, figures.fastest, figures.median);
    }
    return 0;
}
