/*
 * Implements the export, export-tree and convert commands. Each one parses its own options into a
 * job, opens the catalog store, runs the pre-export check unless --no-check is given, and hands
 * the job to the export code along with a CliMessages sink and a terminal progress display. Option
 * errors go to usage() before any store is opened. export and convert share reportExport for a
 * single file's outcome, while export-tree reports its own counts. convert first imports the input
 * file into a category, in a temporary home unless --home was given, and then exports that
 * category.
 */
#include "cli_commands.h"

#include "cli_check.h"
#include "cli_messages.h"
#include "cli_options.h"
#include "cli_support.h"
#include "interrupt.h"
#include "terminal_progress.h"

#include "base/home.h"
#include "base/id_list.h"
#include "csv/csv_reader.h"
#include "export/category_export.h"
#include "export/export_file_list.h"
#include "export/export_layouts.h"
#include "export/picture_export.h"
#include "import/single_import.h"
#include "store/category_store.h"
#include "store/catalog_connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {



// --to tb4|tb5|paipai|generic|shopify|woocommerce; generic only where allowGeneric.
std::optional<FormatCode> formatOf(const QString &to, bool allowGeneric = true)
{
    // ExportFormatFromName gives no value for an unknown name, and every caller turns that into a
    // usage error.
    const std::optional<FormatCode> format = ExportFormatFromName(to);
    // The spreadsheet format is refused only when the caller passes allowGeneric false, as
    // runConvert does; export and export-tree take the default true.
    if (format == FormatSpreadsheet && !allowGeneric)
        return std::nullopt;
    return format;
}

// What the export could not carry over goes to stderr; the run still succeeded.
void reportShortfall(const CliContext &context, const ExportShortfall &shortfall)
{
    // An empty text means nothing was lost, so stderr stays quiet. Windows line ends in the text
    // become plain newlines, so no carriage returns reach stderr.
    const QString text = ExportShortfallText(shortfall);
    if (!text.isEmpty())
        context.err << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << Qt::endl;
}

// Maps a single-category export's result to output and an exit code: the written file's native
// path on stdout on success, and messages on stderr otherwise.
int reportExport(const CliContext &context, const ExportResult &result)
{
    switch (result.status) {
    case ExportResult::Succeeded:
        context.out << QDir::toNativeSeparators(result.csvPath) << Qt::endl;
        reportShortfall(context, result.shortfall);
        return ExitOk;
    case ExportResult::Cancelled:
        // Only Ctrl+C counts as a real cancellation. Any other cancel is taken to mean the target
        // file existed and the overwrite question was answered with Cancel, which is the answer
        // runExport's CliMessages gives.
        if (Interrupted()) {
            // leftBehind is printed before the cancelled notice and exit code 130.
            context.err << result.leftBehind << Qt::endl;
            return CancelledExit(context);
        }
        context.err << QCoreApplication::translate("Cli", "文件已存在：") << QDir::toNativeSeparators(result.csvPath)
                    << QCoreApplication::translate("Cli", "（用 --existing overwrite 或 merge 处理已有文件）") << Qt::endl;
        return ExitFailure;
    case ExportResult::Failed:
        break;
    }
    // Failed ends up here: the error is printed, then leftBehind only when it has text.
    context.err << result.error << Qt::endl;
    if (!result.leftBehind.isEmpty())
        context.err << result.leftBehind << Qt::endl;
    return ExitFailure;
}

// Value options shared by export, export-tree and convert. Each command adds them to its own set
// with + before parsing.
const QSet<QString> kProductFileOptions{QStringLiteral("image-base-url"), QStringLiteral("vendor"),
                                     QStringLiteral("handles")};

