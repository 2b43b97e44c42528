// The save table of the program's settings file as the program writes it: values at their empty,
// odd and limit forms written through the settings store over a file that holds other settings,
// and read back by the store and by the libraries' reader of the same file. A value the file keeps
// reads back exactly through both; a value no line can hold fails the write and the file stays.
#include <gtest/gtest.h>

#include <string>

#include "app/AppSettings.h"
#include "app/AppSettingsFile.h"
#include "platform/FileReplace.h"
#include "platform/Profile.h"
#include "tests/support/ScratchFolder.h"

namespace settings_file_save_table_test {

namespace {

struct Row {
    const char* what;
    std::string value;
    bool refused = false; // a line end would split the line
};

const Row kRows[] = {
    {"empty value", ""},
    {"one character", "a"},
    {"a path with blanks and commas", "/home/u/a b,c.cat"},
    {"a long path", std::string(4000, 'p')},
    {"led by a blank", " lead"},
    {"ending in a blank", "trail "},
    {"blanks only", "   "},
    {"led by a tab", "\tTab"},
    {"holding an equals sign", "a=b"},
    {"shaped as a group", "[Link]"},
    {"enclosed in quotes", "\"quoted\""},
    {"a lone quote", "\""},
    {"quotes and blanks", " \" x \" "},
    {"quotes round a blank", "\" x\""},
    {"two quotes round a blank", "\"\"x \"\""},
    {"two quotes", "\"\""},
    {"characters beyond ASCII", "/home/u/\xC3\xA9t\xC3\xA9.g1r"},
    {"bytes that are no UTF-8", "/home/u/\xE9t\xE9\xFF.g1r"},
    {"ending in a vertical tab", "v\v"},
    {"holding a line feed", "line\nbreak", true},
    {"holding a carriage return", "cr\rhere", true},
};

const char kOld[] = "[Link]\nCOM3=/dev/ttyUSB1\n\n[Recent File List]\nFile1=/home/u/old.cat\n";

} // namespace

// Each value written as a recent file over a file holding other settings: both readers give it back
// as written and the other settings stay, or the write fails and the file is unchanged.
TEST(SettingsFileSaveTable, EveryValueAtItsEndsReadsBackThroughBothReadersOrIsRefused)
{
    ScratchFolder folder;
    const CString path = folder.File("ZQ731.ini");
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(WriteWholeFile(path, kOld, sizeof kOld - 1));
        bool flushed = false;
        {
            CAppSettingsFile file(path);
            file.Write("Recent File List", "File2", CString(row.value));
            flushed = file.Flush();
        }
        if (row.refused) {
            EXPECT_FALSE(flushed);
            EXPECT_EQ(ReadWholeFile(path), kOld);
            continue;
        }
        ASSERT_TRUE(flushed);
        CAppSettingsFile again(path);
        CString value;
        ASSERT_TRUE(again.Read("Recent File List", "File2", value));
        EXPECT_EQ(std::string(value.GetString()), row.value);
        EXPECT_EQ(std::string(ReadProfileString(path, "Recent File List", "File2", "(missing)").GetString()), row.value);
        ASSERT_TRUE(again.Read("Recent File List", "File1", value));
        EXPECT_STREQ(value, "/home/u/old.cat");
        EXPECT_STREQ(ReadProfileString(path, "Link", "COM3", ""), "/dev/ttyUSB1");
    }
}

// A settings file as an earlier version wrote it (every value as it was, read without the blanks
// round it) reads as it always did through the store: a value that happens to start and end with a
// double quote keeps its quotes, and a path keeps its blanks inside.
TEST(SettingsFileSaveTable, LinesWrittenBeforeValuesWereQuotedReadAsTheyDid)
{
    struct Line {
        const char* text;
        const char* read;
    };
    const Line lines[] = {
        {"\"quoted\"", "\"quoted\""},
        {"\"/home/u/a b.cat\"", "\"/home/u/a b.cat\""},
        {"  \"x\"  ", "\"x\""},
        {"\"\"", "\"\""},
        {"\"", "\""},
        {"\"a\" \"b\"", "\"a\" \"b\""},
        {"/home/u/a b/c d.cat", "/home/u/a b/c d.cat"},
        {"  /p q  ", "/p q"},
    };
    ScratchFolder folder;
    const CString path = folder.File("earlier.ini");
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        const std::string text = std::string("[Recent File List]\nFile1=") + line.text + "\n";
        ASSERT_TRUE(WriteWholeFile(path, text.data(), text.size()));
        CAppSettingsFile file(path);
        CString value;
        ASSERT_TRUE(file.Read("Recent File List", "File1", value));
        EXPECT_EQ(std::string(value.GetString()), line.read);
    }
}

