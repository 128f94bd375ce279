/*
 * Applies batch edit operations to one Product's SKUs and values and reports what changed.
 * VariantRun walks the operations in order, sending price and quantity rules to numbers and
 * variant rules through apply, and note records each change against its operation's index for the
 * preview. run then reads the lowest price and the summed quantity off the changed product. The
 * free functions below read the variant columns of a stored row and take removed values' pictures
 * out of a picture list.
 */
#include "variant_edit.h"

#include "csv/extra_fields.h"
#include "store/item_listing_rows.h"

#include <cmath>

namespace {

// A computed SKU price or quantity above these limits, or below zero, sets refused instead of
// being written.
constexpr double kMaxPrice = 999999999999.99;   // DECIMAL(14,2)
constexpr double kMaxQuantity = 2147483647.0;

// True when the SKU carries at least one of the refs; empty refs give false.
bool holds(const Sku &sku, const QVector<ValueRef> &refs)
{
    for (const ValueRef &ref : refs)
        if (sku.values.contains(ref))
            return true;
    return false;
}

// Joins the names of the SKU's values, falling back to the ref's vid when the product has no such
// value, e.g. "红色/XL".
QString skuLabel(const Product &product, const Sku &sku)
{
    QStringList names;
    for (const ValueRef &ref : sku.values) {
        const PropertyValue *value = product.value(ref);
        names << (value ? value->name() : ref.vid);
    }
    return names.join(QLatin1Char('/'));
}

QStringList valueNames(const Product &product, const Sku &sku)
{
    QStringList names;
    for (const ValueRef &ref : sku.values) {
        const PropertyValue *value = product.value(ref);
        names << (value ? value->name() : ref.vid);
    }
    return names;
}

class VariantRun
{
public:
    VariantRun(Product &product, const QList<EditOperation> &operations, const QString &itemCode)
        : m_product(product), m_operations(operations), m_itemCode(itemCode)
    {
        // One flag per operation, each false until note marks it.
        m_result.changedByOperation.fill(false, operations.size());
        m_result.hasSkus = product.hasSkus();
    }

    VariantEdit run()
    {
        for (int k = 0; k < m_operations.size(); ++k)
            apply(k, m_operations[k]);
        m_result.changed = m_product.changed();
        m_result.price = m_product.lowestPrice();
        m_result.quantity = m_product.totalQuantity();
        // The summed quantity is checked only when quantities changed or are to be followed, so an
        // unchanged total over the limit does not refuse the edit.
        if ((m_result.quantityChanged || m_result.followQuantity) && m_result.quantity > kMaxQuantity)
            m_result.refused = true;
        return m_result;
    }

private:
    void apply(int k, const EditOperation &op)
    {
        switch (op.field) {
        case EditField::Price:
        case EditField::Quantity:
            numbers(k, op);
            return;
        case EditField::Variants:
            break;
        default:
            return;
        }
        // Each SKU's outer id is built from the pattern with its 1-based position and its value
        // names; an SKU whose id already matches is neither noted nor set.
        if (op.kind == EditOperation::SkuCodes) {
            for (int i = 0; i < m_product.skuCount(); ++i) {
                const Sku &sku = m_product.sku(i);
                const QString code = SkuCodeFromPattern(op.text, m_itemCode, i + 1, valueNames(m_product, sku));
                if (code == sku.outerId)
                    continue;
                note(k, skuLabel(m_product, sku) + QLatin1Char(' ') + sku.outerId, code);
                m_product.setSkuOuterId(i, code);
            }
            return;
        }
        const QVector<ValueRef> refs = m_product.findValues(op.property, op.valueName);
        for (const ValueRef &ref : refs) {
            if (op.kind == EditOperation::RenameValue) {
                const PropertyValue *value = m_product.value(ref);
                // Renaming a value to the alias it already has changes nothing and is not noted.
                if (value->alias == op.text)
                    continue;
                note(k, value->name(), op.text);
                m_product.renameValue(ref, op.text);
            } else if (op.kind == EditOperation::RemoveValue) {
                note(k, m_product.value(ref)->name(), QString());
                // Each removed ref is kept so its pictures can go too; price and quantity are
                // marked changed only when removing the value took SKUs away.
                m_result.removed << ref;
                const int before = m_product.skuCount();
                m_product.removeValue(ref);
                if (m_product.skuCount() != before)
                    m_result.priceChanged = m_result.quantityChanged = true;
            }
        }
    }

