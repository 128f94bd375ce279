/*
 * Builds the export file list (ExFile) from chosen categories, then writes one shop file per
 * listed row. walk descends the category tree, skipping categories already seen, and adds a row
 * for each category that the folder range admits and that holds generic native rows. ExportRun
 * then reads the list and hands each usable row to WriteCategoryFile as a CategoryFileJob. It asks
 * about existing files and keeps the user's "all" answers, and it snapshots each file so that a
 * file which is not written is put back. One media store is built per run and shared by every job.
 */
#include "export_file_list.h"

#include "category_export.h"
#include "file_before_export.h"
#include "picture_export.h"

#include "base/home.h"
#include "base/message_sink.h"
#include "base/progress_sink.h"
#include "store/category_store.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/server_media_store.h"
#include "store/store_attempt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString joined(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// Level 1 is a chosen category and deeper levels are its descendants. SubOnly suppresses the
// chosen category's own file and MainOnly suppresses all descendants; All admits both.
bool getsFile(FolderRange range, int level)
{
    return (range != FolderRange::SubOnly && level == 1) || (range != FolderRange::MainOnly && level > 1);
}

// Recurses depth-first in the order ChildCategories returns children. The first store failure or
// AddExportFile failure stops the whole walk, and rows added before it are kept.
bool walk(CatalogConnection &dm, const ExportTreeOptions &options, const QString &folder, const QString &categoryName,
          const QString &parentName, qint64 cID, int level, QSet<qint64> &visited, QString &error)
{
    if (visited.contains(cID))
        return true; // a category that names its own descendant as parent is walked once
    visited.insert(cID);
    // Callers pass the parent's level, so a chosen category starting at 0 is handled as level 1
    // here.
    ++level;
    const QString name = SafeFileName(categoryName);
    return AttemptStoreStep(error, [&] {
        // A category with no generic rows gets no file, but its children are still walked.
        if (getsFile(options.range, level) && NativeRowsExist(dm, FormatGeneric, cID)) {
            QString pictureDir;
            // The CSV's own folder and safe name go in, so with the same-name mode the pictures
            // land beside the CSV. Paipai's mode is fixed by EffectivePictureFolderMode.
            PictureFolderFor(EffectivePictureFolderMode(options.format, options.pictureMode), folder, options.givenPictureDir, name, true, pictureDir);
            const QString csv = joined(folder, name + options.extension);
            if (!TakeOutcome(AddExportFile(dm, QDir::toNativeSeparators(csv), QDir::toNativeSeparators(pictureDir),
                                           categoryName, parentName, cID, options.exportPictures),
                             error))
                return false;
        }
        if (options.range == FolderRange::MainOnly)
            return true;
        QList<CategoryChild> children;
        ChildCategories(dm, children, cID);
        // A chosen "A" writes folder/A.csv, and its children go into folder/A. A child "B" writes
        // folder/A/B.csv, and B's children go into folder/A/B_子目录 with the default prefix and
        // suffix.
        const QString subFolder = level == 1 ? name : SafeFileName(options.prefix + categoryName + options.suffix);
        for (const CategoryChild &child : children)
            if (!walk(dm, options, joined(folder, subFolder), child.cName, categoryName, child.cID, level, visited,
                      error))
                return false;
        return true;
    });
}

using ExportFileRow = StagingFileRow;

// Trimming matters because users can edit the list. A path of only spaces becomes empty and is
// then rejected by rowProblem.
QList<ExportFileRow> readExportFiles(CatalogConnection &dm)
{
    QList<ExportFileRow> rows = ExportFileRows(dm);
    for (ExportFileRow &row : rows)
        row.path = row.path.trimmed();
    return rows;
}

ExportRunResult ended(ExportRunResult::Status status, const QString &error)
{
    ExportRunResult result;
    result.status = status;
    result.error = error;
    return result;
}

