// The database connection dialog: its two sources, saving them, and switching the program's database.
#include "app/database/connection_string_editor.h"
#include "app/database/database_dialog.h"
#include "app/database/startup_failure_dialog.h"
#include "app/category/category_tree.h"
#include "app/database/connection_source.h"
#include "app/widgets/dialog_widgets.h"
#include "app/widgets/file_dialogs.h"
#include "dialog_fixture.h"
#include "testing/test_store.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QtTest>

namespace {

// Expected texts are compared exactly: one after a successful connect, and one for the question
// shown when a database has none of the program's tables.
const QString kConnected = QStringLiteral("数据库连接成功，界面数据将重新打开！");
const QString kAskCreateTables = QStringLiteral("该数据库中还没有岚石通的数据表格。\r\n是否现在在该数据库中创建这些数据表格？");

// Lists the column-0 text of the top-level rows only. Child categories are not visited.
QStringList treeTexts(QTreeView *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->model()->rowCount(); ++i)
        texts << tree->model()->index(i, 0).data().toString();
    return texts;
}

// Counts the rows of Category through the given connection, which shows which catalog that
// connection points at.
qint64 categoriesSeenBy(CatalogConnection &dm)
{
    return dm.scalar(QStringLiteral("select count(*) from Category")).toLongLong();
}

// A database file holding what the statements make.
bool makeDatabaseFile(const QString &path, const QStringList &statements)
{
    // A failure is reported to the caller only as false; the error text stays here.
    QString error;
    CatalogConnection dm;
    // The file is created first and then connected. If creation fails, the connect is not
    // attempted.
    if (!TakeOutcome(CreateDatabase(path), error) || !TakeOutcome(ConnectDatabase(dm, DatabaseConnectionString(path)), error))
        return false;
    // The statements run in the given order.
    for (const QString &sql : statements)
        dm.exec(sql);
    return true;
}

// The tables of a database, as its engine lists them.
QStringList tablesOf(const QString &connection)
{
    // If the connection fails, the result is a one-element list holding the error text, so a
    // comparison with the expected table names fails and shows the reason.
    CatalogConnection dm;
    QString error;
    if (!TakeOutcome(ConnectDatabase(dm, connection), error))
        return {error};
    QStringList tables = dm.database().tables();
    // Sorted so the comparison does not depend on the order in which the engine lists tables.
    tables.sort();
    return tables;
}

// The test cluster trusts its Unix socket and asks for this password over TCP.
QString testServerPassword()
{
    // The environment variable overrides the built-in password. An unset or empty variable falls
    // back to it.
    const QString given = qEnvironmentVariable("ROWSHIFT_TEST_DB_PASSWORD");
    return given.isEmpty() ? QStringLiteral("rowshift-test") : given;
}

// A new, empty database on the test server, reached over TCP so that the password counts.
ConnectionFields freshServerDatabase(const Home &home)
{
    QString error;
    // freshSource returns an empty string and fills the error when it fails. qFatal then aborts
    // the whole test run.
    const QString source = TestEngine::freshSource(home, error);
    if (source.isEmpty())
        qFatal("no test database: %s", qUtf8Printable(error));
    // Only the host is replaced; port, user, database and the rest keep their parsed values.
    ConnectionFields fields = ParseConnectionFields(source);
    fields.host = QStringLiteral("127.0.0.1");
    return fields;
}

// Fills a field as the user's typing does, so that the dialog hears of the edit.
void typeInto(QLineEdit *edit, const QString &text)
{
    // setText does not emit textEdited, which the dialog listens for. The signal is emitted by
    // hand with the edit's resulting text.
    edit->setText(text);
    emit edit->textEdited(edit->text());
}

void chooseSslMode(DatabaseDialog &dlg, const QString &mode)
{
    // findData searches the items' data, not their visible text. A mode that is not offered gives
    // -1 and fails the check.
    const int index = dlg.m_sslModeCombo->findData(mode);
    QVERIFY(index >= 0);
    dlg.m_sslModeCombo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which is meant for user picks. It is emitted here
    // so the dialog reacts as it would to a choice made by hand.
    emit dlg.m_sslModeCombo->activated(index);
}

void fillServerForm(DatabaseDialog &dlg, const ConnectionFields &fields)
{
    // The connection-string choice is made first, because the server group is enabled only while
    // that choice is checked.
    dlg.m_connectionStringChoice->setChecked(true);
    typeInto(dlg.m_hostEdit, fields.host);
    typeInto(dlg.m_portEdit, fields.port);
    typeInto(dlg.m_databaseEdit, fields.database);
    typeInto(dlg.m_userEdit, fields.user);
    typeInto(dlg.m_passwordEdit, fields.password);
    chooseSslMode(dlg, fields.sslMode);
}

// Skips the current test when no test server runs. The do-while wrapper makes the macro a single
// statement, so it behaves correctly after an unbraced if.
#define SKIP_WITHOUT_SERVER()                                                                                          \
    do {                                                                                                               \
        if (!TestEngine::serverRun())                                                                                   \
            QSKIP("needs the test server: the _pg run has it");                                                        \
    } while (false)

} // namespace

class TestDatabaseDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void opensWithTheDefaults();
    void savesTheChosenSource();
    void connectsToAnotherDatabaseFile();
    void connectsThroughAConnectionString();
    void failedConnectionKeepsTheOpenOne_data();
    void failedConnectionKeepsTheOpenOne();
    void serverSourcesKeepNoPassword_data();
    void serverSourcesKeepNoPassword();
    void createsANewCatalogFile();
    void serverFormAndStringFollowEachOther_data();
    void serverFormAndStringFollowEachOther();
    void unusableServersAreRefused_data();
    void unusableServersAreRefused();
    void createsTablesInAnEmptyServerDatabase();
    void opensOnTheOpenCatalog();
    void startupAsksForTheServersPassword();
};

void TestDatabaseDialog::opensWithTheDefaults()
{
    SKIP_ON_SERVER("the home's catalog file");
    Desk desk;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        QCOMPARE(dlg.windowTitle(), QStringLiteral("数据库配置"));
        // The mode is compared as a plain number.
        QCOMPARE(dlg.mode(), 1);
        // it opens on the catalog that is open: the home's Data.db
        QVERIFY(dlg.m_fileChoice->isChecked());
        QCOMPARE(dlg.m_fileEdit->text(), DataLinkFileText(desk.store.home().databasePath()));
        QVERIFY(dlg.m_fileEdit->isEnabled());
        // The string edit still shows the relative default string, but it stays disabled while the
        // file source is chosen.
        QCOMPARE(dlg.m_connectionStringEdit->text(), QStringLiteral("Driver=QSQLITE;Database=Data.db"));
        QVERIFY(!dlg.m_connectionStringEdit->isEnabled());
        // the server form stands beside the string; a file's string leaves it empty
        dlg.m_connectionStringChoice->setChecked(true);
        QVERIFY(dlg.m_serverGroup->isEnabled());
        QCOMPARE(dlg.m_hostEdit->text(), QString());
        QCOMPARE(dlg.m_databaseEdit->text(), QString());
        QCOMPARE(dlg.m_passwordEdit->echoMode(), QLineEdit::Password);
        dlg.m_fileChoice->setChecked(true);
        QVERIFY(!dlg.m_serverGroup->isEnabled());
        dlg.m_cancelButton->click();
    });
    desk.trigger("ActSetDb");
    // Cancelling leaves no dialog unanswered and shows no message box.
    QCOMPARE(boxes.pendingDialogs(), 0);
    QVERIFY(boxes.texts().isEmpty());
}

void TestDatabaseDialog::savesTheChosenSource()
{
    SKIP_ON_SERVER("the home's catalog file");
    Desk desk;
    QVERIFY(desk.start());
    const QString other = desk.home(QStringLiteral("备份/Data.db"));
    MessageBoxes::Script boxes;
    boxes.answer(QMessageBox::Yes); // the file is not there yet: save all the same
    FileDialogs::Script files;
    files.answer(other);
    // The scripted file picks are used in order.
    files.answer(QString()); // the second pick is cancelled
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        dlg.m_fileChoice->setChecked(true);
        QVERIFY(dlg.m_fileEdit->isEnabled());
        QVERIFY(!dlg.m_connectionStringEdit->isEnabled());
        dlg.m_fileEdit->clickButton();
        // This second pick is cancelled and leaves the first pick's text in place.
        dlg.m_fileEdit->clickButton();
        // The file edit holds "FILE NAME=" followed by the path in native separators.
        QCOMPARE(dlg.m_fileEdit->text(), QStringLiteral("FILE NAME=") + QDir::toNativeSeparators(other));
        // Saving a missing file first asks for confirmation, which the queued Yes answers, and
        // then reports success.
        dlg.m_saveButton->click();
        dlg.m_cancelButton->click(); // cancel after saving: the saved source stays
    });
    desk.trigger("ActSetDb");
    QCOMPARE(boxes.texts(),
             (QStringList{QStringLiteral("连接测试失败，原因: 数据库文件不存在：%1\r\n\r\n仍然保存这个配置吗？")
                              .arg(QDir::toNativeSeparators(other)),
                          QStringLiteral("保存配置成功！")}));
    // The warning's default button is No, so pressing Enter does not keep a source that failed its
    // test.
    QCOMPARE(boxes.shown().first().defaultButton, QMessageBox::No);
    // ConnSelect=0 is what the settings file records when the file source is chosen.
    QVERIFY(TestFiles::read(desk.home(QStringLiteral("settings/settings.ini"))).contains("ConnSelect=0"));

    QVERIFY(desk.restart());
    QString stringSource;
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        // the saved file is not open (the home's Data.db is): the dialog shows the open one
        QVERIFY(dlg.m_fileChoice->isChecked());
        QVERIFY(dlg.m_fileEdit->isEnabled());
        QVERIFY(!dlg.m_connectionStringEdit->isEnabled());
        QCOMPARE(dlg.m_fileEdit->text(), DataLinkFileText(desk.store.home().databasePath()));
        dlg.m_connectionStringChoice->setChecked(true);
        // Each click opens the string editor. The two editor handlers below are registered in that
        // order, so the first edits and confirms and the second is cancelled.
        dlg.m_connectionStringEdit->clickButton();
        dlg.m_connectionStringEdit->clickButton();
        stringSource = dlg.m_connectionStringEdit->text();
        dlg.m_cancelButton->click();
    });
    // the connection string's own editor: one field per parameter
    onDialog<ConnectionStringEditor>(boxes, [](ConnectionStringEditor &editor) {
        QCOMPARE(editor.m_driverCombo->currentText(), QStringLiteral("QSQLITE"));
        QCOMPARE(editor.m_databaseEdit->text(), QStringLiteral("Data.db"));
        editor.m_databaseEdit->setText(QStringLiteral("/商店/Data.db"));
        editor.m_hostEdit->setText(QStringLiteral("localhost"));
        editor.m_portEdit->setText(QStringLiteral("5432"));
        editor.m_okButton->click();
    });
    onDialog<ConnectionStringEditor>(boxes, [](ConnectionStringEditor &editor) {
        editor.m_hostEdit->setText(QStringLiteral("elsewhere"));
        editor.m_cancelButton->click();
    });
    desk.trigger("ActSetDb");
    // The keys come out in the order Driver, Database, Host, Port. The host typed into the
    // cancelled editor does not appear.
    QCOMPARE(stringSource, QStringLiteral("Driver=QSQLITE;Database=/商店/Data.db;Host=localhost;Port=5432"));
    QCOMPARE(boxes.pendingDialogs(), 0);
}

