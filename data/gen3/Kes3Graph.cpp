/*
 * Turns generation-3 graph, dynamic graph, table and recursion transfers into generation-4
 * function objects, with a range object beside them for tables and recursions. While reading,
 * GetDataCount and GetDataLength derive the record layout from the headers; for the set of all
 * table functions they also depend on the current section, kept in m_nClassCounter and
 * m_nHeaderCount. ConvertObject runs on the stored items and records afterwards. It builds each
 * function header from the old header's bytes, and ResultList takes over the finished objects.
 */
#include "data/gen3/Kes3Graph.h"

#include <algorithm>
#include <new>
#include <string>

#include "data/gen3/Gen3Convert.h"
#include "data/gen4/Kes4Function.h"
#include "data/gen4/Kes4Value.h"

IMPLEMENT_DYNCREATE(CKes3GraphFunctionOne, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3GraphFunctionAll, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3DynamicGraphOne, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3DynamicGraphAll, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3TableFunctionOne, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3TableRecursion, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3TableFunctionAll, CKesmoObject3)

using namespace gen3;

namespace {
constexpr int kMaxFunctions = 20;
constexpr int kSelectionOffset = 7;
constexpr int kGraphTypeOffset = 8;
constexpr int kColourOffset = 9;
constexpr int kTableFlagOffset = 10;
constexpr int kTableSelectionOffset = 11;
constexpr int kFunctionLengthOffset = 4; // 16-bit: the function record's length plus 2
constexpr int kRowCountOffset = 6;       // 16-bit: the table rows

// By graph type: the name's letter and the mark.
const char* const kTypeLetters[8] = {"Y", "", "r", "f", "Y", "Y", "Y", "Y"};
// Indexed by the graph type like the letters above; type 1 has neither letter nor mark.
const char* const kTypeMarks[8] = {"=", "", "=", "=", ">", "<", "\x12", "\x10"};

const char* ColourText(BYTE colour)
{
    return colour == 0 ? "OR" : colour == 1 ? "GN" : "BL";
}

const char* SelectionText(bool selected)
{
    return selected ? "SL" : "NS";
}

const std::string_view kTableRangeNames[] = {"F Start", "F End", "F pitch"};

// The header of a graph function of generation 4 for the generation-3 header: the name is the graph
// type's letter and the function's number (a single function of type 1 has no name), the mark the
// type's.
Header4 GraphHeader(const BYTE* header, unsigned length, int number, bool single)
{
    // A type of 8 or more lies outside both tables and is treated like type 1. Type 2 with number
    // 3 gives the name "r3" and the mark "="; type 1 with number 3 in a set gives the name "3" and
    // no mark.
    const int type = header[kGraphTypeOffset];
    const char* letter = type < 8 ? kTypeLetters[type] : "";
    const char* mark = type < 8 ? kTypeMarks[type] : "";
    const std::string name = single && *letter == 0 ? std::string() : letter + std::to_string(number);
    return FunctionHeader4("GF", length, name, mark);
}

// A new table range of the three cells of the record.
CKesmoObject* NewTableRange(const BYTE* record, bool r8)
{
    // Null stands for a failed allocation as well as a failed item, so callers have one case to
    // test.
    auto* range = new (std::nothrow) CKes4TableRange;
    if (range && !AddCellItems(range, "TR", kTableRangeNames, 3, "Y=Data", record, r8)) {
        delete range;
        return nullptr;
    }
    return range;
}

// Adds one function item: the header, then the record.
bool AddFunction(CKesmoObject* object, const Header4& header, const BYTE* record, unsigned length)
{
    return AddHeader(object, header) && AddBytes(object, record, length);
}

// The function object, or null (and the object deleted) when it holds no item: a set of nothing
// but its range.
CKesmoObject* UnlessEmpty(CKesmoObject* object)
{
    if (object && object->GetItemCount() == 0) {
        delete object;
        return nullptr;
    }
    return object;
}
} // namespace

// ---- graph functions ---------------------------------------------------------------------------

