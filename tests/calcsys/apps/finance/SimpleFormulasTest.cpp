// The simple-interest, conversion and cost/sell/margin formulas against the
// vectors of gen_small_family_vectors.py, and the fields they write.
#include "calcsys/apps/finance/SimpleFormulas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "../../numbers/VectorFile.h"
#include "FinanceCellText.h"
#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"

namespace simple_formulas_test {

using Image = std::array<std::uint8_t, kFinanceMemorySize>;

// Replays the reference vectors for the seven formulas and then checks two properties directly:
// the day base and the conversion round trip. Each case starts from a zeroed finance image, has
// its operands placed by Put as packed values, runs one formula and compares the result as cell
// text. For formulas called through kFormulas the whole image is compared too, so a write to a
// wrong field shows. Date Mode is global setup state, so it is changed only through the DateMode
// guard.
void Put(Image& image, int field, std::string_view text)
{
    oneside_bcd v{};
    TextToValue(std::string(text).c_str(), &v);
    std::memcpy(image.data() + field * kFinanceValueSize, v.b, kFinanceValueSize);
}

using finance_cell_text::CellText;

// The display text marks a minus with 0x87 and an exponent with 0x0F, which std::stod cannot read,
// so both are translated first. An error value must be ruled out before the call, because
// std::stod throws on text without a number.
double ToDouble(const oneside_bcd& v)
{
    std::uint8_t text[kRealEditTextSize] = {};
    RealToEditText(&v, text);
    std::string plain;
    for (const std::uint8_t c : text) {
        if (c == 0) break;
        plain.push_back(c == 0x87 ? '-' : c == 0x0F ? 'E' : static_cast<char>(c));
    }
    return std::stod(plain);
}

// Holds Date Mode at a value for one scope. The old byte is read in the initializer list, before
// the body overwrites it, and goes back even when a test leaves the scope early.
class DateMode {
public:
    explicit DateMode(int mode) : saved_(SetupGetByte(kSetupFinanceDateMode))
    {
        SetupSetByte(kSetupFinanceDateMode, static_cast<std::uint8_t>(mode));
    }
    ~DateMode() { SetupSetByte(kSetupFinanceDateMode, saved_); }
    // A copy would write the saved byte back a second time, possibly over a setting made in
    // between.
    DateMode(const DateMode&) = delete;
    DateMode& operator=(const DateMode&) = delete;

private:
    std::uint8_t saved_;
};

struct Formula {
    const char* name;
    int first, second; // the fields the two operands go to
    int solved;        // the field written, or -1
    oneside_bcd* (*run)(std::uint8_t*, oneside_bcd*);
};

// The four Run wrappers share one signature, which lets RunEff and RunApr sit in Formula::run and
// lets the replay choose between RunSi and RunSfv in one conditional.
oneside_bcd* RunSi(std::uint8_t* image, oneside_bcd* r) { return SimpleInterest(image, r); }
oneside_bcd* RunSfv(std::uint8_t* image, oneside_bcd* r) { return SimpleFutureValue(image, r); }
oneside_bcd* RunEff(std::uint8_t* image, oneside_bcd* r) { return AprToEff(image, r); }
oneside_bcd* RunApr(std::uint8_t* image, oneside_bcd* r) { return EffToApr(image, r); }

// The operand order must match the columns of the vector lines: for "mrg" the first number goes to
// Cost and the second to Sell, and Margin is written. The conversions carry -1 because they must
// leave the image alone.
const Formula kFormulas[] = {
    {"eff", kFinanceN, kFinanceInterest, -1, RunEff},
    {"apr", kFinanceN, kFinanceInterest, -1, RunApr},
    {"cst", kFinanceSellField, kFinanceMarginField, kFinanceCostField, CostFromSellMargin},
    {"sel", kFinanceCostField, kFinanceMarginField, kFinanceSellField, SellFromCostMargin},
    {"mrg", kFinanceCostField, kFinanceSellField, kFinanceMarginField, MarginFromCostSell},
};

TEST(SimpleFormulasTest, MatchesTheReferenceVectors)
{
    const std::string path = std::string(KES_SOURCE_DIR) + "/tests/calcsys/apps/finance/small_family_vectors.txt";
    ReplayVectorFile(path, {"si", "sfv", "eff", "apr", "cst", "sel", "mrg"},
                     [](int, const VectorLine& l) -> std::string {
                         Image image{};
                         oneside_bcd result{};
                         std::string_view want;
                         if (l.t[0] == "si" || l.t[0] == "sfv") {
                             if (!l.Shape(7, 5)) return "bad line " + DescribeVectorLine(l);
                             Put(image, kFinanceN, l.t[2]);
                             Put(image, kFinanceInterest, l.t[3]);
                             Put(image, kFinancePresentValue, l.t[4]);
                             // The guard lives to the end of this branch, so it covers the formula
                             // call below and no later line. "360" selects mode 1, any other text
                             // mode 0.
                             const DateMode mode(l.t[1] == "360" ? 1 : 0);
                             (l.t[0] == "si" ? RunSi : RunSfv)(image.data(), &result);
                             want = l.t[6];
                         } else {
                             if (!l.Shape(5, 3)) return "bad line " + DescribeVectorLine(l);
                             const Formula* f = nullptr;
                             // Every name accepted above other than "si" and "sfv" needs a row in
                             // kFormulas, or f stays null and is dereferenced below.
                             for (const Formula& g : kFormulas)
                                 if (l.t[0] == g.name) f = &g;
                             Put(image, f->first, l.t[1]);
                             Put(image, f->second, l.t[2]);
                             // Copied after both operands are in place, so the solved field is the
                             // one permitted difference.
                             const Image before = image;
                             f->run(image.data(), &result);
                             want = l.t[4];
                             // The solved field takes a value result; an error leaves every byte.
                             Image expected = before;
                             if (f->solved >= 0 && ValueErrorCode(&result) == 0) {
                                 std::memcpy(expected.data() + f->solved * kFinanceValueSize, result.b,
                                             kFinanceValueSize);
                             }
                             if (image != expected) return DescribeVectorLine(l) + " image changed wrongly";
                         }
                         const std::string got = CellText(result);
                         if (got != want) return DescribeVectorLine(l) + " got " + got;
                         return "";
                     });
}

// The day base follows Date Mode: any setting but 1 counts 365 days.
TEST(SimpleFormulasTest, DayBaseFollowsDateMode)
{
    Image image{};
    Put(image, kFinanceN, "90");
    Put(image, kFinanceInterest, "7");
    Put(image, kFinancePresentValue, "1000");
    struct Case {
        int mode;
        const char* si;
    };
    // 1000 x 7 % x 90/365 is 17.2602739726027 and with 360 days 17.5. The leading 6 marks a
    // negative value, 01 is the exponent and the other 15 digits are the mantissa.
    const Case cases[] = {{0, "601172602739726027"}, {1, "601175000000000000"}, {2, "601172602739726027"}};
    for (const Case& c : cases) {
        const DateMode mode(c.mode);
        oneside_bcd si{};
        SimpleInterest(image.data(), &si);
        EXPECT_EQ(CellText(si), c.si) << c.mode;
    }
}

// A conversion and its inverse give back the rate entered, to the last digit
// the display shows.
TEST(SimpleFormulasTest, ConversionsRoundTrip)
{
    for (const char* rate : {"12", "0.5", "-30", "250"}) {
        Image image{};
        Put(image, kFinanceN, "12");
        Put(image, kFinanceInterest, rate);
        oneside_bcd eff{}, apr{};
        AprToEff(image.data(), &eff);
        // The packed bytes are copied over the entered rate, without a detour through text, so the
        // inverse starts from every digit of the first result.
        std::memcpy(image.data() + kFinanceInterest * kFinanceValueSize, eff.b, kFinanceValueSize);
        EffToApr(image.data(), &apr);
        ASSERT_EQ(ValueErrorCode(&apr), 0u) << rate;
        const double entered = std::stod(rate);
        // The bound is relative to the rate: 5e-11 for 0.5 and 2.5e-8 for 250. The absolute value
        // keeps it positive for -30.
        EXPECT_NEAR(ToDouble(apr), entered, std::abs(entered) * 1e-10) << rate;
    }
}

} // namespace simple_formulas_test
