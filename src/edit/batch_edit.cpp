#include "batch_edit.h"

#include "description_file.h"
#include "edit_journal.h"
#include "variant_edit.h"

#include "store/server_media_store.h"

#include "base/file_names.h"
#include "base/home.h"
#include "base/progress_sink.h"
#include "store/category_store.h"
#include "store/data_module.h"
#include "store/item_edit_store.h"
#include "store/item_tables.h"
#include "store/store_attempt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

namespace {


constexpr int kItemsPerBlock = 500;
// Indexes into EditTableColumns::selected().
constexpr int kTitle = 2, kPrice = 3, kQuantity = 4, kDescription = 5, kCode = 6, kFirstPicture = 7;
constexpr int kPictureColumns = 5;
// The 4.x rows of BabyData give a value's picture the kind 1.
constexpr int kBabyValuePictureKind = 1;

// The end of a table's picture columns (the main pictures, then 新图片 where the table has it).
int picturesEnd(const EditTableColumns &columns)
{
    return kFirstPicture + kPictureColumns + (columns.pictureList.isEmpty() ? 0 : 1);
}

// What a batch edit did to an item's variants, to be written into its rows.
struct ItemVariants
{
    VariantEdit edit;
    ListingTexts written;
};

struct EditFailure
{
    QString message;
};
struct EditCancelled
{
};

int columnOf(EditField field)
{
    switch (field) {
    case EditField::Price: return kPrice;
    case EditField::Quantity: return kQuantity;
    case EditField::Title: return kTitle;
    case EditField::Code: return kCode;
    default: return -1;
    }
}

QString valueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// A few characters around the first difference, so a long description's change can be seen.
QPair<QString, QString> excerpts(const QString &before, const QString &after)
{
    constexpr qsizetype kSpan = 40;
    if (before.size() <= 2 * kSpan && after.size() <= 2 * kSpan)
        return {before, after};
    qsizetype first = 0;
    while (first < before.size() && first < after.size() && before[first] == after[first])
        ++first;
    const qsizetype from = qMax<qsizetype>(0, first - 10);
    const auto cut = [&](const QString &text) {
        return (from > 0 ? QStringLiteral("…") : QString()) + text.mid(from, 2 * kSpan)
            + (text.size() > from + 2 * kSpan ? QStringLiteral("…") : QString());
    };
    return {cut(before), cut(after)};
}

class EditRun
{
public:
    EditRun(TDm &dm, const Home &home, const BatchEdit &edit, bool dryRun, ProgressSink *progress)
        : m_dm(dm), m_home(home), m_media(CatalogMediaStore(dm, home)), m_edit(edit), m_dryRun(dryRun)
        , m_progress(progress ? progress : &m_noProgress)
    {
        m_report.changedByOperation.fill(0, edit.operations.size());
        for (const EditTableColumns &columns : EditTables()) {
            const TableDef &definition = ItemTable(columns.table);
            m_columnNames << columns.selected();
            QVector<ColumnDef> defs;
            for (const QString &name : m_columnNames.last())
                defs << *definition.column(name);
            m_columnDefs << defs;
        }
    }

    EditReport run();

private:
    // The edit's unit of work, opened by run(); a failure rises as an exception.
    EditReport editInsideWork();
    void keepJournalInCatalog();
    bool edits(EditField field) const
    {
        for (const EditOperation &op : m_edit.operations)
            if (op.field == field)
                return true;
        return false;
    }
    QString categoryList() const;
    void editItems(const QVector<qint64> &items);
    void editBlock(const QVector<qint64> &items, int from, int to);
    void editItem(qint64 bID, const QVector<QPair<int, EditRow *>> &rows);
    void editRow(int table, EditRow &row, QVector<bool> &changed, const QString &item, const ItemVariants &variants);
    ItemVariants editVariants(const QVector<QPair<int, EditRow *>> &rows, qint64 bID, const QString &item);
    void writeVariants(int table, EditRow &row, const ItemVariants &variants);
    QVariant numberResult(const EditOperation &op, const ColumnDef &column, const QVariant &value, bool &refused);
    void editDescription(const QString &reference, QVector<bool> &changed, const QString &item);
    void renamePictures();
    void sample(qint64 bID, const QString &item, int operation, const QString &before, const QString &after);
    void finishReport();

