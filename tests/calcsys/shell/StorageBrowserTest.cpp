// The storage file browser on a small storage image: opening folders, the
// folder operations and their name forms, search, deleting (the cursor
// entry, the marked entries, a break in between), a second visit, and the
// notebook's file selection.
#include "calcsys/shell/StorageBrowser.h"

#include "StorageShellFixture.h"

#include "calcsys/memory/HostHooks.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FileListView.h"
#include "calcsys/shell/KeyQueue.h"

namespace storage_browser_test {

namespace {
using namespace storagetest;

constexpr int kTitleStorage = 505;
constexpr int kTitleNotebook = 543;

constexpr MenuItem Item(std::uint32_t code)
{
    return MenuItem{std::int16_t(code), 2, code};
}

// The memory manager's record of the browser.
const MenuRecord kManagerRecord = {{Item(FILE_MENU_SELECT), Item(FILE_MENU_COPY), Item(FILE_MENU_SEARCH),
                                    Item(FILE_MENU_MAKE_FOLDER), Item(FILE_MENU_RENAME), Item(FILE_MENU_DELETE)}};
// A record without select: DEL deletes the cursor entry.
const MenuRecord kCursorDeleteRecord = {{Item(FILE_MENU_OPEN), {}, {}, {}, {}, Item(FILE_MENU_DELETE)}};
// The notebook's record.
const MenuRecord kNotebookRecord = {{Item(FILE_MENU_OPEN), Item(FILE_MENU_NEW), {}, {}, {}, Item(FILE_MENU_DELETE)}};

class StorageBrowserTest : public StorageShellTest {
protected:
    // Each run starts as a new visit; a run that ended inside a popup leaves
    // no F-key block behind.
    ShellRig::Run Browse(const KeyScript& keys, const MenuRecord& record = kManagerRecord)
    {
        ClearFKeyBlock();
        return rig.RunScreen(
            [&] { return FileSelectScreen(kTitleStorage, "*.*", &record, &list, path, FILE_LIST_STORAGE); }, keys);
    }
    ShellRig::Run Notebook(const KeyScript& keys)
    {
        ClearFKeyBlock();
        return rig.RunScreen([&] {
            return FileSelectScreen(kTitleNotebook, "*.g1e", &kNotebookRecord, &list, path,
                                    FILE_LIST_STORAGE | FILE_LIST_NOTEBOOK);
        }, keys);
    }
    void Files(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            WriteFile(name, "abc");
    }

    std::uint16_t path[kFilePathChars] = {};
};

TEST_F(StorageBrowserTest, ExeOpensOnlyFoldersAndTheFolderOperationsLeaveInside)
{
    MakeFolder("F");
    Files({"F\\IN.g1m", "R.g1m"});
    Browse(KeyScript().Keys("DOWN EXE"));
    EXPECT_EQ(ReadTextLine(2), " [F]");
    EXPECT_EQ(ReadTextLine(3), "« R.g1m       :     3 »");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"SEL", "Copy", "SRC", "MKF", "REN", "DEL"}));

    Browse(KeyScript().Keys("EXE"));
    EXPECT_EQ(std::string(list.folder), "F");
    EXPECT_EQ(ReadTextLine(2), "« IN.g1m      :     3 »");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"SEL", "Copy", "SRC", "", "", "DEL"}));

    Browse(KeyScript().Keys("EXIT"));
    EXPECT_EQ(std::string(list.folder), "");
    EXPECT_EQ(ReadTextLine(2), "« [F]                 »");
    EXPECT_EQ(ReadMenuBar(), (std::vector<std::string>{"SEL", "Copy", "SRC", "MKF", "REN", "DEL"}));
    const ShellRig::Run run = Browse(KeyScript().Keys("EXIT"));
    EXPECT_TRUE(run.returned);
    EXPECT_EQ(run.value, 30002);
}

