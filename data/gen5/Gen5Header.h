// The generation-5 header: 38 bytes after the ':' of a header record, the same on the link and in
// record files. It begins with a 4-character tag; what follows depends on the tag. Multi-byte
// numbers of the header are big-endian.
#pragma once
#include <array>
#include <cstddef>

#include "platform/Types.h"

namespace gen5 {

constexpr int kHeaderLength = 38;
constexpr int kTagLength = 4;

// Fields of a main-memory item header ("MCS1"); the base text reader also stores the type number
// and the two names at these offsets whatever the tag.
constexpr int kCommSwOffset = 4;     // communication software number
constexpr int kCapacityOffset = 5;   // length of the item's data record, 4 bytes
constexpr int kTypeOffset = 9;       // type number, a signed byte (0xFE is -2)
constexpr int kNameOffset = 10;      // file (data) name, calculator characters, 0xFF fill
constexpr int kNameLength = 8;
constexpr int kOptionOffset = 18;    // option name, calculator characters, 0xFF fill
constexpr int kOptionLength = 8;
static_assert(kOptionOffset + kOptionLength <= kHeaderLength);

// Tags, in the order of their index (1 to 8).
enum : int {
    TAG_MODEL = 1,   // "MDL1": the model and the line settings, opening every transfer
    TAG_ITEM,        // "MCS1": one main-memory item
    TAG_BACKUP,      // "BKU1"
    TAG_ADDIN,       // "ADD1"
    TAG_BACKUP2,     // "BKU2"
    TAG_ADDIN2,      // "ADD2"
    TAG_SETUP,       // "SET1"
    TAG_END,         // "END1": the end of a transfer or a record file
};
inline constexpr const char* kTags[] = {"MDL1", "MCS1", "BKU1", "ADD1", "BKU2", "ADD2", "SET1", "END1"};
constexpr int kTagCount = int(sizeof kTags / sizeof kTags[0]);

// The model header ("MDL1"): the fields the PC fills and reads.
constexpr int kModelCodeOffset = 4; // 5 characters
constexpr int kBaudOffset = 10;     // the baud rate as 6 decimal digits, "038400"
constexpr int kBaudLength = 6;
constexpr int kParityOffset = 16;   // 'E' even, 'N' none, 'O' odd
constexpr int kVersionOffset = 17;  // "0.34"

// The model header the PC sends when it transmits: model code "MV601", 38400 baud, no parity,
// version "0.34", the numbers 4096, 1024 and 256, then 0x07; every other byte 0xFF.
constexpr std::array<BYTE, kHeaderLength> MakeModelHeader()
{
    std::array<BYTE, kHeaderLength> h{};
    for (BYTE& b : h)
        b = 0xFF;
    const char* texts[] = {"MDL1", "MV601", "038400", "N", "0.34"};
    const int offsets[] = {0, kModelCodeOffset, kBaudOffset, kParityOffset, kVersionOffset};
    for (int t = 0; t < 5; ++t) {
        for (int i = 0; texts[t][i]; ++i)
            h[std::size_t(offsets[t] + i)] = BYTE(texts[t][i]);
    }
    const unsigned numbers[] = {4096, 1024, 256};
    for (int n = 0; n < 3; ++n) {
        for (int i = 0; i < 4; ++i)
            h[std::size_t(21 + 4 * n + i)] = BYTE(numbers[n] >> (24 - 8 * i));
    }
    h[33] = 0x07;
    return h;
}
inline constexpr std::array<BYTE, kHeaderLength> kModelHeader = MakeModelHeader();

// The end header: "END1" and 34 bytes 0xFF.
constexpr std::array<BYTE, kHeaderLength> MakeEndHeader()
{
    std::array<BYTE, kHeaderLength> h{};
    for (BYTE& b : h)
        b = 0xFF;
    h[0] = 'E';
    h[1] = 'N';
    h[2] = 'D';
    h[3] = '1';
    return h;
}
inline constexpr std::array<BYTE, kHeaderLength> kEndHeader = MakeEndHeader();

// The end record of a record file: ':', the end header, its checksum.
constexpr std::size_t kEndRecordLength = kHeaderLength + 2;
constexpr std::array<BYTE, kEndRecordLength> MakeEndRecord()
{
    std::array<BYTE, kEndRecordLength> record{};
    record[0] = ':';
    unsigned sum = 0;
    for (int i = 0; i < kHeaderLength; ++i) {
        record[std::size_t(i + 1)] = kEndHeader[std::size_t(i)];
        sum += kEndHeader[std::size_t(i)];
    }
    record[kEndRecordLength - 1] = BYTE(0x100 - (sum & 0xFF));
    return record;
}
inline constexpr std::array<BYTE, kEndRecordLength> kEndRecord = MakeEndRecord();
static_assert(kEndRecord[kEndRecordLength - 1] == 0x1A);

// Status bytes of the generation-5 exchange.
enum : BYTE {
    kStatusOk = 0x06,         // accepted
    kStatusSkip = 0x15,       // declined, or skip this item
    kStatusStop = 0x18,       // cancel the transfer
    kStatusExists = 0x21,     // the calculator already holds an item of that name
    kStatusInvalid = 0x22,    // refused ("Data attribution error")
    kStatusMemoryFull = 0x24, // the receiver cannot take more data
};

// The most data one received item may announce; larger items are refused before anything is
// allocated (a header is outside input, and its capacity field reaches 4 GB).
constexpr long long kMaxItemBytes = 1 << 20;
// The most one add-in or memory backup may announce: the calculator's whole storage address space
// (4 MiB), the largest memory area a backup can hold and more than any add-in can fill.
constexpr long long kMaxBulkItemBytes = 1 << 22;

} // namespace gen5
