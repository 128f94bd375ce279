#pragma once

#include <QString>

// Copies a file over whatever lies at the target. QFile::copy goes through a temporary file
// and a rename, which costs about a millisecond per picture; thousands of pictures need a
// plain copy. A source that is not a readable file leaves the target untouched; a target
// that already is the source (the same file, however named) is left as it is; a failed copy
// leaves no partial target behind. outOfSpace (when given) tells whether it failed because the
// target's disk is full.
bool CopyFileOver(const QString &source, const QString &target, bool *outOfSpace = nullptr);
