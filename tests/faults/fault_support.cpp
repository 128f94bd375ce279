/*
 * Helps the fault tests set up and inspect stores. CatalogOf decides which catalog a home uses,
 * and a static map keeps that choice for the run so that StoreAt, StoreCheck and CliStoreArgs all
 * reach one database. StoreCheck runs each check on a connection of its own and gathers every
 * failure into a single text. TmpfsMount wraps mount(2) and umount2(2), and RunCli runs the
 * command-line program through QProcess. Peak memory comes from /proc, with getrusage as the
 * fallback. ServerWatch polls pg_locks from its own connection to find other backends and can end
 * them.
 */
#include "fault_support.h"

#include "testing/test_store.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>

// Off the server run this returns the home's databasePath. On the server run the key is the
// absolute path, so "home" and "./home" share one database: the first call asks freshSource for it
// and later calls reuse it.
QString CatalogOf(const QString &root)
{
    const Home home(root);
    if (!TestEngine::serverRun())
        return home.databasePath();
    // It lives for the whole test process, so every later StoreAt and CLI run of the home sees the
    // same source.
    static QMap<QString, QString> catalogs;
    const QString key = QFileInfo(root).absoluteFilePath();
    if (!catalogs.contains(key)) {
        QString error;
        const QString source = TestEngine::freshSource(home, error);
        // An empty source is cached too, so the warning comes once and later calls for this home
        // also return empty.
        if (source.isEmpty())
            qWarning("no catalog on the test server: %s", qPrintable(error));
        catalogs.insert(key, source);
    }
    return catalogs.value(key);
}

StoreAt::StoreAt(const QString &root)
    : StoreAt(root, CatalogOf(root))
{
}

StoreAt::StoreAt(const QString &root, const QString &source)
    : m_home(root)
    , m_source(source)
{
    // m_open is true only when the root exists or was made and BringUpSource succeeded. The &&
    // skips the bring-up after a failed root, and m_error then holds the root's message.
    m_open = m_home.ensureRoot(&m_error) && TakeOutcome(BringUpSource(m_dm, m_source), m_error);
}

QVariant StoreAt::value(const QString &sql, const QVariantList &values)
{
    // count() converts this result with toLongLong, so a NULL result counts as 0.
    return m_dm.scalar(sql, values);
}

