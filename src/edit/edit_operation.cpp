/*
 * Turns one EditOperation into its effect on a single value: text rules (replacing, prefixing,
 * deleting between markers, stripping links, images, active content or listed words, cutting to a
 * GBK byte budget) and number rules (set, add, subtract or multiply, then rounding to a step and
 * optionally up to .90). Matching under MatchMode works on folded copies of the text that keep one
 * UTF-16 unit per unit, so positions found in a copy cut the source directly. ValidateOperation
 * refuses rules the apply functions cannot carry out meaningfully, such as an invalid regex or an
 * empty find text, and label() gives the short text used in its messages. Regular expressions go
 * through a per-thread cache.
 */
#include "edit_operation.h"

#include "base/ansi_text.h"
#include "settings/text_replace.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {


// Compiled patterns live as long as their thread: an edit runs the same few over every item.
const QRegularExpression &compiled(const QString &pattern, QRegularExpression::PatternOptions options = {})
{
    // One cache per thread needs no locking; the key joins the option bits and the pattern, so the
    // same pattern with other options is a separate entry. Past 256 entries the whole cache is
    // dropped at once.
    static thread_local QHash<QString, QRegularExpression> cache;
    const QString key = QString::number(int(options)) + QLatin1Char(':') + pattern;
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 256)
            cache.clear();
        it = cache.insert(key, QRegularExpression(pattern, options));
    }
    return it.value();
}

QChar foldChar(QChar c, MatchMode mode)
{
    // IgnoreCase raises ASCII a–z only; IgnoreWidth moves the full-width block U+FF01–U+FF5E down
    // by 0xFEE0 (full-width 'Ａ' U+FF21 becomes 'A' U+0041) and maps the ideographic space to a
    // space.
    const char16_t u = c.unicode();
    if (mode == MatchMode::IgnoreCase)
        return u >= 'a' && u <= 'z' ? QChar(char16_t(u - 32)) : c;
    if (mode == MatchMode::IgnoreWidth) {
        if (u >= 0xFF01 && u <= 0xFF5E)
            return QChar(char16_t(u - 0xFEE0));
        if (u == 0x3000)
            return QLatin1Char(' ');
    }
    return c;
}

// Folding maps one UTF-16 unit to one, so positions in the folded text are positions in the source.
QString folded(const QString &text, MatchMode mode)
{
    if (mode == MatchMode::Plain)
        return text;
    QString result = text;
    for (QChar &c : result)
        c = foldChar(c, mode);
    return result;
}

QString numberText(double value)
{
    // Up to 15 significant digits, so 1.15 prints as "1.15" rather than with the digits of its
    // binary form.
    return QString::number(value, 'g', 15);
}

QString fieldName(EditField field)
{
    switch (field) {
    case EditField::Price: return QCoreApplication::translate("BatchEdit", "价格");
    case EditField::Quantity: return QCoreApplication::translate("BatchEdit", "数量");
    case EditField::Title: return QCoreApplication::translate("BatchEdit", "标题");
    case EditField::Description: return QCoreApplication::translate("BatchEdit", "描述");
    case EditField::Code: return QCoreApplication::translate("BatchEdit", "商家编码");
    case EditField::Pictures: return QCoreApplication::translate("BatchEdit", "图片名称");
    case EditField::Variants: return QCoreApplication::translate("BatchEdit", "规格");
    }
    return QString();
}

QString deleteBetween(const QString &source, const EditOperation &op)
{
    if (op.start.isEmpty() || op.end.isEmpty())
        return source;
    // Regex has no meaning for the markers, so they are matched as plain text.
    const MatchMode mode = op.mode == MatchMode::Regex ? MatchMode::Plain : op.mode;
    const QString haystack = folded(source, mode);
    const QString start = folded(op.start, mode);
    const QString end = folded(op.end, mode);
    QString result;
    qsizetype done = 0;
    qsizetype from = 0;
    for (;;) {
        // Matches are found in the folded copies, but kept text is taken from the source at the
        // same positions, so it keeps its own case and width.
        const qsizetype s = haystack.indexOf(start, from);
        if (s < 0)
            break;
        const qsizetype e = haystack.indexOf(end, s + start.size());
        if (e < 0)
            break;
        // With "[" and "]", every occurrence and markers included, "a[x]b[y]c" cuts 1–4 and 5–8
        // and gives "abc"; without the markers it gives "a[]b[]c".
        const qsizetype cutFrom = op.markersIncluded ? s : s + start.size();
        const qsizetype cutTo = op.markersIncluded ? e + end.size() : e;
        result += QStringView(source).mid(done, cutFrom - done);
        done = cutTo;
        from = e + end.size();
        if (!op.everyOccurrence)
            break;
    }
    // A cut always ends past position 0, so done still 0 means nothing was found.
    if (done == 0)
        return source;
    result += QStringView(source).mid(done);
    return result;
}

