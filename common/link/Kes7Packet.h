// Generation-7 packets: a type byte, a two-character subtype, a flag that says whether a body
// follows, four hexadecimal digits of body size, the body, and two hexadecimal checksum digits.
//
// On the wire the bodies of command and data packets are escaped (control bytes and '\' become
// two-byte pairs) and the size digits give the escaped size; in a packet buffer after reception the
// body is plain and the size digits give the plain size. The checksum is not kept in the buffer.
//
// The static functions of CLinkCom7 (common/LinkCom7.h) build and take these structures apart; this
// header holds the layouts, the tables and the escaping.
#pragma once
#include <cstddef>

#include "platform/Types.h"

// Packet types.
enum : BYTE {
    KES7_TYPE_COMMAND = 0x01,    // body: none, or a data-common block
    KES7_TYPE_DATA = 0x02,       // body: packet count, packet number, data
    KES7_TYPE_CHANGE = 0x03,     // role change: the other side speaks next
    KES7_TYPE_CHECK = 0x05,      // connection check: "00" first, "01" later
    KES7_TYPE_ACK = 0x06,        // acknowledge: "00" plain, "01" overwrite
    KES7_TYPE_SCREEN = 0x0B,     // real-time screen (own layout, no subtype, no escaping)
    KES7_TYPE_NAK = 0x15,        // refusal: "01" send again, "02", "04", "05" command answers
    KES7_TYPE_TERMINATE = 0x18,  // "00" normal end, "01" cancelled, "02" time-out
    KES7_TYPE_LIST_END = 0x1F,   // ends the type lists of IsReadPacket
};

// Extension flag.
enum : char { KES7_FLAG_NO_BODY = '0', KES7_FLAG_BODY = '1' };

enum : unsigned {
    KES7_PACKET_BUFFER_SIZE = 4096,  // one packet buffer of the link
    KES7_HEADER_SIZE = 4,            // type, subtype, flag
    KES7_BODY_OFFSET = 8,            // header and size digits
    KES7_MAX_BODY = KES7_PACKET_BUFFER_SIZE - KES7_BODY_OFFSET,
    KES7_CHECKSUM_DIGITS = 2,
    KES7_DATA_COMMON_SIZE = 24,      // the fixed part of a command body
    KES7_DATA_FIELD_COUNT = 6,
    KES7_DATA_FIELDS_OFFSET = KES7_BODY_OFFSET + KES7_DATA_COMMON_SIZE,  // packet byte 32
    KES7_DATA_PACKET_HEAD = 8,       // packet count and number of a data packet's body
    KES7_DATA_CHUNK = 256,           // data bytes of one data packet before escaping
    KES7_SCREEN_TYPE_LENGTH = 5,     // "TYP01"
};

#pragma pack(push, 1)
struct tagKES7_PACKET_HEADER {
    BYTE byType;
    char szSubType[2];   // normally two decimal digits
    char cExtension;     // KES7_FLAG_NO_BODY or KES7_FLAG_BODY
};

struct tagKES7_PACKET {
    tagKES7_PACKET_HEADER header;
    char szBodySize[4];  // "%04X", only when the flag is '1'
    BYTE abyBody[KES7_MAX_BODY];
};

// The body of a command packet; the six fields follow back to back, without terminators.
struct tagKES7DATA_COMMON {
    char szOption[2];      // default "00"
    char szDataType[2];    // "%02X" of a byte
    char szDataSize[8];    // "%08X" of a 32-bit value
    char aszLength[6][2];  // "%02X" lengths of fields 0 to 5
};
#pragma pack(pop)
static_assert(sizeof(tagKES7_PACKET_HEADER) == 4, "packet header is 4 bytes");
static_assert(sizeof(tagKES7_PACKET) == KES7_PACKET_BUFFER_SIZE, "one packet fills one buffer");
static_assert(sizeof(tagKES7DATA_COMMON) == KES7_DATA_COMMON_SIZE, "data-common block is 24 bytes");

// One row of the bitmap-type table of real-time screen packets; the table ends with an empty name.
struct tagKES7_BITMAP_TYPE {
    char szName[6];
    DWORD dwBytes;
    DWORD dwBytesPerRow;
    DWORD dwRows;
};
extern const tagKES7_BITMAP_TYPE Kes7BitmapTypes[];

// The commands whose answer is a list of item packets, and the subtype of those item packets.
struct tagKES7_COMMAND_ANSWER {
    char szCommand[3];
    char szAnswer[3];
};
enum : int { KES7_COMMAND_ANSWER_ROWS = 3 };
extern const tagKES7_COMMAND_ANSWER Kes7CommandAnswers[KES7_COMMAND_ANSWER_ROWS];
// The row whose command equals the two characters of `code`, or -1.
int FindKes7CommandAnswer(const char* code);

// Escapes `length` bytes of `source` into `destination`, which must hold 2 × `length` bytes: a byte
// below 0x20 becomes 0x5C and the byte plus 0x20, a 0x5C becomes 0x5C 0x5C, every other byte is
// copied. `outLength` gets the bytes written.
void EscapeControlBytes(const unsigned char* source, WORD length, unsigned char* destination,
                        WORD& outLength);
// Undoes EscapeControlBytes over `length` bytes of `source` (the destination may be the source). A
// lone 0x5C at the very end, which a sender never writes, is copied as it is.
void UnescapeControlBytes(const unsigned char* source, unsigned char* destination, WORD length,
                          WORD& outLength);
// The length that escaping `length` bytes would give.
std::size_t Kes7EscapedLength(const unsigned char* source, std::size_t length);

// The value of up to `count` hexadecimal digits (either case) read with base 16: reading stops at
// the first character that is not a digit, as strtoul does.
unsigned Kes7HexValue(const char* digits, unsigned count);
// Writes `value` as exactly `count` upper-case hexadecimal digits (the low digits when it is larger),
// without a terminator.
void Kes7PutHex(char* destination, unsigned value, unsigned count);
