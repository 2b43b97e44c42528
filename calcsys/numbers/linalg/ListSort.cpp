#include "calcsys/numbers/linalg/ListSort.h"

#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/linalg/CellGrid.h"
#include "calcsys/numbers/BreakCheck.h"

#include <cstring>
#include <utility>

namespace {

constexpr int kInsertionRange = 7; // ranges of at most eight positions minus one
constexpr int kBytes = CellGrid::kBytes;

oneside_bcd* AsCell(RefCell* ref) { return reinterpret_cast<oneside_bcd*>(ref); }

int CountOf(const RefCell* ref) { return RefCellCount(reinterpret_cast<const oneside_bcd*>(ref)); }
McsHandle HandleOf(const RefCell* ref) { return RefCellHandle(reinterpret_cast<const oneside_bcd*>(ref)); }

// A decimal real cell as a signed integer of the same order: sign, then the
// exponent and the fifteen digits; false for a cell the integer cannot stand
// for (a fraction, an error, a flagged or unnormalised cell).
bool OrderKey(const oneside_bcd& c, std::int64_t* key)
{
    const std::uint8_t* b = c.b;
    bool zero = true;
    for (int i = 0; i < 9 && zero; ++i) zero = b[i] == 0;
    if (zero) {
        *key = 0;
        return true;
    }
    const int code = b[0] >> 4;
    if ((code != 0 && code != 1 && code != 5 && code != 6) || (b[0] & 0x0F) > 9 || (b[1] & 0x0F) == 0) return false;
    const int digits = (b[0] & 0x0F) * 10 + (b[1] >> 4);
    const int exponent = (code == 0 || code == 5) ? digits - 100 : digits;
    std::int64_t mantissa = b[1] & 0x0F;
    for (int i = 2; i < 9; ++i) {
        const int high = b[i] >> 4, low = b[i] & 0x0F;
        if (high > 9 || low > 9) return false;
        mantissa = mantissa * 100 + high * 10 + low;
    }
    constexpr std::int64_t kDigitsScale = 1000000000000000; // 10^15
    const std::int64_t magnitude = (exponent + 100) * kDigitsScale + mantissa;
    *key = code >= 5 ? -magnitude : magnitude;
    return true;
}

// Keys as the sort compares them: the real cells of a real key list, or the
// moduli of a complex one. When every key is a plain decimal, the keys are
// turned once into integers of the same order (the value layer's comparison
// of two such cells answers as the integers do); otherwise each comparison
// goes through the value layer. After(x, y) tells whether x belongs after y
// in the direction of the sort; a comparison that fails is remembered.
class KeyOrder {
public:
    KeyOrder(const RefCell* keys, bool complexKeys, bool descending, std::uint16_t* order)
        : handle_(HandleOf(keys)), n_(CountOf(keys)), complex_(complexKeys), descending_(descending), order_(order)
    {
        integers_ = HandleHeapAlloc(static_cast<std::uint32_t>(sizeof(std::int64_t) * (n_ + 1)));
        bool usable = integers_ != kNullHandle;
        for (int k = 0; k < n_ && usable; ++k) {
            std::int64_t key = 0;
            usable = OrderKey(CellOfElement(k), &key);
            reinterpret_cast<std::int64_t*>(HandleHeapBlock(integers_))[k] = key;
        }
        if (!usable) {
            HandleHeapFree(integers_);
            integers_ = kNullHandle;
        }
    }
    ~KeyOrder() { HandleHeapFree(integers_); }
    KeyOrder(const KeyOrder&) = delete;
    KeyOrder& operator=(const KeyOrder&) = delete;

