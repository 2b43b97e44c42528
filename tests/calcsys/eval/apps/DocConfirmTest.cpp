// The document screens' questions: what each kind shows and how each key
// answers it.
#include "calcsys/documents/LineDocState.h"
#include "calcsys/eval/apps/DocConfirm.h"
#include "calcsys/shell/KeyCodes.h"
#include "tests/support/ShellRig.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace doc_confirm_test {

namespace {

// Control is called once per code, in list order, so {KEY_CTRL_AC, 30009} sends AC first and 30009
// second. The table holds plain int, hence the cast to the 16-bit code a script takes.
KeyScript Keys(const std::vector<int>& controls)
{
    KeyScript script;
    for (const int code : controls)
        script.Control(static_cast<std::uint16_t>(code));
    return script;
}

// The kinds differ in what they do with AC, EXIT and QUIT. The two delete questions and the
// overwrite question skip AC but hand EXIT and QUIT back as they are. The save question skips all
// three and waits for 30009 or 30014. The two leave questions turn each of the three into
// KEY_CTRL_AC, meaning stay. In every kind 30009 answers KEY_CTRL_EXE and 30014 answers
// KEY_CTRL_EXIT.
TEST(DocConfirmTest, EachKeyAnswersEachKind)
{
    const struct {
        int kind;
        std::vector<int> keys; // the last key is the one that answers
        int answer;
    } cases[] = {
        {DOC_CONFIRM_DELETE_LINE, {30009}, KEY_CTRL_EXE},
        {DOC_CONFIRM_DELETE_LINE, {30014}, KEY_CTRL_EXIT},
        {DOC_CONFIRM_DELETE_LINE, {KEY_CTRL_AC, KEY_CTRL_EXIT}, KEY_CTRL_EXIT},
        {DOC_CONFIRM_DELETE_LINE, {KEY_CTRL_QUIT}, KEY_CTRL_QUIT},
        {DOC_CONFIRM_DELETE_ALL, {KEY_CTRL_AC, 30009}, KEY_CTRL_EXE},
        {DOC_CONFIRM_DELETE_ALL, {KEY_CTRL_QUIT}, KEY_CTRL_QUIT},
        {DOC_CONFIRM_OVERWRITE, {30014}, KEY_CTRL_EXIT},
        {DOC_CONFIRM_OVERWRITE, {KEY_CTRL_AC, KEY_CTRL_EXIT}, KEY_CTRL_EXIT},
        {DOC_CONFIRM_SAVE, {KEY_CTRL_AC, KEY_CTRL_EXIT, KEY_CTRL_QUIT, 30009}, KEY_CTRL_EXE},
        {DOC_CONFIRM_SAVE, {KEY_CTRL_EXIT, 30014}, KEY_CTRL_EXIT},
        {DOC_CONFIRM_LEAVE_EXIT, {KEY_CTRL_AC}, KEY_CTRL_AC},
        {DOC_CONFIRM_LEAVE_EXIT, {KEY_CTRL_EXIT}, KEY_CTRL_AC},
        {DOC_CONFIRM_LEAVE_QUIT, {KEY_CTRL_QUIT}, KEY_CTRL_AC},
        {DOC_CONFIRM_LEAVE_QUIT, {30009}, KEY_CTRL_EXE},
        {DOC_CONFIRM_LEAVE_QUIT, {30014}, KEY_CTRL_EXIT},
        {DOC_CONFIRM_DELETE_ALL, {30014}, KEY_CTRL_EXIT},
        {DOC_CONFIRM_DELETE_ALL, {KEY_CTRL_AC, KEY_CTRL_EXIT}, KEY_CTRL_EXIT},
        {DOC_CONFIRM_OVERWRITE, {KEY_CTRL_AC, 30009}, KEY_CTRL_EXE},
        {DOC_CONFIRM_OVERWRITE, {KEY_CTRL_QUIT}, KEY_CTRL_QUIT},
        {DOC_CONFIRM_SAVE, {KEY_CTRL_QUIT, KEY_CTRL_AC, 30014}, KEY_CTRL_EXIT},
        {DOC_CONFIRM_LEAVE_EXIT, {30009}, KEY_CTRL_EXE},
        {DOC_CONFIRM_LEAVE_EXIT, {30014}, KEY_CTRL_EXIT},
        {DOC_CONFIRM_LEAVE_EXIT, {KEY_CTRL_QUIT}, KEY_CTRL_AC},
        {DOC_CONFIRM_LEAVE_QUIT, {KEY_CTRL_AC}, KEY_CTRL_AC},
        {DOC_CONFIRM_LEAVE_QUIT, {KEY_CTRL_EXIT}, KEY_CTRL_AC},
        // Other keys are ignored by every question.
        {DOC_CONFIRM_DELETE_LINE, {30010, 30018, 30004, 30009}, KEY_CTRL_EXE},
        {DOC_CONFIRM_LEAVE_EXIT, {30013, 30023, 30004, 30014}, KEY_CTRL_EXIT},
    };
    for (const auto& c : cases) {
        // Each row gets its own rig, so a row starts with its own script.
        ShellRig rig;
        const ShellRig::Run run = rig.RunScreen([&] { return DocConfirm(c.kind); }, Keys(c.keys));
        EXPECT_TRUE(run.returned) << "kind " << c.kind;
        EXPECT_EQ(run.value, c.answer) << "kind " << c.kind;
        // This count proves that the keys before the last were ignored. If the save question took
        // AC in {AC, EXIT, QUIT, 30009}, the run would end with three keys left.
        EXPECT_EQ(run.keysLeft, 0) << "kind " << c.kind;
    }
}

// Outside a session with no key left to come, the key wait hands out EXIT;
// the save question, which ignores EXIT, then answers No rather than wait.
TEST(DocConfirmTest, WithoutKeysEveryQuestionEnds)
{
    // DocConfirm is called directly here, not through RunScreen, which is what puts these calls
    // outside a session.
    ShellRig rig;
    EXPECT_EQ(DocConfirm(DOC_CONFIRM_SAVE), KEY_CTRL_EXIT);
    EXPECT_EQ(DocConfirm(DOC_CONFIRM_DELETE_LINE), KEY_CTRL_EXIT);
    // The EXIT handed out by the key wait goes through the same mapping as a pressed one, so a
    // leave question reports AC.
    EXPECT_EQ(DocConfirm(DOC_CONFIRM_LEAVE_EXIT), KEY_CTRL_AC);
}

// The script is empty, so the question is still open when the run ends and its text can be read
// from the screen. That is also why returned must be false.
TEST(DocConfirmTest, QuestionsShowTheirLines)
{
    // The path is a zero-terminated string of 16-bit characters. From it the overwrite question is
    // expected to show NOTES, without folder or extension, padded with spaces inside the brackets.
    static const std::uint16_t path[] = {'\\', '\\', 'f', 'l', 's', '0', '\\', 'N', 'O', 'T', 'E',
                                         'S', '.', 'g', '1', 'e', 0};
    LineDocState.filePath = path;
    const struct {
        int kind;
        std::vector<std::pair<int, std::string>> lines; // grid line, text it holds
    } cases[] = {
        {DOC_CONFIRM_DELETE_LINE, {{2, "Delete Line?"}, {4, "Yes:[F1]"}, {5, "No :[F6]"}}},
        {DOC_CONFIRM_DELETE_ALL, {{2, "Delete All?"}, {4, "Yes:[F1]"}, {5, "No :[F6]"}}},
        {DOC_CONFIRM_SAVE, {{2, "Save this file?"}, {4, "Yes:[F1]"}}},
        {DOC_CONFIRM_LEAVE_EXIT, {{2, "Save this file?"}, {5, "No :[F6]"}, {6, "Cancel:[AC]"}}},
        {DOC_CONFIRM_OVERWRITE,
         {{2, "[NOTES      ]"}, {3, "Already Exists"}, {4, "Overwrite OK?"}, {5, "Yes:[F1]"}, {6, "No :[F6]"}}},
    };
    for (const auto& c : cases) {
        ShellRig rig;
        // Set again after the rig is built, so the path is in place whatever building the rig did
        // to the shared state.
        LineDocState.filePath = path;
        const ShellRig::Run run = rig.RunScreen([&] { return DocConfirm(c.kind); }, KeyScript());
        EXPECT_FALSE(run.returned);
        // The text is searched for within the line, so its column is not checked.
        for (const auto& [line, text] : c.lines)
            EXPECT_NE(ReadTextLine(line).find(text), std::string::npos)
                << "kind " << c.kind << " line " << line << ": " << ReadTextLine(line);
    }
    // LineDocState is shared by the whole program; clearing the pointer keeps later tests from
    // seeing this path.
    LineDocState.filePath = nullptr;
}

} // namespace

} // namespace doc_confirm_test
