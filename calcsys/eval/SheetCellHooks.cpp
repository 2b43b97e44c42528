// The spreadsheet's cell functions as the evaluator reaches them.
#include "calcsys/eval/SheetCells.h"

namespace {

SheetCellHooks gSheetCells{nullptr, nullptr};

} // namespace

void InstallSheetCellHooks(const SheetCellHooks& hooks) { gSheetCells = hooks; }

const SheetCellHooks& SheetCells() { return gSheetCells; }
