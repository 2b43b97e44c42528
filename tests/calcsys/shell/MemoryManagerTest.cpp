// The memory manager on a storage image: its top screen, the item list and
// the storage browser opened from it, the backup screen with saving,
// overwriting and loading the backup, optimising, and its row of the main
// menu.
#include "calcsys/shell/MemoryManager.h"

#include "StorageShellFixture.h"

#include "calcsys/memory/McsItemApi.h"
#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/TaskSwitch.h"

namespace memory_manager_test {

namespace {
using namespace storagetest;

constexpr int kMemoryRow = 12;
constexpr int kLinkRow = 11;

// Whether text line `line` holds the text (a popup's frame and the screen
// around it aside).
bool Shows(int line, const std::string& text)
{
    return ReadTextLine(line).find(text) != std::string::npos;
}

class MemoryManagerTest : public StorageShellTest {
protected:
    // A run that ended inside a popup leaves no F-key block behind.
    ShellRig::Run Manager(const KeyScript& keys)
    {
        ClearFKeyBlock();
        return rig.RunScreen([] { return MemoryManagerMain(0, 0); }, keys);
    }
    static bool HasProgram(const char* name)
    {
        return McsLookupItem("system", name, nullptr, nullptr, nullptr, nullptr) == MCS_CORE_OK;
    }
    static void WriteProgram(const char* name)
    {
        const std::uint8_t program[20] = {'P'};
        ASSERT_EQ(McsWriteItem("system", name, 0xC7, sizeof program, program), MCS_CORE_OK);
    }
    // Keys to the backup screen, SAVE or LOAD, the storage memory and the folder below ROOT.
    static KeyScript Backup(const char* key, int foldersDown)
    {
        KeyScript keys = KeyScript().Keys("F4").Press(key).Chars("1");
        for (int k = 0; k < foldersDown; ++k)
            keys.Press("DOWN");
        return keys.Press("EXE");
    }
};

TEST_F(MemoryManagerTest, TheTopScreenOpensTheItemListAndTheBrowserAndComesBack)
{
    Manager(KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Memory Manager");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"MEM", "STOR", "SD", "BKUP", "OPT", ""}));
    EXPECT_TRUE(MatchesGolden("memory_manager_top"));
    Manager(KeyScript().Press("F1"));
    EXPECT_EQ(ReadTextLine(1), "Main Mem");
    Manager(KeyScript().Keys("F1 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Memory Manager");
    Manager(KeyScript().Press("F2"));
    EXPECT_EQ(ReadTextLine(1), "Storage Mem");
    EXPECT_EQ(ReadTextLine(4), "       No Data");
    // F3 (the SD card) opens nothing.
    Manager(KeyScript().Keys("F2 EXIT F3"));
    EXPECT_EQ(ReadTextLine(1), "Memory Manager");
}

TEST_F(MemoryManagerTest, TheBackupScreenLeavesOnExitOnly)
{
    Manager(KeyScript().Press("F4").Control(KEY_CTRL_QUIT));
    EXPECT_EQ(ReadTextLine(1), "Backup");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"SAVE", "LOAD", "", "", "", ""}));
    EXPECT_TRUE(MatchesGolden("memory_manager_backup"));
    Manager(KeyScript().Keys("F4 EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Memory Manager");
}

TEST_F(MemoryManagerTest, BackupSavesIntoTheChosenFolderAndAsksBeforeOverwriting)
{
    MakeFolder("BK");
    WriteProgram("PROGA");
    Manager(Backup("F1", 1));
    EXPECT_TRUE(Shows(3, "Complete!"));
    EXPECT_TRUE(Exists("BK\\BACKUP.g1m"));
    EXPECT_FALSE(Exists("BACKUP.g1m"));

    Manager(Backup("F1", 1));
    EXPECT_TRUE(Shows(2, "[BACKUP.g1m  ]"));
    EXPECT_TRUE(Shows(4, "Overwrite OK?"));
    ErrorBoxResetRecord();
    Manager(Backup("F1", 1).Press("AC"));
    EXPECT_EQ(ErrorBoxLastError(), 1);
    {
        // A protected backup is not replaced.
        const ProtectedEntry protectedBackup("BACKUP.g1m");
        Manager(Backup("F1", 1).Press("F1"));
        EXPECT_TRUE(Shows(3, "Data is protected"));
    }
    EXPECT_TRUE(Exists("BK\\BACKUP.g1m"));
    Manager(Backup("F1", 1).Press("F1"));
    EXPECT_TRUE(Shows(3, "Complete!"));
}

TEST_F(MemoryManagerTest, LoadSaysNoDataWithoutABackupAndPutsTheItemsBack)
{
    MakeFolder("BK");
    WriteProgram("PROGA");
    Manager(Backup("F2", 1));
    EXPECT_TRUE(Shows(3, "No Data"));

    Manager(Backup("F1", 1));
    McsInitialize();
    WriteProgram("OTHER");
    ASSERT_FALSE(HasProgram("PROGA"));
    Manager(Backup("F2", 1));
    EXPECT_TRUE(Shows(2, "Overwrite OK?"));
    Manager(Backup("F2", 1).Press("F1"));
    EXPECT_TRUE(Shows(3, "Complete!"));
    EXPECT_TRUE(HasProgram("PROGA"));
}

TEST_F(MemoryManagerTest, OptimisingTheStorageMemorySaysComplete)
{
    WriteFile("A.g1m", "abc");
    Manager(KeyScript().Press("F5").Chars("1"));
    EXPECT_TRUE(Shows(3, "Complete!"));
    EXPECT_EQ(ReadFile("A.g1m"), "abc");
    ErrorBoxResetRecord();
    Manager(KeyScript().Press("F5").Chars("2"));
    EXPECT_EQ(ErrorBoxLastError(), 4);
}

TEST_F(MemoryManagerTest, StorageCopiesRoundTripThroughTheItemListAndTheBrowser)
{
    WriteProgram("PROGA");
    // The item list copies PROGRAM into OUT.g1m at the root ...
    Manager(KeyScript().Press("F1").Keys("DOWN F1 F2").Chars("1").Press("EXE").Chars("OUT").Keys("EXE EXIT EXIT"));
    ASSERT_TRUE(Exists("OUT.g1m"));
    McsInitialize();
    // ... and the browser copies it back into main memory.
    Manager(KeyScript().Press("F2").Keys("F1 F2").Chars("1"));
    EXPECT_TRUE(Shows(3, "Complete!"));
    EXPECT_TRUE(HasProgram("PROGA"));
}

TEST_F(MemoryManagerTest, TheMainMenuRowsRunTheMemoryManagerAndTheLinkApplication)
{
    rig.RunScreen([] { return RunCalculatorSystem(kMemoryRow); }, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Memory Manager");
    EXPECT_EQ(AppRunningIndex, kMemoryRow);
    rig.RunScreen([] { return RunCalculatorSystem(kLinkRow); }, KeyScript());
    EXPECT_EQ(ReadTextLine(1), "Communication");
    EXPECT_EQ(AppRunningIndex, kLinkRow);
}

} // namespace

}  // namespace memory_manager_test
