// The test mode's storage-memory tests: a file of a chosen size, many small
// numbered files, a sector erased over and over, and fill-and-delete
// patterns that leave the storage memory fragmented for the optimisation.
#include <cstring>

#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/StorageFiles.h"
#include "calcsys/memory/StorageVolume.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/testmode/TestMode.h"
#include "calcsys/shell/testmode/TestModeScreen.h"

using namespace test_mode;

namespace test_mode_storage {
namespace {
// Two key-driven menus create, delete and erase in the storage memory, and each redraws itself
// until a leave key returns to the caller. A pattern is plain data: FindTestPattern picks it by
// key and RunPattern runs its three steps in table order. Creating and deleting both build their
// paths with TestFilePath, so a later step finds by number alone the files an earlier one made. No
// list of created files is kept, and a failed step does not stop the steps after it.
constexpr int kPathLength = 64;

using Step = TestPatternStep;
constexpr Step kNone{Step::None, 0, 0, 0};
constexpr Step kWork{Step::WorkFile, 0, 0, 0};
// The four values are kind, first, last and step. RunStep reads only last for this kind and hands
// it to MakeTestFiles as the count.
constexpr Step Make(int count) { return {Step::Make, 1, static_cast<std::int16_t>(count), 1}; }
constexpr Step Create(int first, int last)
{
    return {Step::Create, static_cast<std::int16_t>(first), static_cast<std::int16_t>(last), 1};
}
// Both ends are included. A step of 2 takes every other file: Delete(1, 2033, 2) removes 1, 3, 5
// and so on up to 2033.
constexpr Step Delete(int first, int last, int step = 1)
{
    return {Step::Delete, static_cast<std::int16_t>(first), static_cast<std::int16_t>(last),
            static_cast<std::int16_t>(step)};
}

// The order inside a row matters, because a Delete needs the files made before it and the place of
// kWork decides whether the work file is opened before, after or between the numbered files. Row A
// leaves number 1010 out around the work file, while row B runs on from 1011 to 1012. The keys
// must stay unique, since the search takes the first match.
constexpr TestPattern kPatterns[] = {
    {'0', false, {Make(kTestFileCount), Delete(1, 1), kNone}},
    {'1', false, {Make(kTestFileCount), Delete(1011, 1011), kNone}},
    {'2', false, {Make(kTestFileCount), Delete(1012, 1012), kNone}},
    {'3', false, {Make(kTestFileCount), Delete(2034, 2034), kNone}},
    {'4', false, {Make(kTestFileCount), Delete(1, 2033, 2), kNone}},
    {'5', false, {Make(kTestFileCount), Delete(2, 2034, 2), kNone}},
    {'6', false, {Make(kTestFileCount), Delete(1, 1011), kNone}},
    {'7', false, {Make(kTestFileCount), Delete(1012, 2034), kNone}},
    {'8', true, {kWork, Create(1, 2033), kNone}},
    {'9', true, {Create(1, 2033), kWork, kNone}},
    {'A', true, {Create(1, 1009), kWork, Create(1011, 2033)}},
    {'B', true, {Create(1, 1011), kWork, Create(1012, 2033)}},
    {'Z', false, {Make(1012), Delete(1012, 1012), kNone}},
};

void ShowComplete()
{
    PrintCells(1, 7, "Complete! Press EXIT", 21);
    WaitExitKey();
}

// Creates numbered files first..last; the first failure shows its number.
bool CreateRun(int first, int last)
{
    // An empty range, such as 1 to 0, creates nothing and counts as success. After a failure the
    // files already made stay in place.
    for (int n = first; n <= last; ++n) {
        std::uint16_t path[kPathLength];
        TestFilePath(path, n);
        // FileCreate takes the size by address, so it needs a variable. Each numbered file asks
        // for 10.
        const std::int32_t size = 10;
        if (FileCreate(path, FS_CREATE_FILE, &size) < 0) {
            ShowErrorBox(n);
            return false;
        }
    }
    return true;
}

// The results of Make and Create are dropped here: the user sees the error box, then the pattern
// goes on.
void RunStep(const Step& step)
{
    switch (step.kind) {
    case Step::Make: MakeTestFiles(step.last); break;
    case Step::Create: CreateRun(step.first, step.last); break;
    case Step::Delete:
        // The step must be above zero for this loop to end, which Delete's default of 1 provides.
        // A file that cannot be deleted shows a box and the loop moves on to the next number.
        for (int n = step.first; n <= step.last; n += step.step) {
            std::uint16_t path[kPathLength];
            TestFilePath(path, n);
            if (FileDelete(path) < 0)
                ShowErrorBox(kErrMemory);
        }
        break;
    case Step::WorkFile:
        if (WorkFileOpen() < 0)
            ShowErrorBox(kErrMemory);
        break;
    case Step::None: break;
    }
}

void RunPattern(const TestPattern& pattern)
{
    // The flag is set for the patterns without a Make step, because MakeTestFiles turns the
    // indicator on by itself.
    if (pattern.busy)
        HostBusyIndicator();
    for (const Step& step : pattern.steps)
        RunStep(step);
}

} // namespace
} // namespace test_mode_storage

