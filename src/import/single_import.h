#pragma once

#include "base/outcome.h"
#include "base/shop_options.h"

#include <QString>

#include <functional>

class Home;
class ProgressSink;
class CatalogConnection;
struct FileStepOptions;

// Where an import puts its items: a new top-level category named after the file or folder,
// or an existing category, optionally renamed after it.
struct ImportTarget
{
    bool useExisting = false;
    qint64 existingId = 0;
    QString existingName;
    bool rename = false;
};

struct SingleImportOptions
{
    QString filePath;
    // The layout, still a number as the import benchmark sets it: FormatTaobao4 (becomes
    // FormatTaobao5 for a 5.x file), FormatPaipai, FormatShopify or FormatWooCommerce.
    // ImportOneFile reads a number no layout has as FormatTaobao4.
    FormatCode formatCode = FormatTaobao4;
    ImportTarget target;
    bool importPictures = false;
    QString pictureDir;
    int linkedOutside = 0;       // out: pictures and descriptions not read as they link out of their folder
};

// What an import says about the files it did not read because they link out of their folder
// ("%n picture or description files…"); empty when there were none.
QString LinkedOutsideText(int count);

// The name an imported file or folder gives its category: its name without folder and extension.
QString CategoryNameOfPath(const QString &path, bool isFile);

// Settles the target category: a hidden new one, or the existing one updated with the path.
qint64 SettleImportTarget(CatalogConnection &dm, const ImportTarget &target, const QString &name, const QString &path);

// Makes the run's categories visible and converts their rows into the generic table.
// formatCode is set back to FormatTaobao4 after a 5.x conversion.
bool FinishImportRun(CatalogConnection &dm, qint64 topTarget, FormatCode &formatCode, QString &error);
// The same for categories named explicitly (rows left from an earlier query): each with its ancestors.
bool FinishImportCategories(CatalogConnection &dm, const QList<qint64> &categories, FormatCode &formatCode,
                            QString &error);

// Runs an import as one unit of work. work reports a failure through its text. A run the user
// cancelled (cancelled() true once it stopped) is taken back whole and ends cancelled; a failed
// run is taken back unless keepOnFailure, which keeps the rows stored before the failure.
Outcome<> RunImportWork(CatalogConnection &dm, bool keepOnFailure, const std::function<bool()> &cancelled,
                        const std::function<bool(QString &failure)> &work);

// Imports one file: settles the target, runs the file step, finishes the run, as one unit of
// work. A cancelled import (progress->isCancelled()) leaves nothing and ends cancelled; so
// does a failed import into a new category leave nothing (targetId is then 0). A failed import
// into an existing category keeps the rows stored before the failure; targetId names the
// category.
Outcome<> ImportOneFile(CatalogConnection &dm, const Home &home, SingleImportOptions &options, ProgressSink *progress,
                        qint64 &targetId);
