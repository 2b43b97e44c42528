/*
 * Fails both spreadsheet lookups with a System ERROR, whatever cell or range is asked for.
 */
#include "calcsys/eval/EvalPlaceholders.h"

#include "calcsys/eval/EvalErrors.h"

int SheetCellPlaceholder(int, int, complex_bcd* result) { return EvalErrSystem(result); }

int SheetRangePlaceholder(int, int, int, int, int, complex_bcd* result) { return EvalErrSystem(result); }
