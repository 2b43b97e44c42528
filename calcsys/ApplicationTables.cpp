// The application and strip-kind tables: every application's folder, entry
// and icons. They name every application, so they live in the topmost layer;
// the shell's application manager reads them through calcsys/shell/AppTables.h.
#include "calcsys/shell/AppTables.h"

#include "calcsys/apps/equation/EquationApp.h"
#include "calcsys/apps/finance/FinanceFamilies.h"
#include "calcsys/apps/spreadsheet/SheetScreen.h"
#include "calcsys/eval/apps/DocScreen.h"
#include "calcsys/eval/apps/NotebookApp.h"
#include "calcsys/eval/apps/ProgramList.h"
#include "calcsys/eval/apps/RunMatrix.h"
#include "calcsys/graph/apps/Conics.h"
#include "calcsys/graph/apps/DynaGraph.h"
#include "calcsys/graph/apps/GraphTableApp.h"
#include "calcsys/graph/apps/Recursion.h"
#include "calcsys/shell/LinkApplication.h"
#include "calcsys/shell/MemoryManager.h"
#include "calcsys/shell/icons/AppIcons.h"
#include "calcsys/shell/system/SystemManager.h"
#include "calcsys/stat/apps/ListEditor.h"

#include <cstdint>

namespace {

// Rows 3 and 5 share one entry; it tells the graph from the table by the
// current folder.
constexpr AppEntryFunction kGraphTableEntry = GraphTableEntry;
// A single bit in the flags column of ApplicationTable. The notebook, program, link and memory
// rows carry it; the other rows have 0.
constexpr std::uint32_t kFlagSelfContained = 0x10000;

} // namespace

// Row order matters: the icon index equals the row's position, and the application number counts
// rows from 0, so number 14 is the "@SSHEET" row. A row put in the middle would shift the numbers
// and icons of those after it.
const ApplicationEntry ApplicationTable[kApplicationCount] = {
    {"@RUNMAT", RunMatrixMain, 0, kAppIcons[0]},
    {"@STAT", StatEntry, 0, kAppIcons[1]},
    {"@MIRT", NotebookMain, kFlagSelfContained, kAppIcons[2]},
    {"@GRAPH", kGraphTableEntry, 0, kAppIcons[3]},
    {"@DYNA", DynamicGraphEntry, 0, kAppIcons[4]},
    {"@TABLE", kGraphTableEntry, 0, kAppIcons[5]},
    {"@RECUR", RecursionEntry, 0, kAppIcons[6]},
    {"@CONICS", ConicsMain, 0, kAppIcons[7]},
    {"@EQUA", EquationMain, 0, kAppIcons[8]},
    {"@PROG", ProgramMain, kFlagSelfContained, kAppIcons[9]},
    {"@FINANCE", FinancialMain, 0, kAppIcons[10]},
    {"@LINK", LinkMain, kFlagSelfContained, kAppIcons[11]},
    {"@MEMORY", MemoryManagerMain, kFlagSelfContained, kAppIcons[12]},
    {"@SYSTEM", SystemManagerMain, 0, kAppIcons[13]},
    {"@SSHEET", SpreadsheetMain, 0, kAppIcons[14]},
};

// The first column repeats the row's position and also picks the title icon, so keep all three in
// step. A folder may have several rows, told apart by the second column: "@EQUA" has 2 in row 8, 0
// in row 12 and 1 in row 13. The fourth column does not follow row order; row 8 has 616 while row
// 11 has 613. "@MIRT" enters through DocNotesRun here but through NotebookMain in
// ApplicationTable. "@PROG", "@LINK", "@MEMORY" and "@SYSTEM" have no strip row.
const StripKindEntry StripKindTable[kStripKindCount] = {
    {0, 0, "@RUNMAT", 605, RunMatrixMain, kStripTitleIcons[0]},
    {1, 0, "@GRAPH", 606, kGraphTableEntry, kStripTitleIcons[1]},
    {2, 1, "@GRAPH", 607, kGraphTableEntry, kStripTitleIcons[2]},
    {3, 2, "@TABLE", 608, kGraphTableEntry, kStripTitleIcons[3]},
    {4, 0, "@CONICS", 609, ConicsMain, kStripTitleIcons[4]},
    {5, 1, "@CONICS", 610, ConicsMain, kStripTitleIcons[5]},
    {6, 0, "@STAT", 611, StatEntry, kStripTitleIcons[6]},
    {7, 1, "@STAT", 612, StatEntry, kStripTitleIcons[7]},
    {8, 2, "@EQUA", 616, EquationMain, kStripTitleIcons[8]},
    {9, 0, "@RECUR", 618, RecursionEntry, kStripTitleIcons[9]},
    {10, 0, "@MIRT", 620, DocNotesRun, kStripTitleIcons[10]},
    {11, 1, "@RUNMAT", 613, RunMatrixMain, kStripTitleIcons[11]},
    {12, 0, "@EQUA", 614, EquationMain, kStripTitleIcons[12]},
    {13, 1, "@EQUA", 615, EquationMain, kStripTitleIcons[13]},
    {14, 0, "@DYNA", 617, DynamicGraphEntry, kStripTitleIcons[14]},
    {15, 1, "@FINANCE", 619, FinancialMain, kStripTitleIcons[15]},
    {16, 0, "@SSHEET", 621, SpreadsheetMain, kStripTitleIcons[16]},
};
