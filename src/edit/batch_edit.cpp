/*
 * Runs a batch edit over the items of chosen categories, either as a preview that rolls everything
 * back or for real with an undo journal. run() validates the operations and opens a unit of work;
 * editInsideWork() locks the categories and starts a history entry (real runs only), collects the
 * item ids and edits them in blocks, then checks for refused numbers, renames pictures, and
 * finally rolls back (preview or nothing changed) or records the summary, prunes the history and
 * commits. For each item, the variant rules run first, then its description files, then each
 * table's row, whose changed columns are journaled and updated. Changed descriptions and renamed
 * or fitted pictures become new media entries beside the old ones. m_renames, m_fittedNames and
 * m_newDescriptions are shared across all items, and any failure or cancel rolls the unit back and
 * removes the entries made so far.
 */
#include "batch_edit.h"

#include "description_file.h"
#include "edit_history.h"
#include "variant_edit.h"

#include "pictures/fit_picture.h"
#include "store/server_media_store.h"

#include "base/ansi_text.h"
#include "base/file_names.h"
#include "base/home.h"
#include "base/progress_sink.h"
#include "store/category_store.h"
#include "store/conversions.h"
#include "store/catalog_connection.h"
#include "store/item_edit_store.h"
#include "store/item_tables.h"
#include "store/store_attempt.h"
#include "store/unit_of_work.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <cmath>
#include <tuple>

