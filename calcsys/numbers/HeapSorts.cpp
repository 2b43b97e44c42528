#include "calcsys/numbers/HeapSorts.h"

#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/BreakCheck.h"

#include <cstring>
#include <initializer_list>

namespace heap_sorts {
namespace {

constexpr int kMaxArrays = 3;
constexpr int kCell = static_cast<int>(sizeof(oneside_bcd));

using Comparison = int (*)(const oneside_bcd*, const oneside_bcd*);

// Two decimal reals compare by their bytes: sign, then exponent, then the
// fifteen digits. The sorts compare many of them, and going through the real
// comparisons (unpacking both into working forms) would cost most of the
// sort's time. -1, 0 or 1; kNotPlain when either cell is no plain decimal
// (a fraction, an error value, a reference, a complex flag), which leaves the
// comparison to the real operations.
constexpr int kNotPlain = 2;

bool PlainDecimal(const oneside_bcd* c)
{
    const int code = c->b[0] >> 4;
    return (code == 0 || code == 1 || code == 5 || code == 6) && (c->b[0] & 0x0F) <= 9;
}

// Sign of the value and its magnitude key: exponent (offset to be positive)
// then the digits, as one comparable pair.
int SignOf(const oneside_bcd* c)
{
    if ((c->b[1] & 0x0F) == 0) return 0;
    const int code = c->b[0] >> 4;
    return code >= 5 ? -1 : 1;
}

int MagnitudeOrder(const oneside_bcd* a, const oneside_bcd* b)
{
    auto exponent = [](const oneside_bcd* c) {
        const int code = c->b[0] >> 4;
        const int digits = (c->b[0] & 0x0F) * 10 + (c->b[1] >> 4);
        return code == 0 || code == 5 ? digits - 100 : digits;
    };
    const int ea = exponent(a), eb = exponent(b);
    if (ea != eb) return ea < eb ? -1 : 1;
    if ((a->b[1] & 0x0F) != (b->b[1] & 0x0F)) return (a->b[1] & 0x0F) < (b->b[1] & 0x0F) ? -1 : 1;
    const int m = std::memcmp(a->b + 2, b->b + 2, 7);
    return m < 0 ? -1 : (m > 0 ? 1 : 0);
}

int CompareDecimals(const oneside_bcd* a, const oneside_bcd* b)
{
    if (!PlainDecimal(a) || !PlainDecimal(b)) return kNotPlain;
    const int sa = SignOf(a), sb = SignOf(b);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    return sa * MagnitudeOrder(a, b);
}

int LessEqual(const oneside_bcd* a, const oneside_bcd* b)
{
    const int order = CompareDecimals(a, b);
    return order == kNotPlain ? RealIsLessEqual(a, b) : (order <= 0 ? 1 : 0);
}

int Less(const oneside_bcd* a, const oneside_bcd* b)
{
    const int order = CompareDecimals(a, b);
    return order == kNotPlain ? RealIsLess(a, b) : (order < 0 ? 1 : 0);
}

int Greater(const oneside_bcd* a, const oneside_bcd* b)
{
    const int order = CompareDecimals(a, b);
    return order == kNotPlain ? RealIsGreater(a, b) : (order > 0 ? 1 : 0);
}

// The one heap sort; the orders differ in the child test (take j + 1 when it
// holds for elements j, j + 1) and the move test (move element j up when it
// holds for the held element and element j). A comparison is true whenever
// it answers anything but 0, so an error value's -1 counts as true.
struct SortOrder {
    Comparison child;
    Comparison move;
};

constexpr SortOrder kAscending{LessEqual, Less};
constexpr SortOrder kDescending{Greater, Greater};

class ParallelArrays {
public:
    ParallelArrays(McsHandle keys, McsHandle c1, McsHandle c2)
    {
        for (McsHandle h : {keys, c1, c2})
            if (h != kNullHandle) data_[count_++] = HandleHeapBlock(h);
    }

    const oneside_bcd* Key(int i) const { return reinterpret_cast<const oneside_bcd*>(data_[0] + (i - 1) * kCell); }
    void Hold(int i)
    {
        for (int a = 0; a < count_; ++a) std::memcpy(held_[a], data_[a] + (i - 1) * kCell, kCell);
    }
    const oneside_bcd* HeldKey() const { return reinterpret_cast<const oneside_bcd*>(held_[0]); }
    void Move(int to, int from)
    {
        for (int a = 0; a < count_; ++a) std::memcpy(data_[a] + (to - 1) * kCell, data_[a] + (from - 1) * kCell, kCell);
    }
    void PutHeld(int i)
    {
        for (int a = 0; a < count_; ++a) std::memcpy(data_[a] + (i - 1) * kCell, held_[a], kCell);
    }

private:
    std::uint8_t* data_[kMaxArrays]{};
    std::uint8_t held_[kMaxArrays][kCell]{};
    int count_ = 0;
};

int HeapSort(int n, const SortOrder& order, ParallelArrays arrays)
{
    if (n <= 1) return 0;
    int l = n / 2 + 1;
    int r = n;
    for (;;) {
        if (l > 1) {
            --l;
            arrays.Hold(l);
        } else {
            arrays.Hold(r);
            arrays.Move(r, 1);
            if (--r == 1) {
                arrays.PutHeld(1);
                return 0;
            }
        }
        int i = l;
        int j = 2 * l;
        while (j <= r) {
            if (j < r && order.child(arrays.Key(j), arrays.Key(j + 1)) != 0) ++j;
            if (order.move(arrays.HeldKey(), arrays.Key(j)) != 0) {
                arrays.Move(i, j);
                i = j;
                j *= 2;
            } else {
                j = r + 1;
            }
        }
        arrays.PutHeld(i);
        if (BreakPressed() != 0) return 1;
    }
}

} // namespace
} // namespace heap_sorts

int HeapSortLists(int n, McsHandle keys, McsHandle companion1, McsHandle companion2)
{
    return heap_sorts::HeapSort(n, heap_sorts::kAscending, heap_sorts::ParallelArrays(keys, companion1, companion2));
}

int HeapSort2Lists(int n, McsHandle keys, McsHandle companion)
{
    return heap_sorts::HeapSort(n, heap_sorts::kAscending, heap_sorts::ParallelArrays(keys, companion, kNullHandle));
}

int HeapSortList(int n, McsHandle keys) { return heap_sorts::HeapSort(n, heap_sorts::kAscending, heap_sorts::ParallelArrays(keys, kNullHandle, kNullHandle)); }

int HeapSort2ListsDescending(int n, McsHandle keys, McsHandle companion)
{
    return heap_sorts::HeapSort(n, heap_sorts::kDescending, heap_sorts::ParallelArrays(keys, companion, kNullHandle));
}
