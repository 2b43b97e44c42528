// The in-memory record links: the tape that the transmit loops fill and the receive loops read.
#include <gtest/gtest.h>

#include <cstring>

#include "data/convert/ConvPCLink.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"

namespace conv_pclink_test {

namespace {
// Reads one header at the link's cursor, so repeated calls walk the tape. EXPECT_EQ does not stop
// the test, so after a failed read the buffer is still returned and the caller's comparison
// reports it too.
Bytes ReadHeader(Conv4PCLink& link, int length)
{
    Bytes header(std::size_t(length), 0);
    EXPECT_EQ(link.ReadHeaderRecord(header.data(), length, 0), 1);
    return header;
}

// Makes a new[] copy for TapeAppendRecord. The caller keeps no pointer to it, so the tape has to
// be the one that deletes it.
BYTE* Copy(const Bytes& bytes)
{
    BYTE* buffer = new BYTE[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}
} // namespace

TEST(ConvPCLinkTest, AnEmptyTapeReadsAsTheEndHeader)
{
    Conv4PCLink link4;
    // Running out of records is not an error for a header read: it still returns 1 and supplies
    // the END header, which is how a receive loop learns to stop.
    EXPECT_EQ(ReadHeader(link4, 48), gen4data::Filled(B("END"), 48));
    Conv5PCLink link5;
    EXPECT_EQ(ReadHeader(link5, 38), gen5data::EndHeader());
    Bytes data(4, 0);
    // No data record belongs to the END header, so a data read after it returns 0.
    EXPECT_EQ(link5.ReadDataRecord(data.data(), 4, 3, 0), 0);
}

TEST(ConvPCLinkTest, HeadersAndDataGoOnTheTapeAndReadBackRecordByRecord)
{
    Conv4PCLink link;
    const Bytes header = gen4data::ValueHeader("MT", 1, 2, B("Mat A"));
    const Bytes first = gen4data::ValueRecord(1, 1, gen4data::Real10("1"));
    const Bytes second = gen4data::ValueRecord(1, 2, gen4data::Real10("2"));
    ASSERT_EQ(link.WriteHeaderRecord(header.data(), 48), 1);
    EXPECT_EQ(link.GetStatus(), 0x06);
    // One header write takes two slots: record 0 is the header, record 1 the data record reserved
    // for it, which stays unfilled until all its bytes arrive. Here that is 1 x 2 elements of 14
    // bytes, 28 in total.
    ASSERT_EQ(link.TapeCount(), 2);
    EXPECT_FALSE(link.TapeRecordFilled(1));
    // One data record filled by two writes; a third overruns it.
    ASSERT_EQ(link.WriteDataRecord(first.data(), 14, 1), 1);
    ASSERT_EQ(link.WriteDataRecord(second.data(), 14, 2), 1);
    EXPECT_TRUE(link.TapeRecordFilled(1));
    // The record already holds its 28 bytes, so even one more is refused.
    EXPECT_EQ(link.WriteDataRecord(second.data(), 1, 2), 0);
    // A negative length is a caller's fault, not an empty write.
    EXPECT_EQ(link.WriteDataRecord(second.data(), -1, 2), 0);

    // Writes move the cursor; reading starts again from the first record.
    link.TapeResetCursor();
    EXPECT_EQ(ReadHeader(link, 48), header);
    Bytes element(14, 0);
    ASSERT_EQ(link.ReadDataRecord(element.data(), 14, 1, 0), 1);
    EXPECT_EQ(element, first);
    // A read never spans past the record.
    Bytes tooMuch(15, 0);
    EXPECT_EQ(link.ReadDataRecord(tooMuch.data(), 15, 2, 0), 0);
    // The refused 15-byte read consumed nothing: the remaining 14 bytes are still there and come
    // back as the second element.
    ASSERT_EQ(link.ReadDataRecord(element.data(), 14, 2, 0), 1);
    EXPECT_EQ(element, second);
    EXPECT_EQ(ReadHeader(link, 48), gen4data::Filled(B("END"), 48));
}

TEST(ConvPCLinkTest, RefusedHeadersAndHeadersOfTheWrongLengthStayOffTheTape)
{
    Conv4PCLink link;
    // A complex matrix is refused: status 21, nothing stored.
    const Bytes complex = gen4data::ValueHeader("MT", 1, 1, B("Mat A"), {}, 0, {}, 'C');
    // A refusal differs from a failure: the write still returns 1, and only the status tells the
    // transmitter that the item was not accepted.
    ASSERT_EQ(link.WriteHeaderRecord(complex.data(), 48), 1);
    EXPECT_EQ(link.GetStatus(), 0x15);
    EXPECT_EQ(link.TapeCount(), 0);
    // A generation-5 header on the generation-4 tape fails.
    const Bytes header5 = gen5data::ItemHeader(1, B("PROG"), 12);
    EXPECT_EQ(link.WriteHeaderRecord(header5.data(), 38), 0);
    Conv5PCLink link5;
    EXPECT_EQ(link5.WriteHeaderRecord(complex.data(), 48), 0);
    EXPECT_EQ(link5.TapeCount(), 0);
    // A data write without an open data record fails.
    EXPECT_EQ(link.WriteDataRecord(complex.data(), 4, 3), 0);
}

TEST(ConvPCLinkTest, AnnouncedLengthsOutsideTheItemCapFailTheHeader)
{
    struct Case {
        const char* what;
        Bytes header;
        long long length;
        int written;
    };
    Bytes huge = gen4data::ValueHeader("MT", 0xFFFF, 0xFFFF, B("Mat A"), {}, 0, {}, 'R', 0xFF);
    Bytes capacityOne = gen4data::TextHeader("PG", 0, B("P"));
    // The capacity occupies bytes 6 to 9, highest byte first, so clearing three and setting the
    // last gives 1.
    capacityOne[6] = capacityOne[7] = capacityOne[8] = 0;
    capacityOne[9] = 1;
    // 4681 x 14 = 65534 is accepted and 4682 x 14 = 65548 is not, so the cap lies between them.
    // TapeDataLength still reports 65548; it is the header write that refuses it.
    Bytes largest = gen4data::ValueHeader("MT", 4681, 1, B("Mat A"));
    Bytes beyond = gen4data::ValueHeader("MT", 4682, 1, B("Mat A"));
    const Case cases[] = {
        {"rows x columns x length beyond 32 bits", huge, 65535LL * 65535 * (0xFF + 4), 0},
        {"a text capacity of 1", capacityOne, -1, 0},
        {"4,681 elements of 14 bytes", largest, 65534, 1},
        {"4,682 elements of 14 bytes", beyond, 65548, 0},
    };
    for (const Case& c : cases) {
        // A fresh link for each case keeps the count at exactly 2 (header and reserved data
        // record) or 0.
        Conv4PCLink link;
        EXPECT_EQ(link.TapeDataLength(c.header.data()), c.length) << c.what;
        EXPECT_EQ(link.WriteHeaderRecord(c.header.data(), 48), c.written) << c.what;
        EXPECT_EQ(link.TapeCount(), c.written ? 2 : 0) << c.what;
    }
    Conv5PCLink link5;
    // The length must come back as 4294967295. Squeezed into a signed 32-bit value it would become
    // -1, the result the capacity-of-1 case gives.
    EXPECT_EQ(link5.TapeDataLength(gen5data::ItemHeader(1, B("P"), 0xFFFFFFFFu).data()), 0xFFFFFFFFLL);
    EXPECT_EQ(link5.WriteHeaderRecord(gen5data::ItemHeader(1, B("P"), 0xFFFFFFFFu).data(), 38), 0);
}

TEST(ConvPCLinkTest, TheTapeGrowsByHundredSlotsWithoutLosingRecords)
{
    Conv5PCLink link;
    EXPECT_EQ(link.TapeCapacity(), 256);
    for (int i = 0; i < 600; ++i) {
        // The announced length equals the index, so the read-back loop can tell from
        // TapeDataLength that record i is still in slot i.
        const Bytes header = gen5data::ItemHeader(0, Bytes{BYTE('A' + i % 26)}, unsigned(i));
        ASSERT_EQ(link.TapeAppendRecord(Copy(header), 38), 1) << i;
    }
    EXPECT_EQ(link.TapeCount(), 600);
    // Four growths of 100 take the capacity from 256 to 656, the first size that holds 600
    // records.
    EXPECT_EQ(link.TapeCapacity(), 656);
    for (int i = 0; i < 600; ++i) {
        int length = 0;
        const BYTE* record = link.TapeGetRecord(i, length);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(length, 38);
        EXPECT_EQ(link.TapeDataLength(record), i);
    }
    int length = 0;
    // Valid indexes end at count - 1; the spare capacity behind them is not readable.
    EXPECT_EQ(link.TapeGetRecord(600, length), nullptr);
    // Empty appends store nothing.
    EXPECT_EQ(link.TapeAppendRecord(nullptr, 0), 1);
    EXPECT_EQ(link.TapeCount(), 600);
    // Headers written by a transmitter grow the tape too, keeping room for their data record.
    Conv4PCLink link4;
    const Bytes header = gen4data::ValueHeader("VM", 1, 1, B("A"));
    const Bytes element = gen4data::ValueRecord(1, 1, gen4data::Real10("5"));
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(link4.WriteHeaderRecord(header.data(), 48), 1);
        // The single 14-byte write completes the data record, so the next header starts a new
        // pair.
        ASSERT_EQ(link4.WriteDataRecord(element.data(), 14, 3), 1);
    }
    EXPECT_EQ(link4.TapeCount(), 400);
    // 200 pairs need 400 slots, reached after two growths: 256, 356, 456.
    EXPECT_EQ(link4.TapeCapacity(), 456);
    link4.TapeResetCursor();
    for (int i = 0; i < 200; ++i) {
        // Each pass must read the header and then its data, in the order they were written.
        EXPECT_EQ(ReadHeader(link4, 48), header);
        Bytes read(14, 0);
        ASSERT_EQ(link4.ReadDataRecord(read.data(), 14, 3, 0), 1);
        EXPECT_EQ(read, element);
    }
}

}  // namespace conv_pclink_test
