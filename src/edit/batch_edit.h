#pragma once

#include "edit_operation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class Home;
class ProgressSink;
class TDm;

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
};

// How many before/after pairs a report keeps.
constexpr int kEditSamples = 20;

// Computes what the edit would change, changing nothing.
EditReport PreviewBatchEdit(TDm &dm, const Home &home, const BatchEdit &edit, ProgressSink *progress);
// Applies the edit in one transaction, keeping what it replaces for undo. A failure or a
// cancel leaves the store and the files as they were.
EditReport ApplyBatchEdit(TDm &dm, const Home &home, const BatchEdit &edit, ProgressSink *progress);
// Either of the two, as a job runs it.
EditReport RunBatchEdit(TDm &dm, const Home &home, const BatchEdit &edit, bool dryRun, ProgressSink *progress);

// Restores every value and description file the last edit changed, byte for byte.
EditReport UndoLastBatchEdit(TDm &dm, const Home &home, ProgressSink *progress);
// The summary of the edit that undo would restore; empty when there is none.
QString LastBatchEditSummary(TDm &dm);
