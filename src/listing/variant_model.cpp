/*
 * Parses an item's Taobao variant columns into a Product, lets callers edit it, and writes the
 * columns back. ProductParser::run fills the Product in a fixed order: 宝贝属性 pairs and 销售属性组合 SKUs
 * create values and properties through valueOf, aliases, custom names and pictures attach to
 * values, SKUs are checked against the pairs, and properties get their names last. The segments of
 * 宝贝属性, 销售属性组合, 销售属性别名 and 新图片 are kept as Entries, and the editing methods flag entries dirty or
 * removed and set m_changed. The write methods join the entries back, re-serialising only dirty
 * ones; segments that did not parse are recorded in problems and copied as read.
 */
#include "variant_model.h"

#include "property_names.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {


// Column names as the problems report them.
const QString kSkuColumn = QStringLiteral("销售属性组合");
const QString kCateColumn = QStringLiteral("宝贝属性");
const QString kAliasColumn = QStringLiteral("销售属性别名");
const QString kCustomColumn = QStringLiteral("input_custom_cpv");
const QString kInputColumn = QStringLiteral("用户输入ID串");

bool allDigits(QStringView text)
{
    // An empty text is never all digits, so an empty id, price or quantity fails.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A property or value id: digits, negative for the seller's own values.
bool isId(QStringView text)
{
    return allDigits(text.startsWith(u'-') ? text.mid(1) : text);
}

bool isPrice(QStringView text)
{
    // One optional point with digits on both sides: "99.50" passes, while "99.", ".5" and "1.2.3"
    // fail.
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? allDigits(text) : allDigits(text.left(point)) && allDigits(text.mid(point + 1));
}

bool isQuantity(QStringView text)
{
    return allDigits(text);
}

// The segments of a list column, each with its ';' when it had one. A last segment without
// ';' is a segment too; nothing after the last ';' is none.
QStringList segments(const QString &text)
{
    // Example: "a;b;c" gives "a;", "b;" and "c"; "a;" gives only "a;"; an empty text gives no
    // segments.
    QStringList result;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf(QLatin1Char(';'), start);
        if (end < 0) {
            result << text.mid(start);
            break;
        }
        result << text.mid(start, end - start + 1);
        start = end + 1;
    }
    return result;
}

QStringView withoutSeparator(const QString &segment)
{
    // The view points into segment, so segment must outlive it.
    QStringView view(segment);
    return view.endsWith(u';') ? view.chopped(1) : view;
}

// "pid:vid" with both ids numeric.
bool readPair(QStringView text, ValueRef &ref)
{
    // Exactly one colon: "1627207:-1001" reads, while "1:2:3" and "1627207:" do not.
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0 || text.indexOf(u':', colon + 1) >= 0)
        return false;
    const QStringView pid = text.left(colon);
    const QStringView vid = text.mid(colon + 1);
    if (!isId(pid) || !isId(vid))
        return false;
    ref = {pid.toString(), vid.toString()};
    return true;
}

bool readSku(const QString &raw, Sku &sku)
{
    // Callers pass only entries whose opening segment has at least four colons, so parts is not
    // empty and head has five or more fields. Example: "99.5:10:A:B:1627207:28341" gives price
    // 99.5, quantity 10, outer id "A:B" from the middle fields, and the pair 1627207:28341 from
    // the last two.
    const QStringList parts = segments(raw);
    const QStringList head = withoutSeparator(parts.first()).toString().split(QLatin1Char(':'));
    sku.price = head.first();
    sku.quantity = head.at(1);
    sku.outerId = head.mid(2, head.size() - 4).join(QLatin1Char(':'));
    const ValueRef first{head.at(head.size() - 2), head.last()};
    if (!isPrice(sku.price) || !isQuantity(sku.quantity) || !isId(first.pid) || !isId(first.vid))
        return false;
    sku.values << first;
    // Each further segment must be one pid:vid pair; a single bad pair fails the whole SKU.
    for (int i = 1; i < parts.size(); ++i) {
        ValueRef ref;
        if (!readPair(withoutSeparator(parts[i]), ref))
            return false;
        sku.values << ref;
    }
    return true;
}

} // namespace

