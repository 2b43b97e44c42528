// The interpreter's memory map: every region, width and byte order of the
// access rules, the whole-width checks, the literal translation and the BCD
// adder unit.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "calcsys/numbers/kernels/sh/ShMemoryMap.h"

namespace sh_memory_map_test {

namespace {

// Drives ShMemoryMap and its BCD adder unit with tables of accesses and compares values, fault
// states and stored bytes with worked-out results. The fixture gives the regions distinct byte
// patterns and hands the map pointers to its own window and host buffers; Read and Write turn a
// row's access kind into the matching map call. A fault sticks, making later reads give 0 and
// dropping later writes, so loops clear it or rebuild the fixture before each row. The plain tests
// make their own map, and the adder is worked through its cell addresses, operands before control.
enum class Op { Byte, Word, Long, Indexed };

// These are addresses in the map's own numbering. The emulated ones differ: the literal
// 0xA44C0010, for example, has to go through TranslateLiteral to become kControl.
constexpr std::uint32_t kW14A = ShWindowAddress(kShWindow14A);
constexpr std::uint32_t kW14B = ShWindowAddress(kShWindow14B);
constexpr std::uint32_t kW12A = ShWindowAddress(kShWindow12A);
constexpr std::uint32_t kW12B = ShWindowAddress(kShWindow12B);
constexpr std::uint32_t kHostR4 = ShHostBufferAddress(kShHostR4);
constexpr std::uint32_t kHostR5 = ShHostBufferAddress(kShHostR5);
constexpr std::uint32_t kControl = ShAdderAddress(BcdAdderUnit::kControl);
constexpr std::uint32_t kOperandA = ShAdderAddress(BcdAdderUnit::kOperandA);
constexpr std::uint32_t kOperandB = ShAdderAddress(BcdAdderUnit::kOperandB);
constexpr std::uint32_t kResult = ShAdderAddress(BcdAdderUnit::kResult);
// The base register decides whether a small number is a stack offset: 0x7F8 reads the stack with
// R15 as base and is a stray address with R1.
constexpr int kR15 = kShStackRegister;
constexpr int kR1 = 1;

class ShMemoryMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map = std::make_unique<ShMemoryMap>();
        // The longs at offsets 4 and 8 look like emulated RAM addresses, 0x80302010 and
        // 0x80302000, while 0xFEDCBA98 at 12 does not, so the three show which long reads are
        // translated. Only 16 bytes are loaded, which makes offset 16 the first one that faults.
        const std::uint8_t image[16] = {0x01, 0x23, 0x45, 0x67, 0x80, 0x30, 0x20, 0x10,
                                        0x80, 0x30, 0x20, 0x00, 0xFE, 0xDC, 0xBA, 0x98};
        ASSERT_TRUE(map->LoadImage(image, sizeof image));
        const std::uint8_t ram[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
        std::memcpy(map->Ram(), ram, sizeof ram);
        const std::uint8_t ramEnd[4] = {0xA1, 0xB2, 0xC3, 0xD4};
        // Fills the last four bytes of RAM, 0x6E to 0x71, so a word at 0x70 must read 0xC3D4 and
        // anything wider there runs over the end.
        std::memcpy(map->Ram() + 0x6E, ramEnd, sizeof ramEnd);
        const std::uint8_t stackTop[4] = {0x0A, 0x0B, 0x0C, 0x0D};
        // The stack ends at 0x800, so these bytes sit just below its top and leave room for the
        // unaligned long at 0x7FB.
        std::memcpy(map->Stack() + 0x7F8, stackTop, sizeof stackTop);
        // Set stores straight into a cell and does not operate. The control word still reads
        // 0x1234 after the operands are set and the result keeps its preset number, whereas a long
        // operand write through the map would clear the control word.
        map->Adder().Set(BcdAdderUnit::kControl, 0x1234);
        map->Adder().Set(BcdAdderUnit::kOperandA, 0x11111111);
        map->Adder().Set(BcdAdderUnit::kOperandB, 0x22222222);
        map->Adder().Set(BcdAdderUnit::kResult, 0x87654321);

        // -2.5 as a 14-byte value: exponent word 0x6000 stored low byte first.
        w14a = {0x02, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x60};
        // Each byte is its offset plus one, so a wrong offset shows in the value: the long at 4
        // must be 0x05060708.
        for (int i = 0; i < 14; ++i) w14b[i] = static_cast<std::uint8_t>(i + 1);
        w12a = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x00, 0x00, 0x00, 0x10};
        w12b = {0xF0, 0, 0, 0, 0, 0, 0, 0, 0xC1, 0xC2, 0xC3, 0xC4};
        // Host buffers hold numbers as a little-endian host stores them: these two bytes are the
        // word 0x6001, and the four below are the long 0x12345678.
        hostWord = {0x01, 0x60};
        hostLong = {0x78, 0x56, 0x34, 0x12};
        // The map works on the fixture's arrays themselves: the write tests look into the arrays
        // to find what was stored. They must therefore stay in place for as long as the map is
        // used.
        map->SetWindow(kShWindow14A, w14a.data());
        map->SetWindow(kShWindow14B, w14b.data());
        map->SetWindow(kShWindow12A, w12a.data());
        map->SetWindow(kShWindow12B, w12b.data());
        // The size given here is the limit for accesses, so a long read of this two-byte buffer
        // faults while the same read of the R5 buffer succeeds.
        map->SetHostBuffer(kShHostR4, hostWord.data(), hostWord.size());
        map->SetHostBuffer(kShHostR5, hostLong.data(), hostLong.size());
    }

