/*
 * Runs the per-item listing rules of each check target and collects their problems into a report.
 * CheckRulesOf assembles a target's rule ids and severities from shared tables and target-specific
 * tables; a Checker looks up each rule it reports there. CheckItems splits the rows into chunks
 * that are checked on worker threads, each chunk with its own Checker. One more Checker then runs
 * over all rows in order for the rules that compare items with each other: duplicate titles,
 * codes, handles and SKU codes.
 */
#include "item_rules.h"

#include "picture_header.h"
#include "sku_facts.h"

#include "base/gb18030_codec.h"
#include "base/media_store.h"
#include "base/progress_sink.h"
#include "csv/shop_formats.h"
#include "edit/description_file.h"
#include "export/shopify_handle.h"
#include "store/item_tables.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using S = CheckSeverity;

// These tables hold only the rule ids and their severities; the checks themselves are in Checker.
const QVector<CheckRuleInfo> &commonRules()
{
    static const QVector<CheckRuleInfo> rules{
        {QStringLiteral("title-empty"), S::Error},        {QStringLiteral("forbidden-word"), S::Error},
        {QStringLiteral("foreign-shop-link"), S::Warning}, {QStringLiteral("duplicate-title"), S::Warning},
        {QStringLiteral("duplicate-code"), S::Warning}};
    return rules;
}

const QVector<CheckRuleInfo> &taobaoRules()
{
    static const QVector<CheckRuleInfo> rules{
        {QStringLiteral("title-too-long"), S::Error},        {QStringLiteral("price-not-positive"), S::Error},
        {QStringLiteral("sku-unparsed"), S::Error},          {QStringLiteral("price-not-lowest-sku"), S::Error},
        {QStringLiteral("quantity-not-sku-sum"), S::Warning}, {QStringLiteral("props-too-many"), S::Error},
        {QStringLiteral("props-too-long"), S::Error},        {QStringLiteral("sku-value-not-in-props"), S::Error},
        {QStringLiteral("code-too-long"), S::Error},         {QStringLiteral("description-too-short"), S::Error},
        {QStringLiteral("description-too-long"), S::Error},  {QStringLiteral("main-picture-missing"), S::Error},
        {QStringLiteral("picture-format"), S::Error},        {QStringLiteral("picture-too-large"), S::Error},
        {QStringLiteral("too-many-pictures"), S::Error}};
    return rules;
}

const QVector<CheckRuleInfo> &paipaiRules()
{
    static const QVector<CheckRuleInfo> rules{
        {QStringLiteral("title-too-long"), S::Error},       {QStringLiteral("price-not-positive"), S::Error},
        {QStringLiteral("price-out-of-range"), S::Error},   {QStringLiteral("picture-name-too-long"), S::Error},
        {QStringLiteral("variants-dropped"), S::Warning}};
    return rules;
}

const QVector<CheckRuleInfo> &productFileRules()
{
    static const QVector<CheckRuleInfo> rules{
        {QStringLiteral("price-not-decimal"), S::Error}, {QStringLiteral("sku-unparsed"), S::Error},
        {QStringLiteral("picture-address-missing"), S::Error}};
    return rules;
}

const QVector<CheckRuleInfo> &shopifyRules()
{
    static const QVector<CheckRuleInfo> rules{
        {QStringLiteral("too-many-options"), S::Warning}, {QStringLiteral("picture-dimensions"), S::Error},
        {QStringLiteral("handle-not-unique"), S::Warning}};
    return rules;
}

const QVector<CheckRuleInfo> &wooCommerceRules()
{
    static const QVector<CheckRuleInfo> rules{{QStringLiteral("sku-not-unique"), S::Error}};
    return rules;
}

// A price as a product file takes it: digits, and at most two after a point ("12", "12.50").
bool isPlainDecimal(const QString &text)
{
    // Anchored at both ends: "12" and "12.5" pass, while "12.505", "1,200" and ".5" do not.
    static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]{1,2})?$"));
    return plain.match(text.trimmed()).hasMatch();
}

// A text column's size in characters: text(n), else the default of 255.
int textLimit(const TableDef &table, const QString &column)
{
    // A column the table lacks, or one declared without a size, counts as 255 characters.
    const ColumnDef *def = table.column(column);
    return def && def->size > 0 ? def->size : 255;
}

