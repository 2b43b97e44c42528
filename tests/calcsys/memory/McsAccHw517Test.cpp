// The main-memory image access class: the image it owns, the change flags,
// items, setup and letter variables, names and the byte order of item data.
#include "calcsys/memory/McsAccHw517.h"

#include "McsArenaChecker.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/ValueCell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace mcs_acc_hw517_test {

namespace {

class McsAccHw517Test : public ::testing::Test {
protected:
    void SetUp() override { acc.Initialize(); }
    void TearDown() override { EXPECT_EQ(McsArenaCheck(), ""); }

    static complex_bcd Value(std::uint8_t b)
    {
        complex_bcd v{};
        v.re.b[0] = 0x10;
        v.re.b[1] = b;
        return v;
    }

    CMcsAccHw517 acc;
};

TEST_F(McsAccHw517Test, OwnsTheImageAndMakesAnEmptyMainMemory)
{
    EXPECT_EQ(McsArenaBase(), CMcsAccHw517::ImageBuffer());
    EXPECT_EQ(McsImageBuffer(), CMcsAccHw517::ImageBuffer());
    ASSERT_EQ(acc.McsPut(kMcsAccByName, "main", "XYZ", 8, "abcdefgh"), 0);
    acc.SetSetup(SETUP_ANGLE, 1);
    const complex_bcd v = Value(0x55);
    acc.SetAlpha('A', &v);
    CMcsAccHw517 other;
    EXPECT_EQ(other.Initialize(), 1);
    std::uint32_t size = 0;
    EXPECT_NE(acc.McsPointer(kMcsAccByName, "main", "XYZ", &size, nullptr), 0);
    EXPECT_EQ(SetupGet(SETUP_ANGLE), SetupDefault(SETUP_ANGLE));
    complex_bcd a{};
    acc.GetAlpha('A', &a);
    EXPECT_EQ(a.re.b[1], 0);
    EXPECT_TRUE(other.IsModified());
    EXPECT_FALSE(other.AlphaChanged());
}

TEST_F(McsAccHw517Test, FlagsFollowTheOperations)
{
    CMcsAccHw517 fresh;
    EXPECT_FALSE(fresh.IsModified());
    complex_bcd out{};
    fresh.GetAlpha('B', &out);
    fresh.GetSetup("Angle");
    EXPECT_FALSE(fresh.IsModified());
    fresh.McsDelete(kMcsAccLetters, "", "");
    EXPECT_TRUE(fresh.IsModified());
    EXPECT_FALSE(fresh.AlphaChanged()); // a delete does not count as a letter write
    const complex_bcd v = Value(0x12);
    fresh.SetAlpha('B', &v);
    EXPECT_TRUE(fresh.AlphaChanged());
    EXPECT_FALSE(fresh.SetupChanged());
    fresh.SetSetup("Angle", 2);
    EXPECT_TRUE(fresh.SetupChanged());
    EXPECT_EQ(fresh.GetSetup("Angle"), 2);
    EXPECT_EQ(fresh.GetSetup(19), 2);
    // An unknown setup name reads 0 and writes nothing.
    std::uint8_t before[kSetupSize];
    std::memcpy(before, SetupArea, kSetupSize);
    fresh.SetSetup("Nope", 5);
    EXPECT_EQ(std::memcmp(before, SetupArea, kSetupSize), 0);
    EXPECT_EQ(fresh.GetSetup("Nope"), 0);
}

TEST_F(McsAccHw517Test, LetterVariables)
{
    const complex_bcd v = Value(0x77);
    acc.SetAlpha(0xC0, &v); // Ans
    acc.SetAlpha('Q', &v);
    // Kind 0 with an empty name clears A to Z, r and theta, keeping Ans.
    acc.McsDelete(kMcsAccLetters, "", "");
    complex_bcd out{};
    acc.GetAlpha('Q', &out);
    EXPECT_EQ(out.re.b[1], 0);
    acc.GetAlpha(0xC0, &out);
    EXPECT_EQ(out.re.b[1], 0x77);
    // The whole block: at most 696 bytes are taken.
    std::vector<std::uint8_t> big(1000, 0x10);
    EXPECT_EQ(acc.McsPut(kMcsAccLetters, "", "", static_cast<std::uint32_t>(big.size()), big.data()), 0);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    EXPECT_EQ(acc.McsPointer(kMcsAccLetters, "", "", &size, &data), 0);
    EXPECT_EQ(size, 696u);
    EXPECT_EQ(data[695], 0x10);
    // One letter by name.
    EXPECT_EQ(acc.McsPut(kMcsAccLetters, "", "C", 24, &v), 0);
    EXPECT_EQ(acc.McsPointer(kMcsAccLetters, "", "C", &size, &data), 0);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(data[1], 0x77);
    EXPECT_EQ(acc.McsDelete(kMcsAccLetters, "", "C"), 0);
    EXPECT_EQ(data[1], 0);
    // Data shorter than one value is refused as a wrong size, and the letter keeps its value
    // (the copy never reads past the data it was given).
    EXPECT_EQ(acc.McsPut(kMcsAccLetters, "", "C", 24, &v), 0);
    const std::vector<std::uint8_t> shortData(4, 0x99);
    for (std::uint32_t shortSize : {0u, 4u, 23u}) {
        SCOPED_TRACE(shortSize);
        EXPECT_EQ(acc.McsPut(kMcsAccLetters, "", "C", shortSize, shortData.data()), MCS_ERR_SIZE);
        EXPECT_EQ(data[1], 0x77);
        EXPECT_EQ(data[4], v.re.b[4]);
        EXPECT_EQ(acc.McsUpdate(kMcsAccLetters, "", "C", shortSize, shortData.data()), MCS_ERR_SIZE);
        ASSERT_EQ(acc.McsPut(kMcsAccLetters, "", "C", 24, &v), 0);
    }
    EXPECT_EQ(acc.McsPut(kMcsAccLetters, "", "C", 24, nullptr), MCS_ERR_SIZE);
    // A name that is no letter variable's code is refused, not stored under its first byte or
    // dropped with success; the letters keep their values.
    for (const char* name : {"CB", "c", "ALPHAMEM", "\x01"}) {
        SCOPED_TRACE(name);
        const complex_bcd other = [] {
            complex_bcd w{};
            w.re.b[1] = 0x55;
            return w;
        }();
        EXPECT_NE(acc.McsPut(kMcsAccLetters, "", name, 24, &other), 0);
        EXPECT_NE(acc.McsUpdate(kMcsAccLetters, "", name, 24, &other), 0);
        EXPECT_EQ(data[1], 0x77);
    }
}

// A letter written through the accessor (as a converted letter is) holds what it was given: an
// error value is kept as that error, never dropped for the letter's old value; bytes that hold no
// value come in as Math ERROR; a code that names no letter is refused.
TEST_F(McsAccHw517Test, ALetterGivenAnErrorValueHoldsTheError)
{
    complex_bcd mathError{};
    MakeErrorResult(kErrMath, &mathError);
    complex_bcd stackError{};
    MakeErrorResult(kErrStack, &stackError);
    complex_bcd strayError = stackError;
    strayError.re.b[5] = 0x42;
    complex_bcd noValue = Value(0x12);
    noValue.re.b[0] = 0x30;
    const struct {
        const char* name;
        complex_bcd given;
        complex_bcd held;
    } cases[] = {
        {"an error value", stackError, stackError},
        {"an error value with stray bytes", strayError, mathError},
        {"a cell of no value", noValue, mathError},
        {"a value", Value(0x34), Value(0x34)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const complex_bcd old = Value(0x77);
        ASSERT_EQ(acc.SetAlpha('K', &old), 0);
        EXPECT_EQ(acc.SetAlpha('K', &c.given), 0);
        complex_bcd out{};
        acc.GetAlpha('K', &out);
        EXPECT_EQ(std::memcmp(&out, &c.held, sizeof out), 0);
    }
    EXPECT_NE(acc.SetAlpha('a', &stackError), 0);
}

TEST_F(McsAccHw517Test, ItemsByNameAndUpdate)
{
    // An update of a missing item creates it (the delete's not-found is ignored).
    EXPECT_EQ(acc.McsUpdate(kMcsAccByName, "USERDIR", "ITEM", 8, "12345678"), 0);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(acc.McsPointer(kMcsAccByName, "USERDIR", "ITEM", &size, &data), 0);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(std::memcmp(data, "12345678", 8), 0);
    EXPECT_EQ(acc.McsUpdate(kMcsAccByName, "USERDIR", "ITEM", 4, "abcd"), 0);
    ASSERT_EQ(acc.McsPointer(kMcsAccByName, "USERDIR", "ITEM", &size, &data), 0);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(acc.McsDelete(kMcsAccByName, "USERDIR", "ITEM"), 0);
    EXPECT_NE(acc.McsPointer(kMcsAccByName, "USERDIR", "ITEM", &size, &data), 0);
}

// Formulas from a received file are handed over with their length: one whose
// last byte is a lead byte (in a heap block of exactly its length) is stored
// as its whole tokens, nothing after it read.
TEST_F(McsAccHw517Test, FunctionTextsAreReadNoFurtherThanTheirLength)
{
    CMcsAccHw517 image;
    const std::unique_ptr<char[]> text(new char[2]{'X', '\x7F'});
    ASSERT_EQ(image.SetGraphFunctionPoint(4, text.get(), 2, 0x0108, 0, 0xB0, 2), 0);
    std::uint32_t length = 0;
    EXPECT_STREQ(image.GetGraphFunctionPoint(4, &length), "X");
    ASSERT_EQ(image.SetRecursionFunction(2, text.get(), 2, 1, 2), 0);
    EXPECT_STREQ(image.GetRecursionFunction(2, &length), "X");
}

TEST_F(McsAccHw517Test, ValueOperationsForwardAndMark)
{
    CMcsAccHw517 fresh;
    const char text[] = {'X', '+', '1', 0};
    EXPECT_EQ(fresh.SetGraphFunctionPoint(3, text, 1, 0, 0, 0), 0);
    std::uint32_t length = 0;
    EXPECT_STREQ(fresh.GetGraphFunctionPoint(3, &length), "X+1");
    CMcsAccHw517 reader;
    reader.GetGraphFunctionType(3);
    EXPECT_FALSE(reader.IsModified());
    reader.GetGraphFunctionColor(3); // reading the colour counts as a change
    EXPECT_TRUE(reader.IsModified());
    EXPECT_EQ(fresh.SetFMem(2, text), 0);
    int fmemLength = 0;
    EXPECT_STREQ(fresh.GetFMem(2, &fmemLength), "X+1");
    EXPECT_EQ(fmemLength, 3);
    // Spreadsheet columns above 26 are refused without reaching the store.
    EXPECT_EQ(fresh.GetSpreadSheetLineSize("SHEET", 27), -1);
    // V-Window memory 3 by its name; the right-hand V-Window is missing.
    ViewWindow w{};
    w.xmax.b[0] = 0x10;
    w.xmax.b[1] = 0x77;
    EXPECT_EQ(fresh.SetViewWindow("VMEM3", &w), 0);
    ViewWindow back{};
    EXPECT_EQ(fresh.GetViewWindow("VMEM3", &back), 0);
    EXPECT_EQ(back.xmax.b[1], 0x77);
    EXPECT_EQ(fresh.GetViewWindow("VWINR", &back), kVWinMissing);
}

TEST(McsAccHw517Names, NameRules)
{
    EXPECT_EQ(CMcsAccHw517::GetMatrixNo("MAT_C"), 3);
    EXPECT_EQ(CMcsAccHw517::GetMatrixNo("XYZ"), 0);
    EXPECT_EQ(CMcsAccHw517::GetMatrixNo("POLYMULT"), 34);
    EXPECT_EQ(CMcsAccHw517::GetMatrixNo("MAT_ANS"), 0);
    EXPECT_EQ(CMcsAccHw517::GetFileNo("1LIST3"), 1);
    EXPECT_EQ(CMcsAccHw517::GetListNo("1LIST3"), 3);
    EXPECT_EQ(CMcsAccHw517::GetListNo("2LIST26"), 26);
    EXPECT_EQ(CMcsAccHw517::GetViewWinNo("VWIN"), -1);
    EXPECT_EQ(CMcsAccHw517::GetViewWinNo("VWINR"), -2);
    EXPECT_EQ(CMcsAccHw517::GetViewWinNo("VMEM3"), 3);
    EXPECT_EQ(CMcsAccHw517::GetListFileType("LISTFILE 2"), 2);
    EXPECT_EQ(CMcsAccHw517::GetListFileType("LIST ANS"), 0);
    EXPECT_EQ(CMcsAccHw517::GetListFileType("LIST 4"), 1);
    EXPECT_EQ(CMcsAccHw517::GetListFileType("MATRIX"), 3);
    EXPECT_STREQ(CMcsAccHw517::GetAlphaMemoryFolderName(), "$GLOBAL");
    int number = 0;
    EXPECT_EQ(CMcsAccHw517::SetupIndexByName("Recur Type", &number), 0);
    EXPECT_EQ(number, 48);
    EXPECT_EQ(CMcsAccHw517::SetupIndexByName("angle", &number), 12);
    EXPECT_EQ(CMcsAccHw517::SetupItemCount(), 36);
    const char* name = nullptr;
    EXPECT_EQ(CMcsAccHw517::SetupItemByNumber(35, &name, &number), 1);
    EXPECT_STREQ(name, "Recur Type");
    EXPECT_EQ(CMcsAccHw517::SetupItemByNumber(36, &name, &number), 0);
    EXPECT_EQ(CMcsAccHw517::GetProgramLen("AB"), 2);
}

// Item data converted to the calculator's order and back gives the same
// bytes; a letter block converts as the values it holds.
TEST_F(McsAccHw517Test, EndianRoundTrip)
{
    // A list of 2 real values: 16-byte header, then 2 cells of 12 bytes.
    ASSERT_EQ(acc.CreateList("1LIST1", 2), 0);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    ASSERT_EQ(acc.McsPointer(kMcsAccByName, "main", "1LIST1", &size, &data), 0);
    const std::vector<std::uint8_t> before(data, data + size);
    EXPECT_EQ(CMcsAccHw517::McsEndian(1, MCS_KIND_LIST, "main", "1LIST1", data, size), 1);
    EXPECT_NE(std::vector<std::uint8_t>(data, data + size), before);
    EXPECT_EQ(CMcsAccHw517::McsEndian(0, MCS_KIND_LIST, "main", "1LIST1", data, size), 1);
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + size), before);

