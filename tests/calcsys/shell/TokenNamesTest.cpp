// Token display names: the six tables against their listing, the field
// texts, and the glyphs of every name.
#include "calcsys/shell/TokenNames.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace token_names_test {

namespace {

// The names table by table, in the order one-byte, 0x7F, 0xF7, 0xF9, 0xE5,
// 0xE6: "code name" entries split by "; " (a trailing · is the blank after
// the name; {E5B4} a two-byte character, {86} a one-byte code), then lists of
// codes and code ranges: "own character" (the token's own code), "@", an
// undefined mark such as {E540}, and "empty".
const char* const kListings[] = {
    R"n(01 f; 02 p; 04 {E64B}; 05 m; 06 k; 0E {E691}; 14 f{E5D1}; 15 f{E5D2}; 16 f{E5D3}; 17 f{E5D4}; )n"
    R"n(18 f{E5D5}; 19 f{E5D6}; 80 Pol(; 81 sin·; 82 cos·; 83 tan·; 84 h; 85 ln·; 88 {E5B1}; 89 +; 8A xnor; )n"
    R"n(8B {E5C2}; 8D {E6BB}(; 8E Mod; 8F {E551}x{E5C2}; 91 sin{E5CA}·; 92 cos{E5CA}·; 93 tan{E5CA}·; 94 d; )n"
    R"n(95 log·; 96 {E5DF}{86}; 97 Abs·; 98 {1C}; 99 -; 9A xor; 9B {E5CA}; 9E Med; 9F {E551}x; A0 Rec(; )n"
    R"n(A1 sinh·; A2 cosh·; A3 tanh·; A4 o; A5 e^; A6 Int·; A7 Not·; A8 ^; AA or; AB !; AD minY; AE minX; )n"
    R"n(AF n; B1 sinh{E5CA}·; B2 cosh{E5CA}·; B3 tanh{E5CA}·; B4 b; B6 Frac·; B7 Neg·; B8 {E5DD}{86}; )n"
    R"n(BA and; BD maxY; BE maxX; BF {E551}y{E5C2}; C0 Ans; C1 Ran# ; C4 x{E651}n; C5 x{E651}n{E5DA}; )n"
    R"n(C6 y{E651}n; C7 y{E651}n{E5DA}; C8 a; C9 b; CA r; CE {E647}; CF {E551}y; D0 {E64F}; D1 Cls; D3 Rnd; )n"
    R"n(D4 Dec; D5 Hex; D6 Bin; D7 Oct; D9 Norm·; DA Deg; DB Rad; DC Gra; DD Eng; DE Intg·; DF {E551}xy; )n"
    R"n(E0 Plot·; E1 Line; E2 Lbl·; E3 Fix·; E4 Sci·; E8 Dsz·; E9 Isz·; EA Factor·; EB ViewWindow·; )n"
    R"n(EC Goto·; ED Prog·; EE Graph Y=; EF Graph {E6BB}; F0 Graph Y>; F1 Graph Y<; F2 Graph Y{12}; )n"
    R"n(F3 Graph Y{10}; F4 Graph r=; F5 Graph(X,Y)=(; F6 ,; FB P(; FC Q(; FD R(; )n"
    R"n(FE t(. own character: 03, 07-0D, 0F-13, 1A-3F, 41-7E, 86-87, 8C, 9C, A9, AC, B5, B9, BB-BC, C2-C3, )n"
    R"n(CB-CD, D8; )n"
    R"n(@: 40, 90, 9D, B0, D2, E5-E7, F8, FA; empty: 00, 7F, F7, F9, FF.)n",
    R"n(00 Xmin; 01 Xmax; 02 Xscl; 04 Ymin; 05 Ymax; 06 Yscl; 08 T{E647}min; 09 T{E647}max; 0A T{E647}ptch; )n"
    R"n(0B Xfct; 0C Yfct; 0D D Start; 0E D End; 0F D pitch; 10 RightXmin; 11 RightXmax; 12 RightXscl; )n"
    R"n(14 RightYmin; 15 RightYmax; 16 RightYscl; 18 RightT{E647}min; 19 RightT{E647}max; )n"
    R"n(1A RightT{E647}ptch; 1D c; 1E d; 1F e; 20 Max(; 21 Det·; 22 Arg·; 23 Conjg·; 24 ReP·; 25 ImP·; )n"
    R"n(26 d/dx(; 27 d{E5C2}/dx{E5C2}(; 28 Solve(; 29 {E551}(; 2A FMin(; 2B FMax(; 2C Seq(; 2D Min(; )n"
    R"n(2E Mean(; 2F Median(; 40 Mat·; 41 Trn·; 42 *Row·; 43 *Row+·; 44 Row+·; 45 Swap·; 46 Dim·; 47 Fill(; )n"
    R"n(48 Identity·; 49 Augment(; 4A List{E691}Mat(; 4B Mat{E691}List(; 4C Sum·; 4D Prod·; 4E Percent·; )n"
    R"n(4F Cuml·; 50 {7F50}; 51 List·; 52 {E543}List·; 53 {7F53}; 54 {7F54}; 55 {7F54}; 60 Sim Coef; )n"
    R"n(61 Ply Coef; 62 Sim Result; 63 Ply Result; 64 n; 65 I%; 66 PV; 67 PMT; 68 FV; 6A List1; 6B List2; )n"
    R"n(6C List3; 6D List4; 6E List5; 6F List6; 76 Q{E5D1}; 77 Q{E5D3}; 78 x{E5D1}; 79 y{E5D1}; 7A x{E5D2}; )n"
    R"n(7B y{E5D2}; 7C x{E5D3}; 7D y{E5D3}; 85 logab(; 86 RndFix(; 8F Getkey; 90 F Result; 91 F Start; )n"
    R"n(92 F End; 93 F pitch; 94 R Result; 95 R Start; 96 R End; 97 H Start; 98 H pitch; A0 a{E5DE}; )n"
    R"n(A1 a{E5DE}{E5DB}{E5CE}; A2 a{E5DE}{E5DB}{E5CF}; A3 {E5DE}; A4 a{E5CD}; A5 a{E5CE}; A6 a{E5CF}; )n"
    R"n(A7 b{E5DE}; A8 b{E5DE}{E5DB}{E5CE}; A9 b{E5DE}{E5DB}{E5CF}; AA b{E5CD}; AB b{E5CE}; AC b{E5CF}; )n"
    R"n(AD a{E5DE}Start; AE b{E5DE}Start; B0  And·; B1  Or·; B3 Not·; C0 n1; C1 n2; C2 {C2}1; C3 {C2}2; )n"
    R"n(C4 x1{E651}n{E5DA}; C5 x2{E651}n{E5DA}; C6 xp{E651}n{E5DA}; C7 {7FC7}; C8 {7FC7}1; C9 {7FC7}2; )n"
    R"n(CA Left; CB Right; CC P/Y; CD C/Y; D0 F; D1 z; D2 p; D3 t; D4 s; D5 {E656}{E5C2}; D6 r{E5C2}; )n"
    R"n(D7 Fdf; D8 Edf; D9 df; DA SS; DB MS; DC SSe; DD MSe; E9 CellSum(; EA CellProd(; EB CellMin(; )n"
    R"n(EC CellMax(; ED CellMean(; EE CellMedian(; EF CellIf(; F0 {E5B4}; F1 {E5B2}; F2 {E5B3}t; )n"
    R"n(F3 {E5B4}t; )n"
    R"n(F4 {E5B3}. @: 03, 07, 13, 17, 1B-1C, 30-3F, 56-5F, 69, 70-75, 7E-84, 87-8E, 99-9F, AF, B2, B4-BF, )n"
    R"n(CE-CF, DE-E8, F5-FF.)n",
    R"n(00 If·; 01 Then·; 02 Else·; 03 IfEnd; 04 For·; 05  To·; 06  Step·; 07 Next; 08 While·; 09 WhileEnd; )n"
    R"n(0A Do; 0B LpWhile·; 0C Return; 0D Break; 0E Stop; 10 Locate·; 11 Send(; 12 Receive(; )n"
    R"n(13 OpenComport38k; 14 CloseComport38k; 15 Send38k·; 16 Receive38k·; 18 ClrText; 19 ClrGraph; )n"
    R"n(1A ClrList·; 1C S-L-Normal; 1D S-L-Thick; 1E S-L-Broken; 1F S-L-Dot; 20 DrawGraph; 22 DrawDyna; )n"
    R"n(23 DrawStat; 24 DrawFTG-Con; 25 DrawFTG-Plt; 26 DrawR-Con; 27 DrawR-Plt; 28 DrawR{E551}-Con; )n"
    R"n(29 DrawR{E551}-Plt; 2A DrawWeb·; 2B NormalG·; 2C ThickG·; 2D BrokenThickG·; 2E DispF-Tbl; )n"
    R"n(2F DispR-Tbl; 32 NPPlot; 33 Sinusoidal; 34 SinReg·; 35 Logistic; 36 LogisticReg·; 3F DotG·; )n"
    R"n(40 1-Variable·; 41 2-Variable·; 42 LinearReg·; 43 Med-MedLine·; 44 QuadReg·; 45 CubicReg·; )n"
    R"n(46 QuartReg·; 47 LogReg·; 48 ExpReg·; 49 PowerReg·; 4A S-Gph1·; 4B S-Gph2·; 4C S-Gph3·; 4D Square; )n"
    R"n(4E Cross; 4F Dot; 50 Scatter; 51 xyLine; 52 Hist; 53 MedBox; 55 N-Dist; 56 Broken; 57 Linear; )n"
    R"n(58 Med-Med; 59 Quad; 5A Cubic; 5B Quart; 5C Log; 5D Exp; 5E Power; 60 S-WindAuto; 61 S-WindMan; )n"
    R"n(62 Graph X=; 63 Y=Type; 64 r=Type; 65 ParamType; 67 X=cType; 6A Y>Type; 6B Y<Type; 6C Y{12}Type; )n"
    R"n(6D Y{10}Type; 70 G-Connect; 71 G-Plot; 76 Resid-None; 77 Resid-List·; 78 BG-None; 79 BG-Pict·; )n"
    R"n(7A GridOff; 7D GridOn; 80 D Var·; 88 VarRange; 8C SketchNormal·; 8D SketchThick·; 8E SketchBroken·; )n"
    R"n(8F SketchDot·; 90 a{E5DE}Type; 91 a{E5DE}{E5DB}{E5CE}Type; 92 a{E5DE}{E5DB}{E5CF}Type; 93 StoPict·; )n"
    R"n(94 RclPict·; 95 StoGMEM·; 96 RclGMEM·; 97 StoV-Win·; 98 RclV-Win·; 9F RclCapt·; A0 Tangent·; )n"
    R"n(A1 Normal·; A2 Inverse·; A3 Vertical·; A4 Horizontal·; A5 Text·; A6 Circle·; A7 F-Line·; )n"
    R"n(A8 PlotOn·; A9 PlotOff·; AA PlotChg·; AB PxlOn·; AC PxlOff·; AD PxlChg·; AF PxlTest(; B0 SortA(; )n"
    R"n(B1 SortD(; B2 VarList1; B3 VarList2; B4 VarList3; B5 VarList4; B6 VarList5; B7 VarList6; B8 File1; )n"
    R"n(B9 File2; BA File3; BB File4; BC File5; BD File6; BE Y=DrawSpeedNorm; BF Y=DrawSpeedHigh; )n"
    R"n(C0 FuncOn; C1 SimulOn; C2 AxesOn; C3 CoordOn; C4 LabelOn; C5 DerivOn; C6 LocusOn; C7 {E551}dispOn; )n"
    R"n(C8 G SelOn·; C9 T SelOn·; CA D SelOn·; CB R SelOn·; CC DrawOn; CD ab/c; CE d/c; D0 FuncOff; )n"
    R"n(D1 SimulOff; D2 AxesOff; D3 CoordOff; D4 LabelOff; D5 DerivOff; D6 LocusOff; D7 {E551}dispOff; )n"
    R"n(D8 G SelOff·; D9 T SelOff·; DA D SelOff·; DB R SelOff·; )n"
    R"n(DC DrawOff. @: 0F, 17, 1B, 21, 30-31, 37-3E, 54, 5F, 66, 68-69, 6E-6F, 72-75, 7B-7C, 7E-7F, 81-87, )n"
    R"n(89-8B, 99-9E, AE, CF, DD-FF.)n",
    R"n(01 {E69E}Dec; 02 {E69E}Hex; 03 {E69E}Bin; 04 {E69E}Oct; 05 {E69E}DMS; 06 {E69E}a+b{7F50}; )n"
    R"n(07 {E69E}r{7F54}{E647}; 08 Real; 09 a+b{7F50}; 0A r{7F54}{E647}; 0B EngOn; 0C EngOff; )n"
    R"n(10 Sel a{E5CD}; 11 Sel a{E5CE}; 12 c{E5DE}; 13 c{E5DE}{E5DB}{E5CE}; 14 c{E5DE}{E5DB}{E5CF}; )n"
    R"n(15 c{E5CD}; 16 c{E5CE}; 17 c{E5CF}; 18 c{E5DE}Start; 1B f{E5DE}; 1C File·; 1D VarList·; 1E ClrMat·; )n"
    R"n(20 ZoomAuto; 21 Xdot; 22 RightXdot. @: 00, 0D-0F, 19-1A, 1F, 23-FF.)n",
    R"n(own character: 01-1E, 20-35, 40-51, 53-58, 60-7E, 80-82, 90-A7, B0-DF; )n"
    R"n({E540}: 00, 1F, 36-3F, 52, 59-5F, 7F, 83-8F, A8-AF, E0-FF.)n",
    R"n(own character: 01-35, 40-58, 60-7E, 80-82, 90-AA, B0-DF; )n"
    R"n({E640}: 00, 36-3F, 59-5F, 7F, 83-8F, AB-AF, E0-FF.)n",
};
// The position in this array is the table number: it must match the order of kListings and of the
// rows in TokenNameTable(). The 0x00 stands for codes of one byte, which carry no prefix.
constexpr unsigned kPrefixes[] = {0x00, 0x7F, 0xF7, 0xF9, 0xE5, 0xE6};

// Cuts at each separator and keeps empty pieces, so a text without a separator comes back as a
// single piece. The separator must not be empty, because the search position moves on by its
// length.
std::vector<std::string> Split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        // The last piece runs to the end of the text; substr cuts an npos length down to what is
        // left.
        parts.emplace_back(text.substr(at, next == std::string_view::npos ? text.npos : next - at));
        if (next == std::string_view::npos)
            return parts;
        at = next + separator.size();
    }
}

