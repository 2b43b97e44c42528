// FCriticalValues: the two sample sizes and the p of the two-sided F-test
// graph's other-tail bounds, each a cell from the input (raw bytes, or a
// normalised decimal number from a sign, an exponent and fifteen digits; the
// sizes often small whole numbers so that the bisection runs). The bounds must
// come back as 0 with bounds[0] <= bounds[1], or as Break or Ma ERROR with the
// bounds untouched, and nothing outside them written.
#include <cstring>
#include <string>

#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/stat/FCritical.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace f_critical_values {

namespace {

oneside_bcd FuzzCell(KesFuzzInput& in, bool size)
{
    oneside_bcd c;
    RealZero(&c);
    const int form = in.Byte() % 4;
    if (form == 0) {
        for (auto& b : c.b) b = in.Byte();
        return c;
    }
    if (size && form != 1) return *IntToValue(static_cast<std::int16_t>(in.Byte() % 80) - 4, &c);
    std::string text = in.Flag() ? "-" : "";
    for (int i = 0; i < 15; ++i) {
        text += static_cast<char>('0' + in.Byte() % 10);
        if (i == 0) text += '.';
    }
    text += "E" + std::to_string(static_cast<int>(in.Byte() % 199) - 99);
    return *TextToValue(text.c_str(), &c);
}

struct GuardedBounds {
    std::uint8_t before[32];
    oneside_bcd bounds[2];
    std::uint8_t after[32];
};

} // namespace

} // namespace f_critical_values

KES_FUZZ_TARGET(FCriticalValues)
{
    using namespace f_critical_values;
    KesFuzzSession session;
    KesFuzzInput in(data, size);
    const oneside_bcd n1 = FuzzCell(in, true), n2 = FuzzCell(in, true), p = FuzzCell(in, false);
    GuardedBounds g;
    std::memset(&g, 0xA5, sizeof g);
    const int rc = FOtherTailBounds(&n1, &n2, &p, g.bounds);
    KES_FUZZ_CHECK(rc == 0 || rc == 1 || rc == 3);
    for (auto b : g.before) KES_FUZZ_CHECK(b == 0xA5);
    for (auto b : g.after) KES_FUZZ_CHECK(b == 0xA5);
    if (rc == 0) {
        KES_FUZZ_CHECK(RealIsLessEqual(&g.bounds[0], &g.bounds[1]) == 1);
    } else {
        for (const auto& c : g.bounds)
            for (auto b : c.b) KES_FUZZ_CHECK(b == 0xA5);
    }
    return 0;
}
