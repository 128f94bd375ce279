/*
 * Tests building the ExFile list of export files from a category tree and then running that list.
 * BuildExportFileList is checked through exportFileRows, which reads the table back as text rows.
 * ExportFileList writes each listed file in id order. A ScriptedSink answers its overwrite and
 * go-on questions from prepared queues, and progress sinks record or cancel the run. RunFixture
 * lists three one-item categories, and stateOf sorts each resulting file into absent, untouched,
 * merged, freshly written or other. Every test builds its own fixture, so nothing carries over
 * between tests.
 */
#include "export_fixture.h"
#include "testing/test_store.h"

#include "base/message_sink.h"
#include "base/progress_sink.h"
#include "export/category_export.h"
#include "export/export_file_list.h"
#include "export/picture_export.h"
#include "store/item_queries.h"
#include "store/item_tables.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Turns UTF-8 literals into QString, so the Chinese table and column names in this file reach Qt
// as written.
QString u(const char *text) { return QString::fromUtf8(text); }

// Answers prepared in order; records what was asked.
class ScriptedSink : public MessageSink
{
public:
    // Consumed from the front by askOverwrite; once it is empty, every further ask returns Cancel,
    // which is how the tests model closing the dialog.
    QList<OverwriteAnswer> answers;
    // Consumed from the front by question; an empty queue answers false, which means stop.
    QList<bool> continueAnswers;
    // asked collects the overwrite prompts and questions collects the go-on prompts, so tests can
    // count how often each kind was shown.
    QStringList asked;
    QStringList questions;

    // Messages are dropped; the tests read failures from the run's result instead.
    void information(const QString &) override {}
    void error(const QString &) override {}
    bool question(const QString &text) override
    {
        questions << text;
        return continueAnswers.isEmpty() ? false : continueAnswers.takeFirst();
    }
    OverwriteAnswer askOverwrite(const QString &text) override
    {
        asked << text;
        return answers.isEmpty() ? OverwriteAnswer::Cancel : answers.takeFirst();
    }
};

// Keeps only the latest position, maximum and label, so after a run it holds the state the run
// ended on.
class RecordingProgress : public ProgressSink
{
public:
    void setProgress(qint64 position, qint64 maximum) override { last = {position, maximum}; }
    void setLabel(const QString &text) override { label = text; }
    QPair<qint64, qint64> last;
    QString label;
};

// Rows of ExFile as "path | pictures | picture folder | 分类 | 上层分类", paths relative to root.
QStringList exportFileRows(CatalogConnection &dm, const QString &root)
{
    QStringList rows;
    QSqlQuery &q = dm.exec(u("select 文件路径,导出图片,图片路径,分类,上层分类 from ExFile order by id"));
    // Separators are normalised first so the prefix check works on stored native paths; a path
    // outside root is kept whole.
    const auto rel = [&](const QString &p) {
        const QString path = QDir::fromNativeSeparators(p);
        return path.startsWith(root + u("/")) ? path.mid(root.size() + 1) : path;
    };
    // A non-zero 导出图片 value prints as yes and zero prints as no.
    while (q.next())
        rows << QStringList{rel(q.value(0).toString()), q.value(1).toInt() ? u("yes") : u("no"),
                            rel(q.value(2).toString()), q.value(3).toString(), q.value(4).toString()}
                    .join(u(" | "));
    // q refers to the connection's query, so its result set is ended here before the caller runs
    // further statements.
    q.finish();
    return rows;
}

} // namespace

class TestExportFiles : public QObject
{
    Q_OBJECT

private slots:
    // Every test here needs the test database engine, so the whole class is skipped without it.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void walk_data();
    void walk();
    void walkSurvivesALoopAndOddNames();
    void overwriteAnswers_data();
    void overwriteAnswers();
    void failedFileAsksToGoOn_data();
    void failedFileAsksToGoOn();
    void nonsenseRows();
    void fileErrorEndsTheRun();
    void emptyListAndProgress();
    void cancelStopsTheRun();
    void cancelInsideAFileLeavesItAsItWas_data();
    void cancelInsideAFileLeavesItAsItWas();
};

