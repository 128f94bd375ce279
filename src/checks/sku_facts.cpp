#include "sku_facts.h"

#include <limits>

namespace {

bool isId(QStringView text, bool signedId)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && (signedId || value >= 0);
}

// "price:quantity:outer_id:pid:vid" opens an SKU.
bool openSku(QStringView entry, SkuFacts::Sku &sku)
{
    const QList<QStringView> parts = entry.split(QLatin1Char(':'));
    if (parts.size() != 5 || !isId(parts[3], false) || !isId(parts[4], true))
        return false;
    bool priceOk = false;
    bool quantityOk = false;
    sku.price = parts[0].toDouble(&priceOk);
    sku.quantity = parts[1].toLongLong(&quantityOk);
    if (!priceOk || !quantityOk || sku.price < 0 || sku.quantity < 0)
        return false;
    sku.values = {parts[3].toString() + QLatin1Char(':') + parts[4].toString()};
    return true;
}

// "pid:vid" adds a value to the open SKU.
bool isPair(QStringView entry)
{
    const QList<QStringView> parts = entry.split(QLatin1Char(':'));
    return parts.size() == 2 && isId(parts[0], false) && isId(parts[1], true);
}

} // namespace

double SkuFacts::lowestPrice() const
{
    double lowest = std::numeric_limits<double>::max();
    for (const Sku &sku : skus)
        lowest = qMin(lowest, sku.price);
    return skus.isEmpty() ? 0 : lowest;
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
    for (const QStringView raw : QStringView(skuProps).split(QLatin1Char(';'))) {
        const QStringView entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        SkuFacts::Sku sku;
        if (openSku(entry, sku)) {
            facts.skus << sku;
        } else if (!facts.skus.isEmpty() && isPair(entry)) {
            facts.skus.last().values << entry.toString();
        } else {
            facts.parsed = false;
            facts.badEntry = entry.toString();
            facts.skus.clear();
            return facts;
        }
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
