#pragma once

#include "base/progress_sink.h"

struct CliContext;

// Ctrl+C (SIGINT) asks the running command to stop, as the GUI's "取消" does; a second
// Ctrl+C ends the program at once.
void CatchInterrupt();
bool Interrupted();

// A progress sink that shows nothing and reads as cancelled after Ctrl+C.
class InterruptOnlyProgress final : public ProgressSink
{
public:
    void setProgress(qint64, qint64) override {}
    void setLabel(const QString &) override {}
    bool isCancelled() const override { return Interrupted(); }
};

// Reports a command that stopped at Ctrl+C: "已取消" on stderr, exit code 130.
int CancelledExit(const CliContext &context);
