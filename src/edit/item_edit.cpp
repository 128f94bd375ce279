/*
 * Loads one item's rows from every edit table into a draft, checks a draft and saves it as one
 * edit in the catalog's undo history. LoadItemDraft takes the title, price, quantity, code, main
 * pictures and description from the generic row (table 0), and the variant listing from the first
 * table that has variant columns. CheckItemDraft lists every problem at once, and SaveItemDraft
 * runs an ItemSave only for a draft without problems. ItemSave locks the item's category, refuses
 * when the rows differ from what was loaded, starts a history entry, writes new description and
 * picture entries, and journals and updates each row's changed cells before pruning the history
 * and committing. A save that changes nothing, or fails, is rolled back and its new entries are
 * removed.
 */
#include "item_edit.h"

#include "description_file.h"
#include "edit_history.h"
#include "variant_edit.h"

#include "base/ansi_text.h"
#include "base/home.h"
#include "base/media_store.h"
#include "listing/property_names.h"
#include "store/catalog_connection.h"
#include "store/item_tables.h"
#include "store/server_media_store.h"
#include "store/store_attempt.h"
#include "store/unit_of_work.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <cmath>

namespace {

// Indexes into EditTableColumns::selected().
constexpr int kTitle = 2, kPrice = 3, kQuantity = 4, kDescription = 5, kCode = 6, kFirstPicture = 7;
// kMaxPrice is the largest value of DECIMAL(14,2); kMaxQuantity is the largest 32-bit signed
// integer.
constexpr double kMaxPrice = 999999999999.99; // DECIMAL(14,2)
constexpr double kMaxQuantity = 2147483647.0;
// BabyData holds 4.x picture kinds: 0 for a main picture, 1 for a value's.
constexpr int kBabyValuePictureKind = 1;
// The kind field of a main picture's entry in a picture list, as text.
const QString kMainPictureKind = QStringLiteral("0");

// Doubles print with 15 significant digits, so a stored 12.3 reads "12.3" and not a long binary
// expansion; other types use their plain text.
QString valueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// A null and an empty string differ here, as do values whose texts differ.
bool sameCell(const QVariant &a, const QVariant &b)
{
    return a.isNull() == b.isNull() && valueText(a) == valueText(b);
}

// When both parse as numbers they match within 0.005, so "12.30" equals "12.3" but not "12.31";
// otherwise the trimmed texts are compared.
bool sameNumber(const QVariant &stored, const QString &typed)
{
    bool a = false, b = false;
    const double x = stored.toString().trimmed().toDouble(&a);
    const double y = typed.trimmed().toDouble(&b);
    return a && b ? std::abs(x - y) < 0.005 : stored.toString().trimmed() == typed.trimmed();
}

// A price with at most two decimals within the column's range.
bool isPrice(const QString &text)
{
    // Decimals are counted after the first dot: "12.3" passes, "12.345" and "-1" fail.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return ok && value >= 0 && value <= kMaxPrice && (dot < 0 || text.trimmed().size() - dot - 1 <= 2);
}

// Only whole numbers parse, so "1.5" fails as well as negatives.
bool isQuantity(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value >= 0 && value <= qint64(kMaxQuantity);
}

// The four variant columns are read in order as SKU properties, category properties, property
// aliases and extra fields; the call is made only for a table with variant columns.
ListingTexts listingTextsOf(const ItemDraft::LoadedRow &loaded)
{
    const EditTableColumns &columns = EditTables()[loaded.table];
    const QStringList names = columns.selected();
    const auto text = [&](const QString &column) { return loaded.row.values[names.indexOf(column)].toString(); };
    ListingTexts texts;
    texts.skuProps = text(columns.variants[0]);
    texts.cateProps = text(columns.variants[1]);
    texts.propAlias = text(columns.variants[2]);
    texts.customValues = CustomValuesOfExtraFields(text(columns.variants[3]));
    texts.picture = text(columns.pictureList);
    texts.valuePictureKind = kBabyValuePictureKind;
    return texts;
}

// Empty picture slots are skipped, so slots "a", "", "b" give ["a", "b"].
QStringList mainPicturesOf(const EditRow &row)
{
    QStringList names;
    for (int i = kFirstPicture; i < kFirstPicture + kItemPictures; ++i)
        if (!row.values[i].toString().isEmpty())
            names << row.values[i].toString();
    return names;
}

// A Taobao picture list with its main entries replaced by the pictures in their new order; an
// entry kept keeps its text but for its position, the value pictures stay where they were.
QString withMainPictures(const QString &list, const QStringList &pictures)
{
    // Only entries with at least three ":"-fields and the main kind are kept by name; value
    // pictures and other entries follow the main ones unchanged. Example: "a:0:0:|;v:1:0:|;" with
    // pictures ["b", "a"] gives "b:0:0:|;a:0:1:|;v:1:0:|;", where b gets the default fields. A
    // main picture missing from the list is dropped, and an empty result has no trailing ";".
    QStringList main;
    QStringList others;
    QHash<QString, QStringList> known; // name -> the main entry's parts
    for (const QString &entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        if (parts.size() >= 3 && parts[1] == kMainPictureKind)
            known.insert(parts[0], parts);
        else
            others << entry;
    }
    for (int i = 0; i < pictures.size(); ++i) {
        QStringList parts = known.value(pictures[i], {pictures[i], kMainPictureKind, QString(), QStringLiteral("|")});
        parts[2] = QString::number(i);
        main << parts.join(QLatin1Char(':'));
    }
    const QStringList all = main + others;
    return all.isEmpty() ? QString() : all.join(QLatin1Char(';')) + QLatin1Char(';');
}

// One save of one draft: m_editId is set once the history entry starts and every journal write
// needs it, m_seq numbers the journaled cells from 1, m_made holds new store entries to remove if
// the save does not commit, and m_pruned collects what PruneEditHistory drops for CommitEdit.
class ItemSave
{
public:
    ItemSave(CatalogConnection &dm, const Home &home, const ItemDraft &draft, const EditSession &session)
        : m_dm(dm), m_media(CatalogMediaStore(dm, home)), m_draft(draft), m_session(session)
    {
    }

