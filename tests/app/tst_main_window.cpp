/*
 * Drives the main window end to end with Qt Test and checks both the widgets and the rows left in
 * Category, BaseData, BabyData and PPData. Each slot builds its own store, either an empty
 * TempHome or a filled StoreFixture, and most bring the program up through the Window helper:
 * ProgramStart::bringUp first, then a MainWindow over the context it returns. Commands are reached
 * by object name and triggered directly. A MessageBoxes::Script created before a command records
 * its message boxes and dialogs, answers them or runs a handler, so no modal call blocks the run.
 * Data-driven slots pair a _data function that adds columns and rows with a body that fetches
 * them.
 */
#include "app/category/category_dialog.h"
#include "app/progress/progress_dialog.h"
#include "app/category/category_tree_model.h"
#include "app/main_window/command_icons.h"
#include "app/item_panes/description_browser.h"
#include "app/main_window/dialog_entry.h"
#include "app/item_panes/picture_strip.h"
#include "app/item_panes/picture_strip_model.h"
#include "app/widgets/group_by_box.h"
#include "app/main_window/help_links.h"
#include "app/grid/item_grid_level.h"
#include "app/grid/item_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/widgets/message_boxes.h"
#include "app/program_entry.h"
#include "app/startup/program_start.h"
#include "app/database/startup_failure_dialog.h"
#include "app_fixture.h"
#include "base/ansi_text.h"
#include "store/category_store.h"
#include "store/item_edit_store.h"
#include "testing/test_store.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSqlQuery>
#include <QSplitter>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <QApplication>

namespace {

// A main window over a store, built as the program builds it: start-up opens the store and reads
// the settings, then the window is made over what it brought up.
class Window
{
public:
    // Only passes the home and the optional settings to ProgramStart. bringUp is called from
    // open(), not here, so a test can damage files or install a Script between building the Window
    // and opening it.
    explicit Window(const Home &home, std::unique_ptr<Settings> settings = nullptr)
        : startup(home, std::move(settings))
    {
    }
    // Declared before frm, so it is constructed first and destroyed after the window.
    // minimiseRestoreAndClose still reads startup.catalog() after the window has closed.
    ProgramStart startup;
    // Stays null until open() succeeds; storeFailuresEndStartup and unreadableListFileEndsStartup
    // test it with bool(w.frm) to prove that no window was made.
    std::unique_ptr<MainWindow> frm;

    // False when start-up ends the program; then there is no window.
    bool open()
    {
        // An empty optional means start-up ended the program, as when the failure dialog's btnQuit
        // is clicked or a settings list cannot be read; a context means the store is open.
        const std::optional<AppContext> context = startup.bringUp();
        if (!context)
            return false;
        // The window is made over the context start-up brought up, so its title and status bar
        // name the catalog that start-up opened.
        frm = std::make_unique<MainWindow>(*context);
        return true;
    }
    bool start()
    {
        // start() fails for either reason, start-up ending the program or the window never being
        // exposed, so QVERIFY(w.start()) covers both.
        if (!open())
            return false;
        frm->show();
        // Waits until the window system has exposed the window, so later focus, key clicks and
        // geometry checks work on a window that is really on screen.
        return QTest::qWaitForWindowExposed(frm.get());
    }
    // Looks up any QAction under the window by object name and gives null when none has that name.
    QAction *action(const char *name) const { return frm->findChild<QAction *>(QString::fromLatin1(name)); }
    void trigger(const char *name) const
    {
        QAction *a = action(name);
        // QVERIFY2 returns from trigger() only; the test is marked failed but the caller goes on,
        // and the name in the message shows which command was missing.
        QVERIFY2(a, name);
        a->trigger();
    }
    // The category tree is found by its object name tvwCat, not through the model.
    QTreeView *tree() const { return frm->findChild<QTreeView *>(QStringLiteral("tvwCat")); }
    CategoryTreeModel *categories() const { return frm->categoryModel(); }
    // rowCount with no parent counts only the top-level categories.
    int topLevelCount() const { return categories()->rowCount(); }
    // The tree row at a path of row numbers from the top level.
    QModelIndex node(std::initializer_list<int> path) const
    {
        // Starts from the invalid index, which is the model's root, and takes each row under the
        // previous step: node({0, 1}) is the second child of the first top-level row.
        QModelIndex at;
        for (int row : path)
            at = categories()->index(row, 0, at);
        return at;
    }
    // Each grid level is a named child of the window, for example cxgrdlvl_Base or cxgrdlvl_Baby,
    // and it exists whether or not it is the page on show.
    ItemGridLevel *level(const char *name) const { return frm->findChild<ItemGridLevel *>(QString::fromLatin1(name)); }
    // The level that is the current page of the grid stack; the browse commands switch it, and
    // selecting a category can as well.
    ItemGridLevel *active() const { return frm->ActiveLevel(); }
    // SelectCategory reports whether the selection took, and the test fails at once if it did not.
    void selectCategory(qint64 cID) { QVERIFY(frm->SelectCategory(cID)); }
    // Selects rows of the active view, as a user does with the pointer.
    void selectRows(const QList<int> &rows) const
    {
        QTableView *view = active()->view();
        // Cleared first so that the selection is exactly the given rows; Select adds to what is
        // there, and Rows widens each cell to its whole row.
        view->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList shownNames() const
    {
        QStringList names;
        const ItemGridLevel *l = active();
        // The name column's position comes from the level's own definition, because each level
        // lays out its columns differently. With grouping on, group rows are read as well.
        const int column = l->def().indexOf(l->def().nameColumn);
        for (int r = 0; r < l->model()->rowCount(); ++r)
            names << l->model()->index(r, column).data().toString();
        return names;
    }
};

// Turns a menu into a string list in which each separator is "-", so a whole menu layout can be
// compared with one QCOMPARE.
QStringList entries(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// A settings folder whose list file AddressList.txt exists but cannot be read.
class UnreadableListSettings : public Settings
{
public:
    using Settings::Settings;

protected:
    // Refuses to open only a file whose name ends in AddressList.txt and hands every other file to
    // the base class, so exactly one list read fails while the file exists on disk.
    bool openForReading(QFile &file) override
    {
        if (file.fileName().endsWith(QStringLiteral("AddressList.txt")))
            return false;
        return Settings::openForReading(file);
    }
};

} // namespace

// Qt Test runs these private slots in the order they are declared here; a slot whose name ends in
// _data supplies the rows for the slot of the same name.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void cancelledCommandsChangeNothing_data();
    void cancelledCommandsChangeNothing();
    void startsOnAnEmptyHome();
    void storeFailuresEndStartup_data();
    void storeFailuresEndStartup();
    void unreadableListFileEndsStartup();
    void creationFailuresOfferHelp();
    void startupDialogTakesAPassword();
    void statusBarNamesTheOpenCatalog();
    void unreadableTreeLeavesWindowOpen();
    void frameHoldsMenusBarsAndPanes();
    void barCommandsShowIconAndText();
    void emptyCatalogShowsWhereToStart();
    void sharedKeysGoToTheActingCommand_data();
    void sharedKeysGoToTheActingCommand();
    void menuMnemonicWinsOverCommandKey();
    void quitKeyIsTheDesktopsOwn();
    void showsTreeAndFirstRootCategory();
    void tickCommandsReachEveryForm();
    void failedLinkChangesNoForm();
    void mouseTickBelongsToTheItem_data();
    void mouseTickBelongsToTheItem();
    void highlightedItemFollowsTheView();
    void largeSelectionReachesEveryForm();
    void deleteRemovesEveryForm();
    void commandsActOnTheShownTable();
    void browseConvertsOnce();
    void paneAndPicturesFollowTheGridOnScreen();
    void layoutSurvivesARestart();
    void selectingInANativeViewConverts();
    void addCategories();
    void renameAndCopyCategories();
    void deleteAndClearCategories();
    void droppedHeaderGroupsTheActiveView();
    void helpOpensTheLocalManual();
    void helpWithoutBrowserSaysSo();
    void minimiseRestoreAndClose();
};

void TestMainWindow::startsOnAnEmptyHome()
{
    // A fresh folder with no database, so start-up has to create the catalog and all its tables
    // itself.
    TempHome home;
    // The Script exists before start-up, so any box that start-up or the window raises is
    // recorded; the test expects none.
    MessageBoxes::Script script;
    Window w(home.home());
    QVERIFY(w.start());
    QVERIFY(script.shown().isEmpty());
    QVERIFY(QFile::exists(home.home().databasePath()));
    // FindTables gives one bool for each table in ExpectedTables; nine true values mean every
    // table was created. QVERIFY_DONE first checks that the lookup itself succeeded.
    const Outcome<QVector<bool>> present = FindTables(w.startup.catalog(), ExpectedTables());
    QVERIFY_DONE(present);
    QCOMPARE(present.value(), QVector<bool>(9, true));
    QCOMPARE(w.topLevelCount(), 0);
    QVERIFY(!w.level("cxgrdlvl_Base")->model()->isOpen()); // no item query is opened
    // The title is the fixed caption followed by the database path in the platform's own
    // separators.
    QCOMPARE(w.frm->windowTitle(), QStringLiteral("岚石通 V2.01 - ") + QDir::toNativeSeparators(home.home().databasePath()));
    QCOMPARE(w.frm->size(), QSize(1000, 700));
    QVERIFY(w.frm->findChild<QLabel *>(QStringLiteral("StatusPanel2"))->text().startsWith(QStringLiteral("登陆时间：")));
    // the commands that need a category do nothing without one
    w.trigger("ActCatEdit");
    w.trigger("actBrowseTB");
    w.trigger("actCanAllCheck");
    // No dialog opened that the Script had no handler for, so none of the three commands got as
    // far as a dialog without a category.
    QCOMPARE(script.unhandledDialogs(), 0);
    // actBrowseTB did not switch the page either: with no category the base level stays active.
    QCOMPARE(w.active(), w.level("cxgrdlvl_Base"));
}

void TestMainWindow::storeFailuresEndStartup_data()
{
    // damage is a key the test body switches on, title is the prefix expected in the dialog's
    // reason, and retry says whether the handler repairs the damage and clicks btnRetry or clicks
    // btnQuit.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("retry");
    // 4096 bytes of 'x' at the database path are not a database, so opening it fails.
    QTest::newRow("damaged database") << "junk" << QStringLiteral("打开数据库失败，错误信息：") << true;
    // A folder at the database path cannot be removed by repair(), so this row quits instead of
    // retrying.
    QTest::newRow("database is a folder") << "folder" << QStringLiteral("打开数据库失败，错误信息：") << false;
    // A home under a regular file cannot be made, so creating the database fails rather than
    // opening it.
    QTest::newRow("home under a file") << "home under file" << QStringLiteral("创建数据库失败，错误信息：") << true;
}

// The start-up question gives the reason and the choices 重试 / 退出 (Data.db itself failed, so it
// is not offered); a retry after the cause is gone starts the program.
void TestMainWindow::storeFailuresEndStartup()
{
    QFETCH(QString, damage);
    QFETCH(QString, title);
    QFETCH(bool, retry);
    TempHome temp;
    // A copy, so the third case can point it at a folder inside a plain file.
    Home home = temp.home();
    if (damage == QLatin1String("junk"))
        QVERIFY(TestFiles::write(home.databasePath(), QByteArray(4096, 'x')));
    else if (damage == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(home.databasePath()));
    else {
        QVERIFY(TestFiles::write(temp.path(QStringLiteral("file")), "x"));
        // temp/file is a regular file, so temp/file/home can never be created while it exists.
        home = Home(temp.path(QStringLiteral("file/home")));
    }
    // Called from inside the dialog handler, before btnRetry is clicked, so the retry finds a
    // usable path. The junk file goes and a new database is made, or the blocking file goes and
    // the home can be made.
    const auto repair = [&] {
        if (damage == QLatin1String("junk"))
            QVERIFY(QFile::remove(home.databasePath()));
        else
            QVERIFY(QFile::remove(temp.path(QStringLiteral("file"))));
    };
    MessageBoxes::Script script;
    QString reason;
    // Runs when start-up shows its failure dialog. It checks that no MainWindow exists yet, keeps
    // the reason text, then clicks the chosen button, which ends the dialog.
    script.onDialog([&](QDialog &dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("StartupFailureDlg"));
        for (QWidget *shown : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<MainWindow *>(shown)); // the question comes before any window
        reason = dialog.findChild<QLabel *>(QStringLiteral("lblReason"))->text();
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btnOpenDataDb")));
        QVERIFY(!dialog.findChild<QLineEdit *>(QStringLiteral("edtPassword")));
        if (retry)
            repair();
        dialog.findChild<QPushButton *>(retry ? QStringLiteral("btnRetry") : QStringLiteral("btnQuit"))->click();
    });
    Window w(home);
    // With retry the second attempt succeeds and open() returns true; after btnQuit bringUp
    // returns no context and no window is made.
    QCOMPARE(w.open(), retry);
    QCOMPARE(bool(w.frm), retry);
    if (retry) // the window shows the catalog start-up opened
        QVERIFY(w.frm->windowTitle().endsWith(QDir::toNativeSeparators(home.databasePath())));
    QVERIFY2(reason.contains(title), qPrintable(reason));
    QVERIFY(!reason.contains(QStringLiteral("选择“是”")));
    // The failure is shown only by the dialog, never by a plain message box, and the one handler
    // queued above was used.
    QVERIFY(script.shown().isEmpty());
    QCOMPARE(script.pendingDialogs(), 0);
}

