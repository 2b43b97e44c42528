#include "csv/CsvImport.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "calcsys/memory/McsAccHw517.h"
#include "csv/CsvCellReader.h"
#include "csv/CsvMessages.h"
#include "csv/CsvPaths.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen5/KesmoObject5.h"
#include "data/gen7/KesmoObject7.h"
#include "platform/Endian.h"

namespace {

// The generation-5 receive loop and header check, reached from here.
class Gen5Reception : public CKesmoObject5 {
public:
    using CKesmoObject5::GetKesmoObjectType;
    using CKesmoObject5::ReceiveLinkData;
};

constexpr std::uint8_t kEmptyCell = kCsvEmptyCell;

bool IsEmpty(const std::uint8_t* cell)
{
    return cell[0] == kEmptyCell;
}

// Rows and columns left once trailing columns and then trailing rows with only empty cells are
// dropped.
template <class IsEmptyAt>
void UsedArea(int rows, int columns, IsEmptyAt empty, int& usedRows, int& usedColumns)
{
    usedColumns = columns;
    while (usedColumns > 0) {
        bool all = true;
        for (int r = 0; r < rows && all; ++r)
            all = empty(r, usedColumns - 1);
        if (!all)
            break;
        --usedColumns;
    }
    usedRows = rows;
    while (usedRows > 0 && usedColumns > 0) {
        bool all = true;
        for (int c = 0; c < usedColumns && all; ++c)
            all = empty(usedRows - 1, c);
        if (!all)
            break;
        --usedRows;
    }
    if (usedColumns == 0)
        usedRows = 0;
}

// The first empty cell inside the area (row by row) is reported; false then.
template <class IsEmptyAt>
bool AreaIsFull(int usedRows, int usedColumns, IsEmptyAt empty, bool withColumn)
{
    for (int r = 0; r < usedRows; ++r)
        for (int c = 0; c < usedColumns; ++c)
            if (empty(r, c)) {
                ReportCsvError(r + 1, withColumn ? c + 1 : 0, withColumn ? kCsvEmptyCellText : kCsvEmptyRowText);
                return false;
            }
    return true;
}

std::vector<std::uint8_t> Header5(std::uint32_t bodySize, std::uint8_t type, const char* item,
                                  const char* group)
{
    std::vector<std::uint8_t> header(CCsvRecords::kHeaderLength, 0xFF);
    std::memcpy(header.data(), "MCS1", 4);
    header[4] = 0;
    StoreBE32(header.data() + 5, bodySize);
    header[9] = type;
    std::memcpy(header.data() + 10, item, std::min<std::size_t>(std::strlen(item), 8));
    if (group)
        std::memcpy(header.data() + 18, group, std::min<std::size_t>(std::strlen(group), 8));
    return header;
}

// Generation-5 and generation-7 limits of each target kind: columns and rows.
struct TargetLimits {
    int columns, rows;
};
TargetLimits LimitsOf(int kind, bool gen7)
{
    switch (kind) {
    case 1: return {255, 255};
    case 2: return {1, gen7 ? 999 : 255};
    case 3: return {gen7 ? 26 : 20, gen7 ? 999 : 255};
    case 4: return {26, 999};
    default: return {1, 1};
    }
}

// Asks for the file to read and where its cells go (generation 7 takes 26 lists a list file, the
// older generations 20), then reads its cells within that target's limits with `read`. False when
// the question is cancelled or the file does not read (its message has been shown).
template <class Cell>
bool AskAndReadCsvCells(bool gen7,
                        int (*read)(const char*, std::vector<Cell>&, int&, int&, int, int, CsvLeftOut*),
                        CSV_Target& target, std::vector<Cell>& cells, int& rows, int& columns,
                        CsvLeftOut& leftOut, CString& path)
{
    target.lists = gen7 ? 26 : 20;
    target.matrices = 26;
    target.listFiles = 6;
    path.Empty();
    if (!AskCsvFileToRead(path, &target))
        return false;
    const TargetLimits limits = LimitsOf(target.kind, gen7);
    return read(path, cells, rows, columns, limits.columns, limits.rows, &leftOut) != 0;
}

// A file that gives its target no number at all (only empty fields where the target reads, such
// as " 1 , 2 " for a list, whose first field is empty, or a file of empty lines) is reported as an
// empty first cell, so an import never ends without data and without a word.
void ReportNoNumber(int kind)
{
    switch (kind) {
    case 1:
    case 4: ReportCsvError(1, 1, kCsvNoNumberText); break;
    case 2:
    case 3: ReportCsvError(1, 0, kCsvNoNumberText); break;
    default: break;
    }
}

// The main-memory image refused an item or a value (it is full): said as the memory message the
// cell limits use.
int ImageRefused()
{
    ShowCsvMessage(kCsvMemoryError);
    return 0;
}

} // namespace

