/*
 * Describes the item tables a batch edit touches and runs its reads and writes. Four column maps
 * (BaseData, BabyData, PPData and YAData) give each table's key and field columns. selected()
 * fixes the column order that readRows and EditRow::values share. EditScopeItems picks the bIDs in
 * scope, and ReadEditRows and ReadEditRowsAfter read the rows by bID range or by key.
 * EditStatements keeps one prepared QSqlQuery per SQL text, so that updateRow and keep can run
 * many times over one edit without preparing again.
 */
#include "item_edit_store.h"

#include "conversions.h"
#include "catalog_connection.h"
#include "sql_id_list.h"

#include <QSqlError>

namespace {

// Turns the UTF-8 source literals of the Chinese column names into QString.
QString u(const char *text) { return QString::fromUtf8(text); }

// BaseData is keyed by bID itself and has neither a picture list nor variant columns.
EditTableColumns generic()
{
    return {QStringLiteral("BaseData"), QStringLiteral("bID"), u("商品名称"), u("商品价格"), u("商品数量"),
            u("商品描述"), u("商家编码"), {u("图片1"), u("图片2"), u("图片3"), u("图片4"), u("图片5")}, QString(), {}};
}

EditTableColumns taobao()
{
    return {QStringLiteral("BabyData"), QStringLiteral("ID"), u("宝贝名称"), u("宝贝价格"), u("宝贝数量"),
            u("宝贝描述"), u("商家编码"), {u("图片1"), u("图片2"), u("图片3"), u("图片4"), u("图片5")}, u("新图片"),
            {u("销售属性组合"), u("宝贝属性"), u("销售属性别名"), u("附加字段")}};
}

// PPData and YAData share one column layout, keyed by pID, with their first picture column named
// 图片.
EditTableColumns shopAssistant(const char *table)
{
    return {QString::fromLatin1(table), QStringLiteral("pID"), u("商品名称"), u("价格"), u("商品数量"), u("商品详情"),
            u("商家编码"), {u("图片"), u("图片2"), u("图片3"), u("图片4"), u("图片5")}, QString(), {}};
}

QString queryError(const QSqlQuery &query)
{
    const QSqlError e = query.lastError();
    return StoreErrorText(e); // a lost connection says that the edit was taken back
}

} // namespace

// Index 0 is always the key and index 1 is bID, which readRows reads as row.key and row.bID. For
// BaseData both are bID, so the name appears twice: 7 names plus 5 pictures make 12. BabyData adds
// 新图片 and 4 variant columns: 7 + 5 + 1 + 4 = 17.
QStringList EditTableColumns::selected() const
{
    QStringList names{key, QStringLiteral("bID"), title, price, quantity, description, code};
    names += pictures;
    if (!pictureList.isEmpty())
        names << pictureList;
    names += variants;
    return names;
}

// A function-local static, so the list is built once, on the first call.
const QVector<EditTableColumns> &EditTables()
{
    static const QVector<EditTableColumns> tables{generic(), taobao(), shopAssistant("PPData"),
                                                  shopAssistant("YAData")};
    return tables;
}

// The cIDs go into the text as a number list. With tickedOnly, any nonzero 选择 counts as ticked.
QVector<qint64> EditScopeItems(CatalogConnection &dm, const IdList &cIDs, bool tickedOnly)
{
    const QString sql = QStringLiteral("select bID from BaseData where cID in (") + SqlIdList(cIDs)
        + (tickedOnly ? QStringLiteral(") and 选择<>0") : QStringLiteral(")")) + QStringLiteral(" order by bID");
    QVector<qint64> ids;
    QSqlQuery &q = dm.exec(sql);
    while (q.next())
        ids << q.value(0).toLongLong();
    q.finish();
    return ids;
}

namespace {

// values takes every selected column, including the key and bID at indexes 0 and 1, so that a
// value's index matches its position in selected().
QVector<EditRow> readRows(QSqlQuery &q, int count)
{
    QVector<EditRow> rows;
    while (q.next()) {
        EditRow row;
        row.key = q.value(0).toLongLong();
        row.bID = q.value(1).toLongLong();
        row.values.reserve(count);
        for (int i = 0; i < count; ++i)
            row.values << q.value(i);
        rows << row;
    }
    q.finish();
    return rows;
}

} // namespace

// When no row matches, the empty scalar converts to 0 through toLongLong.
qint64 ItemCategoryId(CatalogConnection &dm, qint64 bID)
{
    return dm.scalar(QStringLiteral("select cID from BaseData where bID=?"), {bID}).toLongLong();
}

// Sorting by bID and then by key brings the several native rows of one item together, in key
// order.
QVector<EditRow> ReadEditRows(CatalogConnection &dm, const EditTableColumns &columns, qint64 first, qint64 last)
{
    const QStringList names = columns.selected();
    return readRows(dm.exec(QStringLiteral("select %1 from %2 where bID>=? and bID<=? order by bID, %3")
                                .arg(names.join(QLatin1Char(',')), columns.table, columns.key),
                            {first, last}),
                    names.size());
}

// With afterKey 12, only rows keyed 13 and above come back, in key order.
QVector<EditRow> ReadEditRowsAfter(CatalogConnection &dm, const EditTableColumns &columns, qint64 afterKey)
{
    const QStringList names = columns.selected();
    return readRows(dm.exec(QStringLiteral("select %1 from %2 where %3>? order by %3")
                                .arg(names.join(QLatin1Char(',')), columns.table, columns.key),
                            {afterKey}),
                    names.size());
}

EditStatements::EditStatements(CatalogConnection &dm) : m_dm(dm) {}

EditStatements::~EditStatements() = default;

// The cache is keyed by the exact SQL text, so an updateRow call with another set of columns
// prepares a new statement. The shared_ptr keeps each QSqlQuery at a fixed address, so a returned
// reference stays valid when the hash grows. A failed prepare throws and caches nothing.
QSqlQuery &EditStatements::prepared(const QString &sql)
{
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        auto query = std::make_shared<QSqlQuery>(m_dm.database());
        if (!query->prepare(sql))
            throw StoreError(queryError(*query));
        it = m_queries.insert(sql, query);
    }
    return *it.value();
}

// values must match columns in number and order. rowKey binds last, for the ? of the where clause.
// Table, key and column names go into the text as given.
void EditStatements::updateRow(const QString &table, const QString &key, qint64 rowKey, const QStringList &columns,
                               const QVariantList &values)
{
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral("=?");
    QSqlQuery &q = prepared(
        QStringLiteral("update %1 set %2 where %3=?").arg(table, sets.join(QLatin1Char(',')), key));
    for (const QVariant &value : values)
        q.addBindValue(value);
    q.addBindValue(rowKey);
    if (!q.exec())
        throw StoreError(queryError(q));
}


// Both values are kept as text: a null stays a null string, and anything else goes through
// toString, so a price of 12.5 is kept as "12.5".
void EditStatements::keep(qint64 editId, const JournalValue &value)
{
    QSqlQuery &q = prepared(QStringLiteral(
        "insert into EditValues(editId,seq,tableName,keyName,rowKey,bID,columnName,oldValue,newValue) values(?,?,?,?,?,?,?,?,?)"));
    const auto text = [](const QVariant &v) {
        return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString());
    };
    for (const QVariant &bound : {QVariant(editId), QVariant(value.seq), QVariant(value.table), QVariant(value.key),
                                  QVariant(value.rowKey), QVariant(value.bID), QVariant(value.column),
                                  text(value.oldValue), text(value.newValue)})
        q.addBindValue(bound);
    if (!q.exec())
        throw StoreError(queryError(q));
}
