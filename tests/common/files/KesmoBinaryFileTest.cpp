/*
 * Drives CKesmoBinaryFile on disk and CKesmoBinaryMemFile in memory through writing, rewinding and
 * reading records. A record is a ':' byte, its data and one checksum byte, which is the 8-bit sum
 * of the data negated. A long record may be passed in pieces, with flags marking the first and
 * last, so the calls for one record must come in order on one object. Tests of failing calls
 * announce the message with TestUi().ExpectMessage() first and then compare its text.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "common/files/KesmoBinaryFile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace kesmo_binary_file_test {

namespace {
// Adds in unsigned arithmetic, so long input does not wrap early, and keeps the low 8 bits at the
// end. Callers compare the stored checksum with 0u minus this value, cut to 8 bits.
std::uint8_t SumOf(const std::vector<std::uint8_t>& v)
{
    return std::uint8_t(std::accumulate(v.begin(), v.end(), 0u));
}
} // namespace

TEST(KesmoBinaryFile, HeaderChecksumExamples)
{
    std::vector<std::uint8_t> header(48, 0);
    header[0] = 0x80;
    header[1] = 0x80; // sum 0x100
    EXPECT_EQ(KesRecordChecksum(header.data(), header.size()), 0x00);
    header[1] = 0x81; // sum 0x101 -> 0x01 in 8 bits
    // Data and checksum together come to zero in 8 bits: 0x01 + 0xFF = 0x100.
    EXPECT_EQ(KesRecordChecksum(header.data(), header.size()), 0xFF);
}

TEST(KesmoBinaryFile, RecordsRoundTripOnDisk)
{
    ScratchFolder folder;
    CString path = folder.File("records.kes");
    // The values 1 to 48 differ from each other, so a lost or shifted byte shows up in the
    // comparison after reading.
    std::vector<std::uint8_t> header(48);
    std::iota(header.begin(), header.end(), 1);
    std::vector<std::uint8_t> a(10, 0x11), b(20, 0x22), c(5, 0x33);
    // 40000 is more than a signed 16-bit count can hold, so a length squeezed through such a type
    // would fail here.
    std::vector<std::uint8_t> big(40000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = std::uint8_t(i * 7);
    {
        CKesmoBinaryFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        ASSERT_TRUE(file.WriteHeaderRecord(header.data(), 48));
        // The flags decide the framing: FIRST puts the ':' in front, 0 adds data alone, and LAST
        // closes the record with the checksum. The running sum has to survive from call to call
        // until LAST.
        ASSERT_TRUE(file.WriteDataRecord(a.data(), 10, KES_RECORD_FIRST));
        ASSERT_TRUE(file.WriteDataRecord(b.data(), 20, 0));
        ASSERT_TRUE(file.WriteDataRecord(c.data(), 5, KES_RECORD_LAST));
        ASSERT_TRUE(file.WriteDataRecord(big.data(), long(big.size()), KES_RECORD_WHOLE));
        // A null pointer is accepted with length 0 and still produces a record of two bytes, the
        // ':' and a checksum of 0.
        ASSERT_TRUE(file.WriteDataRecord(nullptr, 0, KES_RECORD_WHOLE));
        file.Close();
    }
    std::string raw = ReadWholeFile(path);
    // Framing costs two bytes a record: 48 + 2 = 50, 10 + 20 + 5 + 2 = 37, 40000 + 2 and 0 + 2.
    // The records therefore start at offsets 0, 50, 87 and 40089.
    ASSERT_EQ(raw.size(), 50u + 37u + 40002u + 2u);
    EXPECT_EQ(raw[0], ':');
    EXPECT_EQ(std::uint8_t(raw[49]), KesRecordChecksum(header.data(), 48));
    // The three pieces form one record: one ':' and one checksum over all 35 bytes.
    EXPECT_EQ(raw[50], ':');
    std::vector<std::uint8_t> all35;
    for (auto* v : {&a, &b, &c})
        all35.insert(all35.end(), v->begin(), v->end());
    // Offset 86 is the last byte of the pieced record: one ':' and 35 data bytes come before it.
    EXPECT_EQ(std::uint8_t(raw[50 + 36]), std::uint8_t(0u - SumOf(all35)));
    EXPECT_EQ(std::uint8_t(raw[87 + 40001]), std::uint8_t(0u - SumOf(big)));
    // The explicit length 2 matters, because a string built from the bare literal would stop at
    // the NUL.
    EXPECT_EQ(raw.substr(raw.size() - 2), std::string(":\0", 2));

    CKesmoBinaryFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    std::vector<std::uint8_t> h(48), ra(10), rb(20), rc(5), rbig(40000);
    // The loader reads ':' and four bytes itself, then hands over with already = 4.
    unsigned char first[5];
    ASSERT_TRUE(file.ReadBytes(first, 5));
    std::copy(first + 1, first + 5, h.begin());
    // With already = 4 the first four bytes of h are taken as read and the other 44 come from the
    // file. Those four still count in the checksum, so they must be in the buffer before the call.
    ASSERT_TRUE(file.ReadHeaderRecord(h.data(), 48, 4));
    EXPECT_EQ(h, header);
    ASSERT_TRUE(file.ReadDataRecord(ra.data(), 10, KES_RECORD_FIRST, 0));
    ASSERT_TRUE(file.ReadDataRecord(rb.data(), 20, 0, 0));
    ASSERT_TRUE(file.ReadDataRecord(rc.data(), 5, KES_RECORD_LAST, 0));
    ASSERT_TRUE(file.ReadDataRecord(rbig.data(), 40000, KES_RECORD_WHOLE, 0));
    ASSERT_TRUE(file.ReadDataRecord(nullptr, 0, KES_RECORD_WHOLE, 0));
    EXPECT_EQ(rb, b);
    EXPECT_EQ(rbig, big);
}

TEST(KesmoBinaryFile, SkipLeavesLeadingBytesOutOfTheChecksum)
{
    CKesmoBinaryMemFile file;
    // A record whose checksum covers only the bytes after the first two.
    std::vector<std::uint8_t> piece = {0x05, 0x06, 0x01, 0x02};
    unsigned char colon = ':';
    file.Write(&colon, 1);
    file.Write(piece.data(), 4);
    // The last two bytes sum to 1 + 2 = 3, giving 0xFD. Summing the whole piece would give 14 and
    // want 0xF2, so the read succeeds only if the skip is honoured.
    unsigned char checksum = std::uint8_t(0u - 3u);
    file.Write(&checksum, 1);
    file.SeekToBegin();
    std::vector<std::uint8_t> back(4);
    EXPECT_TRUE(file.ReadDataRecord(back.data(), 4, KES_RECORD_WHOLE, 2));
    EXPECT_EQ(back, piece);
    // A skip larger than the piece sums nothing rather than reading outside it.
    file.SeekToBegin();
    TestUi().ExpectMessage();
    // An empty sum wants a checksum of 0, but 0xFD is stored, so the record is refused with a
    // message.
    EXPECT_FALSE(file.ReadDataRecord(back.data(), 4, KES_RECORD_WHOLE, 99));
}

TEST(KesmoBinaryFile, BadRecordsReportTheFileName)
{
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::string content;
        const char* message;
    };
    std::vector<std::uint8_t> header(8, 1);
    // A valid ten-byte record: ':', eight bytes of 1 and the checksum 0xF8. The cases below damage
    // it in one place each or cut it short.
    std::string good = ":" + std::string(8, '\x01') + std::string(1, char(0u - 8u));
    const Case cases[] = {
        {"nocolon.cat", "X" + good.substr(1), "%s is invalid format"},
        {"badsum.cat", good.substr(0, 9) + "\x01", "%s is invalid format"},
        // A file cut short says where it ends and how much of the record is missing.
        {"short.cat", good.substr(0, 5), "Failed to load %s \nThe file ends at byte 5 within a record: 4 more bytes were expected."},
        {"lastbyte.cat", good.substr(0, 9), "Failed to load %s \nThe file ends at byte 9 within a record: 1 more byte was expected."},
        {"empty.cat", "", "Failed to load %s \nThe file is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString path = folder.File(c.name);
        ASSERT_TRUE(WriteWholeFile(path, c.content.data(), c.content.size()));
        CKesmoBinaryFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead));
        std::vector<std::uint8_t> buf(8);
        TestUi().ExpectMessage();
        // The data and the checksum are counted apart. In short.cat four of eight data bytes are
        // there, so 4 are reported missing and the checksum is not added; in lastbyte.cat the data
        // is complete and 1 is missing.
        EXPECT_EQ(file.ReadHeaderRecord(buf.data(), 8, 0), 0);
        CString expected;
        expected.Format(c.message, path.GetString());
        EXPECT_EQ(TestUi().Prompts().back().text, expected);
    }
    // The same checks on data records.
    CKesmoBinaryMemFile mem;
    mem.Write("Z", 1);
    mem.SeekToBegin();
    std::uint8_t one;
    TestUi().ExpectMessage();
    EXPECT_EQ(mem.ReadDataRecord(&one, 1, KES_RECORD_WHOLE, 0), 0);
    // A memory file has no name here, so the text starts with the blank that would follow it.
    EXPECT_EQ(TestUi().Prompts().back().text, CString(" is invalid format"));
}

TEST(KesmoBinaryFile, OpenFailureAndShortReads)
{
    ScratchFolder folder;
    CKesmoBinaryFile file;
    TestUi().ExpectMessage();
    EXPECT_FALSE(file.Open(folder.File("none.cat"), CFile::modeRead));
    EXPECT_EQ(TestUi().Prompts().back().text, CString("Failed to open ") + folder.File("none.cat") + " ");

    CString path = folder.File("three.cat");
    ASSERT_TRUE(WriteWholeFile(path, "abc", 3));
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    unsigned char buf[8];
    unsigned got = 0;
    // Read hands back what there is and reports the count in got, while ReadBytes treats the same
    // shortage as an error: 8 wanted, 3 there, 5 missing.
    EXPECT_EQ(file.Read(buf, 8, got), 1); // a short read is no failure here
    EXPECT_EQ(got, 3u);
    file.SeekToBegin();
    TestUi().ExpectMessage();
    EXPECT_EQ(file.ReadBytes(buf, 8), 0);
    EXPECT_EQ(TestUi().Prompts().back().text,
              CString("Failed to load ") + path + " \nThe file ends at byte 3 within a record: 5 more bytes were expected.");
}

TEST(KesmoBinaryFile, WriteFailureShowsSaveMessage)
{
    CKesmoBinaryFile file; // never opened: every write fails
    TestUi().ExpectMessage();
    const unsigned char byte = 1;
    EXPECT_EQ(file.WriteBytes(&byte, 1), 0);
    // No path was ever set, so the two blanks around the empty name stand side by side.
    EXPECT_EQ(TestUi().Prompts().back().text, CString("Failed to save  "));
}

TEST(KesmoBinaryFile, MemoryFileRoundTrip)
{
    CKesmoBinaryMemFile file;
    std::vector<std::uint8_t> header(38, 0x42), data(300, 0x99);
    ASSERT_TRUE(file.WriteHeaderRecord(header.data(), 38));
    ASSERT_TRUE(file.WriteDataRecord(data.data(), 300, KES_RECORD_WHOLE));
    // Writing and reading share one position, which stands at the end after the writes.
    file.SeekToBegin();
    std::vector<std::uint8_t> h(38), d(300);
    ASSERT_TRUE(file.ReadHeaderRecord(h.data(), 38, 0));
    ASSERT_TRUE(file.ReadDataRecord(d.data(), 300, KES_RECORD_WHOLE, 0));
    EXPECT_EQ(h, header);
    EXPECT_EQ(d, data);
    EXPECT_EQ(file.GetLength(), 40u + 302u);
}

// The part after the last dot decides, without regard to case, and it must match in full: "x.kes2"
// is no match. A dot in a folder name does not count, and a null or empty name gives 0.
TEST(KesmoFileType, KindsByExtension)
{
    const struct {
        const char* name;
        int kind;
    } cases[] = {
        {"data.kes", 1},       {"a.b.kes", 1},      {".cat", 2},          {"MEM.G1M", 3},
        {"mem.g1r", 3},        {"flash.G1S", 4},    {"noextension", 0},   {"x.txt", 0},
        {"dir.kes/file", 0},   {"dir/file.Cat", 2}, {"x.kes2", 0},        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetKesmoFileType(c.name), c.kind) << c.name;
    EXPECT_EQ(GetKesmoFileType(nullptr), 0);
}

}  // namespace kesmo_binary_file_test
