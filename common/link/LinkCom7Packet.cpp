// The static packet functions of the generation-7 link and its in-place escaping.
#include <cstring>

#include "common/link/LinkCom7.h"

namespace {
constexpr unsigned kSizeDigitsOffset = 4;
// These offsets count from the start of the common block, which is text: two option characters,
// two digits of data type, eight digits of size, then a two-digit length per field, so the length
// of field 4 stands at 12 + 2 * 4 = 20.
constexpr unsigned kOptionOffset = 0;
constexpr unsigned kDataTypeOffset = 2;
constexpr unsigned kDataSizeOffset = 4;
constexpr unsigned kLengthsOffset = 12;
constexpr unsigned kMaxFieldLength = 255;
} // namespace

// Fills the first four bytes only. A packet with a body also needs MakePacketBodySize, because the
// size digits start right behind the flag. A null subtype gives "00".
void CLinkCom7::MakePacketHeader(unsigned char* header, BYTE type, const char* subtype, BYTE flag)
{
    header[0] = type;
    header[1] = static_cast<unsigned char>(subtype ? subtype[0] : '0');
    header[2] = static_cast<unsigned char>(subtype ? subtype[1] : '0');
    header[3] = flag;
}

// The digits must give the body as it is sent, so a body that grows in escaping needs a second
// call with the new length. A size of 256 is written as "0100".
void CLinkCom7::MakePacketBodySize(unsigned char* packet, unsigned size)
{
    Kes7PutHex(reinterpret_cast<char*>(packet + kSizeDigitsOffset), size, 4);
}

// Leaves the field length slots untouched: MakePacketDataCommonData must fill them before the
// block is sent, even when there are no fields.
void CLinkCom7::MakePacketDataCommon(unsigned char* block, const char* option, BYTE dataType,
                                     unsigned size)
{
    MakePacketDataCommonOption(block, option);
    MakePacketDataCommonDataType(block, dataType);
    MakePacketDataCommonSize(block, size);
}

void CLinkCom7::MakePacketDataCommon(unsigned char* block)
{
    MakePacketDataCommon(block, "00", 0, 0);
}

void CLinkCom7::MakePacketDataCommonOption(unsigned char* block, const char* option)
{
    block[kOptionOffset] = static_cast<unsigned char>(option ? option[0] : '0');
    block[kOptionOffset + 1] = static_cast<unsigned char>(option ? option[1] : '0');
}

void CLinkCom7::MakePacketDataCommonDataType(unsigned char* block, BYTE dataType)
{
    Kes7PutHex(reinterpret_cast<char*>(block + kDataTypeOffset), dataType, 2);
}

void CLinkCom7::MakePacketDataCommonSize(unsigned char* block, unsigned size)
{
    Kes7PutHex(reinterpret_cast<char*>(block + kDataSizeOffset), size, 8);
}

// Packs the fields with no separator or terminator, so the length slots alone tell them apart:
// "AB", null, "C" gives lengths 02, 00, 01 and the bytes "ABC". The result, 3 here, leaves out the
// common part, which the caller adds. A null array writes zero lengths.
unsigned CLinkCom7::MakePacketDataCommonData(unsigned char* block, const char* const fields[6])
{
    unsigned total = 0;
    for (unsigned i = 0; i < KES7_DATA_FIELD_COUNT; ++i) {
        const char* field = fields ? fields[i] : nullptr;
        unsigned length = field ? unsigned(std::strlen(field)) : 0;
        if (length > kMaxFieldLength)
            length = kMaxFieldLength;  // the length slot has two digits
        Kes7PutHex(reinterpret_cast<char*>(block + kLengthsOffset + 2 * i), length, 2);
        if (length)
            std::memcpy(block + KES7_DATA_COMMON_SIZE + total, field, length);
        total += length;
    }
    return total;
}

// Without the body flag the size digits may not be there, so they are not read.
unsigned CLinkCom7::GetPacketBodySize(const unsigned char* packet)
{
    if (packet[3] != KES7_FLAG_BODY)
        return 0;
    return Kes7HexValue(reinterpret_cast<const char*>(packet + kSizeDigitsOffset), 4);
}

unsigned CLinkCom7::GetPacketDataSize(const unsigned char* packet)
{
    return Kes7HexValue(reinterpret_cast<const char*>(packet + KES7_BODY_OFFSET + kDataSizeOffset), 8);
}

