// The system manager through the rig: its top screen, the auto power-off,
// language and version screens, the user name, and the contrast picture.
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/SystemSettings.h"
#include "calcsys/shell/TaskSwitch.h"
#include "calcsys/shell/system/SystemManager.h"
#include "tests/calcsys/memory/StorageTestImage.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace system_manager_test {

namespace {

// A line reversed from column 1 to 21.
std::string Reversed(const std::string& text)
{
    return "\xC2\xAB" + text + std::string(21 - text.size(), ' ') + "\xC2\xBB";
}

class SystemManagerTest : public ::testing::Test {
protected:
    ShellRig::Run Run(int (*screen)(), const KeyScript& keys)
    {
        return rig.RunScreen([screen] { return screen(); }, keys);
    }

    ShellRig rig;
};

TEST_F(SystemManagerTest, EnteringDeletesTheFileNameItemAndShowsTheChoices)
{
    const std::uint8_t name[12] = {'A'};
    ASSERT_EQ(McsCreateByKind(MCS_KIND_KIND3, "FNAME", sizeof name, name), MCS_OK);
    const ShellRig::Run run = rig.RunScreen([] { return SystemManagerMain(1, 0); }, KeyScript());
    EXPECT_FALSE(run.returned);
    std::uint32_t size = 0;
    EXPECT_NE(McsSelectByKind(MCS_KIND_KIND3, "FNAME", &size), MCS_OK);
    EXPECT_EQ(ReadTextGrid().substr(0, 78), "System Manager\n\nF1:Contrast\nF2:Auto Power Off\nF3:Language\nF4:Version\nF5:Reset\n");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"CONT", "APO", "LANG", "VER", "RSET", ""}));
}

TEST_F(SystemManagerTest, TheSystemRowOfTheMainMenuRunsTheSystemManager)
{
    StorageTestImage image;
    ASSERT_EQ(FsFormatDevice(Fls0(), 2), 0);
    ASSERT_EQ(FsMount(), 0);
    rig.RunScreen([] { return RunCalculatorSystem(13); }, KeyScript().Press("F2"));
    EXPECT_EQ(ReadTextLine(1), "Auto Power Off");
    EXPECT_EQ(AppRunningIndex, 13);
}