bool isAllAnswer(OverwriteAnswer a)
{
    return a == OverwriteAnswer::OverwriteAll || a == OverwriteAnswer::MergeAll || a == OverwriteAnswer::IgnoreAll;
}

bool isIgnore(OverwriteAnswer a)
{
    return a == OverwriteAnswer::Ignore || a == OverwriteAnswer::IgnoreAll;
}

// Relies on the enum order. An answer outside Overwrite..IgnoreAll is treated like Cancel.
bool isKnownAnswer(OverwriteAnswer a)
{
    return int(a) >= int(OverwriteAnswer::Overwrite) && int(a) <= int(OverwriteAnswer::IgnoreAll);
}

// A row edited to something that cannot be written: the reason, else empty.
QString rowProblem(const ExportFileRow &row, qint64 &cID)
{
    if (row.path.isEmpty())
        return QCoreApplication::translate("Export", "文件路径为空");
    if (QFileInfo(row.path).isDir())
        return QCoreApplication::translate("Export", "文件路径是一个目录：") + row.path;
    bool ok = false;
    cID = row.cID.toLongLong(&ok);
    // Covers a null cell, text that is not a number such as "abc" (ok stays false), and zero or
    // negative IDs. cID is written even when it is rejected, so callers use it only on an empty
    // result.
    if (row.cID.isNull() || !ok || cID <= 0)
        return QCoreApplication::translate("Export", "无效的分类编号：") + row.cID.toString();
    return QString();
}

// Carries state across rows: the last overwrite answer, the shared media store and the result
// counters. run must be called once per object.
class ExportRun
{
public:
    ExportRun(CatalogConnection &dm, const Home &home, FormatCode format, MessageSink &messages, const ExportRunProgress &progress,
              const ProductFileSettings &productFile, bool fitPictures)
        : m_dm(dm), m_home(home), m_format(format), m_messages(messages), m_progress(progress)
        , m_productFile(productFile), m_fitPictures(fitPictures)
    {
    }

    ExportRunResult run()
    {
        const Outcome<QList<ExportFileRow>> listed = AttemptStore([this] { return readExportFiles(m_dm); });
        if (listed.isFailed())
            return ended(ExportRunResult::Failed, listed.error());
        const QList<ExportFileRow> &rows = listed.value();
        if (rows.isEmpty())
            return ended(ExportRunResult::NothingToExport, NothingToExportText());
        m_result.firstPath = rows.first().path;
        // Built once and shared through job.media, so pictures are indexed only once per run. The
        // preparation error is deliberately ignored; missing pictures are counted later in the
        // shortfall.
        m_media = CatalogMediaStore(m_dm, m_home);
        QString unused;
        m_media->prepare(MediaKind::Picture, unused);
        // Tracks whether the most recent non-skipped row failed. A skip leaves it unchanged, so a
        // failure followed only by skipped rows still ends the run as Stopped.
        bool lastOk = true;
        for (int i = 0; i < rows.size(); ++i) {
            if (cancelled())
                return ended(ExportRunResult::Cancelled, QString());
            const Step step = exportRow(rows[i], lastOk);
            if (step == Step::End)
                return m_result;
            if (step == Step::Skip)
                continue;
            if (step == Step::Stop)
                break;
            // Reached only for Next, that is after a written file or a failure the user chose to
            // continue past. Skipped rows do not advance the file progress.
            showFileProgress(i + 1, rows.size(), rows[i].path);
        }
        if (!lastOk)
            m_result.status = ExportRunResult::Stopped;
        return m_result;
    }

private:
    enum class Step { Next, Skip, Stop, End };

