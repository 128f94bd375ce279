#pragma once

#include <QString>

// The least any import of a Taobao 4.x file with a file per description has to do, on one
// thread: decode the file, find its records, and create a GB18030 file for every record's
// description in outDir. The yardstick bench_import holds the import against.
// Returns the number of files written, -1 when the file cannot be read or a file cannot be written.
qint64 RunImportFloor(const QString &csvPath, const QString &outDir);

// User plus system processor time of this process so far, all threads, in seconds.
double ProcessCpuSeconds();