void TestMainWindow::startupDialogTakesAPassword()
{
    // a server that asked for a password: the field, the keyring's offer, and Data.db as a way out
    TStartupFailureDlg::Failure failure;
    // ServerAskedForPassword decides from this reason text alone whether the dialog gets a
    // password field.
    failure.reason = QStringLiteral("FATAL:  password authentication failed for user \"shop\"");
    failure.dataDbPath = QStringLiteral("/home/seller/.local/share/rowshift/Data.db");
    failure.askPassword = ServerAskedForPassword(failure.reason);
    failure.offerRemember = true;
    QVERIFY(failure.askPassword);
    TStartupFailureDlg dialog(failure);
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("edtPassword"));
    QVERIFY(password);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // The password has a semicolon in it; password() returns the typed text as it was typed.
    QTest::keyClicks(password, QStringLiteral("s3cret;x"));
    dialog.findChild<QCheckBox *>(QStringLiteral("chkRemember"))->setChecked(true);
    dialog.findChild<QPushButton *>(QStringLiteral("btnRetry"))->click();
    // btnRetry accepts the dialog, and choice() tells Retry apart from the other ways out.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.choice(), StartupChoice::Retry);
    QCOMPARE(dialog.password(), QStringLiteral("s3cret;x"));
    QVERIFY(dialog.rememberPassword());

    // A second dialog from the same failure, in which chkRemember is never ticked; btnOpenDataDb
    // is chosen, and rememberPassword() stays false.
    TStartupFailureDlg local(failure);
    local.findChild<QPushButton *>(QStringLiteral("btnOpenDataDb"))->click();
    QCOMPARE(local.choice(), StartupChoice::OpenDataDb);
    QVERIFY(!local.rememberPassword());

    // other refusals get no password field
    QVERIFY(ServerAskedForPassword(QStringLiteral("fe_sendauth: no password supplied")));
    QVERIFY(!ServerAskedForPassword(QStringLiteral("could not connect to server: Connection refused")));
    // askPassword and offerRemember are both false here, so the dialog is built without a password
    // field.
    TStartupFailureDlg down({QStringLiteral("could not connect"), failure.dataDbPath, false, false});
    QVERIFY(!down.findChild<QLineEdit *>(QStringLiteral("edtPassword")));
    down.findChild<QPushButton *>(QStringLiteral("btnQuit"))->click();
    QCOMPARE(down.choice(), StartupChoice::Quit);
    // btnQuit rejects the dialog, while btnRetry accepted it above.
    QCOMPARE(down.result(), int(QDialog::Rejected));
}

void TestMainWindow::statusBarNamesTheOpenCatalog()
{
    StoreFixture store;
    Window w(store.home());
    QVERIFY(w.start());
    // The expected path is the fixture home's database path in native separators, which is how the
    // status panel and the title show it.
    const QString path = QDir::toNativeSeparators(Home(store.home()).databasePath());
    const QString shown = w.frm->findChild<QLabel *>(QStringLiteral("StatusPanel1"))->text();
    QVERIFY2(shown.contains(path), qPrintable(shown));
    // The title begins with MainWindow::Caption() and then names the path, as startsOnAnEmptyHome
    // checks in full.
    QVERIFY(w.frm->windowTitle().startsWith(MainWindow::Caption()));
    QVERIFY(w.frm->windowTitle().contains(path));
}

void TestMainWindow::unreadableListFileEndsStartup()
{
    TempHome home;
    // The file really exists with one CRLF-ended line, so only UnreadableListSettings stands
    // between start-up and its contents.
    QVERIFY(TestFiles::write(home.home().settingsDir() + QStringLiteral("/AddressList.txt"), "北京\r\n"));
    MessageBoxes::Script script;
    // Start-up gets the refusing settings object in place of its own, so reading AddressList.txt
    // fails during bringUp.
    Window w(home.home(), std::make_unique<UnreadableListSettings>(home.home().settingsDir()));
    QVERIFY(!w.open());
    QVERIFY(!w.frm);
    // Exactly one critical box: the init failure sentence with CRLF, then the file's name, then
    // ContactBlock() at the end.
    QCOMPARE(script.shown().size(), 1);
    QCOMPARE(script.shown().first().icon, QMessageBox::Critical);
    QVERIFY(script.shown().first().text.startsWith(
        QStringLiteral("初始化参数失败，请重新打开软件，如果仍然出现该问题，请联系我们协助解决！\r\n")));
    QVERIFY2(script.shown().first().text.contains(QStringLiteral("AddressList.txt")), qPrintable(script.texts().join(u'|')));
    QVERIFY(script.shown().first().text.endsWith(ContactBlock()));

    // the same folder read normally starts
    MessageBoxes::Script quiet;
    // The same home with the default settings; the list comes back as one entry, without the CRLF.
    Window readable(home.home());
    QVERIFY(readable.open());
    QCOMPARE(readable.frm->context().settings.list(QStringLiteral("AddressList.txt")), QStringList{QStringLiteral("北京")});
}

void TestMainWindow::creationFailuresOfferHelp()
{
    // PageRecorder collects every page the code asks to open; it stays empty because no help page
    // is opened here.
    PageRecorder pages;
    MessageBoxes::Script script;
    // The bool picks the form. True gives a critical box naming the database driver plus
    // ContactBlock(); false gives an information box built by NoticeErrorText.
    ReportCreationFailure({QStringLiteral("Error creating object"), true});
    ReportCreationFailure({QStringLiteral("out of memory"), false});
    QCOMPARE(script.shown().size(), 2);
    QCOMPARE(script.shown()[0].caption, QStringLiteral("岚石通"));
    QCOMPARE(script.shown()[0].icon, QMessageBox::Critical);
    QCOMPARE(script.shown()[0].text,
             QStringLiteral("创建主程序窗口失败，软件运行所需的数据库驱动安装错误，错误信息：\r\nError creating object")
                 + ContactBlock());
    QCOMPARE(script.shown()[1].icon, QMessageBox::Information);
    QCOMPARE(script.shown()[1].text,
             NoticeErrorText(QStringLiteral("创建主程序窗口失败，错误信息："), QStringLiteral("out of memory")));
    // Both failures come from ReportCreationFailure alone, with no window made.
    QVERIFY(pages.pages.isEmpty()); // the help is the local manual, pointed to in the text
}

void TestMainWindow::unreadableTreeLeavesWindowOpen()
{
    StoreFixture store;
    // Category is rebuilt without isVisible, so the tree's query fails while every other part of
    // start-up succeeds.
    store.dm.exec(QStringLiteral("drop table Category"));
    store.dm.exec(QStringLiteral("create table Category(cID integer primary key, cName text)")); // no isVisible
    MessageBoxes::Script script;
    Window w(store.home());
    QVERIFY(w.start());
    // The failure is shown as one information box, the tree stays empty and the window remains on
    // screen.
    QCOMPARE(script.shown().size(), 1);
    QCOMPARE(script.shown().first().icon, QMessageBox::Information);
    QVERIFY(script.shown().first().text.startsWith(QStringLiteral("打开界面数据失败，原因：")));
    QCOMPARE(w.topLevelCount(), 0);
    QVERIFY(w.frm->isVisible());
}

