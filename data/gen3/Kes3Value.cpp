/*
 * Sizes generation-3 value records while they are read and rebuilds them as generation-4 objects
 * afterwards. The read loop of CKesmoObject3 asks GetDataCount and GetDataLength how many records
 * follow a header and how long each is. ConvertObject then works on the stored records: it makes a
 * new object, adds a header for each item and then that item's cells, stopping at the first
 * failure. Both halves read the same header bytes, so a change to a record length must match the
 * offsets used in converting.
 */
#include "data/gen3/Kes3Value.h"

#include <algorithm>
#include <new>
#include <string>

#include "data/gen3/Gen3Convert.h"
#include "data/gen4/Kes4Value.h"

IMPLEMENT_DYNCREATE(CKes3VariableMemory, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3MatrixOne, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3MatrixAll, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3EquationSimultaneous, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3StatisticsSdData, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3StatisticsRegData, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3Range, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3Factor, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3EquationPolynomial, CKesmoObject3)

using namespace gen3;

namespace kes3_value {
namespace {
constexpr int kCountOffset = 4; // 16-bit: records, or the polynomial's degree
// Matrix headers use bytes 4 and 5 as two separate one-byte sizes, where the other classes read
// the same two bytes as one 16-bit number.
constexpr int kColumnsOffset = 4;
constexpr int kRowsOffset = 5;
constexpr int kVariables = 28;
// ConvertLists turns at most this many records into rows; records after them are left out.
constexpr int kMaxListRows = 255;

// Stored records from `first` on up to the first end record, counted up to `limit`.
int ValueRecordCount(CKesmoObject3* object, int first, int stored, int limit)
{
    // The end record itself is not counted. A null record is no end record to IsEndRecord, so it
    // does count, and the converters still test each record before using it.
    int count = 0;
    for (int i = first; i < stored && count < limit; ++i) {
        int length = 0;
        const BYTE* record = object->GetRecord(i, length, nullptr);
        if (IsEndRecord(record, length))
            break;
        ++count;
    }
    return count;
}

// The conversion result of one value object, or null (and the object deleted) when building failed.
CObList* Result(CKesmoObject* object, bool built)
{
    // A failed allocation also arrives here, as a null object with `built` false; deleting null
    // does nothing.
    if (!built) {
        delete object;
        return nullptr;
    }
    return ResultList(object);
}
} // namespace
} // namespace kes3_value

// ---- variable memory ---------------------------------------------------------------------------

int CKes3VariableMemory::GetDataCount(int item)
{
    return int(HeaderNumber(GetHeader(item), kes3_value::kCountOffset, 2));
}

unsigned CKes3VariableMemory::GetDataLength(int item, int /*data*/)
{
    // Two leading bytes, then one 8-byte cell (2 + 8 = 10) or two 10-byte cells (2 + 2 x 10 = 22).
    const BYTE* header = GetHeader(item);
    return header ? (IsR8(header) ? 10 : 22) : 0;
}

long long CKes3VariableMemory::GetBarTotal()
{
    // One record more than the header's count: 28 records of 22 bytes give 22 x 29 = 638.
    return (long long)GetDataLength(0, 0) * (GetDataCount(0) + 1);
}

CObList* CKes3VariableMemory::ConvertObject()
{
    const BYTE* header = FirstHeader();
    // "DM" is read by this same class, so it has to be turned away here, before an object is made.
    if (!header || FindType(header) == TYPE_DM)
        return nullptr;
    const bool r8 = IsR8(header);
    const int length = int(GetDataLength(0, 0));
    // The limit also keeps the names in range: the last index, 27, gives 'A' + 25, which is 'Z'.
    const int count = kes3_value::ValueRecordCount(this, 0, StoredRecordCount(), kes3_value::kVariables);
    auto* object = new (std::nothrow) CKes4VariableMemory;
    bool built = object != nullptr;
    for (int i = 0; built && i < count; ++i) {
        // r, theta, then A to Z.
        const char name = i == 0 ? char(0xCD) : i == 1 ? char(0xCE) : char('A' + i - 2);
        const BYTE* record = GetDataBytes(i, length);
        // Each variable becomes a 1 x 1 item of its own, so its header has to go in before its
        // cell.
        built = record && AddHeader(object, ValueHeader4("VM", 1, 1, std::string_view(&name, 1), "Variable",
                                                         r8 ? 'R' : 'C'));
        // The value starts after the two leading bytes. In the wide form the second part follows
        // directly, at byte 12, and ends at byte 22, the length GetDataBytes has already checked.
        if (built)
            built = r8 ? AddValueRecord(object, 1, 1, record + 2, true)
                       : AddComplexRecord(object, 1, 1, record + 2, record + 2 + kValue10);
    }
    return kes3_value::Result(object, built);
}

// ---- matrices ----------------------------------------------------------------------------------

int CKes3MatrixOne::CellCount(int item)
{
    const BYTE* header = GetHeader(item);
    return header ? header[kes3_value::kColumnsOffset] * header[kes3_value::kRowsOffset] : 0;
}

