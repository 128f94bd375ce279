/*
 * Gives each TDm its own named Qt SQL connection and runs every statement through one reused
 * query, turning each failure into a StoreError. beginWork, commitWork and rollbackWork nest units
 * of work with a depth counter: the outermost level is a transaction (BEGIN IMMEDIATE on SQLite)
 * and deeper levels are numbered savepoints, so each begin is ended by one commit or rollback.
 * BringUpStore is the start-up path: it creates the SQLite file if absent, connects, creates
 * whichever expected tables are missing along with lookup indexes, and then runs the schema
 * upgrade. Failure texts for dialogs are built from a title, the driver's detail and fixed
 * translated guidance lines.
 */
#include "data_module.h"

#include "connection_string.h"
#include "item_tables.h"
#include "schema_upgrade.h"
#include "store_faults.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

namespace {

// Lines in the dialog texts end in CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// QSqlDatabase keeps connections in a process-wide registry keyed by name, so each TDm and each
// creation run needs a name of its own. The atomic counter stops two threads from drawing the same
// number, giving Adc-0, Adc-1 and so on.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("Adc-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Prefers the database's own message, falls back to Qt's combined text, and adds the driver text
// in front only when the message does not already contain it. For example, driver text "Unable to
// execute statement" and database text "no such table: X" give "Unable to execute statement: no
// such table: X".
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    if (!error.driverText().isEmpty() && !text.contains(error.driverText()))
        text = error.driverText() + QStringLiteral(": ") + text;
    return text.trimmed();
}

} // namespace

TDm::TDm()
    : m_connectionName(nextConnectionName())
{
}