    // Passes the base register along with the address, because the map needs both to choose a
    // region.
    std::uint32_t Read(Op op, std::uint32_t address, int base)
    {
        switch (op) {
        case Op::Byte: return map->ShReadByte(address, base);
        case Op::Word: return map->ShReadWord(address, base);
        case Op::Long: return map->ShReadLong(address, base);
        case Op::Indexed: return map->ShReadByteIndexed(address, base);
        }
        return 0;
    }

    // Hands over the full 32-bit value even for narrow stores, so the cases can check that the map
    // keeps only the low part: 0x12345678 written as a word leaves 0x56, 0x78 in RAM.
    void Write(Op op, std::uint32_t address, std::uint32_t value, int base)
    {
        switch (op) {
        case Op::Byte: map->ShWriteByte(address, value, base); break;
        case Op::Word: map->ShWriteWord(address, value, base); break;
        case Op::Long: map->ShWriteLong(address, value, base); break;
        case Op::Indexed: map->ShWriteByteIndexed(address, value, base); break;
        }
    }

    std::unique_ptr<ShMemoryMap> map;
    std::array<std::uint8_t, 14> w14a{}, w14b{};
    std::array<std::uint8_t, 12> w12a{}, w12b{};
    std::array<std::uint8_t, 2> hostWord{};
    std::array<std::uint8_t, 4> hostLong{};
};

// One successful read. The text in what is printed when the row fails, since the rows share the
// same expectation lines.
struct ReadCase {
    const char* what;
    Op op;
    std::uint32_t address;
    int base;
    std::uint32_t expected;
};

