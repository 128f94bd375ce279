// Conversion out of the generic table: BaseData rows into BabyData (Taobao 4.x and 5.x) or
// PPData (Paipai), and BabyData rows into the 5.x staging table BabyNewData.

#include "conversions.h"

#include "catalog_connection.h"
#include "item_tables.h"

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

QString toBabySql()
{
    return QStringLiteral("insert into BabyData(宝贝名称,宝贝数量,宝贝价格,新图片,宝贝描述,新旧程度,出售方式,加价幅度,"
                          "省,城市,有效期,运费承担,平邮,EMS,快递,付款方式,发票,保修,自动重发,橱窗推荐,放入仓库,开始时间,"
                          "商家编码,邮费模版ID,bID,cID,选择,附加字段) Select 商品名称,商品数量,商品价格,")
        + pictureListSql()
        + QStringLiteral(",商品描述,CASE WHEN 新旧程度='全新' THEN 0 ELSE CASE WHEN 新旧程度='二手' THEN 1 ELSE 2 END END,CASE WHEN 出售方式='一口价' THEN 'b' ELSE 'a' END,"
                         "加价幅度,省,市,有效期,CASE WHEN 运费承担='卖家' THEN 2 ELSE 1 END,平邮,EMS,快递,付款方式,发票,保修,自动重发,橱窗,"
                         "CASE WHEN 上架选项='立即' THEN 0 ELSE CASE WHEN 上架选项='仓库' THEN -2 ELSE -1010 END END,上架时间,商家编码,"
                         "CASE WHEN 运费承担='模板' THEN 1 ELSE 0 END,bID,cID,选择,附加字段 from BaseData where cID in (");
}

QString toPPSql()
{
    return QStringLiteral("insert into PPData(id,商品名称,商品数量,价格,图片,图片2,图片3,图片4,图片5,商品详情,新旧程度,"
                          "出售方式,加价幅度,省,市,有效期,平邮,EMS,快递,付款方式,有发票,有保修,自动重发,橱窗,运费承担,"
                          "上架选项,定时上架,商家编码,bID,cID,选择) "
                          "Select -1,商品名称,商品数量,商品价格,图片1,图片2,图片3,图片4,图片5,商品描述,"
                          "CASE WHEN 新旧程度='全新' THEN '1' ELSE '2' END,CASE WHEN 出售方式='一口价' THEN 'b' ELSE 'a' END,加价幅度,省,市,"
                         "有效期,平邮,EMS,快递,付款方式,发票,保修,自动重发,橱窗,"
                         "CASE WHEN 运费承担='卖家' THEN '1' ELSE CASE WHEN 运费承担='买家' THEN '2' ELSE '3' END END,"
                         "CASE WHEN 上架选项='立即' THEN '1' ELSE CASE WHEN 上架选项='仓库' THEN '2' ELSE '3' END END,上架时间,商家编码,bID,cID,选择 "
                         "from BaseData where cID in (");
}

const QString kBabyToNew = QStringLiteral(
    "insert into BabyNewData(宝贝名称,宝贝类目,店铺类目,新旧程度,省,城市,出售方式,宝贝价格,加价幅度,宝贝数量,有效期,"
    "运费承担,平邮,EMS,快递,发票,保修,放入仓库,橱窗推荐,开始时间,宝贝描述,宝贝属性,邮费模版ID,会员打折,修改时间,"
    "上传状态,图片状态,返点比例,新图片,视频,销售属性组合,用户输入ID串,用户输入名值对,商家编码,销售属性别名,代充类型,"
    "数字ID,图片1,图片2,图片3,图片4,图片5,bID,cID,选择,附加字段) "
    "Select 宝贝名称,宝贝类目,店铺类目,CASE WHEN 新旧程度=0 THEN 1 ELSE CASE WHEN 新旧程度=2 THEN 2 ELSE 3 END END,省,城市,CASE WHEN 出售方式='b' THEN 1 ELSE 2 END,"
    "宝贝价格,加价幅度,宝贝数量,有效期,CASE WHEN 运费承担=1 THEN 2 ELSE 1 END,平邮,EMS,快递,发票,保修,"
    "CASE WHEN 放入仓库=0 THEN 1 ELSE CASE WHEN 放入仓库=-2 THEN 2 ELSE 1 END END,橱窗推荐,开始时间,宝贝描述,宝贝属性,邮费模版ID,会员打折,修改时间,"
    "上传状态,图片状态,返点比例,新图片,视频,销售属性组合,用户输入ID串,用户输入名值对,商家编码,销售属性别名,代充类型,"
    "数字ID,图片1,图片2,图片3,图片4,图片5,bID,cID,选择,附加字段 from BabyData where cID in (");

} // namespace

void LockCategoryConversions(CatalogConnection &dm, const QString &cidList)
{
    // Locks by bucket, in ascending order: a few locks however many categories, and no two
    // clients wait for each other crosswise.
    constexpr int kBuckets = 64;
    QVector<bool> taken(kBuckets, false);
    for (const QStringView id : QStringView(cidList).split(QLatin1Char(',')))
        taken[int(qAbs(id.toLongLong()) % kBuckets)] = true;
    for (int bucket = 0; bucket < kBuckets; ++bucket)
        if (taken[bucket])
            dm.lockStep(CatalogConnection::CategoryConversionStep, bucket);
}

bool ConvertBaseToNative(CatalogConnection &dm, FormatCode formatCode, const QString &cidList, QString &error)
{
    return RunConversionWork(dm, error, [&] {
        const QString list = CheckedCategoryList(cidList);
        LockCategoryConversions(dm, list);
        // A category another client converted meanwhile keeps the rows it has.
        const QString native = FormatTableName(formatCode == FormatTaobao5 ? FormatTaobao4 : formatCode);
        const QString tail = list + QStringLiteral(") and cID not in (select cID from %1 where cID in (%2)) order by bID")
                                        .arg(native, list);
        if (formatCode == FormatTaobao4 || formatCode == FormatTaobao5)
            dm.exec(TypedInsertSelect(dm.dialect(), toBabySql()) + tail);
        else if (formatCode == FormatPaipai)
            dm.exec(TypedInsertSelect(dm.dialect(), toPPSql()) + tail);
    });
}

bool ConvertBabyToBabyNew(CatalogConnection &dm, const QString &cidList, QString &error)
{
    return RunConversionWork(dm, error, [&] {
        const QString list = CheckedCategoryList(cidList);
        // Only the rows made now are rewritten: rows left from an earlier run already hold 5.x kinds.
        const qint64 before = LastRowKey(dm, QStringLiteral("BabyNewData"), QStringLiteral("ID"));
        dm.exec(TypedInsertSelect(dm.dialect(), kBabyToNew) + list + QStringLiteral(") order by ID"));
        RewritePictureKinds(dm, QStringLiteral("BabyNewData"), before, list, PictureKindsToTaobao5);
    });
}
