// Token display names: the six name tables as data, and the look-ups.
#include "calcsys/shell/TokenNames.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// Turns token codes into the short texts shown for them on the screen. Compact rows and code
// ranges are expanded on first use into six tables of 256 entries each, and the look-ups read
// those tables from then on. TokenToText finds the entry of a code and copies its name, adding the
// blank the entry may ask for. TokenColumns and TokensToField build on that copy, so both count
// the blank as a column. CharacterBytes sets the step wherever text is measured or cut, which
// keeps two-byte characters whole.
constexpr bool kBlankAfter = true;

// A token with a name of its own; blank: the display adds one blank.
struct NameRow {
    // The low byte of the token and so the index into its table. The prefix is not repeated here;
    // it comes from the TableSource that lists the rows.
    std::uint8_t code;
    // A hex escape in a C++ string takes in every hex digit that follows it. A name whose next
    // letter is 0 to 9, a to f or A to F must therefore be split into two literals, as in
    // "\xE6\x9E" "Dec"; "\xE6\x9EHex" needs no split because H is no hex digit.
    const char* name;
    // Defaults to false, so a row with only a code and a name displays without a blank. Blanks
    // inside the name itself, as in "Ran# " or " To", are part of the text and count in its
    // length.
    bool blank = false;
};

// Low bytes first..last, both included.
struct CodeRange {
    // A single code is written with first equal to last. A range with first above last would fill
    // nothing.
    std::uint8_t first;
    std::uint8_t last;
};

// The names, table by table, written as calculator characters: two-byte
// characters as their two codes. Every code not named in a table's rows lies
// in one of its ranges: the token's own character, the undefined mark ("@",
// or the placeholder character of the 0xE5 and 0xE6 sets), or the empty name.

