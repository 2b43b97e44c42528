// What the tests of statistics on whole lists share: a memory fixture without the residual list, a
// list filled from decimal texts, and the rule that a value shown has its ten digits right.
#pragma once
#include "tests/calcsys/memory/McsMemoryTest.h"
#include "tests/calcsys/numbers/RealCells.h"

#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/stat/RegressionDriver.h"
#include "calcsys/stat/StatTestAccess.h"

#include <string>
#include <vector>

namespace stat_list_fixture {

using Texts = std::vector<std::string>;

// Ten digits right: |got - want| <= 1E-10 |want| (exactly 0 for 0), and no error value.
inline bool TenDigitsRight(const oneside_bcd& got, const char* want)
{
    const oneside_bcd w = Num(want);
    oneside_bcd d = Num("0"), bound = Num("0");
    RealSubtract(&got, &w, &d);
    RealAbs(&d, &d);
    RealAbs(&w, &bound);
    RealScalePow10(&bound, &bound, -10);
    return ValueErrorCode(&got) == 0 && RealIsLessEqual(&d, &bound) == 1;
}

// Main memory for statistics on lists, with no residual list stored.
class StatListTest : public McsMemoryTest {
protected:
    void SetUp() override
    {
        McsMemoryTest::SetUp();
        SetupSetByte(kResidListSetup, 0);
    }

    // List n of the statistics lists holding the cells, each a decimal text.
    static void StatList(int n, const Texts& cells)
    {
        ASSERT_EQ(StatListCreate(n, int(cells.size())), 0);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const oneside_bcd v = Num(cells[i].c_str());
            ASSERT_EQ(StatListSet(n, int(i) + 1, &v), 0);
        }
    }
};

} // namespace stat_list_fixture
