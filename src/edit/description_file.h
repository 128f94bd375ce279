#pragma once

#include <QByteArray>
#include <QString>

class MediaStore;

// The one way a batch edit reaches the description an item's description column names: a file
// of the home's description store, or an entry of a server catalog (whose unit of work the
// edit's writes then join).
namespace DescriptionFile {

// Where a reference's description lives: the file's path in the home's store, or the entry's
// name on a server. Empty when the reference names nothing.
QString location(const MediaStore &media, const QString &reference);

enum class Read { Done, Missing, Failed };
// The description's text (GB18030 or UTF-8) and its bytes as they stand.
Read read(const MediaStore &media, const QString &reference, QString &text, QByteArray &bytes, QString &error);
// Writes text in GB18030 to the same place.
bool write(const MediaStore &media, const QString &reference, const QString &text, QString &error);

// Puts bytes back where location() pointed: into the file at a path, or, with a server
// catalog's store, into the entry of a name.
bool writeBytes(const QString &location, const QByteArray &bytes, QString &error, const MediaStore *server = nullptr);

} // namespace DescriptionFile
