// The line-record readers over hand-built documents, the open document's
// state kept in LineDocWork, and the notebook strips of "MIRT1".
#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocWork.h"
#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/documents/NotebookStrips.h"
#include "calcsys/memory/McsItemApi.h"
#include "platform/Endian.h"
#include "tests/support/LineDocumentBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notebook_strips_test {

namespace {

using linedoc::Bytes;
using linedoc::Document;
using linedoc::Strip;
using linedoc::Word32;

// Texts padded with bytes that carry no meaning.
Bytes Text(const std::string& text) { return linedoc::PaddedText(text, 0xEE); }

TEST(LineRecordView, ReadsWordsTagsAndBodies)
{
    const Bytes doc = Document({{LINE_TITLE, Text("==AB==")}, {LINE_PLAIN_TEXT, Text("abc")}, {LINE_STRIP, Strip("S", Word32(0))}});
    const LineRecordView view(doc.data(), std::uint32_t(doc.size()));
    EXPECT_EQ(view.Count(), 3u);
    EXPECT_EQ(view.WordCount(), 3u);
    EXPECT_EQ(view.Tag(1), LINE_PLAIN_TEXT);
    EXPECT_EQ(view.BodyOffset(0), 20);
    EXPECT_EQ(view.BodySize(0), 8);
    EXPECT_EQ(view.BodyOffset(1), 28);
    EXPECT_EQ(view.BodySize(1), 4);
    EXPECT_EQ(view.BodySize(2), 24); // the last line runs to the item's end
    EXPECT_EQ(view.Word(3), 0u);
    EXPECT_EQ(view.BodyOffset(3), -1);
}

TEST(LineRecordView, WalksStopAtTheZeroWordAndTheItemEnd)
{
    struct Case {
        const char* name;
        Bytes doc;
        std::uint32_t words;
        std::int64_t lastSize; // body size of line words - 1
    } cases[] = {
        // The count says 3, but the words end at the zero word after one line.
        {"zero word before the count", [] {
             Bytes d = Document({{LINE_PLAIN_TEXT, Text("a")}, {LINE_PLAIN_TEXT, Text("b")}});
             StoreLE32(d.data(), 3);
             StoreLE32(d.data() + 8, 0);
             return d;
         }(), 1, -2},
        // No zero word at all: the words stop where the item ends.
        {"words to the item's end", [] {
             Bytes d(12);
             StoreLE32(d.data(), 9);
             StoreLE32(d.data() + 4, LINE_PLAIN_TEXT | 8);
             StoreLE32(d.data() + 8, LINE_PLAIN_TEXT | 12);
             return d;
         }(), 2, 0},
        {"offset past the item", [] {
             Bytes d = Document({{LINE_PLAIN_TEXT, Text("a")}});
             StoreLE32(d.data() + 4, LINE_PLAIN_TEXT | 0x1000);
             return d;
         }(), 1, -1},
        {"offsets out of order", [] {
             Bytes d = Document({{LINE_PLAIN_TEXT, Text("a")}, {LINE_PLAIN_TEXT, Text("b")}});
             StoreLE32(d.data() + 8, LINE_PLAIN_TEXT | 4);
             return d;
         }(), 2, 20},
        {"short item", Bytes{1, 0}, 0, -1},
    };
    for (const Case& c : cases) {
        const LineRecordView view(c.doc.data(), std::uint32_t(c.doc.size()));
        EXPECT_EQ(view.WordCount(), c.words) << c.name;
        if (c.lastSize != -2 && c.words > 0) {
            EXPECT_EQ(view.BodySize(c.words - 1), c.lastSize) << c.name;
        }
    }
    // The first line of "offsets out of order" ends before it starts.
    Bytes d = Document({{LINE_PLAIN_TEXT, Text("a")}, {LINE_PLAIN_TEXT, Text("b")}});
    StoreLE32(d.data() + 8, LINE_PLAIN_TEXT | 4);
    EXPECT_EQ(LineRecordView(d.data(), std::uint32_t(d.size())).BodySize(0), -1);
}

TEST(LineRecordView, PaddedLengths)
{
    struct Case {
        Bytes text;
        std::uint32_t room;
        std::int32_t length;
    } cases[] = {
        {{0}, 4, 4},
        {{'a', 'b', 'c', 0}, 4, 4},
        {{'a', 'b', 'c', 'd', 0}, 8, 8},
        {{'a', 'b', 'c', 'd', 0}, 5, -1},                // the padding must fit too
        {{'a', 'b', 'c', 'd'}, 4, -1},                   // no terminator within the room
        {{0xE5, 0x00, 'x', 0}, 4, 4},                    // a two-byte token's second byte is no terminator
        {{0xF7, 0x00}, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinePaddedLength(c.text.data(), c.room), c.length) << int(c.text[0]) << " room " << c.room;
}

TEST(LineDocState, CountLineTopAndStripAreTheWorkWordsAndNamesAreTokens)
{
    LineDocState.SetLineCount(7);
    LineDocState.SetCurrentLine(3);
    LineDocState.SetCurrentTop(-12);
    LineDocState.SetCurrentStrip(5);
    EXPECT_EQ(LineDocWork.words[0], 7u);
    EXPECT_EQ(LineDocWork.words[1], 3u);
    EXPECT_EQ(LineDocWork.words[2], std::uint32_t(-12));
    EXPECT_EQ(LineDocWork.words[3], 5u);
    ASSERT_TRUE(LineDocState.SetDocument("@MIRT", "MIRT1"));
    EXPECT_EQ(LineDocWork.folderRef, std::uint32_t(LINEDOC_FOLDER_MIRT));
    EXPECT_EQ(LineDocWork.nameRef, std::uint32_t(LINEDOC_MIRT1));
    EXPECT_STREQ(LineDocState.ItemName(), "MIRT1");
    // A name without a token changes nothing; an unknown token reads as no name.
    EXPECT_FALSE(LineDocState.SetDocument("@RUNMAT", "OTHER"));
    EXPECT_STREQ(LineDocState.FolderName(), "@MIRT");
    LineDocWork.nameRef = 99;
    EXPECT_STREQ(LineDocState.ItemName(), "");
    LineDocWork = LineDocWorkState{};
}

class NotebookStrips : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(McsInitialize(), MCS_OK); }
    void TearDown() override
    {
        LineDocWork = LineDocWorkState{};
        McsInitialize();
    }
    void Store(const Bytes& doc)
    {
        McsDeleteItem("@MIRT", "MIRT1"); // the type byte keeps an item from being replaced in place
        ASSERT_EQ(McsWriteItem("@MIRT", "MIRT1", 0xD4, std::uint32_t(doc.size()), doc.data()), MCS_CORE_OK);
    }
    Bytes Stored()
    {
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        McsLookupItem("@MIRT", "MIRT1", nullptr, nullptr, &data, &size);
        return Bytes(data, data + size);
    }
};