    EditReport run();

private:
    void saveInsideWork();
    void refuseWhenChangedSince();
    QString writeDescription();
    QStringList storePictures();
    void saveRow(const ItemDraft::LoadedRow &loaded, const QString &description, const QStringList &pictures);
    QVariant numberFor(const EditTableColumns &columns, const QString &column, const QString &text, bool price) const;

    CatalogConnection &m_dm;
    std::shared_ptr<MediaStore> m_media;
    const ItemDraft &m_draft;
    const EditSession &m_session;
    EditReport m_report;
    // Created only after the edit id exists, and released before pruning and before any rollback.
    std::unique_ptr<EditStatements> m_statements;
    qint64 m_editId = 0;
    qint64 m_seq = 0;
    bool m_changed = false;
    QList<JournalMedia> m_made;
    QList<JournalMedia> m_pruned;
};

void ItemSave::refuseWhenChangedSince()
{
    // Every current row must match a loaded row of the same table and key cell by cell, and their
    // count must equal the loaded count, so changed, deleted and added rows are all refused; -1
    // marks a mismatch and stops the reading.
    int current = 0;
    for (const EditTableColumns &columns : EditTables()) {
        for (const EditRow &row : ReadEditRows(m_dm, columns, m_draft.bID, m_draft.bID)) {
            ++current;
            bool same = false;
            for (const ItemDraft::LoadedRow &loaded : m_draft.rows) {
                if (EditTables()[loaded.table].table != columns.table || loaded.row.key != row.key)
                    continue;
                same = true;
                for (int i = 0; i < row.values.size(); ++i)
                    same = same && sameCell(row.values[i], loaded.row.values[i]);
            }
            if (!same)
                current = -1;
        }
        if (current < 0)
            break;
    }
    if (current != m_draft.rows.size())
        throw EditFailure{QCoreApplication::translate("ItemEdit", "商品“%1”在打开编辑器之后已被改动或删除，请重新打开后再编辑。没有任何改动。").arg(m_draft.title)};
}

QString ItemSave::writeDescription()
{
    // An empty name tells saveRow to leave the description column alone: the text is unchanged, or
    // the loaded file could not be read.
    if (m_draft.description == m_draft.loadedDescription || !m_draft.descriptionReadable)
        return QString();
    // A new entry, named by an upper-case braced UUID plus ".htm", holds the ANSI-encoded text;
    // the old file is not overwritten.
    const QString name = QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".htm");
    QString error;
    if (!m_media->prepare(MediaKind::Description, error)
        || m_media->create(MediaKind::Description, name, AnsiText::encode(m_draft.description), error) != MediaStore::Put::Written)
        throw EditFailure{QCoreApplication::translate("ItemEdit", "写入描述文件失败：%1（%2）").arg(name, error)};
    // The old entry stays for undo and goes once the edit leaves the history; one outside the
    // store is never removed.
    QString oldName;
    const QString reference = m_draft.rows.first().row.values[kDescription].toString();
    if (!reference.isEmpty()) {
        const QFileInfo old(DescriptionFile::location(*m_media, reference));
        // The old file counts as the store's when the store is not folder-based or it sits in the
        // store's description folder, compared by canonical paths; otherwise the journal gets an
        // empty old name.
        const bool inStore = !m_media->inFolders()
            || QFileInfo(old.path()).canonicalFilePath() == QFileInfo(m_media->folder(MediaKind::Description)).canonicalFilePath();
        oldName = inStore ? old.fileName() : QString();
    }
    const JournalMedia made{MediaKind::Description, oldName, name};
    m_made << made;
    KeepJournalMedia(m_dm, m_editId, made);
    return name;
}

