// Lists and matrices: their names and grouping, their values as text and in the grid (read from the
// shared main-memory image after the object has written itself into it), and the list-file send.
#include <algorithm>
#include <cstdlib>

#include "calcsys/memory/McsAccHw517.h"
#include "common/Messages.h"
#include "data/DataSinks.h"
#include "data/GridHeadings.h"
#include "data/KesDataStrings.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7ViewText.h"

namespace {
// The fewest rows of a list grid and the fewest rows and columns of a matrix grid, headings included.
constexpr long kListMinRows = 11;
constexpr long kMatrixMinSize = 6;

// Find gives 0 only for a match at the very start; a prefix found later in the text, or not at
// all, does not count.
bool BeginsWith(const CString& text, const char* prefix)
{
    return text.Find(prefix) == 0;
}

bool InListFile(unsigned char* packet)
{
    // A null packet counts as not being in a list file, so callers may pass Packet(0) of an empty
    // object.
    return packet && BeginsWith(CKes7Mcs::GetMcsGroupName(packet), "LISTFILE");
}
} // namespace

// ---- lists ------------------------------------------------------------------------------------------

CString CKes7List::GetGroupName()
{
    unsigned char* packet = Packet(0);
    if (!packet)
        return CString();
    if (!InListFile(packet))
        return "List";
    CString text;
    // Only the first character of the item name is read as the file number: a name starting "3"
    // gives "File 3".
    text.Format("File %d", std::atoi(GetMcsFileName(packet).Left(1).GetString()));
    return text;
}

CString CKes7List::GetItemName(int item)
{
    unsigned char* packet = Packet(item);
    if (!packet)
        return CString();
    const CString name = GetMcsFileName(packet);
    // A leading "0" decides this alone, whatever follows it in the name.
    if (BeginsWith(name, "0"))
        return "List ANS";
    CString text;
    // The list number is read from index 5 on, so "1LIST12" gives "List 12"; a name of five
    // characters or fewer gives "List 0".
    text.Format("List %d", name.GetLength() > 5 ? std::atoi(name.GetString() + 5) : 0);
    return text;
}

// The count comes from the shared image, not from the object's own record, so UpLordMcs has to run
// first, as the grid and text methods here do. Without a packet the count is 0.
int CKes7List::GetElementCount(int item)
{
    unsigned char* packet = Packet(item);
    return packet ? McsImageAccess()->GetListSize(GetMcsFileName(packet).GetString()) : 0;
}

int CKes7List::IsTypeOf(CKesmoObject* other)
{
    if (!CKesmoObject::IsTypeOf(other))
        return 0;
    unsigned char* mine = Packet(0);
    // The downcast relies on the base class check above having passed.
    unsigned char* theirs = static_cast<CKes7List*>(other)->Packet(0);
    if (!InListFile(mine) && !InListFile(theirs))
        return 1;
    // From here on at least one side is in a list file, so a missing packet on the other side
    // means a mismatch.
    if (!mine || !theirs)
        return 0;
    return GetMcsFileName(mine).Left(1) == GetMcsFileName(theirs).Left(1) ? 1 : 0;
}

// Unlike the base class's version, a difference is returned as the signed result of a string
// comparison, first of the groups and then of the names.
int CKes7List::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int compare)
{
    if (!stored || compare == 0)
        return 1;
    if (!other)
        return -1;
    auto* a = const_cast<BYTE*>(stored);
    auto* b = const_cast<BYTE*>(other);
    const CString groupA = GetMcsGroupName(a);
    const CString groupB = GetMcsGroupName(b);
    if (groupA != groupB)
        return groupA.Compare(groupB);
    CString nameA = GetMcsFileName(a);
    CString nameB = GetMcsFileName(b);
    if (!BeginsWith(groupA, "LISTFILE")) {
        // Outside list files the leading character is dropped on both sides, so "1LIST2" and
        // "2LIST2" count as the same list; within a list file it stays part of the comparison.
        nameA = nameA.Mid(1);
        nameB = nameB.Mid(1);
    }
    return nameA.Compare(nameB);
}

CString CKes7List::GetOverWriteName(int item)
{
    unsigned char* packet = Packet(item);
    if (!packet)
        return CString();
    if (!InListFile(packet))
        return GetItemName(item);
    return CString(CMcsAccHw517::McsDispVarName(GetMcsFolderName(packet).GetString(),
                                                GetMcsFileName(packet).GetString()));
}

int CKes7List::CanWriteGrid(int item, int showMessage)
{
    // The image is emptied and refilled with this object's items, because the element count is
    // read from there.
    UpLordMcs(1);
    if (GetElementCount(item) != 0)
        return 1;
    if (showMessage)
        InformationMessage(0, IDS_DATA_NO_LIST_DATA);
    return 0;
}

