/*
 * Stores matrices and lists as memory items: a header, a block of real cells (matrices row by row)
 * and, if present, an equally long block of imaginary cells behind it. Reading or changing an
 * element starts by opening the item by name, which makes it current and checks its header against
 * its size. Reads use the returned pointer; changes go to the current item, so no other item may
 * be selected in between. Where cells are added or removed, the header follows last, and the
 * pointer from opening must be fetched again before further use.
 */
#include "calcsys/memory/MatrixListItems.h"

#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/HandleHeap.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Header numbers lie low byte first and are read byte by byte, so the host's byte order and
// alignment do not matter. PutU16 keeps only the low 16 bits of its value.
std::uint16_t GetU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
void PutU16(std::uint8_t* p, unsigned v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

std::uint32_t FreeBytes()
{
    std::uint32_t total = 0, used = 0, free = 0;
    McsMemoryInfo(&total, &used, &free);
    return free;
}

// With n elements, the real cell of element k (from 0) is at CellOffset(k) and its imaginary cell
// at CellOffset(n + k).
std::uint32_t CellOffset(std::uint32_t index) { return kMatListHeaderSize + kCellSize * index; }

// Whether a complex element's imaginary cell holds a number: no error value
// and none of the cells IsSoundValueCell refuses.
bool IsImaginaryNumber(const oneside_bcd* cell) { return ValueErrorCode(cell) == 0 && IsSoundValueCell(cell); }

// Element index of an array of cells real cells (imaginary: with its
// imaginary block) into value. A stored cell is a number or an error value
// (IsSoundValueCell): one marked as a list or matrix reference holds no
// count, columns or handle that anything could use, an error code above the
// last error number names no error, and an error cell with bytes past its
// number would pass them on to every copy; all read as Math ERROR, as does a
// complex element whose imaginary cell holds no number.
void ReadElement(const std::uint8_t* data, std::uint32_t cells, bool imaginary, std::uint32_t index,
                 complex_bcd* value)
{
    std::memcpy(&value->re, data + CellOffset(index), kCellSize);
    RealZero(&value->im);
    // A real element in an item with an imaginary block also receives its imaginary cell, and the
    // test below looks at that cell only for complex elements. Callers should judge by the real
    // cell whether im means anything.
    if (IsSoundValueCell(&value->re) && imaginary)
        std::memcpy(&value->im, data + CellOffset(cells + index), kCellSize);
    if (!IsSoundValueCell(&value->re) || (IsComplexCell(&value->re) && !IsImaginaryNumber(&value->im)))
        MakeErrorResult(kErrMath, value);
}

// A matrix item, made current, with its header checked against its size.
struct MatView {
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::uint32_t cells = 0;
    bool imaginary = false;
};

// A list item, made current, checked the same way.
struct ListView {
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t count = 0;
    bool imaginary = false;
};

// Whether an item of size bytes holds n real cells and, when it holds more,
// n imaginary cells too.
bool CellsFit(std::uint32_t size, std::uint32_t n, bool* imaginary)
{
    // Dividing the size instead of multiplying n keeps a huge count from a damaged header from
    // wrapping around. It also makes CellOffset(n) below fit.
    if (size < kMatListHeaderSize || (size - kMatListHeaderSize) / kCellSize < n)
        return false;
    *imaginary = size > CellOffset(n);
    // Bytes behind the real cells mean an imaginary block, which must then be complete. With a
    // count of 2, four cells pass and three do not; the doubling is done in 64 bits.
    return !*imaginary || (size - kMatListHeaderSize) / kCellSize >= 2 * std::uint64_t(n);
}

int OpenMatrix(int n, MatView* v)
{
    char name[12] = {};
    MatItemName(n, name);
    if (int rc = McsPointerByKind(MCS_KIND_MATRIX, name, &v->size, &v->data); rc != MCS_OK)
        return rc;
    if (v->size < kMatListHeaderSize)
        return kMcsItemMalformed;
    int rows = 0, columns = 0;
    MatHeaderDims(reinterpret_cast<const MatrixItem*>(v->data), &rows, &columns);
    v->rows = std::uint32_t(rows);
    v->columns = std::uint32_t(columns);
    // Both factors come from 16-bit fields, and 65535 * 65535 = 4294836225 still fits 32 bits.
    v->cells = v->rows * v->columns;
    return CellsFit(v->size, v->cells, &v->imaginary) ? int(MCS_OK) : int(kMcsItemMalformed);
}

// The matrix and the cell index of (r, c); 21 outside the matrix.
int OpenMatrixCell(int n, int r, int c, MatView* v, std::uint32_t* index)
{
    if (int rc = OpenMatrix(n, v); rc != MCS_OK)
        return rc;
    // Positions count from 1 and cells from 0, row by row: in a matrix of 3 columns, (2,3) is cell
    // 1 * 3 + 2 = 5.
    if (r < 1 || c < 1 || std::uint32_t(r) > v->rows || std::uint32_t(c) > v->columns)
        return kMatPositionOutside;
    *index = std::uint32_t(r - 1) * v->columns + std::uint32_t(c - 1);
    return MCS_OK;
}

// The current item's location again after it was changed.
void Refresh(std::uint8_t** data, std::uint32_t* size) { McsPointerCurrent(size, data); }

int OpenList(int f, int m, ListView* v)
{
    char name[12] = {};
    ListItemName(f, m, name);
    if (int rc = McsPointerByKind(MCS_KIND_LIST, name, &v->size, &v->data); rc != MCS_OK)
        return rc;
    // The header is read only after the size shows that it is there, and the count is trusted only
    // once CellsFit agrees.
    if (v->size < kMatListHeaderSize)
        return kMcsItemMalformed;
    v->count = ListHeaderCount(reinterpret_cast<const ListItem*>(v->data));
    return CellsFit(v->size, v->count, &v->imaginary) ? int(MCS_OK) : int(kMcsItemMalformed);
}

std::string ListName(int f, int m)
{
    char name[12] = {};
    ListItemName(f, m, name);
    return name;
}

std::string MatName(int n)
{
    char name[12] = {};
    MatItemName(n, name);
    return name;
}

// Index of the only complex cell among the first n real cells at data, or -1
// for none and -2 for several.
long OnlyComplex(const std::uint8_t* data, std::uint32_t n)
{
    // A result of i >= 0 tells a caller that making element i real leaves no complex element, so
    // the imaginary block can go. Several complex cells give -2 as soon as the second is found.
    long found = -1;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (IsComplexCell(reinterpret_cast<const oneside_bcd*>(data + CellOffset(i)))) {
            if (found >= 0)
                return -2;
            found = long(i);
        }
    }
    return found;
}

