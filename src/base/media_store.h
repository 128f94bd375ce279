#pragma once

#include "whole_file.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The two kinds of files a catalog keeps beside its rows: item descriptions (HTML in GB18030,
// named {GUID}.htm or after the file they came from) and pictures (name.jpg, or the name a
// Paipai file gave them). Rows hold the names.
enum class MediaKind { Description, Picture };

// Where a catalog keeps its descriptions and pictures: the home's desc/ and images/ folders for
// a catalog file, tables of the database for a catalog on a server. Names are plain file names;
// a name that is not one (a path, "..", empty) names nothing, so nothing is ever read or written
// outside the store. Every call may come from any thread.
class MediaStore
{
public:
    enum class Put { Written, Exists, Failed };
    struct Entry
    {
        QString name;
        QByteArray bytes;
    };

    virtual ~MediaStore() = default;

    // The local folder holding the files of a kind when the store is a folder of the home, so that
    // bulk work may copy files directly; empty for a store on a server.
    virtual QString folder(MediaKind kind) const = 0;
    // Whether the entries are files of local folders (a catalog file's store) rather than rows of
    // a server catalog.
    virtual bool inFolders() const = 0;
    // Makes the store ready for new entries of a kind (creates the folder); false with the reason.
    virtual bool prepare(MediaKind kind, QString &error) const = 0;

    virtual FileRead read(MediaKind kind, const QString &name, QByteArray &bytes, QString &error) const = 0;
    // The size of an entry in bytes, -1 when there is none.
    virtual qint64 size(MediaKind kind, const QString &name) const = 0;
    bool contains(MediaKind kind, const QString &name) const { return size(kind, name) >= 0; }
    // Reads an entry of at most maxBytes; one that is larger is not read at all. False when
    // there is no such entry, it is larger, or it cannot be read.
    bool readWithin(MediaKind kind, const QString &name, qint64 maxBytes, QByteArray &bytes) const;
    // Stores a new entry, never replacing one: Exists when the name is taken. A failed entry
    // leaves nothing behind.
    virtual Put create(MediaKind kind, const QString &name, const QByteArray &bytes, QString &error) const = 0;
    // Several new entries at once (a server stores them in one statement). Stops at the first
    // entry that is not Written and reports its index in failedAt.
    virtual Put createAll(MediaKind kind, const QList<Entry> &entries, int &failedAt, QString &error) const;
    // Stores an entry whole, replacing what the name held.
    virtual bool replace(MediaKind kind, const QString &name, const QByteArray &bytes, QString &error) const = 0;
    // Gives an entry another name, which must be free.
    virtual bool rename(MediaKind kind, const QString &from, const QString &to, QString &error) const = 0;
    // Removes an entry; a name the store does not hold is no error.
    virtual bool remove(MediaKind kind, const QString &name, QString &error) const = 0;
    // The entry a name without extension stands for: stem.jpg first, else stem.<any extension>
    // (Paipai pictures keep theirs); empty when there is none.
    virtual QString entryWithStem(MediaKind kind, const QString &stem) const = 0;
    // Every name of a kind, sorted; false with the reason when the store cannot be read.
    virtual bool names(MediaKind kind, QStringList &result, QString &error) const = 0;

    // The name of a picture as a row holds it: the stored name is name.jpg, or the name itself
    // when it carries its own extension; empty when the store has neither.
    QString pictureEntryName(const QString &rowValue) const;
};

// The store of a catalog file: two folders of the home.
class FolderMediaStore : public MediaStore
{
public:
    FolderMediaStore(QString descriptionFolder, QString pictureFolder);

    QString folder(MediaKind kind) const override;
    bool inFolders() const override { return true; }
    bool prepare(MediaKind kind, QString &error) const override;
    FileRead read(MediaKind kind, const QString &name, QByteArray &bytes, QString &error) const override;
    qint64 size(MediaKind kind, const QString &name) const override;
    Put create(MediaKind kind, const QString &name, const QByteArray &bytes, QString &error) const override;
    bool replace(MediaKind kind, const QString &name, const QByteArray &bytes, QString &error) const override;
    bool rename(MediaKind kind, const QString &from, const QString &to, QString &error) const override;
    bool remove(MediaKind kind, const QString &name, QString &error) const override;
    QString entryWithStem(MediaKind kind, const QString &stem) const override;
    bool names(MediaKind kind, QStringList &result, QString &error) const override;

    // The path of a name in a folder; empty for a name that is not a plain file name.
    static QString pathIn(const QString &folder, const QString &name);

    // Creates a file that must not exist yet and writes it whole; never overwrites.
    static Put createFile(const QString &path, const QByteArray &bytes, QString &error);

private:
    QString m_descriptions;
    QString m_pictures;
};

// The whole-file content of a file outside the store, for storing it (a picture of a shop file's
// folder, a Paipai description); empty bytes and false when it is no readable file.
bool ReadSourceFile(const QString &path, QByteArray &bytes);
