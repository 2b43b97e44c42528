/*
 * Handles tables of calculator values in which each cell is a record of its own: row, column, then
 * the value bytes. The header's type letter and length byte combine into a kind from 1 to 4, which
 * fixes the record size and steers the conversion between codes and text; kind 0 marks a header
 * that fits none. Rows times columns gives the number of records. In a text load the header has to
 * be stored before ReadDataRecord, which takes the kind, the count and the record size from the
 * last item. ConstructValueObject picks the class by the two-byte type code.
 */
#include "data/gen4/Kes4Value.h"

#include <climits>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/codes/CgCode.h"
#include "common/codes/ValueCode.h"
#include "common/files/KesmoTextFile.h"
#include "common/link/LinkCom.h"
#include "data/DataSinks.h"
#include "data/KesDataStrings.h"
#include "data/LinkOpen.h"
#include "data/RecordDataFrame.h"
#include "data/TextDataFrame.h"
#include "data/convert/ValueConvert.h"
#include "data/gen4/Gen4Header.h"

IMPLEMENT_DYNCREATE(CKes4Value, CKesmoObject4)

using namespace gen4;

namespace kes4_value {
namespace {
// The header lines after the three that every block begins with, in file order.
using Line = CKesmoObject4::HeaderLine;
// Used for writing and reading alike. The rows, columns, type and length lines matter beyond the
// header itself, because ReadDataRecord works out from them how many values follow and how long
// each one is.
const Line kLines[] = {
    {"Rows", kValueRowsOffset, 2, Line::Number, true},
    {"Columns", kValueColumnsOffset, 2, Line::Number, true},
    {"Variable Name", kNameOffset, kNameLength, Line::Codes, true},
    {"Group Name", kGroupOffset, kGroupLength, Line::Codes, false},
    {"Variable Type", kValueTypeOffset, 1, Line::Character, true},
    {"Variable Length", kValueLengthOffset, 1, Line::Number, true},
    {"Option1", kValueOptionOffset, 2, Line::Codes, false},
    {"Option2", kValueOptionOffset + 2, 2, Line::Codes, false},
    {"Option3", kValueOptionOffset + 4, 2, Line::Codes, false},
    {"Option4", kValueOptionOffset + 6, 2, Line::Codes, false},
};
constexpr int kLineCount = int(sizeof kLines / sizeof kLines[0]);

// Works on a copy of the codes held by the converter; the generation selects the display
// conversion, and the two callers below pass 4 and 5.
CString Display(const CString& codes, short generation)
{
    CKesCgCode display(codes.GetString(), codes.GetLength());
    display.BinToCg(generation);
    return display.GetStrData();
}
} // namespace
} // namespace kes4_value

CKesmoObject* CKes4Value::ConstructObject()
{
    return new (std::nothrow) CKes4Value;
}

// ---- header and sizes --------------------------------------------------------------------------

CString CKes4Value::GetFileName(int item)
{
    // The group name field plays the part of the file name here.
    return HeaderField(item, kGroupOffset, kGroupLength);
}

CString CKes4Value::GetDataName(int item)
{
    return HeaderField(item, kNameOffset, kNameLength);
}

int CKes4Value::GetMatrixSize(int item, int& rows, int& columns)
{
    rows = 0;
    columns = 0;
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    rows = int(UnpackBigEndian(header + kValueRowsOffset, 2));
    columns = int(UnpackBigEndian(header + kValueColumnsOffset, 2));
    // Multiplied in 64 bits, since two 16-bit numbers can exceed an int: 65,535 x 65,535 is
    // 4,294,836,225. Such a count is capped at INT_MAX, while rows and columns keep their true
    // values.
    const long long count = 1LL * rows * columns;
    return count > INT_MAX ? INT_MAX : int(count);
}

int CKes4Value::GetDataCount(int item)
{
    int rows = 0;
    int columns = 0;
    return GetMatrixSize(item, rows, columns);
}

unsigned CKes4Value::GetDataLength(int item, int /*element*/, int /*piece*/)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    // The length byte describes one number, and type 'C' holds two of them: a length of 10 gives
    // 20 value bytes plus the record head. The byte is used as it stands, without the test for 8
    // or 10 that GetValueKind makes.
    const unsigned part = header[kValueLengthOffset];
    return (header[kValueTypeOffset] == 'C' ? 2 * part : part) + kValueRecordHead;
}