int gbkBytes(const QString &text)
{
    // Titles, codes and property texts are measured in GB18030 bytes, so a common Chinese
    // character counts two and an ASCII character one.
    return int(Gb18030::encode(text).size());
}

QString shortened(const QString &text, int length = 24)
{
    // Example: a 30-character title with the default length shows its first 24 characters followed
    // by an ellipsis.
    return text.size() <= length ? text : text.left(length) + QStringLiteral("…");
}

QString listed(const QStringList &values, int most = 5)
{
    // At most five values are joined; a longer list ends in an ellipsis, e.g. seven values show
    // five and "…".
    QString text = values.mid(0, most).join(QStringLiteral("、"));
    if (values.size() > most)
        text += QStringLiteral("…");
    return text;
}

// Finds the words of a list in a text in one pass: a table of the characters words start with
// says where to look, and the words starting with a character are tried longest first (so a
// longer word is named rather than its start). Case is ignored.
class WordFinder
{
public:
    // m_starts has one flag per UTF-16 code unit, so the scan tests a character without a lookup.
    // Each word is filed under both cases of its first character, so a match can start in either
    // case.
    explicit WordFinder(const QStringList &list)
        : m_starts(0x10000, false)
    {
        for (const QString &word : list) {
            if (word.isEmpty())
                continue;
            for (const QChar first : {word.front().toLower(), word.front().toUpper()}) {
                QStringList &words = m_words[first.unicode()];
                // A word already filed under this character, ignoring case, is not added again, so
                // duplicate list entries are tried only once.
                if (!words.contains(word, Qt::CaseInsensitive))
                    words << word;
                m_starts[first.unicode()] = true;
            }
        }
        // Longest first for each start character: with the words "最" and "最好" and the text "最好的",
        // "最好" is found, not "最".
        for (QStringList &words : m_words)
            std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    }

    bool isEmpty() const { return m_words.isEmpty(); }

    // The distinct words the text holds, in the order they first occur.
    QStringList find(QStringView text) const
    {
        QStringList found;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Characters that no word starts with are skipped without a hash lookup.
            if (!m_starts[text[i].unicode()])
                continue;
            for (const QString &word : m_words.value(text[i].unicode())) {
                if (text.size() - i >= word.size()
                    && text.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
                    if (!found.contains(word, Qt::CaseInsensitive))
                        found << word;
                    // After a match the scan jumps past the matched word, so a word overlapping it
                    // is not reported; the loop's ++i makes the last step.
                    i += word.size() - 1;
                    break;
                }
            }
        }
        return found;
    }

private:
    std::vector<bool> m_starts;
    QHash<char16_t, QStringList> m_words;
};

// Applies the rules of one target to items one at a time. The current item is held in m_row, so
// add() and each check read it without it being passed around. Each Checker created by CheckItems
// is used by one thread only, together with its caches and duplicate tables.
class Checker
{
    Q_DECLARE_TR_FUNCTIONS(Checks)

public:
    Checker(CheckTarget target, const MediaStore &media, const CheckLists &lists,
            const ProductFileCheck &productFile = {})
        : m_target(target)
        , m_media(media)
        , m_productFile(productFile)
        , m_forbidden(lists.forbiddenWords)
        , m_domains(lists.shopDomains)
    {
        // Severities come from the target's rule table, so one rule can differ between targets,
        // e.g. duplicate-code is an error for WooCommerce.
        for (const CheckRuleInfo &rule : CheckRulesOf(target))
            m_severity.insert(rule.id, rule.severity);
    }

    void checkItem(const CheckRow &row)
    {
        // m_row points into the caller's row and is valid only during this call; every check below
        // reads it.
        m_row = &row;
        checkTitle();
        checkDescription();
        // The title and description rules run for every target; the remaining rules depend on the
        // layout.
        if (IsTaobaoTarget(m_target))
            checkTaobao();
        else if (IsProductFileTarget(m_target))
            checkProductFile();
        else
            checkPaipai();
    }

    // The problems this Checker has found, in the order they were added; CheckItems moves them out
    // after each chunk.
    CheckReport report;