TEST_F(ShMemoryMapTest, ReadsFollowEachRegionsRuleAndByteOrder)
{
    // Two rules are easy to mix up. A stack long drops the two low address bits, so 0x7FB reads
    // from 0x7F8. An indexed byte in a window reads one byte further, so kW12A + 3 gives w12a[4],
    // 0x89, while in the other regions it reads the addressed byte. Note also that 0x80302000
    // comes back unchanged from a long read of the image, although TranslateLiteral does translate
    // it.
    const ReadCase cases[] = {
        // Stack, through R15 only: big-endian, longs at the offset with two low bits cleared.
        {"stack long", Op::Long, 0x7F8, kR15, 0x0A0B0C0D},
        {"stack long unaligned", Op::Long, 0x7FB, kR15, 0x0A0B0C0D},
        {"stack word", Op::Word, 0x7FA, kR15, 0x0C0D},
        {"stack byte", Op::Byte, 0x7F9, kR15, 0x0B},
        {"stack indexed byte", Op::Indexed, 0x7F9, kR15, 0x0B},
        // Code image: big-endian; long reads translate RAM addresses from 0x80302004.
        {"image byte", Op::Byte, kShImageBase + 1, kR1, 0x23},
        {"image word", Op::Word, kShImageBase + 2, kR1, 0x4567},
        {"image long", Op::Long, kShImageBase, kR1, 0x01234567},
        {"image long of a RAM address", Op::Long, kShImageBase + 4, kR1, kShRamBase + 0x10},
        {"image long of the first RAM address", Op::Long, kShImageBase + 8, kR1, 0x80302000},
        {"image long of other value", Op::Long, kShImageBase + 12, kR1, 0xFEDCBA98},
        {"image indexed byte", Op::Indexed, kShImageBase + 12, kR1, 0xFE},
        // RAM window: big-endian.
        {"ram byte", Op::Byte, kShRamBase + 2, kR1, 0x33},
        {"ram word", Op::Word, kShRamBase + 2, kR1, 0x3344},
        {"ram long", Op::Long, kShRamBase + 4, kR1, 0x55667788},
        {"ram indexed byte", Op::Indexed, kShRamBase + 1, kR1, 0x22},
        {"ram word at its end", Op::Word, kShRamBase + 0x70, kR1, 0xC3D4},
        // Adder cells: host-order numbers.
        {"adder control long", Op::Long, kControl, kR1, 0x1234},
        {"adder control byte", Op::Byte, kControl, kR1, 0x34},
        {"adder result word", Op::Word, kResult, kR1, 0x4321},
        {"adder result long", Op::Long, kResult, kR1, 0x87654321},
        {"adder operand indexed byte", Op::Indexed, kOperandA, kR1, 0x11},
        // Windows: longs big-endian, words host order, bytes plain, the indexed byte one further.
        {"w14a long", Op::Long, kW14A, kR1, 0x02500000},
        {"w14a word at the exponent", Op::Word, kW14A + 12, kR1, 0x6000},
        {"w14a byte", Op::Byte, kW14A + 13, kR1, 0x60},
        {"w14a indexed byte at 12", Op::Indexed, kW14A + 12, kR1, 0x60},
        {"w14b long", Op::Long, kW14B + 4, kR1, 0x05060708},
        {"w14b indexed byte", Op::Indexed, kW14B, kR1, 0x02},
        {"w12a long", Op::Long, kW12A, kR1, 0x01234567},
        {"w12a word at the exponent", Op::Word, kW12A + 10, kR1, 0x1000},
        {"w12a indexed byte", Op::Indexed, kW12A + 3, kR1, 0x89},
        {"w12b long at its end", Op::Long, kW12B + 8, kR1, 0xC1C2C3C4},
        {"w12b byte", Op::Byte, kW12B, kR1, 0xF0},
        // Host buffers: host order, the indexed byte is the byte.
        {"host word", Op::Word, kHostR4, kR1, 0x6001},
        {"host byte", Op::Byte, kHostR4 + 1, kR1, 0x60},
        {"host long", Op::Long, kHostR5, kR1, 0x12345678},
        {"host indexed byte", Op::Indexed, kHostR5, kR1, 0x78},
    };
    for (const ReadCase& c : cases) {
        // Without this, one faulting row would make the rows after it read 0 and fail as well.
        map->ClearFault();
        EXPECT_EQ(Read(c.op, c.address, c.base), c.expected) << c.what;
        // Ended is the state without a fault, so this also catches a read that gives the right
        // number but records a fault.
        EXPECT_EQ(map->Fault(), ShRunStatus::Ended) << c.what;
    }
}

// Shared by the read and the write tests, which is why it holds no value: reads must give 0 and
// writes use a fixed pattern.
struct FaultCase {
    const char* what;
    Op op;
    std::uint32_t address;
    int base;
    ShRunStatus fault;
};

