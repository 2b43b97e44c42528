// The program editor through the shell rig: typing, deleting and moving in a
// stored program, top and bottom, search, selections, function memories,
// Memory Full on an overwrite, a damaged item, and the editor's picture.
#include "../ProgramText.h"

#include "calcsys/eval/apps/ProgramEditor.h"
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/MainMemoryFill.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace program_editor_test {

constexpr int kOverwrite = INSERT_MODE_OVERWRITE;
constexpr int kInsert = INSERT_MODE_INSERT;

// A test puts a program in main memory with Store, drives ProgramEditLoop over it with Edit, then
// reads the result back with Text, ItemSize and CursorPlace. The program item, the window and the
// insert mode outlive one Edit, so a second Edit in the same test goes on from the text the first
// one left.
class ProgramEditorTest : public ::testing::Test {
protected:
    // The window's nodes are freed only when LoadProgramWindow supplied them. After Store's
    // fallback they point at m_node, a member of this object, and freeing that would be an error.
    ~ProgramEditorTest() override
    {
        if (!m_manual)
            FreeProgramList(&window);
    }

    // Stores the program and puts the window's cursor on it.
    void Store(const char* name, const ProgramBytes& text, bool baseN = false)
    {
        // The item has to exist before the window is loaded, since the window is looked up by the
        // program's name. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(StoreProgramBytes(name, text, baseN), MCS_OK);
        LoadProgramWindow(name, &window, 1);
        // Without a loaded node the editor would have no entry to work on, so a list of one node
        // is built in place. m_node starts zeroed and strncpy pads up to its limit with zeros, so
        // a shorter name stored later leaves no tail of a longer one.
        if (window.cursor == nullptr) {
            m_manual = true;
            std::strncpy(m_node.name, name, kProgramNameBytes - 1);
            m_node.baseN = baseN ? 1 : 0;
            window.first = window.cursor = window.top = &m_node;
            window.cursorRow = 1;
        }
    }

    ShellRig::Run Edit(const KeyScript& keys, std::uint32_t start = 0)
    {
        // Runs the editor in the rig until it returns or the script is used up; the tests tell the
        // two apart by Run::returned. What ProgramEditLoop returned is in Run::value.
        return rig.RunScreen([this, start] { return ProgramEditLoop(start, &window); }, keys);
    }

    // The program's text with its terminator, read token by token.
    static ProgramBytes Text(const char* name)
    {
        // A missing item gives an empty vector, while an empty program gives one zero byte, so the
        // two stay distinct.
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        if (McsPointerByKind(kProgramItemKind, name, &size, &data) != MCS_OK)
            return {};
        ProgramBytes text;
        // The walk starts behind the header and copies a two-byte token as a pair, so its second
        // byte is not tested as a terminator or as a lead byte. It stops after the terminator,
        // which keeps the item's padding bytes out of the comparison. The bound on i + 1 stops a
        // lead byte in the last place from reading past the item.
        for (std::uint32_t i = sizeof(ProgramItemHeader); i < size; ++i) {
            text.push_back(data[i]);
            if (TokIsLeadByte(data[i]) && i + 1 < size)
                text.push_back(data[++i]);
            else if (data[i] == 0)
                break;
        }
        return text;
    }

    static std::uint32_t ItemSize(const char* name)
    {
        // This is the size of the whole stored item, with header and padding, and so usually more
        // than the length of Text.
        std::uint32_t size = 0;
        McsSelectByKind(kProgramItemKind, name, &size);
        return size;
    }

    // The cursor as the editor's row (1-6) and column.
    static std::pair<int, int> CursorPlace() { return {TextCursor.line, TextCursor.column + 1}; }

    ShellRig rig;
    // Shared by Store, which sets its cursor, and Edit, which hands it to the editor. The editor
    // may change it, and some tests check the node afterwards.
    ProgramListWindow window{};

private:
    // Backing storage for the one-entry list of Store's fallback; it must live as long as the
    // window points at it.
    ProgramListNode m_node{};
    // Set when Store built the list itself, and read by the destructor to decide on freeing.
    bool m_manual = false;
};

// One row of the key table. Both text and after are in ProgramSource notation, where a name or a
// #hex code between backquotes stands for one token. The row and column count from 1, as
// CursorPlace gives them.
struct EditCase {
    const char* what;
    const char* text;
    int insertMode;
    KeyScript keys;
    const char* after;
    int row;
    int column;
};

// Each case stores its text anew under the same name and starts at index 0, so no case depends on
// the text of the one before it.
TEST_F(ProgramEditorTest, KeysEditTheTextAndPlaceTheCursor)
{
    const std::string twenty(20, 'A');
    // Columns follow the printed width, not the bytes: ClrText is two bytes but seven characters,
    // so typing it at column 1 leaves the cursor at column 8. A screen line holds 21 characters.
    // After 20 letters the C of ClrText takes column 21 and the other six go to the next line,
    // which puts the cursor at row 2, column 7. On the wrapped line, RIGHT then DOWN goes from
    // index 1 to index 22, and the X lands there.
    const EditCase cases[] = {
        {"typing into an empty program", "", kInsert, KeyScript().Chars("AB"), "AB", 1, 3},
        {"overwrite replaces the token at the cursor", "ABC", kOverwrite, KeyScript().Chars("X"), "XBC", 1, 2},
        {"insert moves the rest right", "ABC", kInsert, KeyScript().Press("RIGHT").Chars("X"), "AXBC", 1, 3},
        {"overwrite with a longer token", "ABC", kOverwrite, KeyScript().Char(0xF718), "`ClrText`BC", 1, 8},
        {"overwrite with a shorter token", "`ClrText`BC", kOverwrite, KeyScript().Chars("X"), "XBC", 1, 2},
        {"EXE in overwrite mode keeps a display mark", "AB`disp`CD", kOverwrite, KeyScript().Press("EXE"),
         "AB`disp`CD", 2, 1},
        {"EXE in overwrite mode overwrites the newline", "AB\nCD", kOverwrite, KeyScript().Press("EXE"), "AB\nCD", 2,
         1},
        {"EXE in insert mode starts a line", "ABCD", kInsert, KeyScript().Keys("RIGHT RIGHT EXE"), "AB\nCD", 2, 1},
        {"left at the start does nothing", "AB", kInsert, KeyScript().Press("LEFT"), "AB", 1, 1},
        {"right at the end does nothing", "A", kInsert, KeyScript().Keys("RIGHT RIGHT RIGHT"), "A", 1, 2},
        {"DEL in an empty program does nothing", "", kInsert, KeyScript().Press("DEL"), "", 1, 1},
        {"DEL at the end deletes the token before", "A`ClrText`", kOverwrite,
         KeyScript().Keys("RIGHT RIGHT DEL"), "A", 1, 2},
        {"DEL in overwrite mode deletes at the cursor", "ABC", kOverwrite, KeyScript().Keys("RIGHT DEL"), "AC", 1,
         2},
        {"DEL in insert mode deletes before the cursor", "ABC", kInsert, KeyScript().Keys("RIGHT DEL"), "BC", 1, 1},
        {"down keeps the column", "ABCD\nEFGH", kInsert, KeyScript().Keys("RIGHT RIGHT DOWN").Chars("X"),
         "ABCD\nEFXGH", 2, 4},
        {"down onto a shorter line stops on its end", "ABCDE\nF", kInsert, KeyScript().Keys("RIGHT RIGHT RIGHT DOWN"),
         "ABCDE\nF", 2, 2},
        {"up onto a shorter line stops on its newline", "A\nBCDE", kInsert,
         KeyScript().Keys("DOWN RIGHT RIGHT RIGHT UP").Chars("X"), "AX\nBCDE", 1, 3},
        {"up on the first line goes to the start", "ABC", kInsert, KeyScript().Keys("RIGHT RIGHT UP").Chars("X"),
         "XABC", 1, 2},
        {"down on the last line goes to the end", "ABC", kInsert, KeyScript().Keys("DOWN").Chars("X"), "ABCX", 1, 5},
        {"a wrapped line: down goes to the next screen line", "AAAAAAAAAAAAAAAAAAAAAAAAA", kInsert,
         KeyScript().Keys("RIGHT DOWN").Chars("X"), "AAAAAAAAAAAAAAAAAAAAAAXAAA", 2, 3},
        // The second byte of F77F has a lead byte's value: the token before
        // the cursor is A, not the two bytes 7F and A.
        {"left over a token behind one whose second byte looks like a lead", "`#F77F`A", kInsert,
         KeyScript().Keys("DOWN LEFT").Chars("X"), "`#F77F`XA", 1, 3},
        {"a token that does not fit wraps into the next line", "AAAAAAAAAAAAAAAAAAAA", kInsert,
         KeyScript().Keys("DOWN").Char(0xF718), "AAAAAAAAAAAAAAAAAAAA`ClrText`", 2, 7},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        Store("EDIT", ProgramSource(c.text));
        // The mode is state outside the editor call, so it is set for each case before the loop
        // starts; DEL and typed tokens act differently in the two modes.
        SetInsertMode(c.insertMode);
        // The case is const, so its script is copied before the closing EXIT is added.
        const ShellRig::Run run = Edit(KeyScript(c.keys).Press("EXIT"));
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(run.value, 30002);
        EXPECT_EQ(Text("EDIT"), ProgramSource(c.after));
        EXPECT_EQ(CursorPlace(), std::make_pair(c.row, c.column));
        // Keys at the edges, such as LEFT at the start or DEL in an empty program, have to be
        // ignored without an error box.
        EXPECT_EQ(ErrorBoxCount(), 0);
    }
}

TEST_F(ProgramEditorTest, RowsShowTheLaidOutText)
{
    Store("ROWS", ProgramSource("AAAAAAAAAAAAAAAAAAAA`ClrText`\n`disp`B"));
    Edit(KeyScript().Press("EXIT"));
    EXPECT_EQ(ReadTextLine(1), "======ROWS    ======");
    EXPECT_EQ(ReadTextLine(2), "AAAAAAAAAAAAAAAAAAAAC");
    EXPECT_EQ(ReadTextLine(3), "lrText{0D}");
    EXPECT_EQ(ReadTextLine(4), "{0C}");
    EXPECT_EQ(ReadTextLine(5), "B");
}

// Four keys are typed but only two one-byte tokens, 1D and 1A, reach the text. The title also
// carries a mark, {E5B5}, that the plain program's title in the test above does not show.
TEST_F(ProgramEditorTest, BaseNProgramMapsAndRefusesKeys)
{
    Store("HEX", ProgramSource(""), true);
    SetInsertMode(kInsert);
    Edit(KeyScript().Press("SIN").Char('[').Press("XTHETAT").Char(0x2E).Press("EXIT"));
    EXPECT_EQ(Text("HEX"), ProgramSource("`#1D``#1A`"));
    EXPECT_EQ(ReadTextLine(1).substr(0, 6), "======");
    EXPECT_NE(ReadTextLine(1).find("{E5B5}"), std::string::npos);
}

TEST_F(ProgramEditorTest, TypingFollowsTheItemSizeInTheList)
{
    Store("SIZE", ProgramSource(""));
    SetInsertMode(kInsert);
    Edit(KeyScript().Chars("ABC").Press("EXIT"));
    // 10 header bytes, 3 tokens and the terminator, kept in steps of 4.
    EXPECT_EQ(ItemSize("SIZE"), 16u);
    // The size in the list's node is a separate copy from the item's own size, so the editor has
    // to update it as the text grows.
    EXPECT_EQ(window.cursor->itemSize, 16u);
}

TEST_F(ProgramEditorTest, StartIndexPlacesTheCursor)
{
    std::string lines;
    for (int k = 0; k < 9; ++k)
        lines += std::string(1, static_cast<char>('A' + k)) + "\n";
    // Every line is two bytes, a letter and a newline. Seven lines, A to G, make 14 bytes, so H is
    // the fifteenth byte and start 15 puts the X in front of it. H then stands on row 6, the last
    // one, with C on the first.
    Store("START", ProgramSource(lines));
    SetInsertMode(kInsert);
    Edit(KeyScript().Chars("X").Press("EXIT"), 15);
    EXPECT_EQ(CursorPlace(), std::make_pair(6, 2));
    EXPECT_EQ(ReadTextLine(7), "XH{0D}");
    EXPECT_EQ(ReadTextLine(2), "C{0D}");
}

TEST_F(ProgramEditorTest, TopAndBottomJumpOverTheWholeText)
{
    std::string lines;
    for (int k = 0; k < 10; ++k)
        lines += std::string(1, static_cast<char>('A' + k)) + "\n";
    lines += "K";
    Store("JUMP", ProgramSource(lines));
    SetInsertMode(kInsert);
    // F2 goes to the bottom and F1 to the top. Y and X mark where each jump ended, so the stored
    // text proves the places as well as the cursor does.
    Edit(KeyScript().Press("F2").Chars("Y").Press("F1").Chars("X").Press("EXIT"));
    EXPECT_EQ(Text("JUMP"), ProgramSource("X" + lines + "Y"));
    EXPECT_EQ(CursorPlace(), std::make_pair(1, 2));
    EXPECT_EQ(ReadTextLine(2), "XA{0D}");

    // No new Store here: the text still has the X and Y. It has 11 lines, so with KY on row 6 the
    // first row shows the sixth line, F.
    Edit(KeyScript().Press("F2").Press("EXIT"));
    EXPECT_EQ(CursorPlace(), std::make_pair(6, 3));
    EXPECT_EQ(ReadTextLine(7), "KY");
    EXPECT_EQ(ReadTextLine(2), "F{0D}");
}

TEST_F(ProgramEditorTest, SearchFindsTheNextOccurrenceAndSearchNextEndsSilently)
{
    Store("FIND", ProgramSource("AB:AB:AB"));
    SetInsertMode(kInsert);
    // From the start: the first AB stands at the cursor and is passed over.
    Edit(KeyScript().Press("F3").Chars("AB").Press("EXE").Press("F1").Press("F1").Chars("X").Press("EXIT"));
    // EXE goes to the second AB and the first F1 to the third. The second F1 finds nothing more,
    // leaves the cursor where it is and shows no box, so the X lands before the third AB.
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(Text("FIND"), ProgramSource("AB:AB:XAB"));
    EXPECT_EQ(ReadTextLine(1), "======FIND    ======");
}

TEST_F(ProgramEditorTest, SearchSkipsBytesInsideATwoByteToken)
{
    // ClrText is F7 18: its second byte is never a match for the token 18.
    Store("INSIDE", ProgramSource("A`ClrText`B`#18`"));
    SetInsertMode(kInsert);
    Edit(KeyScript().Press("F3").Char(0x18).Press("EXE").Chars("X").Press("EXIT"));
    EXPECT_EQ(ErrorBoxCount(), 0);
    // A match on the second byte of ClrText would have put the X in the middle of that token and
    // broken it. The match has to be the single 18 after B.
    EXPECT_EQ(Text("INSIDE"), ProgramSource("A`ClrText`BX`#18`"));
}

TEST_F(ProgramEditorTest, OverwriteExeThatScrollsAndFailsKeepsTheRows)
{
    // 149 bytes of text leave no spare byte in the item: the newline at the
    // end needs main memory. The walk to the line's end scrolls two lines.
    const std::string line(149, 'A');
    Store("LONG", ProgramSource(line));
    // Precondition of the test: 10 header bytes, 149 letters and the terminator make 160, already
    // a multiple of 4. With any padding left, the newline could fit without more memory.
    ASSERT_EQ(ItemSize("LONG"), 160u);
    // Filling comes after Store, which needs memory itself. The check that something was taken
    // guards against a test that meets no shortage.
    ASSERT_GT(FillMainMemory(), 0u);
    SetInsertMode(kOverwrite);
    Edit(KeyScript().Press("EXE").Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 13);
    EXPECT_EQ(Text("LONG"), ProgramSource(line));
    // 149 letters are seven full rows of 21 and a last one of two. Eight rows in a window of six
    // means two scrolls, so the failed insert has to leave rows 3 to 8 of the text on screen.
    for (int screenLine = 2; screenLine <= 6; ++screenLine)
        EXPECT_EQ(ReadTextLine(screenLine), std::string(21, 'A')) << screenLine;
    EXPECT_EQ(ReadTextLine(7), "AA");
    EXPECT_EQ(CursorPlace(), std::make_pair(6, 3));
}

TEST_F(ProgramEditorTest, SearchMissShowsNotFoundAndKeepsTheField)
{
    Store("MISS", ProgramSource("ABC"));
    // The first EXIT answers the Not Found box and the second leaves the search field, so the
    // program's text is what the grid shows at the end.
    Edit(KeyScript().Press("F3").Chars("Z").Press("EXE").Press("EXIT").Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 21);
    EXPECT_EQ(ReadTextLine(2), "ABC");
    EXPECT_EQ(Text("MISS"), ProgramSource("ABC"));
}

TEST_F(ProgramEditorTest, SelectionCopyCutAndDelete)
{
    Store("SEL", ProgramSource("AB`ClrText`CD"));
    SetInsertMode(kInsert);
    // Copy B and ClrText, then paste them at the end.
    Edit(KeyScript()
             .Press("RIGHT")
             .Control(KEY_CTRL_CLIP_RIGHT)
             .Control(KEY_CTRL_CLIP_RIGHT)
             .Control(KEY_CTRL_COPY)
             .Press("DOWN")
             .Control(KEY_CTRL_PASTE)
             .Press("EXIT"));
    // The first clip key selects the token at the cursor and the second takes in the next one,
    // whole: B and the two bytes of ClrText. DOWN on the last line goes to the end, where the
    // paste follows.
    EXPECT_EQ(Text("SEL"), ProgramSource("AB`ClrText`CDB`ClrText`"));

    Store("CUT", ProgramSource("ABCDE"));
    Edit(KeyScript()
             .Keys("RIGHT RIGHT RIGHT")
             .Control(KEY_CTRL_CLIP_LEFT)
             .Control(KEY_CTRL_CLIP_LEFT)
             .Control(KEY_CTRL_CUT)
             .Press("EXIT"));
    // The first clip key opens the selection on D without moving.
    EXPECT_EQ(Text("CUT"), ProgramSource("ABE"));
    EXPECT_EQ(ClipGetLength(), 2);
    EXPECT_EQ(std::memcmp(ClipGetText(), "CD", 2), 0);

    Store("DEL", ProgramSource("AB\nCD"));
    Edit(KeyScript().Press("DOWN").Control(KEY_CTRL_CLIP_UP).Control(KEY_CTRL_CLIP_UP).Press("DEL").Press("EXIT"));
    // DOWN goes to C. The first clip key selects C, the second extends the selection up to A, and
    // both ends belong to it. A, B, the newline and C go, and D stays.
    EXPECT_EQ(Text("DEL"), ProgramSource("D"));
}

TEST_F(ProgramEditorTest, AnotherKeyEndsTheSelectionAndDoesNothingElse)
{
    Store("SEL", ProgramSource("ABC"));
    SetInsertMode(kInsert);
    Edit(KeyScript().Control(KEY_CTRL_CLIP_RIGHT).Control(KEY_CTRL_CLIP_RIGHT).Press("RIGHT").Chars("X").Press("EXIT"));
    // The selection reaches from A to B with the cursor on B. RIGHT only ends it; had it also
    // moved the cursor, the text would be ABXC.
    EXPECT_EQ(Text("SEL"), ProgramSource("AXBC"));
}

TEST_F(ProgramEditorTest, FunctionMemoryStoreAndRecall)
{
    Store("FMEM", ProgramSource("1+2"));
    SetInsertMode(kInsert);
    // Store as f3 (the list follows and is left), then recall f3 at the end.
    Edit(KeyScript()
             .Control(31001)
             .Chars("3")
             .Press("EXE")
             .Press("EXIT")
             .Press("DOWN")
             .Control(31007)
             .Chars("3")
             .Press("EXE")
             .Press("EXIT"));
    // The memory holds the three bytes of 1+2 without a terminator, which is why recalling it
    // extends the program instead of ending it early.
    EXPECT_EQ(FMemGetLength(3), 3);
    EXPECT_EQ(Text("FMEM"), ProgramSource("1+21+2"));
}

TEST_F(ProgramEditorTest, OverwriteWithALongerTokenInFullMemoryLeavesTheTextAsItWas)
{
    Store("FULL", ProgramSource("ABC"));
    // Text returns a copy, so it stays as it was while the editor works on the item.
    const ProgramBytes before = Text("FULL");
    ASSERT_GT(FillMainMemory(), 0u);
    SetInsertMode(kOverwrite);
    // ClrText takes one byte more than the B it replaces. An editor that deleted B before it knew
    // the new token would fit would lose it here.
    Edit(KeyScript().Press("RIGHT").Char(0xF718).Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 13);
    EXPECT_EQ(Text("FULL"), before);
    EXPECT_EQ(CursorPlace(), std::make_pair(1, 2));
}

// The first item has a whole header and five letters but no zero byte, and ends in a lead byte
// whose second byte would lie outside it. The second is 8 bytes, shorter than the 10-byte header.
// The editor has to notice both before it walks the text.
TEST_F(ProgramEditorTest, DamagedProgramItemIsRefused)
{
    // Sizes in steps of 4, as main memory keeps items.
    const std::uint8_t noTerminator[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'B', 'C', 'D', 'E', 0xF7};
    const std::uint8_t noHeader[] = {0, 0, 0, 0, 0, 0, 0, 0};
    // The arrays differ in length, so each is paired with its size; as pointer and size both pairs
    // have the same type, which the braced list needs.
    for (const auto& [bytes, size] : {std::pair{noTerminator, sizeof(noTerminator)}, std::pair{noHeader, sizeof(noHeader)}}) {
        // The good program is stored first so that the window gets a node for BAD. Then the item
        // beneath it is replaced, and the editor meets the damage only when it opens.
        Store("BAD", ProgramSource(""));
        McsDeleteByKind(kProgramItemKind, "BAD");
        ASSERT_EQ(McsCreateByKind(kProgramItemKind, "BAD", static_cast<std::uint32_t>(size), bytes), MCS_OK);
        // The error record carries over between passes, and the second must not pass on the first
        // one's error.
        ErrorBoxResetRecord();
        const ShellRig::Run run = Edit(KeyScript().Chars("X").Press("EXIT"));
        EXPECT_TRUE(run.returned);
        EXPECT_EQ(run.value, 0);
        EXPECT_EQ(ErrorBoxLastError(), 4);
        std::uint32_t itemSize = 0;
        EXPECT_EQ(McsSelectByKind(kProgramItemKind, "BAD", &itemSize), MCS_OK);
        // The size shows that the typed X was not written into the refused item.
        EXPECT_EQ(itemSize, size);
    }
}

TEST_F(ProgramEditorTest, QuitReloadsTheWindowAndLeaves)
{
    ASSERT_EQ(StoreProgram("AAA", "1"), MCS_OK);
    Store("QUIT", ProgramSource("A"));
    const ShellRig::Run run = Edit(KeyScript().Control(KEY_CTRL_QUIT));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, KEY_CTRL_QUIT);
    ASSERT_NE(window.cursor, nullptr);
    EXPECT_STREQ(window.cursor->name, "AAA");
    // AAA comes before QUIT in the list. Store had put the cursor on QUIT, so finding it on AAA
    // shows that the window was loaded again from its start.
    EXPECT_EQ(window.top, window.cursor);
}