    // Identical titles and duplicate 商家编码 among the items checked so far; run over the
    // items in order, on one thread.
    void checkDuplicatesOf(const CheckRow &row)
    {
        m_row = &row;
        const QString title = m_row->title.trimmed();
        if (!title.isEmpty()) {
            // The first item with a given trimmed title keeps it. Each later item with the same
            // title is reported, with that first item's id.
            const auto first = m_titles.constFind(title);
            if (first != m_titles.constEnd())
                add("duplicate-title", title, tr("标题与宝贝 %1 相同").arg(*first));
            else
                m_titles.insert(title, m_row->bID);
        }
        const QString code = m_row->code.trimmed();
        if (!code.isEmpty()) {
            const auto first = m_codes.constFind(code);
            if (first != m_codes.constEnd())
                add("duplicate-code", code, tr("商家编码 %1 与宝贝 %2 重复").arg(code).arg(*first));
            else
                m_codes.insert(code, m_row->bID);
        }
        // The handle and SKU-code checks read the title and code tables that were filled just
        // above for this row.
        if (m_target == CheckTarget::Shopify)
            checkHandle();
        else if (m_target == CheckTarget::WooCommerce)
            checkSkuCodes();
    }

private:
    // Two items whose handles come out alike: the export gives the later one "-2", "-3", …, so
    // its address differs from the one the seller may expect.
    void checkHandle()
    {
        // With handlesFromCode set, an item that has a non-blank code takes its handle from the
        // code; any other item takes it from its title.
        const QString source = m_productFile.handlesFromCode && !m_row->code.trimmed().isEmpty() ? m_row->code
                                                                                                  : m_row->title;
        const QString handle = ShopifyHandles::slug(source);
        const auto first = m_handles.constFind(handle);
        if (first == m_handles.constEnd()) {
            m_handles.insert(handle, m_row->bID);
            return;
        }
        // If the earlier item is the one that duplicate-code or duplicate-title already named, the
        // handle clash is not reported a second time.
        const bool reported = m_productFile.handlesFromCode ? m_codes.value(m_row->code.trimmed()) == *first
                                                            : m_titles.value(m_row->title.trimmed()) == *first;
        if (!reported) // identical titles or codes are reported as such
            add("handle-not-unique", handle,
                tr("Handle %1 与宝贝 %2 相同，导出时会加上序号").arg(handle).arg(*first));
    }

    // WooCommerce refuses a product whose SKU another one has: the SKUs' own codes must differ
    // from each other and from the items' 商家编码 (which duplicate-code reports among items).
    void checkSkuCodes()
    {
        const SkuFacts skus = ReadSkuFacts(m_row->skuProps);
        QStringList taken;
        for (const SkuFacts::Sku &sku : skus.skus) {
            const QString code = sku.outerId.trimmed();
            if (code.isEmpty())
                continue;
            const auto first = m_skuCodes.constFind(code);
            // A SKU code clashes with an earlier SKU code of any item, this one included. It also
            // clashes with an item code in m_codes, which already holds this item's code when it
            // was the first item to use it. Each clashing code is listed once.
            if ((first != m_skuCodes.constEnd() || m_codes.contains(code)) && !taken.contains(code))
                taken << code;
            // Every SKU code is recorded, clashing or not, so later items are compared against it
            // too.
            m_skuCodes.insert(code, m_row->bID);
        }
        if (!taken.isEmpty())
            add("sku-not-unique", listed(taken), tr("SKU 编码 %1 已被使用").arg(listed(taken)));
    }

    void add(const char *rule, const QString &value, const QString &message)
    {
        const QString id = QString::fromLatin1(rule);
        // A rule missing from the target's table is reported as an error; the message is prefixed
        // with the item's label.
        report.problems.append({m_row->bID, m_row->title, id, m_severity.value(id, S::Error), value,
                                label() + tr("：") + message});
    }

    // The item as messages name it; made only for an item with a problem.
    QString label() const
    {
        return tr("宝贝 %1「%2」").arg(m_row->bID).arg(shortened(m_row->title));
    }

