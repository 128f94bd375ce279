/*
 * Checks the English interface in the running window: each test installs a language, starts a Desk
 * and reads texts from the main window, its menus and the export dialog. The language menu test
 * also follows the choice into the settings under the desk's home, and records the message boxes
 * it shows. cleanup puts Chinese back after every test, so no test inherits the previous one's
 * translators.
 */
#include "app/export/export_dialog.h"
#include "dialogs/dialog_fixture.h"
#include "i18n/translations.h"
#include "settings/settings.h"

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns the menu bar's top-level action texts in bar order, & mnemonics included, so one
// comparison checks both the words and their order.
QStringList menuTitles(const MainWindow &frm)
{
    QStringList titles;
    for (const QAction *title : frm.menuBar()->actions())
        titles << title->text();
    return titles;
}

// Reads the kept language through a fresh Settings on the home's settings folder; if the section
// fails to load, the result is an empty string, which no expected code equals.
QString keptLanguage(const Home &home)
{
    Settings settings(home.settingsDir());
    return settings.LoadSettings(SettingsSection::Interface) ? settings.record().Language : QString();
}

} // namespace

class TestEnglishWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so none of them starts with ROWSHIFT_LANG set in the
    // environment.
    void initTestCase() { qunsetenv("ROWSHIFT_LANG"); }
    void cleanup() { InstallTranslations(InterfaceLanguage::Chinese); }

    void windowAndDialogsSpeakEnglish();
    void languageMenuKeepsTheChoice();
    void qtButtonsSpeakChinese();
};

void TestEnglishWindow::windowAndDialogsSpeakEnglish()
{
    // Arguments are in argv order, program name first. ChooseInterfaceLanguage must pick English
    // from --lang en, and InstallTranslations must report English as installed, not a fallback.
    const QStringList arguments{QStringLiteral("rowshift"), QStringLiteral("--lang"), QStringLiteral("en")};
    QCOMPARE(InstallTranslations(ChooseInterfaceLanguage(arguments, Home())), InterfaceLanguage::English);
    Desk desk;
    QVERIFY(desk.start());
    // the caption names the open catalog after the program
    QVERIFY2(desk.frm->windowTitle().startsWith(QStringLiteral("Rowshift V2.01 - ")), qPrintable(desk.frm->windowTitle()));
    QCOMPARE(menuTitles(*desk.frm), (QStringList{QStringLiteral("&System"), QStringLiteral("&Operations"),
                                                 QStringLiteral("&Edit"), QStringLiteral("&View"),
                                                 QStringLiteral("&Tools"), QStringLiteral("&Help")}));
    QCOMPARE(desk.frm->command(QStringLiteral("ActCatDel"))->toolTip(), QStringLiteral("Delete category"));

    MessageBoxes::Script boxes;
    QString title;
    QString exportButton;
    // The handler records the dialog's texts and rejects the dialog. title and exportButton are
    // compared only after trigger returns, so the handler must have run during the trigger.
    onDialog<ExportDialog>(boxes, [&](ExportDialog &dialog) {
        title = dialog.windowTitle();
        exportButton = dialog.findChild<QPushButton *>(QStringLiteral("cxButton1"))->text();
        dialog.reject();
    });
    desk.trigger("actExportDat");
    QCOMPARE(title, QStringLiteral("Export options"));
    QCOMPARE(exportButton, QStringLiteral("&Export"));
}

void TestEnglishWindow::languageMenuKeepsTheChoice()
{
    InstallTranslations(InterfaceLanguage::English);
    Desk desk;
    QVERIFY(desk.start());
    auto *menu = desk.frm->findChild<QMenu *>(QStringLiteral("mnuLanguage"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Language"));
    // The language menu must sit under the System command's menu: its menuAction is among that
    // menu's actions.
    QVERIFY(desk.frm->command(QStringLiteral("actSys"))->menu()->actions().contains(menu->menuAction()));
    auto *chinese = menu->findChild<QAction *>(QStringLiteral("actLanguageZh"));
    auto *english = menu->findChild<QAction *>(QStringLiteral("actLanguageEn"));
    QVERIFY(chinese && english);
    QVERIFY(english->isChecked() && !chinese->isChecked());

    MessageBoxes::Script boxes;
    chinese->trigger();
    QCOMPARE(keptLanguage(desk.store.home()), QStringLiteral("zh"));
    QCOMPARE(ChooseInterfaceLanguage({}, desk.store.home()), InterfaceLanguage::Chinese);
    // Told in the language chosen: the seller may not read the one on screen.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("界面语言将在下次启动岚石通时更换。")});

    english->trigger(); // the language on screen: kept, nothing to restart for
    QCOMPARE(keptLanguage(desk.store.home()), QStringLiteral("en"));
    QCOMPARE(ChooseInterfaceLanguage({}, desk.store.home()), InterfaceLanguage::English);
    // shown() counts every box since boxes was made, so only the Chinese choice's notice.
    QCOMPARE(boxes.shown().size(), 1);
}

void TestEnglishWindow::qtButtonsSpeakChinese()
{
    // Installing Chinese also installs Qt's own catalog, so a plain QMessageBox's standard buttons
    // get Chinese texts.
    InstallTranslations(InterfaceLanguage::Chinese);
    QMessageBox box(QMessageBox::Question, QStringLiteral("岚石通"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}

QTEST_MAIN(TestEnglishWindow)
#include "tst_english_window.moc"