// "sin{E5CA}·" as calculator characters: "sin", 0xE5 0xCA and a blank.
std::string Decode(std::string_view notation)
{
    // The middle dot takes two bytes in UTF-8, so it has to be compared and skipped as a pair.
    // Near the end of the notation substr returns a shorter piece, which simply does not match.
    static const std::string kBlankMark = "\xC2\xB7";
    std::string bytes;
    for (std::size_t i = 0; i < notation.size();) {
        if (notation.substr(i, kBlankMark.size()) == kBlankMark) {
            bytes += ' ';
            i += kBlankMark.size();
        } else if (notation[i] == '{') {
            const std::size_t close = notation.find('}', i);
            const std::string hex(notation.substr(i + 1, close - i - 1));
            const unsigned long code = std::strtoul(hex.c_str(), nullptr, 16);
            // Four digits make two bytes, high byte first: {E5CA} becomes 0xE5 0xCA. Two digits
            // make one, so {86} adds only 0x86. Going by the digit count rather than the value
            // keeps the notation explicit about the length.
            if (hex.size() == 4)
                bytes += static_cast<char>(code >> 8);
            bytes += static_cast<char>(code & 0xFF);
            i = close + 1;
        } else {
            // Everything else stands for itself, blanks inside a name included.
            bytes += notation[i++];
        }
    }
    return bytes;
}

