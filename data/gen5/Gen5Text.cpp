#include "data/gen5/Gen5Text.h"

#include <cstring>

#include "common/codes/ObcdCode.h"
#include "data/TextDataFrame.h"

namespace gen5 {

CString CellText(const BYTE* real, const BYTE* imag, bool display)
{
    if (!real)
        return CString();
    // One value of a real cell and an imaginary cell: the converter takes the imaginary cell only
    // when the real cell carries the complex flag.
    BYTE cells[2 * kCellSize] = {};
    std::memcpy(cells, real, kCellSize);
    if (imag)
        std::memcpy(cells + kCellSize, imag, kCellSize);
    CKesObcdCode code(cells, 1, kCellSize, int(sizeof cells));
    if (display)
        code.ObcdToCg(0);
    else
        code.ObcdToAscii(0);
    return code.GetString();
}

bool ParseCellText(const CString& text, BYTE* real, BYTE* imag, bool& complex)
{
    complex = false;
    // The sign is read from the first character: blanks before it are passed over.
    CString value = WithoutLineEnd(text);
    int start = 0;
    while (start < value.GetLength() && (value[start] == ' ' || value[start] == '\t'))
        ++start;
    value = value.Mid(start);
    if (value.IsEmpty())
        return false;
    CKesObcdCode code(value.GetString());
    code.AsciiToObcd();
    int count = 0;
    const oneside_bcd* cells = code.GetObcdPtr(count);
    if (!cells || count < 1)
        return false;
    std::memcpy(real, cells[0].b, kCellSize);
    std::memset(imag, 0, kCellSize);
    if (count >= 2) {
        std::memcpy(imag, cells[1].b, kCellSize);
        complex = true;
    }
    return true;
}

bool GetNameFieldValue(const CString& line, int pos, CString& value)
{
    // The writer puts the name right after the colon: blanks it begins with are part of it.
    if (!GetTextFieldValue(line, pos, "", value))
        return false;
    value = WithoutLineEnd(line.Mid(pos));
    return true;
}

int StoreCodeFieldValue(const CString& line, int pos, BYTE* target, int room)
{
    CString value;
    if (!GetNameFieldValue(line, pos, value))
        return 0;
    const CString codes = EscapedTextToCodes(value, 5).Left(room);
    const CString spelled = CodesToEscapedText(reinterpret_cast<const BYTE*>(codes.GetString()), codes.GetLength(), 5);
    CString back;
    if (!GetTextFieldValue(spelled, 0, "", back))
        return 0;
    std::memcpy(target, codes.GetString(), std::size_t(codes.GetLength()));
    return codes.GetLength();
}

} // namespace gen5