void TestExportFiles::walk_data()
{
    QTest::addColumn<FolderRange>("range");
    QTest::addColumn<PictureFolderMode>("mode");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("rows");
    // Tree A > B > G and C > E with A and C chosen. C has no items and gets no row, yet its child
    // E still gets D/C/E.csv. B's child G goes under D/A/B_子目录, beside B's same-name picture
    // folder D/A/B.
    const QStringList all = {u("D/A.csv | yes | D/A | A | "), u("D/A/B.csv | yes | D/A/B | B | A"),
                             u("D/A/B_子目录/G.csv | yes | D/A/B_子目录/G | G | B"),
                             u("D/C/E.csv | yes | D/C/E | E | C")};
    QTest::newRow("everything") << FolderRange::All << PictureFolderSameName << QString() << all;
    // MainOnly keeps only the chosen categories, and C drops out for having no items, which leaves
    // A alone.
    QTest::newRow("chosen only") << FolderRange::MainOnly << PictureFolderSameName << QString() << QStringList{all[0]};
    QTest::newRow("below only") << FolderRange::SubOnly << PictureFolderSameName << QString() << all.mid(1);
    // The prefix lands only on the B_子目录 folder: G moves to D/A/前_B_子目录, while the rows for B and
    // E are unchanged.
    QTest::newRow("prefix") << FolderRange::SubOnly << PictureFolderSameName << u("前_")
                            << QStringList{all[1], u("D/A/前_B_子目录/G.csv | yes | D/A/前_B_子目录/G | G | B"), all[3]};
    // In images mode each picture folder is an images folder beside the csv, for example
    // D/A/images for B.
    QTest::newRow("images mode") << FolderRange::All << PictureFolderImages << QString()
                                 << QStringList{u("D/A.csv | yes | D/images | A | "),
                                                u("D/A/B.csv | yes | D/A/images | B | A"),
                                                u("D/A/B_子目录/G.csv | yes | D/A/B_子目录/images | G | B"),
                                                u("D/C/E.csv | yes | D/C/images | E | C")};
    // In given mode the picture folder is givenPictureDir (P) rather than anything derived from
    // the csv path.
    QTest::newRow("given mode") << FolderRange::MainOnly << PictureFolderGiven << QString() << QStringList{u("D/A.csv | yes | P | A | ")};
}

void TestExportFiles::walk()
{
    QFETCH(FolderRange, range);
    QFETCH(PictureFolderMode, mode);
    QFETCH(QString, prefix);
    QFETCH(QStringList, rows);
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    // A > B > G, and C (no items) > E
    const qint64 a = f.addCategory(u("A"));
    const qint64 b = f.addCategory(u("B"), a);
    const qint64 g = f.addCategory(u("G"), b);
    const qint64 c = f.addCategory(u("C"));
    const qint64 e = f.addCategory(u("E"), c);
    // C alone gets no item, which is what keeps it out of every expected row list.
    for (qint64 cID : {a, b, g, e})
        f.insert(u("BaseData"), {{u("商品名称"), u("x")}, {u("cID"), cID}});
    QString error;
    // A stale row is stored first; no expected list contains it, so building must replace the old
    // list rather than append to it.
    QVERIFY_DONE(AddExportFile(f.dm(), u("stale.csv"), QString(), u("old"), QString(), 1, false));

    ExportTreeOptions options;
    options.exportFolder = f.path(u("D"));
    options.range = range;
    options.pictureMode = mode;
    // givenPictureDir is set for every data row, but only the given mode is expected to use it.
    options.givenPictureDir = f.path(u("P"));
    options.prefix = prefix;
    QVERIFY2(BuildExportFileList(f.dm(), options, {a, c}, error), qPrintable(error));
    // The fixture root is passed so that rows compare without the temporary directory in them.
    QCOMPARE(exportFileRows(f.dm(), f.path(QString())), rows);
}

