// The image check every raw arena image passes before use: each field the
// arena operations follow, corrupted alone, is refused with its reason; the
// checked image and the arena in use stay as they were; and images that pass
// can be worked on without a read or write outside the image.
#include "McsArenaChecker.h"

#include "calcsys/memory/ArenaBlocks.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

namespace mcs_image_check_test {

namespace {

using Image = std::vector<std::uint8_t>;

// Copies the four bytes out with memcpy, so an offset off a 4-byte boundary is no problem. The
// value is in host byte order, and nothing checks the range: offset + 4 has to lie within the
// image.
std::uint32_t Get32(const Image& image, std::uint32_t offset)
{
    std::uint32_t v;
    std::memcpy(&v, image.data() + offset, sizeof v);
    return v;
}

// The counterpart of Get32, with the same demand on the offset. The value itself may be nonsense;
// the corruptions rely on that.
void Set32(Image& image, std::uint32_t offset, std::uint32_t v)
{
    std::memcpy(image.data() + offset, &v, sizeof v);
}

// Writes two bytes only. A directory's count takes bytes 12 and 13 and its flags byte follows at
// 14, so a 32-bit write would change the flags along with the count.
void Set16(Image& image, std::uint32_t offset, std::uint16_t v)
{
    std::memcpy(image.data() + offset, &v, sizeof v);
}

// Offsets inside an entry.
constexpr std::uint32_t kTable = 8, kCount = 12, kFlags = 14;
// Item entries are 20 bytes long and start with the name. Byte 18 has to be 0 and byte 19 has to
// repeat the number of the directory that owns the entry.
constexpr std::uint32_t kItemOffset = 8, kItemSize = 12, kItemZero = 18, kItemDir = 19;

// Points the operations at another image for the life of the object.
class ImageBase {
public:
    // The initialiser reads the old base before the body replaces it. The object does not own the
    // new image, which must outlive it.
    explicit ImageBase(std::uint8_t* base) : saved_(McsArenaBase()) { McsSetImageBase(base); }
    // Puts the old base back on every way out of the scope, so the operations are not left
    // pointing at an image that is about to be destroyed.
    ~ImageBase() { McsSetImageBase(saved_); }
    // A copy would restore the base a second time, possibly while another image is meant to be in
    // use.
    ImageBase(const ImageBase&) = delete;
    ImageBase& operator=(const ImageBase&) = delete;

private:
    std::uint8_t* saved_;
};

// The members are public because the corruption lambdas take the fixture as a McsImageCheckTest&
// and read user_ and ItemEntry through it. Protected members could not be reached that way from
// the classes TEST_F derives.
class McsImageCheckTest : public ::testing::Test {
public:
    // A populated image: items in "system", a user folder, "main" and
    // "@APLWORK" (directory 1, at the top of the item area), a current
    // folder other than "main", and two blocks.
    void SetUp() override
    {
        ASSERT_EQ(McsInitialize(), MCS_OK);
        const std::uint8_t data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        ASSERT_EQ(McsCreateDir("U1", &user_), MCS_CORE_OK);
        ASSERT_EQ(McsWriteItem("system", "PRG", 0xC7, 12, data), MCS_CORE_OK);
        ASSERT_EQ(McsWriteItem("U1", "X", 0x8A, 8, data), MCS_CORE_OK);
        ASSERT_EQ(McsWriteItem("U1", "Y", 0x8A, 16, data), MCS_CORE_OK);
        ASSERT_EQ(McsWriteItem("main", "A", 0x8A, 4, data), MCS_CORE_OK);
        ASSERT_EQ(McsWriteItem("@APLWORK", "W", 0xD3, 8, data), MCS_CORE_OK);
        // Selecting "U1" makes the current-directory word differ from the state with "main"
        // selected, so the check also has to accept a user folder there.
        ASSERT_EQ(McsSetCurrentDir("U1", nullptr, nullptr), MCS_CORE_OK);
        ASSERT_NE(ArenaAlloc(16), nullptr);
        ASSERT_NE(ArenaAlloc(8), nullptr);
        // The tests corrupt copies of this snapshot, while the arena it was taken from stays in
        // use.
        image_.assign(McsArenaBase(), McsArenaBase() + kMcsImageSize);
        // The starting image has to pass. Otherwise a refusal in the cases below could come from
        // the setup and not from the corrupted field.
        ASSERT_EQ(McsValidateImage(image_.data(), image_.size()), MCS_IMAGE_SOUND);
    }
    void TearDown() override { HandleHeapFreeAll(); }

