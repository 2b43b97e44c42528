// The token codes the statement interpreter and the control-flow statements
// look for, by name. A two-byte token's code is lead * 256 + second, as
// TokenCellCode gives it.
#pragma once

#include <cstdint>

// Names one- and two-byte tokens in one unsigned range, so that a handler can compare a whole
// TokenCellCode result with one constant. One-byte codes stay below 0x100; for a two-byte token
// the lead fills the high byte, as in If, 0xF7 * 256 + 0x00 = 0xF700. The value of kTokList is
// repeated as a local constant in StoredArrayOperands.cpp and StringAssignment.cpp, so it must
// change in all three places together.
enum StatementToken : unsigned {
    kTokEnd = 0x00,
    kTokDisplayMark = 0x0C,
    kTokNewline = 0x0D,
    kTokAssign = 0x0E,
    kTokJump = 0x13,
    kTokQuote = 0x22,
    kTokComment = 0x27,
    kTokColon = 0x3A,
    kTokOpenSquare = 0x5B,
    kTokCloseSquare = 0x5D,
    kTokEstimateX = 0xCB,
    kTokEstimateY = 0xCC,
    kTokR = 0xCD,
    kTokTheta = 0xCE,
    kTokLbl = 0xE2,
    kTokDsz = 0xE8,
    kTokIsz = 0xE9,
    kTokViewWindow = 0xEB,
    kTokGoto = 0xEC,
    kTokProg = 0xED,
    kTokCls = 0xD1,

    kTokStringPrefix1 = 0x7F34,
    kTokStringPrefix2 = 0x7F35,
    kTokStringPrefix3 = 0x7F36,
    kTokList = 0x7F51,

    // The second byte is 0 here, so a test for kTokEnd must compare the whole code and not the
    // second byte alone.
    kTokIf = 0xF700,
    kTokThen = 0xF701,
    kTokElse = 0xF702,
    kTokIfEnd = 0xF703,
    kTokFor = 0xF704,
    kTokTo = 0xF705,
    kTokStep = 0xF706,
    kTokNext = 0xF707,
    kTokWhile = 0xF708,
    kTokWhileEnd = 0xF709,
    kTokDo = 0xF70A,
    kTokLpWhile = 0xF70B,
    kTokReturn = 0xF70C,
    kTokBreak = 0xF70D,
    kTokStop = 0xF70E,
    kTokLocate = 0xF710,
    kTokClrGraph = 0xF719,
    kTokDispFTable = 0xF72E,
    kTokDispRTable = 0xF72F,
    kTokRclGmem = 0xF796,
    kTokRclVWin = 0xF798,
    kTokText = 0xF7A5,

    kTokToDec = 0xF901,
    kTokToBin = 0xF903,
    kTokToRectangular = 0xF906,
    kTokToPolar = 0xF907,
};
