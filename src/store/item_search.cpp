#include "item_search.h"

#include "catalog_connection.h"
#include "unit_of_work.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <functional>

namespace {

const QString kMethodTable = QStringLiteral("ItemSearchIndex");

QString methodName(ItemSearchMethod method)
{
    switch (method) {
    case ItemSearchMethod::Fts5Trigram: return QStringLiteral("fts5-trigram");
    case ItemSearchMethod::PgTrigram: return QStringLiteral("pg-trigram");
    case ItemSearchMethod::Scan: break;
    }
    return QStringLiteral("scan");
}

// Runs work in a unit of work of its own (a savepoint inside the caller's), so that a statement
// the engine refuses takes back only that work. False when it was refused.
bool tryWork(CatalogConnection &dm, const std::function<void()> &work)
{
    UnitOfWork unit(dm);
    if (!unit.began().isDone())
        return false;
    try {
        work();
    } catch (const StoreError &) {
        return false;
    }
    return unit.commit().isDone();
}

// External-content FTS5 tables read the indexed text from the item tables themselves; the
// triggers give the index every change inside the statement that makes it.
void createFts5Tables(CatalogConnection &dm)
{
    dm.exec(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS BaseDataSearch USING fts5(商品名称, 商家编码, content='BaseData', "
                           "content_rowid='bID', tokenize='trigram')"));
    dm.exec(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS BabyDataSearch USING fts5(销售属性组合, content='BabyData', "
                           "content_rowid='ID', tokenize='trigram')"));
    dm.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS BaseDataSearch_insert AFTER INSERT ON BaseData BEGIN "
                           "INSERT INTO BaseDataSearch(rowid, 商品名称, 商家编码) VALUES (new.bID, new.商品名称, new.商家编码); END"));
    dm.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS BaseDataSearch_delete AFTER DELETE ON BaseData BEGIN "
                           "INSERT INTO BaseDataSearch(BaseDataSearch, rowid, 商品名称, 商家编码) "
                           "VALUES ('delete', old.bID, old.商品名称, old.商家编码); END"));
    dm.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS BaseDataSearch_update AFTER UPDATE OF 商品名称, 商家编码, bID ON BaseData BEGIN "
                           "INSERT INTO BaseDataSearch(BaseDataSearch, rowid, 商品名称, 商家编码) "
                           "VALUES ('delete', old.bID, old.商品名称, old.商家编码); "
                           "INSERT INTO BaseDataSearch(rowid, 商品名称, 商家编码) VALUES (new.bID, new.商品名称, new.商家编码); END"));
    dm.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS BabyDataSearch_insert AFTER INSERT ON BabyData BEGIN "
                           "INSERT INTO BabyDataSearch(rowid, 销售属性组合) VALUES (new.ID, new.销售属性组合); END"));
    dm.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS BabyDataSearch_delete AFTER DELETE ON BabyData BEGIN "
                           "INSERT INTO BabyDataSearch(BabyDataSearch, rowid, 销售属性组合) "
                           "VALUES ('delete', old.ID, old.销售属性组合); END"));
    dm.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS BabyDataSearch_update AFTER UPDATE OF 销售属性组合, ID ON BabyData BEGIN "
                           "INSERT INTO BabyDataSearch(BabyDataSearch, rowid, 销售属性组合) "
                           "VALUES ('delete', old.ID, old.销售属性组合); "
                           "INSERT INTO BabyDataSearch(rowid, 销售属性组合) VALUES (new.ID, new.销售属性组合); END"));
    // Rows stored before the index existed.
    dm.exec(QStringLiteral("INSERT INTO BaseDataSearch(BaseDataSearch) VALUES ('rebuild')"));
    dm.exec(QStringLiteral("INSERT INTO BabyDataSearch(BabyDataSearch) VALUES ('rebuild')"));
}

// pg_trgm is a trusted extension: a database's owner may create it, other roles may not.
void createTrigramIndexes(CatalogConnection &dm)
{
    dm.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
    dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_basedata_title_trgm ON BaseData USING gin (商品名称 gin_trgm_ops)"));
    dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_basedata_code_trgm ON BaseData USING gin (商家编码 gin_trgm_ops)"));
    dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_babydata_sku_trgm ON BabyData USING gin (销售属性组合 gin_trgm_ops)"));
}

// Three characters give a trigram; shorter words are looked for row by row.
bool hasTrigram(const QString &word)
{
    return word.toUcs4().size() >= 3;
}

// The condition that one word occurs in an item (b: its BaseData row), with the values it binds.
QString wordCondition(CatalogConnection &dm, ItemSearchMethod method, const QString &word, QVariantList &values)
{
    if (method == ItemSearchMethod::Fts5Trigram && hasTrigram(word)) {
        values << Fts5String(word) << Fts5String(word);
        return QStringLiteral("b.bID IN (SELECT rowid FROM BaseDataSearch WHERE BaseDataSearch MATCH ? "
                              "UNION SELECT k.bID FROM BabyData k WHERE k.ID IN "
                              "(SELECT rowid FROM BabyDataSearch WHERE BabyDataSearch MATCH ?))");
    }
    const SqlDialect dialect = dm.dialect();
    const QString pattern = ContainsLikePattern(word);
    values << pattern << pattern << pattern;
    const QString title = dialect.containsPattern(QStringLiteral("商品名称"));
    const QString code = dialect.containsPattern(QStringLiteral("商家编码"));
    const QString skus = dialect.containsPattern(QStringLiteral("销售属性组合"));
    // With trigram indexes one subquery per column, so that the server can use each column's index.
    // Without (SQLite here, a word of fewer than three characters) the rows are read once, in the
    // order of bID, and an item's SKUs only when its title and code do not match, so that a
    // limited search stops early.
    if (method == ItemSearchMethod::PgTrigram && hasTrigram(word))
        return QStringLiteral("b.bID IN (SELECT bID FROM BaseData WHERE %1 UNION SELECT bID FROM BaseData WHERE %2 "
                              "UNION SELECT bID FROM BabyData WHERE %3)")
            .arg(title, code, skus);
    return QStringLiteral("(b.%1 OR b.%2 OR EXISTS (SELECT 1 FROM BabyData k WHERE k.bID = b.bID AND k.%3))")
        .arg(title, code, skus);
}

