#include "number_text.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace NumberText {

namespace {

struct Scanned
{
    bool negative = false;
    QString intDigits;
    QString fracDigits;
    bool hasExponent = false;
};

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool scan(const QString &text, Scanned &s)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        s.negative = text[i++] == QLatin1Char('-');
    while (i < n && isDigit(text[i]))
        s.intDigits += text[i++];
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text[i]))
            s.fracDigits += text[i++];
    }
    if (s.intDigits.isEmpty() && s.fracDigits.isEmpty())
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        const int start = i;
        while (i < n && isDigit(text[i]))
            ++i;
        if (i == start)
            return false;
        s.hasExponent = true;
    }
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    return i == n;
}

// Rounds the decimal digits exactly, halves to even: "2.675" to 2 places is "2.68", "2.5" to 0 is "2".
QString roundDigits(const Scanned &s, int places)
{
    QString intPart = s.intDigits.isEmpty() ? QStringLiteral("0") : s.intDigits;
    QString frac = s.fracDigits;
    if (frac.size() <= places)
        return intPart + QLatin1Char('.') + frac;
    const QString kept = frac.left(places);
    const QChar first = frac.at(places);
    const QString rest = frac.mid(places + 1);
    bool roundUp = first > QLatin1Char('5');
    if (first == QLatin1Char('5')) {
        const bool exactHalf = rest.count(QLatin1Char('0')) == rest.size();
        const QChar last = places > 0 ? kept.back() : intPart.back();
        roundUp = !exactHalf || (last.digitValue() % 2 == 1);
    }
    QString digits = intPart + kept;
    if (roundUp) {
        int i = digits.size() - 1;
        while (i >= 0 && digits[i] == QLatin1Char('9'))
            digits[i--] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    const int intLength = digits.size() - places;
    return digits.left(intLength) + QLatin1Char('.') + digits.mid(intLength);
}

} // namespace

namespace {

// The common case at once: an optional sign, at most 15 digits in all and no more decimals than
// places. The digits make an exact integer, and one division by a power of ten (exact too) rounds
// it to the nearest double, as reading the decimal text does. False for anything else.
bool parsePlain(const QString &text, int places, QVariant &result)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && p[0] == u'-';
    if (n > 0 && (p[0] == u'-' || p[0] == u'+'))
        ++i;
    qint64 digits = 0;
    int count = 0;
    int decimals = -1; // -1: no point yet
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= u'0' && c <= u'9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + (c - u'0');
            if (decimals >= 0 && ++decimals > places)
                return false;
        } else if (c == u'.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0)
        return false;
    if (places == 0) {
        result = negative ? -digits : digits;
        return true;
    }
    static constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const int scale = qMax(decimals, 0);
    if (scale >= int(std::size(kPowers)))
        return false;
    const double value = double(digits) / kPowers[scale];
    if (value >= 1e12)
        result = QVariant();
    else
        result = negative ? -value : value;
    return true;
}

} // namespace

QVariant parse(const QString &text, int places)
{
    if (QVariant plain; parsePlain(text, places, plain))
        return plain;
    Scanned s;
    if (!scan(text, s))
        return QVariant();
    double value;
    if (s.hasExponent) {
        // toDouble reads the sign itself: the magnitude is taken here, the sign applied below.
        bool ok = false;
        value = std::fabs(text.trimmed().toDouble(&ok));
        if (!ok || !std::isfinite(value))
            return QVariant();
        const double scale = std::pow(10.0, places);
        value = std::nearbyint(value * scale) / scale; // the default rounding mode sends halves to even
    } else {
        const QString rounded = roundDigits(s, places);
        if (places == 0) {
            bool ok = false;
            const qint64 whole = rounded.chopped(1).toLongLong(&ok);
            if (ok)
                return s.negative ? -whole : whole;
        }
        value = rounded.toDouble();
    }
    if (s.negative)
        value = -value;
    if (places == 0) {
        if (std::fabs(value) >= 9.2e18)
            return QVariant();
        return qint64(value);
    }
    // A decimal column holds 14 digits, 12 before the point: what does not fit is no value for it.
    if (!std::isfinite(value) || std::fabs(value) >= 1e12)
        return QVariant();
    return value;
}

} // namespace NumberText