// One-byte tokens.
constexpr NameRow kOneByteNames[] = {
    {0x01, "f"}, {0x02, "p"}, {0x04, "\xE6\x4B"}, {0x05, "m"}, {0x06, "k"}, {0x0E, "\xE6\x91"}, {0x14, "f\xE5\xD1"},
    {0x15, "f\xE5\xD2"}, {0x16, "f\xE5\xD3"}, {0x17, "f\xE5\xD4"}, {0x18, "f\xE5\xD5"}, {0x19, "f\xE5\xD6"},
    {0x80, "Pol("}, {0x81, "sin", kBlankAfter}, {0x82, "cos", kBlankAfter}, {0x83, "tan", kBlankAfter}, {0x84, "h"},
    {0x85, "ln", kBlankAfter}, {0x88, "\xE5\xB1"}, {0x89, "+"}, {0x8A, "xnor"}, {0x8B, "\xE5\xC2"},
    {0x8D, "\xE6\xBB("}, {0x8E, "Mod"}, {0x8F, "\xE5\x51x\xE5\xC2"}, {0x91, "sin\xE5\xCA", kBlankAfter},
    {0x92, "cos\xE5\xCA", kBlankAfter}, {0x93, "tan\xE5\xCA", kBlankAfter}, {0x94, "d"}, {0x95, "log", kBlankAfter},
    {0x96, "\xE5\xDF\x86"}, {0x97, "Abs", kBlankAfter}, {0x98, "\x1C"}, {0x99, "-"}, {0x9A, "xor"},
    {0x9B, "\xE5\xCA"}, {0x9E, "Med"}, {0x9F, "\xE5\x51x"}, {0xA0, "Rec("}, {0xA1, "sinh", kBlankAfter},
    {0xA2, "cosh", kBlankAfter}, {0xA3, "tanh", kBlankAfter}, {0xA4, "o"}, {0xA5, "e^"}, {0xA6, "Int", kBlankAfter},
    {0xA7, "Not", kBlankAfter}, {0xA8, "^"}, {0xAA, "or"}, {0xAB, "!"}, {0xAD, "minY"}, {0xAE, "minX"}, {0xAF, "n"},
    {0xB1, "sinh\xE5\xCA", kBlankAfter}, {0xB2, "cosh\xE5\xCA", kBlankAfter}, {0xB3, "tanh\xE5\xCA", kBlankAfter},
    {0xB4, "b"}, {0xB6, "Frac", kBlankAfter}, {0xB7, "Neg", kBlankAfter}, {0xB8, "\xE5\xDD\x86"}, {0xBA, "and"},
    {0xBD, "maxY"}, {0xBE, "maxX"}, {0xBF, "\xE5\x51y\xE5\xC2"}, {0xC0, "Ans"}, {0xC1, "Ran# "},
    {0xC4, "x\xE6\x51n"}, {0xC5, "x\xE6\x51n\xE5\xDA"}, {0xC6, "y\xE6\x51n"}, {0xC7, "y\xE6\x51n\xE5\xDA"},
    {0xC8, "a"}, {0xC9, "b"}, {0xCA, "r"}, {0xCE, "\xE6\x47"}, {0xCF, "\xE5\x51y"}, {0xD0, "\xE6\x4F"},
    {0xD1, "Cls"}, {0xD3, "Rnd"}, {0xD4, "Dec"}, {0xD5, "Hex"}, {0xD6, "Bin"}, {0xD7, "Oct"},
    {0xD9, "Norm", kBlankAfter}, {0xDA, "Deg"}, {0xDB, "Rad"}, {0xDC, "Gra"}, {0xDD, "Eng"},
    {0xDE, "Intg", kBlankAfter}, {0xDF, "\xE5\x51xy"}, {0xE0, "Plot", kBlankAfter}, {0xE1, "Line"},
    {0xE2, "Lbl", kBlankAfter}, {0xE3, "Fix", kBlankAfter}, {0xE4, "Sci", kBlankAfter}, {0xE8, "Dsz", kBlankAfter},
    {0xE9, "Isz", kBlankAfter}, {0xEA, "Factor", kBlankAfter}, {0xEB, "ViewWindow", kBlankAfter},
    {0xEC, "Goto", kBlankAfter}, {0xED, "Prog", kBlankAfter}, {0xEE, "Graph Y="}, {0xEF, "Graph \xE6\xBB"},
    {0xF0, "Graph Y>"}, {0xF1, "Graph Y<"}, {0xF2, "Graph Y\x12"}, {0xF3, "Graph Y\x10"}, {0xF4, "Graph r="},
    {0xF5, "Graph(X,Y)=("}, {0xF6, ","}, {0xFB, "P("}, {0xFC, "Q("}, {0xFD, "R("}, {0xFE, "t("},
};
// Codes whose display name is the code itself: 0x41 shows as "A". The text is not stored here but
// made by FillRanges, so a code moved into this list needs no string.
constexpr CodeRange kOneByteOwn[] = {
    {0x03, 0x03}, {0x07, 0x0D}, {0x0F, 0x13}, {0x1A, 0x3F}, {0x41, 0x7E}, {0x86, 0x87}, {0x8C, 0x8C}, {0x9C, 0x9C},
    {0xA9, 0xA9}, {0xAC, 0xAC}, {0xB5, 0xB5}, {0xB9, 0xB9}, {0xBB, 0xBC}, {0xC2, 0xC3}, {0xCB, 0xCD}, {0xD8, 0xD8},
};
// These show as "@" and take one column. 0xE5 to 0xE7 are meant here as one-byte codes; with a
// second byte, 0xE5 and 0xE6 lead to tables of their own.
constexpr CodeRange kOneByteAt[] = {
    {0x40, 0x40}, {0x90, 0x90}, {0x9D, 0x9D}, {0xB0, 0xB0}, {0xD2, 0xD2}, {0xE5, 0xE7}, {0xF8, 0xF8}, {0xFA, 0xFA},
};
// These have an entry with a zero-length name, so they add no column to a field. The result looks
// the same as for a code without an entry, though here the look-up succeeds.
constexpr CodeRange kOneByteEmpty[] = {{0x00, 0x00}, {0x7F, 0x7F}, {0xF7, 0xF7}, {0xF9, 0xF9}, {0xFF, 0xFF}};