void TestFilePath(std::uint16_t* path, int n)
{
    // The number is written in hexadecimal behind the Z, so 16 gives Z0010 and the file name
    // Z0010.g1e. Letter, four digits and terminator take six of the eight bytes.
    char name[8] = "Z";
    Hex4(static_cast<std::uint32_t>(n), name + 1);
    StoragePath(path, name, ".g1e");
}

// The comparison is exact, so a lower-case letter does not find an upper-case key. The result
// points into the constant table and needs no release; an unknown key gives null.
const TestPattern* FindTestPattern(int key)
{
    for (const TestPattern& pattern : test_mode_storage::kPatterns)
        if (pattern.key == key)
            return &pattern;
    return nullptr;
}

void FileTestMenu()
{
    static const char* const kLines[7] = {"[1] Make free file", "[2] Make some files", "[3] TEST Flash Erase",
                                          "[4] Output FLASH DATA", "[5] Output RAM DATA", "[6] --------------",
                                          "[7] Optimize Check"};
    for (;;) {
        ClearVram();
        for (int line = 1; line <= 7; ++line)
            PrintCells(1, line, kLines[line - 1], 21);
        std::int32_t code = 0;
        // A return of 1 means a character key, and other returns carry control codes. The leave
        // keys are therefore tested only in the other branch.
        if (GetKey(&code) == 1) {
            if (code == '1')
                MakeFreeFile();
            else if (code == '2')
                MakeSomeFiles();
            else if (code == '3')
                EraseLoop();
            else if (code == '7')
                OptimizeCheckMenu();
        } else if (IsLeaveKey(code)) {
            return;
        }
    }
}

void MakeFreeFile()
{
    const std::int32_t size = InputNumberScreen("Input File Size", 7, false);
    HostBusyIndicator();
    // A size of 0 ends the action before a name is asked for, and an empty name ends it before
    // anything is created.
    if (size == 0)
        return;
    char name[16] = {};
    InputTextScreen(name, "Input File Name", 8);
    if (name[0] == '\0')
        return;
    std::uint16_t path[test_mode_storage::kPathLength];
    StoragePath(path, name, ".tst");
    if (FileCreate(path, FS_CREATE_FILE, &size) < 0) {
        ShowErrorBox(kBoxFreeFileFailed);
        return;
    }
    test_mode_storage::ShowComplete();
}

void MakeSomeFiles()
{
    const std::int32_t count = InputNumberScreen("Input File Kosuu", 7, false);
    HostBusyIndicator();
    // A count of 0 leaves the loop in CreateRun without a round, so nothing is created and no box
    // appears.
    test_mode_storage::CreateRun(1, count);
}

void EraseLoop()
{
    // Break is enabled before the loop because BreakPressed is the loop's early way out.
    BreakEnable();
    HostBusyIndicator();
    // The sector is checked once, before the first erase; a result of 0 refuses the test so that
    // no erase is started.
    if (FsSectorIsFree(kEraseSector) == 0) {
        ShowErrorBox(kErrMemory);
        return;
    }
    // Each round gives the key producer a turn, so that Break can arrive;
    // the round limit ends the loop where no key ever comes.
    for (int round = 0; round < kEraseRounds; ++round) {
        FsEraseSector(kEraseSector);
        HostSleep(0);
        if (BreakPressed())
            break;
    }
}

int MakeTestFiles(int count)
{
    HostBusyIndicator();
    // Turns the bool into 1 for a full run and 0 for a run that stopped at a failed file.
    return test_mode_storage::CreateRun(1, count) ? 1 : 0;
}

void OptimizeCheckMenu()
{
    for (;;) {
        ClearVram();
        PrintCells(1, 1, "Optimaize Check Mode", 21);
        PrintCells(1, 2, "Select Check Type", 21);
        PrintCells(1, 3, "[0]-[9]  [A]-[Z]", 21);
        PrintCells(1, 5, "X:Flash System Check", 21);
        std::int32_t code = 0;
        if (GetKey(&code) != 1) {
            if (IsLeaveKey(code))
                return;
            continue;
        }
        // X is tested ahead of the table search, so a pattern given that key would never be
        // reached.
        if (code == 'X') {
            if (FsCheck() >= 0)
                test_mode_storage::ShowComplete();
            else
                ShowErrorBox(kErrMemory);
        } else if (const TestPattern* pattern = FindTestPattern(code)) {
            test_mode_storage::RunPattern(*pattern);
        }
    }
}
