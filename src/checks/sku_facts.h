#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What the checks need to know of an item's variants, as the variant model (src/listing) reads
// them: its SKUs with price, quantity and values, and the pairs of its 宝贝属性. An SKU string
// with an entry that does not parse leaves `parsed` false and names the entry: the rules that
// need the SKUs then report that they could not run.
struct SkuFacts
{
    struct Sku
    {
        double price = 0;
        QString priceText; // as written
        qint64 quantity = 0;
        QString outerId;   // the SKU's own 商家编码, empty when it has none
        QStringList values; // "pid:vid"
    };

    bool parsed = true;
    QString badEntry;    // the first entry that did not parse
    QVector<Sku> skus;

    bool hasSkus() const { return !skus.isEmpty(); }
    double lowestPrice() const;
    // How many properties the SKUs combine (distinct pids among their values).
    int propertyCount() const;
    qint64 totalQuantity() const;
};

SkuFacts ReadSkuFacts(const QString &skuProps);

// The pid:vid pairs of 宝贝属性, in order, empty entries left out.
QStringList CatePropPairs(const QString &cateProps);
