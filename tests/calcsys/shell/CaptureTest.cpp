// The screen capture: capture items in main memory and the capture key.
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace capture_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Screen()
{
    return Bytes(Vram, Vram + kVramSize);
}

void PatternScreen(int seed)
{
    for (int i = 0; i < kVramSize; ++i)
        Vram[i] = static_cast<std::uint8_t>(seed + i * 13);
}

// The capture item's bytes, or nothing when it is missing.
Bytes Item(const char* name)
{
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (McsPointerByKind(MCS_KIND_CLIP, name, &size, &data) != MCS_OK)
        return {};
    return Bytes(data, data + size);
}

Bytes CaptureBytes(std::uint16_t width, std::uint16_t height, const Bytes& screen)
{
    Bytes item(4);
    std::memcpy(item.data(), &width, 2);
    std::memcpy(item.data() + 2, &height, 2);
    item.insert(item.end(), screen.begin(), screen.end());
    return item;
}

class CaptureTest : public ::testing::Test {
protected:
    ShellRig rig;
};

TEST_F(CaptureTest, StoreAndLoadRoundTrip)
{
    PatternScreen(1);
    const Bytes screen = Screen();
    EXPECT_EQ(CaptureStore(20), 0);
    EXPECT_EQ(Item("CAPT20"), CaptureBytes(128, 64, screen));
    ClearVram();
    EXPECT_EQ(CaptureLoad(20), 0);
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(CaptureStore(1), 0);
    EXPECT_EQ(Item("CAPT1").size(), 1028u);
}

TEST_F(CaptureTest, StoringAgainOverwritesInPlace)
{
    PatternScreen(1);
    ASSERT_EQ(CaptureStore(3), 0);
    std::uint32_t size = 0;
    std::uint8_t* first = nullptr;
    ASSERT_EQ(McsPointerByKind(MCS_KIND_CLIP, "CAPT3", &size, &first), MCS_OK);
    std::uint32_t used = 0;
    std::uint32_t count = 0;
    ASSERT_EQ(McsDirUsage("@REV2", &used, &count), 0);

    PatternScreen(2);
    const Bytes second = Screen();
    EXPECT_EQ(CaptureStore(3), 0);
    std::uint8_t* again = nullptr;
    ASSERT_EQ(McsPointerByKind(MCS_KIND_CLIP, "CAPT3", &size, &again), MCS_OK);
    EXPECT_EQ(again, first);
    std::uint32_t usedAfter = 0;
    std::uint32_t countAfter = 0;
    McsDirUsage("@REV2", &usedAfter, &countAfter);
    EXPECT_EQ(usedAfter, used);
    EXPECT_EQ(countAfter, count);
    ClearVram();
    EXPECT_EQ(CaptureLoad(3), 0);
    EXPECT_EQ(Screen(), second);
}

TEST_F(CaptureTest, LoadFailuresLeaveTheScreenAlone)
{
    PatternScreen(7);
    const Bytes screen = Screen();
    const Bytes other(kVramSize, 0xA5);
    const struct {
        const char* what;
        int n;
        Bytes item; // empty: no item
        int result;
    } cases[] = {
        {"missing", 9, {}, 4},
        {"width 100", 5, CaptureBytes(100, 64, other), 28},
        {"height 63", 6, CaptureBytes(128, 63, other), 28},
        {"too short for the screen", 7, CaptureBytes(128, 64, Bytes(100, 0xA5)), 4},
    };
    for (const auto& c : cases) {
        if (!c.item.empty()) {
            const std::string name = "CAPT" + std::to_string(c.n);
            ASSERT_EQ(McsCreateByKind(MCS_KIND_CLIP, name.c_str(), static_cast<std::uint32_t>(c.item.size()),
                                      c.item.data()),
                      MCS_OK)
                << c.what;
        }
        EXPECT_EQ(CaptureLoad(c.n), c.result) << c.what;
        EXPECT_EQ(Screen(), screen) << c.what;
    }
}

TEST_F(CaptureTest, WithoutRoomInRev2NoNewItemIsMade)
{
    PatternScreen(3);
    ASSERT_EQ(CaptureStore(2), 0);
    // Inside the notebook "@REV2" may only grow up to the room it recorded.
    std::uint32_t used = 0;
    ASSERT_EQ(McsDirUsage("@REV2", &used, nullptr), 0);
    AppRunningIndex = kNotebookApplication;
    Rev2RoomLimit = used + 1048;
    EXPECT_EQ(RevDirHasRoom(1048), 0);
    EXPECT_EQ(CaptureStore(4), 4);
    EXPECT_TRUE(Item("CAPT4").empty());
    // An item that exists is written over without new room.
    PatternScreen(4);
    EXPECT_EQ(CaptureStore(2), 0);
    EXPECT_EQ(Item("CAPT2"), CaptureBytes(128, 64, Screen()));
    // One byte more room and the new item fits.
    Rev2RoomLimit = used + 1049;
    EXPECT_EQ(CaptureStore(4), 0);
}

