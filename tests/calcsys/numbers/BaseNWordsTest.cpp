// Bitwise operations in 16- and 32-bit words: the word size follows the
// base-n mode at each call, and operands outside the word's signed range are
// refused, never wrapped.
#include <gtest/gtest.h>

#include "RealCells.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/BaseNWords.h"

namespace base_nwords_test {

namespace {

constexpr int kBinaryMode = 1; // 16-bit words
constexpr int kDecimalMode = 0; // 32-bit words

enum class Bit { And, Or, Xor, Xnor, Not };

// For Not, b holds "" and RunCase does not hand it on, because RealBitNot takes one operand.
struct BitCase {
    int mode;
    Bit op;
    const char* a;
    const char* b;
    const char* want; // "ERR 3" for Ma ERROR
};

// The same operands can pass in one mode and fail in the other. 40000 AND 65535 gives 40000 in
// 32-bit words, while 40000 AND 1 in 16-bit words is ERR 3, as 40000 exceeds 32767. Xnor of -32768
// and 0 inverts 0x8000 to 0x7FFF, which is 32767.
const BitCase kCases[] = {
    {kDecimalMode, Bit::And, "12", "10", "8"},
    {kDecimalMode, Bit::Or, "12", "10", "14"},
    {kDecimalMode, Bit::Xor, "12", "10", "6"},
    {kDecimalMode, Bit::Not, "0", "", "-1"},
    {kDecimalMode, Bit::Not, "-1", "", "0"},
    {kDecimalMode, Bit::Or, "2147483647", "0", "2147483647"},
    {kDecimalMode, Bit::And, "2147483648", "1", "ERR 3"},
    {kDecimalMode, Bit::And, "1", "-2147483649", "ERR 3"},
    {kDecimalMode, Bit::Xnor, "-2147483648", "0", "2147483647"},
    {kDecimalMode, Bit::And, "-1", "255", "255"},
    {kDecimalMode, Bit::And, "40000", "65535", "40000"},
    {kBinaryMode, Bit::Not, "5", "", "-6"},
    {kBinaryMode, Bit::Xnor, "-32768", "0", "32767"},
    {kBinaryMode, Bit::And, "40000", "1", "ERR 3"},
    {kBinaryMode, Bit::And, "-1", "255", "255"},
    {kBinaryMode, Bit::Or, "32767", "-32768", "-1"},
    {kBinaryMode, Bit::And, "2147483648", "1", "ERR 3"},
    {kBinaryMode, Bit::Xor, "12", "10", "6"},
    {kBinaryMode, Bit::And, "7.5", "-1", "7"}, // the fraction is lost in the bit extraction
};

// Sets the mode before the operation runs and leaves it set, so the caller has to restore it; the
// fixture's TearDown does that.
std::string RunCase(const BitCase& k)
{
    SetupSet(SETUP_MODE, k.mode);
    const oneside_bcd a = Num(k.a), b = Num(k.b);
    oneside_bcd r = Scratch();
    switch (k.op) {
    case Bit::And: RealBitAnd(&a, &b, &r); break;
    case Bit::Or: RealBitOr(&a, &b, &r); break;
    case Bit::Xor: RealBitXor(&a, &b, &r); break;
    case Bit::Xnor: RealBitXnor(&a, &b, &r); break;
    case Bit::Not: RealBitNot(&a, &r); break;
    }
    return Show(r);
}

class BaseNWords : public ::testing::Test {
protected:
    void TearDown() override { SetupSet(SETUP_MODE, saved_); }
    // Read while the fixture object is built, before a test body changes the mode, so TearDown
    // puts back the value found at the start.
    int saved_ = SetupGet(SETUP_MODE);
};

TEST_F(BaseNWords, EdgeCasesInBothWordSizes)
{
    for (const BitCase& k : kCases) {
        SCOPED_TRACE(std::string(k.a) + " " + k.b + " mode " + std::to_string(k.mode));
        // An error text is compared as it stands. A number goes through Show first, so both sides
        // have the same notation.
        EXPECT_EQ(RunCase(k), k.want[0] == 'E' ? std::string(k.want) : Show(k.want));
    }
}

TEST_F(BaseNWords, ErrorOperandPassesFirstOperandFirst)
{
    SetupSet(SETUP_MODE, kDecimalMode);
    const oneside_bcd e2 = ErrorCell(2), e17 = ErrorCell(17), one = Num("1");
    oneside_bcd r = Scratch();
    EXPECT_EQ(Show(*RealBitOr(&e2, &e17, &r)), "ERR 2");
    EXPECT_EQ(Show(*RealBitOr(&one, &e17, &r)), "ERR 17");
    EXPECT_EQ(Show(*RealBitNot(&e17, &r)), "ERR 17");
}

// The result cell is also the first operand, so the routine must have read a before it writes
// there: 1100 AND 1010 is 1000, or 8.
TEST_F(BaseNWords, ResultWrittenOverAnOperand)
{
    SetupSet(SETUP_MODE, kDecimalMode);
    oneside_bcd a = Num("12");
    const oneside_bcd b = Num("10");
    RealBitAnd(&a, &b, &a);
    EXPECT_EQ(Show(a), Show("8"));
}

} // namespace

}  // namespace base_nwords_test