const std::vector<std::uint8_t>& CCsvRecords::EndHeader()
{
    static const std::vector<std::uint8_t> end = [] {
        std::vector<std::uint8_t> bytes(kHeaderLength, 0xFF);
        std::memcpy(bytes.data(), "END1", 4);
        return bytes;
    }();
    return end;
}

int CCsvRecords::AddRecord(std::vector<std::uint8_t> header, std::vector<std::uint8_t> body)
{
    if (GetCount() >= kMaxRecords || header.size() != static_cast<std::size_t>(kHeaderLength))
        return 0;
    m_headers.push_back(std::move(header));
    m_bodies.push_back(std::move(body));
    return 1;
}

int CsvToMatrixRecord(CCsvRecords& records, const std::vector<oneside_bcd>& cells, int rows, int columns,
                      int matrix)
{
    auto empty = [&](int r, int c) { return IsEmpty(cells[static_cast<std::size_t>(r) * columns + c].b); };
    int usedRows, usedColumns;
    UsedArea(rows, columns, empty, usedRows, usedColumns);
    if (usedRows == 0)
        return 2;
    if (!AreaIsFull(usedRows, usedColumns, empty, true))
        return 0;
    std::vector<std::uint8_t> body(16, 0);
    StoreLE16(body.data() + 8, static_cast<std::uint16_t>(usedRows));
    StoreLE16(body.data() + 10, static_cast<std::uint16_t>(usedColumns));
    for (int r = 0; r < usedRows; ++r)
        for (int c = 0; c < usedColumns; ++c) {
            const oneside_bcd& cell = cells[static_cast<std::size_t>(r) * columns + c];
            body.insert(body.end(), cell.b, cell.b + kCsvCellBytes);
        }
    char name[9];
    std::snprintf(name, sizeof name, "MAT_%c", 'A' + matrix - 1);
    auto header = Header5(static_cast<std::uint32_t>(body.size()), 6, name, nullptr);
    return records.AddRecord(std::move(header), std::move(body));
}

int CsvToListRecord(CCsvRecords& records, const std::vector<oneside_bcd>& cells, int rows, int columns,
                    int listFile, int list, int column, bool inListFile)
{
    auto empty = [&](int r, int) {
        return IsEmpty(cells[static_cast<std::size_t>(r) * columns + (column - 1)].b);
    };
    int used = rows;
    while (used > 0 && empty(used - 1, 0))
        --used;
    if (used == 0)
        return 2;
    if (!AreaIsFull(used, 1, empty, false))
        return 0;
    std::vector<std::uint8_t> body(14, 0);
    StoreLE16(body.data() + 8, static_cast<std::uint16_t>(used));
    for (int r = 0; r < used; ++r) {
        const oneside_bcd& cell = cells[static_cast<std::size_t>(r) * columns + (column - 1)];
        body.insert(body.end(), cell.b, cell.b + kCsvCellBytes);
    }
    char name[9], group[9];
    std::snprintf(name, sizeof name, "%cLIST%d", '0' + listFile, list);
    std::snprintf(group, sizeof group, "FILE0%c", '0' + listFile);
    auto header = Header5(static_cast<std::uint32_t>(body.size()), 5, name, inListFile ? group : nullptr);
    return records.AddRecord(std::move(header), std::move(body));
}

