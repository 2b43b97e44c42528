// The link's operations against a scripted generation-7 calculator that answers a step otherwise
// than it should. The table holds, for the receive of main memory and of storage, the send, the
// optimisation and the new folder, at the identity request and at the operation's first command,
// every such answer: "01" three times, "02", "03", "04", "05", a packet out of turn, silence and a
// hang-up (but the send's command answered "02", which is the overwrite question and no failure, and
// a request's command answered by a role change, which the requests read on in);
// and for the capture, a packet out of turn in place of the screen. One row a case; the
// steps before the one that goes wrong come from a small script builder, and each row runs on a new
// calculator. Each row ends in exactly one message that names the cause, with the PC's list and
// image as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/KesObjList.h"
#include "data/LinkTransfer.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/KesmoObject7.h"
#include "tests/data/gen7/Gen7Items.h"
#include "tests/support/Gen7CalculatorTest.h"
#include "tests/support/ScratchFolder.h"

namespace gen7_answer_table_test {

using gen7data::Pattern;

namespace {
const Bytes kIdentity = B({0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                           0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F});

enum class Op { ReceiveMain, ReceiveStorage, Send, Optimise, NewFolder, Capture };
enum class Step { Identity, Command, Screen };
enum class Answer { Nak01Thrice, Nak02, Nak03, Nak04, Nak05, OutOfTurn, Silence, HangUp };

const char* OpName(Op op)
{
    switch (op) {
    case Op::ReceiveMain: return "receive of main memory";
    case Op::ReceiveStorage: return "receive of storage";
    case Op::Send: return "send";
    case Op::Optimise: return "optimisation";
    case Op::NewFolder: return "new folder";
    case Op::Capture: return "capture";
    }
    return "?";
}
const char* StepName(Step step)
{
    switch (step) {
    case Step::Identity: return "identity";
    case Step::Command: return "command";
    case Step::Screen: return "screen";
    }
    return "?";
}
const char* AnswerName(Answer answer)
{
    switch (answer) {
    case Answer::Nak01Thrice: return "01 three times";
    case Answer::Nak02: return "02";
    case Answer::Nak03: return "03";
    case Answer::Nak04: return "04";
    case Answer::Nak05: return "05";
    case Answer::OutOfTurn: return "packet out of turn";
    case Answer::Silence: return "silence";
    case Answer::HangUp: return "hang-up";
    }
    return "?";
}

// One case: the operation, the step the calculator answers wrongly, its answer, and the message the
// user reads: its reason line (the line below the heading), or the whole text of a one-line message.
struct Row {
    Op op;
    Step step;
    Answer answer;
    const char* said;
};

const char* const kRefusedRequest = "the calculator refused the request";
const char* const kRefusedData = "the calculator refused the data";
const char* const kThrice = "the calculator refused the same packet three times";
const char* const kMemoryFull = "Memory Full Error";
const char* const kNoAnswer = CLinkCom7::kNoAnswerText;
const char* const kOutOfTurn = CLinkCom7::kUnexpectedPacketText;
const char* const kNoIdentity = CLinkCom7::kShortIdentityText;
const char* const kClosed = "the calculator closed the line";

// clang-format off
const Row kRows[] = {
    {Op::ReceiveMain, Step::Identity, Answer::Nak01Thrice, kThrice},
    {Op::ReceiveMain, Step::Identity, Answer::Nak02, kRefusedRequest},
    {Op::ReceiveMain, Step::Identity, Answer::Nak03, kRefusedRequest},
    {Op::ReceiveMain, Step::Identity, Answer::Nak04, kRefusedRequest},
    {Op::ReceiveMain, Step::Identity, Answer::Nak05, kMemoryFull},
    {Op::ReceiveMain, Step::Identity, Answer::OutOfTurn, kNoIdentity},
    {Op::ReceiveMain, Step::Identity, Answer::Silence, kNoAnswer},
    {Op::ReceiveMain, Step::Identity, Answer::HangUp, kClosed},
    {Op::ReceiveMain, Step::Command, Answer::Nak01Thrice, kThrice},
    {Op::ReceiveMain, Step::Command, Answer::Nak02, kRefusedRequest},
    {Op::ReceiveMain, Step::Command, Answer::Nak03, kRefusedRequest},
    {Op::ReceiveMain, Step::Command, Answer::Nak04, kRefusedRequest},
    {Op::ReceiveMain, Step::Command, Answer::Nak05, kMemoryFull},
    {Op::ReceiveMain, Step::Command, Answer::Silence, kNoAnswer},
    {Op::ReceiveMain, Step::Command, Answer::HangUp, kClosed},
    {Op::ReceiveStorage, Step::Identity, Answer::Nak01Thrice, kThrice},
    {Op::ReceiveStorage, Step::Identity, Answer::Nak02, kRefusedRequest},
    {Op::ReceiveStorage, Step::Identity, Answer::Nak03, kRefusedRequest},
    {Op::ReceiveStorage, Step::Identity, Answer::Nak04, kRefusedRequest},
    {Op::ReceiveStorage, Step::Identity, Answer::Nak05, kMemoryFull},
    {Op::ReceiveStorage, Step::Identity, Answer::OutOfTurn, kNoIdentity},
    {Op::ReceiveStorage, Step::Identity, Answer::Silence, kNoAnswer},
    {Op::ReceiveStorage, Step::Identity, Answer::HangUp, kClosed},
    {Op::ReceiveStorage, Step::Command, Answer::Nak01Thrice, kThrice},
    {Op::ReceiveStorage, Step::Command, Answer::Nak02, kRefusedRequest},
    {Op::ReceiveStorage, Step::Command, Answer::Nak03, kRefusedRequest},
    {Op::ReceiveStorage, Step::Command, Answer::Nak04, kRefusedRequest},
    {Op::ReceiveStorage, Step::Command, Answer::Nak05, kMemoryFull},
    {Op::ReceiveStorage, Step::Command, Answer::Silence, kNoAnswer},
    {Op::ReceiveStorage, Step::Command, Answer::HangUp, kClosed},
    {Op::Send, Step::Identity, Answer::Nak01Thrice, kThrice},
    {Op::Send, Step::Identity, Answer::Nak02, kRefusedRequest},
    {Op::Send, Step::Identity, Answer::Nak03, kRefusedRequest},
    {Op::Send, Step::Identity, Answer::Nak04, kRefusedRequest},
    {Op::Send, Step::Identity, Answer::Nak05, kMemoryFull},
    {Op::Send, Step::Identity, Answer::OutOfTurn, kNoIdentity},
    {Op::Send, Step::Identity, Answer::Silence, kNoAnswer},
    {Op::Send, Step::Identity, Answer::HangUp, kClosed},
    {Op::Send, Step::Command, Answer::Nak01Thrice, kThrice},
    {Op::Send, Step::Command, Answer::Nak03, kRefusedData},
    {Op::Send, Step::Command, Answer::Nak04, kRefusedData},
    {Op::Send, Step::Command, Answer::Nak05, kMemoryFull},
    {Op::Send, Step::Command, Answer::OutOfTurn, kOutOfTurn},
    {Op::Send, Step::Command, Answer::Silence, kNoAnswer},
    {Op::Send, Step::Command, Answer::HangUp, kClosed},
    {Op::Optimise, Step::Identity, Answer::Nak01Thrice, kThrice},
    {Op::Optimise, Step::Identity, Answer::Nak02, kRefusedRequest},
    {Op::Optimise, Step::Identity, Answer::Nak03, kRefusedRequest},
    {Op::Optimise, Step::Identity, Answer::Nak04, kRefusedRequest},
    {Op::Optimise, Step::Identity, Answer::Nak05, kMemoryFull},
    {Op::Optimise, Step::Identity, Answer::OutOfTurn, kNoIdentity},
    {Op::Optimise, Step::Identity, Answer::Silence, kNoAnswer},
    {Op::Optimise, Step::Identity, Answer::HangUp, kClosed},
    {Op::Optimise, Step::Command, Answer::Nak01Thrice, kThrice},
    {Op::Optimise, Step::Command, Answer::Nak02, kRefusedRequest},
    {Op::Optimise, Step::Command, Answer::Nak03, kRefusedRequest},
    {Op::Optimise, Step::Command, Answer::Nak04, kRefusedRequest},
    {Op::Optimise, Step::Command, Answer::Nak05, kMemoryFull},
    {Op::Optimise, Step::Command, Answer::OutOfTurn, kOutOfTurn},
    {Op::Optimise, Step::Command, Answer::Silence, kNoAnswer},
    {Op::Optimise, Step::Command, Answer::HangUp, kClosed},
    {Op::NewFolder, Step::Identity, Answer::Nak01Thrice, kThrice},
    {Op::NewFolder, Step::Identity, Answer::Nak02, kRefusedRequest},
    {Op::NewFolder, Step::Identity, Answer::Nak03, kRefusedRequest},
    {Op::NewFolder, Step::Identity, Answer::Nak04, kRefusedRequest},
    {Op::NewFolder, Step::Identity, Answer::Nak05, kMemoryFull},
    {Op::NewFolder, Step::Identity, Answer::OutOfTurn, kNoIdentity},
    {Op::NewFolder, Step::Identity, Answer::Silence, kNoAnswer},
    {Op::NewFolder, Step::Identity, Answer::HangUp, kClosed},
    {Op::NewFolder, Step::Command, Answer::Nak01Thrice, kThrice},
    {Op::NewFolder, Step::Command, Answer::Nak02, kRefusedRequest},
    {Op::NewFolder, Step::Command, Answer::Nak03, kRefusedRequest},
    {Op::NewFolder, Step::Command, Answer::Nak04, kRefusedRequest},
    {Op::NewFolder, Step::Command, Answer::Nak05, kMemoryFull},
    {Op::NewFolder, Step::Command, Answer::OutOfTurn, kOutOfTurn},
    {Op::NewFolder, Step::Command, Answer::Silence, kNoAnswer},
    {Op::NewFolder, Step::Command, Answer::HangUp, kClosed},
    {Op::Capture, Step::Screen, Answer::OutOfTurn, kOutOfTurn},
};
// clang-format on

// The storage command of an optimisation ("") or of a new folder (its name).
Bytes StorageCommand(const char* field0)
{
    return gen7::DataCommon("00", 0x80, 0, {field0, "", "", "", "fls0", ""});
}
Bytes StorageListing()
{
    return gen7::DataCommon("00", 0x80, 0, {"", "", "", "", "fls0", ""});
}

const Bytes kProgramData = Pattern(40, 7);
Bytes ProgramBody()
{
    return gen7data::ItemBody("00", 0x01, kProgramData.size(), "main", "PROGA", "PG");
}

class Gen7AnswerTable : public Gen7CalculatorTest {
protected:
    Gen7AnswerTable() { cd.nCloseMode = 1; }

