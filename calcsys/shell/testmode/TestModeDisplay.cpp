// The test mode's display, message and popup tests: the fonts by lead byte,
// one message in every language, the SET UP screen, and popups with value
// input and value display. Two small items keep their state in main memory:
// "LangNo" (the message looked at last) and "InpDat" (a test value).
#include <cstdlib>
#include <cstring>

#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/NumberDisplay.h"
#include "calcsys/shell/NumberFields.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ScreenResults.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/Shapes.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/shell/testmode/TestMode.h"
#include "calcsys/shell/testmode/TestModeScreen.h"

using namespace test_mode;

namespace {
// Typed numbers above this are refused and the down key stops here, so a number chosen in the
// message check fits the two bytes of its item.
constexpr int kLastMessage = 32767;
constexpr int kMiniStyle = 17;
constexpr char kLangNo[] = "LangNo";
constexpr char kInpDat[] = "InpDat";
constexpr int kInpDatKind = MCS_KIND_APLWORK;

// The lead bytes whose characters the tables show; 0 is the one-byte page.
constexpr std::uint8_t kLeadBytes[] = {0x00, 0x7F, 0xF7, 0xF9, 0xE5, 0xE6, 0xE7};

// Code bytes that are lead bytes themselves: their cells stay empty.
bool IsLeadCode(unsigned code)
{
    return code == 0x7F || code == 0xF7 || code == 0xF9 || code == 0xE5 || code == 0xE6;
}

// Reads one key and drops GetKey's result, so a caller cannot tell a character from a control key
// by the code alone.
std::int32_t AwaitKey()
{
    std::int32_t code = 0;
    GetKey(&code);
    return code;
}

// Stores the high byte first: 0x00001234 becomes 00 00 12 34. The item's bytes then do not depend
// on the host's byte order, and GetBigEndian32 turns them back.
void PutBigEndian32(std::uint8_t* out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

std::uint32_t GetBigEndian32(const std::uint8_t* in)
{
    return std::uint32_t{in[0]} << 24 | std::uint32_t{in[1]} << 16 | std::uint32_t{in[2]} << 8 | in[3];
}

// The value text printed from column 3 of a line, 19 columns.
void PrintValueField(int line, const char* text, bool reversed = false) { PrintCells(3, line, text, 19, reversed); }

void ShapeOnScreen(int x1, int y1, int x2, int y2, std::uint8_t kind, std::uint8_t style, std::uint8_t combine)
{
    // The braces zero the whole record, so a field that is not set below goes to the drawing
    // routine as 0.
    ShapeRecord shape{};
    shape.x1 = x1;
    shape.y1 = y1;
    shape.x2 = x2;
    shape.y2 = y2;
    shape.reserved = 2;
    shape.kind = kind;
    shape.style = style;
    shape.combine = combine;
    DrawShapeOnScreen(&shape);
}

} // namespace

void DiagnosticMenu()
{
    static const char* const kLines[8] = {"--- TEST ---",   "[1]:Character Code", "[2]:Mini Chara Code", "[3]:Message Data",
                                          "[4]:SETUP",      "[5]:Popup test",     "",                    ""};
    for (;;) {
        // The lines are drawn again on each pass, because the tests opened from here paint over
        // the same screen.
        for (int line = 1; line <= 8; ++line)
            PrintCells(1, line, kLines[line - 1], 21);
        std::int32_t code = 0;
        // A result of 1 marks a character key. Other keys do nothing here unless they mean exit or
        // quit.
        if (GetKey(&code) != 1) {
            if (IsExitOrQuit(code))
                return;
            continue;
        }
        std::int32_t changed = 0;
        switch (code) {
        case '1': CharacterCodeTable(); break;
        case '2': MiniCharacterTable(); break;
        case '3': MessageCheck(); break;
        case '4': SetupScreen("All", &changed); break;
        case '5': PopupTestMenu(); break;
        default: break;
        }
    }
}

// Shows the 256 codes of each lead byte as two pages, so the seven lead bytes give 14 pages. Any
// key turns the page, and the method returns only after the last one.
void CharacterCodeTable()
{
    ClearVram();
    for (const std::uint8_t lead : kLeadBytes) {
        for (int half = 0; half < 2; ++half) {
            for (int k = 0; k < 16; ++k) {
                for (int r = 8 * half; r < 8 * half + 8; ++r) {
                    const unsigned code = static_cast<unsigned>(k * 16 + r);
                    if (IsLeadCode(code))
                        continue;
                    // A page with a lead byte needs both bytes. The one-byte page skips the first
                    // and prints from text + 1, where the code is followed directly by the zero.
                    const char text[3] = {static_cast<char>(lead == 0 ? code : lead), static_cast<char>(code), '\0'};
                    LocateText(k + 1, r % 8 + 1);
                    PrintChar(lead == 0 ? text + 1 : text);
                }
            }
            char label[8];
            PageLabel(lead, label);
            // The characters take columns 1 to 16, which leaves 18 to 21 free for the four label
            // characters.
            PrintCells(18, 2, label, 4);
            AwaitKey();
            ClearVram();
        }
    }
}

// Works like CharacterCodeTable, but places the characters by pixel in a ruled grid. The grid has
// 14 columns, so the codes shown end at 0xDF.
void MiniCharacterTable()
{
    for (const std::uint8_t lead : kLeadBytes) {
        for (int half = 0; half < 2; ++half) {
            const ScreenRect whole{0, 0, 127, 63};
            ClearArea(&whole);
            char label[8];
            PageLabel(lead, label);
            PrintCells(18, 2, label, 4);
            ShapeOnScreen(0, 0, 127, 63, 5, 1, 1);
            for (int x = 0; x <= 98; x += 7)
                DrawLine(x, 0, x, 56);
            for (int y = 0; y <= 56; y += 7)
                DrawLine(0, y, 98, y);
            // Cells are 7 pixels wide and high, and a character starts 2 pixels inside its cell.
            // With lead 0xE5, k = 4, half = 1 and p = 2 the code is 0xE54A, drawn at x = 30, y =
            // 16.
            for (int p = 0; p < 8; ++p)
                for (int k = 0; k < 14; ++k)
                    PrintMiniCharAtPixel(2 + 7 * k, 2 + 7 * p, lead * 256u + static_cast<unsigned>(k * 16 + 8 * half + p),
                                         kMiniStyle);
            AwaitKey();
        }
    }
}

void MessageCheck()
{
    // English, French, Spanish, Portuguese, German by their table indices.
    static const int kLanguages[5] = {0, 3, 1, 4, 2};
    PrintCells(1, 1, "***Message Check***", 21);
    int n = LoadLangNo();
    for (;;) {
        for (int i = 0; i < 5; ++i)
            MessageLine(2 + i, n, kLanguages[i]);
        char number[12];
        DecimalText10(n, number);
        PrintCells(1, 7, "LangNo>", 7);
        PrintCells(8, 7, number, 14);
        // Saved on each pass before the next key is awaited, so the number on the screen is
        // already stored whichever way the screen is left.
        SaveLangNo(n);
        std::int32_t code = 0;
        const bool character = GetKey(&code) == 1;
        if (character && code >= '0' && code <= '9') {
            // The first digit has already been taken from the keyboard, so it is handed to the
            // edit as the start of its text.
            char text[8] = {static_cast<char>(code), '\0'};
            const int result = DigitFieldEdit(text, 8, 7, 5, 1);
            if (result == kScreenExit || result == kScreenQuit)
                return;
            const long typed = std::strtol(text, nullptr, 10);
            // A number that is too large is dropped without a message: after 40000 the next pass
            // shows the old number again.
            if (result == INPUT_ACCEPTED && typed <= kLastMessage)
                n = static_cast<int>(typed);
            continue;
        }
        if (character)
            continue;
        if (IsExitOrQuit(code))
            return;
        // The checks come before the step, so n stays within 0 to kLastMessage and does not wrap
        // round.
        if (code == KEY_CTRL_UP && n >= 1)
            --n;
        else if (code == KEY_CTRL_DOWN && n < kLastMessage)
            ++n;
    }
}

// Shows one message in one language without changing the language for the rest of the shell. If
// the table cannot be selected or has no such message, the line stays an empty reversed bar.
void MessageLine(int line, int message, int language)
{
    PrintCells(1, line, "", 21, true);
    const int kept = GetMessageTableIndex();
    if (SelectMessageTable(language) == 1) {
        char text[64] = {};
        if (GetMessage(message, text) != nullptr) {
            LocateText(1, line);
            PrintText(text);
        }
    }
    // The table index is shared state, so the kept one is put back on each path, also when the
    // selection above failed.
    SelectMessageTable(kept);
}

// Returns 0 when the item is missing or cannot be read, so a first visit starts at message 0. The
// high byte comes first: 01 2C gives 300.
int LoadLangNo()
{
    char folder[16] = {};
    GetCurrentFolder(folder);
    std::uint32_t size = 0;
    std::uint8_t bytes[2] = {};
    if (McsSelectByName(folder, kLangNo, &size) != MCS_OK || McsReadCurrent(1, 2, bytes) != MCS_OK)
        return 0;
    return bytes[0] << 8 | bytes[1];
}

void SaveLangNo(int number)
{
    char folder[16] = {};
    GetCurrentFolder(folder);
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number)};
    std::uint32_t size = 0;
    // The write acts on the item selected last, so it may only follow a successful selection.
    // Without an item, creating one stores the same two bytes.
    if (McsSelectByName(folder, kLangNo, &size) == MCS_OK)
        McsWriteCurrent(2, bytes, 0);
    else
        McsCreateByName(folder, kLangNo, 2, bytes);
}

