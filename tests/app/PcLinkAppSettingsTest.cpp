/*
 * Checks how stored text becomes AppSettings values and how those values are written back. One
 * test walks a table in which each row stores at most one text in a fresh memory store, loads the
 * settings and compares them with the defaults plus that row's own change. The other two go
 * through a real ini file in a scratch folder: one saves a set of settings and loads it again, the
 * other reads entries that WriteProfileString made. A setting takes part in the comparisons only
 * if ExpectSame lists it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/AppSettings.h"
#include "app/AppSettingsFile.h"
#include "platform/Profile.h"
#include "tests/app/PcLinkAppTestStore.h"
#include "tests/support/ScratchFolder.h"

namespace pc_link_app_settings_test {

namespace {
// The values are literals, so a default changed in the program shows up here as a failure.
// rcMainFrame and nMainFrameType are not set: for them the expected value is whatever a new
// AppSettings holds.
AppSettings Defaults()
{
    AppSettings s;
    std::strcpy(s.comm.szComName, "COM1");
    s.comm.dwBaudRate = 38400;
    s.comm.byParity = 2;
    s.nFontHeight = -16;
    s.nImage[0] = s.nImage[1] = 1;
    s.lPcLink = 100;
    s.nToolBar = s.nStatusBar = 1;
    s.nCalculator = 4;
    s.nKeypad = 0;
    s.nKeypadX = s.nKeypadY = -1;
    s.nWindowArrange = 57650;
    return s;
}

// Uses EXPECT rather than ASSERT, so one run reports each field that differs; `what` tells which
// row or test it came from. A field added to AppSettings has to be added here too, or a wrong
// value goes unnoticed.
void ExpectSame(const AppSettings& a, const AppSettings& e, const char* what)
{
    EXPECT_STREQ(a.comm.szComName, e.comm.szComName) << what;
    EXPECT_EQ(a.comm.dwBaudRate, e.comm.dwBaudRate) << what;
    EXPECT_EQ(a.comm.byParity, e.comm.byParity) << what;
    EXPECT_EQ(a.nFontHeight, e.nFontHeight) << what;
    EXPECT_EQ(a.nImage[0], e.nImage[0]) << what;
    EXPECT_EQ(a.nImage[1], e.nImage[1]) << what;
    EXPECT_EQ(a.lPcLink, e.lPcLink) << what;
    EXPECT_EQ(a.nToolBar, e.nToolBar) << what;
    EXPECT_EQ(a.nStatusBar, e.nStatusBar) << what;
    EXPECT_EQ(a.nCalculator, e.nCalculator) << what;
    EXPECT_EQ(a.nKeypad, e.nKeypad) << what;
    EXPECT_EQ(a.nKeypadX, e.nKeypadX) << what;
    EXPECT_EQ(a.nKeypadY, e.nKeypadY) << what;
    EXPECT_EQ(a.rcMainFrame.left, e.rcMainFrame.left) << what;
    EXPECT_EQ(a.rcMainFrame.top, e.rcMainFrame.top) << what;
    EXPECT_EQ(a.rcMainFrame.right, e.rcMainFrame.right) << what;
    EXPECT_EQ(a.rcMainFrame.bottom, e.rcMainFrame.bottom) << what;
    EXPECT_EQ(a.nMainFrameType, e.nMainFrameType) << what;
    EXPECT_EQ(a.nWindowArrange, e.nWindowArrange) << what;
}

struct SettingRow {
    const char* what;
    const char* group;
    const char* key;
    const char* text;  // null: the value is not stored
    std::function<void(AppSettings&, int& debug)> expect;  // changes from the defaults
};

// An empty lambda expects all defaults to stay, so a refused text is refused whole: "COM12,9600,1"
// leaves COM1, 38400 and 2, not just the port. Missing trailing numbers read as 0, not as the
// default: "COM5,19200" gives parity 0. Parity 258 is 256 + 2, so its low 8 bits are 2. A
// rectangle is stored as x, y, width, height: "10,20,800,600" ends at 10 + 800 = 810 and 20 + 600
// = 620. 2147483000 + 1000 would pass 2147483647, so that row is refused, while the huge arrange
// value is clamped to that limit.
const SettingRow kRows[] = {
    {"nothing stored", "Option", "Font", nullptr, [](AppSettings&, int&) {}},
    {"port, baud, parity", "Option", "CommOption", "COM3,9600,1",
     [](AppSettings& s, int&) { std::strcpy(s.comm.szComName, "COM3"), s.comm.dwBaudRate = 9600, s.comm.byParity = 1; }},
    {"no comma", "Option", "CommOption", "COM3", [](AppSettings&, int&) {}},
    {"empty port", "Option", "CommOption", ",9600,1", [](AppSettings&, int&) {}},
    {"bad port", "Option", "CommOption", "LPT1,9600,1", [](AppSettings&, int&) {}},
    {"port past COM9", "Option", "CommOption", "COM12,9600,1", [](AppSettings&, int&) {}},
    {"port longer than its field", "Option", "CommOption", "COM2XXXXXXXXXXXXXXXXXXXX,9600,1", [](AppSettings&, int&) {}},
    {"no parity", "Option", "CommOption", "COM5,19200",
     [](AppSettings& s, int&) { std::strcpy(s.comm.szComName, "COM5"), s.comm.dwBaudRate = 19200, s.comm.byParity = 0; }},
    {"parity low 8 bits", "Option", "CommOption", "COM2,4800,258",
     [](AppSettings& s, int&) { std::strcpy(s.comm.szComName, "COM2"), s.comm.dwBaudRate = 4800, s.comm.byParity = 2; }},
    {"font 0", "Option", "Font", "0", [](AppSettings&, int&) {}},
    {"font not a number", "Option", "Font", "big", [](AppSettings&, int&) {}},
    {"font", "Option", "Font", "-24", [](AppSettings& s, int&) { s.nFontHeight = -24; }},
    {"image with a zero", "Option", "Image", "0,5", [](AppSettings&, int&) {}},
    {"image with one value", "Option", "Image", "3", [](AppSettings&, int&) {}},
    {"image", "Option", "Image", "2,3", [](AppSettings& s, int&) { s.nImage[0] = 2, s.nImage[1] = 3; }},
    {"link option", "Option", "PcLink", "7", [](AppSettings& s, int&) { s.lPcLink = 7; }},
    {"debug", "Option", "Debug", "1", [](AppSettings&, int& debug) { debug = 1; }},
    {"toolbar hidden", "View", "ToolBar", "0", [](AppSettings& s, int&) { s.nToolBar = 0; }},
    {"status bar hidden", "View", "StatusBar", "0", [](AppSettings& s, int&) { s.nStatusBar = 0; }},
    {"calculator", "View", "Calculator", "3,1,10,20",
     [](AppSettings& s, int&) { s.nCalculator = 3, s.nKeypad = 1, s.nKeypadX = 10, s.nKeypadY = 20; }},
    {"calculator model 0", "View", "Calculator", "0,1,10,20", [](AppSettings&, int&) {}},
    {"calculator model 7", "View", "Calculator", "7,1,10,20", [](AppSettings&, int&) {}},
    {"calculator model only", "View", "Calculator", "2",
     [](AppSettings& s, int&) { s.nCalculator = 2, s.nKeypad = 0, s.nKeypadX = 0, s.nKeypadY = 0; }},
    {"empty rectangle", "View", "MainFrameRect", "", [](AppSettings&, int&) {}},
    {"rectangle", "View", "MainFrameRect", "10,20,800,600",
     [](AppSettings& s, int&) { s.rcMainFrame = FrameRect{10, 20, 810, 620}; }},
    {"rectangle without width", "View", "MainFrameRect", "10,20,0,600", [](AppSettings&, int&) {}},
    {"rectangle past int", "View", "MainFrameRect", "2147483000,0,1000,10", [](AppSettings&, int&) {}},
    {"frame type empty", "View", "MainFrameType", "", [](AppSettings&, int&) {}},
    {"frame type", "View", "MainFrameType", "2", [](AppSettings& s, int&) { s.nMainFrameType = 2; }},
    {"arrange 0", "View", "WindowArrange", "0", [](AppSettings&, int&) {}},
    {"arrange", "View", "WindowArrange", "57651", [](AppSettings& s, int&) { s.nWindowArrange = 57651; }},
    {"arrange huge", "View", "WindowArrange", "99999999999999999999",
     [](AppSettings& s, int&) { s.nWindowArrange = 2147483647; }},
};
} // namespace

TEST(AppSettings, EachStoredValueReadsByItsRule)
{
    for (const SettingRow& row : kRows) {
        MemorySettingsStore store;
        // A null text leaves the store empty, so the key is not found; an empty text is stored and
        // found, which the rows with "" rely on.
        if (row.text)
            store.values[{row.group, row.key}] = row.text;
        AppSettings expected = Defaults();
        int expectedDebug = 0;
        row.expect(expected, expectedDebug);
        AppSettings read;
        // Starts at -1, a value no row expects, so the test fails if LoadAppSettings leaves it
        // untouched when no Debug value is stored.
        int debug = -1;
        LoadAppSettings(store, read, debug);
        ExpectSame(read, expected, row.what);
        EXPECT_EQ(debug, expectedDebug) << row.what;
    }
}

TEST(AppSettings, WrittenToTheSettingsFileAndReadBackByBothReaders)
{
    ScratchFolder folder;
    const CString path = folder.File("ZQ731.ini");
    const char before[] = "[Link]\nCOM3=/dev/ttyUSB1\n";
    // The size leaves out the terminating null, which would otherwise end up in the file.
    ASSERT_TRUE(WriteWholeFile(path, before, sizeof before - 1));

    AppSettings written = Defaults();
    std::strcpy(written.comm.szComName, "COM4");
    written.comm.dwBaudRate = 9600;
    written.comm.byParity = 0;
    written.nCalculator = 2;
    written.nKeypad = 1;
    written.nKeypadX = 30;
    written.nKeypadY = -5;
    // Saved as position and size: width 1000 - (-8) = 1008 and height 760 - 40 = 720, the numbers
    // looked for in the text below. The negative left edge also has to survive the trip.
    written.rcMainFrame = FrameRect{-8, 40, 1000, 760};
    written.nMainFrameType = 2;
    written.nWindowArrange = 57652;
    written.lPcLink = 100;  // not written: it keeps its default
    {
        // The inner scope ends the writing object before the file is looked at, and the checked
        // Flush stops the test here if the write fails.
        CAppSettingsFile file(path);
        SaveAppSettings(file, written);
        ASSERT_TRUE(file.Flush());
    }
    // One plain line per value, readable by the libraries' reader, and their group kept.
    const std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find("CommOption=COM4,9600,0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MainFrameRect=-8,40,1008,720\n"), std::string::npos) << text;
    EXPECT_STREQ(ReadProfileString(path, "Option", "CommOption", ""), "COM4,9600,0");
    // This entry was in the file before the save, so it shows that saving keeps groups it does not
    // write itself.
    EXPECT_STREQ(ReadProfileString(path, "Link", "COM3", ""), "/dev/ttyUSB1");
    // The key must be absent from the whole file. The comparison at the end still holds for
    // lPcLink because 100 is also its default.
    EXPECT_EQ(text.find("PcLink"), std::string::npos);

    // A second object has to get its values from the file, so the comparison covers what was
    // really written and not what the first object kept in memory.
    CAppSettingsFile again(path);
    AppSettings read;
    int debug = -1;
    LoadAppSettings(again, read, debug);
    ExpectSame(read, written, "round trip");
}

// Both texts contain commas, and the path a blank as well. They must come back whole, not cut at
// the first comma as a list would be.
TEST(AppSettings, ValuesWrittenByTheLibrariesReaderFormReadAsOneText)
{
    ScratchFolder folder;
    const CString path = folder.File("ZQ731.ini");
    ASSERT_TRUE(WriteProfileString(path, "Option", "CommOption", "COM2,1200,1"));
    ASSERT_TRUE(WriteProfileString(path, "Recent File List", "File1", "/home/u/a b,c.cat"));
    CAppSettingsFile file(path);
    CString value;
    ASSERT_TRUE(file.Read("Option", "CommOption", value));
    EXPECT_STREQ(value, "COM2,1200,1");
    ASSERT_TRUE(file.Read("Recent File List", "File1", value));
    EXPECT_STREQ(value, "/home/u/a b,c.cat");
    // The group exists but the key does not, and Read reports that by returning false.
    EXPECT_FALSE(file.Read("Option", "Font", value));
}

}  // namespace pc_link_app_settings_test
