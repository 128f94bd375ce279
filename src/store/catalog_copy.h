#pragma once

#include "base/outcome.h"

#include <QString>

class MediaStore;
class ProgressSink;
class CatalogConnection;

// What a whole-catalog copy carried over.
struct CatalogCopyCount
{
    qint64 categories = 0;
    qint64 rows = 0;         // item rows of every table
    qint64 descriptions = 0;
    qint64 pictures = 0;
    qint64 emptiedTexts = 0; // texts of number columns that a server target cannot hold
    qint64 nulTexts = 0;     // texts whose NUL characters a server target cannot hold (left out)
};

// Copies one catalog into another, whatever their engines: every category, every item row of
// every table with its keys, the staging lists, and every description and picture. The target
// must hold no category yet. The rows go in one unit of work on the target, with the media of a
// server target; files written into a target home's folders are removed again when the copy does
// not complete. Text a server cannot keep in a number column (a catalog file may hold any text
// anywhere) arrives empty, and the count says how many; a catalog file target keeps it.
Outcome<CatalogCopyCount> CopyCatalog(CatalogConnection &from, const MediaStore &fromMedia, CatalogConnection &to, const MediaStore &toMedia,
                                      ProgressSink *progress);

// Stores in `to` every description and picture of `from` whose name `to` lacks: what a server
// catalog needs from the home of a computer that stored its media locally (before server catalogs
// kept them). Entries already there stay as they are. Not one unit of work: each entry is whole.
Outcome<CatalogCopyCount> AddMissingMedia(const MediaStore &from, const MediaStore &to, ProgressSink *progress);