int CKes7List::WriteGrid(IKesGridSink* grid, int item)
{
    if (!grid)
        return 0;
    UpLordMcs(1);
    const int n = GetElementCount(item);
    if (n <= 0)
        return 0;
    // One row is added for the headings: 3 elements need 4 rows and get the minimum of 11, while
    // 20 elements get 21.
    SetGridHeadings(grid, std::max(long(n) + 1, kListMinRows), 2);
    const CString name = GetMcsFileName(Packet(item));
    // Elements count from 1, which matches the grid, where row 0 holds the headings.
    for (int k = 1; k <= n; ++k) {
        complex_bcd value{};
        // A failed read ends the method with 0, but the rows already filled stay in the grid.
        if (McsImageAccess()->GetList(name.GetString(), k, &value) != 0)
            return 0;
        grid->SetTextMatrix(k, 1, kes7view::ValueText(value));
    }
    return 1;
}

void CKes7List::Write(IKesTextSink* edit, int item)
{
    if (!edit)
        return;
    UpLordMcs(1);
    const int n = GetElementCount(item);
    if (n <= 0)
        return;
    CString line;
    line.Format("%s : %d data", GetItemName(item).GetString(), n);
    kes7view::Line(edit, line);
    const CString name = GetMcsFileName(Packet(item));
    for (int k = 1; k <= n; ++k) {
        complex_bcd value{};
        if (McsImageAccess()->GetList(name.GetString(), k, &value) != 0)
            return;
        line.Format("[%d] = ", k);
        kes7view::Line(edit, line + kes7view::ValueText(value));
    }
}

int CKes7List::WriteDataLoop(CLinkCom7* link)
{
    unsigned char* packet = Packet(0);
    // The first item's group decides for the whole object whether WriteItems treats it as a list
    // file.
    const bool listFile =
        packet && CMcsAccHw517::GetListFileType(GetMcsGroupName(packet).GetString()) == 2;
    return WriteItems(link, listFile);
}

// ---- matrices ---------------------------------------------------------------------------------------

unsigned CKes7Matrix::GetMatrixSize(int item, unsigned* rows, unsigned* columns)
{
    // Both outputs are cleared before anything can fail, so a caller never sees old sizes after a
    // result of 0. Either pointer may be null.
    if (rows)
        *rows = 0;
    if (columns)
        *columns = 0;
    unsigned char* packet = Packet(item);
    int r = 0;
    int c = 0;
    if (!packet || McsImageAccess()->GetMatSize(GetMcsFileName(packet).GetString(), &r, &c) != 0 || r <= 0 ||
        c <= 0)
        return 0;
    if (rows)
        *rows = unsigned(r);
    if (columns)
        *columns = unsigned(c);
    // The product doubles as the success flag: it is reached only with both dimensions positive,
    // and callers take 0 as "no matrix".
    return unsigned(r) * unsigned(c);
}

int CKes7Matrix::CanWriteGrid(int item, int showMessage)
{
    UpLordMcs(1);
    if (GetMatrixSize(item, nullptr, nullptr) != 0)
        return 1;
    if (showMessage)
        InformationMessage(0, IDS_DATA_NO_MATRIX_DATA);
    return 0;
}

int CKes7Matrix::WriteGrid(IKesGridSink* grid, int item)
{
    if (!grid)
        return 0;
    UpLordMcs(1);
    unsigned rows = 0;
    unsigned columns = 0;
    if (GetMatrixSize(item, &rows, &columns) == 0)
        return 0;
    // Each dimension gains a heading line before the minimum applies: 3 rows by 8 columns becomes
    // a grid of 6 by 9.
    SetGridHeadings(grid, std::max(long(rows) + 1, kMatrixMinSize), std::max(long(columns) + 1, kMatrixMinSize));
    const CString name = GetMcsFileName(Packet(item));
    for (unsigned r = 1; r <= rows; ++r)
        for (unsigned c = 1; c <= columns; ++c) {
            complex_bcd value{};
            if (McsImageAccess()->GetMatrix(name.GetString(), int(r), int(c), &value) != 0)
                return 0;
            grid->SetTextMatrix(long(r), long(c), kes7view::ValueText(value));
        }
    return 1;
}

// Prints a size line and then each element row by row, stopping at the first one that cannot be
// read. The loop counters are 16 bits wide: with 65535 rows the counter would wrap to 0 and never
// exceed the limit, so the test against 0 ends the loop.
void CKes7Matrix::Write(IKesTextSink* edit, int item)
{
    if (!edit)
        return;
    UpLordMcs(1);
    unsigned rows = 0;
    unsigned columns = 0;
    if (GetMatrixSize(item, &rows, &columns) == 0)
        return;
    CString line;
    line.Format("%s : %d rows, %d columns", GetItemName(item).GetString(), int(rows), int(columns));
    kes7view::Line(edit, line);
    const CString name = GetMcsFileName(Packet(item));
    // The calculator counts rows and columns in 16 bits.
    for (unsigned short r = 1; r <= rows && r != 0; ++r)
        for (unsigned short c = 1; c <= columns && c != 0; ++c) {
            complex_bcd value{};
            if (McsImageAccess()->GetMatrix(name.GetString(), r, c, &value) != 0)
                return;
            line.Format("[%d,%d] = ", int(r), int(c));
            kes7view::Line(edit, line + kes7view::ValueText(value));
        }
}
