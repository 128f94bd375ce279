#pragma once

#include <QString>
#include <QStringList>

// The seller's lists the checks use, list files of the settings folder (one entry per line,
// GB18030 or UTF-8; empty lines and lines starting with "#" are left out):
// ForbiddenWordList.txt, words a title or description must not hold (a starter list of the
// absolute terms China's advertising law forbids), and ShopDomainList.txt, the domains of
// marketplaces whose links a description must not carry.
struct CheckLists
{
    static inline const QString ForbiddenWordFile = QStringLiteral("ForbiddenWordList.txt");
    static inline const QString ShopDomainFile = QStringLiteral("ShopDomainList.txt");

    QStringList forbiddenWords;
    QStringList shopDomains; // lower case, without a leading dot

    // The lists Rowshift ships.
    static CheckLists starter();
    // The lists of a settings folder. A list file that is missing is created from the starter
    // list, for the seller to edit; when it cannot be created the starter list is used.
    // A file that exists but cannot be read is an error (false, with the reason).
    static bool load(const QString &settingsFolder, CheckLists &lists, QString &error);
};
