/*
 * Describes each export format's file layout: which format a dialog index picks, which table its
 * rows come from, which columns are selected in file order, and the header text written before the
 * first record. ExportHeaderText takes the column order from FormatSelectList and, for
 * FormatTaobao5, the English names from Taobao5EnglishNames, then appends any ExtraColumns after
 * the layout's own names. The spreadsheet format reads the generic table's rows and writes a
 * comma-separated header instead of a TAB-separated one.
 */
#include "export_layouts.h"

#include "extra_columns.h"
#include "field_text.h"

#include "csv/shop_formats.h"

namespace {

// Splits at every comma with no trimming, so the lists below must have no blanks around their
// commas.
QStringList split(const char *names)
{
    return QString::fromUtf8(names).split(QLatin1Char(','));
}

} // namespace

FormatCode FormatFromIndex(int index)
{
    // Dialog indexes start at 0 and format numbers at 1, so index 0 asks for number 1. A number
    // FormatCodeFromNumber does not know falls back to FormatGeneric.
    return FormatCodeFromNumber(index + 1).value_or(FormatGeneric);
}

bool IsProductFileFormat(FormatCode formatCode)
{
    return formatCode == FormatShopify || formatCode == FormatWooCommerce;
}

bool IsSpreadsheetFormat(FormatCode formatCode)
{
    return formatCode == FormatSpreadsheet;
}

const TableDef &ExportSourceTable(FormatCode formatCode)
{
    // The spreadsheet has no item table of its own, so its rows come from FormatGeneric's table.
    return ItemTableOfFormat(IsSpreadsheetFormat(formatCode) ? FormatGeneric : formatCode);
}

QStringList FormatSelectList(FormatCode formatCode)
{
    static const QStringList taobao4 = split(
        "宝贝名称,宝贝类目,店铺类目,新旧程度,省,城市,出售方式,宝贝价格,加价幅度,宝贝数量,有效期,运费承担,平邮,EMS,"
        "快递,付款方式,支付宝,发票,保修,闪电发货,自动重发,放入仓库,橱窗推荐,开始时间,心情故事,宝贝描述,宝贝图片,"
        "宝贝属性,团购价,最小团购件数,邮费模版ID,会员打折,修改时间,上传状态,图片状态,返点比例,新图片,视频,"
        "销售属性组合,用户输入ID串,用户输入名值对,商家编码,销售属性别名,代充类型,宝贝编号,宝贝链接");
    static const QStringList taobao5 = split(
        "宝贝名称,宝贝类目,店铺类目,新旧程度,省,城市,出售方式,宝贝价格,加价幅度,宝贝数量,有效期,运费承担,平邮,EMS,"
        "快递,发票,保修,放入仓库,橱窗推荐,开始时间,宝贝描述,宝贝属性,邮费模版ID,会员打折,修改时间,上传状态,"
        "图片状态,返点比例,新图片,视频,销售属性组合,用户输入ID串,用户输入名值对,商家编码,销售属性别名,代充类型,"
        "数字ID,本地ID,宝贝分类,账户名称,宝贝状态");
    static const QStringList paipai = split(
        "id,商品名称,出售方式,商品类目,店铺类目,商品数量,商品重量,有效期,定时上架,新旧程度,价格,加价幅度,省,市,"
        "运费承担,平邮,快递,EMS,购买限制,付款方式,有发票,有保修,支持财付通,自动重发,错误原因,图片,图片2,图片3,"
        "图片4,图片5,商品详情,上架选项,皮肤风格,属性,诚保,假一陪三,橱窗,库存属性,产品ID,商家编码,尺码对照表,版本");
    static const QStringList generic = split(
        "商品名称,商品数量,商品价格,图片1,图片2,图片3,图片4,图片5,商品描述,新旧程度,出售方式,加价幅度,省,市,有效期,"
        "运费承担,平邮,EMS,快递,付款方式,发票,保修,自动重发,橱窗,上架选项,上架时间,商家编码");
    // FormatGeneric selects no list and the spreadsheet takes the generic names. Every code
    // without a case of its own, FormatPaipai among them, takes the paipai list.
    switch (formatCode) {
    case FormatGeneric: return {};
    case FormatTaobao4: return taobao4;
    case FormatTaobao5: return taobao5;
    case FormatSpreadsheet: return generic;
    default: return paipai;
    }
}

QStringList Taobao5EnglishNames()
{
    static const QStringList names = split(
        "title,cid,seller_cids,stuff_status,location_state,location_city,item_type,price,auction_increment,num,"
        "valid_thru,freight_payer,post_fee,ems_fee,express_fee,has_invoice,has_warranty,approve_status,"
        "has_showcase,list_time,description,cateProps,postage_id,has_discount,modified,upload_fail_msg,"
        "picture_status,auction_point,picture,video,skuProps,inputPids,inputValues,outer_id,propAlias,auto_fill,"
        "num_id,local_cid,navigation_type,user_name,syncStatus");
    return names;
}

QString ExportHeaderText(FormatCode formatCode, const QStringList &columns, const ExtraColumns *extras)
{
    // The spreadsheet header is one comma-separated line, each name quoted only as
    // SpreadsheetField needs. Extra columns are not written into it.
    if (IsSpreadsheetFormat(formatCode)) {
        QStringList fields;
        for (const QString &column : columns)
            fields << SpreadsheetField(column);
        return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    QString text;
    QStringList names;
    names.reserve(columns.size());
    for (const QString &column : columns)
        names << HeaderFieldName(column);
    // Only FormatTaobao5 files get two lines before the column names: a version line and the
    // English names, each ended by LF alone. The extra columns' names are appended so the English
    // line is as wide as the records.
    if (formatCode == FormatTaobao5) {
        QStringList english = Taobao5EnglishNames();
        if (extras)
            for (const ExtraColumns::Column &extra : extras->columns())
                english << extra.name;
        text += QStringLiteral("version 1.00\n");
        text += english.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    // On the column-name line a 5.x extra column shows its label; every other format shows its
    // name.
    if (extras)
        for (const ExtraColumns::Column &extra : extras->columns())
            names << (formatCode == FormatTaobao5 ? extra.label : extra.name);
    return text + names.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
}
