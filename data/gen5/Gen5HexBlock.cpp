/*
 * Turns an object's record into hexadecimal text lines and back. The reader sizes the record
 * first, looks for the data keyword, then fills the bytes line by line until the end keyword; only
 * there does it report the length, so a failed read leaves 0 in it. The writer fetches the stored
 * record and hands it to the shared line writer.
 */
#include "data/gen5/Gen5HexBlock.h"

#include <cstring>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "data/KesDataStrings.h"
#include "data/KesmoObject.h"
#include "data/TextDataFrame.h"

namespace gen5 {

int ReadHexDataBlock(CKesmoObject* object, unsigned size, CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    BYTE* record = AllocTextDataRecord(object, size);
    if (size == 0)
        return 1;
    if (!record)
        return 0;
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    unsigned offset = 0;
    for (;;) {
        if (!file->ReadLine(line) || line.IsEmpty())
            return 0;
        pos = 0;
        if (CKesmoTextFile::GetTokenExt(line, pos, ":", kTextFrameEnd)) {
            length = size;
            return 1;
        }
        int position = 0;
        for (int i = 0; i < line.GetLength(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            if (c == '\r' || c == '\n')
                continue;
            const unsigned value = c >= '0' && c <= '?' ? unsigned(c - '0') : unsigned(c) - 55u;
            // In "3A", '3' at position 0 stores 0x30 and 'A' (65 - 55 = 10) at position 1 adds to
            // it, giving 0x3A.
            if (offset < size) {
                if (position % 2 == 0)
                    record[offset] = BYTE(value << 4);
                else
                    record[offset] = BYTE(record[offset] + value);
            }
            if (position % 2 != 0)
                ++offset;
            ++position;
        }
    }
}

int WriteHexDataBlock(CKesmoObject* object, int index, CKesmoTextFile* file)
{
    int length = 0;
    const BYTE* record = object->GetRecord(index, length, nullptr);
    if (!record)
        return 0;
    return WriteHexLines(file, record, length);
}

} // namespace gen5