    TDm &m_dm;
    const Home &m_home;
    std::shared_ptr<MediaStore> m_media;
    const BatchEdit &m_edit;
    const bool m_dryRun;
    NullProgress m_noProgress;
    ProgressSink *m_progress;
    EditReport m_report;
    std::unique_ptr<EditStatements> m_statements;
    EditJournal m_journal;
    QHash<QString, QVector<bool>> m_descriptionsDone; // file -> which operations changed it
    QHash<QString, QString> m_renames;                // picture name -> new name
    QStringList m_refused;
    QVector<QStringList> m_columnNames;        // per table, as EditTableColumns::selected()
    QVector<QVector<ColumnDef>> m_columnDefs;  // the same columns' definitions
    qint64 m_emptyTitles = 0;
    qint64 m_titles = 0;
    qint64 m_done = 0;
};

QString EditRun::categoryList() const
{
    QStringList ids;
    for (const qint64 cID : m_edit.scope.categories) {
        const QString one = m_edit.scope.withSubcategories ? CategoryAndDescendants(m_dm, cID) : QString::number(cID);
        for (const QString &id : one.split(QLatin1Char(',')))
            if (!ids.contains(id))
                ids << id;
    }
    return ids.join(QLatin1Char(','));
}

void EditRun::sample(qint64 bID, const QString &item, int operation, const QString &before, const QString &after)
{
    if (m_report.samples.size() >= kEditSamples)
        return;
    const auto shown = excerpts(before, after);
    m_report.samples.append({bID, item, m_edit.operations[operation].label(), shown.first, shown.second});
}

QVariant EditRun::numberResult(const EditOperation &op, const ColumnDef &column, const QVariant &value, bool &refused)
{
    bool readable = false;
    const double current = value.isNull() ? 0 : value.toString().trimmed().toDouble(&readable);
    // An empty value has no current amount: only "set to" fills it, and only without a range.
    if (value.isNull() ? (op.kind != EditOperation::Set || op.limited) : (!readable || !NumberInRange(op, current)))
        return value;
    const double result = ApplyNumberOperation(op, current);
    switch (column.type) {
    case ColumnType::Decimal:
        refused = result < 0 || result > 999999999999.99;
        return result;
    case ColumnType::Integer:
        refused = result < 0 || result > 2147483647.0;
        return qint64(result);
    default: {
        const QString text = QString::number(result, 'f', op.field == EditField::Price ? 2 : 0);
        refused = result < 0 || (column.size > 0 && text.size() > column.size);
        return text;
    }
    }
}

ItemVariants EditRun::editVariants(const QVector<QPair<int, EditRow *>> &rows, qint64 bID, const QString &item)
{
    ItemVariants variants;
    bool reaches = false;
    for (const EditOperation &op : m_edit.operations)
        reaches = reaches || ReachesVariants(op);
    if (!reaches)
        return variants;
    for (const auto &entry : rows) {
        const QStringList &names = m_columnNames[entry.first];
        const EditTableColumns &columns = EditTables()[entry.first];
        if (columns.variants.isEmpty())
            continue;
        const QVariantList &values = entry.second->values;
        const auto text = [&](const QString &column) { return values[names.indexOf(column)].toString(); };
        ListingTexts texts;
        texts.skuProps = text(columns.variants[0]);
        texts.cateProps = text(columns.variants[1]);
        texts.propAlias = text(columns.variants[2]);
        texts.customValues = CustomValuesOfExtraFields(text(columns.variants[3]));
        texts.picture = text(columns.pictureList);
        texts.valuePictureKind = kBabyValuePictureKind;
        Product product = ParseProduct(texts);
        variants.edit = ApplyVariantRules(product, m_edit.operations, values[kCode].toString());
        variants.written = product.write();
        if (variants.edit.refused && (m_refused.isEmpty() || m_refused.last() != item))
            m_refused << item;
        for (const VariantEdit::Change &change : std::as_const(variants.edit.changes))
            sample(bID, item, change.operation, change.before, change.after);
        return variants; // one Taobao row per item
    }
    return variants;
}

// Writes the variant columns a rule changed, and the item's price and quantity that follow its SKUs.
void EditRun::writeVariants(int table, EditRow &row, const ItemVariants &variants)
{
    const VariantEdit &edit = variants.edit;
    const EditTableColumns &columns = EditTables()[table];
    const QStringList &names = m_columnNames[table];
    if (edit.changed && !columns.variants.isEmpty()) {
        row.values[names.indexOf(columns.variants[0])] = variants.written.skuProps;
        row.values[names.indexOf(columns.variants[1])] = variants.written.cateProps;
        row.values[names.indexOf(columns.variants[2])] = variants.written.propAlias;
        if (!edit.removed.isEmpty()) {
            const int list = names.indexOf(columns.pictureList);
            row.values[list] = WithoutValuePictures(row.values[list].toString(), edit.removed, kBabyValuePictureKind);
        }
    }
    const auto follow = [&](int i, double amount, bool price) {
        switch (m_columnDefs[table][i].type) {
        case ColumnType::Decimal: row.values[i] = amount; break;
        case ColumnType::Integer: row.values[i] = qint64(amount); break;
        default: row.values[i] = QString::number(amount, 'f', price ? 2 : 0); break;
        }
    };
    if (edit.priceChanged)
        follow(kPrice, edit.price, true);
    if (edit.quantityChanged)
        follow(kQuantity, double(edit.quantity), false);
}

void EditRun::editRow(int table, EditRow &row, QVector<bool> &changed, const QString &item, const ItemVariants &variants)
{
    const EditTableColumns &columns = EditTables()[table];
    const QStringList &names = m_columnNames[table];
    const QVariantList original = row.values;
    bool refused = false;
    for (int k = 0; k < m_edit.operations.size(); ++k) {
        const EditOperation &op = m_edit.operations[k];
        QVector<int> targets;
        if ((variants.edit.hasSkus || !op.valueName.isEmpty())
            && (op.field == EditField::Price || op.field == EditField::Quantity))
            continue; // their SKUs took the rule, or it names a value the item lacks
        if (op.field == EditField::Pictures) {
            for (int i = kFirstPicture; i < picturesEnd(columns); ++i)
                targets << i;
        } else if (columnOf(op.field) >= 0) {
            targets << columnOf(op.field);
        }
        for (const int i : targets) {
            const QVariant before = row.values[i];
            QVariant after = before;
            if (op.field == EditField::Price || op.field == EditField::Quantity) {
                bool refusedHere = false;
                after = numberResult(op, m_columnDefs[table][i], before, refusedHere);
                refused = refused || refusedHere;
            } else if (before.isNull() && op.kind != EditOperation::Prefix && op.kind != EditOperation::Suffix) {
                continue;
            } else if (op.field == EditField::Pictures && i >= kFirstPicture + kPictureColumns) {
                after = RenameInPictureList(before.toString(), op);
            } else if (op.field == EditField::Pictures) {
                if (before.toString().isEmpty())
                    continue;
                after = ApplyTextOperation(op, before.toString());
            } else {
                bool cut = false;
                after = ApplyTextOperation(op, before.toString(), &cut);
                if (cut && table == 0)
                    m_report.cutTitles << item;
            }
            if (valueText(after) == valueText(before) && after.isNull() == before.isNull())
                continue;
            row.values[i] = after;
            changed[k] = true;
            if (table == 0)
                sample(row.bID, item, k, valueText(before), valueText(after));
        }
    }
    if (refused && (m_refused.isEmpty() || m_refused.last() != item))
        m_refused << item;

    if (table == 0 && edits(EditField::Title)) {
        ++m_titles;
        if (row.values[kTitle].toString().isEmpty())
            ++m_emptyTitles;
    }

    // Picture renames, gathered from every table and done once at the end.
    for (int i = kFirstPicture; i < picturesEnd(columns); ++i) {
        if (valueText(row.values[i]) == valueText(original[i]))
            continue;
        if (i < kFirstPicture + kPictureColumns) {
            m_renames.insert(original[i].toString(), row.values[i].toString());
            continue;
        }
        const QStringList before = original[i].toString().split(QLatin1Char(';'));
        const QStringList after = row.values[i].toString().split(QLatin1Char(';'));
        for (int e = 0; e < before.size() && e < after.size(); ++e) {
            const QString from = before[e].section(QLatin1Char(':'), 0, 0);
            const QString to = after[e].section(QLatin1Char(':'), 0, 0);
            if (!from.isEmpty() && from != to)
                m_renames.insert(from, to);
        }
    }
    writeVariants(table, row, variants);
    if (table == 0 && valueText(row.values[kPrice]) != valueText(original[kPrice]))
        for (int k = 0; k < m_edit.operations.size(); ++k)
            if (variants.edit.changedByOperation.value(k) && m_edit.operations[k].field == EditField::Price) {
                sample(row.bID, item, k, valueText(original[kPrice]), valueText(row.values[kPrice]));
                break;
            }

    if (m_dryRun)
        return;
    QStringList changedColumns;
    QVariantList changedValues;
    for (int i = kTitle; i < names.size(); ++i) {
        if (valueText(row.values[i]) == valueText(original[i]) && row.values[i].isNull() == original[i].isNull())
            continue;
        m_statements->keepOldValue(columns.table, row.key, names[i], original[i]);
        changedColumns << names[i];
        changedValues << row.values[i];
    }
    if (!changedColumns.isEmpty())
        m_statements->updateRow(columns.table, columns.key, row.key, changedColumns, changedValues);
}

void EditRun::editDescription(const QString &reference, QVector<bool> &changed, const QString &item)
{
    const QString path = DescriptionFile::location(*m_media, reference);
    auto done = m_descriptionsDone.constFind(path);
    if (done == m_descriptionsDone.constEnd()) {
        QString text;
        QByteArray bytes;
        QString error;
        QVector<bool> changedHere(m_edit.operations.size(), false);
        switch (DescriptionFile::read(*m_media, reference, text, bytes, error)) {
        case DescriptionFile::Read::Missing:
            m_report.problems << QCoreApplication::translate("BatchEdit", "%1：描述文件不存在 %2").arg(item, QDir::toNativeSeparators(path));
            break;
        case DescriptionFile::Read::Failed:
            m_report.problems << QCoreApplication::translate("BatchEdit", "%1：描述文件无法读取 %2（%3）").arg(item, QDir::toNativeSeparators(path), error);
            break;
        case DescriptionFile::Read::Done: {
            const QString original = text;
            for (int k = 0; k < m_edit.operations.size(); ++k) {
                const EditOperation &op = m_edit.operations[k];
                if (op.field != EditField::Description)
                    continue;
                const QString after = ApplyTextOperation(op, text);
                if (after == text)
                    continue;
                changedHere[k] = true;
                sample(0, item, k, text, after);
                text = after;
            }
            if (text != original && !m_dryRun) {
                if (!m_journal.keepDescription(path, bytes, error) || !DescriptionFile::write(*m_media, reference, text, error))
                    throw EditFailure{QCoreApplication::translate("BatchEdit", "写入描述文件失败：%1（%2）").arg(QDir::toNativeSeparators(path), error)};
            }
            break;
        }
        }
        done = m_descriptionsDone.insert(path, changedHere);
    }
    for (int k = 0; k < changed.size(); ++k)
        changed[k] = changed[k] || done.value()[k];
}

void EditRun::editItem(qint64 bID, const QVector<QPair<int, EditRow *>> &rows)
{
    QString item;
    for (const auto &entry : rows)
        if (entry.first == 0)
            item = entry.second->values[kTitle].toString();
    if (item.isEmpty())
        item = QStringLiteral("#") + QString::number(bID);

    const ItemVariants variants = editVariants(rows, bID, item);
    QVector<bool> changed(m_edit.operations.size(), false);
    for (int k = 0; k < variants.edit.changedByOperation.size(); ++k)
        changed[k] = variants.edit.changedByOperation[k];
    for (const auto &entry : rows)
        editRow(entry.first, *entry.second, changed, item, variants);

    if (edits(EditField::Description)) {
        QStringList references;
        for (const auto &entry : rows) {
            const QString reference = entry.second->values[kDescription].toString();
            if (!reference.isEmpty() && !references.contains(reference))
                references << reference;
        }
        for (const QString &reference : references)
            editDescription(reference, changed, item);
    }

    bool any = false;
    for (int k = 0; k < changed.size(); ++k) {
        m_report.changedByOperation[k] += changed[k] ? 1 : 0;
        any = any || changed[k];
    }
    m_report.changedItems += any ? 1 : 0;
}

void EditRun::editBlock(const QVector<qint64> &items, int from, int to)
{
    const QSet<qint64> inScope(items.begin() + from, items.begin() + to);
    QVector<QVector<EditRow>> tables;
    QHash<qint64, QVector<QPair<int, EditRow *>>> byItem;
    for (const EditTableColumns &columns : EditTables())
        tables << ReadEditRows(m_dm, columns, items[from], items[to - 1]);
    for (int t = 0; t < tables.size(); ++t)
        for (EditRow &row : tables[t])
            if (inScope.contains(row.bID))
                byItem[row.bID].append({t, &row});
    for (int i = from; i < to; ++i) {
        if (m_progress->isCancelled())
            throw EditCancelled{};
        editItem(items[i], byItem.value(items[i]));
        if (++m_done % 100 == 0)
            m_progress->setProgress(m_done, items.size());
    }
}

void EditRun::editItems(const QVector<qint64> &items)
{
    m_report.items = items.size();
    m_progress->setLabel(m_dryRun ? QCoreApplication::translate("BatchEdit", "正在预览批量编辑…") : QCoreApplication::translate("BatchEdit", "正在批量编辑…"));
    m_progress->setProgress(0, items.size());
    for (int from = 0; from < items.size(); from += kItemsPerBlock)
        editBlock(items, from, qMin<int>(items.size(), from + kItemsPerBlock));
    m_progress->setProgress(items.size(), items.size());
}

void EditRun::renamePictures()
{
    QHash<QString, QString> targets; // new name -> old name
    QList<QPair<QString, QString>> entries;
    for (auto it = m_renames.cbegin(); it != m_renames.cend(); ++it) {
        const QString &from = it.key();
        const QString &to = it.value();
        if (to.isEmpty() || !IsPlainFileName(to))
            throw EditFailure{QCoreApplication::translate("BatchEdit", "图片名称“%1”改为“%2”后不能作为文件名").arg(from, to)};
        if (targets.contains(to) && targets.value(to) != from)
            throw EditFailure{QCoreApplication::translate("BatchEdit", "图片“%1”和“%2”将得到同一个名称“%3”").arg(targets.value(to), from, to)};
        targets.insert(to, from);
        const QString source = m_media->entryWithStem(MediaKind::Picture, from);
        if (source.isEmpty())
            continue;
        const QString target = to + source.mid(from.size());
        if (m_media->contains(MediaKind::Picture, target))
            throw EditFailure{QCoreApplication::translate("BatchEdit", "图片“%1”已存在，不能把“%2”改为这个名称").arg(target, from)};
        entries.append({source, target});
    }
    if (m_dryRun)
        return;
    const auto located = [this](const QString &name) {
        return m_media->inFolders() ? QDir(m_media->folder(MediaKind::Picture)).filePath(name) : name;
    };
    for (const auto &entry : entries) {
        QString error;
        if (!m_journal.keepRename(located(entry.first), located(entry.second), error))
            throw EditFailure{error};
        if (!m_media->rename(MediaKind::Picture, entry.first, entry.second, error))
            throw EditFailure{QCoreApplication::translate("BatchEdit", "图片改名失败：%1").arg(QDir::toNativeSeparators(located(entry.first)))};
    }
}

void EditRun::finishReport()
{
    if (m_titles > 0 && m_emptyTitles == m_titles)
        m_report.warnings << QCoreApplication::translate("BatchEdit", "所有商品的标题都将变为空");
    else if (m_emptyTitles > 0)
        m_report.warnings << QCoreApplication::translate("BatchEdit", "%1 个商品的标题将变为空").arg(m_emptyTitles);
    if (!m_refused.isEmpty()) {
        QStringList shown = m_refused.mid(0, 10);
        throw EditFailure{QCoreApplication::translate("BatchEdit", "价格或数量将小于零或超出范围，整个编辑未执行：%1%2")
                              .arg(shown.join(QStringLiteral("、")),
                                   m_refused.size() > 10 ? QCoreApplication::translate("BatchEdit", " 等 %1 个商品").arg(m_refused.size()) : QString())};
    }
}

EditReport EditRun::run()
{
    for (const EditOperation &op : m_edit.operations) {
        if (!ValidateOperation(op, m_report.error))
            return m_report;
    }
    if (m_edit.operations.isEmpty()) {
        m_report.error = QCoreApplication::translate("BatchEdit", "没有选择任何编辑操作");
        return m_report;
    }
    if (!m_dm.beginWork(&m_report.error)) {
        m_dm.rollbackWork();
        return m_report;
    }
    try {
        const Outcome<EditReport> edited = AttemptStore([this] { return editInsideWork(); });
        if (edited.isDone())
            return edited.value();
        m_report.error = edited.error();
    } catch (const EditFailure &e) {
        m_report.error = e.message;
    } catch (const EditCancelled &) {
        m_report.status = EditReport::Cancelled;
        m_report.error = QCoreApplication::translate("BatchEdit", "批量编辑已取消，没有任何改动");
    }
    m_statements.reset();
    m_dm.rollbackWork();
    m_journal.rollBack();
    return m_report;
}

// A server catalog keeps the journal too, in the edit's own unit of work: another computer may
// be the one that undoes the edit.
void EditRun::keepJournalInCatalog()
{
    if (m_media->inFolders())
        return;
    QHash<QString, QByteArray> files;
    if (!m_journal.files(files, m_report.error))
        throw EditFailure{QCoreApplication::translate("BatchEdit", "无法保存撤销记录：%1").arg(m_report.error)};
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        if (!file.value().isEmpty()) // an edit of columns only kept nothing
            KeepEditJournalFile(m_dm, file.key(), file.value());
}

EditReport EditRun::editInsideWork()
{
    const QVector<qint64> items = EditScopeItems(m_dm, categoryList(), m_edit.scope.tickedOnly);
    if (!m_dryRun) {
        EnsureEditUndoTables(m_dm);
        EditFiles::recoverInterrupted(m_home, ReadLastEdit(m_dm).folder);
        ClearEditUndo(m_dm);
        if (!m_journal.begin(m_home, m_report.error))
            throw EditFailure{QCoreApplication::translate("BatchEdit", "无法建立撤销目录：%1").arg(m_report.error)};
        m_statements = std::make_unique<EditStatements>(m_dm);
    }
    editItems(items);
    finishReport();
    renamePictures();
    if (m_dryRun || m_report.changedItems == 0) {
        // An edit that changed nothing leaves the last edit's undo as it was.
        m_statements.reset();
        m_dm.rollbackWork();
        m_journal.rollBack();
        m_report.status = EditReport::Done;
        return m_report;
    }
    QStringList labels;
    for (const EditOperation &op : m_edit.operations)
        labels << op.label();
    RecordLastEdit(m_dm, m_journal.folder(),
                   labels.join(QStringLiteral("；")) + QCoreApplication::translate("BatchEdit", "（%1 个商品）").arg(m_report.changedItems),
                   QDateTime::currentDateTime().toString(Qt::ISODate));
    keepJournalInCatalog();
    m_statements.reset();
    if (!m_dm.commitWork(&m_report.error)) {
        m_journal.rollBack();
        return m_report;
    }
    m_journal.committed();
    m_report.status = EditReport::Done;
    return m_report;
}

const EditTableColumns *tableNamed(const QString &name)
{
    for (const EditTableColumns &columns : EditTables())
        if (columns.table == name)
            return &columns;
    return nullptr;
}

// Puts back the files of the last edit. A server catalog's journal comes from the catalog: the
// edit may have been made elsewhere. (An edit made before catalogs kept it has its journal in
// this home's folder only.)
bool restoreEditedFiles(TDm &dm, const Home &home, const QString &folder, QString &error)
{
    const std::shared_ptr<MediaStore> media = CatalogMediaStore(dm, home);
    QTemporaryDir fetched;
    QString journal = folder;
    const QHash<QString, QByteArray> kept = ReadEditJournalFiles(dm);
    if (!kept.isEmpty()) {
        if (!fetched.isValid() || !EditFiles::lay(fetched.path(), kept, error))
            return false;
        journal = fetched.path();
    }
    return EditFiles::restore(journal, error, media->inFolders() ? nullptr : media.get());
}

// The undo's unit of work, opened by the caller; a failure rises as an exception.
void undoInsideWork(TDm &dm, const Home &home, ProgressSink &progress, EditReport &report)
{
    EnsureEditUndoTables(dm);
    const LastEditRecord last = ReadLastEdit(dm);
    EditFiles::recoverInterrupted(home, last.folder);
    if (!last.exists)
        throw EditFailure{QCoreApplication::translate("BatchEdit", "没有可以撤销的批量编辑")};
    progress.setLabel(QCoreApplication::translate("BatchEdit", "正在撤销上次批量编辑…"));
    {
        EditStatements statements(dm);
        qint64 after = 0;
        for (;;) {
            const QVector<KeptValue> values = ReadKeptValues(dm, after, 1000);
            if (values.isEmpty())
                break;
            for (const KeptValue &kept : values) {
                const EditTableColumns *columns = tableNamed(kept.table);
                if (!columns || !columns->selected().contains(kept.column))
                    throw EditFailure{QCoreApplication::translate("BatchEdit", "撤销记录无效：%1.%2").arg(kept.table, kept.column)};
                statements.updateRow(columns->table, columns->key, kept.rowKey, {kept.column}, {kept.value});
                ++report.changedItems;
            }
        }
    }
    const QString folder = home.root() + QLatin1Char('/') + last.folder;
    QString error;
    if (!restoreEditedFiles(dm, home, folder, error))
        throw EditFailure{QCoreApplication::translate("BatchEdit", "恢复描述文件失败：%1").arg(error)};
    ClearEditUndo(dm);
    if (!dm.commitWork(&report.error))
        return;
    QDir(folder).removeRecursively();
    report.status = EditReport::Done;
}

} // namespace

