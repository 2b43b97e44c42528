/*
 * Collects matrices, lists, list files and sheets from a tree of data objects and writes them as
 * CSV files. AddDataFromObList walks the objects recursively; generation 5 cells are copied out of
 * record bytes, generation 7 cells are read by name from the image behind McsImageAccess. Both
 * paths lead to AddCsvRow, which fills m_rows or notes the item in m_leftOut. ConvData or
 * McsConvData, called after collecting, goes through m_rows in order, turns the grids into text
 * with CsvFileBytes, hands them to WriteCsvOutputFile with a read-back check, and finally shows
 * m_leftOut in one message.
 */
#include "csv/CSVSave.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/McsAccHw517.h"
#include "csv/CsvNumberText.h"
#include "csv/CsvPaths.h"
#include "csv/CsvReadBack.h"
#include "data/KesmoObject.h"
#include "data/gen7/Kes7Mcs.h"
#include "data/gen7/KesmoObject7.h"
#include "platform/Collections.h"
#include "platform/Endian.h"
#include "platform/UserInterface.h"

namespace {

enum class ItemKind { None, Matrix, List, ListFile, Sheet };

bool StartsWith(const CString& text, const char* prefix)
{
    return text.Left(static_cast<int>(std::strlen(prefix))) == prefix;
}

ItemKind KindOf5(const CString& group)
{
    if (group == "Matrix")
        return ItemKind::Matrix;
    if (group == "List")
        return ItemKind::List;
    if (StartsWith(group, "FILE") || StartsWith(group, "File"))
        return ItemKind::ListFile;
    return ItemKind::None;
}

// `parent` tells that the group name comes from the enclosing object. FILE1 is a list file only
// then: with `parent` false it fails both tests below, KindOf5 calls it a list file, and the last
// line turns that into None.
ItemKind KindOf7(const CString& group, bool parent)
{
    if (group == "S-Sheet")
        return ItemKind::Sheet;
    if (StartsWith(group, "File") || (parent && StartsWith(group, "FILE")))
        return ItemKind::ListFile;
    return KindOf5(group) == ItemKind::ListFile ? ItemKind::None : KindOf5(group);
}

// Sign codes a CSV field can carry: reals, fractions and the empty cell (15). The error form (3)
// has no field: an empty field reads back as an empty cell.
constexpr int kErrorSignCode = 3;
bool IsWritableSignCode(int code)
{
    return code == 0 || code == 1 || code == 5 || code == 6 || code == 15;
}

// The list number of a list-file member: generation 5 reads the sixth character and, when it is a
// digit, the seventh; generation 7 the decimal number beginning at the sixth character. 0: none.
int ListNumberOf(const char* name, bool gen7)
{
    const std::size_t length = std::strlen(name);
    if (length < 6 || name[5] < '0' || name[5] > '9')
        return 0;
    int number = name[5] - '0';
    // Generation 5 stops after i == 6, so "List 123" gives 12 there and 123 in generation 7. Item
    // names hold at most eight characters, so three digits are the most and the int cannot
    // overflow.
    for (std::size_t i = 6; i < length && name[i] >= '0' && name[i] <= '9' && (gen7 || i == 6); ++i)
        number = number * 10 + (name[i] - '0');
    return number;
}

void CopyName(char (&to)[9], const CString& from)
{
    // strncpy adds no terminator to a name of eight characters, so the ninth byte must already be
    // zero.
    std::memset(to, 0, sizeof to);
    std::strncpy(to, from.Left(8), 8);
}

// Lets CsvFileBytes treat both generations alike: cells7 is used when it is not null, otherwise
// `cells`, whose cells all count as present.
const std::uint8_t* CellBytes(const std::vector<oneside_bcd>* cells,
                              const std::vector<tagCBCD_EX>* cells7, std::size_t i, bool& present)
{
    if (cells7) {
        present = (*cells7)[i].present != 0;
        return (*cells7)[i].value.re.b;
    }
    present = true;
    return (*cells)[i].b;
}

// Reads rows x columns cells of an image item, row by row, with `readCell`(row, column, value)
// (1-based), which tells whether the cell holds a value. A cell without one stays absent (zero and
// not present); with `everyCell` it fails the whole read instead, at once.
template <class ReadCell>
bool ReadImageCells(int rows, int columns, bool everyCell, std::vector<tagCBCD_EX>& cells, ReadCell readCell)
{
    cells.resize(static_cast<std::size_t>(rows) * columns);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            // The image counts from 1, the vector from 0: with 4 columns, row 2, column 3 is cell
            // 1 * 4 + 2 = 6.
            tagCBCD_EX& cell = cells[static_cast<std::size_t>(r - 1) * columns + (c - 1)];
            std::memset(&cell, 0, sizeof cell);
            if (readCell(r, c, &cell.value))
                cell.present = 1;
            else if (everyCell)
                return false;
        }
    return true;
}

} // namespace

