#include "shopify_handle.h"

#include "ascii_transliteration.h"

namespace {

bool isHandleLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The transliterator separates syllables but runs a syllable into the digits or letters around it
// ("2016新款" -> "2016xin kuan"): blanks around every Han character keep them apart.
QString hanSpaced(const QString &text)
{
    QString spaced;
    spaced.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Han)
            spaced += QLatin1Char(' ') + c + QLatin1Char(' ');
        else
            spaced += c;
    }
    return spaced;
}

} // namespace

QString ShopifyHandles::slug(const QString &text)
{
    const QString ascii = AsciiTransliteration(hanSpaced(text)).toLower();
    QString handle;
    handle.reserve(ascii.size());
    bool hyphen = false;
    for (const QChar c : ascii) {
        if (isHandleLetter(c)) {
            if (hyphen && !handle.isEmpty())
                handle += QLatin1Char('-');
            handle += c;
            hyphen = false;
        } else {
            hyphen = true;
        }
    }
    return handle;
}

bool ShopifyHandles::isValid(const QString &handle)
{
    if (handle.isEmpty() || handle.startsWith(QLatin1Char('-')) || handle.endsWith(QLatin1Char('-'))
        || handle.contains(QStringLiteral("--")))
        return false;
    for (const QChar c : handle)
        if (!isHandleLetter(c) && c != QLatin1Char('-'))
            return false;
    return true;
}

QString ShopifyHandles::next(const QString &text)
{
    QString base = slug(text);
    if (base.isEmpty())
        base = QStringLiteral("item");
    QString handle = base;
    for (int n = 2; m_taken.contains(handle); ++n)
        handle = base + QLatin1Char('-') + QString::number(n);
    m_taken.insert(handle);
    return handle;
}
