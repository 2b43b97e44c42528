#include "calcsys/graph/GSolveLabels.h"

#include "calcsys/shell/TextGrid.h"

namespace gsolve_labels {
namespace {

constexpr int kLabelLine = 7;
constexpr int kLabelCells = 16;

struct Label {
    int code;
    int column;
    const char* text;
};

// The integral sign is the two-byte character 0xE6 0xBB.
constexpr Label kLabels[] = {
    {30240, 27, "  ROOT"},
    {30241, 27, "  MAX"},
    {30242, 27, " MIN"},
    {30243, 27, "Y-ICPT"},
    {30244, 27, " ISECT"},
    {30245, 27, " Y-CAL"},
    {30246, 27, " X-CAL"},
    {30247, 30, "\xE6\xBB" "dx"},
    {302, 27, "LOWER"},
    {346, 27, " UPPER"},
    {30248, 28, "FOCUS"},
    {30249, 23, "SYMMETRY"},
    {30250, 24, "DIRECTRIX"},
    {30251, 27, "VERTEX"},
    {30252, 26, "LENGTH"},
    {30253, 20, "ECCENTRICITY"},
    {30254, 27, "X-ICPT"},
    {30255, 27, "Y-ICPT"},
    {30256, 26, "CENTER"},
    {30257, 27, "RADIUS"},
    {30258, 22, "ASYMPTOTES"},
};

} // namespace
} // namespace gsolve_labels

const char* GSolveLabelText(int code, int* column)
{
    for (const gsolve_labels::Label& l : gsolve_labels::kLabels)
        if (l.code == code) {
            *column = l.column;
            return l.text;
        }
    return nullptr;
}

void GSolveLabels(int code)
{
    int column = 0;
    const char* text = GSolveLabelText(code, &column);
    if (text == nullptr)
        return;
    char cut[2 * gsolve_labels::kLabelCells + 1] = {};
    int cells = 0;
    int n = 0;
    for (const char* p = text; *p != 0 && cells < gsolve_labels::kLabelCells; ++cells) {
        const bool two = static_cast<unsigned char>(*p) == 0xE6 && p[1] != 0;
        cut[n++] = *p++;
        if (two)
            cut[n++] = *p++;
    }
    PrintMiniAt(column, gsolve_labels::kLabelLine, cut, 0);
}
