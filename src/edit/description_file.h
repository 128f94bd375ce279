#pragma once

#include <QByteArray>
#include <QString>

class Home;

// The one way a batch edit reaches the description file an item's description column names.
namespace DescriptionFile {

// The file a description reference names: a full path as imports store it, or a name taken
// inside the home's description store.
QString path(const Home &home, const QString &reference);

enum class Read { Done, Missing, Failed };
// The file's text (GB18030 or UTF-8) and its bytes as they stand.
Read read(const Home &home, const QString &reference, QString &text, QByteArray &bytes, QString &error);
// Writes text in GB18030 to the same file.
bool write(const Home &home, const QString &reference, const QString &text, QString &error);

// Puts bytes back into a file as they were.
bool writeBytes(const QString &path, const QByteArray &bytes, QString &error);

} // namespace DescriptionFile