int WriteCell(std::uint32_t offset, const oneside_bcd* cell)
{
    // Goes to the current item, so the caller must have opened the right one just before.
    return McsWriteResult(McsWriteCurrent(kCellSize, cell, offset));
}

// Creates an item of the kind holding the bytes; deletes it again when the
// data cannot be written.
int CreateItem(int kind, const char* name, const std::vector<std::uint8_t>& bytes)
{
    if (int rc = McsCreateByKind(kind, name, std::uint32_t(bytes.size()), nullptr); rc != MCS_OK)
        return rc;
    if (int rc = McsWriteResult(McsWriteCurrent(std::uint32_t(bytes.size()), bytes.data(), 0)); rc != MCS_OK) {
        McsDeleteByKind(kind, name);
        return rc;
    }
    return MCS_OK;
}

// Copies the item of the kind over the target item (see MatCopy).
int CopyItem(int kind, const std::string& source, const std::string& target)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // Copying a missing source removes the target, and the result is that of the deletion.
    if (McsPointerByKind(kind, source.c_str(), &size, &data) != MCS_OK)
        return McsDeleteByKind(kind, target.c_str());
    // The bytes are taken out before anything is deleted, because the pointer must not be used
    // once items change. This also lets an item be copied onto itself.
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::uint8_t* old = nullptr;
    std::uint32_t oldSize = 0;
    if (McsPointerByKind(kind, target.c_str(), &oldSize, &old) == MCS_OK) {
        // The old target's bytes count as free, since it is deleted next. The test comes first so
        // that a refusal leaves the target in place.
        if (FreeBytes() + std::uint64_t(oldSize) < size)
            return kMatReplaceNoRoom;
        McsDeleteByKind(kind, target.c_str());
    }
    return CreateItem(kind, target.c_str(), bytes);
}

} // namespace

// ---- small operations

int IsComplexCell(const oneside_bcd* cell) { return (cell->b[0] & 0x80) != 0 && cell->b[0] != 0xF0; }

std::uint16_t ListHeaderCount(const ListItem* header) { return GetU16(header->count); }

// Mode 1 starts with an empty sub-name; another mode keeps the one in the header, which must then
// be filled in beforehand.
void ListHeaderInit(ListItem* header, int count, int mode)
{
    if (mode == 1)
        std::memset(header->subName, 0, sizeof header->subName);
    PutU16(header->count, unsigned(count));
    std::memset(header->reserved, 0, sizeof header->reserved);
    std::memset(header->zero, 0, sizeof header->zero);
}

// The whole header is cleared first, so nothing from the caller's uninitialised variable reaches
// the item.
void MatHeaderInit(MatrixItem* header, int rows, int columns)
{
    std::memset(header, 0, sizeof *header);
    PutU16(header->rows, unsigned(rows));
    PutU16(header->columns, unsigned(columns));
}

void MatHeaderDims(const MatrixItem* header, int* rows, int* columns)
{
    *rows = GetU16(header->rows);
    *columns = GetU16(header->columns);
}

// Works directly on an item's bytes, not on the current item, and leaves its size alone. Returns
// the number of elements changed; 0 also stands for a header that does not fit the size, in which
// case nothing is touched.
int ArrayItemMendValues(std::uint8_t* data, std::uint32_t size, bool matrix)
{
    if (size < kMatListHeaderSize)
        return 0;
    std::uint32_t cells = 0;
    if (matrix) {
        int rows = 0, columns = 0;
        MatHeaderDims(reinterpret_cast<const MatrixItem*>(data), &rows, &columns);
        cells = std::uint32_t(rows) * std::uint32_t(columns);
    } else {
        cells = ListHeaderCount(reinterpret_cast<const ListItem*>(data));
    }
    bool imaginary = false;
    if (!CellsFit(size, cells, &imaginary))
        return 0;
    int mended = 0;
    for (std::uint32_t k = 0; k < cells; ++k) {
        auto* re = reinterpret_cast<oneside_bcd*>(data + CellOffset(k));
        auto* im = imaginary ? reinterpret_cast<oneside_bcd*>(data + CellOffset(cells + k)) : nullptr;
        complex_bcd element{};
        ReadElement(data, cells, imaginary, k, &element);
        // ReadElement returns the real cell unchanged when the element is sound, so equal bytes
        // mean nothing to mend there. The imaginary cell is tested separately, because ReadElement
        // lets a bad one pass for a real element.
        if (std::memcmp(re, &element.re, kCellSize) == 0 && (im == nullptr || IsImaginaryNumber(im)))
            continue;
        *re = element.re;
        // A real or error element gets a zero imaginary part, so that no unreadable cell stays in
        // the block. A complex element that comes this far has already been replaced by the error
        // value.
        if (im != nullptr && !IsComplexCell(re))
            RealZero(im);
        ++mended;
    }
    return mended;
}

// The same rule for values held as pairs. Unlike ArrayItemMendValues, it ignores the imaginary
// half of a real element.
int StoredValuesMend(complex_bcd* values, std::size_t count)
{
    int mended = 0;
    for (std::size_t k = 0; k < count; ++k) {
        complex_bcd& value = values[k];
        if (IsSoundValueCell(&value.re) && (!IsComplexCell(&value.re) || IsImaginaryNumber(&value.im)))
            continue;
        MakeErrorResult(kErrMath, &value);
        ++mended;
    }
    return mended;
}