// The expected name of every low byte of one table.
std::map<unsigned, std::string> ParseListing(std::string listing, unsigned prefix)
{
    // Filled in two passes: first the named entries, then the lists of codes that share a kind of
    // name. Together they must reach each low byte once; a double shows up below, a gap in the
    // size check of the calling test.
    std::map<unsigned, std::string> names;
    // The listing came in by value, so trimming it leaves kListings alone. With the stop left on,
    // the last range would still parse, but the text would no longer end in a plain code.
    listing.pop_back(); // the final full stop
    std::string lists = listing;
    // Looks for the place where the named entries end. The one-byte table closes them with its
    // own-character list, the 0x7F, 0xF7 and 0xF9 tables with their "@" list. The leading full
    // stop matters: in the one-byte table "@: " follows a semicolon and so cannot be mistaken for
    // the boundary.
    for (const char* kind : {". own character: ", ". @: "}) {
        const std::size_t at = listing.find(kind);
        // The 0xE5 and 0xE6 listings begin with a list and have no named entries, so they skip
        // this pass and the whole text is read as lists. 14 is the length of "own character:".
        if (at != std::string::npos && listing.compare(0, 14, "own character:") != 0) {
            for (const std::string& entry : Split(std::string_view(listing).substr(0, at), "; ")) {
                // Only the first blank separates code and name. In "B0  And·" the second blank
                // therefore belongs to the name, which becomes " And ".
                const std::size_t blank = entry.find(' ');
                names[std::strtoul(entry.substr(0, blank).c_str(), nullptr, 16)] = Decode(entry.substr(blank + 1));
            }
            // Steps over the full stop and blank, so the rest starts with the kind of the first
            // list.
            lists = listing.substr(at + 2);
            break;
        }
    }
    for (const std::string& part : Split(lists, "; ")) {
        const std::size_t colon = part.find(": ");
        const std::string kind = part.substr(0, colon);
        for (const std::string& range : Split(std::string_view(part).substr(colon + 2), ", ")) {
            // strtoul stops at the dash, so "07-0D" gives 0x07 here and 0x0D from the text behind
            // the dash. A single code such as "03" is a range of one.
            const unsigned first = std::strtoul(range.c_str(), nullptr, 16);
            const std::size_t dash = range.find('-');
            const unsigned last =
                dash == std::string::npos ? first : std::strtoul(range.c_str() + dash + 1, nullptr, 16);
            // Both ends belong to the range. The counter is wider than a byte, so a range ending
            // at FF passes 0xFF and ends instead of wrapping to 0.
            for (unsigned low = first; low <= last; ++low) {
                std::string name;
                // An own character is the token's code itself: one byte without a prefix,
                // otherwise prefix and low byte, as in 0xE5 0x01. "@" and the marks in braces go
                // through Decode, and "empty" leaves the name blank.
                if (kind == "own character")
                    name = prefix == 0 ? std::string(1, static_cast<char>(low))
                                       : std::string{static_cast<char>(prefix), static_cast<char>(low)};
                else if (kind != "empty")
                    name = Decode(kind);
                // emplace refuses a key that is already there, so a code that is both named and
                // listed, or sits in two ranges, fails here instead of quietly replacing the
                // earlier name.
                EXPECT_TRUE(names.emplace(low, name).second) << std::hex << prefix << " " << low;
            }
        }
    }
    return names;
}

