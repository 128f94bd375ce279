/*
 * Lets a caller make later writes fail as if the disk were full, after a number of bytes or on the
 * nth new file. Writers call allowWrite and allowNewFile before each write and each create. A
 * refusal sets errno to ENOSPC.
 */
#include "write_faults.h"

#include <atomic>
#include <cerrno>

namespace {

// This flag lets the common case return after a single relaxed load.
std::atomic_bool planted{false};
std::atomic<qint64> bytesLeft{-1}; // -1: no byte limit
std::atomic<int> filesLeft{-1};    // -1: no file limit

} // namespace

namespace WriteFaults {

void failAfterBytes(qint64 bytes)
{
    bytesLeft = qMax(qint64(0), bytes);
    planted = true;
}

void failOnFile(int nth)
{
    filesLeft = qMax(1, nth);
    planted = true;
}

void clear()
{
    planted = false;
    bytesLeft = -1;
    filesLeft = -1;
}

bool allowWrite(qint64 bytes)
{
    if (!planted.load(std::memory_order_relaxed) || bytesLeft.load() < 0)
        return true;
    // After failAfterBytes(100), a 60-byte write passes and leaves 40. The next 60-byte write
    // fails and the counter becomes 0.
    if (bytesLeft.fetch_sub(bytes) >= bytes)
        return true;
    bytesLeft = 0;
    errno = ENOSPC;
    return false;
}

bool allowNewFile()
{
    if (!planted.load(std::memory_order_relaxed) || filesLeft.load() < 0)
        return true;
    // After failOnFile(3), files 1 and 2 pass. The third sees 1 and fails.
    if (filesLeft.fetch_sub(1) > 1)
        return true;
    filesLeft = 0;
    errno = ENOSPC;
    return false;
}

} // namespace WriteFaults
