/*
 * Builds each shop file's fixed column layout once, as a function-local static, and holds the text
 * rules that reading and writing share. These are the mapping between header names and store
 * columns, the parsing and renaming of picture-list entries, and the sorting of Paipai description
 * values into three forms. The layouts' column lists are what header recognition matches names
 * against and what a read by position indexes. One regular expression defines a picture entry, so
 * listing, renaming and filtering by kind agree on what an entry is.
 */
#include "shop_formats.h"

#include "store/item_tables.h"

#include <QRegularExpression>

namespace {

QStringList utf8List(std::initializer_list<const char *> names)
{
    QStringList list;
    list.reserve(int(names.size()));
    for (const char *name : names)
        list << QString::fromUtf8(name);
    return list;
}

ShopLayout makeTaobao4()
{
    ShopLayout l;
    l.formatCode = FormatTaobao4;
    l.tableName = FormatTableName(FormatTaobao4);
    // Order matters: a header read by position maps field p to column p, and the missing-闪电发货
    // shift in header recognition relies on 闪电发货 directly following 保修.
    l.columns = utf8List({"宝贝名称", "宝贝类目", "店铺类目", "新旧程度", "省", "城市", "出售方式", "宝贝价格",
                          "加价幅度", "宝贝数量", "有效期", "运费承担", "平邮", "EMS", "快递", "付款方式", "支付宝",
                          "发票", "保修", "闪电发货", "自动重发", "放入仓库", "橱窗推荐", "开始时间", "心情故事",
                          "宝贝描述", "宝贝图片", "宝贝属性", "团购价", "最小团购件数", "邮费模版ID", "会员打折",
                          "修改时间", "上传状态", "图片状态", "返点比例", "新图片", "视频", "销售属性组合",
                          "用户输入ID串", "用户输入名值对", "商家编码", "销售属性别名", "代充类型", "宝贝编号",
                          "宝贝链接"});
    l.nameColumn = QString::fromUtf8("宝贝名称");
    l.hasPictureColumns = true;
    return l;
}

ShopLayout makeTaobao5()
{
    ShopLayout l;
    l.formatCode = FormatTaobao5;
    l.tableName = FormatTableName(FormatTaobao5);
    // Parallel to englishNames below: a matched line-2 name is looked up by its index there and
    // used as an index here, so both lists must keep the same order and length.
    l.columns = utf8List({"宝贝名称", "宝贝类目", "店铺类目", "新旧程度", "省", "城市", "出售方式", "宝贝价格",
                          "加价幅度", "宝贝数量", "有效期", "运费承担", "平邮", "EMS", "快递", "发票", "保修",
                          "放入仓库", "橱窗推荐", "开始时间", "宝贝描述", "宝贝属性", "邮费模版ID", "会员打折",
                          "修改时间", "上传状态", "图片状态", "返点比例", "新图片", "视频", "销售属性组合",
                          "用户输入ID串", "用户输入名值对", "商家编码", "销售属性别名", "代充类型", "数字ID",
                          "本地ID", "宝贝分类", "账户名称", "宝贝状态"});
    l.englishNames = utf8List({"title", "cid", "seller_cids", "stuff_status", "location_state", "location_city",
                               "item_type", "price", "auction_increment", "num", "valid_thru", "freight_payer",
                               "post_fee", "ems_fee", "express_fee", "has_invoice", "has_warranty",
                               "approve_status", "has_showcase", "list_time", "description", "cateProps",
                               "postage_id", "has_discount", "modified", "upload_fail_msg", "picture_status",
                               "auction_point", "picture", "video", "skuProps", "inputPids", "inputValues",
                               "outer_id", "propAlias", "auto_fill", "num_id", "local_cid", "navigation_type",
                               "user_name", "syncStatus"});
    l.nameColumn = QString::fromUtf8("宝贝名称");
    l.hasPictureColumns = true;
    return l;
}

QStringList paipaiColumns()
{
    return utf8List({"id", "商品名称", "出售方式", "商品类目", "店铺类目", "商品数量", "商品重量", "有效期",
                     "定时上架", "新旧程度", "价格", "加价幅度", "省", "市", "运费承担", "平邮", "快递", "EMS",
                     "购买限制", "付款方式", "有发票", "有保修", "支持财付通", "自动重发", "错误原因", "图片",
                     "图片2", "图片3", "图片4", "图片5", "商品详情", "上架选项", "皮肤风格", "属性", "诚保",
                     "假一陪三", "橱窗", "库存属性", "产品ID", "商家编码", "尺码对照表", "版本"});
}

ShopLayout makePaipai()
{
    ShopLayout l;
    l.formatCode = FormatPaipai;
    l.tableName = FormatTableName(FormatPaipai);
    l.columns = paipaiColumns();
    l.nameColumn = QString::fromUtf8("商品名称");
    return l;
}

// Youa files share the Paipai container; YAData has every Paipai column but 尺码对照表,
// so a Youa file's 尺码对照表 field is skipped instead of failing the row.
ShopLayout makeYoua()
{
    // Only 尺码对照表, the second-to-last column, is dropped, so only 版本 moves: from index 41 in
    // Paipai's layout to 40 here.
    ShopLayout l = makePaipai();
    l.formatCode = FormatYoua;
    l.tableName = FormatTableName(FormatYoua);
    l.columns.removeAll(QString::fromUtf8("尺码对照表"));
    return l;
}

// Strips at most one quote at each end, leaving inner quotes alone. A lone quote gives an empty
// string, since the first removal leaves nothing for the second.
QString unquoted(QString text)
{
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    return text;
}

const QString &inputValuesColumn()
{
    static const QString name = QString::fromUtf8("用户输入名值对");
    return name;
}

const QString &inputValuesHeader()
{
    static const QString name = QString::fromUtf8("用户输入名-值对");
    return name;
}

const QRegularExpression &pictureEntryPattern()
{
    // An entry is a name, then a single-digit kind and a single-digit position, each followed by a
    // colon. The name is the text before them that holds no ; or colon. In "a:1:0:;b:0:2:;" the
    // names are a (kind 1) and b (kind 0).
    static const QRegularExpression re(QStringLiteral("([^;:]*?):(\\d):\\d:"));
    return re;
}

// The characters a Windows file name cannot hold (the bracket expressions below).
bool isForbiddenNameChar(QChar c)
{
    // The backslash is forbidden here too; mayBeFullPath lets it through as the path separator.
    return QStringView(u"\\/?:*\"<>|").contains(c);
}

// The value without the final newline that "$" lets the patterns skip, and without .htm or .html;
// a null view when it ends in neither.
QStringView stemBeforeHtmSuffix(QStringView value)
{
    // Without multiline mode, $ also matches before one final newline, so the newline is dropped
    // here to agree with the patterns.
    if (value.endsWith(u'\n'))
        value.chop(1);
    // The stem returned on a match is never null, even when empty: ".htm" gives an empty stem,
    // which the bare-name pattern also matches with zero repetitions.
    for (QStringView suffix : {QStringView(u".html"), QStringView(u".htm")})
        if (value.endsWith(suffix))
            return value.chopped(suffix.size());
    return QStringView();
}

// Cheap tests that every value the description patterns match passes. The bare-name pattern
// backtracks exponentially on long values it cannot match; these tests keep it from ever seeing one.
bool mayBeFullPath(QStringView value)
{
    const QStringView stem = stemBeforeHtmSuffix(value);
    // The drive letter must be ASCII, because the pattern's [A-Za-z] is narrower than isLetter. A
    // stem shorter than 2, the null view included, fails.
    if (stem.size() < 2 || !stem[0].isLetter() || stem[0].unicode() > 0x7F || stem[1] != u':')
        return false;
    for (QChar c : stem.mid(2))
        if (c != u'\\' && isForbiddenNameChar(c))
            return false;
    return true;
}

bool mayBeBareFileName(QStringView value)
{
    const QStringView stem = stemBeforeHtmSuffix(value);
    // A null stem means the value lacks the .htm or .html ending that the pattern demands.
    if (stem.isNull())
        return false;
    for (QChar c : stem)
        if (isForbiddenNameChar(c))
            return false;
    return true;
}

} // namespace

