#pragma once

#include "export/export_fixture.h"
#include "testing/test_store.h"

#include <QProcess>
#include <QStringList>

// What rowshift-cli printed and how it ended.
struct CliRun
{
    int exitCode = -1; // -1 when it crashed
    QString out;
    QString err;
};

// Runs rowshift-cli (ROWSHIFT_CLI, defined by the test's target) on the fixture's catalog: its
// home, and its server when the run is on one.
inline CliRun RunCliOn(ExportFixture &f, const QStringList &args)
{
    QStringList all{QStringLiteral("--home"), f.home().root()};
    if (TestEngine::serverRun())
        all << QStringLiteral("--db") << f.dm().connectionString();
    QProcess p;
    p.start(QStringLiteral(ROWSHIFT_CLI), all + args);
    p.waitForFinished(120000);
    CliRun run;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

// A piece of text the given number of times.
inline QString Repeated(const char *piece, int times)
{
    return QString::fromUtf8(piece).repeated(times);
}