namespace StoreCheck {

namespace {

// A connection of its own for one check, closed again afterwards.
template <typename Work>
QString withConnection(const QString &source, Work work)
{
    CatalogConnection dm;
    QString error;
    // A bare file path becomes a connection string first. A failed connect returns its error in
    // place of the check's text, so a caller expecting "ok" or empty sees a failure.
    const QString connection = IsConnectionString(source) ? source : DatabaseConnectionString(source);
    if (!TakeOutcome(ConnectDatabase(dm, connection), error))
        return error;
    QSqlDatabase db = dm.database();
    return work(db);
}

qint64 number(QSqlDatabase &db, const QString &sql, QString &problem)
{
    QSqlQuery q(db);
    // A failed statement or an empty result appends the statement and the driver's message to
    // problem and returns -1. Callers testing "!= 0" then trip as well, and one problem text
    // collects every failure of a check.
    if (!q.exec(sql) || !q.next()) {
        problem += sql + QStringLiteral(": ") + q.lastError().text() + QLatin1Char('\n');
        return -1;
    }
    return q.value(0).toLongLong();
}

// Waits until no other connection holds a lock in the server catalog; what still holds one, else empty.
QString serverLocksLeft(QSqlDatabase &db)
{
    const QString sql = QStringLiteral(
        "select count(*) from pg_locks l join pg_database d on d.oid = l.database"
        " where d.datname = current_database() and l.pid <> pg_backend_pid()");
    QString problem;
    QElapsedTimer timer;
    timer.start();
    qint64 locks = 0;
    // Polls every 20 ms and stops at zero locks, at the first query problem, or after 30 s. For
    // example, a killed client whose locks the server clears after 2 s ends the loop after about
    // 100 rounds.
    while ((locks = number(db, sql, problem)) != 0 && problem.isEmpty() && timer.elapsed() < 30000)
        QThread::msleep(20);
    if (!problem.isEmpty())
        return problem;
    // locks holds the last count seen, so a nonzero value here means the 30 s ran out.
    return locks == 0 ? QString() : QStringLiteral("another connection still holds %1 locks in the catalog").arg(locks);
}

} // namespace

QString integrity(const QString &source)
{
    return withConnection(source, [](QSqlDatabase &db) {
        QSqlQuery q(db);
        // Each result row of integrity_check is one line; a sound file gives the single line "ok".
        if (db.driverName() == QLatin1String("QSQLITE")) {
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
                return q.lastError().text();
            QStringList lines;
            while (q.next())
                lines << q.value(0).toString();
            return lines.join(QLatin1Char('\n'));
        }
        // The lock wait comes first, so a killed client's transaction is rolled back before any
        // table is read. The counts are ignored and only errors land in problem.
        QString problem = serverLocksLeft(db);
        for (const QString &table : ExpectedTables())
            number(db, QStringLiteral("select count(*) from ") + table, problem);
        return problem.isEmpty() ? QStringLiteral("ok") : problem;
    });
}

QString conversionProblems(const QString &source)
{
    return withConnection(source, [](QSqlDatabase &db) {
        QString problem;
        if (number(db, QStringLiteral("select count(*) from BabyNewData"), problem) != 0)
            problem += QStringLiteral("the 5.x staging table holds rows\n");
        // A generic row stands for an item that some native table holds.
        const qint64 orphans = number(db, QStringLiteral(
            "select count(*) from BaseData b where not exists (select 1 from BabyData n where n.bID=b.bID)"
            " and not exists (select 1 from PPData n where n.bID=b.bID)"), problem);
        if (orphans != 0)
            problem += QStringLiteral("%1 generic rows have no native row\n").arg(orphans);
        for (const char *table : {"BabyData", "PPData"}) {
            const QString t = QString::fromLatin1(table);
            // Rows with a NULL bID are not yet converted and are skipped here; only links naming a
            // missing BaseData row count.
            const qint64 dangling = number(db, QStringLiteral(
                "select count(*) from %1 n where n.bID is not null and not exists"
                " (select 1 from BaseData b where b.bID=n.bID)").arg(t), problem);
            if (dangling != 0)
                problem += QStringLiteral("%1 rows of %2 link to no generic row\n").arg(dangling).arg(t);
            const qint64 doubles = number(db, QStringLiteral(
                "select count(*) from (select bID from %1 where bID is not null group by bID having count(*) > 1) as d")
                .arg(t), problem);
            if (doubles != 0)
                problem += QStringLiteral("%1 generic rows have two rows in %2\n").arg(doubles).arg(t);
            // A category's rows are converted all together or not at all.
            const qint64 halves = number(db, QStringLiteral(
                "select count(*) from (select cID from %1 group by cID"
                " having sum(case when bID is null then 1 else 0 end) > 0"
                " and sum(case when bID is null then 0 else 1 end) > 0) as h").arg(t), problem);
            // For example, a cID with three rows whose bIDs are NULL, 7 and 8 gives sums 1 and 2,
            // both above 0, so it counts as one category.
            if (halves != 0)
                problem += QStringLiteral("%1 categories of %2 are half converted\n").arg(halves).arg(t);
        }
        return problem;
    });
}

} // namespace StoreCheck

// The folder is made first because mount needs an existing target. size goes in as the tmpfs size=
// option, so "1M" gives "size=1M". On failure errno's text is kept and m_mounted stays false, so
// the destructor leaves the folder alone.
TmpfsMount::TmpfsMount(const QString &folder, const QString &size)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + size.toLatin1();
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0)
        m_mounted = true;
    else
        m_error = QString::fromLocal8Bit(std::strerror(errno));
}

