/*
 * Lists the CSV files of a folder tree into the import-file table, and later imports the files
 * listed. QueryImportFiles clears the list, then walks the folder with Walker inside one unit of
 * work, making or updating a category for each subfolder and file and adding each file with its
 * picture folder. ImportFileList reads the listed rows back and runs RunFileStep on each inside
 * RunImportWork, skipping files of the other marketplace family. It then finishes the run so the
 * categories are shown and converted in the resulting format, and fails when nothing was listed.
 */
#include "directory_import.h"

#include "file_step.h"

#include "base/progress_sink.h"
#include "csv/csv_reader.h"
#include "store/category_store.h"
#include "store/catalog_connection.h"
#include "store/item_queries.h"
#include "store/item_tables.h"
#include "store/store_attempt.h"
#include "store/unit_of_work.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

namespace {

// State shared by every level of the recursive walk: visited folders, the failure text and the
// count of listed files build up across the whole tree.
struct Walker
{
    CatalogConnection &dm;
    const FolderQueryOptions &options;
    QSet<QString> visitedFolders; // canonical paths: a symbolic-link loop must end
    QString failure;                // why the walk stopped
    int listedFiles = 0;

    // False when the walk stopped on a failure (in failure).
    bool walk(const QString &folder, int depth, qint64 parentId, const QString &parentName)
    {
        // A folder reached a second time, such as through a symbolic link back to an ancestor, is
        // skipped without failure, as is one with no canonical path.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || visitedFolders.contains(canonical))
            return true;
        visitedFolders.insert(canonical);
        QDir dir(folder);
        if (!dir.exists() || !dir.isReadable()) {
            failure = QCoreApplication::translate("Import", "无法读取目录：") + QDir::toNativeSeparators(folder);
            return false;
        }
        // Entries come in name order, hidden and system ones included. Subfolders are entered
        // unless the range is MainOnly; files are passed to takeFile at every level, and takeFile
        // applies the range.
        const QFileInfoList entries = dir.entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &entry : entries) {
            if (entry.isDir() && options.range != FolderRange::MainOnly) {
                if (!enterFolder(folder, entry, depth, parentId))
                    return false;
            } else if (entry.isFile() && !takeFile(folder, entry, depth, parentId, parentName)) {
                return false;
            }
        }
        return true;
    }

    bool enterFolder(const QString &folder, const QFileInfo &entry, int depth, qint64 parentId)
    {
        const QString name = entry.fileName();
        // When given, the prefix and suffix must both be present, and the category name is what
        // lies between them. With prefix "[" and suffix "]", "[Shoes]" gives "Shoes", while "[]"
        // is skipped.
        if (!options.prefix.isEmpty() && !name.startsWith(options.prefix))
            return true;
        if (!options.suffix.isEmpty() && !name.endsWith(options.suffix))
            return true;
        QString sub = name.mid(options.prefix.size());
        sub.chop(options.suffix.size());
        if (sub.isEmpty())
            return true; // a folder named only by the prefix and suffix names no category
        const QString base = folder + QLatin1Char('/') + sub;
        // The lookup tries folder/sub, then folder/sub.csv, so a folder reuses the category that a
        // CSV file of that name made. Only when both fail is a new category inserted under
        // parentId; it then becomes the parent for the level below.
        qint64 id = FindCategoryByPath(dm, base);
        if (id < 0)
            id = FindCategoryByPath(dm, base + QStringLiteral(".csv"));
        if (id < 0)
            id = InsertCategory(dm, sub, base, parentId, 1, false);
        return walk(folder + QLatin1Char('/') + name, depth + 1, id, sub);
    }

