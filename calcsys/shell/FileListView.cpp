// File list display and cursor movement.
#include "calcsys/shell/FileListView.h"

#include "calcsys/shell/TextLines.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/TokenNames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int kColumns = 21;
constexpr int kNameColumns = 12;
constexpr int kFolderNameColumns = 11;
constexpr int kTitleFolderColumns = 8;
constexpr int kFreeBytesLine = 7;
constexpr int kEmptyMessageLine = 4;
constexpr int kMarkColumn = 1;
constexpr int kProgramMark1Column = 11;
constexpr int kProgramMark2Column = 12;
constexpr int kArrowColumn = 21;
// The first value with eight digits. Below it the count fits the seven columns of the "%7u" field,
// and above it even the largest 32-bit value divided by 1024, 4194303, still fits.
constexpr std::uint32_t kKiloThreshold = 10000000;
constexpr int kMessageBytesFree = 339;
constexpr int kMessageKBytesFree = 347;
constexpr int kMessageNoFiles = 535;
constexpr int kMessageNoData = 672;
constexpr int kMessageNoCardFirst = 654;
const char kMarkWhole[] = "\xE6\x9B";
const char kMarkPartial[] = "\xE6\x9F";
const char kProgramMark1[] = "*";
const char kProgramMark2[] = "\xE5\xB5";
const char kArrowUp[] = "\xE6\x92";
const char kArrowDown[] = "\xE6\x93";
const char kBlank[] = " ";

// Screen menu records pruned by the Menu* operations, one per screen menu
// id: the registry points at its record, which may be a constant table, so
// the pruned copy is registered in its place.
MenuRecord g_prunedMenus[kScreenMenuIds];

// Cuts as well as pads, so the result has exactly the asked number of characters. RowText and
// FileListTitle rely on the cut to hold their closing columns in place.
std::string Padded(std::string text, int columns)
{
    text.resize(std::size_t(columns), ' ');
    return text;
}

std::string SizeText(PackedIndex word)
{
    char size[8];
    PackedIndexToText(word, size);
    return size;
}

std::string FileRowText(const FileListState* list, const FileEntry* entry)
{
    std::string name = NameFieldText(FileEntryName(entry));
    if (list->hideExtension != 0) {
        // The last period decides: "A.B.TXT" shows as "A.B", and a name without a period stays
        // whole.
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.resize(dot);
    }
    // The name is laid out by screen columns, not bytes, because one character can be a two-byte
    // code. The field is always 12 columns, which puts the ":" in column 14.
    char field[TokenFieldBytes(kNameColumns)];
    TokensToField(reinterpret_cast<const TokByte*>(name.c_str()), field, kNameColumns);
    return std::string(" ") + field + ":" + SizeText(entry->index) + " ";
}

std::string RowText(const FileListState* list, const FileEntry* entry)
{
    // Anything without the folder flag is a file or item row. Flagged rows are storage folders,
    // shown in square brackets without a size, or main-memory groups, shown in angle brackets with
    // one.
    if (PackedIndexGet(entry->index, PACKED_FOLDER) == 0)
        return FileRowText(list, entry);
    const std::string name = NameFieldText(FileEntryName(entry)).substr(0, kFolderNameColumns);
    if ((list->device & 0x0F) != FILE_LIST_MAIN)
        return Padded(" [" + name + "]", kColumns);
    // Thirteen columns end just before the ":" in column 14. A name of 11 characters fills them
    // after " <", so its ">" is cut rather than the size being pushed right.
    return Padded(" <" + name + ">", kNameColumns + 1) + ":" + SizeText(entry->index) + " ";
}

// Prints over a row that is already on screen, so it has to run after the row text. The slot must
// hold a valid entry, since it indexes the rows unchecked; FileListDraw tests for blank and stale
// slots first.
void DrawMarks(const FileListState* list, int slot)
{
    const int k = list->slots[slot];
    const PackedIndex word = list->entries[k].index;
    const int line = slot + 2;
    // Marks on the cursor row are printed reversed too, or they would punch holes in the
    // highlight.
    const bool reversed = k == list->cursor;
    if (PackedIndexGet(word, PACKED_MARKED) != 0)
        PrintTextAt(kMarkColumn, line, PackedIndexGet(word, PACKED_PARTIAL) != 0 ? kMarkPartial : kMarkWhole, reversed);
    if (PackedIndexGet(word, PACKED_PROGRAM_MARK1) != 0)
        PrintTextAt(kProgramMark1Column, line, kProgramMark1, reversed);
    if (PackedIndexGet(word, PACKED_PROGRAM_MARK2) != 0)
        PrintTextAt(kProgramMark2Column, line, kProgramMark2, reversed);
}

