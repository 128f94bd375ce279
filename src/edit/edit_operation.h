#pragma once

#include "pictures/picture_limits.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>

// One step of a batch edit and the pure text and number rules behind it.

enum class EditField { Price, Quantity, Title, Description, Code, Pictures, Variants };

enum class MatchMode {
    Plain,        // exact text
    IgnoreCase,   // ASCII letters fold
    IgnoreWidth,  // full-width forms equal their half-width ones
    Regex         // a regular expression; \1 … in the new text stand for its groups
};

using ReplacePairs = QList<QPair<QString, QString>>;

struct EditOperation
{
    enum Kind {
        // numbers
        Set, Add, Subtract, Multiply,
        // text
        Replace, Prefix, Suffix, CutToBytes,
        // descriptions
        DeleteBetween, Prepend, Append, RemoveLinks, RemoveImages, RemoveActiveContent,
        // variants (SKUs): a value's alias, a value taken out, the SKUs' outer ids from a pattern
        RenameValue, RemoveValue, SkuCodes,
        // fixes of what the checks before an export find: words of a list taken out of a title or a
        // description; the item's price set to its lowest SKU price, its quantity to the SKUs' sum
        RemoveWords, FromSkus,
        // pictures made to fit a marketplace's limits: each one over them is stored again, fitted,
        // under a new name that the items then carry (the original stays for undo)
        FitPictures,
    };

    EditField field = EditField::Price;
    Kind kind = Set;

    // Numbers: the operand, the rounding step (0: the column's own), prices ending in .9,
    // and the range of current values the rule applies to.
    double value = 0;
    double step = 0;
    bool endInNine = false;
    bool limited = false;
    double low = 0;
    double high = 0;

    // Text.
    MatchMode mode = MatchMode::Plain;
    ReplacePairs pairs;      // Replace: old -> new, in order
    QString text;            // Prefix, Suffix, Prepend, Append; RemoveImages: the address pattern
    int maxBytes = 60;       // CutToBytes
    QString start, end;      // DeleteBetween
    bool everyOccurrence = false;
    bool markersIncluded = true;
    QStringList words;       // RemoveWords: case is ignored; in a description, tags keep theirs
    PictureLimits pictureLimits; // FitPictures

    // Variants: the value a rule names, by the value's name (alias, custom name or vid) and its
    // property's name or id (any property when empty). A price or quantity rule with a value
    // changes only the SKUs that hold it. RenameValue: `text` is the new name; SkuCodes: `text`
    // is the pattern ({code} the item's 商家编码, {n} the SKU's number, {values} its value names
    // joined by "-").
    QString property;
    QString valueName;

    // A short label for reports ("价格 *1.15").
    QString label() const;
};

// Checks that every pattern compiles; false with a message naming the rule.
bool ValidateOperation(const EditOperation &operation, QString &error);

// The text operations on one value. `cut` tells whether CutToBytes shortened it.
QString ApplyTextOperation(const EditOperation &operation, const QString &value, bool *cut = nullptr);

// Number rules. The result is rounded to `step` with halves to even; prices may then end in .9.
double ApplyNumberOperation(const EditOperation &operation, double value);

// Whether the rule applies to a current value (its range).
bool NumberInRange(const EditOperation &operation, double value);

// Takes every occurrence of the words out of text, longest words first, until none is left
// (taking one out may join the ends of another). Case is ignored. outsideTags: HTML tags and
// their attributes (addresses, class names) stay as they are.
QString RemoveWordsFrom(const QString &text, const QStringList &words, bool outsideTags);

// Replaces every match of `find` in `source` under `mode` (Regex excluded).
QString ReplaceMatching(const QString &source, const QString &find, const QString &replacement, MatchMode mode);

// Rounds to a multiple of step, halves to the even multiple.
double RoundToStep(double value, double step);
// The smallest price ending in .9 that is not below value (value in whole cents).
double UpToNinety(double value);

// GBK's length of a text: one byte for ASCII, two for other characters (four outside GBK).
int GbkByteLength(const QString &text);
// The longest start of text that keeps within maxBytes, never splitting a character.
QString CutToGbkBytes(const QString &text, int maxBytes);

// The outer id the SkuCodes pattern gives one SKU.
QString SkuCodeFromPattern(const QString &pattern, const QString &itemCode, int number, const QStringList &valueNames);

// Picture names: replaces in the name part of each entry of a Taobao picture list.
QString RenameInPictureList(const QString &list, const EditOperation &operation);
