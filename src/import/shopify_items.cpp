/*
 * Turns the records of a Shopify product export into items. ShopifyReader walks the rows after the
 * header in order, opening an item when the handle changes and closing the previous one, so items
 * come out in file order. Closing decides whether the item has real variants and moves shared
 * values onto the item. The first failing row stops the whole read with its record number,
 * counting the header as record 1. Columns the reader does not register as known are kept per row
 * as extras.
 */
#include "abroad_fields.h"

#include "base/shop_options.h"

#include <QCoreApplication>
#include <QSet>

namespace {

using Items = Outcome<QList<AbroadItem>>;

const QString kHandle = QStringLiteral("Handle");
const QString kTitle = QStringLiteral("Title");
const QString kBody = QStringLiteral("Body (HTML)");
const QString kSku = QStringLiteral("Variant SKU");
const QString kQuantity = QStringLiteral("Variant Inventory Qty");
const QString kPrice = QStringLiteral("Variant Price");
const QString kImage = QStringLiteral("Image Src");
const QString kVariantImage = QStringLiteral("Variant Image");

// Option columns are numbered from 1; only Option1 to Option3 are read, and a fourth one fails the
// file.
QString optionName(int n) { return QStringLiteral("Option%1 Name").arg(n); }
QString optionValue(int n) { return QStringLiteral("Option%1 Value").arg(n); }

// One row per variant under the product's handle, the first carrying the product's fields; rows
// with only a picture add pictures. A product must keep its rows together.
class ShopifyReader
{
public:
    explicit ShopifyReader(const Rfc4180Records &records) : m_records(records), m_fields(records.first(), FormatShopify)
    {
        // Image Position and Image Alt Text are registered as known but never read.
        for (const QString &column : {kHandle, kTitle, kBody, kSku, kQuantity, kPrice, kImage, kVariantImage,
                                      QStringLiteral("Image Position"), QStringLiteral("Image Alt Text")})
            m_fields.known(column);
        for (int n = 1; n <= 3; ++n) {
            m_fields.known(optionName(n));
            m_fields.known(optionValue(n));
        }
    }

    Items run()
    {
        // The failure is reported on record 1, the header, as it concerns the columns rather than
        // any row.
        if (m_fields.has(optionName(4)) || m_fields.has(optionValue(4)))
            return fail(1, QCoreApplication::translate("Import", "选项超过三个：Shopify的商品最多有Option1到Option3"));
        // Record 0 is the header, so r + 1 is the 1-based record number reported.
        for (qint64 r = 1; r < m_records.size(); ++r) {
            QString reason;
            if (!readRow(m_records.at(r), r + 1, reason))
                return fail(r + 1, reason);
        }
        // The last product has no later handle to close it.
        if (m_open)
            close();
        return Items::done(m_items);
    }

private:
    static Items fail(qint64 record, const QString &reason) { return Items::failed(AbroadRowProblem(record, reason)); }

    QString field(const QStringList &record, const QString &column) const { return m_fields.value(record, column).trimmed(); }

    bool readRow(const QStringList &record, qint64 number, QString &reason)
    {
        const QString handle = field(record, kHandle);
        if (handle.isEmpty()) {
            reason = QCoreApplication::translate("Import", "Handle为空");
            return false;
        }
        // A handle already closed means another product's rows came between this product's rows.
        if (!m_open || handle != m_item.handle) {
            if (m_done.contains(handle)) {
                reason = QCoreApplication::translate("Import", "Handle在商品中途改变：“%1”的行被其他商品的行隔开，"
                                                               "同一商品的行必须连在一起")
                             .arg(handle);
                return false;
            }
            // The first row of a product must carry its title; a variant row cannot start a
            // product.
            if (field(record, kTitle).isEmpty()) {
                reason = QCoreApplication::translate("Import", "变体行出现在商品行之前：Handle“%1”的第一行没有Title")
                             .arg(handle);
                return false;
            }
            if (m_open)
                close();
            open(record, handle, number);
        }
        // m_place counts the product's rows, 1 for its first, and positions the row's extras.
        ++m_place;
        m_fields.keepUnknown(m_extras, record, m_place);
        const QString image = field(record, kImage);
        if (!image.isEmpty()) {
            const QString name = PictureNameOfAddress(image);
            // Pictures keep the order they first appear in; repeated names are dropped.
            if (!name.isEmpty() && !m_item.item.pictures.contains(name))
                m_item.item.pictures << name;
        }
        // A row with no option value, SKU, price or quantity adds only its picture and extras.
        return !isVariantRow(record) || readVariant(record, reason);
    }