namespace {


// Items per block: each block reads every table's rows between the slice's first and last item id,
// then keeps only the rows of items in the slice.
constexpr int kItemsPerBlock = 500;
// Indexes into EditTableColumns::selected().
constexpr int kTitle = 2, kPrice = 3, kQuantity = 4, kDescription = 5, kCode = 6, kFirstPicture = 7;
// Five single-picture columns from kFirstPicture (indexes 7 to 11); a table with a picture list
// holds it right after them, at 12.
constexpr int kPictureColumns = 5;
// The 4.x rows of BabyData give a value's picture the kind 1.
constexpr int kBabyValuePictureKind = 1;

// The end of a table's picture columns (the main pictures, then 新图片 where the table has it).
int picturesEnd(const EditTableColumns &columns)
{
    // For example, a table with a picture list ends at 7 + 5 + 1 = 13; without one it ends at 12.
    return kFirstPicture + kPictureColumns + (columns.pictureList.isEmpty() ? 0 : 1);
}

// What a batch edit did to an item's variants, to be written into its rows.
struct ItemVariants
{
    // The variant rules' result: per-operation changes, refusals, removed values, and the price
    // and quantity that the item's SKUs give it.
    VariantEdit edit;
    // The parsed product written back as texts, used only when edit.changed.
    ListingTexts written;
};

// Thrown by editBlock when the progress sink asks to cancel; run() catches it and rolls everything
// back.
struct EditCancelled
{
};

// The column an operation edits in a row; -1 for any other field, so editRow gives such an
// operation no single-column target.
int columnOf(EditField field)
{
    // Pictures and Description fall to the default, since pictures span several columns and
    // descriptions live in files.
    switch (field) {
    case EditField::Price: return kPrice;
    case EditField::Quantity: return kQuantity;
    case EditField::Title: return kTitle;
    case EditField::Code: return kCode;
    default: return -1;
    }
}

// Doubles are printed with 15 significant digits, so before and after compare by what a user sees:
// 19.9 reads "19.9", and tiny binary differences beyond that do not count as changes.
QString valueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// A few characters around the first difference, so a long description's change can be seen.
QPair<QString, QString> excerpts(const QString &before, const QString &after)
{
    // Texts of up to 80 characters are shown whole.
    constexpr qsizetype kSpan = 40;
    if (before.size() <= 2 * kSpan && after.size() <= 2 * kSpan)
        return {before, after};
    qsizetype first = 0;
    while (first < before.size() && first < after.size() && before[first] == after[first])
        ++first;
    // The cut starts 10 characters before the first difference: if it is at 100, both texts show
    // characters 90 to 169, with "…" before them and also after them when longer than 170.
    const qsizetype from = qMax<qsizetype>(0, first - 10);
    const auto cut = [&](const QString &text) {
        return (from > 0 ? QStringLiteral("…") : QString()) + text.mid(from, 2 * kSpan)
            + (text.size() > from + 2 * kSpan ? QStringLiteral("…") : QString());
    };
    return {cut(before), cut(after)};
}

// One batch edit, built for a single run() call; its fields carry the state shared by all items.
class EditRun
{
public:
    EditRun(CatalogConnection &dm, const Home &home, const BatchEdit &edit, bool dryRun, ProgressSink *progress)
        : m_dm(dm), m_home(home), m_media(CatalogMediaStore(dm, home)), m_edit(edit), m_dryRun(dryRun)
        , m_progress(progress ? progress : &m_noProgress)
    {
        // One counter per operation, counting the items that the operation changed.
        m_report.changedByOperation.fill(0, edit.operations.size());
        // Caches each table's selected column names and their definitions by index; every selected
        // name must exist in the table's definition, since column() is dereferenced.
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
    EditReport editInsideWork(UnitOfWork &unit);
    void startJournal(const IdList &categories);
    void pruneHistory();
    // Whether any operation targets the field.
    bool edits(EditField field) const
    {
        for (const EditOperation &op : m_edit.operations)
            if (op.field == field)
                return true;
        return false;
    }
    IdList categoryList() const;
    void editItems(const QVector<qint64> &items);
    void editBlock(const QVector<qint64> &items, int from, int to);
    void editItem(qint64 bID, const QVector<QPair<int, EditRow *>> &rows);
    void editRow(int table, EditRow &row, QVector<bool> &changed, const QString &item, const ItemVariants &variants);
    ItemVariants editVariants(const QVector<QPair<int, EditRow *>> &rows, qint64 bID, const QString &item);
    void writeVariants(int table, EditRow &row, const ItemVariants &variants);
    QVariant numberResult(const EditOperation &op, const ColumnDef &column, const QVariant &value, bool &refused);
    void editDescription(const QString &reference, QVector<bool> &changed, const QString &item);
    QString descriptionLocation(const QString &reference);
    QString writeNewDescription(const QString &path, const QString &text);
    void renamePictures();
    QString fittedPicture(const QString &stem, const PictureLimits &limits);
    QString fitInPictureList(const QString &list, const PictureLimits &limits);
    QString freeFittedStem(const QString &stem) const;
    void sample(qint64 bID, const QString &item, int operation, const QString &before, const QString &after);
    void finishReport();

    CatalogConnection &m_dm;
    const Home &m_home;
    // The store for pictures and descriptions, built from the connection and home.
    std::shared_ptr<MediaStore> m_media;
    const BatchEdit &m_edit;
    const bool m_dryRun;
    // Stands in when no sink is given, so the rest of the code calls m_progress without null
    // checks.
    NullProgress m_noProgress;
    ProgressSink *m_progress;
    EditReport m_report;
    // Made only for real runs; editRow returns before using it in a preview.
    std::unique_ptr<EditStatements> m_statements;
    // The history entry that startJournal opens; journal records and media entries are filed under
    // it.
    qint64 m_editId = 0;
    // Numbers every journaled column change across the whole edit.
    qint64 m_seq = 0;
    QList<JournalMedia> m_made;                       // entries this edit made
    QList<JournalMedia> m_pruned;                     // folder entries to remove once committed
    QHash<QString, QString> m_locations;              // reference -> description location
    QHash<QString, QVector<bool>> m_descriptionsDone; // location -> which operations changed it
    QHash<QString, QString> m_newDescriptions;        // location -> the new entry's name
    QList<std::tuple<int, QString, QString>> m_descriptionSamples; // of the current item
    QHash<QString, QString> m_renames;                // picture name -> new name
    QHash<QString, QString> m_fittedNames;            // picture name -> the fitted picture's (or its own)
    QSet<QString> m_fittedMade;                       // names of the fitted pictures this edit stores
    // Names of items with a refused price or quantity; an item's rows are edited together, so
    // checking only the last name keeps each item once.
    QStringList m_refused;
    QVector<QStringList> m_columnNames;        // per table, as EditTableColumns::selected()
    QVector<QVector<ColumnDef>> m_columnDefs;  // the same columns' definitions
    // Counts first-table rows whose title came out empty, only when titles are edited; m_titles
    // counts all such rows.
    qint64 m_emptyTitles = 0;
    qint64 m_titles = 0;
    // Items done so far, used for progress across blocks.
    qint64 m_done = 0;
};

// The chosen categories, with their descendants when asked, in order of first appearance; a
// category under another chosen one is listed once.
IdList EditRun::categoryList() const
{
    IdList ids;
    for (const qint64 cID : m_edit.scope.categories) {
        const IdList one = m_edit.scope.withSubcategories ? CategoryAndDescendants(m_dm, cID) : IdList{cID};
        for (const qint64 id : one)
            if (!ids.contains(id))
                ids << id;
    }
    return ids;
}

void EditRun::sample(qint64 bID, const QString &item, int operation, const QString &before, const QString &after)
{
    // At most kEditSamples samples are kept; later changes are still counted, just not shown.
    if (m_report.samples.size() >= kEditSamples)
        return;
    const auto shown = excerpts(before, after);
    m_report.samples.append({bID, item, m_edit.operations[operation].label(), shown.first, shown.second});
}

// Applies a price or quantity operation to one column's value, and sets refused when the result
// cannot be stored. The value is returned even then, but finishReport turns any refusal into a
// failure, so nothing is committed.
QVariant EditRun::numberResult(const EditOperation &op, const ColumnDef &column, const QVariant &value, bool &refused)
{
    bool readable = false;
    // A stored " 12.5 " is read as 12.5; text that is not a number leaves readable false.
    const double current = value.isNull() ? 0 : value.toString().trimmed().toDouble(&readable);
    // An empty value has no current amount: only "set to" fills it, and only without a range.
    if (value.isNull() ? (op.kind != EditOperation::Set || op.limited) : (!readable || !NumberInRange(op, current)))
        return value;
    const double result = ApplyNumberOperation(op, current);
    switch (column.type) {
    case ColumnType::Decimal:
        // Decimal columns refuse negatives and anything above 999999999999.99.
        refused = result < 0 || result > 999999999999.99;
        return result;
    case ColumnType::Integer:
        refused = result < 0 || result > 2147483647.0;
        // Integer results are truncated toward zero: 12.7 becomes 12.
        return qint64(result);
    default: {
        // Text columns take two decimals for a price and none otherwise; with a size of 5, a price
        // of 1234.5 gives "1234.50", 7 characters, and is refused.
        const QString text = QString::number(result, 'f', op.field == EditField::Price ? 2 : 0);
        refused = result < 0 || (column.size > 0 && text.size() > column.size);
        return text;
    }
    }
}

// Runs the variant rules on the first of the item's rows whose table has variant columns, and
// returns an empty result when no operation reaches variants.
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
        // The four variant columns, in order: SKU properties, category properties, property
        // aliases and the extra fields holding custom values.
        texts.skuProps = text(columns.variants[0]);
        texts.cateProps = text(columns.variants[1]);
        texts.propAlias = text(columns.variants[2]);
        texts.customValues = CustomValuesOfExtraFields(text(columns.variants[3]));
        texts.picture = text(columns.pictureList);
        texts.valuePictureKind = kBabyValuePictureKind;
        Product product = ParseProduct(texts);
        // The item's code column is passed along with the operations.
        variants.edit = ApplyVariantRules(product, m_edit.operations, values[kCode].toString());
        variants.written = product.write();
        if (variants.edit.refused && (m_refused.isEmpty() || m_refused.last() != item))
            m_refused << item;
        for (const VariantEdit::Change &change : std::as_const(variants.edit.changes))
            sample(bID, item, change.operation, change.before, change.after);
        // Later rows are not parsed; only one row per item carries variants.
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
    // Variant columns are rewritten only when a rule changed them; removed values also lose their
    // pictures in the picture list.
    if (edit.changed && !columns.variants.isEmpty()) {
        row.values[names.indexOf(columns.variants[0])] = variants.written.skuProps;
        row.values[names.indexOf(columns.variants[1])] = variants.written.cateProps;
        row.values[names.indexOf(columns.variants[2])] = variants.written.propAlias;
        if (!edit.removed.isEmpty()) {
            const int list = names.indexOf(columns.pictureList);
            row.values[list] = WithoutValuePictures(row.values[list].toString(), edit.removed, kBabyValuePictureKind);
        }
    }
    // Writes an amount in the column's own type: a number, a truncated integer, or text with two
    // decimals for prices and none for quantities.
    const auto follow = [&](int i, double amount, bool price) {
        switch (m_columnDefs[table][i].type) {
        case ColumnType::Decimal: row.values[i] = amount; break;
        case ColumnType::Integer: row.values[i] = qint64(amount); break;
        default: row.values[i] = QString::number(amount, 'f', price ? 2 : 0); break;
        }
    };
    // A rule that only asks the item to follow its SKUs leaves a value that already does as it is
    // written ("10" stays, not "10.00").
    const auto differs = [&](int i, double amount, bool price) {
        bool readable = false;
        const double current = row.values[i].toString().trimmed().toDouble(&readable);
        // A value counts as different when it is null, unreadable, or off by half a cent (price)
        // or half a unit (quantity): "10" against 10.004 stays.
        return row.values[i].isNull() || !readable || std::abs(current - amount) >= (price ? 0.005 : 0.5);
    };
    // These run for every row of the item, so each table's price and quantity follow the SKUs.
    if (edit.priceChanged || (edit.followPrice && differs(kPrice, edit.price, true)))
        follow(kPrice, edit.price, true);
    if (edit.quantityChanged || (edit.followQuantity && differs(kQuantity, double(edit.quantity), false)))
        follow(kQuantity, double(edit.quantity), false);
}

// Applies the operations to one table row of an item, sets changed[k] for each operation that
// altered it, records picture renames, and, in a real run, journals and updates the changed
// columns.
void EditRun::editRow(int table, EditRow &row, QVector<bool> &changed, const QString &item, const ItemVariants &variants)
{
    const EditTableColumns &columns = EditTables()[table];
    const QStringList &names = m_columnNames[table];
    // The untouched values, used for the diffs, picture renames and journal below.
    const QVariantList original = row.values;
    // A changed description is a new entry: the row names it from now on.
    if (!row.values[kDescription].isNull()) {
        // editItem runs the descriptions before the rows, so every row naming a rewritten location
        // now takes the new entry's name, even when its reference text differs.
        const QString renamed = m_newDescriptions.value(descriptionLocation(row.values[kDescription].toString()));
        if (!renamed.isEmpty())
            row.values[kDescription] = renamed;
    }
    bool refused = false;
    for (int k = 0; k < m_edit.operations.size(); ++k) {
        const EditOperation &op = m_edit.operations[k];
        QVector<int> targets;
        if (op.kind == EditOperation::FromSkus)
            continue; // the item follows its SKUs below
        // With SKUs, the rules already went to the SKUs; an operation naming a variant value does
        // not apply to the item's own price or quantity.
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
            } else if (op.kind == EditOperation::FitPictures) {
                // In the list column each entry is fitted; a single-picture column holds one name.
                after = i >= kFirstPicture + kPictureColumns ? fitInPictureList(before.toString(), op.pictureLimits)
                                                             : fittedPicture(before.toString(), op.pictureLimits);
            } else if (op.field == EditField::Pictures && i >= kFirstPicture + kPictureColumns) {
                after = RenameInPictureList(before.toString(), op);
            } else if (op.field == EditField::Pictures) {
                // An empty but non-null picture column has nothing to rename.
                if (before.toString().isEmpty())
                    continue;
                after = ApplyTextOperation(op, before.toString());
            } else {
                bool cut = false;
                after = ApplyTextOperation(op, before.toString(), &cut);
                // A text the operation had to cut is reported only for the first table, so each
                // item is listed once.
                if (cut && table == 0)
                    m_report.cutTitles << item;
            }
            // Null and empty text differ, so turning one into the other counts as a change.
            if (valueText(after) == valueText(before) && after.isNull() == before.isNull())
                continue;
            row.values[i] = after;
            changed[k] = true;
            // Samples come only from the first table, so an item's change is not previewed once
            // per table.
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
        // Only picture columns that changed add renames; a fit adds its new name here too, and
        // renamePictures skips those.
        if (valueText(row.values[i]) == valueText(original[i]))
            continue;
        if (i < kFirstPicture + kPictureColumns) {
            m_renames.insert(original[i].toString(), row.values[i].toString());
            continue;
        }
        // List entries are "name:…" joined by ';', paired by position: "a:1;b:2" becoming
        // "a-fit:1;b:2" records a → a-fit.
        const QStringList before = original[i].toString().split(QLatin1Char(';'));
        const QStringList after = row.values[i].toString().split(QLatin1Char(';'));
        for (int e = 0; e < before.size() && e < after.size(); ++e) {
            const QString from = before[e].section(QLatin1Char(':'), 0, 0);
            const QString to = after[e].section(QLatin1Char(':'), 0, 0);
            if (!from.isEmpty() && from != to)
                m_renames.insert(from, to);
        }
    }
    // Written after the operations, so prices and quantities that follow the SKUs win over them.
    writeVariants(table, row, variants);
    // An operation that only asks the item to follow its SKUs counts as changing the row when its
    // column ended different.
    for (int k = 0; k < m_edit.operations.size(); ++k) {
        const EditOperation &op = m_edit.operations[k];
        const int i = columnOf(op.field);
        if (op.kind != EditOperation::FromSkus || valueText(row.values[i]) == valueText(original[i]))
            continue;
        changed[k] = true;
        if (table == 0)
            sample(row.bID, item, k, valueText(original[i]), valueText(row.values[i]));
    }
    // A price that changed through the SKUs is sampled once, under the first price operation that
    // changed any SKU.
    if (table == 0 && valueText(row.values[kPrice]) != valueText(original[kPrice]))
        for (int k = 0; k < m_edit.operations.size(); ++k)
            if (variants.edit.changedByOperation.value(k) && m_edit.operations[k].field == EditField::Price) {
                sample(row.bID, item, k, valueText(original[kPrice]), valueText(row.values[kPrice]));
                break;
            }

