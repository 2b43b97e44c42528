// The dimension popup of the matrix list and the creation of a matrix of a
// chosen size.
#include "calcsys/eval/apps/MatrixEditor.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Lets the user pick a size in a popup and gives a matrix that size. MatDimensionPopup works on a
// copy of the two numbers, shows them through DrawField and hands a digit or the right arrow to
// EditField, which repeats until the number is in range or the field is left. The caller's rows
// and columns are written only on EXE. MatCreateSized is a separate step for the caller to take
// afterwards: it checks free memory first and only then replaces the matrix.
const MatDimensionLayout kMatDimensionLayout = {169, "  m  :", "  n  :", 3, kMatLargestSize};

namespace matrix_dimension {

constexpr int kPopupFrame = 4; // the frame of four lines, in popup 5's save slot
constexpr int kTitleLine = 2;
constexpr int kFirstFieldLine = 4;
constexpr int kLabelColumn = 3;
constexpr int kFieldColumn = 9;
constexpr std::uint32_t kItemOverhead = 29;
constexpr std::uint32_t kDirectoryOverhead = 13;
constexpr std::uint64_t kLargestItem = 65536;

void DrawField(const MatDimensionLayout* layout, int field, int value, bool current)
{
    const int line = kFirstFieldLine + field;
    LocateText(kLabelColumn, line);
    PrintText(field == 0 ? layout->rowsLabel : layout->columnsLabel, current);
    char text[12];
    // The number is left-aligned and padded to the field's width, so with three digits a 7 also
    // covers the tail of an earlier 255.
    std::snprintf(text, sizeof text, "%-*d", layout->digits, value);
    LocateText(kFieldColumn, line);
    PrintText(text);
}

// Edits a field from the text and cursor given: 0 with the value when it is
// in range, -1 QUIT, -2 EXIT; a value out of range shows Argument ERROR and
// the field is edited again.
int EditField(const MatDimensionLayout* layout, int field, char* text, int cursor, int* value)
{
    for (;;) {
        const int result = DigitFieldEdit(text, kFieldColumn, kFirstFieldLine + field, layout->digits, cursor);
        if (result != INPUT_ACCEPTED)
            return result;
        // atoi gives 0 for an empty text, so that is refused like 0 itself, and with the limit 255
        // so is 300. *value keeps its old number until a new one is in range.
        const int number = std::atoi(text);
        if (number >= 1 && number <= layout->limit) {
            *value = number;
            return INPUT_ACCEPTED;
        }
        ShowErrorBox(kErrArgument);
        text[0] = 0;
        cursor = 0;
    }
}

// Picks the codes for which MatCreateSized shows the memory error box; other failures go back to
// its caller without a box.
bool IsMemoryErrorCode(int code)
{
    switch (code) {
    case 4: case 19: case 20: case 21: case 48: case 50: case 51: case 52: return true;
    default: return false;
    }
}

} // namespace matrix_dimension

int MatDimensionPopup(const MatDimensionLayout* layout, int* rows, int* columns, int firstKey)
{
    using namespace matrix_dimension;
    int values[2] = {*rows > 0 ? *rows : 1, *columns > 0 ? *columns : 1};
    SavedTextCursor cursor;
    SaveCursor(&cursor);
    PopupOpenCleared(kPopupFrame);
    PrintMessageAt(1, kTitleLine, layout->titleMessage);
    int field = 0;
    int answer = kScreenExit;
    std::int32_t key = firstKey;
    // A firstKey counts as a typed character and is handled on the first pass without a GetKey
    // call. Clearing key at the end of a pass makes the next one read a new key.
    bool character = firstKey != 0;
    for (;;) {
        for (int f = 0; f < 2; ++f)
            DrawField(layout, f, values[f], f == field);
        if (key == 0)
            character = GetKey(&key) == 1;
        const bool digit = character && key >= '0' && key <= '9';
        // A digit replaces the number, so 5 starts the text "5" with the cursor after it. The
        // right arrow keeps the number and puts the cursor at its end.
        if (digit || (!character && key == KEY_CTRL_RIGHT)) {
            char text[12] = {};
            int start = 0;
            if (digit) {
                text[0] = static_cast<char>(key);
                start = 1;
            } else {
                std::snprintf(text, sizeof text, "%d", values[field]);
                start = static_cast<int>(std::strlen(text));
            }
            const int result = EditField(layout, field, text, start, &values[field]);
            // QUIT in a field closes the whole popup. EXIT matches neither test here, so it only
            // ends the field and leaves its number as it was.
            if (result == kScreenQuit) {
                answer = kScreenQuit;
                break;
            }
            if (result == INPUT_ACCEPTED && field == 0)
                field = 1;
        } else if (!character && (key == KEY_CTRL_UP || key == KEY_CTRL_DOWN)) {
            field = 1 - field;
        } else if (!character && key == KEY_CTRL_EXE) {
            *rows = values[0];
            *columns = values[1];
            answer = INPUT_ACCEPTED;
            break;
        } else if (!character && (key == KEY_CTRL_EXIT || key == KEY_CTRL_QUIT)) {
            answer = key == KEY_CTRL_QUIT ? kScreenQuit : kScreenExit;
            break;
        }
        key = 0;
    }
    PopupCloseCleared();
    RestoreCursor(&cursor);
    return answer;
}

int MatCreateSized(int n, int rows, int columns)
{
    using namespace matrix_dimension;
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t freeBytes = 0;
    const int info = McsMemoryInfo(&total, &used, &freeBytes);
    if (info != MCS_OK && info != MCS_WRITE_TO_END && info != MCS_WRITE_GREW) {
        if (IsMemoryErrorCode(info))
            ShowErrorBox(kErrMemory);
        return info;
    }
    int oldRows = 0;
    int oldColumns = 0;
    const bool exists = MatGetSize(n, &oldRows, &oldColumns) == 0;
    if (exists && oldRows == rows && oldColumns == columns)
        return 0;
    std::uint64_t room = freeBytes;
    // The old matrix gives way to the new one, so its bytes count as room: with 1000 bytes free
    // and an old size of 1229, room is 1000 + 1229 + 13 = 2242.
    if (exists) {
        char name[12] = {};
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        if (McsPointerByKind(MCS_KIND_MATRIX, MatItemName(n, name), &size, &data) == MCS_OK)
            room += size + kDirectoryOverhead;
    }
    // For example, 255 x 21 cells of 12 bytes need 64289 bytes and stay below the item limit,
    // while 255 x 22 need 67349 and are refused however much memory is free.
    const std::uint64_t need = std::uint64_t(rows) * std::uint64_t(columns) * kCellSize + kItemOverhead;
    if (need >= kLargestItem || need > room) {
        ShowErrorBox(kErrMemory);
        return kErrMemory;
    }
    const int created = MatCreateReplace(n, rows, columns);
    if (created != 0) {
        if (IsMemoryErrorCode(created))
            ShowErrorBox(kErrMemory);
        return created;
    }
    return 0;
}
