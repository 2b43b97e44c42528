// The four formula rewrites (columns and rows inserted or deleted, copy and
// move) on any token text and parameters. Each result is terminated within
// 255 bytes, never ends on a lead byte without its second byte, and the
// output buffer's room past 256 bytes is never touched.
#include <cstring>
#include <string>

#include "calcsys/apps/spreadsheet/FormulaReferences.h"
#include "calcsys/apps/spreadsheet/SheetEvalState.h"
#include "fuzz/support/CalculatorReset.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace formula_rewrites {

namespace {

// Feeds one arbitrary token string to one of four rewrites per input, chosen by the first byte,
// and writes the result into a buffer prefilled with this value. A result reported as successful
// goes through CheckResult; the guard bytes are compared again at the end, whatever the rewrite
// returned.
constexpr std::uint8_t kGuard = 0xA5;

void CheckResult(const TokByte* out, const std::uint8_t* guard)
{
    for (int i = 0; i < 16; ++i)
        KES_FUZZ_CHECK(guard[i] == kGuard);
    // The prefill holds no zero byte, so output left unterminated gives 256 here and fails the
    // next check.
    const std::size_t length = strnlen(reinterpret_cast<const char*>(out), 256);
    KES_FUZZ_CHECK(length <= 255);
    for (std::size_t i = 0; i < length;) {
        if (TokIsLeadByte(out[i])) {
            // With length 255, a lead byte at index 254 fails, because its second byte would be
            // the terminator.
            KES_FUZZ_CHECK(i + 1 < length);
            i += 2;
        } else {
            ++i;
        }
    }
}

} // namespace

KES_FUZZ_TARGET(FormulaRewrites)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    ResetCalculatorSystem();
    SheetEvalSetSheetName("FZ");
    const std::uint8_t rule = plan.Byte();
    // Gives -50 to 1049, so negative and oversized positions are tried too.
    const int a = static_cast<int>(plan.Word() % 1100) - 50;
    const int b = static_cast<int>(plan.Word() % 1100) - 50;
    const int c = static_cast<int>(plan.Word() % 1100) - 50;
    const int d = static_cast<int>(plan.Word() % 1100) - 50;
    const CellRef own{static_cast<std::int16_t>(1 + plan.Below(25)), static_cast<std::int16_t>(1 + plan.Below(998))};
    std::string text = plan.Rest();
    // Cuts at the first zero byte, since the rewrites get a pointer without a length.
    text = text.c_str();
    // A whole token string: a final lead byte without its second byte goes.
    std::size_t n = 0;
    std::size_t whole = 0;
    while (n < text.size()) {
        const std::size_t step = TokIsLeadByte(static_cast<unsigned char>(text[n])) ? 2 : 1;
        // For four bytes ending in a lone lead byte, n is 3 and step 2; 5 exceeds 4, so whole
        // stays 3.
        if (n + step > text.size())
            break;
        n += step;
        whole = n;
    }
    text.resize(whole);
    const auto* tokens = reinterpret_cast<const TokByte*>(text.c_str());
    struct {
        TokByte out[256];
        std::uint8_t guard[16];
    } buffer;
    std::memset(&buffer, kGuard, sizeof buffer);
    const TokByte* position = tokens;
    switch (rule % 4) {
    case 0: {
        // The remainder keeps its sign, so columns run from -29 to 29; bit 2 of rule is the flag.
        const int rc = AdjustColumnRefs(&position, buffer.out, a % 30, rule & 4 ? 1 : 0, b % 30, own);
        KES_FUZZ_CHECK(rc == 0 || rc == 1 || rc == 4);
        if (rc == 0)
            CheckResult(buffer.out, buffer.guard);
        break;
    }
    case 1: {
        const int rc = AdjustRowRefs(&position, buffer.out, a, rule & 4 ? 1 : 0, b, own);
        KES_FUZZ_CHECK(rc == 0 || rc == 1 || rc == 4);
        if (rc == 0)
            CheckResult(buffer.out, buffer.guard);
        break;
    }
    case 2:
        if (ShiftFormulaRefs(tokens, buffer.out, a % 60, b, own))
            CheckResult(buffer.out, buffer.guard);
        break;
    default: {
        // The corners are not sorted, so the block may be reversed or negative.
        const CellRange block{{static_cast<std::int16_t>(a % 30), static_cast<std::int16_t>(b)},
                              {static_cast<std::int16_t>(c % 30), static_cast<std::int16_t>(d)}};
        if (MoveFormulaRefs(tokens, buffer.out, block, (rule >> 3) % 30 - 15, a - b, own))
            CheckResult(buffer.out, buffer.guard);
        break;
    }
    }
    // Covers refused rewrites as well, which skip CheckResult.
    for (int i = 0; i < 16; ++i)
        KES_FUZZ_CHECK(buffer.guard[i] == kGuard);
    return 0;
}

} // namespace formula_rewrites
