#pragma once

#include "edit_operation.h"

#include <QString>

// Replacement list files: one pair per line, the old text and the new text separated by a TAB,
// in GB18030 or UTF-8. Empty lines are skipped.
namespace ReplacementList {

// False with the line number of the first malformed line, or the system's message.
bool load(const QString &path, ReplacePairs &pairs, QString &error);
// Parses a list's text; `source` names it in the message.
bool parse(const QString &text, const QString &source, ReplacePairs &pairs, QString &error);
// Writes the pairs in GB18030, CR LF after each line.
bool save(const QString &path, const ReplacePairs &pairs, QString &error);

} // namespace ReplacementList
