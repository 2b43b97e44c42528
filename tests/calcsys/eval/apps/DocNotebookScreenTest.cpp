// The document screen on a notebook document: the title line is never
// current, strip headers are drawn and renamed, leaving asks when the
// document was changed, and headers with fields out of range open nothing.
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/apps/DocMenus.h"
#include "calcsys/eval/apps/DocScreen.h"
#include "calcsys/eval/apps/DocStripName.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/LineDocumentBytes.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace doc_notebook_screen_test {

namespace {

using namespace linedoc;

// Builds a strip header as stored: 12 bytes of folder padded with zeros, the kind at byte 12, the
// sub mode at byte 14, the padded name from byte 16, and a zero word in place of strip data. Just
// the low byte of kind and sub mode is written, so values must stay below 256.
Line Header(const std::string& folder, std::uint16_t kind, std::uint16_t subMode, const std::string& name,
            bool terminated = true)
{
    Bytes body(16, 0);
    for (std::size_t k = 0; k < folder.size() && k < 12; ++k)
        body[k] = static_cast<std::uint8_t>(folder[k]);
    // Fills all 12 folder bytes, leaving no zero to end the name; the folder argument has no
    // effect in this case.
    if (!terminated)
        std::fill(body.begin(), body.begin() + 12, 'A');
    body[12] = static_cast<std::uint8_t>(kind);
    body[14] = static_cast<std::uint8_t>(subMode);
    const Bytes name_ = PaddedText(name);
    body.insert(body.end(), name_.begin(), name_.end());
    const Bytes data = Word32(0);
    body.insert(body.end(), data.begin(), data.end());
    return {LINE_STRIP, body};
}

Line TitleLine() { return {LINE_TITLE, PaddedText("====== NOTES  =======")}; }
Line TextLine(const std::string& text) { return {LINE_PLAIN_TEXT, PaddedText(text)}; }

// Runs the document loop on a notebook item written straight into main memory. After a run the
// tests read the lines, the current line and the screen, which stay as the loop left them, even
// when the keys ran out inside it.
class DocNotebookScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig_ = std::make_unique<ShellRig>();
        HandleHeapInit();
    }
    void TearDown() override
    {
        HandleHeapFreeAll();
        rig_.reset();
    }

    static void Open(const std::vector<Line>& lines)
    {
        // A previous document of the same name is removed first, since one test may open several
        // in turn. A failed assertion here ends Open but not the test that called it.
        const Bytes doc = Document(lines);
        McsDeleteItem("@MIRT", "MIRT1");
        ASSERT_EQ(McsWriteItem("@MIRT", "MIRT1", 0xD4, std::uint32_t(doc.size()), doc.data()), MCS_CORE_OK);
    }
    // The notebook's part as its launcher does it: the document opened, the
    // menus of ids 3-9 registered, the loop run.
    ShellRig::Run Run(const KeyScript& keys)
    {
        return rig_->RunScreen(
            [] {
                // The order matters: the menus are reset before new ones are registered, and the
                // document is selected before the loop, which takes the value LineDocSelect
                // returned.
                MenuSystemReset();
                const int first = LineDocSelect("MIRT1");
                // Ids 3 to 9 take seven consecutive entries of the table, id 3 the one at
                // DOC_NOTEBOOK_FILE and id 9 the one six further on.
                for (int id = 3; id <= 9; ++id)
                    RegisterMenu(id, &kDocNotebookMenus[DOC_NOTEBOOK_FILE + id - 3]);
                PushBaseMenu(0);
                return DocEditLoop(first);
            },
            keys);
    }
    // Reads up to the first zero byte, so a name holding Xmin would come back cut short.
    static std::string NameOf(std::uint32_t line)
    {
        const std::uint8_t* text = LineDocText(line);
        return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string("<none>");
    }

    std::unique_ptr<ShellRig> rig_;
};

