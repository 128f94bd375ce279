/*
 * Shows a product's SKUs read-only, rebuilding the whole table on each showProduct. Each property
 * marked inSkus gets a column, and price, stock, merchant code and picture follow. A cell holds
 * the value's name, with its reference text as the tooltip.
 */
#include "app/item_panes/variant_table.h"

#include "listing/variant_model.h"

#include <QHeaderView>

VariantTable::VariantTable(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("VariantTable"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // Starts empty until a product is shown.
    showNothing();
}

void VariantTable::showNothing()
{
    // clear() drops the items and header labels; the counts then go to zero.
    clear();
    setRowCount(0);
    setColumnCount(0);
}

void VariantTable::showProduct(const Product &product)
{
    showNothing();
    // A product without SKUs leaves the table empty.
    if (!product.hasSkus())
        return;
    QVector<const Property *> sales;
    for (const Property &property : product.properties)
        if (property.inSkus)
            sales << &property;
    QStringList headers;
    for (const Property *property : std::as_const(sales))
        headers << property->name;
    headers << tr("价格") << tr("库存") << tr("商家编码") << tr("图片");
    setColumnCount(headers.size());
    setHorizontalHeaderLabels(headers);
    setRowCount(product.skuCount());
    for (int row = 0; row < product.skuCount(); ++row) {
        const Sku &sku = product.sku(row);
        QString picture;
        for (int column = 0; column < sales.size(); ++column) {
            // Values are placed by property id. If a SKU has two values with the same id, the
            // later one replaces the cell.
            for (const ValueRef &ref : sku.values) {
                if (ref.pid != sales[column]->pid)
                    continue;
                const PropertyValue *value = product.value(ref);
                // A value the product cannot resolve shows its raw vid.
                auto *cell = new QTableWidgetItem(value ? value->name() : ref.vid);
                cell->setToolTip(ref.text());
                setItem(row, column, cell);
                // The picture is the first non-empty one in column order, because an empty picture
                // leaves the slot open for the next value.
                if (value && picture.isEmpty())
                    picture = value->picture;
            }
        }
        // The fixed columns follow the property columns: with two properties, price is column 2,
        // stock 3, code 4 and picture 5.
        const int first = int(sales.size());
        setItem(row, first, new QTableWidgetItem(sku.price));
        setItem(row, first + 1, new QTableWidgetItem(sku.quantity));
        setItem(row, first + 2, new QTableWidgetItem(sku.outerId));
        setItem(row, first + 3, new QTableWidgetItem(picture));
    }
    resizeColumnsToContents();
}