QString removeImages(const QString &source, const QString &pattern)
{
    const QRegularExpression &image = compiled(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    // Group 2 is the address without quotes; group 1, the optional opening quote, must be repeated
    // at its end.
    const QRegularExpression &address = compiled(QStringLiteral("\\bsrc\\s*=\\s*([\"']?)([^\"'\\s>]*)\\1"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // An unanchored wildcard, case ignored: "*.gif" or "cdn" may match anywhere in the address.
    const QRegularExpression wanted = pattern.isEmpty()
        ? QRegularExpression()
        : compiled(QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
                   QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = image.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch tag = it.next();
        const QRegularExpressionMatch src = address.match(tag.capturedView());
        // With a pattern, a tag without src or whose src does not match stays; with none, every
        // img tag goes.
        if (!pattern.isEmpty() && !(src.hasMatch() && wanted.match(src.capturedView(2)).hasMatch()))
            continue;
        result += QStringView(source).mid(done, tag.capturedStart() - done);
        done = tag.capturedEnd();
    }
    if (done == 0)
        return source;
    result += QStringView(source).mid(done);
    return result;
}

QString removeMatches(QString text, const QString &pattern)
{
    // Case is ignored and '.' crosses line breaks, so an element spanning several lines goes
    // whole.
    return text.remove(compiled(pattern, QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption));
}

QString removeWordsOnce(const QString &text, const QStringList &longestFirst)
{
    QString result = text;
    for (const QString &word : longestFirst)
        if (!word.isEmpty())
            result.remove(word, Qt::CaseInsensitive);
    return result;
}

} // namespace

QString RemoveWordsFrom(const QString &text, const QStringList &words, bool outsideTags)
{
    QStringList longestFirst = words;
    // Longest first, so with "abc" and "b" the text "xabcx" becomes "xx"; taking "b" first would
    // leave "xacx".
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    const auto clean = [&](const QString &piece) {
        // With the word "ab", "aabb" becomes "ab" in the first round and "" in the second; the
        // third changes nothing and ends the loop.
        QString current = piece;
        // Each round shortens the text, so the rounds end.
        for (QString next = removeWordsOnce(current, longestFirst); next != current;
             next = removeWordsOnce(current, longestFirst))
            current = next;
        return current;
    };
    if (!outsideTags)
        return clean(text);
    // Tags are copied unchanged and each text piece between them is cleaned on its own, so a word
    // split by a tag, as in "fo<b>o</b>", stays.
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    QString result;
    qsizetype done = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += clean(text.mid(done, match.capturedStart() - done));
        result += match.capturedView();
        done = match.capturedEnd();
    }
    result += clean(text.mid(done));
    return result;
}

QString EditOperation::label() const
{
    QString name = fieldName(field);
    // A named variant value narrows the field in the label, except for the two value rules, which
    // name it in their own text.
    if (!valueName.isEmpty() && kind != RenameValue && kind != RemoveValue)
        name += QStringLiteral("（%1）").arg(property.isEmpty() ? valueName : property + QLatin1Char(' ') + valueName);
    const QString valueLabel = property.isEmpty() ? valueName : property + QLatin1Char(' ') + valueName;
    switch (kind) {
    case Set: return name + QStringLiteral(" =") + numberText(value);
    case Add: return name + QStringLiteral(" +") + numberText(value);
    case Subtract: return name + QStringLiteral(" -") + numberText(value);
    case Multiply: return name + QStringLiteral(" *") + numberText(value);
    case RenameValue: return name + QCoreApplication::translate("BatchEdit", " “%1”改名为“%2”").arg(valueLabel, text);
    case RemoveValue: return name + QCoreApplication::translate("BatchEdit", " 删除“%1”").arg(valueLabel);
    case SkuCodes: return name + QCoreApplication::translate("BatchEdit", " 商家编码 “%1”").arg(text);
    case Replace:
        // One pair shows its find text; several show only their count.
        return name + QCoreApplication::translate("BatchEdit", " 替换") + (pairs.size() == 1 ? QStringLiteral(" “%1”").arg(pairs.first().first)
                                                     : QCoreApplication::translate("BatchEdit", " %1 组").arg(pairs.size()));
    case Prefix: return name + QCoreApplication::translate("BatchEdit", " 前缀 “%1”").arg(text);
    case Suffix: return name + QCoreApplication::translate("BatchEdit", " 后缀 “%1”").arg(text);
    case CutToBytes: return name + QCoreApplication::translate("BatchEdit", " 截断至 %1 字节").arg(maxBytes);
    case DeleteBetween: return name + QCoreApplication::translate("BatchEdit", " 删除 “%1” 至 “%2”").arg(start, end);
    case Prepend: return name + QCoreApplication::translate("BatchEdit", " 开头添加");
    case Append: return name + QCoreApplication::translate("BatchEdit", " 结尾添加");
    case RemoveLinks: return name + QCoreApplication::translate("BatchEdit", " 删除链接");
    case RemoveImages: return name + QCoreApplication::translate("BatchEdit", " 删除图片 “%1”").arg(text);
    case RemoveActiveContent: return name + QCoreApplication::translate("BatchEdit", " 删除脚本、样式和框架");
    case RemoveWords: return name + QCoreApplication::translate("BatchEdit", " 删除违禁词");
    case FitPictures: return QCoreApplication::translate("BatchEdit", "图片调整以符合平台要求");
    case FromSkus:
        return field == EditField::Price ? name + QCoreApplication::translate("BatchEdit", " =最低 SKU 价格")
                                         : name + QCoreApplication::translate("BatchEdit", " =SKU 数量之和");
    }
    return name;
}

bool ValidateOperation(const EditOperation &operation, QString &error)
{
    // Every pattern is compiled here, so a bad one is reported before any item changes.
    if (operation.kind == EditOperation::Replace && operation.mode == MatchMode::Regex) {
        for (const auto &pair : operation.pairs) {
            const QRegularExpression pattern(pair.first);
            if (!pattern.isValid()) {
                error = QCoreApplication::translate("BatchEdit", "规则“%1”的正则表达式无效：%2").arg(operation.label(), pattern.errorString());
                return false;
            }
        }
    }
    // An empty find text is refused in every mode; ReplaceMatching would leave the text unchanged
    // for it.
    if (operation.kind == EditOperation::Replace) {
        for (const auto &pair : operation.pairs) {
            if (pair.first.isEmpty()) {
                error = QCoreApplication::translate("BatchEdit", "规则“%1”的查找内容为空").arg(operation.label());
                return false;
            }
        }
    }
    if (operation.kind == EditOperation::Multiply && operation.value < 0) {
        error = QCoreApplication::translate("BatchEdit", "规则“%1”的倍数不能为负数").arg(operation.label());
        return false;
    }
    if ((operation.kind == EditOperation::RenameValue || operation.kind == EditOperation::RemoveValue)
        && operation.valueName.isEmpty()) {
        error = QCoreApplication::translate("BatchEdit", "规则“%1”没有指定规格值").arg(operation.label());
        return false;
    }
    // ';' and ':' separate entries, and a name from the rest of its entry, in lists such as the
    // one RenameInPictureList splits, so a new name or code holding them would split it wrongly.
    if (operation.kind == EditOperation::RenameValue
        && (operation.text.isEmpty() || operation.text.contains(QLatin1Char(';')) || operation.text.contains(QLatin1Char(':')))) {
        error = QCoreApplication::translate("BatchEdit", "规则“%1”的新名称不能为空，也不能含有“;”或“:”").arg(operation.label());
        return false;
    }
    if (operation.kind == EditOperation::SkuCodes
        && (operation.text.contains(QLatin1Char(';')) || operation.text.contains(QLatin1Char(':')))) {
        error = QCoreApplication::translate("BatchEdit", "规则“%1”的编码不能含有“;”或“:”").arg(operation.label());
        return false;
    }
    if (operation.kind == EditOperation::RemoveWords) {
        // A list holding only empty words counts as empty.
        bool any = false;
        for (const QString &word : operation.words)
            any = any || !word.isEmpty();
        if (!any) {
            error = QCoreApplication::translate("BatchEdit", "规则“%1”没有要删除的词：违禁词列表为空").arg(operation.label());
            return false;
        }
    }
    if (operation.kind == EditOperation::FromSkus && operation.field != EditField::Price
        && operation.field != EditField::Quantity) {
        error = QCoreApplication::translate("BatchEdit", "规则“%1”只能用于价格或数量").arg(operation.label());
        return false;
    }
    if (operation.kind == EditOperation::FitPictures && operation.field != EditField::Pictures) {
        error = QCoreApplication::translate("BatchEdit", "规则“%1”只能用于图片").arg(operation.label());
        return false;
    }
    // A step of 0 means the field's default; only a negative one is refused.
    if (operation.step < 0) {
        error = QCoreApplication::translate("BatchEdit", "规则“%1”的取整单位不能为负数").arg(operation.label());
        return false;
    }
    return true;
}

QString ReplaceMatching(const QString &source, const QString &find, const QString &replacement, MatchMode mode)
{
    if (find.isEmpty())
        return source;
    switch (mode) {
    case MatchMode::Plain:
        return QString(source).replace(find, replacement, Qt::CaseSensitive);
    case MatchMode::IgnoreCase:
        return ReplaceText(source, find, replacement, false);
    case MatchMode::IgnoreWidth: {
        const QString haystack = folded(source, mode);
        const QString needle = folded(find, mode);
        QString result;
        qsizetype done = 0;
        // Each search restarts after the previous match, so matches never overlap: in "ＡＡＡ",
        // finding "AA" replaces only the first two.
        for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, done)) {
            result += QStringView(source).mid(done, at - done);
            result += replacement;
            done = at + needle.size();
        }
        if (done == 0)
            return source;
        result += QStringView(source).mid(done);
        return result;
    }
    case MatchMode::Regex:
        // Compiled without options, so matching is case-sensitive; \1 and the like in the
        // replacement take the groups.
        return QString(source).replace(compiled(find), replacement);
    }
    return source;
}