bool SkuEntry::isBlank() const
{
    return withoutSeparator(raw).trimmed().isEmpty();
}

QVector<SkuEntry> ReadSkuEntries(const QString &skuProps)
{
    // A segment with exactly one colon continues the previous entry and is appended to its raw
    // text, and four or more colons open an SKU. Any other segment, or a one-colon segment with
    // nothing before it, stands as an entry of its own. Example:
    // "10:5::1627207:28341;20509:28314;10:5::1627207:28320;" gives two entries.
    QVector<SkuEntry> entries;
    for (const QString &segment : segments(skuProps)) {
        const qsizetype colons = withoutSeparator(segment).count(u':');
        if (colons == 1 && !entries.isEmpty()) {
            entries.last().raw += segment;
            continue;
        }
        // Here parsed only marks the shape of an SKU opening; the loop below keeps it only when
        // readSku succeeds.
        entries.append({segment, colons >= 4, {}});
    }
    for (SkuEntry &entry : entries)
        if (entry.parsed)
            entry.parsed = readSku(entry.raw, entry.sku);
    return entries;
}

// Reads the columns into a Product; the Product's private parts are filled here.
class ProductParser
{
public:
    // Holds references only: product, texts and names must outlive run.
    ProductParser(Product &product, const ListingTexts &texts, const PropertyNames &names)
        : p(product), m_texts(texts), m_names(names)
    {
    }

    void run()
    {
        // The order matters: pairs and SKUs create the values through valueOf, and aliases may add
        // more. Custom names and pictures only attach to values that exist by then, checkSkus
        // needs m_catePairs, and properties are named once all of them are known.
        p.m_texts = m_texts;
        readCateProps();
        readSkuProps();
        readAliases();
        readCustomValues();
        readInputs();
        readPictures();
        checkSkus();
        nameProperties();
    }

private:
    void problem(const QString &column, const QString &entry, const QString &message)
    {
        p.problems.append({column, entry, message});
    }

    // Registers a pid:vid on first sight: it gets a slot in p.values, indexed by its text in
    // m_valueIndex, and its vid joins its property, which is created when new. A value seen in an
    // SKU marks its property a sales property even when 宝贝属性 listed it first. The returned
    // reference lasts only until the next value is appended.
    PropertyValue &valueOf(const ValueRef &ref, bool inSkus)
    {
        auto it = m_valueIndex.constFind(ref.text());
        if (it == m_valueIndex.constEnd()) {
            it = m_valueIndex.insert(ref.text(), p.values.size());
            p.values.append(PropertyValue{ref, {}, {}, {}});
            Property *property = nullptr;
            for (Property &known : p.properties)
                if (known.pid == ref.pid)
                    property = &known;
            if (!property) {
                p.properties.append(Property{ref.pid, {}, {}, false});
                property = &p.properties.last();
            }
            property->vids << ref.vid;
        }
        if (inSkus)
            for (Property &known : p.properties)
                if (known.pid == ref.pid)
                    known.inSkus = true;
        return p.values[it.value()];
    }

    void readCateProps()
    {
        // pairs counts parsed pairs only; blank segments are kept as entries without a problem.
        int pairs = 0;
        for (const QString &segment : segments(m_texts.cateProps)) {
            Product::Entry entry;
            entry.raw = segment;
            const QStringView body = withoutSeparator(segment);
            entry.parsed = readPair(body, entry.ref);
            if (entry.parsed) {
                ++pairs;
                m_catePairs.insert(entry.ref.text());
                valueOf(entry.ref, false);
            } else if (!body.trimmed().isEmpty()) {
                problem(kCateColumn, segment, QCoreApplication::translate("Listing", "不是“属性:值”"));
            }
            p.m_cateEntries << entry;
        }
        if (pairs > kMaxCatePropPairs)
            problem(kCateColumn, QString(), QCoreApplication::translate("Listing", "属性超过 %1 个（%2 个）").arg(kMaxCatePropPairs).arg(pairs));
        // The byte limit applies to the whole column in UTF-8, separators and unparsed text
        // included.
        const int bytes = int(m_texts.cateProps.toUtf8().size());
        if (bytes > kMaxCatePropBytes)
            problem(kCateColumn, QString(), QCoreApplication::translate("Listing", "属性超过 %1 字节（%2 字节）").arg(kMaxCatePropBytes).arg(bytes));
    }