int CCsvLinkCom::ReadHeaderRecord(unsigned char* buffer, int size, int already)
{
    if (m_header >= m_records.GetCount())
        return 0;
    if (m_headerOffset >= CCsvRecords::kHeaderLength) {
        ++m_header;
        m_headerOffset = 0;
        ++m_body;
        m_bodyOffset = 0;
        if (m_header >= m_records.GetCount())
            return 0;
    }
    const int count = size - already;
    if (count < 0 || already < 0 || count > CCsvRecords::kHeaderLength - m_headerOffset)
        return 0;
    std::memcpy(buffer + already, m_records.Header(m_header).data() + m_headerOffset,
                static_cast<std::size_t>(count));
    m_headerOffset += count;
    return 1;
}

int CCsvLinkCom::ReadDataRecord(unsigned char* buffer, long size, unsigned short, int)
{
    // The body belongs to the header read last.
    const int body = m_header;
    if (body >= m_records.GetCount() || size < 0)
        return 0;
    const std::vector<std::uint8_t>& bytes = m_records.Body(body);
    if (static_cast<std::size_t>(size) > bytes.size() - static_cast<std::size_t>(m_bodyOffset))
        return 0;
    std::memcpy(buffer, bytes.data() + m_bodyOffset, static_cast<std::size_t>(size));
    m_bodyOffset += static_cast<int>(size);
    return 1;
}

int CCsvLinkCom::LoadCsv()
{
    ResetRecords();
    m_header = 0;
    m_body = 0;
    m_headerOffset = 0;
    m_bodyOffset = 0;
    CSV_Target target;
    std::vector<oneside_bcd> cells;
    int rows, columns;
    m_leftOut = CsvLeftOut();
    if (!AskAndReadCsvCells(false, &ReadCsvCells, target, cells, rows, columns, m_leftOut, m_path))
        return 0;
    int made = 0;
    switch (target.kind) {
    case 1: {
        const int r = CsvToMatrixRecord(m_records, cells, rows, columns, target.number);
        if (r == 0)
            return 0;
        made = r == 1;
        break;
    }
    case 2: {
        const int r = CsvToListRecord(m_records, cells, rows, columns, 1, target.number, 1, false);
        if (r == 0)
            return 0;
        made = r == 1;
        break;
    }
    case 3:
        for (int k = 1; k <= 20 && k <= columns; ++k) {
            const int r = CsvToListRecord(m_records, cells, rows, columns, target.number, k, k, true);
            if (r == 0)
                return 0;
            made += r == 1;
        }
        break;
    default:
        break;
    }
    if (made == 0) {
        // Sheets are no generation-5 target: the dialog does not offer them.
        if (target.kind != 4)
            ReportNoNumber(target.kind);
        return 0;
    }
    return m_records.AddRecord(CCsvRecords::EndHeader(), {});
}

CObList* GetObListFromCSV(CString* path)
{
    auto link = std::make_unique<CCsvLinkCom>();
    if (!link->LoadCsv())
        return nullptr;
    BYTE header[CCsvRecords::kHeaderLength];
    CObList* list = nullptr;
    if (link->ReadHeaderRecord(header, CCsvRecords::kHeaderLength, 0) &&
        Gen5Reception::GetKesmoObjectType(header))
        list = Gen5Reception::ReceiveLinkData(link.get(), header, CCsvRecords::kHeaderLength);
    // The records are sound by construction; objects that could not be built lacked memory.
    if (!list)
        ShowCsvMessage(kCsvMemoryError);
    else
        ReportCsvLeftOut(link->LeftOut());
    if (list && path)
        *path = link->Path();
    return list;
}