void TestDatabaseDialog::connectsToAnotherDatabaseFile()
{
    SKIP_ON_SERVER("catalog files");
    Desk desk;
    // The two stores hold different category names, so the tree shows which catalog is open.
    desk.store.category(QStringLiteral("本店"));
    StoreFixture other;
    other.category(QStringLiteral("别的店"));
    other.category(QStringLiteral("第二家"));
    QVERIFY(desk.start());
    QCOMPARE(treeTexts(desk.frm->categoryTree()), QStringList{QStringLiteral("本店")});

    MessageBoxes::Script boxes;
    FileDialogs::Script files;
    // The file pick answers with the other fixture's database file.
    files.answer(other.home().databasePath());
    int result = -1;
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        dlg.m_fileChoice->setChecked(true);
        dlg.m_fileEdit->clickButton();
        dlg.m_connectButton->click();
        // Read right after the connect: Accepted means the connect closed the dialog.
        result = dlg.result();
    });
    desk.trigger("ActSetDb");
    QCOMPARE(boxes.texts(), (QStringList{kConnected}));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(treeTexts(desk.frm->categoryTree()), (QStringList{QStringLiteral("别的店"), QStringLiteral("第二家")}));
    // After the switch, the first category of the new catalog is selected.
    QCOMPARE(desk.frm->SelectedCategory()->cName, QStringLiteral("别的店"));
    // The program's own connection now reads the other file, which holds two categories.
    QCOMPARE(categoriesSeenBy(desk.dm()), 2);
    QCOMPARE(desk.frm->context().settings.record().ConnSelect, 0);
    QVERIFY(TestFiles::read(desk.home(QStringLiteral("settings/settings.ini"))).contains("ConnSelect=0"));
}

void TestDatabaseDialog::connectsThroughAConnectionString()
{
    // An empty database file gets the program's tables when the user says so; the relative
    // database of the default string is the home's own file.
    SKIP_ON_SERVER("catalog files");
    Desk desk;
    desk.store.category(QStringLiteral("本店"));
    // An empty database file with none of the program's tables.
    const QString bare = desk.home(QStringLiteral("空的.db"));
    QString error;
    QVERIFY_DONE(CreateDatabase(bare));
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    // Answers the create-tables question with Yes.
    boxes.answer(QMessageBox::Yes);
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        dlg.m_connectionStringChoice->setChecked(true);
        dlg.m_connectionStringEdit->setText(QStringLiteral("Driver=QSQLITE;Database=") + bare);
        dlg.m_connectButton->click();
    });
    desk.trigger("ActSetDb");
    QCOMPARE(boxes.texts(), (QStringList{kAskCreateTables, kConnected}));
    // The freshly made tables are empty, so the tree and Category have no rows.
    QCOMPARE(desk.frm->categoryTree()->model()->rowCount(), 0);
    QCOMPARE(categoriesSeenBy(desk.dm()), 0);
    // The string is stored exactly as typed.
    QCOMPARE(desk.frm->context().settings.record().ConnString, QStringLiteral("Driver=QSQLITE;Database=") + bare);

    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        // Connected through a string, the dialog still shows the open file as a file source.
        QCOMPARE(dlg.m_fileEdit->text(), DataLinkFileText(bare)); // opened on the catalog now open
        dlg.m_connectionStringChoice->setChecked(true);
        // The relative Database=Data.db resolves to the home's own file, so the tree shows 本店
        // again.
        dlg.m_connectionStringEdit->setText(QStringLiteral("Driver=QSQLITE;Database=Data.db"));
        dlg.m_connectButton->click();
    });
    desk.trigger("ActSetDb");
    QCOMPARE(treeTexts(desk.frm->categoryTree()), QStringList{QStringLiteral("本店")});
}

