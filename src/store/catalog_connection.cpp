/*
 * Opens, creates and prepares the catalog database, either a SQLite file or a server named by a
 * connection string, and runs every statement on it. CatalogConnection owns one named Qt
 * connection and one reusable query: exec, scalar, column and insertReturningKey all go through
 * that query, and beginWork, commitWork and rollbackWork nest units of work (an outer transaction,
 * savepoints inside), counted in m_workDepth. The free functions build on it: BringUpSource
 * chooses file or server, ConnectDatabase opens and probes the connection and remembers its string
 * for reconnecting, and prepareTables creates missing tables under a lock, migrates the schema and
 * then moves a file to the write-ahead log. Failures reach callers as Outcome values carrying
 * user-facing text, or as StoreError thrown out of exec.
 */
#include "catalog_connection.h"

#include "unit_of_work.h"

#include "connection_string.h"
#include "item_tables.h"
#include "store_faults.h"
#include "schema_migrations.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

namespace {

// The \r\n break that joins title, detail and advice in the error texts built below.
const QString kCrLf = QStringLiteral("\r\n");

// The counter is process-wide and atomic, and fetchAndAddRelaxed returns the old value, so calls
// yield "catalog-0", "catalog-1", … and each connection, including the temporary one of
// CreateDatabase, gets its own entry in QSqlDatabase's registry.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("catalog-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

namespace {

// Decides from the lowered error text whether an already open server connection died; exec uses it
// to choose a reconnect, and StoreErrorText to prepend the notice that the unit of work was
// undone.
bool connectionLost(const QString &text)
{
    const QString lower = text.toLower();
    // Not "connection to server" alone: every failed attempt to connect begins with it too.
    return lower.contains(QLatin1String("server closed the connection"))
        || lower.contains(QLatin1String("terminating connection"))
        || lower.contains(QLatin1String("no connection to the server"))
        || lower.contains(QLatin1String("connection to server was lost"))
        || lower.contains(QLatin1String("could not receive data from server"))
        || lower.contains(QLatin1String("could not send data to server"));
}

} // namespace

// Builds one message from a QSqlError: the database's text, or the whole error text when that is
// empty, prefixed by the driver text unless it already appears. For example, driver text "Unable
// to execute statement" and database text "no such table: X" give "Unable to execute statement: no
// such table: X".
QString StoreErrorText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    if (!error.driverText().isEmpty() && !text.contains(error.driverText()))
        text = error.driverText() + QStringLiteral(": ") + text;
    text = text.trimmed();
    // A server restart or a cut network ends the connection and, with it, the unit of work.
    if (connectionLost(text))
        return QCoreApplication::translate("Store", "与数据库服务器的连接已断开，本次操作的修改已全部撤销。") + QStringLiteral("\r\n")
            + text;
    return text;
}

// Only the name is set here; no Qt connection exists under it until ConnectDatabase adds one.
CatalogConnection::CatalogConnection()
    : m_connectionName(nextConnectionName())
{
}

