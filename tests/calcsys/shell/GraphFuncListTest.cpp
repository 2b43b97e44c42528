// The graph function list through the rig: the rows as they read on the text
// grid, the cursor table case by case, the folder's selection highlight, the
// dual-screen markers and the line-style column.
#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/GraphFuncList.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace graph_func_list_test {

namespace {

// The two UTF-8 bytes of the left guillemet, which ReadTextLine puts where reversed text begins.
// The right one, C2 BB, stands in the expected rows where the reversal ends.
const char* const kReverseOn = "\xC2\xAB";

class GraphFuncListTest : public ::testing::Test {
protected:
    // Copies the header into four raw bytes, the form GraphFuncStore takes it in, so this rests on
    // FuncItem being a 16-bit type followed by two single bytes. The colour value doubles as the
    // line style in the style column test.
    static void Store(int n, int type, const char* text, int flags = 0, int colour = 2)
    {
        FuncItem header{static_cast<std::uint16_t>(type), static_cast<std::uint8_t>(flags),
                        static_cast<std::uint8_t>(colour)};
        std::uint8_t bytes[4];
        std::memcpy(bytes, &header, sizeof bytes);
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // with the function not stored.
        ASSERT_EQ(GraphFuncStore(n, bytes, reinterpret_cast<const TokByte*>(text)), 0);
    }

    static void Draw(int top, int topSub, int f, int s) { DrawGraphFuncList("Graph Func", top, topSub, f, s); }

