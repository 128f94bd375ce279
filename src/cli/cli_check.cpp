/*
 * Runs the `check` command and the check an export runs first. runCheck turns the category ids and
 * options into a CheckRequest and opens the store. It then calls runChecks, which loads the check
 * lists from the settings folder and a media store for the catalog before calling CheckCategories.
 * Problems go to standard output, one per line, and the summary goes to standard error. The exit
 * status fails only when an error was found. CheckBeforeExport uses the same runChecks but prints
 * only the summary.
 */
#include "cli_check.h"

#include "cli_options.h"
#include "cli_support.h"
#include "interrupt.h"
#include "terminal_progress.h"

#include "base/home.h"
#include "base/id_list.h"
#include "checks/category_check.h"
#include "store/catalog_connection.h"
#include "store/server_media_store.h"

#include <QCoreApplication>

namespace {

Outcome<CheckReport> runChecks(CatalogConnection &dm, const Home &home, const CheckRequest &request, ProgressSink &progress)
{
    CheckLists lists;
    QString error;
    // If the lists fail to load, the whole check fails with the loader's message, before any media
    // store is made.
    if (!CheckLists::load(home.settingsDir(), lists, error))
        return Outcome<CheckReport>::failed(error);
    // The shared pointer keeps the media store alive until CheckCategories returns.
    const std::shared_ptr<MediaStore> media = CatalogMediaStore(dm, home);
    return CheckCategories(dm, *media, lists, request, &progress);
}

} // namespace

int runCheck(const CliContext &context, const QStringList &args)
{
    const QString synopsis = QStringLiteral(
        "check CID[,CID...] [CID...] --for taobao4|taobao5|paipai|shopify|woocommerce [--ticked] "
        "[--image-base-url URL] [--handles title|code]");
    CliOptions options;
    if (!options.parse(args, {QStringLiteral("for"), QStringLiteral("image-base-url"), QStringLiteral("handles")},
                       {QStringLiteral("ticked")}))
        return usage(context, options.error, synopsis);
    CheckRequest request;
    if (!options.positional.isEmpty()) {
        // Positional arguments are joined with commas, so "check 3,4 5" and "check 3 4 5" give the
        // same ids. A list that does not parse is a usage error.
        const Outcome<IdList> cIDs = ParseIdList(options.positional.join(QLatin1Char(',')));
        if (!cIDs.isDone())
            return usage(context, cIDs.error(), synopsis);
        request.cIDs = cIDs.value();
    }
    const std::optional<CheckTarget> target = CheckTargetFromName(options.value(QStringLiteral("for")));
    // Missing ids and an unknown --for both end in usage. The message is empty when only the ids
    // are missing.
    if (request.cIDs.isEmpty() || !target)
        return usage(context, target ? QString() : QCoreApplication::translate("Cli", "--for 只能是 taobao4、taobao5、paipai、shopify 或 woocommerce"), synopsis);
    request.target = *target;
    request.tickedOnly = options.has(QStringLiteral("ticked"));
    request.productFile.imageBaseUrl = options.value(QStringLiteral("image-base-url"));
    // choice gives the index in the list: 0 for title, which is also the default, and 1 for code.
    // It is negative for any other word.
    const int handles = options.choice(QStringLiteral("handles"), {QStringLiteral("title"), QStringLiteral("code")},
                                       QStringLiteral("title"));
    if (handles < 0)
        return usage(context, QCoreApplication::translate("Cli", "--handles 只能是 title 或 code"), synopsis);
    request.productFile.handlesFromCode = handles == 1;

    CatalogConnection dm;
    if (!openStore(context, context.home, dm))
        return ExitFailure;
    TerminalProgress progress(QCoreApplication::translate("Cli", "检查"));
    const Outcome<CheckReport> checked = runChecks(dm, context.home, request, progress);
    if (checked.isCancelled())
        return CancelledExit(context);
    if (checked.isFailed()) {
        context.err << checked.error() << Qt::endl;
        return ExitFailure;
    }
    for (const CheckProblem &problem : checked.value().problems)
        context.out << CheckProblemLine(problem) << Qt::endl;
    context.err << CheckSummaryText(checked.value()) << Qt::endl;
    // Warnings alone still exit OK.
    return checked.value().hasErrors() ? ExitFailure : ExitOk;
}

void CheckBeforeExport(const CliContext &context, CatalogConnection &dm, const Home &home, FormatCode formatCode,
                       const QVector<qint64> &cIDs, bool tickedOnly, const ProductFileSettings &productFile)
{
    const std::optional<CheckTarget> target = CheckTargetOfFormat(formatCode);
    // Layouts with no check target return before anything is printed.
    if (!target)
        return;
    InterruptOnlyProgress progress;
    if (cIDs.isEmpty())
        return;
    // The product-file member starts empty and is filled next from the export's settings, with
    // handleFromOuterId becoming handlesFromCode.
    CheckRequest request{*target, cIDs, tickedOnly, {}};
    request.productFile = {productFile.imageBaseUrl, productFile.handleFromOuterId};
    const Outcome<CheckReport> checked = runChecks(dm, home, request, progress);
    // A cancelled check prints nothing. Nothing is returned in any case, so the export goes on.
    if (checked.isFailed())
        context.err << QCoreApplication::translate("Cli", "检查未能进行：") << checked.error() << Qt::endl;
    else if (checked.isDone())
        context.err << CheckSummaryText(checked.value())
                    << (checked.value().problems.isEmpty()
                            ? QString()
                            : QCoreApplication::translate("Cli", "（rowshift-cli check %1 --for %2 列出这些问题）").arg(IdListText(cIDs), CheckTargetName(*target)))
                    << Qt::endl;
}
