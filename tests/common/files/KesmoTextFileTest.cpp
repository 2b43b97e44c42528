/*
 * Exercises CKesmoTextFile as a line reader and writer, and its static token functions on single
 * lines. Reading keeps the line end in the text and advances a line count, which is saved and
 * restored together with the byte position. The token functions hold no state of their own: the
 * caller passes a position in and gets the next one back, with -1 for no further token. Tests of
 * file failures announce the message before the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/files/KesmoTextFile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace kesmo_text_file_test {

namespace {
class KesmoTextFileTest : public ::testing::Test {
protected:
    // Writes the content as given, with no line end translation. The name is the same on each
    // call, so a second call in one test replaces the first file. EXPECT is used because ASSERT
    // cannot leave a function that returns a value.
    CString Make(const std::string& content)
    {
        CString path = folder.File("t.txt");
        EXPECT_TRUE(WriteWholeFile(path, content.data(), content.size()));
        return path;
    }
    ScratchFolder folder;
};
} // namespace

TEST_F(KesmoTextFileTest, LinesKeepTheirEndsAndAreCounted)
{
    CKesmoTextFile file;
    ASSERT_TRUE(file.Open(Make("A\r\nB"), CFile::modeRead));
    CString line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, CString("A\r\n"));
    EXPECT_EQ(file.GetLineCount(), 1u);
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, CString("B"));
    EXPECT_EQ(file.GetLineCount(), 2u);
    // Reading at the end succeeds with an empty line and still raises the count. An empty string
    // therefore means the end, since a blank line in the file comes back with its line end.
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_EQ(file.GetLineCount(), 3u);
}

TEST_F(KesmoTextFileTest, BufferBoundaries)
{
    // Exactly one buffer without a line feed comes back whole.
    CKesmoTextFile file;
    ASSERT_TRUE(file.Open(Make(std::string(4096, 'x')), CFile::modeRead));
    CString line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line.GetLength(), 4096);
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_TRUE(line.IsEmpty());
    file.Close();

    // A line across a refill, with a NUL byte inside it, and a very long line.
    std::string content = std::string(4090, 'a') + std::string("b\0c\r\n", 5) + std::string(10000, 'z') + "\n";
    ASSERT_TRUE(file.Open(Make(content), CFile::modeRead));
    ASSERT_TRUE(file.ReadLine(line));
    // 4090 letters and the five bytes b, NUL, c, CR and LF make 4095. The next line starts at byte
    // 4095 and is 10000 + 1 long, more than two buffers of 4096.
    EXPECT_EQ(line.GetLength(), 4095);
    EXPECT_EQ(line.Right(5), CString("b\0c\r\n", 5));
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line.GetLength(), 10001);
}

TEST_F(KesmoTextFileTest, PositionsAndRepositioning)
{
    CKesmoTextFile file;
    ASSERT_TRUE(file.Open(Make("AB\r\nCD\r\nEF"), CFile::modeRead));
    CString line;
    file.ReadLine(line);
    file.ReadLine(line);
    unsigned long position = 0;
    int number = 0;
    ASSERT_TRUE(file.GetLine(position, number));
    // Two lines of four bytes were read, so the position is 8, even if the reader has fetched more
    // of the file in advance.
    EXPECT_EQ(position, 8u);
    EXPECT_EQ(number, 2);
    // Byte 4 starts the second line and 1 is the number of lines before it. The two must belong
    // together, because the next read counts on from the number given.
    ASSERT_TRUE(file.SetLine(4, 1));
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, CString("CD\r\n"));
    EXPECT_EQ(file.GetLineCount(), 2u);
    ASSERT_TRUE(file.SetFirstLine());
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, CString("AB\r\n"));
    EXPECT_EQ(file.GetLineCount(), 1u);
}

TEST_F(KesmoTextFileTest, WriteLinesAndReadBack)
{
    CString path = folder.File("w.txt");
    {
        CKesmoTextFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        ASSERT_TRUE(file.WriteLine("%Header Record"));
        ASSERT_TRUE(file.WriteLine(""));
        ASSERT_TRUE(file.WriteLine("%End"));
    }
    // The inner scope destroys the writer first, so its lines are on disk before the file is read.
    // WriteLine adds CR and LF itself, even to an empty string.
    EXPECT_EQ(ReadWholeFile(path), "%Header Record\r\n\r\n%End\r\n");
    CKesmoTextFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    CString line;
    file.ReadLine(line);
    file.ReadLine(line);
    EXPECT_EQ(line, CString("\r\n"));
}

TEST_F(KesmoTextFileTest, FailuresNameTheFile)
{
    CKesmoTextFile file;
    TestUi().ExpectMessage();
    EXPECT_FALSE(file.Open(folder.File("missing.txt"), CFile::modeRead));
    EXPECT_EQ(TestUi().Prompts().back().text, CString("Failed to open ") + folder.File("missing.txt") + " ");

    CString path = Make("abc");
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    unsigned char buf[4];
    TestUi().ExpectMessage();
    EXPECT_EQ(file.ReadBytes(buf, 4), 0);
    EXPECT_EQ(TestUi().Prompts().back().text,
              CString("Failed to load ") + path + " \nThe file ends at byte 3 within a record: 1 more byte was expected.");
    file.Close();

    // Reading from a closed file fails with the load message, seeking with the seek message.
    TestUi().ExpectMessage();
    CString line;
    EXPECT_EQ(file.ReadLine(line), 0);
    // The path outlives Close, so messages after it can still name the file.
    EXPECT_EQ(TestUi().Prompts().back().text, CString("Failed to load ") + path + " ");
    TestUi().ExpectMessage();
    EXPECT_EQ(file.SetFirstLine(), 0);
    EXPECT_EQ(TestUi().Prompts().back().text, CString("Failed to seek ") + path + " ");
    // The failed read has not been counted as a line.
    EXPECT_EQ(file.GetLineCount(), 0u);
}

// One call of GetToken: the line, the start position, and the token and next position expected
// from it.
struct TokenCase {
    const char* line;
    int pos;
    const char* token;
    int next;
};

TEST(KesmoTextToken, GetTokenCases)
{
    // Leading blanks and tabs are skipped but trailing ones stay, as in "a b ". The next position
    // is just past the delimiter, or the line's length when none follows: "  x,y" gives 4 and "x"
    // gives 1. A line end at the start gives -1, while a blank before it gives an empty token and
    // 1. A line feed with text after it belongs to the token.
    const TokenCase cases[] = {
        {"  x,y", 0, "x", 4},
        {"x", 0, "x", 1},
        {"\r\n", 0, "", -1},
        {" \r\n", 0, "", 1},
        {"a b ,c", 0, "a b ", 5},
        {"abc", 3, "", -1},
        {"abc", -1, "", -1},
        {"x\ny", 0, "x\ny", 3},
        {"\tname:value", 0, "name", 6},
    };
    for (const auto& c : cases) {
        // The old content shows that the token is emptied even when the result is -1.
        CString token("junk");
        CString line(c.line);
        const char* delimiter = std::string(c.line).find(':') != std::string::npos ? ":" : ",";
        EXPECT_EQ(CKesmoTextFile::GetToken(line, c.pos, delimiter, token), c.next) << c.line;
        EXPECT_EQ(token, CString(c.token)) << c.line;
    }
}

TEST(KesmoTextToken, GetTokenExtMatchesKeywordPrefix)
{
    int pos = 0;
    EXPECT_EQ(CKesmoTextFile::GetTokenExt("name:x", pos, ":", "NAME"), 1);
    EXPECT_EQ(pos, 5);
    pos = 0;
    // The keyword need only begin the token, in either case, so "Names" matches "name" but the
    // shorter "nam" does not.
    EXPECT_EQ(CKesmoTextFile::GetTokenExt("Names:x", pos, ":", "name"), 1);
    pos = 0;
    EXPECT_EQ(CKesmoTextFile::GetTokenExt("nam:x", pos, ":", "name"), 0);
    // The position moves past the token on a mismatch too, so a caller that wants to try another
    // keyword must keep the old position.
    EXPECT_EQ(pos, 4);
    pos = 0;
    EXPECT_EQ(CKesmoTextFile::GetTokenExt("\r\n", pos, ":", "name"), 0);
    EXPECT_EQ(pos, -1);
}

}  // namespace kesmo_text_file_test