int CKes3MatrixOne::GetDataCount(int item)
{
    // The extra record makes the read loop take the end record too. Without a header the count is
    // 0, not 1, so nothing is read.
    return GetHeader(item) ? CellCount(item) + 1 : 0;
}

unsigned CKes3MatrixOne::GetDataLength(int item, int /*data*/)
{
    const BYTE* header = GetHeader(item);
    // Four leading bytes, with column and row at 2 and 3, then the cell: 4 + 8 or 4 + 10.
    return header ? (IsR8(header) ? 12 : 14) : 0;
}

long long CKes3MatrixOne::GetBarTotal()
{
    return (long long)GetDataLength(0, 0) * (CellCount(0) + 1);
}

// `object` must not be null. `next` moves on past each record used, so a caller with several
// matrices goes on where the last one ended; an end record is not stepped over. On failure the
// object may be partly filled, and the callers leave it to Result to delete it.
bool CKes3MatrixOne::AddMatrixItem(CKesmoObject* object, const char* dataType, int item, std::string_view name,
                                   std::string_view group, int& next)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return false;
    const int cells = CellCount(item);
    const bool r8 = IsR8(header);
    const int length = int(GetDataLength(item, 0));
    // Every cell must have come: a matrix of generation 4 holds rows x columns records.
    if (kes3_value::ValueRecordCount(this, next, StoredRecordCount(), cells) < cells)
        return false;
    // Rows go first here, while the generation-3 header has the columns first.
    if (!AddHeader(object, ValueHeader4(dataType, header[kes3_value::kRowsOffset], header[kes3_value::kColumnsOffset], name, group)))
        return false;
    for (int i = 0; i < cells; ++i) {
        const BYTE* record = GetDataBytes(next++, length);
        // The cell's place comes from the record's own row and column bytes, not from the order of
        // arrival.
        if (!record || !AddValueRecord(object, record[3], record[2], record + 4, r8))
            return false;
    }
    return true;
}

CObList* CKes3MatrixOne::ConvertObject()
{
    auto* object = new (std::nothrow) CKes4Matrix;
    int next = 0;
    return kes3_value::Result(object, object && AddMatrixItem(object, "MT", 0, "Mat A", {}, next));
}

int CKes3MatrixAll::HasEndOfHeader()
{
    // Makes the read loop go on to another header after each matrix, until the end header comes.
    return 1;
}

int CKes3MatrixAll::GetDataCount(int item)
{
    // No end record is added to the count: with the inherited + 1 the loop would take the next
    // matrix's header for a data record.
    return CellCount(item);
}

long long CKes3MatrixAll::GetBarTotal()
{
    // The inherited total covers the first matrix only, so the base's "not known" answer is used
    // instead.
    return CKesmoObject3::GetBarTotal();
}

CObList* CKes3MatrixAll::ConvertObject()
{
    auto* object = new (std::nothrow) CKes4Matrix;
    bool built = object != nullptr;
    int next = 0;
    for (int item = 0; built && item < GetItemCount(); ++item) {
        const BYTE* header = GetHeader(item);
        // The read loop stores the closing header as an item like the others, so it has to be
        // passed over here.
        if (header && IsEndRecord(header, kHeaderLength))
            continue;
        // The letter follows the matrices already built, not `item`: none gives "Mat A", one gives
        // "Mat B".
        const std::string name = std::string("Mat ") + char('A' + object->GetItemCount());
        built = AddMatrixItem(object, "MT", item, name, {}, next);
    }
    return kes3_value::Result(object, built);
}

CObList* CKes3EquationSimultaneous::ConvertObject()
{
    auto* object = new (std::nothrow) CKes4SimultaneousEquation;
    int next = 0;
    return kes3_value::Result(object, object && AddMatrixItem(object, "SE", 0, "Mat Siml", "Equation", next));
}

// ---- statistics lists --------------------------------------------------------------------------

int CKes3StatisticsSdData::GetDataCount(int item)
{
    return int(HeaderNumber(GetHeader(item), kes3_value::kCountOffset, 2));
}

unsigned CKes3StatisticsSdData::GetDataLength(int item, int /*data*/)
{
    const BYTE* header = GetHeader(item);
    // Two leading bytes and two cells: 2 + 2 x 8 or 2 + 2 x 10.
    return header ? (IsR8(header) ? 18 : 22) : 0;
}

unsigned CKes3StatisticsRegData::GetDataLength(int item, int /*data*/)
{
    const BYTE* header = GetHeader(item);
    // The same layout with three cells: 2 + 3 x 8 or 2 + 3 x 10.
    return header ? (IsR8(header) ? 26 : 32) : 0;
}

long long CKes3StatisticsSdData::GetBarTotal()
{
    return (long long)GetDataLength(0, 0) * GetDataCount(0);
}

