#pragma once

#include "base/message_sink.h"

#include <QString>

// The overwrite question's answers that append to the existing file.
bool IsMergeAnswer(OverwriteAnswer answer);

// Keeps what an export's file was before it: nothing (a new file), its old length (a merge
// appends) or a copy of its old bytes (an overwrite), and puts that back when the export fails.
class FileBeforeExport
{
public:
    FileBeforeExport(const QString &path, bool existed, bool merge);
    // Puts the file back; the words for what the export left.
    QString restore(bool cancelled);
    // The export succeeded: the copy of the old bytes goes.
    void keep();

private:
    QString m_path;
    bool m_existed;
    bool m_merge;
    bool m_plainFile = true;
    qint64 m_oldSize = 0;
    QString m_copy;
};
