// Ending the program from any state: a termination signal must not wait on a dialog nobody will
// answer. `QuitFromEveryWait` marks the quit, closes every open dialog as cancelled and ends every
// running event loop; the guard installed by `InstallQuitGuard` closes any dialog that opens after
// that, so code that goes on after a cancelled dialog cannot start a new wait.
#pragma once

#include <functional>

class QApplication;

void InstallQuitGuard(QApplication& application);
void QuitFromEveryWait();
// Turns SIGTERM and SIGINT into `beforeQuit` and a quit from every wait: open dialogs answer as
// cancelled, running loops end, and no later wait opens.
void QuitOnSignals(QApplication& app, std::function<void()> beforeQuit);
