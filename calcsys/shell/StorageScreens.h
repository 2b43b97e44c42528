// What the storage browser, the main-memory item list, the memory manager
// and the link application share: 16-bit storage paths built as strings,
// the frame a list screen keeps around its menus, and the name-input form
// (title on line 1, "[        ]" on line 2 with an 8-character field in
// columns 2-9, alpha lock, F1 typing "'" and F2 typing "~").
#pragma once

#include "calcsys/shell/FileList.h"
#include "calcsys/shell/FunctionKeyMenus.h"

#include <cstdint>
#include <functional>
#include <string>

// A 16-bit path without its terminator.
using PathText = std::u16string;

// The path up to its terminator (0 or 0xFFFF).
PathText PathOf(const std::uint16_t* path);
// Appends the bytes of an 8-bit text (at most max of them), each as one character.
void PathAppend(PathText* path, const char* text, std::size_t max = std::string::npos);
// Copies the path with its terminator into a kFilePathChars buffer, the
// rest NUL; a longer path is cut.
void PathCopyOut(const PathText& path, std::uint16_t* out);
const std::uint16_t* PathData(const PathText& path);
// "\\fls0\" or "\\crd0\" for the device byte.
PathText DevicePathText(int device);
// The characters after the last '\', at most 12, as 8-bit text ("" without a '\').
std::string PathLastName(const std::uint16_t* path);

// Keeps the key-menu mask, the menu modes and the screen-menu slots of the
// caller while a screen registers its record as a screen menu and pushes a
// menu context on it; everything comes back when it goes.
class ScreenMenuFrame {
public:
    ScreenMenuFrame(int menuId, const MenuRecord* record, std::uint16_t keyMenuMask);
    ~ScreenMenuFrame();
    ScreenMenuFrame(const ScreenMenuFrame&) = delete;
    ScreenMenuFrame& operator=(const ScreenMenuFrame&) = delete;

private:
    std::uint16_t m_mask;
    std::int16_t m_modes[6];
    const MenuRecord* m_slots[kScreenMenuIds];
};

// The key-menu mask of the list screens (every key-driven menu left to the
// screen, clip selection allowed) and of the name form (clip selection too).
constexpr std::uint16_t kListScreenKeyMask = 231;
constexpr std::uint16_t kNameFormKeyMask = 247;

// Which characters a name form takes.
enum class NameChars { File, Program };

// Runs the name form. On EXE with a typed name, onEnter gets the name
// (8-bit, NUL-terminated) and says whether the form ends (true) or stays.
// Returns 1 when onEnter ended it, 0 for EXIT or QUIT. The menus, the
// key-menu mask and input mode 0 come back when it ends.
int RunNameForm(int titleMessage, NameChars chars, const std::function<bool(const char* name)>& onEnter);

// The folder a save goes to: when an SD card device exists, a choice of the
// storage memory ("1") or the SD card ("2") under the two message lines
// given; then the folder choice of that target (the SD card's host drive
// path gives an empty folder). False when either was cancelled.
bool ChooseSaveFolder(int firstMessage, int secondMessage, bool* card, std::uint16_t* folder);

// Reads keys through GetKey until a control code arrives (characters are
// skipped).
std::int32_t ReadControlKey();
