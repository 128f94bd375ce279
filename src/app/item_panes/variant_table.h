#pragma once

#include <QTableWidget>

class Product;

// The 规格 pane of the main window: the selected item's SKUs, one a row, with a column per
// sales property (the value's name, its id in the tooltip), then price, stock, outer id and
// the picture of the SKU's values. Read-only.
class VariantTable : public QTableWidget
{
    Q_OBJECT

public:
    explicit VariantTable(QWidget *parent = nullptr);

    void showProduct(const Product &product);
    void showNothing();
};