TEST_F(ProgramEditorTest, EditorPicture)
{
    Store("TWO", ProgramSource("1`->`A\nA+1"));
    Edit(KeyScript().Press("RIGHT").Press("EXIT"));
    // The menu bar and the picture are read after the editor has returned, so leaving it must not
    // clear the screen.
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"TOP", "BTM", "SRC", "CMD", "A<>a", "CHAR"}));
    EXPECT_TRUE(MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/eval/apps/golden", "program_editor"));
}

// The same function keys lead to other menus in a base-n program: F4 F1 opens statistics in a
// plain one and suffixes in a base-n one. Each case therefore stores its program with its own
// flag.
TEST_F(ProgramEditorTest, MenusTypeTheirTokens)
{
    struct MenuCase {
        const char* what;
        bool baseN;
        const char* keys;
        unsigned token;
    };
    const MenuCase cases[] = {
        {"commands, statistics, List", false, "F4 F1 F3", 0x7F51},
        {"commands, page 2, recursion, terms, a(n+1)", false, "F4 F6 F2 F4 F3", 0x7FA1},
        {"commands, graphs, styles, thick", false, "F4 F4 F4 F2", 0xF72C},
        {"base-n commands, suffixes, h", true, "F4 F1 F2", 0x84},
        {"base-n commands, logic, xnor", true, "F4 F2 F6", 0x8A},
        {"base-n symbols, #", true, "F6 F6", 0x23},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        Store("MENU", ProgramSource(""), c.baseN);
        SetInsertMode(kInsert);
        Edit(KeyScript().Keys(c.keys).Press("EXIT").Press("EXIT"));
        ProgramBytes expected;
        // AppendToken writes the code as the program holds it, so 0x7F51 becomes the bytes 7F 51
        // and 0x84 stays one byte. The zero is added because Text includes the terminator.
        AppendToken(&expected, c.token);
        expected.push_back(0);
        EXPECT_EQ(Text("MENU"), expected);
    }
}

