// The matrix editor's row operation dialog: the scalar and row fields of an
// operation, their input with its checks, and the run.
#include "calcsys/eval/apps/MatrixRowOps.h"
#include "calcsys/eval/apps/ScreenScope.h"

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/ValueLayer.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"

namespace matrix_row_dialog {

constexpr int kMessageTitle = 163;
constexpr int kFirstFieldLine = 4;
constexpr int kLastLine = 7;
constexpr int kValueColumn = 8;
constexpr int kColumns = 21;
// A row number above this is an argument error whatever the matrix size, and only 1 to 255 is
// compared with the real row count.
constexpr int kLargestRow = 255;
constexpr std::uint16_t kDialogMask = 231;

// The values index kLabels, so both lists must keep the same order.
enum Field { kFieldK, kFieldM, kFieldN };

const char* const kLabels[] = {"   k  :", "   m  :", "   n  :"};

// A hex escape swallows every hex digit after it. These texts work because the byte is followed by
// R, so a changed text must not put 0-9 or a-f there.
const char* OperationText(int code)
{
    switch (code) {
    case kRowOpSwap: return " Swap Row m\xE6\x94Row n";
    case kRowOpScale: return " k\xA9Row m\xE6\x91Row m";
    case kRowOpScaleAdd: return " k\xA9Row m+Row n\xE6\x91Row n";
    default: return " Row m+Row n\xE6\x91Row n";
    }
}

// The arrays run by position on the screen, not by Field. A swap has fields {m, n} and count 2, so
// values[0] is m; in scale and add values[0] is k and values[1] is m.
struct Dialog {
    int code;
    const MatGridView* view;
    int fields[3];
    int count;
    int current;
    bool entered[3];
    oneside_bcd values[3];
};

// Fills the field list in the order k, m, n, leaving out what the operation does not use: scale
// gets k and m, swap and add get m and n.
void Setup(Dialog* d, int code, const MatGridView* view)
{
    *d = Dialog{};
    d->code = code;
    d->view = view;
    if (code == kRowOpScale || code == kRowOpScaleAdd)
        d->fields[d->count++] = kFieldK;
    d->fields[d->count++] = kFieldM;
    if (code != kRowOpScale)
        d->fields[d->count++] = kFieldN;
    for (oneside_bcd& v : d->values)
        RealZero(&v);
}

void Draw(const Dialog* d)
{
    ClearVram();
    PrintMessageAt(1, 1, kMessageTitle);
    LocateText(1, 2);
    PrintText(OperationText(d->code));
    for (int i = 0; i < d->count; ++i) {
        const int line = kFirstFieldLine + i;
        if (line > kLastLine)
            break;
        LocateText(1, line);
        PrintText(kLabels[d->fields[i]], i == d->current);
        // Setup already put zero into every value, so the flag alone tells an entered 0 from a
        // field still blank.
        if (d->entered[i]) {
            complex_bcd value = {};
            value.re = d->values[i];
            char text[kNumberTextBufferSize] = {};
            FormatValueWide(&value, text);
            LocateText(kValueColumn, line);
            PrintTextWidth(text, kColumns);
        }
    }
    DrawMenuBar();
}

// Takes the fractional part and wants its first nine bytes all zero; an error from ValueFrac
// counts as not whole.
bool IsWholeNumber(const oneside_bcd* value)
{
    complex_bcd v = {};
    v.re = *value;
    complex_bcd fraction{};
    ValueFrac(&v, &fraction, 0);
    if (ValueErrorCode(&fraction) != 0)
        return false;
    for (int i = 0; i < 9; ++i)
        if (fraction.re.b[i] != 0)
            return false;
    return true;
}

// 0 for a row number the matrix has, else the error number to show.
int RowFieldError(const oneside_bcd* value, int rows)
{
    // Must come before the conversion to long, so that 2.5 is refused and not turned into a row
    // number.
    if (!IsWholeNumber(value))
        return kErrArgument;
    const long row = ValueToLong(value);
    if (row <= 0 || row > kLargestRow)
        return kErrArgument;
    // With 3 rows, 3 gives 0, 4 the dimension error, and 0 or 256 has already left with the
    // argument error.
    return row > rows ? static_cast<int>(kErrDimension) : 0;
}

// The input of the current field, started by the key: the real-value line
// under an empty menu, repeated until the value is valid or the input is
// left. 0 accepted, -1 QUIT, -2 EXIT.
int MatRowFieldInput(Dialog* d, bool firstIsCharacter, int key)
{
    const int i = d->current;
    const int line = kFirstFieldLine + i;
    // Editing works on a copy, so leaving the input keeps the field's earlier value and flag.
    oneside_bcd value = d->values[i];
    if (!firstIsCharacter && key == KEY_CTRL_RIGHT && !d->entered[i])
        key = KEY_CTRL_AC; // an empty line
    for (;;) {
        LocateText(1, line);
        PrintTextWidth("", kColumns);
        const int result = InputRealValueBlankMenu(firstIsCharacter, key, line, &value, kLabels[d->fields[i]]);
        if (result == kScreenQuit || result == kScreenExit)
            return result;
        if (result != INPUT_ACCEPTED)
            return kScreenExit;
        // The scalar k skips the row checks and may be fractional, zero or negative.
        const int error = d->fields[i] == kFieldK ? 0 : RowFieldError(&value, d->view->rows);
        if (error == 0)
            break;
        ShowErrorBox(error);
        // The retry must not feed the first typed character in again, so it starts with the right
        // key instead.
        firstIsCharacter = false;
        key = KEY_CTRL_RIGHT;
    }
    d->values[i] = value;
    d->entered[i] = true;
    // Moves on to the next field after an accepted input; the last field stays current.
    if (d->current < d->count - 1)
        ++d->current;
    return INPUT_ACCEPTED;
}

} // namespace matrix_row_dialog

