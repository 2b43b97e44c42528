/*
 * Turns generation-5 graph functions, recursion formulas, function memories, graph memories and
 * pictures into display text and text-file blocks, and reads such blocks back. Formula records are
 * split into fields and escaped text, while graph memories and pictures go out as hexadecimal
 * lines. Before a formula or function memory is written, the code works out what a reader would
 * get from the text and refuses the save if that differs from the record. Readers fill the last
 * item, whose size must already be known. Graph functions are finally wrapped into one of two
 * collections, chosen by option name.
 */
#include "data/gen5/Kes5Function.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "data/CollectionMerge.h"
#include "data/DataSinks.h"
#include "data/KesDataStrings.h"
#include "data/TextDataFrame.h"
#include "data/gen5/Gen5HexBlock.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Gen5Text.h"

IMPLEMENT_DYNCREATE(CKes5GraphFunction, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5RecursionFunction, CKes5GraphFunction)
IMPLEMENT_DYNCREATE(CKes5FunctionMemory, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5GraphMemory, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5Picture, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5Function, CKes5Collection)

using namespace gen5;

namespace {
// The graph type, selection and colour bytes before the formula, and the terminating byte after it.
constexpr int kFormulaOffset = 4;
// The smallest valid function record, 5 bytes, has an empty formula; a 20-byte record has room for
// 15 formula bytes.
constexpr int kFunctionFrame = kFormulaOffset + 1;

// A function memory's name: four characters, then the memory number as one byte.
constexpr int kMemoryNameLength = 4;
// The number is a binary byte directly after the four characters, so it must not be treated as
// part of the name text.
constexpr int kMemoryNumberOffset = kNameOffset + kMemoryNameLength;

// A picture's text block: two halves of 1024 bytes with an empty line between them.
constexpr int kPictureHalf = 1024;

// One row says how a graph type is displayed: the prefix goes before the item name and the
// relation between name and formula. The type is compared as a whole 16-bit value.
struct GraphTypeForm {
    unsigned type;
    const char* prefix;
    const char* relation; // null: the calculator character `code`
    BYTE code;
};
// A type without a row here gets neither prefix nor relation, so its line shows the name directly
// followed by the formula.
const GraphTypeForm kGraphTypes[] = {
    {0x108, "Y", "=", 0},    {0x188, "Y", "<", 0},    {0x198, "Y", ">", 0}, {0x1A8, "Y", nullptr, 0xC9},
    {0x1B8, "Y", nullptr, 0xCA}, {0x209, "X", "=", 0}, {0x409, "f", "=", 0}, {0x40A, "r", "=", 0},
};

template <class Collection>
CKesmoObject* IntoCollection(CKesmoObject* leaf)
{
    // Without a collection the object stands in the list by itself.
    CKesmoObject* collection = PutIntoNewContainer<Collection>(leaf);
    return collection ? collection : leaf;
}

// The value of the next "Key:value" line read as hexadecimal; false when the file ends or the line
// has no such value.
bool ReadHexField(CKesmoTextFile* file, unsigned& value)
{
    CString line;
    if (!file->ReadLine(line) || line.IsEmpty())
        return false;
    // The key before the colon is not compared, so callers depend on the order of the lines.
    // "SelectInfo:1f" yields 31.
    const int colon = line.Find(':');
    CString text;
    if (colon < 0 || !GetTextFieldValue(line, colon + 1, ":", text))
        return false;
    // Scanning stops at the first character that is no hexadecimal digit; only a value with no
    // leading digit at all fails.
    return std::sscanf(text.GetString(), "%x", &value) == 1;
}

} // namespace

// ---- graph functions -----------------------------------------------------------------------------

CKesmoObject* CKes5GraphFunction::ConstructObject()
{
    return new (std::nothrow) CKes5GraphFunction;
}

CString CKes5GraphFunction::GetGroupName()
{
    return "Graph Function";
}

CKesmoObject* CKes5GraphFunction::ConstructListObject()
{
    // The option name decides the owner: functions of a graph set join the graph data, the others
    // the general function collection.
    if (OptionBeginsWith("Y=Data"))
        return IntoCollection<CKes5DrawData>(this);
    return IntoCollection<CKes5Function>(this);
}

int CKes5GraphFunction::GetNameCount()
{
    return 0;
}

