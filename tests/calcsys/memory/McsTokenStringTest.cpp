// Token strings and item-name utilities.
#include "calcsys/memory/TokenString.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsItemApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace mcs_token_string_test {

namespace {

// Views the literal's own bytes as token bytes without copying them, so the pointer lives as long
// as the literal.
const TokByte* T(const char* s)
{
    return reinterpret_cast<const TokByte*>(s);
}

// Takes an explicit length because the compared bytes include zeros inside tokens and bytes past
// the terminator, which a C string comparison would miss.
std::string S(const TokByte* s, std::size_t n)
{
    return std::string(reinterpret_cast<const char*>(s), n);
}

TEST(McsTokenString, LeadBytes)
{
    // The sum counts lead bytes only while the function returns exactly 0 or 1. A total of 6, with
    // the six values checked below, leaves no room for a seventh.
    int leads = 0;
    for (unsigned b = 0; b < 256; ++b)
        leads += TokIsLeadByte(b);
    EXPECT_EQ(leads, 6);
    for (unsigned b : {0x7Fu, 0xE5u, 0xE6u, 0xE7u, 0xF7u, 0xF9u}) {
        EXPECT_EQ(TokIsLeadByte(b), 1) << b;
        EXPECT_EQ(TkStrIsLead(b), 1) << b;
    }
}

TEST(McsTokenString, ZeroSecondByteDoesNotEndTheString)
{
    // E5 00 is one token, 41 the second, and the next 00 ends the string: 3 bytes, 2 tokens. The
    // 99 lies past the end.
    const TokByte s[] = {0xE5, 0x00, 0x41, 0x00, 0x99};
    EXPECT_EQ(TokByteLength(s), 3);
    EXPECT_EQ(TkStrLen(s), 3);
    EXPECT_EQ(TokCount(s), 2);
    EXPECT_EQ(TkStrCount(s), 2);
    TokByte copy[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(TokCopy(copy, s), copy);
    // The copy writes three bytes and the terminator, so the fifth byte must still be 9.
    EXPECT_EQ(S(copy, 5), S(s, 4) + "\x09");
    EXPECT_EQ(TokByteLength(nullptr), 0);
    EXPECT_EQ(TokCount(nullptr), 0);
    EXPECT_EQ(TokCount(T("")), 0);
    TkStrCpy(copy, nullptr);
    EXPECT_EQ(copy[0], 0);
}

TEST(McsTokenString, CodesAndSearch)
{
    // The tokens are F91B, 41, E541 and 42. A two-byte code has its lead byte in the high half,
    // and a search for 41 must stop at offset 2.
    const TokByte s[] = {0xF9, 0x1B, 0x41, 0xE5, 0x41, 0x42, 0x00};
    EXPECT_EQ(TokCode(s), 0xF91Bu);
    EXPECT_EQ(TkStrCode(s + 2), 0x41u);
    EXPECT_EQ(TokNext(s), s + 2);
    EXPECT_EQ(TkStrNext(s + 2), s + 3);
    EXPECT_EQ(TkStrFindCode(s, 0x41), s + 2);
    EXPECT_EQ(TkStrFindCode(s, 0xE541), s + 3);
    EXPECT_EQ(TkStrFindCode(s, 0x42), s + 5);
    const TokByte only[] = {0xE5, 0x41, 0x00};
    EXPECT_EQ(TkStrFindCode(only, 0x41), nullptr); // the second byte is no token
    EXPECT_EQ(TkStrFindCode(nullptr, 0x41), nullptr);
    EXPECT_EQ(TkStrFindCode(T(""), 0x41), nullptr);
}

TEST(McsTokenString, ByteKindTrailAndPrevious)
{
    // From s the bytes are 41, F9, 1B, 42, giving kinds 0 (single), 1 (lead) and 2 (second byte).
    const TokByte buf[] = {0x20, 0x41, 0xF9, 0x1B, 0x42, 0x00};
    const TokByte* s = buf + 1; // a preceding byte exists
    EXPECT_EQ(TokByteKind(s, 0), 0);
    EXPECT_EQ(TokByteKind(s, 1), 1);
    EXPECT_EQ(TkStrByteKind(s, 2), 2);
    EXPECT_EQ(TokIsTrailByte(s + 2), 1);
    EXPECT_EQ(TkStrIsTrail(s + 1), 0);
    EXPECT_EQ(TokPrev(s, s), nullptr);
    EXPECT_EQ(TokPrev(s, s - 1), nullptr);
    EXPECT_EQ(TokPrev(s, s + 1), s);
    // Stepping back from 42 skips 1B and lands on its lead byte F9. Starting on 1B itself gives
    // the same place.
    EXPECT_EQ(TkStrPrev(s, s + 3), s + 1);
    EXPECT_EQ(TokPrev(s, s + 2), s + 1);
}

TEST(McsTokenString, BoundedCopyNeverSplitsATwoByteToken)
{
    // With a limit of 3 the pair no longer fits after AB, so a zero takes the third place. A limit
    // of 6 writes one terminator and does not pad the sixth byte.
    const TokByte src[] = {'A', 'B', 0xF9, 0x1B, 0x00};
    TokByte out[6];
    std::memset(out, 0x55, sizeof out);
    EXPECT_EQ(TkStrNCpy(out, src, 3), out);
    EXPECT_EQ(S(out, 4), std::string("AB\0\x55", 4));
    std::memset(out, 0x55, sizeof out);
    TkStrNCpy(out, src, 4);
    EXPECT_EQ(S(out, 5), std::string("AB\xF9\x1B\x55", 5)); // no terminator fits
    std::memset(out, 0x55, sizeof out);
    TkStrNCpy(out, src, 6);
    EXPECT_EQ(S(out, 6), std::string("AB\xF9\x1B\0\x55", 6));
    EXPECT_EQ(TkStrNCpy(nullptr, src, 3), nullptr);
    out[0] = 'X';
    EXPECT_EQ(TkStrNCpy(out, nullptr, 3), nullptr);
    EXPECT_EQ(out[0], 0);
}

TEST(McsTokenString, ConcatAndNCat)
{
    // The string is A and the token E5 00, ended by the zero at offset 3, so appended text must
    // start there and not at offset 2.
    TokByte buf[16] = {'A', 0xE5, 0x00, 0x00};
    TokConcat(buf, T("BC"));
    EXPECT_EQ(S(buf, 6), std::string("A\xE5\0BC\0", 6));
    // The count is in bytes and a zero does not stop it: x, 00 and y are all appended, then a
    // terminator. The length afterwards is 6 because it ends at the zero after x.
    const TokByte withZero[] = {'x', 0x00, 'y'};
    TkStrNCat(buf, withZero, 3);
    EXPECT_EQ(S(buf, 9), std::string("A\xE5\0BCx\0y\0", 9));
    TkStrCat(buf, nullptr);
    EXPECT_EQ(TokByteLength(buf), 6);
}

TEST(McsTokenString, CompareDecimalAndCase)
{
    EXPECT_EQ(MemCompareN("ABC", "ABD", 2), 0);
    EXPECT_EQ(MemCompareN("ABC", "ABD", 3), -1);
    EXPECT_EQ(MemCompareN("\xC0", "A", 1), 1); // unsigned bytes
    // Twelve bytes just hold the longest result, -2147483648, with its terminator.
    char buf[12];
    EXPECT_STREQ(IntToDecimal(-305, buf), "-305");
    EXPECT_STREQ(IntToDecimal(0, buf), "0");
    EXPECT_STREQ(IntToDecimal(2147483647, buf), "2147483647");
    EXPECT_STREQ(IntToDecimal(-2147483647 - 1, buf), "-2147483648");
    EXPECT_EQ(IntToDecimal(5, nullptr), nullptr);
    unsigned char c = 'q';
    CharToUpper(&c);
    EXPECT_EQ(c, 'Q');
    CharToLower(&c);
    EXPECT_EQ(c, 'q');
    // The brace is the character right after z, so it catches a range check that is one too wide.
    c = '{';
    CharToUpper(&c);
    EXPECT_EQ(c, '{');
    CharToUpper(nullptr);
    CharToLower(nullptr);
}

TEST(McsTokenString, MatrixItemNames)
{
    // Numbers are taken as bytes: 257 gives the name of 1, and 27 gives 243, which is 27 - 40 +
    // 256.
    struct Case {
        int n;
        const char* name;
    } cases[] = {{0, "MAT_ANS"},   {1, "MAT_A"},     {26, "MAT_Z"},    {30, "POLYCOEF"}, {31, "POLYRSLT"},
                 {32, "SIMLCOEF"}, {33, "SIMLRSLT"}, {34, "POLYMULT"}, {35, "GRAPHTBL"}, {36, "RECURTBL"},
                 {40, "MAT_0"},    {45, "MAT_5"},    {27, "MAT_243"},  {256 + 1, "MAT_A"}};
    for (const Case& c : cases) {
        char buf[12];
        EXPECT_STREQ(MatItemName(c.n, buf), c.name) << c.n;
    }
}

TEST(McsTokenString, ListItemNames)
{
    // The file number also wraps to a byte, so 253 - 256 = -3 names the same sheet as 253.
    struct Case {
        int file;
        int n;
        const char* name;
    } cases[] = {{2, 0, "0LIST0"},   {254, 12, "STATV12"}, {255, 7, "STAT7"}, {253, 3, "SSHEET03"},
                 {1, 3, "1LIST3"},   {30, 26, "30LIST26"}, {0, 5, "1LIST5"}, // file 0: the current list file
                 {253 - 256, 1, "SSHEET01"}};
    for (const Case& c : cases) {
        char buf[12] = {};
        EXPECT_STREQ(ListItemName(c.file, c.n, buf), c.name) << c.file << " " << c.n;
    }
    // A file number without a name form leaves the buffer untouched, so the old text comes back.
    char buf[12] = "KEEP";
    EXPECT_STREQ(ListItemName(40, 1, buf), "KEEP");
}

TEST(McsTokenString, DeleteWorkListsDeletesTheStatisticsAndSheetWorkLists)
{
    ASSERT_EQ(McsInitialize(), MCS_OK);
    // The pairs sit on the edges: lists 27 and 43 go while 26 and 44 stay, and in file 255 list 99
    // goes while 100 stays.
    const int deleted[][2] = {{255, 0}, {255, 99}, {253, 42}, {2, 27}, {5, 43}};
    const int kept[][2] = {{2, 26}, {254, 0}, {254, 1}, {255, 100}, {2, 44}};
    for (const auto& l : deleted) ASSERT_EQ(ListCreate(l[0], l[1], 2), MCS_OK);
    for (const auto& l : kept) ASSERT_EQ(ListCreate(l[0], l[1], 2), MCS_OK);
    DeleteWorkLists();
    for (const auto& l : deleted) EXPECT_EQ(ListGetSize(l[0], l[1]), 0) << l[0] << " " << l[1];
    for (const auto& l : kept) EXPECT_EQ(ListGetSize(l[0], l[1]), 2) << l[0] << " " << l[1];
    // There is no fixture here, so the remaining lists are cleared by hand before another test
    // uses the same main memory.
    ASSERT_EQ(McsInitialize(), MCS_OK);
}

} // namespace

}  // namespace mcs_token_string_test