    // Offset of item entry i of directory n in the image.
    std::uint32_t ItemEntry(int n, int i) const
    {
        // The table location comes from the untouched image_, even when the caller edits a
        // corrupted copy. For i = 1 the result is the table start + 20. The index is not checked
        // against the directory's count.
        return Get32(image_, McsDirOffset(n) + kTable) + 20u * static_cast<std::uint32_t>(i);
    }

    int user_ = 0;
    Image image_;
};

TEST_F(McsImageCheckTest, EveryFieldTheOperationsFollowIsChecked)
{
    // Each case changes one field and names the fault it must produce. The change is a function
    // because some offsets, such as those of the user folder's entries, are known only after
    // SetUp.
    struct Case {
        const char* what;
        std::function<void(McsImageCheckTest&, Image&)> corrupt;
        McsImageFault want;
    };
    constexpr std::uint32_t end = kMcsArenaSize;
    // The expected fault depends on where the damage shows first. Directory 1 has one 20-byte
    // entry and 8 data bytes below the low mark, so a count of 2 needs 40 bytes where 28 exist and
    // fails as a count. In directory 147 the table still fits and the first item's offset is wrong
    // instead. In the user folder two entries and 8 bytes of "X" put "Y" at 48, so 52 is refused.
    // The wrapping size is a nonzero multiple of 4, so only a test that allows for overflow
    // catches it.
    const Case cases[] = {
        {"low mark below the item area", [](auto&, Image& m) { Set32(m, 0, 2604); }, MCS_IMAGE_MARKS},
        {"low mark above the high mark", [](auto&, Image& m) { Set32(m, 0, Get32(m, 8) + 4); }, MCS_IMAGE_MARKS},
        {"high mark above the lowest descriptor", [](auto&, Image& m) { Set32(m, 8, Get32(m, 12) + 8); },
         MCS_IMAGE_MARKS},
        {"lowest descriptor past the end", [](auto&, Image& m) { Set32(m, 12, end + 8); }, MCS_IMAGE_MARKS},
        {"marks far outside", [](auto&, Image& m) { Set32(m, 8, 0xFFFFFFF0u); }, MCS_IMAGE_MARKS},
        {"current directory 0", [](auto&, Image& m) { Set32(m, 4, 0); }, MCS_IMAGE_CURRENT_DIR},
        {"current directory off an entry", [](auto&, Image& m) { Set32(m, 4, McsDirOffset(2) + 4); },
         MCS_IMAGE_CURRENT_DIR},
        {"current directory 1", [](auto&, Image& m) { Set32(m, 4, McsDirOffset(1)); }, MCS_IMAGE_CURRENT_DIR},
        {"current directory 103", [](auto&, Image& m) { Set32(m, 4, McsDirOffset(103)); }, MCS_IMAGE_CURRENT_DIR},
        {"table location moved", [](auto& t, Image& m) { Set32(m, McsDirOffset(t.user_) + kTable, Get32(m, McsDirOffset(t.user_) + kTable) + 4); },
         MCS_IMAGE_DIR_TABLE},
        {"table location far outside", [](auto&, Image& m) { Set32(m, McsDirOffset(2) + kTable, 0x7FFFFFF0u); },
         MCS_IMAGE_DIR_TABLE},
        {"free entry with items", [](auto&, Image& m) { Set16(m, McsDirOffset(100) + kCount, 1); },
         MCS_IMAGE_FREE_DIR},
        {"free entry with flags", [](auto&, Image& m) { m[McsDirOffset(100) + kFlags] = 1; }, MCS_IMAGE_FREE_DIR},
        {"count past the low mark", [](auto&, Image& m) { Set16(m, McsDirOffset(1) + kCount, 0xFFFF); },
         MCS_IMAGE_DIR_COUNT},
        {"count of one more entry at the top", [](auto&, Image& m) { Set16(m, McsDirOffset(1) + kCount, 2); },
         MCS_IMAGE_DIR_COUNT},
        {"count of one more entry", [](auto&, Image& m) { Set16(m, McsDirOffset(147) + kCount, 2); },
         MCS_IMAGE_ITEM_OFFSET},
        {"names out of order", [](auto& t, Image& m) { m[t.ItemEntry(t.user_, 1)] = 'A'; }, MCS_IMAGE_ITEM_ORDER},
        {"offset moved", [](auto& t, Image& m) { Set32(m, t.ItemEntry(t.user_, 1) + kItemOffset, 52); },
         MCS_IMAGE_ITEM_OFFSET},
        {"offset far outside", [](auto& t, Image& m) { Set32(m, t.ItemEntry(2, 0) + kItemOffset, 0xFFFFFF00u); },
         MCS_IMAGE_ITEM_OFFSET},
        {"size 0", [](auto& t, Image& m) { Set32(m, t.ItemEntry(2, 0) + kItemSize, 0); }, MCS_IMAGE_ITEM_SIZE},
        {"size not a multiple of 4", [](auto& t, Image& m) { Set32(m, t.ItemEntry(2, 0) + kItemSize, 6); },
         MCS_IMAGE_ITEM_SIZE},
        {"size past the low mark", [](auto& t, Image& m) { Set32(m, t.ItemEntry(1, 0) + kItemSize, 12); },
         MCS_IMAGE_ITEM_SIZE},
        {"size that wraps", [](auto& t, Image& m) { Set32(m, t.ItemEntry(147, 0) + kItemSize, 0xFFFFFFFCu); },
         MCS_IMAGE_ITEM_SIZE},
        {"entry byte 18", [](auto& t, Image& m) { m[t.ItemEntry(2, 0) + kItemZero] = 1; }, MCS_IMAGE_ITEM_DIR},
        {"entry's directory number", [](auto& t, Image& m) { m[t.ItemEntry(2, 0) + kItemDir] = 3; },
         MCS_IMAGE_ITEM_DIR},
        {"low mark above the item area", [](auto&, Image& m) { Set32(m, 0, Get32(m, 0) + 4); }, MCS_IMAGE_AREA_END},
        {"lowest descriptor off its boundary", [](auto&, Image& m) { Set32(m, 12, Get32(m, 12) + 4); },
         MCS_IMAGE_DESCRIPTOR},
        {"block location moved", [](auto&, Image& m) { Set32(m, end - 8, Get32(m, end - 8) - 4); },
         MCS_IMAGE_BLOCKS},
        {"block size changed", [](auto&, Image& m) { Set32(m, end - 16 + 4, 4); }, MCS_IMAGE_BLOCKS},
        {"block far outside", [](auto&, Image& m) { Set32(m, end - 16, 0xFFFFFFF0u); }, MCS_IMAGE_BLOCKS},
        {"high mark below the blocks", [](auto&, Image& m) { Set32(m, 8, Get32(m, 8) - 8); }, MCS_IMAGE_BLOCKS},
        {"no descriptors for the blocks", [](auto&, Image& m) { Set32(m, 12, end); }, MCS_IMAGE_BLOCKS},
    };
    // Taken before the loop, to show afterwards that checking foreign images left the live arena
    // alone.
    const std::vector<std::uint8_t> inUse(McsArenaBase(), McsArenaBase() + kMcsImageSize);
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the corruptions from adding up.
        Image corrupted = image_;
        c.corrupt(*this, corrupted);
        // Copied after the corruption, so the later comparison catches only changes made by the
        // check itself.
        const Image before = corrupted;
        // Comparing the fault names makes a failed case readable without looking up numbers.
        EXPECT_EQ(McsImageFaultName(McsValidateImage(corrupted.data(), corrupted.size())), McsImageFaultName(c.want))
            << c.what;
        EXPECT_EQ(corrupted, before) << c.what << ": the checked image changed";
    }
    EXPECT_TRUE(std::equal(inUse.begin(), inUse.end(), McsArenaBase())) << "the arena in use changed";
}

TEST_F(McsImageCheckTest, ShortOrMissingImagesAreRefused)
{
    // A null pointer is reported as a short image even when the stated size is large enough.
    EXPECT_EQ(McsValidateImage(nullptr, kMcsImageSize), MCS_IMAGE_SHORT);
    EXPECT_EQ(McsValidateImage(image_.data(), kMcsArenaSize - 1), MCS_IMAGE_SHORT);
    // The arena bytes alone are enough. The size limit is kMcsArenaSize, not the full
    // kMcsImageSize that SetUp copies.
    EXPECT_EQ(McsValidateImage(image_.data(), kMcsArenaSize), MCS_IMAGE_SOUND);
    // In an all-zero image the low mark is 0, below the start of the item area, so the marks are
    // refused first.
    const Image zeros(kMcsImageSize, 0);
    EXPECT_EQ(McsValidateImage(zeros.data(), zeros.size()), MCS_IMAGE_MARKS);
    // An arena without user items or blocks must pass too. This call also resets the arena in use.
    ASSERT_EQ(McsInitArena(), MCS_CORE_OK);
    EXPECT_EQ(McsValidateImage(McsArenaBase(), kMcsArenaSize), MCS_IMAGE_SOUND);
}

// Random corruptions of the fields the operations follow. An image that the
// check passes is then worked on through the item operations; under the
// address sanitizer any read or write outside the image ends the test.
TEST_F(McsImageCheckTest, ImagesThatPassCanBeWorkedOn)
{
    // The fixed seed gives the same sequence on every run, so a reported round number can be
    // reproduced.
    std::mt19937 random(20240611);
    std::vector<std::uint32_t> fields = {0, 4, 8, 12};
    for (int n = 1; n <= kMcsDirCount; ++n) {
        fields.push_back(McsDirOffset(n) + kTable);
        // Set32 is used on this field below, so a change here can reach the flags byte next to the
        // 16-bit count.
        fields.push_back(McsDirOffset(n) + kCount);
    }
    for (int n : {1, 2, user_, 147}) {
        // Reads only the low byte of the count, which is enough for the one or two items SetUp
        // puts in these directories.
        const std::uint32_t count = image_[McsDirOffset(n) + kCount];
        for (std::uint32_t i = 0; i < count; ++i) {
            fields.push_back(ItemEntry(n, static_cast<int>(i)) + kItemOffset);
            fields.push_back(ItemEntry(n, static_cast<int>(i)) + kItemSize);
        }
    }
    // The last 16 bytes hold the two block descriptors, each a location word followed by a size
    // word.
    for (std::uint32_t d = kMcsArenaSize - 16; d < kMcsArenaSize; d += 4)
        fields.push_back(d);
    // The large values work by wraparound: adding 0xFFFFFFFC subtracts 4 and adding 0xFFFFFFF8
    // subtracts 8. Small steps give near misses that plain random values would seldom hit.
    const std::uint32_t nudges[] = {0, 1, 4, 8, 20, 0xFFFFFFFCu, 0xFFFFFFF8u, 0x10000u, 0x80000000u};
    int passed = 0;
    for (int round = 0; round < 3000; ++round) {
        Image candidate = image_;
        const int changes = 1 + static_cast<int>(random() % 2);
        for (int k = 0; k < changes; ++k) {
            const std::uint32_t field = fields[random() % fields.size()];
            // About one change in four is an arbitrary word; the others move the present value by
            // a nudge.
            const std::uint32_t value = random() % 4 == 0 ? static_cast<std::uint32_t>(random())
                                                          : Get32(candidate, field) + nudges[random() % std::size(nudges)];
            Set32(candidate, field, value);
        }
        if (McsValidateImage(candidate.data(), candidate.size()) != MCS_IMAGE_SOUND)
            continue;
        ++passed;
        // Declared after candidate and therefore destroyed before it, so the old base is back
        // before the image's memory goes away.
        const ImageBase base(candidate.data());
        const std::uint8_t data[24] = {};
        // The results are ignored because many of these calls must fail, for instance where a
        // folder has no "X". What counts is that they stay inside the image.
        for (const char* dir : {"main", "U1", "system", "@APLWORK", "@REV1"}) {
            McsWriteItem(dir, "NEW", 0x8A, 24, data);
            McsGrowItem(dir, "X", 4, 8, 0x55);
            McsRemoveBytes(dir, "Y", 4, 4);
            std::uint8_t read[4];
            McsReadItemPart(dir, "A", 0, 4, read);
            McsCopyItem(dir, "PRG", "main", "COPY");
            McsDeleteItem(dir, "W");
        }
        McsSearchByName("U1", nullptr, 1);
        McsSearchNext(1);
        McsDeleteDirItems("main");
        ArenaAlloc(8);
        // Runs while the candidate is still the base, so it examines the image just worked on.
        EXPECT_EQ(McsArenaCheck(), "") << "round " << round;
    }
    // Guards against a loop that skips every round. Single changes with a nudge of 0 alone give
    // about 3000 * 1/2 * 3/4 * 1/9 = 125 passes.
    EXPECT_GT(passed, 10); // some corruptions keep the image consistent (a nudge by 0)
}

} // namespace

}  // namespace mcs_image_check_test
