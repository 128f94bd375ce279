// rowshift-cli edit and undo-edit: batch edits of the items of categories.

#include "cli_commands.h"
#include "cli_support.h"
#include "terminal_progress.h"

#include "base/ansi_text.h"
#include "base/home.h"
#include "base/id_list.h"
#include "checks/check_fixes.h"
#include "edit/batch_edit.h"
#include "edit/replacement_list.h"
#include "edit/rule_text.h"
#include "store/category_store.h"
#include "store/catalog_connection.h"

#include <QDir>
#include <QFileInfo>

#include <QCoreApplication>

#include <functional>
#include <map>

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation. The text is translated later by
// editSynopsis, after the translators are installed, not at static initialisation.
const char *const kEditSynopsisSource = QT_TRANSLATE_NOOP("Cli",
    "edit CID[,CID...] [--with-sub] [--ticked] OPERATION... [--dry-run]\n"
    "  数值：--price EXPR  --quantity EXPR（=V、+V、-V、*F）  --round STEP  --ending .9  --range MIN:MAX\n"
    "  标题：--title-replace OLD NEW  --title-regex PATTERN NEW  --title-prefix T  --title-suffix T  --title-max BYTES\n"
    "  检查问题的修正：--fit-title（标题截断至 60 字节）  --remove-forbidden-words（标题和描述删除违禁词列表中的词）\n"
    "        --price-from-skus（价格改为最低 SKU 价格）  --quantity-from-skus（数量改为 SKU 数量之和）\n"
    "        --fit-pictures LAYOUT（图片调整以符合 taobao4、taobao5 或 shopify 的要求，另存为新图片，原图保留）\n"
    "  描述：--desc-replace OLD NEW  --desc-regex PATTERN NEW  --desc-replace-list FILE\n"
    "        --desc-delete-between START END  --desc-prepend FILE  --desc-append FILE\n"
    "        --desc-remove-links  --desc-remove-images PATTERN  --desc-remove-scripts\n"
    "  编码：--code-prefix P  --code-suffix S  --code-replace OLD NEW\n"
    "  图片：--picture-replace OLD NEW\n"
    "  规格：--value-price [属性:]值 EXPR  --value-quantity [属性:]值 EXPR\n"
    "        --rename-value [属性:]值 新名称  --remove-value [属性:]值\n"
    "        --sku-codes PATTERN（{code} 商品的商家编码，{n} 规格序号，{values} 规格的值名称）\n"
    "  替换方式：--ignore-case  --ignore-width（作用于所有非正则的替换）");

// Translated on each call, so it follows whatever translator is loaded when usage or --help prints
// it.
QString editSynopsis() { return QCoreApplication::translate("Cli", kEditSynopsisSource); }

// Holds the parsed edit and its flags. step, nine, limited, low and high are given once. After
// parsing they are copied into every price and quantity operation, so their place among the
// arguments does not matter.
struct ParsedEdit
{
    BatchEdit edit;
    bool dryRun = false;
    bool ignoreCase = false;
    bool ignoreWidth = false;
    // 0 means no rounding; --round accepts only a positive step.
    double step = 0;
    // Set only by --ending with ".9" or "0.9".
    bool nine = false;
    // True only after a --range whose two bounds both parse and satisfy low <= high.
    bool limited = false;
    double low = 0, high = 0;
};

// Members other than field, kind and text keep their defaults, so each caller sets any extra
// member itself.
EditOperation textOperation(EditField field, EditOperation::Kind kind, const QString &text = QString())
{
    EditOperation op;
    op.field = field;
    op.kind = kind;
    op.text = text;
    return op;
}

// Holds one pair. A Plain mode may later become IgnoreCase or IgnoreWidth in parseEdit, while
// Regex is never changed.
EditOperation replaceOperation(EditField field, const QString &from, const QString &to, bool regex)
{
    EditOperation op = textOperation(field, EditOperation::Replace);
    op.mode = regex ? MatchMode::Regex : MatchMode::Plain;
    op.pairs = {{from, to}};
    return op;
}

