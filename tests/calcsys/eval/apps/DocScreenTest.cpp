// The document screen through the rig: the calculation document typed and
// run from its launcher, moving, inserting, converting and deleting lines,
// QUIT, and the page it draws.
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocument.h"
#include "calcsys/eval/apps/DocCalculation.h"
#include "calcsys/eval/apps/DocScreen.h"
#include "calcsys/eval/apps/RunMatrix.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/memory/MathText.h"
#include "calcsys/shell/NumberDisplay.h"
#include "tests/support/LineDocumentBytes.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace doc_screen_test {

namespace {

using namespace linedoc;

// Token that opens a fraction when typed. In a formatted result the same byte stands between
// numerator and denominator, as in "5\xBB" "6" for 5/6.
constexpr std::uint16_t kFraction = 0xBB;
constexpr std::uint16_t kPlus = 0x89;

// Each test gets a new rig and an empty handle heap, with math input selected so that the document
// screen is the one in use. The helpers read the document after a run has ended, so they show the
// state the keys left behind.
class DocScreenKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig_ = std::make_unique<ShellRig>();
        HandleHeapInit();
        SetupSet(SETUP_INPUT_MODE, 0);
    }
    void TearDown() override
    {
        // The heap is emptied while the rig still exists, the reverse of the order in SetUp.
        HandleHeapFreeAll();
        rig_.reset();
    }

    // The string ends at the first zero byte, so a text holding a token with a zero second byte
    // comes back cut and has to be compared as bytes. A line without text gives a marker instead
    // of a null pointer.
    static std::string TextOf(std::uint32_t line)
    {
        const std::uint8_t* text = LineDocText(line);
        return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string("<none>");
    }
    // Formats the stored value anew instead of reading the page, so it tests the value and not the
    // drawing.
    static std::string ResultText(std::uint32_t line)
    {
        complex_bcd* value = LineDocResultValue(line);
        if (value == nullptr)
            return "<no result>";
        char out[kNumberTextBufferSize] = {};
        FormatValue(value, out, 0);
        return out;
    }
    static std::vector<std::uint32_t> Tags()
    {
        std::vector<std::uint32_t> tags;
        for (std::uint32_t k = 0; k < LineDocCount(); ++k)
            tags.push_back(LineDocTag(k));
        return tags;
    }
    // Stores a document before the launcher opens it.
    static void Put(const char* name, const std::vector<Line>& lines)
    {
        const Bytes doc = Document(lines);
        ASSERT_EQ(McsWriteItem("@RUNMAT", name, 0xD4, std::uint32_t(doc.size()), doc.data()), MCS_CORE_OK);
    }
    ShellRig::Run RunDocument(const KeyScript& keys) { return rig_->RunScreen([] { return DocScreenRun(); }, keys); }
    ShellRig::Run RunNotes(const KeyScript& keys)
    {
        return rig_->RunScreen([] { return DocNotesRun(0, 0); }, keys);
    }
    static KeyScript FractionSum()
    {
        KeyScript keys;
        keys.Char(kFraction).Chars("1").Press("DOWN").Chars("2").Press("RIGHT").Char(kPlus);
        keys.Char(kFraction).Chars("1").Press("DOWN").Chars("3").Press("RIGHT").Press("EXE");
        return keys;
    }

    std::unique_ptr<ShellRig> rig_;
};

TEST_F(DocScreenKeys, FractionSumAnsPlusAndRepeat)
{
    KeyScript keys = FractionSum();
    // The plus typed on an empty line gets Ans in front of it, giving "Ans+1". The last EXE, on
    // another empty line, repeats that input.
    keys.Char(kPlus).Chars("1").Press("EXE").Press("EXE");
    const ShellRig::Run run = RunDocument(keys);
    EXPECT_FALSE(run.returned) << "the screen is left only through SET UP";
    EXPECT_EQ(run.keysLeft, 0);
    ASSERT_EQ(LineDocCount(), 7u);
    EXPECT_EQ(ResultText(1), "5\xBB" "6");
    EXPECT_EQ(TextOf(2), "\xC0\x89" "1");
    EXPECT_EQ(TextOf(4), TextOf(2));
    EXPECT_EQ(LineDocState.CurrentLine(), 6u);
}

