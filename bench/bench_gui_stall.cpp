// Runs the desktop program's long operations through its job machinery (a worker thread
// behind a modal progress window) while a 10 ms timer probes the GUI event loop, and prints
// how long the loop was kept from running: a 20,000-item import, a browse conversion of that
// category and an export in each layout.
//   QT_QPA_PLATFORM=offscreen bench_gui_stall [RECORDS] [--repeat N]
// Each operation runs N times (5 unless told). A small virtual machine stalls its own idle
// loop now and then (tens of milliseconds, at random moments), so one run's longest stall
// mixes the program's doing with the machine's. A stall the program causes comes back in
// every run; the figure per operation is therefore the median of its runs' longest stalls,
// printed beside each run's figure and beside the idle loop measured the same way.
#include "shop_file_generator.h"

#include "app/progress/progress_dialog.h"
#include "app/jobs/core_jobs.h"
#include "app/jobs/job_window.h"
#include "base/home.h"
#include "store/catalog_connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ProbeMs = 10;

// Measures the longest time the event loop came late to a 10 ms timer.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setInterval(ProbeMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        m_longestMs = 0;
        m_longestAtMs = 0;
        m_sinceStart.start();
        m_sinceTick.start();
        m_timer.start();
    }

    // When the longest stall ended, in milliseconds after start().
    qint64 longestAtMs() const { return m_longestAtMs; }

    // The longest lateness since start(), in milliseconds.
    qint64 stop()
    {
        tick();
        m_timer.stop();
        return m_longestMs;
    }

private:
    void tick()
    {
        const qint64 late = m_sinceTick.elapsed() - ProbeMs;
        if (late > m_longestMs) {
            m_longestMs = late;
            m_longestAtMs = m_sinceStart.elapsed();
        }
        m_sinceTick.restart();
    }

    QTimer m_timer;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceTick;
    qint64 m_longestMs = 0;
    qint64 m_longestAtMs = 0;
};

void fail(const QString &what, const QString &error)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(error));
    std::exit(1);
}

// Runs one job the way the program does, probing the event loop; returns the longest stall.
qint64 runProbed(const QString &name, const CatalogConnection &dm, Job job, double &seconds)
{
    ProgressDialog window(nullptr, name);
    StallProbe probe;
    QElapsedTimer timer;
    timer.start();
    probe.start();
    const Outcome<> outcome = RunJobInWindow(window, dm, std::move(job), {nullptr, &window, nullptr});
    const qint64 stall = probe.stop();
    if (!outcome.isDone())
        fail(name, outcome.isCancelled() ? CancelledText() : outcome.error());
    seconds = timer.nsecsElapsed() / 1e9;
    return stall;
}

// The idle loop's lateness over one second, with nothing running.
qint64 probeIdle()
{
    StallProbe probe;
    probe.start();
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    return probe.stop();
}

// The stalls of one operation over its runs, and how long a run took on the median.
struct OperationFigures
{
    QList<qint64> stalls;
    QList<double> seconds;

    template <typename T>
    static T median(QList<T> values)
    {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? T() : values.at(values.size() / 2);
    }

    void print(const char *name) const
    {
        QStringList runs;
        for (qint64 stall : stalls)
            runs << QString::number(stall);
        std::printf("%-22s %6.2f s, longest stall %lld ms (runs: %s ms)\n", name, median(seconds),
                    static_cast<long long>(median(stalls)), qPrintable(runs.join(QLatin1Char(' '))));
        std::fflush(stdout);
    }
};

struct Arguments
{
    qint64 records = 20000;
    int repeat = 5;
};

Arguments parseArguments(const QStringList &arguments)
{
    Arguments parsed;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--repeat") && i + 1 < arguments.size())
            parsed.repeat = std::max(1, arguments.at(++i).toInt());
        else if (arguments.at(i).toLongLong() > 0)
            parsed.records = arguments.at(i).toLongLong();
    }
    return parsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const Arguments arguments = parseArguments(QCoreApplication::arguments());
    QTemporaryDir work;
    const QString csv = work.path() + QStringLiteral("/bench.csv");
    const GeneratedFile file = GenerateTaobao4File(csv, arguments.records, 4096, 3, QString());
    std::printf("generated %lld records, %.1f MB; each operation runs %d times\n",
                static_cast<long long>(file.records), file.bytes / 1e6, arguments.repeat);

    const Home home(work.path() + QStringLiteral("/home"));
    home.ensureRoot();
    CatalogConnection dm;
    QString error;
    if (!TakeOutcome(BringUpStore(dm, home.databasePath()), error))
        fail(QStringLiteral("store"), error);

    // The program's windows are up before any job runs: the first window's start-up (fonts,
    // styles) is not the jobs' doing.
    {
        ProgressDialog warmUp(nullptr, QStringLiteral("warm-up"));
        warmUp.show();
        QCoreApplication::processEvents();
    }

    const struct
    {
        const char *name;
        FormatCode format;
    } layouts[] = {
        {"export Taobao 4.x", FormatTaobao4}, {"export Taobao 5.x", FormatTaobao5}, {"export Paipai", FormatPaipai}};
    OperationFigures idle, import, browse, exports[3];
    qint64 worstRun = 0;
    auto record = [&worstRun](OperationFigures &figures, qint64 stall, double seconds) {
        figures.stalls << stall;
        figures.seconds << seconds;
        worstRun = std::max(worstRun, stall);
    };
    for (int run = 0; run < arguments.repeat; ++run) {
        idle.stalls << probeIdle();
        idle.seconds << 1.0;

        SingleImportOptions options;
        options.filePath = csv;
        options.formatCode = FormatTaobao4;
        qint64 category = 0;
        double seconds = 0;
        qint64 stall = runProbed(QStringLiteral("import"), dm, ImportFileJob(home, options, category), seconds);
        record(import, stall, seconds);
        stall = runProbed(QStringLiteral("browse as Paipai"), dm, ConvertForBrowsingJob(FormatPaipai, category),
                          seconds);
        record(browse, stall, seconds);

        for (int i = 0; i < 3; ++i) {
            ExportOptions exportOptions;
            exportOptions.format = layouts[i].format;
            exportOptions.cID = category;
            exportOptions.file = work.path() + QStringLiteral("/out%1.csv").arg(layouts[i].format);
            exportOptions.existing = ExistingFilePolicy::Overwrite;
            ExportResult result;
            stall = runProbed(QString::fromLatin1(layouts[i].name), dm,
                              ExportCategoryJob(home, exportOptions, result), seconds);
            if (result.status != ExportResult::Succeeded)
                fail(QString::fromLatin1(layouts[i].name), result.error);
            record(exports[i], stall, seconds);
        }
    }

    idle.print("idle (nothing running)");
    import.print("import");
    browse.print("browse as Paipai");
    qint64 longest = std::max(OperationFigures::median(import.stalls), OperationFigures::median(browse.stalls));
    for (int i = 0; i < 3; ++i) {
        exports[i].print(layouts[i].name);
        longest = std::max(longest, OperationFigures::median(exports[i].stalls));
    }
    std::printf("worst single run: %lld ms; idle loop's worst: %lld ms\n", static_cast<long long>(worstRun),
                static_cast<long long>(*std::max_element(idle.stalls.begin(), idle.stalls.end())));
    std::printf("longest stall: %lld ms\n", static_cast<long long>(longest));
    return 0;
}