CObList* CKes3StatisticsSdData::ConvertLists(int first, int count)
{
    const BYTE* header = FirstHeader();
    if (!header)
        return nullptr;
    const bool r8 = IsR8(header);
    const int length = int(GetDataLength(0, 0));
    // The end record closes the rows.
    const int rows = kes3_value::ValueRecordCount(this, 0, StoredRecordCount(), kes3_value::kMaxListRows);
    auto* object = new (std::nothrow) CKes4List;
    bool built = object != nullptr;
    // Records run across the lists, so each list goes through all the rows again and picks its own
    // cell `k`. With no rows the lists are still made, as headers without cells.
    for (int k = 0; built && k < count; ++k) {
        built = AddHeader(object, ValueHeader4("LT", rows, 1, "List " + std::to_string(first + k)));
        for (int j = 0; built && j < rows; ++j) {
            const BYTE* record = GetDataBytes(j, length);
            built = record && AddValueRecord(object, j + 1, 1, record + CellOffset(k, r8), r8);
        }
    }
    return kes3_value::Result(object, built);
}

CObList* CKes3StatisticsSdData::ConvertObject()
{
    return ConvertLists(1, 2);
}

CObList* CKes3StatisticsRegData::ConvertObject()
{
    // Three lists to match the three cells of this class's longer record.
    return ConvertLists(3, 3);
}

// ---- View Window and graph factors -------------------------------------------------------------

unsigned CKes3Range::GetDataLength(int item, int /*data*/)
{
    const BYTE* header = GetHeader(item);
    // Two leading bytes and nine cells: 2 + 9 x 8 or 2 + 9 x 10.
    return header ? (IsR8(header) ? 74 : 92) : 0;
}

CObList* CKes3Range::ConvertObject()
{
    // The names stand in the order of the record's cells; \xCE is theta, as in the variable
    // memory.
    static const std::string_view kNames[9] = {"Xmin", "Xmax", "Xscl", "Ymin", "Ymax", "Yscl",
                                               "T\xCEmin", "T\xCEmax", "T\xCEptch"};
    const BYTE* header = FirstHeader();
    auto* object = new (std::nothrow) CKes4ViewWindow;
    const BYTE* record = GetDataBytes(0, int(GetDataLength(0, 0)));
    return kes3_value::Result(object, object && header &&
                              AddCellItems(object, "WD", kNames, 9, "V\x99Win1", record, IsR8(header)));
}

unsigned CKes3Factor::GetDataLength(int item, int /*data*/)
{
    const BYTE* header = GetHeader(item);
    return header ? (IsR8(header) ? 18 : 22) : 0;
}

CObList* CKes3Factor::ConvertObject()
{
    static const std::string_view kNames[2] = {"Xfct", "Yfct"};
    const BYTE* header = FirstHeader();
    auto* object = new (std::nothrow) CKes4GraphFactor;
    const BYTE* record = GetDataBytes(0, int(GetDataLength(0, 0)));
    return kes3_value::Result(object, object && header && AddCellItems(object, "FT", kNames, 2, "Y=Data", record, IsR8(header)));
}

// ---- polynomial --------------------------------------------------------------------------------

int CKes3EquationPolynomial::GetDataCount(int item)
{
    // All the coefficients share one record, so the count is 1 whatever the degree, and 0 for
    // degree 0 or no header.
    return HeaderNumber(GetHeader(item), kes3_value::kCountOffset, 2) != 0 ? 1 : 0;
}

unsigned CKes3EquationPolynomial::GetDataLength(int item, int /*data*/)
{
    const BYTE* header = GetHeader(item);
    const unsigned degree = HeaderNumber(header, kes3_value::kCountOffset, 2);
    if (degree == 0)
        return 0;
    // A degree n has n + 1 coefficients: degree 2 gives 3 x 8 + 2 = 26 bytes with "R8", otherwise
    // 3 x 10 + 2 = 32.
    return (degree + 1) * (IsR8(header) ? 8 : 10) + 2;
}

CObList* CKes3EquationPolynomial::ConvertObject()
{
    const BYTE* header = FirstHeader();
    if (!header)
        return nullptr;
    const bool r8 = IsR8(header);
    const unsigned degree = HeaderNumber(header, kes3_value::kCountOffset, 2);
    const int columns = degree == 0 ? 0 : int(degree) + 1;
    const BYTE* record = columns ? GetDataBytes(0, int(GetDataLength(0, 0))) : nullptr;
    auto* object = new (std::nothrow) CKes4PolynomialEquation;
    // A null record is accepted only for degree 0, which gives a header of no columns; for a
    // higher degree it means the coefficients did not come, and building fails.
    bool built = object && (columns == 0 || record) &&
                 AddHeader(object, ValueHeader4("PE", 1, columns, "Mat Poly", "Equation"));
    for (int i = 0; built && i < columns; ++i)
        built = AddValueRecord(object, 1, i + 1, record + CellOffset(i, r8), r8);
    return kes3_value::Result(object, built);
}
