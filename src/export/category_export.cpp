/*
 * Writes one category's items to an export file and handles what surrounds it.
 * ExportSingleCategory fills a CategoryFileJob from the options, settles an existing file, and
 * calls WriteCategoryFile, which works inside a unit of work: native rows are prepared, then
 * CategoryFileWriter selects the rows and writes header and rows in batches while the next batch's
 * descriptions are read on another thread, and finally completes the picture and description
 * copies. A failed or cancelled export restores the file as it was and removes the folders it
 * created; the text functions turn the shortfall into messages for the seller.
 */
#include "category_export.h"

#include "export_layouts.h"
#include "exported_picture_fitting.h"
#include "file_before_export.h"
#include "extra_columns.h"
#include "native_rows.h"
#include "picture_export.h"
#include "product_file_export.h"
#include "row_progress.h"
#include "row_writer.h"
#include "utf16_file_writer.h"

#include "base/home.h"
#include "csv/extra_fields.h"
#include "base/progress_sink.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/server_media_store.h"
#include "store/unit_of_work.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <future>
#include <system_error>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// One batch is written while the next is fetched and its descriptions read, so at most two batches
// of 512 rows are held at once.
constexpr int kBatchRows = 512;
constexpr qint64 kMaxReadAheadChars = 16 * 1024 * 1024; // per batch: bounds memory with huge descriptions

// The first lines of a long list, and how many more there are.
QStringList someOf(const QStringList &lines)
{
    // With 25 lines, the first 20 are shown indented and one more line tells of the 5 left out.
    constexpr int kShown = 20;
    QStringList shown;
    for (const QString &line : lines.mid(0, kShown))
        shown << QStringLiteral("  ") + line;
    if (lines.size() > kShown)
        shown << QStringLiteral("  ") + QCoreApplication::translate("Export", "……还有%1张").arg(lines.size() - kShown);
    return shown;
}

RowWriter::Settings rowSettings(const CategoryFileJob &job)
{
    RowWriter::Settings s;
    s.format = job.format;
    // Pictures go out only when a picture folder was settled; singlePictureDir gives an empty one
    // when pictures are not exported or no folder was given.
    s.exportPictures = job.exportPictures && !job.pictureDir.isEmpty();
    s.pictureDir = job.pictureDir;
    // A job without a store reads only the files its rows name by full path.
    s.media = job.media ? job.media : std::make_shared<FolderMediaStore>(QString(), QString());
    // A Paipai description always travels with the file: beside the pictures, or in the
    // folder named like the CSV file, where the Paipai reader looks for bare names.
    const QFileInfo csv(job.csvPath);
    // For out/shop.csv without pictures, descriptions go to the folder out/shop beside the file.
    s.descriptionDir = s.exportPictures ? job.pictureDir : csv.absolutePath() + QLatin1Char('/') + csv.completeBaseName();
    return s;
}

// The file part of one export, after the native rows are in place.
class CategoryFileWriter
{
public:
    CategoryFileWriter(CatalogConnection &dm, const CategoryFileJob &job, ProgressSink *progress)
        : m_dm(dm), m_job(job), m_progress(progress), m_rows(rowSettings(job))
    {
    }

    WriteStatus run(QString &error)
    {
        // The CSV file's folder is made before anything is selected, so an uncreatable path fails
        // before the store is read.
        if (!QDir().mkpath(QFileInfo(m_job.csvPath).absolutePath())) {
            error = QCoreApplication::translate("Export", "创建目录失败");
            return WriteStatus::Failed;
        }
        QSqlQuery query(m_dm.database());
        qint64 total = 0;
        if (!select(query, total, error))
            return WriteStatus::Failed;
        // An empty selection fails the export rather than writing a file with a header only.
        if (total == 0) {
            error = QCoreApplication::translate("Export", "没有数据可以导出，请重新选择！");
            return WriteStatus::Failed;
        }
        // A merged file keeps the header it has: extra columns would not line up with it.
        const bool merge = m_job.fileExisted && IsMergeAnswer(m_job.answer);
        // Extra columns are gathered from every selected row before writing, as the header must
        // name them before the first row.
        if (m_rows.keepsExtraFields() && !merge && !findExtraColumns(error))
            return WriteStatus::Failed;
        return write(query, total, error);
    }

