#include "sku_facts.h"

#include "listing/property_names.h"
#include "listing/variant_model.h"

#include <limits>

namespace {

const QString kSkuColumn = QStringLiteral("销售属性组合");

// Whether an entry the model flagged is one that does not parse, rather than one that parsed
// but breaks a rule of the item (a duplicated combination, a value outside 宝贝属性).
bool failsToParse(const QString &entry)
{
    ListingTexts alone;
    alone.skuProps = entry;
    return !ParseProduct(alone, PropertyNames::builtIn()).hasSkus();
}

} // namespace

double SkuFacts::lowestPrice() const
{
    double lowest = std::numeric_limits<double>::max();
    for (const Sku &sku : skus)
        lowest = qMin(lowest, sku.price);
    return skus.isEmpty() ? 0 : lowest;
}

int SkuFacts::propertyCount() const
{
    QStringList pids;
    for (const Sku &sku : skus)
        for (const QString &value : sku.values) {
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
    if (skuProps.trimmed().isEmpty())
        return facts;
    ListingTexts texts;
    texts.skuProps = skuProps;
    const Product product = ParseProduct(texts, PropertyNames::builtIn());
    for (const ListingProblem &problem : product.problems)
        if (problem.column == kSkuColumn && failsToParse(problem.entry)) {
            facts.parsed = false;
            facts.badEntry = problem.entry;
            return facts;
        }
    for (int i = 0; i < product.skuCount(); ++i) {
        const Sku &sku = product.sku(i);
        SkuFacts::Sku one;
        one.price = sku.priceValue();
        one.priceText = sku.price;
        one.quantity = sku.quantityValue();
        one.outerId = sku.outerId;
        for (const ValueRef &ref : sku.values)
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