QString ApplyTextOperation(const EditOperation &op, const QString &value, bool *cut)
{
    switch (op.kind) {
    case EditOperation::Replace: {
        QString text = value;
        // Pairs apply in order, each to the previous result, so a later pair can match text an
        // earlier one inserted.
        for (const auto &pair : op.pairs)
            text = ReplaceMatching(text, pair.first, pair.second, op.mode);
        return text;
    }
    case EditOperation::Prefix:
    case EditOperation::Prepend:
        return op.text + value;
    case EditOperation::Suffix:
    case EditOperation::Append:
        return value + op.text;
    case EditOperation::CutToBytes: {
        const QString shorter = CutToGbkBytes(value, op.maxBytes);
        // Any shortening changes the length, so comparing sizes tells whether a cut happened.
        if (cut)
            *cut = shorter.size() != value.size();
        return shorter;
    }
    case EditOperation::DeleteBetween:
        return deleteBetween(value, op);
    case EditOperation::RemoveLinks:
        return removeMatches(value, QStringLiteral("<a\\b[^>]*>|</a\\s*>"));
    case EditOperation::RemoveImages:
        return removeImages(value, op.text);
    case EditOperation::RemoveWords:
        // Only descriptions keep their tags; a title is cleaned as a whole.
        return RemoveWordsFrom(value, op.words, op.field == EditField::Description);
    case EditOperation::RemoveActiveContent:
        // The first alternative removes an element with its content up to the nearest closing tag
        // of the same name; the second removes opening tags left without one, "i?frame" covering
        // both frame and iframe.
        return removeMatches(value, QStringLiteral("<(script|style|iframe|frameset|noscript)\\b[^>]*>.*?</\\1\\s*>"
                                                   "|<(script|style|i?frame|frameset)\\b[^>]*>"));
    default:
        return value;
    }
}