    void readSkuProps()
    {
        // A parsed SKU gets the next slot in m_skus, becomes live, and records its entry's
        // position in m_skuEntry. An unparsed entry keeps sku -1 and is only written back as read.
        for (const SkuEntry &read : ReadSkuEntries(m_texts.skuProps)) {
            Product::Entry entry;
            entry.raw = read.raw;
            entry.parsed = read.parsed;
            if (!entry.parsed) {
                if (!read.isBlank())
                    problem(kSkuColumn, entry.raw, skuFault(entry.raw));
                p.m_skuEntries << entry;
                continue;
            }
            entry.sku = p.m_skus.size();
            p.m_live << p.m_skus.size();
            p.m_skuEntry << p.m_skuEntries.size();
            p.m_skus << read.sku;
            p.m_skuEntries << entry;
            for (const ValueRef &ref : read.sku.values)
                valueOf(ref, true);
        }
    }

    static QString skuFault(const QString &raw)
    {
        // Rechecks the opening segment in readSku's order to name the first part that fails; the
        // last message covers bad ids in the opening pair or in any later pair.
        const QStringList head = withoutSeparator(segments(raw).first()).toString().split(QLatin1Char(':'));
        if (head.size() < 5)
            return QCoreApplication::translate("Listing", "缺少部分内容（应为 价格:数量:商家编码:属性:值）");
        if (!isPrice(head.first()))
            return QCoreApplication::translate("Listing", "价格不是数字");
        if (!isQuantity(head.at(1)))
            return QCoreApplication::translate("Listing", "数量不是整数");
        return QCoreApplication::translate("Listing", "属性或值不是数字");
    }

    void checkSkus()
    {
        // Pairs are sorted for the key, so the same values in another order count as a repeat:
        // "20509:28314;1627207:28341" and "1627207:28341;20509:28314" give one key.
        QSet<QString> combinations;
        QSet<QString> reported;
        for (const int index : std::as_const(p.m_live)) {
            const Sku &sku = p.m_skus[index];
            const QString &raw = p.m_skuEntries[p.m_skuEntry[index]].raw;
            QStringList pairs;
            for (const ValueRef &ref : sku.values)
                pairs << ref.text();
            pairs.sort();
            const QString key = pairs.join(QLatin1Char(';'));
            if (combinations.contains(key))
                problem(kSkuColumn, raw, QCoreApplication::translate("Listing", "规格组合重复"));
            combinations.insert(key);
            // A pair missing from 宝贝属性 is reported once, at the first live SKU that uses it.
            for (const ValueRef &ref : sku.values) {
                if (m_catePairs.contains(ref.text()) || reported.contains(ref.text()))
                    continue;
                reported.insert(ref.text());
                problem(kSkuColumn, raw, QCoreApplication::translate("Listing", "值 %1 不在宝贝属性中").arg(ref.text()));
            }
        }
    }

    // pid:vid:name entries (销售属性别名, input_custom_cpv).
    template <typename Found>
    void readNamedValues(const QString &text, const QString &column, QVector<Product::Entry> *kept, Found found)
    {
        for (const QString &segment : segments(text)) {
            Product::Entry entry;
            entry.raw = segment;
            const QStringView body = withoutSeparator(segment);
            // The name starts after the second colon, so it may hold ':' itself:
            // "1627207:-1001:红:大" gives the pair 1627207:-1001 and the name "红:大".
            const qsizetype first = body.indexOf(u':');
            const qsizetype second = first < 0 ? -1 : body.indexOf(u':', first + 1);
            if (second > 0 && readPair(body.left(second), entry.ref)) {
                entry.parsed = true;
                entry.head = body.mid(second + 1).toString();
                found(entry);
            } else if (!body.trimmed().isEmpty()) {
                problem(column, segment, QCoreApplication::translate("Listing", "不是“属性:值:名称”"));
            }
            // With kept null the entries are read but not stored, so that column is never
            // rewritten and write() passes its text on as read.
            if (kept)
                *kept << entry;
        }
    }