// --image-base-url URL, --vendor NAME, --handles title|code; false with the problem for usage().
bool productFileSettings(const CliOptions &options, ProductFileSettings &settings, QString &problem)
{
    settings.imageBaseUrl = options.value(QStringLiteral("image-base-url"));
    settings.vendor = options.value(QStringLiteral("vendor"));
    // choice gives the index of the word in the list, or a negative number for any other word;
    // title is the default. For example, --handles code gives 1.
    const int handles = options.choice(QStringLiteral("handles"), {QStringLiteral("title"), QStringLiteral("code")},
                                       QStringLiteral("title"));
    if (handles < 0) {
        problem = QCoreApplication::translate("Cli", "--handles 只能是 title 或 code");
        return false;
    }
    // Only code (index 1) builds handles from the outer id.
    settings.handleFromOuterId = handles == 1;
    return true;
}

QString toChoicesText()
{
    return QCoreApplication::translate("Cli", "--to 只能是 tb4、tb5、paipai、generic、shopify 或 woocommerce");
}

} // namespace

// Exports one category to one file. The category id must be the only positional argument and a
// whole number, and -o is required.
int runExport(const CliContext &context, const QStringList &args)
{
    const QString synopsis = QStringLiteral(
        "export CID --to tb4|tb5|paipai|generic|shopify|woocommerce -o FILE [--ticked] [--pictures same|images|none] "
        "[--existing overwrite|merge|fail] [--no-check] [--fit-pictures] [--image-base-url URL] [--vendor NAME] "
        "[--handles title|code]");
    CliOptions options;
    if (!options.parse(args, QSet<QString>{QStringLiteral("to"), QStringLiteral("o"), QStringLiteral("pictures"),
                                         QStringLiteral("existing")} + kProductFileOptions,
                       {QStringLiteral("ticked"), QStringLiteral("no-check"), QStringLiteral("fit-pictures")}))
        return usage(context, options.error, synopsis);
    bool ok = false;
    // value(0) of an empty list is an empty string, so ok stays false and the check below sends it
    // to usage.
    const qint64 cID = options.positional.value(0).toLongLong(&ok);
    if (options.positional.size() != 1 || !ok || !options.has(QStringLiteral("o")))
        return usage(context, QString(), synopsis);

    ExportOptions job;
    job.cID = cID;
    const std::optional<FormatCode> format = formatOf(options.value(QStringLiteral("to")));
    if (!format)
        return usage(context, toChoicesText(), synopsis);
    job.format = *format;
    QString problem;
    if (!productFileSettings(options, job.productFile, problem))
        return usage(context, problem, synopsis);
    // A relative -o path is resolved against the working directory here, before the store is
    // opened.
    job.file = QFileInfo(options.value(QStringLiteral("o"))).absoluteFilePath();
    job.range = options.has(QStringLiteral("ticked")) ? ExportRange::TickedRows : ExportRange::AllRows;
    // The raw word is kept to tell none apart, because none and same both end in the same-name
    // folder mode below.
    const QString pictures = options.value(QStringLiteral("pictures"), QStringLiteral("none"));
    const int pictureChoice = options.choice(
        QStringLiteral("pictures"), {QStringLiteral("same"), QStringLiteral("images"), QStringLiteral("none")},
        QStringLiteral("none"));
    if (pictureChoice < 0)
        return usage(context, QCoreApplication::translate("Cli", "--pictures 只能是 same、images 或 none"), synopsis);
    // Example: --pictures images gives index 1, which means PictureFolderImages with pictures on.
    // The default none gives index 2, which means the same-name mode but with exportPictures
    // false.
    job.pictureMode = pictureChoice == 1 ? PictureFolderImages : PictureFolderSameName;
    job.exportPictures = pictures != QLatin1String("none");
    job.fitPictures = options.has(QStringLiteral("fit-pictures"));
    const int existing = options.choice(
        QStringLiteral("existing"), {QStringLiteral("overwrite"), QStringLiteral("merge"), QStringLiteral("fail")},
        QStringLiteral("fail"));
    if (existing < 0)
        return usage(context, QCoreApplication::translate("Cli", "--existing 只能是 overwrite、merge 或 fail"), synopsis);
    // Index 0 is overwrite, 1 is merge, and anything else is fail, which is also the default when
    // --existing is absent.
    job.existing = existing == 0 ? ExistingFilePolicy::Overwrite
        : existing == 1          ? ExistingFilePolicy::Merge
                                 : ExistingFilePolicy::Fail;

    CatalogConnection dm;
    if (!openStore(context, context.home, dm))
        return ExitFailure;
    // The check runs before the export and its outcome is not used here, so the problems it
    // reports do not stop the export.
    if (!options.has(QStringLiteral("no-check")))
        CheckBeforeExport(context, dm, context.home, job.format, {job.cID}, job.range == ExportRange::TickedRows,
                          job.productFile);
    // Every overwrite question the export asks is answered with Cancel, and reportExport then
    // reports it as an existing file.
    CliMessages messages(context.err, OverwriteAnswer::Cancel);
    TerminalProgress progress(QCoreApplication::translate("Cli", "导出"));
    return reportExport(context, ExportSingleCategory(dm, context.home, job, &messages, &progress));
}