// Writing up to the item's end or enlarging it are reported by codes of their own, which count as
// success here; other codes pass through unchanged.
int McsWriteResult(int code) { return code == MCS_WRITE_TO_END || code == MCS_WRITE_GREW ? MCS_OK : code; }

// Opens a gap in the current item, passing no data for it; what lies behind the offset moves up by
// that many bytes.
int McsCurItemReserve(std::uint32_t offset, std::uint32_t bytes)
{
    return McsWriteResult(McsInsertCurrent(bytes, nullptr, offset));
}

// ---- matrices

int MatGetSize(int n, int* rows, int* columns)
{
    *rows = *columns = 0;
    MatView v;
    // On failure both sizes stay 0, so a caller that skips the result sees an empty matrix.
    if (int rc = OpenMatrix(n, &v); rc != MCS_OK)
        return rc;
    *rows = int(v.rows);
    *columns = int(v.columns);
    return MCS_OK;
}

int MatGetElement(int n, int r, int c, complex_bcd* value)
{
    MatView v;
    std::uint32_t index = 0;
    if (int rc = OpenMatrixCell(n, r, c, &v, &index); rc != MCS_OK)
        return rc;
    ReadElement(v.data, v.cells, v.imaginary, index, value);
    return MCS_OK;
}

// A complex value gives a real matrix its imaginary block, and a real value put over the only
// complex element takes the block away. The real cell's offset lies before that block and holds in
// both cases.
int MatSetElement(int n, int r, int c, const complex_bcd* value)
{
    MatView v;
    std::uint32_t index = 0;
    if (int rc = OpenMatrixCell(n, r, c, &v, &index); rc != MCS_OK)
        return rc;
    const bool complex = IsComplexCell(&value->re) != 0;
    if (complex || v.imaginary) {
        std::uint32_t extra = !v.imaginary && complex ? v.cells : 0;
        // The search needs the old cells, so it runs before anything is written; after the cut
        // v.data may no longer be used.
        if (v.imaginary && !complex && OnlyComplex(v.data, v.cells) == long(index)) {
            if (int rc = McsCutCurrent(kCellSize * v.cells, CellOffset(v.cells)); rc != MCS_OK)
                return rc;
            v.imaginary = false;
            extra = 0;
        }
        if (extra > 0) {
            if (FreeBytes() < kCellSize * extra || 65515 - std::int64_t(v.size) < std::int64_t(extra))
                return kMatPositionOutside;
            // The gap is as long as the real block and lies directly behind it, which makes cells
            // + index the place of the imaginary part.
            if (int rc = McsCurItemReserve(CellOffset(v.cells), kCellSize * extra); rc != MCS_OK)
                return rc;
            v.imaginary = true;
        }
    }
    if (int rc = WriteCell(CellOffset(index), &value->re); rc != MCS_OK)
        return rc;
    // A real value in a matrix that stays complex replaces only the real cell; the imaginary cell
    // keeps its old content.
    if (complex)
        return WriteCell(CellOffset(v.cells + index), &value->im);
    return MCS_OK;
}

int MatGetRow(int n, int r, complex_bcd* values, int count)
{
    MatView v;
    std::uint32_t first = 0;
    if (int rc = OpenMatrixCell(n, r, 1, &v, &first); rc != MCS_OK)
        return rc;
    // A count below the number of columns reads the start of the row, and 0 reads nothing.
    // OpenMatrixCell asks for column 1, so a matrix without columns fails earlier.
    if (count < 0 || std::uint32_t(count) > v.columns)
        return kMatPositionOutside;
    for (std::uint32_t j = 0; j < std::uint32_t(count); ++j) {
        ReadElement(v.data, v.cells, v.imaginary, first + j, &values[j]);
    }
    return MCS_OK;
}

int MatSetRow(int n, int r, const complex_bcd* values, int count)
{
    MatView v;
    std::uint32_t first = 0;
    if (int rc = OpenMatrixCell(n, r, 1, &v, &first); rc != MCS_OK)
        return rc;
    if (count < 0 || std::uint32_t(count) > v.columns)
        return kMatPositionOutside;
    // The whole row can go out in one write only if no imaginary block exists and none is needed.
    bool real = !v.imaginary;
    for (int j = 0; real && j < count; ++j)
        real = IsComplexCell(&values[j].re) == 0;
    if (!real) {
        // The matrix is opened again for each value, since a previous one may have added or
        // removed the imaginary block. An error on the way leaves the values before it written.
        for (int j = 0; j < count; ++j)
            if (int rc = MatSetElement(n, r, j + 1, &values[j]); rc != MCS_OK)
                return rc;
        return MCS_OK;
    }
    std::vector<std::uint8_t> cells(std::size_t(count) * kCellSize);
    for (int j = 0; j < count; ++j)
        std::memcpy(cells.data() + std::size_t(j) * kCellSize, &values[j].re, kCellSize);
    if (count == 0)
        return MCS_OK;
    // The cells of a row lie side by side, so first is the offset for the whole run.
    return McsWriteResult(McsWriteCurrent(std::uint32_t(cells.size()), cells.data(), CellOffset(first)));
}

