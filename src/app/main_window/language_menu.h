#pragma once

class QMenu;
class QWidget;
class Settings;

// The 语言 submenu of the 系统 menu: 中文 and English, the language in effect ticked. A choice is
// kept in settings.ini ([Interface] Language) and takes effect when the program next starts; the
// notice that says so is written in the chosen language.
QMenu *CreateLanguageMenu(QWidget *window, Settings &settings);