// Exports one or more categories with their subcategories into a folder, through a file list built
// in the store first, and prints how many files were written and how many were skipped.
int runExportTree(const CliContext &context, const QStringList &args)
{
    const QString synopsis = QStringLiteral(
        "export-tree CID[,CID...] --to tb4|tb5|paipai|generic|shopify|woocommerce -o DIR [--range all|main|sub] "
        "[--prefix P] [--suffix S] [--pictures same|images|none|DIR] [--existing overwrite|merge|ignore|fail] "
        "[--no-check] [--fit-pictures] [--image-base-url URL] [--vendor NAME] [--handles title|code]");
    CliOptions options;
    if (!options.parse(args,
                       QSet<QString>{QStringLiteral("to"), QStringLiteral("o"), QStringLiteral("range"),
                                   QStringLiteral("prefix"), QStringLiteral("suffix"), QStringLiteral("pictures"),
                                   QStringLiteral("existing")}
                           + kProductFileOptions,
                       {QStringLiteral("fit-pictures"), QStringLiteral("no-check")}))
        return usage(context, options.error, synopsis);
    if (options.positional.size() != 1 || !options.has(QStringLiteral("o")))
        return usage(context, QString(), synopsis);
    // ParseIdList reads the comma-separated ids, and its error text goes straight to usage.
    const Outcome<IdList> parsedIds = ParseIdList(options.positional.first());
    if (!parsedIds.isDone())
        return usage(context, parsedIds.error(), synopsis);
    const IdList &chosen = parsedIds.value();
    const std::optional<FormatCode> format = formatOf(options.value(QStringLiteral("to")));
    if (!format)
        return usage(context, toChoicesText(), synopsis);
    ProductFileSettings productFile;
    QString problem;
    if (!productFileSettings(options, productFile, problem))
        return usage(context, problem, synopsis);

    ExportTreeOptions tree;
    tree.exportFolder = QFileInfo(options.value(QStringLiteral("o"))).absoluteFilePath();
    // The range word's index is turned into a FolderRange. An unknown word leaves no value, and
    // that is reported as a usage error.
    const std::optional<FolderRange> range = FolderRangeFromNumber(
        options.choice(QStringLiteral("range"), {QStringLiteral("all"), QStringLiteral("main"), QStringLiteral("sub")},
                       QStringLiteral("all")));
    if (!range)
        return usage(context, QCoreApplication::translate("Cli", "--range 只能是 all、main 或 sub"), synopsis);
    tree.range = *range;
    tree.prefix = options.value(QStringLiteral("prefix"));
    tree.suffix = options.value(QStringLiteral("suffix"), QStringLiteral("_子目录"));
    const QString pictures = options.value(QStringLiteral("pictures"), QStringLiteral("same"));
    tree.exportPictures = pictures != QLatin1String("none");
    // Any value other than same, images or none is taken as a picture folder and made absolute;
    // for example, --pictures pics gives PictureFolderGiven with pics resolved against the working
    // directory. none still sets the same-name mode but turns picture export off.
    if (pictures == QLatin1String("same") || pictures == QLatin1String("none"))
        tree.pictureMode = PictureFolderSameName;
    else if (pictures == QLatin1String("images"))
        tree.pictureMode = PictureFolderImages;
    else {
        tree.pictureMode = PictureFolderGiven;
        tree.givenPictureDir = QFileInfo(pictures).absoluteFilePath();
    }
    tree.format = *format;
    const int existing = options.choice(QStringLiteral("existing"),
                                        {QStringLiteral("overwrite"), QStringLiteral("merge"), QStringLiteral("ignore"),
                                         QStringLiteral("fail")},
                                        QStringLiteral("fail"));
    if (existing < 0)
        return usage(context, QCoreApplication::translate("Cli", "--existing 只能是 overwrite、merge、ignore 或 fail"), synopsis);
    // The --existing index picks the answer every overwrite question gets: overwrite gives
    // OverwriteAll, merge gives MergeAll, ignore gives IgnoreAll and fail gives Cancel. A negative
    // index was already rejected above, so the subscript stays in range.
    const OverwriteAnswer answer = QList<OverwriteAnswer>{OverwriteAnswer::OverwriteAll, OverwriteAnswer::MergeAll,
                                                          OverwriteAnswer::IgnoreAll, OverwriteAnswer::Cancel}[existing];

    CatalogConnection dm;
    if (!openStore(context, context.home, dm))
        return ExitFailure;
    QString error;
    // The list is built before the check because ExportFileCategories reads the categories from
    // the connection alone. A failure here ends the run with the error on stderr.
    if (!BuildExportFileList(dm, tree, chosen, error)) {
        context.err << error << Qt::endl;
        return ExitFailure;
    }
    if (!options.has(QStringLiteral("no-check"))) {
        const Outcome<QVector<qint64>> categories = ExportFileCategories(dm);
        // If the categories cannot be read, the check is skipped without a word and the export
        // still runs. The check is never limited to ticked rows here.
        if (categories.isDone())
            CheckBeforeExport(context, dm, context.home, *format, categories.value(), false, productFile);
    }
    CliMessages messages(context.err, answer);
    // files shows progress on the terminal, while rows shows nothing and only reads Ctrl+C as a
    // cancel.
    TerminalProgress files(QCoreApplication::translate("Cli", "文件"));
    InterruptOnlyProgress rows;
    const ExportRunResult result = ExportFileList(dm, context.home, *format, messages, {&files, &rows}, productFile,
                                                  options.has(QStringLiteral("fit-pictures")));
    switch (result.status) {
    case ExportRunResult::Succeeded:
        // stdout gets the written count, a TAB and the skipped count; for example, 3 written and 1
        // skipped prints "3", TAB, "1".
        context.out << QStringLiteral("%1\t%2").arg(result.written).arg(result.skipped) << Qt::endl;
        reportShortfall(context, result.shortfall);
        return ExitOk;
    case ExportRunResult::NothingToExport:
        context.err << NothingToExportText() << Qt::endl;
        return ExitFailure;
    case ExportRunResult::Cancelled:
        // A cancel without Ctrl+C is reported as an existing target file, which is the case the
        // Cancel answer from --existing fail produces.
        if (Interrupted())
            return CancelledExit(context);
        context.err << QCoreApplication::translate("Cli", "导出已取消：目标文件已存在（用 --existing 选择处理方式）") << Qt::endl;
        return ExitFailure;
    case ExportRunResult::Failed:
    case ExportRunResult::Stopped:
        break;
    }
    // Failed and Stopped share this message, with a generic text when the result carries no error.
    context.err << (result.error.isEmpty() ? QCoreApplication::translate("Cli", "导出失败") : result.error) << Qt::endl;
    return ExitFailure;
}

