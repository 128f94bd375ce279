#pragma once

class Settings;
class MainWindow;

// The main window's size and place, its splitter positions and the grid's column widths,
// kept in settings.ini (section [Window]) between runs.
void RestoreWindowLayout(MainWindow &window, Settings &settings);
bool SaveWindowLayout(const MainWindow &window, Settings &settings);
