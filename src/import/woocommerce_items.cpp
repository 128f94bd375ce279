/*
 * Turns the records of a WooCommerce product export into items. run() makes two passes: the first
 * reads every row that is not a variation as a product and indexes it under its SKU and under
 * "id:" plus its ID; the second attaches each variation to its parent through that index, so a
 * variation may precede its parent. Items are then finished: those without variations lose their
 * property names, variants are summed up and extras collected. The first failing row stops the
 * read with its 1-based record number.
 */
#include "abroad_fields.h"

#include "base/shop_options.h"

#include <QCoreApplication>
#include <QHash>

namespace {

using Items = Outcome<QList<AbroadItem>>;

const QString kId = QStringLiteral("ID");
const QString kType = QStringLiteral("Type");
const QString kSku = QStringLiteral("SKU");
const QString kName = QStringLiteral("Name");
const QString kDescription = QStringLiteral("Description");
const QString kStock = QStringLiteral("Stock");
const QString kPrice = QStringLiteral("Regular price");
const QString kImages = QStringLiteral("Images");
const QString kParent = QStringLiteral("Parent");

// attributeColumn(2, "name") gives "Attribute 2 name".
QString attributeColumn(int n, const char *part) { return QStringLiteral("Attribute %1 %2").arg(n).arg(QLatin1String(part)); }

// A list of values as WooCommerce writes it: comma-separated, "\," a comma inside a value.
QStringList splitValues(const QString &text)
{
    QStringList values;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash escapes only a following comma; any other backslash stays as it is.
        if (c == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char(',')) {
            current += QLatin1Char(',');
            ++i;
        } else if (c == QLatin1Char(',')) {
            values << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // Empty text gives an empty list, while "a," gives ["a", ""] and "a\,b, c" gives ["a,b", "c"].
    if (!current.trimmed().isEmpty() || !values.isEmpty())
        values << current.trimmed();
    return values;
}

// A simple or variable product per row, each variation a row of its own naming its parent by
// SKU (or "id:N"); a variation may come before or after its parent.
class WooCommerceReader
{
public:
    explicit WooCommerceReader(const Rfc4180Records &records)
        : m_records(records), m_fields(records.first(), FormatWooCommerce)
    {
        for (const QString &column : {kType, kSku, kName, kDescription, kStock, kPrice, kImages, kParent})
            m_fields.known(column);
        // Attribute columns are counted from 1 while "Attribute n name" exists; a gap ends the
        // count.
        for (int n = 1; m_fields.has(attributeColumn(n, "name")); ++n) {
            m_attributes = n;
            for (const char *part : {"name", "value(s)", "visible", "global"})
                m_fields.known(attributeColumn(n, part));
        }
    }

    Items run()
    {
        QString reason;
        for (qint64 r = 1; r < m_records.size(); ++r)
            if (!isVariation(m_records.at(r)) && !readProduct(m_records.at(r), r + 1, reason))
                return fail(r + 1, reason);
        // Every product is indexed before any variation is read, which is what allows a variation
        // before its parent.
        for (qint64 r = 1; r < m_records.size(); ++r)
            if (isVariation(m_records.at(r)) && !readVariation(m_records.at(r), reason))
                return fail(r + 1, reason);
        // A product without variations keeps its own price and quantity, so its attribute names
        // are dropped.
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_items[i].variants.isEmpty())
                m_items[i].propertyNames.clear();
            SumUpVariants(m_items[i]);
            m_items[i].extras = m_extras[i].text();
        }
        return Items::done(m_items);
    }

private:
    static Items fail(qint64 record, const QString &reason) { return Items::failed(AbroadRowProblem(record, reason)); }

    QString field(const QStringList &record, const QString &column) const { return m_fields.value(record, column).trimmed(); }

    bool isVariation(const QStringList &record) const
    {
        // Only the first comma-separated type counts: "variation, downloadable" is a variation.
        return field(record, kType).section(QLatin1Char(','), 0, 0).trimmed() == QLatin1String("variation");
    }

    bool readProduct(const QStringList &record, qint64 number, QString &reason)
    {
        AbroadItem item;
        item.record = number;
        item.title = m_fields.value(record, kName);
        item.description = m_fields.value(record, kDescription);
        item.outerId = field(record, kSku);
        item.price = field(record, kPrice);
        if (!CheckAbroadPrice(item.price, reason) || !CheckAbroadQuantity(field(record, kStock), item.quantity, reason))
            return false;
        for (const QString &address : field(record, kImages).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString name = PictureNameOfAddress(address);
            if (!name.isEmpty() && !item.pictures.contains(name))
                item.pictures << name;
        }
        for (int n = 1; n <= m_attributes; ++n) {
            const QString name = field(record, attributeColumn(n, "name"));
            if (!name.isEmpty())
                item.propertyNames << name;
        }
        const int index = int(m_items.size());
        // SKUs and "id:" keys share one hash; a later product with the same key takes it over.
        if (!item.outerId.isEmpty())
            m_bySku.insert(item.outerId, index);
        if (!field(record, kId).isEmpty())
            m_bySku.insert(QStringLiteral("id:") + field(record, kId), index);
        m_items << item;
        m_extras.append(ExtraFieldsBuilder());
        // A product row's extras take place 1.
        m_fields.keepUnknown(m_extras.last(), record, 1);
        return true;
    }

    bool readVariation(const QStringList &record, QString &reason)
    {
        const QString parent = field(record, kParent);
        // -1 marks a parent that is not in the file.
        const int index = m_bySku.value(parent, -1);
        if (index < 0) {
            reason = parent.isEmpty() ? QCoreApplication::translate("Import", "变体没有父商品（Parent为空）")
                                      : QCoreApplication::translate("Import", "变体的父商品“%1”不在文件中").arg(parent);
            return false;
        }
        AbroadItem &item = m_items[index];
        AbroadVariant variant;
        variant.price = field(record, kPrice);
        variant.outerId = field(record, kSku);
        variant.picture = PictureNameOfAddress(field(record, kImages).section(QLatin1Char(','), 0, 0));
        if (!CheckAbroadPrice(variant.price, reason) || !CheckAbroadQuantity(field(record, kStock), variant.quantity, reason))
            return false;
        // Values are sized to the parent's properties, so an attribute the variation leaves out
        // stays empty.
        variant.values = QList<QString>(item.propertyNames.size());
        for (int n = 1; n <= m_attributes; ++n) {
            const QString name = field(record, attributeColumn(n, "name"));
            const int at = int(item.propertyNames.indexOf(name));
            // Attributes without a name are skipped before the lookup result is used.
            if (name.isEmpty())
                continue;
            if (at < 0) {
                reason = QCoreApplication::translate("Import", "变体的属性“%1”不是父商品“%2”的属性").arg(name, parent);
                return false;
            }
            // A variation has one value per attribute; only the first listed value is taken.
            variant.values[at] = splitValues(field(record, attributeColumn(n, "value(s)"))).value(0);
        }
        item.variants << variant;
        // The first variation's extras take place 2, following its product's row at place 1.
        m_fields.keepUnknown(m_extras[index], record, int(item.variants.size()) + 1);
        return true;
    }

    const Rfc4180Records &m_records;
    AbroadFields m_fields;
    int m_attributes = 0;
    QList<AbroadItem> m_items;
    QList<ExtraFieldsBuilder> m_extras;
    QHash<QString, int> m_bySku;
};

} // namespace

Outcome<QList<AbroadItem>> ReadWooCommerceItems(const Rfc4180Records &records)
{
    return WooCommerceReader(records).run();
}