    ExportShortfall shortfall() const
    {
        ExportShortfall s;
        s.missingDescriptions = m_rows.missingDescriptions();
        s.missingPictures = m_rows.missingPictures();
        s.fittedPictures = m_fitted.fittedPictures;
        s.unfittedPictures = m_fitted.unfittedPictures;
        return s;
    }

private:
    bool select(QSqlQuery &query, qint64 &total, QString &error)
    {
        const Outcome<qint64> selected = SelectExportRows(m_dm, query, ExportSourceTable(m_job.format),
                                                          m_rows.selectList(), m_job.cID,
                                                          m_job.range == ExportRange::TickedRows);
        total = selected.value();
        return TakeOutcome(selected, error);
    }

    bool findExtraColumns(QString &error)
    {
        // The extra-fields column of each selected item is read so ExtraColumns sees every row's
        // value, in the same range as the rows themselves.
        const Outcome<QStringList> values = SelectExtraFieldValues(
            m_dm, ItemTableOfFormat(m_job.format), ExtraFieldsColumn(), m_job.cID, m_job.range == ExportRange::TickedRows);
        if (!TakeOutcome(values, error))
            return false;
        ExtraColumns columns(m_job.format);
        for (const QString &value : values.value())
            columns.addRow(value);
        m_rows.setExtraColumns(columns);
        return true;
    }

    WriteStatus write(QSqlQuery &query, qint64 total, QString &error)
    {
        // Spreadsheet formats are written in UTF-8, the others in UTF-16LE.
        Utf16FileWriter file(IsSpreadsheetFormat(m_job.format) ? Utf16FileWriter::Encoding::Utf8
                                                               : Utf16FileWriter::Encoding::Utf16LE);
        const bool merge = m_job.fileExisted && IsMergeAnswer(m_job.answer);
        if (!file.open(m_job.csvPath, merge, error))
            return WriteStatus::FileError;
        // A new or overwritten file gets the mark and the header; a merged file that already has
        // content keeps its own header and gets rows appended.
        if (file.isEmpty()) {
            file.writeMark();
            if (!file.write(ExportHeaderText(m_job.format, m_rows.fileColumns(), &m_rows.extraColumns()), error))
                return WriteStatus::FileError;
        }
        const WriteStatus rows = writeRows(query, file, total, error);
        if (rows != WriteStatus::Written)
            return rows;
        // The query is finished once all rows are written, so its result is released before the
        // copies run.
        query.finish();
        if (!file.close(error))
            return WriteStatus::FileError;
        if (m_progress && m_rows.copying())
            m_progress->setLabel(QCoreApplication::translate("Export", "正在复制图片和描述文件……"));
        // A picture or description that did not fit on the disk fails the export like the file would.
        if (!m_rows.finishCopies()) {
            error = QCoreApplication::translate("Export", "写入文件失败！");
            return WriteStatus::FileError;
        }
        // Fitting works on the pictures just copied, and what it changed or could not fit lands in
        // m_fitted for the shortfall.
        if (m_job.fitPictures)
            FitExportedPictures(m_rows.exportedPictures(), m_job.format, m_progress, m_fitted);
        return WriteStatus::Written;
    }

    // Rows go in batches: while one batch is written, the next one's descriptions are read
    // on another thread (reading a file per row is most of a Taobao export's time).
    WriteStatus writeRows(QSqlQuery &query, Utf16FileWriter &file, qint64 total, QString &error)
    {
        // The first batch's descriptions are read on this thread, as there is no written batch to
        // overlap with yet.
        std::vector<RowWriter::Row> current = fetchBatch(query);
        if (m_rows.readsDescriptions())
            m_rows.readDescriptions(current, kMaxReadAheadChars);
        QString line;
        qint64 position = 0;
        while (!current.empty()) {
            std::vector<RowWriter::Row> next = fetchBatch(query);
            std::future<void> reading = readAhead(next); // after next: waits for the thread before next goes
            for (RowWriter::Row &row : current) {
                if (!m_rows.line(row, line, error) || !file.write(line, error))
                    return WriteStatus::FileError;
                // Cancellation is checked after every row and ends the export as Failed;
                // ExportSingleCategory tells it apart as Cancelled by asking the sink again.
                report(++position, total);
                if (m_progress && m_progress->isCancelled()) {
                    error = QCoreApplication::translate("Export", "导出已取消");
                    file.close(error);
                    return WriteStatus::Failed;
                }
            }
            // An invalid future means no read was started (no descriptions, an empty batch or no
            // thread); get waits for the read and rethrows anything it threw.
            if (reading.valid())
                reading.get();
            current = std::move(next);
        }
        return WriteStatus::Written;
    }

