// Every dialog window of the program keeps its placement in the settings file: a property saver
// that manages the window's state is attached to each when it is first shown, restores the
// placement whenever it is shown and stores it whenever it is hidden. The section is the
// window's name + "_State" (frmFind_State). A window opts out with the dynamic property
// "keepPlacement" set to false (a window that centres itself each time).
#pragma once

#include <string>

// Once per application; iniFileName: the settings file.
void InstallWindowPlacement(const std::string& iniFileName);
