// The amortization walk against the vectors of gen_amortization_vectors.py,
// and the walk's own rules: the parts of each payment, continued and
// restarted trace walks, Break.
#include "calcsys/apps/finance/Amortization.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "../../numbers/VectorFile.h"
#include "FinanceCellText.h"
#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/KeyQueue.h"

namespace amortization_test {

using Image = std::array<std::uint8_t, kFinanceMemorySize>;

// The view is copied to a string because c_str supplies the terminating 0, which a string_view cut
// from a vector line lacks.
void Put(Image& image, int field, std::string_view text)
{
    oneside_bcd v{};
    TextToValue(std::string(text).c_str(), &v);
    std::memcpy(image.data() + field * kFinanceValueSize, v.b, kFinanceValueSize);
}

// PM1, PM2, n, I%, PV, PMT, FV, P/Y, C/Y.
Image Loan(const std::array<std::string_view, 9>& t)
{
    Image image{};
    Put(image, kFinanceFirstPaymentField, t[0]);
    Put(image, kFinanceSecondPaymentField, t[1]);
    for (int f = 0; f < 7; ++f) Put(image, f, t[static_cast<std::size_t>(2 + f)]);
    return image;
}

using finance_cell_text::CellText;

// Sets the Payment setting, 0 for Bgn and 1 for End, for the life of the object. Amortize is not
// given the mode as an argument, so it has to be in the setup area before the call. The destructor
// restores the old value even when an ASSERT leaves the test early.
class Payment {
public:
    explicit Payment(int mode) : saved_(SetupGetByte(kSetupFinancePayment))
    {
        SetupSetByte(kSetupFinancePayment, static_cast<std::uint8_t>(mode));
    }
    ~Payment() { SetupSetByte(kSetupFinancePayment, saved_); }
    Payment(const Payment&) = delete;
    Payment& operator=(const Payment&) = delete;

private:
    std::uint8_t saved_;
};

// Each call starts with a cleared TvmWork, so nothing carries over from another walk. An error
// shows in the returned text as E and its code; the pointer receives the code Amortize returned.
std::string Walk(const Image& image, std::uint32_t command, int* error = nullptr)
{
    TvmWork work{};
    work.command = command;
    oneside_bcd r{};
    const int e = Amortize(image.data(), &r, &work, nullptr);
    if (error != nullptr) *error = e;
    return CellText(r);
}

TEST(AmortizationTest, MatchesTheReferenceVectors)
{
    const std::string path = std::string(KES_SOURCE_DIR) + "/tests/calcsys/apps/finance/amortization_vectors.txt";
    ReplayVectorFile(path, {"amrt"}, [](int, const VectorLine& l) -> std::string {
        if (!l.Shape(12, 10)) return "bad line " + DescribeVectorLine(l);
        // Two columns hold pairs: 1:12 in column 3 means PM1=1 and PM2=12, and column 9 holds P/Y
        // and C/Y the same way. Columns 4 to 8 are n, I%, PV, PMT and FV.
        const std::size_t colon = l.t[3].find(':');
        const std::size_t perYear = l.t[9].find(':');
        if (colon == std::string_view::npos || perYear == std::string_view::npos)
            return "bad line " + DescribeVectorLine(l);
        std::array<std::string_view, 9> t{};
        t[0] = l.t[3].substr(0, colon);
        t[1] = l.t[3].substr(colon + 1);
        for (std::size_t k = 2; k < 7; ++k) t[k] = l.t[2 + k];
        t[7] = l.t[9].substr(0, perYear);
        t[8] = l.t[9].substr(perYear + 1);
        long command = 0, bgn = 0;
        ParseLong(l.t[1], command);
        ParseLong(l.t[2], bgn);
        // The file's flag is 1 for Bgn while the setting uses 0 for it, so the value is turned
        // round.
        const Payment mode(bgn == 1 ? 0 : 1);
        int error = 0;
        const std::string got = Walk(Loan(t), static_cast<std::uint32_t>(command), &error);
        if (got != l.t[11]) return DescribeVectorLine(l) + " got " + got;
        // the code returned is the error the result holds
        const int want = got[0] == 'E' ? std::stoi(got.substr(1)) : 0;
        if (error != want) return DescribeVectorLine(l) + " returned " + std::to_string(error);
        return "";
    });
}

// INT + PRN = PMT for every payment but the first in Bgn mode.
TEST(AmortizationTest, InterestAndPrincipalMakeThePayment)
{
    for (const int mode : {0, 1}) {
        const Payment payment(mode);
        for (int p = 1; p <= 24; ++p) {
            const std::string pm = std::to_string(p);
            // PM1 and PM2 are both p, so each walk gives the parts of that one payment.
            const Image image = Loan({pm, pm, "24", "7.5", "5000", "-225", "0", "12", "12"});
            oneside_bcd interest{}, principal{}, sum{};
            TvmWork a{}, b{};
            a.command = kFinanceInterestPart;
            b.command = kFinancePrincipal;
            ASSERT_EQ(Amortize(image.data(), &interest, &a, nullptr), 0);
            ASSERT_EQ(Amortize(image.data(), &principal, &b, nullptr), 0);
            RealAdd(&interest, &principal, &sum);
            oneside_bcd pmt{};
            TextToValue("-225", &pmt);
            if (mode == 0 && p == 1) {
                // At the very start no interest has built up, so the whole payment is principal.
                EXPECT_EQ(CellText(principal), CellText(pmt));
                continue;
            }
            oneside_bcd diff{};
            RealSubtract(&sum, &pmt, &diff);
            // The sum may miss PMT by up to 1E-9 in either direction, because the rounding of the
            // two parts need not cancel exactly.
            RealAbs(&diff, &diff);
            oneside_bcd tolerance{};
            TextToValue("1E-9", &tolerance);
            EXPECT_EQ(RealIsLessEqual(&diff, &tolerance), 1) << mode << " " << p;
        }
    }
}

// A trace's walk goes on from its payment when the next one lies beyond it
// and starts again otherwise; both give what a walk of its own gives.
TEST(AmortizationTest, TraceWalksContinueOrRestart)
{
    const Payment payment(1);
    const Image image = Loan({"1", "1", "30", "6", "10000", "-700", "0", "12", "12"});
    TvmWork trace{};
    trace.command = kFinanceAmortizationTrace;
    // 1, 2, 3 and 10 continue one walk; 9 and 1 lie behind and restart it; 30 continues from 1 and
    // 29 restarts again. The same TvmWork must serve them all, since it carries the position.
    for (const int p : {1, 2, 3, 10, 9, 1, 30, 29}) {
        trace.endPeriod = p;
        oneside_bcd interest{};
        ASSERT_EQ(Amortize(image.data(), &interest, &trace, nullptr), 0) << p;
        EXPECT_EQ(trace.period, p);
        const std::string pm = std::to_string(p);
        const Image alone = Loan({pm, pm, "30", "6", "10000", "-700", "0", "12", "12"});
        EXPECT_EQ(CellText(interest), Walk(alone, kFinanceInterestPart)) << p;
        // One trace call delivers both parts: interest as the result and principal in the work
        // area's f.
        EXPECT_EQ(CellText(trace.f), Walk(alone, kFinancePrincipal)) << p;
    }
    // There is no payment 0, so the call is refused with 8, the argument error.
    trace.endPeriod = 0;
    oneside_bcd r{};
    EXPECT_EQ(Amortize(image.data(), &r, &trace, nullptr), 8);
}

TEST(AmortizationTest, ACStopsTheWalk)
{
    const Payment payment(1);
    const Image image = Loan({"1", "9999", "9999", "1", "1E6", "-1", "0", "1", "1"});
    BreakEnableForce();
    // The hook raises the request when Break is polled, which stands in for the key. Hook and
    // enabling are both undone before the checks, so later tests run undisturbed.
    SetBreakPollHook([] { BreakRequest = 1; });
    int error = 0;
    const std::string got = Walk(image, kFinanceInterestSum, &error);
    SetBreakPollHook(nullptr);
    BreakDisable();
    EXPECT_EQ(got, "E1");
    EXPECT_EQ(error, 1);
}

} // namespace amortization_test
