#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// The icons of the window's commands: the desktop theme's icon of the freedesktop name, else
// our own drawing of it (dist/icons, built in).

// The theme name of a command (the object name of its action or of its bar entry); empty for
// a command without an icon.
QString CommandIconName(const QString &commandName);
// The theme's icon of a freedesktop name, falling back to our own.
QIcon CommandIcon(const QString &themeName);
// Gives every action of the window that has a theme name its icon (the bar entries and the
// commands behind them, which the menus show); the tool bars show icon and text.
void ApplyCommandIcons(QWidget &window);
