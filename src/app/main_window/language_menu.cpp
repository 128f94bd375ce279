/*
 * Builds the interface language submenu and stores the choice. Each entry is a checkable action in
 * an exclusive group, ticked when its language is the one running. Triggering it calls
 * keepLanguage, which rereads the Interface section, writes the new language code and saves. The
 * running language never changes here, only the setting.
 */
#include "app/main_window/language_menu.h"

#include "app/app_context.h"
#include "app/widgets/dialog_widgets.h"
#include "i18n/translations.h"
#include "app/widgets/message_boxes.h"
#include "settings/settings.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace {

void keepLanguage(QWidget *window, Settings &settings, InterfaceLanguage language)
{
    // The section is reloaded first so the record holds the file's current values before the
    // language is changed and the section saved.
    settings.LoadSettings(SettingsSection::Interface);
    settings.record().Language = InterfaceLanguageCode(language);
    if (!settings.SaveSettings(SettingsSection::Interface)) {
        MessageBoxes::error(window, ProgramCaption(), SettingsSaveFailureText(settings.errorString()));
        return;
    }
    // Picking the language already running still saves, but shows no notice.
    if (language == CurrentInterfaceLanguage())
        return;
    const char *notice = QT_TRANSLATE_NOOP("LanguageMenu", "界面语言将在下次启动岚石通时更换。");
    MessageBoxes::inform(window, ProgramCaption(), TranslateInto(language, "LanguageMenu", notice));
}

} // namespace

QMenu *CreateLanguageMenu(QWidget *window, Settings &settings)
{
    auto *menu = new QMenu(QCoreApplication::translate("LanguageMenu", "语言(&L)"), window);
    menu->setObjectName(QStringLiteral("mnuLanguage"));
    auto *group = new QActionGroup(menu);
    // Each language is named in its own words, so a seller who cannot read the other finds it.
    const auto add = [&](const QString &name, InterfaceLanguage language, const char *objectName) {
        QAction *choice = menu->addAction(name);
        choice->setObjectName(QString::fromLatin1(objectName));
        choice->setCheckable(true);
        choice->setChecked(language == CurrentInterfaceLanguage());
        group->addAction(choice);
        QObject::connect(choice, &QAction::triggered, window,
                         [window, &settings, language] { keepLanguage(window, settings, language); });
    };
    add(QStringLiteral("中文"), InterfaceLanguage::Chinese, "actLanguageZh");
    add(QStringLiteral("English"), InterfaceLanguage::English, "actLanguageEn");
    return menu;
}
