#pragma once

#include "edit_operation.h"

#include <QString>

// The batch edit dialog's last choices, kept in settings.ini: the price and quantity rules in
// the sections PRICE and NUMBER, the description options in DESCEDIT and DescOption, picture
// renaming in RENAMEIMAGE, everything else in BATCHEDIT. The replacement pairs live in the
// list files PT1ReplaceList.txt (descriptions), TZ1ReplaceList.txt (titles) and
// ImageChar1List.txt (pictures); the added HTML in AddContentList.txt and NewContentList.txt.
struct EditChoices
{
    // 0 unchanged, 1 set, 2 add, 3 subtract, 4 multiply
    int priceOperate = 0;
    double price = 0;
    bool priceRange = false;
    double priceLow = 0, priceHigh = 0;
    double roundStep = 0.01;
    bool endInNine = false;
    int numberOperate = 0;
    double number = 0;
    bool numberRange = false;
    double numberLow = 0, numberHigh = 0;

    int titleMode = 0; // MatchMode
    ReplacePairs titlePairs;
    QString titlePrefix, titleSuffix;
    bool titleCut = false;
    int titleMaxBytes = 60;
    QString codePrefix, codeSuffix;

    int descMode = 0; // MatchMode
    ReplacePairs descPairs;
    QString deleteStart, deleteEnd;
    bool deleteEvery = true;
    bool deleteMarkers = true;
    bool addStart = false, addEnd = false;
    QString header, footer;
    bool removeLinks = false;
    bool removeImages = false;
    QString imagePattern;
    bool removeScripts = false;

    bool renamePictures = false;
    ReplacePairs picturePairs;

    bool withSubcategories = true;
    bool tickedOnly = false;

    // Missing keys and files leave the defaults; false when settings.ini or a list cannot be read.
    bool load(const QString &settingsFolder, QString &error);
    // Sets only the keys named above; every other line of settings.ini stays as it was.
    bool save(const QString &settingsFolder, QString &error) const;

    // The operations these choices stand for, in a fixed order.
    QList<EditOperation> operations() const;
};