void TestMainWindow::frameHoldsMenusBarsAndPanes()
{
    StoreFixture store;
    Window w(store.home());
    QVERIFY(w.start());
    QStringList titles;
    // Only the visible menu-bar titles are compared; a hidden title would not appear in the list.
    for (QAction *title : w.frm->menuBar()->actions())
        if (title->isVisible())
            titles << title->text();
    QCOMPARE(titles, (QStringList{QStringLiteral("系统(&S)"), QStringLiteral("操作(&O)"), QStringLiteral("编辑(&E)"),
                                  QStringLiteral("视图(&V)"), QStringLiteral("工具(&T)"), QStringLiteral("帮助(&H)")}));
    QCOMPARE(entries(w.action("actRedact")->menu()->actions()),
             (QStringList{QStringLiteral("编辑商品(&E)…"), QStringLiteral("-"), QStringLiteral("全选(&A)"), QStringLiteral("-"), QStringLiteral("勾选(&O)"),
                          QStringLiteral("取消勾选(&U)"), QStringLiteral("反向勾选(&U)"), QStringLiteral("取消所有勾选(&I)"),
                          QStringLiteral("-"), QStringLiteral("批量编辑(&P)…")}));
    QCOMPARE(entries(w.action("actMenuHelp")->menu()->actions()),
             (QStringList{QStringLiteral("使用帮助(&H)"), QStringLiteral("-"), QStringLiteral("关于(&A)...")}));
    // The three YA import and browse commands are present but disabled.
    QVERIFY(!w.action("actImportYA")->isEnabled());
    QVERIFY(!w.action("actBrowseYA")->isEnabled());
    QVERIFY(!w.frm->findChild<QAction *>(QStringLiteral("btnImportYA"))->isEnabled());
    // Compared by pointer: the tools menu holds exactly these two actions, in this order.
    QCOMPARE(w.action("actTool")->menu()->actions(),
             (QList<QAction *>{w.action("ActOption"), w.frm->findChild<QAction *>(QStringLiteral("actCheckItems"))}));

    // A bar can carry a QLabel as well as buttons; for those entries the label's text is listed,
    // and for buttons the action's text.
    const auto barTexts = [&](const char *name) {
        QStringList texts;
        for (QAction *a : w.frm->findChild<QToolBar *>(QString::fromLatin1(name))->actions()) {
            QWidget *widget = w.frm->findChild<QToolBar *>(QString::fromLatin1(name))->widgetForAction(a);
            const auto *label = qobject_cast<QLabel *>(widget);
            texts << (label ? label->text() : a->text());
        }
        return texts;
    };
    QCOMPARE(barTexts("Standard"), (QStringList{QStringLiteral("导入文件"), QStringLiteral("淘宝助理"),
                                                QStringLiteral("拍拍助理"), QStringLiteral("有啊助理")}));
    QCOMPARE(barTexts("Other"),
             (QStringList{QStringLiteral("&D导出数据"), QStringLiteral("&R刷新数据"), QStringLiteral("&D删除")}));
    QCOMPARE(barTexts("Browse"), (QStringList{QStringLiteral("浏览数据"), QStringLiteral("淘宝(&L)"), QStringLiteral("拍拍(&R)"),
                                              QStringLiteral("有啊(&Y)"), QStringLiteral("通用(&U)")}));
    QCOMPARE(barTexts("System"), (QStringList{QStringLiteral("&M最小化"), QStringLiteral("&X退出")}));
    const QStringList categoryCommands{QStringLiteral("添加(&A)"), QStringLiteral("修改(&E)"), QStringLiteral("添加子分类(&Z)"),
                                       QStringLiteral("复制(&C)"), QStringLiteral("删除(&D)"), QStringLiteral("清空数据(&Q)")};
    QStringList categoryButtons;
    // findChildren returns the buttons in creation order, so this also checks that CategoryBar and
    // the pmCat menu list the same commands in the same order.
    for (QToolButton *button : w.frm->findChild<QWidget *>(QStringLiteral("CategoryBar"))->findChildren<QToolButton *>())
        categoryButtons << button->defaultAction()->text();
    QCOMPARE(categoryButtons, categoryCommands);
    QCOMPARE(entries(w.frm->findChild<QMenu *>(QStringLiteral("pmCat"))->actions()), categoryCommands);
    QCOMPARE(entries(w.frm->findChild<QMenu *>(QStringLiteral("pmGrid"))->actions()),
             (QStringList{QStringLiteral("全选(&A)"), QStringLiteral("-"), QStringLiteral("勾选(&O)"), QStringLiteral("反向勾选(&U)"),
                          QStringLiteral("取消勾选(&U)"), QStringLiteral("取消所有勾选(&I)")}));
    QCOMPARE(w.action("actCatAdd")->toolTip(), QStringLiteral("添加分类"));

    auto *grid = w.frm->findChild<QStackedWidget *>(QStringLiteral("cxGrid"));
    QVERIFY(grid);
    // Each of the four table views lives inside the grid stack, whichever page is current.
    for (const char *view : {"cxgrdbtblvw_Base", "cxgrdbtblvw_Baby", "cxgrdbtblvw_PP", "cxgrdbtblvw_YA"})
        QVERIFY2(grid->findChild<QTableView *>(QString::fromLatin1(view)), view);
    // The window opens on the base level.
    QCOMPARE(grid->currentWidget()->objectName(), QStringLiteral("cxgrdlvl_Base"));
    QVERIFY(w.frm->findChild<DescriptionBrowser *>(QStringLiteral("WebBrowser")));
    QCOMPARE(w.frm->findChild<QLabel *>(QStringLiteral("GroupByHint"))->text(), QStringLiteral("拖动某个列标题到此处即可按该列分组"));
    // Fixed pixel sizes for the tree indent and the two status panels.
    QCOMPARE(w.tree()->indentation(), 27);
    QCOMPARE(w.frm->findChild<QLabel *>(QStringLiteral("StatusPanel1"))->width(), 400);
    QCOMPARE(w.frm->findChild<QLabel *>(QStringLiteral("StatusPanel2"))->width(), 195);
}

// Every command of the tool bars shows an icon beside its text, and so do the menu entries of
// the same commands; our own drawings stand in where the desktop's theme has none.
void TestMainWindow::barCommandsShowIconAndText()
{
    StoreFixture store;
    Window w(store.home());
    QVERIFY(w.start());
    int commands = 0;
    // Every tool bar under the window is checked; entries shown as labels are skipped because they
    // are not commands.
    for (QToolBar *bar : w.frm->findChildren<QToolBar *>()) {
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        for (QAction *a : bar->actions()) {
            if (qobject_cast<QLabel *>(bar->widgetForAction(a)))
                continue;
            ++commands;
            QVERIFY2(!a->icon().isNull() && !a->text().isEmpty(), qPrintable(a->objectName()));
        }
    }
    // The four bars of frameHoldsMenusBarsAndPanes list 4 + 3 + 5 + 2 = 14 entries; 12 commands
    // means two of the entries are labels.
    QCOMPARE(commands, 12);
    // These actions also sit in menus, so their icons are checked on the actions themselves.
    for (const char *command : {"actImportTB", "actExportDat", "actBrowseBase", "actExit"})
        QVERIFY2(!w.action(command)->icon().isNull(), command);
    for (const char *name : {"document-import", "document-export", "view-refresh", "edit-delete",
                             "x-office-spreadsheet", "window-minimize", "application-exit"}) {
        // Each bundled drawing sits at :/icons/icons/<name>.svg in the resources; a non-null 24×24
        // pixmap shows the file is there and renders.
        const QIcon own(QStringLiteral(":/icons/icons/") + QString::fromLatin1(name) + QStringLiteral(".svg"));
        QVERIFY2(!own.pixmap(24, 24).isNull(), name);
        // CommandIcon must give a drawable icon for each name, whether or not the desktop theme
        // has one.
        QVERIFY2(!CommandIcon(QString::fromLatin1(name)).pixmap(24, 24).isNull(), name);
    }
}

// An empty catalog shows where to start over the grid, with a button for each import; the first
// category takes the hint away.
void TestMainWindow::emptyCatalogShowsWhereToStart()
{
    StoreFixture store;
    MessageBoxes::Script script;
    QStringList captions;
    // The same recording handler is queued twice, one for each import button clicked below; it
    // only keeps the dialog's title.
    const auto record = [&](QDialog &dialog) { captions << dialog.windowTitle(); };
    script.onDialog(record);
    script.onDialog(record);
    Window w(store.home());
    QVERIFY(w.start());
    auto *hint = w.frm->findChild<QWidget *>(QStringLiteral("EmptyCatalogHint"));
    QVERIFY(hint && hint->isVisible());
    // The hint covers exactly the grid stack's area.
    QCOMPARE(hint->geometry(), w.frm->findChild<QStackedWidget *>(QStringLiteral("cxGrid"))->rect());
    QVERIFY(hint->findChild<QLabel *>(QStringLiteral("EmptyCatalogText"))->text().contains(QStringLiteral("拖到这个窗口里")));
    hint->findChild<QPushButton *>(QStringLiteral("HintImportTB"))->click();
    hint->findChild<QPushButton *>(QStringLiteral("HintImportPP"))->click();
    // The captions arrive in click order, each one ImportDialogCaption of the format that button
    // imports.
    QCOMPARE(captions, (QStringList{ImportDialogCaption(FormatTaobao4), ImportDialogCaption(FormatPaipai)}));
    // The category is written behind the window's back; only SyncCategoryTree brings it into the
    // tree, and the hint then hides.
    store.category(QStringLiteral("女装"));
    QVERIFY(w.frm->SyncCategoryTree().isDone());
    QVERIFY(!hint->isVisible());
}

