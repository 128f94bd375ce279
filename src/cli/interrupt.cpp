/*
 * Turns Ctrl+C into a flag that commands poll through Interrupted(). The handler only stores into
 * a volatile sig_atomic_t.
 */
#include "interrupt.h"

#include "cli_commands.h"

#include "base/outcome.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int)
{
    interrupted = 1;
}

} // namespace

void CatchInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts restart instead of failing.
    action.sa_flags = SA_RESETHAND | SA_RESTART; // the second Ctrl+C gets the default: the end
    sigaction(SIGINT, &action, nullptr);
}

bool Interrupted()
{
    return interrupted != 0;
}

int CancelledExit(const CliContext &context)
{
    context.err << CancelledText() << Qt::endl;
    return ExitCancelled;
}
