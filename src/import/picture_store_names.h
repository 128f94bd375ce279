#pragma once

#include "base/media_store.h"

#include <QHash>
#include <QSet>
#include <QString>

// The picture store is flat and keyed by file name, while shop files name their pictures as
// they like (Paipai sellers call them 1.jpg, 2.jpg, ...). A picture whose name the store already
// gives a different file is stored under a new name (1-1.jpg, 1-2.jpg, ...), which the row then
// records; a picture whose content the store already holds under its name reuses that file.
class PictureStoreNames
{
public:
    explicit PictureStoreNames(const MediaStore &store);

    struct Placement
    {
        QString fileName; // the name in the store
        bool copy;        // whether the source still has to be copied there
    };
    // Where the file at sourcePath goes, wanting the name wantedFileName. A source that does not
    // exist keeps the wanted name and is not copied. One source always gets one place per run.
    Placement place(const QString &sourcePath, const QString &wantedFileName);

private:
    bool sameContent(const QString &sourcePath, const QString &storedName) const;

    const MediaStore &m_store;
    QHash<QString, QString> m_placed; // source path -> name, this run
    QSet<QString> m_claimed;          // names given to sources this run (copies may still be under way)
};
