/*
 * Chooses the class for a main memory header and supplies what those classes share: names, record
 * lookup and the text form of header and data. ConstructMcsObject goes by the type byte, then by
 * the name where one type serves several classes. Each item has one record under the same index,
 * and the capacity in its header limits how many bytes count. When a text file is read, the header
 * must already be stored as the last item before ReadDataRecord runs, since that item's capacity
 * sizes the new record.
 */
#include "data/gen5/Kes5Mcs.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "data/KesDataStrings.h"
#include "data/LinkOpen.h"
#include "data/RecordDataFrame.h"
#include "data/TextDataFrame.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Gen5Text.h"
#include "data/gen5/Kes5Algebra.h"
#include "data/gen5/Kes5DynaMemory.h"
#include "data/gen5/Kes5Function.h"
#include "data/gen5/Kes5ListMatrix.h"
#include "data/gen5/Kes5ProgramFile.h"
#include "data/gen5/Kes5Settings.h"

IMPLEMENT_DYNCREATE(CKes5Mcs, CKesmoObject5)

using namespace gen5;

namespace {
template <class T>
CKesmoObject5* Make()
{
    // Gives null instead of throwing when the allocation fails, so a caller has one failure value
    // to test.
    return new (std::nothrow) T;
}

// The classes of type number -2, by the first name in this order that begins the item's name
// ("D_MEMG" is tried before "D_MEM").
const char* const kSettingsNames[] = {"RANGE", "RECRG", "var", "ANS", "eqn", "REPLAYI", "REPLAYO", "GMEM", "D_MEMG", "D_MEM"};

CKesmoObject5* ConstructSettingsObject(const char* name)
{
    // The result counts from 1, so case k belongs to kSettingsNames[k - 1]: "REPLAYI" is entry 5
    // and case 6. A name added to the table shifts the cases after it.
    switch (FindTagPrefixIndex(kSettingsNames, int(sizeof kSettingsNames / sizeof kSettingsNames[0]), name)) {
    case 1: return Make<CKes5TableRange>();
    case 2: return Make<CKes5RecursionRange>();
    case 3: return Make<CKes5CasVarMemory>();
    case 4: return Make<CKes5AlgebraAns>();
    case 5: return Make<CKes5AlgebraEqn>();
    case 6: return Make<CKes5AlgebraInputReplay>();
    case 7: return Make<CKes5AlgebraOutputReplay>();
    case 8: return Make<CKes5GraphMemory>();
    case 9: return Make<CKes5DynaGraphMemory>();
    case 10: return Make<CKes5DynaMemory>();
    default: return nullptr;
    }
}

bool BeginsWithAny(const char* name, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes) {
        // strncmp stops at the end of a shorter name, so such a name just does not match.
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return true;
    }
    return false;
}

// The header's number field of `size` bytes at `offset`, as the text line writes it.
long HeaderNumber(const BYTE* header, int offset, int size)
{
    return long(UnpackBigEndian(header + offset, size));
}
} // namespace

// The header only selects the class and is not stored in the new object. Null means a short or
// missing header, an unknown type or name, or a failed allocation.
CKesmoObject5* CKes5Mcs::ConstructMcsObject(const BYTE* header, int length)
{
    if (!header || length < kHeaderLength)
        return nullptr;
    // The type byte is signed: 0xFE is type -2, which an unsigned reading would turn into 254 and
    // miss its case.
    const int type = static_cast<signed char>(header[kTypeOffset]);
    const CString text = CodesToEscapedText(header + kNameOffset, kNameLength, 5);
    const char* name = text.GetString();
    switch (type) {
    case -2: return ConstructSettingsObject(name);
    case 0: return Make<CKes5VariableMemory>();
    case 1: return Make<CKes5ProgramFile>();
    case 2:
        return BeginsWithAny(name, {"AN", "BN", "CN"}) ? Make<CKes5RecursionFunction>() : Make<CKes5GraphFunction>();
    case 4: return Make<CKes5FunctionMemory>();
    // Types 5 and 6 each serve several classes. The special names are tried first, and whatever is
    // left is a plain list or matrix.
    case 5:
        if (BeginsWithAny(name, {"VMEM", "VWIN"}))
            return Make<CKes5ViewWindow>();
        if (BeginsWithAny(name, {"FACTOR"}))
            return Make<CKes5GraphFactor>();
        return Make<CKes5List>();
    case 6:
        if (BeginsWithAny(name, {"POLYCOEF", "POLYRSLT", "SIMLCOEF", "SIMLRSLT"}))
            return Make<CKes5Equation>();
        return Make<CKes5Matrix>();
    case 7: return Make<CKes5Picture>();
    default: return nullptr;
    }
}

CKesmoObject* CKes5Mcs::ConstructObject()
{
    return new (std::nothrow) CKes5Mcs;
}

