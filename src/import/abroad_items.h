#pragma once

#include "base/shop_options.h"
#include "base/outcome.h"
#include "csv/rfc4180_reader.h"

#include <QList>
#include <QString>
#include <QStringList>

// The items of a product file from abroad (Shopify, WooCommerce), read from its records before
// anything is stored: a file with a fault gives no items, only the message naming its row.

struct AbroadVariant
{
    QStringList values; // one per property of its item
    QString price;      // decimal text, empty when the file gave none
    QString quantity;   // whole number text
    QString outerId;
    QString picture;    // its picture's file name
};

struct AbroadItem
{
    qint64 record = 0;           // the record of its first row (1 = the header)
    QString title;
    QString description;         // HTML
    QString price;               // decimal text; with variants the lowest of theirs
    QString quantity;            // whole number text; with variants the sum of theirs
    QString outerId;             // 商家编码
    QStringList pictures;        // file names (the last part of each address), main picture first
    QStringList propertyNames;
    QList<AbroadVariant> variants; // empty for an item without variants
    QString extras;              // the unknown columns, stored as csv/extra_fields.h describes
};

// The layout a header line shows: FormatShopify, FormatWooCommerce, or nothing for neither.
std::optional<FormatCode> AbroadLayoutOfHeader(const QStringList &header);
// The same for a file's first line (UTF-8, comma-separated); nothing when it cannot be read.
std::optional<FormatCode> AbroadLayoutOfFile(const QString &path);

// The items of a file's records (the first one the header) in the layout formatCode
// (FormatShopify or FormatWooCommerce). Fails with "第N行：…" naming the record at fault.
Outcome<QList<AbroadItem>> ReadAbroadItems(const Rfc4180Records &records, FormatCode formatCode);

// The text of a failure at a record: "第N行：reason".
QString AbroadRowProblem(qint64 record, const QString &reason);
