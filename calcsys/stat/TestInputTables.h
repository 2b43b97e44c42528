// The rows behind the test input and result screens: one row per item kind
// (label, how its value is shown, where it is stored, its F-key menu) and one
// per result line (label, where a computed value flows back into the
// parameter record, whether it shows the alternative hypothesis). Texts are
// in the calculator's character codes: sigma 0xE6 0x51, mu 0xE6 0x4B, beta
// 0xE6 0x41, rho 0xE6 0x50, x-bar 0xC2, the subscripts n and -1 0xE5 0xDE and
// 0xE5 0xDA, p-hat 0x7F 0xC7, chi 0xE6 0x56, superscript 2 0xE5 0xC2.
#pragma once

#include "calcsys/shell/FunctionKeyMenus.h"

#include <cstdint>

// How the value after an item's label is shown and chosen.
enum TestValueForm : std::uint8_t {
    kTestValueNumber,    // a value cell of the record, shown in 10 columns
    kTestValueData,      // "List" / "Variable"
    kTestValueOnOff,     // "On" / "Off"
    kTestValueFreq,      // "1" for 0, else "List" and the number
    kTestValueList,      // "List" and the number
    kTestValueCount,     // the bare number (How Many)
    kTestValueCondition, // the sign, then the kind's suffix
    kTestValueMatrix,    // "Mat " and the letter
    kTestValueSaveRes,   // "None" for 0, else "List" and the number
    kTestValueTail,      // "Left" / "Central" / "Right"
    kTestValueNothing,
};

// One item kind (1-65; 42 and 46-48 do not exist).
struct TestItemKindRow {
    std::int16_t kind;
    const char* label;   // eight display characters and a colon, except Execute
    TestValueForm form;
    std::int16_t offset; // number kinds: the value cell; choices: the 16-bit field; -1 none
    const char* suffix;  // condition lines: the text after the sign
    MenuRecord menu;     // F1-F6 while the item is under the cursor
};

// One result line (ids 1-39).
struct TestResultIdRow {
    std::int16_t id;
    const char* label;
    std::int16_t offset; // the record's value cell the result flows back into; -1 none
    bool condition;      // shows the alternative hypothesis instead of a value
};

// The row of a kind or id, or null.
const TestItemKindRow* FindTestItemKind(int kind);
const TestResultIdRow* FindTestResultId(int id);

// The whole tables, for walking.
extern const TestItemKindRow kTestItemKinds[];
extern const int kTestItemKindCount;
extern const TestResultIdRow kTestResultIds[];
extern const int kTestResultIdCount;

// F-key codes of the input screen's menus.
enum TestMenuCode : int {
    kTestCodeDataList = 1,
    kTestCodeDataVariable = 2,
    kTestCodeNotEqual = 3,
    kTestCodeLess = 4,
    kTestCodeGreater = 5,
    kTestCodeListField = 6,
    kTestCodePooledOn = 9,
    kTestCodePooledOff = 10,
    kTestCodeDependent = 11,
    kTestCodeOneFactor = 12,
    kTestCodeTwoFactors = 13,
    kTestCodeSaveNone = 14,
    kTestCodeSaveList26 = 15,
    kTestCodeCalculate = 16,
    kTestCodeDraw = 17,
    kTestCodeFreqOne = 19,
    kTestCodeFreqList = 20,
    kTestCodeFreq2One = 21,
    kTestCodeFreq2List = 22,
    kTestCodeObserved = 23,
    kTestCodeMatrixEditor = 24,
    kTestCodeExpected = 25,
    kTestCodeTailLeft = 26,
    kTestCodeTailRight = 27,
    kTestCodeTailCentral = 28,
    kTestCodeSaveList22 = 29,
};