void PopupTestMenu()
{
    for (;;) {
        for (int line = 1; line <= 7; ++line)
            PrintCells(1, line, "Push1~6 Push1~6 Push1~6", 21);
        std::int32_t code = 0;
        if (GetKey(&code) == 1) {
            // The digit serves as both the popup's size and the number of its test.
            if (code >= '1' && code <= '6')
                PopupTest(code - '0');
        } else if (IsExitOrQuit(code)) {
            return;
        }
    }
}

// Runs one test between opening and closing a popup of that size. The cases must break and not
// return, or the popup would stay open and the text cursor would not be restored.
void PopupTest(int size)
{
    SavedTextCursor cursor;
    SaveCursor(&cursor);
    PopupOpenCleared(size);
    InpDatRecord record{};
    // The record is loaded before any test, because SaveInpDat writes it whole: saving a new
    // number in test 3 must keep the stored value beside it.
    LoadInpDat(&record);
    switch (size) {
    case 1:
        PrintCells(8, 4, "Bonjur!", 7);
        WaitExitOrQuit();
        break;
    case 2:
        PrintCells(3, 3, "Soyez les ", 10);
        PrintCells(3, 4, "bienvenus \xE6\x01 Tokyo", 17);
        WaitExitOrQuit();
        break;
    case 3: {
        PrintCells(3, 4, "(0~9999):", 9);
        char text[8] = {};
        if (DigitFieldInput(text, 4, 4, 4) == INPUT_ACCEPTED) {
            record.words[0] = static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
            if (SaveInpDat(&record) == 0)
                ShowErrorBox(kErrMemory);
        }
        break;
    }
    case 4:
        ShapeSweepTest();
        WaitExitOrQuit();
        break;
    case 5: AddValuesTest(); break;
    case 6: ValueFormatsTest(&record); break;
    default: break;
    }
    PopupCloseCleared();
    RestoreCursor(&cursor);
}