    std::future<void> readAhead(std::vector<RowWriter::Row> &rows) const
    {
        if (!m_rows.readsDescriptions() || rows.empty())
            return {};
        try {
            // The thread fills the caller's next batch by reference while this thread writes the
            // current one.
            return std::async(std::launch::async, [this, &rows] { m_rows.readDescriptions(rows, kMaxReadAheadChars); });
        } catch (const std::system_error &) {
            return {}; // no thread to be had: line() reads each description itself
        }
    }

    std::vector<RowWriter::Row> fetchBatch(QSqlQuery &query) const
    {
        std::vector<RowWriter::Row> rows;
        rows.reserve(kBatchRows);
        // Stops at 512 rows or at the end of the query; an empty batch ends writeRows.
        while (int(rows.size()) < kBatchRows && query.next()) {
            rows.emplace_back();
            m_rows.fetch(query, rows.back());
        }
        return rows;
    }

    void report(qint64 position, qint64 total) { m_rowProgress.report(position, total); }

    CatalogConnection &m_dm;
    const CategoryFileJob &m_job;
    ProgressSink *m_progress;
    RowWriter m_rows;
    RowProgress m_rowProgress{m_progress};
    ExportShortfall m_fitted; // what fitting the pictures changed
};

// Ends the export's transaction. The staging table of 5.x is emptied whatever happened;
// the native rows a conversion made are kept.
bool finishWork(CatalogConnection &dm, UnitOfWork &unit, FormatCode format, QString &error)
{
    // For 5.x the staging table is cleared inside the transaction, before the commit; its failure
    // is reported only once the commit has succeeded.
    const Outcome<> cleared = format == FormatTaobao5 ? ClearBabyNewData(dm) : Outcome<>::done();
    if (const Outcome<> committed = unit.commit(); !committed.isDone()) {
        error = committed.error();
        return false;
    }
    return TakeOutcome(cleared, error);
}

// The Paipai layout has no place for SKUs: its rows carry the item's price and quantity only.
WriteStatus countItemsWithVariants(CatalogConnection &dm, const CategoryFileJob &job, ExportShortfall &shortfall, QString &error)
{
    const Outcome<qint64> count =
        CountExportRowsWithVariants(dm, PPDataTable(), job.cID, job.range == ExportRange::TickedRows);
    if (!TakeOutcome(count, error))
        return WriteStatus::Failed;
    shortfall.itemsWithVariants += int(count.value());
    return WriteStatus::Written;
}

} // namespace

WriteStatus WriteCategoryFile(CatalogConnection &dm, const CategoryFileJob &job, ProgressSink *progress, QString &error,
                              ExportShortfall *shortfall)
{
    if (IsProductFileFormat(job.format))
        return WriteProductFile(dm, job, progress, error, shortfall);
    // Product file formats went to WriteProductFile above; any other format outside FormatTaobao4
    // to FormatYoua is refused before a transaction begins.
    if (job.format < FormatTaobao4 || job.format > FormatYoua) {
        error = QCoreApplication::translate("Export", "不支持的导出格式：%1").arg(job.format);
        return WriteStatus::Failed;
    }
    UnitOfWork unit(dm);
    if (const Outcome<> began = unit.began(); !began.isDone()) {
        error = began.error();
        return WriteStatus::Failed;
    }
    // Status stays Failed when the native rows cannot be prepared, and the work is still finished
    // so the staging table gets cleared.
    WriteStatus status = WriteStatus::Failed;
    if (PrepareNativeRows(dm, job.format, job.cID, error)) {
        CategoryFileWriter writer(dm, job, progress);
        status = writer.run(error);
        if (shortfall && status == WriteStatus::Written)
            *shortfall += writer.shortfall();
        if (shortfall && status == WriteStatus::Written && job.format == FormatPaipai)
            status = countItemsWithVariants(dm, job, *shortfall, error);
    }
    QString finishError;
    // A failed finish turns a written export into a failure; an export that already failed keeps
    // its own error.
    if (!finishWork(dm, unit, job.format, finishError) && status == WriteStatus::Written) {
        error = finishError;
        status = WriteStatus::Failed;
    }
    return status;
}

QString ExportCsvPath(const QString &typedName)
{
    const QString path = typedName.trimmed();
    // Only a lowercase ".csv" is recognised, so "a.CSV" becomes "a.CSV.csv".
    return path.endsWith(QLatin1String(".csv")) ? path : path + QStringLiteral(".csv");
}