// Scans each row twice, first for its last field, then for output, so trailing cells with code 15
// cost no separators. Of four cells where the second and fourth have code 15, the row is written
// up to the third, with two separators.
std::string CsvFileBytes(int rows, int columns, const std::vector<oneside_bcd>* cells,
                         const std::vector<tagCBCD_EX>* cells7, char separator)
{
    std::string out;
    for (int r = 0; r < rows; ++r) {
        const std::size_t base = static_cast<std::size_t>(r) * columns;
        int last = 0;
        for (int c = 0; c < columns; ++c) {
            bool present;
            const std::uint8_t* cell = CellBytes(cells, cells7, base + c, present);
            // An absent generation 7 cell with zero bytes has code 0, not 15, so it still counts
            // here and keeps its separator, though its field stays empty.
            if (NthOBCD(cell, 0) != 15)
                last = c;
        }
        for (int c = 0; c <= last; ++c) {
            bool present;
            const std::uint8_t* cell = CellBytes(cells, cells7, base + c, present);
            if (present)
                out += OBCD2CStr(cell);
            if (c == last)
                out += "\r\n"; // CR LF: the reader takes either, and so do other programs
            else
                out += separator;
        }
    }
    return out;
}

// Rows held from an earlier call count too, and items left out do not: a collection in which
// everything was left out gives 0 unless m_rows already had rows.
int CSVSave::AddDataFromObList(CObList* list)
{
    if (!list)
        return 0;
    return AddDataFromObListSub(list, CString()) && !m_rows.empty() ? 1 : 0;
}

// Recurses together with the two functions below: an object with children sends its child list
// back here with its own group name as `parentGroup`. The first failure ends the walk, and items
// collected until then stay in m_rows.
int CSVSave::AddDataFromObListSub(CObList* list, const CString& parentGroup)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        CKesmoObject* object = dynamic_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            return 0;
        int ok = 0;
        if (object->GetObjectVersion() == 5)
            ok = AddDataFromObListSub5(object, parentGroup);
        else if (object->GetObjectVersion() == 7)
            ok = AddDataFromObListSub7(object, parentGroup);
        if (!ok)
            return 0;
    }
    return 1;
}

