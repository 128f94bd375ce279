#include "item_edit_store.h"

#include "conversions.h"
#include "data_module.h"

#include <QSqlError>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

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

EditTableColumns shopAssistant(const char *table)
{
    return {QString::fromLatin1(table), QStringLiteral("pID"), u("商品名称"), u("价格"), u("商品数量"), u("商品详情"),
            u("商家编码"), {u("图片"), u("图片2"), u("图片3"), u("图片4"), u("图片5")}, QString(), {}};
}

QString queryError(const QSqlQuery &query)
{
    const QSqlError e = query.lastError();
    return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
}

} // namespace

QStringList EditTableColumns::selected() const
{
    QStringList names{key, QStringLiteral("bID"), title, price, quantity, description, code};
    names += pictures;
    if (!pictureList.isEmpty())
        names << pictureList;
    names += variants;
    return names;
}

const QVector<EditTableColumns> &EditTables()
{
    static const QVector<EditTableColumns> tables{generic(), taobao(), shopAssistant("PPData"),
                                                  shopAssistant("YAData")};
    return tables;
}

QVector<qint64> EditScopeItems(TDm &dm, const QString &cidList, bool tickedOnly)
{
    const QString sql = QStringLiteral("select bID from BaseData where cID in (") + CheckedCategoryList(cidList)
        + (tickedOnly ? QStringLiteral(") and 选择<>0") : QStringLiteral(")")) + QStringLiteral(" order by bID");
    QVector<qint64> ids;
    QSqlQuery &q = dm.exec(sql);
    while (q.next())
        ids << q.value(0).toLongLong();
    q.finish();
    return ids;
}

QVector<EditRow> ReadEditRows(TDm &dm, const EditTableColumns &columns, qint64 first, qint64 last)
{
    const QStringList names = columns.selected();
    QSqlQuery &q = dm.exec(QStringLiteral("select %1 from %2 where bID>=? and bID<=? order by bID, %3")
                               .arg(names.join(QLatin1Char(',')), columns.table, columns.key),
                           {first, last});
    QVector<EditRow> rows;
    while (q.next()) {
        EditRow row;
        row.key = q.value(0).toLongLong();
        row.bID = q.value(1).toLongLong();
        row.values.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row.values << q.value(i);
        rows << row;
    }
    q.finish();
    return rows;
}

EditStatements::EditStatements(TDm &dm) : m_dm(dm) {}

EditStatements::~EditStatements() = default;

QSqlQuery &EditStatements::prepared(const QString &sql)
{
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        auto query = std::make_shared<QSqlQuery>(m_dm.Adc());
        if (!query->prepare(sql))
            throw StoreError(queryError(*query));
        it = m_queries.insert(sql, query);
    }
    return *it.value();
}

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

void EditStatements::keepOldValue(const QString &table, qint64 rowKey, const QString &column, const QVariant &value)
{
    QSqlQuery &q = prepared(QStringLiteral(
        "insert into EditUndo(seq,tableName,rowKey,columnName,oldValue) values(?,?,?,?,?)"));
    q.addBindValue(++m_sequence);
    q.addBindValue(table);
    q.addBindValue(rowKey);
    q.addBindValue(column);
    q.addBindValue(value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value.toString()));
    if (!q.exec())
        throw StoreError(queryError(q));
}

void EnsureEditUndoTables(TDm &dm)
{
    dm.exec(QStringLiteral("create table if not exists EditUndo(seq bigint, tableName varchar(20), rowKey bigint, "
                           "columnName varchar(20), oldValue text)"));
    dm.exec(QStringLiteral("create table if not exists EditLast(folder text, summary text, madeAt varchar(30))"));
    if (dm.onServer())
        dm.exec(QStringLiteral("create table if not exists EditJournalFiles(name varchar(40) primary key, content bytea not null)"));
    dm.AdqExec().finish();
}

void ClearEditUndo(TDm &dm)
{
    dm.exec(QStringLiteral("delete from EditUndo"));
    dm.exec(QStringLiteral("delete from EditLast"));
    if (dm.onServer())
        dm.exec(QStringLiteral("delete from EditJournalFiles"));
}

void KeepEditJournalFile(TDm &dm, const QString &name, const QByteArray &content)
{
    dm.exec(QStringLiteral("insert into EditJournalFiles(name,content) values(?,?)"), {name, content});
}

QHash<QString, QByteArray> ReadEditJournalFiles(TDm &dm)
{
    QHash<QString, QByteArray> files;
    if (!dm.onServer())
        return files;
    QSqlQuery &q = dm.exec(QStringLiteral("select name,content from EditJournalFiles"));
    while (q.next())
        files.insert(q.value(0).toString(), q.value(1).toByteArray());
    q.finish();
    return files;
}

void RecordLastEdit(TDm &dm, const QString &folder, const QString &summary, const QString &madeAt)
{
    dm.exec(QStringLiteral("delete from EditLast"));
    dm.exec(QStringLiteral("insert into EditLast(folder,summary,madeAt) values(?,?,?)"), {folder, summary, madeAt});
}

LastEditRecord ReadLastEdit(TDm &dm)
{
    LastEditRecord record;
    QSqlQuery &q = dm.exec(QStringLiteral("select folder,summary,madeAt from EditLast"));
    if (q.next()) {
        record.exists = true;
        record.folder = q.value(0).toString();
        record.summary = q.value(1).toString();
        record.madeAt = q.value(2).toString();
    }
    q.finish();
    return record;
}

QVector<KeptValue> ReadKeptValues(TDm &dm, qint64 &afterId, int blockSize)
{
    QSqlQuery &q = dm.exec(QStringLiteral("select seq,tableName,rowKey,columnName,oldValue from EditUndo "
                                          "where seq>? order by seq limit ?"),
                           {afterId, blockSize});
    QVector<KeptValue> values;
    while (q.next()) {
        afterId = q.value(0).toLongLong();
        values.append({q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toString(), q.value(4)});
    }
    q.finish();
    return values;
}