// The pointer leads into the packet and the text has no terminator, so callers must use the
// length. An empty field within the body gives a valid pointer with length 0; null means a bad
// index or lengths that don't fit.
unsigned char* CLinkCom7::GetDataPointer(unsigned char* packet, int field, unsigned& length)
{
    length = 0;
    if (!packet || field < 0 || field >= int(KES7_DATA_FIELD_COUNT))
        return nullptr;
    // The packet may lie in a buffer just large enough for its body: the lengths are believed only
    // as far as the body goes.
    const unsigned body = GetPacketBodySize(packet);
    // Ensures that the length slots lie inside the body and that the unsigned subtraction below
    // cannot wrap.
    if (body < KES7_DATA_COMMON_SIZE)
        return nullptr;
    const char* lengths = reinterpret_cast<const char*>(packet + KES7_BODY_OFFSET + kLengthsOffset);
    unsigned offset = 0;
    // A field starts where the ones before it end: with lengths 02, 00, 01, field 2 starts at
    // offset 2.
    for (int i = 0; i < field; ++i)
        offset += Kes7HexValue(lengths + 2 * i, 2);
    const unsigned fieldLength = Kes7HexValue(lengths + 2 * field, 2);
    if (offset + fieldLength > body - KES7_DATA_COMMON_SIZE)
        return nullptr;
    length = fieldLength;
    return packet + KES7_DATA_FIELDS_OFFSET + offset;
}

unsigned CLinkCom7::GetDataPacketTotal(const unsigned char* packet)
{
    return Kes7HexValue(reinterpret_cast<const char*>(packet + KES7_BODY_OFFSET), 4);
}

// Packet numbers start at 1, as WriteData sends them, so the last packet's number equals the
// total.
unsigned CLinkCom7::GetDataPacketNo(const unsigned char* packet)
{
    return Kes7HexValue(reinterpret_cast<const char*>(packet + KES7_BODY_OFFSET + 4), 4);
}

// An unknown or null name gives the index of the table's closing empty row, not a negative value,
// so the result can always index the table.
int CLinkCom7::GetBitmapType(const char* text)
{
    int row = 0;
    for (; Kes7BitmapTypes[row].szName[0]; ++row) {
        if (text && std::strncmp(Kes7BitmapTypes[row].szName, text, KES7_SCREEN_TYPE_LENGTH) == 0)
            return row;
    }
    return row;
}

int CLinkCom7::GetBitmapSize(const char* text, int& bytesPerRow, int& rows)
{
    const tagKES7_BITMAP_TYPE& row = Kes7BitmapTypes[GetBitmapType(text)];
    bytesPerRow = int(row.dwBytesPerRow);
    rows = int(row.dwRows);
    return bytesPerRow != 0 && rows != 0 ? 1 : 0;
}

int CLinkCom7::IsChange(const unsigned char* packet)
{
    return packet[0] == KES7_TYPE_CHANGE ? 1 : 0;
}

// The list must end with KES7_TYPE_LIST_END, since nothing else stops the search.
int CLinkCom7::IsReadPacket(const unsigned char* packet, const unsigned char* list)
{
    for (; *list != KES7_TYPE_LIST_END; ++list) {
        if (*list == packet[0])
            return 1;
    }
    return 0;
}

// The buffer needs room for the escaped length, not just the plain one. When the result would
// exceed a packet buffer, it returns 0 and leaves the bytes unchanged.
WORD CLinkCom7::Cnvrt_CtrlToTwo(unsigned char* buffer, WORD length)
{
    if (Kes7EscapedLength(buffer, length) > KES7_PACKET_BUFFER_SIZE)
        return 0;
    // Escaped bytes may overtake the plain ones: escape through a scratch area.
    unsigned char scratch[KES7_PACKET_BUFFER_SIZE] = {};
    WORD out = 0;
    EscapeControlBytes(buffer, length, scratch, out);
    std::memcpy(buffer, scratch, out);
    return out;
}

// Bytes past the returned length are leftovers of the escaped form.
WORD CLinkCom7::Cnvrt_TwoToCtrl(unsigned char* buffer, WORD length)
{
    // The plain bytes never overtake the escaped ones, so this works in place.
    WORD out = 0;
    UnescapeControlBytes(buffer, buffer, length, out);
    return out;
}