// Each layout is built on first use and lives for the rest of the program, so callers may keep the
// returned references.
const ShopLayout &Taobao4Layout() { static const ShopLayout l = makeTaobao4(); return l; }
const ShopLayout &Taobao5Layout() { static const ShopLayout l = makeTaobao5(); return l; }
const ShopLayout &PaipaiLayout() { static const ShopLayout l = makePaipai(); return l; }

const ShopLayout &LayoutOfFormat(FormatCode formatCode)
{
    static const ShopLayout youa = makeYoua();
    switch (formatCode) {
    case FormatTaobao5: return Taobao5Layout();
    case FormatPaipai: return PaipaiLayout();
    case FormatYoua: return youa;
    // Any other code, FormatGeneric included, gets the 4.x layout.
    default: return Taobao4Layout();
    }
}

QString HeaderFieldName(const QString &column)
{
    return column == inputValuesColumn() ? inputValuesHeader() : column;
}

QString StoreColumnOfHeaderName(const QString &headerName)
{
    // The name is trimmed, one pair of quotes is stripped, and it is trimmed again, so a header
    // field ' "商家编码" ' becomes 商家编码. Only the 名-值 spelling is renamed.
    const QString name = unquoted(headerName.trimmed()).trimmed();
    return name == inputValuesHeader() ? inputValuesColumn() : name;
}