int CKes4Value::CheckLinkItem(int item)
{
    // An unknown type or length is refused before the base sees the item, as no conversion or
    // record size exists for kind 0.
    if (GetItemValueKind(item) == 0)
        return kItemInvalid;
    return CKesmoObject4::CheckLinkItem(item);
}

int CKes4Value::GetValueKind(const BYTE* header)
{
    if (!header)
        return 0;
    // Type 'R' gives kind 1 for length 8 and kind 2 for length 10; type 'C' gives 3 and 4. Another
    // letter or length gives 0.
    const BYTE type = header[kValueTypeOffset];
    const BYTE length = header[kValueLengthOffset];
    if (length != 8 && length != 10)
        return 0;
    if (type == 'R')
        return length == 8 ? 1 : 2;
    if (type == 'C')
        return length == 8 ? 3 : 4;
    return 0;
}

int CKes4Value::GetItemValueKind(int item)
{
    return GetValueKind(GetHeader(item));
}

int CKes4Value::RecordBytes(int kind)
{
    // Indexed by kind, without the record head; kinds 3 and 4 are twice kinds 1 and 2. Outside 1
    // to 4 the result is 0, so a caller's length test against it then asks for no more than the
    // head that GetValueRecord already demands.
    static const int bytes[] = {0, 8, 10, 16, 20};
    return kind >= 1 && kind <= 4 ? kValueRecordHead + bytes[kind] : 0;
}

int CKes4Value::IsTypeOf(CKesmoObject* other)
{
    // The base test comes first; the cast then gives access to the other object's header.
    if (!CKesmoObject::IsTypeOf(other))
        return 0;
    auto* value = dynamic_cast<CKes4Value*>(other);
    if (!value)
        return 0;
    const BYTE* mine = GetHeader(0);
    const BYTE* theirs = value->GetHeader(0);
    // Objects without a first item are alike only when neither has one.
    if (!mine || !theirs)
        return !mine && !theirs ? 1 : 0;
    // Compares the group names, not the data names, so objects with different variables of one
    // group count as alike. The comparison ends at a zero byte or after the full field.
    return std::strncmp(reinterpret_cast<const char*>(mine + kGroupOffset),
                        reinterpret_cast<const char*>(theirs + kGroupOffset), kGroupLength) == 0
               ? 1
               : 0;
}

int CKes4Value::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length)
{
    // The length has to reach the end of the group name, the later of the two fields. A null
    // pointer or a short header gives -1, which reads as different.
    if (!stored || !other || length < kGroupOffset + kGroupLength)
        return -1;
    const auto* a = reinterpret_cast<const char*>(stored);
    const auto* b = reinterpret_cast<const char*>(other);
    // The name decides first and the group only breaks a tie, so two variables of the same name in
    // different groups stay separate items.
    const int names = std::strncmp(a + kNameOffset, b + kNameOffset, kNameLength);
    if (names != 0)
        return names;
    return std::strncmp(a + kGroupOffset, b + kGroupOffset, kGroupLength);
}

// ---- values ------------------------------------------------------------------------------------

BYTE* CKes4Value::GetValueRecord(int index, int& length, int& row, int& column)
{
    // The position is set to 0 first, so a caller that gets null does not see old numbers. A
    // record shorter than its head counts as missing.
    row = 0;
    column = 0;
    BYTE* record = GetRecord(index, length, nullptr);
    if (!record || length < kValueRecordHead)
        return nullptr;
    row = int(UnpackBigEndian(record, 2));
    column = int(UnpackBigEndian(record + 2, 2));
    return record;
}

CString CKes4Value::GetValueText(int kind, const BYTE* record)
{
    return Value4ToText(kind, record);
}

CString CKes4Value::GetValueDisplayText(int kind, const BYTE* record)
{
    return kes4_value::Display(GetValueText(kind, record), 4);
}

CString CKes4Value::GetValueGridText(int kind, const BYTE* record)
{
    return kes4_value::Display(GetValueText(kind, record), 5);
}

CString CKes4Value::GetValuePrefix(const BYTE* record)
{
    if (!record)
        return "szDummyData";
    // The high four bits of the first value byte tell the type: 0xE1 gives 0xE, an error. The
    // caller has to make sure that the record reaches beyond its head. All three real prefixes are
    // 8 characters wide.
    switch (record[kValueRecordHead] >> 4) {
    case 0x0:
        return "Value : ";
    case 0xE:
        return "Error : ";
    case 0xF:
        return "String: ";
    default:
        return "szDummyData";
    }
}

