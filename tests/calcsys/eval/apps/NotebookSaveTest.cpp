// Saving a notebook file: the name input, save, save as and the save that
// leaving a changed document asks for.
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/apps/NotebookCommands.h"
#include "calcsys/eval/apps/NotebookSave.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "tests/calcsys/shell/StorageShellFixture.h"
#include "tests/support/LineDocumentBytes.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace notebook_save_test {

namespace {

using storagetest::P16;
using storagetest::Text;

// Sets the path that the saves below work on, clearing the whole buffer first so that nothing of a
// longer path stays behind a shorter one. The fixture stores a two-line document as MIRT1 and
// points LineDocState at this buffer. Its Save helper then selects the document, sets the modified
// flag and runs NotebookSaveFile, where 13 is save and 14 is save as. Path, document and flag last
// from one run to the next within a test, so a test that needs the old path sets it again. Results
// are read from the return value, the title, the path and the file's bytes.
void SetPath(const std::string& text)
{
    std::fill(NotebookDocumentPath(), NotebookDocumentPath() + kNotebookPathChars, std::uint16_t{0});
    const storagetest::Path path = P16(text);
    std::copy(path.begin(), path.end(), NotebookDocumentPath());
}

std::string PathText()
{
    return Text(NotebookDocumentPath());
}

class NotebookSave : public storagetest::StorageShellTest {
protected:
    // The heap and main memory are made ready before the pack buffer is reserved and the document
    // written. A failed assertion leaves the rest of the setup undone.
    void SetUp() override
    {
        StorageShellTest::SetUp();
        HandleHeapInit();
        // The notebook runs with its pack buffer reserved (the manager's entry).
        ASSERT_EQ(McsInitialize(), MCS_OK);
        ASSERT_NE(PackBufferReserve(), 0u);
        ErrorBoxResetRecord();
        SetPath("\\\\fls0\\AB.g1e");
        // A pointer to the shared buffer, not a copy, so a later SetPath also changes the path
        // seen through LineDocState.
        LineDocState.filePath = NotebookDocumentPath();
        const linedoc::Bytes doc = linedoc::Document({{LINE_TITLE, linedoc::PaddedText("======AB      =======")},
                                                      {LINE_PLAIN_TEXT, linedoc::PaddedText("HELLO")}});
        McsDeleteItem("@MIRT", "MIRT1");
        ASSERT_EQ(McsWriteItem("@MIRT", "MIRT1", 0xD4, std::uint32_t(doc.size()), doc.data()), MCS_CORE_OK);
    }
    // Undoes the setup in reverse: the pointer to the path is dropped, and the pack buffer is
    // released before the heap is freed.
    void TearDown() override
    {
        SetPath("");
        LineDocState.filePath = nullptr;
        PackBufferRelease();
        HandleHeapFreeAll();
        StorageShellTest::TearDown();
    }

