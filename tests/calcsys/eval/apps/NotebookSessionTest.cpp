// The notebook from the main menu's notebook row, end to end: leaving a
// document, the storage-space question on opening, strips run as children,
// the manager's save on leaving and its abort back to the list, and the key
// menus of the document screen.
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/documents/NotebookStrips.h"
#include "calcsys/eval/apps/NotebookApp.h"
#include "calcsys/eval/apps/NotebookCommands.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/AppTables.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/KeyCodes.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/TaskSwitch.h"
#include "platform/Endian.h"
#include "tests/calcsys/shell/StorageShellFixture.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace notebook_session_test {

namespace {


constexpr int kSystemError = 23;

std::string ReadSeed(const std::string& target, const std::string& name)
{
    std::ifstream seed(std::string(KES_SOURCE_DIR "/fuzz/corpus/") + target + "/seed-" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
}

std::uint32_t FreeBytes()
{
    std::uint32_t bytes = 0;
    EXPECT_EQ(FsFreeSize(Fls("").data(), &bytes), 0);
    return bytes;
}

// The grid line that shows the text, "" when none does.
std::string LineWith(const std::string& text)
{
    for (int line = 1; line <= 8; ++line) {
        const std::string shown = ReadTextLine(line);
        if (shown.find(text) != std::string::npos)
            return shown;
    }
    return "";
}

class NotebookSession : public storagetest::StorageShellTest {
protected:
    void SetUp() override
    {
        StorageShellTest::SetUp();
        ErrorBoxResetRecord();
    }
    static std::string Title()
    {
        const std::uint8_t* text = LineDocText(0);
        return text != nullptr ? reinterpret_cast<const char*>(text) : "<none>";
    }
    // A run of the system from the notebook row. Each starts as after a
    // system start with no notebook left open: a session that ended inside a
    // modified notebook would otherwise ask to save it first.
    ShellRig::Run Run(const KeyScript& keys)
    {
        if (NotebookPackBlock != 0) {
            PackBufferRelease();
            NotebookPackBlock = 0;
        }
        McsInitialize();
        return rig.RunScreen([] { return RunCalculatorSystem(kNotebookApplication); }, keys);
    }
    // A new notebook "AB" from the list.
    static KeyScript NewNotebook()
    {
        return KeyScript().Press("F2").Chars("AB").Press("EXE");
    }
};

// ---------------------------------------------------------------- leaving

// EXIT from an unmodified document keeps the file selected in the list;
// QUIT returns with nothing selected and the path cleared.
TEST_F(NotebookSession, QuitReturnsToTheListWithNothingSelected)
{
    WriteFile("AA.g1e", "x");
    const ShellRig::Run saved = Run(NewNotebook().Chars("HI").Press("EXE").Press("EXIT").Control(KEY_CTRL_F1));
    EXPECT_FALSE(saved.returned);
    ASSERT_TRUE(Exists("AB.g1e"));
    EXPECT_EQ(LineWith("AB").find("«"), 0u) << ReadTextGrid();

    const struct {
        std::uint16_t key;
        const char* selected;
        bool pathKept;
    } cases[] = {{KEY_CTRL_EXIT, "AB", true}, {KEY_CTRL_QUIT, "AA", false}};
    for (const auto& c : cases) {
        const ShellRig::Run run = Run(KeyScript().Press("DOWN").Press("EXE").Control(c.key));
        EXPECT_FALSE(run.returned) << c.key;
        EXPECT_EQ(run.keysLeft, 0) << c.key;
        EXPECT_NE(ReadTextGrid().find("Mirt List"), std::string::npos) << ReadTextGrid();
        EXPECT_EQ(LineWith(c.selected).find("«"), 0u) << c.key << "\n" << ReadTextGrid();
        EXPECT_EQ(NotebookDocumentPath()[0] != 0, c.pathKept) << c.key;
        EXPECT_EQ(ErrorBoxLastError(), 0) << c.key;
    }
}

// ---------------------------------------------------------------- space

// Fills the storage memory with one file until exactly `target` bytes are
// free: the file fills the sector in use and whole sectors after it.
void FillStorageTo(std::uint32_t target, const std::string& name)
{
    const std::uint32_t freeBytes = FreeBytes();
    ASSERT_GE(freeBytes, target);
    if (freeBytes == target)
        return;
    std::int32_t size = std::int32_t(freeBytes - target);
    ASSERT_EQ(FileCreate(Fls(name).data(), FS_CREATE_FILE, &size), 0) << size;
    ASSERT_EQ(FreeBytes(), target);
}

// The storage memory keeps file data in 16-byte steps from the start of a
// 64 KB sector, so its free bytes are whole sectors plus a multiple of 16:
// 65535 free bytes cannot be had, 65520 (one 16-byte file in the last
// sector) is the nearest below 65536.
TEST_F(NotebookSession, OpeningAsksWithLessThan64KbFreeAndNotWithMore)
{
    const std::string file = ReadSeed("NotebookPack", "notebook-file").substr(1);
    ASSERT_FALSE(file.empty());
    WriteFile("NB.g1e", file);
    // The notebook's work file is made when the notebook is first entered.
    Run(KeyScript());

    FillStorageTo(65536, "FILL.bin");
    const ShellRig::Run atOnce = Run(KeyScript().Press("EXE"));
    EXPECT_FALSE(atOnce.returned);
    EXPECT_EQ(Title(), "======NB      =======");
    EXPECT_EQ(ReadTextGrid().find("anyway?"), std::string::npos) << ReadTextGrid();
    ASSERT_EQ(FreeBytes(), 65536u) << "the notebook's runs took no storage";

    std::int32_t sixteen = 16;
    ASSERT_EQ(FileCreate(Fls("LAST.bin").data(), FS_CREATE_FILE, &sixteen), 0);
    ASSERT_EQ(FreeBytes(), 65520u);
    const ShellRig::Run asked = Run(KeyScript().Press("EXE"));
    EXPECT_FALSE(asked.returned);
    for (const char* text : {"Storage/SD memory is", "Open this file", "anyway?"})
        EXPECT_NE(ReadTextGrid().find(text), std::string::npos) << text << "\n" << ReadTextGrid();

    const struct {
        std::uint16_t key;
        bool opens;
    } answers[] = {{KEY_CTRL_F1, true}, {KEY_CTRL_EXIT, false}, {KEY_CTRL_F6, false}, {KEY_CTRL_QUIT, false}};
    for (const auto& a : answers) {
        const ShellRig::Run run = Run(KeyScript().Press("EXE").Control(a.key));
        EXPECT_FALSE(run.returned) << a.key;
        EXPECT_EQ(run.keysLeft, 0) << a.key;
        const std::string screen = ReadTextGrid();
        EXPECT_EQ(screen.find("anyway?"), std::string::npos) << a.key << "\n" << screen;
        EXPECT_EQ(screen.find("Mirt List") == std::string::npos, a.opens) << a.key << "\n" << screen;
        EXPECT_EQ(NotebookDocumentPath()[0] != 0, a.opens) << a.key;
        if (a.opens) {
            EXPECT_EQ(Title(), "======NB      =======");
        }
    }
    EXPECT_EQ(FreeBytes(), 65520u);
}

// ---------------------------------------------------------------- strips

// The open document's current strip: its line's tag, the data word, the
// data's size and bytes.
struct StripData {
    std::uint32_t tag = 0;
    std::uint32_t word = 0;
    std::int32_t size = -1;
    std::vector<std::uint8_t> bytes;
    std::string name;
};

StripData CurrentStripData()
{
    StripData strip;
    LineDocSelect("MIRT1");
    const std::uint32_t line = LineDocState.CurrentStrip();
    strip.tag = LineDocTag(line);
    const std::int32_t at = StripDataOffset();
    std::uint8_t* data = nullptr;
    if (at < 0 || McsLookupItem("@MIRT", "MIRT1", nullptr, nullptr, &data, nullptr) != MCS_CORE_OK)
        return strip;
    strip.word = LoadLE32(data + at);
    strip.size = StripDataSize();
    strip.bytes.assign(data + at, data + at + strip.size);
    strip.name = reinterpret_cast<const char*>(LineDocBody(line) + 16);
    return strip;
}

// The lines of the child's calculation document.
std::vector<std::uint32_t> RunDocumentTags()
{
    std::vector<std::uint32_t> tags;
    if (std::string(LineDocState.ItemName()) != "RUN2D1")
        return tags;
    for (std::uint32_t k = 0; k < LineDocCount(); ++k)
        tags.push_back(LineDocTag(k));
    return tags;
}

// F2 of the text line's first page inserts a strip; EXE takes the list's
// first kind, "Run"; EXE on the header opens it.
KeyScript RunStripWithSum()
{
    return KeyScript()
        .Press("F2")
        .Chars("AB")
        .Press("EXE")
        .Press("F2")
        .Press("EXE")
        .Press("EXE")
        .Keys("1 + 2 EXE");
}

TEST_F(NotebookSession, ARunStripKeepsItsCalculationInTheStripsData)
{
    // The child runs the run-matrix screen.
    const ShellRig::Run child = Run(RunStripWithSum());
    EXPECT_FALSE(child.returned);
    EXPECT_EQ(NotebookStripState, STRIP_STATE_CHILD);
    EXPECT_NE(ReadTextGrid().find("1+2"), std::string::npos) << ReadTextGrid();
    EXPECT_EQ(RunDocumentTags(), (std::vector<std::uint32_t>{LINE_INPUT, LINE_RESULT, LINE_INPUT}));

    // SHIFT and the swap key: back in the notebook, the child's state packed
    // into the strip's data.
    const ShellRig::Run back = Run(RunStripWithSum().Keys("SHIFT STO"));
    EXPECT_FALSE(back.returned);
    EXPECT_EQ(back.keysLeft, 0);
    EXPECT_EQ(NotebookStripState, STRIP_STATE_CHILD);
    EXPECT_EQ(Title(), "======AB      =======");
    const StripData packed = CurrentStripData();
    EXPECT_EQ(packed.tag, std::uint32_t(LINE_STRIP));
    EXPECT_NE(packed.word, 0u);
    EXPECT_GT(packed.size, 4 + std::int32_t(kPackHeaderSize)) << "the pack follows the data word";
    ASSERT_GE(packed.bytes.size(), 4 + kPackHeaderSize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packed.bytes.data()) + 4 + 12, 4), "Pack");

