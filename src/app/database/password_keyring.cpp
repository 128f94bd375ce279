/*
 * Stores, reads and deletes server passwords in the system keyring through QtKeychain jobs, all
 * under one service name and an account key built from the connection string. Each public call
 * creates one job, sets its key and hands it to runJob, which waits on a local event loop until
 * the job reports back or the time limit passes, whichever comes first. A job that has not
 * answered in time counts as a failure: read gives an empty string, write gives a fixed message,
 * and the late answer is dropped.
 */
#include "app/database/password_keyring.h"

#include "store/connection_string.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.rowshift.Rowshift");

// One job's answer, shared between runJob and the job's finished handler so that it outlives
// runJob when the job answers late.
struct JobResult
{
    // Stays false when the time limit passed first; this is how callers tell a silent keyring from
    // one that answered with an error.
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString password;
};

// Runs a keychain job, waiting at most timeoutMs. The job deletes itself when it ends, also after
// the wait has given up on it; its late answer then goes to a result nobody reads any more.
std::shared_ptr<JobResult> runJob(QKeychain::Job *job, int timeoutMs)
{
    // Held by shared pointer because the lambda below may run after runJob has returned, and it
    // must still write into live memory.
    auto result = std::make_shared<JobResult>();
    QEventLoop loop;
    job->setAutoDelete(true);
    // The job itself is the context object, so this handler goes away with the job when it deletes
    // itself.
    QObject::connect(job, &QKeychain::Job::finished, job, [result](QKeychain::Job *done) {
        result->finished = true;
        result->error = done->error();
        result->errorString = done->errorString();
        // Only a read job carries a password; write and delete jobs leave the field empty.
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            result->password = read->textData();
    });
    // Both connections are made before start(), so a job that finishes at once still records its
    // answer and quits the loop.
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The timer is tied to the loop, so once runJob returns and the loop is destroyed, the timer
    // cannot fire into it.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that already finished inside start() would leave nothing to quit the loop, so the wait
    // is skipped; user input is held back while waiting.
    if (!result->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace

namespace PasswordKeyring {

QString AccountOf(const QString &connection)
{
    const ConnectionFields fields = ParseConnectionFields(connection);
    // An empty host or port is written as localhost or 5432, so a string that leaves them out
    // shares its entry with one that spells them out. Example: user ann, no host, no port,
    // database shop gives "ann@localhost:5432/shop".
    return QStringLiteral("%1@%2:%3/%4")
        .arg(fields.user, fields.host.isEmpty() ? QStringLiteral("localhost") : fields.host,
             fields.port.isEmpty() ? QStringLiteral("5432") : fields.port, fields.database);
}

QString read(const QString &account, int timeoutMs)
{
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(account);
    const std::shared_ptr<JobResult> result = runJob(job, timeoutMs);
    // A timeout and a keyring error both read as an empty password, the same as no entry.
    return result->finished && result->error == QKeychain::NoError ? result->password : QString();
}

bool write(const QString &account, const QString &password, QString &error, int timeoutMs)
{
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setKey(account);
    job->setTextData(password);
    const std::shared_ptr<JobResult> result = runJob(job, timeoutMs);
    if (result->finished && result->error == QKeychain::NoError)
        return true;
    // When the keyring answered, its own error text is passed on; when it stayed silent, a fixed
    // message says it did not respond.
    error = result->finished ? result->errorString
                             : QCoreApplication::translate("PasswordKeyring", "系统密钥环没有响应。");
    return false;
}

void forget(const QString &account, int timeoutMs)
{
    auto *job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(account);
    // The result is ignored: forgetting is done as far as the keyring allows, and nothing is
    // reported.
    runJob(job, timeoutMs);
}

} // namespace PasswordKeyring
