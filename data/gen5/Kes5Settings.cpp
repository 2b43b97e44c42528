/*
 * Shows, saves and reads back settings made of fixed-size number cells: view windows, graph
 * factors, recursion and table ranges, and the alpha memory. The first four share one set of
 * helpers, and each class supplies a table through Names() that says how many cells there are and
 * how their lines are labelled. Reading a text file ignores those labels and fills the cells in
 * line order. The alpha memory has its own code, because its value is a real cell with an optional
 * imaginary cell, but it takes its lines through the same NextValueLine.
 */
#include "data/gen5/Kes5Settings.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "data/CollectionMerge.h"
#include "data/DataSinks.h"
#include "data/KesDataStrings.h"
#include "data/TextDataFrame.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Gen5Text.h"
#include "data/gen5/Kes5Collection.h"

IMPLEMENT_DYNAMIC(CKes5CellRecord, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5ViewWindow, CKes5CellRecord)
IMPLEMENT_DYNCREATE(CKes5GraphFactor, CKes5CellRecord)
IMPLEMENT_DYNCREATE(CKes5RecursionRange, CKes5CellRecord)
IMPLEMENT_DYNCREATE(CKes5TableRange, CKes5CellRecord)
IMPLEMENT_DYNCREATE(CKes5VariableMemory, CKes5Mcs)

using namespace gen5;

namespace kes5_settings {
namespace {
using CellNames = CKes5CellRecord::CellNames;

// "T", the calculator's theta, and the rest.
#define KES5_THETA "T\xE4"
// Entry k labels the cell at byte 9k of the record, so the order here is the record's layout. The
// file names below must keep the same order and count.
const char* const kWindowView[] = {"Xmin:", "Xmax:", "Xscale:", "Xdot:", "Ymin:", "Ymax:",
                                   "Yscale:", KES5_THETA "min:", KES5_THETA "max:", KES5_THETA "ptch:",
                                   "XdotDual:"};
#undef KES5_THETA
// Each name has its one blank at the end, because the reader divides a line at the blank and takes
// the rest as the value; a blank inside a name would break that.
const char* const kWindowFile[] = {"Xmin ", "Xmax ", "Xscale ", "Xdot ", "Ymin ", "Ymax ",
                                   "Yscale ", "Tthetamin ", "Tthetamax ", "Tthetaptch ", "XdotDual "};
const char* const kFactorView[] = {"Xfact:", "Yfact:"};
const char* const kFactorFile[] = {"Xfact ", "Yfact "};
const char* const kRecursionView[] = {"Start:", "End:", "a0:", "b0:", "c0:", "a1:", "b1:",
                                      "c1:", "a2:", "b2:", "c2:", "anStart:", "bnStart:", "cnStart:"};
const char* const kRecursionFile[] = {"Start ", "End ", "a0 ", "b0 ", "c0 ", "a1 ", "b1 ",
                                      "c1 ", "a2 ", "b2 ", "c2 ", "anStart ", "bnStart ", "cnStart "};
const char* const kTableView[] = {"T-Start:", "T-End:", "T-Pitch:"};
const char* const kTableFile[] = {"T-Start ", "T-End ", "T-Pitch "};

// The count must not exceed the length of either name array, which the loops index without another
// check. The window has no title: its own Write puts the item's name there instead, so
// WriteAllCells must not be used with this table.
const CellNames kWindow = {"V-Window", "WD", 11, nullptr, kWindowView, kWindowFile};
const CellNames kFactor = {"GraphFactor", "GFA", 2, "Graph Factor:", kFactorView, kFactorFile};
const CellNames kRecursion = {"RecursionRange", "RR", 14, "Recursion Range:", kRecursionView, kRecursionFile};
const CellNames kTable = {"TableRange", "TR", 3, "Table Range:", kTableView, kTableFile};

// The alpha memory's value: a real cell and its imaginary cell.
constexpr int kValueLength = 2 * kCellSize;

void WriteLine(IKesTextSink* edit, const CString& text)
{
    edit->ReplaceSel(text);
    edit->ReplaceSel("\r\n");
}

// The cells of the items from `first` to `last` in the text view, one line each, stopping at the
// first item without its header or record.
void WriteCellLines(CKes5Mcs* object, IKesTextSink* edit, const CellNames& names, int first, int last)
{
    for (int item = first; item <= last; ++item) {
        const BYTE* header = nullptr;
        const BYTE* record = nullptr;
        int length = 0;
        if (!object->GetItemData(item, header, record, length))
            return;
        // Both limits matter: a record of 20 bytes shows two cells of 9 bytes, since a third would
        // need 27.
        for (int k = 0; k < names.count && kCellSize * (k + 1) <= length; ++k)
            WriteLine(edit, names.viewNames[k] + CellText(record + kCellSize * k, nullptr, true));
    }
}

// The family's text view: the title, then the cells of every item.
void WriteAllCells(CKes5Mcs* object, IKesTextSink* edit, const CellNames& names)
{
    if (!edit)
        return;
    WriteLine(edit, names.title);
    WriteCellLines(object, edit, names, 0, object->GetItemCount() - 1);
}

// The data block of the family: a value line per cell that the record holds.
int WriteCellBlock(CKes5Mcs* object, CKesmoTextFile* file, int item, const CellNames& names)
{
    const BYTE* header = nullptr;
    const BYTE* record = nullptr;
    int length = 0;
    if (!object->GetItemData(item, header, record, length))
        return 0;
    for (int k = 0; k < names.count && kCellSize * (k + 1) <= length; ++k) {
        if (!file->WriteLine(names.fileNames[k] + CellText(record + kCellSize * k, nullptr, false)))
            return 0;
    }
    return 1;
}

// The next value line of a block: 1 with `line` set, 2 at "%End", 0 at the end of the file or an
// empty line.
int NextValueLine(CKesmoTextFile* file, CString& line, const char* delimiter, int& pos)
{
    if (!file->ReadLine(line) || line.IsEmpty())
        return 0;
    pos = 0;
    // On a value line pos is left behind the delimiter for the caller, who must still check it for
    // a negative result before using it.
    return CKesmoTextFile::GetTokenExt(line, pos, delimiter, kTextFrameEnd) ? 2 : 1;
}

// The data block of the family: each value line fills the next cell, whatever name it has.
int ReadCellBlock(CKes5Mcs* object, CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    unsigned size = 0;
    BYTE* record = object->AllocLastItemRecord(size);
    // The record is null for capacity 0 as well, so this test must come first; after it, null
    // means that memory ran out.
    if (size == 0)
        return 1;
    if (!record)
        return 0;
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    for (unsigned cell = 0;; ++cell) {
        switch (NextValueLine(file, line, " ", pos)) {
        case 2:
            // The end may come before all cells are filled: the rest keep the zeros of the new
            // record, and length is still the full capacity.
            length = size;
            return 1;
        case 0:
            return 0;
        default:
            break;
        }
        BYTE real[kCellSize];
        BYTE imag[kCellSize];
        bool complex = false;
        // A value the record has no room for is a fault of the file.
        if (pos < 0 || pos > line.GetLength() || !ParseCellText(line.Mid(pos), real, imag, complex) ||
            kCellSize * (cell + 1) > size)
            return 0;
        // The third value line (cell 2) goes to bytes 18 to 26, and the check above has made sure
        // that size is at least 27.
        std::memcpy(record + kCellSize * cell, real, kCellSize);
    }
}

// The leaf is the calling object itself, placed in a new container of the given class; the caller
// goes on with the returned pointer.
template <class Collection>
CKesmoObject* IntoCollection(CKesmoObject* leaf)
{
    return PutIntoNewContainer<Collection>(leaf);
}
} // namespace
} // namespace kes5_settings