namespace {

// The answer for an existing file, or Cancel.
OverwriteAnswer answerForExisting(const ExportOptions &options, MessageSink *messages, QString &error)
{
    switch (options.existing) {
    case ExistingFilePolicy::Overwrite:
        return OverwriteAnswer::Overwrite;
    case ExistingFilePolicy::Merge:
        return OverwriteAnswer::Merge;
    case ExistingFilePolicy::Fail:
        error = QCoreApplication::translate("Export", "文件已经存在：") + QDir::toNativeSeparators(ExportCsvPath(options.file));
        return OverwriteAnswer::Cancel;
    case ExistingFilePolicy::Ask:
        break;
    }
    // Without a message sink nothing can be asked, so an existing file cancels the export; the All
    // answers count as their single ones, as there is one file here.
    const OverwriteAnswer answer = messages ? messages->askOverwrite(SingleExportExistsText()) : OverwriteAnswer::Cancel;
    switch (answer) {
    case OverwriteAnswer::Overwrite:
    case OverwriteAnswer::OverwriteAll:
        return OverwriteAnswer::Overwrite;
    case OverwriteAnswer::Merge:
    case OverwriteAnswer::MergeAll:
        return OverwriteAnswer::Merge;
    default:
        return OverwriteAnswer::Cancel;
    }
}

QString singlePictureDir(const ExportOptions &options, const QString &csvPath)
{
    if (!options.exportPictures)
        return QString();
    // The same-name folder is returned without being created here; the images folder and a given
    // folder are created when not empty.
    const PictureFolderMode mode = EffectivePictureFolderMode(options.format, options.pictureMode);
    if (mode == PictureFolderSameName)
        return PathWithoutExtension(csvPath);
    const QString dir = mode == PictureFolderImages
        ? QFileInfo(csvPath).absolutePath() + QStringLiteral("/images")
        : options.givenPictureDir.trimmed();
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    return dir;
}

// The top-most folder of a path that does not exist yet: what creating the path would make.
QString firstMissingFolder(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return QString();
    QString missing;
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Climbs from the folder toward the root while nothing exists, keeping the last missing path:
    // for a/b/c where only a exists, this gives a/b.
    while (!QFileInfo::exists(at)) {
        missing = at;
        const QString parent = QFileInfo(at).absolutePath();
        // A root is its own parent, so the climb stops there.
        if (parent == at)
            break;
        at = parent;
    }
    return missing;
}

// The folders an export would create: the CSV file's, the picture folder and the folder of
// the description files. A failed export removes those it made, with whatever it put there.
QStringList foldersToBeCreated(const ExportOptions &options, const QString &csvPath)
{
    const QFileInfo csv(csvPath);
    // The description folder named like the file is listed whether or not this export ends up
    // writing into it.
    QStringList folders{csv.absolutePath(), csv.absolutePath() + QLatin1Char('/') + csv.completeBaseName()};
    if (options.exportPictures)
        folders << (options.pictureMode == PictureFolderImages ? csv.absolutePath() + QStringLiteral("/images")
                                                               : options.givenPictureDir);
    QStringList missing;
    for (const QString &folder : folders) {
        const QString root = firstMissingFolder(folder);
        // Folders with one missing root are listed once: for new/x.csv, both new and new/x give
        // new.
        if (!root.isEmpty() && !missing.contains(root))
            missing << root;
    }
    return missing;
}


} // namespace

ExportResult ExportSingleCategory(CatalogConnection &dm, const Home &home, const ExportOptions &options, MessageSink *messages,
                                  ProgressSink *progress)
{
    ExportResult result;
    if (options.file.trimmed().isEmpty()) {
        result.error = QCoreApplication::translate("Export", "请先输入导出文件完整路径！");
        return result;
    }
    CategoryFileJob job;
    job.csvPath = result.csvPath = ExportCsvPath(options.file);
    job.format = options.format;
    job.cID = options.cID;
    job.range = options.range;
    job.fileExisted = QFileInfo::exists(job.csvPath);
    if (job.fileExisted) {
        // Cancel with an empty error means the seller said no (Cancelled); with an error, the Fail
        // policy refused (Failed).
        job.answer = answerForExisting(options, messages, result.error);
        if (job.answer == OverwriteAnswer::Cancel) {
            result.status = result.error.isEmpty() ? ExportResult::Cancelled : ExportResult::Failed;
            return result;
        }
    }
    // Missing folders are worked out before singlePictureDir or the writer create any, so a
    // failure removes just what this export made.
    const QStringList created = foldersToBeCreated(options, job.csvPath);
    job.exportPictures = options.exportPictures;
    job.fitPictures = options.exportPictures && options.fitPictures;
    job.pictureDir = singlePictureDir(options, job.csvPath);
    job.media = CatalogMediaStore(dm, home);
    job.productFile = options.productFile;
    QString unused;
    // The picture store is prepared only for a picture export, and its error is not used.
    if (options.exportPictures)
        job.media->prepare(MediaKind::Picture, unused);
    // The file's state is taken before writing so a failure can put it back; restore is told
    // whether the export was cancelled.
    FileBeforeExport before(job.csvPath, job.fileExisted, job.fileExisted && IsMergeAnswer(job.answer));
    const WriteStatus status = WriteCategoryFile(dm, job, progress, result.error, &result.shortfall);
    if (status == WriteStatus::Written)
        result.status = ExportResult::Succeeded;
    else if (progress && progress->isCancelled())
        result.status = ExportResult::Cancelled;
    else
        result.status = ExportResult::Failed;
    if (result.status != ExportResult::Succeeded) {
        result.leftBehind = before.restore(result.status == ExportResult::Cancelled);
        for (const QString &folder : created)
            QDir(folder).removeRecursively();
    } else {
        before.keep();
    }
    return result;
}