void TestExportFiles::walkSurvivesALoopAndOddNames()
{
    ExportFixture f;
    QVERIFY2(f.ok(), qPrintable(f.error()));
    // The slashes and the dot segments of the name end up as underscores in the file name, so
    // a/../b becomes a_.._b and .. becomes _, both inside D.
    const qint64 k = f.addCategory(u("a/../b"));
    const qint64 l = f.addCategory(u(".."), k);
    // Even with the cycle, each category is expected to appear exactly once, so the walk has to
    // stop on a category it has already seen.
    f.dm().exec(u("update Category set pID=? where cID=?"), {l, k}); // a damaged tree: K and L are each other's parent
    for (qint64 cID : {k, l})
        f.insert(u("BaseData"), {{u("商品名称"), u("x")}, {u("cID"), cID}});
    ExportTreeOptions options;
    options.exportFolder = f.path(u("D"));
    QString error;
    QVERIFY2(BuildExportFileList(f.dm(), options, {k}, error), qPrintable(error));
    QCOMPARE(exportFileRows(f.dm(), f.path(QString())),
             (QStringList{u("D/a_.._b.csv | yes | D/a_.._b | a/../b | "),
                          u("D/a_.._b/_.csv | yes | D/a_.._b/_ | .. | a/../b")}));

    // An unknown cID makes the build fail, and the error text starts with a fixed prefix.
    QVERIFY(!BuildExportFileList(f.dm(), options, {9999}, error));
    QVERIFY(error.startsWith(u("查询导出文件失败，原因：")));
}

namespace {

// Three categories X, Y, Z with one item each, listed in ExFile as out/X.csv, out/Y.csv, out/Z.csv.
struct RunFixture
{
    ExportFixture f;
    QStringList paths;

    // Each category X, Y, Z gets one BabyData item and an ExFile row whose picture folder is
    // out/<name>, beside out/<name>.csv.
    RunFixture()
    {
        for (const char *name : {"X", "Y", "Z"}) {
            const qint64 cID = f.addCategory(u(name));
            f.insert(u("BabyData"), {{u("宝贝名称"), u(name)}, {u("cID"), cID}});
            paths << f.path(u("out/") + u(name) + u(".csv"));
            QVERIFY_DONE(AddExportFile(f.dm(), paths.last(), f.path(u("out/") + u(name)), u(name), QString(), cID, false));
        }
    }

    // files may be null; rows falls back to a NullProgress, so ExportFileList always receives a
    // row sink. Every run writes FormatTaobao4.
    ExportRunResult run(ScriptedSink &sink, ProgressSink *files = nullptr, ProgressSink *rows = nullptr)
    {
        NullProgress noRows;
        return ExportFileList(f.dm(), f.home(), FormatTaobao4, sink, {files, rows ? rows : &noRows});
    }
};

// Bytes written in advance to stand for a file that already existed before the run.
const QByteArray kOld = "old";

// A file that still holds exactly kOld is untouched. One that starts with kOld and grows without a
// second FF FE mark has had records appended, which is merged. One that starts with FF FE and
// holds one record was written fresh, since each category has one item.
QString stateOf(const QString &path)
{
    if (!QFileInfo::exists(path))
        return u("absent");
    const QByteArray bytes = TestFiles::read(path);
    if (bytes == kOld)
        return u("old");
    if (bytes.startsWith(kOld)) // appended: no second mark, one record
        return !bytes.contains("\xFF\xFE") && bytes.size() > kOld.size() ? u("merged") : u("other");
    return bytes.startsWith("\xFF\xFE") && recordsOf(readShopFile(path)).size() == 1 ? u("new") : u("other");
}

} // namespace

