// The calculator browser's rules without windows: the search for calculators over scripted answers,
// the enabled rules of its commands, the sources it sends and the entry that Transfer all carries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/PcLinkApp.h"
#include "app/browser/BrowserRules.h"
#include "app/browser/ConnectedBrowserRules.h"
#include "app/browser/ImageRegistry.h"
#include "common/Messages.h"
#include "common/link/ConnectDevice.h"
#include "data/ObListEx.h"

namespace connected_browser_rules_test {

namespace {
// A finder that answers from a table: each answer is the result and the calculator's name.
struct ScriptedFinder {
    // A result below zero stands for an index where nothing answers, and the name is copied into
    // the device even then, so a case can check that such a name never reaches the list.
    struct Answer {
        int result;
        const char* name;
    };
    std::vector<Answer> answers;
    // Holds each index asked for, in order, including the one that ends the walk.
    std::vector<int> asked;
    // Plays the part of the real finder: it records the index, writes the scripted name into the
    // caller's device and returns the scripted result. The name goes in by strcpy, so a scripted
    // name must fit szCalcName.
    int operator()(int index, tagCONNECT_DEVICE* device)
    {
        // Recorded before the range check, so a question past the end of the table counts too.
        // That is why a single answer gives the indices 0 and 1.
        asked.push_back(index);
        // Running out of answers counts as a negative answer, so a table needs no closing entry of
        // its own.
        if (std::size_t(index) >= answers.size())
            return -1;
        std::strcpy(device->szCalcName, answers[std::size_t(index)].name);
        return answers[std::size_t(index)].result;
    }
};

// Flattens the found devices to their names in list order, so one comparison checks the count, the
// order and the names together.
std::vector<std::string> Names(const ConnectionList& list)
{
    std::vector<std::string> names;
    for (const auto& device : list)
        names.push_back(device->szCalcName);
    return names;
}
} // namespace

// Runs EnumConnections over scripted answers and compares both what it found and which indices it
// asked for. The walk must start at 0, go up by one and stop at the first negative result,
// whatever its value.
TEST(ConnectedBrowserRules, EnumConnectionsWalksEveryIndexUntilANegativeAnswer)
{
    // In the case of two nameless devices, indices 0 and 1 answer with empty names and become
    // User1 and User2, then index 2 gives -1 and ends the walk. In the last case -2 ends it just
    // as -1 does, and SILENT is dropped although the finder wrote it.
    const struct Case {
        const char* what;
        std::vector<ScriptedFinder::Answer> answers;
        std::vector<std::string> names;
        std::vector<int> asked;
    } cases[] = {
        {"none", {{-1, ""}}, {}, {0}},
        {"one", {{0, "CALC"}}, {"CALC"}, {0, 1}},
        {"two, the first nameless", {{0, ""}, {1, "SECOND"}}, {"User1", "SECOND"}, {0, 1, 2}},
        {"two nameless count on", {{0, ""}, {1, ""}}, {"User1", "User2"}, {0, 1, 2}},
        {"the second does not answer", {{0, "FIRST"}, {-2, "SILENT"}}, {"FIRST"}, {0, 1}},
    };
    tagCOMM_SETTING comm;
    std::strcpy(comm.szComName, "COM3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh finder for each case, so the indices asked in one case do not run into the next.
        ScriptedFinder finder{c.answers, {}};
        // The lambda holds the finder by reference, so the questions land in this local object and
        // can be checked after the call; a copy would keep them to itself.
        const ConnectionList found =
            EnumConnections(comm, [&finder](int index, tagCONNECT_DEVICE* device) { return finder(index, device); });
        EXPECT_EQ(Names(found), c.names);
        EXPECT_EQ(finder.asked, c.asked);
        // Every device found must carry the same link kind, model and close mode, plus the port
        // name from the settings passed in.
        for (const auto& device : found) {
            EXPECT_EQ(device->nLinkKind, LINK_USB);
            EXPECT_EQ(device->nModelType, MODEL_GEN7);
            EXPECT_EQ(device->nCloseMode, 0);
            EXPECT_STREQ(device->comm.szComName, "COM3");
        }
    }
}

// With a finder that never gives a negative result, only the limit can end the walk. Both the list
// and the number of questions must equal MAX_CONNECTIONS, so no extra index is asked once the list
// is full.
TEST(ConnectedBrowserRules, EnumConnectionsEndsAtTheLimitWhenEveryIndexAnswers)
{
    int asked = 0;
    const ConnectionList found = EnumConnections(tagCOMM_SETTING{}, [&asked](int index, tagCONNECT_DEVICE*) {
        ++asked;
        return index;
    });
    EXPECT_EQ(int(found.size()), MAX_CONNECTIONS);
    EXPECT_EQ(asked, MAX_CONNECTIONS);
    // The lambda writes no name, so each device gets a numbered one. The last being User32 ties
    // the numbering, which starts at 1, to a limit of 32.
    EXPECT_STREQ(found.back()->szCalcName, "User32");
}

// The first flag is the connection and the second whether there is data. The pair of no connection
// with data is not pinned here.
TEST(ConnectedBrowserRules, RootTextSaysWhatIsConnected)
{
    EXPECT_STREQ(CalculatorRootText(false, false), "qz-5120 - Not Connected");
    EXPECT_STREQ(CalculatorRootText(true, false), "qz-5120 - No Data");
    EXPECT_STREQ(CalculatorRootText(true, true), "qz-5120");
}

// Each state is copied from an earlier one and changed in a few fields, so a change to an early
// state or to the defaults of CalculatorCommandState carries into the later ones.
TEST(ConnectedBrowserRules, CommandsAreEnabledBySelectionMemoryKindAndConnection)
{
    CalculatorCommandState offline;
    CalculatorCommandState online;
    online.connected = true;
    CalculatorCommandState image = online;  // the calculator's image node selected
    image.selectedCount = 1;
    image.caretKind = NODE_CALCULATOR;
    image.singleKind = NODE_CALCULATOR;
    image.allSelectedImageNodes = true;
    image.clipEmpty = false;
    CalculatorCommandState storageImage = image;
    storageImage.memoryKind = MEMORY_STORAGE;
    CalculatorCommandState storageFolder = storageImage;  // a folder under it
    storageFolder.caretKind = NODE_FOLDER;
    storageFolder.singleKind = -1;
    storageFolder.allSelectedImageNodes = false;
    // The clipboard is filled here so that a disabled Paste on the root comes from the root being
    // selected and not from an empty clipboard.
    CalculatorCommandState root = online;
    root.selectedCount = 1;
    root.rootSelected = true;
    root.clipEmpty = false;
    // Still all image nodes in storage memory, so what disables New Folder and Transfer here is
    // the count of two and the lack of a single kind.
    CalculatorCommandState two = storageImage;
    two.selectedCount = 2;
    two.singleKind = -1;
    CalculatorCommandState emptyClip = image;
    emptyClip.clipEmpty = true;

    const struct Case {
        const char* what;
        unsigned id;
        // A reference, so the states above must be declared before the table and outlive it.
        const CalculatorCommandState& state;
        bool handled;
        bool enabled;
    } cases[] = {
        {"connect offline", ID_BROWSER_CONNECT, offline, true, true},
        {"connect online", ID_BROWSER_CONNECT, online, true, false},
        {"disconnect offline", ID_BROWSER_DISCONNECT, offline, true, false},
        {"disconnect online", ID_BROWSER_DISCONNECT, online, true, true},
        {"capture offline", ID_LINK_SCREEN_CAPTURE, offline, true, true},
        {"capture online", ID_LINK_SCREEN_CAPTURE, online, true, false},
        {"communications offline: the frame's", ID_LINK_COMMUNICATIONS, offline, false, false},
        {"communications online", ID_LINK_COMMUNICATIONS, online, true, false},
        {"paste onto the image", ID_EDIT_PASTE, image, true, true},
        {"paste with an empty clipboard", ID_EDIT_PASTE, emptyClip, true, false},
        {"paste onto the root", ID_EDIT_PASTE, root, true, false},
        {"paste with nothing selected", ID_EDIT_PASTE, online, true, false},
        {"new folder in main memory", ID_BROWSER_NEW_FOLDER, image, true, false},
        {"new folder on the storage image", ID_BROWSER_NEW_FOLDER, storageImage, true, true},
        {"new folder on a folder", ID_BROWSER_NEW_FOLDER, storageFolder, true, false},
        {"new folder, two selected", ID_BROWSER_NEW_FOLDER, two, true, false},
        {"new folder on the root", ID_BROWSER_NEW_FOLDER, root, true, false},
        {"optimise the storage image", ID_BROWSER_OPTIMIZE, storageImage, true, true},
        {"optimise main memory", ID_BROWSER_OPTIMIZE, image, true, false},
        {"optimise a folder", ID_BROWSER_OPTIMIZE, storageFolder, true, false},
        {"transfer the image", ID_BROWSER_TRANSFER_FROM_CALCULATOR, image, true, true},
        {"transfer a folder", ID_BROWSER_TRANSFER_FROM_CALCULATOR, storageFolder, true, false},
        {"transfer two", ID_BROWSER_TRANSFER_FROM_CALCULATOR, two, true, false},
        {"transfer the root", ID_BROWSER_TRANSFER_FROM_CALCULATOR, root, true, false},
        {"open goes to the PC browser", ID_FILE_OPEN, offline, true, true},
        {"copy is the shared view's", ID_EDIT_COPY, image, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so a rule that reports the command as
        // handled without setting the flag fails the check.
        bool enabled = !c.enabled;
        EXPECT_EQ(CalculatorCommandRule(c.id, c.state, enabled), c.handled);
        // For a command that is not handled, the enabled column is only a filler and is not
        // compared.
        if (c.handled) {
            EXPECT_EQ(enabled, c.enabled);
        }
    }
}

// Source 4 fits main memory alone, 5 and 6 fit storage memory alone, and 0 to 3 fit neither.
TEST(ConnectedBrowserRules, OnlyItemsOfAPcImageGoToTheCalculator)
{
    for (int source = 0; source <= 6; ++source) {
        SCOPED_TRACE(source);
        EXPECT_EQ(CalculatorSourceFits(source, MEMORY_MAIN), source == 4);
        EXPECT_EQ(CalculatorSourceFits(source, MEMORY_STORAGE), source == 5 || source == 6);
    }
}

// Pins the exact wording of each refusal, and that CalculatorSourceRefusal and
// CalculatorSourceFits agree for every source and memory kind in the table. Source 7, absent from
// the test above, must be refused with the catalog's reason.
TEST(ConnectedBrowserRules, EverySourceTheCalculatorDoesNotTakeSaysWhy)
{
    const std::string fromCalculator =
        "Items copied from the calculator are on it already: only items of a PC image are sent to it.";
    const std::string catalog =
        "Catalog items go to the calculator through Transmit in their catalog window, not by Paste or drag.";
    const std::string storageIntoMain = "Storage files do not go into the calculator's main memory.";
    const std::string mainIntoStorage = "Main-memory items do not go into the calculator's storage memory.";
    // Each source in each memory kind: the reason, or none where the source fits.
    const struct {
        int source;
        std::string main;
        std::string storage;
    } cases[] = {
        {0, catalog, catalog},
        {1, fromCalculator, fromCalculator},
        {2, fromCalculator, fromCalculator},
        {3, fromCalculator, fromCalculator},
        {4, "", mainIntoStorage},
        {5, storageIntoMain, ""},
        {6, storageIntoMain, ""},
        {7, catalog, catalog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        for (const int kind : {MEMORY_MAIN, MEMORY_STORAGE}) {
            const char* refusal = CalculatorSourceRefusal(c.source, kind);
            // A null refusal means the source fits. This check is needed beside the next one,
            // which turns null into an empty string and so could not tell null from an empty
            // reason.
            EXPECT_EQ(refusal == nullptr, CalculatorSourceFits(c.source, kind));
            EXPECT_EQ(refusal ? std::string(refusal) : std::string(), kind == MEMORY_MAIN ? c.main : c.storage);
        }
    }
}

// The entry travels as an integer, and TransferAllEntry gives it back only if the registry passed
// in still holds it. Another registry, a null one or one emptied since must all yield null.
TEST(ConnectedBrowserRules, TransferAllFindsOnlyAnEntryTheSenderStillHolds)
{
    CImageRegistry registry;
    auto* list = new CObListEx;
    ImageEntry* entry = registry.AddEntry(MEMORY_MAIN, list, "CALC", nullptr, false);
    // Stops the test here, since with a null entry the later comparisons against null would say
    // nothing.
    ASSERT_NE(entry, nullptr);
    const std::uintptr_t parameter = TransferAllParameter(entry);
    EXPECT_EQ(TransferAllEntry(&registry, parameter), entry);
    CImageRegistry other;
    EXPECT_EQ(TransferAllEntry(&other, parameter), nullptr);
    EXPECT_EQ(TransferAllEntry(nullptr, parameter), nullptr);
    // From here the entry pointer may be stale, so the check below passes only the integer taken
    // earlier and never reads through the pointer.
    registry.RemoveAll(-1);
    EXPECT_EQ(TransferAllEntry(&registry, parameter), nullptr);
}

// The second flag chooses between "before" and "after" the main memory arrived. PCLINK_MEMORY_LOW
// has a sentence of its own, which replaces the one about the link closing.
TEST(ConnectedBrowserRules, AConnectFailureNamesWhatWentWrong)
{
    EXPECT_EQ(ConnectFailureText(true, false, PCLINK_APPLICATION_ERROR),
              "Could not connect to the calculator.\nThe link closed before the calculator's main memory arrived.");
    EXPECT_EQ(ConnectFailureText(true, true, PCLINK_APPLICATION_ERROR),
              "Could not connect to the calculator.\nThe link closed after the calculator's main memory arrived.");
    EXPECT_EQ(ConnectFailureText(true, false, PCLINK_MEMORY_LOW),
              "Could not connect to the calculator.\nThe PC ran short of memory while the calculator's data arrived.");
}

}  // namespace connected_browser_rules_test
