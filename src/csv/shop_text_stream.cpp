#include "shop_text_stream.h"

#include "base/ansi_text.h"
#include "base/gb18030_codec.h"

#include <QCoreApplication>
#include <QtEndian>

namespace {

constexpr qint64 BlockBytes = 256 * 1024;

void swapBytePairs(char16_t *units, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        units[i] = char16_t((units[i] << 8) | (units[i] >> 8));
}

// The end of the first `lines` lines of bytes (after their breaks), or the size of bytes.
// Line breaks are the same bytes in UTF-8 and GB18030.
qsizetype endOfLines(QByteArrayView bytes, int lines)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        if (--lines == 0)
            return i + 1;
    }
    return bytes.size();
}

} // namespace

ShopTextStream::ShopTextStream(const QString &path)
    : m_file(path)
{
}

bool ShopTextStream::open(QString &error)
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = m_file.errorString();
        return false;
    }
    const QByteArray head = m_file.read(3);
    qint64 markSize = 0;
    if (head.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16LE;
        markSize = 2;
    } else if (head.startsWith("\xFE\xFF")) {
        m_encoding = Encoding::Utf16BE;
        markSize = 2;
    } else if (head.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8WithMark;
        markSize = 3;
    }
    if (!m_file.seek(markSize)) {
        error = m_file.errorString();
        return false;
    }
    if (markSize == 0) {
        m_bytes.resize(BlockBytes);
        m_headBytes = m_file.read(m_bytes.data(), BlockBytes);
        if (m_headBytes < 0) {
            error = m_file.errorString();
            return false;
        }
        m_bytes.resize(m_headBytes);
        m_unmarkedUtf16 = m_bytes.left(1024).contains('\0'); // no text file of ours holds a NUL
        m_encoding = chooseEightBit(m_bytes);
    }
    return true;
}

// UTF-8 when the header lines are (a GBK header of Chinese names never is), else GB18030.
ShopTextStream::Encoding ShopTextStream::chooseEightBit(QByteArrayView head) const
{
    const qsizetype line1End = endOfLines(head, 1);
    const bool taobao5 = head.first(line1End).toByteArray().contains("version");
    const QByteArrayView header = head.first(endOfLines(head, taobao5 ? 3 : 1));
    bool malformed = false;
    AnsiText::wholeUtf8Length(header, &malformed);
    return malformed ? Encoding::Gb18030 : Encoding::Utf8;
}

QString ShopTextStream::encodingName() const
{
    switch (m_encoding) {
    case Encoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case Encoding::Utf8WithMark: return QStringLiteral("UTF-8");
    case Encoding::Utf8:
    case Encoding::Gb18030:
        if (m_unmarkedUtf16)
            return QCoreApplication::translate("ShopTextStream", "没有字节顺序标记的UTF-16");
        return m_encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("GB18030");
    }
    return QString();
}

bool ShopTextStream::readBlock(QString &text)
{
    if (m_atEnd)
        return false;
    const qint64 got = isEightBit() ? readEightBit(text) : readUtf16(text);
    if (got < 0)
        m_error = m_file.errorString();
    m_atEnd = got <= 0 || m_file.atEnd() || m_malformed;
    return got > 0;
}

namespace {

// A surrogate without its partner is no character: it becomes U+FFFD and its neighbours stay
// (stored as it is, an engine would pair it with the next character or refuse the text).
void replaceLoneSurrogates(QString &text)
{
    char16_t *c = reinterpret_cast<char16_t *>(text.data());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (!QChar::isSurrogate(c[i]))
            continue;
        if (QChar::isHighSurrogate(c[i]) && i + 1 < size && QChar::isLowSurrogate(c[i + 1]))
            ++i;
        else
            c[i] = QChar::ReplacementCharacter;
    }
}

} // namespace

qint64 ShopTextStream::readUtf16(QString &text)
{
    text.resize(BlockBytes / 2 + 1);
    char *bytes = reinterpret_cast<char *>(text.data());
    qint64 have = 0;
    if (m_hasCarry) {
        bytes[have++] = m_carry;
        m_hasCarry = false;
    }
    const qint64 got = m_file.read(bytes + have, BlockBytes);
    have += qMax<qint64>(got, 0);
    m_hasCarry = have % 2 != 0; // dropped if the file ends here
    if (m_hasCarry)
        m_carry = bytes[have - 1];
    text.resize(have / 2);
    const bool swapped = (m_encoding == Encoding::Utf16BE) == (Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    if (swapped)
        swapBytePairs(reinterpret_cast<char16_t *>(text.data()), text.size());
    if (m_highSurrogate) {
        text.prepend(QChar(m_highSurrogate));
        m_highSurrogate = 0;
    }
    if (got > 0 && !m_file.atEnd() && !text.isEmpty() && text.back().isHighSurrogate()) {
        m_highSurrogate = text.back().unicode();
        text.chop(1);
    }
    replaceLoneSurrogates(text);
    return got;
}

// Decodes the whole characters read so far; a character cut by the block's end waits for the
// next block. At the first malformed bytes (or a character cut by the file's end) the text stops.
qint64 ShopTextStream::readEightBit(QString &text)
{
    qint64 got = m_headBytes;
    m_headBytes = -1;
    if (got < 0) {
        const qsizetype kept = m_bytes.size();
        m_bytes.resize(kept + BlockBytes);
        got = m_file.read(m_bytes.data() + kept, BlockBytes);
        m_bytes.resize(kept + qMax<qint64>(got, 0));
    }
    bool malformed = false;
    const bool gb = m_encoding == Encoding::Gb18030;
    const qsizetype whole = gb ? Gb18030::wholeCodesLength(m_bytes, &malformed)
                               : AnsiText::wholeUtf8Length(m_bytes, &malformed);
    m_malformed = malformed || (whole < m_bytes.size() && m_file.atEnd());
    const QByteArrayView done(m_bytes.constData(), whole);
    text = gb ? Gb18030::decode(done) : QString::fromUtf8(done);
    m_bytes.remove(0, whole);
    if (got < 0)
        return got;
    return text.isEmpty() ? got : qMax<qint64>(got, 1);
}