// The settings as the program saves them on leaving, with a recent file whose path holds a line end
// (a name this system allows): the other settings and recent files are written and read back, and
// that path, which no line can hold, is left out of the file with the entries after it moving up.
TEST(SettingsFileSaveTable, ARecentPathNoLineCanHoldLeavesTheOtherSettingsSaved)
{
    ScratchFolder folder;
    const CString path = folder.File("ZQ731.ini");
    ASSERT_TRUE(WriteWholeFile(path, kOld, sizeof kOld - 1));
    AppSettings settings;
    settings.nFontHeight = -21;
    CRecentFileList recent;
    recent.Add("/home/u/older.g1m");
    recent.Add("/home/u/two\nlines.g1m");
    recent.Add("/home/u/newest.g1m");
    {
        CAppSettingsFile file(path);
        SaveAppSettings(file, settings);
        recent.Write(file);
        EXPECT_TRUE(file.Flush());
    }
    CAppSettingsFile again(path);
    AppSettings read;
    int debugMode = 0;
    LoadAppSettings(again, read, debugMode);
    EXPECT_EQ(read.nFontHeight, -21);
    CRecentFileList back;
    back.Read(again);
    EXPECT_STREQ(back[0], "/home/u/newest.g1m");
    EXPECT_STREQ(back[1], "/home/u/older.g1m");
    EXPECT_STREQ(back[2], "");
    EXPECT_STREQ(ReadProfileString(path, "Link", "COM3", ""), "/dev/ttyUSB1");
}

// The settings file is a file the program reads at every start: its save is read back with the
// settings reader before it takes the old file's place. A file that comes out spoilt (cut short
// here) is refused, the old file stays as it was and the store says the save failed.
TEST(SettingsFileSaveTable, AFileThatDoesNotReadBackIsRefusedAndTheOldOneStays)
{
    ScratchFolder folder;
    const CString path = folder.File("ZQ731.ini");
    ASSERT_TRUE(WriteWholeFile(path, kOld, sizeof kOld - 1));
    bool spoilt = false;
    SetReadBackFaultForTesting([&spoilt](const char* written) {
        spoilt = true;
        ASSERT_TRUE(WriteWholeFile(written, "[Link]\n", 7));
    });
    bool flushed = true;
    {
        CAppSettingsFile file(path);
        file.Write("Recent File List", "File2", "/home/u/new.cat");
        flushed = file.Flush();
    } // the store's last save on closing is refused the same way
    SetReadBackFaultForTesting({});
    EXPECT_TRUE(spoilt);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(ReadWholeFile(path), kOld);
}

// A setting the link layer writes into the same file while the store is open (the port chosen in
// the link dialog, say) stays when the store later saves its own: the store writes only what it
// changed over what the file holds at that time.
TEST(SettingsFileSaveTable, ASettingWrittenBesideTheStoreStaysWhenTheStoreSaves)
{
    ScratchFolder folder;
    const CString path = folder.File("ZQ731.ini");
    ASSERT_TRUE(WriteWholeFile(path, kOld, sizeof kOld - 1));
    CAppSettingsFile file(path);
    CString value;
    ASSERT_TRUE(file.Read("Link", "COM3", value));
    ASSERT_TRUE(WriteProfileString(path, "Link", "COM3", "/dev/ttyUSB7"));
    file.Write("Recent File List", "File2", "/home/u/new.cat");
    file.Remove("Recent File List", "File1");
    ASSERT_TRUE(file.Flush());
    EXPECT_STREQ(ReadProfileString(path, "Link", "COM3", ""), "/dev/ttyUSB7");
    EXPECT_STREQ(ReadProfileString(path, "Recent File List", "File2", ""), "/home/u/new.cat");
    EXPECT_STREQ(ReadProfileString(path, "Recent File List", "File1", "(none)"), "(none)");
    CAppSettingsFile again(path);
    EXPECT_FALSE(again.Read("Recent File List", "File1", value));
    ASSERT_TRUE(again.Read("Link", "COM3", value));
    EXPECT_STREQ(value, "/dev/ttyUSB7");
}

// A settings file in a folder not made yet (the first start of a new user) is made with its folder.
TEST(SettingsFileSaveTable, TheFirstSaveMakesTheSettingsFolder)
{
    ScratchFolder folder;
    const CString path = folder.File("new/deeper/ZQ731.ini");
    {
        CAppSettingsFile file(path);
        file.Write("View", "Font", "-16");
        EXPECT_TRUE(file.Flush());
    }
    EXPECT_STREQ(ReadProfileString(path, "View", "Font", ""), "-16");
}

} // namespace settings_file_save_table_test
