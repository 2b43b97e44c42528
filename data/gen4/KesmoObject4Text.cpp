// The text-file side of the generation-4 base: the frame lines of each block and the block loop.
#include <algorithm>
#include <cstring>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "data/KesDataStrings.h"
#include "data/KesmoOlderObject.h"
#include "data/TextDataFrame.h"
#include "data/gen4/Gen4Header.h"
#include "data/LinkOpen.h"
#include "data/RecordFileMessages.h"
#include "data/gen4/KesmoObject4.h"

using namespace gen4;

int CKesmoObject4::ReadKesmoHeader(CKesmoTextFile* file, BYTE* header, int& length, BYTE started)
{
    length = 0;
    if (!file || !header)
        return 0;
    BYTE work[kHeaderLength];
    std::memset(work, 0xFF, sizeof work);
    static const char* const keywords[] = {kTextFrameHeader, "Format", "Communication SW", "Data Type"};
    for (int k = 0; k < 4; ++k) {
        CString line;
        int pos = 0;
        switch (FindTextField(file, keywords[k], line, pos)) {
        case TEXT_FIELD_FOUND:
            break;
        case TEXT_FIELD_END:
            // The end of the file where a block would begin ends a file that had blocks.
            return k == 0 && started ? 1 : 0;
        default:
            return 0;
        }
        if (k == 0)
            continue;
        CString value;
        if (!GetTextFieldValue(line, pos, " ", value))
            return 0;
        switch (k) {
        case 1:
            StoreEscapedText(value, 4, work + kTagOffset, kTagLength);
            break;
        case 2:
            work[kCommSwOffset] = BYTE(ParseTextNumber(value) & 0xFF);
            break;
        default:
            StoreEscapedText(value, 4, work + kDataTypeOffset, kDataTypeLength);
            break;
        }
    }
    std::memcpy(header, work, sizeof work);
    length = kHeaderLength;
    return 1;
}

CObList* CKesmoObject4::LoadKesmoTextFile(CKesmoTextFile* file, BYTE* header, int /*length*/)
{
    static const TextDataReader reader = GenerationTextReader<CKesmoObject4>(kHeaderLength);
    return EveryItemNamedOrNothing(LoadTextDataBlocks(file, header, reader), file->GetName());
}

int CKesmoObject4::SaveKesmoTextFile(CKesmoTextFile* file, CObList* list, int /*nested*/)
{
    return SaveGenerationTextBlocks<CKesmoObject4>(file, list);
}

// ---- items of one code string ------------------------------------------------------------------

int CKesmoObject4::CodeRecordIndex(int item)
{
    const int items = GetItemCount();
    if (item == -1)
        return items;
    return item >= 0 && item <= items ? item : -1;
}

unsigned CKesmoObject4::CodeRecordLength(int item, int capacityOffset)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    const DWORD capacity = UnpackBigEndian(header + capacityOffset, 4);
    return capacity < 2 ? 0 : unsigned(capacity - 2);
}

int CKesmoObject4::CheckCodeRecordSize(int item, int capacityOffset)
{
    const BYTE* header = GetHeader(item);
    // The record holds at least its end byte: a smaller capacity cannot be valid (below 2 its
    // length would underflow, and an item without a record would shift the records of the items
    // after it).
    if (!header || UnpackBigEndian(header + capacityOffset, 4) < 3)
        return kStatusInvalid;
    return CKesmoObject4::CheckItemSize(item);
}

namespace {
// The codes of a record that the text form writes: those before its end byte 0xFF. The reader ends
// them with that byte and fills a record longer than the text with zeros after it (the capacity
// line keeps the record's length). So only a record with an end byte and nothing but zeros after it
// comes back as it was: -1 for any other (a byte after the end byte, or no end byte, would be lost).
int TextCodeCount(const BYTE* record, int length)
{
    const BYTE* end = std::find(record, record + length, BYTE(0xFF));
    if (end == record + length || std::any_of(end + 1, record + length, [](BYTE b) { return b != 0; }))
        return -1;
    return int(end - record);
}
} // namespace

int CKesmoObject4::WriteCodeRecord(CKesmoTextFile* file, int item)
{
    int length = 0;
    const BYTE* record = GetItemRecord(item, length);
    if (!record)
        return 0;
    const CString text = CodesToEscapedText(record, length, 4);
    const char* cause = nullptr;
    const int codes = TextCodeCount(record, length);
    if (codes < 0)
        cause = "holds bytes after its end mark that a text file cannot keep";
    else if (CodesReadFromDataLines(text, 4).Left(codes) != CString(reinterpret_cast<const char*>(record), codes))
        // Written one after the other, the spellings of some codes read as the spelling of another.
        cause = "holds codes whose spellings in a text file read back as other codes";
    if (cause) {
        // Refused rather than saved otherwise: the file that was there stays, and the user hears
        // which item and why.
        const CString name = GetDataName(item);
        CString reason;
        reason.Format("%s \"%s\" %s; a record file (.kes) keeps them.", GetGroupName().GetString(),
                      CodesToEscapedText(reinterpret_cast<const BYTE*>(name.GetString()), name.GetLength(), 4).GetString(),
                      cause);
        ShowCatalogFileSaveFailed(file->GetName(), reason.GetString());
        return 0;
    }
    return WriteDataLines(file, text);
}

int CKesmoObject4::ReadCodeRecord(CKesmoTextFile* file, int capacityOffset, unsigned& length)
{
    length = 0;
    const int last = GetItemCount() - 1;
    const unsigned size = CodeRecordLength(last, capacityOffset);
    if (size == 0)
        return 1;
    BYTE* record = AllocRecord(-1, int(size));
    if (!record) {
        ErrorMessage(IDS_DATA_MEMORY_LOW);
        MarkTextDataFaultShown();
        return 0;
    }
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    // Only the first size - 1 codes are kept; lines beyond them are read but not collected.
    CString text;
    if (!ReadEscapedLines(file, 4, size, text))
        return 0;
    // The line end of the last line written adds one code too many, which this cuts off: where the
    // capacity leaves room for it (a capacity larger than the text), by dropping it from the codes
    // read whole, else by the capacity.
    int kept = std::min(text.GetLength(), int(size) - 1);
    if (kept > 0 && kept == text.GetLength() && text[kept - 1] == '\r')
        --kept;
    std::memcpy(record, text.GetString(), std::size_t(kept));
    record[kept] = 0xFF;
    length = unsigned(kept) + 1;
    return 1;
}

// ---- comparisons by name -----------------------------------------------------------------------

int CKesmoObject4::CompareNameAndGroup(const BYTE* stored, const BYTE* other, int length)
{
    return CompareHeaderFields(stored, other, length, {kNameOffset, kNameLength}, {kGroupOffset, kGroupLength});
}

int CKesmoObject4::IsSameClassAndName(CKesmoObject* other)
{
    auto* object = dynamic_cast<CKesmoObject4*>(other);
    if (!object || object->GetRuntimeClass() != GetRuntimeClass())
        return 0;
    const BYTE* mine = GetHeader(0);
    const BYTE* theirs = object->GetHeader(0);
    if (!mine || !theirs)
        return 0;
    return std::strncmp(reinterpret_cast<const char*>(mine + kNameOffset),
                        reinterpret_cast<const char*>(theirs + kNameOffset), kNameLength) == 0
               ? 1
               : 0;
}
