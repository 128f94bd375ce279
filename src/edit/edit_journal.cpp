/*
 * Records, before a batch edit touches them, the old bytes of each description file it rewrites
 * and each picture rename it makes, in a folder under the home's edit-undo directory, and replays
 * that record backwards to undo them. EditJournal::begin creates the folder with a pending mark
 * and its two files. keepDescription and keepRename must be called before the change they record,
 * and each flushes at once. Then rollBack or committed ends the journal, after which both do
 * nothing. restore reads any folder's manifest, whether written here or laid out by lay from
 * copied files, and recoverInterrupted uses it on folders still marked pending.
 */
#include "edit_journal.h"

#include "description_file.h"

#include "base/file_names.h"
#include "base/home.h"
#include "base/media_store.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace {

// Its presence marks a journal whose edit has not committed; recoverInterrupted rolls such folders
// back.
const QString kPending = QStringLiteral("pending");
// One tab-separated line per change: "D", pack offset, length and path for a description, or "R",
// old and new name for a rename.
const QString kManifest = QStringLiteral("files.txt");
const QString kPack = QStringLiteral("descriptions.pack");

} // namespace

namespace EditFiles {

QString journalsDir(const Home &home)
{
    return home.root() + QStringLiteral("/edit-undo");
}

bool restore(const QString &journalPath, QString &error, const MediaStore *server)
{
    QFile manifest(journalPath + QLatin1Char('/') + kManifest);
    if (!manifest.open(QIODevice::ReadOnly))
        return true; // nothing was kept yet
    QFile pack(journalPath + QLatin1Char('/') + kPack);
    const bool packOpen = pack.open(QIODevice::ReadOnly);
    QList<QStringList> renames;
    bool ok = true;
    while (!manifest.atEnd()) {
        // chopped(1) drops the newline that append ends every line with; a line whose field count
        // does not fit either kind is skipped.
        const QStringList parts = QString::fromUtf8(manifest.readLine()).chopped(1).split(QLatin1Char('\t'));
        // A plain file name rather than a path names a server catalog entry; descriptions are
        // written back in manifest order while reading.
        if (parts.size() == 4 && parts[0] == QLatin1String("D") && packOpen) {
            const bool entry = IsPlainFileName(parts[3]);
            if (entry && !server)
                continue; // a server catalog's entry: its unit of work was rolled back by the server
            pack.seek(parts[1].toLongLong());
            const QByteArray bytes = pack.read(parts[2].toLongLong());
            QString problem;
            if (bytes.size() != parts[2].toLongLong()
                || !DescriptionFile::writeBytes(parts[3], bytes, problem, entry ? server : nullptr)) {
                if (ok)
                    error = QDir::toNativeSeparators(parts[3]) + QStringLiteral(": ") + problem;
                ok = false;
            }
        } else if (parts.size() == 3 && parts[0] == QLatin1String("R")) {
            // Renames are collected and run after all descriptions, newest first, so a picture
            // renamed a→b and then b→c goes back c→b, then b→a.
            renames.prepend(parts);
        }
    }
    for (const QStringList &rename : renames) {
        if (IsPlainFileName(rename[2])) {
            QString problem;
            // A rename is undone only while the new name exists and the old one is free, so a
            // restore that runs twice does not fail on renames it already undid.
            if (server && server->contains(MediaKind::Picture, rename[2]) && !server->contains(MediaKind::Picture, rename[1])
                && !server->rename(MediaKind::Picture, rename[2], rename[1], problem)) {
                if (ok)
                    error = rename[2] + QStringLiteral(": ") + problem;
                ok = false;
            }
            continue;
        }
        if (QFileInfo::exists(rename[2]) && !QFileInfo::exists(rename[1]) && !QFile::rename(rename[2], rename[1])) {
            if (ok)
                error = QDir::toNativeSeparators(rename[2]);
            ok = false;
        }
    }
    return ok;
}

bool lay(const QString &journalPath, const QHash<QString, QByteArray> &files, QString &error)
{
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (file.key() != kManifest && file.key() != kPack)
            continue; // only the journal's own files, never a path
        QFile out(journalPath + QLatin1Char('/') + file.key());
        if (!out.open(QIODevice::WriteOnly) || out.write(file.value()) != file.value().size() || !out.flush()) {
            error = QDir::toNativeSeparators(out.fileName()) + QStringLiteral(": ") + out.errorString();
            return false;
        }
    }
    return true;
}

