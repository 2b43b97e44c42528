// Names that end in a lead byte: a caller's name whose last byte is a lead
// byte, and a stored item name whose eighth byte is one (as a restored image
// may hold; the bounded token copy never writes such a name itself).
#include "McsArenaChecker.h"

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/TokenString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace mcs_stored_name_test {

namespace {

const unsigned char kLeadBytes[] = {0x7F, 0xE5, 0xE6, 0xE7, 0xF7, 0xF9};

// A name in a heap buffer of exactly its length plus terminator, so that the
// address sanitizer reports any read past the terminator.
std::vector<char> HeapName(std::initializer_list<unsigned char> bytes)
{
    std::vector<char> name;
    for (unsigned char b : bytes)
        name.push_back(static_cast<char>(b));
    name.push_back(0);
    name.shrink_to_fit();
    return name;
}

std::string Hex8(const char* p)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 8; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        s += kDigits[b >> 4];
        s += kDigits[b & 0xF];
    }
    return s;
}

class McsStoredNameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(McsInitialize(), MCS_OK); }
    void TearDown() override
    {
        EXPECT_EQ(McsArenaCheck(), "");
        HandleHeapFreeAll();
    }

    // Creates items "AAA", "ABCDEFGA" and "ZZZ" in "main" with the given kind,
    // then turns the middle one's eighth name byte into the lead byte, as an
    // image restored from elsewhere may hold it. The table stays sorted.
    void MakeLeadNamedItem(unsigned char lead, int kind = MCS_KIND_BY_NAME)
    {
        const std::uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        for (const char* name : {"AAA", "ABCDEFGA", "ZZZ"}) {
            if (kind == MCS_KIND_BY_NAME)
                ASSERT_EQ(McsCreateByName("main", name, 8, data), MCS_OK) << name;
            else
                ASSERT_EQ(McsCreateByKind(kind, name, 8, data), MCS_OK) << name;
        }
        McsItemEntry* entry = nullptr;
        ASSERT_EQ(McsLookupItem("main", "ABCDEFGA", nullptr, &entry, nullptr, nullptr), MCS_CORE_OK);
        entry->name[7] = static_cast<char>(lead);
        stored_.assign(entry->name, entry->name + 8);
        stored_.push_back(0);
        ASSERT_EQ(McsArenaCheck(), "");
    }

    std::uint16_t MainCount()
    {
        McsDirEntry* entry = nullptr;
        EXPECT_EQ(McsFindDir("main", &entry, nullptr), MCS_CORE_OK);
        return entry != nullptr ? entry->count : 0;
    }

    std::vector<char> stored_; // the stored name and a terminator
};

TEST_F(McsStoredNameTest, CallerNameEndingInALeadByteIsReadUpToItsTerminator)
{
    for (unsigned char lead : kLeadBytes) {
        SCOPED_TRACE(static_cast<int>(lead));
        const std::vector<char> one = HeapName({lead});
        const std::vector<char> two = HeapName({'Q', lead});
        char padded[8];
        ASSERT_EQ(McsPadName(two.data(), padded, 2), MCS_CORE_OK);
        EXPECT_EQ(Hex8(padded), Hex8(std::string{'Q', static_cast<char>(lead), 0, 0, 0, 0, 0, 0}.data()));
        ASSERT_EQ(McsPadName(one.data(), padded, 0), MCS_CORE_OK);
        EXPECT_EQ(static_cast<unsigned char>(padded[0]), lead);
        EXPECT_EQ(padded[1], 0);

        // Through every road a name takes into the core.
        const std::uint8_t data[4] = {9, 9, 9, 9};
        ASSERT_EQ(McsWriteItem("main", two.data(), 0x8A, 4, data), MCS_CORE_OK);
        std::uint32_t size = 0;
        EXPECT_EQ(McsLookupItem("main", two.data(), nullptr, nullptr, nullptr, &size), MCS_CORE_OK);
        EXPECT_EQ(size, 4u);
        ASSERT_EQ(McsCreateDir(one.data(), nullptr), MCS_CORE_OK);
        EXPECT_EQ(McsFindDir(one.data(), nullptr, nullptr), MCS_CORE_OK);
        EXPECT_EQ(McsDeleteDir(one.data()), MCS_CORE_OK);
        EXPECT_EQ(McsSelectByName("main", two.data(), &size), MCS_OK);
        EXPECT_EQ(McsWriteCurrent(4, data, 0), MCS_WRITE_TO_END);
        EXPECT_EQ(McsDeleteByName("main", two.data()), MCS_OK);
        EXPECT_EQ(McsLookupItem("main", two.data(), nullptr, nullptr, nullptr, nullptr), MCS_CORE_NO_ITEM);
    }
}

TEST_F(McsStoredNameTest, EightByteCallerNameDoesNotSplitItsLastToken)
{
    // The bounded copy leaves out a lead byte in the eighth place: such a name
    // from a caller names the item of its first seven bytes.
    const std::vector<char> name = HeapName({'A', 'B', 'C', 'D', 'E', 'F', 'G', 0xE5});
    char padded[8];
    ASSERT_EQ(McsPadName(name.data(), padded, 2), MCS_CORE_OK);
    EXPECT_EQ(Hex8(padded), "41424344454647" "00");
}