TEST_F(DocScreenKeys, TheOptionMenuReachesTheResultForms)
{
    // OPTN, two pages on, the display formats (F5), their second page (F6):
    // F3, F4 and F5 re-format the result above the fresh line.
    const struct {
        const char* key;
        int kind;
    } cases[] = {{"F3", 5}, {"F4", 9}, {"F5", 10}};
    for (const auto& c : cases) {
        // The document outlives a run, so it is deleted to let every case start from an empty one.
        McsDeleteItem("@RUNMAT", "RUN2D1");
        KeyScript keys;
        keys.Chars("12345").Press("EXE");
        keys.Press("OPTN").Press("F6").Press("F6").Press("F5").Press("F6").Press(c.key);
        const ShellRig::Run run = RunDocument(keys);
        EXPECT_EQ(run.keysLeft, 0) << c.key;
        ASSERT_EQ(Tags(), (std::vector<std::uint32_t>{LINE_INPUT, LINE_RESULT, LINE_INPUT})) << c.key;
        ResultFormatBlock block{};
        // The format block starts 24 bytes into the body of a result line. It is copied out
        // because the bytes need not be aligned for the struct.
        std::memcpy(&block, LineDocBody(1) + 24, sizeof block);
        EXPECT_EQ(block.displayKind, c.kind) << c.key;
    }
}

TEST_F(DocScreenKeys, TheCalculationMenusReachTheirCommands)
{
    // Two calculations (lines 0-3) and the fresh line 4; the keys start on the fresh line.
    const struct {
        const char* keys;
        std::uint32_t current;
        std::size_t lines;
        const char* what;
    } cases[] = {
        {"UP UP UP F1 F1", 0, 5, "F1 jump, F1 the first line"},
        {"UP UP UP F1 F2", 4, 5, "F1 jump, F2 the last line"},
        {"UP UP UP UP F2 F1 F1", 0, 3, "F2 delete, F1 the line (with its result), F1 yes"},
        {"F2 F2 F1", 0, 1, "F2 delete, F2 all, F1 yes"},
    };
    for (const auto& c : cases) {
        McsDeleteItem("@RUNMAT", "RUN2D1");
        KeyScript keys;
        keys.Chars("1").Press("EXE").Chars("2").Press("EXE").Keys(c.keys);
        const ShellRig::Run run = RunDocument(keys);
        EXPECT_EQ(run.keysLeft, 0) << c.what;
        EXPECT_EQ(LineDocCount(), c.lines) << c.what;
        EXPECT_EQ(LineDocState.CurrentLine(), c.current) << c.what;
    }
}

TEST_F(DocScreenKeys, TheTemplateMenusTypeTheirTemplates)
{
    // F4 the templates, F1 the matrix templates, F1 2 x 2 or F2 3 x 3: the
    // typed template is a matrix of that size.
    const struct {
        const char* keys;
        int rows;
        bool notes;
    } cases[] = {
        {"F4 F1 F1", 2, false},
        {"F4 F1 F2", 3, false},
        {"F4 F1 F1", 2, true},
        {"F4 F1 F2", 3, true},
    };
    for (const auto& c : cases) {
        // Both documents are deleted because the cases use the calculation screen as well as the
        // notes, and text from an earlier case would stand before the template.
        McsDeleteItem("@RUNMAT", "RUN2D1");
        McsDeleteItem("@RUNMAT", "TEXT1");
        KeyScript keys;
        keys.Keys(c.keys);
        const ShellRig::Run run = c.notes ? RunNotes(keys) : RunDocument(keys);
        EXPECT_EQ(run.keysLeft, 0) << c.keys;
        const std::string text = TextOf(0);
        ASSERT_GE(text.size(), 2u) << c.keys << (c.notes ? " notes" : "");
        // The text must begin with the two-byte matrix token; the size is checked apart from it,
        // in the math state. Both presets are square, so one number serves for rows and columns.
        EXPECT_EQ(text.substr(0, 2), "\x7F\x5D") << c.keys << (c.notes ? " notes" : "");
        EXPECT_EQ(MathState.matrixRows, c.rows) << c.keys;
        EXPECT_EQ(MathState.matrixColumns, c.rows) << c.keys;
    }
}

