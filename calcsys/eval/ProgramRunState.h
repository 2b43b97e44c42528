// The records of a program run: the caller's run state with its seven text
// rows, the per-call-level records and the frame of an open block.
//
// These are in-process records, never part of an image: read positions, text
// starts, return and loop positions are host pointers in fields of their own.
// A saved ControlBlock frame is a handle-heap block (host memory outside the
// arena) holding a copy of the record; its link names the next older frame.
// The program call depth lives in setup byte 71; depth d (1..11) selects
// element d-1 of the run's ProgramLevels.
#pragma once

#include "calcsys/memory/TokenStream.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// What the last statement left on the screen; decides what the display mark
// and the end of the program show.
enum RunOutputMode : std::int32_t {
    kRunOutputValue = 0,
    kRunOutputText = 1,
    kRunOutputLocated = 2,
    kRunOutputMatrix = 3,
    kRunOutputList = 4,
    kRunOutputGraph = 5,
    kRunOutputNoChange = 6,
    kRunOutputCapture = 7,
    kRunOutputFuncTable = 8,
    kRunOutputRecurTable = 9,
    kRunOutputStatResult = 10,
};

// The conversion applied to the next value shown; reset at every statement end.
enum DisplayConversion : std::int32_t {
    kConvertNone = 0,
    kConvertDec = 1,
    kConvertHex = 2,
    kConvertBin = 3,
    kConvertOct = 4,
    kConvertDms = 5,
    kConvertRectangular = 6,
    kConvertPolar = 7,
};

constexpr int kRunRows = 7;
constexpr int kRunRowBytes = 42;  // 21 columns; a column may take a two-byte character
constexpr int kRunColumns = 21;
constexpr int kRunRowsFull = 8;   // current row value: the next output scrolls first
constexpr int kProgramNameBytes = 9;  // 8 characters and a zero, zero padded
constexpr int kProgramLevelCount = 11;
constexpr int kCallDepthSetupByte = 71;

// Owned by the caller (program application or run-matrix screen), kept across runs.
struct ProgramRunState {
    char rows[kRunRows][kRunRowBytes];  // a cleared row is 42 blanks
    char rowsEnd;                       // a zero after the last row
    std::int32_t currentRow;            // 1..7, 8 = full
    char programName[kProgramNameBytes];
    std::int32_t outputMode;            // RunOutputMode
    std::int32_t displayConversion;     // DisplayConversion
    std::int32_t rowsCovered;           // a graph, table or viewer screen covers the rows
    std::int32_t captureNumber;         // 1..20, the capture RclCapt shows
    // The first byte of the statement being run, set before each statement:
    // the handlers step tokens back with it as the start of the text.
    const TokByte* statementStart;
};

enum ControlBlockKind : std::uint8_t {
    kBlockNone = 0,
    kBlockIf = 1,
    kBlockFor = 2,
    kBlockDo = 3,
    kBlockWhile = 4,
};

// The frame of one open If, For, Do or While block.
struct ControlBlock {
    std::uint8_t kind;               // ControlBlockKind
    const TokByte* loopPosition;     // For: after the statement; Do: its separator; While: the condition
    std::uint8_t variableOrElse;     // For: the control variable's token; If: 1 once Else was reached
    oneside_bcd end;                 // For
    oneside_bcd step;                // For
    McsHandle link;                  // the saved outer frame, 0 when none
};

// One program call level.
struct ProgramLevel {
    const TokByte* textStart;        // the first token of the program at this level
    const TokByte* returnPosition;   // at the separator of the last Prog this level ran
    char programName[kProgramNameBytes];
    std::uint8_t savedBlockCount;    // frames saved below the current block
    ControlBlock currentBlock;       // the innermost open block, kind 0 when none
};

using ProgramLevels = ProgramLevel[kProgramLevelCount];

#pragma pack(push, 1)
// The first bytes of every program item; the zero-terminated token text follows.
struct ProgramItemHeader {
    std::uint8_t password[8];  // token characters, zero padded; all zero when none
    std::uint8_t baseN;        // 1: the program runs in base-n Mode
    std::uint8_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(ProgramItemHeader) == 10, "a program item header is 10 bytes");

constexpr int kProgramItemKind = 1;
