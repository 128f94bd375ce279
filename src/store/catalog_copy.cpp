/*
 * Copies one catalog's tables and media into another, and adds media a target lacks. CopyCatalog
 * opens a unit of work on the target and runs a CatalogCopy. That copy first checks the target has
 * no category, then copies each table in copiedTables order using multi-row INSERT batches, then
 * copies descriptions and pictures. A failing statement surfaces as StoreError and a cancel
 * request as the local Cancelled type. Both roll the unit back and delete the files the copy wrote
 * into the target's folders. AddMissingMedia needs no connection and leaves entries that are
 * already present untouched.
 */
#include "catalog_copy.h"

#include "catalog_connection.h"
#include "item_tables.h"
#include "unit_of_work.h"

#include "base/media_store.h"
#include "base/progress_sink.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Thrown by checkCancel and caught only in CopyCatalog. There it leaves the outcome at its initial
// cancelled value.
struct Cancelled
{
};

// The tables of a catalog in the order their rows can go in, with their keys.
QList<QPair<QString, QString>> copiedTables()
{
    // Category comes first, ahead of the item tables whose rows carry a cID. Each item table's key
    // comes from ItemTable, so its rows are read in that key's order.
    QList<QPair<QString, QString>> tables = {{QStringLiteral("Category"), QStringLiteral("cID")}};
    for (const QString &table : {QStringLiteral("BaseData"), QStringLiteral("BabyData"), QStringLiteral("BabyNewData"),
                                 QStringLiteral("PPData"), QStringLiteral("YAData")})
        tables.append({table, ItemTable(table).key});
    tables.append({QStringLiteral("ImFile"), QStringLiteral("id")});
    tables.append({QStringLiteral("ExFile"), QStringLiteral("id")});
    return tables;
}

// Bool counts as a number, so boolean values reach a number column unchanged; every other type,
// text included, goes through the conversion in forNumberColumn.
bool isNumberType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A value as a server's number column can hold it: a number, or none (emptied: a text that
// was not one).
QVariant forNumberColumn(const QVariant &value, bool &emptied)
{
    emptied = false;
    // Null and values that already have a number type pass through untouched. " 12.5 " trims to
    // "12.5" and returns the double 12.5. "abc" returns null with emptied set. "" or "  " also
    // returns null, but emptied stays false because nothing was lost.
    if (value.isNull() || isNumberType(value.metaType()))
        return value;
    bool ok = false;
    const QString text = value.toString().trimmed();
    const double number = text.toDouble(&ok);
    if (ok)
        return QVariant(number);
    emptied = !text.isEmpty();
    return QVariant();
}

class CatalogCopy
{
public:
    CatalogCopy(CatalogConnection &from, const MediaStore &fromMedia, CatalogConnection &to, const MediaStore &toMedia, ProgressSink *progress,
                CatalogCopyCount &count)
        : m_from(from), m_fromMedia(fromMedia), m_to(to), m_toMedia(toMedia), m_progress(progress), m_count(count)
    {
    }

    // Refuses any target that already has a category row, so copied keys cannot meet existing
    // ones. The tables go in before the media.
    void run()
    {
        if (m_to.scalar(QStringLiteral("SELECT count(*) FROM Category")).toLongLong() > 0)
            throw StoreError(QCoreApplication::translate("Store", "目标数据库中已经有分类：只能复制到空的数据库中"));
        for (const auto &[table, key] : copiedTables())
            copyTable(table, key);
        copyMedia(MediaKind::Description, m_count.descriptions);
        copyMedia(MediaKind::Picture, m_count.pictures);
    }

    // Files written into the target's folders, for taking them back.
    const QList<QPair<MediaKind, QString>> &writtenFiles() const { return m_written; }

private:
    void checkCancel() const
    {
        if (m_progress && m_progress->isCancelled())
            throw Cancelled{};
    }

    // Keeps each source column whose name the target also has, ignoring case. The result keeps the
    // source's order and spelling, and it drives both the select and the insert.
    QStringList sharedColumns(const QString &table) const
    {
        const QSqlRecord source = m_from.tableRecord(table);
        const QSqlRecord target = m_to.tableRecord(table);
        QStringList columns;
        for (int i = 0; i < source.count(); ++i) {
            const QString name = source.fieldName(i);
            for (int j = 0; j < target.count(); ++j)
                if (target.fieldName(j).compare(name, Qt::CaseInsensitive) == 0)
                    columns << name;
        }
        return columns;
    }

