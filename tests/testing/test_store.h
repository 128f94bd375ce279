#pragma once

#include "base/media_store.h"
#include "base/outcome.h"

#include <QString>

class Home;
class CatalogConnection;

// The catalog engine a test run uses. The suite runs twice: plain on SQLite files in temporary
// homes, and, registered with the suffix _pg, on a PostgreSQL server named by ROWSHIFT_TEST_DB (a
// connection string of a maintenance database there; each catalog is a fresh database on it).
namespace TestEngine {

// This process runs the server variant (ROWSHIFT_TEST_ENGINE=server).
bool serverRun();
// The server variant without a server to run on: the reason to skip, else empty.
QString skipReason();
// A fresh, empty catalog for one test: the home's Data.db, or a new database on the test server.
QString freshSource(const Home &home, QString &error);
// A copy of a catalog that has no open connection left, as a new source: a copied file in the
// home, or a new database made from the old one on the server.
QString copyOf(const QString &source, const Home &home, QString &error);
// Opens a fresh catalog into dm and creates its tables.
bool bringUp(CatalogConnection &dm, const Home &home, QString &error);

} // namespace TestEngine

// The open catalog's descriptions and pictures as tests see them: files of the home on SQLite,
// the catalog's tables on the server.
namespace TestMedia {

// An entry's bytes; empty when there is none.
QByteArray read(CatalogConnection &dm, const Home &home, MediaKind kind, const QString &name);
bool contains(CatalogConnection &dm, const Home &home, MediaKind kind, const QString &name);
// Stores an entry whole, replacing what was there.
bool put(CatalogConnection &dm, const Home &home, MediaKind kind, const QString &name, const QByteArray &bytes);
QStringList names(CatalogConnection &dm, const Home &home, MediaKind kind);

} // namespace TestMedia

// In initTestCase: skips the whole server variant when no server is set up.
#define SKIP_WITHOUT_TEST_ENGINE()                                                                                     \
    do {                                                                                                               \
        if (!TestEngine::skipReason().isEmpty())                                                                        \
            QSKIP(qPrintable(TestEngine::skipReason()));                                                                \
    } while (false)
// A test that only makes sense on a catalog file.
#define SKIP_ON_SERVER(reason)                                                                                         \
    do {                                                                                                               \
        if (TestEngine::serverRun())                                                                                    \
            QSKIP(reason);                                                                                             \
    } while (false)
// Fails the test, showing the reason, unless the outcome is done.
#define QVERIFY_DONE(...)                                                                                              \
    do {                                                                                                               \
        const auto &checkedOutcome = (__VA_ARGS__);                                                                    \
        QVERIFY2(checkedOutcome.isDone(), qPrintable(checkedOutcome.error()));                                         \
    } while (false)
