#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// GB18030 through lookup tables. Every description file of an import or export passes
// through here, and a converter call per file costs more than the text itself. The tables
// are taken from ICU's own "GB18030" converter once per process and checked against it,
// so the results are ICU's: text with surrogates, bytes outside the tables and malformed
// input are handed to ICU whole.
namespace Gb18030 {

QByteArray encode(QStringView text);
// Appends the encoding of text to out, in one pass over the text.
void appendEncoded(QStringView text, QByteArray &out);
QString decode(QByteArrayView bytes);

// The length of the longest start of bytes made of whole codes (one byte 00..7F; two bytes
// 81..FE 40..FE except 7F; four bytes 81..FE 30..39 81..FE 30..39). malformed: whether it stops
// at bytes that no code begins with, rather than at a code that the end of bytes cuts.
qsizetype wholeCodesLength(QByteArrayView bytes, bool *malformed);

} // namespace Gb18030
