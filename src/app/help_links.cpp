#include "help_links.h"

#include "message_boxes.h"

#include <QCoreApplication>
#include <QDesktopServices>

QString HelpBaseAddress()
{
    return QStringLiteral("https://rowshift.example.org/help/");
}

QUrl WebPageUrl(const QString &path)
{
    return QUrl(HelpBaseAddress() + path);
}

bool OpenWebPage(const QString &path, QWidget *parent)
{
    // The desktop's URL handler, never a shell: the address is not interpreted by anything else.
    const QUrl url = WebPageUrl(path);
    if (QDesktopServices::openUrl(url))
        return true;
    MessageBoxes::inform(parent, QCoreApplication::translate("HelpLinks", "岚石通"),
                         QCoreApplication::translate("HelpLinks", "无法启动网页浏览器。请在浏览器中打开：\n%1")
                             .arg(url.toString()));
    return false;
}