namespace {

// Inserts count zero rows (byRows) or columns before the position.
int MatInsert(int n, int position, int count, bool byRows)
{
    MatView v;
    if (int rc = OpenMatrix(n, &v); rc != MCS_OK)
        return rc;
    if (count <= 0)
        return MCS_OK;
    const std::uint32_t along = byRows ? v.columns : v.rows; // cells per inserted line
    // Computed in 64 bits, and doubled when the imaginary block has to grow by the same lines.
    const std::uint64_t need = std::uint64_t(kCellSize) * along * std::uint32_t(count) * (v.imaginary ? 2 : 1);
    if (std::uint64_t(kCellSize) * v.cells >= 65536 || FreeBytes() < need)
        return kMatInsertRefused;
    const std::uint32_t lines = byRows ? v.rows : v.columns;
    std::uint32_t pos = std::uint32_t(position);
    // A position of 0 or less, or beyond the last line, appends: with 3 rows the new ones go
    // before row 4, which is the end of the block.
    if (position <= 0 || pos > lines)
        pos = lines + 1;
    const std::uint32_t k = std::uint32_t(count);
    const int blocks = v.imaginary ? 2 : 1;
    // The imaginary block first, so that the real block's offsets stay put.
    for (int b = blocks - 1; b >= 0; --b) {
        const std::uint32_t base = b == 1 ? v.cells : 0;
        if (byRows) {
            const std::uint32_t at = CellOffset(base + (pos - 1) * v.columns);
            if (int rc = McsCurItemReserve(at, kCellSize * v.columns * k); rc != MCS_OK)
                return rc;
        } else {
            // Going from the last row to the first keeps the offsets still to come valid. In a 2 x
            // 3 matrix, a column inserted before column 2 goes in at cell 4 and then at cell 1;
            // the other way round, the first insertion would shift the second row.
            for (std::uint32_t r = v.rows; r >= 1; --r) {
                const std::uint32_t at = CellOffset(base + (r - 1) * v.columns + (pos - 1));
                if (int rc = McsCurItemReserve(at, kCellSize * k); rc != MCS_OK)
                    return rc;
            }
        }
    }
    // The loops above work with the old dimensions throughout, so the new ones are written only
    // when the cells are in place.
    MatrixItem header;
    if (byRows)
        MatHeaderInit(&header, int(v.rows + k), int(v.columns));
    else
        MatHeaderInit(&header, int(v.rows), int(v.columns + k));
    return McsWriteResult(McsWriteCurrent(sizeof header, &header, 0));
}

int MatRemove(int n, int first, int count, bool byRows)
{
    MatView v;
    if (int rc = OpenMatrix(n, &v); rc != MCS_OK)
        return rc;
    const std::uint32_t lines = byRows ? v.rows : v.columns;
    // Position 0 is allowed and stands for the last line; the deletion then covers that line
    // alone, as a larger count would run past the end.
    if (first < 0 || std::uint32_t(first) > lines)
        return kMatRowBeyond;
    if (count <= 0)
        return MCS_OK;
    // With 3 rows, first 0 and count 1 give from = 3, and 3 + 1 - 1 = 3 passes; count 2 gives 4
    // and is refused. The only row or column of a matrix is not deleted either.
    const std::uint32_t from = first == 0 ? lines : std::uint32_t(first);
    const std::uint32_t k = std::uint32_t(count);
    // A matrix without rows or columns (as a received image may hold one) has no last line.
    if (from == 0 || from + k - 1 > lines || lines == 1)
        return kMatDeletePastEnd;
    const int blocks = v.imaginary ? 2 : 1;
    // The imaginary block is cut first, because cuts in the real block would move it and spoil its
    // offsets.
    for (int b = blocks - 1; b >= 0; --b) {
        const std::uint32_t base = b == 1 ? v.cells : 0;
        if (byRows) {
            if (int rc = McsCutCurrent(kCellSize * v.columns * k, CellOffset(base + (from - 1) * v.columns));
                rc != MCS_OK)
                return rc;
        } else {
            // From the bottom row up, so that a cut does not move the cells of the rows still to
            // be handled.
            for (std::uint32_t r = v.rows; r >= 1; --r) {
                const std::uint32_t at = CellOffset(base + (r - 1) * v.columns + (from - 1));
                if (int rc = McsCutCurrent(kCellSize * k, at); rc != MCS_OK)
                    return rc;
            }
        }
    }
    const int rows = int(byRows ? v.rows - k : v.rows);
    const int columns = int(byRows ? v.columns : v.columns - k);
    MatrixItem header;
    MatHeaderInit(&header, rows, columns);
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    // The cuts changed the size, and MatCompactHeader needs the new one to see whether an
    // imaginary block is left.
    Refresh(&data, &size);
    return MatCompactHeader(&header, rows, columns, size);
}

} // namespace

int MatInsertRows(int n, int position, int count) { return MatInsert(n, position, count, true); }
int MatInsertColumns(int n, int position, int count) { return MatInsert(n, position, count, false); }
int MatDeleteRows(int n, int row, int count) { return MatRemove(n, row, count, true); }
int MatDeleteColumns(int n, int column, int count) { return MatRemove(n, column, count, false); }

// Expects the matrix to be current, with its cells already in the layout of the new dimensions.
// After writing the header, it drops the imaginary block if the last complex element went with the
// deleted lines.
int MatCompactHeader(const MatrixItem* header, int rows, int columns, std::uint32_t size)
{
    if (int rc = McsWriteResult(McsWriteCurrent(sizeof *header, header, 0)); rc != MCS_OK)
        return rc;
    const std::uint32_t cells = std::uint32_t(rows) * std::uint32_t(columns);
    if (size <= CellOffset(cells))
        return MCS_OK;
    std::uint8_t* data = nullptr;
    Refresh(&data, &size);
    // Only -1 means that no complex element is left; an index or -2 keeps the block.
    if (data == nullptr || OnlyComplex(data, cells) != -1)
        return MCS_OK;
    return McsCutCurrent(kCellSize * cells, CellOffset(cells));
}

