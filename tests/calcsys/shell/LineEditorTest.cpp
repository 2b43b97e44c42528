// The token line editor's primitives, driven by scripted keys in sessions.
#include "calcsys/memory/FunctionMemory.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyMenuSets.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/TextGrid.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace line_editor_test {

namespace {

constexpr int kLine = 3;
// Stays in result when no control key reached EditLineKey, which tells "never called" from the
// results 1, 0, -2 and -7 expected below.
constexpr int kNoResult = 99;
// Nonzero, so that even a stray zero terminator one byte too far changes it.
constexpr TokByte kGuard = 0xA5;
constexpr int kInsert = INSERT_MODE_INSERT;
constexpr int kOverwrite = INSERT_MODE_OVERWRITE;

// Takes ints so that byte values from 0x80 up can be listed without a narrowing error; each is cut
// to one char.
std::string Tokens(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// What an editing session left behind.
struct Edited {
    std::string text;
    int cursor;
    int scroll;
    int result;         // EditLineKey's result for the last control key
    int textColumn;     // the text cursor's column, 1-based
    bool guardKept;     // the byte after the buffer
};

// Each Edit call runs one scripted session on its own buffer and returns what it left; the screen
// is read separately with ReadTextLine.
class LineEditorTest : public ::testing::Test {
protected:
    void SetUp() override { SetClipMenuSet(1); }

    // A line from startColumn: characters are typed, control keys go to
    // EditLineKey, until the keys run out.
    Edited Edit(const std::string& text, int maxLength, int cursor, const KeyScript& keys, int startColumn = 1,
                int scroll = 0)
    {
        // Holds maxLength text bytes, the terminator and the guard: with maxLength 5 that is 7
        // bytes, the guard at index 6. The zero fill terminates the copied text, which must not be
        // longer than maxLength.
        std::vector<TokByte> buffer(static_cast<std::size_t>(maxLength) + 2, 0);
        std::memcpy(buffer.data(), text.data(), text.size());
        buffer[static_cast<std::size_t>(maxLength) + 1] = kGuard;
        TokByte* t = buffer.data();
        int result = kNoResult;
        rig.RunScreen(
            [&] {
                // Drawing before the first key gives a session with an empty script its scroll and
                // cursor column too.
                scroll = EditRedrawLine(t, scroll, cursor, startColumn, kLine);
                // No break leaves this loop; RunScreen ends the session when the script is used
                // up. cursor, scroll and result are captured by reference, so their last values
                // are still there afterwards.
                for (;;) {
                    std::int32_t code = 0;
                    // A return of 1 means a character code. EditInsertCode changes the text and
                    // returns the new cursor, so the line is redrawn here; EditLineKey updates
                    // scroll and cursor through its pointers and redraws by itself.
                    if (GetKey(&code) == 1) {
                        cursor = EditInsertCode(t, maxLength, cursor, static_cast<unsigned>(code));
                        scroll = EditRedrawLine(t, scroll, cursor, startColumn, kLine);
                    } else {
                        result = EditLineKey(t, maxLength, &scroll, &cursor, &code, startColumn, kLine);
                    }
                }
                return 0;
            },
            keys);
        // The string ends at the first zero byte, so text shows where the editor put the
        // terminator. TextCursor.column counts from 0, hence the + 1.
        return {reinterpret_cast<const char*>(t), cursor, scroll, result, TextCursor.column + 1,
                buffer[static_cast<std::size_t>(maxLength) + 1] == kGuard};
    }

    ShellRig rig;
};

TEST_F(LineEditorTest, KeysEditTheTextByTheInsertMode)
{
    const struct {
        const char* what;
        std::string text;
        int mode;
        // Text bytes without the terminator. At 2, "12" is full: overwriting '1' with '3' still
        // works, but the two-byte 0x7F50 in its place would need 3 bytes and is refused.
        int maxLength;
        // A byte offset, not a token count: typing 0x7F50 at 1 moves it to 3.
        int cursor;
        KeyScript keys;
        // Control keys give 1 here, even EXE, which changes nothing, so the result does not tell
        // an edit from an ignored key.
        int result;
        std::string after;
        int cursorAfter;
        // In this notation a two-byte character reads as its code in braces, and token 0x81 is
        // spelled out as "sin " with its blank.
        std::string line;
    } cases[] = {
        {"insert: DEL removes the token before the cursor", "12", kInsert, 20, 1, KeyScript().Press("DEL"), 1, "2",
         0, "2"},
        {"overwrite: DEL removes the token at the cursor", "12", kOverwrite, 20, 1, KeyScript().Press("DEL"), 1,
         "1", 1, "1"},
        {"insert at 0: DEL removes the first token", "12", kInsert, 20, 0, KeyScript().Press("DEL"), 1, "2", 0,
         "2"},
        {"overwrite at the end: DEL removes the last token", "123", kOverwrite, 20, 3, KeyScript().Press("DEL"), 1,
         "12", 2, "12"},
        {"overwrite at the end of one token: DEL empties", "1", kOverwrite, 20, 1, KeyScript().Press("DEL"), 1, "",
         0, ""},
        {"overwrite: a two-byte token over a one-byte one lengthens", "123", kOverwrite, 20, 1,
         KeyScript().Char(0x7F50), kNoResult, Tokens({'1', 0x7F, 0x50, '3'}), 3, "1{7F50}3"},
        {"overwrite: a one-byte code over a two-byte token shortens", Tokens({'1', 0x7F, 0x50, '3'}), kOverwrite,
         20, 1, KeyScript().Chars("5"), kNoResult, "153", 2, "153"},
        {"overwrite: a two-byte code over a two-byte token", Tokens({'1', 0x7F, 0x50, '3'}), kOverwrite, 20, 1,
         KeyScript().Char(0x7F54), kNoResult, Tokens({'1', 0x7F, 0x54, '3'}), 3, "1{7F54}3"},
        {"insert: a full text takes nothing", "12", kInsert, 2, 1, KeyScript().Chars("3"), kNoResult, "12", 1,
         "12"},
        {"overwrite: a full text takes a replacement", "12", kOverwrite, 2, 0, KeyScript().Chars("3"), kNoResult,
         "32", 1, "32"},
        {"overwrite at the end of a full text takes nothing", "12", kOverwrite, 2, 2, KeyScript().Chars("3"),
         kNoResult, "12", 2, "12"},
        {"overwrite: a two-byte code over one byte needs a free byte", "12", kOverwrite, 2, 0,
         KeyScript().Char(0x7F50), kNoResult, "12", 0, "12"},
        {"insert: typing in the middle", "13", kInsert, 20, 1, KeyScript().Chars("2").Char(0x81), kNoResult,
         Tokens({'1', '2', 0x81, '3'}), 3, "12sin 3"},
        {"left steps over a two-byte token", Tokens({'1', 0x7F, 0x50}), kInsert, 20, 3, KeyScript().Press("LEFT"),
         1, Tokens({'1', 0x7F, 0x50}), 1, "1{7F50}"},
        {"left from 1 goes to 0", "12", kInsert, 20, 1, KeyScript().Press("LEFT").Press("LEFT"), 1, "12", 0, "12"},
        {"right stops at the end", "12", kInsert, 20, 1, KeyScript().Keys("RIGHT RIGHT RIGHT"), 1, "12", 2, "12"},
        {"AC empties the text", "123", kInsert, 20, 2, KeyScript().Press("AC"), 1, "", 0, ""},
        {"a key the editor leaves alone", "12", kInsert, 20, 1, KeyScript().Press("EXE"), 1, "12", 1, "12"},
    };
    for (const auto& c : cases) {
        SetInsertMode(c.mode);
        const Edited e = Edit(c.text, c.maxLength, c.cursor, c.keys);
        EXPECT_EQ(e.result, c.result) << c.what;
        EXPECT_EQ(e.text, c.after) << c.what;
        EXPECT_EQ(e.cursor, c.cursorAfter) << c.what;
        EXPECT_EQ(ReadTextLine(kLine), c.line) << c.what;
        EXPECT_TRUE(e.guardKept) << c.what;
    }
}

TEST_F(LineEditorTest, TypingIntoAFullBufferWritesNothingPastIt)
{
    for (int mode : {kInsert, kOverwrite}) {
        SetInsertMode(mode);
        // Room for one more byte: a one-byte code goes in, the terminator
        // lands on the last byte of the buffer and the guard stays.
        Edited e = Edit("1234", 5, 0, KeyScript().Chars("9"));
        EXPECT_EQ(e.text, mode == kInsert ? "91234" : "9234") << mode;
        EXPECT_TRUE(e.guardKept) << mode;
        // The text is full from the start. Insert mode refuses both codes; overwrite mode puts '9'
        // over '3', then refuses 0xF718, since two bytes in place of '4' would make six.
        e = Edit("12345", 5, 2, KeyScript().Chars("9").Char(0xF718));
        EXPECT_EQ(e.text, mode == kInsert ? "12345" : "12945") << mode;
        EXPECT_TRUE(e.guardKept) << mode;
        // One free byte is not enough for a two-byte code, and no half token may be written.
        e = Edit("1234", 5, 4, KeyScript().Char(0xF718));
        EXPECT_EQ(e.text, "1234") << mode;
        EXPECT_TRUE(e.guardKept) << mode;
    }
}

TEST_F(LineEditorTest, LongLinesOfTwoByteNamesScrollWithTheCursor)
{
    SetInsertMode(kInsert);
    // Five "sin^-1 " tokens (five columns each, one of them a two-byte
    // character) are 25 columns on a line of columns 3 to 21.
    const std::string text(5, static_cast<char>(0x91));
    // The two leading blanks are columns 1 and 2, left of the start column; blanks at the end of
    // the line are not reported.
    const std::string three = "  sin{E5CA} sin{E5CA} sin{E5CA}";
    // Four tokens take 20 columns and the line has 19, but what falls off is just the fourth
    // token's closing blank.
    const std::string four = three + " sin{E5CA}";
    const struct {
        int cursor;
        KeyScript keys;
        int scroll;
        // Start column plus five for each token between scroll and cursor: scroll 2 and cursor 5
        // give 3 + 15 = 18.
        int column;
        std::string line;
    } cases[] = {
        // The token before the three that fit is wider than the columns
        // left for it: the line starts behind it.
        {5, KeyScript(), 2, 18, three},
        {5, KeyScript().Keys("LEFT"), 2, 13, three},
        {5, KeyScript().Keys("LEFT LEFT"), 2, 8, three},
        // Left keeps one token visible left of the cursor.
        {5, KeyScript().Keys("LEFT LEFT LEFT"), 1, 8, four},
        {5, KeyScript().Keys("LEFT LEFT LEFT LEFT"), 0, 8, four},
        {0, KeyScript().Keys("RIGHT RIGHT RIGHT"), 0, 18, four},
        {0, KeyScript().Keys("RIGHT RIGHT RIGHT RIGHT"), 1, 18, four},
        {0, KeyScript().Keys("RIGHT RIGHT RIGHT RIGHT RIGHT"), 2, 18, three},
    };
    for (const auto& c : cases) {
        const Edited e = Edit(text, 20, c.cursor, c.keys, 3);
        const std::string what = std::to_string(c.cursor) + " and " + std::to_string(c.keys.Steps().size()) + " keys";
        EXPECT_EQ(e.scroll, c.scroll) << what;
        EXPECT_EQ(e.textColumn, c.column) << what;
        EXPECT_EQ(ReadTextLine(kLine), c.line) << what;
    }
}

TEST_F(LineEditorTest, ALineAfterAPromptScrollsWithinItsColumns)
{
    SetInsertMode(kInsert);
    PutGlyph(1, kLine, 'X');
    PutGlyph(2, kLine, '=');
    // Columns 3 to 21 are 19 cells, one of them for the cursor, so 18 of the 22 characters fit and
    // the line starts at offset 22 - 18 = 4, the character '5'. The prompt in columns 1 and 2 must
    // survive the redraws.
    const Edited e = Edit("", 40, 0, KeyScript().Chars("12345678901234567890AB"), 3);
    EXPECT_EQ(e.cursor, 22);
    EXPECT_EQ(e.textColumn, 21);
    EXPECT_EQ(ReadTextLine(kLine), "X=5678901234567890AB");
    EXPECT_EQ(EditScrollStart(3, 21, reinterpret_cast<const TokByte*>("12345678901234567890AB"), 22), 4);
}

TEST_F(LineEditorTest, ScrollStartTable)
{
    const std::string sins(5, static_cast<char>(0x91));
    // Only the text before the cursor counts, with one cell kept for the cursor. 21 columns hold
    // 20 digits and the cursor, so 21 digits scroll by 1, yet the same text with the cursor at 10
    // does not scroll. Columns 10 to 18 leave 8 cells, less than two five-column tokens, and still
    // the answer is 1.
    const struct {
        std::string text;
        int start;
        int last;
        int cursor;
        int scroll;
    } cases[] = {
        {"12345", 1, 21, 5, 0},
        {std::string(20, '1'), 1, 21, 20, 0},
        {std::string(21, '1'), 1, 21, 21, 1},
        {std::string(21, '1'), 1, 21, 10, 0},
        // A token wider than the budget left starts the line; the redraw
        // then moves on until the cursor fits.
        {sins, 1, 21, 5, 1},
        {sins, 10, 18, 3, 1},
        {"", 1, 21, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditScrollStart(c.start, c.last, reinterpret_cast<const TokByte*>(c.text.c_str()), c.cursor),
                  c.scroll)
            << c.text.size() << " " << c.cursor;
    }
}

// The clip selection on "1234" with the cursor at the end: CLIP, then left
// twice selects "34".
KeyScript SelectLastTwo()
{
    return KeyScript().Keys("SHIFT 8 LEFT LEFT");
}

std::string Clip()
{
    const TokByte* text = ClipGetText();
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), ClipGetLength()) : "<none>";
}