// The whole width has to fit, not just the first byte. A long at kW12A + 9 needs bytes 9 to 12,
// but the window ends at 11; an indexed byte at kW14A + 13 needs byte 14, but that window ends at
// 13.
TEST_F(ShMemoryMapTest, ReadsOutsideARegionOverTheirWholeWidthFault)
{
    // With R15 as base, 0xFFFFFFFC stands for four bytes below the stack's bottom and gives
    // StackOutside. The emulated RAM and image addresses near the end fault because these reads
    // take only the map's own numbering.
    const FaultCase cases[] = {
        {"w12a long past its end", Op::Long, kW12A + 9, kR1, ShRunStatus::StrayAddress},
        {"w14a word past its end", Op::Word, kW14A + 13, kR1, ShRunStatus::StrayAddress},
        {"w14a indexed byte past its end", Op::Indexed, kW14A + 13, kR1, ShRunStatus::StrayAddress},
        {"w12b indexed byte past its end", Op::Indexed, kW12B + 11, kR1, ShRunStatus::StrayAddress},
        {"ram long past its end", Op::Long, kShRamBase + 0x70, kR1, ShRunStatus::StrayAddress},
        {"ram word past its end", Op::Word, kShRamBase + 0x71, kR1, ShRunStatus::StrayAddress},
        {"image long past the loaded bytes", Op::Long, kShImageBase + 14, kR1, ShRunStatus::StrayAddress},
        {"image byte after the loaded bytes", Op::Byte, kShImageBase + 16, kR1, ShRunStatus::StrayAddress},
        {"adder long past the cells", Op::Long, kResult + 1, kR1, ShRunStatus::StrayAddress},
        {"host long on a word", Op::Long, kHostR4, kR1, ShRunStatus::StrayAddress},
        {"host word past a long", Op::Word, kHostR5 + 3, kR1, ShRunStatus::StrayAddress},
        {"stack long past its top", Op::Long, 0x800, kR15, ShRunStatus::StackOutside},
        {"stack long below its bottom", Op::Long, 0xFFFFFFFC, kR15, ShRunStatus::StackOutside},
        {"stack byte past its top", Op::Byte, 0x800, kR15, ShRunStatus::StackOutside},
        {"stack offset without R15", Op::Long, 0x7F8, kR1, ShRunStatus::StrayAddress},
        {"no region", Op::Long, 0x40000000, kR1, ShRunStatus::StrayAddress},
        {"address zero", Op::Byte, 0, kShNoBase, ShRunStatus::StrayAddress},
        {"emulated RAM address", Op::Byte, kShRamEmulated + 4, kR1, ShRunStatus::StrayAddress},
        {"emulated image address", Op::Word, kShImageEmulated, kR1, ShRunStatus::StrayAddress},
    };
    for (const FaultCase& c : cases) {
        map->ClearFault();
        EXPECT_EQ(Read(c.op, c.address, c.base), 0u) << c.what;
        EXPECT_EQ(map->Fault(), c.fault) << c.what;
        // The recorded address is the one passed in: for an indexed byte in a window it does not
        // include the extra one.
        EXPECT_EQ(map->FaultAddress(), c.address) << c.what;
    }
}

TEST_F(ShMemoryMapTest, AClearedWindowCoversNothing)
{
    // Drops the windows and the host buffers together, so all six addresses must stop answering.
    map->ClearArguments();
    for (std::uint32_t address : {kW14A, kW14B, kW12A, kW12B, kHostR4, kHostR5}) {
        // A fault left from the previous address would give the same 0 and StrayAddress, and the
        // check would pass without testing this address.
        map->ClearFault();
        EXPECT_EQ(map->ShReadByte(address, kR1), 0u);
        EXPECT_EQ(map->Fault(), ShRunStatus::StrayAddress);
    }
}

enum class Where { Stack, Ram, W14A, W12A, HostWord, HostLong, Adder };

// One successful write and the bytes the region must hold afterwards.
struct WriteCase {
    const char* what;
    Op op;
    std::uint32_t address;
    int base;
    std::uint32_t value;
    Where where;
    // Where the comparison starts, which may lie before the written address so that neighbours are
    // checked too: the RAM byte at 0x71 is compared from 0x70, and 0xC3 there must survive.
    std::uint32_t offset;
    std::vector<std::uint8_t> bytes;
};