// Looks at the current item and takes its dimensions from the caller, so the matrix must have been
// opened before. With none or several complex elements it returns 0 and leaves both positions 0.
int MatFindOnlyComplex(int* r, int* c, int rows, int columns)
{
    *r = *c = 0;
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    Refresh(&data, &size);
    const std::uint32_t cells = std::uint32_t(rows) * std::uint32_t(columns);
    if (data == nullptr || columns <= 0 || size < CellOffset(cells))
        return 0;
    const long i = OnlyComplex(data, cells);
    // Cell 5 in a matrix of 3 columns gives row 5 / 3 + 1 = 2 and column 5 % 3 + 1 = 3.
    if (i < 0)
        return 0;
    *r = int(i / columns) + 1;
    *c = int(i % columns) + 1;
    return 1;
}

int MatCreate(int n, int rows, int columns)
{
    // A negative dimension counts as no cells, and the product is formed in 64 bits so that large
    // dimensions reach the size test without wrapping around.
    const std::uint64_t cells = std::uint64_t(rows < 0 ? 0 : rows) * std::uint64_t(columns < 0 ? 0 : columns);
    if (kCellSize * cells + 25 > 65521)
        return kMatTooLarge;
    // The item starts as zero bytes without an imaginary block; MatSetElement adds one when it is
    // needed.
    std::vector<std::uint8_t> bytes(CellOffset(std::uint32_t(cells)), 0);
    MatHeaderInit(reinterpret_cast<MatrixItem*>(bytes.data()), rows, columns);
    const int rc = CreateItem(MCS_KIND_MATRIX, MatName(n).c_str(), bytes);
    return rc == MCS_ERR_KIND_EXISTS ? MCS_ERR_KIND_EXISTS : rc;
}

int MatCreateReplace(int n, int rows, int columns)
{
    const std::string name = MatName(n);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(MCS_KIND_MATRIX, name.c_str(), &size, &data) == MCS_OK) {
        const std::uint64_t need = kMatListHeaderSize + std::uint64_t(kCellSize) * std::uint32_t(rows) *
                                                            std::uint32_t(columns);
        // The old matrix counts as free room, and a refusal comes before it is deleted. Without an
        // old matrix the room is left for the creation to judge.
        if (need > FreeBytes() + std::uint64_t(size))
            return kMatReplaceNoRoom;
        McsDeleteByKind(MCS_KIND_MATRIX, name.c_str());
    }
    return MatCreate(n, rows, columns);
}

int MatCopy(int source, int target) { return CopyItem(MCS_KIND_MATRIX, MatName(source), MatName(target)); }

int MatCutImaginary(int n)
{
    MatView v;
    if (int rc = OpenMatrix(n, &v); rc != MCS_OK)
        return rc;
    if (!v.imaginary)
        return MCS_OK;
    // Cuts everything behind the real cells; the real cells and the header stay as they are.
    return McsCutCurrent(v.size - CellOffset(v.cells), CellOffset(v.cells));
}

int MatDelete(int n) { return McsDeleteByKind(MCS_KIND_MATRIX, MatName(n).c_str()); }

// ---- lists

int ListGetSize(int f, int m)
{
    ListView v;
    // A missing or malformed list gives 0, just as an empty one does.
    return OpenList(f, m, &v) == MCS_OK ? int(v.count) : 0;
}

int ListCutImaginary(int f, int m)
{
    ListView v;
    if (int rc = OpenList(f, m, &v); rc != MCS_OK)
        return rc;
    if (!v.imaginary)
        return MCS_OK;
    // As in MatCutImaginary, the length runs to the item's end, so bytes beyond a full block go
    // too.
    return McsCutCurrent(v.size - CellOffset(v.count), CellOffset(v.count));
}

int ListIsReal(int f, int m)
{
    ListView v;
    // Judged by the imaginary block alone, without looking at the cells. A list that cannot be
    // opened counts as real.
    return OpenList(f, m, &v) != MCS_OK || !v.imaginary ? 1 : 0;
}

int ListGetElement(int f, int m, int i, complex_bcd* value)
{
    ListView v;
    if (int rc = OpenList(f, m, &v); rc != MCS_OK)
        return rc;
    // Indexes count from 1; unlike in ListSetElement, one outside the list is refused and does not
    // mean the end.
    if (i < 1 || std::uint32_t(i) > v.count)
        return kListIndexBeyond;
    ReadElement(v.data, v.count, v.imaginary, std::uint32_t(i - 1), value);
    return MCS_OK;
}

int ListReadValues(int f, int m, int i, int count, complex_bcd* values)
{
    ListView v;
    if (OpenList(f, m, &v) != MCS_OK || i < 1 || std::uint32_t(i) > v.count)
        return -1;
    int read = 0;
    // Stops at the list's end or at count, whichever comes first: element 8 of 10 with count 5
    // reads 3 values. Entries of values beyond the returned number are not written.
    for (std::uint32_t k = std::uint32_t(i - 1); k < v.count && read < count; ++k, ++read) {
        ReadElement(v.data, v.count, v.imaginary, k, &values[read]);
    }
    return read;
}

int ListReadWindow(int f, int m, int i, complex_bcd values[5]) { return ListReadValues(f, m, i, 5, values); }

namespace {

// Updates the count of the current list after its cells have moved. The header is read back first
// and initialised with mode 0, which preserves the sub-name.
int WriteListHeaderCount(std::uint32_t count)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    Refresh(&data, &size);
    if (data == nullptr)
        return MCS_ERR_NO_CURRENT;
    ListItem header;
    std::memcpy(&header, data, sizeof header);
    ListHeaderInit(&header, int(count), 0);
    return McsWriteResult(McsWriteCurrent(sizeof header, &header, 0));
}

} // namespace

