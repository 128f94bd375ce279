// Makes the screenshots of docs/screenshots: the example files imported into a fresh home, the
// main window in the chosen language, its search, its variants pane and the check window.
// Usage: take_screenshots OUTPUT_FOLDER zh|en EXAMPLES_FOLDER  (see scripts/make-screenshots)

#include "app/checks/check_table.h"
#include "app/grid/item_grid_level.h"
#include "app/main_window/main_window.h"
#include "app/search/search_bar.h"
#include "base/home.h"
#include "i18n/translations.h"
#include "import/single_import.h"
#include "store/catalog_connection.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

namespace {

// Lets the window lay itself out and paint before it is grabbed.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

bool save(QWidget &widget, const QString &folder, const QString &name, const QString &language)
{
    settle();
    const QString path = QDir(folder).filePath(name + QLatin1Char('-') + language + QStringLiteral(".png"));
    const bool saved = widget.grab().save(path);
    QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << Qt::endl;
    return saved;
}

// Imports one example file with its pictures; the category's id, 0 on failure.
qint64 importExample(CatalogConnection &dm, const Home &home, const QString &examples, const QString &file, int formatCode)
{
    SingleImportOptions options;
    options.filePath = QDir(examples).filePath(file);
    options.formatCode = formatCode;
    options.importPictures = true;
    options.pictureDir = options.filePath.chopped(4);
    qint64 target = 0;
    const Outcome<> imported = ImportOneFile(dm, home, options, nullptr, target);
    if (!imported.isDone())
        QTextStream(stderr) << file << ": " << imported.error() << Qt::endl;
    return imported.isDone() ? target : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[2] != QLatin1String("zh") && args[2] != QLatin1String("en"))) {
        QTextStream(stderr) << "usage: take_screenshots OUTPUT_FOLDER zh|en EXAMPLES_FOLDER" << Qt::endl;
        return 2;
    }
    const QString folder = args[1];
    const QString language = args[2];
    const QString examples = args[3];
    InstallTranslations(language == QLatin1String("en") ? InterfaceLanguage::English : InterfaceLanguage::Chinese);

    QTemporaryDir root;
    const Home home(root.path());
    qint64 dress = 0, shoes = 0;
    {
        CatalogConnection dm;
        QString error;
        if (!home.ensureRoot(&error) || !BringUpSource(dm, home.databasePath(), error)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        dress = importExample(dm, home, examples, QStringLiteral("taobao4/女装.csv"), 1);
        shoes = importExample(dm, home, examples, QStringLiteral("taobao5/男鞋.csv"), 1);
        importExample(dm, home, examples, QStringLiteral("paipai/数码.csv"), 3);
        if (dress == 0 || shoes == 0)
            return 1;
    }

    CatalogConnection dm;
    MainWindow window(dm, home);
    if (!window.Initialize())
        return 1;
    window.show();
    bool ok = true;

    // The main window on the first category.
    window.SelectCategory(dress);
    ok = save(window, folder, QStringLiteral("main-window"), language) && ok;

    // The variants pane: an item of 男鞋 with its SKUs, in the Taobao view.
    window.SelectCategory(shoes);
    window.command(QStringLiteral("actBrowseTB"))->trigger();
    if (ItemGridLevel *level = window.ActiveLevel())
        level->setCurrentRow(0);
    ok = save(window, folder, QStringLiteral("variants"), language) && ok;

    // The search over the whole catalog.
    window.command(QStringLiteral("actBrowseBase"))->trigger();
    if (auto *bar = window.findChild<SearchBar *>()) {
        bar->findChild<QComboBox *>(QStringLiteral("SearchScope"))->setCurrentIndex(1);
        bar->textBox()->setText(QStringLiteral("QZ"));
        bar->search();
    }
    ok = save(window, folder, QStringLiteral("search"), language) && ok;
    if (auto *bar = window.findChild<SearchBar *>())
        bar->clear();

    // The check window on 男鞋 for Taobao 5.x.
    CheckProblemsWindow problems(&window, dm, home, shoes, CheckTarget::Taobao5);
    problems.resize(900, 320);
    problems.show();
    problems.Recheck();
    ok = save(problems, folder, QStringLiteral("check-table"), language) && ok;
    return ok ? 0 : 1;
}