void TestMainWindow::sharedKeysGoToTheActingCommand_data()
{
    // Each pair of rows gives two commands that share a mnemonic letter or a key; the expected key
    // says which of the two holds the shortcut.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    // The row is named after the command; an empty key string means the command must have no
    // shortcut.
    const auto row = [](const char *command, const char *caption, const char *key) {
        QTest::newRow(command) << QString::fromLatin1(command) << QString::fromUtf8(caption) << QString::fromLatin1(key);
    };
    row("actSelectAll", "全选(&A)", "Ctrl+A");
    row("actWinSelAll", "全选(&A)", "");
    row("actImportTB", "导入淘宝CSV文件(&B)", "Ctrl+B");
    row("ActDbBak", "备份数据库(&B)", "");
    row("ActSetDb", "数据库配置(&S)", "Ctrl+S");
    row("actImportYA", "导入有啊CSV文件(&Y)", "");
    row("actCheck", "勾选(&O)", "Ctrl+O");
    row("ActOption", "选项(&O)", "");
    row("actBrowseTB", "浏览淘宝数据(&L)", "Ctrl+L");
    row("actClearDIM", "清空信息(&L)", "");
    row("actBrowsePP", "浏览拍拍数据(&R)", "Ctrl+R");
    row("ActSysExit", "退出(&X)", "Ctrl+Q");
    row("actWinCut", "剪切(&X)", "Ctrl+X"); // placed nowhere: the key stays with text fields
    row("actCanCheck", "取消勾选(&U)", "Ctrl+U");
    row("actBrowseBase", "浏览通用数据格式(&U)", "");
    row("actRevCheck", "反向勾选(&U)", "Space");
    row("actCheckDelete", "删除勾选的数据(&K)", "Ctrl+K");
    row("ActCatEdit", "修改(&E)", "F2");
    row("actImportES", "导入EcShop数据文件(&E)", "Ctrl+E");
    row("actExportDIM", "导出信息(&E)", "");
}

void TestMainWindow::sharedKeysGoToTheActingCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    QFETCH(QString, key);
    StoreFixture store; // opened here, not by the program's start-up: the window needs only a context
    Settings settings(store.home().settingsDir());
    // The window is built straight over an AppContext of the fixture's connection, home and
    // settings, with no start-up.
    MainWindow frm(AppContext{store.dm, nullptr, store.home(), settings});
    QAction *action = frm.findChild<QAction *>(command);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // QKeySequence("") is empty, so the rows with no key check that no shortcut is set.
    QCOMPARE(action->shortcut(), QKeySequence(key));
}

