// The statement classes: four 256-byte tables that give every token the
// class (0..99) of the statement it starts. One table serves the one-byte
// tokens, one each the prefixes 0x7F, 0xF7 and 0xF9 (of which only
// 0xF900-0xF93F exist; every 0xF9 token from 0xF940 up is class 0). The
// prefixes 0xE5, 0xE6 and 0xE7 take the one-byte entry of the prefix byte,
// class 0.
//
// The tables are written as rows of token ranges, sorted by code; every code
// no row names is class 0.
#pragma once

#include <cstdint>
#include <span>

enum StatementClass : std::uint8_t {
    kClassOther = 0,
    kClassSetup = 1,
    kClassExpression = 2,
    kClassGraph = 3,
    kClassList = 4,
    kClassNewline = 11,
    kClassSeparator = 12,
    kClassAssignArrow = 13,
    kClassJumpArrow = 14,
    kClassInput = 15,
    kClassListMatrix = 16,
    kClassIf = 21,
    kClassFor = 22,
    kClassDo = 23,
    kClassWhile = 24,
    kClassBreak = 25,
    kClassProg = 26,
    kClassReturn = 27,
    kClassGoto = 29,
    kClassCount = 31,
    kClassStop = 50,
    kClassString = 51,
    kClassComment = 52,
    kClassLocate = 53,
    kClassClear = 54,
    kClassRnd = 55,
    kClassSend = 56,
    kClassReceive = 57,
    kClassComport = 58,
    kClassCapture = 59,
    kClassEnd = 99,
};

struct StatementClassRange {
    std::uint16_t first; // token code, lead * 256 + second for two-byte tokens
    std::uint16_t last;
    std::uint8_t statementClass;
};

// The rows of all four tables, sorted by first code.
std::span<const StatementClassRange> StatementClassRows();

// The class of a token code (a one-byte code, or lead * 256 + second).
int StatementClassOfCode(unsigned code);
