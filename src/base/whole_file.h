#pragma once

#include <QByteArray>
#include <QString>

enum class FileRead { Read, Missing, Failed };

// Reads a whole file in as few system calls as it takes: exports read a description file
// per row. Missing: nothing of that name, or a folder. Failed: error gives the reason.
FileRead ReadWholeFile(const QString &path, QByteArray &bytes, QString &error);
