/*
 * Stores transmitted header and data records as heap buffers in a growing array and plays them
 * back in the same order through the link's read calls. A header write sizes and opens the data
 * record behind it, and data writes then fill that record piece by piece. One cursor (record and
 * offset) serves writing and reading alike, so it stands at the end of the last data record after
 * a transmission and must be reset before the tape is read from its start. The generation-5 class
 * overrides only the virtual header rules; storing and reading stay in the base.
 */
#include "data/convert/ConvPCLink.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "data/KesDataStrings.h"
#include "data/convert/KESConverter.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen5/Gen5Header.h"
#include "platform/Endian.h"

namespace {
constexpr int kMinCapacity = 256;
constexpr int kGrowBy = 100;
constexpr BYTE kStatusAccepted = 0x06;
constexpr BYTE kStatusRefused = 0x15;
} // namespace

Conv4PCLink::Conv4PCLink(int capacity)
{
    const int wanted = std::max(capacity, kMinCapacity);
    // Without memory the capacity stays 0 and the pointer null, which the store and read calls
    // test before they touch the array.
    m_pRecords = new (std::nothrow) TapeRecord[std::size_t(wanted)];
    m_nCapacity = m_pRecords ? wanted : 0;
}

Conv4PCLink::~Conv4PCLink()
{
    // Slots from m_nCount on are uninitialized, so the loop must stop at the count.
    for (int i = 0; i < m_nCount; ++i)
        delete[] m_pRecords[i].buffer;
    delete[] m_pRecords;
}

int Conv4PCLink::TapeMakeRoom(int spare)
{
    // The strict comparison keeps a slot spare: with 256 slots and 254 records, asking for 2
    // already grows the array to 356.
    if (m_nCount + spare < m_nCapacity)
        return 1;
    const int grown = m_nCapacity + kGrowBy;
    auto* records = new (std::nothrow) TapeRecord[std::size_t(grown)];
    if (!records) {
        ErrorMessage(IDS_DATA_MEMORY_LOW);
        return 0;
    }
    // Only the slots are copied. The buffers they point to move to the new array, so the old array
    // is deleted without them.
    std::copy(m_pRecords, m_pRecords + m_nCount, records);
    delete[] m_pRecords;
    m_pRecords = records;
    m_nCapacity = grown;
    return 1;
}

int Conv4PCLink::TapeStore(BYTE* buffer, int length, int filled)
{
    if (!TapeMakeRoom(1)) {
        delete[] buffer;
        return 0;
    }
    m_pRecords[m_nCount++] = TapeRecord{length, filled, buffer};
    return 1;
}

void Conv4PCLink::TapeResetCursor()
{
    m_nCursorRecord = 0;
    m_nCursorOffset = 0;
}

const BYTE* Conv4PCLink::TapeGetRecord(int index, int& length) const
{
    length = 0;
    if (!m_pRecords || index < 0 || index >= m_nCount)
        return nullptr;
    length = m_pRecords[index].length;
    return m_pRecords[index].buffer;
}

bool Conv4PCLink::TapeRecordFilled(int index) const
{
    // A dropped record has lengths 0 and 0, which would compare as filled; the buffer test makes
    // it false.
    return m_pRecords && index >= 0 && index < m_nCount && m_pRecords[index].buffer &&
           m_pRecords[index].filled == m_pRecords[index].length;
}

int Conv4PCLink::TapeAppendRecord(BYTE* buffer, int length)
{
    if (!m_pRecords) {
        delete[] buffer;
        return 0;
    }
    if (length <= 0) {
        delete[] buffer;
        return 1;
    }
    return TapeStore(buffer, length, length);
}

void Conv4PCLink::TapeDropRecord(int index)
{
    if (!m_pRecords || index < 0 || index >= m_nCount)
        return;
    delete[] m_pRecords[index].buffer;
    // The slot stays, so the indexes of the other records do not shift. A read that reaches it
    // fails instead of passing over it.
    m_pRecords[index] = TapeRecord{0, 0, nullptr};
}

int Conv4PCLink::TapeHeaderLength() const
{
    return gen4::kHeaderLength;
}

int Conv4PCLink::TapeAcceptsHeader(const BYTE* header) const
{
    return KESConverter::IsConvertData4(header);
}

long long Conv4PCLink::TapeDataLength(const BYTE* header) const
{
    if (std::memcmp(header, "TXT", 3) == 0 || std::memcmp(header, "FNC", 3) == 0) {
        const long long capacity = (long long)LoadBE32(header + 6);
        // A capacity of 1 gives -1, which WriteHeaderRecord turns down.
        return capacity == 0 ? 0 : capacity - 2;
    }
    if (std::memcmp(header, "VAL", 3) == 0) {
        // Counts 2 and 3 with a byte 27 of 10 give 2 * 3 * (10 + 4) = 84 bytes for 'R', otherwise
        // 2 * 3 * (20 + 4) = 144. The product can exceed 32 bits, hence the wide type up to the
        // limit check.
        const long long valueLength = header[26] == 'R' ? header[27] : 2LL * header[27];
        return (long long)LoadBE16(header + 6) * LoadBE16(header + 8) * (valueLength + 4);
    }
    return 0;
}

long long Conv4PCLink::TapeMaxDataLength() const
{
    return gen4::kMaxItemBytes;
}

int Conv4PCLink::TapeEndHeader(BYTE* buffer, int length) const
{
    std::memset(buffer, 0xFF, std::size_t(length));
    std::memcpy(buffer, "END", std::size_t(std::min(length, 3)));
    return 1;
}