EditReport PreviewBatchEdit(TDm &dm, const Home &home, const BatchEdit &edit, ProgressSink *progress)
{
    return EditRun(dm, home, edit, true, progress).run();
}

EditReport ApplyBatchEdit(TDm &dm, const Home &home, const BatchEdit &edit, ProgressSink *progress)
{
    return EditRun(dm, home, edit, false, progress).run();
}

EditReport RunBatchEdit(TDm &dm, const Home &home, const BatchEdit &edit, bool dryRun, ProgressSink *progress)
{
    return EditRun(dm, home, edit, dryRun, progress).run();
}

QString LastBatchEditSummary(TDm &dm)
{
    const Outcome<QString> summary = AttemptStore([&] {
        EnsureEditUndoTables(dm);
        return ReadLastEdit(dm).summary;
    });
    return summary.value(); // none when it cannot be read
}

EditReport UndoLastBatchEdit(TDm &dm, const Home &home, ProgressSink *progress)
{
    EditReport report;
    NullProgress none;
    if (!progress)
        progress = &none;
    if (!dm.beginWork(&report.error)) {
        dm.rollbackWork();
        return report;
    }
    try {
        const Outcome<> undone = AttemptStore([&] { undoInsideWork(dm, home, *progress, report); });
        if (undone.isDone())
            return report;
        report.error = undone.error();
    } catch (const EditFailure &e) {
        report.error = e.message;
    }
    dm.rollbackWork();
    return report;
}