    // Opened again, the strip shows its calculation.
    const ShellRig::Run reopened = Run(RunStripWithSum().Keys("SHIFT STO EXE"));
    EXPECT_FALSE(reopened.returned);
    EXPECT_EQ(reopened.keysLeft, 0);
    EXPECT_NE(ReadTextGrid().find("1+2"), std::string::npos) << ReadTextGrid();
    EXPECT_EQ(RunDocumentTags(), (std::vector<std::uint32_t>{LINE_INPUT, LINE_RESULT, LINE_INPUT}));
}

TEST_F(NotebookSession, RenamingAStripKeepsItsData)
{
    Run(RunStripWithSum().Keys("SHIFT STO"));
    const StripData before = CurrentStripData();
    ASSERT_GT(before.size, 4);

    const ShellRig::Run renamed = Run(RunStripWithSum().Keys("SHIFT STO").Chars("XY").Press("EXE"));
    EXPECT_FALSE(renamed.returned);
    const StripData after = CurrentStripData();
    EXPECT_EQ(after.name, "XY");
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.bytes, before.bytes);

    // And the renamed strip still opens on its calculation.
    Run(RunStripWithSum().Keys("SHIFT STO").Chars("XY").Press("EXE").Press("EXE"));
    EXPECT_NE(ReadTextGrid().find("1+2"), std::string::npos) << ReadTextGrid();
}