// The shared query is deleted before the connection is closed and removed. The inner block ends
// the local QSqlDatabase handle before removeDatabase, because a handle still in use on a removed
// name makes Qt warn.
TDm::~TDm()
{
    delete m_exec;
    m_exec = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

// Looks the connection up by name without opening it. Before ConnectDatabase has run, the handle
// is invalid and statements on it fail.
QSqlDatabase TDm::Adc() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// Created on first use and then shared by exec, scalar and column. The rows of one call are
// therefore gone once the next call runs.
QSqlQuery &TDm::AdqExec()
{
    if (!m_exec)
        m_exec = new QSqlQuery(Adc());
    return *m_exec;
}

// The depth also goes back to 0. After a reconnect, no transaction or savepoint of the old
// connection is open, so the next beginWork starts a fresh transaction.
void TDm::dropStatements()
{
    delete m_exec;
    m_exec = nullptr;
    m_workDepth = 0;
}

// finish() first releases any result set left open by the previous call. Values bind by position
// to the '?' marks. A failed prepare or exec throws a StoreError carrying the errorText message.
// The returned reference is valid only until the next statement on this TDm.
QSqlQuery &TDm::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery &q = AdqExec();
    q.finish();
    if (!q.prepare(sql))
        throw StoreError(errorText(q.lastError()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw StoreError(errorText(q.lastError()));
    return q;
}

// Reads only the first column of the first row. When the query yields no row the result is an
// invalid QVariant, so callers can test isValid().
QVariant TDm::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery &q = exec(sql, values);
    QVariant result;
    if (q.next())
        result = q.value(0);
    q.finish();
    return result;
}

QVariantList TDm::column(const QString &sql, const QVariantList &values)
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
bool TDm::beginWork(QString *error)
{
    // The depth rises even when the begin fails, so that level stays counted until commitWork or
    // rollbackWork lowers it. For example, the first call gets level 0 (a transaction) and a
    // nested call gets level 1, which issues SAVEPOINT work1.
    const int level = m_workDepth++;
    QSqlDatabase db = Adc();
    // Drivers other than SQLite use QSqlDatabase::transaction() at the outermost level only.
    // Deeper levels use savepoints on every driver.
    if (level == 0 && db.driverName() != QLatin1String("QSQLITE")) {
        if (db.transaction())
            return true;
        if (error)
            *error = errorText(db.lastError());
        return false;
    }
    // SQLite: take the write lock at once, while the busy timeout may still wait for another
    // running copy. A deferred transaction that has read first gets "database is locked" at
    // its first write without waiting.
    QSqlQuery q(db);
    if (q.exec(level == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT work%1").arg(level)))
        return true;
    if (error)
        *error = errorText(q.lastError());
    return false;
}

// At depth 0 nothing is open, and the call reports success. An inner level releases its savepoint,
// which merges its changes into the enclosing level. Only level 0 ends the real transaction, after
// finishing the shared query so that no result set of this connection is still being read.
bool TDm::commitWork(QString *error)
{
    if (m_workDepth == 0)
        return true;
    const int level = --m_workDepth;
    if (level > 0) {
        QSqlQuery q(Adc());
        if (q.exec(QStringLiteral("RELEASE work%1").arg(level)))
            return true;
        if (error)
            *error = errorText(q.lastError());
        return false;
    }
    if (m_exec)
        m_exec->finish();
    QSqlDatabase db = Adc();
    // StoreFaults::commitFails can plant a commit failure. Its message is reported and the
    // transaction rolled back, exactly as for a real failure.
    if (QString planted; StoreFaults::commitFails(planted)) {
        if (error)
            *error = planted;
        db.rollback();
        return false;
    }
    if (db.commit())
        return true;
    if (error)
        *error = errorText(db.lastError());
    // Rolling back after a failed commit keeps the connection from staying inside a transaction.
    db.rollback();
    return false;
}

// At depth 0 this does nothing. An inner level rolls back to its savepoint and then releases it,
// because ROLLBACK TO leaves the savepoint on the stack; errors from these two statements are
// ignored. The outermost level undoes the whole transaction, including inner levels that were
// already released.
void TDm::rollbackWork()
{
    if (m_workDepth == 0)
        return;
    const int level = --m_workDepth;
    if (m_exec)
        m_exec->finish();
    if (level > 0) {
        QSqlQuery q(Adc());
        q.exec(QStringLiteral("ROLLBACK TO work%1").arg(level));
        q.exec(QStringLiteral("RELEASE work%1").arg(level));
        return;
    }
    Adc().rollback();
}

// Begins with two line breaks so it can be appended directly after a message body.
QString ContactBlock()
{
    return kCrLf + kCrLf + QCoreApplication::translate("Store", "岚石通技术支持") + kCrLf
        + QCoreApplication::translate("Store", "问题反馈：https://rowshift.example.org/support") + kCrLf
        + QCoreApplication::translate("Store", "电子邮件：support@rowshift.example.org");
}

// Laid out for a yes/no dialog: the title, the detail, a line on what each answer does, a request
// to try the offered solutions, and then the contact block. All fixed text goes through translate
// in the Store context.
QString QuestionErrorText(const QString &title, const QString &detail)
{
    return title + kCrLf + detail + kCrLf + kCrLf
        + QCoreApplication::translate("Store", "选择“是”：将退出程序，同时可查看该错误的相关解决方法；") + kCrLf
        + QCoreApplication::translate("Store", "选择“否”：将退出程序。") + kCrLf + kCrLf
        + QCoreApplication::translate("Store", "请尝试我们提供的解决方法处理一下，再重新打开软件，如果仍然无法运行，请联系我们协助解决！")
        + ContactBlock();
}

// The same layout without the yes/no lines, for a message that only informs.
QString NoticeErrorText(const QString &title, const QString &detail)
{
    return title + kCrLf + detail + kCrLf + kCrLf
        + QCoreApplication::translate("Store", "请重新打开软件，如果仍然出现该问题，请联系我们协助解决！") + ContactBlock();
}

// Always names the SQLite driver; the path is appended exactly as given.
QString DatabaseConnectionString(const QString &path)
{
    return QStringLiteral("Driver=QSQLITE;Database=") + path;
}

// An existing path is refused rather than reused. The file is made through a temporary connection
// with its own name, and the inner block ends that handle before removeDatabase. An empty detail
// means success; any failure becomes a yes/no dialog text in error.
bool CreateDatabase(const QString &path, QString &error)
{
    const QString title = QCoreApplication::translate("Store", "创建数据库失败，错误信息：");
    if (QFileInfo::exists(path)) {
        error = QuestionErrorText(title, QCoreApplication::translate("Store", "文件已存在：") + QDir::toNativeSeparators(path));
        return false;
    }
    const QString name = nextConnectionName() + QStringLiteral("-create");
    QString detail;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            detail = errorText(db.lastError());
        } else {
            QSqlQuery q(db);
            // Writing the header is what makes the file exist.
            if (!q.exec(QStringLiteral("PRAGMA user_version = 1")))
                detail = errorText(q.lastError());
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // Checked after the connection is closed and removed, so a run that reported no error but left
    // no file still fails.
    if (detail.isEmpty() && !QFileInfo::exists(path))
        detail = QCoreApplication::translate("Store", "无法写入文件：") + QDir::toNativeSeparators(path);
    if (detail.isEmpty())
        return true;
    error = QuestionErrorText(title, detail);
    return false;
}

// Reuses the TDm's connection name: the old connection is closed and removed before a new one is
// added under that name. dropStatements comes first because the shared query belongs to the old
// connection. On failure, error holds the raw detail, which OpenDatabase wraps for a dialog.
bool ConnectDatabase(TDm &dm, const QString &connectionString, QString &error)
{
    const ConnectionFields p = ParseConnectionFields(connectionString);
    dm.dropStatements(); // statements made on the old connection die with it
    {
        QSqlDatabase old = dm.Adc();
        if (old.isOpen())
            old.close();
    }
    // The old connection is already closed by this point, so a failed reconnect leaves the TDm
    // with no open connection.
    if (!QSqlDatabase::isDriverAvailable(p.driver)) {
        error = QCoreApplication::translate("Store", "数据库驱动不可用：") + p.driver;
        return false;
    }
    if (QSqlDatabase::contains(dm.connectionName()))
        QSqlDatabase::removeDatabase(dm.connectionName());
    QSqlDatabase db = QSqlDatabase::addDatabase(p.driver, dm.connectionName());
    db.setDatabaseName(p.database);
    if (!p.host.isEmpty())
        db.setHostName(p.host);
    // A port that is empty, non-numeric or 0 gives toInt() 0, which leaves the driver's default
    // port.
    if (p.port.toInt() > 0)
        db.setPort(p.port.toInt());
    if (!p.user.isEmpty())
        db.setUserName(p.user);
    if (!p.password.isEmpty())
        db.setPassword(p.password);
    const bool sqlite = p.driver.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0;
    if (sqlite) {
        // A missing SQLite file would otherwise be created on open. An absent path, or one that is
        // not a regular file, is refused here; creating files belongs to CreateDatabase.
        if (p.database.isEmpty() || !QFileInfo(p.database).isFile()) {
            error = QCoreApplication::translate("Store", "数据库文件不存在：") + QDir::toNativeSeparators(p.database);
            return false;
        }
        // Another running copy may hold the file for a moment: wait rather than fail.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!db.open()) {
        error = errorText(db.lastError());
        return false;
    }
    if (sqlite) {
        // Opening is lazy in SQLite: read the schema now so a damaged file fails here.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            error = errorText(probe.lastError());
            // On a failed probe the connection is closed as well, so the caller gets an unopened
            // connection along with the message.
            probe.finish();
            db.close();
            return false;
        }
        probe.finish();
    }
    return true;
}

// Wraps ConnectDatabase's raw detail in the yes/no dialog text used at start-up.
bool OpenDatabase(TDm &dm, const QString &path, QString &error)
{
    QString detail;
    if (ConnectDatabase(dm, DatabaseConnectionString(path), detail))
        return true;
    error = QuestionErrorText(QCoreApplication::translate("Store", "打开数据库失败，错误信息："), detail);
    return false;
}

// Always succeeds; the error parameter goes unused. The order of the names is the order in which
// CreateMissingTables creates the missing ones.
bool ExpectedTables(QStringList &names, QString &)
{
    names = {QStringLiteral("Category"), QStringLiteral("DataType"), QStringLiteral("BaseData"),
             QStringLiteral("BabyData"), QStringLiteral("BabyNewData"), QStringLiteral("PPData"),
             QStringLiteral("YAData"), QStringLiteral("ImFile"), QStringLiteral("ExFile")};
    return true;
}

// present gets one flag per name, in the same order. Names are matched case-insensitively against
// every table kind, views and system tables included. For example, names {Category, BaseData} in a
// file holding only "category" give {true, false}.
bool FindTables(TDm &dm, const QStringList &names, QVector<bool> &present, QString &error)
{
    QSqlDatabase db = dm.Adc();
    if (!db.isOpen()) {
        error = QCoreApplication::translate("Store", "数据库未连接");
        return false;
    }
    const QStringList tables = db.tables(QSql::AllTables);
    if (db.lastError().isValid()) {
        error = errorText(db.lastError());
        return false;
    }
    present.clear();
    for (const QString &name : names)
        present << tables.contains(name, Qt::CaseInsensitive);
    return true;
}

namespace {

// Four tables have fixed statements here, matched case-insensitively. DataType also gets its fixed
// rows 0 to 5, which are inserted only when the table is created. Any other name is treated as an
// item table, and its statement comes from CreateItemTableSql.
QStringList creationStatements(const QString &table)
{
    if (table.compare(QLatin1String("Category"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("CREATE TABLE Category(cID INTEGER PRIMARY KEY AUTOINCREMENT, cName text, "
                               "cImPath text, pID INTEGER,tID INTEGER,isVisible bit NOT NULL DEFAULT 0)")};
    if (table.compare(QLatin1String("DataType"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("CREATE TABLE DataType(tID INTEGER, tName text(50), tTableName text(50),PRIMARY KEY(tID))"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(0,'自定义CSV文件','BaseData')"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(1,'淘宝助理CSV文件','BabyData')"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(2,'拍拍助理CSV文件','PPData')"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(3,'有啊助理CSV文件','YAData')"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(4,'ShopEx数据文件','SEData')"),
                QStringLiteral("Insert Into DataType(tID,tName,tTableName) Values(5,'EcShop数据文件','ESData')")};
    if (table.compare(QLatin1String("ImFile"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("CREATE TABLE ImFile(id INTEGER PRIMARY KEY AUTOINCREMENT, 文件路径 text, "
                               "导入图片 bit NOT NULL DEFAULT 0, 图片路径 text, 分类 text, 上层分类 text,cID INTEGER)")};
    if (table.compare(QLatin1String("ExFile"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("CREATE TABLE ExFile(id INTEGER PRIMARY KEY AUTOINCREMENT, 文件路径 text, "
                               "导出图片 bit NOT NULL DEFAULT 0, 图片路径 text, 分类 text, 上层分类 text,cID INTEGER)")};
    return {CreateItemTableSql(ItemTable(table))};
}

// The grids select a category's rows and the linked statements find an item by bID:
// without indexes both scan whole tables. Tables that lack a column get no index for it.
void createLookupIndexes(TDm &dm)
{
    const QList<QPair<QString, QString>> lookups = {
        {QStringLiteral("BaseData"), QStringLiteral("cID")},    {QStringLiteral("BabyData"), QStringLiteral("cID")},
        {QStringLiteral("BabyData"), QStringLiteral("bID")},    {QStringLiteral("BabyNewData"), QStringLiteral("cID")},
        {QStringLiteral("PPData"), QStringLiteral("cID")},      {QStringLiteral("PPData"), QStringLiteral("bID")},
        {QStringLiteral("YAData"), QStringLiteral("cID")},      {QStringLiteral("YAData"), QStringLiteral("bID")},
        {QStringLiteral("Category"), QStringLiteral("pID")},
    };
    // record() is empty for a missing table, so indexOf is -1 and that table is skipped as well.
    // IF NOT EXISTS lets this run at every start-up. For example, BaseData with cID gives
    // ix_BaseData_cID.
    for (const auto &[table, column] : lookups) {
        if (dm.Adc().record(table).indexOf(column) < 0)
            continue;
        dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_%2 ON %1(%2)").arg(table, column));
    }
}

} // namespace

// A mismatch between the number of flags and names is reported rather than indexed past. The
// statements run one by one outside any unit of work, so a failure partway leaves the tables made
// so far; the next start-up skips them. Indexes and UpgradeSchema run even when nothing was
// missing.
bool CreateMissingTables(TDm &dm, const QStringList &names, QString &error)
{
    const QString title = QCoreApplication::translate("Store", "创建数据表格失败，错误信息：");
    QVector<bool> present;
    QString detail;
    if (!FindTables(dm, names, present, detail)) {
        error = QuestionErrorText(title, detail);
        return false;
    }
    if (present.size() != names.size()) {
        error = QuestionErrorText(title, QCoreApplication::translate("Store", "获取表格的数量跟实际的数量不一致"));
        return false;
    }
    try {
        for (int i = 0; i < names.size(); ++i) {
            if (present[i])
                continue;
            for (const QString &sql : creationStatements(names[i]))
                dm.exec(sql);
        }
        createLookupIndexes(dm);
        // Leaves no statement open while UpgradeSchema runs.
        dm.AdqExec().finish();
    } catch (const StoreError &e) {
        error = QuestionErrorText(title, e.message());
        return false;
    }
    QString upgradeError;
    if (!UpgradeSchema(dm, upgradeError)) {
        error = QuestionErrorText(title, upgradeError);
        return false;
    }
    return true;
}

// The order of steps matters. The file must exist before OpenDatabase, which refuses a missing
// SQLite file, and the connection must be open before FindTables. Each failing step leaves its
// dialog text in error.
bool BringUpStore(TDm &dm, const QString &path, QString &error)
{
    if (!QFileInfo::exists(path) && !CreateDatabase(path, error))
        return false;
    if (!OpenDatabase(dm, path, error))
        return false;
    QStringList names;
    if (!ExpectedTables(names, error))
        return false;
    return CreateMissingTables(dm, names, error);
}
