// The tables of the SET UP screen: the application lists (which setup bytes
// each application shows, in order), the item and value names, the function
// keys of each item and what each choice code does.
#pragma once

#include <cstdint>

constexpr int kSetupAppCount = 20;
constexpr int kSetupMaxItems = 35;
constexpr int kSetupAppFinance = 16;
constexpr int kSetupAppAll = 19;
constexpr int kSetupAppGraph = 2;

// Application names in index order ("@RUNMAT" .. "All").
extern const char* const kSetupAppNames[kSetupAppCount];

// The item list of an application index: its count (0 for none), the setup
// byte numbers into *items.
int SetupAppItems(int app, const std::uint8_t** items);

// The name of an item (a calculator text), "" for a byte without one.
const char* SetupItemName(int byte);
// The name of the item's value (a calculator text of at most 7 characters)
// into out (16 bytes).
void SetupValueName(int byte, int value, char* out);

// One function key of an item: page 0 or 1, key 1 to 6, its menu item.
struct SetupKey {
    std::uint8_t byte;
    std::uint8_t page;
    std::uint8_t key;
    std::int16_t icon;
    std::int16_t action;
    std::uint16_t value; // the choice code, or the menu id of a page key
};
extern const SetupKey kSetupKeys[];
extern const int kSetupKeyCount;

// What a choice code does.
enum class SetupEffect : std::uint8_t {
    Set,              // byte := value (and byte2 := value2 when byte2 is set)
    SetClearingGraph, // the same after clearing flag 0x40 of graph functions 1 to 20
    Fix,              // ask the digits: (old AND 128) + 32 + n
    Sci,              // ask the digits: (old AND 128) + 48 + n
    Norm,             // Norm1 -> Norm2, anything else -> Norm1, Eng kept
    Eng,              // bit 7 inverted
    AskPict,          // ask 1..20
    AskList,          // ask 1..26
    AskFile,          // ask 1..6
};

struct SetupChoice {
    std::uint8_t code;
    std::uint8_t byte;
    std::uint8_t value;
    std::uint8_t byte2; // 0: none
    std::uint8_t value2;
    SetupEffect effect;
};
// The row of a choice code, or null for a code that is no choice.
const SetupChoice* FindSetupChoice(int code);
extern const SetupChoice kSetupChoices[];
extern const int kSetupChoiceCount;
