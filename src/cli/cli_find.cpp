// rowshift-cli find: the items whose title, 商家编码 or SKU outer ids hold the text; with
// --problems only those a check finds a problem in.

#include "cli_commands.h"
#include "cli_options.h"
#include "cli_support.h"
#include "interrupt.h"

#include "base/home.h"
#include "checks/problem_search.h"
#include "store/category_store.h"
#include "store/catalog_connection.h"
#include "store/item_search.h"
#include "store/server_media_store.h"
#include "store/store_attempt.h"

#include <QCoreApplication>

#include <optional>

namespace {

// The synopsis that usage() prints after any find option error.
const char *const kFindSynopsis = "find TEXT [--category CID] [--price MIN:MAX] [--quantity MIN:MAX] "
                                  "[--problems [--for taobao4|taobao5|paipai]]";

// "MIN:MAX", either end may be left out ("10:", ":50"); false for anything else.
template <typename Number, typename Parse>
bool parseRange(const QString &text, std::optional<Number> &low, std::optional<Number> &high, Parse parse)
{
    // Example: "10:" splits into "10" and "", which sets low to 10 and leaves high untouched.
    // "1:2:3" has three parts and ":" has two empty parts, so both fail.
    const QStringList bounds = text.split(QLatin1Char(':'));
    if (bounds.size() != 2 || (bounds[0].trimmed().isEmpty() && bounds[1].trimmed().isEmpty()))
        return false;
    for (int i = 0; i < 2; ++i) {
        if (bounds[i].trimmed().isEmpty())
            continue;
        bool ok = false;
        const Number value = parse(bounds[i].trimmed(), ok);
        if (!ok)
            return false;
        (i == 0 ? low : high) = value;
    }
    // With both ends given, the low end may not exceed the high end, so "50:10" fails while
    // "10:10" passes.
    return !low || !high || *low <= *high;
}

// Fills request from the positional text and the optional filters. On a bad value it sets problem
// and returns false, leaving request partly filled.
bool requestOf(const CliOptions &options, ItemSearchRequest &request, QString &problem)
{
    request.text = options.positional.value(0);
    if (options.has(QStringLiteral("category"))) {
        bool ok = false;
        request.categoryId = options.value(QStringLiteral("category")).toLongLong(&ok);
        // Only a positive whole number is accepted. runFind reads 0 as no category filter, so 0
        // and negative numbers are refused here.
        if (!ok || request.categoryId <= 0) {
            problem = QCoreApplication::translate("Cli", "分类编号无效：") + options.value(QStringLiteral("category"));
            return false;
        }
    }
    // Prices parse as decimals and quantities as whole numbers, both through the same range
    // parser.
    const auto decimal = [](const QString &t, bool &ok) { return t.toDouble(&ok); };
    const auto whole = [](const QString &t, bool &ok) { return t.toLongLong(&ok); };
    if (options.has(QStringLiteral("price"))
        && !parseRange<double>(options.value(QStringLiteral("price")), request.minPrice, request.maxPrice, decimal)) {
        problem = QCoreApplication::translate("Cli", "价格范围应写作 MIN:MAX：") + options.value(QStringLiteral("price"));
        return false;
    }
    if (options.has(QStringLiteral("quantity"))
        && !parseRange<qint64>(options.value(QStringLiteral("quantity")), request.minQuantity, request.maxQuantity, whole)) {
        problem = QCoreApplication::translate("Cli", "数量范围应写作 MIN:MAX：") + options.value(QStringLiteral("quantity"));
        return false;
    }
    return true;
}

// A field of a TAB-separated line: the TABs and line breaks a shop file may hold become spaces.
QString oneLine(QString text)
{
    // Example: a title "A", TAB, "B", newline, "C" prints as "A B C", so each hit stays one line
    // of three TAB-separated fields.
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}

// The hits a check for target finds a problem in, checked with the seller's lists.
Outcome<QList<ItemSearchHit>> findWithProblems(CatalogConnection &dm, const Home &home, const ItemSearchRequest &request,
                                               CheckTarget target)
{
    // If the check lists fail to load, the whole search fails before the media store is opened.
    CheckLists lists;
    QString error;
    if (!CheckLists::load(home.settingsDir(), lists, error))
        return Outcome<QList<ItemSearchHit>>::failed(error);
    const std::shared_ptr<MediaStore> media = CatalogMediaStore(dm, home);
    // Shows no progress but lets Ctrl+C cancel the search, and runFind reports that as cancelled.
    InterruptOnlyProgress progress;
    return SearchItemsWithProblems(dm, *media, lists, request, target, &progress);
}

} // namespace

