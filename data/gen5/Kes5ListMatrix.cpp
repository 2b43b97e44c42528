/*
 * Turns list and matrix records into grid cells, view text and text-file lines, and builds such
 * records from text files. Both kinds go through one CellTable, which ReadTable fills from the
 * record's own dimensions and which finds an element's cells by its row-by-row number p. When
 * cells lie outside the record, the grid leaves the entry unset, the view stops and the text
 * writer refuses the item. Reading needs the item's header in place first, because its capacity
 * sizes the new record. Equations reuse the matrix code and add labelled formulas and a second
 * header on the link.
 */
#include "data/gen5/Kes5ListMatrix.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/codes/CgCode.h"
#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "common/link/LinkCom.h"
#include "data/CollectionMerge.h"
#include "data/DataSinks.h"
#include "data/GridHeadings.h"
#include "data/LinkOpen.h"
#include "data/KesDataStrings.h"
#include "data/TextDataFrame.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Gen5Text.h"
#include "platform/Endian.h"

IMPLEMENT_DYNCREATE(CKes5List, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5ListFile, CKes5Collection)
IMPLEMENT_DYNCREATE(CKes5Matrix, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5Equation, CKes5Matrix)

using namespace gen5;

namespace {
constexpr int kRecordNameLength = 8;
constexpr int kCountOffset = 8;   // list: the element count; matrix: the rows
constexpr int kColumnsOffset = 10; // matrix: the columns
constexpr int kListCells = 14;    // the first cell of a list
constexpr int kMatrixCells = 16;  // the first cell of a matrix

// The cells of one list or matrix record.
struct CellTable {
    // Borrowed from the object that holds the record; the table neither copies nor frees it, so it
    // must not outlive that record.
    const BYTE* record = nullptr;
    long long length = 0;
    int first = 0;      // offset of cell 0
    // The number the record claims, not what it holds; Present gives the part backed by bytes. Two
    // 16-bit factors can reach 65535 x 65535 = 4294836225, which does not fit in an int.
    long long count = 0; // elements
    int rows = 0;
    // Stays 1 for a list, so that rows is its element count and the product in ReadTable serves
    // both kinds.
    int columns = 1;

