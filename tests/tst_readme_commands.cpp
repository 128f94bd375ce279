#include "base/home.h"
#include "testing/test_store.h"
#include "testing/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>

// The command examples of README.md run as shown, in their order, against one fresh home.
//
// Which commands run: every line of a fenced code block of README.md that starts with
// `rowshift-cli` or `scripts/run` followed by arguments (a line ending in a backslash continues
// on the next line; a `#` after a blank starts a comment). Left out: `scripts/run` alone and
// `scripts/run ARGS...` (the desktop program and the placeholder), and, unless ROWSHIFT_TEST_DB
// names a test server, commands that name a server themselves (`--db`, `copy-store`, `upload-media`).
// `scripts/run ARGS` is the built `rowshift-cli ARGS`, so the test runs rowshift-cli directly.
// Every command gets the test's fresh home: a `--home DIR` in the command is replaced, a command
// without one gets it. They run in a scratch working folder holding a copy of `examples/` and the
// files the README tells the seller to bring (footer.html, contacts.txt), through /bin/sh so that
// quoting works as in the README. On the _pg run the home's catalog is a fresh server database.
class TestReadmeCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void commandsWorkAsShown();

private:
    static QStringList readmeCommands();
    static bool namesAServer(const QString &command);
    static QString withHome(QString arguments, const QString &home);
};

QStringList TestReadmeCommands::readmeCommands()
{
    QFile readme(QStringLiteral(ROWSHIFT_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    static const QRegularExpression comment(QStringLiteral("\\s+#.*$"));
    QStringList commands;
    bool inBlock = false;
    QString pending;
    for (const QString &raw : lines) {
        if (raw.startsWith(QLatin1String("```"))) {
            inBlock = !inBlock;
            pending.clear();
            continue;
        }
        if (!inBlock)
            continue;
        QString line = QString(raw).remove(comment).trimmed();
        if (line.endsWith(QLatin1Char('\\'))) {
            pending += line.chopped(1) + QLatin1Char(' ');
            continue;
        }
        line = (pending + line).simplified();
        pending.clear();
        if (line.startsWith(QLatin1String("rowshift-cli ")))
            commands << line.mid(int(qstrlen("rowshift-cli ")));
        else if (line.startsWith(QLatin1String("scripts/run ")) && !line.contains(QLatin1String("ARGS...")))
            commands << line.mid(int(qstrlen("scripts/run ")));
    }
    return commands;
}

bool TestReadmeCommands::namesAServer(const QString &command)
{
    static const QRegularExpression server(QStringLiteral("(^|\\s)(--db|copy-store|upload-media)(\\s|$)"));
    return server.match(command).hasMatch();
}

QString TestReadmeCommands::withHome(QString arguments, const QString &home)
{
    static const QRegularExpression given(QStringLiteral("--home\\s+\\S+"));
    const QString option = QStringLiteral("--home '") + home + QLatin1Char('\'');
    if (given.match(arguments).hasMatch())
        return arguments.replace(given, option);
    return option + QLatin1Char(' ') + arguments;
}

void TestReadmeCommands::commandsWorkAsShown()
{
    const QStringList commands = readmeCommands();
    // the README's own examples: import, categories, folder import, edits, export and undo
    QVERIFY2(commands.size() >= 8, qPrintable(commands.join(QLatin1Char('\n'))));

    TempHome home;
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QDirIterator examples(QStringLiteral(ROWSHIFT_EXAMPLES), QDir::Files, QDirIterator::Subdirectories);
    while (examples.hasNext()) {
        const QString from = examples.next();
        const QString to = work.filePath(QStringLiteral("examples/") + QDir(QStringLiteral(ROWSHIFT_EXAMPLES)).relativeFilePath(from));
        QVERIFY(QDir().mkpath(QFileInfo(to).absolutePath()) && QFile::copy(from, to));
    }
    QVERIFY(TestFiles::write(work.filePath(QStringLiteral("footer.html")), "<p>新店地址：newshop</p>"));
    QVERIFY(TestFiles::write(work.filePath(QStringLiteral("contacts.txt")), "旺旺：oldshop\t\nQQ 12345\t\n"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ROWSHIFT_CLI"), QStringLiteral(ROWSHIFT_CLI));
    env.remove(QStringLiteral("ROWSHIFT_LANG"));
    if (TestEngine::serverRun()) {
        QString error;
        const QString source = TestEngine::freshSource(home.home(), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        env.insert(QStringLiteral("ROWSHIFT_DB"), source);
    } else {
        env.remove(QStringLiteral("ROWSHIFT_DB"));
    }
    const bool serverGiven = !qEnvironmentVariableIsEmpty("ROWSHIFT_TEST_DB");
    int ran = 0;
    for (const QString &command : commands) {
        if (namesAServer(command) && !serverGiven)
            continue;
        QProcess shell;
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(work.path());
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("exec \"$ROWSHIFT_CLI\" ") + withHome(command, home.path())});
        QVERIFY(shell.waitForFinished(300000));
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        QVERIFY2(shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0,
                 qPrintable(command + QStringLiteral("\n  exit ") + QString::number(shell.exitCode())
                            + QStringLiteral(": ") + err));
        ++ran;
    }
    QVERIFY(ran >= 8);
    // the export of the Taobao category to Paipai wrote its file with the edited items
    QVERIFY(QFileInfo(work.filePath(QStringLiteral("拍拍上新.csv"))).size() > 0);
}

QTEST_GUILESS_MAIN(TestReadmeCommands)
#include "tst_readme_commands.moc"