int CSVSave::AddRecord5(CKesmoObject* object, int record, int itemKind, const CString& group,
                        const CString& item)
{
    const ItemKind kind = static_cast<ItemKind>(itemKind);
    if (kind == ItemKind::None)
        return 1;
    int length = 0, mustFree = 0;
    BYTE* bytes = object->GetRecord(record, length, &mustFree);
    if (!bytes)
        return 0;
    int rows = 0, columns = 1, offset = 14;
    // Bytes 8 to 11 hold the row count and, for a matrix, the column count, both little-endian;
    // the cells begin at byte 14 or 16. A record under 12 bytes keeps rows at 0 and is left out as
    // having no elements.
    if (length >= 12) {
        rows = LoadLE16(bytes + 8);
        if (kind == ItemKind::Matrix) {
            columns = LoadLE16(bytes + 10);
            offset = 16;
        }
    }
    std::vector<oneside_bcd> cells;
    // The range tests must stand before the size test: && stops at the first failure, and two
    // unchecked 16-bit counts multiplied could overflow int. A 3 x 2 matrix needs 16 + 6 *
    // kCsvCellBytes bytes.
    const bool fits = rows >= 1 && rows <= 255 && columns >= 1 && columns <= 255 &&
                      length >= offset + rows * columns * kCsvCellBytes;
    if (fits) {
        cells.resize(static_cast<std::size_t>(rows) * columns);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            std::memset(cells[i].b, 0, sizeof cells[i].b);
            std::memcpy(cells[i].b, bytes + offset + i * kCsvCellBytes, kCsvCellBytes);
        }
    }
    if (mustFree)
        CKesmoObject::FreeBuffer(bytes);
    // An item no CSV file can hold is named with why; the other items go on.
    if (!fits) {
        const char* why = rows < 1 || columns < 1     ? "it holds no elements"
                          : rows > 255 || columns > 255 ? "it has more than 255 rows or columns"
                                                         : "its record is shorter than its elements";
        m_leftOut.push_back(item + " (" + why + ")");
        m_leftOutWithWhy = true;
        return 1;
    }
    return AddData(group, item, rows, columns, std::move(cells));
}

// Handles three shapes of object: one with children passes them on, one with items adds a record
// for each, and one with neither is itself a single item, named by its own group name and given
// its kind by the parent's.
int CSVSave::AddDataFromObListSub5(CKesmoObject* object, const CString& parentGroup)
{
    if (object->GetChildCount() > 0)
        return AddDataFromObListSub(object->GetChildList(), object->GetGroupName());
    const int items = object->GetItemCount();
    if (items > 0) {
        const CString group = object->GetGroupName();
        if (KindOf5(group) == ItemKind::None)
            return 1;
        for (int i = 0; i < items; ++i)
            if (!AddRecord5(object, i, static_cast<int>(KindOf5(group)), group, object->GetItemName(i)))
                return 0;
        return 1;
    }
    // Without a parent group nothing tells the kind, so the object is passed over as a success.
    if (parentGroup.IsEmpty())
        return 1;
    return AddRecord5(object, 0, static_cast<int>(KindOf5(parentGroup)), parentGroup,
                      object->GetGroupName());
}

// Reads the item by name from the image, not from an object, so the caller must have run UpLordMcs
// first. A failed read returns 0 and ends the collection; an unsuitable shape goes through
// leaveOut and returns 1.
int CSVSave::AddImageItem7(int itemKind, const CString& group, const CString& item)
{
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    const ItemKind kind = static_cast<ItemKind>(itemKind);
    if (kind == ItemKind::None)
        return 1;
    std::vector<tagCBCD_EX> cells;
    int rows = 0, columns = 1, limit = 999;
    const CString name = item;
    // An item no CSV file can hold is named with why; the other items go on.
    const auto leaveOut = [&](const char* why) {
        m_leftOut.push_back(item + " (" + why + ")");
        m_leftOutWithWhy = true;
        return 1;
    };
    if (kind == ItemKind::Matrix) {
        limit = 255;
        // The image calls differ in what they return: GetMatSize, GetMatrix and GetList give 0 for
        // success, GetSpreadSheet nonzero for a cell with a value, GetListSize a negative number
        // for failure.
        if (image->GetMatSize(name, &rows, &columns) != 0)
            return 0;
        if (rows < 1 || columns < 1)
            return leaveOut("it holds no elements");
        if (rows > limit || columns > 255)
            return leaveOut("it has more than 255 rows or columns");
        if (!ReadImageCells(rows, columns, true, cells, [&](int r, int c, complex_bcd* value) {
                return image->GetMatrix(name, r, c, value) == 0;
            }))
            return 0;
    } else if (kind == ItemKind::Sheet) {
        columns = 0;
        // The grid is as high as the longest column and ends at the last column with cells. Sizes
        // 3, 0, 5, 0 and then -1 give 5 rows and 3 columns: the gap stays, the empty column at the
        // end goes.
        for (int c = 1; c <= 255; ++c) {
            const int size = image->GetSpreadSheetLineSize(name, c);
            if (size == -1)
                break;
            rows = std::max(rows, size);
            if (size > 0)
                columns = c;
        }
        if (rows < 1 || columns < 1)
            return leaveOut("it holds no elements");
        if (rows > limit)
            return leaveOut("it has more than 999 rows");
        // Gaps are normal in a sheet, so everyCell is false; the call then returns true in every
        // case and its result needs no test.
        ReadImageCells(rows, columns, false, cells, [&](int r, int c, complex_bcd* value) {
            return image->GetSpreadSheet(name, r, c, value) != 0;
        });
    } else {
        rows = image->GetListSize(name);
        if (rows < 0)
            return 0;
        if (rows > limit)
            return leaveOut("it has more than 999 elements");
        if (rows == 0)
            return leaveOut("it holds no elements");
        if (!ReadImageCells(rows, 1, true, cells, [&](int r, int, complex_bcd* value) {
                return image->GetList(name, r, value) == 0;
            }))
            return 0;
    }
    return AddData7(group, item, rows, columns, std::move(cells));
}

