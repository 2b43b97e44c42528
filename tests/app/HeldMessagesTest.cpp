#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/FileProblems.h"
#include "app/shell/HeldMessages.h"
#include "platform/Types.h"
#include "platform/UserInterface.h"
#include "tests/support/ScriptedUserInterface.h"

namespace held_messages_test {

namespace {
// Shows a plain message and asks a question through the installed interface; the question must
// reach the test's own interface through whatever holders stand in between.
void MessageAndQuestion(const char* text)
{
    TestUi().ExpectMessage(IDYES);
    EXPECT_EQ(UserInterface().MessageBox(text, MB_OK, 0), IDOK);
    EXPECT_EQ(UserInterface().MessageBox("Go on?", MB_YESNO, 0), IDYES);
    TestUi().VerifyAndClear();
}
} // namespace

TEST(HeldMessages, HoldsPlainMessagesAndPassesQuestionsOn)
{
    {
        CHeldMessages held;
        EXPECT_EQ(&UserInterface(), &held);
        MessageAndQuestion("Kept back");
        ASSERT_EQ(held.HeldTexts().size(), 1u);
        EXPECT_EQ(held.HeldTexts()[0].text, "Kept back");
    }
    EXPECT_EQ(&UserInterface(), &TestUi());
    ASSERT_EQ(TestUi().MessageTexts().size(), 1u);
    EXPECT_EQ(TestUi().MessageTexts()[0], "Go on?");
}

// Three holders made one after the other end in each of the six orders. After every end the newest
// live holder is installed (the test's interface once none is left), it holds the next plain
// message, and questions still reach the test's interface.
TEST(HeldMessages, HoldersEndingInAnyOrderLeaveTheNewestLiveOneInstalled)
{
    std::array<int, 3> order = {0, 1, 2};
    do {
        std::array<std::unique_ptr<CHeldMessages>, 3> holders;
        for (auto& holder : holders)
            holder = std::make_unique<CHeldMessages>();
        std::array<size_t, 3> heldBefore = {};
        for (int ending : order) {
            holders[size_t(ending)].reset();
            int newest = 2;
            while (newest >= 0 && !holders[size_t(newest)])
                --newest;
            if (newest < 0) {
                EXPECT_EQ(&UserInterface(), &TestUi());
                continue;
            }
            CHeldMessages& installed = *holders[size_t(newest)];
            ASSERT_EQ(&UserInterface(), &installed)
                << "order " << order[0] << order[1] << order[2] << ", after " << ending;
            heldBefore[size_t(newest)] = installed.HeldTexts().size();
            MessageAndQuestion("Held");
            EXPECT_EQ(installed.HeldTexts().size(), heldBefore[size_t(newest)] + 1);
        }
        EXPECT_EQ(&UserInterface(), &TestUi());
    } while (std::next_permutation(order.begin(), order.end()));
    // Every question reached the test's interface and no plain message did.
    for (const CString& text : TestUi().MessageTexts())
        EXPECT_EQ(text, "Go on?");
}

namespace {
// The test's interface, doing `during` while its next question is open.
class ActingUi : public ScriptedUserInterface {
public:
    std::function<void()> during;
    int MessageBox(const CString& text, unsigned style, unsigned helpId) override
    {
        if (during)
            std::exchange(during, nullptr)();
        return ScriptedUserInterface::MessageBox(text, style, helpId);
    }
};

// Puts the test's own interface back however the test ends.
struct RestoreTestUi {
    ~RestoreTestUi() { SetUserInterface(&TestUi()); }
};
} // namespace

// The older holder ends while the newer one's question is open: the answer comes back, the newer
// holder then passes on to the test's interface, and puts it back when it ends.
TEST(HeldMessages, AHolderEndingWhileAQuestionIsOpenLeavesTheChainWhole)
{
    RestoreTestUi restore;
    ActingUi ui;
    SetUserInterface(&ui);
    auto older = std::make_unique<CHeldMessages>();
    auto newer = std::make_unique<CHeldMessages>();
    ui.during = [&] { older.reset(); };
    ui.ExpectMessage(IDYES);
    EXPECT_EQ(UserInterface().MessageBox("Go on?", MB_YESNO, 0), IDYES);
    EXPECT_EQ(&UserInterface(), newer.get());
    ui.ExpectMessage(IDNO);
    EXPECT_EQ(UserInterface().MessageBox("Again?", MB_YESNO, 0), IDNO);
    EXPECT_EQ(UserInterface().MessageBox("Held", MB_OK, 0), IDOK);
    EXPECT_EQ(newer->HeldTexts().size(), 1u);
    newer.reset();
    EXPECT_EQ(&UserInterface(), &ui);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<CString>{"Go on?", "Again?"}));
}

// The interface a holder stood in for may end first, once another has taken its place: the holder
// ends without looking at it and leaves the newer interface installed.
TEST(HeldMessages, AHolderOutlivingWhatItStoodInForEndsWithoutTouchingIt)
{
    RestoreTestUi restore;
    auto gone = std::make_unique<ScriptedUserInterface>();
    SetUserInterface(gone.get());
    auto held = std::make_unique<CHeldMessages>();
    SetUserInterface(&TestUi());
    gone.reset();
    held.reset();
    EXPECT_EQ(&UserInterface(), &TestUi());
}

// A file opener's holder made over the close-time holder, which ends while the file opens: the
// opener's one message, or the messages of a good open, reach what is installed then.
TEST(HeldMessages, AFileOpenerTellsThroughWhatIsInstalledWhenItsOpenEnds)
{
    for (const bool opens : {false, true}) {
        SCOPED_TRACE(opens ? "opened" : "failed");
        const std::size_t shown = TestUi().MessageTexts().size();
        auto closing = std::make_unique<CHeldMessages>();
        TestUi().ExpectMessage();
        const bool opened = OpenNamingTheProblem("/nonexistent/NOFILE.g1r", FileKind::MainImage, "no reason",
                                                 [&] {
                                                     closing.reset();
                                                     UserInterface().MessageBox("Read so far", MB_OK, 0);
                                                     return opens;
                                                 });
        EXPECT_EQ(opened, opens);
        EXPECT_EQ(&UserInterface(), &TestUi());
        ASSERT_EQ(TestUi().MessageTexts().size(), shown + 1);
        const std::string text = TestUi().MessageTexts().back().str();
        if (opens)
            EXPECT_EQ(text, "Read so far");
        else
            EXPECT_NE(text.find("NOFILE.g1r"), std::string::npos) << text;
        TestUi().VerifyAndClear();
    }
}

} // namespace held_messages_test