// The arrows tell whether the cursor's own level goes on beyond the visible rows. The top and
// bottom slots are therefore compared with the first and last entry FileListStep gives for the
// cursor, not with 0 and count - 1.
void DrawArrows(const FileListState* list)
{
    const int top = list->slots[0];
    if (top != kFileSlotBlank) {
        const bool more = top != FileListStep(list, list->cursor, FILE_STEP_FIRST);
        PrintTextAt(kArrowColumn, 2, more ? kArrowUp : kBlank, top == list->cursor);
    }
    // A list shorter than the screen needs no down arrow, and the test on rows keeps the index
    // rows - 1 below from going negative.
    if (list->count < list->rows || list->rows < 1)
        return;
    const int bottom = list->slots[list->rows - 1];
    const bool more = bottom != kFileSlotBlank && bottom != FileListStep(list, list->cursor, FILE_STEP_LAST);
    PrintTextAt(kArrowColumn, list->rows + 1, more ? kArrowDown : kBlank, bottom == list->cursor);
}

bool CursorOnSlot(const FileListState* list, int k)
{
    for (int slot = 0; slot < list->rows && slot < kFileListSlots; ++slot)
        if (list->slots[slot] == k)
            return true;
    return false;
}

// Empties the matching items in a copy of the shown menu's record and registers that copy. Calls
// add up, since a later call reads the record registered by the earlier one. The copy lives in
// g_prunedMenus because the registry keeps a pointer, which a local record would not outlast.
template <typename Drop>
void PruneShownMenu(Drop drop)
{
    const int id = ShownMenuId();
    MenuRecord record;
    if (id < 0 || id >= kScreenMenuIds || GetMenuRecord(id, &record) == 0)
        return;
    bool changed = false;
    for (MenuItem& item : record.items) {
        if (item.value != 0 && drop(item.value)) {
            item = MenuItem{0, 0, 0};
            changed = true;
        }
    }
    if (!changed)
        return;
    g_prunedMenus[id] = record;
    RegisterMenu(id, &g_prunedMenus[id]);
}

void DrawTitle(const char* title)
{
    LocateText(1, 1);
    PrintTextWidth(title, kColumns);
}
} // namespace

std::string NameFieldText(const char* field)
{
    // strnlen stops at 12, so a name that fills the field without a NUL does not run on into the
    // next bytes.
    return std::string(field, strnlen(field, kFileNameBytes));
}

void FileListRowTexts(const FileListState* list, char rows[kFileListSlots][kFileRowBytes])
{
    // All six texts are written even for a 5-row list, so the caller's array never keeps an old
    // row. A slot at or beyond count is treated like a blank one.
    for (int slot = 0; slot < kFileListSlots; ++slot) {
        const int k = list->slots[slot];
        std::string text = Padded("", kColumns);
        if (slot < list->rows && k != kFileSlotBlank && k < list->count)
            text = RowText(list, &list->entries[k]);
        std::snprintf(rows[slot], kFileRowBytes, "%s", text.c_str());
    }
}

// The texts must come from FileListRowTexts for the same slots, because highlight, marks and
// arrows are taken from the list and not from the texts. Marks and arrows go on last, over the
// printed rows.
void FileListDraw(const char* title, const FileListState* list, const char rows[kFileListSlots][kFileRowBytes])
{
    CursorOff();
    DrawTitle(title);
    for (int slot = 0; slot < list->rows && slot < kFileListSlots; ++slot) {
        LocateText(1, slot + 2);
        PrintTextWidth(rows[slot], kColumns, list->slots[slot] == list->cursor);
    }
    ClearTextLines(list->rows + 2, kFreeBytesLine);
    for (int slot = 0; slot < list->rows && slot < kFileListSlots; ++slot)
        if (list->slots[slot] != kFileSlotBlank && list->slots[slot] < list->count)
            DrawMarks(list, slot);
    if (list->count > 0)
        DrawArrows(list);
    if (list->rows < kFileListSlots)
        ShowFreeBytes(list->bytes);
}

void FileListTitle(int titleMessage, const FileListState* list, char* text)
{
    char message[kMessageBufferBytes] = {};
    GetMessage(titleMessage, message);
    // The fixed eight columns keep the "]" in place whatever the folder; longer names are cut.
    const std::string folder = Padded(NameFieldText(list->folder), kTitleFolderColumns);
    const std::string title = std::string(message) + "[" + folder + "]";
    // The message is at most one line: the title fits the row buffer.
    title.copy(text, kFileRowBytes - 1);
    // std::string::copy writes no terminator, so it is added here, after the text or in the last
    // byte of the buffer.
    text[std::min<std::size_t>(title.size(), kFileRowBytes - 1)] = '\0';
}

void ShowFreeBytes(std::uint32_t n)
{
    const bool kilo = n >= kKiloThreshold;
    char message[kMessageBufferBytes] = {};
    GetMessage(kilo ? kMessageKBytesFree : kMessageBytesFree, message);
    char count[16];
    // For example 9999999 prints as it is, while 10000000 becomes 9765, rounded down and padded
    // with three blanks on the left.
    std::snprintf(count, sizeof count, "%7u", kilo ? n / 1024 : n);
    const std::string line = std::string(count) + message;
    LocateText(1, kFreeBytesLine);
    PrintTextWidth(line.c_str(), kColumns);
}