TEST_F(LineEditorTest, ClipSelectionCommands)
{
    // A command that ends the selection gives 0, a cancel gives -2. The cursor is not put back at
    // 4, where the selection began. PASTE replaces "34" by "AB" and ends behind it. "AB" still in
    // the clipboard after DEL shows that deleting does not copy. RIGHT stops at 3, so "4" stays
    // selected.
    const struct {
        const char* what;
        KeyScript keys;
        int result;
        std::string after;
        int cursor;
        std::string clip;
        std::string line;
    } cases[] = {
        {"copy", SelectLastTwo().Press("F1"), 0, "1234", 2, "34", "1234"},
        {"cut", SelectLastTwo().Press("F2"), 0, "12", 2, "34", "12"},
        {"DEL", SelectLastTwo().Press("DEL"), 0, "12", 2, "AB", "12"},
        {"PASTE", SelectLastTwo().Control(30036), 0, "12AB", 4, "AB", "12AB"},
        {"a character cancels", SelectLastTwo().Char('7'), -2, "1234", 2, "AB", "1234"},
        {"EXIT cancels", SelectLastTwo().Press("EXIT"), -2, "1234", 2, "AB", "1234"},
        {"up leaves clip selection", SelectLastTwo().Press("UP"), -2, "1234", 2, "AB", "1234"},
        {"right never reaches the end", SelectLastTwo().Keys("RIGHT RIGHT RIGHT F1"), 0, "1234", 3, "4",
         "1234"},
    };
    for (const auto& c : cases) {
        SetInsertMode(kInsert);
        SetInputMode(INPUT_MODE_NORMAL);
        // Copy and cut replace the clipboard, so it is filled again for each case.
        ASSERT_EQ(ClipStore(reinterpret_cast<const TokByte*>("AB"), 2), 0);
        const Edited e = Edit("1234", 20, 4, c.keys);
        EXPECT_EQ(e.result, c.result) << c.what;
        EXPECT_EQ(e.text, c.after) << c.what;
        EXPECT_EQ(e.cursor, c.cursor) << c.what;
        EXPECT_EQ(Clip(), c.clip) << c.what;
        EXPECT_EQ(ReadTextLine(kLine), c.line) << c.what;
        EXPECT_EQ(GetInputMode(), INPUT_MODE_NORMAL) << c.what;
    }
}