TEST_F(DocScreenKeys, ResultWithItsFractionInputHighlighted)
{
    KeyScript keys = FractionSum();
    keys.Press("UP");
    RunDocument(keys);
    EXPECT_EQ(LineDocState.CurrentLine(), 1u);
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/eval/apps/golden", "doc_run_fraction"));
}

TEST_F(DocScreenKeys, InsertConvertAndDeleteLines)
{
    // The first eight bytes of an input line come before its text, so the text here is "7", ended
    // by a zero.
    Put("RUN2D1", {{LINE_INPUT, Bytes{6, 0, 8, 0, 0, 0, 0, 0, '7', 0, 0, 0}}});
    KeyScript keys;
    keys.Press("EXE").Press("UP");          // on the result of 7
    // Given on the result, the command inserts above the input and not between the two, so an
    // input and its result stay together.
    keys.Control(DOC_CMD_INSERT_TEXT);      // text above the input
    keys.Chars("AB").Press("EXIT");
    keys.Press("DOWN");                     // the input 7
    keys.Control(DOC_CMD_CONVERT);          // becomes text, its result goes
    keys.Press("EXIT");
    const ShellRig::Run run = RunDocument(keys);
    EXPECT_EQ(run.keysLeft, 0);
    ASSERT_EQ(Tags(), (std::vector<std::uint32_t>{LINE_PLAIN_TEXT, LINE_PLAIN_TEXT, LINE_INPUT}));
    EXPECT_EQ(TextOf(0), "AB");
    EXPECT_EQ(TextOf(1), "7");

    KeyScript remove;
    remove.Press("UP").Press("UP").Control(DOC_CMD_DELETE_LINE).Press("F1");
    RunDocument(remove);
    ASSERT_EQ(Tags(), (std::vector<std::uint32_t>{LINE_PLAIN_TEXT, LINE_INPUT}));
    EXPECT_EQ(TextOf(0), "7");
}

// A line's text is read token by token: the zero of Xmin (0x7F00) is no
// terminator, so the line is drawn from a copy that holds the text up to its
// real terminator (the sanitizer build stops on a read past the copy).
TEST_F(DocScreenKeys, ALineWhoseTokenHasAZeroSecondByteIsDrawnWhole)
{
    // The same token stands in an input and in a plain text line, as the two kinds keep their text
    // at different places in the line.
    Put("RUN2D1", {{LINE_INPUT, Bytes{6, 0, 8, 0, 0, 0, 0, 0, 0x7F, 0x00, 0, 0}},
                   {LINE_PLAIN_TEXT, Bytes{'A', 0x7F, 0x00, 0}}});
    const ShellRig::Run run = RunDocument(KeyScript().Press("EXIT"));
    EXPECT_EQ(run.keysLeft, 0);
    ASSERT_EQ(LineDocCount(), 2u);
    const std::uint8_t* input = LineDocText(0);
    ASSERT_NE(input, nullptr);
    // Compared as three bytes, the token and the terminator, because a C string would end at the
    // token's own zero.
    EXPECT_EQ(Bytes(input, input + 3), (Bytes{0x7F, 0x00, 0}));
}

TEST_F(DocScreenKeys, DeleteAllLeavesAFreshDocumentAndAnsZero)
{
    KeyScript keys = FractionSum();
    // F1 answers the question the command asks. What remains is not an empty document but one
    // empty input line, ready for typing.
    keys.Control(DOC_CMD_DELETE_ALL).Press("F1");
    RunDocument(keys);
    ASSERT_EQ(Tags(), (std::vector<std::uint32_t>{LINE_INPUT}));
    EXPECT_EQ(TextOf(0), "");
}