// Joins prefix and low byte into the 16-bit form the token functions take: 0x7F and 0x50 give
// 0x7F50, while prefix 0 gives the low byte alone.
unsigned CodeOf(unsigned prefix, unsigned low)
{
    return prefix == 0 ? low : prefix << 8 | low;
}

std::string Text(unsigned code)
{
    // The result is copied into a std::string on return, before this buffer goes out of scope.
    char out[kTokenTextBytes];
    return TokenToText(code, out);
}

TEST(TokenNamesTest, EveryCodeOfTheSixTablesHasItsListedName)
{
    for (int table = 0; table < kTokenNameTableCount; ++table) {
        const unsigned prefix = kPrefixes[table];
        const std::map<unsigned, std::string> names = ParseListing(kListings[table], prefix);
        // The comparison loop visits only what the listing holds, so a forgotten code would pass
        // unnoticed without this count. Stopping here also avoids a flood of errors from a badly
        // parsed listing.
        ASSERT_EQ(names.size(), 256u) << std::hex << prefix;
        for (const auto& [low, name] : names) {
            EXPECT_EQ(Text(CodeOf(prefix, low)), name) << std::hex << CodeOf(prefix, low);
            const TokenNameEntry& entry = TokenNameTable()[table][low];
            // Has to be fatal, since strlen on the next line needs a real string.
            ASSERT_NE(entry.name, nullptr);
            EXPECT_LE(std::strlen(entry.name), static_cast<std::size_t>(kTokenNameMaxBytes));
        }
        // The way back: the prefix must lead to the same table number that the loop started from.
        EXPECT_EQ(TokenNameTableOfPrefix(prefix), table);
    }
}