TEST_F(StorageBrowserTest, MakeFolderRefusesAnExistingNameAndAnEmptyField)
{
    MakeFolder("OLD");
    // EXE on the empty field keeps the form; the existing name shows Invalid Name and keeps it too.
    Browse(KeyScript().Keys("F4 EXE").Chars("OLD").Press("EXE"));
    EXPECT_EQ(ReadTextLine(3), " ?  Invalid Name   ?");
    Browse(KeyScript().Keys("F4 EXE").Chars("OLD").Keys("EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Folder Name");
    EXPECT_EQ(ReadTextLine(2), "[OLD     ]");

    Browse(KeyScript().Press("F4").Chars("NEW").Press("EXE"));
    EXPECT_TRUE(Exists("NEW"));
    EXPECT_EQ(ReadTextLine(2), "« [NEW]               »");
    EXPECT_EQ(ReadTextLine(3), " [OLD]");
}

TEST_F(StorageBrowserTest, RenameToAnExistingNameKeepsTheForm)
{
    MakeFolder("F");
    MakeFolder("G");
    Browse(KeyScript().Press("F5").Chars("G").Press("EXE"));
    EXPECT_EQ(ReadTextLine(3), " ?  Invalid Name   ?");
    Browse(KeyScript().Press("F5").Chars("G").Keys("EXE EXIT"));
    EXPECT_EQ(ReadTextLine(1), "Rename");

    Browse(KeyScript().Press("F5").Chars("H").Press("EXE"));
    EXPECT_FALSE(Exists("F"));
    EXPECT_TRUE(Exists("H"));
    // The cursor on the new name, on the top row.
    EXPECT_EQ(ReadTextLine(2), "« [H]                {E692}»");
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"G", "H"}));
}

TEST_F(StorageBrowserTest, SearchPutsTheCursorOnTheFirstMatchOrSaysNotFound)
{
    Files({"ALPHA.g1m", "BETA.g1m", "BETB.g1m"});
    Browse(KeyScript().Press("F3").Chars("BE").Press("EXE"));
    EXPECT_EQ(ReadTextLine(2), "« BETA.g1m    :     3{E692}»");
    Browse(KeyScript().Press("F3").Chars("ZZ").Press("EXE"));
    EXPECT_EQ(ReadTextLine(3), " ? Not Found       ?");
}

TEST_F(StorageBrowserTest, DeletesTheCursorEntryAndKeepsTheCursorInPlace)
{
    Files({"A.g1m", "B.g1m", "C.g1m"});
    Browse(KeyScript().Keys("DOWN F6 F1"), kCursorDeleteRecord);
    EXPECT_FALSE(Exists("B.g1m"));
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"A.g1m", "C.g1m"}));
    EXPECT_EQ(list.cursor, 1);
    // The last entry: the cursor goes to the new last one.
    Browse(KeyScript().Keys("DOWN F6 F1"), kCursorDeleteRecord);
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"A.g1m"}));
    EXPECT_EQ(ReadTextLine(2), "« A.g1m       :     3 »");
    // F6 (No) deletes nothing.
    Browse(KeyScript().Keys("F6 F6"), kCursorDeleteRecord);
    EXPECT_TRUE(Exists("A.g1m"));
}

TEST_F(StorageBrowserTest, DeletesTheMarkedEntries)
{
    Files({"A.g1m", "B.g1m", "C.g1m", "D.g1m"});
    Browse(KeyScript().Keys("DOWN F1 DOWN F1 F6 F1"));
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"A.g1m", "D.g1m"}));
    EXPECT_EQ(list.cursor, 1);
    EXPECT_EQ(ErrorBoxCount(), 0);
}

TEST_F(StorageBrowserTest, AProtectedFileStaysAndStopsTheMarkedDeletes)
{
    Files({"A.g1m", "B.g1m", "C.g1m"});
    const ProtectedEntry protectedB("\\B.g1m");
    // The cursor entry: the message, and the list stays as it was.
    Browse(KeyScript().Keys("DOWN F6 F1"), kCursorDeleteRecord);
    EXPECT_NE(ReadTextLine(3).find("Data is protected"), std::string::npos);
    Browse(KeyScript().Keys("DOWN F6 F1 EXIT"), kCursorDeleteRecord);
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"A.g1m", "B.g1m", "C.g1m"}));
    EXPECT_EQ(list.cursor, 1);
    // The marked ones: A goes, B stops the deletes before C; the list is read
    // again. (EXIT waits, or the delete loop's break polling would take it.)
    Browse(KeyScript().Keys("F1 DOWN F1 DOWN F1 F6 F1").Pause(100).Press("EXIT"));
    EXPECT_FALSE(Exists("A.g1m"));
    EXPECT_TRUE(Exists("C.g1m"));
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"B.g1m", "C.g1m"}));
    EXPECT_EQ(list.cursor, 0);
    // B first: nothing is deleted and nothing more happens.
    Browse(KeyScript().Keys("F1 DOWN F1 F6 F1").Pause(100).Press("EXIT"));
    EXPECT_TRUE(Exists("C.g1m"));
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"B.g1m", "C.g1m"}));
    EXPECT_EQ(ErrorBoxCount(), 0);
}

