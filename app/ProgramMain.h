// The link program from start to end: the application object starts it (single instance,
// settings, templates) and creates the main frame; SIGTERM and SIGINT end it cleanly from any
// state, the settings written. `main` is this and nothing else; tests run it in a child process
// with hooks that drive it as a user would.
#pragma once
#include <functional>

class CMainFrame;
class QApplication;

struct ProgramHooks {
    // Called once the application object exists, before anything starts.
    std::function<void(QApplication&)> onApplication;
    // Called from the main loop once the program has started, as a user's first command would be.
    std::function<void(CMainFrame&)> afterStart;
};

int RunLinkProgram(int argc, char** argv, const ProgramHooks& hooks = {});
