#pragma once

class Settings;
class TMainFrm;

// The main window's size and place, its splitter positions and the grid's column widths,
// kept in settings.ini (section [Window]) between runs.
void RestoreWindowLayout(TMainFrm &window, Settings &settings);
bool SaveWindowLayout(const TMainFrm &window, Settings &settings);