    // The PC's packet at the row's step.
    Bytes PcPacket(const Row& row) const
    {
        if (row.step == Step::Identity)
            return gen7::Packet(gen7::kCommand, "01");
        switch (row.op) {
        case Op::ReceiveMain: return gen7::Packet(gen7::kCommand, "33");
        case Op::ReceiveStorage: return gen7::Packet(gen7::kCommand, "49", StorageListing());
        case Op::Send: return gen7::Packet(gen7::kCommand, "25", ProgramBody());
        case Op::Optimise: return gen7::Packet(gen7::kCommand, "51", StorageCommand(""));
        case Op::NewFolder: return gen7::Packet(gen7::kCommand, "40", StorageCommand("NEW"));
        case Op::Capture: break;
        }
        return {};
    }

    // The script builder: what goes right up to the row's step, then the row's answer there.
    void ScriptRow(const Row& row)
    {
        if (row.op == Op::Capture) {
            if (row.answer == Answer::OutOfTurn)
                Calc().Ack();
            else
                Calc().HangUp();
            return;
        }
        if (row.step == Step::Identity)
            Calc().ExpectCheck().Ack();
        else
            Calc().Connect(kIdentity, "MYCALC");
        const Bytes packet = PcPacket(row);
        Calc().Expect(packet);
        switch (row.answer) {
        case Answer::Nak01Thrice: Calc().Nak("01").Expect(packet).Nak("01").Expect(packet).Nak("01"); break;
        case Answer::Nak02: Calc().Nak("02"); break;
        case Answer::Nak03: Calc().Nak("03"); break;
        case Answer::Nak04: Calc().Nak("04"); break;
        case Answer::Nak05: Calc().Nak("05"); break;
        case Answer::OutOfTurn: Calc().Change(); break;
        case Answer::Silence: Calc().ExpectCheck("01"); break;
        case Answer::HangUp: Calc().HangUp(); break;
        }
    }