CObList* CKes3GraphFunctionOne::ConvertGraphFunctions(int limit, bool single)
{
    auto* object = new (std::nothrow) CKes4GraphFunction;
    if (!object)
        return nullptr;
    const bool built = ForEachItemRecord(limit, [&](const BYTE* header, const BYTE* record, unsigned length,
                                                    int number) {
        // Must precede GraphHeader, which computes the capacity from the length.
        EmptyAsEndCode(record, length);
        Header4 function = GraphHeader(header, length, number, single);
        const BYTE colour = header[kColourOffset];
        std::string option = std::string("GR") + ColourText(colour);
        // A selection byte above 1 adds no selection code, so the bytes after the colour keep the
        // header's fill. Colour 1 with selection 1 gives "GRGNSL".
        if (header[kSelectionOffset] <= 1)
            option += SelectionText(header[kSelectionOffset] == 1);
        PutFunctionOption(function, 0, option);
        // The table option is written just for flag 0; otherwise option 1 stays filled with 0xFF.
        // Bit 0 of the table selection byte decides between "SL" and "NS".
        if (header[kTableFlagOffset] == 0)
            PutFunctionOption(function, 1,
                              std::string("GT") + ColourText(colour) + SelectionText(header[kTableSelectionOffset] & 1));
        return AddFunction(object, function, record, length);
    });
    if (!built) {
        delete object;
        return nullptr;
    }
    return ResultList(object);
}

CObList* CKes3GraphFunctionOne::ConvertObject()
{
    // One function, marked as single, so that type 1 gets an empty name instead of a bare number.
    return ConvertGraphFunctions(1, true);
}

int CKes3GraphFunctionAll::HasEndOfHeader()
{
    return 1;
}

long long CKes3GraphFunctionAll::GetBarTotal()
{
    // The qualified call goes straight to the general count, past any override inherited from the
    // single-function class.
    return CKesmoObject3::GetBarTotal();
}

CObList* CKes3GraphFunctionAll::ConvertObject()
{
    return ConvertGraphFunctions(kMaxFunctions, false);
}

// ---- dynamic graphs ----------------------------------------------------------------------------

CObList* CKes3DynamicGraphOne::ConvertDynamicGraphs(int limit)
{
    auto* object = new (std::nothrow) CKes4GraphFunction;
    if (!object)
        return nullptr;
    // The old header is not consulted: names run "Y1", "Y2" and so on, and the mark and the option
    // are the same for each function.
    const bool built = ForEachItemRecord(limit, [object](const BYTE*, const BYTE* record, unsigned length, int number) {
        EmptyAsEndCode(record, length);
        Header4 function = FunctionHeader4("GF", length, std::string("Y").append(std::to_string(number)), "=");
        PutFunctionOption(function, 0, "GYBLNS");
        return AddFunction(object, function, record, length);
    });
    if (!built) {
        delete object;
        return nullptr;
    }
    return ResultList(object);
}

CObList* CKes3DynamicGraphOne::ConvertObject()
{
    return ConvertDynamicGraphs(1);
}

int CKes3DynamicGraphAll::HasEndOfHeader()
{
    return 1;
}

long long CKes3DynamicGraphAll::GetBarTotal()
{
    return CKesmoObject3::GetBarTotal();
}

CObList* CKes3DynamicGraphAll::ConvertObject()
{
    return ConvertDynamicGraphs(kMaxFunctions);
}

// ---- a table function, a recursion -------------------------------------------------------------

int CKes3TableFunctionOne::GetDataCount(int item)
{
    const BYTE* header = GetHeader(item);
    // Two records precede the rows, the function and the range: 5 rows make 7 records, numbered 0
    // to 6, with the rows from 2 on.
    return header ? int(HeaderNumber(header, kRowCountOffset, 2)) + 2 : 0;
}

unsigned CKes3TableFunctionOne::GetDataLength(int item, int data)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    if (data == 0) {
        const unsigned size = HeaderNumber(header, kFunctionLengthOffset, 2);
        // The stored size includes 2 extra bytes; a size below 2 would wrap around in the unsigned
        // subtraction.
        return size < 2 ? 0 : size - 2;
    }
    return data == 1 ? RangeLength() : RowLength();
}

unsigned CKes3TableFunctionOne::RangeLength()
{
    // Two leading bytes and three cells: 2 + 3 * 8 = 26 or 2 + 3 * 10 = 32. NewTableRange reads
    // exactly these three.
    return IsR8(FirstHeader()) ? 26 : 32;
}

unsigned CKes3TableFunctionOne::RowLength()
{
    // Two leading bytes and two cells of 8 or 10 bytes.
    return IsR8(FirstHeader()) ? 18 : 22;
}

long long CKes3TableFunctionOne::GetBarTotal()
{
    const long long rows = HeaderNumber(FirstHeader(), kRowCountOffset, 2);
    return (long long)GetDataLength(0, 0) + GetDataLength(0, 1) + (long long)GetDataLength(0, 2) * (rows + 1);
}