// existing lists the indices of the files written with kOld before the run, and states lists the
// outcome for X, Y and Z. For "ignore asks again": X is ignored and stays old, Y is asked again
// and overwritten to new, and Z was absent, so it is written without asking, giving two questions.
void TestExportFiles::overwriteAnswers_data()
{
    using A = OverwriteAnswer;
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<QList<OverwriteAnswer>>("answers");
    QTest::addColumn<int>("timesAsked");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<int>("status");
    const int ok = ExportRunResult::Succeeded;
    QTest::newRow("merge all asks once") << QList<int>{0, 1} << QList<A>{A::MergeAll} << 1
                                         << QStringList{u("merged"), u("merged"), u("new")} << ok;
    QTest::newRow("ignore asks again") << QList<int>{0, 1} << QList<A>{A::Ignore, A::Overwrite} << 2
                                       << QStringList{u("old"), u("new"), u("new")} << ok;
    // Y was absent, so it is written without asking. The second answer, Merge, goes to Z.
    QTest::newRow("ignore, new file, merge") << QList<int>{0, 2} << QList<A>{A::Ignore, A::Merge} << 2
                                             << QStringList{u("old"), u("new"), u("merged")} << ok;
    QTest::newRow("overwrite all then a new file") << QList<int>{0} << QList<A>{A::OverwriteAll} << 1
                                                   << QStringList{u("new"), u("new"), u("new")} << ok;
    // IgnoreAll applies only to files that exist, so the absent Y is still written.
    QTest::newRow("ignore all creates new files") << QList<int>{0, 2} << QList<A>{A::IgnoreAll} << 1
                                                  << QStringList{u("old"), u("new"), u("old")} << ok;
    QTest::newRow("all skipped still succeeds") << QList<int>{0, 1, 2} << QList<A>{A::IgnoreAll} << 1
                                                << QStringList{u("old"), u("old"), u("old")} << ok;
    // X is written first; the Cancel on Y leaves Y old and Z never reached.
    QTest::newRow("cancel stops at once") << QList<int>{1} << QList<A>{A::Cancel} << 1
                                          << QStringList{u("new"), u("old"), u("absent")}
                                          << int(ExportRunResult::Cancelled);
    // With no answer queued, ScriptedSink returns Cancel, the same as a closed dialog.
    QTest::newRow("closing the question is cancel") << QList<int>{0} << QList<A>{} << 1
                                                    << QStringList{u("old"), u("absent"), u("absent")}
                                                    << int(ExportRunResult::Cancelled);
}

void TestExportFiles::overwriteAnswers()
{
    QFETCH(QList<int>, existing);
    QFETCH(QList<OverwriteAnswer>, answers);
    QFETCH(int, timesAsked);
    QFETCH(QStringList, states);
    QFETCH(int, status);
    RunFixture r;
    for (int i : existing)
        QVERIFY(TestFiles::write(r.paths[i], kOld));
    ScriptedSink sink;
    sink.answers = answers;
    const ExportRunResult result = r.run(sink);
    QCOMPARE(int(result.status), status);
    QCOMPARE(sink.asked.size(), timesAsked);
    // The first question names the first existing file, with native separators.
    QCOMPARE(sink.asked.first(), ExistingExportFileQuestion(QDir::toNativeSeparators(r.paths[existing.first()])));
    QStringList actual;
    for (const QString &path : r.paths)
        actual << stateOf(path);
    QCOMPARE(actual, states);
}

void TestExportFiles::failedFileAsksToGoOn_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QString>("lastState");
    QTest::addColumn<int>("status");
    // Answering yes to go on lets Z be written, and the run ends Succeeded even though Y failed.
    QTest::newRow("go on") << true << u("new") << int(ExportRunResult::Succeeded);
    QTest::newRow("stop") << false << u("absent") << int(ExportRunResult::Stopped);
}

void TestExportFiles::failedFileAsksToGoOn()
{
    QFETCH(bool, goOn);
    QFETCH(QString, lastState);
    QFETCH(int, status);
    RunFixture r;
    // The ExFile row for Y remains, so the run reaches Y with no item for it.
    r.f.dm().exec(u("delete from BabyData where 宝贝名称='Y'")); // Y has nothing to export
    ScriptedSink sink;
    sink.continueAnswers = {goOn};
    const ExportRunResult result = r.run(sink);
    QCOMPARE(int(result.status), status);
    QCOMPARE(sink.questions, QStringList{ExportFailedContinueQuestion(u("没有数据可以导出，请重新选择！"))});
    QCOMPARE(stateOf(r.paths[0]), u("new"));
    QCOMPARE(stateOf(r.paths[1]), u("absent"));
    QCOMPARE(stateOf(r.paths[2]), lastState);
}