// The pictures added from disk become entries of the store; the names the rows get.
QStringList ItemSave::storePictures()
{
    // pictureFiles lines up with pictures: an empty path keeps an existing name, a path becomes a
    // new entry with a random 128-bit hex stem.
    QStringList names = m_draft.pictures;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = m_draft.pictureFiles.value(i);
        if (path.isEmpty())
            continue;
        QByteArray bytes;
        if (!ReadSourceFile(path, bytes))
            throw EditFailure{QCoreApplication::translate("ItemEdit", "无法读取图片文件 %1").arg(path)};
        const QString stem = QUuid::createUuid().toString(QUuid::Id128);
        const QString suffix = QFileInfo(path).suffix().toLower();
        const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
        // "photo.JPEG" is stored as "<stem>.jpg" and the row gets only "<stem>"; "x.png" is stored
        // and named "<stem>.png".
        const QString entry = stem + QLatin1Char('.') + (jpeg ? QStringLiteral("jpg") : suffix);
        QString error;
        if (!m_media->prepare(MediaKind::Picture, error)
            || m_media->create(MediaKind::Picture, entry, bytes, error) != MediaStore::Put::Written)
            throw EditFailure{QCoreApplication::translate("ItemEdit", "保存图片失败：%1（%2）").arg(path, error)};
        // A new picture replaces no entry, so its journal entry has an empty old name.
        const JournalMedia made{MediaKind::Picture, QString(), entry};
        m_made << made;
        KeepJournalMedia(m_dm, m_editId, made);
        names[i] = jpeg ? stem : entry;
    }
    return names;
}

// The draft's text is converted by the column's type: a double for Decimal, a truncated integer
// for Integer, otherwise text with two or no decimals, so price "12.3" becomes "12.30".
QVariant ItemSave::numberFor(const EditTableColumns &columns, const QString &column, const QString &text, bool price) const
{
    const double amount = text.trimmed().toDouble();
    switch (ItemTable(columns.table).column(column)->type) {
    case ColumnType::Decimal: return amount;
    case ColumnType::Integer: return qint64(amount);
    default: return QString::number(amount, 'f', price ? 2 : 0);
    }
}