void LoadInpDat(InpDatRecord* record)
{
    // The record is set to zero first, so a missing item or a failed read leaves valid zeros and
    // no error is reported.
    RealZero(&record->value.re);
    RealZero(&record->value.im);
    record->words[0] = record->words[1] = 0;
    std::uint32_t size = 0;
    std::uint8_t bytes[sizeof(InpDatRecord)] = {};
    if (McsSelectByKind(kInpDatKind, kInpDat, &size) != MCS_OK || McsReadCurrent(1, sizeof bytes, bytes) != MCS_OK)
        return;
    // The value is stored in another byte order, so it is copied out and swapped before use. It
    // takes the first 24 bytes; the two words follow at 24 and 28.
    complex_bcd stored{};
    std::memcpy(&stored, bytes, sizeof stored);
    ValueByteSwap(&record->value, &stored);
    record->words[0] = GetBigEndian32(bytes + 24);
    record->words[1] = GetBigEndian32(bytes + 28);
}

// The counterpart of LoadInpDat, with the same layout. Returns 1 on success and 0 if the item
// could not be created, selected or written; the callers show the error.
int SaveInpDat(const InpDatRecord* record)
{
    std::uint8_t bytes[sizeof(InpDatRecord)] = {};
    complex_bcd stored{};
    ValueByteSwap(&stored, &record->value);
    std::memcpy(bytes, &stored, sizeof stored);
    PutBigEndian32(bytes + 24, record->words[0]);
    PutBigEndian32(bytes + 28, record->words[1]);
    std::uint32_t size = 0;
    // A missing item is first created with zeros and then selected, so a new item and an old one
    // go through the same write below.
    if (McsSelectByKind(kInpDatKind, kInpDat, &size) != MCS_OK) {
        const std::uint8_t zeros[sizeof(InpDatRecord)] = {};
        if (McsCreateByKind(kInpDatKind, kInpDat, sizeof zeros, zeros) != MCS_OK ||
            McsSelectByKind(kInpDatKind, kInpDat, &size) != MCS_OK)
            return 0;
    }
    // Both results count as success; the record is written in one piece from offset 0.
    const McsErrorCode written = McsWriteCurrent(sizeof bytes, bytes, 0);
    return written == MCS_OK || written == MCS_WRITE_TO_END ? 1 : 0;
}

