// Generation-4 transfers against a scripted calculator that answers a step otherwise than it
// should. Send: the calculator answers the first header, the first data record and the PC's
// answer to the overwrite question (Yes) with each status byte, a byte out of turn, silence or a
// hang-up (a header answered "exists" is the overwrite question itself; the end record gets no
// answer). Receive: the calculator sends a status byte or a byte out of turn, goes silent or hangs
// up in place of the first header, the first data record or the end record. One row a test, on a new calculator; each ends in exactly one
// message that names the cause (nothing kept on a receive, the list as it was on a send), or in a
// success without a message: the calculator skips the item or stops the transfer.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "tests/data/gen4/Gen4LinkDrive.h"
#include "tests/data/gen4/Gen4Test.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/LinkTestUi.h"
#include "tests/support/OlderSerialCalculator.h"
#include "tests/support/ScriptedUserInterface.h"

namespace gen4_answer_table_test {

using namespace gen4data;

namespace {
enum class Dir { Receive, Send };
enum class Step { Header, Record, End, Overwrite };
// A status byte (its value), a byte that is no answer here, silence, a hang-up.
enum : int { kOutOfTurn = 0x7E, kSilence = -1, kHangUp = -2 };

struct Row {
    Dir dir;
    Step step;
    int answer;
    const char* said;  // the message's text, or null for a success
};

// The message's one line, or the reason line of a longer one.
const char* const kMemoryFull = "Memory Full Error";
const char* const kAttribution = "Data attribution error";
const char* const kSumError = "Sum error";
const char* const kUnknownCode = "the calculator answered with a code not known here (0x7E)";
const char* const kNoAnswer = "the calculator did not answer in time";
const char* const kClosed = "the calculator closed the line";
const char* const kDone = nullptr;

// clang-format off
const Row kRows[] = {
    {Dir::Send, Step::Header, older::kSkip, kDone},
    {Dir::Send, Step::Header, older::kStop, kDone},
    {Dir::Send, Step::Header, older::kInvalid, kAttribution},
    {Dir::Send, Step::Header, older::kMemoryFull, kMemoryFull},
    {Dir::Send, Step::Header, older::kSumError, kSumError},
    {Dir::Send, Step::Header, kOutOfTurn, kUnknownCode},
    {Dir::Send, Step::Header, kSilence, kNoAnswer},
    {Dir::Send, Step::Header, kHangUp, kClosed},
    // After a record the status check takes "skip", "stop" and "exists" as it takes 0x06.
    {Dir::Send, Step::Record, older::kSkip, kDone},
    {Dir::Send, Step::Record, older::kStop, kDone},
    {Dir::Send, Step::Record, older::kExists, kDone},
    {Dir::Send, Step::Record, older::kInvalid, kAttribution},
    {Dir::Send, Step::Record, older::kMemoryFull, kMemoryFull},
    {Dir::Send, Step::Record, older::kSumError, kSumError},
    {Dir::Send, Step::Record, kOutOfTurn, kUnknownCode},
    {Dir::Send, Step::Record, kSilence, kNoAnswer},
    {Dir::Send, Step::Record, kHangUp, kClosed},
    {Dir::Send, Step::Overwrite, older::kSkip, kDone},
    {Dir::Send, Step::Overwrite, older::kStop, kDone},
    {Dir::Send, Step::Overwrite, older::kExists, kDone},
    {Dir::Send, Step::Overwrite, older::kInvalid, kAttribution},
    {Dir::Send, Step::Overwrite, older::kMemoryFull, kMemoryFull},
    {Dir::Send, Step::Overwrite, older::kSumError, kSumError},
    {Dir::Send, Step::Overwrite, kOutOfTurn, kUnknownCode},
    {Dir::Send, Step::Overwrite, kSilence, kNoAnswer},
    {Dir::Send, Step::Overwrite, kHangUp, kClosed},
    // Bytes before a record's ':' are dropped: one that comes alone leaves a silence.
    {Dir::Receive, Step::Header, older::kSkip, kNoAnswer},
    {Dir::Receive, Step::Header, older::kStop, kNoAnswer},
    {Dir::Receive, Step::Header, older::kMemoryFull, kNoAnswer},
    {Dir::Receive, Step::Header, kOutOfTurn, kNoAnswer},
    {Dir::Receive, Step::Header, kSilence, kNoAnswer},
    {Dir::Receive, Step::Header, kHangUp, kClosed},
    {Dir::Receive, Step::Record, older::kSkip, kNoAnswer},
    {Dir::Receive, Step::Record, older::kStop, kNoAnswer},
    {Dir::Receive, Step::Record, older::kMemoryFull, kNoAnswer},
    {Dir::Receive, Step::Record, kOutOfTurn, kNoAnswer},
    {Dir::Receive, Step::Record, kSilence, kNoAnswer},
    {Dir::Receive, Step::Record, kHangUp, kClosed},
    {Dir::Receive, Step::End, older::kSkip, kNoAnswer},
    {Dir::Receive, Step::End, older::kStop, kNoAnswer},
    {Dir::Receive, Step::End, older::kMemoryFull, kNoAnswer},
    {Dir::Receive, Step::End, kOutOfTurn, kNoAnswer},
    {Dir::Receive, Step::End, kSilence, kNoAnswer},
    {Dir::Receive, Step::End, kHangUp, kClosed},
};
// clang-format on

std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    static const char* const kSteps[] = {"Header", "Record", "End", "Overwrite"};
    const Row& row = info.param;
    std::string answer = row.answer == kSilence ? "Silence"
                         : row.answer == kHangUp ? "HangUp"
                                                 : "Byte" + std::to_string(row.answer);
    return std::string(row.dir == Dir::Send ? "Send" : "Receive") + kSteps[int(row.step)] + answer;
}

class Gen4AnswerTable : public Gen4Test, protected OlderSerialCalculator,
                        public ::testing::WithParamInterface<Row> {
protected:
    Gen4AnswerTable() { Describe(MODEL_GEN4, 38400); }

    // The calculator's answer (or what it sends in place of a record) at the row's step.
    void Answer(int answer)
    {
        if (answer == kHangUp)
            calc.HangUp();
        else if (answer != kSilence)
            calc.Status(static_cast<unsigned char>(answer));
    }

    void ScriptSend(const Row& row)
    {
        calc.AnswerCall();
        calc.Expect(older::Record(matrix.header));
        if (row.step == Step::Header) {
            Answer(row.answer);
            if (row.answer == older::kSkip)
                calc.ExpectEnd(older::EndRecord4());
            return;
        }
        if (row.step == Step::Overwrite) {
            ui.ExpectMessage(IDYES);
            calc.Status(older::kExists).ExpectStatus(older::kOk);
        } else {
            calc.Status(older::kOk);
        }
        if (row.step == Step::Record)
            calc.Expect(older::Record(matrix.records[0]));
        Answer(row.answer);
    }

    void ScriptReceive(const Row& row)
    {
        calc.Call();
        if (row.step != Step::Header) {
            calc.SendHeader(matrix.header);
            if (row.step == Step::End) {
                for (const Bytes& record : matrix.records)
                    calc.SendRecord(record);
            }
        }
        Answer(row.answer);
    }

    const older::Item matrix = ReferenceMatrix();
};

TEST_P(Gen4AnswerTable, EndsInOneMessageNamingTheCauseOrInSuccess)
{
    const Row& row = GetParam();
    if (row.dir == Dir::Send)
        ScriptSend(row);
    else
        ScriptReceive(row);
    if (row.said)
        ui.ExpectMessage();
    if (row.dir == Dir::Send) {
        OwnedList list(Gen4ListOf({matrix}));
        EXPECT_EQ(TransmitGen4(device, list.get()), row.said ? 0 : 1);
        // The list stays as it was.
        const std::vector<older::Item> items = FlatItems(list.get());
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].records, matrix.records);
    } else {
        OwnedList list(ReceiveGen4(device));
        EXPECT_EQ(list.get() != nullptr, row.said == nullptr);
    }
    // The overwrite question is a message box too.
    const std::size_t asked = row.dir == Dir::Send && row.step == Step::Overwrite ? 1 : 0;
    const std::size_t shown = ui.MessageTexts().size() - asked;
    ASSERT_EQ(shown, row.said ? 1u : 0u) << Joined(ui.MessageTexts());
    if (!row.said)
        return;
    const std::string text = ui.MessageTexts().back().str();
    EXPECT_EQ(text.find('\n') == std::string::npos ? text : ReasonLine(text), row.said) << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, Gen4AnswerTable, ::testing::ValuesIn(kRows), RowName);
} // namespace

}  // namespace gen4_answer_table_test
