/*
 * Runs NumberText::parse over a table of text, decimal places and expected values. A null QVariant
 * marks text that must be refused, a qint64 is the result for zero places, and a double is the
 * result otherwise. The rows fix the accepted syntax: spaces around the number, one sign, an
 * optional point and an optional exponent. They also fix half-to-even rounding on the decimal
 * digits and the size limits of whole and decimal columns. parse() first checks that refusal
 * matches, then compares the value as the type chosen by places.
 */
#include "import/number_text.h"

#include <QtTest>

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestNumberText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("places");
    QTest::addColumn<QVariant>("expected");
    // A default QVariant is null, so rows that end with it expect parse to refuse the text.
    const QVariant null;
    QTest::newRow("decimal kept") << "12.5" << 2 << QVariant(12.5);
    QTest::newRow("trailing zeros") << "12.50" << 2 << QVariant(12.5);
    // Half to even: 2.5 lies exactly between 2 and 3 and goes to the even 2, while 3.5 in the next
    // row goes to 4.
    QTest::newRow("half to even down") << "2.5" << 0 << QVariant(qint64(2));
    QTest::newRow("half to even up") << "3.5" << 0 << QVariant(qint64(4));
    // As a double, 2.675 is slightly below 2.675, so rounding the double would give 2.67. The
    // expected 2.68 (7 is odd, so the half goes up) needs rounding on the decimal text. The next
    // row's 2.665 keeps the even 6.
    QTest::newRow("cents half even") << "2.675" << 2 << QVariant(2.68);
    QTest::newRow("cents half even down") << "2.665" << 2 << QVariant(2.66);
    QTest::newRow("above half") << "2.6651" << 2 << QVariant(2.67);
    // The last kept digit 9 is odd, so the half goes up and carries through every digit: 9.99 +
    // 0.01 = 10.00.
    QTest::newRow("carry") << "9.995" << 2 << QVariant(10.0);
    QTest::newRow("negative") << "-3.5" << 0 << QVariant(qint64(-4));
    QTest::newRow("blanks and sign") << "  +7  " << 0 << QVariant(qint64(7));
    QTest::newRow("big item number") << "524123456789012" << 0 << QVariant(qint64(524123456789012));
    // Negative halves round the same way by magnitude: -2.5 keeps the even 2, and -3.5 above goes
    // to -4.
    QTest::newRow("negative half to even") << "-2.5" << 0 << QVariant(qint64(-2));
    QTest::newRow("negative cents") << "-0.125" << 2 << QVariant(-0.12);
    QTest::newRow("exponent") << "1.5e2" << 0 << QVariant(qint64(150));
    QTest::newRow("negative exponent value") << "-2e0" << 0 << QVariant(qint64(-2));
    QTest::newRow("negative exponent value, decimal") << "-1.25E1" << 2 << QVariant(-12.5);
    QTest::newRow("negative exponent") << "25e-1" << 0 << QVariant(qint64(2));
    QTest::newRow("both signs") << "-35E-1" << 0 << QVariant(qint64(-4));
    QTest::newRow("plus exponent") << "+1e+2" << 0 << QVariant(qint64(100));
    QTest::newRow("exponent with blanks") << " -4e1 " << 0 << QVariant(qint64(-40));
    // A value far below the last kept place rounds to zero instead of being refused.
    QTest::newRow("tiny float") << "1.03344e-38" << 2 << QVariant(0.0);
    QTest::newRow("fraction only") << ".5" << 2 << QVariant(0.5);
    QTest::newRow("negative fraction only") << "-.5" << 2 << QVariant(-0.5);
    QTest::newRow("point at the end") << "5." << 0 << QVariant(qint64(5));
    QTest::newRow("point at the end, exponent") << "5.e1" << 0 << QVariant(qint64(50));
    QTest::newRow("fraction only, exponent") << ".5e1" << 0 << QVariant(qint64(5));
    QTest::newRow("minus zero") << "-0" << 0 << QVariant(qint64(0));
    QTest::newRow("leading zeros") << "007" << 0 << QVariant(qint64(7));
    QTest::newRow("cents") << "19.99" << 2 << QVariant(19.99);
    // With two places, twelve digits before the point are accepted, while thirteen (two rows down)
    // are refused.
    QTest::newRow("thirteen digits under a decimal column's limit") << "99999999999.99" << 2 << QVariant(99999999999.99);
    QTest::newRow("twelve digits before the point") << "999999999999.99" << 2 << QVariant(999999999999.99);
    QTest::newRow("a decimal column's limit") << "1000000000000.00" << 2 << null;
    QTest::newRow("sixteen digits") << "1234567890123456" << 0 << QVariant(qint64(1234567890123456));
    QTest::newRow("point only") << "." << 0 << null;
    QTest::newRow("decimal comma") << "12,5" << 2 << null;
    QTest::newRow("blanks only") << "   " << 0 << null;
    // Only spaces are trimmed; a tab makes the text invalid.
    QTest::newRow("tab is not a blank") << "\t7" << 0 << null;
    QTest::newRow("two signs") << "--1" << 0 << null;
    QTest::newRow("sign after blank inside") << "- 1" << 0 << null;
    QTest::newRow("exponent without mantissa") << "e5" << 0 << null;
    QTest::newRow("exponent sign only") << "1e-" << 0 << null;
    QTest::newRow("overflowing exponent") << "1e400" << 2 << null;
    // 1e19 is above the largest qint64 (about 9.22e18), so a whole column refuses it.
    QTest::newRow("beyond a whole column") << "1e19" << 0 << null;
    QTest::newRow("largest decimal") << "999999999999.99" << 2 << QVariant(999999999999.99);
    QTest::newRow("beyond a decimal column") << "1000000000000" << 2 << null;
    QTest::newRow("cents beyond a double") << "1e308" << 2 << null;
    // Four hundred nines overflow a double, and the result must come back null.
    QTest::newRow("digits beyond a double") << QString(400, QLatin1Char('9')) << 2 << null;
    QTest::newRow("letters") << "abc" << 0 << null;
    QTest::newRow("thousands separator") << "1,000" << 0 << null;
    QTest::newRow("empty") << "" << 2 << null;
    QTest::newRow("sign only") << "-" << 0 << null;
    QTest::newRow("bad exponent") << "1e" << 0 << null;
    QTest::newRow("inner blank") << "1 2" << 0 << null;
}

void TestNumberText::parse()
{
    QFETCH(QString, text);
    QFETCH(int, places);
    QFETCH(QVariant, expected);
    const QVariant value = NumberText::parse(text, places);
    // Comparing isNull first makes a refused row fail when parse returns any value, and a valued
    // row fail when parse returns null.
    QCOMPARE(value.isNull(), expected.isNull());
    if (expected.isNull())
        return;
    // Zero places yields a whole number, read with toLongLong; other places are compared as
    // doubles.
    if (places == 0)
        QCOMPARE(value.toLongLong(), expected.toLongLong());
    else
        QCOMPARE(value.toDouble(), expected.toDouble());
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
