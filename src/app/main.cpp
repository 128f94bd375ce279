#include "base/home.h"
#include "i18n/translations.h"
#include "app/program_entry.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rowshift"));
    // The home is resolved once here and passed down: --home DIR wins over the default places.
    const Home home = Home::resolve(HomeOption(QApplication::arguments()));
    // Before any window exists: every text is translated when it is made.
    InstallTranslations(ChooseInterfaceLanguage(QApplication::arguments(), home));
    return RunProgram(home, CatalogOption(QApplication::arguments()));
}