TEST_F(LineEditorTest, TheSelectionIsShownReversed)
{
    SetInsertMode(kInsert);
    // No key ends this selection, so clip mode is still on when the script runs out. The marks «
    // and » enclose the reversed cells.
    Edit(Tokens({'1', 0x81, '2', '3'}), 20, 4, SelectLastTwo());
    EXPECT_EQ(ReadTextLine(kLine), "1sin «23»");
    EXPECT_EQ(GetInputMode(), INPUT_MODE_CLIP);
    Edit(Tokens({'1', 0x81, '2', '3'}), 20, 4, SelectLastTwo().Press("LEFT"));
    EXPECT_EQ(ReadTextLine(kLine), "1«sin 23»");
}

// LEFT finds no token before offset 0 and RIGHT none after the end. Both give -7, distinct from
// the -2 of a cancelled selection.
TEST_F(LineEditorTest, ASelectionCannotStartOnNothing)
{
    SetInsertMode(kInsert);
    Edited e = Edit("", 20, 0, KeyScript().Keys("SHIFT 8 LEFT"));
    EXPECT_EQ(e.result, -7);
    e = Edit("12", 20, 2, KeyScript().Keys("SHIFT 8 RIGHT"));
    EXPECT_EQ(e.result, -7);
    EXPECT_EQ(e.cursor, 2);
}

