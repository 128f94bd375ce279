// Conversion into the generic table: Taobao 5.x staging rows into BabyData, then
// BabyData or PPData rows into BaseData, each native row linked to its generic row by bID.

#include "conversions.h"

#include "category_store.h"
#include "catalog_connection.h"
#include "item_queries.h"
#include "item_tables.h"
#include "sql_id_list.h"
#include "store_attempt.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

#include <utility>

namespace {

// Turns 5.x code values back into 4.x ones: 新旧程度 1 becomes 0 and 2 stays 2, anything else 1; 出售方式
// 1 becomes 'b'; 放入仓库 2 becomes -2, anything else 0.
const InsertSelect kNewToOld{
    QStringLiteral("BabyData"), QStringLiteral("BabyNewData"),
    {
        {"宝贝名称"}, {"宝贝类目"}, {"店铺类目"}, {"新旧程度", "CASE WHEN 新旧程度=1 THEN 0 ELSE CASE WHEN 新旧程度=2 THEN 2 ELSE 1 END END"},
        {"省"}, {"城市"}, {"出售方式", "CASE WHEN 出售方式=1 THEN 'b' ELSE 'a' END"}, {"宝贝价格"}, {"加价幅度"}, {"宝贝数量"}, {"有效期"},
        {"运费承担", "CASE WHEN 运费承担=1 THEN 2 ELSE 1 END"}, {"平邮"}, {"EMS"}, {"快递"}, {"发票"}, {"保修"},
        {"放入仓库", "CASE WHEN 放入仓库=2 THEN -2 ELSE 0 END"}, {"橱窗推荐"}, {"开始时间"}, {"宝贝描述"}, {"宝贝属性"}, {"邮费模版ID"}, {"会员打折"},
        {"修改时间"}, {"上传状态"}, {"图片状态"}, {"返点比例"}, {"新图片"}, {"视频"}, {"销售属性组合"}, {"用户输入ID串"}, {"用户输入名值对"}, {"商家编码"},
        {"销售属性别名"}, {"代充类型"}, {"数字ID"}, {"图片1"}, {"图片2"}, {"图片3"}, {"图片4"}, {"图片5"}, {"bID"}, {"cID"}, {"选择"}, {"附加字段"}
    }};

// Into BaseData: TmpID keeps the native row's key, by which the native row is linked back.
const InsertSelect kBabyToBase{
    QStringLiteral("BaseData"), QStringLiteral("BabyData"),
    {
        {"商品名称", "宝贝名称"}, {"商品数量", "宝贝数量"}, {"商品价格", "宝贝价格"}, {"图片1"}, {"图片2"}, {"图片3"}, {"图片4"}, {"图片5"},
        {"商品描述", "宝贝描述"}, {"新旧程度", "CASE WHEN 新旧程度=0 THEN '全新' ELSE CASE WHEN 新旧程度=1 THEN '二手' ELSE '闲置' END END"},
        {"出售方式", "CASE WHEN 出售方式='b' THEN '一口价' ELSE '拍卖' END"}, {"加价幅度"}, {"省"}, {"市", "城市"}, {"有效期"},
        {"运费承担", "CASE WHEN 运费承担=2 THEN '卖家' ELSE CASE WHEN 邮费模版ID=0 THEN '买家' ELSE '模板' END END"}, {"平邮"}, {"EMS"},
        {"快递"}, {"付款方式"}, {"发票"}, {"保修"}, {"自动重发"}, {"橱窗", "橱窗推荐"},
        {"上架选项", "CASE WHEN 放入仓库=0 THEN '立即' ELSE CASE WHEN 放入仓库=-2 THEN '仓库' ELSE '定时' END END"}, {"上架时间", "开始时间"},
        {"商家编码"}, {"cID"}, {"选择"}, {"TmpID", "ID"}, {"附加字段"}
    }};

// TmpID takes the Paipai key pID, as kBabyToBase's TmpID takes BabyData's ID; 附加字段 is filled with
// NULL.
const InsertSelect kPPToBase{
    QStringLiteral("BaseData"), QStringLiteral("PPData"),
    {
        {"商品名称"}, {"商品数量"}, {"商品价格", "价格"}, {"图片1", "图片"}, {"图片2"}, {"图片3"}, {"图片4"}, {"图片5"}, {"商品描述", "商品详情"},
        {"新旧程度", "CASE WHEN 新旧程度='1' THEN '全新' ELSE '二手' END"}, {"出售方式", "CASE WHEN 出售方式='b' THEN '一口价' ELSE '拍卖' END"},
        {"加价幅度"}, {"省"}, {"市"}, {"有效期"},
        {"运费承担", "CASE WHEN 运费承担='1' THEN '卖家' ELSE CASE WHEN 运费承担='2' THEN '买家' ELSE '模板' END END"}, {"平邮"}, {"EMS"},
        {"快递"}, {"付款方式"}, {"发票", "有发票"}, {"保修", "有保修"}, {"自动重发"}, {"橱窗"},
        {"上架选项", "CASE WHEN 上架选项='1' THEN '立即' ELSE CASE WHEN 上架选项='2' THEN '仓库' ELSE '定时' END END"}, {"上架时间", "定时上架"},
        {"商家编码"}, {"cID"}, {"选择"}, {"TmpID", "pID"}, {"附加字段", "NULL"}
    }};

// Prefers the database's own words, falling back to the whole error text when the driver gives
// none.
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
        // Copies the text between matches unchanged, then each match with its kind digit replaced.
        // Example: "a.jpg:1:0:|;" with the pattern of kind 1 and kind '0' becomes "a.jpg:0:0:|;".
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

// kind is 0, 1 or 2, the index into the three patterns. Each pattern takes an entry name without
// ';' or ':' and needs the digit between two colons, so a digit inside the name is not touched.
const QRegularExpression &kindPattern(int kind)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("([^;:]*?:)0(:\\d:)")),
        QRegularExpression(QStringLiteral("([^;:]*?:)1(:\\d:)")),
        QRegularExpression(QStringLiteral("([^;:]*?:)2(:\\d:)")),
    };
    return patterns[kind];
}

} // namespace

