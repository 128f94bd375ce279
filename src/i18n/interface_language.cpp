/*
 * Decides the interface language from, in turn, the --lang option, the ROWSHIFT_LANG environment
 * variable and the Interface section of the home's settings, and falls back to Chinese. Every
 * source passes through ParseInterfaceLanguage, so an empty or unknown value moves on to the next
 * source instead of failing.
 */
#include "interface_language.h"

#include "base/home.h"
#include "settings/settings.h"

namespace {

const QString kEnvironmentVariable = QStringLiteral("ROWSHIFT_LANG");

} // namespace

std::optional<InterfaceLanguage> ParseInterfaceLanguage(const QString &code)
{
    // Trimming, lowering and turning hyphens into underscores makes " ZH-cn " match "zh_cn".
    const QString name = code.trimmed().toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
    if (name == QLatin1String("zh") || name == QLatin1String("zh_cn") || name == QLatin1String("cn"))
        return InterfaceLanguage::Chinese;
    if (name == QLatin1String("en") || name == QLatin1String("en_us") || name == QLatin1String("english"))
        return InterfaceLanguage::English;
    return std::nullopt;
}

QString InterfaceLanguageCode(InterfaceLanguage language)
{
    return language == InterfaceLanguage::English ? QStringLiteral("en") : QStringLiteral("zh");
}

QString LanguageOption(const QStringList &arguments)
{
    const QString option = QStringLiteral("--lang");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // The first --lang wins; a bare --lang as the last argument yields an empty string, which
        // parses as no language.
        if (arg == option)
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (arg.startsWith(option + QLatin1Char('=')))
            return arg.mid(option.size() + 1);
    }
    return QString();
}

InterfaceLanguage ChooseInterfaceLanguage(const QStringList &arguments, const Home &home)
{
    if (const auto chosen = ParseInterfaceLanguage(LanguageOption(arguments)))
        return *chosen;
    // An unset variable gives an empty string and falls through to the settings.
    if (const auto chosen = ParseInterfaceLanguage(qEnvironmentVariable(qPrintable(kEnvironmentVariable))))
        return *chosen;
    // Settings are read only from a valid home; a failed load or an unparsable key ends in
    // Chinese.
    if (home.isValid()) {
        Settings settings(home.settingsDir());
        if (settings.LoadSettings(SettingsSection::Interface)) {
            if (const auto chosen = ParseInterfaceLanguage(settings.record().Language))
                return *chosen;
        }
    }
    return InterfaceLanguage::Chinese;
}
