// The program codes of a text view.
#include "data/ProgramText.h"

#include <climits>

#include "common/codes/CgCode.h"
#include "data/DataSinks.h"
#include "platform/Types.h"

namespace {
// Whether the byte opens a two-byte token.
bool IsLeadByte(BYTE code)
{
    return code == 0x7F || code == 0xF7 || code == 0xF9;
}
} // namespace

CString ProgramCodesFromView(IKesTextSink* edit, short generation)
{
    CString codes;
    const int lines = edit->GetLineCount();
    for (int i = 1; i < lines; ++i) {
        CKesCgCode code(edit->GetLine(i, INT_MAX));
        code.CgToBin(generation);
        codes += code.GetStrData();
    }
    while (!codes.IsEmpty() && IsLeadByte(BYTE(codes[codes.GetLength() - 1])))
        codes = codes.Left(codes.GetLength() - 1);
    return codes;
}
