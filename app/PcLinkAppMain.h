// The program's run: the application object over the settings file, the single-instance lock, the
// main frame and the dialogs, inside the running QApplication. The exit code: 0 when a running
// instance was asked to come forward instead.
#pragma once
#include <QStringList>

class QtUserInterface;

// `arguments`: the command line after the program name, without the toolkit's own arguments.
int RunPcLinkApp(QtUserInterface& ui, const QStringList& arguments);
