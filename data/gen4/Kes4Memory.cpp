/*
 * Turns the capacity in an item's header into a run of parts and moves those parts to and from
 * text files. GetMemoryLength is the root of the arithmetic: the part count and the part sizes
 * derive from it, and reading, writing and the backup's progress range all use them. A text load
 * therefore needs the item's header in place before ReadDataRecord runs, since the sizes come from
 * that header and not from the text. ConstructMemoryObject chooses the class by the two-byte type
 * code; the derived classes share this machinery, and the backup replaces the header lines and a
 * few link answers.
 */
#include "data/gen4/Kes4Memory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "common/link/LinkCom.h"
#include "data/KesDataStrings.h"
#include "data/LinkOpen.h"
#include "data/RecordDataFrame.h"
#include "data/TextDataFrame.h"

// Each macro names the direct base, so the run-time class chain of the three special memories
// leads through CKes4Memory to CKesmoObject4.
IMPLEMENT_DYNCREATE(CKes4Memory, CKesmoObject4)
IMPLEMENT_DYNCREATE(CKes4GraphMemory, CKes4Memory)
IMPLEMENT_DYNCREATE(CKes4DynamicMemory, CKes4Memory)
IMPLEMENT_DYNCREATE(CKes4BackUp, CKes4Memory)

using namespace gen4;

namespace kes4_memory {
namespace {
// The header lines after the three that every block begins with, in file order.
using Line = CKesmoObject4::HeaderLine;
// One table serves both WriteHeaderRecord and ReadHeaderRecord, so a changed row changes the
// written and the accepted format together. The four options lie back to back, 2 bytes each, at
// offsets 33, 35, 37 and 39.
const Line kLines[] = {
    {"Capacity", kMemoryCapacityOffset, 4, Line::Number, true},
    {"Data Name", kNameOffset, kNameLength, Line::Codes, true},
    {"Group Name", kGroupOffset, kGroupLength, Line::Codes, false},
    {"Model", kMemoryModelOffset, kMemoryModelLength, Line::Codes, true},
    {"Option1", kMemoryOptionOffset, 2, Line::Codes, false},
    {"Option2", kMemoryOptionOffset + 2, 2, Line::Codes, false},
    {"Option3", kMemoryOptionOffset + 4, 2, Line::Codes, false},
    {"Option4", kMemoryOptionOffset + 6, 2, Line::Codes, false},
};
constexpr int kLineCount = int(sizeof kLines / sizeof kLines[0]);

// The first four rows match kLines. The last one covers bytes 33 to 46 as a single hexadecimal
// field, where kLines has four separate options in bytes 33 to 40.
const Line kBackUpLines[] = {
    {"Capacity", kMemoryCapacityOffset, 4, Line::Number, true},
    {"Data Name", kNameOffset, kNameLength, Line::Codes, true},
    {"Group Name", kGroupOffset, kGroupLength, Line::Codes, false},
    {"Model", kMemoryModelOffset, kMemoryModelLength, Line::Codes, true},
    {"Option", kMemoryOptionOffset, kBackUpOptionLength, Line::Hex, false},
};
constexpr int kBackUpLineCount = int(sizeof kBackUpLines / sizeof kBackUpLines[0]);


bool IsEndLine(const CString& line)
{
    int pos = 0;
    return CKesmoTextFile::GetTokenExt(line, pos, ":", kTextFrameEnd) != 0;
}
} // namespace
} // namespace kes4_memory

CKesmoObject* CKes4Memory::ConstructObject()
{
    return new (std::nothrow) CKes4Memory;
}

// Needs a header that reaches at least through the two type bytes. The result is null when memory
// runs out, because the allocation does not throw.
CKesmoObject4* CKes4Memory::ConstructMemoryObject(const BYTE* header)
{
    const BYTE* code = header + kDataTypeOffset;
    if (std::memcmp(code, "GM", 2) == 0)
        return new (std::nothrow) CKes4GraphMemory;
    if (std::memcmp(code, "DM", 2) == 0)
        return new (std::nothrow) CKes4DynamicMemory;
    if (std::memcmp(code, "BU", 2) == 0)
        return new (std::nothrow) CKes4BackUp;
    return new (std::nothrow) CKes4Memory;
}

int CKes4Memory::GetNameCount()
{
    return 0;
}

CString CKes4Memory::GetGroupName()
{
    return HeaderText(0, kNameOffset, kNameLength);
}

unsigned CKes4Memory::GetMemoryLength(int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    // The test comes before the subtraction because the value is unsigned: a capacity of 1 would
    // otherwise wrap round to a huge length. A capacity of 65,003 gives 65,001 data bytes.
    const DWORD capacity = UnpackBigEndian(header + kMemoryCapacityOffset, 4);
    return capacity < 2 ? 0 : unsigned(capacity - 2);
}

int CKes4Memory::GetItemRecordCount(int item)
{
    return GetPartRecordCount(item, 0);
}

int CKes4Memory::GetPartRecordCount(int item, int /*element*/)
{
    // Subtracting 1 before the division rounds up without an extra part at an exact multiple:
    // 65,000 bytes give 1 part, 65,001 give 2 and 130,000 still give 2. Zero is caught first,
    // since 0 - 1 would wrap.
    const unsigned length = GetMemoryLength(item);
    return length == 0 ? 0 : int((length - 1) / kMemoryPartLength + 1);
}