TEST_F(CaptureTest, NumbersWhoseNameDoesNotFitAreRefused)
{
    EXPECT_EQ(CaptureStore(123456), 4);
    EXPECT_EQ(CaptureLoad(123456), 4);
}

// GetKey's codes as a screen reads them until the keys run out. The capture
// popup reads its number inside the read that hands out its code (30056), so
// the keys it takes never show up here.
std::vector<int> ReadCaptureKeys(ShellRig& rig, const KeyScript& keys)
{
    std::vector<int> codes;
    rig.RunScreen(
        [&] {
            for (;;) {
                std::int32_t code = 0;
                GetKey(&code);
                codes.push_back(code);
            }
            return 0;
        },
        keys);
    return codes;
}

TEST_F(CaptureTest, TheCaptureKeyRunsThePopupOnTheNextRead)
{
    PrintAtFull(0, 0, "Captured screen", 0);
    const Bytes screen = Screen();
    LocateText(4, 6);
    SetCursorKind(0);
    const TextCursorState cursor = TextCursor;
    // EXIT goes to the popup's number field: the read that hands out 30056
    // is the last.
    EXPECT_EQ(ReadCaptureKeys(rig, KeyScript().Keys("SHIFT 7 EXIT")), (std::vector<int>{30006, 30055, 30056}));
    // EXIT from the number leaves everything as it was, the text cursor
    // that the prompt moved included.
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(TextCursor.column, cursor.column);
    EXPECT_EQ(TextCursor.line, cursor.line);
    EXPECT_EQ(TextCursor.visible, cursor.visible);
    EXPECT_EQ(CaptureNestingCount, 0);
    EXPECT_EQ(GetFKeyBlock(), 0);
    EXPECT_TRUE(Item("CAPT1").empty());
}

TEST_F(CaptureTest, ThePopupStoresTheNumberTypedInItsField)
{
    PrintAtFull(0, 0, "Captured screen", 0);
    const Bytes screen = Screen();
    const int boxes = ErrorBoxCount();
    // 0 and 21 give Argument ERROR (each box closed with EXIT) and ask again.
    EXPECT_EQ(ReadCaptureKeys(rig, KeyScript().Keys("SHIFT 7 0 EXE EXIT 2 1 EXE EXIT 2 0 EXE")),
              (std::vector<int>{30006, 30055, 30056}));
    EXPECT_EQ(ErrorBoxCount(), boxes + 2);
    EXPECT_EQ(ErrorBoxLastError(), 8);
    EXPECT_EQ(Item("CAPT20"), CaptureBytes(128, 64, screen)); // without the popup
    EXPECT_TRUE(Item("CAPT21").empty());
    EXPECT_TRUE(Item("CAPT0").empty());
    EXPECT_EQ(Screen(), screen);
    EXPECT_EQ(CaptureNestingCount, 0);
    EXPECT_EQ(GetFKeyBlock(), 0);
}

TEST_F(CaptureTest, ThePromptShowsTheTypedDigits)
{
    const ShellRig::Run run = rig.RunScreen(CapturePopup, KeyScript().Keys("7"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadTextLine(5).substr(2, 15), "Capture[1~20]:7"); // inside the frame
}

TEST_F(CaptureTest, WithTheSettingPcNoPopupShows)
{
    CaptureSetting = CAPTURE_PC;
    // No popup waits for a number: the read of 30056 comes back at once.
    EXPECT_EQ(ReadCaptureKeys(rig, KeyScript().Keys("SHIFT 7")), (std::vector<int>{30006, 30055, 30056}));
    EXPECT_EQ(CapturePopup(), 2);
}

TEST_F(CaptureTest, ThePopupRunsAtMostTwoDeep)
{
    const auto popup = [] { return CapturePopup(); };
    CaptureNestingCount = 2;
    ShellRig::Run run = rig.RunScreen(popup, KeyScript().Press("EXIT"));
    EXPECT_EQ(run.value, 2);
    EXPECT_EQ(run.keysLeft, 1); // no number asked for
    CaptureNestingCount = 1;
    SetFKeyBlock(128);
    run = rig.RunScreen(popup, KeyScript().Press("EXIT"));
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(CaptureNestingCount, 1);
    EXPECT_EQ(GetFKeyBlock(), static_cast<std::int8_t>(128)); // the outer popup still runs
}

} // namespace

}  // namespace capture_test
