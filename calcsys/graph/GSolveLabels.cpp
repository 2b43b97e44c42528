/*
 * Finds a command code in a fixed table and prints the matching small-font text. GSolveLabels gets
 * text and column from GSolveLabelText, copies at most 16 cells into a local buffer and passes
 * that to PrintMiniAt. No state is kept between calls.
 */
#include "calcsys/graph/GSolveLabels.h"

#include "calcsys/shell/KeyCodes.h"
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
    {KEY_CTRL_GSOLVE_ROOT, 27, "  ROOT"},
    {KEY_CTRL_GSOLVE_MAX, 27, "  MAX"},
    {KEY_CTRL_GSOLVE_MIN, 27, " MIN"},
    {KEY_CTRL_GSOLVE_Y_ICPT, 27, "Y-ICPT"},
    {KEY_CTRL_GSOLVE_ISECT, 27, " ISECT"},
    {KEY_CTRL_GSOLVE_Y_CAL, 27, " Y-CAL"},
    {KEY_CTRL_GSOLVE_X_CAL, 27, " X-CAL"},
    {KEY_CTRL_GSOLVE_INTEGRAL, 30, "\xE6\xBB" "dx"},
    {302, 27, "LOWER"},
    {346, 27, " UPPER"},
    {KEY_CTRL_CONIC_FOCUS, 28, "FOCUS"},
    {KEY_CTRL_CONIC_SYMMETRY, 23, "SYMMETRY"},
    {KEY_CTRL_CONIC_DIRECTRIX, 24, "DIRECTRIX"},
    {KEY_CTRL_CONIC_VERTEX, 27, "VERTEX"},
    {KEY_CTRL_CONIC_LENGTH, 26, "LENGTH"},
    {KEY_CTRL_CONIC_ECCENTRICITY, 20, "ECCENTRICITY"},
    {KEY_CTRL_CONIC_X_ICPT, 27, "X-ICPT"},
    {KEY_CTRL_CONIC_Y_ICPT, 27, "Y-ICPT"},
    {KEY_CTRL_CONIC_CENTER, 26, "CENTER"},
    {KEY_CTRL_CONIC_RADIUS, 27, "RADIUS"},
    {KEY_CTRL_CONIC_ASYMPTOTES, 22, "ASYMPTOTES"},
};

} // namespace
} // namespace gsolve_labels

const char* GSolveLabelText(int code, int* column)
{
    // The first match wins. The column is written only on a match, so the caller's value stays as
    // it was when null comes back.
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
    // Worst case: 16 two-byte cells and the terminator, 33 bytes. The zero fill supplies the
    // terminator.
    char cut[2 * gsolve_labels::kLabelCells + 1] = {};
    int cells = 0;
    int n = 0;
    for (const char* p = text; *p != 0 && cells < gsolve_labels::kLabelCells; ++cells) {
        // A two-byte character counts as one cell: "\xE6\xBB" "dx" is four bytes but three cells.
        // The test of p[1] keeps a lone lead byte from carrying the copy past the terminator.
        const bool two = static_cast<unsigned char>(*p) == 0xE6 && p[1] != 0;
        cut[n++] = *p++;
        if (two)
            cut[n++] = *p++;
    }
    PrintMiniAt(column, gsolve_labels::kLabelLine, cut, 0);
}
