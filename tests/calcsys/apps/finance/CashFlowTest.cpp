// The cash-flow computations against the vectors of gen_cash_flow_vectors.py,
// and the list they read: its number, its absence, complex elements.
#include "calcsys/apps/finance/CashFlow.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "../../numbers/VectorFile.h"
#include "FinanceCellText.h"
#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/NumberText.h"

namespace cash_flow_test {

using Image = std::array<std::uint8_t, kFinanceMemorySize>;

using finance_cell_text::CellText;

// List m of the current list file with the flows (each "re" or "re+im").
void StoreList(int m, const std::vector<std::string>& flows)
{
    // Deleting first lets the list be created with the new length, whatever it held before.
    ListDelete(0, m);
    if (flows.empty()) return;
    ASSERT_EQ(ListCreate(0, m, static_cast<int>(flows.size())), 0);
    for (std::size_t k = 0; k < flows.size(); ++k) {
        complex_bcd v{};
        // Despite its name this is the position of the i. Digits before it become the imaginary
        // part and the real part is fixed at 1, so "2i" is stored as 1+2i.
        const std::size_t plus = flows[k].find('i');
        if (plus == std::string::npos) {
            TextToValue(flows[k].c_str(), &v.re);
        } else {
            oneside_bcd re{}, im{};
            TextToValue("1", &re);
            TextToValue(flows[k].substr(0, plus).c_str(), &im);
            ValueFromComplexPair(&re, &im, &v);
        }
        ASSERT_EQ(ListSetElement(0, m, static_cast<int>(k + 1), &v), 0);
    }
}

// All bytes but the rate and the list word are zero. The word goes in low byte first, so 0x105
// becomes 05 01.
Image ImageFor(const std::string& rate, int listWord)
{
    Image image{};
    oneside_bcd v{};
    TextToValue(rate.c_str(), &v);
    std::memcpy(image.data() + kFinanceInterest * kFinanceValueSize, v.b, kFinanceValueSize);
    image[kFinanceCashFlowList] = static_cast<std::uint8_t>(listWord & 0xFF);
    image[kFinanceCashFlowList + 1] = static_cast<std::uint8_t>(listWord >> 8);
    return image;
}

// The rate and list number come from the image, but the flows come from the stored list, so
// StoreList has to run first. The result is returned as cell text; the step count and the returned
// error code are handed out only where a pointer is given.
std::string Calc(const Image& image, std::uint32_t command, int* steps = nullptr, int* error = nullptr)
{
    TvmWork work{};
    work.command = command;
    oneside_bcd r{};
    const int e = CashFlowCalc(image.data(), &r, &work);
    if (steps != nullptr) *steps = work.iterations;
    if (error != nullptr) *error = e;
    return CellText(r);
}

TEST(CashFlowTest, MatchesTheReferenceVectors)
{
    const std::string path = std::string(KES_SOURCE_DIR) + "/tests/calcsys/apps/finance/cash_flow_vectors.txt";
    ReplayVectorFile(path, {"cash"}, [](int, const VectorLine& l) -> std::string {
        if (!l.Shape(6, 4)) return "bad line " + DescribeVectorLine(l);
        std::vector<std::string> flows;
        std::string all(l.t[3]);
        // Splits the flows at the commas. After the last comma find gives npos, and substr cuts
        // the oversized length at the end of the text, so the last flow is added before the loop
        // breaks.
        for (std::size_t at = 0;;) {
            const std::size_t comma = all.find(',', at);
            flows.push_back(all.substr(at, comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        StoreList(3, flows);
        long command = 0;
        ParseLong(l.t[1], command);
        // The expected field holds the cell text, a colon and the number of steps.
        const std::size_t colon = l.t[5].find(':');
        long steps = 0;
        ParseLong(l.t[5].substr(colon + 1), steps);
        int tookSteps = 0, error = 0;
        const std::string got = Calc(ImageFor(std::string(l.t[2]), 3), static_cast<std::uint32_t>(command),
                                     &tookSteps, &error);
        ListDelete(0, 3);
        if (got != l.t[5].substr(0, colon)) return DescribeVectorLine(l) + " got " + got;
        // Steps are compared for command 32 alone, and only when it gave a number.
        if (command == 32 && got[0] != 'E' && tookSteps != steps)
            return DescribeVectorLine(l) + " took " + std::to_string(tookSteps) + " steps";
        // The returned code must agree with the cell: "E9" in the cell asks for 9, a number asks
        // for 0.
        const int want = got[0] == 'E' ? std::stoi(got.substr(1)) : 0;
        if (error != want) return DescribeVectorLine(l) + " returned " + std::to_string(error);
        return "";
    });
}

// A missing or empty list, a list number that names no list (the word as an
// image may hold it), and a complex element.
TEST(CashFlowTest, ListsThatCannotBeRead)
{
    StoreList(5, {"-100", "60", "60"});
    struct Case {
        int word;
        const char* expected;
    };
    // Only word 5 names the stored list: -100 + 60/1.1 + 60/1.21 = 4.1322314. The word 0x105
    // shares its low byte, so it gives E9 only if the whole word is read.
    const Case cases[] = {{5, "100413223140495870"}, {4, "E9"}, {0, "E9"}, {27, "E9"}, {0x105, "E9"}, {0xFFFF, "E9"}};
    for (const Case& c : cases) {
        const std::string got = Calc(ImageFor("10", c.word), kFinanceNetPresentValue);
        EXPECT_EQ(got.substr(0, std::string(c.expected).size()), c.expected) << c.word;
    }
    // One complex element among real ones is enough for all four commands to refuse the list, both
    // in the result cell and in the returned code.
    StoreList(6, {"-100", "2i", "60"});
    for (std::uint32_t command = 31; command <= 34; ++command) {
        int error = 0;
        EXPECT_EQ(Calc(ImageFor("10", 6), command, nullptr, &error), "E25") << command;
        EXPECT_EQ(error, 25);
    }
    // Lists outlive the test, so those made here are removed.
    ListDelete(0, 5);
    ListDelete(0, 6);
}

} // namespace cash_flow_test
