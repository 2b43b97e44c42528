// The small popups of the document screens.
#include "calcsys/eval/apps/DocPopups.h"

#include "calcsys/eval/apps/MatrixEditor.h"
#include "calcsys/shell/InputLines.h"

namespace doc_popups {
namespace {

// A matrix template holds at most 6 rows and 6 columns.
constexpr int kTemplateLargestSize = 6;
constexpr int kMessageDimension = 169;

const MatDimensionLayout kTemplateSizeLayout = {kMessageDimension, "  m  :", "  n  :", 1,
                                                kTemplateLargestSize};

} // namespace
} // namespace doc_popups

int DocMatrixSizePopup(int* rows, int* columns)
{
    int chosenRows = *rows;
    int chosenColumns = *columns;
    if (MatDimensionPopup(&doc_popups::kTemplateSizeLayout, &chosenRows, &chosenColumns, 0) != INPUT_ACCEPTED)
        return 0;
    *rows = chosenRows;
    *columns = chosenColumns;
    return 1;
}
