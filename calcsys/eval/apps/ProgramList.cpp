// The program list's window of nodes: loading it from main memory, sliding
// it, finding, creating and drawing programs.
#include "calcsys/eval/apps/ProgramList.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps a doubly linked window of nodes that mirrors a run of the name-sorted programs in main
// memory. LoadProgramWindow is the centre: it frees the old nodes, positions the memory search and
// reads programs until the window is full or the programs end; sliding, creating and finding by
// prefix all reload through it. The searches share one current item, so a node can be read only
// after a search has succeeded, and any other search in between loses the place. Drawing walks the
// nodes from the top and asks main memory whether more programs lie beyond the window.
constexpr int kMessageTitle = 240;
constexpr int kMessageNoPrograms = 241;
constexpr int kNoProgramsLine = 4;
constexpr int kFirstListLine = 2;
constexpr int kColumns = 21;
constexpr int kNameColumns = 8;
// Offsets of the item's header as the current-item reader counts them (from 1).
constexpr std::uint32_t kPasswordOffset = 1;
// Follows the password at offsets 1 to 8. Code that indexes the item's bytes directly subtracts 1,
// which makes the flag data[8].
constexpr std::uint32_t kBaseNOffset = 9;
constexpr std::uint32_t kPasswordLength = 8;
constexpr unsigned kArrowUp = 0xE692;
constexpr unsigned kArrowDown = 0xE693;
// The size a list line shows: the item with its directory overhead, in words.
constexpr std::uint32_t kSizeOverhead = 23;
constexpr int kSizeFirstColumn = 15;
constexpr int kSizeLastColumn = 20;

// Advances the caller's pointer and writes no closing zero; the caller must leave room and end the
// line itself.
void AppendText(char*& p, const char* text)
{
    while (*text != 0)
        *p++ = *text++;
}

void AppendBlanks(char*& p, int count)
{
    for (int i = 0; i < count; ++i)
        *p++ = ' ';
}

// Links a new node after the last one (or before the first one when going backwards).
void LinkNode(ProgramListWindow* window, ProgramListNode** last, ProgramListNode* node, int direction)
{
    if (window->first == nullptr) {
        window->first = node;
        *last = node;
        return;
    }
    // Both directions leave the list in ascending name order: reading D, C, B backwards puts each
    // before the first and gives B, C, D.
    if (direction >= 1) {
        node->previous = *last;
        (*last)->next = node;
        *last = node;
    } else {
        node->next = window->first;
        window->first->previous = node;
        window->first = node;
    }
}

// Starts the search for a load: at the named program, or at the first
// (last) program for no name.
bool StartSearch(const char* name, int direction)
{
    // A named start needs that exact program; without a name the direction picks the end of the
    // list to start from.
    if (name != nullptr && name[0] != 0)
        return FindProgramItem(name, direction) == 0;
    return McsSearchByKind(kProgramItemKind, nullptr, direction) == MCS_OK;
}

// A program lies beyond the node in the direction.
bool ProgramBeyond(const ProgramListNode* node, int direction)
{
    // FindProgramItem makes the node's program the current item, and the step from there tells
    // whether a neighbour exists. This moves the shared search position, so it must not run in the
    // middle of a load.
    if (node == nullptr || FindProgramItem(node->name, direction) != 0)
        return false;
    return McsSearchNext(direction) == MCS_OK;
}

ProgramListNode* StepBack(ProgramListNode* node, int steps)
{
    while (steps-- > 0 && node->previous != nullptr)
        node = node->previous;
    return node;
}

// Counts from 1 at the top node: with top B and cursor D in B, C, D the row is 3. The cursor must
// not lie before the top, or the count runs to the end of the list.
int RowOf(const ProgramListWindow* window)
{
    int row = 1;
    for (const ProgramListNode* n = window->top; n != nullptr && n != window->cursor; n = n->next)
        ++row;
    return row;
}

} // namespace