    bool takeFile(const QString &folder, const QFileInfo &entry, int depth, qint64 parentId,
                  const QString &parentName)
    {
        // Depth 0 is the main folder: MainOnly takes files only there, SubOnly only deeper, and
        // other ranges take both. Only files with a csv suffix, in any case, are taken.
        const bool levelTaken = (options.range != FolderRange::SubOnly && depth == 0)
            || (options.range != FolderRange::MainOnly && depth >= 1);
        if (!levelTaken || entry.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
            return true;
        const QString name = entry.fileName();
        const QString stem = entry.completeBaseName();
        QString pictures;
        // SameName creates folder/stem when missing; images points at folder/images without
        // checking it; Given uses one folder for every file.
        switch (options.pictureMode) {
        case PictureFolderSameName:
            pictures = folder + QLatin1Char('/') + stem;
            QDir().mkpath(pictures);
            break;
        case PictureFolderImages:
            pictures = folder + QStringLiteral("/images");
            break;
        case PictureFolderGiven:
            pictures = options.givenPictureDir;
            break;
        }
        const QString filePath = folder + QLatin1Char('/') + name;
        // A category at folder/stem, the path a same-named subfolder would get, is updated to
        // point at the file; otherwise a new one is inserted.
        qint64 id = FindCategoryByPath(dm, folder + QLatin1Char('/') + stem);
        if (id >= 0)
            UpdateCategory(dm, id, stem, filePath, 1);
        else
            id = InsertCategory(dm, stem, filePath, parentId, 1, false);
        // The count rises before AddImportFile, so it includes a file whose adding then fails.
        ++listedFiles;
        return TakeOutcome(AddImportFile(dm, filePath, pictures, stem, parentName, id, options.importPictures),
                           failure);
    }
};

} // namespace

// Works on a trimmed copy of input. ClearImportFiles runs before the unit of work begins.
Outcome<> QueryImportFiles(CatalogConnection &dm, const FolderQueryOptions &input, qint64 &topTarget)
{
    FolderQueryOptions options = input;
    options.folder = QDir::cleanPath(options.folder.trimmed());
    options.prefix = options.prefix.trimmed();
    options.suffix = options.suffix.trimmed();
    options.givenPictureDir = options.givenPictureDir.trimmed();
    if (!QFileInfo(options.folder).isDir())
        return Outcome<>::failed(QCoreApplication::translate("Import", "目录不存在：")
                                 + QDir::toNativeSeparators(options.folder));
    const QString name = CategoryNameOfPath(options.folder, false);
    if (const Outcome<> cleared = ClearImportFiles(dm); !cleared.isDone())
        return cleared;
    UnitOfWork unit(dm);
    if (const Outcome<> began = unit.began(); !began.isDone())
        return began;
    bool nothingListed = false;
    const Outcome<> listed = AttemptStore([&] {
        topTarget = SettleImportTarget(dm, options.target, name, options.folder);
        Walker walker{dm, options, {}, {}};
        // The root's parent name is the existing target's name when that target is reused without
        // renaming; otherwise it is the folder's name.
        const bool walked = walker.walk(options.folder, 0, topTarget,
                                        options.target.useExisting && !options.target.rename
                                            ? options.target.existingName
                                            : name);
        nothingListed = walked && walker.listedFiles == 0;
        return walked ? Outcome<>::done() : Outcome<>::failed(walker.failure);
    });
    // A folder without a file to import leaves no category behind, not even a hidden one.
    if (nothingListed) {
        topTarget = 0;
        return listed; // the unit rolls back
    }
    // rows listed before a failure stay in ImFile
    const Outcome<> committed = unit.commit();
    // When the commit succeeds or the walk failed, the walk's outcome is returned; otherwise the
    // commit's failure is.
    return committed.isDone() || !listed.isDone() ? listed : committed;
}

namespace {

struct ImportRow
{
    QString filePath;
    bool pictures = false;
    QString pictureDir;
    qint64 cID = 0;
};

// A cID that does not convert to a number becomes 0.
QList<ImportRow> readImportRows(CatalogConnection &dm)
{
    QList<ImportRow> rows;
    for (const StagingFileRow &row : ImportFileRows(dm))
        rows.append({row.path, row.pictures, row.pictureDir, row.cID.toLongLong()});
    return rows;
}

} // namespace