// Writes into one row what the draft changed against the generic row as it was read.
void ItemSave::saveRow(const ItemDraft::LoadedRow &loaded, const QString &description, const QStringList &pictures)
{
    // Changes are found by comparing the draft with the generic row, and each row starts from its
    // own values, so a native row only gets the fields the draft changed against the generic row.
    const EditTableColumns &columns = EditTables()[loaded.table];
    const QStringList names = columns.selected();
    const QVariantList &generic = m_draft.rows.first().row.values;
    const QVariantList &original = loaded.row.values;
    QVariantList values = original;
    if (m_draft.title != generic[kTitle].toString())
        values[kTitle] = m_draft.title;
    if (m_draft.code != generic[kCode].toString())
        values[kCode] = m_draft.code;
    if (!sameNumber(generic[kPrice], m_draft.price))
        values[kPrice] = numberFor(columns, names[kPrice], m_draft.price, true);
    if (!sameNumber(generic[kQuantity], m_draft.quantity))
        values[kQuantity] = numberFor(columns, names[kQuantity], m_draft.quantity, false);
    if (!description.isEmpty())
        values[kDescription] = description;
    // When the main pictures change, every slot is rewritten: slots past the new count become null
    // if they were null and an empty string otherwise.
    const bool picturesChanged = pictures != mainPicturesOf(m_draft.rows.first().row);
    if (picturesChanged)
        for (int i = 0; i < kItemPictures; ++i)
            values[kFirstPicture + i] = i < pictures.size() ? QVariant(pictures[i])
                : original[kFirstPicture + i].isNull() ? QVariant() : QVariant(QString());
    // Variant texts are written only to tables with variant columns and only when the draft found
    // one; the main pictures are merged after the product's picture list, so they are not lost
    // when both change.
    if (!columns.variants.isEmpty() && m_draft.hasVariantRow) {
        const int list = names.indexOf(columns.pictureList);
        if (m_draft.product.changed()) {
            const ListingTexts written = m_draft.product.write();
            values[names.indexOf(columns.variants[0])] = written.skuProps;
            values[names.indexOf(columns.variants[1])] = written.cateProps;
            values[names.indexOf(columns.variants[2])] = written.propAlias;
            values[list] = written.picture;
        }
        if (picturesChanged)
            values[list] = withMainPictures(values[list].toString(), pictures);
    }
    QStringList changedColumns;
    QVariantList changedValues;
    // Every differing cell from the title on is journaled with its old and new values before the
    // single update of the row's changed columns.
    for (int i = kTitle; i < names.size(); ++i) {
        if (sameCell(values[i], original[i]))
            continue;
        m_statements->keep(m_editId, {++m_seq, columns.table, columns.key, loaded.row.key, loaded.row.bID, names[i], original[i], values[i]});
        changedColumns << names[i];
        changedValues << values[i];
    }
    if (changedColumns.isEmpty())
        return;
    m_statements->updateRow(columns.table, columns.key, loaded.row.key, changedColumns, changedValues);
    m_changed = true;
}

void ItemSave::saveInsideWork()
{
    // The lock comes before the check, so no other edit can change the category between the check
    // and the writes.
    const IdList category{m_draft.cID};
    LockEditedCategories(m_dm, category, m_session);
    refuseWhenChangedSince();
    // The history entry starts before any write because the journal of descriptions, pictures and
    // cells needs its id.
    m_editId = StartEditHistoryEntry(m_dm, QCoreApplication::translate("ItemEdit", "商品 %1").arg(m_draft.title), category);
    m_statements = std::make_unique<EditStatements>(m_dm);
    const QString description = writeDescription();
    const QStringList pictures = storePictures();
    for (const ItemDraft::LoadedRow &loaded : m_draft.rows)
        saveRow(loaded, description, pictures);
    m_statements.reset();
    // Without a change there is no summary and no pruning; run then rolls the unit back.
    if (!m_changed)
        return;
    m_report.changedItems = 1;
    m_report.summary = QCoreApplication::translate("ItemEdit", "编辑商品“%1”").arg(m_draft.title);
    SetEditSummary(m_dm, m_editId, m_report.summary);
    // Keeps the session's history size; the pruned journals' entries are handed to CommitEdit.
    PruneEditHistory(m_dm, *m_media, m_session.historySize, m_pruned);
}