CObList* CKes3TableFunctionOne::ConvertObject()
{
    const BYTE* header = FirstHeader();
    int next = 0;
    unsigned length = GetDataLength(0, 0);
    // TakeRecord moves next on, so the range is looked up at the record after the function.
    const BYTE* function = TakeRecord(next, length);
    const BYTE* range = GetDataBytes(next, int(RangeLength()));
    if (!header || !function || !range)
        return nullptr;
    EmptyAsEndCode(function, length);
    auto* object = new (std::nothrow) CKes4GraphFunction;
    Header4 functionHeader = FunctionHeader4("GF", length, "Y1", "=");
    PutFunctionOption(functionHeader, 0, "GTBLNS");
    CKesmoObject* tableRange = NewTableRange(range, IsR8(header));
    // The object may be null here; AddFunction then fails, and deleting a null pointer does
    // nothing.
    if (!tableRange || !AddFunction(object, functionHeader, function, length)) {
        delete tableRange;
        delete object;
        return nullptr;
    }
    return ResultList(object, tableRange);
}

unsigned CKes3TableRecursion::RangeLength()
{
    const unsigned width = IsR8(FirstHeader()) ? 8 : 10;
    const unsigned full = 2 + 4 * width;
    const int kind = RecursionKind();
    // Two leading bytes and kind + 2 cells: 18, 26 or 34 bytes with 8-byte cells, 22, 32 or 42
    // with 10-byte cells. ConvertObject takes the same number of cells, so the two must change
    // together.
    return kind == 0 ? full - 2 * width : kind == 1 ? full - width : full;
}

unsigned CKes3TableRecursion::RowLength()
{
    // Two leading bytes and three cells, one more than a row of a plain table function.
    return IsR8(FirstHeader()) ? 26 : 32;
}

int CKes3TableRecursion::RecursionKind()
{
    const BYTE* header = FirstHeader();
    // Limiting the value to 2 keeps it a valid index into the name tables of ConvertObject; a
    // missing header also counts as kind 2.
    return header ? std::min<int>(header[8], 2) : 2;
}

CObList* CKes3TableRecursion::ConvertObject()
{
    // Indexed by the kind, by whether header byte 9 is nonzero, and by the cell. Kind 0 has no
    // start values, so its two rows are alike.
    static const std::string_view kNames[3][2][4] = {
        {{"R Start", "R End"}, {"R Start", "R End"}},
        {{"R Start", "R End", "a0"}, {"R Start", "R End", "a1"}},
        {{"R Start", "R End", "a0", "a1"}, {"R Start", "R End", "a1", "a2"}},
    };
    // The literals are split after \x89 because a hexadecimal escape takes in all hex digits that
    // follow, and the digit of the name would become part of it.
    static const std::string_view kFunctionNames[3] = {"an", "an\x89" "1", "an\x89" "2"};
    const BYTE* header = FirstHeader();
    int next = 0;
    unsigned length = GetDataLength(0, 0);
    const BYTE* function = TakeRecord(next, length);
    const BYTE* rangeRecord = GetDataBytes(next, int(RangeLength()));
    if (!header || !function || !rangeRecord)
        return nullptr;
    EmptyAsEndCode(function, length);
    const int kind = RecursionKind();
    auto* object = new (std::nothrow) CKes4RecursionFunction;
    Header4 functionHeader = FunctionHeader4("RF", length, kFunctionNames[kind], "=");
    PutFunctionOption(functionHeader, 0, "RTBLNS");
    if (!AddFunction(object, functionHeader, function, length)) {
        delete object;
        return nullptr;
    }
    auto* range = new (std::nothrow) CKes4RecursionRange;
    // For kind 1 with header byte 9 nonzero, three items are made: "R Start", "R End" and "a1".
    // The group is empty, so its field keeps the fill.
    if (range && !AddCellItems(range, "RR", kNames[kind][header[9] == 0 ? 0 : 1], kind + 2, {}, rangeRecord,
                               IsR8(header))) {
        delete range;
        // Clearing the pointer sends this case through the same cleanup as a failed allocation,
        // where the function object is deleted.
        range = nullptr;
    }
    if (!range) {
        delete object;
        return nullptr;
    }
    return ResultList(object, range);
}

// ---- all table functions -----------------------------------------------------------------------

int CKes3TableFunctionAll::GetDataCount(int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    // The first header has one record, the range, and each header of section 0 has one function
    // record.
    if (item == 0 || m_nClassCounter == 0)
        return 1;
    // No data is expected after section 2, or before a section has its first header.
    if (m_nClassCounter > 2 || m_nHeaderCount == 0)
        return 0;
    // The last header of a table section brings the end record that closes the section.
    const unsigned lastHeader = HeaderNumber(FirstHeader(), m_nClassCounter == 1 ? 8 : 6, 2);
    return int(HeaderNumber(header, 2, 2)) + (unsigned(m_nHeaderCount) == lastHeader ? 1 : 0);
}

