// The line-document operations over main memory: every change checked
// against the whole expected item (count, every line word, zero word,
// bodies), opening and deleting with the editable line they keep, the
// notebook's title line and strips, no room, and damaged items.
#include "LineDocFixture.h"

#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/KeyCodes.h"

#include <functional>

namespace line_document_test {

namespace {

using namespace linedoc;

// Each test opens a document in main memory, changes it through the LineDoc calls, and compares
// the stored bytes with an item assembled by Document from a list of expected lines. Put stores a
// chosen item and opens it, LineDocSelect opens or creates one by name, and Item reads the bytes
// back. The calls work on the open document held in LineDocState, so one of these must come first.
// That state also carries the current line, its top, the open strip and the modified flag, which
// are checked beside the bytes because an edit must keep them in step with the item.
complex_bcd Three()
{
    complex_bcd v{};
    // The kind bits are neither 0x20 nor 0x30, so Res treats this as a plain number: no handle is
    // cleared and no cells follow the value.
    v.re.b[0] = 0x10;
    v.re.b[1] = 0x03;
    return v;
}

const std::uint8_t* T(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

class LineDocs : public LineDocTest {};

// The steps form one chain: each starts from the document the step before it left, so a failure
// early on usually shows in the later ones too.
TEST_F(LineDocs, EditsKeepEveryLineWordConsistent)
{
    const complex_bcd three = Three();
    const LineInfo input{LINE_INPUT, 6, 8};
    // The top is carried along from step to step and is not the sum of the heights above the
    // cursor: after "text at the top" the current line is 0 while the top is still 8. An index
    // past the end appends, so 99 becomes 5 in a document of five lines. The stored text kind
    // follows the text, not the request: "A\x89" asked for as plain is stored as mathematical, and
    // "ab" asked for as mathematical is stored as plain.
    struct Step {
        const char* what;
        std::function<int()> op;
        int answer;
        std::vector<Line> lines;
        std::uint32_t current;
        std::int32_t top;
    } steps[] = {
        {"open a new history", [] { return LineDocSelect("RUN2D1"); }, KEY_CTRL_EDIT_LINE, {In("")}, 0, 0},
        {"replace the input", [] { LineInfo i{LINE_INPUT, 30, 8}; return LineDocReplace(0, &i, "1+2"); }, 1,
         {In("1+2", 30, 8)}, 0, 0},
        {"append a result", [&] { LineInfo i{LINE_RESULT, 0, 0}; return LineDocInsert(1, &i, &three); }, 1,
         {In("1+2", 30, 8), Res(three)}, 1, 8},
        {"append an input", [&] { return LineDocInsert(2, &input, ""); }, 1, {In("1+2", 30, 8), Res(three), In("")},
         2, 8},
        {"text at the top", [] { LineInfo i{LINE_PLAIN_TEXT, 0, 0}; return LineDocInsert(0, &i, "note"); }, 1,
         {Txt("note"), In("1+2", 30, 8), Res(three), In("")}, 0, 8},
        {"text that is not plain", [] { LineInfo i{LINE_PLAIN_TEXT, 12, 16}; return LineDocInsert(1, &i, "A\x89"); },
         1, {Txt("note"), Math("A\x89", 12, 16), In("1+2", 30, 8), Res(three), In("")}, 1, 16},
        {"separator past the end", [] { LineInfo i{LINE_SEPARATOR, 0, 0}; return LineDocInsert(99, &i, ""); }, 1,
         {Txt("note"), Math("A\x89", 12, 16), In("1+2", 30, 8), Res(three), In(""), Sep()}, 5, 32},
        {"plain text asked as mathematical", [] { LineInfo i{LINE_MATH_TEXT, 0, 0}; return LineDocReplace(1, &i, "ab"); },
         1, {Txt("note"), Txt("ab"), In("1+2", 30, 8), Res(three), In(""), Sep()}, 5, 32},
        {"text becomes input", [] { LineInfo i{LINE_INPUT, 20, 8}; return LineDocSetInfo(0, &i); }, 1,
         {In("note", 20, 8), Txt("ab"), In("1+2", 30, 8), Res(three), In(""), Sep()}, 5, 32},
        {"new sizes of a result", [] { LineInfo i{LINE_RESULT, 40, 16}; return LineDocSetInfo(3, &i); }, 1,
         {In("note", 20, 8), Txt("ab"), In("1+2", 30, 8),
          {LINE_RESULT, [&] { Bytes b = Res(three).second; StoreLE16(b.data() + 24, 40); StoreLE16(b.data() + 26, 16); return b; }()},
          In(""), Sep()}, 5, 32},
        {"delete an input with its result", [] { LineDocDelete(2); return 1; }, 1,
         {In("note", 20, 8), Txt("ab"), In(""), Sep()}, 2, 24},
        {"remove a line", [] { LineDocRemove(0); return 1; }, 1, {Txt("ab"), In(""), Sep()}, 2, 24},
        {"delete the last line", [] { LineDocDelete(2); return 1; }, 1, {Txt("ab"), In(""), In("")}, 2, 24},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.op(), step.answer) << step.what;
        // Comparing the whole item catches a line word whose offset was not moved along with its
        // body, which reading back only the edited line could miss.
        EXPECT_EQ(Item("RUN2D1"), Document(step.lines)) << step.what;
        EXPECT_EQ(LineDocCount(), step.lines.size()) << step.what;
        // This count is kept in LineDocState apart from the one in the item, so a successful edit
        // has to update both.
        EXPECT_EQ(LineDocState.LineCount(), step.lines.size()) << step.what;
        EXPECT_EQ(LineDocState.CurrentLine(), step.current) << step.what;
        EXPECT_EQ(LineDocState.CurrentTop(), step.top) << step.what;
    }
}

TEST_F(LineDocs, ANewHistoryIsOneEmptyInputOf24Bytes)
{
    EXPECT_EQ(LineDocSelect("RUN2D1"), KEY_CTRL_EDIT_LINE);
    const Bytes item = Item("RUN2D1");
    // The 24 bytes are three words (count, one line word, zero word) and a 12-byte body: 8 bytes
    // of input head and 4 of padded empty text. The body therefore starts at offset 12, which is
    // the number combined with the tag in the line word.
    ASSERT_EQ(item.size(), 24u);
    EXPECT_EQ(LoadLE32(item.data()), 1u);
    EXPECT_EQ(LoadLE32(item.data() + 4), LINE_INPUT | 12);
    EXPECT_EQ(LoadLE32(item.data() + 8), 0u);
    EXPECT_TRUE(LineDocState.modified); // a new document stays modified
    // Opened again it goes to its last line and is unmodified.
    EXPECT_EQ(LineDocSelect("RUN2D1"), kLineDocGoLast);
    EXPECT_FALSE(LineDocState.modified);
    // The name decides the kind of the first line: this document starts with an empty plain text
    // line, where the history starts with an input.
    EXPECT_EQ(LineDocSelect("TEXT1"), KEY_CTRL_EDIT_LINE);
    EXPECT_EQ(Item("TEXT1"), Document({Txt("")}));
}

// Only some kinds store a size. The title's width is worked out from its text, 5 characters of 6
// pixels giving 30, while the separator and the strip span the full 128. The last text would need
// 26 * 6 = 156 pixels and is held to 128.
TEST_F(LineDocs, ReadsOfEachLineKind)
{
    Put("MIRT1", Document({Title("==T=="), In("1+2", 30, 8), Res(Three()), Math("A\x89", 12, 16), Sep(),
                           {LINE_STRIP, Strip("S", Word32(0))}, Txt("abcdefghijklmnopqrstuvwxyz")}));
    struct Case {
        std::uint32_t line;
        const char* text; // null: no text
        LineInfo info;
    } cases[] = {
        {0, "==T==", {LINE_TITLE, 30, 8}},
        {1, "1+2", {LINE_INPUT, 30, 8}},
        {2, nullptr, {LINE_RESULT, 0, 0}},
        {3, "A\x89", {LINE_MATH_TEXT, 12, 16}},
        {4, nullptr, {LINE_SEPARATOR, 128, 8}},
        {5, "S", {LINE_STRIP, 128, 12}},
        {6, "abcdefghijklmnopqrstuvwxyz", {LINE_PLAIN_TEXT, 128, 8}}, // 6 pixels a character, at most 128
        {7, nullptr, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::uint8_t* text = LineDocText(c.line);
        if (c.text == nullptr)
            EXPECT_EQ(text, nullptr) << c.line;
        else
            EXPECT_STREQ(reinterpret_cast<const char*>(text), c.text) << c.line;
        LineInfo info{1, 1, 1};
        LineDocGetInfo(c.line, &info);
        EXPECT_EQ(info.tag, c.info.tag) << c.line;
        EXPECT_EQ(info.width, c.info.width) << c.line;
        EXPECT_EQ(info.height, c.info.height) << c.line;
        EXPECT_EQ(LineDocHeight(c.line), c.info.height) << c.line;
        EXPECT_EQ(LineDocTag(c.line), c.info.tag) << c.line;
    }
    // A numeric result is 24 bytes of value and 20 of format block, with no cells behind them.
    EXPECT_EQ(LineDocLineSize(2), 44u);
    EXPECT_EQ(LineDocBody(7), nullptr);
}

// One byte such as 0x89, 0x1A or 0x1F is enough to make a whole text not plain, wherever it
// stands. Codes led by 0xE5, 0xE6 or 0xE7 are plain, while a lead byte of 0x7F or 0xF7 is not. The
// empty text counts as plain.
TEST_F(LineDocs, PlainTexts)
{
    struct Case {
        const char* text;
        int plain;
    } cases[] = {{"", 1},         {"Ab 1+", 1},   {"\xE5\x41x", 1}, {"\xE6\x90", 1}, {"\xE7\x01", 1},
                 {"A\x89", 0},    {"\x1A", 0},    {"x\x1F", 0},     {"\x7F\x40", 0}, {"\xF7\x00", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainText(T(c.text)), c.plain) << c.text;
}

TEST_F(LineDocs, ReplacingWithTheSameTextChangesNothing)
{
    Put("RUN2D1", Document({In("1+2"), In("")}));
    const Bytes before = Item("RUN2D1");
    // The size differs from the stored one on purpose. With equal text the call reports success
    // but writes nothing, not even the new size; the size is taken over only when the text changes
    // too, as with "1+3" below.
    const LineInfo input{LINE_INPUT, 99, 99};
    EXPECT_EQ(LineDocReplace(0, &input, "1+2"), 1);
    EXPECT_FALSE(LineDocState.modified);
    EXPECT_EQ(Item("RUN2D1"), before);
    EXPECT_EQ(LineDocReplace(2, &input, "1+2"), 0); // no such line
    EXPECT_EQ(LineDocReplace(0, &input, "1+3"), 1);
    EXPECT_TRUE(LineDocState.modified);
    EXPECT_EQ(Item("RUN2D1"), Document({In("1+3", 99, 99), In("")}));
}

// An input and the result right after it go together, whichever of the two is named, while a
// result without an input goes alone. Deleting at the end leaves an empty input there, so the
// document does not end up without a line to type in. An index past the end changes nothing.
TEST_F(LineDocs, DeletingKeepsAnEditableLine)
{
    const complex_bcd three = Three();
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::uint32_t index;
        std::vector<Line> after;
    } cases[] = {
        {"an input with its result", {In("1+2"), Res(three), In("")}, 0, {In("")}},
        {"a result with its input", {In("1+2"), Res(three), In("")}, 1, {In("")}},
        {"a line on its own", {In("1"), In("2"), In("3")}, 1, {In("1"), In("3")}},
        {"a lone result", {Res(three), In("2")}, 0, {In("2")}},
        {"the last line", {In("1"), In("2")}, 1, {In("1"), In("")}},
        {"the last pair", {In("1"), In("1+2"), Res(three)}, 1, {In("1"), In("")}},
        // Nothing editable would stay: the document starts anew.
        {"the only pair", {In("1+2", 30, 8), Res(three)}, 1, {In("")}},
        {"the only line", {In("1+2", 30, 8)}, 0, {In("")}},
        {"past the end", {In("1")}, 1, {In("1")}},
    };
    for (const Case& c : cases) {
        Put("RUN2D1", Document(c.lines), 0);
        LineDocDelete(c.index);
        EXPECT_EQ(Item("RUN2D1"), Document(c.after)) << c.what;
        EXPECT_EQ(LineDocState.LineCount(), c.after.size()) << c.what;
        // The cursor must lie inside the shortened document, or the next edit would work on a line
        // that is gone.
        EXPECT_LT(LineDocState.CurrentLine(), c.after.size()) << c.what;
    }
}

TEST_F(LineDocs, CursorFollowsADeletionAboveIt)
{
    Put("RUN2D1", Document({In("1"), In("2", 6, 16), In("3"), In("4")}), 3);
    // The top is set to 40 by hand, so the value expected after the deletion comes from that
    // number and not from adding up line heights.
    LineDocState.SetCurrentTop(40);
    LineDocDelete(0);
    EXPECT_EQ(LineDocState.CurrentLine(), 0u);
    EXPECT_EQ(LineDocState.CurrentTop(), 40 - 16); // less the height of the line now at the index
    // The cursor is put beyond the three lines that remain, to show that a deletion brings it back
    // to the deleted index.
    LineDocState.SetCurrentLine(7);
    // Index 2 is the last of three lines, so an empty input takes its place and the count stays at
    // three. Deleting index 1 afterwards removes "3", which leaves the two lines compared below.
    LineDocDelete(2);
    EXPECT_EQ(LineDocState.CurrentLine(), 2u);
    LineDocState.SetCurrentLine(9);
    LineDocDelete(1); // the last line: replaced by an empty input
    EXPECT_EQ(Item("RUN2D1"), Document({In("2", 6, 16), In("")}));
    EXPECT_EQ(LineDocState.CurrentLine(), 1u);
}

const std::uint16_t kPathAB[] = {'\\', '\\', 'f', 'l', 's', '0', '\\', 'A', 'B', '.', 'g', '1', 'e', 0};
const std::uint16_t kPathNotes[] = {'\\', 'N', 'O', 'T', 'E', 'S', '.', 'g', '1', 'e', 0};

// The name is what follows the last backslash, without the ".g1e" ending, padded with blanks to
// eight characters. Longer names are not shortened to eight: ten letters give a title of 23
// characters. A null path and the one-character path both leave the name blank.
TEST_F(LineDocs, TitleLines)
{
    const std::uint16_t eight[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', '.', 'g', '1', 'e', 0};
    const std::uint16_t longer[] = {'\\', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', '.', 'g', '1', 'e', 0};
    const std::uint16_t bare[] = {'x', 0};
    struct Case {
        const std::uint16_t* path;
        const char* title;
    } cases[] = {
        {kPathAB, "======AB      ======="},
        {eight, "======ABCDEFGH======="},
        {longer, "======ABCDEFGHIJ======="},
        {bare, "======        ======="},
        {nullptr, "======        ======="},
    };
    for (const Case& c : cases) {
        char title[kTitleLineSize];
        MakeTitleLine(title, c.path);
        EXPECT_STREQ(title, c.title);
    }
    // Six signs, eight name places and seven signs make 21 characters; at 6 pixels each that is
    // 126, just within the 128 of a line.
    EXPECT_EQ(std::strlen("======AB      ======="), 21u);
    // A name longer than the buffer allows is cut.
    std::vector<std::uint16_t> huge(200, 'N');
    huge.push_back(0);
    char title[kTitleLineSize];
    MakeTitleLine(title, huge.data());
    // The title fills the buffer up to its last byte, which is kept for the terminator.
    EXPECT_EQ(std::strlen(title), kTitleLineSize - 1);
}

TEST_F(LineDocs, NotebookOpensWithItsTitleLine)
{
    // The path has to be set before the document is opened, because opening builds the title line
    // from it.
    LineDocState.filePath = kPathAB;
    EXPECT_EQ(LineDocSelect("mirt1"), KEY_CTRL_EDIT_LINE);
    EXPECT_STREQ(LineDocState.FolderName(), "@MIRT");
    EXPECT_EQ(Item("MIRT1"), Document({Title("======AB      ======="), Txt("")}));
    EXPECT_EQ(LineDocState.CurrentLine(), 1u); // never on the title line
    // Opened again with another file: the title follows, nothing else changes.
    LineDocState.filePath = kPathNotes;
    // An existing notebook answers differently from a history, which gives kLineDocGoLast.
    // Rewriting the title on opening does not count as a change, so the modified flag stays clear.
    EXPECT_EQ(LineDocSelect("MIRT1"), kLineDocNoCommand);
    EXPECT_EQ(Item("MIRT1"), Document({Title("======NOTES   ======="), Txt("")}));
    EXPECT_FALSE(LineDocState.modified);
    // Deleting its only text line starts it anew, title included.
    LineDocDelete(1);
    EXPECT_EQ(Item("MIRT1"), Document({Title("======NOTES   ======="), Txt("")}));
    EXPECT_EQ(LineDocSelect("OTHER"), KEY_CTRL_EXIT);
    EXPECT_EQ(ErrorBoxLastError(), 4);
}

TEST_F(LineDocs, RenamingAStripKeepsItsData)
{
    // Twelve different bytes make any shift or loss visible. The data lies behind the name, so it
    // has to move when the name grows to "LONGNAME" and again when it shrinks to nothing.
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Put("MIRT1", Document({Title("T"), {LINE_STRIP, Strip("S", data)}, Txt("x")}));
    const LineInfo strip{LINE_STRIP, 0, 0};
    ASSERT_EQ(LineDocReplace(1, &strip, "LONGNAME"), 1);
    EXPECT_EQ(Item("MIRT1"), Document({Title("T"), {LINE_STRIP, Strip("LONGNAME", data)}, Txt("x")}));
    ASSERT_EQ(LineDocReplace(1, &strip, ""), 1);
    EXPECT_EQ(Item("MIRT1"), Document({Title("T"), {LINE_STRIP, Strip("", data)}, Txt("x")}));
    // A new strip holds a data word of 0.
    ASSERT_EQ(LineDocInsert(3, &strip, "N"), 1);
    // This body is spelled out rather than made with Strip, so the sixteen bytes before the name
    // are required to be zero in a new strip.
    const Bytes fresh = Join(Join(Bytes(16, 0), PaddedText("N")), Word32(0));
    EXPECT_EQ(Item("MIRT1"), Document({Title("T"), {LINE_STRIP, Strip("", data)}, Txt("x"), {LINE_STRIP, fresh}}));
}

TEST_F(LineDocs, TheOpenStripFollowsItsLine)
{
    const std::vector<Line> lines = {Title("T"), Txt("a"), Txt("b"), {LINE_STRIP, Strip("S", Word32(0))}, Txt("c")};
    const LineInfo text{LINE_PLAIN_TEXT, 0, 0};
    Put("MIRT1", Document(lines), 1);
    LineDocState.SetCurrentStrip(3);
    ASSERT_EQ(LineDocInsert(1, &text, "n"), 1);
    EXPECT_EQ(LineDocState.CurrentStrip(), 4u);
    ASSERT_EQ(LineDocInsert(5, &text, "n"), 1); // after the strip
    EXPECT_EQ(LineDocState.CurrentStrip(), 4u);
    ASSERT_EQ(LineDocReplace(0, &text, "z"), 1); // replacing never moves it
    EXPECT_EQ(LineDocState.CurrentStrip(), 4u);
    const LineInfo input{LINE_INPUT, 6, 8};
    ASSERT_EQ(LineDocSetInfo(1, &input), 1); // nor does a kind change before it
    EXPECT_EQ(LineDocState.CurrentStrip(), 4u);
    EXPECT_EQ(LineDocTag(4), LINE_STRIP);
    // The state is set to 0 so that the two deletions can be told apart: removing a line before
    // the strip must leave it at 0, and only removing the strip itself turns it to 1.
    NotebookStripState = 0;
    LineDocDelete(2);
    EXPECT_EQ(LineDocState.CurrentStrip(), 3u);
    EXPECT_EQ(NotebookStripState, 0);
    // Deleting the open strip's header leaves the notebook idle.
    LineDocDelete(3);
    EXPECT_EQ(NotebookStripState, 1);
}

TEST_F(LineDocs, NoRoomLeavesTheItemUnchanged)
{
    Put("RUN2D1", Document({In("1+2"), Sep()}), 1);
    // Between 5 and 8 bytes stay free, less than either change below needs. The new input takes a
    // 12-byte body and a 4-byte line word. The longer text has 15 characters and a terminator, 16
    // bytes in place of the 4 that "1+2" takes.
    LeaveFree(8);
    const Bytes before = Item("RUN2D1");
    const LineInfo input{LINE_INPUT, 6, 8};
    EXPECT_EQ(LineDocInsert(1, &input, ""), 0); // 12 + 4 bytes
    EXPECT_EQ(LineDocReplace(0, &input, "1+2+3+4+5+6+7+8"), 0); // 12 bytes more
    EXPECT_EQ(Item("RUN2D1"), before);
    EXPECT_EQ(LineDocState.CurrentLine(), 1u);
    EXPECT_EQ(LineDocState.LineCount(), 0u); // never set by a change that failed
    // A shorter text fits.
    EXPECT_EQ(LineDocReplace(0, &input, "1"), 1);
    // LeaveFree creates its filler item anew, so the old one has to go before the free space can
    // be set again.
    McsDeleteByName("@RUNMAT", "FILLER");
    LeaveFree(4);
    const Bytes shorter = Item("RUN2D1");
    const LineInfo text{LINE_PLAIN_TEXT, 0, 0};
    // The finished item would be smaller, since a plain text body of 4 bytes replaces an input
    // body of 12. The change still fails, so the room is needed before the old body is given up.
    EXPECT_EQ(LineDocSetInfo(0, &text), 0); // a kind change needs 8 bytes
    LineDocDelete(1);                       // the separator's place needs 8 bytes more for an input
    // The deletion reports nothing, so the bytes are what shows that it was dropped as a whole:
    // the separator is still there and no half-made input was left.
    EXPECT_EQ(Item("RUN2D1"), shorter);
    // Opening a missing document without room shows Memory ERROR.
    EXPECT_EQ(LineDocSelect("TEXT1"), KEY_CTRL_EXIT);
    EXPECT_EQ(ErrorBoxLastError(), 4);
}

TEST_F(LineDocs, ResultsCopyTheirElementsAndFreeTheTemporary)
{
    // Two list cells of 12 bytes each, filled with one pattern so that they can be recognised in
    // the stored item.
    const McsHandle cells = HandleHeapAlloc(24);
    std::memset(HandleHeapBlock(cells), 0x11, 24);
    complex_bcd list = RefHead(0x20, 2, 0);
    // A list value keeps the handle of its cells in bytes 8 to 11; Res clears the same four bytes
    // when it builds the expected line.
    StoreLE32(list.re.b + 8, cells);
    Put("RUN2D1", Document({In("1+2")}));
    const LineInfo result{LINE_RESULT, 0, 0};
    ASSERT_EQ(LineDocInsert(1, &result, &list), 1);
    // Storing the result takes over the temporary array: the cells are copied into the line and
    // the handle is freed. The caller must not use or free it afterwards.
    EXPECT_EQ(HandleHeapBlock(cells), nullptr);
    EXPECT_EQ(Item("RUN2D1"), Document({In("1+2"), Res(RefHead(0x20, 2, 0), Bytes(24, 0x11))}));
    // A value prepared from the document is copied from where it lies.
    // (Preparing it writes its handle into the item, where a handle means nothing.)
    const complex_bcd* stored = LineDocResultValue(1);
    ASSERT_NE(stored, nullptr);
    Line prepared = Res(RefHead(0x20, 2, 0), Bytes(24, 0x11));
    StoreLE32(prepared.second.data() + 8, RefCellHandle(&stored->re));
    // The source lies inside the very item that grows during the insertion, so its value and cells
    // must still be read correctly once memory moves. The new line is stored with its handle
    // cleared, while the line it came from keeps the one written there.
    ASSERT_EQ(LineDocInsert(2, &result, stored), 1);
    EXPECT_EQ(Item("RUN2D1"), Document({In("1+2"), prepared, Res(RefHead(0x20, 2, 0), Bytes(24, 0x11))}));
    // A replaced result keeps its format block.
    LineInfo sized{LINE_RESULT, 50, 24};
    ASSERT_EQ(LineDocSetInfo(2, &sized), 1);
    const complex_bcd three = Three();
    ASSERT_EQ(LineDocReplace(2, &result, &three), 1);
    Line kept = Res(three);
    // The format block starts after the 24-byte value, with the width at 24 and the height at 26.
    // Both must survive when the list is replaced by a number.
    StoreLE16(kept.second.data() + 24, 50);
    StoreLE16(kept.second.data() + 26, 24);
    EXPECT_EQ(Item("RUN2D1"), Document({In("1+2"), prepared, kept}));
    // Elements that cannot be read store nothing.
    StoreLE32(list.re.b + 8, kHandleHeapTag | 200);
    EXPECT_EQ(LineDocInsert(0, &result, &list), 0);
}

// Items as an image may hold them.
TEST_F(LineDocs, DamagedItemsReadAsEmptyAndAreNotChanged)
{
    // The document is taken by value, so each case alters its own copy and `two` stays intact.
    // Each pair gives a byte offset and the word to write there.
    auto words = [](Bytes d, std::vector<std::pair<std::size_t, std::uint32_t>> changes) {
        for (auto [at, value] : changes)
            StoreLE32(d.data() + at, value);
        return d;
    };
    // The count, two line words and the zero word take 16 bytes, and the first body takes 12,
    // hence 28 for the second.
    const Bytes two = Document({In("1"), In("2")}); // bodies at 16 and 28
    // A wrong count alone does no harm: 9 is held to the two lines present, and 1 shows just the
    // first. A wrong offset makes the whole document unreadable, even when only the second line
    // word is bad: 0x1000 lies past the 40-byte item, 12 comes before the first body at 16, and 8
    // points into the line words.
    struct Case {
        const char* what;
        Bytes doc;
        std::uint32_t count; // lines that read
        bool damaged;        // reads as empty and never changes
    } cases[] = {
        {"sound", two, 2, false},
        {"count above the lines", words(two, {{0, 9}}), 2, false},
        {"count below the lines", words(two, {{0, 1}}), 1, false},
        {"no zero word", Join(Join(Word32(1), Word32(LINE_INPUT | 8)), In("1").second), 1, false},
        {"count without words", Word32(3), 0, false},
        {"offset past the item", words(two, {{8, LINE_INPUT | 0x1000}}), 0, true},
        {"offset before the previous body", words(two, {{8, LINE_INPUT | 12}}), 0, true},
        {"offset inside the line words", words(two, {{4, LINE_INPUT | 8}}), 0, true},
    };
    const LineInfo input{LINE_INPUT, 6, 8};
    for (const Case& c : cases) {
        Put("RUN2D1", c.doc, 1);
        EXPECT_EQ(LineDocCount(), c.count) << c.what;
        if (!c.damaged) {
            if (c.count != 0) {
                EXPECT_STREQ(reinterpret_cast<const char*>(LineDocText(0)), "1") << c.what;
            }
            // An item that can be read also accepts changes, including the one that holds a count
            // but no lines.
            EXPECT_EQ(LineDocInsert(0, &input, "x"), 1) << c.what;
            continue;
        }
        EXPECT_EQ(LineDocText(0), nullptr) << c.what;
        EXPECT_EQ(LineDocBody(0), nullptr) << c.what;
        EXPECT_EQ(LineDocLineSize(0), 0u) << c.what;
        EXPECT_EQ(LineDocInsert(0, &input, "x"), 0) << c.what;
        EXPECT_EQ(LineDocReplace(0, &input, "x"), 0) << c.what;
        EXPECT_EQ(LineDocSetInfo(0, &input), 0) << c.what;
        LineDocDelete(0);
        LineDocRemove(0);
        // LineDocDelete and LineDocRemove give no answer, so their refusal shows only in the
        // bytes, which must equal the damaged item exactly.
        EXPECT_EQ(Item("RUN2D1"), c.doc) << c.what;
    }
    // A readable item that lacks parts is written back whole.
    Put("RUN2D1", words(two, {{0, 9}}), 1);
    ASSERT_EQ(LineDocInsert(2, &input, "3"), 1);
    // The count of 9 is not raised to 10: the item is written with the three lines that really
    // exist.
    EXPECT_EQ(Item("RUN2D1"), Document({In("1"), In("2"), In("3")}));
}

} // namespace

}  // namespace line_document_test