// Tokens 0x7F...
constexpr NameRow kPrefix7FNames[] = {
    {0x00, "Xmin"}, {0x01, "Xmax"}, {0x02, "Xscl"}, {0x04, "Ymin"}, {0x05, "Ymax"}, {0x06, "Yscl"},
    {0x08, "T\xE6\x47min"}, {0x09, "T\xE6\x47max"}, {0x0A, "T\xE6\x47ptch"}, {0x0B, "Xfct"}, {0x0C, "Yfct"},
    {0x0D, "D Start"}, {0x0E, "D End"}, {0x0F, "D pitch"}, {0x10, "RightXmin"}, {0x11, "RightXmax"},
    {0x12, "RightXscl"}, {0x14, "RightYmin"}, {0x15, "RightYmax"}, {0x16, "RightYscl"}, {0x18, "RightT\xE6\x47min"},
    {0x19, "RightT\xE6\x47max"}, {0x1A, "RightT\xE6\x47ptch"}, {0x1D, "c"}, {0x1E, "d"}, {0x1F, "e"},
    {0x20, "Max("}, {0x21, "Det", kBlankAfter}, {0x22, "Arg", kBlankAfter}, {0x23, "Conjg", kBlankAfter},
    {0x24, "ReP", kBlankAfter}, {0x25, "ImP", kBlankAfter}, {0x26, "d/dx("}, {0x27, "d\xE5\xC2/dx\xE5\xC2("},
    {0x28, "Solve("}, {0x29, "\xE5\x51("}, {0x2A, "FMin("}, {0x2B, "FMax("}, {0x2C, "Seq("}, {0x2D, "Min("},
    {0x2E, "Mean("}, {0x2F, "Median("}, {0x40, "Mat", kBlankAfter}, {0x41, "Trn", kBlankAfter},
    {0x42, "*Row", kBlankAfter}, {0x43, "*Row+", kBlankAfter}, {0x44, "Row+", kBlankAfter},
    {0x45, "Swap", kBlankAfter}, {0x46, "Dim", kBlankAfter}, {0x47, "Fill("}, {0x48, "Identity", kBlankAfter},
    {0x49, "Augment("}, {0x4A, "List\xE6\x91Mat("}, {0x4B, "Mat\xE6\x91List("}, {0x4C, "Sum", kBlankAfter},
    {0x4D, "Prod", kBlankAfter}, {0x4E, "Percent", kBlankAfter}, {0x4F, "Cuml", kBlankAfter}, {0x50, "\x7F\x50"},
    {0x51, "List", kBlankAfter}, {0x52, "\xE5\x43List", kBlankAfter}, {0x53, "\x7F\x53"}, {0x54, "\x7F\x54"},
    {0x55, "\x7F\x54"}, {0x60, "Sim Coef"}, {0x61, "Ply Coef"}, {0x62, "Sim Result"}, {0x63, "Ply Result"},
    {0x64, "n"}, {0x65, "I%"}, {0x66, "PV"}, {0x67, "PMT"}, {0x68, "FV"}, {0x6A, "List1"}, {0x6B, "List2"},
    {0x6C, "List3"}, {0x6D, "List4"}, {0x6E, "List5"}, {0x6F, "List6"}, {0x76, "Q\xE5\xD1"}, {0x77, "Q\xE5\xD3"},
    {0x78, "x\xE5\xD1"}, {0x79, "y\xE5\xD1"}, {0x7A, "x\xE5\xD2"}, {0x7B, "y\xE5\xD2"}, {0x7C, "x\xE5\xD3"},
    {0x7D, "y\xE5\xD3"}, {0x85, "logab("}, {0x86, "RndFix("}, {0x8F, "Getkey"}, {0x90, "F Result"},
    {0x91, "F Start"}, {0x92, "F End"}, {0x93, "F pitch"}, {0x94, "R Result"}, {0x95, "R Start"}, {0x96, "R End"},
    {0x97, "H Start"}, {0x98, "H pitch"}, {0xA0, "a\xE5\xDE"}, {0xA1, "a\xE5\xDE\xE5\xDB\xE5\xCE"},
    {0xA2, "a\xE5\xDE\xE5\xDB\xE5\xCF"}, {0xA3, "\xE5\xDE"}, {0xA4, "a\xE5\xCD"}, {0xA5, "a\xE5\xCE"},
    {0xA6, "a\xE5\xCF"}, {0xA7, "b\xE5\xDE"}, {0xA8, "b\xE5\xDE\xE5\xDB\xE5\xCE"},
    {0xA9, "b\xE5\xDE\xE5\xDB\xE5\xCF"}, {0xAA, "b\xE5\xCD"}, {0xAB, "b\xE5\xCE"}, {0xAC, "b\xE5\xCF"},
    {0xAD, "a\xE5\xDEStart"}, {0xAE, "b\xE5\xDEStart"}, {0xB0, " And", kBlankAfter}, {0xB1, " Or", kBlankAfter},
    {0xB3, "Not", kBlankAfter}, {0xC0, "n1"}, {0xC1, "n2"}, {0xC2, "\xC2" "1"}, {0xC3, "\xC2" "2"},
    {0xC4, "x1\xE6\x51n\xE5\xDA"}, {0xC5, "x2\xE6\x51n\xE5\xDA"}, {0xC6, "xp\xE6\x51n\xE5\xDA"}, {0xC7, "\x7F\xC7"},
    {0xC8, "\x7F\xC7" "1"}, {0xC9, "\x7F\xC7" "2"}, {0xCA, "Left"}, {0xCB, "Right"}, {0xCC, "P/Y"}, {0xCD, "C/Y"},
    {0xD0, "F"}, {0xD1, "z"}, {0xD2, "p"}, {0xD3, "t"}, {0xD4, "s"}, {0xD5, "\xE6\x56\xE5\xC2"},
    {0xD6, "r\xE5\xC2"}, {0xD7, "Fdf"}, {0xD8, "Edf"}, {0xD9, "df"}, {0xDA, "SS"}, {0xDB, "MS"}, {0xDC, "SSe"},
    {0xDD, "MSe"}, {0xE9, "CellSum("}, {0xEA, "CellProd("}, {0xEB, "CellMin("}, {0xEC, "CellMax("},
    {0xED, "CellMean("}, {0xEE, "CellMedian("}, {0xEF, "CellIf("}, {0xF0, "\xE5\xB4"}, {0xF1, "\xE5\xB2"},
    {0xF2, "\xE5\xB3t"}, {0xF3, "\xE5\xB4t"}, {0xF4, "\xE5\xB3"},
};
// Together with the rows above, these ranges cover 0x00 to 0xFF once. When a code gets a name,
// take it out of its range, splitting the range if needed, because ranges are filled after the
// rows and would overwrite the name.
constexpr CodeRange kPrefix7FAt[] = {
    {0x03, 0x03}, {0x07, 0x07}, {0x13, 0x13}, {0x17, 0x17}, {0x1B, 0x1C}, {0x30, 0x3F}, {0x56, 0x5F}, {0x69, 0x69},
    {0x70, 0x75}, {0x7E, 0x84}, {0x87, 0x8E}, {0x99, 0x9F}, {0xAF, 0xAF}, {0xB2, 0xB2}, {0xB4, 0xBF}, {0xCE, 0xCF},
    {0xDE, 0xE8}, {0xF5, 0xFF},
};