    void readAliases()
    {
        // valueOf creates the value when no pair or SKU has named it yet.
        readNamedValues(m_texts.propAlias, kAliasColumn, &p.m_aliasEntries, [this](const Product::Entry &entry) {
            valueOf(entry.ref, false).alias = entry.head;
        });
    }

    // Real files carry a damaged pid here (627207 for 1627207): where the pair names no known
    // value, the vid alone finds it.
    void readCustomValues()
    {
        readNamedValues(m_texts.customValues, kCustomColumn, nullptr, [this](const Product::Entry &entry) {
            const auto exact = m_valueIndex.constFind(entry.ref.text());
            if (exact != m_valueIndex.constEnd()) {
                p.values[exact.value()].customName = entry.head;
                return;
            }
            // Every value with this vid and no custom name yet takes the name; a name for an
            // unknown vid is dropped, since this step creates no values.
            for (PropertyValue &value : p.values)
                if (value.ref.vid == entry.ref.vid && value.customName.isEmpty())
                    value.customName = entry.head;
        });
    }

    void readInputs()
    {
        if (m_texts.inputPids.isEmpty())
            return;
        // Both lists split on ','. A missing value becomes empty and values past the last pid are
        // not kept; the mismatch is reported with the whole pid text as its entry.
        const QStringList pids = m_texts.inputPids.split(QLatin1Char(','));
        const QStringList values = m_texts.inputValues.split(QLatin1Char(','));
        for (int i = 0; i < pids.size(); ++i)
            p.inputs.append({pids[i], i < values.size() ? values[i] : QString()});
        if (pids.size() != values.size())
            problem(kInputColumn, m_texts.inputPids, QCoreApplication::translate("Listing", "用户输入的属性与值个数不一致（%1 个属性，%2 个值）")
                                                            .arg(pids.size()).arg(values.size()));
    }

    // name:kind:pos:pid:vid|url; is the picture of one value; other entries stay as they are.
    void readPictures()
    {
        // The kind is compared as text: with valuePictureKind 2, only entries whose second field
        // is "2" are value pictures.
        const QString kind = QString::number(m_texts.valuePictureKind);
        for (const QString &segment : segments(m_texts.picture)) {
            Product::Entry entry;
            entry.raw = segment;
            const QStringView body = withoutSeparator(segment);
            const qsizetype bar = body.indexOf(u'|');
            const QStringView left = bar < 0 ? body : body.left(bar);
            const QList<QStringView> parts = left.split(u':');
            if (parts.size() == 5 && parts[1] == kind && isId(parts[3]) && isId(parts[4])) {
                entry.parsed = true;
                entry.ref = {parts[3].toString(), parts[4].toString()};
                // Example: "p1:2:0:1627207:-1001|u" gives head "p1:2:0" (three fields and their
                // two colons), ref 1627207:-1001 and tail "|u"; pictureEntryText joins them back.
                entry.head = left.left(parts[0].size() + parts[1].size() + parts[2].size() + 2).toString();
                entry.tail = bar < 0 ? QString() : body.mid(bar).toString();
                // A picture of a value that no column named is still parsed and kept, but it
                // attaches to nothing.
                const auto known = m_valueIndex.constFind(entry.ref.text());
                if (known != m_valueIndex.constEnd())
                    p.values[known.value()].picture = parts[0].toString();
            }
            p.m_pictureEntries << entry;
        }
    }