TEST_F(ShMemoryMapTest, WritesFollowEachRegionsRuleAndByteOrder)
{
    // The stack long at 0x7F9 lands at 0x7F8. The indexed byte at kW14A + 12 lands at 13 and keeps
    // only 0x34 of 0x1234. The stack byte row expects a 0 beside its byte, relying on a new map's
    // stack being zero there.
    const WriteCase cases[] = {
        {"stack long", Op::Long, 0x7F9, kR15, 0x01020304, Where::Stack, 0x7F8, {0x01, 0x02, 0x03, 0x04}},
        {"stack word", Op::Word, 0x10, kR15, 0xAABB, Where::Stack, 0x10, {0xAA, 0xBB}},
        {"stack byte", Op::Byte, 0x13, kR15, 0x1FF, Where::Stack, 0x12, {0x00, 0xFF}},
        {"ram long", Op::Long, kShRamBase + 0x20, kR1, 0xCAFEF00D, Where::Ram, 0x20, {0xCA, 0xFE, 0xF0, 0x0D}},
        {"ram word", Op::Word, kShRamBase + 0x24, kR1, 0x12345678, Where::Ram, 0x24, {0x56, 0x78}},
        {"ram byte", Op::Byte, kShRamBase + 0x71, kR1, 0x99, Where::Ram, 0x70, {0xC3, 0x99}},
        {"ram indexed byte", Op::Indexed, kShRamBase + 5, kR1, 0x42, Where::Ram, 4, {0x55, 0x42, 0x77}},
        {"w14a long", Op::Long, kW14A + 4, kR1, 0x11223344, Where::W14A, 4, {0x11, 0x22, 0x33, 0x44}},
        {"w14a word", Op::Word, kW14A + 12, kR1, 0x1000, Where::W14A, 12, {0x00, 0x10}},
        {"w14a byte", Op::Byte, kW14A + 1, kR1, 0x77, Where::W14A, 0, {0x02, 0x77, 0x00}},
        {"w14a indexed byte", Op::Indexed, kW14A + 12, kR1, 0x1234, Where::W14A, 12, {0x00, 0x34}},
        {"w12a long at its end", Op::Long, kW12A + 8, kR1, 0xA1B2C3D4, Where::W12A, 8, {0xA1, 0xB2, 0xC3, 0xD4}},
        {"host word", Op::Word, kHostR4, kR1, 0x5001, Where::HostWord, 0, {0x01, 0x50}},
        {"host long", Op::Long, kHostR5, kR1, 0x0A0B0C0D, Where::HostLong, 0, {0x0D, 0x0C, 0x0B, 0x0A}},
        {"host indexed byte", Op::Indexed, kHostR5 + 2, kR1, 0xEE, Where::HostLong, 0, {0x78, 0x56, 0xEE, 0x12}},
        {"adder result byte", Op::Byte, kResult + 3, kR1, 0x01, Where::Adder, 12, {0x21, 0x43, 0x65, 0x01}},
        // A word into an operand is an ordinary host store: the control word stays.
        {"adder operand word", Op::Word, kOperandB, kR1, 0x9999, Where::Adder, 0, {0x34, 0x12, 0x00, 0x00, 0x11,
                                                                                    0x11, 0x11, 0x11, 0x99, 0x99}},
    };
    for (const WriteCase& c : cases) {
        // Builds a new map and refills the buffers, because rows expect the original neighbours:
        // the host indexed byte row needs 0x78, 0x56 and 0x12 around its byte, which the host long
        // row has just overwritten.
        SetUp();
        Write(c.op, c.address, c.value, c.base);
        EXPECT_EQ(map->Fault(), ShRunStatus::Ended) << c.what;
        const std::uint8_t* region = nullptr;
        switch (c.where) {
        case Where::Stack: region = map->Stack(); break;
        case Where::Ram: region = map->Ram(); break;
        case Where::W14A: region = w14a.data(); break;
        case Where::W12A: region = w12a.data(); break;
        case Where::HostWord: region = hostWord.data(); break;
        case Where::HostLong: region = hostLong.data(); break;
        // The cells lie one after another in four-byte steps: control at 0, the operands at 4 and
        // 8, the result at 12. Offset 12 thus shows the result's low byte first.
        case Where::Adder: region = map->Adder().Bytes(); break;
        }
        const std::vector<std::uint8_t> got(region + c.offset, region + c.offset + c.bytes.size());
        EXPECT_EQ(got, c.bytes) << c.what;
    }
}

// A store that only partly fits must not write the part that does. The RAM long at 0x6F has three
// bytes inside and one outside, and all three must keep their values.
TEST_F(ShMemoryMapTest, FaultingWritesChangeNothing)
{
    const FaultCase cases[] = {
        {"image long", Op::Long, kShImageBase, kR1, ShRunStatus::ImageWrite},
        {"image byte", Op::Byte, kShImageBase + 3, kR1, ShRunStatus::ImageWrite},
        {"w12a long past its end", Op::Long, kW12A + 10, kR1, ShRunStatus::StrayAddress},
        {"w14a indexed byte past its end", Op::Indexed, kW14A + 13, kR1, ShRunStatus::StrayAddress},
        {"w14b word past its end", Op::Word, kW14B + 13, kR1, ShRunStatus::StrayAddress},
        {"ram long past its end", Op::Long, kShRamBase + 0x6F, kR1, ShRunStatus::StrayAddress},
        {"host word past a word", Op::Word, kHostR4 + 1, kR1, ShRunStatus::StrayAddress},
        {"stack long below its bottom", Op::Long, 0xFFFFFFFC, kR15, ShRunStatus::StackOutside},
        {"stack word past its top", Op::Word, 0x800, kR15, ShRunStatus::StackOutside},
        {"no region", Op::Long, 0x50000000, kShNoBase, ShRunStatus::StrayAddress},
    };
    for (const FaultCase& c : cases) {
        SetUp();
        // The copies are taken after SetUp and before the write, so they hold exactly what the
        // faulting write must leave alone.
        const auto w14aBefore = w14a, w14bBefore = w14b;
        const auto w12aBefore = w12a;
        const auto hostBefore = hostWord;
        std::vector<std::uint8_t> ramBefore(map->Ram(), map->Ram() + kShRamSize);
        std::vector<std::uint8_t> stackBefore(map->Stack(), map->Stack() + kShStackSize);
        Write(c.op, c.address, 0xFFFFFFFF, c.base);
        EXPECT_EQ(map->Fault(), c.fault) << c.what;
        EXPECT_EQ(map->ShReadLong(kShImageBase, kR1), 0u) << c.what; // reads give 0 once faulted
        map->ClearFault();
        // The same read works once the fault is cleared, and its value shows that the rows writing
        // to the image left its first long intact.
        EXPECT_EQ(map->ShReadLong(kShImageBase, kR1), 0x01234567u) << c.what;
        EXPECT_EQ(w14a, w14aBefore) << c.what;
        EXPECT_EQ(w14b, w14bBefore) << c.what;
        EXPECT_EQ(w12a, w12aBefore) << c.what;
        EXPECT_EQ(hostWord, hostBefore) << c.what;
        EXPECT_EQ(std::vector<std::uint8_t>(map->Ram(), map->Ram() + kShRamSize), ramBefore) << c.what;
        EXPECT_EQ(std::vector<std::uint8_t>(map->Stack(), map->Stack() + kShStackSize), stackBefore) << c.what;
    }
}