    // A key stands for an element: its integer, or its position for the
    // comparison of cells.
    struct Key {
        std::int64_t integer;
        int element;
    };
    Key KeyAt(int p) const { return KeyOfElement(order_[p] - 1); }
    Key KeyOfElement(int k) const
    {
        if (integers_ == kNullHandle) return {0, k};
        return {reinterpret_cast<const std::int64_t*>(HandleHeapBlock(integers_))[k], k};
    }
    bool After(const Key& x, const Key& y)
    {
        if (integers_ != kNullHandle) return descending_ ? x.integer < y.integer : x.integer > y.integer;
        const oneside_bcd a = CellOfElement(x.element), b = CellOfElement(y.element);
        const int r = descending_ ? RealIsLess(&a, &b) : RealIsGreater(&a, &b);
        if (r == -1) failed_ = true;
        return r == 1;
    }
    bool Failed() const { return failed_; }
    void Swap(int x, int y) { std::swap(order_[x], order_[y]); }
    std::uint16_t* order() const { return order_; }

private:
    oneside_bcd CellOfElement(int k) const
    {
        const oneside_bcd* cells = reinterpret_cast<const oneside_bcd*>(ArrayCells(handle_));
        if (!complex_) return cells[k];
        CellGrid g{handle_, 1, n_, true};
        return VAbs(g.Get(k)).re;
    }

    McsHandle handle_;
    int n_;
    bool complex_;
    bool descending_;
    std::uint16_t* order_;
    McsHandle integers_ = kNullHandle;
    bool failed_ = false;
};

// One partition of order[l..r] around the median of three; the pivot ends at
// j. Returns j and the start i of the right part.
std::pair<int, int> Partition(KeyOrder& k, int l, int r)
{
    std::uint16_t* order = k.order();
    k.Swap((l + r) / 2, l + 1);
    if (k.After(k.KeyAt(l + 1), k.KeyAt(r))) k.Swap(l + 1, r);
    if (k.After(k.KeyAt(l), k.KeyAt(r))) k.Swap(l, r);
    if (k.After(k.KeyAt(l + 1), k.KeyAt(l))) k.Swap(l + 1, l);
    const std::uint16_t p = order[l];
    const KeyOrder::Key a = k.KeyAt(l);
    int i = l + 1, j = r;
    for (;;) {
        do ++i;
        while (k.After(a, k.KeyAt(i)) && !k.Failed());
        do --j;
        while (k.After(k.KeyAt(j), a) && !k.Failed());
        if (j < i || k.Failed()) break;
        k.Swap(i, j);
    }
    order[l] = order[j];
    order[j] = p;
    return {j, i};
}

void InsertionSort(KeyOrder& k, int l, int r)
{
    std::uint16_t* order = k.order();
    for (int q = l + 1; q <= r && !k.Failed(); ++q) {
        const std::uint16_t v = order[q];
        const KeyOrder::Key a = k.KeyOfElement(v - 1);
        int s = q - 1;
        while (s >= 1 && k.After(k.KeyAt(s), a)) {
            order[s + 1] = order[s];
            --s;
        }
        order[s + 1] = v;
    }
}

// The index sort; with breakable, Break is polled after each partition and
// ends the sort with kErrBreak, the lists untouched.
int IndexSort(int n, int complexKeys, RefCell* keys, std::uint16_t* order, bool descending, bool breakable = false)
{
    // The stack of pending ranges: two 32-bit positions per range.
    const McsHandle stackHandle = HandleHeapAlloc(static_cast<std::uint32_t>(4 * (n + 2)));
    if (stackHandle == kNullHandle) {
        MakeErrorValue(kErrMemory, AsCell(keys));
        return kErrMemory;
    }
    for (int k = 0; k <= n; ++k) order[k] = static_cast<std::uint16_t>(k);
    KeyOrder k(keys, complexKeys != 0, descending, order);
    int depth = 0, l = 1, r = n;
    bool stopped = false;
    for (;;) {
        while (r - l >= kInsertionRange && !k.Failed()) {
            const auto [j, i] = Partition(k, l, r);
            if (breakable && BreakPressed() != 0) {
                stopped = true;
                break;
            }
            std::uint32_t* stack = reinterpret_cast<std::uint32_t*>(HandleHeapBlock(stackHandle));
            if (r - i + 1 < j - l) {
                stack[depth++] = static_cast<std::uint32_t>(l);
                stack[depth++] = static_cast<std::uint32_t>(j - 1);
                l = i;
            } else {
                stack[depth++] = static_cast<std::uint32_t>(i);
                stack[depth++] = static_cast<std::uint32_t>(r);
                r = j - 1;
            }
        }
        if (stopped) break;
        if (!k.Failed()) InsertionSort(k, l, r);
        if (k.Failed() || depth == 0) break;
        const std::uint32_t* stack = reinterpret_cast<const std::uint32_t*>(HandleHeapBlock(stackHandle));
        r = static_cast<int>(stack[--depth]);
        l = static_cast<int>(stack[--depth]);
    }
    HandleHeapFree(stackHandle);
    if (stopped) {
        MakeErrorValue(kErrBreak, AsCell(keys));
        return kErrBreak;
    }
    if (k.Failed()) {
        MakeErrorValue(kErrMath, AsCell(keys));
        return kErrMath;
    }
    return 0;
}

int RunSort(int count, RefCell* const* lists, bool descending)
{
    RefCell* keys = lists[0];
    if (const unsigned code = ValueErrorCode(AsCell(keys))) return static_cast<int>(code);
    const bool complexKeys = (keys->kind & kValueComplexFlag) != 0;
    const int n = CountOf(keys);
    for (int k = 1; k < count; ++k)
        if (CountOf(lists[k]) < n) return kErrDimension;
    const McsHandle orderHandle = HandleHeapAlloc(static_cast<std::uint32_t>(2 * n + 2));
    if (orderHandle == kNullHandle) {
        MakeErrorValue(kErrMemory, AsCell(keys));
        return kErrMemory;
    }
    const McsHandle probe = HandleHeapAlloc(static_cast<std::uint32_t>(24 * n));
    if (probe == kNullHandle) {
        HandleHeapFree(orderHandle);
        return kErrMemory;
    }
    HandleHeapFree(probe);
    // Heap blocks stay where they are while other blocks are allocated, so
    // the order array's address holds through the index sort and the reorders.
    auto* order = reinterpret_cast<std::uint16_t*>(HandleHeapBlock(orderHandle));
    int result = IndexSort(n, complexKeys ? 1 : 0, keys, order, descending, true);
    for (int k = 0; k < count && result == 0; ++k)
        if (ApplyListOrder(lists[k], order, n) != 0) result = kErrMemory;
    HandleHeapFree(orderHandle);
    return result;
}

} // namespace