void TestMainWindow::menuMnemonicWinsOverCommandKey()
{
    StoreFixture store;
    // A category exists so that ActCatEdit has something to edit when F2 arrives.
    store.category(QStringLiteral("A"));
    MessageBoxes::Script script;
    QString caption;
    // Keeps the title of any dialog, so an empty caption later proves that no dialog opened.
    script.onDialog([&](QDialog &dialog) { caption = dialog.windowTitle(); });
    Window w(store.home());
    QVERIFY(w.start());
    w.frm->activateWindow();
    w.tree()->setFocus();
    // Alt+E must open the menu titled with &E rather than run a command; actImportES holds Ctrl+E
    // and ActCatEdit has &E in its own text.
    QTest::keyClick(w.tree(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(w.action("actRedact")->menu()->isVisible());
    QCOMPARE(caption, QString());
    w.action("actRedact")->menu()->close();
    w.tree()->setFocus();
    // With the menu closed and the tree focused, F2 reaches ActCatEdit and opens the category
    // dialog.
    QTest::keyClick(w.tree(), Qt::Key_F2);
    QCOMPARE(caption, QStringLiteral("修改数据分类"));
}

void TestMainWindow::quitKeyIsTheDesktopsOwn()
{
    StoreFixture store;
    store.category(QStringLiteral("A"));
    Window w(store.home());
    QVERIFY(w.start());
    w.frm->activateWindow();
    // A QKeySequence built from Ctrl and Q, compared with the shortcut set on ActSysExit.
    const QKeySequence quit(Qt::CTRL | Qt::Key_Q); // the desktops' Quit key (QKeySequence::Quit)
    QCOMPARE(w.action("ActSysExit")->shortcut(), quit);
    // Ctrl+X with the grid focused is no command of the window: the program stays
    QSignalSpy exits(w.action("ActSysExit"), &QAction::triggered);
    w.active()->view()->setFocus();
    // actWinCut owns Ctrl+X, but it is placed in no menu or bar, so the key is not taken from the
    // grid.
    QTest::keyClick(w.active()->view(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(exits.count(), 0);
    QVERIFY(w.frm->isVisible());
    MessageBoxes::Script script;
    w.tree()->setFocus();
    // The whole sequence goes to the tree; ActSysExit fires exactly once.
    QTest::keySequence(w.tree(), quit);
    QCOMPARE(exits.count(), 1);
    QVERIFY(script.shown().isEmpty()); // quitting asks nothing
}

void TestMainWindow::showsTreeAndFirstRootCategory()
{
    StoreFixture store;
    // The arguments, as these calls use them, are name, parent cID (0 for the top level),
    // visibility and import path.
    const qint64 first = store.category(QStringLiteral("女装"), 0, true, QStringLiteral("/shop/女装.csv"));
    // An invisible top-level category and the child below it are both left out of the tree, which
    // is why only 女装 and 男鞋 count as top-level rows.
    const qint64 hidden = store.category(QStringLiteral("half import"), 0, false);
    store.category(QStringLiteral("below hidden"), hidden);
    const qint64 child = store.category(QStringLiteral("裙子"), first);
    store.category(QStringLiteral("男鞋"));
    // An item of the child category; the first category's grid shows only its own two items, not
    // this one.
    store.item(child, QStringLiteral("child item"));
    QVERIFY(QDir().mkpath(store.home().descDir()));
    const QString desc = store.home().descDir() + QStringLiteral("/{D}.htm");
    QVERIFY(AnsiText::writeFile(desc, QStringLiteral("<p>描述一</p>")));
    const qint64 a = store.item(first, QStringLiteral("连衣裙"));
    store.item(first, QStringLiteral("半身裙"));
    // Only the first item points at the description file, so the pane has text on row 0 and none
    // on row 1.
    store.dm.exec(QStringLiteral("update BaseData set 商品描述=? where bID=?"), {desc, a});

    Window w(store.home());
    QVERIFY(w.start());
    QCOMPARE(w.topLevelCount(), 2);
    // An imported category shows its name and its import path joined by " | ".
    QCOMPARE(w.node({0}).data().toString(), QStringLiteral("女装 | /shop/女装.csv"));
    QCOMPARE(w.node({0, 0}).data().toString(), QStringLiteral("裙子"));
    QCOMPARE(w.frm->SelectedCategory()->cID, first);
    QCOMPARE(w.shownNames(), (QStringList{QStringLiteral("连衣裙"), QStringLiteral("半身裙")}));
    // The footer's second header section shows the row count of the grid, here 2.
    QCOMPARE(w.active()->footer()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("2"));
    auto *pane = w.frm->findChild<DescriptionBrowser *>(QStringLiteral("WebBrowser"));
    QVERIFY(pane->toPlainText().contains(QStringLiteral("描述一")));
    w.active()->setCurrentRow(1);
    QVERIFY(pane->toPlainText().isEmpty()); // the second item has no description file

    // Moving the tree's current index is enough to load the child's items into the grid.
    w.tree()->setCurrentIndex(w.node({0, 0}));
    QCOMPARE(w.shownNames(), QStringList{QStringLiteral("child item")});
    // the refresh re-reads the database and stays on the current row
    store.item(child, QStringLiteral("new item"));
    w.active()->setCurrentRow(0);
    const qint64 made = store.category(QStringLiteral("made elsewhere"), first);
    store.dm.exec(QStringLiteral("update Category set cName='男靴' where cName='男鞋'"));
    QSignalSpy resets(w.categories(), &QAbstractItemModel::modelReset);
    w.trigger("actRefreshData");
    QCOMPARE(w.shownNames(), (QStringList{QStringLiteral("child item"), QStringLiteral("new item")}));
    QCOMPARE(w.active()->currentRow(), 0);
    // and brings the tree in line row by row: the selection stays, new rows show open
    QCOMPARE(resets.count(), 0);
    QCOMPARE(w.frm->SelectedCategory()->cID, child);
    // The category made elsewhere appears as the second child of the first top-level row, after
    // 裙子.
    QCOMPARE(w.node({0, 1}).data(CategoryTreeModel::CategoryIdRole).toLongLong(), made);
    QCOMPARE(w.node({1}).data().toString(), QStringLiteral("男靴"));
    QVERIFY(w.tree()->isExpanded(w.node({0})));

    // a selected category deleted elsewhere gives its place to a neighbour, whose items show
    store.dm.exec(QStringLiteral("delete from Category where cID=?"), {child});
    w.trigger("actRefreshData");
    QCOMPARE(w.frm->SelectedCategory()->cID, made);
    QCOMPARE(w.shownNames(), QStringList());
}

void TestMainWindow::tickCommandsReachEveryForm()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    const qint64 child = store.category(QStringLiteral("child"), c);
    QVector<qint64> ids;
    for (int i = 0; i < 3; ++i)
        ids << store.item(c, QStringLiteral("item %1").arg(i), true, true);
    const qint64 childItem = store.item(child, QStringLiteral("child item"), true, true);
    // The child's item is ticked only in BaseData: -1 is the ticked value and 0 the unticked one,
    // which ticks() returns for BaseData, BabyData and PPData in that order.
    store.dm.exec(QStringLiteral("update BaseData set 选择=-1 where bID=?"), {childItem});
    const QStringList tables{QStringLiteral("BaseData"), QStringLiteral("BabyData"), QStringLiteral("PPData")};
    const auto ticks = [&](qint64 bID) {
        QList<int> values;
        for (const QString &table : tables)
            values << store.tick(table, bID);
        return values;
    };
    const QList<int> ticked{-1, -1, -1};
    const QList<int> unticked{0, 0, 0};

    Window w(store.home());
    QVERIFY(w.start());
    // Rows 0 and 2 of the base view; the results show that they are ids[0] and ids[2].
    w.selectRows({0, 2});
    w.trigger("actCheck");
    QCOMPARE(ticks(ids[0]), ticked);
    QCOMPARE(ticks(ids[1]), unticked);
    QCOMPARE(ticks(ids[2]), ticked);
    w.trigger("actCheck"); // ticking twice leaves every form ticked
    QCOMPARE(ticks(ids[0]), ticked);
    // The selection outlives the command, so the next commands can act on it again.
    QCOMPARE(w.active()->selectedRows().size(), 2);

    w.selectRows({1, 2});
    // actRevCheck flips each selected item on its own: ids[1] goes from 0 to -1 and ids[2] from -1
    // to 0.
    w.trigger("actRevCheck");
    QCOMPARE(ticks(ids[1]), ticked);
    QCOMPARE(ticks(ids[2]), unticked);
    w.trigger("actRevCheck"); // reversing twice restores every form
    QCOMPARE(ticks(ids[1]), unticked);
    QCOMPARE(ticks(ids[2]), ticked);
    // The grid cell reads the restored tick, not a value cached before the command.
    QCOMPARE(w.active()->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Acts only on the rows still selected, 1 and 2, so ids[0] keeps its tick.
    w.trigger("actCanCheck");
    QCOMPARE(ticks(ids[2]), unticked);
    QCOMPARE(ticks(ids[0]), ticked);

    w.trigger("actSelectAll");
    QCOMPARE(w.active()->selectedRows().size(), 3);
    w.trigger("actCheck");
    // Clears every tick in the selected category only; the child category is left as it was.
    w.trigger("actCanAllCheck");
    for (qint64 id : ids)
        QCOMPARE(ticks(id), unticked);
    QCOMPARE(ticks(childItem), (QList<int>{-1, 0, 0})); // the child category keeps its ticks

    // a row without bID has no other forms: the rest are still linked
    const qint64 loose = store.babyRow(c, QVariant(), QStringLiteral("loose"));
    w.trigger("actBrowseTB");
    QCOMPARE(w.shownNames().size(), 3); // no conversion: the view shows what its query read last
    w.trigger("actRefreshData");
    QCOMPARE(w.shownNames().size(), 4);
    w.trigger("actSelectAll");
    w.trigger("actCheck");
    // The loose row is ticked in BabyData, while the linked items are ticked in all three tables.
    QCOMPARE(store.dm.scalar(QStringLiteral("select 选择 from BabyData where ID=?"), {loose}).toInt(), -1);
    for (qint64 id : ids)
        QCOMPARE(ticks(id), ticked);

    // with no row selected nothing changes
    w.active()->view()->clearSelection();
    w.trigger("actCanCheck");
    QCOMPARE(ticks(ids[0]), ticked);
}

void TestMainWindow::mouseTickBelongsToTheItem_data()
{
    // One row for each view whose tick column is clicked.
    QTest::addColumn<QString>("command");
    QTest::newRow("generic view") << QStringLiteral("actBrowseBase");
    QTest::newRow("Taobao view") << QStringLiteral("actBrowseTB");
    QTest::newRow("Paipai view") << QStringLiteral("actBrowsePP");
}

// A click in the tick column ticks the item in every table, so that every view, the batch edit's
// "只编辑勾选的商品" and the exports of "勾选的数据" see the same ticks.
void TestMainWindow::mouseTickBelongsToTheItem()
{
    QFETCH(QString, command);
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    QVector<qint64> ids;
    for (int i = 0; i < 3; ++i)
        ids << store.item(c, QStringLiteral("item %1").arg(i), true, true);
    Window w(store.home());
    QVERIFY(w.start());
    // trigger() takes a Latin-1 C string, so the fetched command name is converted.
    w.trigger(command.toLatin1().constData());
    MessageBoxes::Script script;
    ItemGridModel *model = w.active()->model();
    // The tick column's position in the active level, used for the other levels as well below.
    const int tick = w.active()->def().indexOf(w.active()->def().tickColumn);
    for (int row : {0, 2})
        QVERIFY(model->setData(model->index(row, tick), Qt::Checked, Qt::CheckStateRole)); // what a click does
    // The bIDs are read from rows 0 and 2 rather than taken from ids, so the check holds whatever
    // order the view shows its rows in.
    const QVector<qint64> ticked{w.active()->model()->value(0, QStringLiteral("bID")).toLongLong(),
                                 w.active()->model()->value(2, QStringLiteral("bID")).toLongLong()};
    for (const char *table : {"BaseData", "BabyData", "PPData"})
        for (qint64 id : ids)
            QCOMPARE(store.tick(QString::fromLatin1(table), id), ticked.contains(id) ? -1 : 0);
    // EditScopeItems with its last argument true finds exactly the two ticked items of the
    // category.
    QCOMPARE(EditScopeItems(store.dm, {c}, true).size(), 2);
    QCOMPARE(model->index(2, tick).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Every level, shown or not, displays the same two ticked rows.
    for (ItemGridLevel *other : {w.level("cxgrdlvl_Base"), w.level("cxgrdlvl_Baby"), w.level("cxgrdlvl_PP")}) {
        int shown = 0;
        for (int r = 0; r < other->model()->rowCount(); ++r)
            shown += other->model()->index(r, tick).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        QCOMPARE(shown, 2);
    }
    // Unticking one row clears that item in all three tables.
    QVERIFY(model->setData(model->index(0, tick), Qt::Unchecked, Qt::CheckStateRole));
    for (const char *table : {"BaseData", "BabyData", "PPData"})
        QCOMPARE(store.tick(QString::fromLatin1(table), ticked[0]), 0);
    QVERIFY(script.shown().isEmpty());
}

void TestMainWindow::highlightedItemFollowsTheView()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    for (int i = 0; i < 4; ++i)
        store.item(c, QStringLiteral("item %1").arg(i), true, true);
    Window w(store.home());
    QVERIFY(w.start());
    w.active()->setCurrentRow(2);
    // The bID of the highlighted row; each browse command must keep the same item current in the
    // new view.
    const QVariant item = w.active()->currentValue(QStringLiteral("bID"));
    for (const char *command : {"actBrowseTB", "actBrowsePP", "actBrowseBase"}) {
        w.trigger(command);
        QCOMPARE(w.active()->currentValue(QStringLiteral("bID")), item);
    }
}

void TestMainWindow::failedLinkChangesNoForm()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    const qint64 id = store.item(c, QStringLiteral("x"), true, true);
    // The trigger aborts any update of PPData with the message locked, so the tick fails part-way
    // through the three tables.
    store.dm.exec(QStringLiteral("create trigger refuse before update on PPData begin select raise(abort, 'locked'); end"));
    Window w(store.home());
    QVERIFY(w.start());
    MessageBoxes::Script script;
    w.selectRows({0});
    w.trigger("actCheck");
    // the item keeps one tick in all its forms, and the reason is shown
    QCOMPARE(store.tick(QStringLiteral("BaseData"), id), 0);
    QCOMPARE(store.tick(QStringLiteral("BabyData"), id), 0);
    QCOMPARE(script.shown().size(), 1);
    QCOMPARE(script.shown().first().icon, QMessageBox::Critical);
    QVERIFY2(script.shown().first().text.contains(QStringLiteral("locked")), qPrintable(script.texts().join(u'|')));
    QCOMPARE(w.active()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

void TestMainWindow::largeSelectionReachesEveryForm()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("big"));
    constexpr int Items = 25000; // more than one linked statement's worth
    // All inserts run in one transaction with one prepared statement re-bound per row; the inner
    // block ends the query before commitWork.
    store.dm.beginWork();
    {
        QSqlQuery insert(store.dm.database());
        insert.prepare(QStringLiteral("insert into BaseData(商品名称,cID) values(?,?)"));
        for (int i = 0; i < Items; ++i) {
            insert.addBindValue(QStringLiteral("item %1").arg(i));
            insert.addBindValue(c);
            QVERIFY(insert.exec());
        }
    }
    // The native tables get one row per generic item with the same name, category and bID.
    store.dm.exec(QStringLiteral("insert into BabyData(宝贝名称,cID,bID) select 商品名称,cID,bID from BaseData"));
    store.dm.exec(QStringLiteral("insert into PPData(商品名称,cID,bID) select 商品名称,cID,bID from BaseData"));
    QVERIFY(store.dm.commitWork());
    Window w(store.home());
    QVERIFY(w.start());
    w.trigger("actSelectAll");
    w.trigger("actCheck");
    // Every one of the 25000 items is ticked in all three tables.
    for (const char *table : {"BaseData", "BabyData", "PPData"})
        QCOMPARE(store.dm.scalar(QStringLiteral("select count(*) from %1 where 选择=-1").arg(QLatin1String(table))).toInt(),
                 Items);
    MessageBoxes::Script script;
    // Yes answers the delete question; the single recorded box shows that no failure box followed.
    script.answer(QMessageBox::Yes);
    w.frm->findChild<QAction *>(QStringLiteral("btnDelete"))->trigger();
    for (const char *table : {"BaseData", "BabyData", "PPData"})
        QCOMPARE(store.count(QString::fromLatin1(table), c), 0);
    QCOMPARE(script.shown().size(), 1); // the question, and no failure
}

void TestMainWindow::deleteRemovesEveryForm()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    QVector<qint64> ids;
    for (int i = 0; i < 3; ++i)
        ids << store.item(c, QStringLiteral("item %1").arg(i), true, true);
    Window w(store.home());
    QVERIFY(w.start());
    // The delete below runs against the BabyData view.
    w.trigger("actBrowseTB");
    QCOMPARE(w.active(), w.level("cxgrdlvl_Baby"));
    QCOMPARE(w.shownNames().size(), 3);
    auto *deleteRows = w.frm->findChild<QAction *>(QStringLiteral("btnDelete"));

    MessageBoxes::Script script;
    // the question names what goes: the highlighted rows, not the ticked ones
    w.selectRows({2, 1});
    deleteRows->trigger();
    QCOMPARE(script.shown().last().text, QStringLiteral("您确定要删除选中的2个宝贝（item 1…）吗？"));
    // No is the default button, so Enter alone deletes nothing.
    QCOMPARE(script.shown().last().defaultButton, QMessageBox::No);
    // The name is 22 characters long; the question keeps the first 20 and adds an ellipsis, even
    // for a single row.
    store.dm.exec(QStringLiteral("update BabyData set 宝贝名称=? where 宝贝名称=?"),
                  {QStringLiteral("春季新款韩版修身长袖连衣裙女装加厚打底裙秋冬"), QStringLiteral("item 0")});
    w.trigger("actRefreshData");
    w.selectRows({0});
    deleteRows->trigger();
    QCOMPARE(script.shown().last().text, QStringLiteral("您确定要删除选中的1个宝贝（春季新款韩版修身长袖连衣裙女装加厚打底裙…）吗？"));
    // The name is set back and the view refreshed so the rows read item 0, 1, 2 again.
    store.dm.exec(QStringLiteral("update BabyData set 宝贝名称=? where bID=?"), {QStringLiteral("item 0"), ids[0]});
    w.trigger("actRefreshData");
    // Drops the recorded boxes, so the checks below count from zero.
    script.clear();

    w.selectRows({1});
    script.answer(QMessageBox::No);
    deleteRows->trigger();
    QCOMPARE(script.shown().size(), 1);
    QCOMPARE(script.shown().first().text, QStringLiteral("您确定要删除选中的1个宝贝（item 1）吗？"));
    QCOMPARE(script.shown().first().icon, QMessageBox::Information);
    // No leaves all three rows of the category in place.
    QCOMPARE(store.count(QStringLiteral("BabyData"), c), 3);

    script.answer(QMessageBox::Yes);
    deleteRows->trigger();
    for (const char *table : {"BaseData", "BabyData", "PPData"})
        QCOMPARE(store.count(QString::fromLatin1(table), c), 2);
    // The item is gone from every table; -2 is the value store.tick gives for that deleted row.
    QCOMPARE(store.tick(QStringLiteral("BaseData"), ids[1]), -2);
    QCOMPARE(w.shownNames(), (QStringList{QStringLiteral("item 0"), QStringLiteral("item 2")}));
    w.trigger("actBrowseBase");
    // The base view lists the same two items after the delete.
    QCOMPARE(w.shownNames(), (QStringList{QStringLiteral("item 0"), QStringLiteral("item 2")}));

    // without a selected row nothing is asked and nothing is deleted
    w.active()->view()->clearSelection();
    script.answer(QMessageBox::Yes);
    deleteRows->trigger();
    // Still the two boxes from the No and Yes runs: no question was added.
    QCOMPARE(script.shown().size(), 2);
    QCOMPARE(store.count(QStringLiteral("BaseData"), c), 2);
}

void TestMainWindow::commandsActOnTheShownTable()
{
    // After browsing one category as Taobao items, another category (view type 1) is shown
    // in the Taobao view: deleting there removes the item from every table, the generic one too.
    StoreFixture store;
    const qint64 a = store.category(QStringLiteral("a"));
    const qint64 b = store.category(QStringLiteral("b"));
    store.item(a, QStringLiteral("a item"), true, true);
    const qint64 bItem = store.item(b, QStringLiteral("b item"), true, true);
    Window w(store.home());
    QVERIFY(w.start());
    w.trigger("actBrowseTB");
    w.selectCategory(b);
    // Selecting b while the BabyData view is active gives b the tID 2 of that view.
    QCOMPARE(w.frm->SelectedCategory()->tID, 2); // shown in the active view
    QCOMPARE(w.shownNames(), QStringList{QStringLiteral("b item")});
    MessageBoxes::Script script;
    script.answer(QMessageBox::Yes);
    w.selectRows({0});
    w.frm->findChild<QAction *>(QStringLiteral("btnDelete"))->trigger();
    for (const char *table : {"BaseData", "BabyData", "PPData"})
        QCOMPARE(store.count(QString::fromLatin1(table), b), 0);
    // Deleting in the active view removes b's item from all three tables; a keeps its item.
    QCOMPARE(store.tick(QStringLiteral("BaseData"), bItem), -2);
    QCOMPARE(store.count(QStringLiteral("BaseData"), a), 1);
}

void TestMainWindow::browseConvertsOnce()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    const qint64 empty = store.category(QStringLiteral("empty"));
    store.item(c, QStringLiteral("one"));
    store.item(c, QStringLiteral("two"));
    QVERIFY(QDir().mkpath(store.home().descDir()));
    // The description file sits in the home's desc folder and every generic item points at it, so
    // the converted rows show it too.
    const QString desc = store.home().descDir() + QStringLiteral("/{T}.htm");
    QVERIFY(AnsiText::writeFile(desc, QStringLiteral("<p>淘宝描述</p>")));
    store.dm.exec(QStringLiteral("update BaseData set 商品描述=?"), {desc});

    Window w(store.home());
    QVERIFY(w.start());
    auto *pane = w.frm->findChild<DescriptionBrowser *>(QStringLiteral("WebBrowser"));
    // Browsing converts the category's two generic rows into BabyData and switches the page to
    // cxgrdlvl_Baby.
    w.trigger("actBrowseTB");
    QCOMPARE(w.active(), w.level("cxgrdlvl_Baby"));
    QCOMPARE(w.frm->SelectedCategory()->tID, 2);
    QCOMPARE(store.count(QStringLiteral("BabyData"), c), 2);
    QCOMPARE(w.shownNames(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    QVERIFY(pane->toPlainText().contains(QStringLiteral("淘宝描述")));
    // the native rows carry their item's bID
    QCOMPARE(store.dm.scalar(QStringLiteral("select count(*) from BabyData b join BaseData g on g.bID=b.bID")).toInt(), 2);

    // later generic rows do not reach a category already shown as Taobao items
    store.item(c, QStringLiteral("three"));
    w.trigger("actBrowseBase");
    // Until the refresh the base view still holds the two rows its last query read.
    QCOMPARE(w.shownNames().size(), 2); // the grid shows what the queries read last
    w.trigger("actRefreshData");
    QCOMPARE(w.shownNames().size(), 3);
    // The category already has tID 2, so browsing it again converts nothing: BabyData keeps two
    // rows.
    w.trigger("actBrowseTB");
    QCOMPARE(store.count(QStringLiteral("BabyData"), c), 2);

    // PPData has no rows for the category yet, so this browse converts all three generic items.
    w.trigger("actBrowsePP");
    QCOMPARE(w.active(), w.level("cxgrdlvl_PP"));
    QCOMPARE(store.count(QStringLiteral("PPData"), c), 3);
    QCOMPARE(w.shownNames().size(), 3);

    // an empty category converts nothing; once it has generic rows, the next browse converts them
    w.selectCategory(empty);
    // The PP page stays active after the category changes; it belongs to the window, not to the
    // category.
    QCOMPARE(w.active(), w.level("cxgrdlvl_PP")); // the active view belongs to the window
    w.trigger("actBrowseTB");
    QCOMPARE(w.shownNames(), QStringList());
    // An item added to the empty category is converted by the next browse.
    store.item(empty, QStringLiteral("late"));
    w.trigger("actBrowseTB");
    QCOMPARE(w.shownNames(), QStringList{QStringLiteral("late")});
}

void TestMainWindow::paneAndPicturesFollowTheGridOnScreen()
{
    StoreFixture store;
    const qint64 dress = store.category(QStringLiteral("女装"));
    const qint64 digital = store.category(QStringLiteral("数码"));
    QVERIFY(QDir().mkpath(store.home().descDir()));
    for (int i = 1; i <= 3; ++i) {
        const qint64 bID = store.item(dress, QStringLiteral("裙%1").arg(i), true, true);
        const QString desc = store.home().descDir() + QStringLiteral("/d%1.htm").arg(i);
        QVERIFY(AnsiText::writeFile(desc, QStringLiteral("<p>描述%1</p>").arg(i)));
        // Each item gets its own description file and two picture names, so the pane and the strip
        // show which item they follow.
        store.dm.exec(QStringLiteral("update BaseData set 商品描述=?, 图片1=?, 图片2=? where bID=?"),
                      {desc, QStringLiteral("main%1").arg(i), QStringLiteral("second%1").arg(i), bID});
    }
    store.item(digital, QStringLiteral("相机"), true, true);

    Window w(store.home());
    QVERIFY(w.start());
    auto *pane = w.frm->findChild<DescriptionBrowser *>(QStringLiteral("WebBrowser"));
    PictureStripModel *pictures = w.frm->pictureStrip()->pictures();
    QVERIFY(pane->toPlainText().contains(QStringLiteral("描述1")));
    // The strip lists the first item's two picture names in order.
    QCOMPARE(pictures->names(), (QStringList{QStringLiteral("main1"), QStringLiteral("second1")}));

    // the session that showed the wrong item: 女装, Paipai view, 数码, generic view, 女装 again
    w.trigger("actBrowsePP");
    w.selectCategory(digital);
    w.trigger("actBrowseBase");
    w.selectCategory(dress);
    for (int row : {1, 2}) {
        w.active()->setCurrentRow(row);
        QVERIFY2(pane->toPlainText().contains(QStringLiteral("描述%1").arg(row + 1)), qPrintable(pane->toPlainText()));
        QCOMPARE(pictures->names(),
                 (QStringList{QStringLiteral("main%1").arg(row + 1), QStringLiteral("second%1").arg(row + 1)}));
    }
}

void TestMainWindow::layoutSurvivesARestart()
{
    StoreFixture store;
    store.item(store.category(QStringLiteral("A")), QStringLiteral("a"));
    QList<int> left;
    QList<int> pictures;
    {
        Window w(store.home());
        QVERIFY(w.start());
        auto *leftSplitter = w.frm->findChild<QSplitter *>(QStringLiteral("SplitterLeft"));
        // The splitter starts at MainWindow::CategoryPaneWidth for the category pane.
        QCOMPARE(leftSplitter->sizes().first(), MainWindow::CategoryPaneWidth); // wide enough for import paths
        w.frm->resize(940, 660);
        // The sizes are read back after setting, and the test compares the restart against what
        // the splitter really holds.
        leftSplitter->setSizes({310, 940 - 310 - 8});
        left = leftSplitter->sizes();
        auto *pictureSplitter = w.frm->findChild<QSplitter *>(QStringLiteral("SplitterPictures"));
        pictureSplitter->setSizes({200, 400});
        pictures = pictureSplitter->sizes();
        // The second column of the base view is set to 123 pixels.
        w.level("cxgrdlvl_Base")->view()->horizontalHeader()->resizeSection(1, 123);
        // The window closes and the first Window is destroyed at the end of the block, before a
        // second start-up reads the layout back.
        w.frm->close();
    }
    Window w(store.home());
    QVERIFY(w.start());
    QCOMPARE(w.frm->size(), QSize(940, 660));
    QCOMPARE(w.frm->findChild<QSplitter *>(QStringLiteral("SplitterLeft"))->sizes(), left);
    QCOMPARE(w.frm->findChild<QSplitter *>(QStringLiteral("SplitterPictures"))->sizes(), pictures);
    QCOMPARE(w.level("cxgrdlvl_Base")->view()->horizontalHeader()->sectionSize(1), 123);
}

void TestMainWindow::selectingInANativeViewConverts()
{
    StoreFixture store;
    const qint64 taobao = store.category(QStringLiteral("淘宝"));
    const qint64 paipai = store.category(QStringLiteral("拍拍"));
    // The first category has only its BabyData form and the second only its PPData form.
    store.item(taobao, QStringLiteral("t"), true, false);
    store.item(paipai, QStringLiteral("p1"), false, true);
    store.item(paipai, QStringLiteral("p2"), false, true);
    Window w(store.home());
    QVERIFY(w.start());
    w.trigger("actBrowseTB");
    QCOMPARE(w.shownNames(), QStringList{QStringLiteral("t")});
    // With the BabyData view active, selecting 拍拍 converts its two items into BabyData.
    w.selectCategory(paipai);
    QCOMPARE(w.active(), w.level("cxgrdlvl_Baby"));
    QCOMPARE(store.count(QStringLiteral("BabyData"), paipai), 2);
    QCOMPARE(w.shownNames(), (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));

    // after switching databases too: the view stays, the first category is converted
    store.dm.exec(QStringLiteral("delete from BabyData where cID=?"), {taobao});
    // LoadCategoryView rebuilds the tree; the page stays cxgrdlvl_Baby, and the first category,
    // whose BabyData row was deleted, is converted again.
    w.frm->LoadCategoryView();
    QCOMPARE(w.active(), w.level("cxgrdlvl_Baby"));
    QCOMPARE(w.shownNames(), QStringList{QStringLiteral("t")});
}

void TestMainWindow::addCategories()
{
    StoreFixture store;
    const qint64 top = store.category(QStringLiteral("top"));
    const qint64 second = store.category(QStringLiteral("second"), top);
    const qint64 third = store.category(QStringLiteral("third"), second);
    Window w(store.home());
    QVERIFY(w.start());
    MessageBoxes::Script script;
    // Builds a handler that types the given text into the name field and clicks OK.
    const auto name = [](const QString &text) {
        return [text](QDialog &dialog) {
            auto &form = static_cast<CategoryDialog &>(dialog);
            form.m_nameEdit->setText(text);
            form.m_okButton->click();
        };
    };

    // with a second-level category selected, a new category joins it under the same parent
    w.selectCategory(second);
    // The padded name is stored trimmed.
    script.onDialog(name(QStringLiteral("  sibling  ")));
    w.trigger("actCatAdd");
    // second's parent, top, now has two children.
    QCOMPARE(w.categories()->rowCount(w.node({0})), 2);
    QCOMPARE(w.node({0, 1}).data().toString(), QStringLiteral("sibling"));
    // The new node is added without becoming the selection.
    QCOMPARE(w.frm->SelectedCategory()->cID, second); // the new node is not selected

    // with a top-level category selected, it goes to the end of the top level
    w.selectCategory(top);
    script.onDialog(name(QStringLiteral("another top")));
    w.trigger("actCatAdd");
    // With a top-level category selected, the new one becomes the second top-level row.
    QCOMPARE(w.node({1}).data().toString(), QStringLiteral("another top"));

    // a name of blanks is refused and the dialog stays open until a name is given
    QString firstCaption;
    bool acceptedBlank = true;
    // OK is clicked twice in one dialog: the blank name is refused and the dialog stays open, then
    // a real name is accepted.
    script.onDialog([&](QDialog &dialog) {
        auto &form = static_cast<CategoryDialog &>(dialog);
        firstCaption = form.windowTitle();
        form.m_nameEdit->setText(QStringLiteral("   "));
        form.m_okButton->click();
        acceptedBlank = form.result() == QDialog::Accepted;
        form.m_nameEdit->setText(QStringLiteral("child of second"));
        form.m_okButton->click();
    });
    script.clear();
    w.selectCategory(second);
    w.trigger("ActCatChild");
    QVERIFY(!acceptedBlank);
    QCOMPARE(firstCaption, QStringLiteral("添加子分类"));
    QCOMPARE(script.texts(), QStringList{QStringLiteral("分类名称不能为空...")});
    QCOMPARE(w.frm->SelectedCategory()->cID, second);
    // second now has two children, third and child of second, and it is shown expanded.
    QCOMPARE(w.categories()->rowCount(w.tree()->currentIndex()), 2);
    QVERIFY(w.tree()->isExpanded(w.tree()->currentIndex()));

    // three levels at most
    script.clear();
    w.selectCategory(third);
    w.trigger("ActCatChild");
    // third is the third level, so ActCatChild only shows the refusal and opens no dialog.
    QCOMPARE(script.texts(), QStringList{QStringLiteral("很抱歉，只能添加两层子分类！")});
    QCOMPARE(script.unhandledDialogs(), 0);

    // cancelling adds nothing
    script.onDialog([](QDialog &dialog) { static_cast<CategoryDialog &>(dialog).m_cancelButton->click(); });
    w.trigger("actCatAdd");
    const qint64 rows = store.dm.scalar(QStringLiteral("select count(*) from Category")).toLongLong();
    // Six rows: top, second, third, sibling, another top and child of second; cancelling added
    // none.
    QCOMPARE(rows, 6);
    // A new category is visible (-1), has tID 1 and an empty import path.
    QCOMPARE(store.dm.scalar(QStringLiteral("select count(*) from Category where cName='sibling' and pID=? and isVisible=-1 "
                                            "and tID=1 and cImPath=''"),
                             {top})
                 .toInt(),
             1);

    // a failing store shows the command's error title and leaves the tree as it was
    store.dm.exec(QStringLiteral("create trigger refuse before insert on Category begin select raise(abort, 'disk full'); end"));
    script.clear();
    script.onDialog(name(QStringLiteral("never")));
    w.trigger("actCatAdd");
    w.trigger("ActCatCopy");
    // One box per command, each starting with that command's own failure title and ending with the
    // store's message.
    QCOMPARE(script.texts().size(), 2);
    QVERIFY(script.texts()[0].startsWith(QStringLiteral("添加数据分类失败，原因：")));
    QVERIFY(script.texts()[1].startsWith(QStringLiteral("复制数据分类失败，原因：")));
    QVERIFY(script.texts()[1].endsWith(QStringLiteral("disk full")));
    QCOMPARE(script.shown().first().icon, QMessageBox::Information);
    QCOMPARE(w.topLevelCount(), 2);
    // The tree is unchanged: two top-level rows, and the current category, third, still has no
    // children.
    QCOMPARE(w.categories()->rowCount(w.tree()->currentIndex()), 0);
}

void TestMainWindow::renameAndCopyCategories()
{
    StoreFixture store;
    const qint64 imported = store.category(QStringLiteral("女装"), 0, true, QStringLiteral("/shop/女装.csv"));
    store.category(QStringLiteral("child"), imported);
    store.item(imported, QStringLiteral("x"), true, false);
    Window w(store.home());
    QVERIFY(w.start());
    MessageBoxes::Script script;
    QString shownPath;
    // The import path is shown read-only while the name is changed.
    script.onDialog([&](QDialog &dialog) {
        auto &form = static_cast<CategoryDialog &>(dialog);
        shownPath = form.m_urlEdit->text();
        QVERIFY(form.m_urlEdit->isReadOnly());
        QCOMPARE(form.m_nameEdit->text(), QStringLiteral("女装"));
        form.m_nameEdit->setText(QStringLiteral(" 裙装 "));
        form.m_okButton->click();
    });
    w.trigger("ActCatEdit");
    QCOMPARE(shownPath, QStringLiteral("/shop/女装.csv"));
    // The node text shows the trimmed new name together with the unchanged import path.
    QCOMPARE(w.tree()->currentIndex().data().toString(), QStringLiteral("裙装 | /shop/女装.csv"));
    CategoryRow row;
    QVERIFY(ReadCategory(store.dm, imported, row));
    QCOMPARE(row.cName, QStringLiteral("裙装"));
    QCOMPARE(row.cImPath, QStringLiteral("/shop/女装.csv"));

    // Browsing first sets the category's tID to 2, which the copy carries over.
    w.trigger("actBrowseTB");
    w.trigger("ActCatCopy");
    QCOMPARE(w.topLevelCount(), 2);
    const QModelIndex copyNode = w.node({1});
    QCOMPARE(copyNode.data().toString(), QStringLiteral("裙装 | /shop/女装.csv"));
    // The copy is a new top-level row with no child categories and no items.
    QCOMPARE(w.categories()->rowCount(copyNode), 0);
    const TCategory *copy = w.categories()->category(copyNode);
    QCOMPARE(copy->tID, 2);
    QCOMPARE(store.count(QStringLiteral("BaseData"), copy->cID), 0);
    w.tree()->setCurrentIndex(copyNode);
    QCOMPARE(w.shownNames(), QStringList());
    // the copy is a visible top-level row, so it survives the next rebuild
    w.frm->LoadCategoryView();
    QCOMPARE(w.topLevelCount(), 2);
}

void TestMainWindow::deleteAndClearCategories()
{
    StoreFixture store;
    const qint64 top = store.category(QStringLiteral("top"));
    const qint64 child = store.category(QStringLiteral("child"), top);
    const qint64 hidden = store.category(QStringLiteral("hidden"), child, false);
    const qint64 other = store.category(QStringLiteral("other"));
    const qint64 topItem = store.item(top, QStringLiteral("t"), true, true);
    store.item(child, QStringLiteral("c"), true, true);
    store.item(hidden, QStringLiteral("h"), true, true);
    store.item(other, QStringLiteral("o"), true, true);
    Window w(store.home());
    QVERIFY(w.start());
    MessageBoxes::Script script;

    // clearing empties the category's own rows; its children keep theirs
    script.answer(QMessageBox::Yes);
    w.trigger("ActCatClear");
    QCOMPARE(script.shown().first().caption, QStringLiteral("提示"));
    // The question counts only top's own item: 1.
    QCOMPARE(script.shown().first().text, QStringLiteral("是否清空分类“top”的所有数据？其中的 1 个商品将被删除。"));
    QCOMPARE(script.shown().first().icon, QMessageBox::Question);
    QCOMPARE(script.shown().first().defaultButton, QMessageBox::No);
    for (const char *table : {"BaseData", "BabyData", "PPData"}) {
        QCOMPARE(store.count(QString::fromLatin1(table), top), 0);
        // Each table loses top's row but keeps child's.
        QCOMPARE(store.count(QString::fromLatin1(table), child), 1);
    }
    QCOMPARE(store.tick(QStringLiteral("BaseData"), topItem), -2);
    QCOMPARE(w.shownNames(), QStringList());
    // Clearing deletes items only; all four categories remain.
    QCOMPARE(store.dm.scalar(QStringLiteral("select count(*) from Category")).toInt(), 4);

    // answering No deletes nothing
    script.clear();
    script.answer(QMessageBox::No);
    w.trigger("ActCatDel");
    // the question names the category and the items that go: the hidden child's too
    QCOMPARE(script.texts(), QStringList{QStringLiteral("是否删除分类“top”及其子分类？其中的 2 个商品将一并删除。")});
    QCOMPARE(script.shown().first().defaultButton, QMessageBox::No); // Enter alone deletes nothing
    // No kept both top-level categories.
    QCOMPARE(w.topLevelCount(), 2);

    // deleting takes the whole subtree, hidden categories and every item form included
    script.answer(QMessageBox::Yes);
    w.trigger("ActCatDel");
    // The whole subtree of top goes, and only other is left, in the tree and in the store.
    QCOMPARE(w.topLevelCount(), 1);
    QCOMPARE(store.dm.scalar(QStringLiteral("select group_concat(cName) from Category")).toString(), QStringLiteral("other"));
    for (const char *table : {"BaseData", "BabyData", "PPData"}) {
        for (qint64 cID : {top, child, hidden})
            QCOMPARE(store.count(QString::fromLatin1(table), cID), 0);
        QCOMPARE(store.count(QString::fromLatin1(table), other), 1);
    }
    // the tree moved on to the remaining category and shows its items
    QCOMPARE(w.frm->SelectedCategory()->cID, other);
    QCOMPARE(w.shownNames(), QStringList{QStringLiteral("o")});
}

void TestMainWindow::droppedHeaderGroupsTheActiveView()
{
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    for (const char *name : {"x", "y", "x"})
        store.item(c, QString::fromLatin1(name), true, false);
    Window w(store.home());
    QVERIFY(w.start());
    auto *box = w.frm->findChild<GroupByBox *>(QStringLiteral("GroupByBox"));
    auto *hint = box->findChild<QLabel *>(QStringLiteral("GroupByHint"));
    auto *ungroup = box->findChild<QPushButton *>(QStringLiteral("btnUngroup"));
    // The drag-enter must be accepted before the drop is sent; the mime data names the level and
    // the column being dropped.
    const auto drop = [&](const QString &level, int column) {
        std::unique_ptr<QMimeData> mime(GroupByBox::columnMime(level, column));
        QDragEnterEvent enter(box->rect().center(), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(box, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(box->rect().center()), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(box, &dropped);
    };

    drop(QStringLiteral("cxgrdlvl_Base"), 1);
    QCOMPARE(w.active()->model()->groupColumn(), 1);
    // Grouping by name gives two group rows, x and y, above the three items: 2 + 3 rows.
    QCOMPARE(w.active()->model()->rowCount(), 2 + 3);
    QVERIFY(hint->isHidden() && !ungroup->isHidden());
    // The ungroup button takes over from the hint and names the grouped column.
    QVERIFY(ungroup->text().startsWith(QStringLiteral("商品名称")));

    // the tick command skips the group rows of the selection
    w.selectRows({0, 1, 2});
    w.trigger("actCheck");
    QCOMPARE(store.dm.scalar(QStringLiteral("select count(*) from BaseData where 选择=-1")).toInt(), 2);
    QCOMPARE(store.dm.scalar(QStringLiteral("select count(*) from BabyData where 选择=-1")).toInt(), 2);

    // each view has its own grouping; a header of another view changes nothing here
    w.trigger("actBrowseTB");
    // The BabyData view has no grouping of its own, so the hint shows again.
    QVERIFY(!hint->isHidden());
    // A header from cxgrdlvl_Base dropped while another view is active leaves that view ungrouped.
    drop(QStringLiteral("cxgrdlvl_Base"), 2);
    QCOMPARE(w.active()->model()->groupColumn(), -1);
    w.trigger("actBrowseBase");
    QVERIFY(hint->isHidden());
    // Back on the base view, ungrouping gives the three plain rows and brings the hint back.
    ungroup->click();
    QCOMPARE(w.active()->model()->groupColumn(), -1);
    QCOMPARE(w.active()->model()->rowCount(), 3);
    QVERIFY(!hint->isHidden());
}

void TestMainWindow::helpOpensTheLocalManual()
{
    StoreFixture store;
    Window w(store.home());
    QVERIFY(w.start());
    PageRecorder pages;
    MessageBoxes::Script script;
    w.trigger("ActHelp");
    // Help opens exactly one page, and it is a local file.
    QCOMPARE(pages.pages.size(), 1);
    const QUrl manual = pages.pages.first();
    QVERIFY(manual.isLocalFile());
    QFile file(manual.toLocalFile());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(manual.toString()));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("<h1>Rowshift (岚石通)</h1>")));
    QVERIFY(html.contains(QStringLiteral("Editing many items at once")));
    QVERIFY(!html.contains(QStringLiteral("For engineers"))); // the sellers' sections only
    // The screenshot the manual uses lies next to it under docs/screenshots.
    QVERIFY(QFileInfo::exists(QFileInfo(file).absolutePath() + QStringLiteral("/docs/screenshots/main-window-zh.png")));

    w.trigger("ActAbout");
    QCOMPARE(script.shown().size(), 1);
    const QString about = script.shown().first().text;
    // The about box names the version, the licence, the Qt version in use and the SQLite major
    // version.
    for (const QString &part : {QStringLiteral("2.01"), QStringLiteral("许可"), QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
                                QStringLiteral("SQLite 3.")})
        QVERIFY2(about.contains(part), qPrintable(about));
}

void TestMainWindow::helpWithoutBrowserSaysSo()
{
    StoreFixture store; // opened here, not by the program's start-up: the window needs only a context
    Settings settings(store.home().settingsDir());
    MainWindow frm(AppContext{store.dm, nullptr, store.home(), settings});
    MessageBoxes::Script script;
    frm.findChild<QAction *>(QStringLiteral("ActHelp"))->trigger(); // offscreen there is no browser
    QCOMPARE(script.shown().size(), 1);
    QVERIFY2(script.shown().first().text.contains(QStringLiteral("无法启动网页浏览器")), qPrintable(script.texts().join(u'|')));
    // The box gives the manual's path, so the user can open it by hand.
    QVERIFY(script.shown().first().text.contains(QDir::toNativeSeparators(ManualPath())));
}

void TestMainWindow::minimiseRestoreAndClose()
{
    StoreFixture store;
    store.category(QStringLiteral("c"));
    Window w(store.home());
    QVERIFY(w.start());
    auto *tray = w.frm->findChild<QSystemTrayIcon *>(QStringLiteral("RzTrayIcon"));
    QVERIFY(tray);
    // The tray icon's tooltip is the window caption.
    QCOMPARE(tray->toolTip(), MainWindow::Caption());
    QVERIFY(!tray->isVisible()); // hidden until the window is first minimised
    auto *menu = w.frm->findChild<QMenu *>(QStringLiteral("IconPM"));
    // The tray menu has two entries: one to show the window and one to quit.
    QCOMPARE(entries(menu->actions()), (QStringList{QStringLiteral("显示主界面"), QStringLiteral("退出(&X)")}));

    w.trigger("actMini");
    // With a notification area the window hides behind the tray icon; without one it is only
    // minimised.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QVERIFY(tray->isVisible() && !w.frm->isVisible());
    else
        QTRY_VERIFY(w.frm->isMinimized()); // no notification area (offscreen): an ordinary minimise
    w.frm->findChild<QAction *>(QStringLiteral("mnuShowMain"))->trigger();
    // mnuShowMain brings the window back, neither hidden nor minimised.
    QTRY_VERIFY(w.frm->isVisible() && !w.frm->isMinimized());

    w.trigger("actExit");
    // actExit hides the window.
    QVERIFY(!w.frm->isVisible());
    QVERIFY(!w.startup.catalog().database().isOpen()); // closing disconnects the store
}

// A command that runs as a job and is cancelled while it waits for the store (another
// connection holds the write lock) takes back what it did: nothing changes, nothing is shown.
void TestMainWindow::cancelledCommandsChangeNothing_data()
{
    // confirm marks the commands that ask a question first; Script answers Yes for them before the
    // command runs.
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("delete category") << QByteArray("ActCatDel") << true;
    QTest::newRow("clear category") << QByteArray("ActCatClear") << true;
    QTest::newRow("browse as Paipai") << QByteArray("actBrowsePP") << false;
    QTest::newRow("untick all") << QByteArray("actCanAllCheck") << false;
}

void TestMainWindow::cancelledCommandsChangeNothing()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, confirm);
    StoreFixture store;
    const qint64 c = store.category(QStringLiteral("c"));
    const qint64 id = store.item(c, QStringLiteral("x"));
    // The item starts ticked, so the cancelled untick-all must leave it at -1.
    store.dm.exec(QStringLiteral("update BaseData set 选择=-1 where bID=?"), {id});
    Window w(store.home());
    QVERIFY(w.start());
    MessageBoxes::Script script;
    if (confirm)
        script.answer(QMessageBox::Yes);
    // The fixture's own connection takes the write lock, so the command's job has to wait for the
    // store.
    QVERIFY(store.dm.beginWork());
    bool modal = false;
    // A zero timer fires from the event loop of the progress dialog. It checks that the dialog is
    // the active modal widget, clicks cancel and only then commits, so the job is cancelled while
    // it is still waiting.
    QTimer::singleShot(0, w.frm.get(), [&] {
        auto *progress = w.frm->findChild<ProgressDialog *>();
        QVERIFY(progress);
        modal = QApplication::activeModalWidget() == progress;
        progress->m_cancelButton->click();
        QVERIFY(store.dm.commitWork());
    });
    // Returns only after the job has ended, so the checks below see its final state.
    w.trigger(command.constData());
    QVERIFY(modal);
    QCOMPARE(script.shown().size(), confirm ? 1 : 0); // the question only: no error box
    // One category, the item still in BaseData and still ticked, and no PPData rows: no command
    // left a change behind.
    QCOMPARE(store.dm.scalar(QStringLiteral("select count(*) from Category")).toInt(), 1);
    QCOMPARE(store.count(QStringLiteral("BaseData"), c), qint64(1));
    QCOMPARE(store.tick(QStringLiteral("BaseData"), id), -1);
    QCOMPARE(store.count(QStringLiteral("PPData"), c), qint64(0));
    QCOMPARE(w.topLevelCount(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
