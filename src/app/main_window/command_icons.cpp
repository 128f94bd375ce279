/*
 * Maps a command's object name to a freedesktop icon name and loads that icon from the desktop
 * theme, falling back to a built-in resource. ApplyCommandIcons walks every action and tool bar
 * under a window, so it should run once the actions and bars exist.
 */
#include "app/main_window/command_icons.h"

#include <QAction>
#include <QHash>
#include <QToolBar>
#include <QWidget>

QString CommandIconName(const QString &commandName)
{
    // The bar entries (btn…) and the commands they trigger, which the menus show (act…).
    static const QHash<QString, QString> names{
        {QStringLiteral("ImportTB"), QStringLiteral("document-import")},
        {QStringLiteral("ImportPP"), QStringLiteral("document-import")},
        {QStringLiteral("ImportYA"), QStringLiteral("document-import")},
        {QStringLiteral("ExportDat"), QStringLiteral("document-export")},
        {QStringLiteral("RefreshData"), QStringLiteral("view-refresh")},
        {QStringLiteral("Delete"), QStringLiteral("edit-delete")},
        {QStringLiteral("BrowseTB"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("BrowsePP"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("BrowseYA"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("BrowseBase"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("Mini"), QStringLiteral("window-minimize")},
        {QStringLiteral("Exit"), QStringLiteral("application-exit")},
    };
    // Only btn- and act-prefixed names qualify. The first three characters are cut off, so
    // "btnImportTB" and "actImportTB" both map to document-import.
    if (!commandName.startsWith(QLatin1String("btn")) && !commandName.startsWith(QLatin1String("act")))
        return QString();
    return names.value(commandName.mid(3));
}

QIcon CommandIcon(const QString &themeName)
{
    // The fallback resource path is built from the same theme name plus ".svg".
    return QIcon::fromTheme(themeName, QIcon(QStringLiteral(":/icons/icons/") + themeName + QStringLiteral(".svg")));
}

void ApplyCommandIcons(QWidget &window)
{
    // findChildren searches recursively, so actions held by child widgets and bar entries are
    // found too. Actions whose names have no mapping keep their icon.
    for (QAction *action : window.findChildren<QAction *>()) {
        const QString name = CommandIconName(action->objectName());
        if (!name.isEmpty())
            action->setIcon(CommandIcon(name));
    }
    // Small icons, as the bars' small type.
    for (QToolBar *bar : window.findChildren<QToolBar *>()) {
        // Text beside the icon keeps each bar entry's caption visible next to its 16-pixel icon.
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->setIconSize(QSize(16, 16));
    }
}
