#pragma once

#include <QLatin1String>
#include <QString>
#include <QUrl>

// The program's pages on the maker's web server.
QString HelpBaseAddress();              // ends with "/"
QUrl WebPageUrl(const QString &path);   // base address + path; the base address alone for an empty path

class QWidget;

// Opens a page in the desktop's default browser; nothing waits for it. When no browser can be
// started the seller is told so, with the address to open by hand; false then.
bool OpenWebPage(const QString &path, QWidget *parent = nullptr);

namespace HelpPages {
inline constexpr QLatin1String Help("Rowshift/help/Rowshift_help.asp");
inline constexpr QLatin1String Update("Rowshift/help/Rowshift_update.asp");
inline constexpr QLatin1String About("Rowshift/help/Rowshift_about.asp");
inline constexpr QLatin1String DriverError("Grabnest/help/MDACError.asp");
inline constexpr QLatin1String DatabaseError("Grabnest/help/UnRegisterOLEDB.asp");
} // namespace HelpPages