double RoundToStep(double value, double step)
{
    if (step <= 0)
        return value;
    // Step 1: 2.5 gives 2 and 3.5 gives 4 (halves go to the even multiple); 2.6 gives 3 through
    // std::round.
    const double q = value / step;
    const double lower = std::floor(q);
    const double fraction = q - lower;
    double multiple;
    if (std::fabs(fraction - 0.5) < 1e-9)
        multiple = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    else
        multiple = std::round(q);
    // Back to the cents the store keeps, without the binary noise of the division.
    return std::round(multiple * step * 1e6) / 1e6;
}

double UpToNinety(double value)
{
    const double cents = std::round(value * 100);
    // 12.34: cents 1234, (1234−90)/100 = 11.44, ceil 12, 1290, so 12.90; 12.95 gives 13.90, and
    // 12.90 stays.
    return (std::ceil((cents - 90) / 100) * 100 + 90) / 100;
}

bool NumberInRange(const EditOperation &op, double value)
{
    // The 1e-9 slack keeps a value such as 9.99 computed in binary from falling just outside a
    // bound of 9.99.
    return !op.limited || (value >= op.low - 1e-9 && value <= op.high + 1e-9);
}

double ApplyNumberOperation(const EditOperation &op, double value)
{
    double result = value;
    switch (op.kind) {
    case EditOperation::Set: result = op.value; break;
    case EditOperation::Add: result = value + op.value; break;
    case EditOperation::Subtract: result = value - op.value; break;
    case EditOperation::Multiply: result = value * op.value; break;
    default: break;
    }
    const bool price = op.field == EditField::Price;
    // Prices default to a step of one cent, other numbers to whole units.
    const double step = op.step > 0 ? op.step : (price ? 0.01 : 1.0);
    result = RoundToStep(result, step);
    // Price 12.34 multiplied by 1.1 is 13.574, rounds to 13.57 and, ending in nine, becomes 13.90.
    if (price && op.endInNine)
        result = UpToNinety(result);
    // A last rounding to cents or whole units clears what the divisions leave and makes a quantity
    // whole even with a step such as 0.5.
    return price ? std::round(result * 100) / 100 : std::round(result);
}