    // The number of elements whose real cells lie inside the record: no element beyond them can be
    // shown.
    long long Present() const
    {
        // The division drops a cell that is cut short: a list of 3 elements in 37 bytes has 23
        // bytes of cells, so 23 / 9 = 2 elements are present. Imaginary cells are not looked at
        // here, so Text can still fail for an element below this number.
        const long long cells = length > first ? (length - first) / kCellSize : 0;
        return cells < count ? cells : count;
    }
    // The real and imaginary cells of element p: false when they do not lie inside the record. An
    // imaginary cell outside the record is no fault for a real element.
    bool Element(long long p, const BYTE*& real, const BYTE*& imag) const
    {
        // Without the upper bound p would run on into the imaginary cells, which directly follow
        // the real ones.
        if (p < 0 || p >= count)
            return false;
        // For a list of 3 elements and p = 1 the real cell is at 14 + 9 x 1 = 23 and the imaginary
        // one at 14 + 9 x (3 + 1) = 50.
        const long long at = first + kCellSize * p;
        if (at + kCellSize > length)
            return false;
        real = record + at;
        const long long imagAt = first + kCellSize * (count + p);
        imag = imagAt + kCellSize <= length ? record + imagAt : nullptr;
        // A first byte from 0x80 to 0xEF marks a complex element. 0xF0 to 0xFF has the high bit
        // too but is left out, so a cell of 0xFF fill counts as real and needs no imaginary cell.
        const bool complex = (real[0] & 0x80) != 0 && (real[0] >> 4) != 0x0F;
        return imag || !complex;
    }
    // The text of element p; false when its cells are not inside the record.
    bool Text(long long p, bool display, CString& text) const
    {
        const BYTE* real = nullptr;
        const BYTE* imag = nullptr;
        if (!Element(p, real, imag))
            return false;
        // imag can be null here, but only for a real element.
        text = CellText(real, imag, display);
        return true;
    }
};

// The table of a record: false when there is no record or it does not hold its dimensions.
bool ReadTable(const BYTE* record, int length, bool matrix, CellTable& table)
{
    // Only the dimensions must fit: 12 bytes for a matrix, 10 for a list. The cells may still be
    // missing, which is why Element checks each one by itself. On false the table is left as it
    // was.
    if (!record || length < (matrix ? kColumnsOffset + 2 : kCountOffset + 2))
        return false;
    table.record = record;
    table.length = length;
    table.first = matrix ? kMatrixCells : kListCells;
    table.rows = LoadLE16(record + kCountOffset);
    table.columns = matrix ? LoadLE16(record + kColumnsOffset) : 1;
    table.count = static_cast<long long>(table.rows) * table.columns;
    return true;
}

// The table of the item's record.
bool ItemTable(CKes5Mcs* object, int item, bool matrix, CellTable& table)
{
    // GetRecordIndex also accepts -1 and the item count, so the item is checked here first.
    if (item < 0 || item >= object->GetItemCount())
        return false;
    int length = 0;
    const BYTE* record = object->GetDataRecord(object->GetRecordIndex(item, 0), length);
    return ReadTable(record, length, matrix, table);
}

CString Format(const char* format, long a)
{
    CString text;
    text.Format(format, a);
    return text;
}

CString Format(const char* format, long a, long b)
{
    CString text;
    text.Format(format, a, b);
    return text;
}

// The data block of a list or matrix, written line by line.
int WriteTableBlock(CKes5Mcs* object, CKesmoTextFile* file, int item, int part, bool matrix)
{
    int headerLength = 0;
    if (!object->GetItem(item, headerLength))
        return 0;
    int length = 0;
    const BYTE* record = object->GetDataRecord(object->GetRecordIndex(item, part), length);
    CellTable table;
    // A table of no cells is written too (its count line and no values): the reader takes it back.
    if (!ReadTable(record, length, matrix, table))
        return RefuseItemTextSave(file, object->GetGroupName(), object->GetItemName(item), 5,
                                  "its record is too short to hold its dimensions");
    if (!file->WriteLine("File Name:" + CodesToEscapedText(record, std::min(length, kRecordNameLength), 5)))
        return 0;
    if (matrix) {
        if (!file->WriteLine(Format("Rows:%d", table.rows)) || !file->WriteLine(Format("Columns:%d", table.columns)))
            return 0;
    } else if (!file->WriteLine(Format("Elements:%d", table.rows))) {
        return 0;
    }
    // Runs to the claimed count and not to Present, so that a short record is refused rather than
    // saved with fewer values. The refusal can come after lines that are already written.
    for (long long p = 0; p < table.count; ++p) {
        CString value;
        if (!table.Text(p, false, value))
            return RefuseItemTextSave(file, object->GetGroupName(), object->GetItemName(item), 5,
                                      matrix ? "its rows and columns name more cells than its record holds"
                                             : "its count names more cells than its record holds");
        // Positions count from 0 here, while the views count from 1. With 3 columns, element 4 is
        // written as row 4 / 3 = 1 and column 4 % 3 = 1. columns cannot be 0 inside the loop,
        // since the count would then be 0 as well.
        const CString label = matrix ? Format("Value : %d %d ", long(p / table.columns), long(p % table.columns))
                                     : Format("Value : %d ", long(p));
        if (!file->WriteLine(label + value))
            return 0;
    }
    return 1;
}

// A position field of a value line: the next blank-separated number from `pos`, 0 to 65535.
bool ReadPosition(const CString& line, int& pos, long long& value)
{
    CString token;
    // pos moves on behind the number, so two calls in a row read the row and the column and leave
    // the value as the rest of the line.
    pos = CKesmoTextFile::GetToken(line, pos, " ", token);
    token = WithoutLineEnd(token);
    if (pos < 0 || token.IsEmpty())
        return false;
    value = ParseTextNumber(token);
    return value >= 0 && value <= 0xFFFF;
}

// The data block of a list or matrix into a new record of the last item's capacity.
int ReadTableBlock(CKes5Mcs* object, CKesmoTextFile* file, bool matrix, unsigned& length)
{
    // Set to the full size only when the end line is reached, so every failure below reports a
    // length of 0.
    length = 0;
    // The block belongs to the last item, whose capacity alone decides the record size; the
    // dimensions in the block have no say in it.
    const unsigned size = object->GetDataLength(object->GetItemCount() - 1, 0, 0);
    BYTE* record = AllocTextDataRecord(object, size);
    // The size is tested before the pointer: an item without data succeeds with length 0, and
    // nothing of the block is read.
    if (size == 0)
        return 1;
    if (!record)
        return 0;
    const int first = matrix ? kMatrixCells : kListCells;
    // A record that cannot hold its own name and dimensions is no list or matrix.
    if (size < unsigned(first))
        return 0;
    // Fills the name, the dimensions, the uninterpreted bytes and the first byte of cell 0; what
    // the file gives is then written over it. The minimum matters for a record of exactly 14 or 16
    // bytes, where the extra byte would lie past the end.
    std::memset(record, 0xFF, std::min<std::size_t>(std::size_t(first) + 1, size));
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    if (FindTextField(file, "File Name", line, pos) != TEXT_FIELD_FOUND)
        return 0;
    StoreCodeFieldValue(line, pos, record, kRecordNameLength);
    CString value;
    static const char* const listKeys[] = {"Elements"};
    static const char* const matrixKeys[] = {"Rows", "Columns"};
    const char* const* keys = matrix ? matrixKeys : listKeys;
    const int keyCount = matrix ? 2 : 1;
    for (int k = 0; k < keyCount; ++k) {
        if (FindTextField(file, keys[k], line, pos) != TEXT_FIELD_FOUND ||
            !GetTextFieldValue(line, pos, " \t", value))
            return 0;
        // Rows go to offset 8 and columns to offset 10; a list has only the first. The number is
        // cut to 16 bits, the width of the field.
        StoreLE16(record + kCountOffset + 2 * k, std::uint16_t(ParseTextNumber(value)));
    }
    CellTable table;
    // Takes the dimensions back from the bytes just stored, so the offsets below agree with what
    // later readers of the record will compute.
    ReadTable(record, int(size), matrix, table);
    // Each line carries its own position, so the values may come in any order. The lines are not
    // counted against the dimensions; the end line alone completes the record.
    for (;;) {
        if (!file->ReadLine(line) || line.IsEmpty())
            return 0;
        pos = 0;
        // Besides looking for the end line, this moves pos past the colon, where the position
        // numbers begin. The word before the colon is compared with nothing but the end mark.
        if (CKesmoTextFile::GetTokenExt(line, pos, ":", kTextFrameEnd)) {
            length = size;
            return 1;
        }
        long long index = 0;
        long long column = 0;
        if (pos < 0 || !ReadPosition(line, pos, index) || (matrix && !ReadPosition(line, pos, column)))
            return 0;
        BYTE real[kCellSize];
        BYTE imag[kCellSize];
        bool complex = false;
        // What remains after the position is the value. pos is checked first because the position
        // may have been the last thing on the line.
        if (pos > line.GetLength() || !ParseCellText(line.Mid(pos), real, imag, complex))
            return 0;
        // Cells go only where the record has room for them.
        const long long p = matrix ? index * table.columns + column : index;
        // In a list of 3 elements, element 2 has its real cell at 14 + 9 x 2 = 32 and its
        // imaginary cell at 14 + 9 x 5 = 59, so a real value there needs a record of 41 bytes and
        // a complex one 68.
        const long long at = first + kCellSize * p;
        const long long imagAt = first + kCellSize * (table.count + p);
        // Both places are tested before either cell is copied. A real value does not need the
        // imaginary place, which lets a record without imaginary cells load.
        if (at + kCellSize > size || (complex && imagAt + kCellSize > size))
            return 0;
        std::memcpy(record + at, real, kCellSize);
        if (complex)
            std::memcpy(record + imagAt, imag, kCellSize);
    }
}

// The name part of a header without its 0xFF fill, as a number ("12" gives 12); false when nothing
// remains.
bool HeaderDigits(const BYTE* header, int offset, int count, long& value)
{
    // Fill is dropped from the end only; a 0xFF between other bytes stays in the text that is
    // parsed.
    int length = count;
    while (length > 0 && header[offset + length - 1] == 0xFF)
        --length;
    if (length == 0)
        return false;
    value = ParseTextNumber(CString(header + offset, length));
    return true;
}

void WriteLine(IKesTextSink* edit, const CString& text)
{
    edit->ReplaceSel(text);
    edit->ReplaceSel("\r\n");
}

constexpr char kTimes = char(0xD4);

// The general form of r linear equations in r unknowns.
CString SimultaneousForm(int n)
{
    // With * standing for kTimes, which follows each coefficient letter, n = 2 gives a*X+b*Y=c*.
    // The limit is 6 because letters holds six unknowns; from 7 on, coefficients and unknowns are
    // numbered with subscripts instead.
    CString form;
    if (n <= 6) {
        static const char letters[] = "XYZTUV";
        for (int k = 0; k < n; ++k) {
            form += char('a' + k);
            form += kTimes;
            form += letters[k];
            form += k == n - 1 ? '=' : '+';
        }
        // The right-hand side takes the letter after the last coefficient, the same one
        // CKes5Equation::Write gives to column n.
        form += char('a' + n);
        form += kTimes;
        return form;
    }
    for (int k = 1; k <= n; ++k) {
        form += 'a';
        form += kTimes;
        form += DisplaySubscript(k);
        form += 'X';
        form += DisplaySubscript(k);
        form += k == n ? '=' : '+';
    }
    form += 'b';
    form += kTimes;
    return form;
}

// The general form of a polynomial equation of degree d.
CString PolynomialForm(int d)
{
    // d = 2 gives aX^2+bX+c=0, and d = 4 gives a0X^4+a1X^3+a2X^2+a3X+a4=0 with the numbers after a
    // as subscripts. The last two terms stand outside the loops because they carry no written
    // exponent.
    CString form;
    if (d <= 3) {
        for (int k = 0; k <= d - 2; ++k) {
            form += char('a' + k);
            form += "X^";
            // One digit is enough because d is at most 3 here; the longer form below has to format
            // the exponent as a number.
            form += char('0' + d - k);
            form += '+';
        }
        // Degree 0 has no X term, and the result is a=0.
        if (d > 0) {
            form += char('a' + d - 1);
            form += "X+";
        }
        form += char('a' + d);
        form += "=0";
        return form;
    }
    for (int k = 0; k <= d - 2; ++k) {
        form += 'a';
        form += DisplaySubscript(k);
        form += "X^";
        form.AppendFormat("%d", d - k);
        form += '+';
    }
    form += 'a';
    form += DisplaySubscript(d - 1);
    form += "X+";
    form += 'a';
    form += DisplaySubscript(d);
    form += "=0";
    return form;
}
} // namespace

