// The shared list screens of the graph-type applications through the rig:
// the title per arrangement and folder, the parametric part helpers, the
// store per folder, the line editor by keys (prompts, first keys, the right
// key, parametric part limits, the reference keys), the deletion question
// and the range lines.
#include "calcsys/graph/apps/GraphListScreens.h"
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "tests/calcsys/numbers/RealCells.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace graph_list_screens_test {

namespace {

// Checks the shared function-list code on two levels. The title, separator and store helpers are
// called directly and compared by return value, buffer and stored item. The line editor, the list
// and the deletion question run inside the rig on a scripted sequence of keys, and are then judged
// by their result, the stored function or the text left on the screen. The current folder and the
// Func Type setting are shared inputs of nearly all of it, so a test sets the ones it depends on
// before making the call.
const char* const kReverseOn = "\xC2\xAB";

std::string Text(int n)
{
    const TokByte* t = GraphFuncGetText(n);
    return t == nullptr ? "<none>" : reinterpret_cast<const char*>(t);
}

const TokByte* Tok(const char* s)
{
    return reinterpret_cast<const TokByte*>(s);
}

class GraphListScreens : public ::testing::Test {
protected:
    void SetUp() override { ErrorBoxResetRecord(); }

    // Writes the item with a raw four-byte header: the type in the first two bytes, then the
    // flags, then the colour. This skips StoreGraphFunction, which would choose type, style and
    // flags itself, so a test can start from a combination of its own. A failing ASSERT here ends
    // only this helper, not the calling test.
    static void Store(int n, int type, const char* text, int flags = 0, int colour = 2)
    {
        FuncItem header{static_cast<std::uint16_t>(type), static_cast<std::uint8_t>(flags),
                        static_cast<std::uint8_t>(colour)};
        std::uint8_t bytes[4];
        std::memcpy(bytes, &header, sizeof bytes);
        ASSERT_EQ(GraphFuncStore(n, bytes, Tok(text)), 0);
    }
    // Byte 2 of the header holds the selection bits. The returned pointer is indexed at once, so n
    // must be a function whose header can be read.
    static int Flags(int n)
    {
        std::uint8_t header[4];
        return GraphFuncGetHeader(n, header)[2];
    }
    // The first key is an argument of the editor, and the script supplies only the keys after it.
    // With an empty script the editor is still waiting when the run ends, which lets a test read
    // the open line from the screen. The defaults put function 1, part 0 on the first list line.
    ShellRig::Run Edit(int key, bool character, int n, int part, const char* keys, int top = 1, int topPart = 0)
    {
        return rig.RunScreen([=] { return EditFunctionLine(key, character, "", top, topPart, n, part); },
                             KeyScript().Keys(keys));
    }

