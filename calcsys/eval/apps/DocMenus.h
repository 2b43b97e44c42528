// The menu records of the document screens (MenuRecord ids in the order of
// each array).
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"

// The calculation document "RUN2D1": ids 0-5.
extern const MenuRecord kDocRunMenus[6];
// The notes document "TEXT1": ids 0-4.
extern const MenuRecord kDocNotesMenus[5];
// The notebook document "MIRT1": text pages 1-3, calculation pages 1-2,
// strip page 1, file, strip file, jump, insert, template pages 1-2, matrix
// templates.
extern const MenuRecord kDocNotebookMenus[13];
// Indexes into kDocNotebookMenus.
enum : int {
    DOC_NOTEBOOK_TEXT_PAGE1 = 0,
    DOC_NOTEBOOK_CALC_PAGE1 = 3,
    DOC_NOTEBOOK_CALC_PAGE2 = 4,
    DOC_NOTEBOOK_STRIP_PAGE1 = 5,
    DOC_NOTEBOOK_FILE = 6,
};