// Reads the operations in the order given. False with the problem for a usage error.
bool parseEdit(const QStringList &args, const Home &home, ParsedEdit &parsed, QString &categories, QString &problem)
{
    using Handler = std::function<bool(const QStringList &)>;
    // Always returns true, so a handler can chain it after a check with && and return the result.
    auto add = [&](const EditOperation &op) {
        parsed.edit.operations << op;
        return true;
    };
    // On a read failure it writes "path: error" into problem. That keeps the loop's generic
    // "invalid argument" text from replacing it.
    auto fileText = [&](const QString &path, QString &text) {
        QString error;
        if (AnsiText::readForeignFile(path, &text, &error))
            return true;
        problem = path + QStringLiteral(": ") + error;
        return false;
    };
    // The fixes of the checks' problems, as the check window's buttons run them.
    auto fix = [&](const char *rule) {
        // The check lists are loaded only for the forbidden-word rule; the other rules get empty
        // lists.
        CheckLists lists;
        if (QLatin1String(rule) == QLatin1String("forbidden-word") && !CheckLists::load(home.settingsDir(), lists, problem))
            return false;
        // The fixes are built for one fixed check target. For forbidden-word, an empty result
        // means the word list file had no words, and the message names that file in the settings
        // folder.
        const QList<EditOperation> operations = FixOperations(QString::fromLatin1(rule), CheckTarget::Taobao5, lists);
        if (operations.isEmpty()) {
            problem = QCoreApplication::translate("Cli", "违禁词列表为空：%1")
                          .arg(QDir::toNativeSeparators(home.settingsDir() + QLatin1Char('/') + CheckLists::ForbiddenWordFile));
            return false;
        }
        for (const EditOperation &op : operations)
            add(op);
        return true;
    };
    // Maps each option to the number of values it takes and a handler that receives exactly those
    // values. A false return is a usage error. Flag handlers return the true they assign.
    const std::map<QString, std::pair<int, Handler>> options = {
        {QStringLiteral("--with-sub"), {0, [&](const QStringList &) { return parsed.edit.scope.withSubcategories = true; }}},
        {QStringLiteral("--ticked"), {0, [&](const QStringList &) { return parsed.edit.scope.tickedOnly = true; }}},
        {QStringLiteral("--dry-run"), {0, [&](const QStringList &) { return parsed.dryRun = true; }}},
        {QStringLiteral("--ignore-case"), {0, [&](const QStringList &) { return parsed.ignoreCase = true; }}},
        {QStringLiteral("--ignore-width"), {0, [&](const QStringList &) { return parsed.ignoreWidth = true; }}},
        {QStringLiteral("--price"), {1, [&](const QStringList &v) {
             EditOperation op;
             return ParseNumberRule(v[0], EditField::Price, op) && add(op);
         }}},
        {QStringLiteral("--quantity"), {1, [&](const QStringList &v) {
             EditOperation op;
             return ParseNumberRule(v[0], EditField::Quantity, op) && add(op);
         }}},
        {QStringLiteral("--round"), {1, [&](const QStringList &v) {
             bool ok = false;
             // The text must be a number above 0. For example, "0.5" gives step 0.5, while "0" or
             // "abc" is rejected.
             parsed.step = v[0].toDouble(&ok);
             return ok && parsed.step > 0;
         }}},
        {QStringLiteral("--ending"), {1, [&](const QStringList &v) {
             // The assignment's result is returned, so any ending other than ".9" or "0.9" makes
             // the option invalid.
             return parsed.nine = v[0] == QLatin1String(".9") || v[0] == QLatin1String("0.9");
         }}},
        {QStringLiteral("--range"), {1, [&](const QStringList &v) {
             // "10:99" gives low 10 and high 99. "10", "10:20:30" and "a:b" fail, as does "99:10"
             // because low would exceed high.
             const QStringList bounds = v[0].split(QLatin1Char(':'));
             bool lowOk = false, highOk = false;
             if (bounds.size() != 2)
                 return false;
             parsed.low = bounds[0].toDouble(&lowOk);
             parsed.high = bounds[1].toDouble(&highOk);
             return parsed.limited = lowOk && highOk && parsed.low <= parsed.high;
         }}},
        {QStringLiteral("--title-replace"), {2, [&](const QStringList &v) { return add(replaceOperation(EditField::Title, v[0], v[1], false)); }}},
        {QStringLiteral("--title-regex"), {2, [&](const QStringList &v) { return add(replaceOperation(EditField::Title, v[0], v[1], true)); }}},
        {QStringLiteral("--title-prefix"), {1, [&](const QStringList &v) { return add(textOperation(EditField::Title, EditOperation::Prefix, v[0])); }}},
        {QStringLiteral("--title-suffix"), {1, [&](const QStringList &v) { return add(textOperation(EditField::Title, EditOperation::Suffix, v[0])); }}},
        {QStringLiteral("--title-max"), {1, [&](const QStringList &v) {
             EditOperation op = textOperation(EditField::Title, EditOperation::CutToBytes);
             bool ok = false;
             // The byte limit must parse as an integer above 0 before the operation is added.
             op.maxBytes = v[0].toInt(&ok);
             return ok && op.maxBytes > 0 && add(op);
         }}},
        {QStringLiteral("--fit-title"), {0, [&](const QStringList &) { return fix("title-too-long"); }}},
        {QStringLiteral("--remove-forbidden-words"), {0, [&](const QStringList &) { return fix("forbidden-word"); }}},
        {QStringLiteral("--price-from-skus"), {0, [&](const QStringList &) { return fix("price-not-lowest-sku"); }}},
        {QStringLiteral("--quantity-from-skus"), {0, [&](const QStringList &) { return fix("quantity-not-sku-sum"); }}},
        {QStringLiteral("--fit-pictures"), {1, [&](const QStringList &v) {
             // An unknown layout name and a layout with no picture fixes both give an empty list.
             // Both are reported with the same message, which lists the accepted layouts.
             const std::optional<CheckTarget> target = CheckTargetFromName(v[0]);
             const QList<EditOperation> operations = target ? PictureFixOperations(*target) : QList<EditOperation>{};
             if (operations.isEmpty()) {
                 problem = QCoreApplication::translate("Cli", "--fit-pictures 只能用于 taobao4、taobao5 或 shopify：%1").arg(v[0]);
                 return false;
             }
             for (const EditOperation &op : operations)
                 add(op);
             return true;
         }}},
        {QStringLiteral("--desc-replace"), {2, [&](const QStringList &v) { return add(replaceOperation(EditField::Description, v[0], v[1], false)); }}},
        {QStringLiteral("--desc-regex"), {2, [&](const QStringList &v) { return add(replaceOperation(EditField::Description, v[0], v[1], true)); }}},
        {QStringLiteral("--desc-replace-list"), {1, [&](const QStringList &v) {
             EditOperation op = textOperation(EditField::Description, EditOperation::Replace);
             // ReplacementList::load fills the pairs from the file and sets problem itself when it
             // fails.
             if (!ReplacementList::load(v[0], op.pairs, problem))
                 return false;
             return add(op);
         }}},
        {QStringLiteral("--desc-delete-between"), {2, [&](const QStringList &v) {
             EditOperation op = textOperation(EditField::Description, EditOperation::DeleteBetween);
             op.start = v[0];
             op.end = v[1];
             // everyOccurrence is set, so each START..END span is handled, not only the first.
             op.everyOccurrence = true;
             return add(op);
         }}},
        {QStringLiteral("--desc-prepend"), {1, [&](const QStringList &v) {
             QString text;
             return fileText(v[0], text) && add(textOperation(EditField::Description, EditOperation::Prepend, text));
         }}},
        {QStringLiteral("--desc-append"), {1, [&](const QStringList &v) {
             QString text;
             return fileText(v[0], text) && add(textOperation(EditField::Description, EditOperation::Append, text));
         }}},
        {QStringLiteral("--desc-remove-links"), {0, [&](const QStringList &) { return add(textOperation(EditField::Description, EditOperation::RemoveLinks)); }}},
        {QStringLiteral("--desc-remove-images"), {1, [&](const QStringList &v) { return add(textOperation(EditField::Description, EditOperation::RemoveImages, v[0])); }}},
        {QStringLiteral("--desc-remove-scripts"), {0, [&](const QStringList &) { return add(textOperation(EditField::Description, EditOperation::RemoveActiveContent)); }}},
        {QStringLiteral("--code-prefix"), {1, [&](const QStringList &v) { return add(textOperation(EditField::Code, EditOperation::Prefix, v[0])); }}},
        {QStringLiteral("--code-suffix"), {1, [&](const QStringList &v) { return add(textOperation(EditField::Code, EditOperation::Suffix, v[0])); }}},
        {QStringLiteral("--code-replace"), {2, [&](const QStringList &v) { return add(replaceOperation(EditField::Code, v[0], v[1], false)); }}},
        {QStringLiteral("--value-price"), {2, [&](const QStringList &v) {
             EditOperation op;
             return ParseValueNumberRule(v[0], v[1], EditField::Price, op) && add(op);
         }}},
        {QStringLiteral("--value-quantity"), {2, [&](const QStringList &v) {
             EditOperation op;
             return ParseValueNumberRule(v[0], v[1], EditField::Quantity, op) && add(op);
         }}},
        {QStringLiteral("--rename-value"), {2, [&](const QStringList &v) { return add(VariantRule(EditOperation::RenameValue, v[0], v[1])); }}},
        {QStringLiteral("--remove-value"), {1, [&](const QStringList &v) { return add(VariantRule(EditOperation::RemoveValue, v[0])); }}},
        {QStringLiteral("--sku-codes"), {1, [&](const QStringList &v) { return add(VariantRule(EditOperation::SkuCodes, QString(), v[0])); }}},
        {QStringLiteral("--picture-replace"), {2, [&](const QStringList &v) { return add(replaceOperation(EditField::Pictures, v[0], v[1], false)); }}},
    };
    // Any argument not in the map and not starting with "--" is taken as the category list. Only
    // one may appear, so a second bare word is reported as unknown.
    for (int i = 0; i < args.size(); ++i) {
        const auto it = options.find(args[i]);
        if (it == options.end()) {
            if (args[i].startsWith(QLatin1String("--")) || !categories.isEmpty()) {
                problem = QCoreApplication::translate("Cli", "未知的参数：") + args[i];
                return false;
            }
            categories = args[i];
            continue;
        }
        const int count = it->second.first;
        // For example, "--price" as the last argument has i + 1 == size, so it is reported as
        // missing its value instead of reading past the list.
        if (i + count >= args.size()) {
            problem = args[i] + QCoreApplication::translate("Cli", " 缺少参数");
            return false;
        }
        // args.mid passes exactly count values to the handler.
        if (!it->second.second(args.mid(i + 1, count))) {
            // A problem already set by the handler is kept; otherwise the option and its values
            // are joined into the message.
            if (problem.isEmpty())
                problem = QCoreApplication::translate("Cli", "参数无效：") + QStringList(args.mid(i, count + 1)).join(QLatin1Char(' '));
            return false;
        }
        // Skips the values the handler consumed.
        i += count;
    }
    if (categories.isEmpty()) {
        problem = QCoreApplication::translate("Cli", "需要分类编号：CID[,CID...]");
        return false;
    }
    // ParseIdList checks the CID[,CID...] text, and its error is passed on as the usage problem.
    const Outcome<IdList> cIDs = ParseIdList(categories);
    if (!cIDs.isDone()) {
        problem = cIDs.error();
        return false;
    }
    // Scope flags and rounding settings alone are not an edit; at least one operation must have
    // been added.
    if (parsed.edit.operations.isEmpty()) {
        problem = QCoreApplication::translate("Cli", "没有编辑操作");
        return false;
    }
    parsed.edit.scope.categories = cIDs.value();
    // Every price and quantity operation gets the rounding and range settings, including those
    // from --value-price and the fixes. Non-regex replaces of other fields take the match mode;
    // --ignore-width wins over --ignore-case when both are given.
    for (EditOperation &op : parsed.edit.operations) {
        if (op.field == EditField::Price || op.field == EditField::Quantity) {
            op.step = parsed.step;
            op.endInNine = parsed.nine;
            op.limited = parsed.limited;
            op.low = parsed.low;
            op.high = parsed.high;
        } else if (op.kind == EditOperation::Replace && op.mode != MatchMode::Regex) {
            op.mode = parsed.ignoreWidth ? MatchMode::IgnoreWidth
                : parsed.ignoreCase      ? MatchMode::IgnoreCase
                                         : MatchMode::Plain;
        }
    }
    return true;
}