TEST_F(DocScreenKeys, QuitGoesToTheLastLineInCalculationsAndTheFirstInNotes)
{
    Put("RUN2D1", {{LINE_INPUT, Bytes{6, 0, 8, 0, 0, 0, 0, 0, '7', 0, 0, 0}}});
    RunDocument(KeyScript().Press("EXE").Press("UP").Press("UP").Control(KEY_CTRL_QUIT));
    EXPECT_EQ(LineDocState.CurrentLine(), 2u);

    RunNotes(KeyScript().Chars("AB").Press("EXE").Chars("CD").Control(KEY_CTRL_QUIT));
    ASSERT_EQ(LineDocCount(), 2u);
    EXPECT_EQ(TextOf(0), "AB");
    EXPECT_EQ(TextOf(1), "CD");
    EXPECT_EQ(LineDocState.CurrentLine(), 0u);
}

TEST_F(DocScreenKeys, ResultKeysOnTheFreshLineReformatTheResultAbove)
{
    KeyScript keys;
    keys.Chars("0.5").Press("EXE").Control(KEY_CTRL_DECIMAL);
    RunDocument(keys);
    EXPECT_EQ(ResultText(1), "1\xBB" "2");
}

TEST_F(DocScreenKeys, SetUpToLinearInputAndBack)
{
    KeyScript keys;
    keys.Chars("1").Press("EXE");
    keys.Control(KEY_CTRL_SETUP).Keys("F2 EXIT");   // linear input: the linear screen
    keys.Chars("7");
    keys.Control(KEY_CTRL_SETUP).Keys("F1 EXIT");   // math input again: the document
    keys.Chars("2");
    // Started through the main entry, not the document screen, because changing the input mode
    // switches between two screens. The 7 goes to the linear screen, so the document still has
    // three lines and gets only the 2.
    const ShellRig::Run run = rig_->RunScreen([] { return RunMatrixMain(0, 0); }, keys);
    EXPECT_EQ(run.keysLeft, 0);
    EXPECT_EQ(SetupGet(SETUP_INPUT_MODE), 0);
    ASSERT_EQ(LineDocCount(), 3u);
    EXPECT_EQ(ResultText(1), "1");
    EXPECT_EQ(TextOf(2), "2") << "the document again, on its fresh line";
}

TEST_F(DocScreenKeys, EditorsOpenOverTheScreenAndPutItBack)
{
    const struct {
        int editor;
        const char* key;
        int answer;
    } cases[] = {
        {DOC_EDITOR_LIST, "QUIT", KEY_CTRL_QUIT},
        {DOC_EDITOR_LIST, "EXIT", KEY_CTRL_EXIT},
        {DOC_EDITOR_MATRIX, "EXIT", KEY_CTRL_EXIT},
    };
    for (const auto& c : cases) {
        ClearDisplay();
        PrintAt(0, 0, "PAGE", 0, 1);
        const std::string before = VramToPbm();
        // Both modes are set to known values beforehand, so that the checks after the run can tell
        // whether the editor put them back.
        SetInsertMode(INSERT_MODE_OVERWRITE);
        SetInputMode(4);
        KeyScript keys;
        if (std::string(c.key) == "QUIT")
            keys.Control(KEY_CTRL_QUIT);
        else
            keys.Press(c.key);
        const ShellRig::Run run = rig_->RunScreen([&] { return DocOpenEditor(c.editor); }, keys);
        // The answer means something only if the editor returned, so a run still waiting for keys
        // ends the test here.
        ASSERT_TRUE(run.returned) << c.editor;
        EXPECT_EQ(run.value, c.answer) << c.editor;
        EXPECT_EQ(VramToPbm(), before) << c.editor;
        EXPECT_EQ(GetInsertMode(), INSERT_MODE_OVERWRITE) << c.editor;
        EXPECT_EQ(GetInputMode(), 4) << c.editor;
    }
}

TEST_F(DocScreenKeys, TheCatalogTypesIntoTheLine)
{
    // 19 is the notes' F5; the catalog's first N row is token 0x7FA3.
    KeyScript keys;
    keys.Chars("AB").Press("F5").Char('N').Press("EXE");
    const ShellRig::Run run = RunNotes(keys);
    EXPECT_EQ(run.keysLeft, 0);
    // The token is stored as two bytes, the high one first, behind the text already typed.
    EXPECT_EQ(TextOf(0), "AB\x7F\xA3");
}

