#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The Windows tools write "ANSI" text files (description files, settings.ini, list files)
// in GBK. We write GB18030, a lossless superset that those tools still read.
//
// Short GB18030 texts are often valid UTF-8 as well ("女装" is C5 AE D7 B0: "Ůװ" in UTF-8),
// so a file is never decoded by guessing when we know who wrote it: our own files are read
// as they were written, and only files from outside go through detection.
namespace AnsiText {

// A file this system wrote (the description store, settings.ini): GB18030; a UTF-8 mark,
// which files written by earlier versions may carry, is honoured.
QString decodeStored(const QByteArray &bytes);
// A file from outside (a Paipai description beside its CSV file, a hand-made list file):
// a byte-order mark decides (UTF-8, UTF-16LE, UTF-16BE); without one, text that is
// unmistakably UTF-8 (see looksLikeUtf8) is UTF-8, anything else GB18030.
QString decodeForeign(const QByteArray &bytes);
QByteArray encode(const QString &text);
bool isValidUtf8(const QByteArray &bytes);
// The length of the longest start of bytes made of whole UTF-8 sequences. malformed: whether it
// stops at bytes that are not UTF-8, rather than at a sequence that the end of bytes cuts.
qsizetype wholeUtf8Length(QByteArrayView bytes, bool *malformed);
// Strict UTF-8 whose non-ASCII characters are mostly three or four bytes long, as Chinese
// text is. GB18030 bytes that pass as UTF-8 pair up into two-byte sequences (Latin, Greek,
// Hebrew...), so they fail this test however short they are.
bool looksLikeUtf8(QByteArrayView bytes);

// Reads a whole file that this system wrote; false (and the system's message) when it cannot be read.
bool readStoredFile(const QString &path, QString *text, QString *error = nullptr);
// Reads a whole file from outside (a hand-made list file, an HTML snippet), decoded once as decodeForeign does.
bool readForeignFile(const QString &path, QString *text, QString *error = nullptr);
// Writes a whole file through a temporary file renamed over the target.
bool writeFile(const QString &path, const QString &text, QString *error = nullptr);

} // namespace AnsiText
