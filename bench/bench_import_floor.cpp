// The one-thread floor of an import, as a whole process of its own (for time(1) or perf stat):
//   bench_import_floor FILE.csv OUTDIR
// decodes FILE.csv, finds its records and writes every description into OUTDIR.
#include "import_floor.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: bench_import_floor FILE.csv OUTDIR\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const qint64 files = RunImportFloor(args[1], args[2]);
    if (files < 0) {
        std::fprintf(stderr, "cannot read %s or write into %s\n", qPrintable(args[1]), qPrintable(args[2]));
        return 1;
    }
    std::printf("floor: %lld description files in %.2f s, %.2f s of processor time\n", static_cast<long long>(files),
                timer.nsecsElapsed() / 1e9, ProcessCpuSeconds());
    return 0;
}