TEST_F(LineEditorTest, AFailingClipStoreShowsMemoryErrorAndChangesNothing)
{
    SetInsertMode(kInsert);
    // Inside the notebook "@REV2" may only grow up to the room it recorded.
    std::uint32_t used = 0;
    ASSERT_EQ(McsDirUsage("@REV2", &used, nullptr), 0);
    AppRunningIndex = kNotebookApplication;
    // With the limit equal to what is in use, "@REV2" has no room to grow and storing "34" must
    // fail.
    Rev2RoomLimit = used;
    for (const char* key : {"F1", "F2"}) {
        const int boxes = ErrorBoxCount();
        // The EXIT after the command is for the error box; the result stays the 0 of the copy or
        // cut.
        const Edited e = Edit("1234", 20, 4, SelectLastTwo().Press(key).Press("EXIT"));
        EXPECT_EQ(e.result, 0) << key;
        // Cut may delete only after a successful store, or a failure would lose the selected text.
        EXPECT_EQ(e.text, "1234") << key;
        EXPECT_EQ(e.cursor, 2) << key;
        EXPECT_EQ(ErrorBoxCount(), boxes + 1) << key;
        EXPECT_EQ(ErrorBoxLastError(), 4) << key;
        EXPECT_EQ(Clip(), "<none>") << key;
        EXPECT_EQ(ReadTextLine(kLine), "1234") << key;
    }
}