void recoverInterrupted(const Home &home, const QString &committedFolder)
{
    const QDir journals(journalsDir(home));
    // Compared by folder name only, since committedFolder is given relative to the home, as
    // folder() returns it.
    const QString committed = QFileInfo(committedFolder).fileName();
    for (const QString &name : journals.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = journals.filePath(name);
        const bool pending = QFileInfo::exists(path + QLatin1Char('/') + kPending);
        // The last committed edit's folder stays for undo; only a leftover pending mark is
        // dropped.
        if (name == committed) {
            if (pending)
                QFile::remove(path + QLatin1Char('/') + kPending);
            continue;
        }
        // Every other folder is removed; those still pending are rolled back first, with errors
        // ignored because nothing here reports them.
        QString ignored;
        if (pending)
            restore(path, ignored);
        QDir(path).removeRecursively();
    }
}

} // namespace EditFiles

EditJournal::~EditJournal()
{
    m_pack.close();
    m_manifest.close();
}

bool EditJournal::begin(const Home &home, QString &error)
{
    // A UTC timestamp plus eight characters of a fresh UUID, so two edits in the same second get
    // distinct folders and names sort by time.
    const QString name = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-"))
        + QUuid::createUuid().toString(QUuid::Id128).left(8);
    m_folder = QStringLiteral("edit-undo/") + name;
    m_root = EditFiles::journalsDir(home) + QLatin1Char('/') + name;
    if (!QDir().mkpath(m_root)) {
        error = QDir::toNativeSeparators(m_root);
        return false;
    }
    QFile pending(m_root + QLatin1Char('/') + kPending);
    m_pack.setFileName(m_root + QLatin1Char('/') + kPack);
    m_manifest.setFileName(m_root + QLatin1Char('/') + kManifest);
    if (!pending.open(QIODevice::WriteOnly) || !m_pack.open(QIODevice::WriteOnly)
        || !m_manifest.open(QIODevice::WriteOnly)) {
        error = QDir::toNativeSeparators(m_root);
        return false;
    }
    m_open = true;
    return true;
}

bool EditJournal::files(QHash<QString, QByteArray> &result, QString &error) const
{
    for (const QString &name : {kManifest, kPack}) {
        QFile file(m_root + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QDir::toNativeSeparators(file.fileName()) + QStringLiteral(": ") + file.errorString();
            return false;
        }
        result.insert(name, file.readAll());
    }
    return true;
}

bool EditJournal::append(const QByteArray &line, QString &error)
{
    // Flushed to the system before the file it names changes, so a killed edit can be rolled back.
    if (m_manifest.write(line) != line.size() || !m_manifest.flush()) {
        error = m_manifest.errorString();
        return false;
    }
    return true;
}

bool EditJournal::keepDescription(const QString &path, const QByteArray &bytes, QString &error)
{
    // The pack bytes go first and the manifest line last, so no line points at bytes not yet
    // written; 100 bytes and then 50 give lines at offsets 0 and 100.
    if (m_pack.write(bytes) != bytes.size() || !m_pack.flush()) {
        error = m_pack.errorString();
        return false;
    }
    const QByteArray line = "D\t" + QByteArray::number(m_packSize) + '\t' + QByteArray::number(bytes.size()) + '\t'
        + path.toUtf8() + '\n';
    m_packSize += bytes.size();
    return append(line, error);
}

bool EditJournal::keepRename(const QString &from, const QString &to, QString &error)
{
    return append("R\t" + from.toUtf8() + '\t' + to.toUtf8() + '\n', error);
}

void EditJournal::rollBack()
{
    if (!m_open)
        return;
    // Both files are closed before restore reopens them and the folder is removed, which open
    // handles can block on Windows.
    m_pack.close();
    m_manifest.close();
    QString ignored;
    EditFiles::restore(m_root, ignored);
    QDir(m_root).removeRecursively();
    m_open = false;
}

void EditJournal::committed()
{
    if (!m_open)
        return;
    m_pack.close();
    m_manifest.close();
    // Dropping the mark makes this a committed journal; every sibling folder is then removed, so
    // only this edit stays undoable from this home.
    QFile::remove(m_root + QLatin1Char('/') + kPending);
    const QDir journals(QFileInfo(m_root).path());
    for (const QString &name : journals.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (journals.filePath(name) != m_root)
            QDir(journals.filePath(name)).removeRecursively();
    m_open = false;
}