void TestDatabaseDialog::failedConnectionKeepsTheOpenOne_data()
{
    // fileSource picks the file choice or the string choice for the row. The reason is the
    // expected start of the failure text that follows the message header, and the rest of the text
    // can vary.
    QTest::addColumn<bool>("fileSource");
    QTest::addColumn<QString>("source"); // %1 stands for the home folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a database") << true << "FILE NAME=%1/settings/notes.db"
                                    << "该文件不是数据库文件，不能用作岚石通的数据库：";
    QTest::newRow("another program's file") << true << "FILE NAME=%1/orders.db"
                                            << "该数据库文件属于别的程序：其中没有岚石通的数据表格，却有表格 Orders。";
    QTest::newRow("another program's Category") << false << "Driver=QSQLITE;Database=%1/foreign.db"
                                                << "数据库中的表格“Category”不是本程序的表格（没有字段 cID）";
    QTest::newRow("unknown key") << false << "Driver=QSQLITE;Database=%1/Data.db;Colour=red"
                                 << "连接字符串中有无法识别的项：Colour（";
    QTest::newRow("unknown driver") << false << "Driver=QNOSUCH;Database=%1/Data.db" << "不支持的数据库驱动“QNOSUCH”：";
    // An empty connection string lacks the Database key.
    QTest::newRow("empty field") << false << "" << "连接字符串缺少 Database 项";
}

void TestDatabaseDialog::failedConnectionKeepsTheOpenOne()
{
    SKIP_ON_SERVER("catalog files");
    QFETCH(bool, fileSource);
    QFETCH(QString, source);
    QFETCH(QString, reason);
    Desk desk;
    desk.store.category(QStringLiteral("本店"));
    // 4096 bytes of 'x' make a file that is not a database.
    QVERIFY(TestFiles::write(desk.home(QStringLiteral("settings/notes.db")), QByteArray(4096, 'x')));
    // orders.db holds only an Orders table, and foreign.db a Category table without cID.
    QVERIFY(makeDatabaseFile(desk.home(QStringLiteral("orders.db")),
                             {QStringLiteral("create table Orders(no integer, total numeric)")}));
    QVERIFY(makeDatabaseFile(desk.home(QStringLiteral("foreign.db")),
                             {QStringLiteral("create table Category(name text, colour text)")}));
    // Byte copies taken before the start, compared at the end.
    const QByteArray ordersBefore = TestFiles::read(desk.home(QStringLiteral("orders.db")));
    const QByteArray foreignBefore = TestFiles::read(desk.home(QStringLiteral("foreign.db")));
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    int result = -1;
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        (fileSource ? dlg.m_fileChoice : dlg.m_connectionStringChoice)->setChecked(true);
        (fileSource ? dlg.m_fileEdit : dlg.m_connectionStringEdit)->setText(QString(source).replace(QStringLiteral("%1"), desk.home()));
        dlg.m_testButton->click();
        // The test and the connect each show exactly one message, hence two texts. The connect
        // leaves the dialog open, and result() still reports Rejected, the value of a dialog that
        // has not been accepted.
        dlg.m_connectButton->click();
        result = dlg.result();
        dlg.m_cancelButton->click();
    });
    desk.trigger("ActSetDb");
    QCOMPARE(boxes.texts().size(), 2);
    // QVERIFY2 prints the actual text when it fails.
    QVERIFY2(boxes.texts().first().startsWith(QStringLiteral("连接测试失败，原因: ") + reason), qPrintable(boxes.texts().first()));
    const QString failure = boxes.texts().last();
    QCOMPARE(boxes.shown().last().icon, QMessageBox::Critical);
    QVERIFY2(failure.startsWith(QStringLiteral("数据库连接失败，原因: ") + reason), qPrintable(failure));
    QVERIFY(failure.endsWith(QStringLiteral("\r\n请重新配置！")));
    QCOMPARE(result, int(QDialog::Rejected));
    // the open connection is untouched: the window goes on with its own store
    QCOMPARE(categoriesSeenBy(desk.dm()), 1);
    QCOMPARE(treeTexts(desk.frm->categoryTree()), QStringList{QStringLiteral("本店")});
    // No ConnSelect key was written at all.
    QVERIFY(!TestFiles::read(desk.home(QStringLiteral("settings/settings.ini"))).contains("ConnSelect"));
    // another program's files are not written into
    QCOMPARE(TestFiles::read(desk.home(QStringLiteral("orders.db"))), ordersBefore);
    QCOMPARE(TestFiles::read(desk.home(QStringLiteral("foreign.db"))), foreignBefore);
}

void TestDatabaseDialog::serverSourcesKeepNoPassword_data()
{
    // select is the chosen source passed to SavedServerSource. saved is what WithoutPassword
    // leaves of the typed string. opensServer says whether SavedServerSource returns anything.
    QTest::addColumn<int>("select");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("opensServer");
    QTest::newRow("server with password") << 1 << "Driver=QPSQL;Host=h;Database=d;User=u;Password=secret;SslMode=require"
                                          << "Driver=QPSQL;Database=d;Host=h;User=u;SslMode=require" << true;
    QTest::newRow("server chosen as file") << 0 << "Driver=QPSQL;Host=h;Database=d" << "Driver=QPSQL;Host=h;Database=d"
                                           << false;
    QTest::newRow("sqlite string") << 1 << "Driver=QSQLITE;Database=Data.db" << "Driver=QSQLITE;Database=Data.db"
                                   << false;
    QTest::newRow("empty") << 1 << "" << "" << false;
}