TEST_F(NotebookSession, ANotesStripRunsTheNotesScreen)
{
    KeyScript keys = NewNotebook().Press("F2");
    for (int k = 0; k < 10; ++k)
        keys.Press("DOWN");
    keys.Press("EXE").Press("EXE").Chars("NOTE");
    const ShellRig::Run run = Run(keys);
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_STREQ(LineDocState.ItemName(), "TEXT1");
    EXPECT_STREQ(LineDocState.FolderName(), "@RUNMAT");
    EXPECT_NE(ReadTextGrid().find("NOTE"), std::string::npos) << ReadTextGrid();
}

// ---------------------------------------------------------------- manager

// MENU over a modified notebook, then another application: the manager asks
// and saves to the notebook's path.
TEST_F(NotebookSession, LeavingByMenuAsksAndSavesToTheNotebooksPath)
{
    const KeyScript toRunMatrix = NewNotebook().Chars("HI").Press("EXE").Press("MENU").Press("1");
    const ShellRig::Run asked = Run(toRunMatrix);
    EXPECT_FALSE(asked.returned);
    EXPECT_NE(ReadTextGrid().find("Save this file?"), std::string::npos) << ReadTextGrid();
    EXPECT_EQ(storagetest::Text(NotebookDocumentPath()), "\\\\fls0\\AB.g1e");
    EXPECT_FALSE(Exists("AB.g1e"));

    const ShellRig::Run saved = Run(KeyScript(toRunMatrix).Control(KEY_CTRL_F1));
    EXPECT_FALSE(saved.returned);
    EXPECT_EQ(saved.keysLeft, 0);
    EXPECT_EQ(AppRunningIndex, 0) << "the run-matrix application runs" << ReadTextGrid() << ErrorBoxLastError();
    ASSERT_TRUE(Exists("AB.g1e"));

    const ShellRig::Run reopened = Run(KeyScript().Press("EXE"));
    EXPECT_FALSE(reopened.returned);
    EXPECT_EQ(Title(), "======AB      =======");
    EXPECT_NE(ReadTextGrid().find("HI"), std::string::npos) << ReadTextGrid();

    // No: nothing written.
    const ShellRig::Run no = Run(NewNotebook()
                                     .Press("F2")
                                     .Chars("CD")
                                     .Press("EXE")
                                     .Chars("X")
                                     .Press("EXE")
                                     .Press("MENU")
                                     .Press("1")
                                     .Control(KEY_CTRL_F6));
    EXPECT_FALSE(no.returned);
    EXPECT_FALSE(Exists("CD.g1e"));
}

