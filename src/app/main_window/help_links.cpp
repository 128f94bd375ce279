/*
 * Finds the local HTML manual, opens it in the desktop browser and composes the About text.
 * OpenManual relies on ManualPath, which tries the install location relative to the executable
 * before the build-time path. AboutText puts together the program version, the Qt versions at
 * build and at run time, and the catalog engine version taken from the open connection.
 */
#include "app/main_window/help_links.h"

#include "app/widgets/message_boxes.h"
#include "store/catalog_connection.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString ManualPath()
{
    const QString installed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/rowshift/manual/manual.html");
    for (const QString &path : {installed, QStringLiteral(ROWSHIFT_BUILD_MANUAL)})
        if (QFileInfo(path).isFile())
            return QFileInfo(path).canonicalFilePath();
    return QString();
}

bool OpenManual(QWidget *parent)
{
    const QString caption = QCoreApplication::translate("HelpLinks", "岚石通");
    const QString path = ManualPath();
    if (path.isEmpty()) {
        MessageBoxes::error(parent, caption,
                            QCoreApplication::translate("HelpLinks", "找不到使用帮助（manual.html），请重新安装岚石通。"));
        return false;
    }
    // The desktop's URL handler, never a shell: the path is not interpreted by anything else.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    // The path is shown with native separators so it can be pasted into a browser by hand.
    MessageBoxes::inform(parent, caption,
                         QCoreApplication::translate("HelpLinks", "无法启动网页浏览器。请在浏览器中打开：\n%1")
                             .arg(QDir::toNativeSeparators(path)));
    return false;
}

QString AboutText(CatalogConnection &dm)
{
    const QString line = QStringLiteral("\n");
    return QCoreApplication::translate("HelpLinks", "岚石通（Rowshift）%1").arg(QStringLiteral(ROWSHIFT_VERSION)) + line + line
        + QCoreApplication::translate("HelpLinks", "淘宝助理与拍拍助理的商品文件的导入、浏览、编辑和导出。") + line + line
        + QCoreApplication::translate("HelpLinks", "许可：专有软件，版权归岚石软件所有。") + line
        + QCoreApplication::translate("HelpLinks", "Qt %1（运行时 %2）").arg(QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()))
        + line + QCoreApplication::translate("HelpLinks", "数据库：%1").arg(CatalogEngineVersion(dm));
}