void TestDatabaseDialog::serverSourcesKeepNoPassword()
{
    SKIP_ON_SERVER("no connection made");
    QFETCH(int, select);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, opensServer);
    QCOMPARE(WithoutPassword(typed), saved);
    // Going by the rows, only a server driver string with select 1 yields a non-empty source; a
    // file choice, a QSQLITE string or an empty string yield none.
    QCOMPARE(!SavedServerSource(select, WithoutPassword(typed)).isEmpty(), opensServer);
}


void TestDatabaseDialog::createsANewCatalogFile()
{
    SKIP_ON_SERVER("catalog files");
    Desk desk;
    desk.store.category(QStringLiteral("本店"));
    QVERIFY(desk.start());
    // The folder does not exist, so no file can be made there.
    const QString unwritable = desk.home(QStringLiteral("没有的文件夹/新店.db"));
    const QString fresh = desk.home(QStringLiteral("新店.db"));
    MessageBoxes::Script boxes;
    FileDialogs::Script files;
    files.answer(fresh);
    // Queues the answer to the create question and then connects, returning the dialog's result
    // after that click.
    const auto connectOnce = [&](DatabaseDialog &dlg, QMessageBox::StandardButton create) {
        boxes.answer(create);
        dlg.m_connectButton->click();
        return dlg.result();
    };
    QList<int> results;
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        dlg.m_fileChoice->setChecked(true);
        dlg.m_fileEdit->setText(DataLinkFileText(unwritable));
        results << connectOnce(dlg, QMessageBox::Yes); // the folder is not there: nothing is made
        // The scripted pick sets a path that does not exist yet.
        dlg.m_fileEdit->clickButton();            // a name that does not exist yet
        results << connectOnce(dlg, QMessageBox::No);  // declined: nothing is made
        QVERIFY(!QFileInfo::exists(fresh));
        QCOMPARE(categoriesSeenBy(desk.dm()), 1);
        results << connectOnce(dlg, QMessageBox::Yes);
    });
    desk.trigger("ActSetDb");
    QCOMPARE(results, (QList<int>{QDialog::Rejected, QDialog::Rejected, QDialog::Accepted}));
    const QString askCreate = QStringLiteral("数据库文件不存在：%1\r\n是否在该位置新建一个空的岚石通数据库？");
    // Five texts in order: the question and the failure for the missing folder, the declined
    // question for the new name, then the question again and the success message.
    QCOMPARE(boxes.texts(),
             (QStringList{askCreate.arg(QDir::toNativeSeparators(unwritable)),
                          QStringLiteral("数据库连接失败，原因: 无法在该位置新建数据库文件：%1\r\n请重新配置！")
                              .arg(QDir::toNativeSeparators(unwritable)),
                          askCreate.arg(QDir::toNativeSeparators(fresh)),
                          askCreate.arg(QDir::toNativeSeparators(fresh)), kConnected}));
    QCOMPARE(boxes.shown().at(0).defaultButton, QMessageBox::No);
    QVERIFY(!QFileInfo::exists(unwritable));
    // the new file is a whole, empty catalog, and the window now works on it
    QCOMPARE(categoriesSeenBy(desk.dm()), 0);
    QCOMPARE(desk.frm->categoryTree()->model()->rowCount(), 0);
    // The program's connection now names the new file.
    QCOMPARE(desk.dm().database().databaseName(), fresh);
    // A separate connection checks that the file is a catalog and that every expected table is
    // present.
    CatalogConnection check;
    QString error;
    QVERIFY_DONE(ConnectDatabase(check, DatabaseConnectionString(fresh)));
    QCOMPARE(InspectCatalog(check, error), CatalogContents::Catalog);
    const Outcome<QVector<bool>> present = FindTables(check, ExpectedTables());
    QVERIFY_DONE(present);
    QVERIFY(!present.value().contains(false));
    // The saved file source has the "FILE NAME=" form.
    QCOMPARE(desk.frm->context().settings.record().ConnFile, DataLinkFileText(fresh));
}

void TestDatabaseDialog::serverFormAndStringFollowEachOther_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sslMode");
    QTest::addColumn<QString>("text");
    // With no port and no SSL mode, the string leaves out the Port and SslMode keys.
    QTest::newRow("socket folder") << "/var/run/postgresql" << "" << "rowshift" << "seller" << ""
                                   << "Driver=QPSQL;Database=rowshift;Host=/var/run/postgresql;User=seller";
    // Keys come out in the order Driver, Database, Host, Port, User, SslMode.
    QTest::newRow("named server over TLS")
        << "shop-server" << "5433" << "店铺" << "张三" << "verify-full"
        << "Driver=QPSQL;Database=店铺;Host=shop-server;Port=5433;User=张三;SslMode=verify-full";
    // An empty database is still written as "Database=", while an empty user is left out.
    QTest::newRow("address only") << "192.168.1.10" << "" << "" << "" << "require"
                                  << "Driver=QPSQL;Database=;Host=192.168.1.10;SslMode=require";
}

