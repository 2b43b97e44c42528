#include "calcsys/eval/apps/RunMatrixPlaceholders.h"

#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/ErrorBox.h"

namespace {
constexpr int kSystemError = 23;
constexpr int kMatrixEditorFailed = -11;
} // namespace

void MathScreenPlaceholder()
{
    SetupSet(SETUP_INPUT_MODE, 1);
}

int MatrixEditorPlaceholder()
{
    ShowErrorBox(kSystemError);
    return kMatrixEditorFailed;
}
