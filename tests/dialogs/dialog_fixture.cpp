/*
 * Helpers shared by the dialog tests. Desk brings the program up over a StoreFixture's home the
 * way start-up does and keeps the main window it makes. The other helpers locate and copy example
 * files, import one through the core import, record folders handed to the desktop, and read back
 * the lines of a written shop file. A Desk is used in order: construct it, then call start() (or
 * open() to skip showing), then optionally restart(). Tests read the catalog through `store.dm` or
 * dm().
 */
#include "dialog_fixture.h"

#include "import/single_import.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Members are built in declaration order, and `store` is declared before `startup`, so
// `store.home()` already exists here.
Desk::Desk()
    : startup(std::make_unique<ProgramStart>(store.home()))
{
}

bool Desk::open()
{
    // An empty result means start-up ended the program, so no window is made and `frm` stays null.
    const std::optional<AppContext> context = startup->bringUp();
    if (!context)
        return false;
    frm = std::make_unique<MainWindow>(*context);
    return true;
}

bool Desk::start()
{
    if (!open())
        return false;
    frm->show();
    // Returns false when the window is not exposed within QtTest's wait.
    return QTest::qWaitForWindowExposed(frm.get());
}

bool Desk::restart()
{
    // The window is destroyed before the start-up it was built from is replaced. A new start-up
    // over the same home then repeats the whole bring-up.
    frm.reset();
    startup = std::make_unique<ProgramStart>(store.home());
    return start();
}

void Desk::trigger(const char *command) const
{
    QAction *action = frm->command(QString::fromLatin1(command));
    // QVERIFY2 returns from this function on failure, so an unknown command fails the test without
    // calling through null.
    QVERIFY2(action, command);
    action->trigger();
}

QString example(const QString &relative)
{
    return QStringLiteral(ROWSHIFT_EXAMPLES "/") + relative;
}

bool copyTree(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    if (source.isFile()) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QFILE::copy does not overwrite an existing target, so any old copy is removed first.
        QFile::remove(to);
        return QFile::copy(from, to);
    }
    QDir().mkpath(to);
    // Only files are listed, so empty subfolders are not recreated. Each file keeps its path
    // relative to `from`, and the first failed copy stops the walk.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!copyTree(file, to + QLatin1Char('/') + QDir(from).relativeFilePath(file)))
            return false;
    }
    return true;
}

qint64 importExample(StoreFixture &store, const QString &file, FormatCode format, qint64 into)
{
    SingleImportOptions options;
    options.filePath = example(file);
    options.formatCode = format;
    options.importPictures = true;
    // Drops the last four characters, so "…/女装.csv" gives "…/女装", the picture folder beside the
    // file.
    options.pictureDir = options.filePath.chopped(4);
    if (into > 0) {
        options.target.useExisting = true;
        options.target.existingId = into;
        options.target.existingName = store.dm.scalar(QStringLiteral("select cName from Category where cID=?"), {into}).toString();
    }
    qint64 target = 0;
    QString error;
    // A failed import is only logged. Callers check the returned id themselves, as in
    // `QVERIFY(dress > 0)`.
    if (!TakeOutcome(ImportOneFile(store.dm, store.home(), options, nullptr, target), error))
        qWarning("Import of %s failed: %s", qUtf8Printable(file), qUtf8Printable(error));
    return target;
}

FolderRecorder::FolderRecorder()
{
    // File URLs passed to QDesktopServices::openUrl now call this object's `open` slot instead of
    // a file manager. The destructor removes the handler again.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

FolderRecorder::~FolderRecorder()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

QStringList shopFileLines(const QString &path)
{
    const QByteArray bytes = TestFiles::read(path);
    QString text;
    // EF BB BF is the UTF-8 mark and FF FE the UTF-16LE mark. Either mark is skipped, and any
    // other start returns an empty list.
    if (bytes.startsWith("\xEF\xBB\xBF")) // a spreadsheet file
        text = QString::fromUtf8(bytes.mid(3));
    else if (bytes.startsWith("\xFF\xFE"))
        text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    else
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final newline would leave one empty last element, which is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