QString ExportShortfallText(const ExportShortfall &shortfall)
{
    QStringList lines;
    // %n picks the plural form of the count passed as the last argument.
    if (shortfall.missingDescriptions > 0)
        lines << QCoreApplication::translate("Export", "%n个宝贝的描述文件不存在，已导出为空描述", nullptr,
                                              int(shortfall.missingDescriptions));
    if (shortfall.missingPictures > 0)
        lines << QCoreApplication::translate("Export", "%n张图片不在图片库中，没有导出", nullptr,
                                              int(shortfall.missingPictures));
    if (shortfall.foldedProperties > 0)
        lines << QCoreApplication::translate("Export", "%n个宝贝的规格属性超过三个，第三个以后的属性已合并到第三个选项中",
                                              nullptr, int(shortfall.foldedProperties));
    if (shortfall.picturesWithoutAddress)
        lines << QCoreApplication::translate("Export", "没有给出图片网址，图片地址一栏为空：上传图片后用图片网址重新导出");
    if (shortfall.itemsWithVariants > 0)
        lines << QCoreApplication::translate("Export", "%n个宝贝有多个规格（SKU），拍拍格式只导出了商品的价格和总数量",
                                              nullptr, int(shortfall.itemsWithVariants));
    if (!shortfall.fittedPictures.isEmpty())
        lines << QCoreApplication::translate("Export", "%n张图片已调整以符合目标平台要求（图片库中的原图不变）：",
                                              nullptr, int(shortfall.fittedPictures.size()))
              << someOf(shortfall.fittedPictures);
    if (!shortfall.unfittedPictures.isEmpty())
        lines << QCoreApplication::translate("Export", "%n张图片无法调整，按原样导出：",
                                              nullptr, int(shortfall.unfittedPictures.size()))
              << someOf(shortfall.unfittedPictures);
    // Without any shortfall the text is empty, which ExportSucceededQuestion takes as nothing more
    // to tell.
    return lines.join(kCrLf);
}

QString SingleExportExistsText()
{
    return QCoreApplication::translate("Export", "当前文件已经存在，导出将重写或者合并该文件！") + kCrLf
        + QCoreApplication::translate("Export", "下载之前，建议将该文件转移到其它位置或者重命名该名件。") + kCrLf + kCrLf
        + QCoreApplication::translate("Export", "选择“是”：将重写已有文件，该文件原有内容将丢失。") + kCrLf
        + QCoreApplication::translate("Export", "选择“否”：将合并已有文件，数据将会追加到该文件末尾。") + kCrLf
        + QCoreApplication::translate("Export", "选择“取消”：暂时退出不下载。");
}

QString ExportFailedText(const QString &reason)
{
    return QCoreApplication::translate("Export", "导出失败，原因：") + reason + kCrLf + kCrLf + kCrLf
        + QCoreApplication::translate("Export", "请重试该功能，如果仍然出现该问题，请联系我们协助解决！") + ContactBlock();
}

QString ExportSucceededQuestion(const ExportShortfall &shortfall)
{
    const QString missing = ExportShortfallText(shortfall);
    if (missing.isEmpty())
        return QCoreApplication::translate("Export", "导出成功，是否打开导出文件所在的文件夹？");
    return QCoreApplication::translate("Export", "导出成功！") + kCrLf + missing + kCrLf + kCrLf + QCoreApplication::translate("Export", "是否打开导出文件所在的文件夹？");
}
