#pragma once

class MainWindow;

// Adds 编辑商品… to the main window's 编辑 menu; a double click on a grid row does the same for
// its item. After a save or an undo the grid shows the new values.
void InstallItemEditorCommand(MainWindow &main);
