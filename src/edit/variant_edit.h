#pragma once

#include "edit_operation.h"

#include "listing/variant_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The rules of a batch edit as they reach an item's variants: price and quantity rules apply to
// every SKU (rounding and the .9 ending per SKU), the variant rules rename or remove values and
// set outer ids. The item's own price then follows its lowest SKU price, its quantity the SKUs' sum.

// Whether the operation reads or writes SKUs.
bool ReachesVariants(const EditOperation &op);

struct VariantEdit
{
    bool hasSkus = false;       // the item has SKUs: price and quantity rules went to them
    bool changed = false;       // a variant column changed
    bool priceChanged = false;  // an SKU price changed or SKUs went: the item price follows
    bool quantityChanged = false;
    bool followPrice = false;   // a rule asks the item price to follow its SKUs as they are
    bool followQuantity = false;
    bool refused = false;       // a price or quantity would leave its column's range
    double price = 0;           // the lowest SKU price
    qint64 quantity = 0;        // the SKUs' quantities summed
    QVector<bool> changedByOperation;
    QVector<ValueRef> removed;  // values taken out (their pictures go from 新图片 too)
    struct Change
    {
        int operation;
        QString before;
        QString after;
    };
    QList<Change> changes;      // for the preview: one per SKU and rule
};

// Applies the operations to the product; itemCode is the item's 商家编码 (for SkuCodes).
VariantEdit ApplyVariantRules(Product &product, const QList<EditOperation> &operations, const QString &itemCode);

// Takes the pictures of removed values out of a 新图片 list (kind: 2 for 5.x, 1 for 4.x).
QString WithoutValuePictures(const QString &pictureList, const QVector<ValueRef> &removed, int kind);

// input_custom_cpv as the store keeps it among an item's extra fields (附加字段), unquoted.
QString CustomValuesOfExtraFields(const QString &stored);
// The names of properties without a Taobao id, as an import from abroad keeps them among the
// extra fields (PropertyNamesField()).
QString PropertyNamesOfExtraFields(const QString &stored);

struct ItemListingRow;
// The variant columns of an item's Taobao row, as the model reads them.
ListingTexts ListingTextsOf(const ItemListingRow &row);
