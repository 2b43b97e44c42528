// Stand-ins for the notebook's own commands, which the document screen
// offers on the notebook document before the notebook application is built.
#pragma once

#include "calcsys/shell/AppTables.h"

// The notebook's strip-kind choice, its file saving, its memory-use screens
// and its storage optimisation: no kind is ever chosen, nothing is saved and
// nothing is shown.
struct NotebookCommandPlaceholder {
    // 0: no strip kind chosen (the row is left as it is).
    static int SelectStripKind(StripKindEntry* row);
    // 0: not saved (save as when saveAs is set).
    static int NotebookSaveFile(int saveAs);
    // Nothing shown (the current strip's use when strip is set).
    static void NotebookShowSizes(int strip);
    // Nothing done.
    static void NotebookOptimize();
};