int SortIndexAscending(int n, int complexKeys, RefCell* keys, std::uint16_t* order)
{
    return IndexSort(n, complexKeys, keys, order, false);
}

int SortIndexDescending(int n, int complexKeys, RefCell* keys, std::uint16_t* order)
{
    return IndexSort(n, complexKeys, keys, order, true);
}

int ApplyListOrder(RefCell* list, const std::uint16_t* order, int n)
{
    const bool wide = (list->kind & kValueComplexFlag) != 0;
    const int own = CountOf(list); // the imaginary block starts at the list's own count
    const McsHandle buffer = HandleHeapAlloc(static_cast<std::uint32_t>(kBytes * ((wide ? 2 * n : n) + 1)));
    if (buffer == kNullHandle) {
        MakeErrorValue(kErrMemory, AsCell(list));
        return kErrMemory;
    }
    std::uint8_t* slots = HandleHeapBlock(buffer);
    std::uint8_t* cells = ArrayCells(HandleOf(list));
    std::memcpy(slots + kBytes, cells, std::size_t(n) * kBytes);
    if (wide) std::memcpy(slots + kBytes * (n + 1), cells + kBytes * own, std::size_t(n) * kBytes);
    for (int k = 1; k <= n; ++k) {
        std::memcpy(cells + kBytes * (k - 1), slots + kBytes * order[k], kBytes);
        if (wide) std::memcpy(cells + kBytes * (own + k - 1), slots + kBytes * (order[k] + n), kBytes);
    }
    HandleHeapFree(buffer);
    return 0;
}

int SortLists(int count, RefCell* const* lists) { return RunSort(count, lists, false); }
int SortListsDescending(int count, RefCell* const* lists) { return RunSort(count, lists, true); }