    void numbers(int k, const EditOperation &op)
    {
        const bool price = op.field == EditField::Price;
        // FromSkus writes no SKU; on an item with SKUs it only asks the item's column to follow
        // them.
        if (op.kind == EditOperation::FromSkus) {
            // The SKUs stay; the item's own column follows them (the batch edit tells a change).
            if (m_product.hasSkus())
                (price ? m_result.followPrice : m_result.followQuantity) = true;
            return;
        }
        QVector<ValueRef> only;
        // A rule naming a value reaches only the SKUs holding it; when no value matches, the rule
        // does nothing rather than reaching every SKU.
        if (!op.valueName.isEmpty()) {
            only = m_product.findValues(op.property, op.valueName);
            if (only.isEmpty())
                return;
        }
        for (int i = 0; i < m_product.skuCount(); ++i) {
            const Sku &sku = m_product.sku(i);
            if (!only.isEmpty() && !holds(sku, only))
                continue;
            const double current = price ? sku.priceValue() : double(sku.quantityValue());
            if (!NumberInRange(op, current))
                continue;
            const double result = ApplyNumberOperation(op, current);
            // An out-of-range result marks the run refused and leaves this SKU as it was; the loop
            // goes on with the remaining SKUs.
            if (result < 0 || result > (price ? kMaxPrice : kMaxQuantity)) {
                m_result.refused = true;
                continue;
            }
            // The qint64 cast truncates toward zero, so a quantity of 2.7 becomes "2"; a text
            // equal to the stored one counts as no change.
            const QString text = price ? SkuPriceText(result) : QString::number(qint64(result));
            const QString &before = price ? sku.price : sku.quantity;
            if (text == before)
                continue;
            note(k, skuLabel(m_product, sku) + QLatin1Char(' ') + before, text);
            if (price) {
                m_product.setSkuPrice(i, text);
                m_result.priceChanged = true;
            } else {
                m_product.setSkuQuantity(i, text);
                m_result.quantityChanged = true;
            }
        }
    }

    void note(int k, const QString &before, const QString &after)
    {
        m_result.changedByOperation[k] = true;
        m_result.changes.append({k, before, after});
    }

    Product &m_product;
    const QList<EditOperation> &m_operations;
    const QString m_itemCode;
    VariantEdit m_result;
};

} // namespace

bool ReachesVariants(const EditOperation &op)
{
    return op.field == EditField::Price || op.field == EditField::Quantity || op.field == EditField::Variants;
}

VariantEdit ApplyVariantRules(Product &product, const QList<EditOperation> &operations, const QString &itemCode)
{
    return VariantRun(product, operations, itemCode).run();
}

// The picture list is parsed alone into a product so removeValue can drop the removed values'
// pictures, then the list is written back.
QString WithoutValuePictures(const QString &pictureList, const QVector<ValueRef> &removed, int kind)
{
    ListingTexts texts;
    texts.picture = pictureList;
    texts.valuePictureKind = kind;
    Product product = ParseProduct(texts);
    for (const ValueRef &ref : removed)
        product.removeValue(ref);
    return product.writePicture();
}

QString CustomValuesOfExtraFields(const QString &stored)
{
    ExtraFields fields;
    if (stored.isEmpty() || !DecodeExtraFields(stored, fields))
        return QString();
    for (const ExtraField &field : fields.fields) {
        if (field.name != QLatin1String("input_custom_cpv"))
            continue;
        QString raw = field.raw;
        // A CSV-quoted value loses its outer quotes and each doubled quote becomes one: "a""b" in
        // quotes gives a"b.
        if (raw.size() >= 2 && raw.startsWith(QLatin1Char('"')) && raw.endsWith(QLatin1Char('"')))
            raw = raw.mid(1, raw.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return raw;
    }
    return QString();
}

QString PropertyNamesOfExtraFields(const QString &stored)
{
    ExtraFields fields;
    if (stored.isEmpty() || !DecodeExtraFields(stored, fields))
        return QString();
    for (const ExtraField &field : fields.fields)
        if (field.name == PropertyNamesField())
            return field.raw;
    return QString();
}

ListingTexts ListingTextsOf(const ItemListingRow &row)
{
    ListingTexts texts;
    texts.skuProps = row.skuProps;
    texts.cateProps = row.cateProps;
    texts.propAlias = row.propAlias;
    texts.customValues = CustomValuesOfExtraFields(row.extraFields);
    texts.propertyNames = PropertyNamesOfExtraFields(row.extraFields);
    texts.inputPids = row.inputPids;
    texts.inputValues = row.inputValues;
    texts.picture = row.pictureList;
    texts.valuePictureKind = 1; // BabyData holds 4.x kinds
    return texts;
}
