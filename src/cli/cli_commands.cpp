/*
 * Runs the categories, import and import-dir commands. Each command parses its options with
 * CliOptions and rejects bad combinations with a usage message before the store is opened. It then
 * opens the catalog, resolves an optional --into category into the ImportTarget and runs the
 * import with terminal progress. Results go to standard output and errors to standard error.
 * Cancellation ends through CancelledExit.
 */
#include "cli_commands.h"

#include "cli_options.h"
#include "cli_support.h"
#include "interrupt.h"
#include "terminal_progress.h"

#include "base/home.h"
#include "csv/csv_reader.h"
#include "import/abroad_items.h"
#include "import/directory_import.h"
#include "import/single_import.h"
#include "store/category_store.h"
#include "store/catalog_connection.h"
#include "store/store_attempt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// Files an import left out because they link out of their folder: a line on the error stream.
void reportLinkedOutside(const CliContext &context, int count)
{
    // A count of 0 prints nothing.
    if (count > 0)
        context.err << LinkedOutsideText(count) << Qt::endl;
}

// --from taobao|paipai|shopify|woocommerce; without it, the layout the file's header shows.
bool formatOption(const CliOptions &options, const QString &file, FormatCode &formatCode, QString &problem)
{
    const QString from = options.value(QStringLiteral("from"));
    // Without --from, the AbroadLayoutOfFile result comes first, then header detection.
    // FormatTaobao4 is used when neither recognises the file, so this branch never fails.
    if (from.isEmpty()) {
        const std::optional<FormatCode> abroad = AbroadLayoutOfFile(file);
        formatCode = abroad ? *abroad : DetectFormatOfFile(file).value_or(FormatTaobao4);
        return true;
    }
    const std::optional<FormatCode> named = ImportFormatFromName(from);
    // An unknown --from name becomes the problem text that the caller shows with the synopsis.
    if (!named) {
        problem = QCoreApplication::translate("Cli", "--from 只能是 taobao、paipai、shopify 或 woocommerce");
        return false;
    }
    formatCode = *named;
    return true;
}

// --into CID [--rename]: an existing category as the target.
bool targetOption(const CliContext &context, CatalogConnection &dm, const CliOptions &options, ImportTarget &target)
{
    // Without --into the target is left as the caller built it, and that counts as success.
    if (!options.has(QStringLiteral("into")))
        return true;
    bool ok = false;
    const qint64 id = options.value(QStringLiteral("into")).toLongLong(&ok);
    CategoryRow row;
    // A non-numeric value and an id with no category both give the same message, which quotes the
    // value as typed.
    if (!ok || !ReadCategory(dm, id, row)) {
        context.err << QCoreApplication::translate("Cli", "分类不存在：") << options.value(QStringLiteral("into")) << Qt::endl;
        return false;
    }
    target.useExisting = true;
    target.existingId = id;
    // The existing name is taken from the stored row, not from the command line.
    target.existingName = row.cName;
    target.rename = options.has(QStringLiteral("rename"));
    return true;
}

} // namespace

int runCategories(const CliContext &context, const QStringList &args)
{
    // The command takes no arguments, and any argument gives the usage text.
    if (!args.isEmpty())
        return usage(context, QString(), QStringLiteral("categories"));
    CatalogConnection dm;
    if (!openStore(context, context.home, dm))
        return ExitFailure;
    const Outcome<QList<CategorySummary>> summaries = AttemptStore([&] { return CategorySummaries(dm); });
    if (summaries.isFailed()) {
        context.err << summaries.error() << Qt::endl;
        return ExitFailure;
    }
    // Each category is one tab-separated line: cID, pID, visibility as 1 or 0, item count, name
    // and cImPath.
    for (const CategorySummary &c : summaries.value())
        context.out << c.cID << '\t' << c.pID << '\t' << (c.visible ? '1' : '0') << '\t' << c.items << '\t'
                    << c.cName << '\t' << c.cImPath << '\n';
    // Lines end with '\n' rather than endl, so the stream is flushed once here.
    context.out.flush();
    return ExitOk;
}

int runImport(const CliContext &context, const QStringList &args)
{
    const QString synopsis = QStringLiteral(
        "import FILE [--from taobao|paipai|shopify|woocommerce] [--pictures DIR] [--into CID [--rename]]");
    CliOptions options;
    if (!options.parse(args, {QStringLiteral("from"), QStringLiteral("pictures"), QStringLiteral("into")},
                       {QStringLiteral("rename")}))
        return usage(context, options.error, synopsis);
    // Exactly one file is accepted.
    if (options.positional.size() != 1)
        return usage(context, QString(), synopsis);
    // --rename alone is refused before the store is opened.
    if (options.has(QStringLiteral("rename")) && !options.has(QStringLiteral("into")))
        return usage(context, QCoreApplication::translate("Cli", "--rename 需要与 --into 一起使用"), synopsis);

    SingleImportOptions import;
    import.filePath = QFileInfo(options.positional.first()).absoluteFilePath();
    QString problem;
    FormatCode format = FormatTaobao4;
    if (!formatOption(options, import.filePath, format, problem))
        return usage(context, problem, synopsis);
    import.formatCode = format;
    if (options.has(QStringLiteral("pictures"))) {
        import.importPictures = true;
        import.pictureDir = QFileInfo(options.value(QStringLiteral("pictures"))).absoluteFilePath();
    }
    CatalogConnection dm;
    // The store must be open before targetOption reads the --into category from it. A store that
    // fails to open skips that read.
    if (!openStore(context, context.home, dm) || !targetOption(context, dm, options, import.target))
        return ExitFailure;

    TerminalProgress progress(QCoreApplication::translate("Cli", "导入"));
    qint64 target = 0;
    // On success, ImportOneFile sets target, which is printed below.
    const Outcome<> imported = ImportOneFile(dm, context.home, import, &progress, target);
    if (imported.isCancelled())
        return CancelledExit(context);
    if (imported.isFailed()) {
        context.err << imported.error() << Qt::endl;
        return ExitFailure;
    }
    // Linked-out files are reported only after a successful import.
    reportLinkedOutside(context, import.linkedOutside);
    context.out << target << Qt::endl;
    return ExitOk;
}