EditReport ItemSave::run()
{
    m_report.items = 1;
    // A draft with problems returns before any unit of work begins.
    const QStringList problems = CheckItemDraft(m_draft);
    if (!problems.isEmpty()) {
        m_report.error = problems.join(QLatin1Char('\n'));
        return m_report;
    }
    UnitOfWork unit(m_dm);
    if (const Outcome<> began = unit.began(); !began.isDone()) {
        m_report.error = began.error();
        return m_report;
    }
    try {
        const Outcome<> saved = AttemptStore([this] { saveInsideWork(); });
        // The rollback discards the history entry, and the new entries written for it are removed.
        if (saved.isDone() && !m_changed) {
            // Nothing to save: no journal, no history entry.
            unit.rollback();
            RemoveMadeEntries(*m_media, m_made);
            m_report.status = EditReport::Done;
            return m_report;
        }
        if (saved.isDone()) {
            // On failure CommitEdit fills m_report.error, and status stays unset.
            if (!CommitEdit(unit, *m_media, m_made, m_pruned, &m_report.error))
                return m_report;
            m_report.editId = m_editId;
            m_report.status = EditReport::Done;
            return m_report;
        }
        m_report.error = saved.error();
    } catch (const EditFailure &e) {
        m_report.error = e.message;
    }
    // Failures from the store or EditFailure end here: statements released, unit rolled back, new
    // entries removed.
    m_statements.reset();
    unit.rollback();
    RemoveMadeEntries(*m_media, m_made);
    return m_report;
}

} // namespace

Outcome<ItemDraft> LoadItemDraft(CatalogConnection &dm, const Home &home, qint64 bID)
{
    ItemDraft draft;
    draft.bID = bID;
    // The category and every edit table's rows of the item are read inside AttemptStore, so a
    // store error comes back as the Outcome.
    const Outcome<> read = AttemptStore([&] {
        draft.cID = ItemCategoryId(dm, bID);
        for (int t = 0; t < EditTables().size(); ++t)
            for (const EditRow &row : ReadEditRows(dm, EditTables()[t], bID, bID))
                draft.rows.append({t, row});
    });
    if (!read.isDone())
        return Outcome<ItemDraft>::endedAs(read);
    // Without a generic row (table 0 read first) the item counts as missing.
    if (draft.rows.isEmpty() || draft.rows.first().table != 0)
        return Outcome<ItemDraft>::failed(QCoreApplication::translate("ItemEdit", "没有编号为 %1 的商品").arg(bID));
    const QVariantList &generic = draft.rows.first().row.values;
    draft.title = generic[kTitle].toString();
    draft.price = valueText(generic[kPrice]);
    draft.quantity = valueText(generic[kQuantity]);
    draft.code = generic[kCode].toString();
    draft.pictures = mainPicturesOf(draft.rows.first().row);
    // One empty path per loaded picture keeps pictureFiles as long as pictures, which
    // storePictures relies on.
    for (int i = 0; i < draft.pictures.size(); ++i)
        draft.pictureFiles << QString();
    // Only the first table with variant columns gives the product.
    for (const ItemDraft::LoadedRow &loaded : std::as_const(draft.rows)) {
        if (EditTables()[loaded.table].variants.isEmpty())
            continue;
        draft.hasVariantRow = true;
        draft.product = ParseProduct(listingTextsOf(loaded), PropertyNames::forHome(home));
        break;
    }
    const QString reference = generic[kDescription].toString();
    // The description is read only when the generic row names one; a failed read blocks changes to
    // the description.
    if (!reference.isEmpty()) {
        QByteArray bytes;
        QString error;
        const std::shared_ptr<MediaStore> media = CatalogMediaStore(dm, home);
        draft.descriptionReadable = DescriptionFile::read(*media, reference, draft.description, bytes, error)
            != DescriptionFile::Read::Failed;
    }
    // Kept so writeDescription and CheckItemDraft can tell whether the text was changed.
    draft.loadedDescription = draft.description;
    return Outcome<ItemDraft>::done(draft);
}

// With SKUs the price follows the lowest SKU price and the quantity the SKUs' total, as
// CheckItemDraft requires.
void FollowSkus(ItemDraft &draft)
{
    if (!draft.product.hasSkus())
        return;
    draft.price = SkuPriceText(draft.product.lowestPrice());
    draft.quantity = QString::number(draft.product.totalQuantity());
}