// The last result of the editor in a run, and *key after that call.
struct EditorRun {
    int result = kNoResult;
    int keyAfter = kNoResult;
};

TEST_F(LineEditorTest, IndentedLinesPasteWithinTheirMaximumAndEndAtColumnEighteen)
{
    SetInsertMode(kInsert);
    ASSERT_EQ(ClipStore(reinterpret_cast<const TokByte*>("ABC"), 3), 0);
    PutGlyph(20, kLine, 'Z');
    // Nineteen bytes of a maximum of 20: PASTE takes "A" only, the
    // terminator lands on the buffer's last byte and the byte after it stays.
    // The line is given its real maximum; one more would let "AB" in and
    // overwrite that byte.
    constexpr int kMax = 20;
    TokByte buffer[kMax + 2] = "1234567890123456789";
    buffer[kMax + 1] = kGuard;
    int scroll = 0;
    int cursor = 19;
    EditorRun run;
    rig.RunScreen(
        [&] {
            for (;;) {
                std::int32_t code = 0;
                GetKey(&code);
                run.result = EditLineKeyIndented(buffer, kMax, &scroll, &cursor, &code, 3, kLine);
            }
            return 0;
        },
        KeyScript().Keys("SHIFT 9"));
    EXPECT_EQ(run.result, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "1234567890123456789A");
    EXPECT_EQ(cursor, 20);
    EXPECT_EQ(buffer[kMax + 1], kGuard);
    // Columns 3 to 18: the last 15 tokens and the cursor's cell; column 20
    // is not the line's.
    EXPECT_EQ(ReadTextLine(kLine), "  67890123456789A  Z");
    EXPECT_EQ(TextCursor.column + 1, 18);
}