// ---- the cell-record family -------------------------------------------------------------------

CString CKes5CellRecord::GetGroupName()
{
    return Names().group;
}

CKesmoObject* CKes5CellRecord::ConstructListObject()
{
    return kes5_settings::IntoCollection<CKes5DrawData>(this);
}

int CKes5CellRecord::GetNameCount()
{
    return 0;
}

void CKes5CellRecord::Write(IKesTextSink* edit, int /*item*/)
{
    kes5_settings::WriteAllCells(this, edit, Names());
}

int CKes5CellRecord::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    return kes5_settings::ReadCellBlock(this, file, length);
}

int CKes5CellRecord::WriteDataRecord(CKesmoTextFile* file, int item, int /*part*/)
{
    return kes5_settings::WriteCellBlock(this, file, item, Names());
}

int CKes5CellRecord::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, Names().dataType);
}

// ---- view windows ------------------------------------------------------------------------------

CKesmoObject* CKes5ViewWindow::ConstructObject()
{
    return new (std::nothrow) CKes5ViewWindow;
}

const kes5_settings::CellNames& CKes5ViewWindow::Names() const
{
    return kes5_settings::kWindow;
}

CKesmoObject* CKes5ViewWindow::ConstructListObject()
{
    // The option name of item 0 decides, so its header has to be there before the call: windows
    // marked Y=Data go into a collection, the others stand on their own.
    return OptionBeginsWith("Y=Data") ? kes5_settings::IntoCollection<CKes5DrawData>(this) : this;
}

int CKes5ViewWindow::GetNameCount()
{
    return CKes5Mcs::GetNameCount();
}

void CKes5ViewWindow::Write(IKesTextSink* edit, int item)
{
    const BYTE* header = nullptr;
    const BYTE* record = nullptr;
    int length = 0;
    if (!edit || !GetItemData(item, header, record, length))
        return;
    kes5_settings::WriteLine(edit, GetItemName(item) + ":");
    // First and last item are the same, so just the chosen window is shown, unlike the family's
    // view of all items.
    kes5_settings::WriteCellLines(this, edit, kes5_settings::kWindow, item, item);
}

