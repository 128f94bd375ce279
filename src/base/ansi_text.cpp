/*
 * Turns bytes from disk into text and writes text back: files the program wrote are GB18030 unless
 * they start with the UTF-8 mark, while files from elsewhere are also checked for UTF-16 marks and
 * for bytes that look like UTF-8. Writing always encodes GB18030 through QSaveFile, so a failed
 * write leaves the old file in place. The UTF-8 checks share sequenceLength, which accepts only
 * well-formed sequences.
 */
#include "ansi_text.h"

#include "gb18030_codec.h"
#include "whole_file.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringDecoder>

namespace AnsiText {

namespace {

const char Utf8Mark[] = "\xEF\xBB\xBF";

bool isContinuation(uchar b)
{
    // Continuation bytes have the form 10xxxxxx.
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at p (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
int sequenceLength(const uchar *p, const uchar *end)
{
    const uchar b0 = p[0];
    // Lead bytes C0 and C1 could only start overlong forms, so two-byte leads begin at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return end - p >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (end - p < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        // E0 with a second byte below A0 is overlong; ED with A0 or above would encode a
        // surrogate.
        if ((b0 == 0xE0 && p[1] < 0xA0) || (b0 == 0xED && p[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (end - p < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
            return 0;
        // F0 with a second byte below 90 is overlong; F4 with 90 or above lies past U+10FFFF.
        if ((b0 == 0xF0 && p[1] < 0x90) || (b0 == 0xF4 && p[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

// Whether the bytes from p to the end begin a well-formed sequence that the end cuts.
bool isCutSequence(const uchar *p, const uchar *end)
{
    const uchar b0 = p[0];
    // Example: E4 B8 at the end needs 3 bytes, has 2, and B8 is a continuation, so the sequence
    // counts as cut, not malformed.
    const int needed = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
    if (needed == 0 || end - p >= needed)
        return false;
    for (const uchar *q = p + 1; q < end; ++q)
        if (!isContinuation(*q))
            return false;
    return true;
}

} // namespace

// Stops at the first byte that is not UTF-8: a GB18030 file fails at its first Chinese
// character, without decoding the rest.
bool isValidUtf8(const QByteArray &bytes)
{
    bool malformed = false;
    // A sequence cut by the end also stops the count short, so such bytes are not valid either.
    return wholeUtf8Length(bytes, &malformed) == bytes.size();
}

qsizetype wholeUtf8Length(QByteArrayView bytes, bool *malformed)
{
    // Returns the length of the prefix made of whole sequences: "ab" then E4 B8 gives 2 with
    // malformed false; "ab" then FF gives 2 with malformed true.
    const auto *start = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *end = start + bytes.size();
    const uchar *p = start;
    *malformed = false;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int n = sequenceLength(p, end);
        if (n == 0) {
            *malformed = !isCutSequence(p, end);
            break;
        }
        p += n;
    }
    return p - start;
}

bool looksLikeUtf8(QByteArrayView bytes)
{
    // Unlike wholeUtf8Length, a sequence cut at the end fails the whole check here.
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *end = p + bytes.size();
    qsizetype twoByte = 0;
    qsizetype longer = 0;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int n = sequenceLength(p, end);
        if (n == 0)
            return false;
        (n == 2 ? twoByte : longer) += 1;
        p += n;
    }
    // A GB18030 pair can also pass as a two-byte UTF-8 sequence, so only a majority of longer
    // sequences counts; pure ASCII gives 0 > 0, false, and goes to GB18030.
    return longer > twoByte;
}

QString decodeStored(const QByteArray &bytes)
{
    if (bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return Gb18030::decode(bytes);
}

QString decodeForeign(const QByteArray &bytes)
{
    if (bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    // The mark is tested again to choose the byte order, and sliced(2) drops it from the decoded
    // text.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16.decode(QByteArrayView(bytes).sliced(2));
    }
    // Marks are checked before the guess, so a marked file is never guessed.
    if (looksLikeUtf8(bytes))
        return QString::fromUtf8(bytes);
    return Gb18030::decode(bytes);
}

QByteArray encode(const QString &text)
{
    return Gb18030::encode(text);
}

namespace {

bool readWholeText(const QString &path, QString *text, QString *error, QString (*decode)(const QByteArray &))
{
    QByteArray bytes;
    QString reason;
    // Missing gets its own message naming the path; Failed keeps the reason ReadWholeFile gave. On
    // failure text is left untouched, and error may be null.
    switch (ReadWholeFile(path, bytes, reason)) {
    case FileRead::Read:
        *text = decode(bytes);
        return true;
    case FileRead::Missing:
        reason = QCoreApplication::translate("Files", "文件不存在：") + path;
        break;
    case FileRead::Failed:
        break;
    }
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool readStoredFile(const QString &path, QString *text, QString *error)
{
    return readWholeText(path, text, error, decodeStored);
}

bool readForeignFile(const QString &path, QString *text, QString *error)
{
    return readWholeText(path, text, error, decodeForeign);
}

bool writeFile(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = encode(text);
    // A short write or a failed commit both fail; the uncommitted QSaveFile is discarded when it
    // goes out of scope.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace AnsiText