    // Runs the row's operation; whether it failed (as it must), with the PC's image kept.
    void Run(const Row& row)
    {
        ScratchFolder scratch;
        const CString path = scratch.File("m.g1s");
        switch (row.op) {
        case Op::ReceiveMain:
        case Op::ReceiveStorage:
            cd.nRequest = row.op == Op::ReceiveMain ? REQUEST_MAIN_MEMORY : REQUEST_STORAGE_MEMORY;
            EXPECT_EQ(ReceiveLinkData(cd), nullptr);
            return;
        case Op::Capture:
            cd.nRequest = REQUEST_SCREEN;
            EXPECT_EQ(CaptureScreenImage(cd), nullptr);
            return;
        case Op::Send: {
            auto* list = new CObListEx;
            auto* object = new CKes7ProgramFile;
            object->SetParent(list);
            const Bytes body = ProgramBody();
            const Bytes wire = B("\x01" "251") + B(gen7::Hex(unsigned(body.size()), 4)) + body;
            object->AddItem(wire.data(), int(wire.size()), 0);
            object->AddRecord(kProgramData.data(), int(kProgramData.size()));
            list->AddTail(object);
            EXPECT_EQ(TransmitLinkData(list, cd, nullptr), 0);
            EXPECT_EQ(list->GetCount(), 1);
            DestroyKesObjList(list);
            return;
        }
        case Op::Optimise:
        case Op::NewFolder: {
            CObListEx* list = NewKesmoFlsFile(path.GetString());
            ASSERT_NE(list, nullptr);
            const std::string before = ReadWholeFile(path.GetString());
            EXPECT_EQ(row.op == Op::Optimise ? ExecKesmoFlashGarbageCollection(list, &cd)
                                             : MakeKesmoFlashFolder(list, "NEW", &cd),
                      0);
            EXPECT_EQ(list->GetCount(), 0);
            EXPECT_EQ(ReadWholeFile(path.GetString()), before);
            DestroyKesObjList(list);
            return;
        }
        }
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Transports, Gen7AnswerTable, ::testing::Values(Gen7Transport::Serial, Gen7Transport::Usb),
                         Gen7TransportName);

TEST_P(Gen7AnswerTable, EachWrongAnswerAtEachStepSaysItsCauseOnce)
{
    for (const Row& row : kRows) {
        const std::string what = std::string(OpName(row.op)) + ", " + StepName(row.step) + ", " + AnswerName(row.answer);
        SCOPED_TRACE(what);
        NewCalculator();
        ScriptRow(row);
        const std::size_t shown = ui.MessageTexts().size();
        ui.ExpectMessage();
        Run(row);
        TakeRest();
        EXPECT_FALSE(Script().Failed()) << Script().Report();
        EXPECT_EQ(ui.MessageTexts().size(), shown + 1) << Joined(ui.MessageTexts());
        if (ui.MessageTexts().size() <= shown) {
            ui.VerifyAndClear();
            continue;
        }
        const std::string text(ui.MessageTexts().back());
        const std::string said = text.find('\n') == std::string::npos ? text : ReasonLine(text);
        EXPECT_EQ(said, row.said) << text;
        ui.VerifyAndClear();
    }
}

}  // namespace gen7_answer_table_test