    void nameProperties()
    {
        QHash<QString, QString> own;
        // Takes each "pid:name" segment with a non-empty pid; a later segment for the same pid
        // replaces an earlier one.
        for (const QString &segment : segments(m_texts.propertyNames)) {
            const QStringView body = withoutSeparator(segment);
            const qsizetype colon = body.indexOf(u':');
            if (colon > 0)
                own.insert(body.left(colon).toString(), body.mid(colon + 1).toString());
        }
        for (Property &property : p.properties)
            property.name = own.value(property.pid, m_names.nameOf(property.pid));
    }

    Product &p;
    const ListingTexts &m_texts;
    const PropertyNames &m_names;
    QHash<QString, int> m_valueIndex; // "pid:vid" -> index into values
    // The pid:vid texts of the parsed pairs in 宝贝属性, used by checkSkus.
    QSet<QString> m_catePairs;
};

QString PropertyValue::name() const
{
    if (!alias.isEmpty())
        return alias;
    if (!customName.isEmpty())
        return customName;
    return ref.vid;
}

double Sku::priceValue() const
{
    return price.toDouble();
}

qint64 Sku::quantityValue() const
{
    return quantity.toLongLong();
}

QString Sku::combination() const
{
    QStringList pairs;
    for (const ValueRef &ref : values)
        pairs << ref.text();
    return pairs.join(QLatin1Char(';'));
}

int Product::skuCount() const
{
    // Counts live SKUs only; the index taken by sku and the set methods is a position in m_live,
    // not in m_skus.
    return m_live.size();
}

const Sku &Product::sku(int index) const
{
    return m_skus[m_live[index]];
}

Sku &Product::liveSku(int index)
{
    // Marks the SKU's entry dirty so that join re-serialises it. The setters compare first, so an
    // unchanged value leaves the entry's raw text in place.
    const int sku = m_live[index];
    m_skuEntries[m_skuEntry[sku]].dirty = true;
    m_changed = true;
    return m_skus[sku];
}

double Product::lowestPrice() const
{
    double lowest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < skuCount(); ++i)
        lowest = std::min(lowest, sku(i).priceValue());
    // Without SKUs the result is 0, not infinity.
    return skuCount() > 0 ? lowest : 0;
}

qint64 Product::totalQuantity() const
{
    qint64 total = 0;
    for (int i = 0; i < skuCount(); ++i)
        total += sku(i).quantityValue();
    return total;
}

const PropertyValue *Product::value(const ValueRef &ref) const
{
    for (const PropertyValue &value : values)
        if (value.ref == ref)
            return &value;
    return nullptr;
}

const Property *Product::property(const QString &pid) const
{
    for (const Property &property : properties)
        if (property.pid == pid)
            return &property;
    return nullptr;
}

QVector<ValueRef> Product::findValues(const QString &propertyKey, const QString &name) const
{
    QVector<ValueRef> found;
    for (const PropertyValue &value : values) {
        if (!propertyKey.isEmpty()) {
            const Property *owner = property(value.ref.pid);
            // The key matches either the pid itself or the name of the value's property.
            if (value.ref.pid != propertyKey && !(owner && owner->name == propertyKey))
                continue;
        }
        // A name also matches the bare vid, so "-1001" finds a value even when it has an alias.
        if (value.name() == name || value.ref.vid == name)
            found << value.ref;
    }
    return found;
}

void Product::setSkuPrice(int index, const QString &price)
{
    if (sku(index).price != price)
        liveSku(index).price = price;
}

void Product::setSkuQuantity(int index, const QString &quantity)
{
    if (sku(index).quantity != quantity)
        liveSku(index).quantity = quantity;
}

void Product::setSkuOuterId(int index, const QString &outerId)
{
    if (sku(index).outerId != outerId)
        liveSku(index).outerId = outerId;
}

