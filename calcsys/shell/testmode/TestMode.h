// The hidden test mode: a menu reached from GetKey (the diagnostic key, or
// EXE in an alpha lock once the access test passes) that leads to a
// main-memory browser with dumps, storage-memory stress tests, font and
// message checks and popup tests.
//
// Every screen uses the 21 by 8 text grid and reads its keys through GetKey.
// The dumps show only the system's own bytes: a typed address is an offset
// into the main-memory arena, never a host address.
#pragma once

#include <cstdint>

#include "calcsys/numbers/ValueCell.h"

// ---- entry and the shared screen routines
// 1 when graph function 13 holds "PLOVERJX" and has flag bit 7 set.
int DiagnosticAccessCheck();
// The top menu; the screen, the text cursor and the menus come back after it,
// and the input mode is left at 0.
void TestModeMenu();
// Test items in the folders @ADDIN1, @ADDIN2 and the one the dialog names.
void AddinMcsData();
// The three-field dialog: application (folder) name, item name and size.
void AddinDataDialog(char appName[9], char itemName[9], std::uint32_t* size);
// Edits one field of the dialog (line 1 to 3); *key in the starting key,
// out the key that ended the edit.
void AddinFieldEdit(int line, char field[128], std::int32_t* key, bool startedByCharacter);
// Waits until EXIT, AC or QUIT.
void WaitExitKey();
// The lowest digit-count hexadecimal digits, upper case; "" below 1.
void HexText(std::uint32_t value, char* out, int digits);
void Hex2(std::uint32_t value, char* out);
void Hex4(std::uint32_t value, char* out);
// Decimal without leading zeros, '-' first when negative, from the lowest
// limit digits (at most ten); a limit below 2 writes the units digit.
void DecimalText(std::int32_t value, char* out, int limit);
void DecimalText10(std::int32_t value, char* out);
// Decimal digits of the value (1 for 0).
int DigitCount(std::uint32_t value);
// One row of a row list: 21 characters, no terminator; a row whose first
// byte is 0 ends the list.
constexpr int kTestRowWidth = 21;
using TestRow = char[kTestRowWidth];
// Draws six rows from the top row under the title, the selected one
// reversed; returns the selected row when it is on the page, else null. A
// list without rows shows "No Disp Data!!!", waits for EXIT and gives null.
const char* ListPage(int top, int selected, const TestRow* rows, const char* title);
// Asks for a number: its value, 0 when cancelled or refused.
std::int32_t InputNumberScreen(const char* title, int digits, bool hexadecimal);
// Asks for a text of digits, capital letters and the hexadecimal digit codes
// into the buffer (limit + 1 bytes); returns the buffer.
char* InputTextScreen(char* buffer, const char* title, int limit);

// ---- the variable manager
// The directory rows: at most kFolderRowsFilled rows and an empty row after
// them, in a buffer of kFolderRowCapacity rows.
constexpr int kFolderRowCapacity = 108;
constexpr int kFolderRowsFilled = kFolderRowCapacity - 1;
// The item rows: up to 100 items and the empty row.
constexpr int kItemRowsMax = 100;
constexpr int kItemRowCapacity = kItemRowsMax + 1;
// The work area that F3 dumps: 100 bytes of the test mode's own.
constexpr int kTestWorkAreaBytes = 100;

void VariableManager();
void VariableManagerMain();
int FolderRows(TestRow* rows);
void ItemList(const char* dir);
// The rows of a directory's items; their number (0 with error box 4 for a
// missing directory or one of more than 100 items).
int ItemRows(const char* dir, TestRow* rows);
// The four-character type name, without a terminator.
void ItemTypeName(std::uint8_t type, char* out);
void ItemDetail(const char* dir, const char* item);
// Dumps of a span of bytes: size bytes from data (null with size 0 shows a
// blank page).
void DumpEightPerLine(const std::uint8_t* data, std::uint32_t size);
void DumpOnePerLine(const std::uint8_t* data, std::uint32_t count);
// The span a typed main-memory address names: the arena from that offset up
// to its end, cut to the requested size; null and 0 at or past the end.
const std::uint8_t* ArenaSpan(std::uint32_t address, std::uint32_t requested, std::uint32_t* size);
void AlphaMemoryScreen();
void McsFreeSizePopup();

// ---- the storage tests
constexpr int kTestFileCount = 2034;
// One step of an optimisation pattern: make files 1..last (MakeTestFiles),
// create files first..last (stopping at the first failure), delete files
// first..last by step, or open the work file.
struct TestPatternStep {
    enum Kind : std::uint8_t { None, Make, Create, Delete, WorkFile } kind;
    std::int16_t first;
    std::int16_t last;
    std::int16_t step;
};
struct TestPattern {
    char key;
    bool busy; // starts with the busy indicator
    TestPatternStep steps[3];
};
// The pattern of a key of the optimisation menu, or null.
const TestPattern* FindTestPattern(int key);
void FileTestMenu();
void MakeFreeFile();
void MakeSomeFiles();
// Erases sector 20 until Break (at most kEraseRounds rounds); a sector that
// holds live records or file data is left alone with error box 4.
constexpr int kEraseSector = 20;
constexpr int kEraseRounds = 256;
void EraseLoop();
void OptimizeCheckMenu();
// Creates numbered files 1..count; the first failure shows its number and
// stops. 1 when every file was made.
int MakeTestFiles(int count);
// \\fls0\Znnnn.g1e as a 16-bit text.
void TestFilePath(std::uint16_t* path, int n);

// ---- the display, message and popup tests
// "InpDat": a value and two words, big-endian in main memory.
struct InpDatRecord {
    complex_bcd value;
    std::uint32_t words[2];
};
static_assert(sizeof(InpDatRecord) == 32, "the InpDat item is 32 bytes");

void DiagnosticMenu();
void CharacterCodeTable();
void MiniCharacterTable();
void MessageCheck();
void MessageLine(int line, int message, int language);
int LoadLangNo();
void SaveLangNo(int number);
void PopupTestMenu();
void PopupTest(int size);
void LoadInpDat(InpDatRecord* record);
// 1 when stored.
int SaveInpDat(const InpDatRecord* record);
void ShapeSweepTest();
void AddValuesTest();
void ValueFormatsTest(InpDatRecord* record);
// The lead byte as two hexadecimal digits ("00" for 0) and "**".
void PageLabel(std::uint8_t lead, char* out);
void HexByteText(std::uint8_t value, char* out);