TEST_F(DocScreenKeys, ClipSelectionCopiesTheLine)
{
    KeyScript keys;
    // COPY straight after CLIP, with no cursor movement between, takes the whole line. The C then
    // lands behind "AB", so the cursor is still at the end.
    keys.Chars("AB").Control(KEY_CTRL_CLIP).Control(KEY_CTRL_COPY).Chars("C");
    const ShellRig::Run run = RunNotes(keys);
    EXPECT_EQ(run.keysLeft, 0);
    ASSERT_NE(NatClipGetText(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(NatClipGetText())), "AB");
    // The copied text is also kept as the item CLIP in memory, not only in the clipboard buffer.
    EXPECT_EQ(McsSelectByName("@REV2", "CLIP", nullptr), MCS_OK);
    EXPECT_EQ(TextOf(0), "ABC") << "the editor opens again after the copy";
}

// A key that ends clip selection without copying only opens the line's
// editor again: a character is not typed, and the code the screen reopens the
// editor with (above the control codes) is not taken for a token either.
TEST_F(DocScreenKeys, ACharacterEndingClipSelectionOpensTheEditorAgain)
{
    const struct {
        const char* what;
        std::uint16_t ending;
        const char* typedAfter;
    } cases[] = {
        {"a character", 'C', ""},
        {"a two-byte token", 0x7F50, ""},
        {"a character, then typing goes on", 'C', "D"},
    };
    // Matched to the cases by position. In the third the C only ends the selection and is lost,
    // while the D reaches the reopened editor: "ABD".
    const char* expected[] = {"AB", "AB", "ABD"};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        // Starts each case with a new rig; otherwise the notes would open with the text of the
        // case before.
        TearDown();
        SetUp();
        KeyScript keys;
        keys.Chars("AB").Control(KEY_CTRL_CLIP).Char(cases[k].ending).Chars(cases[k].typedAfter);
        const ShellRig::Run run = RunNotes(keys);
        EXPECT_EQ(run.keysLeft, 0);
        EXPECT_EQ(GetInputMode(), 0);
        EXPECT_EQ(TextOf(0), expected[k]);
    }
}

TEST_F(DocScreenKeys, PopupsSaveAndPutBackTheInputModes)
{
    // The starting modes differ from the ones the popup sets, so both the change on opening and
    // the return on closing can be seen.
    SetInputMode(4);
    SetInsertMode(INSERT_MODE_INSERT);
    DocPopupSave save{};
    DocPopupOpen(1, &save);
    EXPECT_EQ(GetInputMode(), 0);
    EXPECT_EQ(GetInsertMode(), INSERT_MODE_OVERWRITE);
    DocPopupClose(1, &save);
    EXPECT_EQ(GetInputMode(), 4);
    EXPECT_EQ(GetInsertMode(), INSERT_MODE_INSERT);
}

TEST_F(DocScreenKeys, NotesInsertLinesAboveAResultsInput)
{
    KeyScript keys;
    // The input goes in above "AB". In the notes EXE leaves the cursor on the new result, as text
    // follows it and no fresh line is added: input, result, "AB".
    keys.Chars("AB").Control(DOC_CMD_INSERT_INPUT).Chars("3").Press("EXE"); // on the result
    // From the result the separator goes above the input, and the text then goes above the
    // separator. This gives "T", separator, "3", its result and "AB".
    keys.Control(DOC_CMD_INSERT_SEPARATOR).Control(DOC_CMD_INSERT_TEXT).Chars("T").Control(KEY_CTRL_QUIT);
    RunNotes(keys);
    ASSERT_EQ(Tags(), (std::vector<std::uint32_t>{LINE_PLAIN_TEXT, LINE_SEPARATOR, LINE_INPUT, LINE_RESULT,
                                                  LINE_PLAIN_TEXT}));
    EXPECT_EQ(TextOf(0), "T");
    EXPECT_EQ(TextOf(2), "3");
    EXPECT_EQ(TextOf(4), "AB");
    EXPECT_EQ(LineDocState.CurrentLine(), 0u) << "QUIT goes to the first line";
}

} // namespace

} // namespace doc_screen_test
