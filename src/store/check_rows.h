#pragma once

#include "base/outcome.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class CatalogConnection;

// The values of one item that the checks before an export look at, as the table the export
// writes from holds them: the native table of the target when the category has rows there,
// else the generic rows that the export would convert into it.
struct CheckRow
{
    qint64 bID = 0;
    qint64 cID = 0;
    QString title;
    QVariant price;       // null when the column is empty
    QVariant quantity;
    QString code;         // 商家编码
    QString description;  // the description column: a name in the description store
    QStringList pictures; // the picture columns in order (图片1..图片5, Paipai 图片..图片5), empty ones included
    QString pictureList;  // Taobao 新图片 (4.x kinds), empty elsewhere
    QString skuProps;     // 销售属性组合 of the item's Taobao row, also for a Paipai target
    QString cateProps;    // 宝贝属性
    QString propAlias;    // 销售属性别名
};

// Which native table the rows come from.
enum class CheckRowTable { Taobao, Paipai };

// The rows of the categories (0: every category) in the order of the table's key, only ticked
// ones when tickedOnly. A category is read once however often it is listed.
Outcome<QVector<CheckRow>> ReadCheckRows(CatalogConnection &dm, CheckRowTable table, const QVector<qint64> &cIDs, bool tickedOnly);
