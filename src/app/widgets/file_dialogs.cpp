/*
 * Sends each chooser to QFileDialog's static functions or, while a Script lives, to that script's
 * queue, which also records every caption so a test can check which chooser was asked.
 */
#include "app/widgets/file_dialogs.h"

#include <QFileDialog>

namespace FileDialogs {

namespace {
Script *g_script = nullptr;
}

Script::Script()
{
    // Only one Script may live at a time; the destructor clears the pointer.
    Q_ASSERT(!g_script);
    g_script = this;
}

Script::~Script()
{
    g_script = nullptr;
}

QString Script::take(const QString &caption)
{
    m_captions.append(caption);
    // The caption is recorded even when no answer is queued.
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

QString openFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (g_script)
        return g_script->take(caption);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString saveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (g_script)
        return g_script->take(caption);
    // DontConfirmOverwrite leaves any question about an existing file to the caller.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString existingFolder(QWidget *parent, const QString &caption, const QString &dir)
{
    if (g_script)
        return g_script->take(caption);
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

} // namespace FileDialogs