TEST_F(LineEditorTest, AControlKeyThatCancelsASelectionIsHandedBack)
{
    const struct {
        const char* what;
        KeyScript keys;
        // Nonzero means the caller still has a key to act on: SHIFT cancels the selection and
        // comes back as 30006. The result is -2 either way, so only this value tells the cases
        // apart.
        int keyAfter;
    } cases[] = {
        {"SHIFT", SelectLastTwo().Press("SHIFT"), 30006},
        {"EXIT is used up", SelectLastTwo().Press("EXIT"), 0},
        {"a character is used up", SelectLastTwo().Char('7'), 0},
        {"up is used up", SelectLastTwo().Press("UP"), 0},
    };
    for (const auto& c : cases) {
        SetInsertMode(kInsert);
        SetInputMode(INPUT_MODE_NORMAL);
        TokByte text[8] = "1234";
        int scroll = 0;
        int cursor = 4;
        EditorRun run;
        rig.RunScreen(
            [&] {
                scroll = EditRedrawLine(text, scroll, cursor, 1, kLine);
                for (;;) {
                    std::int32_t code = 0;
                    // Characters are dropped instead of inserted, so only EditLineKey can change
                    // the text here.
                    if (GetKey(&code) == 1)
                        continue;
                    run.result = EditLineKey(text, 7, &scroll, &cursor, &code, 1, kLine);
                    // The call changes code in place and the variable lives for one pass only, so
                    // it is copied out at once.
                    run.keyAfter = code;
                }
                return 0;
            },
            c.keys);
        EXPECT_EQ(run.result, -2) << c.what;
        EXPECT_EQ(run.keyAfter, c.keyAfter) << c.what;
        EXPECT_STREQ(reinterpret_cast<const char*>(text), "1234") << c.what;
        EXPECT_EQ(cursor, 2) << c.what;
    }
}

TEST_F(LineEditorTest, PasteFollowsTheInsertModeUntilTheTextIsFull)
{
    // Three tokens in four bytes. The literal is split because "\x50B" would be read as one longer
    // hex escape.
    ASSERT_EQ(ClipStore(reinterpret_cast<const TokByte*>("A\x7F\x50" "B"), 4), 0);
    // Pasting goes token by token and stops at the first that does not fit. Inserting into "12"
    // with a maximum of 4 takes 'A', then 0x7F50 needs two bytes where one is left; 'B' would fit
    // but is not tried, giving "1A2". Overwriting counts the replaced token's bytes as free, so a
    // full text can still be pasted over.
    const struct {
        const char* what;
        int mode;
        std::string text;
        int maxLength;
        int cursor;
        std::string after;
        int cursorAfter;
    } cases[] = {
        {"insert", kInsert, "12", 20, 1, Tokens({'1', 'A', 0x7F, 0x50, 'B', '2'}), 5},
        {"insert until full", kInsert, "12", 4, 1, "1A2", 2},
        {"overwrite", kOverwrite, "123456", 20, 1, Tokens({'1', 'A', 0x7F, 0x50, 'B', '5', '6'}), 5},
        {"overwrite past the end", kOverwrite, "12", 20, 1, Tokens({'1', 'A', 0x7F, 0x50, 'B'}), 5},
        {"overwrite until full", kOverwrite, "12", 3, 1, "1A", 2},
        {"overwrite a full text", kOverwrite, Tokens({'1', 0x7F, 0x54, '4'}), 4, 0, Tokens({'A', 0x7F, 0x50, 'B'}),
         4},
    };
    for (const auto& c : cases) {
        SetInsertMode(c.mode);
        const Edited e = Edit(c.text, c.maxLength, c.cursor, KeyScript().Keys("SHIFT 9"));
        EXPECT_EQ(e.result, 0) << c.what;
        EXPECT_EQ(e.text, c.after) << c.what;
        EXPECT_EQ(e.cursor, c.cursorAfter) << c.what;
        EXPECT_TRUE(e.guardKept) << c.what;
    }
}