// ---- lists -------------------------------------------------------------------------------------

CKesmoObject* CKes5List::ConstructObject()
{
    return new (std::nothrow) CKes5List;
}

CKesmoObject* CKes5List::ConstructListObject()
{
    // Only the first item's header decides for the whole object; an object without one is handed
    // back as it is.
    BYTE* header = GetHeader(0);
    if (!header)
        return this;
    // An option name that is all 0xFF fill counts as none.
    if (GetFilledLength(header + kOptionOffset, kOptionLength, 0xFF) != 0)
        return PutIntoNewContainer<CKes5ListFile>(this);
    // This changes the object's own header in place, so later callers see the altered name too.
    if (header[kNameOffset] >= '1' && header[kNameOffset] <= '6')
        header[kNameOffset] = '1';
    return this;
}

CString CKes5List::GetGroupName()
{
    const BYTE* header = GetHeader(0);
    long number = 0;
    if (!header)
        return CString();
    if (HeaderDigits(header, kOptionOffset + 4, 4, number))
        return Format("File %d", number);
    return "List";
}

CString CKes5List::GetItemName(int item)
{
    const BYTE* header = GetHeader(item);
    long number = 0;
    if (!header || !HeaderDigits(header, 15, 4, number))
        return CString();
    return Format("List %d", number);
}