// Writes *result only when the operation runs. An operation that fails still returns 0 here, with
// its error number in *result, so the caller has to look at both.
int MatRowDialog(int code, const MatGridView* view, int* result)
{
    using namespace matrix_row_dialog;
    Dialog d{};
    Setup(&d, code, view);
    const ScreenMenuScope menus(kRowDialogMenu, kDialogMask);
    int answer = 0;
    for (;;) {
        Draw(&d);
        std::int32_t key = 0;
        const bool character = GetKey(&key) == 1;
        if (character || key == KEY_CTRL_XTT || key == KEY_CTRL_RIGHT) {
            // Only QUIT closes the dialog from within a field; after EXIT the loop redraws and
            // waits for the next key.
            if (MatRowFieldInput(&d, character, key) == kScreenQuit) {
                answer = kScreenQuit;
                break;
            }
        } else if (key == KEY_CTRL_UP) {
            if (d.current > 0)
                --d.current;
        } else if (key == KEY_CTRL_DOWN) {
            if (d.current < d.count - 1)
                ++d.current;
        } else if (key == KEY_CTRL_EXE || key == kRowDialogRunCode) {
            // Unentered fields hold zero, so running without this check would pass 0 as a row
            // number or scalar.
            bool complete = true;
            for (int i = 0; i < d.count; ++i)
                complete = complete && d.entered[i];
            if (!complete) {
                ShowErrorBox(kErrArgument);
                continue;
            }
            // What the operation has no field for stays zero: n for scale, k for swap and add.
            int m = 0;
            int n = 0;
            complex_bcd k = {};
            for (int i = 0; i < d.count; ++i) {
                if (d.fields[i] == kFieldK)
                    k.re = d.values[i];
                else if (d.fields[i] == kFieldM)
                    m = static_cast<int>(ValueToLong(&d.values[i]));
                else
                    n = static_cast<int>(ValueToLong(&d.values[i]));
            }
            // The editor's road goes through the program entry's row checks:
            // its matrix by letter (Mat Ans for any number outside 1-26).
            const int letter = view->matrix >= 1 && view->matrix <= 26 ? 'A' + view->matrix - 1 : 0;
            *result = MatRowOperation(code, letter, &k, m, n);
            answer = 0;
            break;
        } else if (key == KEY_CTRL_EXIT) {
            answer = kScreenExit;
            break;
        } else if (key == KEY_CTRL_QUIT) {
            answer = kScreenQuit;
            break;
        }
    }
    return answer;
}
