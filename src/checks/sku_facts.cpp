/*
 * Turns an item's SKU string, as the variant model parses it, into SkuFacts. Its helpers give the
 * lowest price, the number of properties combined and the total stock. A separate function splits
 * 宝贝属性 into its pairs.
 */
#include "sku_facts.h"

#include "listing/variant_model.h"

#include <limits>

double SkuFacts::lowestPrice() const
{
    double lowest = std::numeric_limits<double>::max();
    for (const Sku &sku : skus)
        lowest = qMin(lowest, sku.price);
    // Without SKUs the double maximum would come out as a price, so 0 is returned instead.
    return skus.isEmpty() ? 0 : lowest;
}

int SkuFacts::propertyCount() const
{
    QStringList pids;
    for (const Sku &sku : skus)
        for (const QString &value : sku.values) {
            // Only the part before the first colon counts. Values "1:2", "1:3" and "5:7" make 2
            // properties, and a value without a colon is its own pid.
            const QString pid = value.section(QLatin1Char(':'), 0, 0);
            if (!pids.contains(pid))
                pids << pid;
        }
    return int(pids.size());
}

qint64 SkuFacts::totalQuantity() const
{
    qint64 total = 0;
    for (const Sku &sku : skus)
        total += sku.quantity;
    return total;
}

SkuFacts ReadSkuFacts(const QString &skuProps)
{
    SkuFacts facts;
    // A blank or whitespace-only string gives parsed true with no SKUs.
    if (skuProps.trimmed().isEmpty())
        return facts;
    for (const SkuEntry &entry : ReadSkuEntries(skuProps)) {
        if (!entry.parsed) {
            // Blank entries are skipped. Any other entry that fails to parse drops the SKUs read
            // so far, so the rules get either every SKU or none.
            if (entry.isBlank())
                continue;
            facts.parsed = false;
            facts.badEntry = entry.raw;
            facts.skus.clear();
            return facts;
        }
        SkuFacts::Sku one;
        one.price = entry.sku.priceValue();
        one.priceText = entry.sku.price;
        one.quantity = entry.sku.quantityValue();
        one.outerId = entry.sku.outerId;
        for (const ValueRef &ref : entry.sku.values)
            one.values << ref.text();
        facts.skus << one;
    }
    return facts;
}

QStringList CatePropPairs(const QString &cateProps)
{
    QStringList pairs;
    for (const QStringView raw : QStringView(cateProps).split(QLatin1Char(';'))) {
        const QStringView entry = raw.trimmed();
        if (!entry.isEmpty())
            pairs << entry.toString();
    }
    return pairs;
}