QStringList PictureListNames(const QString &pictureList)
{
    QStringList names;
    auto it = pictureEntryPattern().globalMatch(pictureList);
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

// Text between renamed names is copied unchanged, and each new name replaces capture 1, so kind,
// position and separators survive. done marks the end of the text already copied; names absent
// from the map stay as they are.
QString RenamePictureListEntries(const QString &pictureList, const QHash<QString, QString> &renames)
{
    if (renames.isEmpty())
        return pictureList;
    QString result;
    qsizetype done = 0;
    auto it = pictureEntryPattern().globalMatch(pictureList);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto renamed = renames.constFind(m.captured(1));
        if (renamed == renames.cend())
            continue;
        result += QStringView(pictureList).mid(done, m.capturedStart(1) - done);
        result += *renamed;
        done = m.capturedEnd(1);
    }
    result += QStringView(pictureList).mid(done);
    return result;
}

QStringList PictureListNamesOfKind(const QString &pictureList, int kind)
{
    QStringList names;
    auto it = pictureEntryPattern().globalMatch(pictureList);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The pattern allows a single digit only, so the kind ranges from 0 to 9.
        if (m.capturedView(2).toInt() == kind)
            names << m.captured(1);
    }
    return names;
}

PaipaiDescriptionForm ClassifyPaipaiDescription(const QString &value)
{
    // The two forms never overlap, because the bare-name pattern excludes both colon and
    // backslash. Anything else is HTML text. For example, C:\shop\a.htm is FullPath, a.html is
    // BareFileName, and <b>a.htm is HtmlText because it holds '<'.
    static const QRegularExpression fullPath(QStringLiteral(R"(^[A-Za-z]\:(\\[^\\/\?:*"<>|]+?)*\.htm(l)?$)"));
    static const QRegularExpression bareName(QStringLiteral(R"(^([^\\/\?:*"<>|]+?)*\.htm(l)?$)"));
    if (mayBeFullPath(value) && fullPath.match(value).hasMatch())
        return PaipaiDescriptionForm::FullPath;
    if (mayBeBareFileName(value) && bareName.match(value).hasMatch())
        return PaipaiDescriptionForm::BareFileName;
    return PaipaiDescriptionForm::HtmlText;
}

QString PaipaiVersionText()
{
    return QString::fromUtf8("拍拍助理2012 [100]");
}