    // A preview stops before any journal or database write.
    if (m_dryRun)
        return;
    QStringList changedColumns;
    QVariantList changedValues;
    // Columns before kTitle are never journaled or written.
    for (int i = kTitle; i < names.size(); ++i) {
        if (valueText(row.values[i]) == valueText(original[i]) && row.values[i].isNull() == original[i].isNull())
            continue;
        // Each changed column gets its own journal record with the old and new value, numbered
        // across the edit.
        m_statements->keep(m_editId, {++m_seq, columns.table, columns.key, row.key, row.bID, names[i], original[i], row.values[i]});
        changedColumns << names[i];
        changedValues << row.values[i];
    }
    // Only the changed columns are updated.
    if (!changedColumns.isEmpty())
        m_statements->updateRow(columns.table, columns.key, row.key, changedColumns, changedValues);
}

// Resolves a description reference to its location in the store, once per reference per edit.
QString EditRun::descriptionLocation(const QString &reference)
{
    auto known = m_locations.constFind(reference);
    if (known == m_locations.constEnd())
        known = m_locations.insert(reference, DescriptionFile::location(*m_media, reference));
    return known.value();
}

// A changed description is written as a new entry beside the old one, which stays for undo: the
// rows name the new entry inside the edit's unit of work, so whatever stops the edit leaves every
// row naming the old, unchanged entry (a new entry no row names is harmless).
void EditRun::editDescription(const QString &reference, QVector<bool> &changed, const QString &item)
{
    const QString path = descriptionLocation(reference);
    // A location is read and rewritten once per edit; later items naming it reuse its
    // per-operation flags and count as changed too.
    auto done = m_descriptionsDone.constFind(path);
    if (done == m_descriptionsDone.constEnd()) {
        QString text;
        QByteArray bytes;
        QString error;
        QVector<bool> changedHere(m_edit.operations.size(), false);
        switch (DescriptionFile::read(*m_media, reference, text, bytes, error)) {
        // A missing or unreadable file is reported and recorded with no changes, so it is not
        // tried again.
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
                // Operations apply in order, each to the previous one's result.
                if (after == text)
                    continue;
                changedHere[k] = true;
                // Held until the item's rows are sampled; editItem appends them after the rows.
                m_descriptionSamples.append({k, text, after});
                text = after;
            }
            // A preview writes no entry, so its rows keep the old names.
            if (text != original && !m_dryRun)
                m_newDescriptions.insert(path, writeNewDescription(path, text));
            break;
        }
        }
        done = m_descriptionsDone.insert(path, changedHere);
    }
    for (int k = 0; k < changed.size(); ++k)
        changed[k] = changed[k] || done.value()[k];
}