int CSVSave::AddDataFromObListSub7(CKesmoObject* object, const CString& parentGroup)
{
    CKesmoObject7* object7 = dynamic_cast<CKesmoObject7*>(object);
    // Must succeed before any item is added, because AddImageItem7 looks the cells up in the
    // shared image.
    if (!object7 || !object7->UpLordMcs(1))
        return 0;
    if (object->GetChildCount() > 0)
        return AddDataFromObListSub(object->GetChildList(), object->GetGroupName());
    const int items = object->GetItemCount();
    if (items > 0) {
        const CString group = object->GetGroupName();
        if (KindOf7(group, false) == ItemKind::None)
            return 1;
        for (int i = 0; i < items; ++i) {
            int length = 0;
            BYTE* packet = object->GetItem(i, length);
            if (!packet)
                return 0;
            if (!AddImageItem7(static_cast<int>(KindOf7(group, false)), group,
                               CKes7Mcs::GetMcsFileName(packet)))
                return 0;
        }
        return 1;
    }
    if (parentGroup.IsEmpty())
        return 1;
    return AddImageItem7(static_cast<int>(KindOf7(parentGroup, true)), parentGroup,
                         object->GetGroupName());
}

namespace {

const std::uint8_t* RealBytes(const oneside_bcd& cell)
{
    return cell.b;
}

// Generation 7: a cell that holds no value has no real part to look at.
const std::uint8_t* RealBytes(const tagCBCD_EX& cell)
{
    return cell.present ? cell.value.re.b : nullptr;
}

template <class Cell>
bool HoldsErrorValue(const std::vector<Cell>& cells)
{
    return std::any_of(cells.begin(), cells.end(), [](const Cell& cell) {
        const std::uint8_t* real = RealBytes(cell);
        return real && NthOBCD(real, 0) == kErrorSignCode;
    });
}

bool HoldsOnlyWritable(const std::vector<oneside_bcd>& cells)
{
    return std::all_of(cells.begin(), cells.end(),
                       [](const oneside_bcd& cell) { return IsWritableSignCode(NthOBCD(cell.b, 0)); });
}

// Generation 7: only the cells that hold a value are looked at.
bool HoldsOnlyWritable(const std::vector<tagCBCD_EX>& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const tagCBCD_EX& cell) {
        return !cell.present || IsWritableSignCode(NthOBCD(cell.value.re.b, 0));
    });
}

