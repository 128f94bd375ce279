// Conversion into the generic table: Taobao 5.x staging rows into BabyData, then
// BabyData or PPData rows into BaseData, each native row linked to its generic row by bID.

#include "conversions.h"

#include "category_store.h"
#include "catalog_connection.h"
#include "item_queries.h"
#include "item_tables.h"
#include "store_attempt.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

#include <utility>

namespace {

const QString kNewToOld = QStringLiteral(
    "insert into BabyData(宝贝名称,宝贝类目,店铺类目,新旧程度,省,城市,出售方式,宝贝价格,加价幅度,宝贝数量,有效期,"
    "运费承担,平邮,EMS,快递,发票,保修,放入仓库,橱窗推荐,开始时间,宝贝描述,宝贝属性,邮费模版ID,会员打折,修改时间,"
    "上传状态,图片状态,返点比例,新图片,视频,销售属性组合,用户输入ID串,用户输入名值对,商家编码,销售属性别名,代充类型,"
    "数字ID,图片1,图片2,图片3,图片4,图片5,bID,cID,选择,附加字段) "
    "Select 宝贝名称,宝贝类目,店铺类目,CASE WHEN 新旧程度=1 THEN 0 ELSE CASE WHEN 新旧程度=2 THEN 2 ELSE 1 END END,省,城市,CASE WHEN 出售方式=1 THEN 'b' ELSE 'a' END,"
    "宝贝价格,加价幅度,宝贝数量,有效期,CASE WHEN 运费承担=1 THEN 2 ELSE 1 END,平邮,EMS,快递,发票,保修,CASE WHEN 放入仓库=2 THEN -2 ELSE 0 END,橱窗推荐,"
    "开始时间,宝贝描述,宝贝属性,邮费模版ID,会员打折,修改时间,上传状态,图片状态,返点比例,新图片,视频,销售属性组合,"
    "用户输入ID串,用户输入名值对,商家编码,销售属性别名,代充类型,数字ID,图片1,图片2,图片3,图片4,图片5,bID,cID,选择,"
    "附加字段 from BabyNewData where cID in (");

const QString kBaseColumns = QStringLiteral(
    "insert into BaseData(商品名称,商品数量,商品价格,图片1,图片2,图片3,图片4,图片5,商品描述,新旧程度,出售方式,加价幅度,"
    "省,市,有效期,运费承担,平邮,EMS,快递,付款方式,发票,保修,自动重发,橱窗,上架选项,上架时间,商家编码,cID,选择,TmpID,"
    "附加字段) ");

const QString kFromBaby = QStringLiteral(
    "Select 宝贝名称,宝贝数量,宝贝价格,图片1,图片2,图片3,图片4,图片5,宝贝描述,"
    "CASE WHEN 新旧程度=0 THEN '全新' ELSE CASE WHEN 新旧程度=1 THEN '二手' ELSE '闲置' END END,CASE WHEN 出售方式='b' THEN '一口价' ELSE '拍卖' END,加价幅度,省,城市,有效期,"
    "CASE WHEN 运费承担=2 THEN '卖家' ELSE CASE WHEN 邮费模版ID=0 THEN '买家' ELSE '模板' END END,平邮,EMS,快递,付款方式,发票,保修,自动重发,橱窗推荐,"
    "CASE WHEN 放入仓库=0 THEN '立即' ELSE CASE WHEN 放入仓库=-2 THEN '仓库' ELSE '定时' END END,开始时间,商家编码,cID,选择,ID,附加字段 "
    "from BabyData where bID is null and cID in (");

const QString kFromPP = QStringLiteral(
    "Select 商品名称,商品数量,价格,图片,图片2,图片3,图片4,图片5,商品详情,"
    "CASE WHEN 新旧程度='1' THEN '全新' ELSE '二手' END,CASE WHEN 出售方式='b' THEN '一口价' ELSE '拍卖' END,加价幅度,省,市,有效期,"
    "CASE WHEN 运费承担='1' THEN '卖家' ELSE CASE WHEN 运费承担='2' THEN '买家' ELSE '模板' END END,平邮,EMS,快递,付款方式,有发票,有保修,自动重发,橱窗,"
    "CASE WHEN 上架选项='1' THEN '立即' ELSE CASE WHEN 上架选项='2' THEN '仓库' ELSE '定时' END END,定时上架,商家编码,cID,选择,pID,NULL "
    "from PPData where bID is null and cID in (");

QString queryError(const QSqlQuery &query)
{
    const QSqlError e = query.lastError();
    return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
}

// Gives every entry that the pattern matches the kind digit `kind`; the pattern's two
// groups are the text before and after the digit. Matches follow one another without overlap.
QString replaceKind(const QString &list, const QRegularExpression &pattern, QChar kind)
{
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(list);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += QStringView(list).mid(done, m.capturedStart() - done);
        result += m.capturedView(1);
        result += kind;
        result += m.capturedView(2);
        done = m.capturedEnd();
    }
    if (done == 0)
        return list;
    result += QStringView(list).mid(done);
    return result;
}