    // GoogleTest builds a new fixture object for each test, so each test body starts with a newly
    // constructed rig.
    ShellRig rig;
};

TEST_F(GraphFuncListTest, ParametricFunctionWithoutTextTakesTwoLines)
{
    SetCurrentFolder("@RUNMAT");
    SetupSetByte(SETUP_FUNC_TYPE, 2);
    // The literal is split because a hex escape takes as many hex digits as follow: without the
    // break, F6 and the 2 would be read as one number. F6 parts the Xt text "T" from the Yt text
    // "2T".
    Store(1, GRAPH_TYPE_PARAM, "T\xF6" "2T");
    // Function 3 has no text, so its type comes from the setting, where 2 means parametric.
    EXPECT_EQ(GetGraphFuncType(3), GRAPH_TYPE_PARAM);
    Draw(1, 0, 1, 1);
    EXPECT_EQ(ReadTextLine(1), "Graph Func");
    EXPECT_EQ(ReadTextLine(2), "{E5B3}t1=T");
    // The cursor is on the Yt line, so the reversal starts before the icon and runs on over the
    // padding blanks. The Xt line of the same function stays plain.
    EXPECT_EQ(ReadTextLine(3), std::string(kReverseOn) + "{E5B4}t1=2T               \xC2\xBB");
    EXPECT_EQ(ReadTextLine(6), "{E5B3}t3:");
    EXPECT_EQ(ReadTextLine(7), "{E5B4}t3:");
    // A function with a text keeps its own type whatever the setting.
    Store(2, GRAPH_TYPE_R, "T");
    EXPECT_EQ(GetGraphFuncType(2), GRAPH_TYPE_R);
}

TEST_F(GraphFuncListTest, ListEndsAfterY20AndTheSettingGivesTheDefaultType)
{
    SetCurrentFolder("@RUNMAT");
    // Indexed by the value of the setting, 0 to 8. The last value, 8, gives the Y= type again, as
    // 0 does.
    const int expected[] = {GRAPH_TYPE_Y,       GRAPH_TYPE_R,          GRAPH_TYPE_PARAM,           GRAPH_TYPE_X,
                            GRAPH_TYPE_Y_GREATER, GRAPH_TYPE_Y_LESS, GRAPH_TYPE_Y_GREATER_EQUAL, GRAPH_TYPE_Y_LESS_EQUAL,
                            GRAPH_TYPE_Y};
    for (int setting = 0; setting < 9; ++setting) {
        SetupSetByte(SETUP_FUNC_TYPE, static_cast<std::uint8_t>(setting));
        // Function 5 is never given a text here, so what comes back is the default for the
        // setting.
        EXPECT_EQ(GetGraphFuncType(5), expected[setting]) << setting;
    }
    SetupSetByte(SETUP_FUNC_TYPE, 4);
    Store(18, GRAPH_TYPE_X, "3");
    Draw(17, 0, 17, 0);
    EXPECT_EQ(ReadTextLine(2), std::string(kReverseOn) + "{E5B4}17:                 \xC2\xBB");
    EXPECT_EQ(ReadTextLine(3), "{E5B3}18=3");
    EXPECT_EQ(ReadTextLine(5), "{E5B4}20:");
    EXPECT_EQ(ReadTextLine(6), "");
    EXPECT_EQ(ReadTextLine(7), "");
}

TEST_F(GraphFuncListTest, SkipPastF6FindsTheYtPart)
{
    // The first F6 is the second byte of the two-byte character 7F F6 and must not count as the
    // separator. The real one is at index 3, so the Yt part starts at index 4.
    const TokByte text[] = {'T', 0x7F, 0xF6, 0xF6, '2', 0};
    EXPECT_EQ(SkipPastF6(text), text + 4);
    const TokByte plain[] = {'T', 0};
    // Without a separator the result points at the closing zero, which reads as an empty Yt part.
    EXPECT_EQ(SkipPastF6(plain), plain + 1);
}

// Functions 1, 7 and 12 parametric, the others Y= (with texts, so their types hold).
void StoreCursorFixture()
{
    for (int n = 1; n <= 20; ++n) {
        // The places of the two-line functions decide where the window has to scroll, so the
        // states in the cursor table hold for just this choice of 1, 7 and 12.
        const bool param = n == 1 || n == 7 || n == 12;
        FuncItem header{static_cast<std::uint16_t>(param ? GRAPH_TYPE_PARAM : GRAPH_TYPE_Y), 0, 2};
        std::uint8_t bytes[4];
        std::memcpy(bytes, &header, sizeof bytes);
        ASSERT_EQ(GraphFuncStore(n, bytes, reinterpret_cast<const TokByte*>(param ? "T\xF6T" : "X")), 0);
    }
}

// The four numbers the list loop carries: the function on the top row and which of its lines is
// there, then the same pair for the cursor. A sub value of 1 is the Yt line; 0 is the Xt line or
// the single line of a plain function.
struct ListState {
    std::int32_t top, topSub, function, sub;
    bool operator==(const ListState&) const = default;
};
// GoogleTest finds this operator through the type's namespace and prints a failing state as, say,
// "T1 U1 F6 S0" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const ListState& s)
{
    return os << "T" << s.top << " U" << s.topSub << " F" << s.function << " S" << s.sub;
}

TEST_F(GraphFuncListTest, CursorMovesByTheTable)
{
    StoreCursorFixture();
    // The window holds six lines. In {1, 0, 5, 0}, function 1 takes two of them and 2 to 5 take
    // four, so the cursor is on the last; moving down to 6 scrolls by one line, not one function,
    // and leaves the Yt line of function 1 on top: {1, 1, 6, 0}. In {3, 0, 7, 1} the sixth line is
    // the Yt line of 7, and the step to 8 moves the top to 4.
    const struct {
        const char* row;
        ListState before;
        int key;
        ListState after;
    } cases[] = {
        {"up, plain F below the top", {1, 0, 3, 0}, KEY_CTRL_UP, {1, 0, 2, 0}},
        {"up, plain F below the top, onto a parametric Yt", {1, 0, 2, 0}, KEY_CTRL_UP, {1, 0, 1, 1}},
        {"up, plain F on top", {3, 0, 3, 0}, KEY_CTRL_UP, {2, 0, 2, 0}},
        {"up, plain F on top, onto a parametric", {2, 0, 2, 0}, KEY_CTRL_UP, {1, 1, 1, 1}},
        {"up, plain F on top at Y1", {1, 0, 1, 0}, KEY_CTRL_UP, {1, 0, 1, 0}},
        {"up, Xt below the top", {5, 0, 7, 0}, KEY_CTRL_UP, {5, 0, 6, 0}},
        {"up, Yt below the top", {5, 0, 7, 1}, KEY_CTRL_UP, {5, 0, 7, 0}},
        {"up, Xt on top", {7, 0, 7, 0}, KEY_CTRL_UP, {6, 0, 6, 0}},
        {"up, Xt1 on top", {1, 0, 1, 0}, KEY_CTRL_UP, {1, 0, 1, 0}},
        {"up, Yt on top", {7, 1, 7, 1}, KEY_CTRL_UP, {7, 0, 7, 0}},
        {"down, plain F above the last", {1, 0, 2, 0}, KEY_CTRL_DOWN, {1, 0, 3, 0}},
        {"down, plain F is the last", {13, 0, 18, 0}, KEY_CTRL_DOWN, {14, 0, 19, 0}},
        {"down, plain F is the last, top parametric", {1, 0, 5, 0}, KEY_CTRL_DOWN, {1, 1, 6, 0}},
        {"down, plain F is Y20", {15, 0, 20, 0}, KEY_CTRL_DOWN, {15, 0, 20, 0}},
        {"down, Yt elsewhere", {5, 0, 7, 1}, KEY_CTRL_DOWN, {5, 0, 8, 0}},
        {"down, Xt elsewhere", {5, 0, 7, 0}, KEY_CTRL_DOWN, {5, 0, 7, 1}},
        {"down, Yt on the bottom row", {3, 0, 7, 1}, KEY_CTRL_DOWN, {4, 0, 8, 0}},
        {"down, Xt on the bottom row", {2, 0, 7, 0}, KEY_CTRL_DOWN, {3, 0, 7, 1}},
        {"another key", {5, 0, 7, 0}, KEY_CTRL_EXE, {5, 0, 7, 0}},
    };
    for (const auto& c : cases) {
        // Works on a copy, since the move changes the state in place through the four pointers and
        // the table is const.
        ListState s = c.before;
        GraphListCursorMove(&s.top, &s.topSub, &s.function, &s.sub, c.key);
        EXPECT_EQ(s, c.after) << c.row;
    }
}

TEST_F(GraphFuncListTest, DownFromTheBottomXtLineScrollsItsYtLineIntoView)
{
    StoreCursorFixture();
    SetCurrentFolder("@RUNMAT");
    ListState s{2, 0, 7, 0};
    Draw(s.top, s.topSub, s.function, s.sub);
    EXPECT_EQ(ReadTextLine(7), std::string(kReverseOn) + "{E5B3}t7=T                \xC2\xBB");
    // Puts something into the queue before the move, so that the count of 0 after it shows that
    // the move emptied the queue.
    PostKeyEvent(2, 2, 0, 0);
    GraphListCursorMove(&s.top, &s.topSub, &s.function, &s.sub, KEY_CTRL_DOWN);
    EXPECT_EQ(KeyQueue.count, 0) << "the key queue is emptied";
    Draw(s.top, s.topSub, s.function, s.sub);
    EXPECT_EQ(ReadTextLine(2), "{E5B4}3=X");
    EXPECT_EQ(ReadTextLine(6), "{E5B3}t7=T");
    EXPECT_EQ(ReadTextLine(7), std::string(kReverseOn) + "{E5B4}t7=T                \xC2\xBB");
}

TEST_F(GraphFuncListTest, RelationIsHighlightedForTheFoldersSelection)
{
    // The selection bit depends on the folder: 0x80 in @GRAPH, 0x20 in @TABLE and 0x08 in @STAT.
    // The first two folders are also tried with each other's bit, and @RUNMAT shows no highlight
    // even with all bits set.
    const struct {
        const char* folder;
        int flags;
        const char* relation;
    } cases[] = {
        {"@GRAPH", 0x80, "{E5B8}"}, {"@GRAPH", 0x20, "="},    {"@TABLE", 0x20, "{E5B8}"},
        {"@TABLE", 0x80, "="},      {"@STAT", 0x08, "{E5B8}"}, {"@RUNMAT", 0xFF, "="},
    };
    for (const auto& c : cases) {
        SetCurrentFolder(c.folder);
        Store(2, GRAPH_TYPE_Y, "X", c.flags);
        Store(3, GRAPH_TYPE_Y_LESS_EQUAL, "X", c.flags);
        Draw(1, 0, 1, 0);
        // The prefix is seven characters long, six for the code {E5B4} and one for the digit 2,
        // and the relation follows it directly.
        EXPECT_EQ(ReadTextLine(3).substr(0, 7 + std::strlen(c.relation)), std::string("{E5B4}2") + c.relation)
            << c.folder << ' ' << c.flags;
        const std::string third = ReadTextLine(4);
        // Function 3 has the less-or-equal relation, whose highlighted form is {E5BB}. Two truth
        // values are compared, so the code must be there when the folder's bit is set and must be
        // absent when it is not.
        EXPECT_EQ(third.substr(7, 6) == "{E5BB}", std::string(c.relation) != "=") << c.folder << ' ' << third;
    }
}

TEST_F(GraphFuncListTest, DualScreenMarkersOnlyForGraphAndGraph)
{
    SetCurrentFolder("@GRAPH");
    // The three flag values differ in bits 0x80 and 0x40: both set gives {E5B5}, 0x40 alone gives
    // {E5B6}, and 0x80 alone gives no marker, so that row ends with the bracket of its style box.
    Store(1, GRAPH_TYPE_Y, "X", 0xC0);
    Store(2, GRAPH_TYPE_Y, "X", 0x40);
    Store(3, GRAPH_TYPE_Y, "X", 0x80);
    SetupSetByte(SETUP_DUAL_SCREEN, 0);
    // The cursor stands on function 5 so that the rows under test carry no reversal mark, which
    // would otherwise be the last thing in their text.
    Draw(1, 0, 5, 0);
    // A marker reads as a six-character {XXXX} code. A shorter line is returned whole, because
    // size() - 6 would wrap round.
    const auto last = [](int line) {
        const std::string text = ReadTextLine(line);
        return text.size() >= 6 ? text.substr(text.size() - 6) : text;
    };
    EXPECT_EQ(last(2), "{E5B5}");
    EXPECT_EQ(last(3), "{E5B6}");
    EXPECT_EQ(ReadTextLine(4).back(), ']');
    // The stored flags are unchanged, so the markers give way to the style boxes through the
    // setting alone.
    SetupSetByte(SETUP_DUAL_SCREEN, 3);
    Draw(1, 0, 5, 0);
    EXPECT_EQ(ReadTextLine(2).back(), ']');
    EXPECT_EQ(ReadTextLine(3).back(), ']');
}

TEST_F(GraphFuncListTest, StyleColumnMatchesItsPicture)
{
    SetCurrentFolder("@graph"); // the style column's test ignores case
    SetupSetByte(SETUP_DUAL_SCREEN, 3);
    const int styles[] = {2, 3, 5, 6, 7, 8};
    // The 19-digit text is longer than the room beside the style box, so the row also shows where
    // the text is cut: after 13 digits.
    for (int i = 0; i < 6; ++i) Store(i + 1, GRAPH_TYPE_Y, "1234567890123456789", 0, styles[i]);
    Store(7, GRAPH_TYPE_PARAM, "T\xF6T", 0, 4); // a style outside the table shows the first one
    Draw(2, 0, 3, 0);
    EXPECT_EQ(ReadTextLine(2), "{E5B4}2=1234567890123[??]");
    EXPECT_TRUE(MatchesGolden("graph_func_list_styles"));
}

TEST_F(GraphFuncListTest, StyleBoxIsCutAtTheScreenEdge)
{
    LocateText(19, 8);
    DrawGraphStyleBox(2, 1);
    // "[" in column 19, two blanks cut to one, the picture from column 20 on
    // cut at the screen's edge, and nothing written beyond it.
    EXPECT_EQ(ReadTextLine(8).substr(0, 21), std::string(18, ' ') + kReverseOn + "[");
    EXPECT_EQ(Pixels(114, 56, 14, 8), std::string("############..\n"
                                                  "############..\n"
                                                  "############..\n"
                                                  "#.............\n"
                                                  "############..\n"
                                                  "############..\n"
                                                  "############..\n"
                                                  "############.."));
}

} // namespace

}  // namespace graph_func_list_test
