#include "calcsys/numbers/HeapSorts.h"

#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/shell/KeyQueue.h"

#include <cstring>

namespace {

constexpr int kMaxArrays = 3;
constexpr int kCell = static_cast<int>(sizeof(oneside_bcd));

using Comparison = int (*)(const oneside_bcd*, const oneside_bcd*);

// The one heap sort; the orders differ in the child test (take j + 1 when it
// holds for elements j, j + 1) and the move test (move element j up when it
// holds for the held element and element j). A comparison is true whenever
// it answers anything but 0, so an error value's -1 counts as true.
struct SortOrder {
    Comparison child;
    Comparison move;
};

constexpr SortOrder kAscending{RealIsLessEqual, RealIsLess};
constexpr SortOrder kDescending{RealIsGreater, RealIsGreater};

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

int HeapSortLists(int n, McsHandle keys, McsHandle companion1, McsHandle companion2)
{
    return HeapSort(n, kAscending, ParallelArrays(keys, companion1, companion2));
}

int HeapSort2Lists(int n, McsHandle keys, McsHandle companion)
{
    return HeapSort(n, kAscending, ParallelArrays(keys, companion, kNullHandle));
}

int HeapSortList(int n, McsHandle keys) { return HeapSort(n, kAscending, ParallelArrays(keys, kNullHandle, kNullHandle)); }

int HeapSort2ListsDescending(int n, McsHandle keys, McsHandle companion)
{
    return HeapSort(n, kDescending, ParallelArrays(keys, companion, kNullHandle));
}
