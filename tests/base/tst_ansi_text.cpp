// The "ANSI" text files: the table codec must give exactly what ICU's GB18030 converter
// gives, and the UTF-8 check must agree with Qt's UTF-8 decoder, for every input.
#include "base/ansi_text.h"
#include "base/gb18030_codec.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

namespace {

// Reference encoding through Qt's named GB18030 converter; the tests that call it demand the table
// codec produce the same bytes, lone surrogates included.
QByteArray icuEncode(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// Reference decoding of raw bytes; for malformed input the tests accept only exactly what this
// converter substitutes, so the table codec must match its error handling as well as its valid
// codes.
QString icuDecode(const QByteArray &bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

// Validity by Qt's own decoder: the decoded text is discarded and only the error flag counts. The
// stateless flag means a sequence cut off at the end is reported as an error instead of being kept
// back for more input, which the "cut at end" row relies on.
bool qtFindsUtf8Valid(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

// A few pieces cut anywhere out of well-formed text, with a stray byte now and then.
QByteArray mixture(QRandomGenerator &random, const QByteArray &text)
{
    QByteArray bytes;
    // Between 1 and 9 parts, since bounded(1, 10) excludes its upper end. About one part in four
    // is a random byte from 0 to 255; the rest are slices of 1 to 5 bytes from a random offset,
    // which mid() shortens near the end (offset 10 of a 12-byte text gives 2 bytes). Slices start
    // and stop inside multi-byte codes, so results often hold broken codes. The text must not be
    // empty.
    const int parts = random.bounded(1, 10);
    for (int i = 0; i < parts; ++i) {
        if (random.bounded(4) == 0)
            bytes.append(char(random.bounded(256)));
        else
            bytes.append(text.mid(random.bounded(text.size()), random.bounded(1, 6)));
    }
    return bytes;
}

// Every code point below 0x10000 except the 2048 surrogates, in ascending order: 65536 - 2048 =
// 63488 characters, U+0000 and U+FFFF included. Surrogates are left out because alone they are not
// characters and have no round trip.
QString everyBmpCharacter()
{
    QString all;
    for (char32_t u = 0; u < 0x10000; ++u)
        if (!QChar::isSurrogate(u))
            all.append(QChar(char16_t(u)));
    return all;
}

} // namespace

class TstAnsiText : public QObject
{
    Q_OBJECT

private slots:
    void everyBmpCharacterRoundTrips()
    {
        const QString all = everyBmpCharacter();
        const QByteArray bytes = Gb18030::encode(all);
        QCOMPARE(bytes, icuEncode(all));
        QCOMPARE(Gb18030::decode(bytes), all);
    }

    void knownTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("ascii html") << QStringLiteral("<p class=\"a\">x</p>\r\n") << QByteArray("<p class=\"a\">x</p>\r\n");
        QTest::newRow("two-byte 不") << QStringLiteral("不") << QByteArray("\xB2\xBB");
        QTest::newRow("euro sign") << QStringLiteral("€") << QByteArray("\xA2\xE3");
        QTest::newRow("four-byte U+0080") << QStringLiteral("\u0080") << QByteArray("\x81\x30\x81\x30", 4);
        // The literal is split before "b" because a hex escape takes every following hex digit, so
        // "\x36b" would be read as one escape.
        QTest::newRow("surrogate pair") << QStringLiteral("a😀b") << QByteArray("a\x94\x39\xFC\x36" "b");
    }
    void knownTexts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Gb18030::encode(text), bytes);
        QCOMPARE(Gb18030::decode(bytes), text);
    }