void ShapeSweepTest()
{
    // One end stays at 64, 37 while the other moves along y = 6 in steps of two. The refresh after
    // each shape makes the sweep visible while it runs.
    for (int x = 11; x <= 117; x += 2) {
        ShapeOnScreen(64, 37, x, 6, 2, 1, 1);
        HostDisplayRefresh();
    }
    AwaitKey();
}

void AddValuesTest()
{
    complex_bcd values[2] = {};
    int active = 0;
    for (;;) {
        // Only the real parts are added; the imaginary part of the sum stays as the braces set it.
        // The sum is worked out anew on each pass, so it follows each accepted input.
        complex_bcd sum{};
        RealAdd(&values[0].re, &values[1].re, &sum.re);
        char text[kNumberTextBufferSize];
        PrintCells(3, 2, "X+Y=", 6);
        FormatValueWide(&sum, text);
        PrintCells(9, 2, text, 13);
        for (int i = 0; i < 2; ++i) {
            char line[kNumberTextBufferSize + 4];
            std::strcpy(line, i == 0 ? "X:" : "Y:");
            FormatValueWide(&values[i], text);
            std::strcat(line, text);
            PrintCells(3, 4 + i, line, 19, i == active);
        }
        std::int32_t code = 0;
        const bool character = GetKey(&code) == 1;
        // A character starts the input with that key, while the right key opens it without one.
        // The flag passed on tells the input which case it is.
        if (character || code == KEY_CTRL_RIGHT) {
            const int result = InputRealValueIndented(character, code, 4 + active, &values[active].re,
                                                      active == 0 ? "X:" : "Y:");
            if (result == INPUT_ACCEPTED)
                active = 1 - active;
        } else if (code == KEY_CTRL_UP || code == KEY_CTRL_DOWN) {
            active = 1 - active;
        } else if (IsExitOrQuit(code)) {
            return;
        }
    }
}

void ValueFormatsTest(InpDatRecord* record)
{
    using Formatter = void (*)(const complex_bcd*, char*);
    static const Formatter kFormats[5] = {FormatValue6, FormatValue6Polar, FormatReal13, FormatValueWide,
                                          FormatValueDefault};
    for (;;) {
        for (int i = 0; i < 5; ++i) {
            char text[kNumberTextBufferSize] = {};
            kFormats[i](&record->value, text);
            PrintValueField(3 + i, text);
        }
        std::int32_t code = 0;
        const bool character = GetKey(&code) == 1;
        // The first key goes to the input whatever it is, so exit and quit come back as its result
        // and are not tested here.
        const int result = InputValueLineTempIndented(character, code, 2, &record->value, ">");
        if (result == kScreenExit || result == kScreenQuit)
            return;
        if (result == INPUT_ACCEPTED && SaveInpDat(record) == 0)
            ShowErrorBox(kErrMemory);
    }
}

// Lead byte 0xE5 gives "E5**". The buffer needs five bytes; the stars overwrite the zero that
// follows the two digits.
void PageLabel(std::uint8_t lead, char* out)
{
    HexByteText(lead, out);
    std::strcpy(out + 2, "**");
}

void HexByteText(std::uint8_t value, char* out) { Hex2(value, out); }