// MENU over an open strip's child: the child's state goes back into its
// strip before the notebook is saved.
TEST_F(NotebookSession, LeavingByMenuFromAChildSavesItsStrip)
{
    const ShellRig::Run saved = Run(RunStripWithSum().Press("MENU").Press("1").Control(KEY_CTRL_F1));
    EXPECT_FALSE(saved.returned);
    EXPECT_EQ(saved.keysLeft, 0);
    EXPECT_EQ(ErrorBoxLastError(), 0) << ReadTextGrid();
    ASSERT_TRUE(Exists("AB.g1e"));

    // Opened again, the strip's child shows the calculation.
    const ShellRig::Run reopened = Run(KeyScript().Press("EXE").Press("EXE"));
    EXPECT_FALSE(reopened.returned);
    EXPECT_EQ(reopened.keysLeft, 0);
    EXPECT_EQ(NotebookStripState, STRIP_STATE_CHILD);
    EXPECT_NE(ReadTextGrid().find("1+2"), std::string::npos) << ReadTextGrid();
    EXPECT_EQ(RunDocumentTags(), (std::vector<std::uint32_t>{LINE_INPUT, LINE_RESULT, LINE_INPUT}));
}

// System ERROR in the notebook's own context: a new file whose name a
// folder already has cannot be read. The box shows, and the notebook goes
// back to its file list with the strip state idle, the path cleared and the
// list's rows of the abandoned round freed.
TEST_F(NotebookSession, ASystemErrorInTheNotebookReturnsToTheList)
{
    std::int32_t size = 16;
    ASSERT_EQ(FileCreate(Fls("AB.g1e").data(), FS_CREATE_FOLDER, nullptr), 0);
    ASSERT_EQ(FileCreate(Fls("AB.g1e\\X.bin").data(), FS_CREATE_FILE, &size), 0);
    WriteFile("CD.g1e", "x");
    Run(KeyScript());
    const int blocksWithTheList = HandleHeapBlocksInUse();

    const ShellRig::Run shown = Run(NewNotebook());
    EXPECT_FALSE(shown.returned);
    EXPECT_EQ(ErrorBoxLastError(), kSystemError);
    EXPECT_NE(ReadTextGrid().find("System ERROR"), std::string::npos) << ReadTextGrid();

    ErrorBoxResetRecord();
    const ShellRig::Run run = Run(NewNotebook().Press("EXIT"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(ErrorBoxLastError(), kSystemError);
    EXPECT_EQ(NotebookStripState, STRIP_STATE_NOTEBOOK);
    EXPECT_EQ(AppSwitchState, kSwitchStateApplication);
    EXPECT_EQ(NotebookDocumentPath()[0], 0);
    EXPECT_NE(ReadTextGrid().find("Mirt List"), std::string::npos) << ReadTextGrid();
    EXPECT_EQ(LineWith("CD").find("«"), std::string::npos) << "nothing selected\n" << ReadTextGrid();
    EXPECT_EQ(HandleHeapBlocksInUse(), blocksWithTheList);

    // The list works on: another file opens from it.
    const ShellRig::Run again = Run(NewNotebook().Press("EXIT").Press("F2").Chars("EF").Press("EXE"));
    EXPECT_FALSE(again.returned);
    EXPECT_EQ(again.keysLeft, 0);
    EXPECT_EQ(Title(), "======EF      =======");
}

// ---------------------------------------------------------------- key menus

// The document screen selects option set 9 and variable set 1: a command
// from a page of each types its token into a text line or a calculation
// (F3 turns the fresh text line into one), two-byte tokens among them.
TEST_F(NotebookSession, TheDocumentScreensOptionAndVariableMenusTypeTheirCommands)
{
    const struct {
        const char* keys;
        bool calculation;
        std::vector<std::uint8_t> token;
    } cases[] = {
        {"OPTN F1 F1", false, {0x7F, 0x51}},     // lists: List
        {"OPTN F4 F1 1", true, {0x97}},         // numeric functions: Abs
        {"OPTN F3 F1", true, {0x7F, 0x50}},     // complex numbers: i
        {"VARS F1 F1 F2", true, {0x7F, 0x01}},  // view window: Xmax
        {"VARS F1 F1 F2", false, {0x7F, 0x01}},
    };
    for (const auto& c : cases) {
        KeyScript keys = NewNotebook();
        if (c.calculation)
            keys.Press("F3");
        const ShellRig::Run run = Run(keys.Keys(c.keys).Press("EXE"));
        EXPECT_FALSE(run.returned) << c.keys;
        EXPECT_EQ(run.keysLeft, 0) << c.keys;
        EXPECT_EQ(ErrorBoxLastError(), 0) << c.keys << "\n" << ReadTextGrid();
        LineDocSelect("MIRT1");
        // A text holding a token becomes mathematical text.
        ASSERT_EQ(LineDocTag(1), std::uint32_t(c.calculation ? LINE_INPUT : LINE_MATH_TEXT)) << c.keys;
        const std::uint8_t* text = LineDocText(1);
        ASSERT_NE(text, nullptr) << c.keys;
        EXPECT_EQ(std::vector<std::uint8_t>(text, text + c.token.size()), c.token) << c.keys;
        if (c.calculation) {
            EXPECT_EQ(LineDocTag(2), std::uint32_t(LINE_RESULT)) << c.keys;
        }
    }

    // A strip's name takes them too.
    const ShellRig::Run named = Run(NewNotebook().Press("F2").Press("EXE").Keys("OPTN F1 F1 EXE"));
    EXPECT_EQ(named.keysLeft, 0);
    LineDocSelect("MIRT1");
    ASSERT_EQ(LineDocTag(1), std::uint32_t(LINE_STRIP));
    const std::uint8_t* name = LineDocBody(1) + 16;
    EXPECT_EQ(std::vector<std::uint8_t>(name, name + 3), (std::vector<std::uint8_t>{0x7F, 0x51, 0}));
}

} // namespace

} // namespace notebook_session_test