// Stores the rewritten description under a new braced, upper-case UUID name ending in ".htm",
// records it in the journal and returns that name; it throws EditFailure when the store cannot
// take it.
QString EditRun::writeNewDescription(const QString &path, const QString &text)
{
    const QString name = QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".htm");
    QString error;
    if (!m_media->prepare(MediaKind::Description, error)
        || m_media->create(MediaKind::Description, name, AnsiText::encode(text), error) != MediaStore::Put::Written)
        throw EditFailure{QCoreApplication::translate("BatchEdit", "写入描述文件失败：%1（%2）").arg(name, error)};
    // The old entry goes once the edit leaves the history; one outside the store is never removed.
    const QFileInfo old(path);
    // An old entry counts as the store's when the store has no folders, or when it lies in the
    // description folder; outside it, the journal gets no old name.
    const bool inStore = !m_media->inFolders()
        || QFileInfo(old.path()).canonicalFilePath() == QFileInfo(m_media->folder(MediaKind::Description)).canonicalFilePath();
    const JournalMedia made{MediaKind::Description, inStore ? old.fileName() : QString(), name};
    m_made << made;
    // Kept in the journal so undo and pruning know which entry replaced which.
    KeepJournalMedia(m_dm, m_editId, made);
    return name;
}

// Edits one item: variants first, then its distinct description references, then each table's row,
// then the description samples, and finally counts which operations changed it.
void EditRun::editItem(qint64 bID, const QVector<QPair<int, EditRow *>> &rows)
{
    QString item;
    for (const auto &entry : rows)
        if (entry.first == 0)
            item = entry.second->values[kTitle].toString();
    // An item with no first-table row, or an empty title, is named by its id, as "#42".
    if (item.isEmpty())
        item = QStringLiteral("#") + QString::number(bID);

    const ItemVariants variants = editVariants(rows, bID, item);
    QVector<bool> changed(m_edit.operations.size(), false);
    // Changes made to the SKUs count for their operations even when no row column differs.
    for (int k = 0; k < variants.edit.changedByOperation.size(); ++k)
        changed[k] = variants.edit.changedByOperation[k];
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
    for (const auto &entry : rows)
        editRow(entry.first, *entry.second, changed, item, variants);
    // The description's changes follow the rows' in the preview, as the operations come.
    for (const auto &[operation, before, after] : std::as_const(m_descriptionSamples))
        sample(0, item, operation, before, after);
    m_descriptionSamples.clear();

    // An item counts once per operation that changed anything in it, and once overall.
    bool any = false;
    for (int k = 0; k < changed.size(); ++k) {
        m_report.changedByOperation[k] += changed[k] ? 1 : 0;
        any = any || changed[k];
    }
    m_report.changedItems += any ? 1 : 0;
}

