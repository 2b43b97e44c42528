/*
 * Keeps bitmap items with one record per colour and sheet, and carries them to and from text
 * files. The header's height and width fix the size of a record, and its colours and sheets fix
 * how many records the item has. A record begins with its sheet and colour numbers, followed by
 * the dots. When text is read, the header must be stored before its records, as ReadDataRecord
 * takes both figures from the last item.
 */
#include "data/gen4/Kes4Image.h"

#include <climits>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "data/KesDataStrings.h"
#include "data/LinkOpen.h"
#include "data/RecordDataFrame.h"
#include "data/TextDataFrame.h"

IMPLEMENT_DYNCREATE(CKes4Image, CKesmoObject4)
IMPLEMENT_DYNCREATE(CKes4Picture, CKes4Image)

using namespace gen4;

namespace kes4_image {
namespace {
// The header lines after the three that every block begins with, in file order.
using Line = CKesmoObject4::HeaderLine;
const Line kLines[] = {
    {"Height", kImageHeightOffset, 2, Line::Number, true},
    {"Width", kImageWidthOffset, 2, Line::Number, true},
    {"Data Name", kNameOffset, kNameLength, Line::Codes, true},
    {"Group Name", kGroupOffset, kGroupLength, Line::Codes, false},
    {"Start Position", kImageStartOffset, 2, Line::Raw, true},
    {"Direction", kImageDirectionOffset, 1, Line::Raw, true},
    {"Byte Direction", kImageByteDirectionOffset, 1, Line::Raw, true},
    {"Bit Weight", kImageBitWeightOffset, 1, Line::Raw, true},
    {"Colors", kImageColorsOffset, 2, Line::Number, true},
    {"Sheets", kImageSheetsOffset, 2, Line::Number, true},
    {"Option1", kImageOptionOffset, 2, Line::Codes, false},
    {"Option2", kImageOptionOffset + 2, 2, Line::Codes, false},
    {"Option3", kImageOptionOffset + 4, 2, Line::Codes, false},
    {"Option4", kImageOptionOffset + 6, 2, Line::Codes, false},
};
constexpr int kLineCount = int(sizeof kLines / sizeof kLines[0]);

} // namespace
} // namespace kes4_image

CKesmoObject* CKes4Image::ConstructObject()
{
    return new (std::nothrow) CKes4Image;
}

CKesmoObject4* CKes4Image::ConstructImageObject(const BYTE* header)
{
    if (std::memcmp(header + kDataTypeOffset, "PC", 2) == 0)
        return new (std::nothrow) CKes4Picture;
    return new (std::nothrow) CKes4Image;
}

int CKes4Image::GetNameCount()
{
    return 0;
}

// The title comes from the name field of the first item, not from the group field, so an image is
// listed under its own name.
CString CKes4Image::GetGroupName()
{
    return HeaderText(0, kNameOffset, kNameLength);
}

int CKes4Image::GetDataCount(int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    // Up to 65,535 x 65,535: kept within an int, far beyond any record limit.
    const long long records =
        (long long)UnpackBigEndian(header + kImageColorsOffset, 2) * UnpackBigEndian(header + kImageSheetsOffset, 2);
    return records > INT_MAX ? INT_MAX : int(records);
}

int CKes4Image::IsTypeOf(CKesmoObject* other)
{
    return IsSameClassAndName(other);
}

int CKes4Image::GetViewType(int /*mode*/, int /*item*/)
{
    return 0;
}

unsigned CKes4Image::GetDataLength(int item, int /*element*/, int /*piece*/)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    // A dot takes one bit: 64 x 128 gives 8,192 dots, so 1,024 bytes plus the head. The largest
    // product, 65,535 x 65,535 = 4,294,836,225, still fits the unsigned 32-bit DWORD.
    const DWORD dots = UnpackBigEndian(header + kImageHeightOffset, 2) * UnpackBigEndian(header + kImageWidthOffset, 2);
    return unsigned(dots / 8 + kImageRecordHead);
}

CString CKes4Image::GetDataName(int item)
{
    return HeaderField(item, kNameOffset, kNameLength);
}

int CKes4Image::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length)
{
    return CompareNameAndGroup(stored, other, length);
}

int CKes4Image::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    return WriteHeaderLines(file, item, kes4_image::kLines, kes4_image::kLineCount);
}

int CKes4Image::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    return length >= unsigned(kHeaderLength) ? ReadHeaderLines(file, header, kes4_image::kLines, kes4_image::kLineCount) : 0;
}

