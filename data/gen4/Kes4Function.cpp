/*
 * Picks the class of a function item from its type code, turns its header fields into titled text
 * lines and back, compares items, and lists the expressions for viewing. The type code chooses
 * both the class and the line table, and the capacity field gives the record length. Headers and
 * expression records are held by the base and matched by item index, so they must be added in
 * step, header first.
 */
#include "data/gen4/Kes4Function.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "data/DataSinks.h"
#include "data/RecordDataFrame.h"
#include "data/gen4/Kes4Collection.h"

IMPLEMENT_DYNCREATE(CKes4Function, CKesmoObject4)
IMPLEMENT_DYNCREATE(CKes4GraphFunction, CKes4Function)
IMPLEMENT_DYNCREATE(CKes4RecursionFunction, CKes4Function)

using namespace gen4;

namespace {
// The header lines after the three that every block begins with, in file order.
using Line = CKesmoObject4::HeaderLine;
// The last member tells whether a line must carry a value: a plain or recursion function needs a
// name, while mark, group and options may be empty. The options start at bytes 26, 32 and 38.
const Line kLines[] = {
    {"Capacity", kFunctionCapacityOffset, 4, Line::Number, true},
    {"Function Name", kNameOffset, kFunctionNameLength, Line::Codes, true},
    {"Mark", kFunctionMarkOffset, 1, Line::Codes, false},
    {"Group Name", kGroupOffset, kGroupLength, Line::Codes, false},
    {"Option1", kFunctionOptionOffset, kFunctionOptionLength, Line::Codes, false},
    {"Option2", kFunctionOptionOffset + kFunctionOptionLength, kFunctionOptionLength, Line::Codes, false},
    {"Option3", kFunctionOptionOffset + 2 * kFunctionOptionLength, kFunctionOptionLength, Line::Codes, false},
};
constexpr int kLineCount = int(sizeof kLines / sizeof kLines[0]);
// A graph function may have no name either (a mark no function needs): a line written with no
// value leaves the fill.
const Line kGraphLines[] = {
    {"Capacity", kFunctionCapacityOffset, 4, Line::Number, true},
    {"Function Name", kNameOffset, kFunctionNameLength, Line::Codes, false},
    {"Mark", kFunctionMarkOffset, 1, Line::Codes, false},
    {"Group Name", kGroupOffset, kGroupLength, Line::Codes, false},
    {"Option1", kFunctionOptionOffset, kFunctionOptionLength, Line::Codes, false},
    {"Option2", kFunctionOptionOffset + kFunctionOptionLength, kFunctionOptionLength, Line::Codes, false},
    {"Option3", kFunctionOptionOffset + 2 * kFunctionOptionLength, kFunctionOptionLength, Line::Codes, false},
};
static_assert(sizeof kGraphLines == sizeof kLines);

bool IsGraphFunctionHeader(const BYTE* header)
{
    return std::memcmp(header + kDataTypeOffset, "GF", 2) == 0;
}

bool IsAllFill(const BYTE* bytes, int count)
{
    return std::all_of(bytes, bytes + count, [](BYTE b) { return b == 0xFF; });
}
} // namespace

CKesmoObject* CKes4Function::ConstructObject()
{
    return new (std::nothrow) CKes4Function;
}

// Reads header bytes 4 and 5 without a null test, so the caller must pass a real header. Any code
// other than "GF" or "RF" gets the plain class, and a failed allocation gives null.
CKesmoObject4* CKes4Function::ConstructFunctionObject(const BYTE* header)
{
    const BYTE* code = header + kDataTypeOffset;
    if (std::memcmp(code, "GF", 2) == 0)
        return new (std::nothrow) CKes4GraphFunction;
    if (std::memcmp(code, "RF", 2) == 0)
        return new (std::nothrow) CKes4RecursionFunction;
    return new (std::nothrow) CKes4Function;
}

// Recursion formulas inherit this, so they land in the same container class as graph functions.
// After success the container holds this object, and the caller must go on with the container.
CKesmoObject* CKes4Function::ConstructListObject()
{
    return PutIntoNewContainer<CKes4DrawData>(this);
}

int CKes4Function::GetRecordIndex(int item, int /*element*/)
{
    return CodeRecordIndex(item);
}

unsigned CKes4Function::GetDataLength(int item, int /*element*/, int /*piece*/)
{
    return CodeRecordLength(item, kFunctionCapacityOffset);
}