TEST_F(SystemManagerTest, AutoPowerOffShowsSixOnlyForSixMinutesAndSetsTheTime)
{
    const struct {
        std::uint32_t stored;
        const char* shown;
    } cases[] = {{720, "Setting      :6 Min."}, {7200, "Setting      :60 Min."}, {1200, "Setting      :60 Min."},
                 {0, "Setting      :60 Min."}};
    for (const auto& c : cases) {
        AutoPowerOffTime = c.stored;
        Run(AutoPowerOffScreen, KeyScript());
        EXPECT_EQ(ReadTextLine(4), c.shown) << c.stored;
        EXPECT_EQ(AutoPowerOffTime, c.stored);
    }
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"6", "60", "", "", "", ""}));
    ShellRig::Run run = Run(AutoPowerOffScreen, KeyScript().Press("F1"));
    EXPECT_EQ(AutoPowerOffTime, 720u);
    EXPECT_EQ(ReadTextLine(4), "Setting      :6 Min.");
    run = Run(AutoPowerOffScreen, KeyScript().Keys("F2 EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -2);
    EXPECT_EQ(AutoPowerOffTime, 7200u);
}

TEST_F(SystemManagerTest, TheLanguagePageSelectsATableThatLaterScreensUse)
{
    ShellRig::Run run = Run(LanguageScreen, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Message Language");
    EXPECT_EQ(ReadTextLine(2), "[English]");
    EXPECT_EQ(ReadTextLine(3), Reversed(" English"));
    EXPECT_EQ(ReadTextLine(5), " Deutsch");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"SEL", "", "", "", "", "Menu"}));

    // Down twice, select: the popup names the table until EXIT.
    run = Run(LanguageScreen, KeyScript().Keys("DOWN DOWN EXE"));
    EXPECT_EQ(GetMessageTableIndex(), 2);
    EXPECT_NE(ReadTextLine(3).find("Deutsch"), std::string::npos) << ReadTextGrid();
    EXPECT_NE(ReadTextLine(5).find("Press:[EXIT]"), std::string::npos) << ReadTextGrid();
    ClearFKeyBlock(); // the run ended inside the popup, which blocks the function keys
    run = Run(LanguageScreen, KeyScript().Keys("EXIT EXIT"));
    EXPECT_TRUE(run.returned);

    // A later screen: the language screen again starts on the new table
    // and names it on line 2.
    Run(LanguageScreen, KeyScript());
    EXPECT_EQ(ReadTextLine(2), "[Deutsch]");
    EXPECT_EQ(ReadTextLine(5), Reversed(" Deutsch"));

    // Up from the first table wraps to the last; F1 selects too.
    run = Run(LanguageScreen, KeyScript().Keys("UP UP UP F1 EXIT SHIFT EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -1);
    EXPECT_EQ(GetMessageTableIndex(), 4);
}

TEST_F(SystemManagerTest, EachLanguagePageKeepsItsCursor)
{
    Run(LanguageScreen, KeyScript().Keys("DOWN F6"));
    EXPECT_EQ(ReadTextLine(1), "Menu Language");
    EXPECT_EQ(ReadTextLine(2), "[English]");
    EXPECT_EQ(ReadTextLine(3), Reversed(" English"));
    EXPECT_EQ(ReadTextLine(4), "");
    EXPECT_EQ(ReadMenuBar()[5], "MSG");
    Run(LanguageScreen, KeyScript().Keys("DOWN F6 DOWN F6"));
    EXPECT_EQ(ReadTextLine(1), "Message Language");
    EXPECT_EQ(ReadTextLine(4), "\xC2\xAB Espa{E62B}ol             \xC2\xBB");
}

// The version text: header, no add-in lines, one line per table, the user name.
const std::vector<std::string> kVersionText = {
    " OS", " 00.26.0010", "", " Add-In Application", "", " Message", " English       01.00",
    " Espa{E62B}ol       01.00", " Deutsch       01.00", " Fran{E608}ais      01.00", " Portugu{E60B}s     01.00", "",
    " Menu", " English       01.00", "", " User Name", " [        ]",
};

TEST_F(SystemManagerTest, TheVersionWindowScrollsOverEveryTable)
{
    Run(VersionScreen, KeyScript());
    ASSERT_EQ(ReadTextGrid().substr(0, 8), "Version\n");
    EXPECT_EQ(ReadTextLine(7), kVersionText[5] + std::string(12, ' ') + "{E693}");
    EXPECT_EQ(ReadMenuBar()[0], "NAM");
    EXPECT_TRUE(MatchesGolden("system_version_first_page"));

    // Down stops at the last line; up scrolls back a line at a time.
    Run(VersionScreen, KeyScript().Keys("DOWN DOWN DOWN"));
    EXPECT_EQ(ReadTextLine(3), kVersionText[4]);
    EXPECT_EQ(ReadTextLine(2), kVersionText[3] + " {E692}");
    std::string keys;
    for (int k = 0; k < 14; ++k)
        keys += "DOWN ";
    Run(VersionScreen, KeyScript().Keys(keys + "UP"));
    EXPECT_EQ(ReadTextLine(3), kVersionText[11]);
    Run(VersionScreen, KeyScript().Keys(keys));
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(ReadTextLine(2 + k), kVersionText[std::size_t(11 + k)]) << k;
    const ShellRig::Run run = Run(VersionScreen, KeyScript().Keys("DOWN SHIFT EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -1);
    EXPECT_EQ(GetMessageTableIndex(), 0); // the tables' look-up put the selection back
}

TEST_F(SystemManagerTest, TheUserNameIsTypedAndStored)
{
    std::string keys;
    for (int k = 0; k < 11; ++k)
        keys += "DOWN ";
    ShellRig::Run run = Run(VersionScreen, KeyScript().Keys("F1").Chars("AB1").Control(30001).Press("EXE").Keys(keys));
    EXPECT_STREQ(UserName, "AB1X");
    EXPECT_EQ(ReadTextLine(7), " [AB1X    ]");

    // Only program-name characters are taken, eight at most; left and DEL edit.
    run = Run(UserNameScreen, KeyScript().Chars("abc-ABCDEFGHIJ"));
    EXPECT_EQ(ReadTextLine(1), " User Name");
    EXPECT_EQ(ReadTextLine(2), "[ABCDEFGH]");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"", "", "", "", "", ""}));
    run = Run(UserNameScreen, KeyScript().Chars("ABC").Keys("LEFT DEL").Chars("Z").Press("EXE"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 0);
    EXPECT_STREQ(UserName, "AZC");

    // EXIT and QUIT store nothing; an empty EXE clears the name.
    run = Run(UserNameScreen, KeyScript().Chars("Q").Press("EXIT"));
    EXPECT_EQ(run.value, -2);
    run = Run(UserNameScreen, KeyScript().Chars("Q").Keys("SHIFT EXIT"));
    EXPECT_EQ(run.value, -1);
    EXPECT_STREQ(UserName, "AZC");
    run = Run(UserNameScreen, KeyScript().Press("EXE"));
    EXPECT_EQ(run.value, 0);
    EXPECT_STREQ(UserName, "");

    // QUIT on the user name ends the version screen too.
    run = Run(VersionScreen, KeyScript().Press("F1").Chars("Q").Keys("SHIFT EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, -1);
    EXPECT_STREQ(UserName, "");
}

TEST_F(SystemManagerTest, TheContrastScreenShowsItsScale)
{
    const ShellRig::Run run = Run(ContrastScreen, KeyScript().Keys("LEFT RIGHT F1"));
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(ReadTextLine(5), "Light           Dark");
    EXPECT_EQ(ReadMenuBar()[0], "INIT");
    EXPECT_TRUE(MatchesGolden("system_contrast"));
}

} // namespace

}  // namespace system_manager_test