// Tokens 0xF7...
constexpr NameRow kPrefixF7Names[] = {
    {0x00, "If", kBlankAfter}, {0x01, "Then", kBlankAfter}, {0x02, "Else", kBlankAfter}, {0x03, "IfEnd"},
    {0x04, "For", kBlankAfter}, {0x05, " To", kBlankAfter}, {0x06, " Step", kBlankAfter}, {0x07, "Next"},
    {0x08, "While", kBlankAfter}, {0x09, "WhileEnd"}, {0x0A, "Do"}, {0x0B, "LpWhile", kBlankAfter},
    {0x0C, "Return"}, {0x0D, "Break"}, {0x0E, "Stop"}, {0x10, "Locate", kBlankAfter}, {0x11, "Send("},
    {0x12, "Receive("}, {0x13, "OpenComport38k"}, {0x14, "CloseComport38k"}, {0x15, "Send38k", kBlankAfter},
    {0x16, "Receive38k", kBlankAfter}, {0x18, "ClrText"}, {0x19, "ClrGraph"}, {0x1A, "ClrList", kBlankAfter},
    {0x1C, "S-L-Normal"}, {0x1D, "S-L-Thick"}, {0x1E, "S-L-Broken"}, {0x1F, "S-L-Dot"}, {0x20, "DrawGraph"},
    {0x22, "DrawDyna"}, {0x23, "DrawStat"}, {0x24, "DrawFTG-Con"}, {0x25, "DrawFTG-Plt"}, {0x26, "DrawR-Con"},
    {0x27, "DrawR-Plt"}, {0x28, "DrawR\xE5\x51-Con"}, {0x29, "DrawR\xE5\x51-Plt"}, {0x2A, "DrawWeb", kBlankAfter},
    {0x2B, "NormalG", kBlankAfter}, {0x2C, "ThickG", kBlankAfter}, {0x2D, "BrokenThickG", kBlankAfter},
    {0x2E, "DispF-Tbl"}, {0x2F, "DispR-Tbl"}, {0x32, "NPPlot"}, {0x33, "Sinusoidal"}, {0x34, "SinReg", kBlankAfter},
    {0x35, "Logistic"}, {0x36, "LogisticReg", kBlankAfter}, {0x3F, "DotG", kBlankAfter},
    {0x40, "1-Variable", kBlankAfter}, {0x41, "2-Variable", kBlankAfter}, {0x42, "LinearReg", kBlankAfter},
    {0x43, "Med-MedLine", kBlankAfter}, {0x44, "QuadReg", kBlankAfter}, {0x45, "CubicReg", kBlankAfter},
    {0x46, "QuartReg", kBlankAfter}, {0x47, "LogReg", kBlankAfter}, {0x48, "ExpReg", kBlankAfter},
    {0x49, "PowerReg", kBlankAfter}, {0x4A, "S-Gph1", kBlankAfter}, {0x4B, "S-Gph2", kBlankAfter},
    {0x4C, "S-Gph3", kBlankAfter}, {0x4D, "Square"}, {0x4E, "Cross"}, {0x4F, "Dot"}, {0x50, "Scatter"},
    {0x51, "xyLine"}, {0x52, "Hist"}, {0x53, "MedBox"}, {0x55, "N-Dist"}, {0x56, "Broken"}, {0x57, "Linear"},
    {0x58, "Med-Med"}, {0x59, "Quad"}, {0x5A, "Cubic"}, {0x5B, "Quart"}, {0x5C, "Log"}, {0x5D, "Exp"},
    {0x5E, "Power"}, {0x60, "S-WindAuto"}, {0x61, "S-WindMan"}, {0x62, "Graph X="}, {0x63, "Y=Type"},
    {0x64, "r=Type"}, {0x65, "ParamType"}, {0x67, "X=cType"}, {0x6A, "Y>Type"}, {0x6B, "Y<Type"},
    {0x6C, "Y\x12Type"}, {0x6D, "Y\x10Type"}, {0x70, "G-Connect"}, {0x71, "G-Plot"}, {0x76, "Resid-None"},
    {0x77, "Resid-List", kBlankAfter}, {0x78, "BG-None"}, {0x79, "BG-Pict", kBlankAfter}, {0x7A, "GridOff"},
    {0x7D, "GridOn"}, {0x80, "D Var", kBlankAfter}, {0x88, "VarRange"}, {0x8C, "SketchNormal", kBlankAfter},
    {0x8D, "SketchThick", kBlankAfter}, {0x8E, "SketchBroken", kBlankAfter}, {0x8F, "SketchDot", kBlankAfter},
    {0x90, "a\xE5\xDEType"}, {0x91, "a\xE5\xDE\xE5\xDB\xE5\xCEType"}, {0x92, "a\xE5\xDE\xE5\xDB\xE5\xCFType"},
    {0x93, "StoPict", kBlankAfter}, {0x94, "RclPict", kBlankAfter}, {0x95, "StoGMEM", kBlankAfter},
    {0x96, "RclGMEM", kBlankAfter}, {0x97, "StoV-Win", kBlankAfter}, {0x98, "RclV-Win", kBlankAfter},
    {0x9F, "RclCapt", kBlankAfter}, {0xA0, "Tangent", kBlankAfter}, {0xA1, "Normal", kBlankAfter},
    {0xA2, "Inverse", kBlankAfter}, {0xA3, "Vertical", kBlankAfter}, {0xA4, "Horizontal", kBlankAfter},
    {0xA5, "Text", kBlankAfter}, {0xA6, "Circle", kBlankAfter}, {0xA7, "F-Line", kBlankAfter},
    {0xA8, "PlotOn", kBlankAfter}, {0xA9, "PlotOff", kBlankAfter}, {0xAA, "PlotChg", kBlankAfter},
    {0xAB, "PxlOn", kBlankAfter}, {0xAC, "PxlOff", kBlankAfter}, {0xAD, "PxlChg", kBlankAfter}, {0xAF, "PxlTest("},
    {0xB0, "SortA("}, {0xB1, "SortD("}, {0xB2, "VarList1"}, {0xB3, "VarList2"}, {0xB4, "VarList3"},
    {0xB5, "VarList4"}, {0xB6, "VarList5"}, {0xB7, "VarList6"}, {0xB8, "File1"}, {0xB9, "File2"}, {0xBA, "File3"},
    {0xBB, "File4"}, {0xBC, "File5"}, {0xBD, "File6"}, {0xBE, "Y=DrawSpeedNorm"}, {0xBF, "Y=DrawSpeedHigh"},
    {0xC0, "FuncOn"}, {0xC1, "SimulOn"}, {0xC2, "AxesOn"}, {0xC3, "CoordOn"}, {0xC4, "LabelOn"}, {0xC5, "DerivOn"},
    {0xC6, "LocusOn"}, {0xC7, "\xE5\x51" "dispOn"}, {0xC8, "G SelOn", kBlankAfter}, {0xC9, "T SelOn", kBlankAfter},
    {0xCA, "D SelOn", kBlankAfter}, {0xCB, "R SelOn", kBlankAfter}, {0xCC, "DrawOn"}, {0xCD, "ab/c"}, {0xCE, "d/c"},
    {0xD0, "FuncOff"}, {0xD1, "SimulOff"}, {0xD2, "AxesOff"}, {0xD3, "CoordOff"}, {0xD4, "LabelOff"},
    {0xD5, "DerivOff"}, {0xD6, "LocusOff"}, {0xD7, "\xE5\x51" "dispOff"}, {0xD8, "G SelOff", kBlankAfter},
    {0xD9, "T SelOff", kBlankAfter}, {0xDA, "D SelOff", kBlankAfter}, {0xDB, "R SelOff", kBlankAfter},
    {0xDC, "DrawOff"},
};
// The gaps between the rows above. Giving 0x68 a name, for instance, means shrinking {0x68, 0x69}
// to {0x69, 0x69}.
constexpr CodeRange kPrefixF7At[] = {
    {0x0F, 0x0F}, {0x17, 0x17}, {0x1B, 0x1B}, {0x21, 0x21}, {0x30, 0x31}, {0x37, 0x3E}, {0x54, 0x54}, {0x5F, 0x5F},
    {0x66, 0x66}, {0x68, 0x69}, {0x6E, 0x6F}, {0x72, 0x75}, {0x7B, 0x7C}, {0x7E, 0x7F}, {0x81, 0x87}, {0x89, 0x8B},
    {0x99, 0x9E}, {0xAE, 0xAE}, {0xCF, 0xCF}, {0xDD, 0xFF},
};