// homeGiven tells whether --home was given. Without it, the import and export run in a home under
// a temporary directory.
int runConvert(const CliContext &context, const QStringList &args, bool homeGiven)
{
    const QString synopsis = QStringLiteral(
        "convert FILE --to tb4|tb5|paipai|shopify|woocommerce -o OUT [--from taobao|paipai] [--pictures DIR] "
        "[--no-check] [--fit-pictures] [--image-base-url URL] [--vendor NAME] [--handles title|code]");
    CliOptions options;
    if (!options.parse(args,
                       QSet<QString>{QStringLiteral("to"), QStringLiteral("o"), QStringLiteral("from"),
                                   QStringLiteral("pictures")}
                           + kProductFileOptions,
                       {QStringLiteral("no-check"), QStringLiteral("fit-pictures")}))
        return usage(context, options.error, synopsis);
    if (options.positional.size() != 1 || !options.has(QStringLiteral("o")))
        return usage(context, QString(), synopsis);
    // Passing false keeps the spreadsheet format out of convert's targets, which matches the
    // shorter list in the message below.
    const std::optional<FormatCode> format = formatOf(options.value(QStringLiteral("to")), false);
    if (!format)
        return usage(context, QCoreApplication::translate("Cli", "--to 只能是 tb4、tb5、paipai、shopify 或 woocommerce"),
                     synopsis);
    ProductFileSettings productFile;
    QString problem;
    if (!productFileSettings(options, productFile, problem))
        return usage(context, problem, synopsis);

    SingleImportOptions import;
    import.filePath = QFileInfo(options.positional.first()).absoluteFilePath();
    const QString from = options.value(QStringLiteral("from"));
    const std::optional<FormatCode> named = ImportFormatFromName(from);
    // With no --from, the file's format is detected, falling back to FormatTaobao4 when detection
    // gives nothing. A named --from is accepted only for the taobao and paipai formats; any other
    // name is a usage error.
    if (from.isEmpty())
        import.formatCode = DetectFormatOfFile(import.filePath).value_or(FormatTaobao4);
    else if (named == FormatTaobao4 || named == FormatPaipai)
        import.formatCode = *named;
    else
        return usage(context, QCoreApplication::translate("Cli", "--from 只能是 taobao 或 paipai"), synopsis);
    // Pictures are imported only when --pictures names a folder, and the export below carries
    // pictures only in that case too.
    if (options.has(QStringLiteral("pictures"))) {
        import.importPictures = true;
        import.pictureDir = QFileInfo(options.value(QStringLiteral("pictures"))).absoluteFilePath();
    }

    // Without --home the work happens in a temporary home that goes away afterwards.
    QTemporaryDir scratch;
    // The temporary directory is created even when --home was given, but it is checked only when
    // it will be used. It is removed when scratch goes out of scope at the end of the command.
    if (!homeGiven && !scratch.isValid()) {
        context.err << QCoreApplication::translate("Cli", "无法创建临时目录：") << scratch.errorString() << Qt::endl;
        return ExitFailure;
    }
    const Home home = homeGiven ? context.home : Home(scratch.path());
    CatalogConnection dm;
    if (!openStore(context, home, dm))
        return ExitFailure;
    // ImportOneFile sets category to the category the file was imported into, and the check and
    // export below both use it.
    qint64 category = 0;
    {
        // The braces end the import's progress object before the check and the export begin their
        // own output.
        TerminalProgress progress(QCoreApplication::translate("Cli", "导入"));
        const Outcome<> imported = ImportOneFile(dm, home, import, &progress, category);
        if (imported.isCancelled())
            return CancelledExit(context);
        if (imported.isFailed()) {
            context.err << imported.error() << Qt::endl;
            return ExitFailure;
        }
    }
    if (!options.has(QStringLiteral("no-check")))
        CheckBeforeExport(context, dm, home, *format, {category}, false, productFile);
    ExportOptions job;
    job.format = *format;
    job.cID = category;
    job.file = QFileInfo(options.value(QStringLiteral("o"))).absoluteFilePath();
    // Pictures are exported only if they were imported.
    job.exportPictures = import.importPictures;
    job.fitPictures = options.has(QStringLiteral("fit-pictures"));
    job.pictureMode = PictureFolderSameName;
    // convert always replaces an existing output file: both the policy and the answer to any
    // overwrite question are overwrite.
    job.existing = ExistingFilePolicy::Overwrite;
    job.productFile = productFile;
    CliMessages messages(context.err, OverwriteAnswer::Overwrite);
    TerminalProgress progress(QCoreApplication::translate("Cli", "导出"));
    return reportExport(context, ExportSingleCategory(dm, home, job, &messages, &progress));
}