bool CKes4Value::GetRecordDisplay(int index, int kind, CString& text, int* row, int* column)
{
    int length = 0;
    int r = 0;
    int c = 0;
    const BYTE* record = GetValueRecord(index, length, r, c);
    // The outputs are written only after this test, so they keep their old contents on failure.
    // Row and column may be null when the caller has no use for them.
    if (!record || length < RecordBytes(kind))
        return false;
    text = GetValueDisplayText(kind, record);
    if (row)
        *row = r;
    if (column)
        *column = c;
    return true;
}

CString CKes4Value::DisplayName(int item)
{
    return DisplayText(GetDataName(item));
}

CString CKes4Value::FileNameText()
{
    return HeaderText(0, kGroupOffset, kGroupLength);
}

void CKes4Value::WriteNamedValues(IKesTextSink* edit, const char* title)
{
    if (!edit)
        return;
    edit->ReplaceSel(title);
    for (int i = 0; i < GetItemCount(); ++i) {
        CString value;
        // The item index is used as the record index, which holds only for objects whose items
        // have one value each. The list stops at the first item without a header or a readable
        // value.
        if (!GetHeader(i) || !GetRecordDisplay(i, GetItemValueKind(i), value))
            return;
        edit->ReplaceSel(DisplayName(i) + "=" + value + "\r\n");
    }
}

// ---- link progress -----------------------------------------------------------------------------

void CKes4Value::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    // A nonzero direction means the progress is shown for the current item, otherwise for the
    // first.
    const int item = link->GetDirection() != 0 ? m_nCurrentItem : 0;
    int rows = 0;
    int columns = 0;
    // The bar has one step for each value of the item; a missing item gives a range of 0.
    const int range = GetMatrixSize(item, rows, columns);
    // Names are shown in display characters only when they hold the minus code.
    auto shown = [](const CString& codes) { return codes.Find(char(0x99)) >= 0 ? DisplayText(codes) : codes; };
    link->m_nProgressMode = GetRecordLimit();
    link->SetRecordCount(0);
    link->SetBarRangeEx(0, range, shown(GetFileName(item)) + " " + shown(GetDataName(item)) + " ", 1);
}

// ---- text files --------------------------------------------------------------------------------

int CKes4Value::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    return WriteHeaderLines(file, item, kes4_value::kLines, kes4_value::kLineCount);
}

int CKes4Value::WriteDataRecord(CKesmoTextFile* file, int item, int element)
{
    int rows = 0;
    int columns = 0;
    // An item without cells or without a header has no value line to write, which counts as a
    // failure here.
    if (!GetMatrixSize(item, rows, columns))
        return 0;
    const int kind = GetItemValueKind(item);
    int length = 0;
    int row = 0;
    int column = 0;
    const BYTE* record = GetValueRecord(GetRecordIndex(item, element), length, row, column);
    if (!record || length < RecordBytes(kind))
        return 0;
    // 8-byte cells hold only numbers, whose first nibble is a digit: they are values whatever it is.
    // A record without a value byte (a variable length of 0) has no type to tell.
    CString prefix("szDummyData");
    if (kind == 1 || kind == 3)
        prefix = "Value : ";
    else if (length > kValueRecordHead)
        prefix = GetValuePrefix(record);
    // The position comes from the record itself and not from the element number. A real value in
    // row 2, column 3 gives a line that starts with "Value : 2 3 ", followed by the value text.
    CString position;
    position.Format("%d %d ", row, column);
    const CString line = prefix + position + GetValueText(kind, record);
    return file->WriteLine(CodesToEscapedText(reinterpret_cast<const BYTE*>(line.GetString()), line.GetLength(), 4));
}

int CKes4Value::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    return length >= unsigned(kHeaderLength) ? ReadHeaderLines(file, header, kes4_value::kLines, kes4_value::kLineCount) : 0;
}

int CKes4Value::HasHoldableName(int item)
{
    return IsHoldableNameText(HeaderText(item, kNameOffset, kNameLength)) ? 1 : 0;
}

