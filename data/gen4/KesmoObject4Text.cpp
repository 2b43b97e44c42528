// The text-file side of the generation-4 base: the frame lines of each block and the block loop.
#include <cstring>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "data/KesDataStrings.h"
#include "data/TextDataFrame.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen4/KesmoObject4.h"

using namespace gen4;

namespace {
CKesmoObject* ConstructFromText(const BYTE* header, int length)
{
    return CKesmoObject4::ConstructKesmoObject(header, length);
}

int ReadHeaderFromText(CKesmoTextFile* file, BYTE* header, int& length, BYTE started)
{
    return CKesmoObject4::ReadKesmoHeader(file, header, length, started);
}

// The class's header lines, the item, and its data block.
int ReadBlock(CKesmoObject* object, CKesmoTextFile* file, BYTE* header, int length)
{
    auto* object4 = static_cast<CKesmoObject4*>(object);
    if (!object4->ReadHeaderRecord(file, header, unsigned(length)))
        return 0;
    if (object4->AddItem(header, length, 1) < 0) {
        ErrorMessage(IDS_DATA_MEMORY_LOW);
        MarkTextDataFaultShown();
        return 0;
    }
    // A header whose data could not be taken is a fault of the file: nothing is allocated for it.
    if (object4->CheckItemSize(object4->GetItemCount() - 1) != kStatusOk)
        return 0;
    unsigned count = 0;
    return object4->ReadDataRecord(file, count);
}

const TextDataReader kReader = {kHeaderLength, &ReadHeaderFromText, &ConstructFromText, &ReadBlock};
} // namespace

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
    return LoadTextDataBlocks(file, header, kReader);
}

int CKesmoObject4::SaveKesmoTextFile(CKesmoTextFile* file, CObList* list, int nested)
{
    (void)nested;
    if (!file)
        return 0;
    if (!list)
        return 1;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            return 0;
        int written = 0;
        if (object->GetChildCount() != 0)
            written = SaveKesmoTextFile(file, object->GetChildList(), 1);
        else if (auto* object4 = dynamic_cast<CKesmoObject4*>(object))
            written = object4->WriteDataLoop(file);
        if (!written)
            return 0;
    }
    return 1;
}

int CKesmoObject4::WriteDataLoop(CKesmoTextFile* file)
{
    const int items = GetItemCount();
    for (int item = 0; item < items; ++item) {
        if (!file->WriteLine(kTextFrameHeader) || !WriteHeaderRecord(file, item) ||
            !file->WriteLine(kTextFrameData))
            return 0;
        const int elements = GetDataCount(item);
        for (int element = 0; element < elements; ++element) {
            if (!WriteDataRecord(file, item, element))
                return 0;
        }
        if (!file->WriteLine(kTextFrameEnd))
            return 0;
    }
    return 1;
}