// An index of 0 or less, or beyond the end, appends. What moves depends on whether the list has an
// imaginary block and whether the value needs one, so each combination has its own branch.
int ListSetElement(int f, int m, int i, const complex_bcd* value)
{
    ListView v;
    if (int rc = OpenList(f, m, &v); rc != MCS_OK)
        return rc;
    const std::uint32_t n = v.count;
    const bool append = i <= 0 || std::uint32_t(i) > n;
    const std::uint32_t index = append ? n : std::uint32_t(i - 1); // 0-based
    const bool complex = IsComplexCell(&value->re) != 0;
    bool imaginary = v.imaginary;

    if (!imaginary && complex) {
        // Appending needs one real cell and n + 1 imaginary ones. For n = 3 that is 5 cells: the
        // real part goes to cell 3, the imaginary part to 4 + 3 = 7, and the list ends with 2 * 4
        // = 8 cells.
        const std::uint32_t add = append ? n + 2 : n;
        if (FreeBytes() < kCellSize * std::uint64_t(add))
            return kMatListMemoryShort;
        // Real cells first (one new cell when appending), then the new
        // imaginary block.
        if (int rc = McsCurItemReserve(CellOffset(n), kCellSize * add); rc != MCS_OK)
            return rc;
        if (int rc = WriteCell(CellOffset(index), &value->re); rc != MCS_OK)
            return rc;
        const std::uint32_t count = append ? n + 1 : n;
        if (int rc = WriteCell(CellOffset(count + index), &value->im); rc != MCS_OK)
            return rc;
        // The count grows only after both cells are written; replacing an element leaves it as it
        // is.
        return append ? WriteListHeaderCount(count) : MCS_OK;
    }
    if (imaginary) {
        if (append) {
            if (FreeBytes() < 2 * kCellSize)
                return kMatListMemoryShort;
            // The imaginary cell goes to the end of the imaginary block, the
            // real cell to the end of the real block; the value's imaginary
            // half is stored even when the value is real.
            if (int rc = McsInsertCurrent(kCellSize, &value->im, CellOffset(2 * n)); rc != MCS_OK)
                return rc;
            if (int rc = McsInsertCurrent(kCellSize, &value->re, CellOffset(n)); rc != MCS_OK)
                return rc;
            return WriteListHeaderCount(n + 1);
        }
        // The last complex element becomes real, so the block behind the real cells goes first.
        // The cell at index lies before the cut and keeps its offset.
        if (!complex && OnlyComplex(v.data, n) == long(index)) {
            if (int rc = McsCutCurrent(kCellSize * n, CellOffset(n)); rc != MCS_OK)
                return rc;
            return WriteCell(CellOffset(index), &value->re);
        }
        if (int rc = WriteCell(CellOffset(index), &value->re); rc != MCS_OK)
            return rc;
        // A real value leaves the old imaginary cell in place; the element is then real by its
        // real cell.
        return complex ? WriteCell(CellOffset(n + index), &value->im) : MCS_OK;
    }
    // Real list, real value.
    if (append) {
        if (FreeBytes() < kCellSize)
            return kMatListMemoryShort;
        if (int rc = McsInsertCurrent(kCellSize, &value->re, CellOffset(n)); rc != MCS_OK)
            return rc;
        return WriteListHeaderCount(n + 1);
    }
    return WriteCell(CellOffset(index), &value->re);
}

int ListInsertElement(int f, int m, int i, const complex_bcd* value)
{
    return ListInsertElements(f, m, i, 1, value);
}

int ListInsertElements(int f, int m, int i, int count, const complex_bcd* value)
{
    // Without a value the new elements are real zeros.
    complex_bcd zero{};
    RealZero(&zero.re);
    RealZero(&zero.im);
    const complex_bcd* v = value != nullptr ? value : &zero;
    ListView view;
    const int open = OpenList(f, m, &view);
    // A malformed list is reported and left alone, whereas a list that cannot be opened for
    // another reason is created with count copies of the value.
    if (open == kMcsItemMalformed)
        return open;
    if (open != MCS_OK)
        return ListCreateFilled(v, f, m, count);
    if (count <= 0)
        return MCS_OK;
    const std::uint32_t n = view.count;
    const std::uint32_t k = std::uint32_t(count);
    std::uint32_t pos = std::uint32_t(i);
    // Like ListSetElement, a position outside the list appends. The length limit is tested for
    // this case, before any cell moves.
    if (i <= 0 || pos > n) {
        if (n + k > std::uint32_t(kListMaxElements))
            return kListTooLong;
        pos = n + 1;
    }
    const bool complex = IsComplexCell(&v->re) != 0;
    // A complex value in a real list needs n + 2k cells; the factor n + 4 asks for at least that.
    // With n = 3 and k = 2, 7 cells are needed and 14 are asked for.
    const std::uint64_t factor = view.imaginary ? 2 : (complex ? n + 4 : 1);
    if (FreeBytes() < kCellSize * std::uint64_t(k) * factor)
        return kMatListMemoryShort;
    bool imaginary = view.imaginary;
    if (!imaginary && complex) {
        // The block for the existing n elements comes first, so that from here on both kinds of
        // list are handled alike.
        if (int rc = McsCurItemReserve(CellOffset(n), kCellSize * n); rc != MCS_OK)
            return rc;
        imaginary = true;
    }
    std::vector<std::uint8_t> cells(kCellSize * std::size_t(k));
    for (std::uint32_t j = 0; j < k; ++j)
        std::memcpy(cells.data() + kCellSize * j, &v->re, kCellSize);
    if (int rc = McsInsertCurrent(std::uint32_t(cells.size()), cells.data(), CellOffset(pos - 1)); rc != MCS_OK)
        return rc;
    if (imaginary) {
        for (std::uint32_t j = 0; j < k; ++j)
            std::memcpy(cells.data() + kCellSize * j, &v->im, kCellSize);
        // The real block has grown to n + k cells by now, so the imaginary one starts there. With
        // n = 3, k = 2 and pos = 2 the real cells went in at cell 1 and the imaginary ones go in
        // at 3 + 2 + 1 = 6.
        if (int rc = McsInsertCurrent(std::uint32_t(cells.size()), cells.data(), CellOffset(n + k + pos - 1));
            rc != MCS_OK)
            return rc;
    }
    return WriteListHeaderCount(n + k);
}

