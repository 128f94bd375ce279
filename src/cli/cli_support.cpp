/*
 * Helpers every command uses: usage() prints an optional problem and then the synopsis, returning
 * ExitUsage. openStore creates the home's root and brings up the catalog, printing any failure.
 */
#include "cli_support.h"

#include "base/home.h"
#include "store/catalog_connection.h"

#include <QCoreApplication>

int usage(const CliContext &context, const QString &problem, const QString &synopsis)
{
    if (!problem.isEmpty())
        context.err << problem << '\n';
    context.err << QCoreApplication::translate("Cli", "用法：rowshift-cli [--home DIR] [--db CONN] ") << synopsis << Qt::endl;
    return ExitUsage;
}

bool openStore(const CliContext &context, const Home &home, CatalogConnection &dm)
{
    QString error;
    // A server catalog replaces the home's Data.db only; a scratch home keeps its own file.
    const bool server = !context.source.isEmpty() && &home == &context.home;
    if (!home.ensureRoot(&error)
        || !TakeOutcome(BringUpSource(dm, server ? context.source : home.databasePath()), error)) {
        context.err << error << Qt::endl;
        return false;
    }
    return true;
}