void FileListEmptyPage(const char* title, const FileListState* list)
{
    DrawTitle(title);
    ClearTextLines(2, kEmptyMessageLine - 1);
    ClearTextLines(kEmptyMessageLine + 1, kFreeBytesLine);
    char message[kMessageBufferBytes] = {};
    GetMessage((list->device & 0xF0) == FILE_LIST_NOTEBOOK ? kMessageNoFiles : kMessageNoData, message);
    LocateText(1, kEmptyMessageLine);
    PrintTextWidth(message, kColumns);
    if (list->rows < kFileListSlots)
        ShowFreeBytes(list->bytes);
    // "New" stays in the menu: an empty list can still receive a first entry.
    MenuRemoveEntryOps(0);
}

void FileListNoCardPage(const char* title, const FileListState* list)
{
    ClearVram();
    DrawTitle(title);
    for (int k = 0; k < 3; ++k)
        PrintMessageAt(1, 3 + k, kMessageNoCardFirst + k);
    if (list->rows < kFileListSlots)
        ShowFreeBytes(0);
    MenuRemoveFolderOps();
    MenuRemoveEntryOps(1);
}

void FileListCursorUp(FileListState* list)
{
    const int c = list->cursor;
    // Also covers the empty list, where no cursor position is valid.
    if (c >= list->count)
        return;
    if (c != FileListStep(list, c, FILE_STEP_FIRST)) {
        const int previous = FileListStep(list, c, FILE_STEP_PREVIOUS);
        list->cursor = std::uint16_t(previous);
        // The cursor has left the top visible row, so the rows scroll by one with the new entry on
        // top.
        if (c == list->slots[0] && list->rows >= 2)
            FileListFillSlots(list, previous);
        return;
    }
    // From the first entry the cursor wraps to the last one of the same level. The rows stay as
    // they are when that entry is already visible.
    const int last = FileListStep(list, c, FILE_STEP_LAST);
    list->cursor = std::uint16_t(last);
    if (CursorOnSlot(list, last))
        return;
    // Otherwise the last entry stands alone on the top row. A further step up then refills the
    // rows from the entry before it.
    for (std::uint16_t& slot : list->slots)
        slot = kFileSlotBlank;
    list->slots[0] = std::uint16_t(last);
}

void FileListCursorDown(FileListState* list)
{
    const int c = list->cursor;
    if (c >= list->count)
        return;
    if (c != FileListStep(list, c, FILE_STEP_LAST)) {
        list->cursor = std::uint16_t(FileListStep(list, c, FILE_STEP_NEXT));
        // The cursor was on the bottom row, so the top moves on by one entry. In a flat list
        // showing 0 to 5, going from 5 to 6 refills the rows as 1 to 6.
        if (list->rows >= 2 && c == list->slots[list->rows - 1])
            FileListFillSlots(list, FileListStep(list, list->slots[0], FILE_STEP_NEXT));
        return;
    }
    const int first = FileListStep(list, c, FILE_STEP_FIRST);
    list->cursor = std::uint16_t(first);
    FileListFillSlots(list, first);
}

void FileListToggleMark(FileListState* list)
{
    const int c = list->cursor;
    if (c >= list->count || !CursorOnSlot(list, c))
        return;
    PackedIndex* word = &list->entries[c].index;
    // Just the mark bit flips; the partial flag that selects the other mark sign is left alone.
    PackedIndexSet(word, PACKED_MARKED, PackedIndexGet(*word, PACKED_MARKED) == 0 ? 1 : 0);
}

void FileListMarkAll(FileListState* list)
{
    // Takes folder and group header rows along with the rest, whether visible or not.
    for (int k = 0; k < list->count; ++k)
        PackedIndexSet(&list->entries[k].index, PACKED_MARKED, 1);
}

void MenuRemoveFolderOps()
{
    PruneShownMenu([](std::uint32_t v) { return v == FILE_MENU_MAKE_FOLDER || v == FILE_MENU_RENAME; });
}

void MenuRemoveEntryOps(int withNew)
{
    PruneShownMenu([withNew](std::uint32_t v) {
        switch (v) {
        case FILE_MENU_SELECT:
        case FILE_MENU_DELETE:
        case FILE_MENU_TRANSMIT:
        case FILE_MENU_SEARCH:
        case FILE_MENU_COPY:
        case FILE_MENU_SELECT_ALL:
        case FILE_MENU_RENAME:
        case FILE_MENU_OPEN:
            return true;
        case FILE_MENU_NEW:
            return withNew != 0;
        default:
            return false;
        }
    });
}

bool MenuHasSelect()
{
    // Zeroed because the result of the look-up below is not tested: a record left unfilled holds
    // no select value and gives false.
    MenuRecord record{};
    GetMenuRecord(ShownMenuId(), &record);
    for (const MenuItem& item : record.items)
        if (item.value == FILE_MENU_SELECT)
            return true;
    return false;
}
