// Imports a generated Taobao 4.x file into fresh homes and prints the median of several runs
// beside the one-thread floor (bench/import_floor.h) of the same file: wall clock and processor
// time (all threads), records per second, MB per second of input and peak memory.
//   bench_import [RECORDS] [--pictures] [--file CSV] [--runs N] [--db CONNECTION]
// With --file, an existing CSV is imported as it is (its picture folder named like it). With --db
// (or ROWSHIFT_BENCH_DB) the same runs go into that server catalog too, and its ratio to the
// embedded import is printed.
#include "import_floor.h"
#include "shop_file_generator.h"

#include "base/home.h"
#include "base/progress_sink.h"
#include "import/single_import.h"
#include "store/catalog_connection.h"
#include "store/grid_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Timing
{
    double seconds = 0;
    double cpu = 0;
};

struct Medians
{
    QList<double> seconds;
    QList<double> cpu;

    void add(const Timing &t)
    {
        seconds << t.seconds;
        cpu << t.cpu;
    }
    static double median(QList<double> values)
    {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? 0 : values.at(values.size() / 2);
    }
    double wall() const { return median(seconds); }
    double processor() const { return median(cpu); }
    QString range() const
    {
        const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
        return QStringLiteral("%1–%2 s").arg(*low, 0, 'f', 2).arg(*high, 0, 'f', 2);
    }
};

Timing timed(const std::function<bool()> &work, bool &ok)
{
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    ok = work();
    return {timer.nsecsElapsed() / 1e9, ProcessCpuSeconds() - cpuBefore};
}

// One import into a fresh home (and the server catalog when source names one).
bool importOnce(const QString &root, const QString &source, const QString &csv, bool pictures, Timing &timing,
                qint64 &rows, qint64 &target)
{
    const Home home(root);
    home.ensureRoot();
    CatalogConnection dm;
    QString error;
    if (!TakeOutcome(BringUpSource(dm, source.isEmpty() ? home.databasePath() : source), error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    SingleImportOptions options;
    options.filePath = csv;
    options.formatCode = FormatTaobao4;
    options.importPictures = pictures;
    options.pictureDir = csv.chopped(4);
    NullProgress progress;
    bool ok = false;
    timing = timed([&] { return TakeOutcome(ImportOneFile(dm, home, options, &progress, target), error); }, ok);
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    rows = dm.scalar(QStringLiteral("select count(*) from BabyData where cID=?"), {target}).toLongLong();
    return true;
}

// What the grid does to open the category: its keys in order, then the first page of rows.
void openGrid(const QString &root, const QString &source, qint64 target, const QString &engine)
{
    const Home home(root);
    CatalogConnection dm;
    QString error;
    if (!TakeOutcome(BringUpSource(dm, source.isEmpty() ? home.databasePath() : source), error))
        return;
    QElapsedTimer timer;
    timer.start();
    GridRows grid(dm, QStringLiteral("BaseData"), QStringLiteral("bID"));
    const QVector<qint64> keys = grid.keys(target, {});
    grid.rows({QStringLiteral("商品名称"), QStringLiteral("商品价格"), QStringLiteral("商品数量")}, keys.mid(0, 200));
    std::printf("%-10s grid opens the category of %lld items: %.3f s\n", qPrintable(engine),
                static_cast<long long>(keys.size()), timer.nsecsElapsed() / 1e9);
}

QString argumentAfter(const QStringList &args, const QString &option)
{
    const int at = int(args.indexOf(option));
    return at > 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    qint64 records = 20000;
    if (args.size() > 1 && args[1].toLongLong() > 0)
        records = args[1].toLongLong();
    const bool pictures = args.contains(QStringLiteral("--pictures"));
    const int runs = qMax(1, argumentAfter(args, QStringLiteral("--runs")).isEmpty()
                                 ? 5 : argumentAfter(args, QStringLiteral("--runs")).toInt());

    QTemporaryDir work;
    const QString fileArgument = argumentAfter(args, QStringLiteral("--file"));
    QString csv = work.path() + QStringLiteral("/bench.csv");
    GeneratedFile file;
    if (!fileArgument.isEmpty() && QFileInfo::exists(fileArgument)) {
        csv = QFileInfo(fileArgument).absoluteFilePath();
        file.bytes = QFileInfo(csv).size();
    } else {
        if (!fileArgument.isEmpty())
            csv = QFileInfo(fileArgument).absoluteFilePath();
        file = GenerateTaobao4File(csv, records, 4096, 3, pictures ? csv.chopped(4) : QString());
        std::printf("generated %lld records, %.1f MB\n", static_cast<long long>(file.records), file.bytes / 1e6);
    }

    QString server = argumentAfter(args, QStringLiteral("--db"));
    if (server.isEmpty())
        server = qEnvironmentVariable("ROWSHIFT_BENCH_DB");
    QList<QPair<QString, QString>> engines = {{QStringLiteral("SQLite"), QString()}};
    if (!server.isEmpty())
        engines.append({QStringLiteral("PostgreSQL"), server});

    // Runs alternate between the floor and the engines, so that a busy spell of the machine
    // weighs on each alike.
    Medians floor;
    QList<Medians> imports(engines.size());
    qint64 rows = 0;
    QList<qint64> targets(engines.size());
    for (int run = 0; run < runs; ++run) {
        const QString floorDir = work.path() + QStringLiteral("/floor%1").arg(run);
        bool ok = false;
        floor.add(timed([&] { return RunImportFloor(csv, floorDir) >= 0; }, ok));
        QDir(floorDir).removeRecursively();
        if (!ok) {
            std::fprintf(stderr, "the floor could not read %s\n", qPrintable(csv));
            return 1;
        }
        for (int e = 0; e < engines.size(); ++e) {
            const QString root = work.path() + QStringLiteral("/home%1-%2").arg(e).arg(run);
            Timing timing;
            if (!importOnce(root, engines[e].second, csv, pictures, timing, rows, targets[e]))
                return 1;
            imports[e].add(timing);
            if (run + 1 == runs)
                openGrid(root, engines[e].second, targets[e], engines[e].first);
            QDir(root).removeRecursively();
        }
    }

    std::printf("median of %d runs, wall clock (processor time of all threads)\n", runs);
    std::printf("%-10s %.2f s (%.2f s), range %s\n", "floor", floor.wall(), floor.processor(),
                qPrintable(floor.range()));
    for (int e = 0; e < engines.size(); ++e) {
        const Medians &m = imports[e];
        std::printf("%-10s import%s: %.2f s (%.2f s), range %s, %.0f records/s, %.1f MB/s of input, "
                    "%.2f times the floor",
                    qPrintable(engines[e].first), pictures ? " with pictures" : "", m.wall(), m.processor(),
                    qPrintable(m.range()), rows / m.wall(), file.bytes / 1e6 / m.wall(), m.wall() / floor.wall());
        if (e > 0)
            std::printf(", %.2f times SQLite", m.wall() / imports[0].wall());
        std::printf("\n");
    }
    std::printf("peak memory %.1f MB\n", PeakMemoryMb());
    return 0;
}
