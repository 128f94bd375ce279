/*
 * Works out which folder holds the program's data and builds the paths inside it. resolveFor tries
 * three places in order: an explicit root, then the program's own folder if it is not an installed
 * copy and a file can be created there, then the per-user data location. The constructor turns
 * every root into a clean absolute path. The path getters only append fixed names to that root,
 * and ensureRoot creates it on disk.
 */
#include "home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

// A relative root counts from the current directory. An empty one becomes the current directory
// itself, so only the default constructor gives an invalid Home.
Home::Home(const QString &root)
    : m_root(QDir::cleanPath(QDir(root).absolutePath()))
{
}

static bool folderIsWritable(const QString &dir)
{
    if (!QFileInfo(dir).isDir())
        return false;
    // QFileInfo::isWritable is unreliable for root and ACLs: try a real file.
    QTemporaryFile probe(dir + QStringLiteral("/.rowshift-probe-XXXXXX"));
    // The probe file is deleted when probe leaves scope, because QTemporaryFile removes its file
    // by default.
    return probe.open();
}

bool Home::isInstalledProgramDir(const QString &programDir)
{
    // For /usr/bin this looks for /usr/share/applications/org.rowshift.Rowshift.desktop.
    return QFileInfo::exists(programDir + QStringLiteral("/../share/applications/org.rowshift.Rowshift.desktop"));
}

Home Home::resolve(const QString &explicitRoot)
{
    return resolveFor(QCoreApplication::applicationDirPath(), explicitRoot);
}

Home Home::resolveFor(const QString &programDir, const QString &explicitRoot)
{
    if (!explicitRoot.isEmpty())
        return Home(explicitRoot);
    if (!programDir.isEmpty() && !isInstalledProgramDir(programDir) && folderIsWritable(programDir))
        return Home(programDir);
    QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (perUser.isEmpty())
        perUser = QDir::homePath() + QStringLiteral("/.local/share/rowshift");
    return Home(perUser);
}

QString Home::databasePath() const { return m_root + QStringLiteral("/Data.db"); }
QString Home::imagesDir() const { return m_root + QStringLiteral("/images"); }
QString Home::descDir() const { return m_root + QStringLiteral("/desc"); }
QString Home::settingsDir() const { return m_root + QStringLiteral("/settings"); }

bool Home::ensureRoot(QString *error) const
{
    // mkpath also returns true when the folder already exists.
    if (QDir().mkpath(m_root))
        return true;
    if (error)
        *error = QCoreApplication::translate("Files", "无法创建数据目录：") + QDir::toNativeSeparators(m_root);
    return false;
}
