// The file interface by device: the 16-bit name functions, the name order,
// the device taken from a path, and host files reached through absolute
// POSIX paths with device-tagged handles.
#include "calcsys/memory/FileInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace file_interface_test {

namespace {

// Adds the terminating 0 itself, so size() is the text length plus one. A call such as
// Wide(x).data() may be passed straight on: the temporary lives until the full expression ends.
std::vector<std::uint16_t> Wide(const std::string& text)
{
    std::vector<std::uint16_t> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

TEST(FileInterface, ClassifiesPathsByDevice)
{
    // The device name counts with or without the leading double backslash, but fls1 is no known
    // device. A leading slash alone does not make a host path: "/a" yields no device,
    // "/tmp/image.g1s" does.
    struct Case {
        const char* path;
        int device;
    } cases[] = {
        {"\\\\fls0\\ABC.g1m", FS_DEVICE_STORAGE}, {"fls0", FS_DEVICE_STORAGE}, {"fls0\\A", FS_DEVICE_STORAGE},
        {"crd0\\A.g1m", FS_DEVICE_CARD}, {"\\\\crd0\\A", FS_DEVICE_CARD}, {"/tmp/image.g1s", FS_DEVICE_HOST},
        {"/a", FS_DEVICE_NONE},          {"ab", FS_DEVICE_NONE},           {"\\\\fls1\\A", FS_DEVICE_NONE},
        // Host paths are absolute POSIX paths only: a drive-letter form names nothing here.
        {"C:\\x.g1s", FS_DEVICE_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FsClassifyPath(Wide(c.path).data()), c.device) << c.path;
}

TEST(FileInterface, NameOrderKey)
{
    // 1 means the first name sorts before the second, -1 after it, and 0 that the key cannot tell
    // them apart.
    EXPECT_EQ(FsNameKey("AB", "B"), 1);
    EXPECT_EQ(FsNameKey("B", "AB"), -1);
    EXPECT_EQ(FsNameKey("a", "A"), 0);
    EXPECT_EQ(FsNameKey("A1", "A"), -1); // the digit 1 counts 6, a blank 1
    // Only the first 12 characters enter the key. These names differ in the 13th and compare
    // equal; the pair below differs in the 12th and does not.
    EXPECT_EQ(FsNameKey("ABCDEFGHIJKLX", "ABCDEFGHIJKLY"), 0);
    EXPECT_EQ(FsNameKey("ABCDEFGHIJKL", "ABCDEFGHIJKM"), 1);
    // 0xCE counts 52 and carries into the next place: "A" + 0xCE sorts as "B" + an unknown byte.
    EXPECT_EQ(FsNameKey("A\xCE", "B\x01"), 0);
}

TEST(FileInterface, SixteenBitNames)
{
    // 0xFFFF ends a name just as 0 does, so the length is 2 and the 'Z' behind it is never part of
    // the name. It also equals "AB" closed by 0.
    const std::uint16_t erased[] = {'A', 'B', 0xFFFF, 'Z'};
    EXPECT_EQ(FsNameLength(erased), 2);
    const auto ab = Wide("AB");
    EXPECT_EQ(FsNameEqual(erased, ab.data()), 1);
    EXPECT_EQ(FsNameEqual(Wide("ABC").data(), ab.data()), 0);

    std::uint16_t copy[5] = {9, 9, 9, 9, 9};
    // The copy carries over the terminator it found, here 0xFFFF, and stops there: unit 3 keeps
    // its 9.
    FsNameCopy(copy, erased);
    EXPECT_EQ(copy[2], 0xFFFF);
    EXPECT_EQ(copy[3], 9);
    // Unlike the plain copy this one fills all five units, with zeros after the name, so the 9 in
    // unit 4 goes.
    FsNameCopyN(copy, ab.data(), 5);
    EXPECT_EQ(copy[1], 'B');
    EXPECT_EQ(copy[2], 0);
    EXPECT_EQ(copy[4], 0);
    // Padding starts at the terminator: "AB" stays and units 2 to 4 take the fill value.
    FsNamePad(copy, 0xFFFF, 5);
    EXPECT_EQ(copy[2], 0xFFFF);
    EXPECT_EQ(copy[4], 0xFFFF);

    auto mixed = Wide("aZ.g1M");
    FsNameCase(mixed.data(), 1);
    EXPECT_EQ(mixed, Wide("AZ.G1M"));
    FsNameCase(mixed.data(), 2);
    EXPECT_EQ(mixed, Wide("az.g1m"));

    // Backslashes stand at 0, 1, 6 and 8, and the terminator at 14. The two searches report a miss
    // differently: the forward one returns the position just past the terminator (15), the
    // backward one null. The backward search can also find the terminator itself.
    const auto path = Wide("\\\\fls0\\A\\B.g1m");
    EXPECT_EQ(FsNameFind(path.data(), '\\'), path.data());
    EXPECT_EQ(FsNameFind(path.data(), 'Q'), path.data() + path.size());
    EXPECT_EQ(FsNameFindLast(path.data(), '\\'), path.data() + 8);
    EXPECT_EQ(FsNameFindLast(path.data(), 0), path.data() + path.size() - 1);
    EXPECT_EQ(FsNameFindLast(path.data(), 'Q'), nullptr);

    char bytes[5];
    // The source has four units but five are asked for. The conversion stops reading at 0xFFFF and
    // fills the rest with 0xFF, so 'Z' does not appear.
    FsNameToBytes(bytes, erased, 5);
    EXPECT_EQ(std::string(bytes, 5), std::string("AB\xFF\xFF\xFF", 5));
    std::uint16_t back[5];
    FsBytesToName(back, "AB\0x", 5);
    EXPECT_EQ(back[1], 'B');
    EXPECT_EQ(back[2], 0);
    EXPECT_EQ(back[4], 0);
    // A 0xFF byte becomes the 16-bit end mark 0xFFFF and is repeated to the end, in place of the
    // "xy" that follows.
    FsBytesToName(back, "A\xFFxy", 4);
    EXPECT_EQ(back[1], 0xFFFF);
    EXPECT_EQ(back[3], 0xFFFF);

    EXPECT_EQ(FsMemEqual("ab", "ax", 0), 1);
    EXPECT_EQ(FsMemEqual("ab", "ax", 2), 0);
}

TEST(FileInterface, HostFilesThroughHandles)
{
    ScratchFolder folder;
    const auto path = Wide(std::string(folder.File("a.g1s").str()));
    EXPECT_EQ(FileOpen(path.data()), -16);

    const std::int32_t size = 100;
    EXPECT_EQ(FileCreate(path.data(), FS_CREATE_FILE, &size), 0);
    // A second create does not empty or reopen the file, it fails with -13. A missing parent
    // folder gives -3 instead.
    EXPECT_EQ(FileCreate(path.data(), FS_CREATE_FILE, &size), -13);
    EXPECT_EQ(FileCreate(Wide(std::string(folder.File("missing/a").str())).data(), FS_CREATE_FILE, nullptr), -3);

    const std::int32_t handle = FileOpen(path.data());
    ASSERT_GE(handle, 0);
    EXPECT_EQ(FsHandleDevice(handle), FS_DEVICE_HOST);
    EXPECT_EQ(FileSize(handle), 0); // created empty whatever the size asked
    EXPECT_EQ(FileWrite(handle, "0123456789", 10), 10);
    EXPECT_EQ(FileSize(handle), 10);
    EXPECT_EQ(FileSeek(handle, 4), 4);
    char buffer[8] = {};
    // Position -1 reads on from the current one, which the seek left at 4. The next read names
    // position 8, where only 2 of the 8 bytes asked for remain, and returns that short count.
    EXPECT_EQ(FileRead(handle, buffer, 3, -1), 3);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_EQ(FileRead(handle, buffer, 8, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    // The refusal leaves the handle open, as the close after it still succeeds.
    EXPECT_EQ(FileFinish(handle), -5);
    EXPECT_EQ(FileClose(handle), 0);

    FsEntryInfo info;
    // Host files have no rename, info or free size and answer -5, but the access flags answer 0.
    EXPECT_EQ(FileRename(path.data(), path.data()), -5);
    EXPECT_EQ(FileGetInfo(path.data(), &info), -5);
    EXPECT_EQ(FileAccessFlags(path.data()), 0);
    std::uint32_t bytes = 0;
    EXPECT_EQ(FsFreeSize(path.data(), &bytes), -5);
    EXPECT_EQ(FileDelete(path.data()), 0);
    EXPECT_EQ(FileDelete(path.data()), -1);
    EXPECT_EQ(FileOpen(path.data()), -16);
}

TEST(FileInterface, RefusesHostPathsItCannotPassOnWhole)
{
    ScratchFolder folder;
    // Longer than the host buffer.
    const auto longPath = Wide(std::string(folder.Path().str()) + std::string(300, 'x'));
    EXPECT_EQ(FileCreate(longPath.data(), FS_CREATE_FILE, nullptr), -1);
    // A character whose low byte alone would be '/' names another file.
    auto wide = Wide(std::string(folder.File("ab").str()));
    // size() - 1 is the terminator, so this replaces the 'b'. Cut to its low byte 0x2F, "ab" would
    // turn into "a/".
    wide[wide.size() - 2] = 0x012F;
    EXPECT_EQ(FileCreate(wide.data(), FS_CREATE_FILE, nullptr), -1);
}

TEST(FileInterface, CardAndUnknownDevicesAnswerNotSupported)
{
    const auto card = Wide("\\\\crd0\\A.g1m");
    EXPECT_EQ(FileOpen(card.data()), -5);
    EXPECT_EQ(FileCreate(card.data(), FS_CREATE_FILE, nullptr), -5);
    EXPECT_EQ(FileDelete(card.data()), -5);
    EXPECT_EQ(FileAccessFlags(Wide("xy").data()), -5);
    // The device tag in the handle decides the answer: no card file was ever opened, and the
    // buffer is null.
    EXPECT_EQ(FileRead(FsMakeHandle(FS_DEVICE_CARD, 1), nullptr, 1, 0), -5);
    EXPECT_EQ(FileClose(FsMakeHandle(FS_DEVICE_CARD, 1)), -5);
}

} // namespace

}  // namespace file_interface_test