    ShellRig rig;
};

TEST_F(GraphListScreens, TheTitleFollowsTheArrangementOrTheTableSetting)
{
    struct Case {
        const char* folder;
        int item;
        int value;
        int funcType;
        const char* title;
    } cases[] = {
        {"@GRAPH", 34, 0, 0, "Graph+Graph:Y="},
        {"@GRAPH", 34, 1, 1, "Graph to Table:r="},
        {"@GRAPH", 34, 2, 2, "Table+Graph:Param"},
        {"@GRAPH", 34, 3, 3, "Graph Func:X=c"},
        {"@DYNA", 34, 1, 6, "Graph to Table:Y\x12"},
        {"@TABLE", 49, 0, 7, "Table+Graph:Y\x10"},
        {"@TABLE", 49, 1, 4, "Table Func:Y>"},
        {"@GRAPH", 34, 3, 9, "Graph Func:"},
    };
    // The settings of earlier rows stay in force. At the first @TABLE row item 34 still holds 1
    // from the @DYNA row, so the title "Table+Graph:" can only come from item 49. Func Type 9 has
    // no name and leaves the bare prefix.
    for (const Case& c : cases) {
        SetCurrentFolder(c.folder);
        SetupSet(c.item, c.value);
        SetupSet(SETUP_FUNC_TYPE, c.funcType);
        char title[64];
        EXPECT_STREQ(DualScreenTitle(title), c.title) << c.folder << c.value;
    }
    char out[32];
    // The output buffer is not initialised, so the helper has to write the prefix from the start
    // of the buffer before it adds the type name.
    SetupSet(SETUP_FUNC_TYPE, 5);
    EXPECT_STREQ(AppendFuncTypeName(out, "Func:"), "Func:Y<");
}

TEST_F(GraphListScreens, TheSeparatorIsFoundAsATokenOnly)
{
    TokByte a[32];
    // The literal is split because C, D and E are hex digits and would otherwise be read as part
    // of the \xF6 escape.
    std::strcpy(reinterpret_cast<char*>(a), "AB\xF6" "CDE");
    EXPECT_EQ(CutAtSeparator(a), 4);
    EXPECT_STREQ(reinterpret_cast<char*>(a), "AB");
    // The text is written again because the cut has already ended it after "AB".
    std::strcpy(reinterpret_cast<char*>(a), "AB\xF6" "CDE");
    EXPECT_EQ(KeepSecondPart(a), 3);
    EXPECT_STREQ(reinterpret_cast<char*>(a), "CDE");
    // 0xF6 as the second byte of a two-byte token is no separator.
    std::strcpy(reinterpret_cast<char*>(a), "\x7F\xF6" "X");
    // 0x7F takes the next byte with it, so the scan has to advance by whole tokens. Without a
    // separator both helpers return 1 and leave the text unchanged.
    EXPECT_EQ(CutAtSeparator(a), 1);
    EXPECT_EQ(KeepSecondPart(a), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(a), "\x7F\xF6" "X");
}

TEST_F(GraphListScreens, AStoredFunctionTakesTheStyleAndSelectionOfItsApplication)
{
    // The folder decides the selection bit: 0x80 for @GRAPH, 0x20 for @TABLE, 0x10 for @DYNA and
    // @RECUR, 0x08 for @STAT and @SSHEET, and none for @RUNMAT. The @STAT and @SSHEET rows set
    // another Func Type and still expect Y=. Style 8 belongs to the strict inequalities in this
    // table; Y>= takes style 2 like the rest.
    struct Case {
        const char* folder;
        int funcType;
        int type;
        int style;
        int flags;
    } cases[] = {
        {"@GRAPH", 0, GRAPH_TYPE_Y, 2, 0x80},
        {"@GRAPH", 4, GRAPH_TYPE_Y_GREATER, 8, 0x80},
        {"@GRAPH", 5, GRAPH_TYPE_Y_LESS, 8, 0x80},
        {"@GRAPH", 6, GRAPH_TYPE_Y_GREATER_EQUAL, 2, 0x80},
        {"@TABLE", 1, GRAPH_TYPE_R, 2, 0x20},
        {"@DYNA", 3, GRAPH_TYPE_X, 2, 0x10},
        {"@RECUR", 0, GRAPH_TYPE_Y, 2, 0x10},
        {"@STAT", 1, GRAPH_TYPE_Y, 2, 0x08},
        {"@SSHEET", 2, GRAPH_TYPE_Y, 2, 0x08},
        {"@RUNMAT", 0, GRAPH_TYPE_Y, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        GraphFuncDelete(4);
        // The slot first holds style 5 and flags 0xC0 and is then deleted, so anything carried
        // over from the old item would show up in the checks below.
        Store(4, 0, "", 0x40 | 0x80, 5);
        GraphFuncDelete(4);
        SetCurrentFolder(c.folder);
        SetupSet(SETUP_FUNC_TYPE, c.funcType);
        ASSERT_EQ(StoreGraphFunction(4, 0, Tok("X+1")), 0);
        EXPECT_EQ(GraphFuncGetType(4), c.type);
        EXPECT_EQ(GraphFuncGetColor(4), c.style);
        EXPECT_EQ(Flags(4), c.flags);
        // A new store clears every other selection bit.
        GraphFuncSetFlags(4, 1, 0x47);
        ASSERT_EQ(StoreGraphFunction(4, 0, Tok("X")), 0);
        EXPECT_EQ(Flags(4), c.flags);
    }
}

TEST_F(GraphListScreens, AParametricPartIsJoinedWithTheStoredOtherPart)
{
    SetCurrentFolder("@GRAPH");
    Store(2, GRAPH_TYPE_PARAM, "T\xF6" "2T");
    // Part 0 is the text before the 0xF6 separator and part 1 the text after it. Storing "3T" as
    // part 0 turns T|2T into 3T|2T, and "sT" as part 1 then makes it 3T|sT.
    ASSERT_EQ(StoreGraphFunction(2, 0, Tok("3T")), 0);
    EXPECT_EQ(Text(2), "3T\xF6" "2T");
    ASSERT_EQ(StoreGraphFunction(2, 1, Tok("sT")), 0);
    EXPECT_EQ(Text(2), "3T\xF6" "sT");
    // Without a separator the stored text is all Xt.
    Store(3, GRAPH_TYPE_PARAM, "T");
    ASSERT_EQ(StoreGraphFunction(3, 1, Tok("4")), 0);
    EXPECT_EQ(Text(3), "\xF6" "4");
    Store(5, GRAPH_TYPE_PARAM, "T");
    ASSERT_EQ(StoreGraphFunction(5, 0, Tok("5")), 0);
    EXPECT_EQ(Text(5), "5\xF6");
    // A joined text of 255 bytes or more is refused and nothing changes.
    Store(6, GRAPH_TYPE_PARAM, (std::string(200, 'T') + "\xF6" "1").c_str());
    // The separator counts towards the length: 200 + 1 + 54 = 255 is refused with error 4, while
    // 53 bytes give 254 and are stored.
    EXPECT_EQ(StoreGraphFunction(6, 1, Tok(std::string(54, '2').c_str())), 4);
    EXPECT_EQ(Text(6), std::string(200, 'T') + "\xF6" "1");
    EXPECT_EQ(StoreGraphFunction(6, 1, Tok(std::string(53, '2').c_str())), 0);
    // In the statistics application the text is stored as it is, as Y=.
    SetCurrentFolder("@STAT");
    Store(7, GRAPH_TYPE_PARAM, "T\xF6" "2T");
    ASSERT_EQ(StoreGraphFunction(7, 1, Tok("X")), 0);
    EXPECT_EQ(Text(7), "X");
    EXPECT_EQ(GraphFuncGetType(7), GRAPH_TYPE_Y);
    EXPECT_EQ(Flags(7), 0x08);
}

TEST_F(GraphListScreens, TypingOnAListLineStoresAfterExe)
{
    SetCurrentFolder("@GRAPH");
    SetupSet(SETUP_FUNC_TYPE, 0);
    // The variable key arrives as a control key, not as a character, and the editor itself turns
    // it into X, the variable of Func Type 0. Result 0 means that the line was stored.
    const ShellRig::Run run = Edit(KEY_CTRL_XTT, false, 1, 0, "+ 1 EXE");
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(Text(1), "X\x89" "1");
    EXPECT_EQ(Flags(1), 0x80);
    EXPECT_EQ(GraphFuncGetType(1), GRAPH_TYPE_Y);
}

TEST_F(GraphListScreens, ThePromptShowsTheTypeNumberAndRelation)
{
    SetCurrentFolder("@GRAPH");
    struct Case {
        int funcType;
        int n;
        int part;
        int top;
        const char* line;
        int lineNumber;
    } cases[] = {
        {0, 1, 0, 1, "{E5B4}1=2", 2},
        {3, 2, 0, 1, "{E5B3}2=2", 3},
        {1, 12, 0, 12, "{E5B2}12=2", 2},
        {4, 3, 0, 1, "{E5B4}3>2", 4},
        {5, 3, 0, 2, "{E5B4}3<2", 3},
        {6, 4, 0, 4, "{E5B4}4{12}2", 2},
        {7, 4, 0, 4, "{E5B4}4{10}2", 2},
        {2, 5, 1, 5, "{E5B4}t5=2", 3},
    };
    for (const Case& c : cases) {
        SetupSet(SETUP_FUNC_TYPE, c.funcType);
        Edit('2', true, c.n, c.part, "", c.top, 0);
        EXPECT_EQ(ReadTextLine(c.lineNumber), c.line) << c.funcType;
    }
}

TEST_F(GraphListScreens, FirstKeysNewlineAndStoreAreRefusedAndExitQuitLeave)
{
    SetCurrentFolder("@GRAPH");
    // Result -6 refuses the first key before anything is stored. Below, -2 stands for EXIT and -1
    // for SHIFT EXIT, and both drop what was typed.
    EXPECT_EQ(Edit(13, true, 1, 0, "").value, -6);
    EXPECT_EQ(Edit(14, false, 1, 0, "").value, -6);
    EXPECT_EQ(Text(1), "<none>");
    // EXE on an empty line does nothing.
    EXPECT_EQ(Edit(KEY_CTRL_AC, false, 1, 0, "EXE EXIT").value, -2);
    EXPECT_EQ(Edit('1', true, 1, 0, "SHIFT EXIT").value, -1);
    EXPECT_EQ(Text(1), "<none>");
}

TEST_F(GraphListScreens, TheRightKeyEditsTheStoredTextFromItsStart)
{
    SetCurrentFolder("@GRAPH");
    Store(1, GRAPH_TYPE_Y, "X+1", 0x80);
    // The mode is fixed first because the expected text depends on it: the typed 2 has to go in
    // before the X, not over it.
    SetInsertMode(INSERT_MODE_INSERT);
    const ShellRig::Run run = Edit(KEY_CTRL_RIGHT, false, 1, 0, "2 EXE");
    EXPECT_EQ(run.value, 0);
    EXPECT_EQ(Text(1), "2X+1");
    // Any other first key starts on an empty line.
    EXPECT_EQ(Edit('3', true, 1, 0, "EXE").value, 0);
    EXPECT_EQ(Text(1), "3");
}

TEST_F(GraphListScreens, TheYtLineHoldsNoMoreThanTheXtPartLeaves)
{
    SetCurrentFolder("@GRAPH");
    Store(1, GRAPH_TYPE_PARAM, (std::string(200, 'T') + "\xF6" "1").c_str());
    std::string keys;
    for (int i = 0; i < 60; ++i)
        keys += "2 ";
    // The line takes 54 bytes; joined with the Xt part and the separator
    // that makes 255, which the store refuses, so one is taken away again.
    EXPECT_EQ(Edit(KEY_CTRL_AC, false, 1, 1, (keys + "EXE EXIT DEL EXE").c_str()).value, 0);
    EXPECT_EQ(ErrorBoxLastError(), 4);
    EXPECT_EQ(Text(1), std::string(200, 'T') + "\xF6" + std::string(53, '2'));
}

TEST_F(GraphListScreens, TheVariableKeyAndTheReferenceKeysFollowTheTypeAndFolder)
{
    SetCurrentFolder("@GRAPH");
    SetupSet(SETUP_FUNC_TYPE, 1);
    EXPECT_EQ(Edit(KEY_CTRL_XTT, false, 1, 0, "F1 F5 EXE").value, 0);
    EXPECT_EQ(Text(1), "\xE6\x47\x7F\xF0\x7F\xF4");
    SetupSet(SETUP_FUNC_TYPE, 2);
    EXPECT_EQ(Edit(KEY_CTRL_XTT, false, 2, 0, "F4 EXE").value, 0);
    // Func Type 2 makes the variable key type T. The separator is added although no Yt part exists
    // yet.
    EXPECT_EQ(Text(2), "T\x7F\xF3\xF6");
    SetCurrentFolder("@STAT");
    SetupSet(SETUP_FUNC_TYPE, 0);
    EXPECT_EQ(Edit(KEY_CTRL_XTT, false, 3, 0, "F2 F1 EXE").value, 0);
    // F2 leaves no bytes in the text; only the F1 after it adds a token.
    EXPECT_EQ(Text(3), "X\x7F\xF0");
}

TEST_F(GraphListScreens, TheEditorPutsTheMenusAndTheMaskBack)
{
    SetCurrentFolder("@GRAPH");
    SetKeyMenuMask(0x44);
    rig.RunScreen(
        [] {
            const int result = EditFunctionLine('1', true, "", 1, 0, 1, 0);
            return result == -2 && GetKeyMenuMask() == 0x44 ? 1 : 0;
        },
        KeyScript().Keys("EXIT"));
    EXPECT_EQ(Text(1), "<none>");
}

TEST_F(GraphListScreens, AStoreMovesTheListCursorDown)
{
    SetCurrentFolder("@GRAPH");
    // The caller owns the list position and passes it by pointer, so the second run continues from
    // where the first one left it. After the store f is 2, and leaving that line with EXIT must
    // not move it again.
    std::int32_t top = 1, topPart = 0, f = 1, part = 0;
    rig.RunScreen([&] { return RunFunctionList('7', true, "", &top, &topPart, &f, &part); },
                  KeyScript().Keys("EXE"));
    EXPECT_EQ(f, 2);
    EXPECT_EQ(Text(1), "7");
    rig.RunScreen([&] { return RunFunctionList('7', true, "", &top, &topPart, &f, &part); },
                  KeyScript().Keys("EXIT"));
    EXPECT_EQ(f, 2);
}

TEST_F(GraphListScreens, TheDeletionQuestionAnswersByKey)
{
    SetCurrentFolder("@GRAPH");
    struct Case {
        const char* keys;
        int result;
        bool deleted;
    } cases[] = {
        {"1 F1", 0, true}, {"F6", -2, false}, {"EXIT", -2, false}, {"SHIFT EXIT", -1, false}, {"F2 EXIT", -2, false},
    };
    for (const Case& c : cases) {
        // The function is stored anew for each row because the first row deletes it. In "1 F1" and
        // "F2 EXIT" the first key is no answer, and the question keeps waiting for the next one.
        Store(9, GRAPH_TYPE_Y, "X", 0x80);
        const ShellRig::Run run = rig.RunScreen([] { return ConfirmDeleteFunction(9); }, KeyScript().Keys(c.keys));
        EXPECT_EQ(run.value, c.result) << c.keys;
        EXPECT_EQ(Text(9) == "<none>", c.deleted) << c.keys;
    }
    rig.RunScreen([] { return ConfirmDeleteFunction(9) + 100; }, KeyScript());
    EXPECT_EQ(ReadTextLine(2).find("Delete") != std::string::npos, true) << ReadTextGrid();
}

TEST_F(GraphListScreens, TheRangeLinesShowTheCurrentFieldReversed)
{
    range r{Num("1"), Num("5"), Num("0.5")};
    rig.RunScreen(
        [&] {
            DrawRangeFields(2, &r);
            return 0;
        },
        KeyScript());
    EXPECT_EQ(ReadTextLine(4), " Start:1");
    EXPECT_EQ(ReadTextLine(5), std::string(kReverseOn) + " End  :5             \xC2\xBB");
    EXPECT_EQ(ReadTextLine(6), " Step :0.5");
    EXPECT_EQ(ReadTextLine(7), "");
}

} // namespace

} // namespace graph_list_screens_test