int CKes5GraphFunction::CheckItemSize(int item)
{
    // Declared lengths of 0 to 4 are refused because the fixed bytes would not fit. An index out
    // of range is left to the base check.
    if (item >= 0 && item < GetItemCount() && GetDataLength(item, 0, 0) < unsigned(kFunctionFrame))
        return kStatusInvalid;
    return CKes5Mcs::CheckItemSize(item);
}

void CKes5GraphFunction::WriteFunctionLines(IKesTextSink* edit, const char* title, bool recursion)
{
    if (!edit)
        return;
    edit->ReplaceSel(CString(title) + "\r\n");
    for (int item = 0; item < GetItemCount(); ++item) {
        const BYTE* header = GetHeader(item);
        if (!header)
            return;
        int length = 0;
        const BYTE* record = GetDataRecord(GetRecordIndex(item, 0), length);
        // An item declared with no data is skipped, but a record that is missing although its
        // length is not zero ends the listing. Lines already sent to the sink stay there.
        if (!record) {
            if (GetDataLength(item, 0, 0) != 0)
                return;
            continue;
        }
        const CString name = DisplayText(header + kNameOffset, GetFilledLength(header + kNameOffset, kNameLength, 0xFF));
        // A record too short for the frame shows an empty formula; without this test the length
        // passed on would be negative. The closing byte is never displayed.
        const CString formula =
            length >= kFunctionFrame ? DisplayText(record + kFormulaOffset, length - kFunctionFrame) : CString();
        CString line;
        if (recursion) {
            line = name + "=" + formula;
        } else {
            // The type is stored low byte first: bytes 08 01 give 0x108, shown as "Y", name, "="
            // and formula. With fewer than two bytes the type is 0, which matches no row.
            const unsigned type = length >= 2 ? unsigned(record[0] | record[1] << 8) : 0;
            CString prefix;
            CString relation;
            for (const GraphTypeForm& form : kGraphTypes) {
                if (form.type == type) {
                    prefix = form.prefix;
                    relation = form.relation ? CString(form.relation) : DisplayText(&form.code, 1);
                }
            }
            line = prefix + name + relation + formula;
        }
        edit->ReplaceSel(line + "\r\n");
    }
}

void CKes5GraphFunction::Write(IKesTextSink* edit, int /*item*/)
{
    WriteFunctionLines(edit, "Graph Function:", false);
}

int CKes5GraphFunction::WriteDataRecord(CKesmoTextFile* file, int item, int part)
{
    int length = 0;
    const BYTE* record = GetRecord(GetRecordIndex(item, part), length, nullptr);
    // This check keeps the four fixed bytes readable and the formula length from going below zero.
    if (!record || length < kFunctionFrame)
        return 0;
    CString type;
    type.Format("GraphType:%x", unsigned(record[0] | record[1] << 8));
    CString select;
    select.Format("SelectInfo:%x", record[2]);
    CString colour;
    colour.Format("ColorInfo:%x", record[3]);
    const CString text = CodesToEscapedText(record + kFormulaOffset, length - kFunctionFrame, 5);
    // The reader keeps the formula's codes that fit before the record's last byte and leaves zeros
    // after them: the record must come back so, or the save is refused naming the item.
    const int field = length - kFormulaOffset;
    // For a 12-byte record, field is 8: room for 7 codes plus the closing byte. The comparison
    // comes before any line is written, so a refusal leaves no partial block from this method.
    if (FieldReadFromDataLines(text, 5, field - 1, field) !=
        CString(reinterpret_cast<const char*>(record + kFormulaOffset), field))
        return RefuseCodesReadBackOtherwise(file, GetGroupName(), GetItemName(item), 5);
    // ReadDataRecord takes the three values by position, so type, selection and colour must stay
    // in this order ahead of the formula lines.
    return file->WriteLine(type) && file->WriteLine(select) && file->WriteLine(colour) && WriteDataLines(file, text)
               ? 1
               : 0;
}