// Tokens 0xF9...
constexpr NameRow kPrefixF9Names[] = {
    {0x01, "\xE6\x9E" "Dec"}, {0x02, "\xE6\x9EHex"}, {0x03, "\xE6\x9E" "Bin"}, {0x04, "\xE6\x9EOct"},
    {0x05, "\xE6\x9E" "DMS"}, {0x06, "\xE6\x9E" "a+b\x7F\x50"}, {0x07, "\xE6\x9Er\x7F\x54\xE6\x47"}, {0x08, "Real"},
    {0x09, "a+b\x7F\x50"}, {0x0A, "r\x7F\x54\xE6\x47"}, {0x0B, "EngOn"}, {0x0C, "EngOff"}, {0x10, "Sel a\xE5\xCD"},
    {0x11, "Sel a\xE5\xCE"}, {0x12, "c\xE5\xDE"}, {0x13, "c\xE5\xDE\xE5\xDB\xE5\xCE"},
    {0x14, "c\xE5\xDE\xE5\xDB\xE5\xCF"}, {0x15, "c\xE5\xCD"}, {0x16, "c\xE5\xCE"}, {0x17, "c\xE5\xCF"},
    {0x18, "c\xE5\xDEStart"}, {0x1B, "f\xE5\xDE"}, {0x1C, "File", kBlankAfter}, {0x1D, "VarList", kBlankAfter},
    {0x1E, "ClrMat", kBlankAfter}, {0x20, "ZoomAuto"}, {0x21, "Xdot"}, {0x22, "RightXdot"},
};
// The last range runs up to 0xFF, so every second byte after 0x22 shows as "@" until a row is
// added and the range start is moved.
constexpr CodeRange kPrefixF9At[] = {{0x00, 0x00}, {0x0D, 0x0F}, {0x19, 0x1A}, {0x1F, 0x1F}, {0x23, 0xFF}};