int CKes4Value::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    // The values go to the item added last, and its header supplies everything the loop checks
    // against.
    const int last = GetItemCount() - 1;
    const int kind = GetItemValueKind(last);
    if (kind == 0)
        return 0;
    const int expected = GetDataCount(last);
    const int recordLength = int(GetDataLength(last, 0, 0));
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    static const char* const textKinds[] = {"Value", "Error", "String"};
    // The loop has no condition of its own: it ends at the end line or at the first line that
    // breaks a rule. A 2 x 3 item expects 6 values, so the end line is accepted only when read is
    // 6, and a seventh value line is refused.
    for (int read = 0;; ++read) {
        if (!file->ReadLine(line) || line.IsEmpty())
            return 0;
        CString first;
        pos = CKesmoTextFile::GetToken(line, 0, ":", first);
        if (pos < 0 || first.IsEmpty())
            return 0;
        // The block holds exactly one line per value: a different count would move values between
        // items.
        if (TextBeginsWith(first, kTextFrameEnd))
            return read == expected ? 1 : 0;
        if (read >= expected)
            return 0;
        int textKind = 0;
        // Gives 1 for a value, 2 for an error and 3 for a string; 0 stays for an unknown word.
        // Only the beginning has to match, so the blank before the colon in "Value :" does no
        // harm.
        for (int k = 0; k < 3 && !textKind; ++k) {
            if (TextBeginsWith(first, textKinds[k]))
                textKind = k + 1;
        }
        if (!textKind)
            return 0;
        CString rowText;
        CString columnText;
        pos = CKesmoTextFile::GetToken(line, pos, " ", rowText);
        if (pos < 0 || rowText.IsEmpty())
            return 0;
        // Everything after the column number is the value text, so blanks inside a string value
        // are kept. The position is checked against the line's length before the rest is cut out.
        pos = CKesmoTextFile::GetToken(line, pos, " ", columnText);
        if (pos < 0 || columnText.IsEmpty() || pos > line.GetLength())
            return 0;
        CKesValueCode code(WithoutLineEnd(line.Mid(pos)).GetString());
        code.AsciiToValue(kind, textKind);
        int valueLength = 0;
        const BYTE* value = code.GetValueCode(valueLength);
        // A value that does not fit the record (an error value in an 8-byte list) is refused.
        if (valueLength == 0 || valueLength > recordLength - kValueRecordHead)
            return 0;
        // Allocated only after the text has been converted and its length accepted, so a refused
        // value adds no record.
        BYTE* record = AllocRecord(-1, recordLength);
        if (!record) {
            ErrorMessage(IDS_DATA_MEMORY_LOW);
            MarkTextDataFaultShown();
            return 0;
        }
        PackBigEndian(int(ParseTextNumber(rowText)), record, 2);
        PackBigEndian(int(ParseTextNumber(columnText)), record + 2, 2);
        std::memcpy(record + kValueRecordHead, value, std::size_t(valueLength));
        // The check runs on the packed record, with the running line number as its element, so the
        // position read from the text is already in place.
        if (!CheckDataRecord(last, read, 0, record, unsigned(recordLength)))
            return 0;
        // Counts records, not bytes.
        ++length;
    }
}

// ---- class choice ------------------------------------------------------------------------------

CKesmoObject4* CKes4Value::ConstructValueObject(const BYTE* header)
{
    const BYTE* code = header + kDataTypeOffset;
    // Compares exactly the two type bytes, which need no closing zero in the header.
    auto is = [code](const char* text) { return std::memcmp(code, text, 2) == 0; };
    if (is("MT"))
        return new (std::nothrow) CKes4Matrix;
    if (is("LT"))
        return new (std::nothrow) CKes4List;
    if (is("WD"))
        return new (std::nothrow) CKes4ViewWindow;
    if (is("FT"))
        return new (std::nothrow) CKes4GraphFactor;
    if (is("TR"))
        return new (std::nothrow) CKes4TableRange;
    if (is("RR"))
        return new (std::nothrow) CKes4RecursionRange;
    if (is("SE"))
        return new (std::nothrow) CKes4SimultaneousEquation;
    if (is("PE"))
        return new (std::nothrow) CKes4PolynomialEquation;
    if (is("VM"))
        return new (std::nothrow) CKes4VariableMemory;
    // An unlisted code still gives a plain value object, so null means only that memory ran out.
    return new (std::nothrow) CKes4Value;
}