int ListDeleteElement(int f, int m, int i)
{
    ListView v;
    if (int rc = OpenList(f, m, &v); rc != MCS_OK)
        return rc;
    const std::string name = ListName(f, m);
    // Deleting from a list of one element or none removes the whole item, whatever the index.
    if (v.count <= 1)
        return McsDeleteByKind(MCS_KIND_LIST, name.c_str());
    const std::uint32_t n = v.count;
    // An index outside the list means the last element.
    const std::uint32_t index = i <= 0 || std::uint32_t(i) > n ? n - 1 : std::uint32_t(i - 1);
    if (v.imaginary) {
        // The imaginary side is cut first, while its offsets still hold. If this element was the
        // only complex one, the whole block goes, otherwise just its cell.
        const bool onlyThis = OnlyComplex(v.data, n) == long(index);
        const int rc = onlyThis ? McsCutCurrent(kCellSize * n, CellOffset(n))
                                : McsCutCurrent(kCellSize, CellOffset(n + index));
        if (rc != MCS_OK)
            return rc;
    }
    int rc = McsCutCurrent(kCellSize, CellOffset(index));
    if (rc == MCS_OK)
        rc = WriteListHeaderCount(n - 1);
    // The cells may already be cut while the header still has the old count, so the list is
    // removed instead of being left in a layout that does not match.
    if (rc != MCS_OK)
        McsDeleteByKind(MCS_KIND_LIST, name.c_str());
    return rc;
}

namespace {

// Builds a complete item in memory: header with empty sub-name, count copies of the real part and,
// for a complex value, as many of the imaginary part behind them.
std::vector<std::uint8_t> FilledList(const complex_bcd* value, std::uint32_t count)
{
    const bool complex = IsComplexCell(&value->re) != 0;
    std::vector<std::uint8_t> bytes(CellOffset(complex ? 2 * count : count), 0);
    ListHeaderInit(reinterpret_cast<ListItem*>(bytes.data()), int(count), 1);
    for (std::uint32_t j = 0; j < count; ++j) {
        std::memcpy(bytes.data() + CellOffset(j), &value->re, kCellSize);
        if (complex)
            std::memcpy(bytes.data() + CellOffset(count + j), &value->im, kCellSize);
    }
    return bytes;
}

} // namespace

int ListCreate(int f, int m, int count)
{
    complex_bcd zero{};
    RealZero(&zero.re);
    RealZero(&zero.im);
    // A negative count gives an empty list. The zeros are real, so no imaginary block is made.
    return CreateItem(MCS_KIND_LIST, ListName(f, m).c_str(), FilledList(&zero, std::uint32_t(count < 0 ? 0 : count)));
}

int ListCreateFilled(const complex_bcd* value, int f, int m, int count)
{
    const std::string name = ListName(f, m);
    // The bytes are built first because the room test needs their number, which doubles for a
    // complex value.
    const auto bytes = FilledList(value, std::uint32_t(count < 0 ? 0 : count));
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(MCS_KIND_LIST, name.c_str(), &size, &data) == MCS_OK) {
        // A refusal keeps the old list; otherwise the list is replaced and loses its sub-name.
        if (FreeBytes() + std::uint64_t(size) < bytes.size())
            return kMatTooLarge;
        McsDeleteByKind(MCS_KIND_LIST, name.c_str());
    }
    return CreateItem(MCS_KIND_LIST, name.c_str(), bytes);
}

int ListCreateFromValues(int f, int m, const complex_bcd* values, int count)
{
    const std::uint32_t n = std::uint32_t(count < 0 ? 0 : count);
    bool complex = false;
    for (std::uint32_t j = 0; j < n && !complex; ++j)
        complex = IsComplexCell(&values[j].re) != 0;
    // A complex element gives the list its imaginary block, in which the real
    // elements take the imaginary parts they carry.
    std::vector<std::uint8_t> bytes(CellOffset(complex ? 2 * n : n), 0);
    ListHeaderInit(reinterpret_cast<ListItem*>(bytes.data()), int(n), 1);
    for (std::uint32_t j = 0; j < n; ++j) {
        std::memcpy(bytes.data() + CellOffset(j), &values[j].re, kCellSize);
        if (complex)
            std::memcpy(bytes.data() + CellOffset(n + j), &values[j].im, kCellSize);
    }
    // No list of that name is deleted beforehand, so replacing one is up to the caller.
    return CreateItem(MCS_KIND_LIST, ListName(f, m).c_str(), bytes);
}

int ListCreateReplace(int f, int m, int count)
{
    const std::string name = ListName(f, m);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsPointerByKind(MCS_KIND_LIST, name.c_str(), &size, &data) == MCS_OK) {
        // Room is asked for real cells only, as ListCreate makes no others, and the old list's
        // bytes count as free.
        if (CellOffset(std::uint32_t(count < 0 ? 0 : count)) > FreeBytes() + std::uint64_t(size))
            return kMatReplaceNoRoom;
        McsDeleteByKind(MCS_KIND_LIST, name.c_str());
    }
    return ListCreate(f, m, count);
}

int ListCopy(int f, int m, int targetFile, int targetList)
{
    return CopyItem(MCS_KIND_LIST, ListName(f, m), ListName(targetFile, targetList));
}

int ListOverwrite(int f, int m, int sourceFile, int sourceList)
{
    std::uint8_t* src = nullptr;
    std::uint32_t srcSize = 0;
    if (int rc = McsPointerByKind(MCS_KIND_LIST, ListName(sourceFile, sourceList).c_str(), &srcSize, &src);
        rc != MCS_OK)
        return rc;
    // The source is copied out because opening the target makes that one current. The target has
    // to be opened last, since the write goes to the current item.
    const std::vector<std::uint8_t> bytes(src, src + srcSize);
    std::uint8_t* dst = nullptr;
    std::uint32_t dstSize = 0;
    if (int rc = McsPointerByKind(MCS_KIND_LIST, ListName(f, m).c_str(), &dstSize, &dst); rc != MCS_OK)
        return rc;
    // Nothing is inserted or cut here, so the sizes must be equal. The header is copied with the
    // cells, and with it the source's sub-name.
    if (dstSize != srcSize)
        return kMatPositionOutside;
    return McsWriteResult(McsWriteCurrent(srcSize, bytes.data(), 0));
}