void TestDatabaseDialog::serverFormAndStringFollowEachOther()
{
    SKIP_ON_SERVER("no connection made");
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, sslMode);
    QFETCH(QString, text);
    Desk desk;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    // Compares each form field with the row, and the password field with the given text.
    const auto formShows = [&](DatabaseDialog &dlg, const QString &password) {
        QCOMPARE(dlg.m_hostEdit->text(), host);
        QCOMPARE(dlg.m_portEdit->text(), port);
        QCOMPARE(dlg.m_databaseEdit->text(), database);
        QCOMPARE(dlg.m_userEdit->text(), user);
        QCOMPARE(dlg.m_sslModeCombo->currentData().toString(), sslMode);
        QCOMPARE(dlg.m_passwordEdit->text(), password);
    };
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        ConnectionFields fields;
        fields.host = host;
        fields.port = port;
        fields.database = database;
        fields.user = user;
        fields.sslMode = sslMode;
        // The form's password is never written into the string built from the form.
        fields.password = QStringLiteral("秘密pw");
        fillServerForm(dlg, fields);
        QCOMPARE(dlg.m_connectionStringEdit->text(), text); // the password stays in the form
        // a string typed by hand fills the form, its password too
        typeInto(dlg.m_connectionStringEdit, QStringLiteral("Driver=QSQLITE;Database=Data.db"));
        QCOMPARE(dlg.m_hostEdit->text(), QString());
        // A password appended to a typed string reaches the password field.
        typeInto(dlg.m_connectionStringEdit, text + QStringLiteral(";Password=typed"));
        formShows(dlg, QStringLiteral("typed"));
        dlg.m_cancelButton->click();
    });
    desk.trigger("ActSetDb");

    // a saved server source fills the form back in; the open file stays the chosen source
    desk.frm->context().settings.record().ConnSelect = 1;
    desk.frm->context().settings.record().ConnString = text;
    QVERIFY(desk.frm->context().settings.SaveSettings(SettingsSection::ConnSet));
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        QVERIFY(dlg.m_fileChoice->isChecked());
        // The saved string carries no password, so the password field stays empty.
        formShows(dlg, QString());
        dlg.m_cancelButton->click();
    });
    desk.trigger("ActSetDb");
    QCOMPARE(boxes.pendingDialogs(), 0);
}

void TestDatabaseDialog::unusableServersAreRefused_data()
{
    // Each row appends a change to a working source, or flags a foreign table to create first.
    QTest::addColumn<QString>("change"); // appended to the test database's string: a later key wins
    QTest::addColumn<bool>("foreignTable");
    QTest::addColumn<QString>("reason");
    // The expected reasons are matched anywhere in the messages, not only at their start.
    QTest::newRow("wrong password") << "Host=127.0.0.1;Password=wrong" << false << "用户名或密码不正确（用户 rowshift）";
    QTest::newRow("unreachable port") << "Host=127.0.0.1;Port=1" << false
                                      << "无法连接到数据库服务器 127.0.0.1（端口 1）：服务器未启动或无法访问。";
    QTest::newRow("no such database") << "Database=rowshift_none" << false << "服务器上没有数据库“rowshift_none”";
    QTest::newRow("unknown key") << "Colour=red" << false << "连接字符串中有无法识别的项：Colour（";
    QTest::newRow("another program's table") << "" << true << "数据库中的表格“Category”不是本程序的表格（没有字段 cID）";
}

void TestDatabaseDialog::unusableServersAreRefused()
{
    SKIP_WITHOUT_SERVER();
    QFETCH(QString, change);
    QFETCH(bool, foreignTable);
    QFETCH(QString, reason);
    Desk desk;
    desk.store.category(QStringLiteral("本店"));
    QString error;
    QString source = TestEngine::freshSource(desk.store.home(), error);
    QVERIFY2(!source.isEmpty(), qPrintable(error));
    // Through a separate connection, a lowercase category table without cID is made before the
    // program starts.
    if (foreignTable) {
        CatalogConnection other;
        QVERIFY_DONE(ConnectDatabase(other, source));
        other.exec(QStringLiteral("create table category(id integer, title text)"));
    }
    // Nothing is appended when the change is empty, so the foreign-table row uses the working
    // source.
    if (!change.isEmpty())
        source += QLatin1Char(';') + change;
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    int result = -1;
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        dlg.m_connectionStringChoice->setChecked(true);
        typeInto(dlg.m_connectionStringEdit, source);
        dlg.m_testButton->click();
        // Exactly two texts are expected, so the create-tables question must not appear.
        boxes.answer(QMessageBox::Yes); // would create tables, were it asked
        dlg.m_connectButton->click();
        result = dlg.result();
        dlg.m_cancelButton->click();
    });
    desk.trigger("ActSetDb");
    const QStringList texts = boxes.texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts.first().startsWith(QStringLiteral("连接测试失败，原因: ")) && texts.first().contains(reason),
             qPrintable(texts.first()));
    QVERIFY2(texts.last().startsWith(QStringLiteral("数据库连接失败，原因: ")) && texts.last().contains(reason),
             qPrintable(texts.last()));
    QCOMPARE(result, int(QDialog::Rejected));
    // The program stays on its own file catalog.
    QVERIFY(!desk.dm().onServer());
    QCOMPARE(categoriesSeenBy(desk.dm()), 1);
    QVERIFY(!TestFiles::read(desk.home(QStringLiteral("settings/settings.ini"))).contains("ConnSelect"));
    // The server database still holds only the foreign table; no program tables were added to it.
    if (foreignTable)
        QCOMPARE(tablesOf(source), QStringList{QStringLiteral("category")});
}