// Characters 0xE5...
constexpr CodeRange kPrefixE5Own[] = {
    {0x01, 0x1E}, {0x20, 0x35}, {0x40, 0x51}, {0x53, 0x58}, {0x60, 0x7E}, {0x80, 0x82}, {0x90, 0xA7}, {0xB0, 0xDF},
};
// The exact complement of the own-character ranges above: 0x1E is its own character, 0x1F is
// undefined, 0x20 is its own character again. A change to one list needs the matching change in
// the other.
constexpr CodeRange kPrefixE5Undefined[] = {
    {0x00, 0x00}, {0x1F, 0x1F}, {0x36, 0x3F}, {0x52, 0x52}, {0x59, 0x5F}, {0x7F, 0x7F}, {0x83, 0x8F}, {0xA8, 0xAF},
    {0xE0, 0xFF},
};

// Characters 0xE6...
constexpr CodeRange kPrefixE6Own[] = {
    {0x01, 0x35}, {0x40, 0x58}, {0x60, 0x7E}, {0x80, 0x82}, {0x90, 0xAA}, {0xB0, 0xDF},
};
// Complements the list above in the same way, but with different borders from the 0xE5 set: 0x52
// and 0x1F are characters here and undefined there.
constexpr CodeRange kPrefixE6Undefined[] = {
    {0x00, 0x00}, {0x36, 0x3F}, {0x59, 0x5F}, {0x7F, 0x7F}, {0x83, 0x8F}, {0xAB, 0xAF}, {0xE0, 0xFF},
};

// The array length is deduced from the argument, so the count follows when rows are added or
// removed. The pair only points at the array, which must outlive it; the arrays used here last for
// the whole program.
template <std::size_t N>
constexpr std::pair<const NameRow*, int> Rows(const NameRow (&rows)[N])
{
    return {rows, static_cast<int>(N)};
}
template <std::size_t N>
constexpr std::pair<const CodeRange*, int> Ranges(const CodeRange (&ranges)[N])
{
    return {ranges, static_cast<int>(N)};
}

