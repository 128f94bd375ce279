#include "shopify_handle.h"

#include "ascii_transliteration.h"

#include <QHash>

namespace {

bool isHandleLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// ICU's transliterator takes about a tenth of a millisecond per title, too slow for a catalog of
// tens of thousands: each character beyond ASCII goes through it once per thread and is then
// looked up. Han-Latin reads a character the same alone as in a title, and a Han character's
// syllable stands apart from its neighbours ("2016新款" -> "2016 xin kuan").
QString asciiOf(char32_t codePoint)
{
    thread_local QHash<char32_t, QString> known;
    const auto found = known.constFind(codePoint);
    if (found != known.cend())
        return *found;
    QString ascii = AsciiTransliteration(QString::fromUcs4(&codePoint, 1));
    if (QChar::script(codePoint) == QChar::Script_Han)
        ascii = QLatin1Char(' ') + ascii + QLatin1Char(' ');
    known.insert(codePoint, ascii);
    return ascii;
}

QString asciiText(const QString &text)
{
    QString ascii;
    ascii.reserve(text.size() * 4);
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint < 0x80)
            ascii += QChar(codePoint);
        else
            ascii += asciiOf(codePoint);
    }
    return ascii;
}

} // namespace

QString ShopifyHandles::slug(const QString &text)
{
    const QString ascii = asciiText(text).toLower();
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
