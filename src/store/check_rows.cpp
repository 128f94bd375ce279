/*
 * Reads the values that the pre-export checks inspect, one CheckRow per item, from BabyData or
 * PPData, or from the generic BaseData for a category with no rows in that native table.
 * ReadCheckRows drops repeated categories, readCategory picks each category's table, readRows runs
 * one select, and fill copies the sixteen columns by position. For a Paipai target, SKU strings
 * from BabyData are then matched to the rows by bID.
 */
#include "check_rows.h"

#include "catalog_connection.h"
#include "item_queries.h"
#include "store_attempt.h"

#include "base/shop_options.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {

// Columns in the order fill() reads them: bID, cID, title, price, quantity, code, description,
// 新图片, five picture columns, 销售属性组合, 宝贝属性, 销售属性别名.
const QString kBabySelect = QStringLiteral(
    "select bID,cID,宝贝名称,宝贝价格,宝贝数量,商家编码,宝贝描述,新图片,图片1,图片2,图片3,图片4,图片5,"
    "销售属性组合,宝贝属性,销售属性别名 from BabyData");
// NULL keeps the columns Paipai lacks at the positions fill() reads, so one reader serves all
// three selects; 图片 stands where the other tables have 图片1.
const QString kPPSelect = QStringLiteral(
    "select bID,cID,商品名称,价格,商品数量,商家编码,商品详情,NULL,图片,图片2,图片3,图片4,图片5,NULL,NULL,NULL from PPData");
const QString kBaseSelect = QStringLiteral(
    "select bID,cID,商品名称,商品价格,商品数量,商家编码,商品描述,NULL,图片1,图片2,图片3,图片4,图片5,NULL,NULL,NULL "
    "from BaseData");

// With cID 0 the clause still opens a where, so callers can append " and ..." in both cases; the
// cID placeholder is there only when cID is nonzero.
QString where(qint64 cID, bool tickedOnly)
{
    QString text = cID != 0 ? QStringLiteral(" where cID=?") : QStringLiteral(" where 1=1");
    if (tickedOnly)
        text += QStringLiteral(" and 选择=-1");
    return text;
}

// A value of spaces only also becomes null, so a price of " " counts as missing.
QVariant orNull(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty() ? QVariant() : value;
}

CheckRow fill(const QSqlQuery &q)
{
    CheckRow row;
    row.bID = q.value(0).toLongLong();
    row.cID = q.value(1).toLongLong();
    row.title = q.value(2).toString();
    row.price = orNull(q.value(3));
    row.quantity = orNull(q.value(4));
    row.code = q.value(5).toString();
    row.description = q.value(6).toString();
    row.pictureList = q.value(7).toString();
    for (int i = 8; i < 13; ++i)
        row.pictures << q.value(i).toString();
    row.skuProps = q.value(13).toString();
    row.cateProps = q.value(14).toString();
    row.propAlias = q.value(15).toString();
    return row;
}

// Binds cID only when it is nonzero, matching the one placeholder where() writes in that case.
void readRows(CatalogConnection &dm, const QString &select, const QString &key, qint64 cID, bool tickedOnly,
              QVector<CheckRow> &rows)
{
    QVariantList values;
    if (cID != 0)
        values << cID;
    QSqlQuery &q = dm.exec(select + where(cID, tickedOnly) + QStringLiteral(" order by ") + key, values);
    while (q.next())
        rows << fill(q);
}

// The SKU strings of the Taobao rows of a category, by bID: a Paipai row has no column for them.
void readSkuStrings(CatalogConnection &dm, qint64 cID, QHash<qint64, QString> &skus)
{
    QVariantList values;
    if (cID != 0)
        values << cID;
    // Ticking is not looked at here: a ticked Paipai row may take its SKU string from an unticked
    // Taobao row.
    QSqlQuery &q = dm.exec(QStringLiteral("select bID,销售属性组合 from BabyData") + where(cID, false)
                               + QStringLiteral(" and 销售属性组合<>''"),
                           values);
    while (q.next())
        skus.insert(q.value(0).toLongLong(), q.value(1).toString());
}

FormatCode formatOf(CheckRowTable table)
{
    return table == CheckRowTable::Taobao ? FormatTaobao4 : FormatPaipai;
}

void readCategory(CatalogConnection &dm, CheckRowTable table, qint64 cID, bool tickedOnly, QVector<CheckRow> &rows)
{
    const bool taobao = table == CheckRowTable::Taobao;
    const QString native = taobao ? kBabySelect : kPPSelect;
    const QString key = taobao ? QStringLiteral("ID") : QStringLiteral("pID");
    if (cID == 0) {
        readRows(dm, native, key, 0, tickedOnly, rows);
        // Every native row comes first in key order, then each category without native rows adds
        // its generic rows by bID.
        for (const qint64 rest : CategoriesWithoutNativeRows(dm, formatOf(table)))
            readRows(dm, kBaseSelect, QStringLiteral("bID"), rest, tickedOnly, rows);
    } else if (NativeRowsExist(dm, formatOf(table), cID)) {
        readRows(dm, native, key, cID, tickedOnly, rows);
    } else {
        readRows(dm, kBaseSelect, QStringLiteral("bID"), cID, tickedOnly, rows);
    }
}

} // namespace

Outcome<QVector<CheckRow>> ReadCheckRows(CatalogConnection &dm, CheckRowTable table, const QVector<qint64> &cIDs, bool tickedOnly)
{
    return AttemptStore([&] {
        QVector<CheckRow> rows;
        QSet<qint64> seen;
        // A 0 in the list covers every category, so the other IDs are not read again: {0, 4} reads
        // as {0}.
        const bool all = cIDs.contains(0);
        for (const qint64 cID : all ? QVector<qint64>{0} : cIDs)
            if (!seen.contains(cID)) {
                seen.insert(cID);
                readCategory(dm, table, cID, tickedOnly, rows);
            }
        // A row with no Taobao SKU string gets an empty one from the hash's default value.
        if (table == CheckRowTable::Paipai) {
            QHash<qint64, QString> skus;
            for (const qint64 cID : seen)
                readSkuStrings(dm, cID, skus);
            for (CheckRow &row : rows)
                row.skuProps = skus.value(row.bID);
        }
        return rows;
    });
}