// Posts AC at the n-th zero-length sleep, the turn the delete loop gives the keyboard.
int g_breakAtSleep = 0;
HostSleepHandler g_rigSleep = nullptr;
void BreakingSleep(int milliseconds)
{
    if (milliseconds == 0 && --g_breakAtSleep == 0)
        PostKeyEvent(1, 1, 0, 0);
    g_rigSleep(milliseconds);
}

TEST_F(StorageBrowserTest, BreakAfterTheSecondOfFourDeletesShowsTheTwoLeft)
{
    Files({"A.g1m", "B.g1m", "C.g1m", "D.g1m", "E.g1m"});
    g_rigSleep = GetHostSleepHandler();
    g_breakAtSleep = 3;
    SetHostSleepHandler(&BreakingSleep);
    ErrorBoxResetRecord();
    Browse(KeyScript().Press("F1").Press("DOWN").Press("F1").Press("DOWN").Press("F1").Press("DOWN").Keys("F1 F6 F1"));
    SetHostSleepHandler(g_rigSleep);
    EXPECT_EQ(ErrorBoxLastError(), 1);
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"C.g1m", "D.g1m", "E.g1m"}));
    // The list was read again under the box: the marked two that are left and E.
    Browse(KeyScript());
    EXPECT_EQ(ReadTextLine(2), "« C.g1m       :     3 »");
    EXPECT_EQ(ReadTextLine(3), " D.g1m       :     3");
    EXPECT_EQ(ReadTextLine(4), " E.g1m       :     3");
}

TEST_F(StorageBrowserTest, ASecondVisitShowsTheListWithTheCursorOnTheEntryChosenLast)
{
    Files({"A.g1e", "B.g1e", "C.g1e", "X.g1m"});
    ShellRig::Run run = Notebook(KeyScript().Keys("DOWN DOWN F1"));
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.value, FILE_MENU_OPEN);
    EXPECT_EQ(Text(path), "\\\\fls0\\C.g1e");
    run = Notebook(KeyScript().Keys("EXE"));
    EXPECT_EQ(run.value, 30004);
    EXPECT_EQ(Text(path), "\\\\fls0\\C.g1e");
    EXPECT_EQ(ReadTextLine(2), "« C           :     3{E692}»");
}

TEST_F(StorageBrowserTest, TheNotebookListsItsFilesStaysAtTheRootAndAsksForNewNames)
{
    Files({"NOTE.g1e", "PROG.g1m"});
    const ShellRig::Run stay = Notebook(KeyScript().Keys("EXIT EXIT"));
    EXPECT_FALSE(stay.returned);
    EXPECT_EQ(EntryNames(list), (std::vector<std::string>{"NOTE.g1e"}));
    const ShellRig::Run made = Notebook(KeyScript().Press("F2").Chars("NB").Press("EXE"));
    EXPECT_TRUE(made.returned);
    EXPECT_EQ(made.value, FILE_MENU_NEW);
    EXPECT_EQ(Text(path), "\\\\fls0\\NB");
    // The delete question names the notebook file.
    Notebook(KeyScript().Press("F6"));
    EXPECT_EQ(ReadTextLine(3), " ?       Mirtfolio??");
}

TEST_F(StorageBrowserTest, AStorageListPicture)
{
    MakeFolder("DATA");
    Files({"ABC.g1m", "LONGNAME.g1m"});
    Browse(KeyScript().Keys("DOWN DOWN F1"));
    EXPECT_TRUE(MatchesGolden("storage_list"));
}

} // namespace

}  // namespace storage_browser_test
