#include "ascii_transliteration.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// Making a transliterator parses its rules, which takes milliseconds; a clone of a made one does
// not. One is made for the program, and each thread works with its own clone of it, as a
// transliterator is not safe to share between threads.
const icu::Transliterator *prototype()
{
    static const std::unique_ptr<icu::Transliterator> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> one(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(one) : nullptr;
    }();
    return made.get();
}

icu::Transliterator *threadTransliterator()
{
    thread_local std::unique_ptr<icu::Transliterator> transliterator(prototype() ? prototype()->clone() : nullptr);
    return transliterator.get();
}

} // namespace

QString AsciiTransliteration(const QString &text)
{
    icu::Transliterator *transliterator = threadTransliterator();
    if (!transliterator)
        return text;
    icu::UnicodeString unicode(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    transliterator->transliterate(unicode);
    return QString(reinterpret_cast<const QChar *>(unicode.getBuffer()), unicode.length());
}