void Product::renameValue(const ValueRef &ref, const QString &alias)
{
    PropertyValue *target = nullptr;
    for (PropertyValue &value : values)
        if (value.ref == ref)
            target = &value;
    if (!target || target->alias == alias)
        return;
    target->alias = alias;
    m_changed = true;
    // Every live parsed alias entry for the value is rewritten. When there is none, a new entry is
    // appended, and addValue relies on this to write its new value's name.
    bool written = false;
    for (Entry &entry : m_aliasEntries) {
        if (!entry.parsed || entry.removed || entry.ref != ref)
            continue;
        entry.head = alias;
        entry.dirty = true;
        written = true;
    }
    if (!written) {
        Entry entry;
        entry.parsed = entry.dirty = true;
        entry.ref = ref;
        entry.head = alias;
        m_aliasEntries << entry;
    }
}

void Product::removeValue(const ValueRef &ref)
{
    // Entries are flagged, not deleted, so join skips them while the others keep their raw text.
    const auto removeFrom = [&](QVector<Entry> &entries) {
        for (Entry &entry : entries)
            if (entry.parsed && entry.ref == ref && !entry.removed)
                entry.removed = m_changed = true;
    };
    removeFrom(m_cateEntries);
    removeFrom(m_aliasEntries);
    removeFrom(m_pictureEntries);
    QVector<int> live;
    // An SKU holding the value leaves m_live but stays in m_skus, so the indexes in m_skuEntry and
    // in each entry's sku stay valid.
    for (const int index : std::as_const(m_live)) {
        if (m_skus[index].values.contains(ref)) {
            m_skuEntries[m_skuEntry[index]].removed = m_changed = true;
            continue;
        }
        live << index;
    }
    m_live = live;
    for (int i = 0; i < values.size(); ++i)
        if (values[i].ref == ref)
            values.remove(i--);
    for (int i = 0; i < properties.size(); ++i) {
        if (properties[i].pid != ref.pid)
            continue;
        properties[i].vids.removeAll(ref.vid);
        // A property left without values is dropped.
        if (properties[i].vids.isEmpty())
            properties.remove(i--);
    }
}

ValueRef Product::addValue(const QString &pid, const QString &name)
{
    // The new vid is one below the property's lowest vid, and at most -1001: vids 28341, -1001 and
    // -1002 give -1003, and 28341 alone gives -1001.
    qint64 lowest = -1000;
    for (const PropertyValue &value : std::as_const(values))
        if (value.ref.pid == pid)
            lowest = std::min(lowest, value.ref.vid.toLongLong());
    const ValueRef ref{pid, QString::number(lowest - 1)};
    // The SKUs to add: this value crossed with the values of the other sales properties.
    QVector<QVector<ValueRef>> combinations{{}};
    // Starting from one empty combination, each sales property and the target property multiply
    // the list, with pairs in property order. Example: when size has S and M, adding a colour
    // gives [colour:new, size:S] and [colour:new, size:M].
    for (const Property &property : std::as_const(properties)) {
        if (!property.inSkus && property.pid != pid)
            continue;
        QVector<QVector<ValueRef>> crossed;
        for (const QVector<ValueRef> &start : std::as_const(combinations)) {
            if (property.pid == pid) {
                crossed << (QVector<ValueRef>(start) << ref);
                continue;
            }
            for (const QString &vid : property.vids)
                crossed << (QVector<ValueRef>(start) << ValueRef{property.pid, vid});
        }
        combinations = crossed;
    }
    // For a property not yet known, the crossing never added the new value, so the single SKU
    // holds just that value.
    if (!property(pid)) {
        Property added;
        added.pid = pid;
        added.inSkus = true;
        properties << added;
        combinations = {{ref}};
    }
    for (Property &property : properties)
        if (property.pid == pid)
            property.vids << ref.vid;
    PropertyValue value;
    value.ref = ref;
    values << value;

    Entry pair;
    pair.parsed = pair.dirty = true;
    pair.ref = ref;
    m_cateEntries << pair;
    // The price is taken before the new SKUs exist: with SKUs at 99.5 and 120, each new SKU gets
    // "99.5".
    const QString price = hasSkus() ? SkuPriceText(lowestPrice()) : QStringLiteral("0");
    for (const QVector<ValueRef> &combination : std::as_const(combinations)) {
        Sku sku;
        sku.price = price;
        sku.quantity = QStringLiteral("0");
        sku.values = combination;
        Entry entry;
        entry.parsed = entry.dirty = true;
        entry.sku = int(m_skus.size());
        m_skuEntry << int(m_skuEntries.size());
        m_live << int(m_skus.size());
        m_skus << sku;
        m_skuEntries << entry;
    }
    m_changed = true;
    // renameValue appends the alias entry; an empty name leaves the value without an alias.
    renameValue(ref, name);
    return ref;
}