// Reads each table's rows for the slice [from, to), groups them by item and edits the items in
// slice order.
void EditRun::editBlock(const QVector<qint64> &items, int from, int to)
{
    const QSet<qint64> inScope(items.begin() + from, items.begin() + to);
    QVector<QVector<EditRow>> tables;
    QHash<qint64, QVector<QPair<int, EditRow *>>> byItem;
    for (const EditTableColumns &columns : EditTables())
        tables << ReadEditRows(m_dm, columns, items[from], items[to - 1]);
    // Row pointers are taken only after every table is read, and tables is not changed after that.
    for (int t = 0; t < tables.size(); ++t)
        for (EditRow &row : tables[t])
            if (inScope.contains(row.bID))
                byItem[row.bID].append({t, &row});
    for (int i = from; i < to; ++i) {
        // Cancelling is checked before each item; the exception abandons the whole edit.
        if (m_progress->isCancelled())
            throw EditCancelled{};
        // An item with no rows gets an empty list and changes nothing.
        editItem(items[i], byItem.value(items[i]));
        // Progress is reported every 100 items.
        if (++m_done % 100 == 0)
            m_progress->setProgress(m_done, items.size());
    }
}

void EditRun::editItems(const QVector<qint64> &items)
{
    m_report.items = items.size();
    m_progress->setLabel(m_dryRun ? QCoreApplication::translate("BatchEdit", "正在预览批量编辑…") : QCoreApplication::translate("BatchEdit", "正在批量编辑…"));
    m_progress->setProgress(0, items.size());
    // For example, 1234 items run as blocks 0–500, 500–1000 and 1000–1234.
    for (int from = 0; from < items.size(); from += kItemsPerBlock)
        editBlock(items, from, qMin<int>(items.size(), from + kItemsPerBlock));
    m_progress->setProgress(items.size(), items.size());
}