// close runs first so the shared query and open handles are gone before the name leaves the
// registry; Qt warns when a connection still in use is removed.
CatalogConnection::~CatalogConnection()
{
    close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void CatalogConnection::useWriteAheadLog()
{
    QSqlDatabase db = database();
    if (!db.isOpen() || onServer())
        return;
    QSqlQuery q(db);
    // Another running copy that still reads the file in its rollback journal keeps it so: the
    // catalog works either way, only less smoothly beside a job.
    if (q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next()
        && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        m_switchedToWal = true;
}

// The shared statement is dropped before anything else, since it belongs to the connection that is
// about to close.
void CatalogConnection::close()
{
    dropStatements();
    QSqlDatabase db = database();
    if (!db.isOpen())
        return;
    // The switch back to DELETE is tried only when this connection made the switch and the file
    // still reports WAL; with the busy timeout at zero the switch fails at once while other
    // connections hold the file, and the file then stays in WAL.
    if (m_switchedToWal && !onServer()) {
        QSqlQuery q(db);
        // Only the last connection to the file can leave the log; the others do not wait for it.
        q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
        if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next()
            && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
            // The pending result of the mode query is released before the mode change runs on the
            // same query.
            q.finish();
            q.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        q.finish();
    }
    // Cleared in every case, so the next open starts without a claim to the log.
    m_switchedToWal = false;
    db.close();
}

// Passing false means the lookup never opens the connection; an invalid handle comes back when
// nothing was added under the name.
QSqlDatabase CatalogConnection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// Created on first use and bound to the connection that exists at that moment; dropStatements
// deletes it on close, so after a reconnect a new query is made on the new connection.
QSqlQuery &CatalogConnection::statement()
{
    if (!m_exec)
        m_exec = new QSqlQuery(database());
    return *m_exec;
}

SqlDialect CatalogConnection::dialect() const
{
    return SqlDialect::of(database());
}

// QSqlDatabase::record gives an empty record for a missing table, so indexOf on it returns -1,
// which foreignTable relies on.
QSqlRecord CatalogConnection::tableRecord(const QString &table) const
{
    // The server keeps unquoted names in lower case, and its driver looks the name up as given.
    return database().record(dialect().storedName(table));
}

// On a server the dialect appends a clause that returns the key as a result row; on SQLite the
// driver's lastInsertId is read. A missing or null key throws StoreError instead of returning 0.
qint64 CatalogConnection::insertReturningKey(const QString &sql, const QVariantList &values, const QString &key)
{
    const SqlDialect sqlDialect = dialect();
    QSqlQuery &q = exec(sql + sqlDialect.returningKey(key), values);
    QVariant id;
    if (sqlDialect.isServer()) {
        if (q.next())
            id = q.value(0);
    } else {
        id = q.lastInsertId();
    }
    q.finish();
    if (!id.isValid() || id.isNull())
        throw StoreError(QStringLiteral("数据库没有返回新记录的编号"));
    return id.toLongLong();
}

// Dialects with no lock statement (empty SQL) lock nothing. The id is narrowed to its low 32 bits
// before binding, so 4294967301 is locked as 5.
void CatalogConnection::lockStep(LockedStep step, qint64 id)
{
    const QString sql = dialect().stepLockSql();
    if (!sql.isEmpty())
        scalar(sql, {int(step), qint64(qint32(id))});
}

// True when the dialect needs no lock; otherwise the scalar's first value read as a bool.
bool CatalogConnection::tryLockStep(LockedStep step, qint64 id)
{
    const QString sql = dialect().tryStepLockSql();
    return sql.isEmpty() || scalar(sql, {int(step), qint64(qint32(id))}).toBool();
}

// The depth returns to 0 because any open transaction ends with the connection.
void CatalogConnection::dropStatements()
{
    delete m_exec;
    m_exec = nullptr;
    m_workDepth = 0;
}

// A failed statement is retried once only when no unit of work is open, the connection is to a
// server, it is closed or the error reads as a lost connection, a connection string was remembered
// and reconnecting succeeds; in every other case the first StoreError is rethrown.
QSqlQuery &CatalogConnection::exec(const QString &sql, const QVariantList &values)
{
    try {
        return execOnce(sql, values);
    } catch (const StoreError &e) {
        // Outside a unit of work nothing is lost with the connection: connect again once and retry.
        // When that fails too, the statement's own failure is the one to report.
        if (m_workDepth > 0 || !onServer() || (database().isOpen() && !connectionLost(e.message()))
            || m_connectionString.isEmpty() || !ConnectDatabase(*this, m_connectionString).isDone())
            throw;
        return execOnce(sql, values);
    }
}

// Returns the one shared query, so the reference is valid only until the next exec on this
// connection. finish releases the previous result first; values are bound by position in order,
// each turned by the dialect's bindable.
QSqlQuery &CatalogConnection::execOnce(const QString &sql, const QVariantList &values)
{
    if (!database().isOpen())
        throw StoreError(QCoreApplication::translate("Store", "数据库未连接"));
    QSqlQuery &q = statement();
    q.finish();
    if (values.isEmpty()) {
        // Without values there is nothing to prepare, and the server prepares no CREATE or SET.
        if (!q.exec(sql))
            throw StoreError(StoreErrorText(q.lastError()));
        return q;
    }
    if (!q.prepare(sql))
        throw StoreError(StoreErrorText(q.lastError()));
    const SqlDialect sqlDialect = dialect();
    for (const QVariant &v : values)
        q.addBindValue(sqlDialect.bindable(v));
    if (!q.exec())
        throw StoreError(StoreErrorText(q.lastError()));
    return q;
}

// The first column of the first row, or an invalid QVariant when the query yields no row; the
// result is released before returning.
QVariant CatalogConnection::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery &q = exec(sql, values);
    QVariant result;
    if (q.next())
        result = q.value(0);
    q.finish();
    return result;
}

// The first column of every row in order; an empty list when no row comes back.
QVariantList CatalogConnection::column(const QString &sql, const QVariantList &values)
{
    QSqlQuery &q = exec(sql, values);
    QVariantList result;
    while (q.next())
        result << q.value(0);
    q.finish();
    return result;
}

// The outermost level is a transaction; inner levels are savepoints, so an inner
// failure can be undone without losing the outer work.
bool CatalogConnection::beginWork(QString *error)
{
    // The level is the depth before this call: 0 opens the transaction, 1 and more open
    // savepoints.
    const int level = m_workDepth++;
    QSqlDatabase db = database();
    // Only the outermost level of a server connection uses the driver's transaction; inner levels
    // fall through to the savepoint statements below on every engine.
    if (level == 0 && db.driverName() != QLatin1String("QSQLITE")) {
        if (db.isOpen() && db.transaction())
            return true;
        // The server went away since the last unit of work (a restart): connect again once, with
        // no handle of the old connection left to keep it alive.
        const QString source = m_connectionString;
        // Releasing this handle leaves no copy of the old connection alive while ConnectDatabase
        // removes and re-adds the name.
        db = QSqlDatabase();
        if (!source.isEmpty() && ConnectDatabase(*this, source).isDone()) {
            // ConnectDatabase closes the connection, which resets the depth to 0, so it is set
            // back to 1 for the unit being begun.
            m_workDepth = 1;
            db = database();
            if (db.transaction())
                return true;
        }
        if (error)
            *error = StoreErrorText(db.lastError());
        return false;
    }
    // SQLite: take the write lock at once, while the busy timeout may still wait for another
    // running copy. A deferred transaction that has read first gets "database is locked" at
    // its first write without waiting.
    QSqlQuery q(db);
    // Example: the first begin runs BEGIN IMMEDIATE (depth 1), a nested begin runs SAVEPOINT work1
    // (depth 2); the matching commit lowers the depth to 1 and releases work1.
    if (q.exec(level == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT work%1").arg(level)))
        return true;
    if (error)
        *error = StoreErrorText(q.lastError());
    return false;
}

// Does nothing at depth 0, so an extra commit is harmless.
bool CatalogConnection::commitWork(QString *error)
{
    if (m_workDepth == 0)
        return true;
    const int level = --m_workDepth;
    if (level > 0) {
        QSqlQuery q(database());
        if (q.exec(QStringLiteral("RELEASE work%1").arg(level)))
            return true;
        if (error)
            *error = StoreErrorText(q.lastError());
        return false;
    }
    // The shared query's result is released so no open result set stays active across the commit.
    if (m_exec)
        m_exec->finish();
    QSqlDatabase db = database();
    // When StoreFaults reports a failure, its text is returned and the work rolled back, exactly
    // as for a commit the database refused.
    if (QString planted; StoreFaults::commitFails(planted)) {
        if (error)
            *error = planted;
        db.rollback();
        return false;
    }
    if (db.commit())
        return true;
    if (error)
        *error = StoreErrorText(db.lastError());
    // A refused commit is followed by a rollback so no transaction stays open on the connection.
    db.rollback();
    return false;
}

// ROLLBACK TO undoes the work since the savepoint but keeps it, so RELEASE then removes it;
// failures of both statements are ignored.
void CatalogConnection::rollbackWork()
{
    if (m_workDepth == 0)
        return;
    const int level = --m_workDepth;
    if (m_exec)
        m_exec->finish();
    if (level > 0) {
        QSqlQuery q(database());
        q.exec(QStringLiteral("ROLLBACK TO work%1").arg(level));
        q.exec(QStringLiteral("RELEASE work%1").arg(level));
        return;
    }
    database().rollback();
}

// A blank line, then the pointer to the help menu, appended to the texts of failures the user must
// act on.
QString ContactBlock()
{
    return kCrLf + kCrLf
        + QCoreApplication::translate("Store", "常见问题的解决方法见使用帮助（菜单“帮助”→“使用帮助”）。");
}

// What failed and why; the window that shows it adds the choices it offers.
QString QuestionErrorText(const QString &title, const QString &detail)
{
    return title + kCrLf + detail;
}

// For failures that offer no choice: the advice to reopen the program and the help pointer follow
// the detail.
QString NoticeErrorText(const QString &title, const QString &detail)
{
    return title + kCrLf + detail + kCrLf + kCrLf
        + QCoreApplication::translate("Store", "请重新打开软件，如果仍然出现该问题，请联系我们协助解决！") + ContactBlock();
}

// For example "C:/shop/Data.db" gives "Driver=QSQLITE;Database=C:/shop/Data.db", which
// IsConnectionString recognises by its leading key.
QString DatabaseConnectionString(const QString &path)
{
    return QStringLiteral("Driver=QSQLITE;Database=") + path;
}

// Refuses a path that exists, so an existing file is never overwritten. The inner block ends db
// and q before removeDatabase, which must find no handle of the temporary connection still alive.
Outcome<> CreateDatabase(const QString &path)
{
    const QString title = QCoreApplication::translate("Store", "创建数据库失败，错误信息：");
    if (QFileInfo::exists(path))
        return Outcome<>::failed(
            QuestionErrorText(title, QCoreApplication::translate("Store", "文件已存在：") + QDir::toNativeSeparators(path)));
    const QString name = nextConnectionName() + QStringLiteral("-create");
    QString detail;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            detail = StoreErrorText(db.lastError());
        } else {
            QSqlQuery q(db);
            // Writing the header is what makes the file exist.
            if (!q.exec(QStringLiteral("PRAGMA user_version = 1")))
                detail = StoreErrorText(q.lastError());
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // When no statement reported an error but the file is still missing, the failure is reported
    // as unwritable.
    if (detail.isEmpty() && !QFileInfo::exists(path))
        detail = QCoreApplication::translate("Store", "无法写入文件：") + QDir::toNativeSeparators(path);
    if (detail.isEmpty())
        return Outcome<>::done();
    return Outcome<>::failed(QuestionErrorText(title, detail));
}

namespace {

// Clear words for the server failures a user can mend; the server's own text follows.
QString serverFailureText(const ConnectionFields &p, const QString &detail)
{
    // An empty host is shown as localhost, and an empty port as 5432; a recognised failure gets a
    // plain explanation before the server's own text, anything else keeps the server's text alone.
    const QString where = p.host.isEmpty() ? QStringLiteral("localhost") : p.host;
    const QString lower = detail.toLower();
    QString meaning;
    if (lower.contains(QLatin1String("password authentication failed"))
        || lower.contains(QLatin1String("no password supplied")))
        meaning = QCoreApplication::translate("Store", "用户名或密码不正确（用户 %1）。").arg(p.user);
    else if (lower.contains(QLatin1String("could not connect")) || lower.contains(QLatin1String("connection refused"))
             || lower.contains(QLatin1String("could not translate host name"))
             || lower.contains(QLatin1String("timeout expired")) || lower.contains(QLatin1String("no such file")))
        meaning = QCoreApplication::translate("Store", "无法连接到数据库服务器 %1（端口 %2）：服务器未启动或无法访问。")
                      .arg(where, p.port.isEmpty() ? QStringLiteral("5432") : p.port);
    else if (lower.contains(QLatin1String("does not exist")) && lower.contains(QLatin1String("database")))
        meaning = QCoreApplication::translate("Store", "服务器上没有数据库“%1”。").arg(p.database);
    return meaning.isEmpty() ? detail : meaning + QStringLiteral("\r\n") + detail;
}

// The options are joined with ';', for example
// "connect_timeout=10;application_name=rowshift;options=…", with sslmode appended only when the
// connection string gave one; the values are quoted by LibpqQuoted.
QString serverConnectOptions(const ConnectionFields &p)
{
    // The server's notices ("relation … already exists" from the schema's IF NOT EXISTS) are no
    // news to a user: only warnings and errors reach the client.
    QStringList options{QStringLiteral("connect_timeout=10"), QStringLiteral("application_name=rowshift"),
                        QStringLiteral("options=") + LibpqQuoted(QStringLiteral("-c client_min_messages=warning"))};
    if (!p.sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + LibpqQuoted(p.sslMode);
    return options.join(QLatin1Char(';'));
}

} // namespace

// The steps run in order: close the old connection, check the fields, check the driver, replace
// the registry entry, set only the parts that were given, open, probe. Only a connection that
// passes the probe has its string remembered, which exec and beginWork reuse to reconnect.
Outcome<> ConnectDatabase(CatalogConnection &dm, const QString &connectionString)
{
    const ConnectionFields p = ParseConnectionFields(connectionString);
    dm.close(); // statements made on the old connection die with it
    if (const QString problem = ConnectionFieldsProblem(p); !problem.isEmpty())
        return Outcome<>::failed(problem);
    if (!QSqlDatabase::isDriverAvailable(p.driver))
        return Outcome<>::failed(QCoreApplication::translate("Store", "数据库驱动不可用：") + p.driver);
    if (QSqlDatabase::contains(dm.connectionName()))
        QSqlDatabase::removeDatabase(dm.connectionName());
    QSqlDatabase db = QSqlDatabase::addDatabase(p.driver, dm.connectionName());
    db.setDatabaseName(p.database);
    if (!p.host.isEmpty())
        db.setHostName(p.host);
    // A port that is empty, zero or not a number parses to 0 and leaves the driver's default.
    if (p.port.toInt() > 0)
        db.setPort(p.port.toInt());
    if (!p.user.isEmpty())
        db.setUserName(p.user);
    if (!p.password.isEmpty())
        db.setPassword(p.password);
    const StoreEngine engine = SqlDialect::engineOfDriver(p.driver);
    const bool sqlite = engine == StoreEngine::SQLite;
    if (sqlite) {
        // SQLite would create an empty file for a missing path, so only an existing regular file
        // is accepted here.
        if (p.database.isEmpty() || !QFileInfo(p.database).isFile())
            return Outcome<>::failed(QCoreApplication::translate("Store", "数据库文件不存在：")
                                     + QDir::toNativeSeparators(p.database));
        // Another running copy may hold the file for a moment: wait rather than fail.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        db.setConnectOptions(serverConnectOptions(p));
        // Decimals as numbers, as SQLite gives them, not as text.
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    }
    if (!db.open())
        return Outcome<>::failed(sqlite ? StoreErrorText(db.lastError())
                                        : serverFailureText(p, StoreErrorText(db.lastError())));
    // Opening is lazy in SQLite: read the schema now so a damaged file fails here.
    QSqlQuery probe(db);
    if (!probe.exec(sqlite ? QStringLiteral("SELECT count(*) FROM sqlite_master") : QStringLiteral("SELECT 1"))) {
        const QString error = StoreErrorText(probe.lastError());
        probe.finish();
        db.close();
        return Outcome<>::failed(error);
    }
    probe.finish();
    // Set only after the probe succeeds, so a reconnect always reuses the last source that worked.
    dm.setConnectionString(connectionString);
    return Outcome<>::done();
}

// The file is opened through a built connection string; a failure gets the "open failed" title in
// front of its detail.
Outcome<> OpenDatabase(CatalogConnection &dm, const QString &path)
{
    const Outcome<> connected = ConnectDatabase(dm, DatabaseConnectionString(path));
    if (connected.isDone())
        return connected;
    return Outcome<>::failed(
        QuestionErrorText(QCoreApplication::translate("Store", "打开数据库失败，错误信息："), connected.error()));
}

// The order matters: FindTables answers with one flag per name in the same order.
QStringList ExpectedTables()
{
    return {QStringLiteral("Category"), QStringLiteral("DataType"), QStringLiteral("BaseData"),
            QStringLiteral("BabyData"), QStringLiteral("BabyNewData"), QStringLiteral("PPData"),
            QStringLiteral("YAData"), QStringLiteral("ImFile"), QStringLiteral("ExFile")};
}

// The dialect's listing query is used when it has one, otherwise Qt's table list. Names compare
// without case, so "Category" matches a stored "category": for names {Category, ImFile} and tables
// {category} the result is {true, false}.
Outcome<QVector<bool>> FindTables(CatalogConnection &dm, const QStringList &names)
{
    QSqlDatabase db = dm.database();
    if (!db.isOpen())
        return Outcome<QVector<bool>>::failed(QCoreApplication::translate("Store", "数据库未连接"));
    QStringList tables;
    if (const QString list = dm.dialect().listTablesSql(); !list.isEmpty()) {
        QSqlQuery q(db);
        if (!q.exec(list))
            return Outcome<QVector<bool>>::failed(StoreErrorText(q.lastError()));
        while (q.next())
            tables << q.value(0).toString();
    } else {
        tables = db.tables(QSql::AllTables);
        if (db.lastError().isValid())
            return Outcome<QVector<bool>>::failed(StoreErrorText(db.lastError()));
    }
    QVector<bool> present;
    for (const QString &name : names)
        present << tables.contains(name, Qt::CaseInsensitive);
    return Outcome<QVector<bool>>::done(present);
}

namespace {

// Built once on first use and shared by every later call.
const TableDef &categoryTable()
{
    static const TableDef table{QStringLiteral("Category"),
                                {{QStringLiteral("cID"), ColumnType::Counter},
                                 {QStringLiteral("cName"), ColumnType::Text},
                                 {QStringLiteral("cImPath"), ColumnType::Text},
                                 {QStringLiteral("pID"), ColumnType::Integer},
                                 {QStringLiteral("tID"), ColumnType::Integer},
                                 {QStringLiteral("isVisible"), ColumnType::Bit}},
                                QStringLiteral("cID")};
    return table;
}

// ImFile and ExFile differ only in the name of the flag column; id is the key column.
TableDef stagingTable(const QString &name, const QString &flag)
{
    return {name,
            {{QStringLiteral("id"), ColumnType::Counter},
             {QStringLiteral("文件路径"), ColumnType::Text},
             {flag, ColumnType::Bit},
             {QStringLiteral("图片路径"), ColumnType::Text},
             {QStringLiteral("分类"), ColumnType::Text},
             {QStringLiteral("上层分类"), ColumnType::Text},
             {QStringLiteral("cID"), ColumnType::Integer}},
            QStringLiteral("id")};
}

// DataType is created with raw SQL plus its six seed rows; Category and the staging tables come
// from their definitions, and any other name is taken for an item table. The statements must run
// in the order given.
QStringList creationStatements(const SqlDialect &dialect, const QString &table)
{
    if (table.compare(QLatin1String("Category"), Qt::CaseInsensitive) == 0)
        return {dialect.createTableSql(categoryTable())};
    if (table.compare(QLatin1String("DataType"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("CREATE TABLE DataType(tID INTEGER, tName text, tTableName text,PRIMARY KEY(tID))"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(0,'自定义CSV文件','BaseData')"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(1,'淘宝助理CSV文件','BabyData')"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(2,'拍拍助理CSV文件','PPData')"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(3,'有啊助理CSV文件','YAData')"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(4,'ShopEx数据文件','SEData')"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(5,'EcShop数据文件','ESData')")};
    if (table.compare(QLatin1String("ImFile"), Qt::CaseInsensitive) == 0)
        return {dialect.createTableSql(stagingTable(QStringLiteral("ImFile"), QStringLiteral("导入图片")))};
    if (table.compare(QLatin1String("ExFile"), Qt::CaseInsensitive) == 0)
        return {dialect.createTableSql(stagingTable(QStringLiteral("ExFile"), QStringLiteral("导出图片")))};
    return {dialect.createTableSql(ItemTable(table))};
}

// A table of another program under one of our names: its key column is missing. Only checked on
// a server, where a shared database may hold other programs' tables.
QString foreignTable(CatalogConnection &dm, const QStringList &names)
{
    // Each table is checked against the key column it should have; the first one without it
    // produces the refusal text, and an empty list gives a null string.
    for (const QString &name : names) {
        QString key;
        if (name.compare(QLatin1String("Category"), Qt::CaseInsensitive) == 0)
            key = QStringLiteral("cID");
        else if (name.compare(QLatin1String("ImFile"), Qt::CaseInsensitive) == 0
                 || name.compare(QLatin1String("ExFile"), Qt::CaseInsensitive) == 0)
            key = QStringLiteral("id");
        else if (name.compare(QLatin1String("DataType"), Qt::CaseInsensitive) == 0)
            key = QStringLiteral("tID");
        else
            key = ItemTable(name).key;
        if (dm.tableRecord(name).indexOf(key) < 0)
            return QCoreApplication::translate("Store", "数据库中的表格“%1”不是本程序的表格（没有字段 %2）："
                                                        "请为岚石通使用另一个数据库。")
                .arg(name, key);
    }
    return QString();
}

} // namespace

namespace {

// A list of flags of any other length than the names is treated as a failure, since callers index
// both lists together.
Outcome<QVector<bool>> tablesPresent(CatalogConnection &dm, const QStringList &names)
{
    const Outcome<QVector<bool>> present = FindTables(dm, names);
    if (!present.isDone() || present.value().size() == names.size())
        return present;
    return Outcome<QVector<bool>>::failed(QCoreApplication::translate("Store", "获取表格的数量跟实际的数量不一致"));
}

} // namespace

// A file catalog with every table present returns at once without a unit of work; on a server the
// work goes on even then, so foreign tables are always checked.
Outcome<> CreateMissingTables(CatalogConnection &dm, const QStringList &names)
{
    const QString title = QCoreApplication::translate("Store", "创建数据表格失败，错误信息：");
    const auto failed = [&](const QString &detail) { return Outcome<>::failed(QuestionErrorText(title, detail)); };
    const Outcome<QVector<bool>> found = tablesPresent(dm, names);
    if (!found.isDone())
        return failed(found.error());
    if (!found.value().contains(false) && !dm.onServer())
        return Outcome<>::done();
    // Two clients opening a new catalog at once: the second waits for the first one's tables under
    // the write lock (SQLite) or the schema step's lock (server), looks again, and makes none twice.
    UnitOfWork unit(dm);
    if (const Outcome<> began = unit.began(); !began.isDone())
        return failed(began.error());
    try {
        dm.lockStep(CatalogConnection::SchemaStep, 0);
        // Looked at again under the lock, since another client may have created tables since the
        // first look.
        const Outcome<QVector<bool>> foundNow = tablesPresent(dm, names);
        if (!foundNow.isDone())
            throw StoreError(foundNow.error());
        const QVector<bool> &present = foundNow.value();
        // Refused before anything is created: another program's database gets no tables of ours.
        if (dm.onServer()) {
            QStringList existing;
            for (int i = 0; i < names.size(); ++i)
                if (present[i])
                    existing << names[i];
            const QString foreign = foreignTable(dm, existing);
            if (!foreign.isEmpty())
                throw StoreError(foreign);
        }
        for (int i = 0; i < names.size(); ++i) {
            if (present[i])
                continue;
            for (const QString &sql : creationStatements(dm.dialect(), names[i]))
                dm.exec(sql);
        }
        // The last statement's result is released before the unit commits.
        dm.statement().finish();
    } catch (const StoreError &e) {
        return failed(e.message());
    }
    if (const Outcome<> committed = unit.commit(); !committed.isDone())
        return failed(committed.error());
    return Outcome<>::done();
}

// Unreadable when the tables cannot be listed, Catalog when our tables exist with their keys,
// Foreign when one lacks its key or a file holds only other tables, Empty otherwise; detail is set
// for Unreadable and Foreign.
CatalogContents InspectCatalog(CatalogConnection &dm, QString &detail)
{
    const QStringList names = ExpectedTables();
    const Outcome<QVector<bool>> found = FindTables(dm, names);
    if (!found.isDone()) {
        detail = found.error();
        return CatalogContents::Unreadable;
    }
    const QVector<bool> &present = found.value();
    QStringList ours;
    for (int i = 0; i < names.size(); ++i)
        if (present[i])
            ours << names[i];
    if (!ours.isEmpty()) {
        detail = foreignTable(dm, ours);
        return detail.isEmpty() ? CatalogContents::Catalog : CatalogContents::Foreign;
    }
    if (dm.onServer())
        return CatalogContents::Empty;
    // A database file is the user's pick: one that holds other tables belongs to another program.
    QStringList others;
    // SQLite's own sqlite_ tables are left out; at most three names are shown, joined with "、".
    for (const QString &table : dm.database().tables(QSql::Tables))
        if (!table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            others << table;
    if (others.isEmpty())
        return CatalogContents::Empty;
    detail = QCoreApplication::translate("Store", "该数据库文件属于别的程序：其中没有岚石通的数据表格，却有表格 %1。")
                 .arg(others.mid(0, 3).join(QStringLiteral("、")));
    return CatalogContents::Foreign;
}

namespace {

// Missing tables are created, then the schema migrated; the write-ahead log is switched on only
// after both succeed. A creation failure already has its title, a migration failure gets one here.
Outcome<> prepareTables(CatalogConnection &dm)
{
    if (const Outcome<> created = CreateMissingTables(dm, ExpectedTables()); !created.isDone())
        return created;
    const Outcome<> migrated = MigrateSchema(dm);
    if (migrated.isDone()) {
        dm.useWriteAheadLog();
        return migrated;
    }
    return Outcome<>::failed(
        QuestionErrorText(QCoreApplication::translate("Store", "更新数据库结构失败，错误信息："), migrated.error()));
}

} // namespace

// For example "  Host = db.local" and "database=Data.db" match, while "Data.db" and
// "C:\shop\Data.db" do not, since a key must be followed directly by optional spaces and "=".
bool IsConnectionString(const QString &source)
{
    // A text that begins with one of the keys is a connection string, even one that forgot its
    // driver: it is refused with its mistake, never taken for a file name.
    static const QRegularExpression firstKey(
        QStringLiteral("^\\s*(driver|host|port|database|data source|user|user id|password|sslmode)\\s*="),
        QRegularExpression::CaseInsensitiveOption);
    return firstKey.match(source).hasMatch();
}

// A missing file is created first, so a fresh path ends as an empty catalog with all its tables.
Outcome<> BringUpStore(CatalogConnection &dm, const QString &path)
{
    if (!QFileInfo::exists(path)) {
        if (const Outcome<> created = CreateDatabase(path); !created.isDone())
            return created;
    }
    if (const Outcome<> opened = OpenDatabase(dm, path); !opened.isDone())
        return opened;
    return prepareTables(dm);
}

// Anything that does not start with a key is a file path. A SQLite connection string goes the file
// route with its Database value, so a missing file is created there; a server connection string is
// connected and prepared, and no server database is ever created.
Outcome<> BringUpSource(CatalogConnection &dm, const QString &source)
{
    if (!IsConnectionString(source))
        return BringUpStore(dm, source);
    const QString openFailed = QCoreApplication::translate("Store", "打开数据库失败，错误信息：");
    const ConnectionFields fields = ParseConnectionFields(source);
    if (const QString problem = ConnectionFieldsProblem(fields); !problem.isEmpty())
        return Outcome<>::failed(QuestionErrorText(openFailed, problem));
    if (SqlDialect::engineOfDriver(fields.driver) == StoreEngine::SQLite)
        return BringUpStore(dm, fields.database);
    if (const Outcome<> connected = ConnectDatabase(dm, source); !connected.isDone())
        return Outcome<>::failed(QuestionErrorText(openFailed, connected.error()));
    return prepareTables(dm);
}

// The engine name alone when the connection is closed or the version query fails; otherwise the
// name, a space and the first value the version query returns.
QString CatalogEngineVersion(CatalogConnection &dm)
{
    const QString engine = dm.dialect().engineName();
    if (!dm.database().isOpen())
        return engine;
    QSqlQuery q(dm.database());
    const bool read = q.exec(dm.dialect().versionSql()) && q.next();
    return read ? engine + QLatin1Char(' ') + q.value(0).toString() : engine;
}