int CKes5List::GetViewType(int /*mode*/, int /*item*/)
{
    return 2;
}

int CKes5List::GetElementCount(int item)
{
    CellTable table;
    return ItemTable(this, item, false, table) ? table.rows : 0;
}

// Takes a record index, not an item. The count is the record's claim and the length is not passed
// on, so the count alone does not show how many cells the buffer holds.
BYTE* CKes5List::GetElementRecord(int record, int& count)
{
    int length = 0;
    BYTE* bytes = GetDataRecord(record, length);
    CellTable table;
    if (!ReadTable(bytes, length, false, table))
        return nullptr;
    count = table.rows;
    return bytes;
}

int CKes5List::CanWriteGrid(int item, int showMessage)
{
    // Goes by the claimed count, so a record with a count but no cells still passes and gives a
    // grid with headings only.
    if (GetElementCount(item) != 0)
        return 1;
    if (showMessage)
        InformationMessage(MB_OK, IDS_DATA_NO_LIST_DATA);
    return 0;
}

int CKes5List::WriteGrid(IKesGridSink* grid, int item)
{
    CellTable table;
    if (!grid || !ItemTable(this, item, false, table) || table.count == 0)
        return 0;
    // One row is added for the headings, and the grid has at least 11 rows: 3 elements give 11, 20
    // elements give 21.
    SetGridHeadings(grid, std::max(table.rows + 1, 11), 2);
    // Bounded by Present, since a large count may stand in a record with few cells. A complex
    // element whose imaginary cell is missing has no text and leaves its entry unset.
    for (long long i = 0; i < table.Present(); ++i) {
        CString text;
        if (table.Text(i, true, text))
            grid->SetTextMatrix(long(i + 1), 1, text);
    }
    return 1;
}

