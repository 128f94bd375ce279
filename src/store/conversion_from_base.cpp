// Conversion out of the generic table: BaseData rows into BabyData (Taobao 4.x and 5.x) or
// PPData (Paipai), and BabyData rows into the 5.x staging table BabyNewData.

#include "conversions.h"

#include "catalog_connection.h"
#include "item_tables.h"
#include "sql_id_list.h"

#include <QStringList>
#include <QStringView>
#include <QVector>

namespace {

// The picture list of the main pictures 图片1 to 图片5: an entry name:0:n-1:|; for every
// non-empty column. A null column compares as not true and so adds '' like an empty one.
QString pictureListSql()
{
    QStringList entries;
    for (int n = 1; n <= 5; ++n)
        entries << QStringLiteral("CASE WHEN 图片%1<>'' THEN 图片%1||':0:%2:|;' ELSE '' END").arg(n).arg(n - 1);
    return entries.join(QStringLiteral("||"));
}

InsertSelect toBaby()
{
    return {QStringLiteral("BabyData"), QStringLiteral("BaseData"),
            {
                {"宝贝名称", "商品名称"}, {"宝贝数量", "商品数量"}, {"宝贝价格", "商品价格"}, {"新图片", pictureListSql()}, {"宝贝描述", "商品描述"},
                {"新旧程度", "CASE WHEN 新旧程度='全新' THEN 0 ELSE CASE WHEN 新旧程度='二手' THEN 1 ELSE 2 END END"},
                {"出售方式", "CASE WHEN 出售方式='一口价' THEN 'b' ELSE 'a' END"}, {"加价幅度"}, {"省"}, {"城市", "市"}, {"有效期"},
                {"运费承担", "CASE WHEN 运费承担='卖家' THEN 2 ELSE 1 END"}, {"平邮"}, {"EMS"}, {"快递"}, {"付款方式"}, {"发票"}, {"保修"}, {"自动重发"},
                {"橱窗推荐", "橱窗"}, {"放入仓库", "CASE WHEN 上架选项='立即' THEN 0 ELSE CASE WHEN 上架选项='仓库' THEN -2 ELSE -1010 END END"},
                {"开始时间", "上架时间"}, {"商家编码"}, {"邮费模版ID", "CASE WHEN 运费承担='模板' THEN 1 ELSE 0 END"}, {"bID"}, {"cID"}, {"选择"},
                {"附加字段"}
            }};
}

const InsertSelect kToPP{
    QStringLiteral("PPData"), QStringLiteral("BaseData"),
    {
        {"id", "-1"}, {"商品名称"}, {"商品数量"}, {"价格", "商品价格"}, {"图片", "图片1"}, {"图片2"}, {"图片3"}, {"图片4"}, {"图片5"},
        {"商品详情", "商品描述"}, {"新旧程度", "CASE WHEN 新旧程度='全新' THEN '1' ELSE '2' END"},
        {"出售方式", "CASE WHEN 出售方式='一口价' THEN 'b' ELSE 'a' END"}, {"加价幅度"}, {"省"}, {"市"}, {"有效期"}, {"平邮"}, {"EMS"}, {"快递"},
        {"付款方式"}, {"有发票", "发票"}, {"有保修", "保修"}, {"自动重发"}, {"橱窗"},
        {"运费承担", "CASE WHEN 运费承担='卖家' THEN '1' ELSE CASE WHEN 运费承担='买家' THEN '2' ELSE '3' END END"},
        {"上架选项", "CASE WHEN 上架选项='立即' THEN '1' ELSE CASE WHEN 上架选项='仓库' THEN '2' ELSE '3' END END"}, {"定时上架", "上架时间"},
        {"商家编码"}, {"bID"}, {"cID"}, {"选择"}
    }};

const InsertSelect kBabyToNew{
    QStringLiteral("BabyNewData"), QStringLiteral("BabyData"),
    {
        {"宝贝名称"}, {"宝贝类目"}, {"店铺类目"}, {"新旧程度", "CASE WHEN 新旧程度=0 THEN 1 ELSE CASE WHEN 新旧程度=2 THEN 2 ELSE 3 END END"},
        {"省"}, {"城市"}, {"出售方式", "CASE WHEN 出售方式='b' THEN 1 ELSE 2 END"}, {"宝贝价格"}, {"加价幅度"}, {"宝贝数量"}, {"有效期"},
        {"运费承担", "CASE WHEN 运费承担=1 THEN 2 ELSE 1 END"}, {"平邮"}, {"EMS"}, {"快递"}, {"发票"}, {"保修"},
        {"放入仓库", "CASE WHEN 放入仓库=0 THEN 1 ELSE CASE WHEN 放入仓库=-2 THEN 2 ELSE 1 END END"}, {"橱窗推荐"}, {"开始时间"}, {"宝贝描述"},
        {"宝贝属性"}, {"邮费模版ID"}, {"会员打折"}, {"修改时间"}, {"上传状态"}, {"图片状态"}, {"返点比例"}, {"新图片"}, {"视频"}, {"销售属性组合"}, {"用户输入ID串"},
        {"用户输入名值对"}, {"商家编码"}, {"销售属性别名"}, {"代充类型"}, {"数字ID"}, {"图片1"}, {"图片2"}, {"图片3"}, {"图片4"}, {"图片5"}, {"bID"},
        {"cID"}, {"选择"}, {"附加字段"}
    }};

} // namespace

void LockCategoryConversions(CatalogConnection &dm, const IdList &cIDs)
{
    // Locks by bucket, in ascending order: a few locks however many categories, and no two
    // clients wait for each other crosswise.
    constexpr int kBuckets = 64;
    QVector<bool> taken(kBuckets, false);
    for (const qint64 cID : cIDs)
        taken[int(qAbs(cID) % kBuckets)] = true;
    for (int bucket = 0; bucket < kBuckets; ++bucket)
        if (taken[bucket])
            dm.lockStep(CatalogConnection::CategoryConversionStep, bucket);
}

Outcome<> ConvertBaseToNative(CatalogConnection &dm, FormatCode formatCode, const IdList &cIDs)
{
    return RunConversionWork(dm, [&] {
        const QString list = SqlIdList(cIDs);
        LockCategoryConversions(dm, cIDs);
        // A category another client converted meanwhile keeps the rows it has.
        const QString native = FormatTableName(formatCode == FormatTaobao5 ? FormatTaobao4 : formatCode);
        const QString tail = QStringLiteral(" where cID in (%2) and cID not in (select cID from %1 where cID in (%2)) order by bID")
                                 .arg(native, list);
        if (formatCode == FormatTaobao4 || formatCode == FormatTaobao5)
            dm.exec(TypedInsertSelect(dm.dialect(), toBaby(), tail));
        else if (formatCode == FormatPaipai)
            dm.exec(TypedInsertSelect(dm.dialect(), kToPP, tail));
    });
}

Outcome<> ConvertBabyToBabyNew(CatalogConnection &dm, const IdList &cIDs)
{
    return RunConversionWork(dm, [&] {
        const QString list = SqlIdList(cIDs);
        // Only the rows made now are rewritten: rows left from an earlier run already hold 5.x kinds.
        const qint64 before = LastRowKey(dm, QStringLiteral("BabyNewData"), QStringLiteral("ID"));
        dm.exec(TypedInsertSelect(dm.dialect(), kBabyToNew,
                                  QStringLiteral(" where cID in (") + list + QStringLiteral(") order by ID")));
        RewritePictureKinds(dm, QStringLiteral("BabyNewData"), before, cIDs, PictureKindsToTaobao5);
    });
}
