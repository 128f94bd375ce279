#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

// The text of a shop file, decoded block by block. The assistants write UTF-16LE with the
// mark FF FE; other tools write UTF-16BE (FE FF), UTF-8 (with or without its mark) or, without
// any mark, GBK (read as GB18030, its superset).
// UTF-16 is read straight into the text, unit by unit, so that no code unit is lost or replaced
// (unpaired surrogates included); a final odd byte is ignored. 8-bit text is checked as it is
// decoded: the text ends before the first bytes that are not text in the file's encoding.
class ShopTextStream
{
public:
    enum class Encoding { Utf16LE, Utf16BE, Utf8WithMark, Utf8, Gb18030 };

    explicit ShopTextStream(const QString &path);

    // Opens the file and reads its mark; false with the system's message when it cannot be opened.
    // A file without a mark is UTF-8 when its header lines are, else GB18030.
    bool open(QString &error);
    Encoding encoding() const { return m_encoding; }
    bool isEightBit() const { return m_encoding != Encoding::Utf16LE && m_encoding != Encoding::Utf16BE; }
    // The encoding as a user reads it in a message.
    QString encodingName() const;

    // Replaces text with the next block's text (it may be empty), reusing text's memory;
    // false once the file is used up or on a read failure (see error()).
    bool readBlock(QString &text);
    bool atEnd() const { return m_atEnd; }
    QString error() const { return m_error; }
    // 8-bit files: bytes that are not text in the file's encoding ended the text.
    bool malformed() const { return m_malformed; }

private:
    Encoding chooseEightBit(QByteArrayView head) const;
    qint64 readUtf16(QString &text);
    qint64 readEightBit(QString &text);

    QFile m_file;
    Encoding m_encoding = Encoding::Utf8;
    QByteArray m_bytes;     // 8-bit bytes read and not yet decoded
    qint64 m_headBytes = -1; // the first block, read by open() to choose the encoding
    char m_carry = 0; // an odd byte waiting for its partner
    bool m_hasCarry = false;
    char16_t m_highSurrogate = 0; // the first half of a pair cut by the block's end
    bool m_atEnd = false;
    bool m_malformed = false;
    bool m_unmarkedUtf16 = false; // no mark, but NULs near the start
    QString m_error;
};
