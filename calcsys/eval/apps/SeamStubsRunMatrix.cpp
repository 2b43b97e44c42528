// Link stand-in for the run-matrix application until it is built; the builder deletes this file.
#include "calcsys/eval/apps/RunMatrix.h"
#include "calcsys/shell/AppPlaceholders.h"

int RunMatrixMain(int first, std::uint16_t subMode) { return ApplicationPlaceholderMain(first, subMode); }
