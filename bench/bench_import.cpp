// Imports a generated Taobao 4.x file into a fresh home and prints records per second,
// MB per second of input and peak memory.
//   bench_import [RECORDS] [--pictures] [--file CSV]
// With --file, an existing CSV is imported as it is (its picture folder named like it).
#include "shop_file_generator.h"

#include "base/home.h"
#include "base/progress_sink.h"
#include "import/single_import.h"
#include "store/data_module.h"
#include "store/grid_rows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    qint64 records = 20000;
    if (args.size() > 1 && args[1].toLongLong() > 0)
        records = args[1].toLongLong();
    const bool pictures = args.contains(QStringLiteral("--pictures"));

    const int fileAt = args.indexOf(QStringLiteral("--file"));
    QTemporaryDir work;
    QString csv = work.path() + QStringLiteral("/bench.csv");
    GeneratedFile file;
    if (fileAt > 0 && fileAt + 1 < args.size() && QFileInfo::exists(args[fileAt + 1])) {
        csv = QFileInfo(args[fileAt + 1]).absoluteFilePath();
        file.bytes = QFileInfo(csv).size();
    } else {
        if (fileAt > 0 && fileAt + 1 < args.size())
            csv = QFileInfo(args[fileAt + 1]).absoluteFilePath();
        file = GenerateTaobao4File(csv, records, 4096, 3, pictures ? csv.chopped(4) : QString());
        std::printf("generated %lld records, %.1f MB\n", static_cast<long long>(file.records), file.bytes / 1e6);
    }
    const QString pictureDir = csv.chopped(4);

    // Side by side: the home's Data.db, then the server catalog of --db (or ROWSHIFT_BENCH_DB) when given.
    const int dbAt = args.indexOf(QStringLiteral("--db"));
    const QString server = dbAt > 0 && dbAt + 1 < args.size() ? args[dbAt + 1] : qEnvironmentVariable("ROWSHIFT_BENCH_DB");
    QList<QPair<QString, QString>> engines = {{QStringLiteral("SQLite"), QString()}};
    if (!server.isEmpty())
        engines.append({QStringLiteral("PostgreSQL"), server});
    double sqliteSeconds = 0;
    for (int run = 0; run < engines.size(); ++run) {
        const Home home(work.path() + QStringLiteral("/home%1").arg(run));
        home.ensureRoot();
        TDm dm;
        QString error;
        const QString source = engines[run].second.isEmpty() ? home.databasePath() : engines[run].second;
        if (!BringUpSource(dm, source, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        SingleImportOptions options;
        options.filePath = csv;
        options.formatCode = 1;
        options.importPictures = pictures;
        options.pictureDir = pictureDir;
        NullProgress progress;
        qint64 target = 0;
        QElapsedTimer timer;
        timer.start();
        if (!TakeOutcome(ImportOneFile(dm, home, options, &progress, target), error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        const qint64 rows = dm.scalar(QStringLiteral("select count(*) from BabyData where cID=?"), {target}).toLongLong();
        if (run == 0)
            sqliteSeconds = seconds;
        std::printf("%-10s import%s: %.2f s, %.0f records/s, %.1f MB/s of input, peak memory %.1f MB%s\n",
                    qPrintable(engines[run].first), pictures ? " with pictures" : "", seconds, rows / seconds,
                    file.bytes / 1e6 / seconds, PeakMemoryMb(),
                    run > 0 ? qPrintable(QStringLiteral(", %1 times SQLite").arg(seconds / sqliteSeconds, 0, 'f', 2))
                            : "");
        // What the grid does to open the category: its keys in order, then the first page of rows.
        timer.restart();
        GridRows grid(dm, QStringLiteral("BaseData"), QStringLiteral("bID"));
        const QString sql = QStringLiteral("Select * from BaseData Where cID =%1 Order by bID").arg(target);
        const QVector<qint64> keys = grid.keys(sql, {});
        grid.rows({QStringLiteral("商品名称"), QStringLiteral("商品价格"), QStringLiteral("商品数量")}, keys.mid(0, 200));
        std::printf("%-10s grid opens the category of %lld items: %.3f s\n", qPrintable(engines[run].first),
                    static_cast<long long>(keys.size()), timer.nsecsElapsed() / 1e9);
    }
    return 0;
}
