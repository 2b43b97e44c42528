/*
 * Converts stored values and token strings to display text for the item views, keeping no state
 * between calls.
 */
#include "data/gen7/Kes7ViewText.h"

#include "common/codes/CgCode.h"
#include "common/codes/ObcdCode.h"
#include "data/DataSinks.h"

namespace kes7view {

CString ValueText(const complex_bcd& value)
{
    CKesObcdCode code(reinterpret_cast<const unsigned char*>(&value), 1, sizeof(oneside_bcd), sizeof value);
    code.ObcdToCg(0);
    return code.GetString();
}

CString ValueText(const oneside_bcd& value)
{
    CKesObcdCode code(value.b, 1, sizeof value, sizeof value);
    code.ObcdToCg(0);
    return code.GetString();
}

CString TokenText(const char* codes, int length)
{
    // Null or empty input gives empty text without reaching the converter.
    if (!codes || length <= 0)
        return CString();
    CKesCgCode display(reinterpret_cast<const unsigned char*>(codes), length);
    display.BinToCg(7);
    return display.GetStrData();
}

// `edit` must not be null; the Write methods test it first.
void Line(IKesTextSink* edit, const CString& text)
{
    edit->ReplaceSel(text + "\r\n");
}

} // namespace kes7view