// Checks every recorded picture rename before making any: the new name must be a plain file name,
// no two pictures may take one name, and no entry may already hold it. A preview runs the checks
// too, then stops.
void EditRun::renamePictures()
{
    QHash<QString, QString> targets; // new name -> old name
    QList<QPair<QString, QString>> entries;
    for (auto it = m_renames.cbegin(); it != m_renames.cend(); ++it) {
        const QString &from = it.key();
        const QString &to = it.value();
        if (m_fittedMade.contains(to))
            continue; // stored when it was fitted
        if (to.isEmpty() || !IsPlainFileName(to))
            throw EditFailure{QCoreApplication::translate("BatchEdit", "图片名称“%1”改为“%2”后不能作为文件名").arg(from, to)};
        if (targets.contains(to) && targets.value(to) != from)
            throw EditFailure{QCoreApplication::translate("BatchEdit", "图片“%1”和“%2”将得到同一个名称“%3”").arg(targets.value(to), from, to)};
        targets.insert(to, from);
        const QString source = m_media->entryWithStem(MediaKind::Picture, from);
        // A name with no stored picture changes only in the rows.
        if (source.isEmpty())
            continue;
        // The new entry keeps the old one's suffix: renaming stem "a" stored as "a.jpg" to "b"
        // gives "b.jpg".
        const QString target = to + source.mid(from.size());
        if (m_media->contains(MediaKind::Picture, target))
            throw EditFailure{QCoreApplication::translate("BatchEdit", "图片“%1”已存在，不能把“%2”改为这个名称").arg(target, from)};
        entries.append({source, target});
    }
    if (m_dryRun)
        return;
    // A renamed picture is a new entry too; the old one stays for undo.
    for (const auto &entry : entries) {
        QString error;
        QByteArray bytes;
        if (m_media->read(MediaKind::Picture, entry.first, bytes, error) != FileRead::Read
            || m_media->create(MediaKind::Picture, entry.second, bytes, error) != MediaStore::Put::Written)
            throw EditFailure{QCoreApplication::translate("BatchEdit", "图片改名失败：%1（%2）").arg(entry.first, error)};
        const JournalMedia made{MediaKind::Picture, entry.first, entry.second};
        m_made << made;
        KeepJournalMedia(m_dm, m_editId, made);
    }
}

