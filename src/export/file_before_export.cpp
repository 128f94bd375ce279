/*
 * Records an export's target file before writing so that a failed or cancelled export can undo its
 * changes and report what it left. It must be constructed before the file is touched; afterwards
 * restore is called on failure or keep on success.
 */
#include "file_before_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool IsMergeAnswer(OverwriteAnswer answer)
{
    return answer == OverwriteAnswer::Merge || answer == OverwriteAnswer::MergeAll;
}

FileBeforeExport::FileBeforeExport(const QString &path, bool existed, bool merge)
    : m_path(path), m_existed(existed), m_merge(merge)
{
    // Only a plain file is kept and put back: a device (/dev/full), a pipe or a link is never
    // copied, removed or replaced.
    const QFileInfo info(path);
    m_plainFile = !existed || (info.isFile() && !info.isSymLink());
    if (!m_plainFile)
        return;
    if (existed && merge)
        m_oldSize = QFileInfo(path).size();
    if (existed && !merge) {
        // A stale copy is removed first because QFile::copy does not overwrite. If the copy still
        // fails, m_copy stays empty and restore reports the file as not restored.
        m_copy = path + QStringLiteral(".rowshift-old");
        QFile::remove(m_copy);
        if (!QFile::copy(path, m_copy))
            m_copy.clear();
    }
}

QString FileBeforeExport::restore(bool cancelled)
{
    const QString how = cancelled ? QCoreApplication::translate("Export", "已取消，") : QString();
    if (!m_plainFile)
        return how + QCoreApplication::translate("Export", "文件未能恢复：") + QDir::toNativeSeparators(m_path);
    bool restored = true;
    // A new file is deleted, a merged file is cut back to its old length, and an overwritten file
    // is replaced by its copy. The current file is removed before the rename because QFile::rename
    // does not replace an existing file.
    if (!m_existed)
        restored = !QFileInfo::exists(m_path) || QFile::remove(m_path);
    else if (m_merge)
        restored = QFile::resize(m_path, m_oldSize);
    else
        restored = !m_copy.isEmpty() && (QFile::remove(m_path) || !QFileInfo::exists(m_path)) && QFile::rename(m_copy, m_path);
    if (!restored)
        return how + QCoreApplication::translate("Export", "文件未能恢复：") + QDir::toNativeSeparators(m_path);
    return how + (m_existed ? QCoreApplication::translate("Export", "文件恢复原样")
                            : QCoreApplication::translate("Export", "未写入任何文件"));
}

void FileBeforeExport::keep()
{
    if (!m_copy.isEmpty())
        QFile::remove(m_copy);
}