unsigned CKes3TableFunctionAll::GetDataLength(int item, int data)
{
    const bool r8 = IsR8(FirstHeader());
    // Item 0 is tested before the section, so its length is the same during reading and
    // afterwards.
    if (item == 0)
        return r8 ? 26 : 32;
    // From section 1 on a record is two leading bytes and one cell. Because this depends on the
    // reading state, ConvertObject asks the base class for function lengths instead.
    if (m_nClassCounter == 0)
        return CKesmoObject3::GetDataLength(item, data);
    return r8 ? 10 : 12;
}

int CKes3TableFunctionAll::IsEndOfHeaderRecord(BYTE* header, int length)
{
    // An end record in place of a header closes the section and restarts the header count. The
    // result is 0 in either case, so reading goes on; the end of the transfer is reported by
    // IsEndOfDataRecord.
    if (IsEndRecord(header, length)) {
        ++m_nClassCounter;
        m_nHeaderCount = 0;
    }
    return 0;
}

int CKes3TableFunctionAll::IsEndOfDataRecord(BYTE* record, unsigned length)
{
    if (!IsEndRecord(record, long(length)))
        return 0;
    // Taken before the counter moves. The end header leads from section 0 to 1, the first end
    // record from 1 to 2 with result 0, and the next one finds 2 and returns 1.
    const bool last = m_nClassCounter >= 2;
    ++m_nClassCounter;
    m_nHeaderCount = 0;
    return last ? 1 : 0;
}

long long CKes3TableFunctionAll::GetBarTotal()
{
    const BYTE* header = FirstHeader();
    // The same width that GetDataLength gives for the records of sections 1 and 2.
    const long long width = IsR8(header) ? 10 : 12;
    return (long long)GetDataLength(0, 0) + HeaderNumber(header, 10, 4) + 3LL * HeaderNumber(header, 6, 2) - 2 +
           width * ((long long)HeaderNumber(header, 14, 4) + 2);
}

CObList* CKes3TableFunctionAll::ConvertObject()
{
    const BYTE* first = FirstHeader();
    const BYTE* rangeRecord = GetDataBytes(0, int(GetDataLength(0, 0)));
    if (!first || !rangeRecord)
        return nullptr;
    // The function count in the first header can lower the limit of 20 but not raise it.
    const int limit = std::min<int>(kMaxFunctions, int(HeaderNumber(first, 6, 2)));
    auto* object = new (std::nothrow) CKes4GraphFunction;
    if (!object)
        return nullptr;
    // Section 0: the headers after the first up to the end header, each with its function record.
    int next = 1;
    // Record 0 is the range, so the function records start at 1 and advance together with the
    // items.
    for (int item = 1; item < GetItemCount() && object->GetItemCount() < limit; ++item) {
        const BYTE* header = GetHeader(item);
        if (!header || IsEndRecord(header, kHeaderLength))
            break;
        unsigned length = CKesmoObject3::GetDataLength(item, 0);
        const BYTE* record = TakeRecord(next, length);
        // A missing record stays null, so that the test below refuses it instead of storing an
        // empty function.
        if (record)
            EmptyAsEndCode(record, length);
        Header4 function = GraphHeader(header, length, object->GetItemCount() + 1, false);
        const char* colour = ColourText(header[kColourOffset]);
        const BYTE selection = header[kSelectionOffset];
        // Here one byte carries both selections: bit 0 for the graph, bit 1 for the table. Colour
        // 0 with selection 2 gives "GRORNS" and "GTORSL".
        PutFunctionOption(function, 0, std::string("GR") + colour + SelectionText(selection & 1));
        PutFunctionOption(function, 1, std::string("GT") + colour + SelectionText(selection & 2));
        if (!record || !AddFunction(object, function, record, length)) {
            delete object;
            return nullptr;
        }
    }
    CKesmoObject* range = NewTableRange(rangeRecord, IsR8(first));
    // Resolved before the range is tested, so that the failure path deletes either a filled object
    // or null, and not one already gone.
    CKesmoObject* functions = UnlessEmpty(object);
    if (!range) {
        delete functions;
        return nullptr;
    }
    // Without functions the range must be passed as the first object: ResultList with a null first
    // object would delete it and return null.
    return functions ? ResultList(functions, range) : ResultList(range);
}