    void copyTable(const QString &table, const QString &key)
    {
        const QStringList columns = sharedColumns(table);
        // A table with no column in common is skipped entirely and adds nothing to the counts.
        if (columns.isEmpty())
            return;
        const QSqlRecord target = m_to.tableRecord(table);
        QVector<bool> numbers;
        QStringList selected;
        QStringList inserted;
        for (const QString &column : columns) {
            // Falls back to the lower-case spelling for a target that folded the name. If neither
            // spelling is found, at stays -1 and the column is not treated as a number.
            const int at = target.indexOf(column) >= 0 ? target.indexOf(column) : target.indexOf(column.toLower());
            // A catalog file keeps any value in any column, as the source did.
            numbers << (m_to.dialect().enforcesColumnTypes() && at >= 0 && isNumberType(target.field(at).metaType()));
            selected << m_from.dialect().quoteName(column);
            inserted << m_to.dialect().quoteName(column);
        }
        if (m_progress)
            m_progress->setLabel(QCoreApplication::translate("Store", "正在复制 %1…").arg(table));
        // A query separate from the target's statement object, so reading and inserting never
        // share one. Forward-only lets the rows stream rather than being kept for scrolling back.
        QSqlQuery rows(m_from.database());
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                           .arg(selected.join(QLatin1Char(',')), table, m_from.dialect().quoteName(key))))
            throw StoreError(StoreErrorText(rows.lastError()));
        // Caps a batch at 200 rows and at about 30000 bound values. With 50 columns that is
        // 30000/50=600, cut to 200 rows. With 400 columns it is 75 rows, or 30000 values. A table
        // over 30000 columns would give 0, so qMax keeps it at 1.
        const int batch = qMax(1, qMin(200, 30000 / int(columns.size())));
        const QString head = QStringLiteral("INSERT INTO %1(%2) VALUES ").arg(table, inserted.join(QLatin1Char(',')));
        const QString tuple = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        QVariantList values;
        int pending = 0;
        // Sends the pending rows as one INSERT. With 3 columns and 2 rows pending the text is
        // "INSERT INTO T(a,b,c) VALUES (?,?,?),(?,?,?)" with 6 values. Cancellation is checked
        // only after a batch has gone in.
        const auto flush = [&] {
            if (pending == 0)
                return;
            QStringList tuples(pending, tuple);
            m_to.exec(head + tuples.join(QLatin1Char(',')), values);
            values.clear();
            pending = 0;
            checkCancel();
        };
        qint64 copied = 0;
        while (rows.next()) {
            for (int i = 0; i < columns.size(); ++i) {
                bool emptied = false;
                values << (numbers[i] ? forNumberColumn(rows.value(i), emptied) : rows.value(i));
                // Counted per value, so a row with two unconvertible texts adds 2.
                m_count.emptiedTexts += emptied ? 1 : 0;
                // a server's text cannot hold U+0000: the dialect leaves it out, the count says so
                if (!m_to.dialect().keepsNulInText() && values.last().typeId() == QMetaType::QString
                    && values.last().toString().contains(QChar(0)))
                    ++m_count.nulTexts;
            }
            ++copied;
            if (++pending == batch)
                flush();
        }
        // Sends the last partial batch. For an empty table pending is 0 and nothing runs.
        flush();
        // Releases the last insert's result on the target's shared statement before the next
        // statement uses it.
        m_to.statement().finish();
        // The rows went in with their source keys, so the table's key counter is brought in line
        // with them. A dialect that needs no such step gives empty text, and nothing runs.
        const QString reset = m_to.dialect().resetCounterSql(table, key);
        if (!reset.isEmpty())
            m_to.exec(reset);
        // Category rows count as categories. ImFile and ExFile rows are not counted at all. Every
        // other table adds to rows.
        if (table == QLatin1String("Category"))
            m_count.categories += copied;
        else if (table != QLatin1String("ImFile") && table != QLatin1String("ExFile"))
            m_count.rows += copied;
    }

    // The target's folder for this kind is prepared only when there is something to copy. An entry
    // the target already holds is accepted only when its bytes match byte for byte. Written
    // entries are remembered only when the target keeps them in folders, since only those are
    // deleted afterwards. Progress and cancel are checked at entries 0, 64, 128, and so on.
    void copyMedia(MediaKind kind, qint64 &counted)
    {
        QStringList names;
        QString error;
        if (!m_fromMedia.names(kind, names, error))
            throw StoreError(error);
        if (!names.isEmpty() && !m_toMedia.prepare(kind, error))
            throw StoreError(QCoreApplication::translate("Store", "无法创建文件夹：") + error);
        if (m_progress)
            m_progress->setLabel(kind == MediaKind::Description ? QCoreApplication::translate("Store", "正在复制描述文件…")
                                                                 : QCoreApplication::translate("Store", "正在复制图片…"));
        for (int i = 0; i < names.size(); ++i) {
            const QString &name = names.at(i);
            QByteArray bytes;
            if (m_fromMedia.read(kind, name, bytes, error) == FileRead::Failed)
                throw StoreError(name + QStringLiteral(": ") + error);
            switch (m_toMedia.create(kind, name, bytes, error)) {
            case MediaStore::Put::Written:
                if (m_toMedia.inFolders())
                    m_written.append({kind, name});
                ++counted;
                break;
            case MediaStore::Put::Exists:
                if (!sameEntry(kind, name, bytes))
                    throw StoreError(QCoreApplication::translate("Store", "目标中已有同名的其他文件：") + name);
                ++counted;
                break;
            case MediaStore::Put::Failed:
                throw StoreError(name + QStringLiteral(": ") + error);
            }
            if (m_progress && i % 64 == 0) {
                m_progress->setProgress(i, names.size());
                checkCancel();
            }
        }
    }

    // An entry that cannot be read back counts as different, which makes the copy fail with a name
    // clash.
    bool sameEntry(MediaKind kind, const QString &name, const QByteArray &bytes) const
    {
        QByteArray there;
        QString error;
        return m_toMedia.read(kind, name, there, error) == FileRead::Read && there == bytes;
    }

    CatalogConnection &m_from;
    const MediaStore &m_fromMedia;
    CatalogConnection &m_to;
    const MediaStore &m_toMedia;
    ProgressSink *m_progress;
    CatalogCopyCount &m_count;
    QList<QPair<MediaKind, QString>> m_written;
};

} // namespace