// Adds a row of cells to the table, or names the item as left out when a cell holds a value no
// field can carry: an error value named with why (`withWhy` set), a complex value, for one, by its
// name alone; 0 only when the table is full.
template <class Cell>
int AddCsvRow(std::vector<CSV_DATA_ARRAY>& table, std::vector<CString>& leftOut, bool& withWhy,
              const CString& group, const CString& item, int rows, int columns, std::vector<Cell> cells,
              std::vector<Cell> CSV_DATA_ARRAY::*member)
{
    // Tested before the cells are, so once the table is full the next item fails the collection
    // even if it would have been left out.
    if (table.size() >= static_cast<std::size_t>(CSVSave::kMaxRows))
        return 0;
    // Must come before the next test: code 3 is not writable either, and the item would then be
    // named without its reason.
    if (HoldsErrorValue(cells)) {
        leftOut.push_back(item + " (it holds an error value)");
        withWhy = true;
        return 1;
    }
    if (!HoldsOnlyWritable(cells)) {
        leftOut.push_back(item);
        return 1;
    }
    CSV_DATA_ARRAY row;
    CopyName(row.groupName, group);
    CopyName(row.itemName, item);
    row.rows = rows;
    row.columns = columns;
    // `member` picks cells or cells7 and the other vector stays empty, so a row can be written
    // only by the conversion of its own generation.
    row.*member = std::move(cells);
    table.push_back(std::move(row));
    return 1;
}

} // namespace

int CSVSave::AddData(const CString& group, const CString& item, int rows, int columns,
                     std::vector<oneside_bcd> cells)
{
    return AddCsvRow(m_rows, m_leftOut, m_leftOutWithWhy, group, item, rows, columns, std::move(cells),
                     &CSV_DATA_ARRAY::cells);
}

int CSVSave::AddData7(const CString& group, const CString& item, int rows, int columns,
                      std::vector<tagCBCD_EX> cells)
{
    return AddCsvRow(m_rows, m_leftOut, m_leftOutWithWhy, group, item, rows, columns, std::move(cells),
                     &CSV_DATA_ARRAY::cells7);
}

// Writes the run of rows from `first` that share a group name as one file, each list in the column
// its number gives. The first pass finds the end of the run and the grid size, the second fills
// the grid. Lists 2 and 5 with 3 and 7 elements give 7 rows and 5 columns, with columns 1, 3 and 4
// empty. Returns the number of rows used up, at least 1, or 0 for a cancel.
int CSVSave::OutFileList(bool gen7, std::size_t first, const CString& folder, char separator)
{
    const CString group = m_rows[first].groupName;
    std::size_t end = first;
    int rows = 0, columns = 0;
    while (end < m_rows.size() && group == m_rows[end].groupName) {
        const int number = ListNumberOf(m_rows[end].itemName, gen7);
        if (number > 0) {
            rows = std::max(rows, m_rows[end].rows);
            columns = std::max(columns, number);
        }
        ++end;
    }
    const int taken = static_cast<int>(end - first);
    // Without a numbered member there is no file to write; the count is still returned so that
    // Write moves past the run.
    if (columns == 0) {
        for (std::size_t i = first; i < end; ++i)
            m_leftOut.push_back(m_rows[i].itemName);
        return taken;
    }
    std::vector<oneside_bcd> grid(static_cast<std::size_t>(rows) * columns);
    std::vector<tagCBCD_EX> grid7;
    for (oneside_bcd& cell : grid)
        SetCsvCellEmpty(cell);
    // Padding gets the code 15 bytes with present at 0. With plain zero bytes CsvFileBytes would
    // see code 0 and write separators up to the last column of every row.
    if (gen7) {
        grid7.resize(grid.size());
        for (std::size_t i = 0; i < grid.size(); ++i) {
            std::memset(&grid7[i], 0, sizeof grid7[i]);
            grid7[i].value.re = grid[i];
        }
    }
    for (std::size_t i = first; i < end; ++i) {
        const CSV_DATA_ARRAY& row = m_rows[i];
        const int number = ListNumberOf(row.itemName, gen7);
        if (number == 0) {
            m_leftOut.push_back(row.itemName);
            continue;
        }
        for (int r = 0; r < row.rows; ++r) {
            // The first pass made the grid at least as large as each numbered list, so the index
            // stays inside. With 5 columns, element 3 of list 2 goes to 2 * 5 + 1 = 11.
            const std::size_t at = static_cast<std::size_t>(r) * columns + (number - 1);
            if (gen7)
                grid7[at] = row.cells7[static_cast<std::size_t>(r)];
            else
                grid[at] = row.cells[static_cast<std::size_t>(r)];
        }
    }
    const std::string bytes =
        CsvFileBytes(rows, columns, gen7 ? nullptr : &grid, gen7 ? &grid7 : nullptr, separator);
    const std::vector<oneside_bcd>* saved5 = gen7 ? nullptr : &grid;
    const std::vector<tagCBCD_EX>* saved7 = gen7 ? &grid7 : nullptr;
    // Compares the written file with the grid its text came from. It refers to locals, so it must
    // not be kept beyond this function.
    const auto readBack = [&](const char* writtenPath) {
        return CsvReadBackDifference(writtenPath, group.GetString(), rows, columns, saved5, saved7);
    };
    return WriteCsvOutputFile(folder, group + ".CSV", bytes, readBack) == CsvOutputCancel ? 0 : taken;
}