int ListDelete(int f, int m) { return McsDeleteByKind(MCS_KIND_LIST, ListName(f, m).c_str()); }

// Stores the list that a reference cell points to as a list item. The value is used up whatever
// the outcome: each way out passes FreeTempValue exactly once, and a new return must keep to that.
int ListAssign(int f, int m, const oneside_bcd* value)
{
    const std::string name = ListName(f, m);
    const bool complex = (value->b[0] & 0x80) != 0;
    const std::uint32_t count = RefCellCount(value);
    const std::uint32_t newCells = complex ? 2 * count : count;
    ListItem header;
    ListHeaderInit(&header, int(count), 1);
    ListView old;
    const int open = OpenList(f, m, &old);
    if (open == kMcsItemMalformed) {
        FreeTempValue(value);
        return kMatListMemoryShort;
    }
    if (open == MCS_OK) {
        // The new header takes over the old list's sub-name, so assigning new elements does not
        // lose it. This must happen before the old item is deleted.
        std::memcpy(header.subName, old.data, sizeof header.subName);
        const std::uint32_t oldCells = old.imaginary ? 2 * old.count : old.count;
        if (oldCells != 0) {
            // The cells of the old list count as free, because it is deleted just below.
            if (FreeBytes() + std::uint64_t(kCellSize) * oldCells < std::uint64_t(kCellSize) * newCells) {
                FreeTempValue(value);
                return kMatListMemoryShort;
            }
        }
        McsDeleteByKind(MCS_KIND_LIST, name.c_str());
    }
    // The element cells, read before main memory changes; the buffer must
    // hold them all.
    const McsHandle handle = RefCellHandle(value);
    const std::uint8_t* block = HandleHeapBlock(handle);
    const std::uint64_t need = std::uint64_t(kCellSize) * newCells;
    // The size of the block can be compared only for handles of region 0; without this test a
    // count larger than the block would read past its end.
    if (block == nullptr || (MemoryRegionOf(handle) == 0 && HandleHeapSize(handle) < need)) {
        FreeTempValue(value);
        return kMatListMemoryShort;
    }
    std::vector<std::uint8_t> bytes(sizeof header + need);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, block, need);
    // The cells are in the vector now, so the value can go before the item is created.
    FreeTempValue(value);
    if (CreateItem(MCS_KIND_LIST, name.c_str(), bytes) != MCS_OK) {
        McsDeleteByKind(MCS_KIND_LIST, name.c_str());
        return kMatListMemoryShort;
    }
    return MCS_OK;
}

int ListGetSubName(int f, int m, TokByte* buffer)
{
    // The buffer must have room for 9 bytes: 8 for the name and a last zero that the copy below
    // does not reach. It holds an empty text when the list cannot be opened.
    std::memset(buffer, 0, 9);
    ListView v;
    if (OpenList(f, m, &v) != MCS_OK)
        return 0;
    std::memcpy(buffer, v.data, 8);
    // A received item may end its sub-name on the first byte of a two-byte
    // token; that byte goes, so that the text is whole tokens and a reader
    // stepping over the token never passes the terminator.
    for (int i = 0; i < 8; i += TokIsLeadByte(buffer[i]) ? 2 : 1) {
        if (buffer[i] == 0)
            break;
        if (i == 7 && TokIsLeadByte(buffer[i]))
            buffer[i] = 0;
    }
    return int(v.count);
}

int ListSetSubName(int f, int m, const TokByte* text)
{
    ListView v;
    int rc = OpenList(f, m, &v);
    if (rc == kMcsItemMalformed)
        return rc;
    if (rc != MCS_OK) {
        // Naming a missing list creates it with one zero element. It is opened again afterwards
        // because the header is copied from v.data.
        if ((rc = ListCreate(f, m, 1)) != MCS_OK)
            return rc;
        if ((rc = OpenList(f, m, &v)) != MCS_OK)
            return rc;
    }
    ListItem header;
    std::memcpy(&header, v.data, sizeof header);
    std::memset(header.subName, 0, sizeof header.subName);
    int used = 0;
    for (const TokByte* p = text; p != nullptr && *p != 0;) {
        // A lead byte directly before the terminator counts as one byte, so p cannot step over the
        // end of the text.
        const int length = TokIsLeadByte(*p) && p[1] != 0 ? 2 : 1;
        // The name is cut between tokens: with 7 bytes used, a two-byte token no longer fits and
        // ends the name, even if a one-byte token follows. A null text leaves the name empty.
        if (used + length > 8)
            break;
        std::memcpy(header.subName + used, p, std::size_t(length));
        used += length;
        p += length;
    }
    return McsWriteResult(McsWriteCurrent(sizeof header, &header, 0));
}

int ListClearSubName(int f, int m)
{
    ListView v;
    // Without a readable list there is nothing to clear, and none is created, unlike in
    // ListSetSubName.
    if (OpenList(f, m, &v) != MCS_OK)
        return 0;
    ListItem header;
    std::memcpy(&header, v.data, sizeof header);
    std::memset(header.subName, 0, sizeof header.subName);
    return McsWriteResult(McsWriteCurrent(sizeof header, &header, 0));
}

// Works on the current item with the caller's count, so the list must have been opened before. The
// result counts from 1; 0 means none, several or no usable item.
int ListFindOnlyComplex(int count)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    Refresh(&data, &size);
    if (data == nullptr || count <= 0 || size < CellOffset(std::uint32_t(count)))
        return 0;
    const long i = OnlyComplex(data, std::uint32_t(count));
    return i >= 0 ? int(i) + 1 : 0;
}