int CKes5GraphFunction::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    unsigned size = 0;
    BYTE* record = AllocLastItemRecord(size);
    // Size is tested before the pointer, so an item without data counts as read, with length 0 and
    // no line taken from the file.
    if (size == 0)
        return 1;
    if (!record || size < unsigned(kFunctionFrame))
        return 0;
    CString line;
    int pos = 0;
    // The three value lines are expected directly after the data frame line, so this search has to
    // come first.
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    unsigned values[3] = {};
    for (unsigned& value : values) {
        if (!ReadHexField(file, value))
            return 0;
    }
    // Splits the type back into low and high byte, so 108 in the file becomes 08 01. Higher bits
    // of an oversized value are dropped.
    record[0] = BYTE(values[0] & 0xFF);
    record[1] = BYTE(values[0] >> 8 & 0xFF);
    record[2] = BYTE(values[1] & 0xFF);
    record[3] = BYTE(values[2] & 0xFF);
    // The formula lines, joined; what goes beyond the formula's room is read but not kept.
    const unsigned room = size - kFunctionFrame;
    CString codes;
    if (!ReadEscapedLines(file, 5, room, codes))
        return 0;
    // Limiting the copy to the room keeps the record's last byte out of reach of a long formula.
    const int kept = std::min(codes.GetLength(), int(room));
    if (kept > 0)
        std::memcpy(record + kFormulaOffset, codes.GetString(), std::size_t(kept));
    // Reports the formula's room, neither the full record size nor the number of codes kept: a
    // 12-byte record gives 7.
    length = room;
    return 1;
}

int CKes5GraphFunction::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "GF");
}

// ---- recursion formulas --------------------------------------------------------------------------

CKesmoObject* CKes5RecursionFunction::ConstructObject()
{
    return new (std::nothrow) CKes5RecursionFunction;
}

CString CKes5RecursionFunction::GetGroupName()
{
    return "Recursion Function";
}

void CKes5RecursionFunction::Write(IKesTextSink* edit, int /*item*/)
{
    // With true, the type bytes are ignored and a line is simply name, "=" and formula.
    WriteFunctionLines(edit, "Recursion Function:", true);
}

int CKes5RecursionFunction::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "RF");
}

// ---- function memories ---------------------------------------------------------------------------

CKesmoObject* CKes5FunctionMemory::ConstructObject()
{
    return new (std::nothrow) CKes5FunctionMemory;
}

CString CKes5FunctionMemory::GetGroupName()
{
    return "F-Mem";
}

int CKes5FunctionMemory::GetNameCount()
{
    return 0;
}

CString CKes5FunctionMemory::GetItemName(int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return CString();
    // The characters are taken unescaped and the number is appended in decimal: "ABCD" with number
    // byte 12 becomes "ABCD12".
    CString name(header + kNameOffset, kMemoryNameLength);
    name.AppendFormat("%d", header[kMemoryNumberOffset]);
    return name;
}

int CKes5FunctionMemory::IsTypeOf(CKesmoObject* other)
{
    // Calls the CKesmoObject test directly, passing over any override in the classes between.
    return CKesmoObject::IsTypeOf(other);
}

void CKes5FunctionMemory::Write(IKesTextSink* edit, int /*item*/)
{
    if (!edit)
        return;
    edit->ReplaceSel("Function Memory:\r\n");
    for (int item = 0; item < GetItemCount(); ++item) {
        int length = 0;
        const BYTE* record = GetHeader(item) ? GetDataRecord(GetRecordIndex(item, 0), length) : nullptr;
        // Unlike the graph function listing, this one stops at the first item without a header or
        // record, even if its declared length is zero.
        if (!record)
            return;
        edit->ReplaceSel(GetItemName(item) + ":" + DisplayText(record, length - 1) + " \r\n");
    }
}

int CKes5FunctionMemory::WriteDataRecord(CKesmoTextFile* file, int item, int part)
{
    int length = 0;
    const BYTE* record = GetRecord(GetRecordIndex(item, part), length, nullptr);
    if (!record || length < 1)
        return 0;
    // The last byte is left out of the text, so a one-byte record is written as an empty formula.
    const CString text = CodesToEscapedText(record, length - 1, 5);
    // The reader keeps the codes that fit before the record's last byte and leaves zeros after them.
    if (FieldReadFromDataLines(text, 5, length - 1, length) != CString(reinterpret_cast<const char*>(record), length))
        return RefuseCodesReadBackOtherwise(file, GetGroupName(), GetItemName(item), 5);
    return WriteDataLines(file, text);
}

CString CKes5FunctionMemory::FileNameText(const BYTE* header)
{
    // Same layout as GetItemName, but with the characters escaped for the text file. StoreFileName
    // is its counterpart.
    CString name = CodesToEscapedText(header + kNameOffset, kMemoryNameLength, 5);
    name.AppendFormat("%d", header[kMemoryNumberOffset]);
    return name;
}

