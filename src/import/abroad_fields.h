#pragma once

#include "abroad_items.h"

#include "csv/extra_fields.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// What the Shopify and WooCommerce readers share: fields by column name, the checks of prices
// and quantities, picture names from addresses, and the unknown columns kept as extra fields.
class AbroadFields
{
public:
    AbroadFields(const QStringList &header, FormatCode formatCode);

    // Marks a column as one the reader takes into the model (it is not kept as an extra field).
    void known(const QString &column) { m_known.insert(column); }
    bool has(const QString &column) const { return m_index.contains(column); }

    QString value(const QStringList &record, const QString &column) const
    {
        const int at = m_index.value(column, -1);
        return at < 0 ? QString() : record.value(at);
    }

    // Adds the unknown fields of one row of an item (place: 1 for its first row).
    void keepUnknown(ExtraFieldsBuilder &extras, const QStringList &record, int place) const;

private:
    QStringList m_header;
    QHash<QString, int> m_index;
    QSet<QString> m_known;
    FormatCode m_format;
};

// A price as the files write it: digits with an optional decimal part. Anything else (a currency
// sign, a thousands separator) gives the reason it is refused.
bool CheckAbroadPrice(const QString &text, QString &reason);
// A stock figure: a whole number; a negative one counts as 0. Empty gives "0".
bool CheckAbroadQuantity(const QString &text, QString &normalised, QString &reason);
// The file name an address ends in: the last part of its path, percent-decoded, query left out.
QString PictureNameOfAddress(const QString &address);
// The lowest of the variants' prices and the sum of their quantities, into the item.
void SumUpVariants(AbroadItem &item);

// The two layouts' readers; the header is records.first() and was recognised.
Outcome<QList<AbroadItem>> ReadShopifyItems(const Rfc4180Records &records);
Outcome<QList<AbroadItem>> ReadWooCommerceItems(const Rfc4180Records &records);