QStringList CheckItemDraft(const ItemDraft &draft)
{
    QStringList problems;
    if (draft.title.trimmed().isEmpty())
        problems << QCoreApplication::translate("ItemEdit", "标题不能为空");
    // Title length is counted in GBK bytes, so 30 Chinese characters take 60 bytes.
    const int bytes = GbkByteLength(draft.title);
    if (bytes > kTitleBytes)
        problems << QCoreApplication::translate("ItemEdit", "标题有 %1 字节，最多 %2 字节（一个汉字算 2 字节）").arg(bytes).arg(kTitleBytes);
    if (!isPrice(draft.price))
        problems << QCoreApplication::translate("ItemEdit", "价格“%1”无效：应为 0 到 999999999999.99 之间、最多两位小数的数").arg(draft.price);
    if (!isQuantity(draft.quantity))
        problems << QCoreApplication::translate("ItemEdit", "数量“%1”无效：应为 0 到 2147483647 之间的整数").arg(draft.quantity);
    if (!draft.descriptionReadable && draft.description != draft.loadedDescription)
        problems << QCoreApplication::translate("ItemEdit", "描述文件无法读取，不能修改描述");
    // Each SKU's combination must be new, and the quantities add up for the range and consistency
    // checks below.
    QSet<QString> combinations;
    qint64 total = 0;
    for (int i = 0; i < draft.product.skuCount(); ++i) {
        const Sku &sku = draft.product.sku(i);
        const QString label = QCoreApplication::translate("ItemEdit", "规格 %1").arg(i + 1);
        if (!isPrice(sku.price))
            problems << QCoreApplication::translate("ItemEdit", "%1 的价格“%2”无效").arg(label, sku.price);
        if (!isQuantity(sku.quantity))
            problems << QCoreApplication::translate("ItemEdit", "%1 的数量“%2”无效").arg(label, sku.quantity);
        if (sku.outerId.contains(QLatin1Char(':')) || sku.outerId.contains(QLatin1Char(';')))
            problems << QCoreApplication::translate("ItemEdit", "%1 的商家编码不能含有“:”或“;”").arg(label);
        if (combinations.contains(sku.combination()))
            problems << QCoreApplication::translate("ItemEdit", "%1 与前面的规格组合重复").arg(label);
        combinations.insert(sku.combination());
        total += sku.quantityValue();
    }
    if (total > qint64(kMaxQuantity))
        problems << QCoreApplication::translate("ItemEdit", "各规格数量之和 %1 超出范围").arg(total);
    // An item with SKUs must show the lowest SKU price (within 0.005) and exactly the total
    // quantity.
    if (draft.product.hasSkus()) {
        if (!sameNumber(draft.price, SkuPriceText(draft.product.lowestPrice())))
            problems << QCoreApplication::translate("ItemEdit", "有规格的商品，价格应为最低的规格价格 %1").arg(SkuPriceText(draft.product.lowestPrice()));
        if (draft.quantity.trimmed() != QString::number(total))
            problems << QCoreApplication::translate("ItemEdit", "有规格的商品，数量应为各规格数量之和 %1").arg(total);
    }
    if (draft.pictures.size() > kItemPictures)
        problems << QCoreApplication::translate("ItemEdit", "主图最多 %1 张").arg(kItemPictures);
    return problems;
}

bool AddPictureFile(ItemDraft &draft, const QString &path, QString &error)
{
    static const QStringList kImageSuffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                            QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")};
    const QFileInfo file(path);
    // The picture limit is checked before the file, and the store entry is only made when the
    // draft is saved.
    if (draft.pictures.size() >= kItemPictures) {
        error = QCoreApplication::translate("ItemEdit", "主图最多 %1 张").arg(kItemPictures);
        return false;
    }
    if (!file.isFile() || !file.isReadable() || file.size() == 0 || !kImageSuffixes.contains(file.suffix().toLower())) {
        error = QCoreApplication::translate("ItemEdit", "%1 不是可读的图片文件").arg(path);
        return false;
    }
    // The name shown is the file's complete base name, so "a.b.png" shows as "a.b".
    draft.pictures << file.completeBaseName();
    draft.pictureFiles << file.absoluteFilePath();
    return true;
}

// A temporary ItemSave does the whole save and reports how it ended.
EditReport SaveItemDraft(CatalogConnection &dm, const Home &home, const ItemDraft &draft, const EditSession &session)
{
    return ItemSave(dm, home, draft, session).run();
}