void CKes5FunctionMemory::StoreFileName(const CString& value, BYTE* header)
{
    // The four name characters, then the number; a shorter name leaves the fill in place.
    StoreEscapedText(value.Left(kMemoryNameLength), 5, header + kNameOffset, kMemoryNameLength);
    // Whatever follows the fourth character is read as a decimal number. Missing digits give 0,
    // and only the low byte is kept, so 256 also becomes 0.
    header[kMemoryNumberOffset] = BYTE(std::atoi(value.Mid(kMemoryNameLength).GetString()) & 0xFF);
}

int CKes5FunctionMemory::HasHoldableName(int item)
{
    const BYTE* header = GetHeader(item);
    if (!header || !CKes5Mcs::HasHoldableName(item))
        return 0;
    BYTE back[kHeaderLength];
    // Starts from the same 0xFF fill as ReadHeaderRecord, so the trial sees what a real read would
    // leave behind.
    std::memset(back, 0xFF, sizeof back);
    StoreFileName(FileNameText(header), back);
    // Compares the four characters and the number byte. StoreFileName cuts after four characters
    // of text, so a name lengthened by escapes can come back different and is then reported as not
    // holdable.
    return std::memcmp(back + kNameOffset, header + kNameOffset, kMemoryNameLength + 1) == 0 ? 1 : 0;
}

int CKes5FunctionMemory::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    // The length must be checked first, because the fill below writes a whole header whatever
    // length the caller passed.
    if (!file || !header || length < unsigned(kHeaderLength))
        return 0;
    // Only what the lines give is filled: a missing option name stays 0xFF.
    std::memset(header, 0xFF, kHeaderLength);
    return CKes5Mcs::ReadHeaderRecord(file, header, length);
}

int CKes5FunctionMemory::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "FM");
}

// ---- graph memories --------------------------------------------------------------------------------

CKesmoObject* CKes5GraphMemory::ConstructObject()
{
    return new (std::nothrow) CKes5GraphMemory;
}

CString CKes5GraphMemory::GetGroupName()
{
    return "G-Mem";
}

int CKes5GraphMemory::GetViewType(int /*mode*/, int /*item*/)
{
    return 0;
}

int CKes5GraphMemory::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    // The block goes into the last item, whose declared data length is handed to the reader as the
    // size to expect.
    return ReadHexDataBlock(this, GetDataLength(GetItemCount() - 1, 0, 0), file, length);
}

int CKes5GraphMemory::WriteDataRecord(CKesmoTextFile* file, int item, int part)
{
    return WriteHexDataBlock(this, GetRecordIndex(item, part), file);
}

int CKes5GraphMemory::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "GM");
}

// ---- pictures ----------------------------------------------------------------------------------------

CKesmoObject* CKes5Picture::ConstructObject()
{
    return new (std::nothrow) CKes5Picture;
}

CString CKes5Picture::GetGroupName()
{
    return "Picture";
}

int CKes5Picture::IsTypeOf(CKesmoObject* other)
{
    return CKesmoObject::IsTypeOf(other);
}

int CKes5Picture::GetViewType(int /*mode*/, int /*item*/)
{
    return 0;
}

int CKes5Picture::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    return ReadHexDataBlock(this, GetDataLength(GetItemCount() - 1, 0, 0), file, length);
}

int CKes5Picture::WriteDataRecord(CKesmoTextFile* file, int item, int part)
{
    int length = 0;
    const BYTE* record = GetRecord(GetRecordIndex(item, part), length, nullptr);
    if (!record)
        return 0;
    // A record of another length than two halves is written as it stands: the first half as far as
    // the record goes, the second with everything after it.
    const int first = std::min(length, kPictureHalf);
    // A 3000-byte record is written as 1024 and 1976 bytes; a 500-byte one as 500 and 0, still
    // with the empty line between.
    return WriteHexLines(file, record, first) && file->WriteLine("") &&
                   WriteHexLines(file, record + first, length - first)
               ? 1
               : 0;
}

int CKes5Picture::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "PC");
}

// ---- the function collection -------------------------------------------------------------------------

CKesmoObject* CKes5Function::ConstructObject()
{
    return new (std::nothrow) CKes5Function;
}

CString CKes5Function::GetGroupName()
{
    // Names the collection that takes graph functions whose option name does not begin with
    // "Y=Data".
    return "Function";
}