    void checkTitle()
    {
        const QString &title = m_row->title;
        if (title.trimmed().isEmpty())
            add("title-empty", title, tr("标题为空"));
        checkWords(title, tr("标题"));
    }

    void checkWords(const QString &text, const QString &where)
    {
        if (m_forbidden.isEmpty() || text.isEmpty())
            return;
        const QStringList found = m_forbidden.find(text);
        if (!found.isEmpty())
            add("forbidden-word", listed(found), tr("%1含违禁词：%2").arg(where, listed(found)));
    }

    // The price as a number; false for an empty or non-numeric column.
    bool price(double &value) const
    {
        bool ok = false;
        // The price is read through its text form, so a number and a string are parsed the same
        // way; an empty or null price fails.
        value = m_row->price.toString().trimmed().toDouble(&ok);
        return ok;
    }

    void checkPositivePrice()
    {
        double value = 0;
        // Unreadable prices and non-positive prices share this one rule; a null price is shown as
        // empty in the message.
        if (!price(value) || value <= 0)
            add("price-not-positive", m_row->price.toString(),
                tr("价格 %1 不大于 0").arg(m_row->price.isNull() ? tr("（空）") : m_row->price.toString()));
    }

    void checkTaobao()
    {
        // Example: a title of 35 Chinese characters counts 70 bytes and is reported when that
        // exceeds TaobaoTitleBytes.
        const int titleBytes = gbkBytes(m_row->title);
        if (titleBytes > CheckLimits::TaobaoTitleBytes)
            add("title-too-long", m_row->title,
                tr("标题有 %1 字节（按 GBK 计），超过 %2 字节").arg(titleBytes).arg(CheckLimits::TaobaoTitleBytes));
        checkPositivePrice();
        checkSkus();
        const int codeBytes = gbkBytes(m_row->code);
        if (codeBytes > CheckLimits::TaobaoCodeBytes)
            add("code-too-long", m_row->code,
                tr("商家编码有 %1 字节，超过 %2 字节").arg(codeBytes).arg(CheckLimits::TaobaoCodeBytes));
        checkMainPictures();
    }

    void checkSkus()
    {
        // The property pairs are counted and the property text measured before the SKUs are read,
        // so these two rules run even when the SKUs cannot be parsed.
        const QStringList pairs = CatePropPairs(m_row->cateProps);
        if (pairs.size() > CheckLimits::TaobaoPropertyPairs)
            add("props-too-many", QString::number(pairs.size()),
                tr("宝贝属性有 %1 对，超过 %2 对").arg(pairs.size()).arg(CheckLimits::TaobaoPropertyPairs));
        const int propBytes = gbkBytes(m_row->cateProps);
        if (propBytes > CheckLimits::TaobaoPropertyBytes)
            add("props-too-long", QString::number(propBytes),
                tr("宝贝属性有 %1 字节，超过 %2 字节").arg(propBytes).arg(CheckLimits::TaobaoPropertyBytes));

        const SkuFacts skus = ReadSkuFacts(m_row->skuProps);
        if (!skus.parsed) {
            add("sku-unparsed", skus.badEntry,
                tr("销售属性组合的条目“%1”无法解析，价格、数量和属性值未能检查").arg(shortened(skus.badEntry, 40)));
            // An unparsed SKU text stops the SKU rules for this item, since the price, quantity
            // and values cannot be compared.
            return;
        }
        // An item without SKUs has nothing to compare its price and quantity against.
        if (!skus.hasSkus())
            return;
        double itemPrice = 0;
        const double lowest = skus.lowestPrice();
        // A price within half a cent of the lowest SKU price counts as equal, so 9.99 against
        // 9.994 passes. An unreadable or non-positive price is left to price-not-positive.
        if (price(itemPrice) && itemPrice > 0 && std::abs(itemPrice - lowest) >= 0.005)
            add("price-not-lowest-sku", m_row->price.toString(),
                tr("价格 %1 不等于最低的 SKU 价格 %2").arg(m_row->price.toString()).arg(lowest));
        const qint64 total = skus.totalQuantity();
        // A quantity that is not a whole number reads as 0, so it is reported unless the SKU
        // quantities add up to 0.
        if (m_row->quantity.toString().trimmed().toLongLong() != total)
            add("quantity-not-sku-sum", m_row->quantity.toString(),
                tr("数量 %1 不等于各 SKU 数量之和 %2").arg(m_row->quantity.toString()).arg(total));
        // Each SKU value must be one of the item's property pairs; each value that is not is
        // listed once, in the order found.
        const QSet<QString> known(pairs.cbegin(), pairs.cend());
        QStringList absent;
        for (const SkuFacts::Sku &sku : skus.skus)
            for (const QString &value : sku.values)
                if (!known.contains(value) && !absent.contains(value))
                    absent << value;
        if (!absent.isEmpty())
            add("sku-value-not-in-props", listed(absent), tr("SKU 的属性值 %1 不在宝贝属性中").arg(listed(absent)));
    }

