#pragma once

#include "single_import.h"

#include "base/shop_options.h"

#include <QString>
#include <QStringList>

class Home;
class ProgressSink;
class CatalogConnection;


struct FolderQueryOptions
{
    QString folder;
    QString prefix;
    QString suffix = QStringLiteral("_子目录");
    FolderRange range = FolderRange::All;
    bool importPictures = true;
    PictureFolderMode pictureMode = PictureFolderSameName;
    QString givenPictureDir;
    ImportTarget target;
};

// Walks the folder, creates the (hidden) categories and lists the files in ImFile.
// topTarget receives the run's top category.
// Files listed before a failure stay listed.
Outcome<> QueryImportFiles(CatalogConnection &dm, const FolderQueryOptions &options, qint64 &topTarget);

// Imports every ImFile row, then finishes the run: for topTarget and its descendants, or,
// when topTarget is 0 (rows left from an earlier query), for the rows' categories and their
// ancestors. files reports the file level, records the record level of each file.
// A file whose header names the other marketplace is skipped, not failed: the other files
// import, and skipped (when given) lists it. A cancelled run leaves no rows and ends cancelled.
// linkedOutside (when given) counts up the pictures and descriptions left out because they link
// out of their folder.
Outcome<> ImportFileList(CatalogConnection &dm, const Home &home, qint64 topTarget, FormatCode &formatCode, ProgressSink *files,
                         ProgressSink *records, QStringList *skipped = nullptr, int *linkedOutside = nullptr);