namespace {

complex_bcd ValueOf(const tagCBCD_EX& cell)
{
    complex_bcd value{};
    std::memcpy(value.re.b, cell.value.re.b, kCsvCellBytes);
    return value;
}

// Writes list `list` of list file `listFile` from `column`: 1 with the list written, 2 when the
// column is empty (nothing written), 0 on an error (its message has been shown).
int WriteList7(CMcsAccHw517* image, const std::vector<tagCBCD_EX>& cells, int rows, int columns,
               int listFile, int list, int column)
{
    auto empty = [&](int r) { return !cells[static_cast<std::size_t>(r) * columns + (column - 1)].present; };
    int used = rows;
    while (used > 0 && empty(used - 1))
        --used;
    if (used == 0)
        return 2;
    for (int r = 0; r < used; ++r)
        if (empty(r)) {
            ReportCsvError(r + 1, 0, kCsvEmptyRowText);
            return 0;
        }
    char name[16];
    std::snprintf(name, sizeof name, "%cLIST%d", '0' + listFile, list);
    if (image->CreateList(name, used) != 0)
        return ImageRefused();
    for (int r = 0; r < used; ++r) {
        const complex_bcd value = ValueOf(cells[static_cast<std::size_t>(r) * columns + (column - 1)]);
        if (image->SetList(name, r + 1, &value) != 0)
            return ImageRefused();
    }
    return 1;
}

} // namespace

int CCsvLinkCom7::LoadCsv7()
{
    ResetRecords();
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    image->Initialize();
    CSV_Target target;
    std::vector<tagCBCD_EX> cells;
    int rows, columns;
    m_leftOut = CsvLeftOut();
    if (!AskAndReadCsvCells(true, &ReadCsvCells7, target, cells, rows, columns, m_leftOut, m_path))
        return 0;
    auto empty = [&](int r, int c) { return !cells[static_cast<std::size_t>(r) * columns + c].present; };
    switch (target.kind) {
    case 1:
    case 4: {
        int usedRows, usedColumns;
        UsedArea(rows, columns, empty, usedRows, usedColumns);
        if (usedRows == 0) {
            ReportNoNumber(target.kind);
            return 0;
        }
        if (target.kind == 4) {
            if (image->CreateSpreadSheet(target.sheetName) != 1)
                return ImageRefused();
            for (int r = 0; r < usedRows; ++r)
                for (int c = 0; c < usedColumns; ++c) {
                    if (empty(r, c))
                        continue;
                    const complex_bcd value = ValueOf(cells[static_cast<std::size_t>(r) * columns + c]);
                    if (image->SetSpreadSheet(target.sheetName, r + 1, c + 1, &value) != 0)
                        return ImageRefused();
                }
            return 1;
        }
        if (!AreaIsFull(usedRows, usedColumns, empty, true))
            return 0;
        char name[8];
        std::snprintf(name, sizeof name, "MAT_%c", 'A' + target.number - 1);
        if (image->CreateMatrix(name, usedRows, usedColumns) != 0)
            return ImageRefused();
        for (int r = 0; r < usedRows; ++r)
            for (int c = 0; c < usedColumns; ++c) {
                const complex_bcd value = ValueOf(cells[static_cast<std::size_t>(r) * columns + c]);
                if (image->SetMatrix(name, r + 1, c + 1, &value) != 0)
                    return ImageRefused();
            }
        return 1;
    }
    case 2:
    case 3: {
        // A single list is list n of list file 1 from column 1; a list file takes list k from
        // column k.
        const bool single = target.kind == 2;
        const int listFile = single ? 1 : target.number;
        int made = 0;
        for (int k = 1; k <= (single ? 1 : 26) && k <= columns; ++k) {
            const int r = WriteList7(image, cells, rows, columns, listFile, single ? target.number : k, k);
            if (r == 0)
                return 0;
            made += r == 1;
        }
        if (made == 0) {
            ReportNoNumber(target.kind);
            return 0;
        }
        return 1;
    }
    default:
        // No target the dialog offers: nothing is stored, so the import must not end as a success.
        return 0;
    }
}

CObListEx* GetObListFromCSV7()
{
    auto list = std::make_unique<CObListEx>();
    auto link = std::make_unique<CCsvLinkCom7>();
    if (!link->LoadCsv7())
        return nullptr;
    // A failed listing has destroyed the list itself.
    if (!CKesmoObject7::MakeKesObListFromMcsImage(list.get())) {
        list.release();
        ShowCsvMessage(kCsvMemoryError);
        return nullptr;
    }
    ReportCsvLeftOut(link->LeftOut());
    return list.release();
}
