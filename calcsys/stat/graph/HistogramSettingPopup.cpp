// The histogram start and width popup of the statistical graphs.
#include "calcsys/stat/graph/HistogramSettingPopup.h"

#include "calcsys/numbers/FractionParts.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/stat/StatGraphSettings.h"
#include "calcsys/stat/StatResultStore.h"

#include <cstring>

namespace histogram_setting_popup {

constexpr int kPopupSize = 5;
constexpr int kTitleMessage = 238;
constexpr int kBlankMessage = 239;
constexpr int kDrawMessage = 10;
constexpr int kFirstFieldLine = 4;
constexpr int kColumn = 3;
constexpr int kLastColumn = 19;
// Both arrays are indexed by field: 0 is the start, 1 the width, so a field number also gives its
// line, 4 or 5.
constexpr const char* kPrompts[2] = {"Start:", "Width:"};

void DrawField(int field, const oneside_bcd& value, bool selected)
{
    DrawPopupValueLine(kPrompts[field], value, kColumn, kFirstFieldLine + field, kLastColumn, selected);
}

// Edits one value until the pair is written or the edit is left: true when
// written. A refused value shows its error and is edited again on the old
// text.
bool EditField(int field, oneside_bcd values[2], bool firstIsCharacter, int key)
{
    // The editor works on a copy, so values keeps the last accepted pair until a write has
    // succeeded.
    oneside_bcd typed = values[field];
    for (;;) {
        if (InputRealValueIndented(firstIsCharacter, key, kFirstFieldLine + field, &typed, kPrompts[field]) !=
            INPUT_ACCEPTED)
            return false;
        // The range is stored as a pair, so an edited width is written together with the current
        // start and the other way round.
        oneside_bcd pair[2] = {values[0], values[1]};
        FractionToDecimal(&typed, &pair[field]);
        const int error = WriteHistogramRange(&pair[0], &pair[1]);
        if (error == 0) {
            values[field] = pair[field];
            return true;
        }
        // The editor reopens on the old value. The key that began the first edit must not be
        // entered again, so a cursor key takes its place.
        ShowErrorBox(error);
        typed = values[field];
        firstIsCharacter = false;
        key = KEY_CTRL_RIGHT;
    }
}

int RunFields(oneside_bcd values[2])
{
    // The lambdas capture the pointer and not the two cells, so drawing sees what an edit has just
    // stored.
    return RunTwoFieldPopup([values](int field, bool selected) { DrawField(field, values[field], selected); },
                            [values](int field, bool character, int key) {
                                return EditField(field, values, character, key);
                            });
}

} // namespace histogram_setting_popup

int HistogramSettingPopup(oneside_bcd* start, oneside_bcd* width)
{
    using namespace histogram_setting_popup;
    oneside_bcd values[2] = {*start, *width};
    ReadHistogramRange(&values[0], &values[1]);
    PopupOpen(kPopupSize);
    DrawPopupFrame(kPopupSize);
    // The messages open with their own moves to column 3.
    PrintMessageAt(1, 2, kTitleMessage);
    PrintMessageAt(1, 3, kBlankMessage);
    PrintMessageAt(1, 6, kDrawMessage);
    const int result = RunFields(values);
    PopupClose(kPopupSize);
    // EXIT and QUIT leave the caller's cells unchanged, but a value accepted earlier in EditField
    // has already been written to "G_CND" and stays there.
    if (result == INPUT_ACCEPTED) {
        *start = values[0];
        *width = values[1];
    }
    return result;
}