int CSVSave::Write(bool gen7, const CString& folder, char separator)
{
    int ok = 1;
    // The loop has no step of its own because a list file uses up several rows: OutFileList tells
    // how many, other items advance by one.
    for (std::size_t i = 0; i < m_rows.size();) {
        const CSV_DATA_ARRAY& row = m_rows[i];
        const CString group = row.groupName;
        const bool listFile = gen7 ? StartsWith(group, "File")
                                   : (StartsWith(group, "FILE") || StartsWith(group, "File"));
        if (listFile) {
            const int taken = OutFileList(gen7, i, folder, separator);
            if (taken == 0) {
                ok = 0;
                break;
            }
            i += static_cast<std::size_t>(taken);
            continue;
        }
        CString name = row.itemName;
        // Generation 7 list names lose their first character in the file name: 1LIST2 would give
        // LIST2.CSV. 0LIST0 is replaced as a whole instead.
        if (gen7 && group != "Matrix" && group != "S-Sheet")
            name = name == "0LIST0" ? CString("ListAns") : name.Mid(1);
        const std::string bytes = CsvFileBytes(row.rows, row.columns, gen7 ? nullptr : &row.cells,
                                               gen7 ? &row.cells7 : nullptr, separator);
        const auto readBack = [&](const char* writtenPath) {
            return CsvReadBackDifference(writtenPath, (group + "/" + row.itemName).GetString(), row.rows, row.columns,
                                         gen7 ? nullptr : &row.cells, gen7 ? &row.cells7 : nullptr);
        };
        if (WriteCsvOutputFile(folder, name + ".CSV", bytes, readBack) == CsvOutputCancel) {
            ok = 0;
            break;
        }
        ++i;
    }
    // Runs after a cancel too, so the items left out are named in either case.
    ShowLeftOut();
    return ok;
}

void CSVSave::ShowLeftOut()
{
    if (m_leftOut.empty())
        return;
    CString text = "These items could not be saved as CSV files:";
    for (const CString& name : m_leftOut)
        text += " " + name;
    UserInterface().MessageBox(text, MB_OK | MB_ICONINFORMATION, 0);
    // Keeps a later conversion from naming the same items again; LeftOut() is therefore empty
    // after a conversion.
    m_leftOut.clear();
}

int CSVSave::ConvData(const CString& folder, char separator)
{
    return Write(false, folder, separator);
}

int CSVSave::McsConvData(const CString& folder, char separator)
{
    const int ok = Write(true, folder, separator);
    // Swapping with a temporary releases the memory, which clear() need not do. The rows keep
    // their names and sizes but no cells, so they cannot be written a second time.
    for (CSV_DATA_ARRAY& row : m_rows)
        std::vector<tagCBCD_EX>().swap(row.cells7);
    return ok;
}