// The status bar and the window title name the open catalog, and the dialog opens on it even when
// the settings name the other kind of source.
void TestDatabaseDialog::opensOnTheOpenCatalog()
{
    Desk desk;
    // Settings written before the start name the other kind of source, an old path elsewhere,
    // rather than what will really open: ConnSelect 1 for a local run, 0 on a server run.
    Settings saved(desk.store.home().settingsDir());
    saved.record().ConnSelect = TestEngine::serverRun() ? 0 : 1;
    saved.record().ConnString = QStringLiteral("Driver=QSQLITE;Database=/elsewhere/old.db");
    saved.record().ConnFile = QStringLiteral("FILE NAME=/elsewhere/old.db");
    QVERIFY(saved.SaveSettings(SettingsSection::ConnSet));
    if (TestEngine::serverRun()) {
        // On a server run, start-up is pointed at a fresh server database with the password and
        // with SSL disabled.
        ConnectionFields server = freshServerDatabase(desk.store.home());
        server.password = testServerPassword();
        server.sslMode = QStringLiteral("disable");
        desk.startup->setCatalogSource(ConnectionFieldsText(server));
    }
    QVERIFY(desk.start());
    // The open connection's host and database, taken from its own connection text.
    const ConnectionFields open = ParseConnectionFields(CurrentConnection(desk.dm()));
    const QString status = desk.frm->findChild<QLabel *>(QStringLiteral("StatusPanel1"))->text();
    // Server runs expect the host and database names; local runs expect the native path of the
    // home's Data.db.
    const QStringList names = TestEngine::serverRun()
        ? QStringList{open.host, open.database}
        : QStringList{QDir::toNativeSeparators(desk.store.home().databasePath())};
    for (const QString &name : names) {
        QVERIFY2(status.contains(name), qPrintable(status));
        QVERIFY2(desk.frm->windowTitle().contains(name), qPrintable(desk.frm->windowTitle()));
    }
    // The status bar must not name the path from the settings.
    QVERIFY(!status.contains(QStringLiteral("elsewhere")));
    MessageBoxes::Script boxes;
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        if (TestEngine::serverRun()) {
            QVERIFY(dlg.m_connectionStringChoice->isChecked());
            QCOMPARE(dlg.m_hostEdit->text(), open.host);
            QCOMPARE(dlg.m_databaseEdit->text(), open.database);
            // The password is matched without regard to case, so no spelling of the key may
            // appear.
            QVERIFY(!dlg.m_connectionStringEdit->text().contains(QStringLiteral("Password"), Qt::CaseInsensitive));
        } else {
            QVERIFY(dlg.m_fileChoice->isChecked());
            QCOMPARE(dlg.m_fileEdit->text(), DataLinkFileText(desk.store.home().databasePath()));
        }
        dlg.m_cancelButton->click();
    });
    desk.trigger("ActSetDb");
    QCOMPARE(boxes.pendingDialogs(), 0);
}