void TestExportFiles::nonsenseRows()
{
    // Data rows W and V below store text or zero in cID, which only SQLite accepts.
    SKIP_ON_SERVER("text in a number column: only SQLite stores it");
    RunFixture r;
    CatalogConnection &dm = r.f.dm();
    // Four broken rows in id order: X with a blank path, Y with a null cID, then the appended W
    // with text as its cID and V with cID 0.
    dm.exec(u("update ExFile set 文件路径='  ' where 分类='X'"));
    dm.exec(u("update ExFile set cID=null where 分类='Y'"));
    dm.exec(u("insert into ExFile(文件路径,导出图片,图片路径,cID) values(?,-1,'',?)"), {r.f.path(u("out/W.csv")), u("abc")});
    dm.exec(u("insert into ExFile(文件路径,导出图片,图片路径,cID) values(?,0,null,0)"), {r.f.path(u("out/V.csv"))});
    // Ends the connection's shared statement before the run issues its own queries.
    dm.statement().finish();
    ScriptedSink sink;
    sink.continueAnswers = {true, true, true, true};
    const ExportRunResult result = r.run(sink);
    // Each broken row asks once; answering yes every time still gets Z (paths[2]) written.
    QCOMPARE(sink.questions.size(), 4);
    QVERIFY(sink.questions[0].contains(u("文件路径为空")));
    QVERIFY(sink.questions[1].contains(u("无效的分类编号")));
    QVERIFY(sink.questions[2].contains(u("无效的分类编号：abc")));
    QVERIFY(sink.questions[3].contains(u("无效的分类编号：0")));
    QCOMPARE(int(result.status), int(ExportRunResult::Stopped)); // the last row failed
    QCOMPARE(stateOf(r.paths[2]), u("new"));
    QVERIFY(!QFileInfo::exists(r.f.path(u("out/W.csv"))));
    QVERIFY(!QFileInfo::exists(r.f.path(u("out/V.csv"))));
}

void TestExportFiles::fileErrorEndsTheRun()
{
    // /dev/full is a Linux device where every write fails for lack of space.
    if (!QFileInfo::exists(u("/dev/full")))
        QSKIP("no /dev/full here");
    RunFixture r;
    // The device exists, so the run asks about overwriting Y, and the queued answer is Overwrite.
    r.f.dm().exec(u("update ExFile set 文件路径='/dev/full' where 分类='Y'"));
    ScriptedSink sink;
    sink.answers = {OverwriteAnswer::Overwrite};
    const ExportRunResult result = r.run(sink);
    // A write error ends the whole run as Failed without a go-on question, so Z is never written.
    QCOMPARE(int(result.status), int(ExportRunResult::Failed));
    QCOMPARE(result.error, u("写入文件失败！"));
    QVERIFY(sink.questions.isEmpty());
    QCOMPARE(stateOf(r.paths[2]), u("absent"));
    // putting a failed file back never touches what is not a plain file
    QVERIFY(!QFileInfo(u("/dev/full")).isFile());
    // No backup copy was made beside the device.
    QVERIFY(!QFileInfo::exists(u("/dev/full.rowshift-old")));
}

void TestExportFiles::emptyListAndProgress()
{
    RunFixture r;
    RecordingProgress files;
    ScriptedSink sink;
    ExportRunResult result = r.run(sink, &files);
    QCOMPARE(int(result.status), int(ExportRunResult::Succeeded));
    QCOMPARE(result.written, 3);
    QCOMPARE(result.firstPath, r.paths[0]);
    // After three files the last report is 3 of 3, and the label carries the count and the native
    // path of Z.
    QCOMPARE(files.last, qMakePair(qint64(3), qint64(3)));
    QCOMPARE(files.label, u("正在导出文件(当前/总数：3/3):\r\n") + QDir::toNativeSeparators(r.paths[2]));

    // With the list cleared, the run reports NothingToExport instead of succeeding with zero
    // files.
    QVERIFY_DONE(ClearExportFiles(r.f.dm()));
    result = r.run(sink);
    QCOMPARE(int(result.status), int(ExportRunResult::NothingToExport));
    QCOMPARE(result.error, NothingToExportText());
}

