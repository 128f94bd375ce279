#pragma once

#include "i18n/interface_language.h"

#include <QString>

// The folder of the English catalog built into the programs.
QString BuiltInTranslationsFolder();

// Installs the catalogs of `language` into the running application, replacing those installed
// before: for English the program's own catalog (rowshift_en.qm from `folder`); for Chinese Qt's
// catalog of its own texts (standard buttons, file dialogs), so that they say 确定 and 取消. When the
// English catalog cannot be loaded the interface stays Chinese. Returns the language in effect.
InterfaceLanguage InstallTranslations(InterfaceLanguage language, const QString &folder = BuiltInTranslationsFolder());

// `source` of `context` in `language`, whatever language is installed (the source itself for Chinese
// or when the English catalog cannot be loaded).
QString TranslateInto(InterfaceLanguage language, const char *context, const char *source);

// The language installed last (Chinese before any install).
InterfaceLanguage CurrentInterfaceLanguage();
