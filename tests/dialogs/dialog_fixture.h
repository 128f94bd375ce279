#pragma once

#include "app/main_window/main_window.h"
#include "app/startup/program_start.h"
#include "app/widgets/message_boxes.h"
#include "app/app_fixture.h"

#include <QDialog>
#include <QObject>
#include <QUrl>
#include <QtTest>

#include <functional>

// A store in a temporary home and the main window over it, started as the program starts it and shown.
class Desk
{
public:
    Desk();
    StoreFixture store;
    std::unique_ptr<ProgramStart> startup;
    std::unique_ptr<MainWindow> frm; // none until start() succeeds

    // The catalog the window shows.
    CatalogConnection &dm() const { return startup->catalog(); }
    // False when start-up ends the program (the window is then not made).
    bool open();
    bool start();
    // A new main window over the same home, as after a restart of the program.
    bool restart();
    void trigger(const char *command) const;
    QString home(const QString &relative = QString()) const { return store.path(relative); }
};

// The examples folder, and a copy of an example's file with its picture folder inside a folder.
QString example(const QString &relative);
// Copies a file or a folder with everything in it; false when a copy fails.
bool copyTree(const QString &from, const QString &to);
// Imports an example file through the core import, into a new category or an existing one.
qint64 importExample(StoreFixture &store, const QString &file, FormatCode format, qint64 into = 0);

// Answers the next modal dialog of a script with a handler for its own class.
template <class D>
void onDialog(MessageBoxes::Script &script, std::function<void(D &)> handler)
{
    script.onDialog([handler](QDialog &dialog) {
        auto *typed = qobject_cast<D *>(&dialog);
        QVERIFY2(typed, qPrintable(QStringLiteral("unexpected dialog ") + dialog.objectName()));
        handler(*typed);
    });
}

// The local folders that the program hands to the desktop's file manager.
class FolderRecorder : public QObject
{
    Q_OBJECT
public:
    FolderRecorder();
    ~FolderRecorder() override;
    QStringList folders;

public slots:
    void open(const QUrl &url) { folders.append(url.toLocalFile()); }
};

// Lines of a UTF-16LE shop file or a UTF-8 spreadsheet file, without the mark; empty when the
// file does not start with one.
QStringList shopFileLines(const QString &path);