// A progress sink whose cancel is pressed once the run reports its first file.
class CancelAfterFirstFile final : public ProgressSink
{
public:
    // The flag sticks once any position of 1 or more is seen, so the cancel is noticed after X and
    // before Y.
    void setProgress(qint64 position, qint64) override { m_cancelled = m_cancelled || position >= 1; }
    void setLabel(const QString &) override {}
    bool isCancelled() const override { return m_cancelled; }

private:
    bool m_cancelled = false;
};

void TestExportFiles::cancelStopsTheRun()
{
    RunFixture r;
    CancelAfterFirstFile files;
    ScriptedSink sink;
    // Answers are queued so that any go-on question would be recorded; the empty list shows that a
    // cancel asks nothing.
    sink.continueAnswers = {true, true};
    const ExportRunResult result = r.run(sink, &files);
    // stopped as cancelled: no "continue with the next file?" question, no later file
    QCOMPARE(int(result.status), int(ExportRunResult::Cancelled));
    QVERIFY(sink.questions.isEmpty());
    QCOMPARE(stateOf(r.paths[0]), u("new"));
    QCOMPARE(stateOf(r.paths[1]), u("absent"));
    QCOMPARE(stateOf(r.paths[2]), u("absent"));
}

// A progress sink whose cancel is pressed once the file being written reports its first rows.
class CancelAfterFirstRows final : public ProgressSink
{
public:
    // Any row progress report cancels, so the cancel falls inside the first file written.
    void setProgress(qint64, qint64) override { m_cancelled = true; }
    void setLabel(const QString &) override {}
    bool isCancelled() const override { return m_cancelled; }

private:
    bool m_cancelled = false;
};

void TestExportFiles::cancelInsideAFileLeavesItAsItWas_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<QList<OverwriteAnswer>>("answers");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("left");
    // left is the run's leftBehind text, which differs between a new file and an existing one.
    QTest::newRow("new file") << false << QList<OverwriteAnswer>{} << u("absent") << u("已取消，未写入任何文件");
    QTest::newRow("merged into") << true << QList<OverwriteAnswer>{OverwriteAnswer::Merge} << u("old")
                                 << u("已取消，文件恢复原样");
    QTest::newRow("overwritten") << true << QList<OverwriteAnswer>{OverwriteAnswer::Overwrite} << u("old")
                                 << u("已取消，文件恢复原样");
}

// Cancelled in the middle of a file, the run leaves no part of it: a new file is gone, one being
// merged into or overwritten has its old bytes.
void TestExportFiles::cancelInsideAFileLeavesItAsItWas()
{
    QFETCH(bool, existed);
    QFETCH(QList<OverwriteAnswer>, answers);
    QFETCH(QString, state);
    QFETCH(QString, left);
    RunFixture r;
    const qint64 first = r.f.dm().scalar(u("select cID from Category where cName=?"), {u("X")}).toLongLong();
    // 2000 more items give X many rows to write while the cancel is pending.
    for (int i = 0; i < 2000; ++i)
        r.f.insert(u("BabyData"), {{u("宝贝名称"), u("X%1").arg(i)}, {u("cID"), first}});
    if (existed)
        QVERIFY(TestFiles::write(r.paths[0], kOld));
    ScriptedSink sink;
    sink.answers = answers;
    CancelAfterFirstRows rows;
    const ExportRunResult result = r.run(sink, nullptr, &rows);
    QCOMPARE(int(result.status), int(ExportRunResult::Cancelled));
    QCOMPARE(result.leftBehind, left);
    QCOMPARE(stateOf(r.paths[0]), state);
    QCOMPARE(stateOf(r.paths[1]), u("absent"));
    // Restoring the old bytes leaves no backup file with this suffix behind.
    QVERIFY(!QFileInfo::exists(r.paths[0] + u(".rowshift-old")));
}

QTEST_GUILESS_MAIN(TestExportFiles)
#include "tst_export_files.moc"