TEST_F(ShMemoryMapTest, AfterAFaultLaterWritesAreDropped)
{
    map->ShWriteLong(kShImageBase, 0, kR1);
    ASSERT_EQ(map->Fault(), ShRunStatus::ImageWrite);
    // This address is valid and would be written if no fault were pending; the last line of the
    // test shows the RAM unchanged.
    map->ShWriteLong(kShRamBase, 0xDEADBEEF, kR1);
    map->ShWriteLong(0x40000000, 0, kR1); // a second fault does not replace the first
    EXPECT_EQ(map->Fault(), ShRunStatus::ImageWrite);
    EXPECT_EQ(map->FaultAddress(), kShImageBase);
    map->ClearFault();
    EXPECT_EQ(map->ShReadLong(kShRamBase, kR1), 0x11223344u);
}

TEST(ShMemoryMap, LiteralTranslation)
{
    // The rows sit on both sides of each limit. An adder literal must be the exact start of a
    // cell, so 0xA44C0012 stays as it is. The image covers offsets 0 to 0x451B and RAM 0 to 0x71;
    // the next address after each is returned unchanged.
    const struct {
        std::uint32_t literal;
        std::uint32_t address;
    } cases[] = {
        {0xA44C0010, kControl},
        {0xA44C0014, kOperandA},
        {0xA44C0018, kOperandB},
        {0xA44C001C, kResult},
        {0xA44C0012, 0xA44C0012},
        {0xA44C0020, 0xA44C0020},
        {0xA0010000, kShImageBase},
        {0xA001451B, kShImageBase + 0x451B},
        {0xA001451C, 0xA001451C},
        {0x9FFFFFFF, 0x9FFFFFFF},
        {0x80302000, kShRamBase},
        {0x80302071, kShRamBase + 0x71},
        {0x80302072, 0x80302072},
        {0x00009991, 0x00009991},
    };
    for (const auto& c : cases) EXPECT_EQ(ShMemoryMap::TranslateLiteral(c.literal), c.address) << std::hex << c.literal;

    std::uint32_t emulated = 0;
    // The way back from map numbering to emulated addresses: offset 0x1234 becomes 0xA0010000 +
    // 0x1234. It refuses the first address past the image, and also an address that is already
    // emulated.
    EXPECT_TRUE(ShMemoryMap::ImageAddressToEmulated(kShImageBase + 0x1234, emulated));
    EXPECT_EQ(emulated, 0xA0011234u);
    EXPECT_FALSE(ShMemoryMap::ImageAddressToEmulated(kShImageBase + kShImageSize, emulated));
    EXPECT_FALSE(ShMemoryMap::ImageAddressToEmulated(0xA0011234, emulated));
}