CString CKes4Function::GetDataName(int item)
{
    return HeaderField(item, kNameOffset, kFunctionNameLength);
}

int CKes4Function::CheckItemSize(int item)
{
    return CheckCodeRecordSize(item, kFunctionCapacityOffset);
}

// A field wholly of fill is accepted for the mark, and for the name just under "GF"; a field
// partly of fill gets no such exception. These exceptions match the optional lines of the table
// that ReadHeaderRecord picks, so the two must change together.
int CKes4Function::HasHoldableName(int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    const auto holds = [&](int offset, int count, bool mayBeEmpty) {
        return IsHoldableNameText(HeaderText(item, offset, count)) || (mayBeEmpty && IsAllFill(header + offset, count));
    };
    return holds(kNameOffset, kFunctionNameLength, IsGraphFunctionHeader(header)) && holds(kFunctionMarkOffset, 1, true)
               ? 1
               : 0;
}

// Zero means the same item; other results give an order. Since strncmp compares unsigned bytes and
// the fill is 0xFF, a shorter name sorts after a longer one that starts the same: "A" plus fill
// comes after "AB".
int CKes4Function::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length)
{
    if (!stored || length == 0)
        return 1;
    if (!other)
        return -1;
    // The group field ends at byte 26; a shorter length counts as different, because the last
    // comparison could read past it.
    if (length < kGroupOffset + kGroupLength)
        return 1;
    const auto* a = reinterpret_cast<const char*>(stored);
    const auto* b = reinterpret_cast<const char*>(other);
    if (const int names = std::strncmp(a + kNameOffset, b + kNameOffset, kFunctionNameLength))
        return names;
    if (const int marks = std::strncmp(a + kFunctionMarkOffset, b + kFunctionMarkOffset, 1))
        return marks;
    return std::strncmp(a + kGroupOffset, b + kGroupOffset, kGroupLength);
}

int CKes4Function::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    return WriteHeaderLines(file, item, kLines, kLineCount);
}

int CKes4Function::WriteDataRecord(CKesmoTextFile* file, int item, int /*element*/)
{
    return WriteCodeRecord(file, item);
}

// The type code must already be in the header, because it chooses the table before the lines are
// read.
int CKes4Function::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    if (length < unsigned(kHeaderLength))
        return 0;
    // A mark line without a value (the writer's line for a mark of fill) leaves the fill.
    return ReadHeaderLines(file, header, IsGraphFunctionHeader(header) ? kGraphLines : kLines, kLineCount);
}

int CKes4Function::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    return ReadCodeRecord(file, kFunctionCapacityOffset, length);
}

// Lines go out as they are built, so an item without a header or record ends the listing and
// leaves the title and the earlier items in the view.
void CKes4Function::WriteFunctions(IKesTextSink* edit, const char* title)
{
    if (!edit)
        return;
    edit->ReplaceSel(CString(title) + "\r\n");
    for (int i = 0; i < GetItemCount(); ++i) {
        const BYTE* header = GetHeader(i);
        int length = 0;
        const BYTE* record = GetItemRecord(i, length);
        if (!header || !record)
            return;
        const CString name = GetDataName(i);
        edit->ReplaceSel(DisplayText(name) + DisplayText(header + kFunctionMarkOffset, 1) +
                         DisplayText(record, length) + "\r\n");
    }
}

// ---- graph functions and recursion formulas ----------------------------------------------------

CKesmoObject* CKes4GraphFunction::ConstructObject()
{
    return new (std::nothrow) CKes4GraphFunction;
}

int CKes4GraphFunction::GetNameCount()
{
    return 0;
}

CString CKes4GraphFunction::GetGroupName()
{
    return "Graph Function";
}

void CKes4GraphFunction::Write(IKesTextSink* edit, int /*item*/)
{
    WriteFunctions(edit, "Graph Function:");
}

CKesmoObject* CKes4RecursionFunction::ConstructObject()
{
    return new (std::nothrow) CKes4RecursionFunction;
}

int CKes4RecursionFunction::GetNameCount()
{
    return 0;
}

CString CKes4RecursionFunction::GetGroupName()
{
    return "Recursion Function";
}

void CKes4RecursionFunction::Write(IKesTextSink* edit, int /*item*/)
{
    WriteFunctions(edit, "Recursion Function:");
}