int Conv4PCLink::WriteHeaderRecord(const unsigned char* buffer, int size)
{
    m_nStatus = kStatusAccepted;
    if (!m_pRecords || !buffer || size != TapeHeaderLength())
        return 0;
    // Room for the header and its data record.
    if (!TapeMakeRoom(2))
        return 0;
    if (!TapeAcceptsHeader(buffer)) {
        m_nStatus = kStatusRefused;
        // The call itself succeeds; the refusal is told by the status alone.
        return 1;
    }
    const long long dataLength = TapeDataLength(buffer);
    // Checked before anything is stored, so a header with an impossible length leaves the tape as
    // it was.
    if (dataLength < 0 || dataLength > TapeMaxDataLength())
        return 0;
    BYTE* header = new (std::nothrow) BYTE[std::size_t(size)];
    if (!header)
        return 0;
    std::memcpy(header, buffer, std::size_t(size));
    if (!TapeStore(header, size, size))
        return 0;
    if (dataLength == 0)
        return 1;
    // Zero-filled, so that a record the transmitter leaves short holds no stale bytes.
    BYTE* data = new (std::nothrow) BYTE[std::size_t(dataLength)]();
    if (!data || !TapeStore(data, int(dataLength), 0))
        return 0;
    // Opens the new data record for WriteDataRecord, which accepts bytes only while the cursor is
    // on the last record.
    m_nCursorRecord = m_nCount - 1;
    m_nCursorOffset = 0;
    return 1;
}

int Conv4PCLink::WriteDataRecord(const unsigned char* buffer, long size, unsigned short /*flags*/)
{
    m_nStatus = kStatusAccepted;
    if (size < 0)
        return 0;
    // An empty piece changes nothing, even when no data record is open.
    if (size == 0)
        return 1;
    if (!m_pRecords || !buffer || m_nCount == 0 || m_nCursorRecord != m_nCount - 1)
        return 0;
    TapeRecord& record = m_pRecords[m_nCursorRecord];
    if (!record.buffer || size > long(record.length) - m_nCursorOffset)
        return 0;
    std::memcpy(record.buffer + m_nCursorOffset, buffer, std::size_t(size));
    // The offset carries over between calls, so a 10-byte record may arrive as 4 and then 6 bytes;
    // it counts as filled only at 10.
    m_nCursorOffset += int(size);
    record.filled = m_nCursorOffset;
    return 1;
}

int Conv4PCLink::TapeRead(unsigned char* buffer, int size, unsigned char* endHeader, int endLength)
{
    m_nStatus = kStatusAccepted;
    if (!m_pRecords || size < 0)
        return 0;
    auto end = [&]() { return endHeader ? TapeEndHeader(endHeader, endLength) : 0; };
    if (m_nCursorRecord >= m_nCount)
        return end();
    // Tested before the length, because a dropped record of length 0 would otherwise look read to
    // its end and be stepped over.
    if (!m_pRecords[m_nCursorRecord].buffer)
        return 0;
    // The step to the next record waits for the read after the one that used up the last byte. A
    // single read therefore never spans two records.
    if (m_nCursorOffset >= m_pRecords[m_nCursorRecord].length) {
        ++m_nCursorRecord;
        m_nCursorOffset = 0;
        if (m_nCursorRecord >= m_nCount)
            return end();
        if (!m_pRecords[m_nCursorRecord].buffer)
            return 0;
    }
    const TapeRecord& record = m_pRecords[m_nCursorRecord];
    // Asking for more than the rest of the record fails and leaves the cursor where it is.
    if (size > record.length - m_nCursorOffset)
        return 0;
    std::memcpy(buffer, record.buffer + m_nCursorOffset, std::size_t(size));
    m_nCursorOffset += size;
    return 1;
}

int Conv4PCLink::ReadHeaderRecord(unsigned char* buffer, int size, int already)
{
    if (!buffer || already < 0 || already > size)
        return 0;
    // The end header gets the whole buffer, so at the end of the tape it also replaces the
    // `already` bytes at the front.
    return TapeRead(buffer + already, size - already, buffer, size);
}

int Conv4PCLink::ReadDataRecord(unsigned char* buffer, long size, unsigned short /*flags*/, int /*skip*/)
{
    if (!buffer || size < 0 || size > 0x7FFFFFFF)
        return 0;
    return TapeRead(buffer, int(size), nullptr, 0);
}

// ---- generation 5 ------------------------------------------------------------------------------

int Conv5PCLink::TapeHeaderLength() const
{
    return gen5::kHeaderLength;
}

int Conv5PCLink::TapeAcceptsHeader(const BYTE* header) const
{
    return KESConverter::IsConvertData5(header);
}

long long Conv5PCLink::TapeDataLength(const BYTE* header) const
{
    if (std::memcmp(header, "SET1", 4) == 0)
        return 0;
    // Taken as it stands, without the 2 bytes that generation 4 deducts for its text and function
    // items.
    return (long long)LoadBE32(header + gen5::kCapacityOffset);
}

long long Conv5PCLink::TapeMaxDataLength() const
{
    return gen5::kMaxItemBytes;
}

int Conv5PCLink::TapeEndHeader(BYTE* buffer, int length) const
{
    std::memset(buffer, 0xFF, std::size_t(length));
    std::memcpy(buffer, "END1", std::size_t(std::min(length, 4)));
    return 1;
}