// A server that wants a password at start gets it from the start-up dialog; a wrong one is asked
// for again, and nothing of it reaches settings.ini.
void TestDatabaseDialog::startupAsksForTheServersPassword()
{
    SKIP_WITHOUT_SERVER();
    Desk desk;
    ConnectionFields server = freshServerDatabase(desk.store.home());
    // SSL is disabled and the password removed, so the start must ask for the password.
    server.sslMode = QStringLiteral("disable");
    server.password.clear();
    desk.startup->setCatalogSource(ConnectionFieldsText(server));
    MessageBoxes::Script boxes;
    QStringList reasons;
    // Two handlers are queued. The first types a wrong password and the second the right one, and
    // each records the reason shown and retries.
    for (const QString &typed : {QStringLiteral("wrong"), testServerPassword()}) {
        // typed is captured by value because the loop ends before the handlers run.
        onDialog<TStartupFailureDlg>(boxes, [&reasons, typed](TStartupFailureDlg &dlg) {
            reasons << dlg.findChild<QLabel *>(QStringLiteral("lblReason"))->text();
            QVERIFY(dlg.findChild<QPushButton *>(QStringLiteral("btnOpenDataDb")));
            auto *password = dlg.findChild<QLineEdit *>(QStringLiteral("edtPassword"));
            QVERIFY(password);
            // keyClicks types key by key, as a user would.
            QTest::keyClicks(password, typed);
            dlg.findChild<QPushButton *>(QStringLiteral("btnRetry"))->click();
        });
    }
    QVERIFY(desk.start());
    QCOMPARE(boxes.pendingDialogs(), 0);
    QCOMPARE(reasons.size(), 2);
    // Both reasons must read as the server asking for a password.
    for (const QString &reason : reasons)
        QVERIFY2(ServerAskedForPassword(reason), qPrintable(reason));
    QVERIFY(desk.dm().onServer());
    QCOMPARE(ParseConnectionFields(CurrentConnection(desk.dm())).database, server.database);
    // The password value does not appear anywhere in the settings file.
    QVERIFY(!TestFiles::read(desk.home(QStringLiteral("settings/settings.ini"))).contains(testServerPassword().toUtf8()));

    // quitting at the question ends the start
    Desk again;
    // A new fixture with the same source, where 退出 is pressed at the question.
    again.startup->setCatalogSource(ConnectionFieldsText(server));
    onDialog<TStartupFailureDlg>(boxes, [](TStartupFailureDlg &dlg) {
        dlg.findChild<QPushButton *>(QStringLiteral("btnQuit"))->click();
    });
    // The open fails and no main window is made.
    QVERIFY(!again.open());
    QVERIFY(!again.frm);
    // and Data.db is the way out
    Desk local;
    local.store.category(QStringLiteral("本机"));
    // Here the Data.db button is chosen, so the program opens the local file with its one
    // category.
    local.startup->setCatalogSource(ConnectionFieldsText(server));
    onDialog<TStartupFailureDlg>(boxes, [](TStartupFailureDlg &dlg) {
        dlg.findChild<QPushButton *>(QStringLiteral("btnOpenDataDb"))->click();
    });
    QVERIFY(local.start());
    QVERIFY(!local.dm().onServer());
    QCOMPARE(categoriesSeenBy(local.dm()), 1);
}

void TestDatabaseDialog::createsTablesInAnEmptyServerDatabase()
{
    SKIP_WITHOUT_SERVER();
    Desk desk;
    desk.store.category(QStringLiteral("本店"));
    // A fresh server database, filled into the form with the password and SSL disabled.
    ConnectionFields server = freshServerDatabase(desk.store.home());
    server.password = testServerPassword();
    server.sslMode = QStringLiteral("disable");
    QVERIFY(desk.start());
    MessageBoxes::Script boxes;
    QList<int> results;
    QStringList tablesAfterNo;
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        fillServerForm(dlg, server);
        // The program's tables must not be created when the question is declined.
        dlg.m_connectButton->click(); // the tables are not wanted
        results << dlg.result();
        // Read while the dialog is still open, through a separate connection, to show that the
        // decline created no tables.
        tablesAfterNo = tablesOf(ConnectionFieldsText(server));
        boxes.answer(QMessageBox::Yes);
        dlg.m_connectButton->click();
        results << dlg.result();
    });
    desk.trigger("ActSetDb");
    QCOMPARE(results, (QList<int>{QDialog::Rejected, QDialog::Accepted}));
    // The question appears on both connects, and the success message follows the second.
    QCOMPARE(boxes.texts(), (QStringList{kAskCreateTables, kAskCreateTables, kConnected}));
    QCOMPARE(boxes.shown().at(0).defaultButton, QMessageBox::No);
    QCOMPARE(tablesAfterNo, QStringList());
    // the window works on the new server catalog, reached with the form's password
    QVERIFY(desk.dm().onServer());
    QCOMPARE(categoriesSeenBy(desk.dm()), 0);
    QCOMPARE(desk.frm->categoryTree()->model()->rowCount(), 0);
    // The settings file keeps the host but neither the Password key nor its value.
    const QByteArray ini = TestFiles::read(desk.home(QStringLiteral("settings/settings.ini")));
    QVERIFY(ini.contains("Host=127.0.0.1"));
    QVERIFY(!ini.contains("Password"));
    QVERIFY(!ini.contains(server.password.toUtf8()));

    // the next start opens the saved server (the password now from PGPASSWORD) and the form shows it
    qputenv("PGPASSWORD", server.password.toUtf8());
    const bool restarted = desk.restart();
    qunsetenv("PGPASSWORD");
    QVERIFY(restarted);
    QVERIFY(desk.dm().onServer());
    onDialog<DatabaseDialog>(boxes, [&](DatabaseDialog &dlg) {
        QVERIFY(dlg.m_connectionStringChoice->isChecked());
        QCOMPARE(dlg.m_hostEdit->text(), server.host);
        QCOMPARE(dlg.m_portEdit->text(), server.port);
        QCOMPARE(dlg.m_databaseEdit->text(), server.database);
        QCOMPARE(dlg.m_userEdit->text(), server.user);
        QCOMPARE(dlg.m_sslModeCombo->currentData().toString(), server.sslMode);
        // The password field stays empty, because the saved source has none.
        QCOMPARE(dlg.m_passwordEdit->text(), QString());
        dlg.m_cancelButton->click();
    });
    desk.trigger("ActSetDb");
    QCOMPARE(boxes.pendingDialogs(), 0);
}

// QTEST_MAIN supplies main() for this class. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestDatabaseDialog)
#include "tst_database_dialog.moc"