QString searchSql(CatalogConnection &dm, const ItemSearchRequest &request, QVariantList &values)
{
    QString sql;
    QStringList conditions = {QStringLiteral("c.isVisible <> 0")};
    if (request.categoryId != 0) {
        // UNION, not UNION ALL: a damaged tree whose parents form a loop still ends.
        sql = QStringLiteral("WITH RECURSIVE scope(cID) AS (SELECT CAST(? AS BIGINT) UNION "
                             "SELECT t.cID FROM Category t JOIN scope s ON t.pID = s.cID) ");
        values << request.categoryId;
        conditions << QStringLiteral("b.cID IN (SELECT cID FROM scope)");
    }
    const ItemSearchMethod method = ItemSearchMethodOf(dm);
    for (const QString &word : SearchWords(request.text))
        conditions << wordCondition(dm, method, word, values);
    const auto bound = [&](const QString &condition, const QVariant &value) {
        conditions << condition;
        values << value;
    };
    if (request.minPrice)
        bound(QStringLiteral("b.商品价格 >= ?"), *request.minPrice);
    if (request.maxPrice)
        bound(QStringLiteral("b.商品价格 <= ?"), *request.maxPrice);
    if (request.minQuantity)
        bound(QStringLiteral("b.商品数量 >= ?"), *request.minQuantity);
    if (request.maxQuantity)
        bound(QStringLiteral("b.商品数量 <= ?"), *request.maxQuantity);
    // CROSS JOIN keeps SQLite reading BaseData in the order of bID, so that a limited search that
    // reads rows stops at its limit instead of sorting every match; the server plans it as any join.
    conditions.prepend(QStringLiteral("c.cID = b.cID"));
    sql += QStringLiteral("SELECT b.bID, b.cID, c.cName, b.商品名称, b.商品价格, b.商品数量, b.商家编码 "
                          "FROM BaseData b CROSS JOIN Category c WHERE ")
        + conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY b.bID");
    if (request.limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        values << request.limit;
    }
    return sql;
}

} // namespace

QStringList SearchWords(const QString &text)
{
    // Unicode's white space: the ideographic space an input method types counts too.
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.split(space, Qt::SkipEmptyParts);
}

QString ContainsLikePattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

QString Fts5String(const QString &text)
{
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QList<ItemSearchHit> SearchItems(CatalogConnection &dm, const ItemSearchRequest &request)
{
    QVariantList values;
    const QString sql = searchSql(dm, request, values);
    QSqlQuery query(dm.database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw StoreError(StoreErrorText(query.lastError()));
    for (const QVariant &value : values)
        query.addBindValue(dm.dialect().bindable(value));
    if (!query.exec())
        throw StoreError(StoreErrorText(query.lastError()));
    QList<ItemSearchHit> hits;
    while (query.next()) {
        ItemSearchHit hit;
        hit.bID = query.value(0).toLongLong();
        hit.cID = query.value(1).toLongLong();
        hit.category = query.value(2).toString();
        hit.title = query.value(3).toString();
        hit.price = query.value(4);
        hit.quantity = query.value(5);
        hit.code = query.value(6).toString();
        hits << hit;
    }
    return hits;
}

ItemSearchMethod ItemSearchMethodOf(CatalogConnection &dm)
{
    const Outcome<QVector<bool>> present = FindTables(dm, {kMethodTable});
    if (!present.isDone())
        throw StoreError(present.error());
    if (!present.value().value(0))
        return ItemSearchMethod::Scan;
    const QString name = dm.scalar(QStringLiteral("SELECT method FROM ItemSearchIndex")).toString();
    for (const ItemSearchMethod method : {ItemSearchMethod::Fts5Trigram, ItemSearchMethod::PgTrigram})
        if (name == methodName(method))
            return method;
    return ItemSearchMethod::Scan;
}

void CreateItemSearchIndex(CatalogConnection &dm)
{
    ItemSearchMethod method = ItemSearchMethod::Scan;
    if (dm.dialect().textIndex() == SqlDialect::TextIndex::PgTrigram) {
        if (tryWork(dm, [&] { createTrigramIndexes(dm); }))
            method = ItemSearchMethod::PgTrigram;
    } else if (tryWork(dm, [&] { createFts5Tables(dm); })) {
        method = ItemSearchMethod::Fts5Trigram;
    }
    dm.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ItemSearchIndex(method text NOT NULL)"));
    dm.exec(QStringLiteral("DELETE FROM ItemSearchIndex"));
    dm.exec(QStringLiteral("INSERT INTO ItemSearchIndex(method) VALUES (?)"), {methodName(method)});
}