    // Returns Skip for an ignored existing file, End for a cancellation or a file error, and Next
    // or Stop after a per-file failure depending on the user's answer.
    Step exportRow(const ExportFileRow &row, bool &lastOk)
    {
        qint64 cID = 0;
        const QString problem = rowProblem(row, cID);
        if (!problem.isEmpty())
            return failed(problem, lastOk);
        CategoryFileJob job;
        job.csvPath = row.path;
        job.fileExisted = QFileInfo::exists(row.path);
        if (job.fileExisted) {
            // A single answer such as Overwrite is asked again for the next existing file. An
            // "all" answer is reused silently.
            if (!isAllAnswer(m_answer))
                m_answer = m_messages.askOverwrite(ExistingExportFileQuestion(QDir::toNativeSeparators(row.path)));
            if (m_answer == OverwriteAnswer::Cancel || !isKnownAnswer(m_answer))
                return end(ExportRunResult::Cancelled, QString());
            if (isIgnore(m_answer)) {
                ++m_result.skipped;
                return Step::Skip;
            }
        }
        job.format = m_format;
        job.cID = cID;
        job.range = ExportRange::AllRows;
        // A row that asks for pictures but names no folder is exported without pictures, and
        // picture fitting is then off as well.
        job.exportPictures = row.pictures && !row.pictureDir.isEmpty();
        job.pictureDir = job.exportPictures ? row.pictureDir : QString();
        job.fitPictures = job.exportPictures && m_fitPictures;
        job.media = m_media;
        job.answer = m_answer;
        job.productFile = m_productFile;
        QString error;
        // Snapshots the file before writing. With a merge answer the old contents are what gets
        // merged into.
        FileBeforeExport before(job.csvPath, job.fileExisted, job.fileExisted && IsMergeAnswer(job.answer));
        const WriteStatus status = WriteCategoryFile(m_dm, job, m_progress.rows, error, &m_result.shortfall);
        // Restoring happens before the status checks so that leftBehind is recorded even when the
        // run then ends. Cancellation takes precedence over the kind of failure.
        if (status == WriteStatus::Written)
            before.keep();
        else
            m_result.leftBehind = before.restore(cancelled());
        if (status != WriteStatus::Written && cancelled())
            return end(ExportRunResult::Cancelled, QString());
        if (status == WriteStatus::FileError)
            return end(ExportRunResult::Failed, error);
        if (status == WriteStatus::Failed)
            return failed(error, lastOk);
        lastOk = true;
        ++m_result.written;
        return Step::Next;
    }

    bool cancelled() const
    {
        return (m_progress.files && m_progress.files->isCancelled())
            || (m_progress.rows && m_progress.rows->isCancelled());
    }

    // The reason is kept as the run's error, so after Stop (or a final failed file) the result
    // still carries the last failure.
    Step failed(const QString &reason, bool &lastOk)
    {
        lastOk = false;
        m_result.error = reason;
        return m_messages.question(ExportFailedContinueQuestion(reason)) ? Step::Next : Step::Stop;
    }

    Step end(ExportRunResult::Status status, const QString &error)
    {
        m_result.status = status;
        m_result.error = error;
        return Step::End;
    }

    void showFileProgress(int number, int count, const QString &path)
    {
        if (!m_progress.files)
            return;
        m_progress.files->setProgress(number, count);
        m_progress.files->setLabel(QCoreApplication::translate("Export", "正在导出文件(当前/总数：%1/%2):").arg(number).arg(count) + kCrLf
                                   + QDir::toNativeSeparators(path));
    }

    CatalogConnection &m_dm;
    const Home &m_home;
    std::shared_ptr<const MediaStore> m_media;
    FormatCode m_format;
    MessageSink &m_messages;
    ExportRunProgress m_progress;
    ProductFileSettings m_productFile;
    bool m_fitPictures = false;
    // Starts as Overwrite but is used only for files that exist, and then only after askOverwrite
    // has set it.
    OverwriteAnswer m_answer = OverwriteAnswer::Overwrite;
    ExportRunResult m_result;
};

} // namespace

// Trims, then replaces path separators, reserved characters and control characters with '_'. For
// example, " a/b:c " becomes "a_b_c". A name that ends up empty, "." or ".." becomes "_", so the
// result is never a folder reference.
QString SafeFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString safe = name.trimmed();
    for (QChar &c : safe)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe = QStringLiteral("_");
    return safe;
}

