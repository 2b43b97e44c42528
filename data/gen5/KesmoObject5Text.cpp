// The text-file side of the generation-5 base: the frame lines of each block and the block loop.
#include <cstring>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "data/KesDataStrings.h"
#include "data/KesmoOlderObject.h"
#include "data/TextDataFrame.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Gen5Text.h"
#include "data/gen5/KesmoObject5.h"

using namespace gen5;

namespace {
// The frame lines that every block's header begins with, in their order.
const char* const kFrameKeywords[] = {kTextFrameHeader, "Format", "Type Number", "File Name", "Option Name"};
constexpr int kFrameKeywordCount = int(sizeof kFrameKeywords / sizeof kFrameKeywords[0]);
} // namespace

int CKesmoObject5::ReadHeaderRecord(CKesmoTextFile* file, BYTE* /*header*/, unsigned /*length*/)
{
    if (!file)
        return 0;
    for (const char* keyword : kFrameKeywords) {
        CString line;
        int pos = 0;
        if (FindTextField(file, keyword, line, pos) != TEXT_FIELD_FOUND)
            return 0;
    }
    return 1;
}

int CKesmoObject5::ReadKesmoHeader(CKesmoTextFile* file, BYTE* header, int& length, BYTE endAllowed)
{
    length = 0;
    if (!file || !header)
        return 0;
    BYTE work[kHeaderLength];
    std::memset(work, 0xFF, sizeof work);
    unsigned long position = 0;
    int lineCount = 0;
    if (!file->GetLine(position, lineCount))
        return 0;
    for (int k = 0; k < kFrameKeywordCount; ++k) {
        CString line;
        int pos = 0;
        switch (FindTextField(file, kFrameKeywords[k], line, pos)) {
        case TEXT_FIELD_FOUND:
            break;
        case TEXT_FIELD_END:
            // The end of the file where a block would begin ends a file that may end there.
            return k == 0 && endAllowed ? 1 : 0;
        default:
            return 0;
        }
        CString value;
        switch (k) {
        case 1:
            if (!GetTextFieldValue(line, pos, " \t", value))
                return 0;
            StoreEscapedText(value, 5, work, kTagLength);
            break;
        case 2:
            if (GetTextFieldValue(line, pos, " \t", value))
                work[kTypeOffset] = BYTE(ParseTextNumber(value) & 0xFF);
            break;
        case 3:
            if (GetNameFieldValue(line, pos, value))
                StoreEscapedText(value, 5, work + kNameOffset, kNameLength);
            break;
        case 4:
            StoreCodeFieldValue(line, pos, work + kOptionOffset, kOptionLength);
            break;
        default:
            break;
        }
    }
    // The class reads the same lines again.
    if (!file->SetLine(position, lineCount))
        return 0;
    std::memcpy(header, work, sizeof work);
    length = kHeaderLength;
    return 1;
}

CObList* CKesmoObject5::LoadKesmoTextFile(CKesmoTextFile* file, BYTE* header, int /*length*/)
{
    static const TextDataReader reader = GenerationTextReader<CKesmoObject5>(kHeaderLength);
    return EveryItemNamedOrNothing(LoadTextDataBlocks(file, header, reader), file->GetName());
}

int CKesmoObject5::SaveKesmoTextFile(CKesmoTextFile* file, CObList* list, int /*nested*/)
{
    return SaveGenerationTextBlocks<CKesmoObject5>(file, list);
}
