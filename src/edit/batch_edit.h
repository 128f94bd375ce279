#pragma once

#include "edit_operation.h"
#include "edit_session.h"

#include "base/outcome.h"
#include "store/edit_journal_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class Home;
class ProgressSink;
class CatalogConnection;

// A batch edit: operations applied, in order, to every item in a scope, on the generic row,
// its linked native rows (each through its own columns) and its description file.

struct EditScope
{
    QList<qint64> categories;
    bool withSubcategories = false;
    bool tickedOnly = false;
};

struct BatchEdit
{
    EditScope scope;
    QList<EditOperation> operations;
    EditSession session;
};

// One change as the preview shows it.
struct EditChange
{
    qint64 bID = 0;
    QString item;
    QString operation;
    QString before;
    QString after;
};

struct EditReport
{
    enum Status { Done, Failed, Cancelled };
    Status status = Failed;
    QString error;
    qint64 items = 0;                   // in scope
    qint64 changedItems = 0;
    QVector<qint64> changedByOperation; // items each operation changed
    QList<EditChange> samples;          // the first changes
    QStringList cutTitles;              // items whose title was cut
    QStringList problems;               // items whose description could not be edited
    QStringList warnings;
    qint64 editId = 0;                  // the journal of an applied edit, or the one undone
    QString summary;                    // the history's line for it
};

// How many before/after pairs a report keeps.
constexpr int kEditSamples = 20;

// Computes what the edit would change, changing nothing.
EditReport PreviewBatchEdit(CatalogConnection &dm, const Home &home, const BatchEdit &edit, ProgressSink *progress);
// Applies the edit in one transaction, keeping what it replaces for undo. A failure or a
// cancel leaves the store and the files as they were.
EditReport ApplyBatchEdit(CatalogConnection &dm, const Home &home, const BatchEdit &edit, ProgressSink *progress);
// Either of the two, as a job runs it.
EditReport RunBatchEdit(CatalogConnection &dm, const Home &home, const BatchEdit &edit, bool dryRun, ProgressSink *progress);

// Takes back one edit (editId 0: the newest): every value it wrote goes back to what it
// replaced, in every item table, and its new description and picture entries go. Refused,
// changing nothing, when a later edit or anything else changed a value it wrote since.
EditReport UndoBatchEdit(CatalogConnection &dm, const Home &home, qint64 editId, ProgressSink *progress,
                         const EditSession &session = {});
EditReport UndoLastBatchEdit(CatalogConnection &dm, const Home &home, ProgressSink *progress);
// The summary of the newest edit; empty when there is none.
QString LastBatchEditSummary(CatalogConnection &dm);
// The newest edits of the catalog, newest first.
Outcome<QList<EditHistoryEntry>> BatchEditHistory(CatalogConnection &dm, int limit);