// The settings' history size, and a line on stderr when another edit of a category is waited for.
EditSession cliEditSession(const CliContext &context)
{
    // The waiting callback captures the context by reference, so the session must not outlive the
    // command that built it.
    EditSession session = EditSessionFromSettings(context.home.settingsDir());
    session.waiting = [&context](const QString &text) { context.err << text << Qt::endl; };
    return session;
}

void printReport(const CliContext &context, const BatchEdit &edit, const EditReport &report, bool dryRun)
{
    // Problems and warnings go to the error stream. Counts go to the output stream, one line per
    // operation in argument order. value(k) gives a default when the report has no count for k.
    for (const QString &problem : report.problems)
        context.err << problem << '\n';
    for (const QString &warning : report.warnings)
        context.err << QCoreApplication::translate("Cli", "警告：") << warning << '\n';
    for (int k = 0; k < edit.operations.size(); ++k)
        context.out << edit.operations[k].label() << '\t' << report.changedByOperation.value(k) << '\n';
    context.out << (dryRun ? QCoreApplication::translate("Cli", "将改动的商品") : QCoreApplication::translate("Cli", "改动的商品")) << '\t'
                << report.changedItems << '/' << report.items << '\n';
    for (const QString &item : report.cutTitles)
        context.out << QCoreApplication::translate("Cli", "标题已截断") << '\t' << item << '\n';
    // Before-and-after samples are printed only for a dry run.
    if (dryRun) {
        for (const EditChange &change : report.samples)
            context.out << change.item << '\t' << change.operation << '\t' << change.before << QStringLiteral(" → ")
                        << change.after << '\n';
    }
    context.out.flush();
    context.err.flush();
}

} // namespace

