/*
 * Reads one item for a listing inside AttemptStore: first the BaseData row of the bID, then the
 * BabyData rows of the same bID in ID order. When no BaseData row exists, the lambda returns false
 * and the Outcome fails with a message naming the bID; a store failure ends the Outcome as
 * AttemptStore reported it.
 */
#include "item_listing_rows.h"

#include "catalog_connection.h"
#include "store_attempt.h"

#include <QCoreApplication>
#include <QSqlQuery>

Outcome<ItemListingRow> ReadItemListingRow(CatalogConnection &dm, qint64 bID)
{
    ItemListingRow row;
    const Outcome<bool> read = AttemptStore([&] {
        QSqlQuery &generic = dm.exec(QStringLiteral("select 商品名称,商品价格,商品数量,商家编码 from BaseData where bID=?"), {bID});
        if (!generic.next()) {
            generic.finish();
            return false;
        }
        row.title = generic.value(0).toString();
        row.price = generic.value(1);
        row.quantity = generic.value(2);
        row.code = generic.value(3).toString();
        generic.finish();
        QSqlQuery &taobao = dm.exec(QStringLiteral("select 销售属性组合,宝贝属性,销售属性别名,附加字段,用户输入ID串,"
                                                   "用户输入名值对,新图片 from BabyData where bID=? order by ID"),
                                    {bID});
        // Only the first BabyData row by ID is used. With none, hasTaobaoRow stays false and the
        // variant strings stay empty.
        if (taobao.next()) {
            row.hasTaobaoRow = true;
            row.skuProps = taobao.value(0).toString();
            row.cateProps = taobao.value(1).toString();
            row.propAlias = taobao.value(2).toString();
            row.extraFields = taobao.value(3).toString();
            row.inputPids = taobao.value(4).toString();
            row.inputValues = taobao.value(5).toString();
            row.pictureList = taobao.value(6).toString();
        }
        taobao.finish();
        return true;
    });
    if (!read.isDone())
        return Outcome<ItemListingRow>::endedAs(read);
    if (!read.value())
        return Outcome<ItemListingRow>::failed(QCoreApplication::translate("Store", "商品不存在：%1").arg(bID));
    return Outcome<ItemListingRow>::done(row);
}
