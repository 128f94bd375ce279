/*
 * Implements two commands that move catalog content between stores. copy-store opens the home's
 * catalog and one other catalog named by --to or --from, pairs each with a media store for its
 * descriptions and pictures, and runs CopyCatalog in the chosen direction under terminal progress.
 * It then prints the four counts and notes about values the server catalog could not hold.
 * upload-media needs a current catalog that keeps media inside itself, and adds the home folder's
 * description and picture files that the catalog lacks. Both commands return CancelledExit on a
 * cancel and exit 1 on a failure.
 */
#include "cli_commands.h"

#include "cli_options.h"
#include "cli_support.h"
#include "interrupt.h"
#include "terminal_progress.h"

#include "base/home.h"
#include "store/catalog_copy.h"
#include "store/connection_string.h"
#include "store/catalog_connection.h"
#include "store/server_media_store.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Shown by usage() whenever the arguments of copy-store do not parse.
const QString kSynopsis = QStringLiteral("copy-store --to CONN|FILE | --from CONN|FILE");

// The other catalog of a copy: a server, or a catalog file whose descriptions and pictures lie
// beside it as in a home.
bool openOther(const CliContext &context, const QString &source, CatalogConnection &dm, std::shared_ptr<MediaStore> &media)
{
    QString error;
    // For a connection string, the database field gives the path that sets the home; a plain path
    // is used as it is. For example, "/data/shop/Data.db" gives a home at "/data/shop", so the
    // file's descriptions and pictures are sought beside it.
    const QString file = IsConnectionString(source) ? ParseConnectionFields(source).database : source;
    const Home home(QFileInfo(file).absolutePath());
    // Only a file catalog needs its home root to exist; a server catalog skips ensureRoot, so no
    // folder is made for it.
    if (!IsConnectionString(source) && !home.ensureRoot(&error)) {
        context.err << error << Qt::endl;
        return false;
    }
    // The other catalog is brought up only after its root is ready; TakeOutcome moves any failure
    // text into error, which is printed before returning false.
    if (!TakeOutcome(BringUpSource(dm, source), error)) {
        context.err << error << Qt::endl;
        return false;
    }
    // The media store is handed back through the reference, so the caller gets it only when this
    // returns true.
    media = CatalogMediaStore(dm, home);
    return true;
}

} // namespace

int runCopyStore(const CliContext &context, const QStringList &args)
{
    CliOptions options;
    // Exactly one of --to and --from is required: equal has() results mean both or neither were
    // given. Either case, or any positional argument, is a usage error.
    if (!options.parse(args, {QStringLiteral("to"), QStringLiteral("from")}, {}) || !options.positional.isEmpty()
        || options.has(QStringLiteral("to")) == options.has(QStringLiteral("from")))
        return usage(context, options.error, kSynopsis);
    // When outward is true the home's catalog is the source of the copy; otherwise it is the
    // target.
    const bool outward = options.has(QStringLiteral("to"));
    CatalogConnection current;
    CatalogConnection other;
    std::shared_ptr<MediaStore> otherMedia;
    // The home's catalog is opened first; if that fails, the other one is never opened.
    if (!openStore(context, context.home, current)
        || !openOther(context, options.value(outward ? QStringLiteral("to") : QStringLiteral("from")), other, otherMedia))
        return ExitFailure;
    // Built only after both catalogs are open, so a failed open never creates a media store for
    // the current catalog.
    const std::shared_ptr<MediaStore> currentMedia = CatalogMediaStore(current, context.home);

    TerminalProgress progress(QCoreApplication::translate("Cli", "复制"));
    // The direction only swaps which catalog and media store pair comes first; the same progress
    // display serves both directions.
    const Outcome<CatalogCopyCount> copied = outward
        ? CopyCatalog(current, *currentMedia, other, *otherMedia, &progress)
        : CopyCatalog(other, *otherMedia, current, *currentMedia, &progress);
    // A cancel is checked before a failure, so an interrupted copy ends with the cancel exit code
    // rather than 1.
    if (copied.isCancelled())
        return CancelledExit(context);
    if (copied.isFailed()) {
        context.err << QCoreApplication::translate("Cli", "复制失败，目标数据库没有改变：") << copied.error() << Qt::endl;
        return ExitFailure;
    }
    const CatalogCopyCount &count = copied.value();
    // Four counts, each with its own plural form.
    context.out << QCoreApplication::translate("Cli", "已复制 %n 个分类、", nullptr, int(count.categories))
                << QCoreApplication::translate("Cli", "%n 行商品数据、", nullptr, int(count.rows))
                << QCoreApplication::translate("Cli", "%n 个描述文件、", nullptr, int(count.descriptions))
                << QCoreApplication::translate("Cli", "%n 张图片", nullptr, int(count.pictures)) << Qt::endl;
    // These notes go to the error stream, so the output stream holds only the counts line.
    if (count.emptiedTexts > 0)
        context.err << QCoreApplication::translate("Cli", "注意：%n 个数字字段中的文字（不是数字）无法存入服务器数据库，已留空",
                                                  nullptr, int(count.emptiedTexts))
                    << Qt::endl;
    if (count.nulTexts > 0)
        context.err << QCoreApplication::translate("Cli", "注意：%n 个文字中的空字符（U+0000）无法存入服务器数据库，已去掉",
                                                  nullptr, int(count.nulTexts))
                    << Qt::endl;
    return ExitOk;
}

int runUploadMedia(const CliContext &context, const QStringList &args)
{
    // The server is picked by the global --db, so any argument after upload-media is a usage
    // error.
    if (!args.isEmpty())
        return usage(context, QString(), QStringLiteral("--db CONN upload-media"));
    CatalogConnection dm;
    if (!openStore(context, context.home, dm))
        return ExitFailure;
    // A catalog that does not keep media inside itself has its files in the home already.
    // Uploading would add nothing, so this is reported with exit code 2, not 1.
    if (!dm.dialect().keepsMediaInCatalog()) {
        context.err << QCoreApplication::translate("Cli", "当前数据库是本机的数据库文件，描述文件和图片已在主目录中：请用 --db 指定服务器数据库")
                    << Qt::endl;
        return ExitUsage;
    }
    // The source of the upload is the home's description and picture folders.
    const FolderMediaStore local(context.home.descDir(), context.home.imagesDir());
    TerminalProgress progress(QCoreApplication::translate("Cli", "上传"));
    // AddMissingMedia adds only what the target lacks. The catalog's media store is a temporary
    // that lasts until the end of this statement.
    const Outcome<CatalogCopyCount> added = AddMissingMedia(local, *CatalogMediaStore(dm, context.home), &progress);
    if (added.isCancelled())
        return CancelledExit(context);
    if (added.isFailed()) {
        context.err << added.error() << Qt::endl;
        return ExitFailure;
    }
    // Only the description and picture counts of the result are printed.
    context.out << QCoreApplication::translate("Cli", "已上传 %n 个描述文件、", nullptr, int(added.value().descriptions))
                << QCoreApplication::translate("Cli", "%n 张图片", nullptr, int(added.value().pictures)) << Qt::endl;
    return ExitOk;
}