void CKes5List::Write(IKesTextSink* edit, int item)
{
    CellTable table;
    if (!edit || !ItemTable(this, item, false, table) || table.count == 0)
        return;
    CString title;
    title.Format("%s : %d data", GetItemName(item).GetString(), table.rows);
    WriteLine(edit, title);
    // Unlike the grid, the view ends at the first element that cannot be read, so the title may
    // announce more values than follow.
    for (long long i = 0; i < table.count; ++i) {
        CString text;
        if (!table.Text(i, true, text))
            return;
        WriteLine(edit, Format("[%d] = ", long(i + 1)) + text);
    }
}

int CKes5List::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    return ReadTableBlock(this, file, false, length);
}

int CKes5List::WriteDataRecord(CKesmoTextFile* file, int item, int part)
{
    return WriteTableBlock(this, file, item, part, false);
}

int CKes5List::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "LT");
}

CKesmoObject* CKes5ListFile::ConstructObject()
{
    return new (std::nothrow) CKes5ListFile;
}

CString CKes5ListFile::GetGroupName()
{
    return "List File";
}

// ---- matrices ----------------------------------------------------------------------------------

CKesmoObject* CKes5Matrix::ConstructObject()
{
    return new (std::nothrow) CKes5Matrix;
}

CString CKes5Matrix::GetGroupName()
{
    return "Matrix";
}

int CKes5Matrix::GetViewType(int /*mode*/, int /*item*/)
{
    return 2;
}

int CKes5Matrix::GetElementCount(int item, int& rows, int& columns)
{
    // Cleared before the lookup, so a caller that ignores the result does not go on with old
    // dimensions.
    rows = 0;
    columns = 0;
    CellTable table;
    if (!ItemTable(this, item, true, table))
        return 0;
    rows = table.rows;
    columns = table.columns;
    return int(table.count);
}

BYTE* CKes5Matrix::GetElementRecord(int record, int& rows, int& columns)
{
    int length = 0;
    BYTE* bytes = GetDataRecord(record, length);
    CellTable table;
    if (!ReadTable(bytes, length, true, table))
        return nullptr;
    rows = table.rows;
    columns = table.columns;
    return bytes;
}

int CKes5Matrix::CanWriteGrid(int item, int showMessage)
{
    int rows = 0;
    int columns = 0;
    if (GetElementCount(item, rows, columns) != 0)
        return 1;
    if (showMessage)
        InformationMessage(MB_OK, IDS_DATA_NO_MATRIX_DATA);
    return 0;
}

int CKes5Matrix::WriteGrid(IKesGridSink* grid, int item)
{
    CellTable table;
    if (!grid || !ItemTable(this, item, true, table) || table.count == 0)
        return 0;
    // At least 6 by 6 including the heading row and column: a 2 x 3 matrix gets 6 by 6, a 7 x 3
    // matrix 8 by 6.
    SetGridHeadings(grid, std::max(table.rows + 1, 6), std::max(table.columns + 1, 6));
    for (long long p = 0; p < table.Present(); ++p) {
        CString text;
        // Row 0 and column 0 are left to the headings, hence the + 1: with 3 columns, element 4
        // goes to row 2, column 2.
        if (table.Text(p, true, text))
            grid->SetTextMatrix(long(p / table.columns + 1), long(p % table.columns + 1), text);
    }
    return 1;
}

void CKes5Matrix::Write(IKesTextSink* edit, int item)
{
    CellTable table;
    if (!edit || !ItemTable(this, item, true, table) || table.count == 0)
        return;
    CString title;
    title.Format("%s : %d rows, %d columns", GetItemName(item).GetString(), table.rows, table.columns);
    WriteLine(edit, title);
    for (long long p = 0; p < table.count; ++p) {
        CString text;
        if (!table.Text(p, true, text))
            return;
        WriteLine(edit, Format("[%d,%d] = ", long(p / table.columns + 1), long(p % table.columns + 1)) + text);
    }
}