// Answers 0 when the current item is no readable program, 1 when the node is filled and the search
// has moved on, and 2 when the node is filled but nothing follows. A node read with 2 is still
// valid and must be kept.
int ReadProgramNode(ProgramListNode* node, int direction)
{
    *node = ProgramListNode{};
    int kind = 0;
    if (McsCurrentName(node->name) != MCS_OK || McsCurrentInfo(&kind, &node->itemSize) != MCS_OK ||
        kind != kProgramItemKind)
        return 0;
    // A damaged item shorter than its header reads as one without password and flag.
    McsReadCurrent(kPasswordOffset, kPasswordLength, node->password);
    McsReadCurrent(kBaseNOffset, 1, &node->baseN);
    node->password[kPasswordLength] = 0;
    // The step comes last because it changes the current item that the reads above depend on.
    return McsSearchNext(direction) == MCS_OK ? 1 : 2;
}

int FindProgramItem(const char* name, int direction)
{
    // The items are sorted by name, so the exact name is the first of the
    // programs that begin with it; a later direction only steps from there.
    static_cast<void>(direction);
    if (name == nullptr || name[0] == 0 || McsSearchByKind(kProgramItemKind, name, 1) != MCS_OK)
        return 1;
    char found[kProgramNameBytes] = {};
    if (McsCurrentName(found) != MCS_OK)
        return 1;
    // The search also accepts longer names: looking for AB when just ABC exists finds ABC, and
    // this comparison turns it into a 1. On success the program stays the current item, which
    // callers step or read from.
    return std::strncmp(found, name, kProgramNameBytes - 1) == 0 ? 0 : 1;
}

// The name must not point into this window's nodes, because they are freed before it is used. When
// the search fails the window stays empty.
void LoadProgramWindow(const char* name, ProgramListWindow* window, int direction)
{
    FreeProgramList(window);
    const int step = direction >= 1 ? 1 : -1;
    window->fromEnd = step < 0 ? 1 : 0;
    if (!StartSearch(name, step)) {
        window->fromEnd = 0;
        return;
    }
    ProgramListNode* last = nullptr;
    ProgramListNode* start = nullptr;
    for (int count = 0; count < kProgramWindowNodes; ++count) {
        ProgramListNode* node = new ProgramListNode{};
        const int read = ReadProgramNode(node, step);
        if (read == 0) {
            delete node;
            break;
        }
        LinkNode(window, &last, node, step);
        if (start == nullptr)
            start = node;
        if (read == 2)
            break;
    }
    window->cursor = start;
    // The first program read becomes the cursor. Loading backwards, that is the last node of the
    // list, so the top moves back to put the cursor on the bottom row, or higher when fewer nodes
    // were read.
    window->top = step < 0 ? StepBack(start, kProgramListRows - 1) : start;
    window->cursorRow = RowOf(window);
    window->fromEnd = 0;
}

void SlideProgramWindow(ProgramListWindow* window)
{
    if (window->cursor == nullptr)
        return;
    char top[kProgramNameBytes];
    char cursor[kProgramNameBytes];
    // Copied out because LoadProgramWindow deletes the nodes that hold these names.
    std::memcpy(top, window->top->name, sizeof top);
    std::memcpy(cursor, window->cursor->name, sizeof cursor);
    LoadProgramWindow(top, window, 1);
    // If the cursor's program is not among the reloaded nodes, the cursor stays on the first node,
    // where the load put it.
    for (ProgramListNode* n = window->first; n != nullptr; n = n->next) {
        if (std::strncmp(n->name, cursor, kProgramNameBytes) == 0) {
            window->cursor = n;
            break;
        }
    }
    window->cursorRow = RowOf(window);
}

void FreeProgramList(ProgramListWindow* window)
{
    ProgramListNode* node = window->first;
    while (node != nullptr) {
        // Read before the delete, as the node's link is gone afterwards.
        ProgramListNode* next = node->next;
        delete node;
        node = next;
    }
    *window = ProgramListWindow{};
}

int CreateProgram(const char* name, const char* password, int baseN, ProgramListWindow* window)
{
    // The extra byte is the closing zero of an empty text, without which the editor would treat
    // the new item as damaged.
    std::uint8_t item[sizeof(ProgramItemHeader) + 1] = {};
    // A password of eight characters fills its field without a closing zero; shorter ones are
    // padded with zeros.
    if (password != nullptr)
        std::strncpy(reinterpret_cast<char*>(item), password, kPasswordLength);
    item[kBaseNOffset - 1] = baseN != 0 ? 1 : 0;
    if (McsCreateByKind(kProgramItemKind, name, sizeof item, item) != MCS_OK)
        return 1;
    LoadProgramWindow(name, window, 1);
    return 0;
}

