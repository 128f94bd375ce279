#pragma once

#include <QStringList>
#include <QTextStream>

class Home;

// Exit codes of rowshift-cli.
enum CliExit { ExitOk = 0, ExitFailure = 1, ExitUsage = 2, ExitCancelled = 130 };

struct CliContext
{
    const Home &home;
    QTextStream &out;
    QTextStream &err;
    QString source = QString(); // the catalog: a connection string (--db, ROWSHIFT_DB), else the home's Data.db
};

int runCategories(const CliContext &context, const QStringList &args);
int runImport(const CliContext &context, const QStringList &args);
int runImportDir(const CliContext &context, const QStringList &args);
int runExport(const CliContext &context, const QStringList &args);
int runExportTree(const CliContext &context, const QStringList &args);
// homeGiven: --home was given, so the import stays in that home instead of a temporary one.
int runConvert(const CliContext &context, const QStringList &args, bool homeGiven);
// Lists the problems the items of categories have for a layout; exit 1 when there are errors.
int runCheck(const CliContext &context, const QStringList &args);
// Batch edits of the items of categories, their history, and undoing one.
int runEdit(const CliContext &context, const QStringList &args);
int runUndoEdit(const CliContext &context, const QStringList &args);
// The catalog's last batch edits, newest first.
int runEdits(const CliContext &context, const QStringList &args);
// One item (by its number) with its variants: properties, values with names, SKUs.
int runShow(const CliContext &context, const QStringList &args);
// Copies the whole catalog to another one (--to) or from another one (--from), whatever the engines.
int runCopyStore(const CliContext &context, const QStringList &args);
// Adds the home's description and picture files that the server catalog (--db) lacks.
int runUploadMedia(const CliContext &context, const QStringList &args);
// The items whose title, 商家编码 or SKU outer ids hold a text, in a category or the whole catalog.
int runFind(const CliContext &context, const QStringList &args);