    // Lone surrogates, truncated and malformed codes, supplementary planes: whatever ICU makes of them.
    void oddInputAsIcu_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lone 0x80") << QByteArray("a\x80z");
        QTest::newRow("0xFF") << QByteArray("\xFF");
        QTest::newRow("lead at end") << QByteArray("ab\x81");
        QTest::newRow("trail 0x7F") << QByteArray("\x81\x7F");
        QTest::newRow("four-byte cut") << QByteArray("\x81\x30\x81");
        QTest::newRow("four-byte bad third") << QByteArray("\x81\x30\x20\x30");
        QTest::newRow("supplementary") << QByteArray("\x95\x32\x82\x36");
        QTest::newRow("beyond Unicode") << QByteArray("\xFE\x39\xFE\x39");
        // The length 5 is given because the literal would otherwise end at the embedded zero;
        // decoding must carry on past the NUL.
        QTest::newRow("NUL inside") << QByteArray("\xB2\xBB\0\xB2\xBB", 5);
    }
    void oddInputAsIcu()
    {
        QFETCH(QByteArray, bytes);
        // Only decoding is compared: malformed bytes have no encoding to go back to, so there is
        // no round trip here.
        QCOMPARE(Gb18030::decode(bytes), icuDecode(bytes));
    }

    void loneSurrogatesEncodeAsIcu()
    {
        // A lone high surrogate before a real character and a lone low surrogate at the end;
        // whatever the reference writes in their place, the table codec must write too.
        for (const QString &text : {QString(QChar(0xD83D)) + QStringLiteral("不"), QStringLiteral("x") + QChar(0xDE00)})
            QCOMPARE(Gb18030::encode(text), icuEncode(text));
    }

    // Random mixtures of valid codes and stray bytes, checked against ICU.
    void randomBytesDecodeAsIcu()
    {
        // A fixed seed, so a failing round is the same on every run.
        QRandomGenerator random(20261212);
        // Built with the codec under test, which the other tests already hold to the reference; it
        // mixes ASCII, two-byte codes and the four-byte code of U+0080, so slices break codes of
        // each length.
        const QByteArray valid = Gb18030::encode(QStringLiteral("不是<b>宝贝</b>€\u0080\u00B7"));
        for (int round = 0; round < 2000; ++round) {
            const QByteArray bytes = mixture(random, valid);
            QCOMPARE(Gb18030::decode(bytes), icuDecode(bytes));
        }
    }

    void utf8Check_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("ascii") << QByteArray("<p>x</p>\r\n") << true;
        QTest::newRow("chinese") << QStringLiteral("不是😀").toUtf8() << true;
        QTest::newRow("gb18030") << QByteArray("<p>\xB2\xBB</p>") << false;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("overlong three") << QByteArray("\xE0\x80\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("last scalar") << QByteArray("\xF4\x8F\xBF\xBF") << true;
        QTest::newRow("beyond Unicode") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("cut at end") << QByteArray("ab\xE4\xB8") << false;
        QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << true;
    }
    void utf8Check()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        // The expected column is checked against Qt as well, so a wrong row in the table shows up
        // as a mismatch instead of passing.
        QCOMPARE(AnsiText::isValidUtf8(bytes), valid);
        QCOMPARE(qtFindsUtf8Valid(bytes), valid);
    }

    void utf8CheckAgreesWithQtOnRandomBytes()
    {
        QRandomGenerator random(12122026);
        // U+0080, U+07FF and U+FFFF sit at the edges of the two- and three-byte UTF-8 lengths, and
        // the emoji adds a four-byte sequence.
        const QByteArray pieces = QStringLiteral("a不😀\u0080\u07FF\uFFFF").toUtf8();
        for (int round = 0; round < 5000; ++round) {
            const QByteArray bytes = mixture(random, pieces);
            QCOMPARE(AnsiText::isValidUtf8(bytes), qtFindsUtf8Valid(bytes));
        }
    }

    // Short texts whose GB18030 bytes are valid UTF-8 as well: our own files are read as written,
    // files from outside are told apart by what their bytes decode to.
    void shortTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gbIsValidUtf8");
        QTest::newRow("女装") << QStringLiteral("女装") << true;
        QTest::newRow("连衣裙") << QStringLiteral("连衣裙") << false;
        QTest::newRow("<p>女装</p>") << QStringLiteral("<p>女装</p>") << true;
        QTest::newRow("one character") << QStringLiteral("女") << true;
        QTest::newRow("mixed with an accent") << QStringLiteral("<p>女装 café</p>\r\n") << false;
        QTest::newRow("ascii") << QStringLiteral("<b>x</b>") << true;
    }
    void shortTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, gbIsValidUtf8);
        const QByteArray gb = Gb18030::encode(text);
        const QByteArray utf8 = text.toUtf8();
        const QByteArray mark("\xEF\xBB\xBF");
        // When this is true the bytes alone cannot say which encoding they are in; the decoders
        // below must still return the original text.
        QCOMPARE(AnsiText::isValidUtf8(gb), gbIsValidUtf8);

        // Stored files are read as GB18030 even when the bytes pass as UTF-8; only the three-byte
        // mark makes them UTF-8.
        QCOMPARE(AnsiText::decodeStored(gb), text);
        QCOMPARE(AnsiText::decodeStored(mark + utf8), text);

        QCOMPARE(AnsiText::decodeForeign(gb), text);
        QCOMPARE(AnsiText::decodeForeign(utf8), text);
        QCOMPARE(AnsiText::decodeForeign(mark + utf8), text);
        QByteArray utf16("\xFF\xFE");
        // The FF FE mark followed by the text's UTF-16 code units as they lie in memory, two bytes
        // each, since size() counts code units.
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QCOMPARE(AnsiText::decodeForeign(utf16), text);
    }
};

QTEST_GUILESS_MAIN(TstAnsiText)
#include "tst_ansi_text.moc"
