// The generation-4 header: 48 bytes after the ':' of a header record, the same on the link and in
// record files. Multi-byte numbers are big-endian. The fields that every family shares are here;
// each family's own fields are with its classes.
#pragma once
#include <array>
#include <cstddef>

#include "platform/Types.h"

namespace gen4 {

constexpr int kHeaderLength = 48;

constexpr int kTagOffset = 0;       // 3 characters: "TXT", "FNC", "VAL", "IMG", "MEM" or "END"
constexpr int kTagLength = 3;
constexpr int kCommSwOffset = 3;    // the communication software byte
constexpr int kDataTypeOffset = 4;  // 2 characters that choose the class within the family
constexpr int kDataTypeLength = 2;
constexpr int kNameOffset = 10;     // the item's name, calculator codes, 0xFF fill
constexpr int kNameLength = 8;
constexpr int kGroupOffset = 18;    // the group (file) name, calculator codes, 0xFF fill
constexpr int kGroupLength = 8;
static_assert(kGroupOffset + kGroupLength <= kHeaderLength);

// The end record of a transfer or a record file: ':' "END", 45 bytes 0xFF, the checksum.
constexpr std::size_t kEndRecordLength = 50;
constexpr std::array<BYTE, kEndRecordLength> MakeEndRecord()
{
    std::array<BYTE, kEndRecordLength> record{};
    record[0] = ':';
    record[1] = 'E';
    record[2] = 'N';
    record[3] = 'D';
    unsigned sum = 'E' + 'N' + 'D';
    for (std::size_t i = 4; i < kEndRecordLength - 1; ++i) {
        record[i] = 0xFF;
        sum += 0xFF;
    }
    record[kEndRecordLength - 1] = BYTE(0x100 - (sum & 0xFF));
    return record;
}
inline constexpr std::array<BYTE, kEndRecordLength> kEndRecord = MakeEndRecord();
static_assert(kEndRecord[kEndRecordLength - 1] == 0x56);

// Status bytes of the generation-4 exchange.
enum : BYTE {
    kStatusOk = 0x06,         // go on / acknowledged
    kStatusSkip = 0x15,       // skip this item
    kStatusStop = 0x18,       // stop the transfer
    kStatusExists = 0x21,     // the calculator already holds an item of that name
    kStatusInvalid = 0x22,    // the header cannot be taken ("Data attribution error")
    kStatusMemoryFull = 0x24, // the receiver cannot take more data
};

// The most data one received item may need; larger items are refused before anything is allocated.
constexpr long long kMaxItemBytes = 65535;

} // namespace gen4