TEST_F(DocNotebookScreen, TheTitleIsNeverCurrentAndExitLeavesAnUnchangedDocument)
{
    Open({TitleLine(), TextLine("AB"), TextLine("CD")});
    const ShellRig::Run run = Run(KeyScript().Press("UP").Press("UP").Press("EXIT"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_EXIT);
    EXPECT_EQ(LineDocState.CurrentLine(), 1u);
}

// With the title alone there would be no line that could be current, so opening adds an empty text
// line and makes it current.
TEST_F(DocNotebookScreen, ATitleOnlyNotebookGetsItsTextLine)
{
    Open({TitleLine()});
    const ShellRig::Run run = Run(KeyScript().Press("EXIT"));
    ASSERT_TRUE(run.returned);
    ASSERT_EQ(LineDocCount(), 2u);
    EXPECT_EQ(LineDocTag(1), LINE_PLAIN_TEXT);
    EXPECT_EQ(LineDocState.CurrentLine(), 1u);
}

TEST_F(DocNotebookScreen, AModifiedNotebookAsksBeforeItIsLeft)
{
    const struct {
        std::vector<int> answers;
        bool leaves;
        const char* what;
    } cases[] = {
        {{KEY_CTRL_AC}, false, "AC stays"},
        {{KEY_CTRL_F6}, true, "No leaves without saving"},
        {{KEY_CTRL_F1}, false, "Yes stays while the file is not saved"},
    };
    for (const auto& c : cases) {
        Open({TitleLine(), TextLine("AB")});
        KeyScript keys;
        keys.Chars("X").Press("EXIT");
        for (const int answer : c.answers)
            keys.Control(static_cast<std::uint16_t>(answer));
        const ShellRig::Run run = Run(keys);
        // A run that stays in the document ends because its keys run out, so returned is false
        // exactly where the answer kept the screen open.
        EXPECT_EQ(run.returned, c.leaves) << c.what;
        // The typed X is in the document in memory in every row; answering No skips the saving but
        // doesn't take the change back.
        EXPECT_EQ(NameOf(1), "XAB") << c.what;
    }
}

TEST_F(DocNotebookScreen, StripNamesAreEditedInPlace)
{
    const struct {
        const char* keys;
        std::string name;
        bool modified;
        const char* what;
    } cases[] = {
        {"EXE", "GRAPHX", true, "EXE stores"},
        {"EXIT", "GRAPH", true, "EXIT does not store"},
        {"UP", "GRAPHX", true, "up stores and moves"},
    };
    for (const auto& c : cases) {
        Open({TitleLine(), TextLine("AB"), Header("@GRAPH", 1, 0, "GRAPH")});
        KeyScript keys;
        // DOWN goes from the text line to the header, where the cursor stands at the end of the
        // name, so X gives GRAPHX. The row's key ends the edit, and the last EXIT and F6 leave the
        // document with No.
        keys.Press("DOWN").Chars("X").Press(c.keys).Press("EXIT").Control(KEY_CTRL_F6);
        Run(keys);
        ASSERT_EQ(LineDocTag(2), LINE_STRIP) << c.what;
        EXPECT_EQ(NameOf(2), c.name) << c.what;
        // GRAPH and GRAPHX with their terminator both pad to 8 bytes, so the size is 28 whether or
        // not the name was stored. A smaller size would mean the 4 data bytes were lost.
        EXPECT_EQ(LineDocLineSize(2), 16u + 8u + 4u) << c.what << ": the strip data kept";
    }
}

// A name holding Xmin (7F 00) is edited by its whole tokens: a character
// typed at its end goes after the last token, and the tokens after Xmin stay.
TEST_F(DocNotebookScreen, StripNamesKeepATokenWithAZeroByte)
{
    // The length is needed because of the zero inside the name, and the literal is split so that B
    // isn't read as a hex digit.
    const std::string name("A\x7F\x00" "B", 4);
    Open({TitleLine(), TextLine("AB"), Header("@GRAPH", 1, 0, name)});
    KeyScript keys;
    keys.Press("DOWN").Chars("X").Press("EXE").Press("EXIT").Control(KEY_CTRL_F6);
    Run(keys);
    ASSERT_EQ(LineDocTag(2), LINE_STRIP);
    const std::uint8_t* stored = LineDocText(2);
    ASSERT_NE(stored, nullptr);
    // Six bytes are compared: the four of the old name, the X and the terminator. NameOf would
    // stop at the zero of Xmin and miss the rest.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored), 6), name + "X" + '\0');
}

TEST_F(DocNotebookScreen, StripNamesFollowTheInsertMode)
{
    // The cursor starts at the end of the name; two lefts put it before P.
    const struct {
        bool overwrite;
        std::string name;
    } cases[] = {
        {false, "GRAXPH"},
        {true, "GRAXH"},
    };
    for (const auto& c : cases) {
        Open({TitleLine(), TextLine("AB"), Header("@GRAPH", 1, 0, "GRAPH")});
        KeyScript keys;
        keys.Press("DOWN").Press("LEFT").Press("LEFT");
        // SHIFT DEL switches to overwriting, so X replaces P and gives GRAXH; without it X goes in
        // before P and gives GRAXPH.
        if (c.overwrite)
            keys.Press("SHIFT").Press("DEL");
        keys.Chars("X").Press("EXE").Press("EXIT").Control(KEY_CTRL_F6);
        Run(keys);
        EXPECT_EQ(NameOf(2), c.name) << (c.overwrite ? "overwrite" : "insert");
    }
}

TEST_F(DocNotebookScreen, TheCatalogTypesIntoAStripName)
{
    Open({TitleLine(), TextLine("AB"), Header("@GRAPH", 1, 0, "GRAPH")});
    KeyScript keys;
    // The catalog has its own EXE: the first takes the entry found with N, and the second stores
    // the name. The entry is added as a two-byte token at the end.
    keys.Press("DOWN").Control(19).Char('N').Press("EXE").Press("EXE").Press("EXIT").Control(KEY_CTRL_F6);
    Run(keys);
    EXPECT_EQ(NameOf(2), "GRAPH\x7F\xA3");
}

// With 40 characters the name can't be edited, so X, DEL, AC and EXE must leave it as it was;
// storing a part of it would shorten it.
TEST_F(DocNotebookScreen, ANameLongerThanItsBufferIsShownButNotStored)
{
    const std::string name(40, 'N');
    Open({TitleLine(), Header("@GRAPH", 1, 0, name)});
    Run(KeyScript().Chars("X").Press("DEL").Press("AC").Press("EXE").Press("EXIT"));
    EXPECT_EQ(NameOf(1), name);
}

TEST_F(DocNotebookScreen, AWideNameIsShownFromItsEndByWholeCharacters)
{
    // 17 columns in 18 bytes: the page shows the last 16 characters, the
    // two-byte one whole.
    const std::string tail = std::string("\xE5\x40") + std::string(15, 'N');
    Open({TitleLine(), Header("@GRAPH", 1, 0, "A" + tail), TextLine("AB")});
    // DOWN moves off the header, so its name is drawn as on a page and not as a line being edited.
    Run(KeyScript().Press("DOWN"));
    ASSERT_EQ(LineDocState.CurrentLine(), 2u);
    // The header sits under the 8-row title; its name row starts 2 rows lower.
    const auto nameRows = [] {
        std::vector<int> pixels;
        for (int y = 9; y <= 17; ++y)
            for (int x = 1; x <= 97; ++x)
                pixels.push_back(GetPixel(x, y));
        return pixels;
    };
    // The pixels are taken before the display is cleared. The expected tail is then printed at the
    // same place and read the same way, so the comparison needs no stored picture.
    const std::vector<int> shown = nameRows();
    ClearDisplay();
    PrintAt(1, 10, tail.c_str(), 0, 1);
    EXPECT_EQ(shown, nameRows());
}

TEST_F(DocNotebookScreen, HeaderFieldsOutOfRangeNameNoRow)
{
    Open({TitleLine(), Header("@GRAPH", 1, 0, "A"), Header("@GRAPH", 17, 0, "B"),
          Header("@GRAPH", 1, 0, "C", false), Header("@STAT", 1, 0, "D")});
    // DocStripHeaderRow works on the selected document, so selecting is enough and no screen has
    // to run.
    LineDocSelect("MIRT1");
    StripKindEntry row{};
    // The first header is the valid one and shows that the rest fail for their own fault: an index
    // out of range, a folder with no end, and @STAT where the row for kind 1 has @GRAPH.
    EXPECT_EQ(DocStripHeaderRow(1, &row), 1);
    EXPECT_STREQ(row.folder, "@GRAPH");
    EXPECT_EQ(DocStripHeaderRow(2, &row), 0) << "kind index 17";
    EXPECT_EQ(DocStripHeaderRow(3, &row), 0) << "a folder without its terminator";
    EXPECT_EQ(DocStripHeaderRow(4, &row), 0) << "a folder that is not the row's";
}

TEST_F(DocNotebookScreen, ThePageOfANotebook)
{
    // The input line's text starts after 8 leading bytes and reads 1, plus, 2 and a terminator.
    Open({TitleLine(), TextLine("NOTES"), {LINE_INPUT, Bytes{6, 0, 8, 0, 0, 0, 0, 0, '1', 0x89, '2', 0}},
          {LINE_SEPARATOR, PaddedText("")}, Header("@GRAPH", 1, 0, "CURVES")});
    Run(KeyScript().Press("DOWN").Press("DOWN"));
    EXPECT_EQ(LineDocState.CurrentLine(), 3u);
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/eval/apps/golden", "doc_notebook_page"));
}

// The document has one line of each kind below the title, so the number of DOWNs picks the line:
// none for the text, three for the header.
TEST_F(DocNotebookScreen, TheMenusFollowTheKindOfLine)
{
    using Bar = std::vector<std::string>;
    const struct {
        const char* keys;
        Bar bar;
        const char* what;
    } cases[] = {
        {"", {"File", "Strp", "Text", "CATL", "Case", ">"}, "a text line"},
        {"DOWN", {"File", "Strp", "Exe", "Tmpl", "Ins", ">"}, "a calculation"},
        {"DOWN DOWN", {"File", "Strp", "Exe", "Tmpl", "Ins", ">"}, "a separator"},
        {"DOWN DOWN DOWN", {"File", "Strp", "Ins", "CATL", "Case", ">"}, "a strip header"},
        {"F6", {"JUMP", "DelL", "Ins", "Tmpl", "", ">"}, "the text line's second page"},
    };
    for (const auto& c : cases) {
        Open({TitleLine(), TextLine("AB"), {LINE_INPUT, Bytes{6, 0, 8, 0, 0, 0, 0, 0, '1', 0, 0, 0}},
              {LINE_SEPARATOR, PaddedText("")}, Header("@GRAPH", 1, 0, "CURVES")});
        KeyScript keys;
        // F6 is pressed as a single key, while the other rows are lists of names separated by
        // spaces. The first row sends nothing and reads the bar as the screen opens.
        if (std::string(c.keys) == "F6")
            keys.Press("F6");
        else if (*c.keys != 0)
            keys.Keys(c.keys);
        Run(keys);
        EXPECT_EQ(ReadMenuBar(), c.bar) << c.what;
    }
}

} // namespace

} // namespace doc_notebook_screen_test