int runEdit(const CliContext &context, const QStringList &args)
{
    // --help anywhere wins before parsing, so it prints the synopsis and exits 0 even among
    // otherwise invalid arguments.
    if (args.contains(QStringLiteral("--help"))) {
        context.out << QCoreApplication::translate("Cli", "用法：rowshift-cli [--home DIR] ") << editSynopsis() << Qt::endl;
        return ExitOk;
    }
    ParsedEdit parsed;
    QString categories;
    QString problem;
    // Usage errors are found before the catalog is opened.
    if (!parseEdit(args, context.home, parsed, categories, problem))
        return usage(context, problem, editSynopsis());
    CatalogConnection dm;
    if (!openStore(context, context.home, dm))
        return ExitFailure;
    // Every category must exist before any edit runs; the first missing one ends the command with
    // exit 1.
    for (const qint64 cID : parsed.edit.scope.categories) {
        CategoryRow row;
        if (!ReadCategory(dm, cID, row)) {
            context.err << QCoreApplication::translate("Cli", "分类不存在：") << cID << Qt::endl;
            return ExitFailure;
        }
    }
    // The session is attached only after the checks pass, just before the edit runs.
    parsed.edit.session = cliEditSession(context);
    TerminalProgress progress(QCoreApplication::translate("Cli", "编辑"));
    // A dry run goes through the same call, with the flag passed on.
    const EditReport report = RunBatchEdit(dm, context.home, parsed.edit, parsed.dryRun, &progress);
    if (report.status != EditReport::Done) {
        context.err << report.error << Qt::endl;
        return ExitFailure;
    }
    printReport(context, parsed.edit, report, parsed.dryRun);
    // The edit number, which undo-edit accepts, is printed only for a real run that reports a
    // positive id.
    if (!parsed.dryRun && report.editId > 0)
        context.out << QCoreApplication::translate("Cli", "编辑编号") << '\t' << report.editId << Qt::endl;
    return ExitOk;
}

