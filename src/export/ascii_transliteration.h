#pragma once

#include <QString>

// Text in plain ASCII through ICU's "Han-Latin; Latin-ASCII" transliterator: Chinese becomes
// pinyin syllables (separated by spaces), accented letters lose their accents. The only place
// that knows ICU. Safe to call from any thread.
QString AsciiTransliteration(const QString &text);