TEST_F(McsStoredNameTest, ItemWithLeadByteInEighthPlaceIsSearchedAndUsedAsCurrent)
{
    for (unsigned char lead : kLeadBytes) {
        SCOPED_TRACE(static_cast<int>(lead));
        ASSERT_EQ(McsInitialize(), MCS_OK);
        MakeLeadNamedItem(lead);

        ASSERT_EQ(McsSearchByName("main", "ABCDEFG", 1), MCS_OK);
        char current[9] = {};
        ASSERT_EQ(McsCurrentName(current), MCS_OK);
        EXPECT_EQ(Hex8(current), Hex8(stored_.data())); // the full eight bytes
        EXPECT_EQ(current[8], 0);

        int kind = 0;
        std::uint32_t size = 0;
        EXPECT_EQ(McsCurrentInfo(&kind, &size), MCS_OK);
        EXPECT_EQ(size, 8u);
        std::uint8_t* data = nullptr;
        ASSERT_EQ(McsPointerCurrent(&size, &data), MCS_OK);
        EXPECT_EQ(data[0], 1);
        std::uint8_t read[8] = {};
        EXPECT_EQ(McsReadCurrent(0, 0, read), MCS_OK);
        EXPECT_EQ(read[7], 8);

        // Changes reach the stored item; no item of the cut name appears.
        const std::uint8_t patch[4] = {0xAA, 0xBB, 0xCC, 0xDD};
        EXPECT_EQ(McsWriteCurrent(4, patch, 6), MCS_WRITE_GREW);
        EXPECT_EQ(McsInsertCurrent(4, patch, 0), MCS_OK);
        EXPECT_EQ(McsCutCurrent(4, 0), MCS_OK);
        ASSERT_EQ(McsPointerCurrent(&size, &data), MCS_OK);
        EXPECT_EQ(size, 12u);
        EXPECT_EQ(data[6], 0xAA);
        EXPECT_EQ(McsLookupItem("main", "ABCDEFG", nullptr, nullptr, nullptr, nullptr), MCS_CORE_NO_ITEM);
        EXPECT_EQ(MainCount(), 3);
        // A whole cut gives the item back as 4 zero bytes under its own name.
        EXPECT_EQ(McsCutCurrent(12, 0), MCS_OK);
        ASSERT_EQ(McsPointerCurrent(&size, &data), MCS_OK);
        EXPECT_EQ(size, 4u);
        EXPECT_EQ(MainCount(), 3);
        EXPECT_EQ(McsArenaCheck(), "");

        // Search-next passes it in both directions.
        ASSERT_EQ(McsSearchByName("main", "AAA", 1), MCS_OK);
        ASSERT_EQ(McsSearchNext(1), MCS_OK);
        ASSERT_EQ(McsCurrentName(current), MCS_OK);
        EXPECT_EQ(Hex8(current), Hex8(stored_.data()));
        ASSERT_EQ(McsSearchNext(1), MCS_OK);
        ASSERT_EQ(McsCurrentName(current), MCS_OK);
        EXPECT_STREQ(current, "ZZZ");
        ASSERT_EQ(McsSearchNext(0), MCS_OK);
        ASSERT_EQ(McsCurrentName(current), MCS_OK);
        EXPECT_EQ(Hex8(current), Hex8(stored_.data()));
    }
}

TEST_F(McsStoredNameTest, ItemWithLeadByteInEighthPlaceIsDeleted)
{
    for (unsigned char lead : kLeadBytes) {
        SCOPED_TRACE(static_cast<int>(lead));
        // By name, with the eight stored bytes as the caller's name.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        MakeLeadNamedItem(lead);
        EXPECT_EQ(McsDeleteByName("main", stored_.data()), MCS_OK);
        EXPECT_EQ(MainCount(), 2);
        EXPECT_EQ(McsArenaCheck(), "");

        // By kind.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        MakeLeadNamedItem(lead, MCS_KIND_LIST);
        EXPECT_EQ(McsDeleteByKind(MCS_KIND_LIST, stored_.data()), MCS_OK);
        EXPECT_EQ(MainCount(), 2);

        // Every item of a kind, and every item of a folder.
        ASSERT_EQ(McsInitialize(), MCS_OK);
        MakeLeadNamedItem(lead, MCS_KIND_LIST);
        EXPECT_EQ(McsDeleteAllOfKind(MCS_KIND_LIST), MCS_OK);
        EXPECT_EQ(MainCount(), 0);
        ASSERT_EQ(McsInitialize(), MCS_OK);
        MakeLeadNamedItem(lead);
        EXPECT_EQ(McsDeleteDirItems("main"), MCS_OK);
        EXPECT_EQ(MainCount(), 0);
    }
}

TEST_F(McsStoredNameTest, CoreTakesStoredNamesAsTheyStand)
{
    MakeLeadNamedItem(0xF9);
    const McsName stored = McsName::Stored(stored_.data());
    EXPECT_FALSE(stored.Empty());
    std::uint32_t size = 0;
    EXPECT_EQ(McsLookupItem("main", stored, nullptr, nullptr, nullptr, &size), MCS_CORE_OK);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(McsRenameItem("main", stored, "NEW"), MCS_CORE_OK);
    EXPECT_EQ(McsLookupItem("main", "NEW", nullptr, nullptr, nullptr, &size), MCS_CORE_OK);
    const char zeros[8] = {};
    EXPECT_TRUE(McsName::Stored(zeros).Empty());
    EXPECT_EQ(McsLookupItem("main", McsName::Stored(zeros), nullptr, nullptr, nullptr, nullptr),
              MCS_CORE_EMPTY_NAME);
}

} // namespace

}  // namespace mcs_stored_name_test