TEST_F(NotebookStrips, DataOffsetFollowsTheNamePadding)
{
    struct Case {
        std::string name;
        std::int32_t padded;
    } cases[] = {{"", 4}, {"ABC", 4}, {"ABCD", 8}, {"ABCDEFGH", 12}};
    for (const Case& c : cases) {
        const Bytes doc = Document({{LINE_TITLE, Text("T")}, {LINE_STRIP, Strip(c.name, Word32(0))}, {LINE_PLAIN_TEXT, Text("x")}});
        Store(doc);
        LineDocState.SetCurrentStrip(1);
        const std::int32_t strip = std::int32_t(LoadLE32(doc.data() + 8) & kLineOffsetMask);
        EXPECT_EQ(StripDataOffset(), strip + 16 + c.padded) << c.name;
        EXPECT_EQ(StripDataSize(), 4) << c.name;
    }
}

TEST_F(NotebookStrips, NoDataOffsetWithoutAStrip)
{
    const Bytes doc = Document({{LINE_TITLE, Text("T")}, {LINE_PLAIN_TEXT, Text("x")}, {LINE_STRIP, Strip("S", Word32(0))}});
    EXPECT_EQ(StripDataOffset(), -1); // no "MIRT1"
    Store(doc);
    struct Case {
        std::uint32_t strip;
        std::int32_t offset;
    } cases[] = {{1, -1} /* a text line */, {3, -1} /* past the count */, {2, 28 + 16 + 4}};
    for (const Case& c : cases) {
        LineDocState.SetCurrentStrip(c.strip);
        EXPECT_EQ(StripDataOffset(), c.offset) << c.strip;
    }
    // A strip whose data word does not fit its line.
    Bytes cut = Document({{LINE_TITLE, Text("T")}, {LINE_STRIP, Strip("S", {})}});
    Store(cut);
    LineDocState.SetCurrentStrip(1);
    EXPECT_EQ(StripDataOffset(), -1);
}

TEST_F(NotebookStrips, ShiftMovesOnlyTheLinesAfterTheCurrentStrip)
{
    const Bytes doc = Document({{LINE_TITLE, Text("T")}, {LINE_STRIP, Strip("A", Word32(1))}, {LINE_PLAIN_TEXT, Text("x")},
                                {LINE_STRIP, Strip("B", Word32(0))}});
    Store(doc);
    LineDocState.SetCurrentStrip(1);
    StripShiftOffsets(-8);
    const Bytes after = Stored();
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t before = LoadLE32(doc.data() + 4 + 4 * i);
        const std::uint32_t expected = i < 2 ? before : (before & kLineTagMask) | ((before & kLineOffsetMask) - 8);
        EXPECT_EQ(LoadLE32(after.data() + 4 + 4 * i), expected) << i;
    }
    EXPECT_TRUE(std::equal(doc.begin() + 24, doc.end(), after.begin() + 24));
    // Without a strip at the index nothing moves.
    LineDocState.SetCurrentStrip(9);
    StripShiftOffsets(100);
    EXPECT_EQ(Stored(), after);
}

TEST_F(NotebookStrips, ShiftStopsAtTheCount)
{
    // The count says 2: the third word is not walked (in an item without its
    // zero word it would be body bytes).
    Bytes doc = Document({{LINE_TITLE, Text("T")}, {LINE_STRIP, Strip("A", Word32(1))}, {LINE_PLAIN_TEXT, Text("x")}});
    StoreLE32(doc.data(), 2);
    Store(doc);
    LineDocState.SetCurrentStrip(0);
    StripShiftOffsets(4);
    const Bytes after = Stored();
    EXPECT_EQ(LoadLE32(after.data() + 8), LoadLE32(doc.data() + 8) + 4);
    EXPECT_EQ(LoadLE32(after.data() + 12), LoadLE32(doc.data() + 12));
}

} // namespace

}  // namespace notebook_strips_test