namespace {

bool cancelledAt(const ProgressSink *files, const ProgressSink *records)
{
    return (files && files->isCancelled()) || (records && records->isCancelled());
}

// Imports the listed files in order. A file whose marketplace is Paipai while the run did not
// start as Paipai, or the reverse, is skipped and recorded; a file with no known marketplace is
// imported. Each file starts from the starting format, and formatCode ends as the last imported
// file's format unless any file was 5.x.
bool importListedFiles(CatalogConnection &dm, const Home &home, const QList<ImportRow> &rows, qint64 topTarget, FormatCode &formatCode,
                       ProgressSink *files, ProgressSink *records, QString &error,
                       QStringList *skipped, int *linkedOutside)
{
    const FormatCode startFormat = formatCode;
    bool anyTaobao5 = false;
    QList<qint64> categories;
    for (int i = 0; i < rows.size(); ++i) {
        const ImportRow &row = rows[i];
        // Cancellation is checked before each file, with a fixed message.
        if (cancelledAt(files, records)) {
            error = QCoreApplication::translate("Import", "用户取消了导入。");
            return false;
        }
        const std::optional<FormatCode> marketplace = MarketplaceOfFile(row.filePath);
        if (marketplace && (*marketplace == FormatPaipai) != (startFormat == FormatPaipai)) {
            if (skipped)
                skipped->append(row.filePath);
        } else {
            FileStepOptions step;
            step.filePath = row.filePath;
            step.targetId = row.cID;
            step.importPictures = row.pictures;
            step.pictureDir = row.pictureDir;
            step.linkedOutside = linkedOutside;
            FormatCode fileFormat = startFormat;
            if (!RunFileStep(dm, home, step, fileFormat, records, error))
                return false;
            anyTaobao5 = anyTaobao5 || fileFormat == FormatTaobao5;
            formatCode = fileFormat;
            categories << row.cID;
        }
        // File progress also advances for skipped files.
        if (files) {
            files->setProgress(i + 1, rows.size());
            files->setLabel(QCoreApplication::translate("Import", "正在导入文件(当前/总数：%1/%2):%3")
                                .arg(i + 1)
                                .arg(rows.size())
                                .arg(QDir::toNativeSeparators(row.filePath)));
        }
    }
    // A run that mixes 4.x and 5.x files runs the 5.x conversion when any file was 5.x.
    if (anyTaobao5)
        formatCode = FormatTaobao5;
    // With a file skipped, only the imported files' categories and their places in the tree are
    // shown and converted: the skipped file's category keeps whatever it held.
    const bool anySkipped = categories.size() < rows.size();
    // Only with a top target and nothing skipped does the whole tree from the top get finished;
    // otherwise only the imported files' categories are.
    if (topTarget > 0 && !anySkipped)
        return FinishImportRun(dm, topTarget, formatCode, error);
    return FinishImportCategories(dm, categories, formatCode, error);
}

} // namespace

// The staging rows are read under AttemptStore, and an empty list fails before any work starts.
Outcome<> ImportFileList(CatalogConnection &dm, const Home &home, qint64 topTarget, FormatCode &formatCode, ProgressSink *files,
                         ProgressSink *records, QStringList *skipped, int *linkedOutside)
{
    const Outcome<QList<ImportRow>> listed = AttemptStore([&] { return readImportRows(dm); });
    if (!listed.isDone())
        return listed.withoutValue();
    const QList<ImportRow> &rows = listed.value();
    if (rows.isEmpty())
        return Outcome<>::failed(QCoreApplication::translate("Import", "没有要导入的文件，请先查询导入文件！"));
    // One unit of work: a cancelled run takes back the rows of every file, so that it did
    // nothing; the listed files and their categories stay for another run. A failed run keeps
    // the files imported before the failure.
    const FormatCode startFormat = formatCode;
    const Outcome<> imported = RunImportWork(
        dm, true, [files, records] { return cancelledAt(files, records); }, [&](QString &failure) {
            return importListedFiles(dm, home, rows, topTarget, formatCode, files, records, failure, skipped,
                                     linkedOutside);
        });
    // A cancelled run hands the caller back the format it started with.
    if (imported.isCancelled())
        formatCode = startFormat;
    return imported;
}
