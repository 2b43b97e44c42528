// Math input texts of any bytes, as natural-display clipboards and document
// lines hand them over: the syntax check, the linear form into a bounded
// buffer (in modes 0 and 2, with a position from the input), the template
// search from every offset and the display with and without a cursor. No
// walk reads outside the text, the linear form stays in its buffer, a found
// template starts before the position it was asked for, and the display
// keeps to its screen area.
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/shell/MathLayout.h"
#include "calcsys/memory/MathText.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace math_input {

namespace {

// Longer than any value text, short enough for the search from every offset.
constexpr std::size_t kMaxText = 1100;
constexpr int kLinearBytes = 256;

} // namespace

KES_FUZZ_TARGET(MathInput)
{
    KesFuzzSession session;
    KesFuzzInput plan(data, size);
    const std::uint8_t options = plan.Byte();
    const int linearPos = plan.Byte();
    const std::string bytes = plan.Bytes(kMaxText);
    // Two zeros: a lead byte at the end still finds its second byte in the buffer.
    std::vector<TokByte> text(bytes.begin(), bytes.end());
    text.resize(bytes.size() + 2 + kMathEditMax, 0);
    const MathText t = MathTextOf(text.data(), kMathTextMax + 64);
    // A lead byte in the last byte takes the first zero as its second byte.
    KES_FUZZ_CHECK(t.length <= static_cast<int>(bytes.size()) + 1);

    MathState = {};
    MathMatrixSizeReset();
    MathCheckExpr(text.data());
    KES_FUZZ_CHECK(MathState.cursor <= t.length);

    std::vector<TokByte> linear(kLinearBytes + 1, 0xEE);
    for (int mode : {0, 2}) {
        MathToLinear(text.data(), linear.data(), kLinearBytes, linearPos, mode);
        KES_FUZZ_CHECK(linear[kLinearBytes] == 0xEE);
        KES_FUZZ_CHECK(std::memchr(linear.data(), 0, kLinearBytes) != nullptr);
    }

    for (int pos = 0; pos <= t.length; ++pos) {
        int at = pos;
        int slot = -1;
        int column = -1;
        if (MathFindTemplate(t, &at, &slot, &column) == 1) {
            KES_FUZZ_CHECK(at >= 0 && at < pos);
            KES_FUZZ_CHECK(slot >= 0 && slot < 20 && column >= 0 && column < 6);
        } else {
            KES_FUZZ_CHECK(at == -1);
        }
    }

    ClearVram();
    const std::vector<TokByte> before(text);
    for (int withCursor : {0, 1}) {
        std::uint16_t cursor = static_cast<std::uint16_t>(withCursor != 0 ? linearPos : options & 0x0F);
        int height = 0;
        int width = 0;
        const int yOffset = (options & 0x80) != 0 ? -static_cast<int>(options & 0x30) : options & 0x30;
        MathShowExpr(text.data(), &cursor, options & 0x07, yOffset, withCursor, options & 0x40, 1, &height, &width);
        KES_FUZZ_CHECK(width >= 0 && width <= 128);
        KES_FUZZ_CHECK(MathState.depth == 0);
        // Nothing is drawn into the function-key bar.
        for (int row = 57; row < kVramHeight; ++row)
            for (int x = 0; x < kVramWidth; ++x)
                KES_FUZZ_CHECK(GetPixel(x, row) == 0);
    }
    // No edit happened, so no backup belongs to this text: it stays as it was.
    KES_FUZZ_CHECK(text == before);
    MathState = {};
    return 0;
}

}  // namespace math_input
