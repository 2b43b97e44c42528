// List and matrix accessors of the test and interval code.
#include "calcsys/stat/StatTestAccess.h"

#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/memory/StatWorkLists.h"

namespace stat_test_access {

namespace {

constexpr int kUserLists = 26;
constexpr int kWorkListsFrom = 101;
constexpr int kComplexInMatrix = 26;
// MatGetElement gives 0-3 for a read, MatSetElement and MatCreate 0-2 for a write.
constexpr int kMatReadOk = 3;
constexpr int kMatWriteOk = 2;

// The list file and number of a test list number; false for 27-100.
bool Resolve(int number, int* file, int* list)
{
    // Number 0 passes with the user's lists and keeps its own value, so file 0, list 0 is the
    // answer list.
    if (number >= 0 && number <= kUserLists) {
        *file = 0;
        *list = number;
        return true;
    }
    // Work lists count from 1 here: 101 becomes list 1 and 110 becomes list 10, so STAT0 cannot be
    // reached through these numbers.
    if (number >= kWorkListsFrom) {
        *file = kStatWorkListFile;
        *list = number - (kWorkListsFrom - 1);
        return true;
    }
    // The outputs stay unset on a refusal, so callers must test the result before using them.
    return false;
}

} // namespace

} // namespace stat_test_access

int StatListSize(int number)
{
    int file = 0, list = 0;
    // A refused number looks the same as an empty list to the caller; the other list calls report
    // it as an error.
    if (!stat_test_access::Resolve(number, &file, &list)) return 0;
    return ListGetSize(file, list);
}

int StatListGet(int number, int index, oneside_bcd* out)
{
    int file = 0, list = 0;
    if (!stat_test_access::Resolve(number, &file, &list)) return kErrSystem;
    complex_bcd v{};
    if (ListGetElement(file, list, index, &v) != MCS_OK) return kErrMemory;
    // Tested before the copy, since only the real part is handed on and an imaginary part would be
    // lost unnoticed.
    if (ValueIsComplex(&v) == 1) return kErrComplexInList;
    *out = v.re;
    return 0;
}

int StatListSet(int number, int index, const oneside_bcd* value)
{
    int file = 0, list = 0;
    if (!stat_test_access::Resolve(number, &file, &list)) return kErrSystem;
    // Zeroing the whole value first leaves the stored element without an imaginary part.
    complex_bcd v{};
    v.re = *value;
    return ListSetElement(file, list, index, &v) == MCS_OK ? 0 : int{kErrMemory};
}

int StatListCreate(int number, int count)
{
    int file = 0, list = 0;
    if (!stat_test_access::Resolve(number, &file, &list)) return kErrSystem;
    return ListCreateReplace(file, list, count) == MCS_OK ? 0 : int{kErrMemory};
}

void StatListDelete(int number)
{
    int file = 0, list = 0;
    if (stat_test_access::Resolve(number, &file, &list)) ListDelete(file, list);
}

int StatMatSize(int matrix, int* rows, int* columns)
{
    return MatGetSize(matrix, rows, columns) == MCS_OK ? 0 : int{kErrMemory};
}

int StatMatGet(int matrix, int row, int column, oneside_bcd* out)
{
    complex_bcd v{};
    // Codes 1 to 3 also count as a successful read, so a test against MCS_OK alone would reject
    // valid elements.
    if (MatGetElement(matrix, row, column, &v) > stat_test_access::kMatReadOk) return kErrMemory;
    if (ValueIsComplex(&v) == 1) return stat_test_access::kComplexInMatrix;
    oneside_bcd zero;
    RealZero(&zero);
    RealAdd(&v.re, &zero, out);
    return 0;
}

int StatMatSet(int matrix, int row, int column, const oneside_bcd* value)
{
    complex_bcd v{};
    v.re = *value;
    // The limit is one lower than for a read: code 3 is a failure here.
    return MatSetElement(matrix, row, column, &v) > stat_test_access::kMatWriteOk ? int{kErrMemory} : 0;
}

int StatMatCreate(int matrix, int rows, int columns)
{
    return MatCreateReplace(matrix, rows, columns) > stat_test_access::kMatWriteOk ? int{kErrMemory} : 0;
}

void StatMatDelete(int matrix) { MatDelete(matrix); }