// How one table is filled.
struct TableSource {
    // Compared with the high byte of a token code by TokenNameTableOfPrefix, and written as the
    // first byte of own-character names by FillRanges.
    std::uint8_t prefix; // 0 for the one-byte tokens
    std::pair<const NameRow*, int> names;
    std::pair<const CodeRange*, int> own;
    std::pair<const CodeRange*, int> undefined;
    // For the 0xE5 and 0xE6 tables this is a two-byte character, so an undefined code still takes
    // one column there, as "@" does in the other tables.
    const char* undefinedName;
    std::pair<const CodeRange*, int> empty;
};

// A null pointer with count 0: the filling loops compare with the count first and so never follow
// the pointer.
constexpr std::pair<const NameRow*, int> kNoNames = {nullptr, 0};
constexpr std::pair<const CodeRange*, int> kNoRanges = {nullptr, 0};

// In the order of the table indices.
const TableSource kSources[kTokenNameTableCount] = {
    {0x00, Rows(kOneByteNames), Ranges(kOneByteOwn), Ranges(kOneByteAt), "@", Ranges(kOneByteEmpty)},
    {0x7F, Rows(kPrefix7FNames), kNoRanges, Ranges(kPrefix7FAt), "@", kNoRanges},
    {0xF7, Rows(kPrefixF7Names), kNoRanges, Ranges(kPrefixF7At), "@", kNoRanges},
    {0xF9, Rows(kPrefixF9Names), kNoRanges, Ranges(kPrefixF9At), "@", kNoRanges},
    {0xE5, kNoNames, Ranges(kPrefixE5Own), Ranges(kPrefixE5Undefined), "\xE5\x40", kNoRanges},
    {0xE6, kNoNames, Ranges(kPrefixE6Own), Ranges(kPrefixE6Undefined), "\xE6\x40", kNoRanges},
};

// The tables with the names of the tokens that are their own character.
struct BuiltTables {
    // Starts out zeroed. A name that is still null after filling marks a code that no row or range
    // covers, and EntryOf reports it as having no name.
    TokenNameTables entries{};
    // Holds up to two bytes and a terminator per code. Entries point into this array, so the
    // object must stay where it was built: a copy would hold pointers into the original.
    char own[kTokenNameTableCount][256][3]{};
};

// Stores the pointer, not the text, so name must live as long as the tables: a string literal or a
// slot of the own array. A second call for the same code replaces the first.
void SetEntry(TokenNameEntry* entry, const char* name, bool blank)
{
    entry->name = name;
    // "sin" with a blank gives 3 | 0x80 = 0x83. The length shares the byte with the flag, so a
    // name of 128 bytes or more would disturb bit 7; the limit of 31 bytes keeps well below that.
    entry->flags = static_cast<std::uint8_t>(std::strlen(name) | (blank ? kTokenNameBlankAfter : 0));
}

// Gives every code in the ranges the same name, or, when name is null, a name made from the code
// itself. An empty string is not null: it sets the empty name.
void FillRanges(BuiltTables* built, int table, std::pair<const CodeRange*, int> ranges, const char* name)
{
    const std::uint8_t prefix = kSources[table].prefix;
    for (int r = 0; r < ranges.second; ++r) {
        // The counter is an int on purpose: several ranges end at 0xFF, and an 8-bit counter would
        // wrap to 0 there and never leave the loop.
        for (int low = ranges.first[r].first; low <= ranges.first[r].last; ++low) {
            const char* text = name;
            if (text == nullptr) {
                char* own = built->own[table][low];
                // With prefix 0xE5 and low 0x51 the slot becomes E5 51 00; with prefix 0 and low
                // 0x41 it becomes 41 00. The third byte is not written and relies on the zeroed
                // array for the terminator.
                own[0] = static_cast<char>(prefix != 0 ? prefix : low);
                own[1] = static_cast<char>(prefix != 0 ? low : 0);
                text = own;
            }
            SetEntry(&built->entries[table][low], text, false);
        }
    }
}

// Fills the one static object and returns its address. It is meant to run once, from
// TokenNameTable, which keeps the result.
BuiltTables* Build()
{
    static BuiltTables built;
    for (int table = 0; table < kTokenNameTableCount; ++table) {
        const TableSource& source = kSources[table];
        for (int i = 0; i < source.names.second; ++i) {
            const NameRow& row = source.names.first[i];
            SetEntry(&built.entries[table][row.code], row.name, row.blank);
        }
        // Rows come first, then own characters, undefined codes and empty names. A code listed
        // twice would keep the last of these; the present lists do not overlap, so the order has
        // no effect on them.
        FillRanges(&built, table, source.own, nullptr);
        FillRanges(&built, table, source.undefined, source.undefinedName);
        FillRanges(&built, table, source.empty, "");
    }
    return &built;
}