// Each fill whose column exists in the target's definition and whose value names a column of the
// source is cast by the dialect from the source type to the target type; other values, such as
// CASE expressions, NULL or -1, are written as they stand. rest supplies the where and order
// clauses.
QString TypedInsertSelect(const SqlDialect &dialect, const InsertSelect &statement, const QString &rest)
{
    const TableDef &target = ItemTable(statement.target);
    const TableDef &source = ItemTable(statement.source);
    QStringList columns;
    QStringList values;
    for (const ColumnFill &fill : statement.fills) {
        const ColumnDef *to = target.column(fill.column);
        const ColumnDef *from = source.column(fill.value);
        columns << fill.column;
        values << (to && from ? dialect.convertColumn(fill.value, from->type, to->type) : fill.value);
    }
    return QStringLiteral("insert into %1(%2) Select %3 from %4")
               .arg(target.name, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')), source.name)
        + rest;
}

// Example: "a:2:0:|;b:1:1:|;" becomes "a:2:0:|;b:0:1:|;" and then "a:1:0:|;b:0:1:|;".
QString PictureKindsToTaobao4(const QString &pictureList)
{
    // 1 -> 0 first, so the entries that 2 -> 1 makes stay 1.
    return replaceKind(replaceKind(pictureList, kindPattern(1), QLatin1Char('0')), kindPattern(2), QLatin1Char('1'));
}

// Example: "a:0:0:|;b:1:1:|;" becomes "a:0:0:|;b:2:1:|;" and then "a:1:0:|;b:2:1:|;".
QString PictureKindsToTaobao5(const QString &pictureList)
{
    // 1 -> 2 first, so the entries that 0 -> 1 makes stay 1.
    return replaceKind(replaceKind(pictureList, kindPattern(1), QLatin1Char('2')), kindPattern(0), QLatin1Char('1'));
}

Outcome<> RunConversionWork(CatalogConnection &dm, const std::function<void()> &work)
{
    // Finishing the connection's shared statement after the work frees that statement's result;
    // done is returned only when work returned without throwing.
    return RunStoreWork(dm, [&] {
        work();
        dm.statement().finish();
        return Outcome<>::done();
    });
}

qint64 LastRowKey(CatalogConnection &dm, const QString &table, const QString &key)
{
    // On an empty table max is NULL and converts to 0, so every row with a positive key counts as
    // made afterwards.
    return dm.scalar(QStringLiteral("Select max(%1) from %2").arg(key, table)).toLongLong();
}

// Pages through the rows after afterId in blocks of at most 500 by ID, writing back each 新图片 list
// that rewrite changes.
void RewritePictureKinds(CatalogConnection &dm, const QString &table, qint64 afterId, const IdList &cIDs,
                         QString (*rewrite)(const QString &))
{
    // Read a block of rows, then write back the changed lists: statement is free again by then.
    // Only the run's categories: on a server other clients' new rows have larger IDs too.
    const QString select = QStringLiteral("Select ID,新图片 from %1 where ID > ? and cID in (%2) order by ID limit 500")
                               .arg(table, SqlIdList(cIDs));
    // Prepared once and reused: each exec takes the two values bound just before it, the list
    // first, then the ID.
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
            // last moves past every row read, changed or not, so the next block starts after this
            // one even when nothing in it was rewritten.
            last = rows.value(0).toLongLong();
            const QString list = rows.value(1).toString();
            const QString rewritten = rewrite(list);
            if (rewritten != list)
                changed.append({last, rewritten});
        }
        rows.finish();
        // Only an empty block ends the loop, so a final short block costs one more select.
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

Outcome<> ConvertNewToOld(CatalogConnection &dm, const IdList &cIDs)
{
    return RunConversionWork(dm, [&] {
        const QString list = SqlIdList(cIDs);
        // The largest ID before the insert marks where the rows of this run begin.
        const qint64 before = LastRowKey(dm, QStringLiteral("BabyData"), QStringLiteral("ID"));
        dm.exec(TypedInsertSelect(dm.dialect(), kNewToOld,
                                  QStringLiteral(" where cID in (") + list + QStringLiteral(") order by ID")));
        // The staging table is emptied before the picture lists are rewritten; a failure there is
        // thrown as StoreError and so ends the work.
        if (const Outcome<> cleared = ClearBabyNewData(dm); !cleared.isDone())
            throw StoreError(cleared.error());
        RewritePictureKinds(dm, QStringLiteral("BabyData"), before, cIDs, PictureKindsToTaobao4);
    });
}

Outcome<> ConvertToBase(CatalogConnection &dm, FormatCode formatCode, const IdList &cIDs)
{
    return RunConversionWork(dm, [&] {
        const QString list = SqlIdList(cIDs);
        // Only Taobao 4.x and Paipai have a native table converted here; any other format returns
        // without a statement and still yields done.
        if (formatCode != FormatTaobao4 && formatCode != FormatPaipai)
            return;
        const QString table = FormatTableName(formatCode);
        const QString key = FormatKeyField(formatCode);
        // The largest bID before the insert lets the update below touch only generic rows made by
        // this run.
        const qint64 before = LastRowKey(dm, QStringLiteral("BaseData"), QStringLiteral("bID"));
        // Only native rows without a generic row are converted; the generic rows that exist stay.
        dm.exec(TypedInsertSelect(dm.dialect(), formatCode == FormatTaobao4 ? kBabyToBase : kPPToBase,
                                  QStringLiteral(" where bID is null and cID in (") + list + QStringLiteral(") order by ")
                                      + key));
        // Example: a BabyData row with ID 7 in category 3 and no bID gets the bID of the new
        // BaseData row whose TmpID is 7, whose cID is 3 and whose bID exceeds before.
        const SqlDialect dialect = dm.dialect();
        // The dialect may give a statement to run before the join; an empty one is skipped.
        if (const QString sql = dialect.joinWithoutStatisticsSql(); !sql.isEmpty())
            dm.exec(sql);
        // Pair each native row with the generic row just made from it in its own category: TmpID
        // values of the two native tables overlap, and older generic rows carry TmpIDs too.
        dm.exec(QStringLiteral("Update %1 as b set bID=a.bID from BaseData as a "
                               "where a.bID > ? and a.TmpID = b.%2 and a.cID = b.cID and b.bID is null "
                               "and b.cID in (")
                        .arg(table, key)
                    + list + QLatin1Char(')'),
                {before});
        // Its counterpart runs after the update, when the dialect gives one.
        if (const QString sql = dialect.joinWithStatisticsSql(); !sql.isEmpty())
            dm.exec(sql);
    });
}