TEST(TokenNamesTest, NamesOfSomeTokens)
{
    // These expectations are written out by hand and do not pass through ParseListing or Decode,
    // so a mistake in the notation helpers cannot hide a wrong name here.
    EXPECT_EQ(Text(0x81), "sin ");
    EXPECT_EQ(Text(0xF718), "ClrText");
    EXPECT_EQ(Text(0x7F50), "\x7F\x50");
    EXPECT_EQ(Text(0x41), "A");
}

TEST(TokenNamesTest, ACodeWithoutANameGivesTheEmptyText)
{
    // 0xE7, 0x01 and 0xFF are not prefixes of the six tables. 0x17F50 has the named code 0x7F50 in
    // its low 16 bits, so it catches a lookup that drops the higher bits.
    for (unsigned code : {0xE741u, 0xE700u, 0x0141u, 0xFF00u, 0x17F50u}) {
        // The old content makes sure that the empty text is really written, not just left over
        // from a blank buffer.
        char out[kTokenTextBytes] = "stale";
        EXPECT_STREQ(TokenToText(code, out), "") << std::hex << code;
        EXPECT_EQ(TokenColumns(code), 0) << std::hex << code;
    }
}

std::string Field(const std::string& tokens, int width)
{
    // One byte more than the field asks for, all filled with 0x5A, so a write just past the end
    // changes the last byte. A negative width counts as 0 for the size only; the call below still
    // receives it unchanged.
    std::vector<char> out(static_cast<std::size_t>(TokenFieldBytes(width > 0 ? width : 0)) + 1, '\x5A');
    TokensToField(reinterpret_cast<const TokByte*>(tokens.c_str()), out.data(), width);
    EXPECT_EQ(out.back(), '\x5A') << "the byte after the field's buffer";
    // Builds the string up to the first zero byte, so the field must be terminated, even at width
    // 0.
    return out.data();
}