int CKes5Matrix::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    return ReadTableBlock(this, file, true, length);
}

int CKes5Matrix::WriteDataRecord(CKesmoTextFile* file, int item, int part)
{
    return WriteTableBlock(this, file, item, part, true);
}

int CKes5Matrix::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "MT");
}

// ---- equations ---------------------------------------------------------------------------------

CKesmoObject* CKes5Equation::ConstructObject()
{
    return new (std::nothrow) CKes5Equation;
}

CString CKes5Equation::GetGroupName()
{
    return "Equation";
}

int CKes5Equation::GetViewType(int /*mode*/, int item)
{
    return IsResultMatrix(item) ? 0 : 1;
}

int CKes5Equation::IsResultMatrix(int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    // Searched in the escaped text, the same form ConstructMcsObject uses to choose this class.
    const CString name = CodesToEscapedText(header + kNameOffset, kNameLength, 5);
    return name.Find("POLYRSLT") >= 0 || name.Find("SIMLRSLT") >= 0 ? 1 : 0;
}

int CKes5Equation::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "EQU");
}

void CKes5Equation::Write(IKesTextSink* edit, int item)
{
    CellTable table;
    if (!edit || !ItemTable(this, item, true, table) || table.count == 0)
        return;
    const CString name = GetItemName(item);
    const int r = table.rows;
    const int c = table.columns;
    // The first letter alone separates the two kinds: anything but S, an empty name included, is
    // shown as a polynomial.
    if (!name.IsEmpty() && name[0] == 'S') {
        WriteLine(edit, Format("Simultaneous Equation:%d unknown", r));
        WriteLine(edit, Format("%d rows, %d Columns", r, c));
        WriteLine(edit, SimultaneousForm(r));
        for (long long p = 0; p < table.count; ++p) {
            CString value;
            if (!table.Text(p, true, value))
                return;
            const int row = int(p / c);
            const int column = int(p % c);
            CString label;
            // This limit must stay equal to the one in SimultaneousForm, or labels and general
            // form would use different letters. With 3 columns, element 5 is row 1, column 2 and
            // is labelled c with subscript 2.
            if (r <= 6) {
                label += char('a' + column);
                label += DisplaySubscript(row + 1);
            } else {
                label += 'a';
                label += DisplaySubscript(row + 1);
                label += ',';
                label += DisplaySubscript(column + 1);
            }
            WriteLine(edit, label + " = " + value);
        }
        return;
    }
    // The columns run from the highest power down to the constant, so c of them make degree c - 1.
    // The count is not 0 here, so d is at least 0.
    const int d = c - 1;
    if (c == 3)
        WriteLine(edit, "Polynomial Equation:Square");
    else if (c == 4)
        WriteLine(edit, "Polynomial Equation:Cubic");
    else
        WriteLine(edit, Format("Polynomial Equation:Degree %d", d));
    WriteLine(edit, PolynomialForm(d));
    // Elements 0 to c - 1 are the first row; further rows are not shown.
    for (int k = 0; k < c; ++k) {
        CString value;
        if (!table.Text(k, true, value))
            return;
        CString label;
        // The same split as d <= 3 in PolynomialForm, since d = c - 1. The subscripts count from 0
        // in both.
        if (c <= 4) {
            label += char('a' + k);
        } else {
            label += 'a';
            label += DisplaySubscript(k);
        }
        WriteLine(edit, label + "=" + value);
    }
}

int CKes5Equation::WriteItemTrailer(CLinkCom* link, int item)
{
    const BYTE* header = GetHeader(item);
    // Bytes 14 to 17 are the second half of the name, so POLYCOEF and SIMLCOEF both match. An item
    // that needs no trailer reports success.
    if (!header || std::memcmp(header + 14, "COEF", 4) != 0)
        return 1;
    // The result matrix that belongs to the coefficients: the same header with "RSLT" and no data.
    BYTE result[kHeaderLength];
    // Changed in a copy, because the item itself must keep its name and capacity.
    std::memcpy(result, header, sizeof result);
    PackBigEndian(0, result + kCapacityOffset, 4);
    std::memcpy(result + 14, "RSLT", 4);
    return link->WriteHeaderRecord(result, kHeaderLength);
}
