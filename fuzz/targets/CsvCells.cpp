// CSV files: any bytes read as a CSV file under the limits of both generations. A read either
// fails with a message and an empty table or gives a table of rows x columns cells within the
// limits, whose written fields read back to the same cells. A field that does not read has a
// reason, and one that reads has none.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "csv/CSVSave.h"
#include "csv/CsvCellReader.h"
#include "csv/CsvNumberText.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace csv_cells {

KES_FUZZ_TARGET(CsvCells)
{
    KesFuzzSession session;
    const CString input = KesFuzzSession::ScratchPath("input.csv");
    KES_FUZZ_CHECK(KesFuzzWriteFile(input, data, size));

    const std::string_view field(reinterpret_cast<const char*>(data), size);
    oneside_bcd cell{};
    KES_FUZZ_CHECK(CsvFieldProblem(field).empty() == (field.empty() || CsvFieldToCell(field, cell) == 1));

    std::vector<oneside_bcd> cells;
    int rows = 0, columns = 0;
    if (ReadCsvCells(input, cells, rows, columns, 255, 255)) {
        KES_FUZZ_CHECK(rows >= 1 && rows <= 255 && columns >= 1 && columns <= 255);
        KES_FUZZ_CHECK(cells.size() == static_cast<std::size_t>(rows) * columns);
        KES_FUZZ_CHECK(cells.size() <= static_cast<std::size_t>(kCsvMaxCells));
        for (const oneside_bcd& cell : cells) {
            if (cell.b[0] == kCsvEmptyCell)
                continue;
            const std::string text = OBCD2CStr(cell.b);
            oneside_bcd again{};
            KES_FUZZ_CHECK(!text.empty() && CsvFieldToCell(text, again) == 1);
            KES_FUZZ_CHECK(std::memcmp(again.b, cell.b, kCsvCellBytes) == 0);
        }
    } else {
        KES_FUZZ_CHECK(cells.empty());
    }

    std::vector<tagCBCD_EX> cells7;
    if (ReadCsvCells7(input, cells7, rows, columns, 26, 999)) {
        KES_FUZZ_CHECK(cells7.size() == static_cast<std::size_t>(rows) * columns);
        KES_FUZZ_CHECK(rows <= 999 && columns <= 26);
        const std::string bytes = CsvFileBytes(rows, columns, nullptr, &cells7, ',');
        KES_FUZZ_CHECK(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
    } else {
        KES_FUZZ_CHECK(cells7.empty());
    }
    return 0;
}

}  // namespace csv_cells
