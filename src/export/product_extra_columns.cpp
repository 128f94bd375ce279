/*
 * Writes the extra fields kept for Shopify or WooCommerce items back into an export of the same
 * layout. The constructor indexes the layout's columns, and addItem runs over every item first,
 * appending unseen field names as added columns. fill then pads each of an item's rows to full
 * width and places its fields by row number.
 */
#include "product_extra_columns.h"

#include "csv/extra_fields.h"

namespace {

// The fields of this layout; none when the item came from elsewhere.
QList<ExtraField> fieldsOf(const QString &stored, FormatCode format)
{
    ExtraFields fields;
    if (stored.isEmpty() || !DecodeExtraFields(stored, fields) || fields.formatCode != format)
        return {};
    QList<ExtraField> result;
    for (const ExtraField &field : std::as_const(fields.fields))
        if (field.name != PropertyNamesField())
            result << field;
    return result;
}

} // namespace

ProductExtraColumns::ProductExtraColumns(FormatCode format, const QStringList &layoutColumns)
    : m_format(format)
{
    for (int i = 0; i < layoutColumns.size(); ++i)
        m_layoutIndex.insert(layoutColumns.at(i), i);
}

void ProductExtraColumns::addItem(const QString &stored)
{
    for (const ExtraField &field : fieldsOf(stored, m_format)) {
        if (m_layoutIndex.contains(field.name) || m_addedIndex.contains(field.name))
            continue;
        // Added columns are numbered right after the layout's own, in first-seen order.
        m_addedIndex.insert(field.name, int(m_layoutIndex.size() + m_added.size()));
        m_added << field.name;
    }
}

void ProductExtraColumns::fill(QList<QStringList> &rows, const QString &stored) const
{
    const int width = int(m_layoutIndex.size() + m_added.size());
    for (QStringList &row : rows)
        while (row.size() < width)
            row << QString();
    for (const ExtraField &field : fieldsOf(stored, m_format)) {
        // The label holds the 1-based row, within the item's rows, that the field came from, so
        // label 2 goes to rows[1]. A label that is not a number, or that points past the item's
        // rows, is skipped.
        const int place = field.label.toInt() - 1;
        if (place < 0 || place >= rows.size())
            continue;
        QStringList &row = rows[place];
        const int own = m_layoutIndex.value(field.name, -1);
        if (own >= 0) {
            if (row[own].isEmpty())
                row[own] = field.raw;
            continue;
        }
        const int added = m_addedIndex.value(field.name, -1);
        if (added >= 0)
            row[added] = field.raw;
    }
}
