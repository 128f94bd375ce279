#pragma once

#include <QString>

class QWidget;
class CatalogConnection;

// The local manual: the README's sections for sellers as HTML, made by the build and installed
// with the program. The installed copy beside the program wins over the build's own; empty when
// neither exists.
QString ManualPath();

// Opens the manual in the desktop's default browser; nothing waits for it. When it is missing or
// no browser can be started the seller is told so, with the file to open by hand; false then.
bool OpenManual(QWidget *parent = nullptr);

// The program's version, its licence, and the versions of Qt and of the open catalog's engine.
QString AboutText(CatalogConnection &dm);