bool QueryExportFiles(CatalogConnection &dm, const ExportTreeOptions &options, const QString &folder, const QString &categoryName,
                      const QString &parentName, qint64 cID, int level, QString &error)
{
    // Each call starts with an empty set, so only repeats within one chosen category's subtree are
    // skipped.
    QSet<qint64> visited;
    return walk(dm, options, folder, categoryName, parentName, cID, level, visited, error);
}

bool BuildExportFileList(CatalogConnection &dm, const ExportTreeOptions &options, const QList<qint64> &chosen, QString &error)
{
    QString reason;
    // If clearing fails, ok is false, the loop never runs, and that failure's reason is reported.
    bool ok = TakeOutcome(ClearExportFiles(dm), reason);
    const QString folder = options.exportFolder.trimmed();
    for (int i = 0; ok && i < chosen.size(); ++i) {
        CategoryRow category;
        ok = AttemptStoreStep(reason, [&] {
            if (ReadCategory(dm, chosen[i], category))
                return true;
            reason = QCoreApplication::translate("Export", "分类不存在：%1").arg(chosen[i]);
            return false;
        });
        if (!ok)
            break;
        // The chosen category is passed with level 0 and no parent name.
        ok = QueryExportFiles(dm, options, folder, category.cName, QString(), category.cID, 0, reason);
    }
    if (!ok)
        error = QCoreApplication::translate("Export", "查询导出文件失败，原因：") + reason;
    return ok;
}

ExportRunResult ExportFileList(CatalogConnection &dm, const Home &home, FormatCode format, MessageSink &messages,
                               const ExportRunProgress &progress, const ProductFileSettings &productFile,
                               bool fitPictures)
{
    return ExportRun(dm, home, format, messages, progress, productFile, fitPictures).run();
}

// Any ending that is not done, such as a failure, is passed on unchanged as this outcome's ending.
Outcome<QVector<qint64>> ExportFileCategories(CatalogConnection &dm)
{
    const Outcome<QList<ExportFileRow>> listed = AttemptStore([&dm] { return readExportFiles(dm); });
    if (!listed.isDone())
        return Outcome<QVector<qint64>>::endedAs(listed);
    QVector<qint64> categories;
    for (const ExportFileRow &row : listed.value()) {
        qint64 cID = 0;
        // Uses the same checks as the run, so rows it will refuse are left out. A category listed
        // in several rows appears once, at its first position.
        if (rowProblem(row, cID).isEmpty() && !categories.contains(cID))
            categories << cID;
    }
    return Outcome<QVector<qint64>>::done(categories);
}

QString ExistingExportFileQuestion(const QString &path)
{
    return QCoreApplication::translate("Export", "将要导出的文件：") + kCrLf + path + kCrLf + kCrLf
        + QCoreApplication::translate("Export", "已经存在，导出时是否重写、合并还是忽略该文件？") + kCrLf + kCrLf
        + QCoreApplication::translate("Export", "选择“全部”将对所有已存在的文件执行同样的操作。") + kCrLf + kCrLf
        + QCoreApplication::translate("Export", "导出之前，建议将已存在的文件转移到其它位置或者重命名文件。");
}

QString ExportFailedContinueQuestion(const QString &reason)
{
    return QCoreApplication::translate("Export", "导出失败，原因：") + reason + kCrLf + kCrLf + QCoreApplication::translate("Export", "是否继续导出？") + kCrLf + kCrLf
        + kCrLf + QCoreApplication::translate("Export", "请重试该功能，如果仍然出现该问题，请联系我们协助解决！") + ContactBlock();
}

QString NothingToExportText()
{
    return QCoreApplication::translate("Export", "当前没有CSV文件可导出，请先按上面的步骤操作，点击“查询导出文件”之后，表格里面有记录才可以导出！");
}
