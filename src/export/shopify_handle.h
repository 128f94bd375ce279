#pragma once

#include <QSet>
#include <QString>

// Shopify's product handles: lowercase ASCII letters, digits and hyphens, unique in a file.
// A title becomes its pinyin ("连衣裙 夏" -> "lian-yi-qun-xia"); a second item with the same
// handle gets "-2", a third "-3", and so on.
class ShopifyHandles
{
public:
    // The next unique handle made from text; "item" stands in for a text without a letter or digit.
    QString next(const QString &text);

    // A text's handle before it is made unique.
    static QString slug(const QString &text);
    // Whether a handle has only the allowed characters, no hyphen at either end and none doubled.
    static bool isValid(const QString &handle);

private:
    QSet<QString> m_taken;
};
