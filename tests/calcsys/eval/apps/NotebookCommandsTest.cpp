// The notebook's popups on the notebook document: the strip-kind choice,
// the sizes, the storage optimisation and the storage-space warning.
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/eval/apps/DocMenus.h"
#include "calcsys/eval/apps/DocScreen.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/eval/apps/NotebookCommands.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "tests/calcsys/shell/StorageShellFixture.h"
#include "tests/support/LineDocumentBytes.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace notebook_commands_test {

namespace {

using storagetest::P16;

// Runs the notebook's popups one at a time on scripted keys and checks what they return and which
// lines they draw. The strip-kind list fills an entry owned by the caller, while the packed size,
// the optimisation and the space warning go by the path in the buffer of NotebookDocumentPath,
// which the fixture empties before and after a test because it outlives the test object. A run
// without a closing key does not return and leaves its popup on the screen to be read. A further
// run with a closing key then checks the answer.
constexpr int kMemoryErrorBox = 4;

// Keeps the outcome of the key run together with the entry the list filled, since the return value
// only says whether a row was chosen.
struct KindRun {
    ShellRig::Run run;
    StripKindEntry row;
};

KindRun ChooseKind(ShellRig& rig, const KeyScript& keys)
{
    KindRun result{{}, {}};
    // A mark planted before the call: if it is still there afterwards, the list did not write to
    // the row.
    result.row.index = 999;
    result.run = rig.RunScreen([&] { return SelectStripKind(&result.row); }, keys);
    return result;
}

// Writes straight into the application's own path buffer. The length is not checked here, so the
// text has to fit.
void SetPath(const std::string& text)
{
    const storagetest::Path path = P16(text);
    std::copy(path.begin(), path.end(), NotebookDocumentPath());
}

// The number is right-aligned in 11 columns, so 1234 becomes seven spaces, 1234 and " Bytes". The
// leading spaces are part of the search text and keep it from matching the tail of a longer
// number. The largest 32-bit value has ten digits and still fits.
std::string Right(std::uint32_t n)
{
    char text[32];
    std::snprintf(text, sizeof text, "%11u Bytes", static_cast<unsigned>(n));
    return text;
}

TEST(NotebookCommandsTest, StripKindsAreChosenFromAWrappingList)
{
    // The list has 17 rows, 0 to 16. Six times UP from row 0 passes 16, 15, 14, 13, 12 and ends on
    // 11. AC neither closes the list nor chooses a row, so the last case needs its EXIT to return.
    const struct {
        const char* keys;
        int index; // the chosen row, -1 for none
    } cases[] = {
        {"EXE", 0},
        {"DOWN DOWN EXE", 2},
        {"UP EXE", 16},           // row 0 wraps to the last row
        {"UP DOWN EXE", 0},       // and back to the top
        {"DOWN DOWN DOWN DOWN DOWN DOWN EXE", 6},
        {"UP UP UP UP UP UP EXE", 11},
        {"EXIT", -1},
        {"DOWN AC EXIT", -1},
    };
    for (const auto& c : cases) {
        ShellRig rig;
        const KindRun chosen = ChooseKind(rig, KeyScript().Keys(c.keys));
        ASSERT_TRUE(chosen.run.returned) << c.keys;
        EXPECT_EQ(chosen.run.value, c.index >= 0 ? 1 : 0) << c.keys;
        if (c.index >= 0) {
            // The chosen row is compared with the table entry at the expected position, field by
            // field, so a right index with the wrong folder or sub-mode also fails.
            EXPECT_EQ(chosen.row.index, StripKindTable[c.index].index) << c.keys;
            EXPECT_EQ(chosen.row.subMode, StripKindTable[c.index].subMode) << c.keys;
            EXPECT_STREQ(chosen.row.folder, StripKindTable[c.index].folder) << c.keys;
        } else {
            EXPECT_EQ(chosen.row.index, 999) << "the row is left as it was";
        }
    }
}

TEST(NotebookCommandsTest, QuitChoosesNoStripKind)
{
    ShellRig rig;
    const KindRun chosen = ChooseKind(rig, KeyScript().Press("DOWN").Control(KEY_CTRL_QUIT));
    ASSERT_TRUE(chosen.run.returned);
    EXPECT_EQ(chosen.run.value, 0);
    EXPECT_EQ(chosen.row.index, 999);
}

TEST(NotebookCommandsTest, CharactersAreIgnoredByTheStripKindList)
{
    ShellRig rig;
    // If 7 or A moved the bar or chose a row, the single DOWN would not end on row 1.
    const KindRun chosen = ChooseKind(rig, KeyScript().Chars("7A").Press("DOWN").Press("EXE"));
    ASSERT_TRUE(chosen.run.returned);
    EXPECT_EQ(chosen.run.value, 1);
    EXPECT_EQ(chosen.row.index, 1);
}

TEST(NotebookCommandsTest, TheStripKindListShowsFiveRowsWithItsMarks)
{
    ShellRig rig;
    const KindRun top = ChooseKind(rig, KeyScript());
    EXPECT_FALSE(top.run.returned);
    const std::string first = ReadTextLine(2);
    EXPECT_NE(first.find("«Run             »"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(3).find("Graph"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(6).find("{E693}"), std::string::npos) << ReadTextGrid();
    EXPECT_EQ(first.find("{E692}"), std::string::npos) << ReadTextGrid();

    // Wrapped to the last five rows: rows lie above only.
    const KindRun bottom = ChooseKind(rig, KeyScript().Press("UP"));
    EXPECT_FALSE(bottom.run.returned);
    EXPECT_NE(ReadTextLine(2).find("{E692}"), std::string::npos) << ReadTextGrid();
    EXPECT_EQ(ReadTextLine(6).find("{E693}"), std::string::npos) << ReadTextGrid();
}

class NotebookCommands : public storagetest::StorageShellTest {
protected:
    void SetUp() override
    {
        StorageShellTest::SetUp();
        HandleHeapInit();
        ErrorBoxResetRecord();
        SetPath("");
    }
    // The fixture's own state is undone before the base class takes down the storage shell, the
    // reverse of the order in SetUp.
    void TearDown() override
    {
        SetPath("");
        HandleHeapFreeAll();
        StorageShellTest::TearDown();
    }
    // Stores the lines as the item MIRT1, in place of an earlier one. It does not select the
    // document, so a caller has to call LineDocSelect before using the line functions. A failed
    // assertion here ends only this helper, not the test that called it.
    static void OpenNotebook(const std::vector<linedoc::Line>& lines)
    {
        const linedoc::Bytes doc = linedoc::Document(lines);
        McsDeleteItem("@MIRT", "MIRT1");
        ASSERT_EQ(McsWriteItem("@MIRT", "MIRT1", 0xD4, std::uint32_t(doc.size()), doc.data()), MCS_CORE_OK);
    }
};

// Command 5 of the document screen: the chosen kind's header before the
// current line; EXIT in the list inserts nothing.
TEST_F(NotebookCommands, InsertStripAddsAHeaderOfTheChosenKind)
{
    constexpr std::uint16_t kInsertStrip = 5;
    for (const bool choose : {true, false}) {
        OpenNotebook({{LINE_TITLE, linedoc::PaddedText("====== NOTES  =======")},
                      {LINE_PLAIN_TEXT, linedoc::PaddedText("AB")}});
        KeyScript keys;
        // Two steps down from row 0 put the bar on row 2, the graph kind.
        keys.Control(kInsertStrip).Press("DOWN").Press("DOWN");
        keys.Control(choose ? KEY_CTRL_EXE : KEY_CTRL_EXIT);
        rig.RunScreen(
            [] {
                MenuSystemReset();
                const int first = LineDocSelect("MIRT1");
                // Menus 3 to 9 take seven consecutive entries of the table: menu 3 gets
                // DOC_NOTEBOOK_FILE itself and menu 9 the entry six further on. The menu system is
                // reset before this, and the base menu is pushed only once they are registered.
                for (int id = 3; id <= 9; ++id)
                    RegisterMenu(id, &kDocNotebookMenus[DOC_NOTEBOOK_FILE + id - 3]);
                PushBaseMenu(0);
                return DocEditLoop(first);
            },
            keys);
        LineDocSelect("MIRT1");
        if (!choose) {
            EXPECT_EQ(LineDocCount(), 2u);
            continue;
        }
        ASSERT_EQ(LineDocCount(), 3u);
        ASSERT_EQ(LineDocTag(1), std::uint32_t(LINE_STRIP));
        const std::uint8_t* body = LineDocBody(1);
        EXPECT_STREQ(reinterpret_cast<const char*>(body), "@GRAPH");
        // The name is at the start of the body. Bytes 12 to 15 hold two 16-bit values, low byte
        // first, so 02 00 reads as 2 and 01 00 as 1.
        EXPECT_EQ(body[12] | body[13] << 8, 2);
        EXPECT_EQ(body[14] | body[15] << 8, 1);
    }
}

TEST_F(NotebookCommands, FileSizesShowThePackedSizeAndTheFreeMainMemory)
{
    SetPath("\\\\fls0\\AB.g1e");
    // Packing returns the size in bytes, which the popup has to show again. It must be positive,
    // or the comparison would have no real size to look for.
    const int packed = NotebookPackToFile(NotebookDocumentPath());
    ASSERT_GT(packed, 0);
    std::uint32_t total = 0;
    std::uint32_t used = 0;
    std::uint32_t freeBytes = 0;
    // Read before the popup opens, as the value its free bytes line has to agree with.
    McsMemoryInfo(&total, &used, &freeBytes);
    const ShellRig::Run shown = rig.RunScreen([] { NotebookShowSizes(20); return 0; }, KeyScript());
    EXPECT_FALSE(shown.returned);
    EXPECT_NE(ReadTextLine(2).find("Total Data Size"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(3).find(Right(std::uint32_t(packed))), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(4).find("Free Bytes"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(5).find(Right(freeBytes)), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(6).find("Press:[EXIT]"), std::string::npos) << ReadTextGrid();
    for (const std::uint16_t key : {KEY_CTRL_EXIT, KEY_CTRL_QUIT}) {
        // AC must not close the popup. No keys left over shows that it was taken and that the
        // popup waited for the second key.
        const ShellRig::Run closed = rig.RunScreen([] { NotebookShowSizes(20); return 7; }, KeyScript().Press("AC").Control(key));
        EXPECT_TRUE(closed.returned) << key;
        EXPECT_EQ(closed.keysLeft, 0) << key;
    }
}

TEST_F(NotebookCommands, StripSizeIsTheCurrentLinesSizeAndFour)
{
    OpenNotebook({{LINE_TITLE, linedoc::PaddedText("====== NOTES  =======")},
                  {LINE_PLAIN_TEXT, linedoc::PaddedText("SOME TEXT ON A LINE")}});
    std::uint32_t expected = 0;
    const ShellRig::Run shown = rig.RunScreen(
        [&] {
            LineDocSelect("MIRT1");
            LineDocState.SetCurrentLine(1);
            // Worked out inside the run, where the document is selected, and handed out through
            // the captured reference.
            expected = LineDocLineSize(1) + 4;
            NotebookShowSizes(22);
            return 0;
        },
        KeyScript());
    EXPECT_FALSE(shown.returned);
    // More than 4 means the line itself had a size, so the number looked for is not just the added
    // four.
    ASSERT_GT(expected, 4u);
    EXPECT_NE(ReadTextLine(2).find("Strip Data Size"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(3).find(Right(expected)), std::string::npos) << ReadTextGrid();
}

TEST_F(NotebookCommands, OptimiseReportsCompleteAndAPathOnNoDeviceDoesNothing)
{
    SetPath("\\\\fls0\\AB.g1e");
    const ShellRig::Run done = rig.RunScreen([] { NotebookOptimize(); return 0; }, KeyScript());
    EXPECT_FALSE(done.returned);
    EXPECT_NE(ReadTextGrid().find("Complete!"), std::string::npos) << ReadTextGrid();

    // The SD card answers that it is no storage memory: its error box.
    SetPath("\\\\crd0\\AB.g1e");
    ErrorBoxResetRecord();
    const ShellRig::Run card = rig.RunScreen(
        [] {
            // Clears the "Complete!" left by the run before, which would otherwise spoil the check
            // that the card does not report it.
            ClearVram();
            NotebookOptimize();
            return 0;
        },
        KeyScript().Press("EXIT"));
    EXPECT_TRUE(card.returned);
    EXPECT_NE(ErrorBoxLastError(), 0);
    EXPECT_EQ(ReadTextGrid().find("Complete!"), std::string::npos);

    ErrorBoxResetRecord();
    SetPath("AB.g1e");
    // Returning 3 with an empty key script shows that no popup waited for a key.
    const ShellRig::Run nothing = rig.RunScreen([] { NotebookOptimize(); return 3; }, KeyScript());
    EXPECT_TRUE(nothing.returned);
    EXPECT_EQ(nothing.value, 3);
    EXPECT_EQ(ErrorBoxLastError(), 0);
}

TEST_F(NotebookCommands, AFreshStorageHasRoomAndAFailingFreeSizeIsMemoryError)
{
    SetPath("\\\\fls0\\AB.g1e");
    for (int afterSave : {0, 1}) {
        // The script is empty, so an answer of EXE means that there was room and nothing was
        // asked, before opening as well as after saving.
        const ShellRig::Run run = rig.RunScreen([&] { return NotebookSpaceWarning(afterSave); }, KeyScript());
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(run.value, KEY_CTRL_EXE);
    }
    SetPath("\\\\crd0\\AB.g1e");
    // The free size of the card cannot be read. EXIT closes the error box, and the answer is EXIT,
    // the same as a refusal.
    const ShellRig::Run failed = rig.RunScreen([] { return NotebookSpaceWarning(0); }, KeyScript().Press("EXIT"));
    EXPECT_TRUE(failed.returned);
    EXPECT_EQ(failed.value, KEY_CTRL_EXIT);
    EXPECT_EQ(ErrorBoxLastError(), kMemoryErrorBox);
}

// Fills the storage memory until fewer than 64 KB are free.
void FillStorage()
{
    std::uint32_t freeBytes = 0;
    ASSERT_EQ(FsFreeSize(Fls("").data(), &freeBytes), 0);
    ASSERT_GT(freeBytes, 70000u);
    // Files of decreasing sizes until the free space falls below 64 KB.
    std::int32_t size = std::int32_t(freeBytes / 2);
    // The round limit and the smallest size end the loop even when creates keep failing. The
    // assertion after it then tells whether enough space was used up.
    for (int n = 0; n < 60 && freeBytes >= 65536 && size > 256; ++n) {
        const std::string name = "BIG" + std::to_string(n) + ".bin";
        // freeBytes is still the figure from before this create. With 100000 free and a size of
        // 70000 only 30000 would remain, less than 40000, so the next file is half as large. A
        // failed create halves the size too, and the next round tries it under a new name.
        if (FileCreate(Fls(name).data(), FS_CREATE_FILE, &size) != 0 || freeBytes - std::uint32_t(size) < 40000)
            size /= 2;
        ASSERT_EQ(FsFreeSize(Fls("").data(), &freeBytes), 0);
    }
    ASSERT_LT(freeBytes, 65536u);
}

TEST_F(NotebookCommands, ANearlyFullStorageWarns)
{
    FillStorage();
    SetPath("\\\\fls0\\AB.g1e");
    // After a save the warning is only a notice: EXIT and QUIT close it, and both give EXIT.
    const ShellRig::Run afterSave = rig.RunScreen([] { return NotebookSpaceWarning(1); }, KeyScript());
    EXPECT_FALSE(afterSave.returned);
    const std::string popup = ReadTextGrid();
    for (const char* text : {"Storage/SD memory", "is nearly full.", "You may be unable", "to save edits.", "Press:[EXIT]"})
        EXPECT_NE(popup.find(text), std::string::npos) << text << "\n" << popup;
    for (const std::uint16_t key : {KEY_CTRL_EXIT, KEY_CTRL_QUIT}) {
        const ShellRig::Run closed = rig.RunScreen([] { return NotebookSpaceWarning(1); }, KeyScript().Press("EXE").Control(key));
        EXPECT_TRUE(closed.returned) << key;
        EXPECT_EQ(closed.value, KEY_CTRL_EXIT) << key;
    }

    // Before opening, the same shortage is put as a question, and the answer decides whether the
    // file is opened.
    const ShellRig::Run asked = rig.RunScreen([] { return NotebookSpaceWarning(0); }, KeyScript());
    EXPECT_FALSE(asked.returned);
    const std::string screen = ReadTextGrid();
    for (const char* text : {"Storage/SD memory is", "nearly full.You may", "be unable to save", "Open this file", "anyway?"})
        EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    // F1 is the only key here that means yes and gives EXE. F6, EXIT and QUIT all refuse.
    const struct {
        std::uint16_t key;
        int answer;
    } answers[] = {{KEY_CTRL_F1, KEY_CTRL_EXE},
                   {KEY_CTRL_EXIT, KEY_CTRL_EXIT},
                   {KEY_CTRL_F6, KEY_CTRL_EXIT},
                   {KEY_CTRL_QUIT, KEY_CTRL_EXIT}};
    for (const auto& a : answers) {
        // AC comes first to show that it does not count as an answer.
        const ShellRig::Run run = rig.RunScreen([] { return NotebookSpaceWarning(0); }, KeyScript().Press("AC").Control(a.key));
        EXPECT_TRUE(run.returned) << a.key;
        EXPECT_EQ(run.value, a.answer) << a.key;
    }
}

} // namespace

} // namespace notebook_commands_test