    // The description's text: the file the column names, or, in a Paipai row, HTML typed in.
    DescriptionFile::Read readDescription(QString &text, QString &error) const
    {
        const QString &value = m_row->description;
        // In a product file, a description containing "<" is taken as typed-in HTML. A Paipai row
        // asks ClassifyPaipaiDescription. A Taobao row always goes to DescriptionFile::read.
        const bool typedIn = IsProductFileTarget(m_target) ? value.contains(QLatin1Char('<'))
            : !IsTaobaoTarget(m_target) && ClassifyPaipaiDescription(value) == PaipaiDescriptionForm::HtmlText;
        if (typedIn) {
            text = value;
            return DescriptionFile::Read::Done;
        }
        QByteArray bytes;
        return DescriptionFile::read(m_media, value, text, bytes, error);
    }

    void checkDescription()
    {
        QString text;
        QString error;
        // The words and links are checked on whatever text came back, even when the read failed.
        const DescriptionFile::Read read = readDescription(text, error);
        checkWords(text, tr("描述"));
        checkLinks(text);
        if (!IsTaobaoTarget(m_target))
            return;
        const int length = int(text.size());
        // A description that cannot be read is reported as too short, with the reader's error in
        // the message. The length rules apply only to Taobao targets.
        if (read == DescriptionFile::Read::Failed)
            add("description-too-short", m_row->description, tr("描述文件无法读取：%1").arg(error));
        else if (length < CheckLimits::TaobaoDescriptionMin)
            add("description-too-short", QString::number(length),
                tr("描述有 %1 个字符，少于 %2 个").arg(length).arg(CheckLimits::TaobaoDescriptionMin));
        else if (length > CheckLimits::TaobaoDescriptionMax)
            add("description-too-long", QString::number(length),
                tr("描述有 %1 个字符，超过 %2 个").arg(length).arg(CheckLimits::TaobaoDescriptionMax));
    }

