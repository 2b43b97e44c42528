// The four statement-class tables, built at compile time from their ranges,
// and GetStatementClass.
#include "calcsys/eval/StatementClasses.h"

#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/eval/StatementTokens.h"

#include <array>

namespace {

constexpr std::uint8_t S = kClassSetup;
constexpr std::uint8_t E = kClassExpression;
constexpr std::uint8_t G = kClassGraph;

// clang-format off
constexpr StatementClassRange kRanges[] = {
    // one-byte tokens
    {0x00, 0x00, kClassEnd},
    {0x0C, 0x0C, kClassSeparator},   // display mark
    {0x0D, 0x0D, kClassNewline},
    {0x0E, 0x0E, kClassAssignArrow},
    {0x0F, 0x0F, E},
    {0x13, 0x13, kClassJumpArrow},
    {0x14, 0x1F, E},
    {0x22, 0x22, kClassString},
    {0x27, 0x27, kClassComment},
    {0x28, 0x28, E},
    {0x2E, 0x2E, E},
    {0x30, 0x39, E},
    {0x3A, 0x3A, kClassSeparator},   // ':'
    {0x3F, 0x3F, kClassInput},       // '?'
    {0x41, 0x5B, E},
    {0x7B, 0x7B, E},
    {0x80, 0x87, E},
    {0x89, 0x89, E},
    {0x8D, 0x8F, E},
    {0x91, 0x97, E},
    {0x99, 0x99, E},
    {0x9E, 0xA7, E},
    {0xAD, 0xAF, E},
    {0xB1, 0xB7, E},
    {0xBD, 0xCA, E},
    {0xCD, 0xD0, E},
    {0xD1, 0xD1, G},                 // Cls
    {0xD3, 0xD3, kClassRnd},
    {0xD4, 0xD7, S},                 // Dec, Hex, Bin, Oct
    {0xD9, 0xDD, S},                 // Norm, Deg, Rad, Gra, Eng
    {0xDE, 0xDF, E},
    {0xE0, 0xE1, G},                 // Plot, Line
    {0xE2, 0xE2, kClassGoto},        // Lbl
    {0xE3, 0xE4, S},                 // Fix, Sci
    {0xE8, 0xE9, kClassCount},       // Dsz, Isz
    {0xEA, 0xEB, S},                 // Factor, ViewWindow
    {0xEC, 0xEC, kClassGoto},        // Goto
    {0xED, 0xED, kClassProg},
    {0xEE, 0xF5, G},                 // the graph commands
    {0xFB, 0xFE, E},
    // 0x7F xx
    {0x7F00, 0x7F02, E},
    {0x7F04, 0x7F06, E},
    {0x7F08, 0x7F12, E},
    {0x7F14, 0x7F16, E},
    {0x7F18, 0x7F1A, E},
    {0x7F1D, 0x7F2F, E},
    {0x7F31, 0x7F39, S},
    {0x7F40, 0x7F41, E},
    {0x7F42, 0x7F45, kClassListMatrix}, // *Row, *Row+, Row+, Swap
    {0x7F46, 0x7F46, E},
    {0x7F47, 0x7F47, kClassListMatrix}, // Fill(
    {0x7F48, 0x7F50, E},
    {0x7F51, 0x7F51, kClassList},       // List
    {0x7F52, 0x7F53, E},
    {0x7F60, 0x7F68, E},
    {0x7F6A, 0x7F6F, kClassList},       // List1-List6
    {0x7F76, 0x7F7D, E},
    {0x7F85, 0x7F86, E},
    {0x7F8F, 0x7F98, E},
    {0x7FA0, 0x7FAE, E},
    {0x7FB3, 0x7FB3, E},
    {0x7FB8, 0x7FB8, S},
    {0x7FC0, 0x7FCD, E},
    {0x7FD0, 0x7FDD, E},
    {0x7FEA, 0x7FF4, E},
    // 0xF7 xx
    {0xF700, 0xF700, kClassIf},
    {0xF702, 0xF703, kClassIf},         // Else, IfEnd
    {0xF704, 0xF704, kClassFor},
    {0xF707, 0xF707, kClassFor},        // Next
    {0xF708, 0xF709, kClassWhile},      // While, WhileEnd
    {0xF70A, 0xF70B, kClassDo},         // Do, LpWhile
    {0xF70C, 0xF70C, kClassReturn},
    {0xF70D, 0xF70D, kClassBreak},
    {0xF70E, 0xF70E, kClassStop},
    {0xF710, 0xF710, kClassLocate},
    {0xF711, 0xF711, kClassSend},
    {0xF712, 0xF712, kClassReceive},
    {0xF713, 0xF714, kClassComport},
    {0xF715, 0xF715, kClassSend},       // Send38k
    {0xF716, 0xF716, kClassReceive},    // Receive38k
    {0xF718, 0xF718, kClassClear},      // ClrText
    {0xF719, 0xF719, G},                // ClrGraph
    {0xF71A, 0xF71A, kClassClear},      // ClrList
    {0xF71C, 0xF71F, S},                // the S-L line styles
    {0xF720, 0xF720, G},
    {0xF722, 0xF72A, G},                // the Draw commands
    {0xF72B, 0xF72D, S},
    {0xF72E, 0xF72F, G},                // DispF-Tbl, DispR-Tbl
    {0xF730, 0xF736, S},
    {0xF73F, 0xF75E, S},
    {0xF760, 0xF761, S},
    {0xF762, 0xF762, G},                // Graph X=
    {0xF763, 0xF765, S},
    {0xF767, 0xF767, S},
    {0xF76A, 0xF76D, S},
    {0xF770, 0xF772, S},
    {0xF776, 0xF77A, S},
    {0xF77D, 0xF77D, S},
    {0xF780, 0xF780, S},
    {0xF788, 0xF788, S},
    {0xF78C, 0xF78F, G},                // the Sketch styles
    {0xF790, 0xF792, S},
    {0xF793, 0xF794, G},                // StoPict, RclPict
    {0xF795, 0xF798, S},
    {0xF79F, 0xF79F, kClassCapture},    // RclCapt
    {0xF7A0, 0xF7AD, G},                // the sketch commands
    {0xF7AF, 0xF7AF, E},
    {0xF7B0, 0xF7B1, kClassListMatrix}, // SortA(, SortD(
    {0xF7B2, 0xF7CE, S},
    {0xF7D0, 0xF7DC, S},
    // 0xF9 xx (only F900-F93F have entries)
    {0xF908, 0xF90C, S},
    {0xF910, 0xF911, S},
    {0xF912, 0xF918, E},
    {0xF91B, 0xF91B, E},
    {0xF91C, 0xF91D, S},
    {0xF91E, 0xF91E, kClassClear},      // ClrMat
    {0xF920, 0xF920, G},                // ZoomAuto
    {0xF921, 0xF922, E},
};
// clang-format on

using ClassTable = std::array<std::uint8_t, 256>;

struct ClassTables {
    ClassTable single{};
    ClassTable x7F{};
    ClassTable xF7{};
    ClassTable xF9{}; // entries 0x40 and up stay 0
};

constexpr ClassTables BuildTables()
{
    ClassTables t{};
    for (const StatementClassRange& r : kRanges) {
        for (unsigned code = r.first; code <= r.last; ++code) {
            const unsigned lead = code >> 8;
            const unsigned low = code & 0xFF;
            ClassTable& table = lead == 0 ? t.single : lead == 0x7F ? t.x7F : lead == 0xF7 ? t.xF7 : t.xF9;
            table[low] = r.statementClass;
        }
    }
    return t;
}

constexpr ClassTables kTables = BuildTables();

} // namespace

std::span<const StatementClassRange> StatementClassRows()
{
    return kRanges;
}

int StatementClassOfCode(unsigned code)
{
    const unsigned lead = code >> 8;
    const unsigned low = code & 0xFF;
    switch (lead) {
    case 0x00: return kTables.single[low];
    case 0x7F: return kTables.x7F[low];
    case 0xF7: return kTables.xF7[low];
    case 0xF9: return low < 0x40 ? kTables.xF9[low] : 0;
    default: return kTables.single[lead]; // 0xE5-0xE7: the prefix byte's own entry, class 0
    }
}

int GetStatementClass(const TokByte** readPos)
{
    unsigned code = TokCode(*readPos);
    if (code == kTokStringPrefix1 || code == kTokStringPrefix2 || code == kTokStringPrefix3) {
        TokenCell scratch{1, 0};
        NextToken(&scratch, readPos);
        code = TokCode(*readPos);
    }
    return StatementClassOfCode(code);
}