// The name an item's picture has after a fit: a new entry holds the fitted picture, made once
// however many items name it (in a preview only planned). A picture that fits keeps its name;
// one that cannot be fitted keeps it too, and the report says why.
QString EditRun::fittedPicture(const QString &stem, const PictureLimits &limits)
{
    // Empty names stay empty; every other result, even an unchanged one, is cached below, so each
    // picture is read and fitted at most once.
    if (stem.isEmpty())
        return stem;
    const auto known = m_fittedNames.constFind(stem);
    if (known != m_fittedNames.cend())
        return *known;
    QString result = stem;
    const QString source = m_media->entryWithStem(MediaKind::Picture, stem);
    QByteArray bytes;
    QString error;
    if (!source.isEmpty() && m_media->read(MediaKind::Picture, source, bytes, error) == FileRead::Read) {
        // A preview only asks whether a fit is needed; the real run makes the fitted bytes.
        const FittedPicture fitted = m_dryRun ? PictureFitNeeded(bytes, limits) : FitPicture(bytes, limits);
        if (fitted.result == FittedPicture::Result::Changed) {
            result = freeFittedStem(stem);
            // The store names a picture "<name>.jpg" whatever its format, as the files name them.
            const QString extension = fitted.toFormat == "jpeg" ? QStringLiteral(".jpg") : source.mid(stem.size());
            if (!m_dryRun) {
                if (m_media->create(MediaKind::Picture, result + extension, fitted.bytes, error) != MediaStore::Put::Written)
                    throw EditFailure{QCoreApplication::translate("BatchEdit", "调整后的图片“%1”无法保存：%2").arg(result, error)};
                const JournalMedia made{MediaKind::Picture, source, result + extension};
                m_made << made;
                KeepJournalMedia(m_dm, m_editId, made);
            }
            // Recorded in a preview too, so later stems avoid this name and renamePictures skips
            // it.
            m_fittedMade.insert(result);
        } else if (fitted.result != FittedPicture::Result::Unchanged) {
            // Results other than Changed and Unchanged become warnings, and the picture keeps its
            // name.
            m_report.warnings << FittedPictureText(stem, fitted);
        }
    }
    m_fittedNames.insert(stem, result);
    return result;
}

// Fits each picture named in a list; an entry without a name before its ':' is kept as it is.
QString EditRun::fitInPictureList(const QString &list, const PictureLimits &limits)
{
    QStringList entries = list.split(QLatin1Char(';'));
    for (QString &entry : entries) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon > 0)
            entry = fittedPicture(entry.left(colon), limits) + entry.mid(colon);
    }
    return entries.join(QLatin1Char(';'));
}

// The first free stem among "-fit", "-fit2", "-fit3" and so on, skipping names stored in the store
// or planned by this edit.
QString EditRun::freeFittedStem(const QString &stem) const
{
    QString candidate = stem + QStringLiteral("-fit");
    for (int n = 2; m_fittedMade.contains(candidate) || !m_media->entryWithStem(MediaKind::Picture, candidate).isEmpty(); ++n)
        candidate = stem + QStringLiteral("-fit%1").arg(n);
    return candidate;
}

void EditRun::finishReport()
{
    // Warns when titles edited into emptiness cover every edited item, or else how many became
    // empty.
    if (m_titles > 0 && m_emptyTitles == m_titles)
        m_report.warnings << QCoreApplication::translate("BatchEdit", "所有商品的标题都将变为空");
    else if (m_emptyTitles > 0)
        m_report.warnings << QCoreApplication::translate("BatchEdit", "%n 个商品的标题将变为空", nullptr, int(m_emptyTitles));
    // Any refused price or quantity fails the whole edit, naming up to 10 items and then the
    // total; it runs before renamePictures.
    if (!m_refused.isEmpty()) {
        QStringList shown = m_refused.mid(0, 10);
        throw EditFailure{QCoreApplication::translate("BatchEdit", "价格或数量将小于零或超出范围，整个编辑未执行：%1%2")
                              .arg(shown.join(QStringLiteral("、")),
                                   m_refused.size() > 10 ? QCoreApplication::translate("BatchEdit", " 等 %n 个商品", nullptr, int(m_refused.size())) : QString())};
    }
}