int GbkByteLength(const QString &text)
{
    return int(AnsiText::encode(text).size());
}

QString CutToGbkBytes(const QString &text, int maxBytes)
{
    // A text that fits whole is returned without measuring each character.
    if (GbkByteLength(text) <= maxBytes)
        return text;
    // With maxBytes 4 and two bytes per Chinese character, "ab中文" keeps a, b and 中 (4 bytes) and
    // stops before 文, giving "ab中".
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured and kept as one character, so it is never split.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int size = text[i].unicode() < 0x80 ? 1 : GbkByteLength(text.mid(i, length));
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += length;
    }
    return text.left(i);
}

QString SkuCodeFromPattern(const QString &pattern, const QString &itemCode, int number, const QStringList &valueNames)
{
    QString code = pattern;
    // {code} is replaced first, then {n}, then {values}: "{code}-{n}" with code "A1" and number 3
    // gives "A1-3".
    code.replace(QLatin1String("{code}"), itemCode);
    code.replace(QLatin1String("{n}"), QString::number(number));
    code.replace(QLatin1String("{values}"), valueNames.join(QLatin1Char('-')));
    return code;
}

QString RenameInPictureList(const QString &list, const EditOperation &operation)
{
    QStringList entries = list.split(QLatin1Char(';'));
    for (QString &entry : entries) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        // Entries without a colon, or starting with one, stay as they are; only the part before
        // the first colon is passed on, so "a.jpg:1;b.jpg:2" with the suffix "_x" gives
        // "a.jpg_x:1;b.jpg_x:2".
        if (colon <= 0)
            continue;
        entry = ApplyTextOperation(operation, entry.left(colon)) + entry.mid(colon);
    }
    return entries.join(QLatin1Char(';'));
}
