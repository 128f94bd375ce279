#pragma once

#include <QtGlobal>

// Faults a test plants in this process's file writes, as a full disk causes them, so that the
// disk-full and write-error paths run without mounting anything. Every writer of the program
// (shop files, pictures, descriptions) asks before it creates a file and before it writes.
// Nothing is planted unless a test does it; the checks then cost an atomic load.
namespace WriteFaults {

// Writes fail once this many more bytes have been written (0: the next write fails).
void failAfterBytes(qint64 bytes);
// The nth file created from now on cannot be created (1: the next one).
void failOnFile(int nth);
void clear();

// For writers: false when a write of this size must fail; errno is then ENOSPC.
bool allowWrite(qint64 bytes);
// For writers: false when this new file must not be created; errno is then ENOSPC.
bool allowNewFile();

} // namespace WriteFaults
