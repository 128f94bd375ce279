#pragma once

#include "base/outcome.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CatalogConnection;

// What a product file for a marketplace abroad (Shopify, WooCommerce) is made of: the generic
// row of each item, the SKU columns of its Taobao row where it has one, and the category path.

struct ProductStoreRow
{
    qint64 bID = 0;
    qint64 cID = 0;
    QString title;
    QString price;        // decimal text as stored ("12.5"), empty for null
    qint64 quantity = 0;
    QStringList pictures; // 图片1..图片5 as stored, empty ones left out
    QString description;  // the description store's reference
    QString outerId;      // 商家编码
    // From the item's Taobao row (empty when it has none).
    QString skuProps;     // 销售属性组合
    QString cateProps;    // 宝贝属性
    QString propAlias;    // 销售属性别名
    QString inputPids;    // 用户输入ID串
    QString inputValues;  // 用户输入名值对
    QString pictureList;  // 新图片
    QString extraFields;  // 附加字段
};

// The items of a category (0: every category), in the order of their generic key; only the
// ticked ones when tickedOnly. Failed with the database's message.
Outcome<QList<ProductStoreRow>> SelectProductRows(CatalogConnection &dm, qint64 cID, bool tickedOnly);

// Every category's path of names from the root down ("女装", "连衣裙"), by cID.
Outcome<QHash<qint64, QStringList>> SelectCategoryPaths(CatalogConnection &dm);
