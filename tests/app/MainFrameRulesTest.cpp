#include <gtest/gtest.h>

#include <QKeySequence>

#include <set>

#include "app/Commands.h"
#include "app/MainFrameRules.h"

namespace {
// One row: a command, the model type, what the frame sees, and how the command must show.
struct UpdateCase {
    const char* what;
    unsigned id;
    int modelType;
    FrameCommandContext context;
    bool handled;
    bool enabled;
    bool checked;
};

FrameCommandContext Context(int modelType, bool toolbarVisible = true, int toolbarSetting = 1,
                            bool statusVisible = true, bool keypad = false, int catalogs = 0,
                            int images = 0, int texts = 0, int grids = 0)
{
    FrameCommandContext context;
    context.modelType = modelType;
    context.toolbarVisible = toolbarVisible;
    context.toolbarShownSetting = toolbarSetting;
    context.statusBarVisible = statusVisible;
    context.keypadExists = keypad;
    context.catalogs = catalogs;
    context.images = images;
    context.texts = texts;
    context.grids = grids;
    return context;
}

class FrameUpdateCases : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(FrameUpdateCases, EnabledAndCheckedFollowTheModelType)
{
    const UpdateCase& c = GetParam();
    CCmdUI state;
    state.id = c.id;
    FrameCommandContext context = c.context;
    context.modelType = c.modelType;
    ASSERT_EQ(FrameCommandUpdate(state, context), c.handled) << c.what;
    if (c.handled) {
        EXPECT_EQ(state.enabled, c.enabled) << c.what;
        EXPECT_EQ(state.checked, c.checked) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainFrame, FrameUpdateCases,
    ::testing::Values(
        UpdateCase{"Receive with an older calculator", ID_LINK_RECEIVE, 2, Context(2), true, true, false},
        UpdateCase{"Receive in model type 3", ID_LINK_RECEIVE, 3, Context(3), true, true, false},
        UpdateCase{"Receive is the browsers' in model type 4", ID_LINK_RECEIVE, 4, Context(4), true, false, false},
        UpdateCase{"New catalog 4 in model type 4", ID_FILE_NEW_GEN4, 4, Context(4), true, false, false},
        UpdateCase{"New catalog 5 in model type 3", ID_FILE_NEW_GEN5, 3, Context(3), true, true, false},
        UpdateCase{"Screen Capture in every model type", ID_LINK_SCREEN_CAPTURE, 4, Context(4), true, true, false},
        UpdateCase{"toolbar checked as it shows", ID_VIEW_TOOLBAR, 2, Context(2, false, 1), true, true, false},
        UpdateCase{"toolbar in model type 4 shows the setting", ID_VIEW_TOOLBAR, 4, Context(4, false, 1), true, false, true},
        UpdateCase{"toolbar setting off in model type 4", ID_VIEW_TOOLBAR, 4, Context(4, true, 0), true, false, false},
        UpdateCase{"status bar checked as it shows", ID_VIEW_STATUS_BAR, 3, Context(3, true, 1, true), true, true, true},
        UpdateCase{"status bar disabled in model type 4", ID_VIEW_STATUS_BAR, 4, Context(4, true, 1, true), true, false, true},
        UpdateCase{"qz-5120 checked in 4", ID_MODEL_GEN7, 4, Context(4), true, true, true},
        UpdateCase{"qz-5120 unchecked in 2", ID_MODEL_GEN7, 2, Context(2), true, true, false},
        UpdateCase{"first series checked in 2", ID_MODEL_GEN4, 2, Context(2), true, true, true},
        UpdateCase{"LAMBDA QZ checked in 3", ID_MODEL_GEN5, 3, Context(3), true, true, true},
        UpdateCase{"LAMBDA QZ unchecked in 4", ID_MODEL_GEN5, 4, Context(4), true, true, false},
        UpdateCase{"keypad checked while it exists", ID_VIEW_KEYPAD, 2, Context(2, true, 1, true, true), true, true, true},
        UpdateCase{"keypad unchecked without a window", ID_VIEW_KEYPAD, 4, Context(4), true, true, false},
        UpdateCase{"Close All without windows", ID_WINDOW_CLOSE_ALL, 2, Context(2), true, false, false},
        UpdateCase{"Close All with a catalog", ID_WINDOW_CLOSE_ALL, 2, Context(2, true, 1, true, false, 1), true, true, false},
        UpdateCase{"Close All with an image", ID_WINDOW_CLOSE_ALL, 4, Context(4, true, 1, true, false, 0, 1), true, true, false},
        UpdateCase{"text windows count in model type 4", ID_WINDOW_CLOSE_ALL, 4, Context(4, true, 1, true, false, 0, 0, 1), true, true, false},
        UpdateCase{"but not in model type 2", ID_WINDOW_CLOSE_ALL, 2, Context(2, true, 1, true, false, 0, 0, 1, 1), true, false, false},
        UpdateCase{"grid windows count in model type 4", ID_WINDOW_CLOSE_ALL, 4, Context(4, true, 1, true, false, 0, 0, 0, 1), true, true, false},
        UpdateCase{"Open in model type 4", ID_FILE_OPEN, 4, Context(4), true, true, false},
        UpdateCase{"Load from CSV", ID_CSV_LOAD, 2, Context(2), true, true, false},
        UpdateCase{"help", ID_CONTEXT_HELP, 2, Context(2), true, true, false},
        UpdateCase{"a recent file", ID_FILE_MRU_FIRST + 3, 2, Context(2), true, true, false},
        UpdateCase{"Save is a document's", ID_FILE_SAVE, 2, Context(2), false, false, false},
        UpdateCase{"Transmit is a window's", ID_LINK_TRANSMIT, 2, Context(2), false, false, false},
        UpdateCase{"Save as CSV is a window's", ID_CSV_SAVE, 4, Context(4), false, false, false},
        UpdateCase{"About is the application's", ID_APP_ABOUT, 2, Context(2), false, false, false},
        UpdateCase{"Communications is the application's", ID_LINK_COMMUNICATIONS, 2, Context(2), false, false, false}));

TEST(MainFrameRules, ModelCommandsSelectTheirModelTypeAndBaudRate)
{
    struct Row {
        unsigned id;
        int modelType;
        DWORD baud;
    };
    for (const Row& row : {Row{ID_MODEL_GEN4, 2, 9600}, Row{ID_MODEL_GEN5, 3, 38400},
                           Row{ID_MODEL_GEN7, 4, 38400}}) {
        EXPECT_EQ(ModelTypeOfCommand(row.id), row.modelType) << row.id;
        EXPECT_EQ(BaudRateForModelType(row.modelType), row.baud) << row.id;
    }
    EXPECT_EQ(ModelTypeOfCommand(ID_VIEW_KEYPAD), 0);
    EXPECT_EQ(BaudRateForModelType(1), 9600u);

    // Only a switch to or from model type 4 closes windows; the first choice closes nothing.
    EXPECT_FALSE(ModelSwitchClosesWindows(2, 3));
    EXPECT_FALSE(ModelSwitchClosesWindows(3, 2));
    EXPECT_TRUE(ModelSwitchClosesWindows(2, 4));
    EXPECT_TRUE(ModelSwitchClosesWindows(4, 3));
    EXPECT_FALSE(ModelSwitchClosesWindows(0, 4));
    EXPECT_FALSE(ModelSwitchClosesWindows(4, 4));
}

TEST(MainFrameRules, RecentFilesOfTheOtherGenerationAreGreyed)
{
    struct Row {
        const char* path;
        bool greyIn2;
        bool greyIn3;
        bool greyIn4;
    };
    const Row rows[] = {
        {"/home/u/data/prog.cat", false, false, true},
        {"/home/u/data/PROG.KES", false, false, true},
        {"/home/u/data/memory.g1m", true, true, false},
        {"/home/u/data/memory.g1r", true, true, false},
        {"/home/u/data/storage.g1s", true, true, false},
        {"/home/u/data/screen.bmp", false, false, false},
        {"/home/u/data.cat/noextension", false, false, false},
        {"", false, false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsRecentFileGreyed(row.path, 2), row.greyIn2) << row.path;
        EXPECT_EQ(IsRecentFileGreyed(row.path, 3), row.greyIn3) << row.path;
        EXPECT_EQ(IsRecentFileGreyed(row.path, 4), row.greyIn4) << row.path;
    }
    EXPECT_FALSE(IsRecentFileGreyed(nullptr, 4));
}

TEST(MainFrameRules, TilingFillsTheAreaWithoutGapsOrOverlap)
{
    EXPECT_TRUE(TileWindows(0, 800, 600, true).empty());
    EXPECT_TRUE(TileWindows(3, 0, 600, true).empty());
    EXPECT_EQ(TileWindows(1, 800, 600, false), (std::vector<TileRect>{{0, 0, 800, 600}}));
    EXPECT_EQ(TileWindows(3, 800, 601, true),
              (std::vector<TileRect>{{0, 0, 800, 200}, {0, 200, 800, 200}, {0, 400, 800, 201}}));
    EXPECT_EQ(TileWindows(2, 801, 600, false),
              (std::vector<TileRect>{{0, 0, 400, 600}, {400, 0, 401, 600}}));
}

TEST(Commands, TheTableHoldsEveryMenuAndToolbarCommandOnceWithDistinctKeys)
{
    std::set<unsigned> ids;
    std::set<int> keys;
    for (const CommandSpec& row : CommandTable()) {
        EXPECT_TRUE(ids.insert(row.id).second) << "twice: " << row.id;
        for (const char* key : {row.accelerator, row.secondAccelerator}) {
            if (!key)
                continue;
            const QKeySequence sequence(QString::fromLatin1(key), QKeySequence::PortableText);
            ASSERT_EQ(sequence.count(), 1) << key;
            EXPECT_TRUE(keys.insert(sequence[0].toCombined()).second) << "key twice: " << key;
        }
    }
    std::vector<const std::vector<MenuNode>*> pending = {&MainFrameMenu()};
    int commands = 0;
    while (!pending.empty()) {
        const std::vector<MenuNode>* nodes = pending.back();
        pending.pop_back();
        for (const MenuNode& node : *nodes) {
            if (node.kind == MenuNode::Popup)
                pending.push_back(&node.children);
            if (node.kind == MenuNode::Command) {
                ++commands;
                EXPECT_NE(FindCommand(node.id), nullptr) << node.id;
            }
        }
    }
    EXPECT_EQ(commands, 17);
    int buttons = 0;
    for (unsigned id : MainToolBar()) {
        if (id) {
            ++buttons;
            EXPECT_NE(FindCommand(id), nullptr) << id;
        }
    }
    EXPECT_EQ(buttons, 11);
    EXPECT_EQ(FindCommand(12345), nullptr);
}

// A target that handles one id in a fixed way and records what ran.
struct FixedTarget : CCommandTarget {
    FixedTarget(unsigned handles, bool enabled, bool runs = true) : id(handles), enable(enabled), accept(runs) {}
    bool OnUpdateCommand(CCmdUI& state) override
    {
        if (state.id != id)
            return false;
        state.enabled = enable;
        return true;
    }
    bool OnCommand(unsigned command) override
    {
        if (command != id)
            return false;
        ++runs;
        return accept;
    }
    unsigned id;
    bool enable;
    bool accept;
    int runs = 0;
};

TEST(Commands, TheFirstTargetThatHandlesAnIdDecidesAndNobodyMeansDisabled)
{
    FixedTarget view(ID_FILE_SAVE, false);
    FixedTarget frame(ID_FILE_SAVE, true);
    FixedTarget declines(ID_LINK_RECEIVE, true, false);
    FixedTarget app(ID_LINK_RECEIVE, true);

    EXPECT_FALSE(RouteCommandUpdate(ID_FILE_SAVE, {nullptr, &view, &frame}).enabled);
    EXPECT_TRUE(RouteCommandUpdate(ID_FILE_SAVE, {nullptr, &frame, &view}).enabled);
    EXPECT_FALSE(RouteCommandUpdate(ID_EDIT_COPY, {&view, &frame, &app}).enabled);

    // A handler that reports it did not handle the command passes it on.
    EXPECT_TRUE(RouteCommand(ID_LINK_RECEIVE, {&declines, &app}));
    EXPECT_EQ(declines.runs, 1);
    EXPECT_EQ(app.runs, 1);
    EXPECT_FALSE(RouteCommand(ID_EDIT_COPY, {&view, &frame, &app}));
}
} // namespace