// The unit of work begins before anything is read; if it cannot begin, nothing is copied. Only a
// successful commit returns early. Every other path falls through to remove the files that were
// written: a failed commit, a StoreError or a cancel.
Outcome<CatalogCopyCount> CopyCatalog(CatalogConnection &from, const MediaStore &fromMedia, CatalogConnection &to, const MediaStore &toMedia,
                                      ProgressSink *progress)
{
    CatalogCopyCount count;
    QString error;
    UnitOfWork unit(to);
    if (!TakeOutcome(unit.began(), error))
        return Outcome<CatalogCopyCount>::failed(error);
    CatalogCopy copy(from, fromMedia, to, toMedia, progress, count);
    Outcome<CatalogCopyCount> outcome = Outcome<CatalogCopyCount>::cancelled();
    try {
        copy.run();
        if (TakeOutcome(unit.commit(), error))
            return Outcome<CatalogCopyCount>::done(count);
        outcome = Outcome<CatalogCopyCount>::failed(error);
    } catch (const StoreError &e) {
        outcome = Outcome<CatalogCopyCount>::failed(e.message());
        unit.rollback();
    } catch (const Cancelled &) {
        unit.rollback();
    }
    // Removes exactly the entries recorded by copyMedia, by their path inside the target's folder
    // for that kind.
    for (const auto &[kind, name] : copy.writtenFiles())
        QFile::remove(FolderMediaStore::pathIn(toMedia.folder(kind), name));
    return outcome;
}

// Handles descriptions and then pictures. Names the target already contains are skipped, and
// source entries that do not read back as Read are skipped silently. A cancel or failure returns
// at once, so entries created so far stay and the counts are dropped. Progress and cancel are
// checked at every 64th entry.
Outcome<CatalogCopyCount> AddMissingMedia(const MediaStore &from, const MediaStore &to, ProgressSink *progress)
{
    CatalogCopyCount count;
    for (const MediaKind kind : {MediaKind::Description, MediaKind::Picture}) {
        QStringList names;
        QString error;
        if (!from.names(kind, names, error))
            return Outcome<CatalogCopyCount>::failed(error);
        qint64 &added = kind == MediaKind::Description ? count.descriptions : count.pictures;
        for (int i = 0; i < names.size(); ++i) {
            if (progress && i % 64 == 0) {
                progress->setProgress(i, names.size());
                if (progress->isCancelled())
                    return Outcome<CatalogCopyCount>::cancelled();
            }
            if (to.contains(kind, names.at(i)))
                continue;
            QByteArray bytes;
            if (from.read(kind, names.at(i), bytes, error) != FileRead::Read)
                continue; // gone meanwhile, or unreadable: nothing to add
            if (to.create(kind, names.at(i), bytes, error) == MediaStore::Put::Failed)
                return Outcome<CatalogCopyCount>::failed(names.at(i) + QStringLiteral(": ") + error);
            ++added;
        }
    }
    return Outcome<CatalogCopyCount>::done(count);
}