    // Opens MIRT1, sets modified as asked and saves with the command.
    ShellRig::Run Save(int command, bool modified, const KeyScript& keys)
    {
        // The title is read inside the run, directly after the save, to catch the open document as
        // the save left it. A run that stops at a question never gets that far, and titleAfter_
        // then keeps its earlier value.
        return rig.RunScreen(
            [=, this] {
                LineDocSelect("MIRT1");
                LineDocState.modified = modified;
                const int saved = NotebookSaveFile(command);
                const std::uint8_t* title = LineDocText(0);
                titleAfter_ = title != nullptr ? reinterpret_cast<const char*>(title) : "<none>";
                return saved;
            },
            keys);
    }
    // The title line as the save left it in the open document.
    std::string titleAfter_;
    // Selects MIRT1 again before reading, so it shows the title of the stored document and not
    // just that of the one left open.
    static std::string Title()
    {
        LineDocSelect("MIRT1");
        const std::uint8_t* text = LineDocText(0);
        return text != nullptr ? reinterpret_cast<const char*>(text) : "<none>";
    }
};

TEST_F(NotebookSave, NameInputTakesFileNameCharactersOnly)
{
    // In "A+b.-C" the signs and the small letter are dropped, which leaves AC. Of ten letters the
    // first eight are kept. F1 and F2 enter ' and ~, AC empties the field, and EXE on an empty
    // field is ignored, so E can still be typed after it. EXIT and QUIT both answer EXIT and leave
    // the path of OLD as it was.
    const struct {
        KeyScript keys;
        int answer;
        const char* path; // after the input
    } cases[] = {
        {KeyScript().Chars("AB").Press("EXE"), KEY_CTRL_EXE, "\\\\fls0\\AB.g1e"},
        {KeyScript().Chars("09'~{}").Press("EXE"), KEY_CTRL_EXE, "\\\\fls0\\09'~{}.g1e"},
        {KeyScript().Chars("A+b.-C").Press("EXE"), KEY_CTRL_EXE, "\\\\fls0\\AC.g1e"},
        {KeyScript().Chars("ABCDEFGHIJ").Press("EXE"), KEY_CTRL_EXE, "\\\\fls0\\ABCDEFGH.g1e"},
        {KeyScript().Control(KEY_CTRL_XTT).Press("EXE"), KEY_CTRL_EXE, "\\\\fls0\\X.g1e"},
        {KeyScript().Press("F1").Press("F2").Press("EXE"), KEY_CTRL_EXE, "\\\\fls0\\'~.g1e"},
        {KeyScript().Chars("QQ").Press("AC").Chars("R").Press("EXE"), KEY_CTRL_EXE, "\\\\fls0\\R.g1e"},
        {KeyScript().Press("EXE").Chars("E").Press("EXE"), KEY_CTRL_EXE, "\\\\fls0\\E.g1e"},
        {KeyScript().Chars("ZZ").Press("EXIT"), KEY_CTRL_EXIT, "\\\\fls0\\OLD.g1e"},
        {KeyScript().Chars("ZZ").Control(KEY_CTRL_QUIT), KEY_CTRL_EXIT, "\\\\fls0\\OLD.g1e"},
    };
    for (const auto& c : cases) {
        SetPath("\\\\fls0\\OLD.g1e");
        // A mask and a menu slot are noted before the input, because it puts up its own menu and
        // has to restore both on every way out, cancelled or not.
        SetKeyMenuMask(100);
        const MenuRecord* before = nullptr;
        SaveMenuSlots(0, 0, &before);
        const ShellRig::Run run = rig.RunScreen([] { return NotebookNameInput(); }, c.keys);
        ASSERT_TRUE(run.returned) << c.path;
        EXPECT_EQ(run.value, c.answer) << c.path;
        EXPECT_EQ(run.keysLeft, 0) << c.path;
        EXPECT_EQ(PathText(), c.path);
        EXPECT_EQ(GetKeyMenuMask(), 100) << c.path;
        const MenuRecord* after = nullptr;
        SaveMenuSlots(0, 0, &after);
        EXPECT_EQ(after, before) << c.path;
        // Alpha lock belongs to the form alone and must be off again once it closes.
        EXPECT_EQ(GetInputMode(), 0) << c.path;
    }
}

TEST_F(NotebookSave, NameInputShowsItsFormWithAlphaLock)
{
    // Without EXE or EXIT the form stays open, so its lines and its input mode can be looked at
    // while it is active.
    const ShellRig::Run run = rig.RunScreen([] { return NotebookNameInput(); }, KeyScript().Chars("AB").Press("AC"));
    EXPECT_FALSE(run.returned);
    EXPECT_NE(ReadTextLine(1).find("Mirtfolio Name"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(2).find("["), std::string::npos) << ReadTextGrid();
    EXPECT_EQ(ReadTextLine(2).find("AB"), std::string::npos) << "AC clears the field";
    EXPECT_EQ(GetInputMode(), INPUT_MODE_ALPHA_LOCK);
}

TEST_F(NotebookSave, APathThatWouldNotFitIsAnInvalidName)
{
    // The folder part has 7 + 240 + 1 = 248 characters. With OLD.g1e the path is 255 long and is
    // accepted, while ABCDEFGH.g1e would make it 260.
    SetPath("\\\\fls0\\" + std::string(240, 'F') + "\\OLD.g1e");
    const std::string old = PathText();
    const ShellRig::Run run =
        rig.RunScreen([] { return NotebookNameInput(); }, KeyScript().Chars("ABCDEFGH").Press("EXE").Press("EXIT").Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_EXIT);
    EXPECT_EQ(ErrorBoxLastError(), 44);
    EXPECT_EQ(PathText(), old);
}

TEST_F(NotebookSave, SaveWritesOnlyAModifiedDocument)
{
    const ShellRig::Run unchanged = Save(13, false, KeyScript());
    ASSERT_TRUE(unchanged.returned);
    // The answer 1 means that nothing went wrong, not that a file was written: the unchanged
    // document also gives 1.
    EXPECT_EQ(unchanged.value, 1);
    EXPECT_FALSE(Exists("AB.g1e")) << "nothing to save";

    const ShellRig::Run saved = Save(13, true, KeyScript());
    ASSERT_TRUE(saved.returned) << ReadTextGrid() << ErrorBoxLastError();
    EXPECT_EQ(saved.value, 1);
    EXPECT_TRUE(Exists("AB.g1e"));
    // A plain save clears the flag, so the next one has nothing to write.
    EXPECT_FALSE(LineDocState.modified);
    const std::string bytes = ReadFile("AB.g1e");
    EXPECT_FALSE(bytes.empty());

    // Unmodified again: the file's bytes stay as they are.
    const ShellRig::Run again = Save(13, false, KeyScript());
    EXPECT_EQ(again.value, 1);
    EXPECT_EQ(ReadFile("AB.g1e"), bytes);

    // A save on leaving keeps the document marked modified.
    const ShellRig::Run leaving = Save(KEY_CTRL_EXIT, true, KeyScript());
    EXPECT_EQ(leaving.value, 1);
    EXPECT_TRUE(LineDocState.modified);
}

TEST_F(NotebookSave, SaveAsRenamesTheTitleAndAsksBeforeOverwriting)
{
    // Cancelled in the name input: nothing changes.
    const ShellRig::Run cancelled = Save(14, false, KeyScript().Chars("CD").Press("EXIT"));
    ASSERT_TRUE(cancelled.returned);
    EXPECT_EQ(cancelled.value, 0);
    EXPECT_EQ(PathText(), "\\\\fls0\\AB.g1e");
    EXPECT_EQ(Title(), "======AB      =======");

    // The document is not modified, yet the file is written: save as does not look at the flag,
    // since the new name has no file yet.
    const ShellRig::Run saved = Save(14, false, KeyScript().Chars("CD").Press("EXE"));
    ASSERT_TRUE(saved.returned);
    EXPECT_EQ(saved.value, 1);
    EXPECT_EQ(PathText(), "\\\\fls0\\CD.g1e");
    EXPECT_EQ(titleAfter_, "======CD      =======");
    EXPECT_EQ(Title(), "======CD      =======");
    EXPECT_TRUE(Exists("CD.g1e"));
    EXPECT_FALSE(LineDocState.modified);

    // Back to AB, then save as onto the existing CD: the question names it.
    SetPath("\\\\fls0\\AB.g1e");
    // CD exists from the save above, so the run stops at the question. The path is set again
    // afterwards because this run never finished.
    const ShellRig::Run asked = Save(14, true, KeyScript().Chars("CD").Press("EXE"));
    EXPECT_FALSE(asked.returned);
    EXPECT_NE(ReadTextGrid().find("[CD         ]"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextGrid().find("Already Exists"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextGrid().find("Overwrite OK?"), std::string::npos) << ReadTextGrid();

    SetPath("\\\\fls0\\AB.g1e");
    // The bytes are kept to prove that answering no leaves the existing file untouched.
    const std::string before = ReadFile("CD.g1e");
    const ShellRig::Run no = Save(14, true, KeyScript().Chars("CD").Press("EXE").Control(KEY_CTRL_F6));
    ASSERT_TRUE(no.returned);
    EXPECT_EQ(no.value, 0);
    EXPECT_EQ(PathText(), "\\\\fls0\\AB.g1e");
    EXPECT_EQ(titleAfter_, "======AB      =======") << "the old title kept";
    EXPECT_EQ(ReadFile("CD.g1e"), before);

    SetPath("\\\\fls0\\EF.g1e");
    // Any content will do for the file to count as existing. It must be gone after F1 answers yes.
    WriteFile("GH.g1e", "old");
    const ShellRig::Run yes = Save(14, true, KeyScript().Chars("GH").Press("EXE").Control(KEY_CTRL_F1));
    ASSERT_TRUE(yes.returned);
    EXPECT_EQ(yes.value, 1);
    EXPECT_EQ(PathText(), "\\\\fls0\\GH.g1e");
    EXPECT_EQ(Title(), "======GH      =======");
    EXPECT_NE(ReadFile("GH.g1e"), "old");
}

TEST_F(NotebookSave, AFailedSaveAsPutsTheOldTitleAndPathBack)
{
    // The SD card refuses the save: its error box, then everything as it was.
    SetPath("\\\\crd0\\AB.g1e");
    // The name is entered and accepted before the save fails, so the new path and title have to be
    // taken back. The last EXIT closes the error box.
    const ShellRig::Run failed = Save(14, true, KeyScript().Chars("CD").Press("EXE").Press("EXIT"));
    ASSERT_TRUE(failed.returned);
    EXPECT_EQ(failed.value, 0);
    EXPECT_NE(ErrorBoxLastError(), 0);
    EXPECT_TRUE(LineDocState.modified);
    EXPECT_EQ(PathText(), "\\\\crd0\\AB.g1e");
    EXPECT_EQ(titleAfter_, "======AB      =======");
}

// A title line ending in Xmin (7F 00), as a file may bring it: the failed save
// as puts back its whole tokens and its terminator, not a copy cut at the
// token's zero byte that the title's walk would read past.
TEST_F(NotebookSave, AFailedSaveAsPutsBackATitleEndingInATokenWithAZeroByte)
{
    // The length is given because the text contains a zero byte. Without it the string would end
    // after 7F and lose the second half of the token.
    const std::string title("AB\x7F\x00", 4);
    SetPath("\\\\crd0\\AB.g1e");
    std::string before;
    std::string restored;
    const ShellRig::Run failed = rig.RunScreen(
        [&] {
            LineDocSelect("MIRT1");
            const LineInfo info{LINE_TITLE, 128, 8};
            // One more zero ends the line, which makes five bytes: 41 42 7F 00 00.
            const std::string terminated = title + '\0';
            LineDocReplace(0, &info, terminated.data());
            // Copied by length, since reading it as a C string would stop at the zero inside the
            // token.
            before.assign(reinterpret_cast<const char*>(LineDocText(0)), 5);
            LineDocState.modified = true;
            // Called directly, because the Save helper reads the title as a C string and would not
            // show its last bytes.
            const int saved = NotebookSaveFile(14);
            const std::uint8_t* text = LineDocText(0);
            if (text != nullptr)
                restored.assign(reinterpret_cast<const char*>(text), 5);
            return saved;
        },
        KeyScript().Chars("CD").Press("EXE").Press("EXIT"));
    ASSERT_TRUE(failed.returned);
    EXPECT_EQ(failed.value, 0);
    EXPECT_NE(ErrorBoxLastError(), 0);
    // Makes sure first that the title was stored whole. Otherwise a title already cut at the start
    // could pass as correctly restored.
    ASSERT_EQ(before, title + '\0');
    EXPECT_EQ(restored, title + '\0');
}

TEST_F(NotebookSave, ConfirmSaveAsksOnlyForAModifiedDocument)
{
    // An unmodified document gives 0 without a question, the same answer as no. EXIT does not
    // answer the question, so the last case needs F6 as well, and no keys left over shows that
    // both were taken.
    const struct {
        bool modified;
        KeyScript keys;
        int answer;
    } cases[] = {
        {false, KeyScript(), 0},
        {true, KeyScript().Control(KEY_CTRL_F1), 1},
        {true, KeyScript().Press("EXIT").Control(KEY_CTRL_F6), 0},
    };
    for (const auto& c : cases) {
        const bool modified = c.modified;
        const ShellRig::Run run = rig.RunScreen(
            [=] {
                LineDocState.modified = modified;
                return ConfirmSaveDocument();
            },
            c.keys);
        ASSERT_TRUE(run.returned);
        EXPECT_EQ(run.value, c.answer);
        EXPECT_EQ(run.keysLeft, 0);
    }
}

} // namespace

} // namespace notebook_save_test
