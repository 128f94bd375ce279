#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class CatalogConnection;

// Finding items of the generic table by text: each word of the query must occur in the item's
// title (商品名称), its 商家编码 or the SKU text of its Taobao row (销售属性组合, where each SKU
// holds its outer id: "price:quantity:outer_id:pid:vid;…"), without regard to case.
//
// How the catalog answers it is chosen once by a schema step and recorded in the table
// ItemSearchIndex:
// - on SQLite, two FTS5 tables with the trigram tokenizer over BaseData and BabyData, kept
//   current by triggers inside whatever unit of work changes the rows (imports, edits, deletes);
//   words shorter than three characters (女装) have no trigram and are looked for row by row;
// - on PostgreSQL, GIN indexes of the pg_trgm extension on the three columns, which the server
//   keeps current itself; a server that refuses the extension gets none, and every search scans.
enum class ItemSearchMethod {
    Scan,        // no index: every search reads the rows
    Fts5Trigram, // SQLite's FTS5 tables with the trigram tokenizer
    PgTrigram,   // PostgreSQL's pg_trgm GIN indexes
};

struct ItemSearchRequest
{
    QString text;                   // words separated by white space; empty finds every item
    qint64 categoryId = 0;          // 0: the whole catalog; else this category and its descendants
    std::optional<double> minPrice; // bounds are inclusive
    std::optional<double> maxPrice;
    std::optional<qint64> minQuantity;
    std::optional<qint64> maxQuantity;
    int limit = 0;                  // at most this many results, 0: all
};

struct ItemSearchHit
{
    qint64 bID = 0;
    qint64 cID = 0;
    QString category; // the category's name
    QString title;
    QVariant price;    // null when the item has none
    QVariant quantity;
    QString code;      // 商家编码
};

// The words of a query: split at white space.
QStringList SearchWords(const QString &text);
// A text as a LIKE pattern that finds it anywhere: wildcards and the backslash escaped.
QString ContainsLikePattern(const QString &text);
// A text as one FTS5 string (a phrase of its trigrams).
QString Fts5String(const QString &text);

// The visible items that match, in the order of bID. Raises StoreError.
QList<ItemSearchHit> SearchItems(CatalogConnection &dm, const ItemSearchRequest &request);
// The method the open catalog searches with. Raises StoreError.
ItemSearchMethod ItemSearchMethodOf(CatalogConnection &dm);

// The schema step: creates what the engine allows (what exists already stays) and records the method. A server that refuses
// the extension (a role without the right) leaves the catalog on Scan; the step still succeeds.
void CreateItemSearchIndex(CatalogConnection &dm);