int runFind(const CliContext &context, const QStringList &args)
{
    const QString synopsis = QString::fromLatin1(kFindSynopsis);
    CliOptions options;
    if (!options.parse(args,
                       {QStringLiteral("category"), QStringLiteral("price"), QStringLiteral("quantity"),
                        QStringLiteral("for")},
                       {QStringLiteral("problems")}))
        return usage(context, options.error, synopsis);
    if (options.positional.size() != 1)
        return usage(context, QString(), synopsis);
    ItemSearchRequest request;
    QString problem;
    if (!requestOf(options, request, problem))
        return usage(context, problem, synopsis);
    const bool problems = options.has(QStringLiteral("problems"));
    // --for only applies together with --problems and is refused without it.
    if (options.has(QStringLiteral("for")) && !problems)
        return usage(context, QCoreApplication::translate("Cli", "--for 需要与 --problems 一起使用"), synopsis);
    // taobao5 is the default target. It is looked up even without --problems, though it is only
    // used with it.
    const std::optional<CheckTarget> target =
        CheckTargetFromName(options.value(QStringLiteral("for"), QStringLiteral("taobao5")));
    if (!target)
        return usage(context, QCoreApplication::translate("Cli", "--for 只能是 taobao4、taobao5 或 paipai"), synopsis);
    CatalogConnection dm;
    if (!openStore(context, context.home, dm))
        return ExitFailure;
    CategoryRow category;
    // A given category must exist before searching; a categoryId of 0 means no category was given.
    if (request.categoryId != 0 && !ReadCategory(dm, request.categoryId, category)) {
        context.err << QCoreApplication::translate("Cli", "分类不存在：") << request.categoryId << Qt::endl;
        return ExitFailure;
    }
    // The search-method lookup only drives a hint that the search will scan every row. If the
    // lookup fails, the hint is skipped and the search still runs.
    const Outcome<ItemSearchMethod> method = AttemptStore([&] { return ItemSearchMethodOf(dm); });
    if (method.isDone() && method.value() == ItemSearchMethod::Scan)
        context.err << QCoreApplication::translate("Cli", "提示：此数据库没有搜索索引，查找将逐行扫描，可能较慢。")
                    << Qt::endl;
    // With --problems, the matching items are checked against the target. Otherwise the plain
    // store search runs inside AttemptStore, which gives back an Outcome.
    const Outcome<QList<ItemSearchHit>> hits =
        problems ? findWithProblems(dm, context.home, request, *target)
                 : AttemptStore([&] { return SearchItems(dm, request); });
    if (hits.isCancelled())
        return CancelledExit(context);
    if (hits.isFailed()) {
        context.err << hits.error() << Qt::endl;
        return ExitFailure;
    }
    // Each hit is one line: item id, category and title, separated by TABs.
    for (const ItemSearchHit &hit : hits.value())
        context.out << hit.bID << '\t' << oneLine(hit.category) << '\t' << oneLine(hit.title) << '\n';
    // stdout is flushed before the empty-result note goes to stderr, so the two streams appear in
    // order.
    context.out.flush();
    // Finding nothing is still a success (exit 0), with only a note on stderr.
    if (hits.value().isEmpty())
        context.err << QCoreApplication::translate("Cli", "没有找到匹配的商品") << Qt::endl;
    return ExitOk;
}
