/*
 * Turns a failed write into text for the user. A full disk or exhausted quota gets its own
 * wording, and a QFileDevice's own message is used only when it is specific.
 */
#include "write_error.h"

#include <QCoreApplication>
#include <QFileDevice>

#include <cerrno>
#include <cstring>

QString WriteErrorText(int code)
{
    switch (code) {
    case ENOSPC: return QCoreApplication::translate("WriteError", "磁盘已满");
#ifdef EDQUOT
    case EDQUOT: return QCoreApplication::translate("WriteError", "磁盘配额已用完");
#endif
    // Code 0 means no reason was recorded, for example when errno was cleared and nothing set it.
    case 0: return QCoreApplication::translate("WriteError", "原因不明");
    default: return QString::fromLocal8Bit(std::strerror(code));
    }
}

QString WriteErrorText(const QFileDevice &file, int code)
{
    // Qt's text counts only when a real error kind and a message other than the generic "Unknown
    // error" are present.
    const bool told = file.error() != QFileDevice::NoError && file.error() != QFileDevice::UnspecifiedError
                      && !file.errorString().isEmpty() && file.errorString() != QLatin1String("Unknown error");
    // A full disk is always named from the code, even when Qt has its own text.
    if (code == ENOSPC || !told)
        return WriteErrorText(code);
    return file.errorString();
}