TEST(ShMemoryMap, LiteralLoadsComeFromTheLoadedImageOnly)
{
    auto map = std::make_unique<ShMemoryMap>();
    // Holds an adder address as a long at 0, a plain number at 4 and a word at 8, so the final
    // long at 8 has only two of its four bytes.
    const std::uint8_t image[10] = {0xA4, 0x4C, 0x00, 0x1C, 0x00, 0x00, 0x99, 0x91, 0x80, 0x01};
    ASSERT_TRUE(map->LoadImage(image, sizeof image));
    // Literal loads take emulated addresses, unlike the ordinary reads, and translate the long
    // they find: 0xA44C001C comes back as kResult.
    EXPECT_EQ(map->ShLoadLiteralLong(0xA0010000), kResult);
    EXPECT_EQ(map->ShLoadLiteralLong(0xA0010004), 0x00009991u);
    // The word has its top bit set and still comes back as 0x8001, without sign extension.
    EXPECT_EQ(map->ShLoadLiteralWord(0xA0010008), 0x8001u);
    EXPECT_EQ(map->Fault(), ShRunStatus::Ended);
    EXPECT_EQ(map->ShLoadLiteralLong(0xA0010008), 0u); // two bytes past the image
    EXPECT_EQ(map->Fault(), ShRunStatus::StrayAddress);
    // Needed so that the stray fault checked below comes from the word load and not from the long
    // before it.
    map->ClearFault();
    EXPECT_EQ(map->ShLoadLiteralWord(0xA001000A), 0u);
    EXPECT_EQ(map->Fault(), ShRunStatus::StrayAddress);
}

TEST(ShMemoryMap, ImageLoading)
{
    auto map = std::make_unique<ShMemoryMap>();
    EXPECT_FALSE(map->ImageLoaded());
    // One byte more than the image can hold. Such a load is refused outright and leaves no image
    // loaded.
    std::vector<std::uint8_t> big(kShImageSize + 1, 0x09);
    EXPECT_FALSE(map->LoadImage(big.data(), big.size()));
    EXPECT_FALSE(map->ImageLoaded());
    EXPECT_TRUE(map->LoadImage(big.data(), kShImageSize));
    std::uint16_t opcode = 0;
    // 0x451A is the last offset with two bytes left in a full image, so this is the highest opcode
    // that can be fetched.
    EXPECT_TRUE(map->FetchOpcode(0xA001451A, opcode));
    EXPECT_EQ(opcode, 0x0909);
    EXPECT_FALSE(map->FetchOpcode(0xA001451C, opcode));
    // Opcodes must start at an even address, so this fails although both bytes are loaded. The
    // next line tries the address just below the image.
    EXPECT_FALSE(map->FetchOpcode(0xA0010001, opcode));
    EXPECT_FALSE(map->FetchOpcode(0xA000FFFE, opcode));
    map->UnloadImage();
    EXPECT_FALSE(map->ImageLoaded());
    EXPECT_FALSE(map->FetchOpcode(0xA0010000, opcode));
}

// ---------------------------------------------------------------- adder unit

TEST(BcdAdderUnit, DigitConversions)
{
    EXPECT_EQ(BcdToBin8(0x99999999), 99999999u);
    EXPECT_EQ(BcdToBin8(0x00012345), 12345u);
    EXPECT_EQ(BcdToBin8(0x0000000A), 10u); // a nibble above 9 counts at its face value
    // The nibble A counts as ten in the tens place, 10 * 10 = 100.
    EXPECT_EQ(BcdToBin8(0x000000A0), 100u);
    EXPECT_EQ(BinToBcd8(99999999), 0x99999999u);
    EXPECT_EQ(BinToBcd8(10203), 0x00010203u);
    EXPECT_EQ(BinToBcd8(0), 0u);
}

// One operation on the adder: operands and result are packed BCD, and carryOut also stands for a
// borrow when subtracting.
struct AdderStep {
    std::uint32_t a, b, control;
    std::uint32_t result;
    bool carryOut;
};

