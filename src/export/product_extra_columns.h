#pragma once

#include "base/shop_options.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The columns that items imported from a Shopify or WooCommerce file kept because the system
// has no place for them (csv/extra_fields.h), written back by an export to the same layout: a
// field goes to the item's row at its place; one under a column of the layout fills it only
// where the export left it empty, any other makes a column of its own after the layout's.
class ProductExtraColumns
{
public:
    ProductExtraColumns(FormatCode format, const QStringList &layoutColumns);

    // First pass: an item's stored extra fields.
    void addItem(const QString &stored);
    // The columns to add after the layout's, in first-seen order.
    const QStringList &addedColumns() const { return m_added; }
    // Puts an item's fields into its rows, each then as long as the layout's and the added columns.
    void fill(QList<QStringList> &rows, const QString &stored) const;

private:
    FormatCode m_format;
    QHash<QString, int> m_layoutIndex;
    QStringList m_added;
    QHash<QString, int> m_addedIndex;
};