const QRegularExpression &kindPattern(int kind)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("([^;:]*?:)0(:\\d:)")),
        QRegularExpression(QStringLiteral("([^;:]*?:)1(:\\d:)")),
        QRegularExpression(QStringLiteral("([^;:]*?:)2(:\\d:)")),
    };
    return patterns[kind];
}

// Splits a select list at its top-level commas.
QStringList selectItems(const QString &list)
{
    QStringList items;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : list) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('('))
            ++depth;
        else if (!quoted && c == QLatin1Char(')'))
            --depth;
        else if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    items << current.trimmed();
    return items;
}

} // namespace

QString TypedInsertSelect(const SqlDialect &dialect, const QString &statement)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\s*insert into (\\w+)\\s*\\((.*?)\\)\\s*Select (.*) from (\\w+)( .*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = shape.match(statement);
    if (!m.hasMatch())
        throw StoreError(QStringLiteral("无法识别的转换语句"));
    const TableDef &target = ItemTable(m.captured(1));
    const TableDef &source = ItemTable(m.captured(4));
    const QStringList columns = selectItems(m.captured(2));
    QStringList items = selectItems(m.captured(3));
    if (columns.size() != items.size())
        throw StoreError(QStringLiteral("转换语句的字段数与取值数不一致"));
    for (int i = 0; i < items.size(); ++i) {
        const ColumnDef *to = target.column(columns[i]);
        const ColumnDef *from = source.column(items[i]);
        if (to && from)
            items[i] = dialect.convertColumn(items[i], from->type, to->type);
    }
    return QStringLiteral("insert into %1(%2) Select %3 from %4%5")
        .arg(target.name, columns.join(QLatin1Char(',')), items.join(QLatin1Char(',')), source.name, m.captured(5));
}

QString PictureKindsToTaobao4(const QString &pictureList)
{
    // 1 -> 0 first, so the entries that 2 -> 1 makes stay 1.
    return replaceKind(replaceKind(pictureList, kindPattern(1), QLatin1Char('0')), kindPattern(2), QLatin1Char('1'));
}

QString PictureKindsToTaobao5(const QString &pictureList)
{
    // 1 -> 2 first, so the entries that 0 -> 1 makes stay 1.
    return replaceKind(replaceKind(pictureList, kindPattern(1), QLatin1Char('2')), kindPattern(0), QLatin1Char('1'));
}

bool RunConversionWork(CatalogConnection &dm, QString &error, const std::function<void()> &work)
{
    return TakeOutcome(RunStoreWork(dm, [&] {
                           work();
                           dm.statement().finish();
                           return Outcome<>::done();
                       }),
                       error);
}

QString CheckedCategoryList(const QString &cidList)
{
    if (!IsCategoryList(cidList))
        throw StoreError(QCoreApplication::translate("Store", "无效的编号列表：") + cidList);
    return cidList;
}

