#pragma once

#include "edit_journal_store.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class CatalogConnection;

// The statements of a batch edit: reading the rows of the items in scope and writing the changed
// values (edit_journal_store.h keeps what an edit replaced).
// Every statement is accepted by SQLite and PostgreSQL alike; values are always bound.

// The columns through which one item table holds the fields a batch edit changes. An empty
// name: the table has no such column.
struct EditTableColumns
{
    QString table;
    QString key;
    QString title;
    QString price;
    QString quantity;
    QString description;
    QString code;
    QStringList pictures;   // the main picture columns
    QString pictureList;    // Taobao's 新图片
    // Taobao's variant columns (销售属性组合, 宝贝属性, 销售属性别名) and the extra fields that
    // hold input_custom_cpv; read after the pictures.
    QStringList variants;

    // Every named column above, key first, in a fixed order.
    QStringList selected() const;
};

// BaseData first, then the native tables linked to it by bID.
const QVector<EditTableColumns> &EditTables();

struct EditRow
{
    qint64 key = 0;
    qint64 bID = 0;
    QVariantList values; // in the order of EditTableColumns::selected()
};

// The bIDs of the generic rows in the listed categories, only the ticked ones when tickedOnly;
// ascending.
QVector<qint64> EditScopeItems(CatalogConnection &dm, const IdList &cIDs, bool tickedOnly);

// The rows of one table whose bID lies between first and last (both included), by bID.
QVector<EditRow> ReadEditRows(CatalogConnection &dm, const EditTableColumns &columns, qint64 first, qint64 last);

// Prepared statements reused over a whole edit: one per statement text.
class EditStatements
{
public:
    explicit EditStatements(CatalogConnection &dm);
    ~EditStatements();
    // Sets the given columns of one row; raises StoreError.
    void updateRow(const QString &table, const QString &key, qint64 rowKey, const QStringList &columns,
                   const QVariantList &values);
    // Keeps a changed value in an edit's journal.
    void keep(qint64 editId, const JournalValue &value);

private:
    QSqlQuery &prepared(const QString &sql);
    CatalogConnection &m_dm;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_queries;
};

// The category of an item; 0 when there is no such item.
qint64 ItemCategoryId(CatalogConnection &dm, qint64 bID);

// The rows of one table whose key is above afterKey (rows made after that point), by key.
QVector<EditRow> ReadEditRowsAfter(CatalogConnection &dm, const EditTableColumns &columns, qint64 afterKey);