TEST_F(ProgramEditorTest, EveryMenuItemHasALabel)
{
    std::set<int> labelled;
    std::ifstream labels(KES_SOURCE_DIR "/calcsys/shell/icons/labels.txt");
    for (std::string line; std::getline(labels, line);) {
        // Each remaining line starts with its icon number; stoi reads that and ignores what
        // follows. It throws on a line that starts with other text. A labels file that cannot be
        // opened leaves the set empty, and the checks below then fail.
        if (!line.empty() && line[0] != '#')
            labelled.insert(std::stoi(line));
    }
    // The records have to be registered before GetMenuRecord can find them.
    RegisterEditorMenus();
    for (int id = kEditorFirstMenu; id <= kEditorLastMenu; ++id) {
        MenuRecord record{};
        ASSERT_EQ(GetMenuRecord(id, &record), 1) << id;
        int items = 0;
        for (const MenuItem& item : record.items) {
            // Icon 0 marks an unused slot. A menu with nothing but such slots fails the count
            // below.
            if (item.icon == 0)
                continue;
            ++items;
            EXPECT_TRUE(labelled.count(item.icon)) << "menu " << id << " icon " << item.icon;
        }
        EXPECT_GT(items, 0) << id;
    }
}

// The statistics list editor's test, interval and distribution keys own
// icons 819-849, and its calculation key icon 2: no editor item shows them.
TEST_F(ProgramEditorTest, NoEditorMenuUsesTheStatisticsMenuIcons)
{
    RegisterEditorMenus();
    for (int id = kEditorFirstMenu; id <= kEditorLastMenu; ++id) {
        MenuRecord record{};
        ASSERT_EQ(GetMenuRecord(id, &record), 1) << id;
        for (const MenuItem& item : record.items) {
            EXPECT_FALSE(item.icon == 2 || (item.icon >= 819 && item.icon <= 849))
                << "menu " << id << " icon " << item.icon;
        }
    }
}

