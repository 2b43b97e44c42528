/*
 * Moves add-ins and memory backups between their stored form, a 38-byte header plus one
 * uninterpreted record, and a text form of keyword lines followed by hexadecimal data. The shared
 * base class handles the record; each derived class supplies its header's keyword table and the
 * offset of its capacity field. When reading, the item's header has to be in the object before its
 * data, because the record's size is taken from the capacity in the last item's header. Writing
 * follows the same keyword order that the reading tables expect.
 */
#include "data/gen5/Kes5Addin.h"

#include <cstring>
#include <new>

#include "common/files/KesmoTextFile.h"
#include "data/LinkOpen.h"
#include "data/RecordDataFrame.h"
#include "data/TextDataFrame.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Gen5HexBlock.h"

IMPLEMENT_DYNCREATE(CKes5BulkData, CKesmoObject5)
IMPLEMENT_DYNCREATE(CKes5Addin, CKes5BulkData)
IMPLEMENT_DYNCREATE(CKes5BackUp, CKes5BulkData)

using namespace gen5;

namespace {
constexpr int kFieldLength = 4; // the character fields and the numbers
constexpr int kAddinProcessOffset = 4;
constexpr int kAddinCountOffset = 8;
constexpr int kAddinLengthOffset = 12;
constexpr int kAddinCapacityOffset = 16;
constexpr int kAddinDriveOffset = 20;
constexpr int kMemoryTypeOffset = 4;
constexpr int kBackUpCapacityOffset = 8;
static_assert(kAddinDriveOffset + kFieldLength <= kHeaderLength);

// A number line of a header ("DataCount:%d"): the 32-bit field as the writer prints it.
CString NumberLine(const char* key, const char* format, const BYTE* field)
{
    CString line = key;
    // The bytes 00 01 00 00 with the key "Capacity:" give the line "Capacity:65536".
    line.AppendFormat(format, long(UnpackBigEndian(field, kFieldLength)));
    return line;
}

// One keyword of a header block and where its value goes.
struct HeaderKey {
    const char* keyword;
    enum Kind { None, Text, Number } kind;
    int offset;
    bool required; // a missing value fails the block
};

// Reads the keywords in order, lines before each passed over; 0 when one is missing, the file ends
// or a required value is not there.
int ReadHeaderKeys(CKesmoTextFile* file, BYTE* header, unsigned length, const HeaderKey* keys, int count)
{
    // The offsets in the tables are fixed places within a full header, so a shorter buffer is
    // refused before anything is stored.
    if (!file || !header || length < unsigned(kHeaderLength))
        return 0;
    for (int k = 0; k < count; ++k) {
        CString line;
        int pos = 0;
        // The search continues from the file's current place, so the table must list the keywords
        // in the order the writer puts them; one standing earlier in the file than its table
        // position is not found.
        if (FindTextField(file, keys[k].keyword, line, pos) != TEXT_FIELD_FOUND)
            return 0;
        if (keys[k].kind == HeaderKey::None)
            continue;
        CString value;
        if (!GetTextFieldValue(line, pos, " \t", value)) {
            if (keys[k].required)
                return 0;
            // An optional field without a value keeps the bytes the caller had in the header.
            continue;
        }
        // Both kinds fill a four-byte field: text as character codes, a number with its high byte
        // first, so "256" becomes 00 00 01 00.
        if (keys[k].kind == HeaderKey::Text)
            StoreEscapedText(value, 5, header + keys[k].offset, kFieldLength);
        else
            PackBigEndian(int(ParseTextNumber(value)), header + keys[k].offset, kFieldLength);
    }
    return 1;
}

// "Format:" and the three name lines that every header block has and these classes leave empty.
int WriteFrameLines(CKesmoTextFile* file, const BYTE* header)
{
    // The tag comes from the item's own header, which lets add-ins and backups share these lines.
    // The chain stops at the first line that cannot be written.
    return file->WriteLine("Format:" + CodesToEscapedText(header, kTagLength, 5)) && file->WriteLine("Type Number:") &&
                   file->WriteLine("File Name:") && file->WriteLine("Option Name:")
               ? 1
               : 0;
}
} // namespace

// ---- what both share -------------------------------------------------------------------------------

CKesmoObject* CKes5BulkData::ConstructObject()
{
    // With nothrow, running out of memory gives the caller a null pointer instead of an exception.
    return new (std::nothrow) CKes5BulkData;
}

int CKes5BulkData::CapacityOffset() const
{
    return 0;
}

// An item has exactly one record, so item and record numbers coincide and the part plays no role.
int CKes5BulkData::GetRecordIndex(int item, int /*part*/)
{
    const int items = GetItemCount();
    if (item == -1)
        return items;
    return item >= 0 && item <= items ? item : -1;
}

int CKes5BulkData::GetViewType(int /*mode*/, int /*item*/)
{
    return 0;
}

int CKes5BulkData::HasEndOfHeader()
{
    return 1;
}

unsigned CKes5BulkData::GetDataLength(int item, int /*part*/, int /*index*/)
{
    const BYTE* header = GetHeader(item);
    const int offset = CapacityOffset();
    // Offset 0 belongs to the tag, so it can stand for "no capacity field". The overridden
    // CapacityOffset lets this one method read offset 16 of an add-in and offset 8 of a backup.
    return header && offset > 0 ? UnpackBigEndian(header + offset, kFieldLength) : 0;
}

