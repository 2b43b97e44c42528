/*
 * Runs the generation-7 packet functions over fuzzed bytes in two settings. One takes a buffer of
 * any content and holds each command field to the buffer's capacity; the other takes a packet of
 * known length and holds the body size to that length. Both then read the fields byte by byte.
 */
#include "fuzz/support/Gen7PacketChecks.h"

#include <vector>

#include "common/link/LinkCom7.h"
#include "fuzz/support/FuzzCheck.h"

namespace {
// Reads every byte (so that the sanitizer sees a read beyond the buffer).
void Touch(const unsigned char* bytes, unsigned length)
{
    // Volatile keeps the compiler from dropping reads whose sum is never used.
    static volatile unsigned sink;
    for (unsigned i = 0; i < length; ++i)
        sink = sink + bytes[i];
}
} // namespace

void KesFuzzTakeApartGen7Packet(unsigned char* packet, std::size_t capacity)
{
    CLinkCom7::GetPacketBodySize(packet);
    CLinkCom7::GetPacketDataSize(packet);
    CLinkCom7::GetDataPacketTotal(packet);
    CLinkCom7::GetDataPacketNo(packet);
    CLinkCom7::IsChange(packet);
    static const unsigned char list[] = {KES7_TYPE_COMMAND, KES7_TYPE_DATA, KES7_TYPE_CHANGE, KES7_TYPE_LIST_END};
    CLinkCom7::IsReadPacket(packet, list);
    FindKes7CommandAnswer(reinterpret_cast<const char*>(packet + 1));
    int bytesPerRow = 0;
    int rows = 0;
    CLinkCom7::GetBitmapSize(reinterpret_cast<const char*>(packet + 1), bytesPerRow, rows);
    // Starts at -1 and includes the field count itself, one index outside the range at each end.
    for (int field = -1; field <= int(KES7_DATA_FIELD_COUNT); ++field) {
        unsigned length = 0;
        unsigned char* bytes = CLinkCom7::GetDataPointer(packet, field, length);
        if (!bytes) {
            KES_FUZZ_CHECK(length == 0);
            continue;
        }
        // A field may end exactly at the capacity: with 100 bytes, offset 90 and length 10 pass,
        // length 11 fails.
        KES_FUZZ_CHECK(bytes >= packet && std::size_t(bytes - packet) + length <= capacity);
        Touch(bytes, length);
    }
}

void KesFuzzTakeApartHandedOverGen7Packet(const unsigned char* packet, unsigned length)
{
    KES_FUZZ_CHECK(length >= KES7_HEADER_SIZE);
    std::vector<unsigned char> block(packet, packet + length);
    const unsigned body = CLinkCom7::GetPacketBodySize(block.data());
    // Without the body flag the packet must be its header alone.
    if (block[3] == KES7_FLAG_BODY)
        KES_FUZZ_CHECK(KES7_BODY_OFFSET + body == length);
    else
        KES_FUZZ_CHECK(body == 0 && length == KES7_HEADER_SIZE);
    for (int field = 0; field < int(KES7_DATA_FIELD_COUNT); ++field) {
        unsigned fieldLength = 0;
        const unsigned char* bytes = CLinkCom7::GetDataPointer(block.data(), field, fieldLength);
        if (bytes)
            Touch(bytes, fieldLength);
    }
}