// Icon 635 tells the graph screens that the list-store menu is on top
// (IsListStoreMenuShown): the editor's character item has a label of its own.
TEST_F(ProgramEditorTest, NoEditorMenuUsesTheListStoreIcon)
{
    RegisterEditorMenus();
    int characterItems = 0;
    for (int id = kEditorFirstMenu; id <= kEditorLastMenu; ++id) {
        MenuRecord record{};
        ASSERT_EQ(GetMenuRecord(id, &record), 1) << id;
        for (const MenuItem& item : record.items) {
            EXPECT_NE(item.icon, 635) << "menu " << id;
            if (item.action == MENU_ACTION_CONTROL && item.value == 34)
                ++characterItems;
        }
    }
    // Without this count the test would also pass if the character item were gone from the menus
    // altogether.
    EXPECT_GT(characterItems, 0);
}

TEST_F(ProgramEditorTest, BreakDuringTheWalkToTheBottomPutsTheCursorBack)
{
    std::string lines;
    for (int k = 0; k < 12; ++k)
        lines += std::string(1, static_cast<char>('A' + k)) + "\n";
    Store("BRK", ProgramSource(lines));
    SetInsertMode(kInsert);
    // The cursor stands after A when the walk starts, and AC interrupts it. The first EXIT answers
    // the Break box, so the X is typed into the editor again and shows where the cursor came back
    // to. Twelve lines do not fit in six rows, so the rows have to be restored as well.
    Edit(KeyScript().Press("RIGHT").Press("F2").WhileRunning("AC", 5).Press("EXIT").Chars("X").Press("EXIT"));
    EXPECT_EQ(ErrorBoxLastError(), 1);
    EXPECT_EQ(Text("BRK"), ProgramSource("AX" + lines.substr(1)));
    EXPECT_EQ(ReadTextLine(2), "AX{0D}");
    EXPECT_EQ(CursorPlace(), std::make_pair(1, 3));
}

TEST_F(ProgramEditorTest, PasteStopsAtTheFirstMemoryFull)
{
    Store("PASTE", ProgramSource("A"));
    const std::string clip(40, 'B');
    ASSERT_EQ(ClipStore(reinterpret_cast<const TokByte*>(clip.data()), static_cast<std::uint32_t>(clip.size())), 0);
    ASSERT_GT(FillMainMemory(), 0u);
    SetInsertMode(kInsert);
    const ShellRig::Run run = Edit(KeyScript().Press("DOWN").Control(KEY_CTRL_PASTE).Press("EXIT").Press("EXIT"));
    EXPECT_TRUE(run.returned);
    // The paste types many tokens, and going on after a failure could show a box for each one
    // left.
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_EQ(ErrorBoxLastError(), 13);
    const ProgramBytes text = Text("PASTE");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), 0);
    // A full paste would be A, 40 letters and the terminator, 42 bytes. Some letters may have gone
    // in before memory ran out, so the text only has to be shorter than that and still end in its
    // terminator.
    EXPECT_LT(text.size(), clip.size() + 2);
}

} // namespace program_editor_test
