#pragma once

#include "batch_edit.h"

#include "base/outcome.h"
#include "listing/variant_model.h"
#include "store/item_edit_store.h"

#include <QString>
#include <QStringList>
#include <QVector>

class Home;
class CatalogConnection;

// Editing one item by hand: its title, price, quantity, 商家编码, description, main pictures and
// variants, saved over every layout of the item at once (the generic row, its Taobao and
// Paipai rows alike) as one edit of the catalog's history, which undo takes back like a batch edit.

// How many main pictures an item has (图片1 … 图片5).
constexpr int kItemPictures = 5;
// The longest title the marketplace takes, in GBK bytes.
constexpr int kTitleBytes = 60;

struct ItemDraft
{
    qint64 bID = 0;
    qint64 cID = 0;
    QString title;
    QString price;        // as typed; follows the lowest SKU price when the item has SKUs
    QString quantity;     // follows the SKUs' sum when it has SKUs
    QString code;         // 商家编码
    QString description;  // HTML
    // The main pictures in order: names as the rows hold them. A picture added from disk has its
    // file in the same place of pictureFiles until the save stores it (else that is empty).
    QStringList pictures;
    QStringList pictureFiles;
    bool hasVariantRow = false; // a Taobao row holds the variant columns
    Product product;

    // What was read, to tell what the save changes and whether anyone else changed it since.
    struct LoadedRow
    {
        int table = 0; // index into EditTables()
        EditRow row;
    };
    QVector<LoadedRow> rows;
    QString loadedDescription;
    bool descriptionReadable = true;
};

// Reads an item; fails when it does not exist or the store fails.
Outcome<ItemDraft> LoadItemDraft(CatalogConnection &dm, const Home &home, qint64 bID);

// With SKUs, the item's price is the lowest SKU price and its quantity their sum.
void FollowSkus(ItemDraft &draft);

// What keeps the draft from being saved, one line each; empty when it can be.
QStringList CheckItemDraft(const ItemDraft &draft);

// Adds a picture file from disk at the end of the main pictures; false with the reason when
// the item has all its pictures or the file is no readable image.
bool AddPictureFile(ItemDraft &draft, const QString &path, QString &error);

// Saves what changed in one unit of work, journaled for undo; the report's editId names the
// edit (0 when nothing changed). Refused, changing nothing, when the draft does not pass
// CheckItemDraft or someone changed the item since it was read.
EditReport SaveItemDraft(CatalogConnection &dm, const Home &home, const ItemDraft &draft, const EditSession &session = {});
