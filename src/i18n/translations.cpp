/*
 * Keeps the installed QTranslator objects alive in a function-local vector and the language in
 * effect in a function-local static. With these, InstallTranslations can remove the previous
 * catalogs before loading new ones, and CurrentInterfaceLanguage can report the last choice.
 * TranslateInto translates one text into a chosen language without touching the installed
 * catalogs.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// QCoreApplication::installTranslator does not take ownership, so the translators live here until
// removeInstalled takes them out.
std::vector<std::unique_ptr<QTranslator>> &installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

InterfaceLanguage &current()
{
    static InterfaceLanguage language = InterfaceLanguage::Chinese;
    return language;
}

void removeInstalled()
{
    for (const auto &translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();
}

bool install(const QString &fileName, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    // A translator that fails to load or install is destroyed on return and never recorded.
    if (!translator->load(fileName, folder) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    installed().push_back(std::move(translator));
    return true;
}

} // namespace

QString BuiltInTranslationsFolder()
{
    return QStringLiteral(":/i18n");
}

InterfaceLanguage InstallTranslations(InterfaceLanguage language, const QString &folder)
{
    removeInstalled();
    if (language == InterfaceLanguage::English) {
        // English is recorded only when its catalog installs; otherwise control falls through to
        // the Chinese setup.
        if (install(QStringLiteral("rowshift_en"), folder)) {
            current() = InterfaceLanguage::English;
            return current();
        }
        qWarning("rowshift: no English catalog in %s; the interface stays Chinese", qPrintable(folder));
    }
    // Qt's own texts are English at the source; Chinese needs its catalog. A missing one leaves them English.
    install(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    current() = InterfaceLanguage::Chinese;
    return current();
}

InterfaceLanguage CurrentInterfaceLanguage()
{
    return current();
}

QString TranslateInto(InterfaceLanguage language, const char *context, const char *source)
{
    // A new translator is loaded from the built-in folder on every call, whatever folder
    // InstallTranslations used; an empty translation falls back to the UTF-8 source text.
    QTranslator english;
    if (language == InterfaceLanguage::English && english.load(QStringLiteral("rowshift_en"), BuiltInTranslationsFolder())) {
        const QString text = english.translate(context, source);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}