TEST(TokenNamesTest, FieldsTakeExactlyTheirWidth)
{
    const struct {
        // Codes and plain characters are separate literals where a hex digit follows, since
        // "\x812" would be read as one escape. The last case gives its length explicitly: its 0x00
        // is the second byte of a token, and a plain literal would end there.
        std::string tokens;
        // Counted in columns, not bytes. 0x91 is "sin", a two-byte character and a blank: width 4
        // yields five bytes, and width 3 leaves the two-byte character out entirely.
        int width;
        // Cut or padded with blanks to the width. 0x81 "2)" makes six columns, so width 10 adds
        // four blanks and width 4 keeps just "sin ". 0xE7 0x41 is consumed as one nameless token,
        // which leaves "1" and one blank for width 2.
        std::string field;
    } cases[] = {
        {"\x81" "2)", 4, "sin "},
        {"\x81" "2)", 10, "sin 2)    "},
        {"\x97\x81", 6, "Abs si"},
        {"", 3, "   "},
        {"\x81", 0, ""},
        {"\x81", -1, ""},
        // A cut keeps whole characters.
        {"\x91", 4, "sin\xE5\xCA"},
        {"\x91", 3, "sin"},
        // Every column a two-byte character: the buffer's full size.
        {"\xE5\xB1\xE5\xB2\xE5\xB3\xE5\xB4", 3, "\xE5\xB1\xE5\xB2\xE5\xB3"},
        {"\x7F\x50\x7F\x50", 3, "\x7F\x50\x7F\x50 "},
        // A token without a name takes no column.
        {"\xE7\x41" "1", 2, "1 "},
        {std::string("\x7F\x00" "1", 3), 6, "Xmin1 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Field(c.tokens, c.width), c.field) << c.width;
}

TEST(TokenNamesTest, EveryNamePrintsWithGlyphs)
{
    // A local rig, because this is the one test here that draws and the others run without a
    // fixture.
    ShellRig rig;
    for (int table = 0; table < kTokenNameTableCount; ++table) {
        for (unsigned low = 0; low < 256; ++low) {
            const unsigned code = CodeOf(kPrefixes[table], low);
            const std::string name = Text(code);
            // Without this, the tail of a longer name would stay behind a shorter one and be read
            // as part of it.
            ClearVram();
            PrintAtFull(0, 0, name.c_str(), 0);
            // A cell without a glyph reads as '?'; only the question mark's
            // own name holds one.
            const std::string line = ReadTextLine(1);
            // Counting rather than searching covers both cases in one check: exactly one mark for
            // the name "?" and none for any other name, the empty ones included.
            EXPECT_EQ(std::count(line.begin(), line.end(), '?'), name == "?" ? 1 : 0)
                << std::hex << code << ": " << line;
        }
    }
}

} // namespace

}  // namespace token_names_test
