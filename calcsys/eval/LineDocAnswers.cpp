// The answers above the current line of the open calculation document.
#include "calcsys/eval/LineDocAnswers.h"

#include "calcsys/documents/LineDocItem.h"
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/Assignment.h"
#include "calcsys/eval/StoredArrayOperands.h"
#include "calcsys/memory/HandleHeap.h"

#include <algorithm>
#include <cstring>

namespace line_doc_answers {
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
    const complex_bcd* value = line_doc_answers::LastResultAbove([kind](int k) { return k == kind; });
    if (value == nullptr) {
        MakeErrorResult(kErrMemory, out);
        return 0;
    }
    std::memcpy(out->re.b, value->re.b, sizeof out->re);
    return 1;
}

} // namespace
} // namespace line_doc_answers

int DocLastNumericAnswer(complex_bcd* out)
{
    const complex_bcd* value = line_doc_answers::LastResultAbove([](int k) { return k != line_doc_answers::kListKind && k != line_doc_answers::kMatrixKind; });
    if (value == nullptr) {
        RealZero(&out->re);
        RealZero(&out->im);
    } else {
        std::memcpy(out, value, sizeof *out);
    }
    return 1;
}

int FindLastListAnswer(complex_bcd* out) { return line_doc_answers::LastReference(line_doc_answers::kListKind, out); }
int FindLastMatrixAnswer(complex_bcd* out) { return line_doc_answers::LastReference(line_doc_answers::kMatrixKind, out); }

int DocStoreAnswer(complex_bcd* value)
{
    const int kind = ValueKind(value);
    if (kind == line_doc_answers::kListKind || kind == line_doc_answers::kMatrixKind) {
        // The cells of a document line stay the line's: Ans gets a copy.
        if (MemoryRegionOf(RefCellHandle(&value->re)) != 0) {
            complex_bcd copy{};
            if (!CopyArrayToTemp(value, &copy)) {
                MakeErrorResult(kErrMemory, value);
                return 0;
            }
            std::uint32_t answer = 0;
            if (!StoreAnswer(&copy, &answer)) {
                MakeErrorResult(kErrMemory, value);
                return 0;
            }
            return 1;
        }
    }
    std::uint32_t answer = 0;
    if (StoreAnswer(value, &answer)) return 1;
    MakeErrorResult(kErrMemory, value);
    return 0;
}
