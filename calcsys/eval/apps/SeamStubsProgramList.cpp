// Link stand-ins for the program list until it is built; the builder deletes this file.
#include "calcsys/eval/apps/ProgramList.h"
#include "calcsys/shell/AppPlaceholders.h"

int ProgramMain(int first, std::uint16_t subMode) { return ApplicationPlaceholderMain(first, subMode); }
void LoadProgramWindow(const char*, ProgramListWindow* window, int) { *window = ProgramListWindow{}; }
void SlideProgramWindow(ProgramListWindow*) {}
void FreeProgramList(ProgramListWindow* window) { *window = ProgramListWindow{}; }
void RestoreAlphaLock(int) {}