int runImportDir(const CliContext &context, const QStringList &args)
{
    const QString synopsis = QStringLiteral(
        "import-dir DIR [--from taobao|paipai] [--range all|main|sub] [--prefix P] [--suffix S] "
        "[--pictures same|images|none|DIR] [--into CID [--rename]]");
    CliOptions options;
    if (!options.parse(args,
                       {QStringLiteral("from"), QStringLiteral("range"), QStringLiteral("prefix"),
                        QStringLiteral("suffix"), QStringLiteral("pictures"), QStringLiteral("into")},
                       {QStringLiteral("rename")}))
        return usage(context, options.error, synopsis);
    if (options.positional.size() != 1)
        return usage(context, QString(), synopsis);

    FolderQueryOptions query;
    query.folder = QFileInfo(options.positional.first()).absoluteFilePath();
    // The default is taobao. An unknown name gives no value, which also differs from both formats
    // and so ends in usage. *from therefore always holds a value below.
    const std::optional<FormatCode> from =
        ImportFormatFromName(options.value(QStringLiteral("from"), QStringLiteral("taobao")));
    if (from != FormatTaobao4 && from != FormatPaipai)
        return usage(context, QCoreApplication::translate("Cli", "--from 只能是 taobao 或 paipai"), synopsis);
    FormatCode formatCode = *from;
    // A word outside the list makes choice negative, and FolderRangeFromNumber then gives no
    // range.
    const std::optional<FolderRange> range = FolderRangeFromNumber(
        options.choice(QStringLiteral("range"), {QStringLiteral("all"), QStringLiteral("main"), QStringLiteral("sub")},
                       QStringLiteral("all")));
    if (!range)
        return usage(context, QCoreApplication::translate("Cli", "--range 只能是 all、main 或 sub"), synopsis);
    query.range = *range;
    query.prefix = options.value(QStringLiteral("prefix"));
    // Only subfolders whose names end with the suffix are entered, and an empty suffix enters them
    // all, as the message below says.
    query.suffix = options.value(QStringLiteral("suffix"), QStringLiteral("_子目录"));
    const QString pictures = options.value(QStringLiteral("pictures"), QStringLiteral("same"));
    // "none" turns picture import off but still leaves the same-name mode set. Any word other than
    // same, images or none is taken as a picture folder path.
    query.importPictures = pictures != QLatin1String("none");
    if (pictures == QLatin1String("same") || pictures == QLatin1String("none"))
        query.pictureMode = PictureFolderSameName;
    else if (pictures == QLatin1String("images"))
        query.pictureMode = PictureFolderImages;
    else {
        query.pictureMode = PictureFolderGiven;
        query.givenPictureDir = QFileInfo(pictures).absoluteFilePath();
    }
    // --rename without --into is refused before the store is opened.
    if (options.has(QStringLiteral("rename")) && !options.has(QStringLiteral("into")))
        return usage(context, QCoreApplication::translate("Cli", "--rename 需要与 --into 一起使用"), synopsis);

    CatalogConnection dm;
    if (!openStore(context, context.home, dm) || !targetOption(context, dm, options, query.target))
        return ExitFailure;
    qint64 top = 0;
    const Outcome<> listed = QueryImportFiles(dm, query, top);
    if (listed.isFailed()) {
        context.err << listed.error() << Qt::endl;
        return ExitFailure;
    }
    // QueryImportFiles reporting top as 0 means the folder held no CSV file to import, and that is
    // a failure.
    if (top == 0) {
        context.err << QCoreApplication::translate("Cli", "目录中没有要导入的CSV文件（只进入名称以“%1”结尾的子目录；--suffix '' 进入所有子目录）：%2")
                           .arg(query.suffix, QDir::toNativeSeparators(query.folder))
                    << Qt::endl;
        return ExitFailure;
    }
    TerminalProgress files(QCoreApplication::translate("Cli", "文件"));
    // Only the files get a drawn progress line. Records progress can only interrupt the import.
    InterruptOnlyProgress records;
    int linkedOutside = 0;
    const Outcome<> imported = ImportFileList(dm, context.home, top, formatCode, &files, &records, nullptr,
                                              &linkedOutside);
    if (imported.isCancelled())
        return CancelledExit(context);
    if (imported.isFailed()) {
        context.err << imported.error() << Qt::endl;
        return ExitFailure;
    }
    // Files left out because they link outside their folder are reported only after a successful
    // import, just before the top value is printed.
    reportLinkedOutside(context, linkedOutside);
    context.out << top << Qt::endl;
    return ExitOk;
}