// Bit 0 of the control word selects adding over subtracting, bit 1 brings in the kept carry and
// bit 2 a carry of one. In the three-word chain the second step is 99999999 + 0 + 1, which wraps
// to 0 with a carry, so the third gives 12 + 34 + 1 = 47. Subtracting 1 from 0 wraps to 99999999
// with a borrow, and the following 5 - 2 - 1 gives 2.
TEST(BcdAdderUnit, OperationsThroughTheControlWord)
{
    // Each row runs on one unit after the row before it, so the kept carry carries over.
    const struct {
        const char* what;
        std::vector<AdderStep> steps;
    } cases[] = {
        {"add with carry out, then the kept carry",
         {{0x99999999, 0x00000001, 1, 0x00000000, true}, {0, 0, 3, 0x00000001, false}}},
        {"subtract with borrow, then the kept borrow",
         {{0, 1, 0, 0x99999999, true}, {5, 2, 2, 0x00000002, false}}},
        {"a carry of one", {{1, 1, 5, 0x00000003, false}, {5, 1, 4, 0x00000003, false}}},
        {"bit 2 wins over the kept carry", {{1, 1, 1, 0x00000002, false}, {1, 1, 7, 0x00000003, false}}},
        {"no kept carry without bit 1", {{0x99999999, 1, 1, 0, true}, {1, 1, 1, 0x00000002, false}}},
        {"carry chain of three words",
         {{0x99999999, 0x00000001, 1, 0, true}, {0x99999999, 0, 3, 0, true}, {0x12, 0x34, 3, 0x47, false}}},
        {"face-value nibbles", {{0x0000000A, 0x00000001, 1, 0x00000011, false}}},
    };
    for (const auto& c : cases) {
        // The new map makes a case start without a carry kept from the previous one; within a case
        // the steps share it.
        auto map = std::make_unique<ShMemoryMap>();
        int row = 0;
        for (const AdderStep& s : c.steps) {
            map->ShWriteLong(kOperandA, s.a, kR1);
            map->ShWriteLong(kOperandB, s.b, kR1);
            // Must come last: this write starts the operation on the operands already stored, and
            // a later operand write would clear the control word.
            map->ShWriteLong(kControl, s.control, kR1);
            EXPECT_EQ(map->ShReadLong(kResult, kR1), s.result) << c.what << " row " << row;
            const std::uint32_t control = map->ShReadLong(kControl, kR1);
            // The unit adds its carry-out flag to the control word, so 1 can read back as 0x1001.
            // The flag is masked off here and checked on its own below.
            EXPECT_EQ(control & ~BcdAdderUnit::kCarryOut, s.control) << c.what << " row " << row;
            EXPECT_EQ((control & BcdAdderUnit::kCarryOut) != 0, s.carryOut) << c.what << " row " << row;
            EXPECT_EQ(map->Adder().KeptCarry(), s.carryOut ? 1 : 0) << c.what << " row " << row;
            ++row;
        }
        EXPECT_EQ(map->Fault(), ShRunStatus::Ended) << c.what;
    }
}

TEST(BcdAdderUnit, OperandWritesClearTheControlWordAndKeepTheResult)
{
    auto map = std::make_unique<ShMemoryMap>();
    map->ShWriteLong(kOperandA, 0x99999999, kR1);
    map->ShWriteLong(kOperandB, 0x00000001, kR1);
    map->ShWriteLong(kControl, 1, kR1);
    // Confirms that the addition left both the written 1 and the carry-out flag, so there is
    // something for the operand write to clear.
    ASSERT_EQ(map->ShReadLong(kControl, kR1), 0x1001u);
    map->ShWriteLong(kOperandA, 0x00000005, kR1);
    EXPECT_EQ(map->ShReadLong(kControl, kR1), 0u);
    EXPECT_EQ(map->ShReadLong(kResult, kR1), 0u);
    EXPECT_EQ(map->ShReadLong(kOperandA, kR1), 5u);
    EXPECT_EQ(map->Adder().KeptCarry(), 1); // only an operation replaces the kept carry
}

TEST(BcdAdderUnit, AWordWriteToTheControlWordIsZeroExtendedAndOperates)
{
    auto map = std::make_unique<ShMemoryMap>();
    map->ShWriteLong(kOperandA, 0x00000020, kR1);
    map->ShWriteLong(kOperandB, 0x00000003, kR1);
    // The low bits are all zero, which selects a subtraction without carry: 20 - 3 = 17 in BCD
    // digits.
    map->ShWriteLong(kControl, 0xFFFF0000, kR1); // a long control write operates too: subtract
    EXPECT_EQ(map->ShReadLong(kResult, kR1), 0x17u);
    // Only 0x0001 is used: 0xABCD is dropped and the earlier 0xFFFF in the upper half becomes
    // zero. Bit 0 now selects adding, 20 + 3 = 23.
    map->ShWriteWord(kControl, 0xABCD0001, kR1);
    EXPECT_EQ(map->ShReadLong(kControl, kR1), 0x0001u);
    EXPECT_EQ(map->ShReadLong(kResult, kR1), 0x23u);
    // A byte write is an ordinary host store and starts nothing.
    map->ShWriteByte(kControl, 0x00, kR1);
    // Had the byte write started an operation, control 0 would have subtracted and left 0x17 here.
    EXPECT_EQ(map->ShReadLong(kResult, kR1), 0x23u);
    EXPECT_EQ(map->ShReadLong(kControl, kR1), 0u);
}

} // namespace

}  // namespace sh_memory_map_test