// Validates the operations, runs the edit inside one unit of work, and on any failure or cancel
// rolls back and removes the entries made; the report then carries the error.
EditReport EditRun::run()
{
    for (const EditOperation &op : m_edit.operations) {
        if (!ValidateOperation(op, m_report.error))
            return m_report;
    }
    // No operations is an error before any database work.
    if (m_edit.operations.isEmpty()) {
        m_report.error = QCoreApplication::translate("BatchEdit", "没有选择任何编辑操作");
        return m_report;
    }
    UnitOfWork unit(m_dm);
    if (const Outcome<> began = unit.began(); !began.isDone()) {
        m_report.error = began.error();
        return m_report;
    }
    try {
        // Store errors come back as an outcome; EditFailure and EditCancelled are caught below.
        const Outcome<EditReport> edited = AttemptStore([this, &unit] { return editInsideWork(unit); });
        if (edited.isDone())
            return edited.value();
        m_report.error = edited.error();
    } catch (const EditFailure &e) {
        m_report.error = e.message;
    } catch (const EditCancelled &) {
        m_report.status = EditReport::Cancelled;
        m_report.error = QCoreApplication::translate("BatchEdit", "批量编辑已取消，没有任何改动");
    }
    // The statements are released before the rollback.
    m_statements.reset();
    unit.rollback();
    RemoveMadeEntries(*m_media, m_made);
    return m_report;
}

void EditRun::startJournal(const IdList &categories)
{
    // The history entry's scope text: the category ids, plus marks for subcategories and
    // ticked-only items.
    const QString scope = QCoreApplication::translate("BatchEdit", "分类 %1").arg(IdListText(categories))
        + (m_edit.scope.withSubcategories ? QCoreApplication::translate("BatchEdit", "（含子分类）") : QString())
        + (m_edit.scope.tickedOnly ? QCoreApplication::translate("BatchEdit", "（仅勾选）") : QString());
    m_editId = StartEditHistoryEntry(m_dm, scope, categories);
}

// Edits past the history's size can no longer be undone: their journals go, and with them the
// entries they replaced that nothing names any more.
void EditRun::pruneHistory()
{
    PruneEditHistory(m_dm, *m_media, m_edit.session.historySize, m_pruned);
}

// Does the whole edit within the unit of work and returns the report; a real run that changed
// something commits, and any other path rolls back.
EditReport EditRun::editInsideWork(UnitOfWork &unit)
{
    const IdList categories = categoryList();
    if (!m_dryRun) {
        // Only a real run locks the categories and opens a journal.
        LockEditedCategories(m_dm, categories, m_edit.session);
        startJournal(categories);
        m_statements = std::make_unique<EditStatements>(m_dm);
    }
    const QVector<qint64> items = EditScopeItems(m_dm, categories, m_edit.scope.tickedOnly);
    editItems(items);
    finishReport();
    renamePictures();
    // A preview, or a run that changed nothing, undoes everything yet reports Done.
    if (m_dryRun || m_report.changedItems == 0) {
        // An edit that changed nothing leaves no journal and no history entry.
        m_statements.reset();
        unit.rollback();
        RemoveMadeEntries(*m_media, m_made);
        m_report.status = EditReport::Done;
        return m_report;
    }
    QStringList labels;
    for (const EditOperation &op : m_edit.operations)
        labels << op.label();
    // The summary lists the operation labels and the number of items changed.
    m_report.summary = labels.join(QStringLiteral("；")) + QCoreApplication::translate("BatchEdit", "（%n 个商品）", nullptr, int(m_report.changedItems));
    SetEditSummary(m_dm, m_editId, m_report.summary);
    // Pruning runs before the commit; the entries it frees go to CommitEdit with the new ones.
    pruneHistory();
    m_statements.reset();
    // When the commit fails, the error is set and the status stays as it was.
    if (!CommitEdit(unit, *m_media, m_made, m_pruned, &m_report.error))
        return m_report;
    m_report.editId = m_editId;
    m_report.status = EditReport::Done;
    return m_report;
}

} // namespace

// Previews the edit: the same run with every change rolled back.
EditReport PreviewBatchEdit(CatalogConnection &dm, const Home &home, const BatchEdit &edit, ProgressSink *progress)
{
    return EditRun(dm, home, edit, true, progress).run();
}

// Applies the edit and commits it.
EditReport ApplyBatchEdit(CatalogConnection &dm, const Home &home, const BatchEdit &edit, ProgressSink *progress)
{
    return EditRun(dm, home, edit, false, progress).run();
}

// Previews or applies, as dryRun says.
EditReport RunBatchEdit(CatalogConnection &dm, const Home &home, const BatchEdit &edit, bool dryRun, ProgressSink *progress)
{
    return EditRun(dm, home, edit, dryRun, progress).run();
}