unsigned CKes4Memory::GetDataLength(int item, int /*element*/, int piece)
{
    const int parts = GetPartRecordCount(item, 0);
    if (piece < 0 || piece >= parts)
        return 0;
    if (piece < parts - 1)
        return kMemoryPartLength;
    // With 130,003 data bytes there are 3 parts, and the last one holds 130,003 - 2 x 65,000 = 3
    // bytes.
    return GetMemoryLength(item) - kMemoryPartLength * unsigned(parts - 1);
}

int CKes4Memory::CheckItemSize(int item)
{
    // Reads the capacity itself, because GetMemoryLength answers 0 both for a capacity of 2, which
    // passes this test, and for one below 2, which does not.
    const BYTE* header = GetHeader(item);
    if (!header || UnpackBigEndian(header + kMemoryCapacityOffset, 4) < 2)
        return kStatusInvalid;
    return CKesmoObject4::CheckItemSize(item);
}

CString CKes4Memory::GetDataName(int item)
{
    return HeaderField(item, kNameOffset, kNameLength);
}

int CKes4Memory::IsTypeOf(CKesmoObject* other)
{
    return IsSameClassAndName(other);
}

int CKes4Memory::GetViewType(int /*mode*/, int /*item*/)
{
    return 0;
}

int CKes4Memory::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length)
{
    return CompareNameAndGroup(stored, other, length);
}

int CKes4Memory::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    return WriteHeaderLines(file, item, kes4_memory::kLines, kes4_memory::kLineCount);
}

int CKes4Memory::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    return length >= unsigned(kHeaderLength) ? ReadHeaderLines(file, header, kes4_memory::kLines, kes4_memory::kLineCount) : 0;
}

int CKes4Memory::HasHoldableName(int item)
{
    return IsHoldableNameText(HeaderText(item, kNameOffset, kNameLength)) ? 1 : 0;
}

int CKes4Memory::WriteDataRecord(CKesmoTextFile* file, int item, int element)
{
    // The item's parts lie in consecutive records from this index on, so the loop advances the
    // part and the record index together.
    int index = GetRecordIndex(item, element);
    if (index < 0 || item < 0 || item >= GetItemCount())
        return 0;
    const int parts = GetPartRecordCount(item, element);
    for (int part = 0; part < parts && index < GetRecordCount(); ++part, ++index) {
        int size = 0;
        const BYTE* record = GetRecord(index, size, nullptr);
        if (!record && size > 0)
            return 0;
        // One call for each part is what starts every part on a new line; ReadDataRecord depends
        // on that, as it does not carry the rest of a line into the next part.
        if (!WriteHexLines(file, record, size))
            return 0;
    }
    return 1;
}

int CKes4Memory::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    // The data belongs to the item added last, whose header already has to hold the capacity.
    const int last = GetItemCount() - 1;
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    const int parts = GetPartRecordCount(last, 0);
    bool ended = false;
    for (int part = 0; part < parts; ++part) {
        const int size = int(GetDataLength(last, 0, part));
        BYTE* record = AllocRecord(-1, size);
        if (!record) {
            ErrorMessage(IDS_DATA_MEMORY_LOW);
            MarkTextDataFaultShown();
            return 0;
        }
        // Cleared at once, so that a part cut short by an early end line holds zeros after the
        // bytes that were read.
        std::memset(record, 0, std::size_t(size));
        // After an early "%End" the remaining parts stay zero, so that the item keeps all its parts.
        for (int filled = 0; !ended && filled < size;) {
            if (!file->ReadLine(line) || line.IsEmpty())
                return 0;
            if (kes4_memory::IsEndLine(line)) {
                ended = true;
                break;
            }
            if (IsBlankTextLine(line))
                continue;
            CString bytes;
            if (!HexTextToBytes(line, bytes))
                return 0;
            // What does not fit the part is passed over; the next part starts with the next line.
            const int taken = std::min(bytes.GetLength(), size - filled);
            std::memcpy(record + filled, bytes.GetString(), std::size_t(taken));
            filled += taken;
            // Counts the bytes taken from the text only, so after an early end it stays below the
            // item's data length.
            length += unsigned(taken);
        }
    }
    if (ended)
        return 1;
    // With all parts full, the very next line has to be the end line. An item without data has no
    // parts and comes straight here.
    if (!file->ReadLine(line) || line.IsEmpty())
        return 0;
    return kes4_memory::IsEndLine(line) ? 1 : 0;
}

// ---- graph memories, dynamic memories ----------------------------------------------------------

CKesmoObject* CKes4GraphMemory::ConstructObject()
{
    return new (std::nothrow) CKes4GraphMemory;
}

CKesmoObject* CKes4DynamicMemory::ConstructObject()
{
    return new (std::nothrow) CKes4DynamicMemory;
}

// ---- backups -----------------------------------------------------------------------------------

CKesmoObject* CKes4BackUp::ConstructObject()
{
    return new (std::nothrow) CKes4BackUp;
}

int CKes4BackUp::GetDataClass()
{
    return 3;
}

int CKes4BackUp::HasEndOfHeader()
{
    return 0;
}

void CKes4BackUp::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    // Adding up the parts gives the same figure as the first item's data length; without an item
    // the range is 0 to 0.
    long total = 0;
    const int parts = GetPartRecordCount(0, 0);
    for (int part = 0; part < parts; ++part)
        total += long(GetDataLength(0, 0, part));
    link->SetBarRange(0, total, 0);
}

int CKes4BackUp::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    return WriteHeaderLines(file, item, kes4_memory::kBackUpLines, kes4_memory::kBackUpLineCount, " ");
}

int CKes4BackUp::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    return length >= unsigned(kHeaderLength) ? ReadHeaderLines(file, header, kes4_memory::kBackUpLines, kes4_memory::kBackUpLineCount, " ")
                                             : 0;
}