CString CKes5Mcs::GetItemName(int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return CString();
    // These are the raw codes in front of the fill; text files use the escaped form from
    // FileNameText instead.
    return CString(header + kNameOffset, GetFilledLength(header + kNameOffset, kNameLength, 0xFF));
}

CString CKes5Mcs::GetOptionName(int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return CString();
    return CString(header + kOptionOffset, GetFilledLength(header + kOptionOffset, kOptionLength, 0xFF));
}

int CKes5Mcs::GetRecordIndex(int item, int /*part*/)
{
    // With one record per item the index is the item itself, and the part plays no role. The
    // position just behind the last item is valid too: with 3 items, -1 and 3 both give 3, while 4
    // gives -1.
    const int items = GetItemCount();
    if (item == -1)
        return items;
    return item >= 0 && item <= items ? item : -1;
}

int CKes5Mcs::GetDataClass()
{
    return 2;
}

int CKes5Mcs::IsTypeOf(CKesmoObject* other)
{
    if (!CKesmoObject::IsTypeOf(other))
        return 0;
    auto* mcs = dynamic_cast<CKes5Mcs*>(other);
    const BYTE* mine = GetHeader(0);
    const BYTE* theirs = mcs ? mcs->GetHeader(0) : nullptr;
    if (!mine || !theirs)
        return 0;
    // Only the first item of each object is compared, so objects of one class belong together when
    // their option names agree. An object without a header matches nothing.
    return std::strncmp(reinterpret_cast<const char*>(mine + kOptionOffset),
                        reinterpret_cast<const char*>(theirs + kOptionOffset), kOptionLength) == 0
               ? 1
               : 0;
}

int CKes5Mcs::HasEndOfHeader()
{
    return 1;
}

int CKes5Mcs::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length)
{
    return CompareHeaderFields(stored, other, length, {kOptionOffset, kOptionLength}, {kNameOffset, kNameLength});
}

unsigned CKes5Mcs::GetDataLength(int item, int /*part*/, int /*index*/)
{
    const BYTE* header = GetHeader(item);
    return header ? UnpackBigEndian(header + kCapacityOffset, 4) : 0;
}

// Looks up the capacity with the record index, which works only while records and items share
// their numbering. A class that stores several records per item needs its own version.
BYTE* CKes5Mcs::GetDataRecord(int record, int& length)
{
    length = 0;
    if (record < 0 || record >= GetRecordCount())
        return nullptr;
    int stored = 0;
    BYTE* bytes = GetRecord(record, stored, nullptr);
    if (!bytes)
        return nullptr;
    // The capacity says how much of the record counts; never more than the record holds.
    length = int(std::min<unsigned>(GetDataLength(record, 0, 0), unsigned(stored)));
    return bytes;
}

// All three outputs are set on every path. The header can be valid although the result is false,
// when the item has a header but no record.
bool CKes5Mcs::GetItemData(int item, const BYTE*& header, const BYTE*& record, int& length)
{
    header = GetHeader(item);
    record = header ? GetDataRecord(GetRecordIndex(item, 0), length) : nullptr;
    if (!record)
        length = 0;
    return record != nullptr;
}

BYTE* CKes5Mcs::AllocLastItemRecord(unsigned& size)
{
    // The size goes back to the caller separately, because an item of capacity 0 must be told
    // apart from a failed allocation.
    size = GetDataLength(GetItemCount() - 1, 0, 0);
    return AllocTextDataRecord(this, size);
}

// ---- text files ----------------------------------------------------------------------------------

int CKes5Mcs::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    // The fields are stored one by one as they are found, so after a failure the header may be
    // partly filled and must not be used.
    if (!file || !header || length < unsigned(kHeaderLength))
        return 0;
    static const char* const keywords[] = {kTextFrameHeader, "Format", "Type Number", "File Name",
                                           "Option Name", "Communication SW", "Capacity", "Data Type"};
    // The case numbers below are positions in keywords, so the two must change together. The frame
    // line and "Data Type" have to be present, but nothing is stored from them.
    for (int k = 0; k < 8; ++k) {
        CString line;
        int pos = 0;
        if (FindTextField(file, keywords[k], line, pos) != TEXT_FIELD_FOUND)
            return 0;
        CString value;
        const bool name = k == 3 || k == 4;
        const bool given = name ? GetNameFieldValue(line, pos, value) : GetTextFieldValue(line, pos, " \t", value);
        switch (k) {
        case 1:
            if (!given)
                return 0;
            StoreEscapedText(value, 5, header, kTagLength);
            break;
        case 2:
            if (!given)
                return 0;
            // WriteHeaderFields writes this byte unsigned, so type -2 appears as 254 in the file
            // and comes back here as 0xFE.
            header[kTypeOffset] = BYTE(ParseTextNumber(value) & 0xFF);
            break;
        case 3:
            if (!given)
                return 0;
            StoreFileName(value, header);
            break;
        case 4:
            // The one value that may be missing: an item without an option name is normal, so
            // given is not tested.
            StoreCodeFieldValue(line, pos, header + kOptionOffset, kOptionLength);
            break;
        case 5:
            if (!given)
                return 0;
            header[kCommSwOffset] = BYTE(ParseTextNumber(value) & 0xFF);
            break;
        case 6:
            if (!given)
                return 0;
            PackBigEndian(int(ParseTextNumber(value)), header + kCapacityOffset, 4);
            break;
        default:
            break;
        }
    }
    return 1;
}

