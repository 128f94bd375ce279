#pragma once

#include <memory>

class Home;
class MediaStore;
class Settings;
class CatalogConnection;

// What a dialog of the desktop program works with: the catalog connection, the catalog's
// descriptions and pictures, the home and the settings. Dialogs get it instead of the main
// window and report what they changed by signals, which the main window follows.
struct AppContext
{
    CatalogConnection &catalog;
    std::shared_ptr<MediaStore> media; // may be empty until the catalog's media are first used
    const Home &home;
    Settings &settings;
};

class QString;
// The program's name and version, the caption of its windows and message boxes. (Not Qt's
// application display name: the window system would append that to every window title.)
QString ProgramCaption();