    // The letter block (empty folder, kind 0) is converted as single values.
    std::uint8_t* letters = nullptr;
    acc.McsPointer(kMcsAccLetters, "", "", &size, &letters);
    std::vector<std::uint8_t> value(letters, letters + 24);
    value[0] = 0x10;
    EXPECT_EQ(CMcsAccHw517::McsEndian(1, kMcsAccLetters, "", "A", value.data(), 24), 1);
    EXPECT_EQ(CMcsAccHw517::McsEndian(0, kMcsAccLetters, "", "A", value.data(), 24), 1);
    EXPECT_EQ(value[0], 0x10);
    // An empty folder with another kind converts nothing.
    EXPECT_EQ(CMcsAccHw517::McsEndian(1, MCS_KIND_LIST, "", "1LIST1", data, size), 0);

    // A list whose count claims more cells than it holds is left as it is and
    // reported as not converted.
    ASSERT_EQ(acc.McsPointer(kMcsAccByName, "main", "1LIST1", &size, &data), 0);
    std::vector<std::uint8_t> bad(data, data + size);
    bad[8] = 0xFF;
    bad[9] = 0x7F;
    const std::vector<std::uint8_t> badBefore = bad;
    EXPECT_EQ(CMcsAccHw517::McsEndian(1, MCS_KIND_LIST, "main", "1LIST1", bad.data(), size), 0);
    EXPECT_EQ(bad, badBefore);
    // A list cut short of the values its head announces is refused and left as it was.
    std::vector<std::uint8_t> cut(before.begin(), before.end() - 12);
    const std::vector<std::uint8_t> cutBefore = cut;
    EXPECT_EQ(CMcsAccHw517::McsEndian(1, MCS_KIND_LIST, "main", "1LIST1", cut.data(), std::uint32_t(cut.size())), 0);
    EXPECT_EQ(cut, cutBefore);
    EXPECT_EQ(CMcsAccHw517::McsEndian(0, MCS_KIND_LIST, "main", "1LIST1", cut.data(), std::uint32_t(cut.size())), 0);
    EXPECT_EQ(cut, cutBefore);
}

} // namespace

}  // namespace mcs_acc_hw517_test
