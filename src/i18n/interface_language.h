#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Home;

// The language of the programs' own texts. Chinese is the source language of every text.
enum class InterfaceLanguage { Chinese, English };

// "zh" (also "zh_CN", "cn") or "en" (also "en_US", "english"), without regard to case; nothing else.
std::optional<InterfaceLanguage> ParseInterfaceLanguage(const QString &code);
// The code kept in settings.ini and given to --lang: "zh" or "en".
QString InterfaceLanguageCode(InterfaceLanguage language);

// The value given with "--lang CODE" or "--lang=CODE", or a null string.
QString LanguageOption(const QStringList &arguments);

// The language the programs start in: --lang, else the environment variable ROWSHIFT_LANG, else
// the key kept in the home's settings.ini, else Chinese. The system locale never decides it:
// many sellers run an English-locale system and expect the Chinese interface.
InterfaceLanguage ChooseInterfaceLanguage(const QStringList &arguments, const Home &home);
