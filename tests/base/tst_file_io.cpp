// Plain file copies, the background copy queue and whole-file reads.
#include "base/copy_queue.h"
#include "base/file_copy.h"
#include "base/whole_file.h"

#include "testing/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// Each slot writes its own files in a fresh temporary folder, so the slots do not depend on one
// another.
class TstFileIo : public QObject
{
    Q_OBJECT

private slots:
    void copyFileOver()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a.jpg"));
        const QString target = dir.filePath(QStringLiteral("b.tbi"));
        QVERIFY(TestFiles::write(source, "new"));
        QVERIFY(TestFiles::write(target, "old"));
        // CopyFileOver replaces a target that already exists; the comparison shows no old byte is
        // left.
        QVERIFY(CopyFileOver(source, target));
        QCOMPARE(TestFiles::read(target), QByteArray("new"));
        // larger than one buffer, and empty
        QByteArray big(300 * 1024, 'p');
        // One byte differs so that a chunk written twice, skipped or shifted changes the result.
        big[123456] = 'q';
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("big")), big));
        QVERIFY(CopyFileOver(dir.filePath(QStringLiteral("big")), target));
        QCOMPARE(TestFiles::read(target), big);
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("empty")), QByteArray()));
        QVERIFY(CopyFileOver(dir.filePath(QStringLiteral("empty")), target));
        // An empty source truncates the target to zero bytes instead of leaving its old content.
        QCOMPARE(QFileInfo(target).size(), 0);

        // what cannot be read leaves the target as it was
        QVERIFY(TestFiles::write(target, "old"));
        QVERIFY(!CopyFileOver(dir.filePath(QStringLiteral("none.jpg")), target));
        // A folder as source fails like a missing file, and neither failure touches the target.
        QVERIFY(!CopyFileOver(dir.path(), target));
        QCOMPARE(TestFiles::read(target), QByteArray("old"));

        // the same file under another name is not removed before it is read
        QVERIFY(CopyFileOver(source, dir.path() + QStringLiteral("/./a.jpg")));
        QCOMPARE(TestFiles::read(source), QByteArray("new"));
#ifdef Q_OS_UNIX
        // A hard link is a second name for the same file, so the copy below reads and writes one
        // file under two names.
        const QString link = dir.filePath(QStringLiteral("hard.jpg"));
        QCOMPARE(::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()), 0);
        QVERIFY(CopyFileOver(link, source));
        QCOMPARE(TestFiles::read(source), QByteArray("new"));
#endif
        // an unwritable target fails without a trace
        QVERIFY(!CopyFileOver(source, dir.filePath(QStringLiteral("no/such/folder/x.jpg"))));
    }

    void copyQueueKeepsOrderPerTarget()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 50; ++i)
            QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("s%1").arg(i)), QByteArray::number(i)));
        CopyQueue queue;
        for (int i = 0; i < 50; ++i) // every source onto one target, then each onto its own
            queue.copy(dir.filePath(QStringLiteral("s%1").arg(i)), dir.filePath(QStringLiteral("last")));
        for (int i = 0; i < 50; ++i)
            queue.copy(dir.filePath(QStringLiteral("s%1").arg(i)), dir.filePath(QStringLiteral("t%1").arg(i)));
        // The reads below rely on finish() returning only once every queued copy is done.
        queue.finish();
        // All 50 copies onto one target land in the order queued, so the last one written holds
        // "49".
        QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("last"))), QByteArray("49"));
        for (int i = 0; i < 50; ++i)
            QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("t%1").arg(i))), QByteArray::number(i));
    }

    void copyQueueOptions()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("a")), "a"));
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("stale")), "old"));
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("kept")), "old"));
        {
            CopyQueue queue;
            // MakeFolder creates both missing folder levels before copying.
            queue.copy(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("deep/er/a")), CopyQueue::MakeFolder);
            queue.copy(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("other/none")),
                       CopyQueue::MakeFolder);
            // RemoveTargetFirst deletes the target even though the source is missing, while the
            // plain copy below leaves its target alone.
            queue.copy(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("stale")),
                       CopyQueue::RemoveTargetFirst);
            queue.copy(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("kept")));
        } // the destructor waits for the copies
        QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("deep/er/a"))), QByteArray("a"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("other")))); // no folder for a missing source
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("stale"))));
        QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("kept"))), QByteArray("old"));
    }

    void readWholeFile()
    {
        QTemporaryDir dir;
        QByteArray bytes;
        QString error;
        const QByteArray content(200000, 'x');
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("f")), content));
        QCOMPARE(ReadWholeFile(dir.filePath(QStringLiteral("f")), bytes, error), FileRead::Read);
        QCOMPARE(bytes, content);
        QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("empty")), QByteArray()));
        QCOMPARE(ReadWholeFile(dir.filePath(QStringLiteral("empty")), bytes, error), FileRead::Read);
        // The same buffer held 200000 bytes from the previous read, so an empty result shows the
        // reader replaces its output instead of appending.
        QVERIFY(bytes.isEmpty());
        // A missing file, a path under a regular file and a folder all come back as Missing, not
        // as an error.
        QCOMPARE(ReadWholeFile(dir.filePath(QStringLiteral("none")), bytes, error), FileRead::Missing);
        QCOMPARE(ReadWholeFile(dir.filePath(QStringLiteral("f/below")), bytes, error), FileRead::Missing);
        QCOMPARE(ReadWholeFile(dir.path(), bytes, error), FileRead::Missing);
#ifdef Q_OS_UNIX
        // a pipe never holds the reader up
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        // A FIFO with no writer, open to the owner only (0600); a plain open for reading would
        // wait for a writer to appear.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QCOMPARE(ReadWholeFile(pipe, bytes, error), FileRead::Missing);
        // a file whose size says 0 is still read to its end
        QCOMPARE(ReadWholeFile(QStringLiteral("/proc/self/status"), bytes, error), FileRead::Read);
        // Its first line starts with "Name:", so finding it shows the content past the reported
        // size 0 was read.
        QVERIFY(bytes.contains("Name:"));
#endif
    }
};

QTEST_GUILESS_MAIN(TstFileIo)
#include "tst_file_io.moc"