// Returns null for a prefix without a table, such as 0xE7, for a code above 0xFFFF and for an
// entry without a name, so callers need only one test.
const TokenNameEntry* EntryOf(unsigned code)
{
    // A code below 0x100 goes straight to the one-byte table, even when its value is a prefix:
    // 0xE5 finds "@", while 0xE551 goes to the 0xE5 table at index 0x51.
    const int table = code < 0x100 ? TOKEN_TABLE_ONE_BYTE : TokenNameTableOfPrefix(code >> 8);
    if (code > 0xFFFF || table < 0)
        return nullptr;
    // Reached only with a table index of 0 to 5, and the mask keeps the second index within 256.
    const TokenNameEntry* entry = &TokenNameTable()[table][code & 0xFF];
    return entry->name != nullptr ? entry : nullptr;
}

// The callers test for the terminator before calling. A lead byte directly before the terminator
// counts as one byte, since a step of two would jump over the end of the string. The cast keeps
// codes above 0x7F positive where char is signed.
int CharacterBytes(const char* p)
{
    return TokIsLeadByte(static_cast<unsigned char>(*p)) && p[1] != 0 ? 2 : 1;
}

} // namespace

// The first call builds the tables and later calls return the same ones. Initialization of a local
// static runs once even if several threads arrive together.
const TokenNameTables& TokenNameTable()
{
    static const BuiltTables* built = Build();
    return built->entries;
}

int TokenNameTableOfPrefix(unsigned prefix)
{
    // Starts at 1 because table 0 has prefix 0, which the return below handles.
    for (int table = 1; table < kTokenNameTableCount; ++table) {
        if (kSources[table].prefix == prefix)
            return table;
    }
    return prefix == 0 ? TOKEN_TABLE_ONE_BYTE : -1;
}

// Copies without a length check, so out must have room for kTokenTextBytes: 31 name bytes, the
// blank and the terminator. Code 0x81 gives "sin ", 0xF718 gives "ClrText" and 0xE700 the empty
// text.
char* TokenToText(unsigned code, char* out)
{
    out[0] = 0;
    const TokenNameEntry* entry = EntryOf(code);
    if (entry == nullptr)
        return out;
    std::strcpy(out, entry->name);
    if ((entry->flags & kTokenNameBlankAfter) != 0)
        std::strcat(out, " ");
    return out;
}

// Counts characters, not bytes: "sin" followed by E5 CA is five bytes but four columns.
int TextColumns(const char* text)
{
    int columns = 0;
    for (const char* p = text; *p != 0; p += CharacterBytes(p))
        ++columns;
    return columns;
}

// Includes the blank after the name: 0x91 has four characters and a blank and so gives 5. A code
// without a name gives 0.
int TokenColumns(unsigned code)
{
    char name[kTokenTextBytes];
    return TextColumns(TokenToText(code, name));
}

// With tokens 0x81 0x31, width 6 gives "sin 1" and one blank, width 4 gives "sin " and width 2
// gives "si". Each column takes at most two bytes, which is why TokenFieldBytes reserves 2 * width
// + 1.
char* TokensToField(const TokByte* tokens, char* out, int width)
{
    // Set before the width test, so even a width of 0 or less leaves a valid empty string; out
    // needs at least one byte in that case.
    out[0] = 0;
    if (width < 1)
        return out;
    char* end = out;
    int left = width;
    // Ends at the zero token or as soon as the field is full, so the tokens behind a full field
    // are not looked up.
    for (const TokByte* p = tokens; *p != 0 && left > 0; p = TokNext(p)) {
        char name[kTokenTextBytes];
        TokenToText(TokCode(p), name);
        // Whole characters only, as many as the columns left take.
        for (const char* c = name; *c != 0 && left > 0; --left) {
            // left falls by one per character while end moves by one or two bytes, so a cut cannot
            // separate a lead byte from its second byte.
            const int bytes = CharacterBytes(c);
            std::memcpy(end, c, static_cast<std::size_t>(bytes));
            end += bytes;
            c += bytes;
        }
    }
    // Fills the columns still free. Tokens with an empty name used none, so the field comes out at
    // exactly width columns whatever the string holds.
    for (; left > 0; --left)
        *end++ = ' ';
    *end = 0;
    return out;
}
