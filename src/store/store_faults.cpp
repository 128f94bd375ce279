/*
 * Plants a commit failure for tests: a shared countdown makes one chosen commit fail once.
 */
#include "store_faults.h"

#include <atomic>

namespace {

std::atomic<int> commitsLeft{-1}; // -1: nothing planted

} // namespace

namespace StoreFaults {

void failCommit(int nth)
{
    // Any nth below 1 is raised to 1, so the very next commit fails.
    commitsLeft = qMax(1, nth);
}

void clear()
{
    commitsLeft = -1;
}

bool commitFails(QString &error)
{
    if (commitsLeft.load(std::memory_order_relaxed) < 0)
        return false;
    // fetch_sub returns the count before the decrement. With nth 2, the first commit sees 2 and
    // passes; the second sees 1, fails and disarms.
    if (commitsLeft.fetch_sub(1) > 1)
        return false;
    commitsLeft = -1;
    error = QStringLiteral("database or disk is full");
    return true;
}

} // namespace StoreFaults