// ---- graph factors, recursion ranges and table ranges ------------------------------------------

CKesmoObject* CKes5GraphFactor::ConstructObject()
{
    return new (std::nothrow) CKes5GraphFactor;
}

const kes5_settings::CellNames& CKes5GraphFactor::Names() const
{
    return kes5_settings::kFactor;
}

CKesmoObject* CKes5RecursionRange::ConstructObject()
{
    return new (std::nothrow) CKes5RecursionRange;
}

const kes5_settings::CellNames& CKes5RecursionRange::Names() const
{
    return kes5_settings::kRecursion;
}

CKesmoObject* CKes5TableRange::ConstructObject()
{
    return new (std::nothrow) CKes5TableRange;
}

const kes5_settings::CellNames& CKes5TableRange::Names() const
{
    return kes5_settings::kTable;
}

// ---- alpha memory ------------------------------------------------------------------------------

CKesmoObject* CKes5VariableMemory::ConstructObject()
{
    return new (std::nothrow) CKes5VariableMemory;
}

CString CKes5VariableMemory::GetGroupName()
{
    return "Alpha-Mem";
}

CKesmoObject* CKes5VariableMemory::ConstructListObject()
{
    return this;
}

int CKes5VariableMemory::GetNameCount()
{
    return 0;
}

void CKes5VariableMemory::Write(IKesTextSink* edit, int /*item*/)
{
    if (!edit)
        return;
    kes5_settings::WriteLine(edit, "Alpha Memory:");
    for (int item = 0; item < GetItemCount(); ++item) {
        const BYTE* header = nullptr;
        const BYTE* record = nullptr;
        int length = 0;
        // The first item without a full real cell ends the list, and the items after it are not
        // shown.
        if (!GetItemData(item, header, record, length) || length < kCellSize)
            return;
        // The imaginary part needs a record of 18 bytes; one of 9 to 17 shows the real part alone.
        const BYTE* imag = length >= kes5_settings::kValueLength ? record + kCellSize : nullptr;
        kes5_settings::WriteLine(edit, DisplayText(header + kNameOffset, kNameLength) + "=" + CellText(record, imag, true));
    }
}

int CKes5VariableMemory::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    unsigned size = 0;
    BYTE* record = AllocLastItemRecord(size);
    if (size == 0)
        return 1;
    if (!record)
        return 0;
    // This mark remains only when the block ends without a value line, as each accepted value
    // overwrites it.
    record[0] = 0xFF;
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    for (;;) {
        switch (kes5_settings::NextValueLine(file, line, ":", pos)) {
        case 2:
            length = size;
            return 1;
        case 0:
            return 0;
        default:
            break;
        }
        // In a line such as "Value : 1 2.5" pos stands after the colon; the token is 1, and what
        // remains is the cell text 2.5.
        CString token;
        pos = pos < 0 ? -1 : CKesmoTextFile::GetToken(line, pos, " ", token);
        if (pos < 0 || WithoutLineEnd(token).IsEmpty())
            return 0;
        // The number of the value: where its imaginary cell goes (the program writes 1).
        const long number = ParseTextNumber(token);
        BYTE real[kCellSize];
        BYTE imag[kCellSize];
        bool complex = false;
        if (pos > line.GetLength() || !ParseCellText(line.Mid(pos), real, imag, complex))
            return 0;
        // The imaginary cell of number n lies at 9n: it must lie inside the record (compared without
        // multiplying, since the number is outside input of any size).
        if (size < unsigned(kCellSize) || (complex && (number < 1 || number >= long(size / kCellSize))))
            return 0;
        // A complex value's number now lies between 1 and size / 9 - 1: size 18 admits only 1,
        // whose cell fills bytes 9 to 17. Clearing the first two cells keeps a real value from
        // inheriting the imaginary cell that an earlier line put at byte 9, and the minimum keeps
        // the clearing inside a record of one cell.
        std::memset(record, 0, std::min<std::size_t>(kes5_settings::kValueLength, size));
        std::memcpy(record, real, kCellSize);
        if (complex)
            std::memcpy(record + kCellSize * number, imag, kCellSize);
    }
}

int CKes5VariableMemory::WriteDataRecord(CKesmoTextFile* file, int item, int /*part*/)
{
    const BYTE* header = nullptr;
    const BYTE* record = nullptr;
    int length = 0;
    if (!GetItemData(item, header, record, length))
        return 0;
    if (length < kCellSize)
        return RefuseItemTextSave(file, GetGroupName(), GetItemName(item), 5, "its record is shorter than one value");
    const BYTE* imag = length >= kes5_settings::kValueLength ? record + kCellSize : nullptr;
    // The 1 is the number the reader multiplies by 9, so the imaginary cell returns to byte 9,
    // where it is taken from here. A real value carries the same number, though the reader then
    // makes no use of it.
    return file->WriteLine("Value : 1 " + CellText(record, imag, false));
}

int CKes5VariableMemory::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "VM");
}
