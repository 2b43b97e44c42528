/*
 * Checks the application's decision rules without opening a window. Most tests run a table of
 * inputs and expected results through a plain function or a CPcLinkApp built with null
 * collaborators. Where state carries over from one call to the next, as in the recent file list,
 * the save mode and the image lists, a short sequence follows the table. Stored values come from
 * an in-memory store or from an ini file in a scratch folder.
 */
#include <gtest/gtest.h>

#include "app/AppSettings.h"
#include "app/PcLinkApp.h"
#include "app/PcLinkAppRules.h"
#include "app/PcLinkAppStrings.h"
#include "app/shell/DialogRules.h"
#include "platform/Profile.h"
#include "tests/app/PcLinkAppTestStore.h"
#include "tests/support/ScratchFolder.h"

namespace pc_link_app_rules_test {

// The first argument alone decides. The two embedding switches give an empty path even with a file
// name behind them, the short one in either case, but another leading dash is taken as part of a
// name, as "-x.cat" shows.
TEST(AppCommandLine, OnlyAPathOpens)
{
    struct Case {
        std::vector<CString> arguments;
        const char* path;
    };
    const Case cases[] = {
        {{}, ""},
        {{""}, ""},
        {{"-e"}, ""},
        {{"-E"}, ""},
        {{"-embedding", "x.cat"}, ""},
        {{"/e"}, "/e"},  // an absolute path here
        {{"/home/u/Exam.cat"}, "/home/u/Exam.cat"},
        {{"-x.cat"}, "-x.cat"},
        {{"first.cat", "second.cat"}, "first.cat"},
        {{"with space.cat"}, "with space.cat"},
    };
    // The failure message reads the first argument, so the case with no arguments needs its own
    // branch.
    for (const Case& c : cases)
        EXPECT_STREQ(CommandLinePath(c.arguments), c.path) << (c.arguments.empty() ? "" : c.arguments[0].GetString());
}

TEST(AppRecentFiles, EntriesByCommandId)
{
    MemorySettingsStore store;
    // The list has ten slots, and command 57616 stands for File1. File3 is therefore 57616 + 2 =
    // 57618 and File10 is 57625. File11 lies past the end, so 57626 finds nothing, and the gap at
    // File2 makes 57617 fail as well.
    store.values[{"Recent File List", "File1"}] = "/d/one.cat";
    store.values[{"Recent File List", "File3"}] = "/d/three.g1r";
    store.values[{"Recent File List", "File10"}] = "/d/ten.cat";
    store.values[{"Recent File List", "File11"}] = "/d/eleven.cat";
    CPcLinkApp app({&store, nullptr, nullptr, nullptr});
    app.RecentFiles().Read(store);
    struct Case {
        UINT id;
        int result;
        const char* path;
    };
    const Case cases[] = {
        {57615, 0, ""}, {57616, 1, "/d/one.cat"}, {57617, 0, ""}, {57618, 1, "/d/three.g1r"},
        {57625, 1, "/d/ten.cat"}, {57626, 0, ""}, {0, 0, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a failed lookup empties the path instead of leaving the
        // caller's old text in it.
        CString path = "left over";
        EXPECT_EQ(app.GetRecentFileName(c.id, path), c.result) << c.id;
        EXPECT_STREQ(path, c.path) << c.id;
    }

    // A reopened file moves to the top, a new one pushes the last entry off the end; only what the
    // list holds is written.
    app.AddToRecentFileList("/d/three.g1r");
    app.AddToRecentFileList("/d/new.cat");
    app.RecentFiles().Write(store);
    EXPECT_EQ(store.Get("Recent File List", "File1"), "/d/new.cat");
    EXPECT_EQ(store.Get("Recent File List", "File2"), "/d/three.g1r");
    EXPECT_EQ(store.Get("Recent File List", "File3"), "/d/one.cat");
    EXPECT_EQ(store.values.count({"Recent File List", "File4"}), 0u);
    // File10 was in the store from the start, so its absence shows that Write also removes entries
    // the list has dropped.
    EXPECT_EQ(store.values.count({"Recent File List", "File10"}), 0u);
}

TEST(AppFileDialog, OpenAndImageSaveStringsSplit)
{
    CPcLinkApp app({nullptr, nullptr, nullptr, nullptr});  // registers the program's strings
    // A null title or folder stands for a caller that passes none: the title falls back to "Open"
    // or "Save As", and the initial folder stays empty.
    struct Case {
        bool open;
        UINT id;
        const char* path;
        const char* title;
        const char* folder;
        const char* extension;
        const char* name;
        const char* filter;
        const char* expectedTitle;
    };
    const Case cases[] = {
        // Both catalog forms, the text (.cat) and the record (.kes) files.
        {true, IDS_OPEN_FILTER, "", nullptr, nullptr, "cat", "",
         "KESMO file (*.cat;*.kes)|*.cat;*.kes|Bitmap file (*.bmp;*.dib)|*.bmp;*.dib||", "Open"},
        {false, IDS_IMAGE_SAVE_FILTER, "", nullptr, "/data/", "bmp", "*.bmp",
         "Bitmap file (*.bmp;*.dib)|*.bmp;*.dib|TIFF file (*.tif)|*.tif|PCX file (*.pcx)|*.pcx||", "Save As"},
        {false, IDS_IMAGE_SAVE_FILTER, "/home/u/pic/SCREEN1.bmp", "Save Picture", nullptr, "bmp", "SCREEN1.bmp",
         "Bitmap file (*.bmp;*.dib)|*.bmp;*.dib|TIFF file (*.tif)|*.tif|PCX file (*.pcx)|*.pcx||", "Save Picture"},
        {true, IDS_CATALOG_SAVE_FILTER, "", nullptr, nullptr, "KESMO file (*.cat)|*.cat||", "", "", "Open"},
    };
    // A given path supplies just its file name, so "/home/u/pic/SCREEN1.bmp" replaces "*.bmp" with
    // "SCREEN1.bmp" and leaves the initial folder empty. The catalog save string in the last row
    // is not divided into parts; the whole of it lands in the extension, while name and filter
    // stay empty.
    for (const Case& c : cases) {
        const PromptFileRequest r = MakePromptFileRequest(c.open, c.id, c.path, c.title, c.folder);
        EXPECT_EQ(r.bOpen, c.open);
        EXPECT_STREQ(r.defaultExtension, c.extension) << c.id;
        EXPECT_STREQ(r.fileName, c.name) << c.id;
        EXPECT_STREQ(r.filter, c.filter) << c.id;
        EXPECT_STREQ(r.title, c.expectedTitle) << c.id;
        EXPECT_STREQ(r.initialFolder, c.folder ? c.folder : "") << c.id;
        EXPECT_EQ(r.flags, c.open ? kFileDialogOpenFlags : kFileDialogSaveFlags);
    }
}

// Mode 0 asks with a message box and mode 1 with the prompt that offers the two "all" answers,
// which lead to modes 2 and 3. Those modes ask nothing and ignore the answer, so even IDCANCEL
// saves or closes. An answer the mode does not know stops: All Save in mode 0, or 0 in mode 1.
TEST(AppSaveMode, ModeAndAnswerGiveStepAndNextMode)
{
    struct Case {
        int mode;
        int answer;
        SaveQuestion question;
        SaveStep step;
        int next;
    };
    const Case cases[] = {
        {0, IDYES, SAVEQUESTION_MESSAGE_BOX, SAVESTEP_SAVE, 0},
        {0, IDNO, SAVEQUESTION_MESSAGE_BOX, SAVESTEP_CLOSE, 0},
        {0, IDCANCEL, SAVEQUESTION_MESSAGE_BOX, SAVESTEP_STOP, 0},
        {0, SAVECONFIRM_ALL_SAVE, SAVEQUESTION_MESSAGE_BOX, SAVESTEP_STOP, 0},
        {1, IDYES, SAVEQUESTION_PROMPT, SAVESTEP_SAVE, 1},
        {1, IDNO, SAVEQUESTION_PROMPT, SAVESTEP_CLOSE, 1},
        {1, IDCANCEL, SAVEQUESTION_PROMPT, SAVESTEP_STOP, 1},
        {1, SAVECONFIRM_ALL_SAVE, SAVEQUESTION_PROMPT, SAVESTEP_SAVE, 2},
        {1, SAVECONFIRM_ALL_CLOSE, SAVEQUESTION_PROMPT, SAVESTEP_CLOSE, 3},
        {1, 0, SAVEQUESTION_PROMPT, SAVESTEP_STOP, 1},
        {2, IDCANCEL, SAVEQUESTION_NONE, SAVESTEP_SAVE, 2},
        {3, IDCANCEL, SAVEQUESTION_NONE, SAVESTEP_CLOSE, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveQuestionFor(c.mode), c.question) << c.mode << " " << c.answer;
        const SaveOutcome outcome = ApplySaveAnswer(c.mode, c.answer);
        EXPECT_EQ(outcome.step, c.step) << c.mode << " " << c.answer;
        EXPECT_EQ(outcome.nextMode, c.next) << c.mode << " " << c.answer;
    }

    // Four modified documents closing in one go: the second answers "All Close", so the last two
    // close without a question.
    CPcLinkApp app({nullptr, nullptr, nullptr, nullptr});
    // The mode is kept in the application object, which is how one document's answer reaches the
    // next. The first IDYES leaves it at the prompt; the second answer moves it to close-all, so
    // the callback runs twice for four documents.
    app.m_nSaveMode = SAVEMODE_PROMPT;
    const int answers[] = {IDYES, SAVECONFIRM_ALL_CLOSE};
    int asked = 0;
    std::vector<SaveStep> steps;
    for (int document = 0; document < 4; ++document)
        steps.push_back(app.RunSaveRule([&](SaveQuestion q) {
            EXPECT_EQ(q, SAVEQUESTION_PROMPT);
            return answers[asked++];
        }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(steps, (std::vector<SaveStep>{SAVESTEP_SAVE, SAVESTEP_CLOSE, SAVESTEP_CLOSE, SAVESTEP_CLOSE}));
    EXPECT_EQ(app.m_nSaveMode, SAVEMODE_CLOSE_ALL);
}

TEST(AppCommands, EnabledAndCheckedPerModelType)
{
    struct Case {
        UINT id;
        int model;
        bool enabled;
        bool checked;
    };
    CommandContext base;
    base.bToolBarVisible = true;
    // Disagrees with the visible toolbar above, so the two 59392 rows tell the sources of the tick
    // apart: model type 2 is ticked from the visible bar, model type 4 is unticked from this 0.
    base.nToolBarSetting = 0;
    base.bStatusBarVisible = true;
    base.bKeypadExists = true;
    const Case cases[] = {
        {51021, 2, true, false}, {51021, 4, false, false}, {51025, 3, true, false}, {51026, 4, false, false},
        {59392, 2, true, true},   // the toolbar as shown
        {59392, 4, false, false}, // the kept setting while model type 4 hides it
        {59393, 3, true, true}, {59393, 4, false, true},
        {51013, 2, true, true}, {51013, 3, true, false}, {51014, 3, true, true}, {51027, 4, true, true},
        {51027, 2, true, false}, {51011, 4, true, true}, {51022, 4, true, false}, {51023, 2, true, false},
        {57601, 4, true, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so that the model type is the one thing that differs from the
        // base.
        CommandContext context = base;
        context.nModelType = c.model;
        const CommandUpdate u = UpdateAppCommand(c.id, context);
        EXPECT_TRUE(u.bHandled) << c.id;
        EXPECT_EQ(u.bEnabled, c.enabled) << c.id << " in " << c.model;
        EXPECT_EQ(u.bChecked, c.checked) << c.id << " in " << c.model;
    }
    EXPECT_FALSE(UpdateAppCommand(57603, base).bHandled);  // Save belongs to the documents

    struct CloseAllCase {
        int model;
        bool catalogOrImage;
        bool textOrGrid;
        bool enabled;
    };
    // Which flag counts depends on the model type: with 2 an open text or grid does not enable
    // Close All, with 4 it does.
    const CloseAllCase closeAll[] = {
        {2, false, false, false}, {2, true, false, true}, {2, false, true, false},
        {4, false, true, true}, {4, false, false, false},
    };
    for (const CloseAllCase& c : closeAll) {
        CommandContext context;
        context.nModelType = c.model;
        context.bCatalogOrImageOpen = c.catalogOrImage;
        context.bTextOrGridOpen = c.textOrGrid;
        EXPECT_EQ(UpdateAppCommand(51015, context).bEnabled, c.enabled) << c.model << c.catalogOrImage << c.textOrGrid;
    }

    EXPECT_EQ(ModelTypeOfCommand(51013), 2);
    EXPECT_EQ(ModelTypeOfCommand(51014), 3);
    EXPECT_EQ(ModelTypeOfCommand(51027), 4);
    // A command that selects no model type gives 0, even though its number lies next to one that
    // does.
    EXPECT_EQ(ModelTypeOfCommand(51012), 0);
    EXPECT_EQ(BaudRateForModelType(2), 9600u);
    EXPECT_EQ(BaudRateForModelType(3), 38400u);
    EXPECT_EQ(BaudRateForModelType(4), 38400u);
}

// Model types 2 and 3 grey the .g1r, .g1m and .g1s files tried here, and 4 greys .cat and .kes. A
// .bmp stays available under both 2 and 4.
TEST(AppCommands, RecentFileGreying)
{
    struct Case {
        const char* path;
        int model;
        bool greyed;
    };
    const Case cases[] = {
        {"/d/a.cat", 2, false}, {"/d/a.kes", 3, false}, {"/d/a.g1r", 2, true}, {"/d/a.g1m", 3, true},
        {"/d/a.g1s", 2, true},  {"/d/a.cat", 4, true},  {"/d/a.kes", 4, true}, {"/d/a.g1r", 4, false},
        {"/d/a.g1s", 4, false}, {"/d/a.bmp", 4, false}, {"/d/a.bmp", 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentFileGreyed(c.model, c.path), c.greyed) << c.path << " in " << c.model;
}

TEST(AppImageFileLists, CountsGapsAndFalse)
{
    ScratchFolder folder;
    const CString ini = folder.File("ZQ-731.ini");
    // With a count of 4 the reader keeps FileName1 and FileName4, skips the FALSE entry and the
    // absent third key, and never reaches FileName5. The result has two paths and no gaps. A count
    // of FALSE reads as an empty list.
    const char text[] = "[Mcs]\nFileCnt=4\nFileName1=/d/a.g1r\nFileName2=FALSE\nFileName4=/d/d.g1r\n"
                        "FileName5=/d/beyond.g1r\n"
                        "[Flash]\nFileCnt=FALSE\nFileName1=/d/x.g1s\n";
    ASSERT_TRUE(WriteWholeFile(ini, text, sizeof text - 1));
    EXPECT_EQ(ReadImageFileList(ini, 1), (std::vector<CString>{"/d/a.g1r", "/d/d.g1r"}));
    EXPECT_TRUE(ReadImageFileList(ini, 2).empty());
    EXPECT_TRUE(ReadImageFileList(folder.File("missing.ini"), 1).empty());

    // A shorter list leaves the old keys behind; the count bounds what is read back.
    ASSERT_TRUE(WriteImageFileList(ini, 1, {"/d/new.g1r"}));
    // Written under 7 and read back under 2, so both numbers lead to the same group; the list
    // under 1 is not disturbed.
    ASSERT_TRUE(WriteImageFileList(ini, 7, {"/d/s1.g1s", "/d/s2.g1s"}));
    EXPECT_EQ(ReadImageFileList(ini, 1), (std::vector<CString>{"/d/new.g1r"}));
    EXPECT_EQ(ReadImageFileList(ini, 2), (std::vector<CString>{"/d/s1.g1s", "/d/s2.g1s"}));
    EXPECT_STREQ(ReadProfileString(ini, "Mcs", "FileName4", ""), "/d/d.g1r");

    // A damaged count reads no further than the list can hold.
    ASSERT_TRUE(WriteProfileString(ini, "Mcs", "FileCnt", "2000000000"));
    EXPECT_EQ(ReadImageFileList(ini, 1).size(), 3u);
}

}  // namespace pc_link_app_rules_test