QString Product::join(const QVector<Entry> &entries, QString (Product::*serialise)(const Entry &) const) const
{
    QString text;
    // Example: a raw entry "1627207:28341" (no ';') followed by a dirty pair 1627207:-1001 joins
    // as "1627207:28341;1627207:-1001;". Untouched entries keep their bytes, blank ones included.
    for (const Entry &entry : entries) {
        if (entry.removed)
            continue;
        if (!entry.dirty) {
            text += entry.raw;
            continue;
        }
        if (!text.isEmpty() && !text.endsWith(QLatin1Char(';')))
            text += QLatin1Char(';');
        text += (this->*serialise)(entry);
    }
    return text;
}

QString Product::skuEntryText(const Entry &entry) const
{
    const Sku &sku = m_skus[entry.sku];
    // Every pair ends with ';', the last one included, and an empty outer id leaves "::", as in
    // "99.5:0::1627207:-1001;20509:28314;".
    QString text = sku.price + QLatin1Char(':') + sku.quantity + QLatin1Char(':') + sku.outerId + QLatin1Char(':');
    for (const ValueRef &ref : sku.values)
        text += ref.text() + QLatin1Char(';');
    return text;
}

QString Product::pairEntryText(const Entry &entry) const
{
    return entry.ref.text() + QLatin1Char(';');
}

QString Product::aliasEntryText(const Entry &entry) const
{
    return entry.ref.text() + QLatin1Char(':') + entry.head + QLatin1Char(';');
}

QString Product::pictureEntryText(const Entry &entry) const
{
    return entry.head + QLatin1Char(':') + entry.ref.text() + entry.tail + QLatin1Char(';');
}

QString Product::writeSkuProps() const
{
    // Until any change, the column is returned exactly as read. After one, every list column goes
    // through join, which still copies entries that are not dirty unchanged.
    return m_changed ? join(m_skuEntries, &Product::skuEntryText) : m_texts.skuProps;
}

QString Product::writeCateProps() const
{
    return m_changed ? join(m_cateEntries, &Product::pairEntryText) : m_texts.cateProps;
}

QString Product::writePropAlias() const
{
    return m_changed ? join(m_aliasEntries, &Product::aliasEntryText) : m_texts.propAlias;
}

QString Product::writePicture() const
{
    return m_changed ? join(m_pictureEntries, &Product::pictureEntryText) : m_texts.picture;
}

ListingTexts Product::write() const
{
    // Columns without entries here (custom values, inputs, property names) are copied from the
    // texts as read.
    ListingTexts texts = m_texts;
    texts.skuProps = writeSkuProps();
    texts.cateProps = writeCateProps();
    texts.propAlias = writePropAlias();
    texts.picture = writePicture();
    return texts;
}

Product ParseProduct(const ListingTexts &texts)
{
    // Uses the shipped names only, without a seller's list file.
    return ParseProduct(texts, PropertyNames::builtIn());
}

Product ParseProduct(const ListingTexts &texts, const PropertyNames &names)
{
    Product product;
    ProductParser(product, texts, names).run();
    return product;
}

QString SkuPriceText(double price)
{
    // Rounds to two decimals, then strips trailing zeros and a bare point: 109.90 gives "109.9",
    // and 1519 gives "1519.00", then "1519". The loop stops at the point, so "100.00" keeps "100".
    QString text = QString::number(price, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}