    void checkLinks(const QString &html)
    {
        static const QRegularExpression url(QStringLiteral("https?://([A-Za-z0-9.-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
        // A text without "://" cannot hold a link, so the regular expression is not run on it.
        if (m_domains.isEmpty() || !html.contains(QLatin1String("://")))
            return;
        QStringList hosts;
        for (auto it = url.globalMatch(html); it.hasNext();) {
            // Hosts are lower-cased to match the domain list, and each host is listed once.
            const QString host = it.next().captured(1).toLower();
            if (!hosts.contains(host) && isShopHost(host))
                hosts << host;
        }
        if (!hosts.isEmpty())
            add("foreign-shop-link", listed(hosts), tr("描述含其他店铺的链接：%1").arg(listed(hosts)));
    }

    bool isShopHost(const QString &host) const
    {
        for (const QString &domain : m_domains)
            if (host == domain || (host.endsWith(domain) && host.at(host.size() - domain.size() - 1) == QLatin1Char('.')))
                return true;
        return false;
    }

    // Main pictures: the 新图片 entries of a main picture, else the picture columns.
    QStringList mainPictures() const
    {
        // An item with no main-picture entries in its picture list falls back to its non-blank
        // picture columns, trimmed.
        QStringList names = PictureListNamesOfKind(m_row->pictureList, 0);
        if (names.isEmpty())
            for (const QString &name : m_row->pictures)
                if (!name.trimmed().isEmpty())
                    names << name.trimmed();
        return names;
    }

    const PictureFacts &facts(const QString &name)
    {
        // Picture headers are read once per name for each Checker, so a picture shared by items in
        // the same chunk is read only once.
        auto it = m_pictures.find(name);
        if (it == m_pictures.end())
            it = m_pictures.insert(name, ReadPictureFacts(m_media, m_media.pictureEntryName(name)));
        return *it;
    }

    void checkMainPictures()
    {
        const QStringList names = mainPictures();
        if (names.size() > CheckLimits::TaobaoMainPictures)
            add("too-many-pictures", QString::number(names.size()),
                tr("有 %1 张主图，超过 %2 张").arg(names.size()).arg(CheckLimits::TaobaoMainPictures));
        QStringList present;
        QStringList wrongFormat;
        QStringList tooLarge;
        for (const QString &name : names) {
            const PictureFacts &picture = facts(name);
            // A picture that is not in the store is left out of the format and size rules;
            // main-picture-missing is reported only when none is present.
            if (picture.format == PictureFormat::Missing)
                continue;
            present << name;
            // JPEG and GIF pass. Any other recognised format is named, and an unrecognised one is
            // shown as not a picture.
            if (picture.format != PictureFormat::Jpeg && picture.format != PictureFormat::Gif) {
                const QString kind = PictureFormatName(picture.format);
                wrongFormat << (kind.isEmpty() ? tr("%1（不是图片）").arg(name) : tr("%1（%2）").arg(name, kind));
            }
            if (picture.size > CheckLimits::TaobaoPictureBytes)
                tooLarge << tr("%1（%2 MB）").arg(name).arg(double(picture.size) / (1024 * 1024), 0, 'f', 1);
        }
        if (present.isEmpty())
            add("main-picture-missing", listed(names),
                names.isEmpty() ? tr("没有主图") : tr("主图 %1 不在图片库中").arg(listed(names)));
        if (!wrongFormat.isEmpty())
            add("picture-format", listed(wrongFormat), tr("主图不是 JPEG 或 GIF：%1").arg(listed(wrongFormat)));
        if (!tooLarge.isEmpty())
            add("picture-too-large", listed(tooLarge), tr("主图超过 3 MB：%1").arg(listed(tooLarge)));
    }

    void checkPaipai()
    {
        const TableDef &table = PPDataTable();
        // The Paipai title limit is the declared size of the 商品名称 column, counted in characters,
        // not bytes.
        const int titleLimit = textLimit(table, QStringLiteral("商品名称"));
        if (m_row->title.size() > titleLimit)
            add("title-too-long", m_row->title,
                tr("标题有 %1 个字符，超过拍拍格式的 %2 个").arg(m_row->title.size()).arg(titleLimit));
        checkPositivePrice();
        checkPaipaiPriceColumn();
        const int pictureLimit = textLimit(table, QStringLiteral("图片"));
        QStringList longNames;
        for (const QString &name : m_row->pictures)
            if (!name.isEmpty() && name.size() + 4 > pictureLimit) // the writer adds ".jpg"
                longNames << shortened(name, 40);
        if (!longNames.isEmpty())
            add("picture-name-too-long", listed(longNames),
                tr("图片名超过拍拍格式的 %1 个字符：%2").arg(pictureLimit).arg(listed(longNames)));
        const SkuFacts skus = ReadSkuFacts(m_row->skuProps);
        // Any non-blank SKU text is reported, parsed or not; when it cannot be parsed, the message
        // gives no count.
        if (!m_row->skuProps.trimmed().isEmpty())
            add("variants-dropped", QString::number(skus.skus.size()),
                skus.parsed ? tr("有 %1 个规格（SKU），拍拍格式只导出价格和总数量").arg(skus.skus.size())
                            : tr("有多个规格（SKU），拍拍格式只导出价格和总数量"));
    }

    void checkProductFile()
    {
        QStringList prices;
        const QString price = m_row->price.toString();
        // The item price and every SKU price must be plain decimals. Each bad price is listed
        // once, and an empty item price is shown as empty.
        if (!isPlainDecimal(price))
            prices << (price.isEmpty() ? tr("（空）") : price);
        const SkuFacts skus = ReadSkuFacts(m_row->skuProps);
        // An unparsed SKU text is reported, but the price and Shopify rules still run on whatever
        // SKUs were read.
        if (!skus.parsed)
            add("sku-unparsed", skus.badEntry,
                tr("销售属性组合的条目“%1”无法解析，规格未能检查").arg(shortened(skus.badEntry, 40)));
        for (const SkuFacts::Sku &sku : skus.skus)
            if (!isPlainDecimal(sku.priceText) && !prices.contains(sku.priceText))
                prices << sku.priceText;
        if (!prices.isEmpty())
            add("price-not-decimal", listed(prices), tr("价格 %1 不是普通的小数（如 12.50）").arg(listed(prices)));

        QStringList pictures;
        for (const QString &name : m_row->pictures)
            if (!name.trimmed().isEmpty())
                pictures << name.trimmed();
        // Pictures are a problem here only when no image base address is set, since the file would
        // then carry empty picture addresses.
        if (!pictures.isEmpty() && m_productFile.imageBaseUrl.trimmed().isEmpty())
            add("picture-address-missing", listed(pictures),
                tr("有 %1 张图片，但没有图片网址：文件中的图片地址将为空").arg(pictures.size()));
        // The option count and the picture dimensions are Shopify rules; WooCommerce stops here.
        if (m_target != CheckTarget::Shopify)
            return;
        const int options = skus.propertyCount();
        if (options > CheckLimits::ShopifyOptions)
            add("too-many-options", QString::number(options),
                tr("规格有 %1 个属性，Shopify 最多 %2 个：第三个以后的属性将合并到第三个选项中")
                    .arg(options).arg(CheckLimits::ShopifyOptions));
        QStringList tooLarge;
        for (const QString &name : pictures) {
            const QSize size = ReadPictureSize(m_media, m_media.pictureEntryName(name));
            // A picture whose size cannot be read is skipped. A picture is too large when its
            // longer side or its pixel count exceeds Shopify's limit. The pixel count is computed
            // in 64 bits so that large sides cannot overflow.
            if (size.isValid()
                && (qMax(size.width(), size.height()) > CheckLimits::ShopifyPictureSide
                    || qint64(size.width()) * size.height() > CheckLimits::ShopifyPicturePixels))
                tooLarge << tr("%1（%2×%3）").arg(name).arg(size.width()).arg(size.height());
        }
        if (!tooLarge.isEmpty())
            add("picture-dimensions", listed(tooLarge),
                tr("图片超过 %1 × %1 像素或 2000 万像素：%2").arg(CheckLimits::ShopifyPictureSide).arg(listed(tooLarge)));
    }

    // 价格 is DECIMAL(14,2): at most twelve digits before the point and two after it.
    void checkPaipaiPriceColumn()
    {
        double value = 0;
        // Unreadable and non-positive prices are left to price-not-positive.
        if (!price(value) || value <= 0)
            return;
        const double cents = value * 100;
        // A price passes when it is below 1e12 and a whole number of cents, within a small
        // tolerance. 12.5 passes, while 12.505 gives 1250.5 cents and fails.
        if (value >= 1e12 || std::abs(cents - std::round(cents)) > 1e-6)
            add("price-out-of-range", m_row->price.toString(),
                tr("价格 %1 超出拍拍格式的范围（最多 12 位整数、2 位小数）").arg(m_row->price.toString()));
    }

    CheckTarget m_target;
    const MediaStore &m_media;
    ProductFileCheck m_productFile;
    // The handles, SKU codes, titles and codes seen so far, each mapped to the first item that had
    // it; they are filled only by checkDuplicatesOf.
    QHash<QString, qint64> m_handles;
    QHash<QString, qint64> m_skuCodes;
    WordFinder m_forbidden;
    QStringList m_domains;
    QHash<QString, CheckSeverity> m_severity;
    QHash<QString, qint64> m_titles;
    QHash<QString, qint64> m_codes;
    // Picture facts by picture name, read on first use by facts().
    QHash<QString, PictureFacts> m_pictures;
    const CheckRow *m_row = nullptr;
};

} // namespace

QVector<CheckRuleInfo> CheckRulesOf(CheckTarget target)
{
    // Common rules come first, then those of the target's layout; Shopify and WooCommerce add
    // their own after the shared product-file rules.
    QVector<CheckRuleInfo> rules = commonRules();
    if (IsTaobaoTarget(target))
        rules += taobaoRules();
    else if (IsProductFileTarget(target))
        rules += productFileRules() + (target == CheckTarget::Shopify ? shopifyRules() : wooCommerceRules());
    else
        rules += paipaiRules();
    if (target == CheckTarget::WooCommerce) // its import refuses a product whose SKU is taken
        for (CheckRuleInfo &rule : rules)
            if (rule.id == QLatin1String("duplicate-code"))
                rule.severity = S::Error;
    return rules;
}

Outcome<CheckReport> CheckItems(const QVector<CheckRow> &rows, CheckTarget target, const MediaStore &media,
                                const CheckLists &lists, ProgressSink *progress, const ProductFileCheck &productFile)
{
    // The rules of single items read descriptions and picture headers: chunks of items run on a
    // few threads at once, as files are waited for more than computed. Batches between them let
    // a cancel and the progress through. The threads are plain threads, joined at the end of each
    // batch: a thread that read from a server catalog closes its own connection as it ends, and
    // joining waits for that (a thread pool's wait does not), so none is left closing while the
    // program ends.
    constexpr int kChunk = 128;
    // Example: 10,000 rows make three batches of 4096, 4096 and 1808, and the first batch is split
    // into 32 chunks of 128.
    constexpr int kBatch = 4096;
    struct Chunk
    {
        int begin = 0;
        int end = 0;
        QVector<CheckProblem> problems;
    };
    // At least four threads, or twice the ideal thread count when that is more.
    const int threadCount = qMax(4, QThread::idealThreadCount() * 2);
    CheckReport report;
    for (int batch = 0; batch < rows.size(); batch += kBatch) {
        if (progress) {
            // A cancel is seen only between batches, so the batch in progress finishes checking
            // after a cancel is requested.
            if (progress->isCancelled())
                return Outcome<CheckReport>::cancelled();
            progress->setProgress(batch, rows.size());
        }
        QVector<Chunk> chunks;
        for (int begin = batch; begin < qMin(int(rows.size()), batch + kBatch); begin += kChunk)
            chunks.append({begin, qMin(int(rows.size()), begin + kChunk), {}});
        std::atomic<int> nextChunk{0};
        const auto checkChunks = [&] {
            // Each thread claims the next unclaimed chunk by incrementing the shared counter. Each
            // chunk is therefore checked by exactly one thread, and threads that finish early take
            // more chunks.
            for (int i = nextChunk++; i < chunks.size(); i = nextChunk++) {
                // A new Checker for each chunk keeps threads from sharing state; its picture cache
                // lasts only for that chunk.
                Checker checker(target, media, lists, productFile);
                for (int row = chunks[i].begin; row < chunks[i].end; ++row)
                    checker.checkItem(rows[row]);
                // A thread writes only the problems of the chunk it claimed, and the main thread
                // reads them after joining.
                chunks[i].problems = std::move(checker.report.problems);
            }
        };
        std::vector<std::thread> threads;
        // No more threads are started than the batch has chunks.
        for (int t = 0; t < qMin(threadCount, int(chunks.size())); ++t)
            threads.emplace_back(checkChunks);
        for (std::thread &thread : threads)
            thread.join();
        // Chunks are appended in row order, so the report keeps the items' order whichever thread
        // finished first.
        for (const Chunk &chunk : std::as_const(chunks))
            report.problems += chunk.problems;
    }
    // The cross-item rules need every earlier row, so they run after all batches, on one Checker,
    // in row order. It gets empty lists because checkDuplicatesOf runs neither the forbidden-word
    // rule nor the link rule.
    Checker duplicates(target, media, CheckLists{}, productFile);
    for (const CheckRow &row : rows)
        duplicates.checkDuplicatesOf(row);
    report.problems += duplicates.report.problems;
    // The item count covers every row, whether or not it had a problem.
    report.items = int(rows.size());
    if (progress)
        progress->setProgress(rows.size(), rows.size());
    return Outcome<CheckReport>::done(report);
}
