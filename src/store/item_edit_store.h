#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class TDm;

// The statements of a batch edit: reading the rows of the items in scope, writing the changed
// values, and keeping the values an edit replaced so that it can be undone after a restart.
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

// The bIDs of the generic rows in the categories of `cidList` (decimal cIDs joined by ","),
// only the ticked ones when tickedOnly; ascending.
QVector<qint64> EditScopeItems(TDm &dm, const QString &cidList, bool tickedOnly);

// The rows of one table whose bID lies between first and last (both included), by bID.
QVector<EditRow> ReadEditRows(TDm &dm, const EditTableColumns &columns, qint64 first, qint64 last);

// Prepared statements reused over a whole edit: one per statement text.
class EditStatements
{
public:
    explicit EditStatements(TDm &dm);
    ~EditStatements();
    // Sets the given columns of one row; raises StoreError.
    void updateRow(const QString &table, const QString &key, qint64 rowKey, const QStringList &columns,
                   const QVariantList &values);
    // Keeps a value an edit replaces (text, or null).
    void keepOldValue(const QString &table, qint64 rowKey, const QString &column, const QVariant &value);

private:
    QSqlQuery &prepared(const QString &sql);
    TDm &m_dm;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_queries;
    qint64 m_sequence = 0;
};

// The last edit's record: its folder of saved files (relative to the home) and its summary.
struct LastEditRecord
{
    bool exists = false;
    QString folder;
    QString summary;
    QString madeAt;
};

// Creates the undo tables when they are missing.
void EnsureEditUndoTables(TDm &dm);
// Forgets the last edit's kept values and record (inside the caller's transaction).
void ClearEditUndo(TDm &dm);
void RecordLastEdit(TDm &dm, const QString &folder, const QString &summary, const QString &madeAt);
LastEditRecord ReadLastEdit(TDm &dm);

// On a server catalog the files of the last edit's journal (the old description bytes, the
// picture renames) are kept in the catalog as well, so that any computer can undo the edit.
void KeepEditJournalFile(TDm &dm, const QString &name, const QByteArray &content);
// The kept journal files by name; none on a catalog file or when nothing was kept.
QHash<QString, QByteArray> ReadEditJournalFiles(TDm &dm);

struct KeptValue
{
    QString table;
    qint64 rowKey = 0;
    QString column;
    QVariant value;
};
// The kept values in the order they were kept, a block at a time after `afterId` (0 first);
// afterId moves to the last one read. Empty when all are read.
QVector<KeptValue> ReadKeptValues(TDm &dm, qint64 &afterId, int blockSize);
