#include "ansi_text.h"

#include "gb18030_codec.h"
#include "whole_file.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace AnsiText {

namespace {

bool isContinuation(uchar b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at p (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
int sequenceLength(const uchar *p, const uchar *end)
{
    const uchar b0 = p[0];
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return end - p >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (end - p < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        if ((b0 == 0xE0 && p[1] < 0xA0) || (b0 == 0xED && p[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (end - p < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
            return 0;
        if ((b0 == 0xF0 && p[1] < 0x90) || (b0 == 0xF4 && p[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

// Stops at the first byte that is not UTF-8: a GB18030 file fails at its first Chinese
// character, without decoding the rest (every description of an export is checked).
bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int n = sequenceLength(p, end);
        if (n == 0)
            return false;
        p += n;
    }
    return true;
}

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return Gb18030::decode(bytes);
}

QByteArray encode(const QString &text)
{
    return Gb18030::encode(text);
}

bool readFile(const QString &path, QString *text, QString *error)
{
    QByteArray bytes;
    QString reason;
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

bool writeFile(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = encode(text);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace AnsiText
