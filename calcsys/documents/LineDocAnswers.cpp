// The answers above the current line of the open calculation document.
#include "calcsys/documents/LineDocAnswers.h"

#include "calcsys/documents/LineDocItem.h"
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kListKind = 2;
constexpr int kMatrixKind = 3;

// The last result line above the current line whose value passes the test
// and is prepared; null when there is none.
template <typename Test>
complex_bcd* LastResultAbove(Test test)
{
    const LineDocItem item = OpenLineDoc();
    for (std::uint32_t line = std::min(LineDocState.CurrentLine(), item.count); line-- > 0;) {
        if (item.Tag(line) != LINE_RESULT || item.BodySize(line) < kResultHeadSize ||
            !test(ValueKind(reinterpret_cast<const oneside_bcd*>(item.Body(line)))))
            continue;
        // A line whose elements do not fit it is never prepared: the one
        // before it may still answer.
        if (complex_bcd* value = LineDocResultValue(line))
            return value;
    }
    return nullptr;
}

int LastReference(int kind, complex_bcd* out)
{
    const complex_bcd* value = LastResultAbove([kind](int k) { return k == kind; });
    if (value == nullptr) {
        MakeErrorValue(kErrMemory, &out->re);
        return 0;
    }
    std::memcpy(out->re.b, value->re.b, sizeof out->re);
    return 1;
}

} // namespace

int DocLastNumericAnswer(complex_bcd* out)
{
    const complex_bcd* value = LastResultAbove([](int k) { return k != kListKind && k != kMatrixKind; });
    if (value == nullptr) {
        RealZero(&out->re);
        RealZero(&out->im);
    } else {
        std::memcpy(out, value, sizeof *out);
    }
    return 1;
}

int FindLastListAnswer(complex_bcd* out) { return LastReference(kListKind, out); }
int FindLastMatrixAnswer(complex_bcd* out) { return LastReference(kMatrixKind, out); }