TEST_F(LineEditorTest, FunctionMemoriesAndAnEmptyClipboard)
{
    SetInsertMode(kInsert);
    ASSERT_EQ(FMemStore(3, reinterpret_cast<const TokByte*>("X\x81")), 0);
    TokByte text[8] = "12";
    int cursor = 1;
    EXPECT_EQ(EditRecallFMem(text, 3, &cursor, 7), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "1X\x81" "2");
    EXPECT_EQ(cursor, 3);
    // The result is 0 for a missing memory as well as for a recalled one; only text and cursor
    // tell them apart.
    EXPECT_EQ(EditRecallFMem(text, 4, &cursor, 7), 0); // missing: nothing
    EXPECT_EQ(EditPasteClip(text, &cursor, 7), 0);     // no clipboard item: nothing
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "1X\x81" "2");
    EXPECT_EQ(cursor, 3);
}

TEST_F(LineEditorTest, FieldsKeepTheCursorWithinTheirColumns)
{
    SetInsertMode(kInsert);
    TokByte text[3] = "12";
    int cursor = 0;
    int scroll = 0;
    // Three RIGHTs stop at 1, on the second of two characters, whereas EditLineKey lets the cursor
    // go to the end of the text.
    for (int i = 0; i < 3; ++i)
        EditFieldMoveKey(text, 2, &cursor, &scroll, KEY_CTRL_RIGHT);
    EXPECT_EQ(cursor, 1);
    cursor = 2;
    // Columns 20 and 21 hold just the two characters, with no cell for a cursor behind them; the
    // field still does not scroll.
    EXPECT_EQ(EditRedrawField(text, 0, cursor, 20, kLine, 21), 0);
    EXPECT_EQ(ReadTextLine(kLine), std::string(19, ' ') + "12");
}

TEST_F(LineEditorTest, CharacterSetsOfTheValuePrompts)
{
    const struct {
        unsigned code;
        // The four flags stand for sets 0, 2, 4 and 6. The sets are not nested: 0x7F50 is in the
        // value set but not in the store set, while 0x0E and 0xC0 are the reverse.
        bool digits, value, store, every;
    } cases[] = {
        {'7', true, true, true, true},
        {'A', false, true, true, true},
        {'a', false, false, false, true},
        {0x0E, false, false, true, true},   // store arrow
        {0xC0, false, false, true, true},   // Ans
        {0x7F50, false, true, false, true}, // imaginary unit
        {0x7F54, false, true, true, true},  // angle
        {0xBB, false, true, true, true},    // fraction mark
        {0x8C, false, false, false, true},
        {0xF718, false, false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditKeyAccepted(0, c.code), c.digits) << std::hex << c.code;
        EXPECT_EQ(EditKeyAccepted(2, c.code), c.value) << std::hex << c.code;
        EXPECT_EQ(EditKeyAccepted(4, c.code), c.store) << std::hex << c.code;
        EXPECT_EQ(EditKeyAccepted(6, c.code), c.every) << std::hex << c.code;
        EXPECT_EQ(IsValueEntryKey(c.code), c.value) << std::hex << c.code;
    }
}

} // namespace

}  // namespace line_editor_test