TmpfsMount::~TmpfsMount()
{
    // Only a mount this object made is undone.
    if (!m_mounted)
        return;
    const QByteArray path = QFile::encodeName(m_folder);
    if (::umount2(path.constData(), 0) != 0)
        ::umount2(path.constData(), MNT_DETACH); // a file still open: let it go when closed
}

bool TmpfsMount::remount(bool readOnly, const QString &size)
{
    const QByteArray options = "size=" + size.toLatin1();
    // With MS_REMOUNT the flags apply to the tmpfs already on the folder. Leaving out MS_RDONLY
    // makes it writable again, and the new size= replaces the old one.
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", flags, options.constData()) == 0)
        return true;
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QString CliPath()
{
    // The path comes from the ROWSHIFT_CLI macro.
    return QStringLiteral(ROWSHIFT_CLI);
}

QStringList CliStoreArgs(const QString &home)
{
    QStringList args{QStringLiteral("--home"), home};
    // --db names the same cached catalog that StoreAt uses, so the CLI and the test open one
    // database.
    if (TestEngine::serverRun())
        args << QStringLiteral("--db") << CatalogOf(home);
    return args;
}

CliResult RunCli(const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.start(CliPath(), args);
    CliResult r;
    // On timeout the process is killed and reaped, and r keeps exitCode -1 with empty output.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash such as SIGKILL also yields -1, so -1 alone cannot tell a crash from a timeout.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList FilesUnder(const QString &folder)
{
    QStringList files;
    const QDir base(folder);
    // Hidden and System also list dot-files and special files. Only files are returned, at any
    // depth, and the sorted relative paths let two trees be compared as lists.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    files.sort();
    return files;
}

void ResetPeakMemory()
{
    // Writing 5 to clear_refs sets the peak resident size back to the current one (Linux).
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If /proc cannot be written, the reset is skipped and the later figure is the whole run's
    // peak.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double PeakMemoryMbSinceReset()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        // A line reads like "VmHWM:   123456 kB". After the 6-byte tag and trimming, the first
        // field is in kB, so 123456 / 1024 gives about 120.6 MB.
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    // Used when /proc gives no VmHWM. ru_maxrss is the process's lifetime peak, in kB on Linux, so
    // the same division gives MB.
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

ServerWatch::ServerWatch(const QString &source)
{
    // source is passed as it is and is not converted from a file path, so it must already be a
    // connection string.
    m_open = TakeOutcome(ConnectDatabase(m_dm, source), m_error);
}

QList<qint64> ServerWatch::backendsLocking(const QString &table, int timeoutMs, int atLeast)
{
    QList<qint64> backends;
    QElapsedTimer timer;
    timer.start();
    try {
        // Each round starts from an empty list, so the result is the last round's. The loop stops
        // once atLeast backends show or timeoutMs passes, and it may return fewer than atLeast.
        while (backends.size() < atLeast && timer.elapsed() < timeoutMs) {
            backends.clear();
            // relname is matched lower-cased because the server folds unquoted names to lower
            // case. Only granted locks count, and AccessShareLock, which plain reads take, is left
            // out.
            for (const QVariant &pid : m_dm.column(
                     QStringLiteral("select distinct l.pid from pg_locks l join pg_class c on c.oid = l.relation"
                                    " where c.relname = ? and l.pid <> pg_backend_pid() and l.granted"
                                    " and l.mode <> 'AccessShareLock'"),
                     {table.toLower()}))
                backends << pid.toLongLong();
            if (backends.size() < atLeast)
                QThread::msleep(5);
        }
    } catch (const StoreError &e) {
        m_error = e.message();
    }
    return backends;
}

bool ServerWatch::terminate(qint64 backend)
{
    try {
        // pg_terminate_backend answers true when the backend was signalled; any query error gives
        // false.
        return m_dm.scalar(QStringLiteral("select pg_terminate_backend(?)"), {backend}).toBool();
    } catch (const StoreError &e) {
        m_error = e.message();
        return false;
    }
}