int CKes5Mcs::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    unsigned size = 0;
    BYTE* record = AllocLastItemRecord(size);
    // Tested before the pointer: an item of capacity 0 has no data to read, and that is a success.
    if (size == 0)
        return 1;
    if (!record)
        return 0;
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    // Only the first size - 1 bytes are kept; lines beyond them are read but not collected.
    CString codes;
    if (!ReadEscapedLines(file, 5, size, codes))
        return 0;
    // The last byte of the record stays 0.
    const int kept = std::min(codes.GetLength(), int(size) - 1);
    // With a size of 10 and 12 codes read, 9 are copied and byte 9 remains 0.
    if (kept > 0)
        std::memcpy(record, codes.GetString(), std::size_t(kept));
    // The terminating byte is not counted, although the record has room for it.
    length = size - 1;
    return 1;
}

int CKes5Mcs::WriteHeaderFields(CKesmoTextFile* file, int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    CString type;
    type.Format("Type Number:%d", header[kTypeOffset]);
    CString communication;
    communication.Format("Communication SW:%d", header[kCommSwOffset]);
    CString capacity;
    capacity.Format("Capacity:%ld", HeaderNumber(header, kCapacityOffset, 4));
    // The && chain ends at the first line that cannot be written. The order is that of the
    // keywords in ReadHeaderRecord, with the "Data Type" line left to WriteHeaderRecordIndividual.
    return file->WriteLine("Format:" + CodesToEscapedText(header, kTagLength, 5)) && file->WriteLine(type) &&
                   file->WriteLine("File Name:" + FileNameText(header)) &&
                   file->WriteLine("Option Name:" + CodesToEscapedText(header + kOptionOffset, kOptionLength, 5)) &&
                   file->WriteLine(communication) && file->WriteLine(capacity)
               ? 1
               : 0;
}

int CKes5Mcs::HasHoldableName(int item)
{
    const BYTE* header = GetHeader(item);
    return header && IsHoldableNameText(FileNameText(header)) ? 1 : 0;
}

// The counterpart of StoreFileName: a class that overrides one has to override the other, as
// CKes5FunctionMemory does, or its names will not survive a save and a load.
CString CKes5Mcs::FileNameText(const BYTE* header)
{
    return CodesToEscapedText(header + kNameOffset, kNameLength, 5);
}

void CKes5Mcs::StoreFileName(const CString& value, BYTE* header)
{
    StoreEscapedText(value, 5, header + kNameOffset, kNameLength);
}

int CKes5Mcs::WriteDataTypeLine(CKesmoTextFile* file, const char* code)
{
    return file->WriteLine(CString("Data Type:") + code);
}

// The default code; a derived class overrides this to put its own on the line. ReadHeaderRecord
// does not use the value.
int CKes5Mcs::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "MP");
}

int CKes5Mcs::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    return WriteHeaderFields(file, item) && WriteHeaderRecordIndividual(file) ? 1 : 0;
}

int CKes5Mcs::WriteDataRecord(CKesmoTextFile* file, int item, int part)
{
    int length = 0;
    // Takes the whole stored record, not the part limited by the capacity that GetDataRecord would
    // give.
    const BYTE* record = GetRecord(GetRecordIndex(item, part), length, nullptr);
    if (!record || length < 1)
        return 0;
    // The text is first read back in memory and compared, so a refusal comes before any data line
    // is written. The three bytes 41 42 43 would come back as 41 42 00 and are refused, because
    // the last byte is always read as 0.
    const CString text = CodesToEscapedText(record, length, 5);
    // The reader keeps the codes that fit before the record's last byte and leaves zeros after them.
    if (FieldReadFromDataLines(text, 5, length - 1, length) != CString(reinterpret_cast<const char*>(record), length))
        return RefuseCodesReadBackOtherwise(file, GetGroupName(), GetItemName(item), 5);
    return WriteDataLines(file, text);
}

bool CKes5Mcs::OptionBeginsWith(const char* prefix)
{
    // Only the first item is asked. The length test keeps memcmp inside the option field when the
    // prefix is longer than it.
    const BYTE* header = GetHeader(0);
    const std::size_t n = std::strlen(prefix);
    return header && n <= std::size_t(kOptionLength) && std::memcmp(header + kOptionOffset, prefix, n) == 0;
}
