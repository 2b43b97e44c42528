// Values as text: 12-byte value cells (any count, cell size and source size) and the value records
// of the older generations (any length) written as text in every form, and any text, and the text
// just written, parsed back into cells and records of every size and kind.
#include <algorithm>
#include <string>

#include "common/codes/ObcdCode.h"
#include "common/codes/ValueCode.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace value_text {

namespace {
void ParseCells(const CString& text)
{
    CKesObcdCode code(text.GetString());
    code.AsciiToObcd();
    int count = -1;
    const oneside_bcd* cells = code.GetObcdPtr(count);
    KES_FUZZ_CHECK(count >= 0 && count <= 2);
    KES_FUZZ_CHECK(count == 0 || cells != nullptr);
}

void ParseRecords(const CString& text)
{
    for (int kind = 1; kind <= 3; ++kind) {
        for (int size = 1; size <= 4; ++size) {
            CKesValueCode code(text.GetString());
            code.AsciiToValue(size, kind);
            int length = -1;
            code.GetValueCode(length);
            KES_FUZZ_CHECK(length >= 0 && length <= CKesValueCode::MAX_RECORD);
            if (kind != 1)
                break; // the size plays no part for errors and strings
        }
    }
}

void SplitTexts(const CString& text, int pos)
{
    CString real;
    CString imag;
    KesSplitComplexText(text, real, imag);
    KesFractionMarkFirst(text, pos);
}
} // namespace

KES_FUZZ_TARGET(ValueText)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const int count = int(input.Below(8));
    const int cellSize = int(input.Below(13)); // 0 and 13 are refused
    const int part = int(input.Below(3));
    const int pos = int(input.Byte()) - 8;
    static const int recordLengths[] = {8, 10, 8, 10, 0, 1, 16, 300};
    const int recordLength = recordLengths[input.Byte() % 8];
    const std::string bytes = input.Rest();
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());

    // Any text.
    const CString text(bytes.data(), int(bytes.size()));
    ParseCells(text);
    ParseRecords(text);
    SplitTexts(text, pos);

    // Cells as text in both forms, and back.
    CKesObcdCode cells(raw, count, cellSize, int(bytes.size()));
    int held = -1;
    cells.GetObcdPtr(held);
    for (int index = -1; index <= held + 1; ++index) {
        for (int display = 0; display < 2; ++display) {
            CKesObcdCode code = cells;
            if (display)
                code.ObcdToCg(index);
            else
                code.ObcdToAscii(index);
            const CString written = code.GetString();
            if (!display)
                ParseCells(written);
            SplitTexts(written, pos);
        }
    }

    // A record as text, and back.
    const int length = std::min(recordLength, int(bytes.size()));
    CKesValueCode record(raw, length);
    record.ValueToAscii(part);
    ParseRecords(record.GetAsciiCode());
    CKesValueCode imaginary(raw, length);
    imaginary.ValueToAscii(3);
    ParseRecords(imaginary.GetAsciiCode());
    return 0;
}

}  // namespace value_text
