/*
 * Checks the error word that a failed operation leaves behind and the one box DispPcLinkError
 * makes of it, then the message boxes, the overwrite question, byte blocks, temporary file names,
 * the hex dump and the string tables. The word, the noted cause, the items not taken and the
 * record of a box already shown are state that outlives a call, so most tests start an operation
 * afresh before adding to it. Boxes go to a scripted interface: a test queues the answer, makes
 * the call, then reads the recorded prompt.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/KesComnStrings.h"
#include "common/Messages.h"
#include "platform/StringTable.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace messages_test {

namespace {
// What the operation of these tests could not do.
const CString kFailed = FailedHeading("paste into", "a.g1s");

// The name of the user's private folder inside the temporary folder.
CString PrivateName()
{
    // The user id keeps the folders of different users apart; the cast matches the argument to %u,
    // as a variadic call requires.
    CString name;
    name.Format("kesmo-%u", unsigned(::getuid()));
    return name;
}
} // namespace

// Holds only while nothing in the process has set the word before. The unset value counts as dealt
// with: the result is 1 and no box opens, although a heading is passed.
TEST(LinkErrorWord, UnsetAfterLoadShowsNothing)
{
    EXPECT_EQ(GetPcLinkError(), 0xFFFFFFFFu);
    EXPECT_EQ(DispPcLinkError(kFailed), 1);
    EXPECT_TRUE(TestUi().Prompts().empty());
}

// The result does not tell whether a box came up: codes 1, 2 and 3 show one and return 1,
// 0xFFFFFFFE and 0xFFFFFFFF return 1 in silence, 0 and 7 return 0 in silence. Only code 1 uses the
// heading passed in.
TEST(LinkErrorWord, CodesAndWhatTheyShow)
{
    struct Case {
        std::uint32_t code;
        const char* shown; // null: nothing shown
        int result;
    };
    const Case cases[] = {
        {1, "Failed to paste into a.g1s", 1},
        {2, "Memory Full Error", 1},
        {3, "Memory is running low. Please close windows and save documents to avoid losing data.", 1},
        {0xFFFFFFFE, nullptr, 1},
        {0xFFFFFFFF, nullptr, 1},
        {0, nullptr, 0},
        {7, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SetPcLinkError(c.code);
        EXPECT_EQ(GetPcLinkError(), c.code);
        std::size_t before = TestUi().Prompts().size();
        if (c.shown)
            TestUi().ExpectMessage(IDOK);
        EXPECT_EQ(DispPcLinkError(kFailed), c.result);
        if (c.shown) {
            ASSERT_EQ(TestUi().Prompts().size(), before + 1);
            const auto& prompt = TestUi().Prompts().back();
            EXPECT_EQ(prompt.text, CString(c.shown));
            EXPECT_EQ(prompt.style, unsigned(MB_OK));
        } else {
            EXPECT_EQ(TestUi().Prompts().size(), before);
        }
    }
    // Starting an operation puts 1 in the word, not 0, so a failure that sets nothing more exact
    // still shows the general box.
    InitPcLinkError();
    EXPECT_EQ(GetPcLinkError(), 1u);
}

// Showing the box does not use up the word: it is still 2 afterwards, and a second display opens a
// second box.
TEST(LinkErrorWord, MemoryFullShowsOncePerCall)
{
    SetPcLinkError(2);
    TestUi().ExpectMessage();
    TestUi().ExpectMessage();
    EXPECT_EQ(DispPcLinkError(kFailed), 1);
    EXPECT_EQ(DispPcLinkError(kFailed), 1);
    EXPECT_EQ(TestUi().MessageTexts().size(), 2u);
    EXPECT_EQ(GetPcLinkError(), 2u);
}

TEST(LinkErrorWord, MemoryFullNamesTheItemsNotTakenOfThisOperation)
{
    // The box names the first item noted and how many were; the next operation starts without notes.
    struct Case {
        std::vector<const char*> notes;
        const char* shown;
    } cases[] = {
        {{}, "Memory Full Error"},
        {{"DIR/a.txt"}, "Memory Full Error\nNot taken, for want of room: DIR/a.txt"},
        {{"ROOT.bin", "DIR/b.txt", "DIR/c.txt"}, "Memory Full Error\nNot taken, for want of room: 3 items, the first ROOT.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Has to come before the notes, because it drops those of the previous case. If
        // "DIR/a.txt" survived into the last case, the box would speak of 4 items and name that
        // one first.
        InitPcLinkError();
        for (const char* name : c.notes)
            NoteNotTaken(name);
        SetPcLinkError(PCLINK_MEMORY_FULL);
        const std::size_t before = TestUi().Prompts().size();
        TestUi().ExpectMessage(IDOK);
        EXPECT_EQ(DispPcLinkError(kFailed), 1);
        ASSERT_EQ(TestUi().Prompts().size(), before + 1);
        EXPECT_EQ(TestUi().Prompts().back().text, CString(c.shown));
    }
    ResetPcLinkError();
    EXPECT_EQ(NotTakenText(), CString());
}

TEST(LinkErrorWord, ACauseNotedBySilentStepIsNamedInTheOneBox)
{
    // A step that shows nothing notes why it failed: the general box says it on its second line;
    // the first cause counts, and the next operation starts without one.
    InitPcLinkError();
    NotePcLinkFailureCause("The storage image file a.g1s could not be opened: Is a directory.");
    NotePcLinkFailureCause("a later cause");
    std::size_t before = TestUi().Prompts().size();
    TestUi().ExpectMessage(IDOK);
    EXPECT_EQ(DispPcLinkError(kFailed), 1);
    ASSERT_EQ(TestUi().Prompts().size(), before + 1);
    EXPECT_EQ(TestUi().Prompts().back().text,
              CString("Failed to paste into a.g1s\nThe storage image file a.g1s could not be opened: Is a directory."));
    InitPcLinkError();
    before = TestUi().Prompts().size();
    TestUi().ExpectMessage(IDOK);
    EXPECT_EQ(DispPcLinkError(kFailed), 1);
    ASSERT_EQ(TestUi().Prompts().size(), before + 1);
    EXPECT_EQ(TestUi().Prompts().back().text, CString(kFailed));
}

TEST(LinkErrorWord, TheBoxIsHeadedByWhatFailedWithTheCauseBelow)
{
    EXPECT_EQ(FailedHeading("optimise", "/data/B.g1s"), CString("Failed to optimise /data/B.g1s"));
    EXPECT_EQ(FailedHeading("save", ""), CString("Failed to save"));
    // A heading that names nothing falls back on the general word, with the cause still below it.
    InitPcLinkError();
    NotePcLinkFailureCause("why");
    TestUi().ExpectMessage(IDOK);
    EXPECT_EQ(DispPcLinkError(CString()), 1);
    EXPECT_EQ(TestUi().Prompts().back().text, CString("Application ERROR.\nwhy"));
    TestUi().VerifyAndClear();
}

// Each case would go wrong in its own way without the restore: the first would show the heading
// without "why", the second would open a general box that no answer was queued for, the third
// would show the heading instead of the memory full text.
TEST(LinkErrorWord, ASavedStateComesBackWhole)
{
    // Code between a failure and its message (freeing a selection, the command rules) may reset the
    // word; the state it saved and puts back still shows the one box of the failure.
    struct Case {
        const char* what;
        std::function<void()> failure;
        const char* shown;  // null: nothing more
    } cases[] = {
        {"a cause noted", [] { NotePcLinkFailureCause("why"); }, "Failed to paste into a.g1s\nwhy"},
        {"a box shown",
         [] {
             TestUi().ExpectMessage(IDOK);
             ErrorMessage(IDS_FAILED_OPEN, "a.cat");
         },
         nullptr},
        {"items not taken",
         [] {
             NoteNotTaken("DIR/a.txt");
             SetPcLinkError(PCLINK_MEMORY_FULL);
         },
         "Memory Full Error\nNot taken, for want of room: DIR/a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitPcLinkError();
        c.failure();
        const PcLinkErrorState kept = SavePcLinkError();
        InitPcLinkError();
        RestorePcLinkError(kept);
        const std::size_t before = TestUi().Prompts().size();
        if (c.shown)
            TestUi().ExpectMessage(IDOK);
        EXPECT_EQ(DispPcLinkError(kFailed), 1);
        ASSERT_EQ(TestUi().Prompts().size(), before + (c.shown ? 1u : 0u));
        if (c.shown) {
            EXPECT_EQ(TestUi().Prompts().back().text, CString(c.shown));
        }
        TestUi().VerifyAndClear();
    }
}

// Runs each case with both ways of starting an operation, as either must forget earlier boxes.
// What counts is the kind of box, not its text: FileErrorMessage and ConfirmMessage use the same
// string id, yet only the first silences the general box.
TEST(LinkErrorWord, ApplicationErrorOnlyWhenNoErrorSaidWhy)
{
    // An operation that fails after one of its steps showed an error box has said why: the general
    // box does not follow. A question or a notice says no why, and the general box still does.
    struct Case {
        const char* what;
        std::function<void()> shown;  // the box a step shows before the operation fails, if any
        bool general;                 // whether the operation's own box follows
    } cases[] = {
        {"nothing shown", nullptr, true},
        {"an error", [] { ErrorMessage(IDS_FAILED_OPEN, "a.cat"); }, false},
        {"an error with its reason", [] { ErrorMessageWithDetail(IDS_FAILED_OPEN_COM, "the port is busy"); }, false},
        {"a file error", [] { FileErrorMessage(IDS_FAILED_SAVE, "b.cat", "no room"); }, false},
        {"a question", [] { ConfirmMessage(MB_YESNO, IDS_FAILED_SAVE, "b.cat"); }, true},
        {"a notice", [] { InformationMessage(MB_OK, IDS_FAILED_SAVE, "b.cat"); }, true},
    };
    for (const Case& c : cases) {
        for (const bool init : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (init ? ", InitPcLinkError" : ", SetPcLinkError"));
            const std::size_t before = TestUi().Prompts().size();
            if (init)
                InitPcLinkError();
            else
                SetPcLinkError(PCLINK_APPLICATION_ERROR);
            // The first case has an empty function, and calling an empty std::function throws, so
            // it is tested before use.
            if (c.shown) {
                TestUi().ExpectMessage(IDOK);
                c.shown();
            }
            // Counted after the step's own box, so that the checks below see only what
            // DispPcLinkError adds. For "an error" the count goes from n to n+1 here, stays there
            // after the display, and reaches n+2 with the next operation.
            const std::size_t afterStep = TestUi().Prompts().size();
            if (c.general)
                TestUi().ExpectMessage(IDOK);
            EXPECT_EQ(DispPcLinkError(kFailed), 1);
            if (c.general) {
                ASSERT_EQ(TestUi().Prompts().size(), afterStep + 1);
                EXPECT_EQ(TestUi().Prompts().back().text, CString(kFailed));
            } else {
                EXPECT_EQ(TestUi().Prompts().size(), afterStep);
            }
            // A box of an earlier operation does not silence the next one's.
            const std::size_t shown = TestUi().Prompts().size();
            InitPcLinkError();
            TestUi().ExpectMessage(IDOK);
            EXPECT_EQ(DispPcLinkError(kFailed), 1);
            ASSERT_EQ(TestUi().Prompts().size(), shown + 1);
            EXPECT_EQ(TestUi().Prompts().back().text, CString(kFailed));
            EXPECT_EQ(afterStep, before + (c.shown ? 1u : 0u));
        }
    }
}

TEST(MessageBoxes, FormatStyleAndHelpId)
{
    TestUi().ExpectMessage(IDOK);
    TestUi().ExpectMessage(IDNO);
    TestUi().ExpectMessage(IDOK);
    EXPECT_EQ(ErrorMessage(IDS_FAILED_OPEN, "a.cat"), IDOK);
    EXPECT_EQ(ConfirmMessage(MB_YESNO, IDS_FAILED_SAVE, "b.cat"), IDNO);
    EXPECT_EQ(InformationMessage(MB_OK, 99999), IDOK); // unknown id: empty text
    const auto& p = TestUi().Prompts();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].text, CString("Failed to open a.cat "));
    EXPECT_EQ(p[0].helpId, unsigned(IDS_FAILED_OPEN));
    EXPECT_EQ(p[1].text, CString("Failed to save b.cat "));
    // The question adds only its icon to the buttons asked for, while the notice also gets
    // MB_TASKMODAL; MB_OK is 0 and leaves no trace in the style.
    EXPECT_EQ(p[1].style, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(p[2].text, CString(""));
    EXPECT_EQ(p[2].style, unsigned(MB_ICONINFORMATION | MB_TASKMODAL));
}

// The limit applies to the finished text, not to the argument: of 1023 characters the opening
// words take 15, which leaves 1008 of the 5000 letters.
TEST(MessageBoxes, LongArgumentIsCutNotOverrun)
{
    std::string name(5000, 'n');
    TestUi().ExpectMessage();
    ErrorMessage(IDS_FAILED_LOAD, name.c_str());
    const CString& text = TestUi().Prompts().back().text;
    EXPECT_EQ(text.GetLength(), 1023);
    EXPECT_EQ(text.Left(15), CString("Failed to load "));
}

// The result is 0 for yes, 1 for no and 2 for yes to all. The last argument offers yes to all;
// when it is 0, that answer counts as no, so nothing is replaced on the strength of a choice not
// offered.
TEST(OverwriteQuestion, TextAndAnswers)
{
    TestUi().ExpectOverwrite(OverwriteYes);
    EXPECT_EQ(DispOverWrite(IDS_OVERWRITE, "PROG1", 0), 0);
    EXPECT_EQ(TestUi().Prompts().back().text, CString("PROG1\nWould you like to replace the existing file."));
    EXPECT_FALSE(TestUi().Prompts().back().allowAll);

    // A null name leaves the text unformatted, "%s" included.
    TestUi().ExpectOverwrite(OverwriteNo);
    EXPECT_EQ(DispOverWrite(IDS_OVERWRITE, nullptr, 1), 1);
    EXPECT_EQ(TestUi().Prompts().back().text, CString("%s\nWould you like to replace the existing file."));
    EXPECT_TRUE(TestUi().Prompts().back().allowAll);

    TestUi().ExpectOverwrite(OverwriteYesToAll);
    EXPECT_EQ(DispOverWrite(IDS_OVERWRITE, "X", 1), 2);
    // Yes to all cannot come back when it was not offered.
    TestUi().ExpectOverwrite(OverwriteYesToAll);
    EXPECT_EQ(DispOverWrite(IDS_OVERWRITE, "X", 0), 1);
}

// A size of 0 still gives a block that has to be freed, so null stands for a refusal, as with a
// negative size. DeleteMyBytes takes the address of the pointer in order to null it.
TEST(MemoryRoutines, BlocksAndCopies)
{
    void* p = NewByteCanFail(0);
    EXPECT_NE(p, nullptr);
    DeleteMyBytes(&p);
    EXPECT_EQ(p, nullptr);
    DeleteMyBytes(&p); // already null: nothing
    EXPECT_EQ(NewByteCanFail(-1), nullptr);
    p = NewByteCanFail(8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(p)[7], 0);
    DeleteMyBytes(&p);

    EXPECT_EQ(CopyGlobalHandle(nullptr), nullptr);
    auto source = CByteBlock::FromBytes("abc", 3);
    auto copy = CopyGlobalHandle(source.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->size(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(copy->data()), 3), "abc");
    EXPECT_NE(copy->data(), source->data());
}

// Compares the end of the path and looks for the folder by its prefix, so the test depends neither
// on the place of the temporary folder nor on the user running it.
TEST(TempFiles, NamesInThePrivateFolder)
{
    const struct {
        CString (*get)();
        const char* name;
    } files[] = {
        {GetTempMcsFileName, "_TempMcs.g1r"},       {GetTempFlashFileName, "_TempFls.g1s"},
        {GetTempClipMcsFileName, "_CLIPMcs.g1r"},   {GetTempClipFlashFileName, "_CLIPFls.g1s"},
        {GetTempDropMcsFileName, "_DropMcs.g1r"},   {GetTempDropFlashFileName, "_DropFls.g1s"},
    };
    for (const auto& f : files) {
        CString path = f.get();
        EXPECT_EQ(path.Right(int(std::strlen(f.name))), CString(f.name));
        EXPECT_NE(path.Find("/kesmo-"), -1) << path.GetString();
    }
}

// Each case spoils the private folder in one way, then asks all six getters. Each must return an
// empty name, show a message with the path and the reason, and leave PCLINK_REPORTED in the word.
TEST(TempFiles, RefusedPrivateFolderFailsWithAMessageAndNoName)
{
    // Copied at once, because the pointer from getenv may no longer be valid after setenv. An
    // unset variable is remembered as an empty text.
    const std::string before = std::getenv("KES_TEMP_DIR") ? std::getenv("KES_TEMP_DIR") : "";
    ScratchFolder elsewhere;
    const struct {
        const char* name;
        // Giving a folder to another user takes superuser rights, so an ordinary run passes over
        // that case.
        bool needsSuperuser;
        // The reason the message gives.
        const char* reason;
        // Makes the private folder of `temp` unusable; false when the case cannot be set up.
        bool (*spoil)(const CString& temp, const CString& elsewhere);
    } cases[] = {
        {"a planted link", false, "it is a symbolic link",
         [](const CString& temp, const CString& other) {
             // Path and name are joined without a separator, so the path has to bring its own. The
             // link leads to a folder that exists: it must be refused for being a link, not for
             // leading nowhere.
             return ::symlink(other.GetString(), (temp + PrivateName()).GetString()) == 0;
         }},
        {"another owner", true, "it belongs to another user",
         [](const CString& temp, const CString&) {
             const CString folder = temp + PrivateName();
             return ::mkdir(folder.GetString(), 0700) == 0 && ::chown(folder.GetString(), 4321, 4321) == 0;
         }},
        {"a file in its place", false, "it is not a folder",
         [](const CString& temp, const CString&) {
             return WriteWholeFile((temp + PrivateName()).GetString(), "x", 1);
         }},
        {"a temporary folder that is not there", false, "No such file or directory",
         [](const CString& temp, const CString&) { return ::rmdir(temp.GetString()) == 0; }},
    };
    CString (*const getters[])() = {GetTempMcsFileName,     GetTempFlashFileName,     GetTempClipMcsFileName,
                                    GetTempClipFlashFileName, GetTempDropMcsFileName, GetTempDropFlashFileName};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsSuperuser && ::geteuid() != 0)
            continue;
        ScratchFolder temp;
        ::setenv("KES_TEMP_DIR", temp.Path().GetString(), 1);
        ASSERT_TRUE(c.spoil(temp.Path(), elsewhere.Path()));
        // A refusal is not remembered for the next getter: each one tries again and shows its own
        // message. The reset keeps state left by one from answering for another.
        for (auto get : getters) {
            ResetPcLinkError();
            TestUi().ExpectMessage();
            EXPECT_TRUE(get().IsEmpty());
            ASSERT_FALSE(TestUi().MessageTexts().empty());
            const CString shown = TestUi().MessageTexts().back();
            // Position 0 means the message begins with these words. All six file names start with
            // an underscore, so one prefix fits every getter.
            EXPECT_EQ(shown.Find(CString("Failed to open ") + temp.Path() + PrivateName() + "/_"), 0)
                << shown.GetString();
            // The folder and the reason are named.
            EXPECT_NE(shown.Find(CString("the temporary folder ") + temp.Path() + PrivateName() +
                                 "/ could not be made: " + c.reason),
                      -1)
                << shown.GetString();
            EXPECT_EQ(GetPcLinkError(), PCLINK_REPORTED);
        }
        // Nothing was made in the folder that was linked to.
        EXPECT_EQ(::rmdir(elsewhere.Path().GetString()), 0);
        ASSERT_EQ(::mkdir(elsewhere.Path().GetString(), 0700), 0);
    }
    ::setenv("KES_TEMP_DIR", before.c_str(), 1);
    EXPECT_FALSE(GetTempMcsFileName().IsEmpty());
}

// A row holds sixteen bytes with an extra blank after the eighth, and ends in CR LF even when
// short. The 18 bytes therefore give one full row and a second with b0 and b1.
TEST(DebugTrace, HexDumpLayout)
{
    unsigned char bytes[18];
    for (int i = 0; i < 18; ++i)
        bytes[i] = std::uint8_t(0xA0 + i);
    EXPECT_EQ(FormatHexDump(bytes, 18),
              CString("a0 a1 a2 a3 a4 a5 a6 a7  a8 a9 aa ab ac ad ae af\r\nb0 b1\r\n"));
    EXPECT_EQ(SetDebugMode(3), 3);
    DebugTrace(nullptr);
    DebugDump(bytes, 2);
    SetDebugMode(0);
}

TEST(UsbName, NoDeviceGivesMinusOne)
{
    char buffer[260] = "";
    EXPECT_LT(GetUSBDeviceName(0, buffer, sizeof buffer), 0);
}

// Id 3026 already has a text, and the registered table must win over it only while registered.
// Taking the table out again also matters to other tests, which expect "Application ERROR." as the
// fallback heading.
TEST(StringTables, ProgramTableIsSearchedFirst)
{
    static const StringTableEntry programStrings[] = {{3026, "program's own"}, {127, "ZQ731"}};
    EXPECT_EQ(LoadResString(3026), CString("Application ERROR."));
    RegisterStringTable("TestProgram", programStrings, 2, true);
    EXPECT_EQ(LoadResString(127), CString("ZQ731"));
    EXPECT_EQ(LoadResString(3026), CString("program's own"));
    UnregisterStringTable("TestProgram");
    EXPECT_EQ(LoadResString(3026), CString("Application ERROR."));
}

}  // namespace messages_test
