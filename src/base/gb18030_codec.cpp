/*
 * Builds, once per process, ICU's GB18030 encoding of every non-surrogate BMP character, plus its
 * inverse for two-byte codes and for four-byte codes led by 81..84. Tables() encodes all 63488
 * characters in one ICU call and splits the bytes back by character; only a clean split marks
 * encoding ready. Decoding is ready only when one ICU decode of every kept code gives back exactly
 * those characters. When a table is not ready, or the input holds a surrogate or a code with no
 * table entry, the whole input goes to ICU. wholeCodesLength judges byte shapes alone, without the
 * tables.
 */
#include "gb18030_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>
#include <vector>

namespace Gb18030 {

namespace {

// Two-byte codes: lead 0x81..0xFE, trail 0x40..0xFE.
constexpr int kTrails = 0xFE - 0x40 + 1;
// 126 leads × 191 trails = 24066 slots.
constexpr int kTwoByteCodes = (0xFE - 0x81 + 1) * kTrails;
// Four-byte codes of the Basic Multilingual Plane: first byte 0x81..0x84.
constexpr int kFourByteCodes = 4 * 10 * 126 * 10;

int twoByteIndex(uchar lead, uchar trail)
{
    return (lead - 0x81) * kTrails + (trail - 0x40);
}

int fourByteIndex(uchar b0, uchar b1, uchar b2, uchar b3)
{
    // Mixed radix over 4 × 10 × 126 × 10 = 50400 slots. For example, 81 30 81 30 gives 0, and 84
    // 31 A4 39 gives ((3×10+1)×126+35)×10+9 = 39419.
    return (((b0 - 0x81) * 10 + (b1 - 0x30)) * 126 + (b2 - 0x81)) * 10 + (b3 - 0x30);
}

bool inRange(uchar b, uchar low, uchar high)
{
    return b >= low && b <= high;
}

QByteArray icuEncode(QStringView text)
{
    QStringEncoder encoder("GB18030");
    // With no converter, encoding falls back to UTF-8 bytes and decoding to Latin-1.
    if (!encoder.isValid())
        return text.toUtf8();
    return encoder.encode(text);
}

QString icuDecode(QByteArrayView bytes)
{
    QStringDecoder decoder("GB18030");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

class Tables
{
public:
    Tables()
    {
        QString all;
        all.reserve(0x10000);
        // Lone surrogates have no encoding, so they are skipped. The remaining characters stay in
        // code order, and fillEncoding pairs them with ICU's output in that order.
        for (char32_t u = 0; u < 0x10000; ++u)
            if (!QChar::isSurrogate(u))
                all.append(QChar(char16_t(u)));
        QStringEncoder encoder("GB18030");
        if (!encoder.isValid())
            return;
        const QByteArray bytes = encoder.encode(all);
        // If either check fails, encodeReady stays false and every encode goes through ICU.
        if (encoder.hasError() || !fillEncoding(all, bytes))
            return;
        encodeReady = true;
        fillDecoding(all);
    }

    // The first byte sits in the low 8 bits. For example, bytes B0 A1 are stored as 0x0000A1B0,
    // with length 2.
    std::vector<quint32> encoded = std::vector<quint32>(0x10000, 0); // bytes packed from the low end
    std::vector<quint8> length = std::vector<quint8>(0x10000, 0);
    std::vector<char16_t> twoByte;
    std::vector<char16_t> fourByte;
    bool encodeReady = false;
    bool decodeReady = false;

private:
    // Splits ICU's encoding of every character, in order, into the characters' codes.
    bool fillEncoding(const QString &all, const QByteArray &bytes)
    {
        const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
        const qsizetype size = bytes.size();
        qsizetype at = 0;
        for (const QChar ch : all) {
            if (at >= size)
                return false;
            int n = 1;
            // A byte of 80 or above must be a lead. A second byte in 30..39 marks a four-byte
            // code, since two-byte trails start at 40.
            if (b[at] >= 0x80) {
                if (!inRange(b[at], 0x81, 0xFE) || at + 1 >= size)
                    return false;
                n = inRange(b[at + 1], 0x30, 0x39) ? 4 : 2;
            }
            // Characters below 0x80 must encode to themselves in one byte, because appendEncoded
            // and decode copy them without the tables.
            if (at + n > size || (ch.unicode() < 0x80 && (n != 1 || b[at] != ch.unicode())))
                return false;
            quint32 packed = 0;
            for (int i = 0; i < n; ++i)
                packed |= quint32(b[at + i]) << (8 * i);
            encoded[ch.unicode()] = packed;
            length[ch.unicode()] = quint8(n);
            at += n;
        }
        // A leftover byte means the split went out of step with ICU's output, so the tables are
        // not trusted.
        return at == size;
    }

    // Where the code of u sits in the decoding tables: the table and the index in it. Codes
    // of one byte, and four-byte codes beyond the Basic Multilingual Plane, sit in none.
    struct Slot
    {
        std::vector<char16_t> *table = nullptr;
        int index = 0;
    };
    Slot slotOf(char16_t u)
    {
        const quint32 e = encoded[u];
        const uchar b0 = uchar(e), b1 = uchar(e >> 8), b2 = uchar(e >> 16), b3 = uchar(e >> 24);
        // Codes of any other shape get no slot. decode then finds no entry for them and hands the
        // input to ICU.
        if (length[u] == 2 && inRange(b1, 0x40, 0xFE))
            return {&twoByte, twoByteIndex(b0, b1)};
        if (length[u] == 4 && inRange(b0, 0x81, 0x84) && inRange(b2, 0x81, 0xFE) && inRange(b3, 0x30, 0x39))
            return {&fourByte, fourByteIndex(b0, b1, b2, b3)};
        return {};
    }

    // The inverse of the encoding, kept only where ICU decodes each code back to its character.
    void fillDecoding(const QString &all)
    {
        twoByte.assign(kTwoByteCodes, 0);
        fourByte.assign(kFourByteCodes, 0);
        // Codes two characters encode to belong to neither.
        std::vector<bool> shared2(kTwoByteCodes, false);
        std::vector<bool> shared4(kFourByteCodes, false);
        for (const QChar ch : all) {
            const Slot slot = slotOf(ch.unicode());
            if (!slot.table)
                continue;
            char16_t &entry = (*slot.table)[slot.index];
            // Zero marks an empty slot; U+0000 encodes in one byte, so it never lands in a slot. A
            // second character on the same slot marks the slot shared, and the slot is cleared
            // after this pass.
            if (entry != 0)
                (slot.table == &twoByte ? shared2 : shared4)[slot.index] = true;
            entry = ch.unicode();
        }
        for (int i = 0; i < kTwoByteCodes; ++i)
            if (shared2[i])
                twoByte[i] = 0;
        for (int i = 0; i < kFourByteCodes; ++i)
            if (shared4[i])
                fourByte[i] = 0;

        // One ICU decoding of every code kept must give back exactly their characters.
        QByteArray codes;
        QString expected;
        for (const QChar ch : all) {
            const char16_t u = ch.unicode();
            const Slot slot = slotOf(u);
            // One-byte characters are always kept. Others are kept only if their slot survived the
            // clearing of shared slots.
            const bool kept = length[u] == 1 || (slot.table && (*slot.table)[slot.index] == u);
            if (!kept)
                continue;
            const quint32 e = encoded[u];
            for (int i = 0; i < length[u]; ++i)
                codes.append(char(e >> (8 * i)));
            expected.append(ch);
        }
        QStringDecoder decoder("GB18030");
        // When this check fails, decode uses ICU every time while encode still uses the tables.
        decodeReady = decoder.isValid() && QString(decoder.decode(codes)) == expected && !decoder.hasError();
    }
};

const Tables &tables()
{
    // A function-local static: built on first use, with initialisation that C++ makes thread-safe.
    static const Tables instance;
    return instance;
}

} // namespace

void appendEncoded(QStringView text, QByteArray &out)
{
    const Tables &t = tables();
    if (!t.encodeReady) {
        out += icuEncode(text);
        return;
    }
    // One pass, a slice at a time: room for the longest codes of a slice, then what it took.
    constexpr qsizetype kSlice = 4096;
    // Marks where this call's output starts, so the surrogate fallback drops only what this call
    // appended.
    const qsizetype begin = out.size();
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        const char16_t *sliceEnd = p + qMin<qsizetype>(kSlice, end - p);
        const qsizetype at = out.size();
        // Four bytes per UTF-16 unit is the longest code a BMP character has.
        out.resize(at + 4 * (sliceEnd - p));
        char *o = out.data() + at;
        for (; p < sliceEnd; ++p) {
            const char16_t u = *p;
            if (u < 0x80) {
                *o++ = char(u);
                continue;
            }
            if (QChar::isSurrogate(u)) { // pairs and lone halves: ICU's rules, for the whole text
                out.truncate(begin);
                out += icuEncode(text);
                return;
            }
            const quint32 e = t.encoded[u];
            const char packed[4] = {char(e), char(e >> 8), char(e >> 16), char(e >> 24)};
            // All four packed bytes are always written, then o advances by the real length. The
            // spare bytes are overwritten by the next character or cut by the truncate.
            std::memcpy(o, packed, 4);
            o += t.length[u];
        }
        // For example, a slice of "a", one two-byte character and "b" reserves 12 bytes and keeps
        // 1+2+1 = 4.
        out.truncate(o - out.constData());
    }
}

QByteArray encode(QStringView text)
{
    QByteArray bytes;
    // Two bytes per unit is only a first guess; appendEncoded grows the array per slice.
    bytes.reserve(text.size() * 2);
    appendEncoded(text, bytes);
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    const Tables &t = tables();
    if (!t.decodeReady)
        return icuDecode(bytes);
    // One UTF-16 unit per byte is enough, because every code takes at least one byte and yields
    // one unit.
    QString text(bytes.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *end = p + bytes.size();
    while (p < end) {
        const uchar b0 = *p;
        if (b0 < 0x80) {
            *out++ = b0;
            ++p;
            continue;
        }
        char16_t u = 0;
        // A second byte in 30..39 fails this range, so the four-byte test is tried next.
        if (end - p >= 2 && inRange(b0, 0x81, 0xFE) && inRange(p[1], 0x40, 0xFE)) {
            u = t.twoByte[twoByteIndex(b0, p[1])];
            p += 2;
        } else if (end - p >= 4 && inRange(b0, 0x81, 0x84) && inRange(p[1], 0x30, 0x39) && inRange(p[2], 0x81, 0xFE)
                   && inRange(p[3], 0x30, 0x39)) {
            u = t.fourByte[fourByteIndex(b0, p[1], p[2], p[3])];
            p += 4;
        }
        // Empty slots, shared slots and bytes of no known shape all leave u at zero. The partly
        // written text is then dropped in favour of one ICU decode of the whole input.
        if (u == 0)
            return icuDecode(bytes); // outside the tables: supplementary planes, unassigned or malformed
        *out++ = u;
    }
    text.truncate(out - reinterpret_cast<char16_t *>(text.data()));
    return text;
}

// Judges byte shapes only: a code whose shape is right but has no character still counts as whole.
qsizetype wholeCodesLength(QByteArrayView bytes, bool *malformed)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    *malformed = false;
    while (i < n) {
        const uchar b0 = p[i];
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        qsizetype length = 0;
        bool bad = !inRange(b0, 0x81, 0xFE);
        // A lead as the last byte leaves length at 0, so the scan stops there as cut, not
        // malformed.
        if (!bad && i + 1 < n) {
            const uchar b1 = p[i + 1];
            if (inRange(b1, 0x40, 0xFE) && b1 != 0x7F) {
                length = 2;
            } else if (!inRange(b1, 0x30, 0x39)) {
                bad = true;
            } else if (i + 2 < n && !inRange(p[i + 2], 0x81, 0xFE)) {
                bad = true;
            } else if (i + 3 < n) {
                bad = !inRange(p[i + 3], 0x30, 0x39);
                length = 4;
            }
        }
        if (bad) {
            *malformed = true;
            return i;
        }
        // Reached only when the end of bytes cut the code; every malformed shape returned above.
        if (length == 0)
            return i; // cut by the end
        i += length;
    }
    return i;
}

} // namespace Gb18030
