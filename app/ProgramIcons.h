// The program's pictures: one drawn set of command icons (SVG files in the program's resources),
// each standing in only where the desktop's icon theme has no icon of the same meaning, and the
// program's own icon.
#pragma once
#include <vector>

class QIcon;

// The icon of command `id`: the desktop theme's icon of the same meaning when it has one, else
// ours; a null icon for a command without a picture.
QIcon CommandIcon(unsigned id);
// Our own drawing of command `id`, whatever the theme offers (null without one).
QIcon OwnCommandIcon(unsigned id);
// The ids of the commands that have a picture.
std::vector<unsigned> IconCommands();
// The program's icon, set on the application so that every window carries it.
QIcon ApplicationIcon();