    bool isVariantRow(const QStringList &record) const
    {
        return !field(record, optionValue(1)).isEmpty() || !field(record, kSku).isEmpty()
               || !field(record, kPrice).isEmpty() || !field(record, kQuantity).isEmpty();
    }

    void open(const QStringList &record, const QString &handle, qint64 number)
    {
        m_open = true;
        m_place = 0;
        m_extras.clear();
        m_item = Open();
        m_item.handle = handle;
        m_item.item.record = number;
        m_item.item.title = m_fields.value(record, kTitle);
        m_item.item.description = m_fields.value(record, kBody);
        for (int n = 1; n <= 3; ++n) {
            const QString name = field(record, optionName(n));
            if (!name.isEmpty())
                m_item.item.propertyNames << name;
        }
    }

    bool readVariant(const QStringList &record, QString &reason)
    {
        AbroadVariant variant;
        variant.price = field(record, kPrice);
        variant.outerId = field(record, kSku);
        variant.picture = PictureNameOfAddress(field(record, kVariantImage));
        if (!CheckAbroadPrice(variant.price, reason)
            || !CheckAbroadQuantity(field(record, kQuantity), variant.quantity, reason))
            return false;
        // Values are read from Option1 Value upward, as many as the product's first row gave
        // option names.
        for (int n = 1; n <= m_item.item.propertyNames.size(); ++n)
            variant.values << field(record, optionValue(n));
        m_item.item.variants << variant;
        return true;
    }

    // The one variant "Title: Default Title" is an item without variants; an item whose variants
    // all carry the same SKU has it as its 商家编码.
    void close()
    {
        AbroadItem &item = m_item.item;
        // Single means one variant and either no options or the one option "Title" with value
        // "Default Title".
        const bool single = item.variants.size() == 1
                            && (item.propertyNames.isEmpty()
                                || (item.propertyNames == QStringList{QStringLiteral("Title")}
                                    && item.variants.first().values == QStringList{QStringLiteral("Default Title")}));
        // Without real variants the item carries the price, quantity and SKU of its one variant
        // itself.
        if (single || item.variants.isEmpty()) {
            if (!item.variants.isEmpty()) {
                item.price = item.variants.first().price;
                item.quantity = item.variants.first().quantity;
                item.outerId = item.variants.first().outerId;
            }
            item.propertyNames.clear();
            item.variants.clear();
        } else {
            QSet<QString> skus;
            for (const AbroadVariant &variant : std::as_const(item.variants))
                skus.insert(variant.outerId);
            // Three variants all with SKU "A1" give the item outerId "A1" and variants without
            // one; all-empty SKUs count as one SKU too.
            if (skus.size() == 1) {
                item.outerId = *skus.begin();
                for (AbroadVariant &variant : item.variants)
                    variant.outerId.clear();
            }
            SumUpVariants(item);
        }
        item.extras = m_extras.text();
        m_items << item;
        // Remembering the handle lets readRow reject a product whose rows are split.
        m_done.insert(m_item.handle);
        m_open = false;
    }

    struct Open
    {
        QString handle;
        AbroadItem item;
    };

    const Rfc4180Records &m_records;
    AbroadFields m_fields;
    QList<AbroadItem> m_items;
    QSet<QString> m_done;
    Open m_item;
    bool m_open = false;
    int m_place = 0;
    ExtraFieldsBuilder m_extras;
};

} // namespace

Outcome<QList<AbroadItem>> ReadShopifyItems(const Rfc4180Records &records)
{
    return ShopifyReader(records).run();
}