qint64 LastRowKey(CatalogConnection &dm, const QString &table, const QString &key)
{
    return dm.scalar(QStringLiteral("Select max(%1) from %2").arg(key, table)).toLongLong();
}

void RewritePictureKinds(CatalogConnection &dm, const QString &table, qint64 afterId, const QString &cidList,
                         QString (*rewrite)(const QString &))
{
    // Read a block of rows, then write back the changed lists: statement is free again by then.
    // Only the run's categories: on a server other clients' new rows have larger IDs too.
    const QString select = QStringLiteral("Select ID,新图片 from %1 where ID > ? and cID in (%2) order by ID limit 500")
                               .arg(table, CheckedCategoryList(cidList));
    QSqlQuery update(dm.database());
    if (!update.prepare(QStringLiteral("Update %1 set 新图片=? where ID=?").arg(table)))
        throw StoreError(queryError(update));
    qint64 last = afterId;
    for (;;) {
        QVector<std::pair<qint64, QString>> changed;
        bool any = false;
        QSqlQuery &rows = dm.exec(select, {last});
        while (rows.next()) {
            any = true;
            last = rows.value(0).toLongLong();
            const QString list = rows.value(1).toString();
            const QString rewritten = rewrite(list);
            if (rewritten != list)
                changed.append({last, rewritten});
        }
        rows.finish();
        if (!any)
            return;
        for (const auto &row : changed) {
            update.addBindValue(row.second);
            update.addBindValue(row.first);
            if (!update.exec())
                throw StoreError(queryError(update));
        }
    }
}

bool ConvertNewToOld(CatalogConnection &dm, const QString &cidList, QString &error)
{
    return RunConversionWork(dm, error, [&] {
        const QString list = CheckedCategoryList(cidList);
        const qint64 before = LastRowKey(dm, QStringLiteral("BabyData"), QStringLiteral("ID"));
        dm.exec(TypedInsertSelect(dm.dialect(), kNewToOld) + list + QStringLiteral(") order by ID"));
        QString clearError;
        if (!ClearBabyNewData(dm, clearError))
            throw StoreError(clearError);
        RewritePictureKinds(dm, QStringLiteral("BabyData"), before, list, PictureKindsToTaobao4);
    });
}

bool ConvertToBase(CatalogConnection &dm, FormatCode formatCode, const QString &cidList, QString &error)
{
    return RunConversionWork(dm, error, [&] {
        const QString list = CheckedCategoryList(cidList);
        if (formatCode != FormatTaobao4 && formatCode != FormatPaipai)
            return;
        const QString table = FormatTableName(formatCode);
        const QString key = FormatKeyField(formatCode);
        const qint64 before = LastRowKey(dm, QStringLiteral("BaseData"), QStringLiteral("bID"));
        // Only native rows without a generic row are converted; the generic rows that exist stay.
        dm.exec(TypedInsertSelect(dm.dialect(), kBaseColumns + (formatCode == FormatTaobao4 ? kFromBaby : kFromPP))
                + list + QStringLiteral(") order by ") + key);
        // The server plans by statistics, which know nothing of the rows this unit of work just added:
        // without them the pairing below runs as a nested loop over both tables.
        if (dm.onServer()) {
            dm.exec(QStringLiteral("ANALYZE BaseData"));
            dm.exec(QStringLiteral("ANALYZE ") + table);
        }
        // Pair each native row with the generic row just made from it in its own category: TmpID
        // values of the two native tables overlap, and older generic rows carry TmpIDs too.
        dm.exec(QStringLiteral("Update %1 as b set bID=a.bID from BaseData as a "
                               "where a.bID > ? and a.TmpID = b.%2 and a.cID = b.cID and b.bID is null "
                               "and b.cID in (")
                        .arg(table, key)
                    + list + QLatin1Char(')'),
                {before});
    });
}
