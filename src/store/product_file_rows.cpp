/*
 * Reads what a product file is built from. SelectProductRows selects the chosen items' generic
 * columns from BaseData, then addTaobaoColumns fills each row's Taobao columns from the first
 * BabyData row with the same bID. SelectCategoryPaths loads the whole Category table once and
 * walks each category's parent links to build its path of names. Every query goes through run,
 * which binds values in order and returns the database's message on failure.
 */
#include "product_file_rows.h"

#include "catalog_connection.h"
#include "item_queries.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Values bind by position, so their order must match the ? placeholders in sql; a failed prepare
// or exec leaves the driver's message in error.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString &error)
{
    query.setForwardOnly(true);
    if (query.prepare(sql)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
    }
    error = query.lastError().text();
    return false;
}

// Null gives empty text, and a number gets exactly two decimals, so 12.5 becomes "12.50"; a value
// that does not convert is returned as its own text.
QString decimalText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QString::number(number, 'f', 2) : value.toString();
}

// The Taobao columns of the items, by bID: the first Taobao row of each.
bool addTaobaoColumns(CatalogConnection &dm, qint64 cID, QList<ProductStoreRow> &rows, QString &error)
{
    // Each item's position in rows, keyed by bID, so a BabyData row finds its item without a scan.
    QHash<qint64, int> indexOf;
    for (int i = 0; i < rows.size(); ++i)
        indexOf.insert(rows[i].bID, i);
    QVariantList values;
    QSqlQuery query(dm.database());
    if (!run(query,
             QStringLiteral("select bID,销售属性组合,宝贝属性,销售属性别名,用户输入ID串,用户输入名值对,新图片,附加字段 "
                            "from BabyData")
                 + ExportRowsWhere(cID, false, values) + QStringLiteral(" order by ID"),
             values, error))
        return false;
    // BabyData rows arrive ordered by ID. Example: rows ID 7 and ID 9 that both carry bID 3 fill
    // item 3 from ID 7, and rows whose bID matches no item are skipped.
    QSet<qint64> seen;
    while (query.next()) {
        const qint64 bID = query.value(0).toLongLong();
        const auto found = indexOf.constFind(bID);
        if (found == indexOf.cend() || seen.contains(bID))
            continue;
        seen.insert(bID);
        ProductStoreRow &row = rows[*found];
        row.skuProps = query.value(1).toString();
        row.cateProps = query.value(2).toString();
        row.propAlias = query.value(3).toString();
        row.inputPids = query.value(4).toString();
        row.inputValues = query.value(5).toString();
        row.pictureList = query.value(6).toString();
        row.extraFields = query.value(7).toString();
    }
    return true;
}

} // namespace

Outcome<QList<ProductStoreRow>> SelectProductRows(CatalogConnection &dm, qint64 cID, bool tickedOnly)
{
    QList<ProductStoreRow> rows;
    QVariantList values;
    QSqlQuery query(dm.database());
    QString error;
    if (!run(query,
             QStringLiteral("select bID,cID,商品名称,商品价格,商品数量,图片1,图片2,图片3,图片4,图片5,商品描述,商家编码 "
                            "from BaseData")
                 + ExportRowsWhere(cID, tickedOnly, values) + QStringLiteral(" order by bID"),
             values, error))
        return Outcome<QList<ProductStoreRow>>::failed(error);
    while (query.next()) {
        ProductStoreRow row;
        row.bID = query.value(0).toLongLong();
        row.cID = query.value(1).toLongLong();
        row.title = query.value(2).toString();
        row.price = decimalText(query.value(3));
        row.quantity = query.value(4).toLongLong();
        // Columns 5 to 9 are 图片1 to 图片5, and trimmed empty values are dropped: "a.jpg", " ",
        // "b.jpg" give ["a.jpg", "b.jpg"].
        for (int i = 5; i < 10; ++i) {
            const QString picture = query.value(i).toString().trimmed();
            if (!picture.isEmpty())
                row.pictures << picture;
        }
        row.description = query.value(10).toString();
        row.outerId = query.value(11).toString();
        rows << row;
    }
    // Releases this result before addTaobaoColumns runs a second select on the same connection.
    query.finish();
    if (!rows.isEmpty() && !addTaobaoColumns(dm, cID, rows, error))
        return Outcome<QList<ProductStoreRow>>::failed(error);
    return Outcome<QList<ProductStoreRow>>::done(rows);
}

Outcome<QHash<qint64, QStringList>> SelectCategoryPaths(CatalogConnection &dm)
{
    QSqlQuery query(dm.database());
    QString error;
    if (!run(query, QStringLiteral("select cID,pID,cName from Category"), {}, error))
        return Outcome<QHash<qint64, QStringList>>::failed(error);
    // Maps cID to its parent cID and name; if a cID appears twice, the last row read wins.
    QHash<qint64, QPair<qint64, QString>> parentAndName;
    while (query.next())
        parentAndName.insert(query.value(0).toLongLong(), {query.value(1).toLongLong(), query.value(2).toString()});
    QHash<qint64, QStringList> paths;
    // Each step prepends the current node's name and moves to its parent, stopping at a cID absent
    // from the table. Example: 5 (parent 2, "b") and 2 (parent 0, "a") give 5 the path ["a", "b"].
    for (auto it = parentAndName.cbegin(); it != parentAndName.cend(); ++it) {
        QStringList path;
        qint64 at = it.key();
        // A damaged tree with a loop stops once every category has been walked.
        for (int steps = 0; steps <= parentAndName.size(); ++steps) {
            const auto node = parentAndName.constFind(at);
            if (node == parentAndName.cend())
                break;
            path.prepend(node->second);
            at = node->first;
        }
        paths.insert(it.key(), path);
    }
    return Outcome<QHash<qint64, QStringList>>::done(paths);
}