int runUndoEdit(const CliContext &context, const QStringList &args)
{
    bool ok = args.size() <= 1;
    // With no argument, editId is 0 and is passed to UndoBatchEdit as it is.
    const qint64 editId = args.isEmpty() ? 0 : args.first().toLongLong(&ok);
    // A non-numeric or negative EDIT_ID is a usage error.
    if (!ok || editId < 0)
        return usage(context, QString(), QStringLiteral("undo-edit [EDIT_ID]"));
    CatalogConnection dm;
    if (!openStore(context, context.home, dm))
        return ExitFailure;
    TerminalProgress progress(QCoreApplication::translate("Cli", "撤销"));
    // Here the session is passed as an argument, not carried inside a BatchEdit as runEdit does.
    const EditReport report = UndoBatchEdit(dm, context.home, editId, &progress, cliEditSession(context));
    if (report.status != EditReport::Done) {
        context.err << report.error << Qt::endl;
        return ExitFailure;
    }
    for (const QString &warning : report.warnings)
        context.err << QCoreApplication::translate("Cli", "警告：") << warning << Qt::endl;
    context.out << QCoreApplication::translate("Cli", "已撤销：") << '#' << report.editId << ' ' << report.summary << Qt::endl;
    return ExitOk;
}

int runEdits(const CliContext &context, const QStringList &args)
{
    if (!args.isEmpty())
        return usage(context, QString(), QStringLiteral("edits"));
    CatalogConnection dm;
    if (!openStore(context, context.home, dm))
        return ExitFailure;
    // The history limit is the settings' history size, read the same way as for edit and
    // undo-edit.
    const Outcome<QList<EditHistoryEntry>> history = BatchEditHistory(dm, cliEditSession(context).historySize);
    if (!history.isDone()) {
        context.err << history.error() << Qt::endl;
        return ExitFailure;
    }
    // One tab-separated line per entry, with computer and user joined by '/'.
    for (const EditHistoryEntry &entry : history.value())
        context.out << entry.id << '\t' << entry.madeAt << '\t' << entry.computer << '/' << entry.user << '\t'
                    << entry.scope << '\t' << entry.summary << '\n';
    context.out.flush();
    return ExitOk;
}