// Answers 0 with or without a match, so callers must look at window->found. Without a match the
// list is loaded from its first program.
int FindProgramByPrefix(const char* prefix, ProgramListWindow* window)
{
    window->found = nullptr;
    if (McsSearchByKind(kProgramItemKind, prefix, 1) != MCS_OK) {
        LoadProgramWindow(nullptr, window, 1);
        return 0;
    }
    char name[kProgramNameBytes] = {};
    McsCurrentName(name);
    LoadProgramWindow(name, window, 1);
    // Set after the load, which clears the whole window record.
    window->found = window->cursor;
    return 0;
}

const TokByte* ProgramTextIfModeMatches(const ProgramListNode* node)
{
    if (node == nullptr)
        return nullptr;
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByKind(kProgramItemKind, node->name, &size, &data) != MCS_OK || data == nullptr ||
        size <= sizeof(ProgramItemHeader))
        return nullptr;
    const bool baseNMode = SetupGet(SETUP_MODE) != 0;
    if ((data[kBaseNOffset - 1] != 0) != baseNMode)
        return nullptr;
    return data + sizeof(ProgramItemHeader);
}

// Fills 21 columns: a blank, the name in 2 to 9, two blanks, the password star in 12, the base-n
// mark in 13, a colon, the size right-aligned in 15 to 20 and the arrow in 21. The mark and arrow
// are character codes that may take two bytes, so the buffer needs more than 21 bytes.
void FormatProgramLine(char* buffer, const ProgramListNode* node, unsigned arrow)
{
    char* p = buffer;
    *p++ = ' ';
    int used = 0;
    for (; used < kNameColumns && node->name[used] != 0; ++used)
        *p++ = node->name[used];
    AppendBlanks(p, kNameColumns - used + 2);
    *p++ = node->password[0] != 0 ? '*' : ' ';
    if (node->baseN == 1)
        AppendCharCode(p, kBaseNMarkToken);
    else
        *p++ = ' ';
    *p++ = ':';
    char size[12];
    // Adding 23 and clearing the low two bits rounds size + 20 up to a multiple of 4: 12 shows as
    // 32 and 13 as 36. An item size already rounded up to 4 shows the same number.
    std::snprintf(size, sizeof size, "%u", static_cast<unsigned>((node->itemSize + kSizeOverhead) & ~3u));
    AppendBlanks(p, kSizeLastColumn - kSizeFirstColumn + 1 - static_cast<int>(std::strlen(size)));
    AppendText(p, size);
    if (arrow != 0)
        AppendCharCode(p, arrow);
    else
        *p++ = ' ';
    *p = 0;
}

void DrawProgramList(int mode, ProgramListWindow* window, std::int32_t* cursorRow)
{
    if (mode == 0) {
        ClearVram();
        PrintMessageAt(1, 1, kMessageTitle);
    }
    for (int line = kFirstListLine; line < kFirstListLine + kProgramListRows; ++line) {
        LocateText(1, line);
        PrintTextWidth("", kColumns);
    }
    if (window->first == nullptr) {
        PrintMessageAt(1, kNoProgramsLine, kMessageNoPrograms);
        *cursorRow = 1;
        return;
    }
    const ProgramListNode* node = window->top;
    for (int row = 1; row <= kProgramListRows && node != nullptr; ++row, node = node->next) {
        unsigned arrow = 0;
        // The window may begin in the middle of the programs, so a missing previous node does not
        // prove that this is the first one; main memory is searched just in that case.
        if (row == 1 && (node->previous != nullptr || ProgramBeyond(node, -1)))
            arrow = kArrowUp;
        const bool below = node->next != nullptr || ProgramBeyond(node, 1);
        if (row == kProgramListRows && below)
            arrow = kArrowDown;
        char line[kProgramLineBytes + 2];
        FormatProgramLine(line, node, arrow);
        LocateText(1, kFirstListLine + row - 1);
        PrintTextWidth(line, kColumns, node == window->cursor);
    }
    window->cursorRow = RowOf(window);
    *cursorRow = window->cursorRow;
}
