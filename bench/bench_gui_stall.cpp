// Runs the desktop program's long operations through its job machinery (a worker thread
// behind a modal progress window) while a 10 ms timer probes the GUI event loop, and prints
// how long the loop was kept from running, for each operation and overall:
// a 20,000-item import, a browse conversion of that category and an export in each layout.
//   QT_QPA_PLATFORM=offscreen bench_gui_stall [RECORDS]
#include "shop_file_generator.h"

#include "app/TProgressFrm.h"
#include "app/jobs/core_jobs.h"
#include "app/jobs/job_window.h"
#include "base/home.h"
#include "store/data_module.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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
qint64 runProbed(const QString &name, const TDm &dm, Job job)
{
    TProgressFrm window(nullptr, name);
    StallProbe probe;
    QElapsedTimer timer;
    timer.start();
    probe.start();
    const Outcome<> outcome = RunJobInWindow(window, dm, std::move(job), {nullptr, &window, nullptr});
    const qint64 stall = probe.stop();
    if (!outcome.isDone())
        fail(name, outcome.isCancelled() ? CancelledText() : outcome.error());
    std::printf("%-22s %6.2f s, longest stall %lld ms (ending %.2f s in)\n", qPrintable(name),
                timer.nsecsElapsed() / 1e9, static_cast<long long>(stall), probe.longestAtMs() / 1e3);
    std::fflush(stdout);
    return stall;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    qint64 records = 20000;
    if (argc > 1 && QString::fromLocal8Bit(argv[1]).toLongLong() > 0)
        records = QString::fromLocal8Bit(argv[1]).toLongLong();
    QTemporaryDir work;
    const QString csv = work.path() + QStringLiteral("/bench.csv");
    const GeneratedFile file = GenerateTaobao4File(csv, records, 4096, 3, QString());
    std::printf("generated %lld records, %.1f MB\n", static_cast<long long>(file.records), file.bytes / 1e6);

    const Home home(work.path() + QStringLiteral("/home"));
    home.ensureRoot();
    TDm dm;
    QString error;
    if (!BringUpStore(dm, home.databasePath(), error))
        fail(QStringLiteral("store"), error);

    // The program's windows are up before any job runs: the first window's start-up (fonts,
    // styles) is not the jobs' doing.
    {
        TProgressFrm warmUp(nullptr, QStringLiteral("warm-up"));
        warmUp.show();
        QCoreApplication::processEvents();
    }
    // For comparison: the loop's lateness with nothing running, on this machine now.
    {
        StallProbe probe;
        probe.start();
        QEventLoop idle;
        QTimer::singleShot(1000, &idle, &QEventLoop::quit);
        idle.exec();
        std::printf("%-22s %6.2f s, longest stall %lld ms\n", "idle", 1.0, static_cast<long long>(probe.stop()));
    }

    qint64 longest = 0;
    SingleImportOptions import;
    import.filePath = csv;
    import.formatCode = 1;
    qint64 category = 0;
    longest = std::max(longest, runProbed(QStringLiteral("import"), dm, ImportFileJob(home, import, category)));
    longest = std::max(longest, runProbed(QStringLiteral("browse as Paipai"), dm, ConvertForBrowsingJob(3, category)));

    const struct
    {
        const char *name;
        int format;
    } layouts[] = {{"export Taobao 4.x", 1}, {"export Taobao 5.x", 2}, {"export Paipai", 3}};
    for (const auto &layout : layouts) {
        ExportOptions options;
        options.format = layout.format;
        options.cID = category;
        options.file = work.path() + QStringLiteral("/out%1.csv").arg(layout.format);
        options.existing = ExistingFilePolicy::Overwrite;
        ExportResult result;
        longest = std::max(longest, runProbed(QString::fromLatin1(layout.name), dm,
                                              ExportCategoryJob(home, options, result)));
        if (result.status != ExportResult::Succeeded)
            fail(QString::fromLatin1(layout.name), result.error);
    }
    std::printf("longest stall: %lld ms\n", static_cast<long long>(longest));
    return 0;
}
