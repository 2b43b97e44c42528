// The result line of a calculation document: a result is shown with the
// settings saved in its format block, not with those in force, so that a
// result keeps its form when the settings change later.
#include "calcsys/documents/ResultLine.h"

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/memory/SetupArea.h"

#include <cstring>

namespace result_line {
namespace {

constexpr int kKindSexagesimal = 5;
constexpr int kKindOtherFraction = 8;
constexpr int kKindShiftDown = 9;
constexpr int kKindShiftUp = 10;

// The four settings a format block saves, read or written together.
struct SavedSettings {
    int fracResult;
    int display;
    int complexMode;
    int angle;
};

SavedSettings CurrentSettings()
{
    return {SetupGet(SETUP_FRAC_RESULT), SetupGet(SETUP_DISPLAY), SetupGet(SETUP_COMPLEX_MODE),
            SetupGet(SETUP_ANGLE)};
}

void ApplySettings(const SavedSettings& s)
{
    SetupSet(SETUP_FRAC_RESULT, s.fracResult);
    SetupSet(SETUP_DISPLAY, s.display);
    SetupSet(SETUP_COMPLEX_MODE, s.complexMode);
    SetupSet(SETUP_ANGLE, s.angle);
}

SavedSettings BlockSettings(const ResultFormatBlock& block)
{
    return {block.modes & 0x03, block.display, (block.modes >> 2) & 0x07, (block.modes >> 5) & 0x07};
}

void FormatByKind(const complex_bcd* value, char* out, int kind, int savedFracResult)
{
    switch (kind) {
    case kKindSexagesimal:
        FormatValue(value, out, FORMAT_SEXAGESIMAL);
        break;
    case kKindOtherFraction:
        // The fraction form the result was not made in.
        SetupSet(SETUP_FRAC_RESULT, savedFracResult == 1 ? 0 : 1);
        FormatValue(value, out, FORMAT_NORMAL);
        break;
    case kKindShiftDown:
        FormatValueExpShift(value, out, 0);
        break;
    case kKindShiftUp:
        FormatValueExpShift(value, out, 1);
        break;
    default:
        FormatValue(value, out, kind);
        break;
    }
}

} // namespace
} // namespace result_line

void FormatResultLine(const complex_bcd* value, char* out)
{
    ResultFormatBlock block{};
    std::memcpy(&block, LineDocState.formatBlock, sizeof block);
    const result_line::SavedSettings current = result_line::CurrentSettings();
    const result_line::SavedSettings saved = result_line::BlockSettings(block);
    result_line::ApplySettings(saved);
    SetupSet(SETUP_DISPLAY_FORM, block.startSetup61);
    SetDisplayExpRe(static_cast<std::int16_t>(block.startShiftRe));
    SetDisplayExpIm(static_cast<std::int16_t>(block.startShiftIm));
    result_line::FormatByKind(value, out, block.displayKind, saved.fracResult);
    result_line::ApplySettings(current);
    const std::size_t n = std::strlen(out);
    out[n] = 0x0D;
    out[n + 1] = 0;
}