int CKes5BulkData::CheckItemSize(int item)
{
    // The limit passed on is 1 << 22 = 4,194,304 bytes, four times kMaxItemBytes.
    return CheckItemRecords(this, item, kMaxBulkItemBytes);
}

int CKes5BulkData::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    // The item being read is the last one in the object. A capacity of 0 succeeds without reading
    // any data lines.
    return ReadHexDataBlock(this, GetDataLength(GetItemCount() - 1, 0, 0), file, length);
}

int CKes5BulkData::WriteDataRecord(CKesmoTextFile* file, int item, int part)
{
    return WriteHexDataBlock(this, GetRecordIndex(item, part), file);
}

// ---- add-ins -----------------------------------------------------------------------------------------

CKesmoObject* CKes5Addin::ConstructObject()
{
    return new (std::nothrow) CKes5Addin;
}

CString CKes5Addin::GetGroupName()
{
    return "ADD-IN";
}

int CKes5Addin::GetDataClass()
{
    return 4;
}

int CKes5Addin::CapacityOffset() const
{
    return kAddinCapacityOffset;
}

int CKes5Addin::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    using K = HeaderKey;
    // The order matches WriteHeaderRecord. DataCount and DataLength are only stored; the record's
    // size comes from Capacity alone. Only the Format value is required.
    static const HeaderKey keys[] = {
        {kTextFrameHeader, K::None, 0, false},
        {"Format", K::Text, 0, true},
        {"Type Number", K::None, 0, false},
        {"File Name", K::None, 0, false},
        {"Option Name", K::None, 0, false},
        {"AddinProcess", K::Text, kAddinProcessOffset, false},
        {"DataCount", K::Number, kAddinCountOffset, false},
        {"DataLength", K::Number, kAddinLengthOffset, false},
        {"Capacity", K::Number, kAddinCapacityOffset, false},
        {"SaveDrive", K::Text, kAddinDriveOffset, false},
    };
    return ReadHeaderKeys(file, header, length, keys, int(sizeof keys / sizeof keys[0]));
}

int CKes5Addin::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    // Bytes 24 to 37 get no line, so the text form does not carry them.
    return WriteFrameLines(file, header) &&
                   file->WriteLine("AddinProcess:" +
                                   CodesToEscapedText(header + kAddinProcessOffset, kFieldLength, 5)) &&
                   file->WriteLine(NumberLine("DataCount:", "%ld", header + kAddinCountOffset)) &&
                   file->WriteLine(NumberLine("DataLength:", "%ld", header + kAddinLengthOffset)) &&
                   file->WriteLine(NumberLine("Capacity:", "%ld", header + kAddinCapacityOffset)) &&
                   file->WriteLine("SaveDrive:" + CodesToEscapedText(header + kAddinDriveOffset, kFieldLength, 5))
               ? 1
               : 0;
}

// ---- backups -----------------------------------------------------------------------------------------

CKesmoObject* CKes5BackUp::ConstructObject()
{
    return new (std::nothrow) CKes5BackUp;
}

CString CKes5BackUp::GetGroupName()
{
    return "Backup";
}

CString CKes5BackUp::GetItemName(int item)
{
    const BYTE* header = GetHeader(item);
    // The name is the four bytes as they stand, fill included, whereas the text file gets them in
    // escaped form.
    return header ? CString(header + kMemoryTypeOffset, kFieldLength) : CString();
}

int CKes5BackUp::GetDataClass()
{
    return 3;
}

int CKes5BackUp::CapacityOffset() const
{
    return kBackUpCapacityOffset;
}

int CKes5BackUp::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length)
{
    // Only bytes 4 to 7 are named for the comparison, so a difference in capacity does not make
    // two backups different items.
    return CompareHeaderFields(stored, other, length, {kMemoryTypeOffset, kFieldLength});
}

int CKes5BackUp::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    using K = HeaderKey;
    // Both fields need a value here: the memory type names the item and decides which backup it
    // replaces, and the capacity sizes its record.
    static const HeaderKey keys[] = {
        {kTextFrameHeader, K::None, 0, false},
        {"Format", K::Text, 0, true},
        {"Type Number", K::None, 0, false},
        {"File Name", K::None, 0, false},
        {"Option Name", K::None, 0, false},
        {"Memory Type", K::Text, kMemoryTypeOffset, true},
        {"Capacity", K::Number, kBackUpCapacityOffset, true},
    };
    return ReadHeaderKeys(file, header, length, keys, int(sizeof keys / sizeof keys[0]));
}

int CKes5BackUp::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    // The text holds the tag, the memory type and the capacity; bytes 12 to 37 are not written.
    return WriteFrameLines(file, header) &&
                   file->WriteLine("Memory Type:" + CodesToEscapedText(header + kMemoryTypeOffset, kFieldLength, 5)) &&
                   file->WriteLine(NumberLine("Capacity:", "%ld", header + kBackUpCapacityOffset))
               ? 1
               : 0;
}
