// The run-screen editor record on its own: the owned buffers and their
// 256-byte steps, the cursor placed on token starts, and the layout of an
// input over screen rows.
#include "calcsys/eval/apps/RunEditor.h"
#include "calcsys/eval/apps/RunEditorLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace run_editor_test {

namespace {

const TokByte* Bytes(const std::string& text)
{
    return reinterpret_cast<const TokByte*>(text.c_str());
}

TEST(RunEditor, BuffersGrowAndShrinkInSteps256BytesAndFreeingTwiceIsHarmless)
{
    RunEditContext editor{};
    int row = 1;
    // 100 sin tokens: 100 token bytes, 400 display bytes ("sin " each).
    const std::string sines(100, '\x81');
    ASSERT_EQ(EditorStateInit(&editor, &row, Bytes(sines), 0, 0), 0);
    EXPECT_EQ(editor.tokenCapacity, 256u);
    EXPECT_EQ(editor.displayCapacity, 512u);
    EXPECT_EQ(editor.textLength, 401u);
    EXPECT_EQ(std::string(editor.displayText).substr(0, 8), "sin sin ");
    ASSERT_EQ(RunEditSetText(&editor, Bytes("12"), 0), 0);
    EXPECT_EQ(editor.displayCapacity, 256u);
    EXPECT_STREQ(editor.displayText, "12");
    EditorStateFree(&editor);
    EXPECT_EQ(editor.tokens, nullptr);
    EXPECT_EQ(editor.displayText, nullptr);
    EditorStateFree(&editor);
}

TEST(RunEditor, TheCursorGoesOnATokenStartAndTheInputKeepsWholeTokens)
{
    const struct {
        std::string text;
        std::uint32_t offset;
        std::uint32_t tokenCursor; // 1-based
        std::uint32_t bytes;
    } cases[] = {
        {"1\x7F\x50" "2", 2, 2, 4},                             // inside i: on its lead byte
        {"1\x7F\x50" "2", 3, 4, 4},
        {"12", 9, 3, 2},                                         // past the end: at the end
        {std::string(254, '1') + "\x7F\x50", 255, 255, 254},     // a cut two-byte token is dropped whole
    };
    for (const auto& c : cases) {
        RunEditContext editor{};
        int row = 1;
        ASSERT_EQ(EditorStateInit(&editor, &row, Bytes(c.text), static_cast<int>(c.offset), 0), 0);
        EXPECT_EQ(editor.tokenCursor, c.tokenCursor) << c.offset;
        EXPECT_EQ(RunEditBytes(&editor), c.bytes) << c.offset;
        EditorStateFree(&editor);
    }
}

TEST(RunEditor, NamesWrapBetweenTheirCharactersAndANewLineEndsItsRow)
{
    const struct {
        std::string text;
        std::uint32_t offset; // of the token looked at
        int row, column;
        int rows;
    } cases[] = {
        {std::string(6, '\x81'), 5, 1, 21, 2},  // the sixth "sin " starts in column 21
        {std::string(6, '\x81'), 6, 2, 4, 2},   // and the end follows its tail on row 2
        {std::string(21, '1'), 21, 2, 1, 2},    // a full row puts the end on the next one
        {"1\x0D" "2", 2, 2, 1, 2},
        {"1\x0C", 2, 2, 1, 2},
        {"", 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const RunLayout layout(Bytes(c.text));
        const RunPlace place = layout.PlaceOf(c.offset);
        EXPECT_EQ(place.row, c.row) << c.text.size() << " " << c.offset;
        EXPECT_EQ(place.column, c.column) << c.text.size() << " " << c.offset;
        EXPECT_EQ(layout.RowCount(), c.rows) << c.text.size();
    }
    char row[kRunEditRowBytes];
    RunLayout(Bytes(std::string(6, '\x81'))).RowText(2, row);
    EXPECT_EQ(std::string(row, 4), "in  ");
}

} // namespace

}  // namespace run_editor_test
