// What the program list's screens share: their function-key menus and the
// base-n mark beside a program's name.
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"

// Screen menu ids; the run registers id 5 as its empty bar, so none is 5.
enum : int {
    kProgramMenuList = 0,      // the base menu: the list, or NEW alone without programs
    kProgramMenuListPage2 = 1,
    kProgramMenuNameField = 2,
    kProgramMenuSymbols = 3,
    kProgramMenuNewProgram = 4,
};

// The codes the list's F-keys deliver.
enum : int {
    kProgramCodeRun = 1,
    kProgramCodeEdit = 2,
    kProgramCodeNew = 3,
    kProgramCodeDelete = 4,
    kProgramCodeDeleteAll = 5,
    kProgramCodeSearch = 6,
    kProgramCodeRename = 7,
};

// The codes of the new-program screen's F-keys.
enum : int {
    kNewProgramNormal = 1,
    kNewProgramBaseN = 2,
    kNewProgramPassword = 3,
};

// Registers every menu of the application; the list's base record says
// whether programs exist.
void RegisterProgramMenus(bool withPrograms);

// The base-n mark token in column 12 of the name line, or a blank there.
void ShowBaseNMark(bool on);
