#pragma once

#include "base/outcome.h"

#include <QString>
#include <QVariant>

class CatalogConnection;

// One item as a listing shows it: its generic row's title, price, quantity and 商家编码, and
// the variant columns of its Taobao row (empty when it has none).
struct ItemListingRow
{
    QString title;
    QVariant price;
    QVariant quantity;
    QString code;
    bool hasTaobaoRow = false;
    QString skuProps;     // 销售属性组合
    QString cateProps;    // 宝贝属性
    QString propAlias;    // 销售属性别名
    QString extraFields;  // 附加字段 (input_custom_cpv among them)
    QString inputPids;    // 用户输入ID串
    QString inputValues;  // 用户输入名值对
    QString pictureList;  // 新图片, with 4.x kinds
};

// Failed with a message when the item does not exist or the store fails.
Outcome<ItemListingRow> ReadItemListingRow(CatalogConnection &dm, qint64 bID);