// Unlike a graph function, an image gets no exception for a name of fill, since its "Data Name"
// line must carry a value.
int CKes4Image::HasHoldableName(int item)
{
    return IsHoldableNameText(HeaderText(item, kNameOffset, kNameLength)) ? 1 : 0;
}

// Bytes 0-1 go out as the sheet and 2-3 as the colour, in decimal, and the rest as hexadecimal
// lines: a record that begins 00 02 00 01 gives "Sheet:2" and "Color:1". ReadDataRecord needs the
// sheet before the colour.
int CKes4Image::WriteDataRecord(CKesmoTextFile* file, int item, int element)
{
    const int index = GetRecordIndex(item, element);
    int size = 0;
    const BYTE* record = index >= 0 && item >= 0 && item < GetItemCount() ? GetRecord(index, size, nullptr) : nullptr;
    if (!record || size < kImageRecordHead)
        return 0;
    CString sheet;
    sheet.Format("Sheet:%d", int(UnpackBigEndian(record, 2)));
    CString color;
    color.Format("Color:%d", int(UnpackBigEndian(record + 2, 2)));
    if (!file->WriteLine(sheet) || !file->WriteLine(color))
        return 0;
    return WriteHexLines(file, record + kImageRecordHead, size - kImageRecordHead);
}

// Works through the lines up to the end line by their kind: "Sheet:" adds a record, "Color:"
// completes its head, and other lines must be bitmap bytes for the current record. A fault returns
// 0 at once, without removing the records already added.
int CKes4Image::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    const int last = GetItemCount() - 1;
    const int n = int(GetDataLength(last, 0, 0));
    const int expected = GetDataCount(last);
    // Every earlier item owns exactly its records, so this item's records begin here.
    const int first = GetRecordCount();
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    // True between a "Sheet:" line and its "Color:" line, so that a second sheet, a stray colour
    // or the end line is refused at the wrong moment.
    bool colourPending = false;
    BYTE* record = nullptr;
    int write = 0;
    for (;;) {
        // A blank line or the end of the file before the end line is a fault, so a block cut short
        // does not pass as complete.
        if (!file->ReadLine(line) || line.IsEmpty() || IsBlankTextLine(line))
            return 0;
        pos = 0;
        if (CKesmoTextFile::GetTokenExt(line, pos, ":", kTextFrameEnd)) {
            // A sheet without its colour, or fewer records than the item announces, would leave the
            // item short and shift the records of the items after it.
            return !colourPending && GetRecordCount() - first == expected ? 1 : 0;
        }
        pos = 0;
        if (CKesmoTextFile::GetTokenExt(line, pos, ":", "Sheet")) {
            CString value;
            if (colourPending || !GetTextFieldValue(line, pos, "", value))
                return 0;
            // With 3 colours and 2 sheets announced, a seventh "Sheet:" line fails here, before
            // memory is taken.
            if (GetRecordCount() - first >= expected)
                return 0;
            record = AllocRecord(-1, n);
            if (!record) {
                ErrorMessage(IDS_DATA_MEMORY_LOW);
                MarkTextDataFaultShown();
                return 0;
            }
            // Bitmap lines may fill less than the record; the bytes they leave out stay zero.
            std::memset(record, 0, std::size_t(n));
            PackBigEndian(int(ParseTextNumber(value)), record, 2);
            write = kImageRecordHead;
            colourPending = true;
            continue;
        }
        pos = 0;
        if (CKesmoTextFile::GetTokenExt(line, pos, ":", "Color")) {
            CString value;
            if (!colourPending || !GetTextFieldValue(line, pos, "", value))
                return 0;
            PackBigEndian(int(ParseTextNumber(value)), record + 2, 2);
            colourPending = false;
            continue;
        }
        // A bitmap line: only after a "Sheet:" line, only hexadecimal digits in pairs, and no more
        // than the record holds.
        CString bytes;
        // The room left is n minus write, so this test keeps the copy below inside the record.
        if (!record || !HexTextToBytes(line, bytes) || bytes.GetLength() > n - write)
            return 0;
        std::memcpy(record + write, bytes.GetString(), std::size_t(bytes.GetLength()));
        write += bytes.GetLength();
        length += unsigned(n);
    }
}

CKesmoObject* CKes4Picture::ConstructObject()
{
    return new (std::nothrow) CKes4Picture;
}
