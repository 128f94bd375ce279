#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

class Home;
class MediaStore;
class TDm;

// What a batch edit does to files, kept in a folder of the home so that the edit can be rolled
// back when it fails, is cancelled or was killed, and undone after it completed: the old bytes
// of every description file it rewrites (one pack file) and every picture it renames. On a server
// catalog the entries are named instead of paths: the server's unit of work rolls them back, and
// the journal, which the catalog keeps a copy of, serves undoing the edit from any computer.
// The folder carries a "pending" mark until the edit's transaction is committed.
class EditJournal
{
public:
    ~EditJournal();

    bool begin(const Home &home, QString &error);
    // Call before the file is overwritten.
    bool keepDescription(const QString &path, const QByteArray &bytes, QString &error);
    // Call before the picture is renamed.
    bool keepRename(const QString &from, const QString &to, QString &error);
    // The folder as the store records it, relative to the home.
    QString folder() const { return m_folder; }
    // The journal's files by name, as written so far, for keeping them elsewhere.
    bool files(QHash<QString, QByteArray> &result, QString &error) const;

    // Puts every kept file back and removes the folder.
    void rollBack();
    // After the commit: the folder holds the last edit; older folders go.
    void committed();

private:
    bool append(const QByteArray &line, QString &error);

    QString m_root;
    QString m_folder;
    QFile m_pack;
    QFile m_manifest;
    qint64 m_packSize = 0;
    bool m_open = false;
};

namespace EditFiles {

// The folder of the journals, inside the home.
QString journalsDir(const Home &home);
// Puts back what a journal folder kept: description bytes and picture names. False with the
// first failure's message; the rest is still restored. Entries of a server catalog are put back
// only when its store is given.
bool restore(const QString &journalPath, QString &error, const MediaStore *server = nullptr);
// Lays out journal files (as EditJournal::files gave them) in a folder that restore() can read.
bool lay(const QString &journalPath, const QHash<QString, QByteArray> &files, QString &error);
// Run while holding the store's write lock: journals of edits that never committed are
// rolled back, folders of older edits removed.
void recoverInterrupted(const Home &home, const QString &committedFolder);

} // namespace EditFiles
