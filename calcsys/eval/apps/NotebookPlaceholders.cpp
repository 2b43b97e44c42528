/*
 * Commands that do nothing: the choice and the save answer 0, the others return.
 */
#include "calcsys/eval/apps/NotebookPlaceholders.h"

int NotebookCommandPlaceholder::SelectStripKind(StripKindEntry*) { return 0; }

int NotebookCommandPlaceholder::NotebookSaveFile(int) { return 0; }

void NotebookCommandPlaceholder::NotebookShowSizes(int) {}

void NotebookCommandPlaceholder::NotebookOptimize() {}
