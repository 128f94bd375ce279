#pragma once

#include "base/media_store.h"

#include <QString>

// Descriptions live outside the rows, one HTML entry each in the catalog's media store.
namespace DescriptionStore {

// A new entry's name: a fresh GUID in braces, upper case, ".htm"; when no GUID can be made, a
// time stamp, with a counter appended while the store has that name (name0, name01, ...).
QString newName(const MediaStore &store);

// What a description entry holds: the text with doubled quotes made single, then CR LF,
// in GB18030.
QByteArray fileContent(QStringView text);

// Stores a description file from outside under its own name, made free (a.htm, a0.htm,
// a01.htm, ...), decoded (AnsiText::decodeForeign) and written in GB18030.
// Returns the stored name, or an empty string when the file could not be read or stored.
QString copyIn(const MediaStore &store, const QString &sourcePath);

// The store's first free name for a file name: the name itself, then stem+0, stem+01, ... + extension.
QString freeName(const MediaStore &store, const QString &fileName);

} // namespace DescriptionStore
