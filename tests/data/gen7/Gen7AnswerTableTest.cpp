// The link's operations against a scripted generation-7 calculator that answers a step otherwise
// than it should. The table holds, for the receive of main memory and of storage, the send, the
// optimisation and the new folder, at the identity request and at the operation's first command,
// every such answer: "01" three times, "02", "03", "04", "05", a packet out of turn, silence, a
// hang-up and the calculator's terminate (but the send's command answered "02", which is the
// overwrite question and no failure, and a request's command answered by a role change, which the
// requests read on in, as any answer that is no refusal).
// Past the command: the receive's data packets (the first, a middle and the last one of an item
// of three, where the calculator sends something else or nothing), the send's data packets (the
// calculator's answer to each), the send's overwrite question (the user answers Yes, No or Yes to
// all, and the calculator answers that answer), and the terminate that ends a transfer on USB (the
// calculator's answer to it; the data has all arrived by then, so the transfer succeeds).
// The receive of main memory asks twice: its second request, after the role change, gets the
// same answers as the first.
// Transfer all of main memory sends two items, and a step may fall on the second one's command;
// Transfer all of storage sends a folder and its file: a folder that exists ("02") is answered No
// without a question, and that answer gets every answer in turn.
// The optimisation and the new folder have no data packets and no overwrite question.
// The receive's item packet and the role change that closes its list, where the calculator sends
// something else or nothing.
// For the capture, every answer in place of the screen.
// There is no delete: the link has no command that deletes anything on the calculator (storage
// files are deleted on the PC's image), so no row of the table deletes.
// One row a case; the steps before the one that goes wrong come from a small script builder, and
// each row runs on a new calculator. Each row ends in exactly one message that names the cause, with
// the PC's list and image as they were, or in a success without a message whose result holds
// exactly what was sent.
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
#include "platform/UserInterface.h"
#include "tests/data/gen7/Gen7Items.h"
#include "tests/support/Gen7CalculatorTest.h"
#include "tests/support/ScratchFolder.h"

namespace gen7_answer_table_test {

using gen7data::Pattern;

namespace {
// Handed to Connect together with the name "MYCALC" by each script that gets past the identity
// request. The rows that go wrong at the identity request, and those of the capture, do not use
// it.
const Bytes kIdentity = B({0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                           0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F});

// Transfer all sends a whole image: of main memory (two items, here), or of storage (a folder and
// the file in it).
enum class Op { ReceiveMain, ReceiveStorage, Send, SendAllMain, SendAllStorage, Optimise, NewFolder, Capture };
// The steps: the PC's identity request and first command; the data packets of an item of three
// (the calculator's on a receive, the PC's on a send); the overwrite question answered Yes, No or
// Yes to all; a Transfer all's folder that exists (answered No without a question) and its second
// command; the terminate that ends the transfer on USB; the capture's screen; a receive's item
// packet and the role change that closes it.
enum class Step {
    // The order carries no meaning, as the helpers below compare steps by name. NextCommand serves
    // two kinds of operation: on the receive of main memory it is the PC's second request, "29",
    // and on a Transfer all it is the command of the second item. A new step needs a name in
    // StepName and a place in the script builders; without a branch there, a row would be scripted
    // as if nothing went wrong.
    Identity, Command, FirstData, MiddleData, LastData, OverYes, OverNo, OverAll, FolderExists, NextCommand,
    Terminate, Screen, ItemHeader, Closing
};
// On a step where the calculator speaks first (a receive's data packet, the screen), a refusal code
// is a refusal packet that it sends there, once.
enum class Answer { Nak01Thrice, Nak02, Nak03, Nak04, Nak05, OutOfTurn, Silence, HangUp, Terminate };

// The three name functions serve the trace of a failing row, and no check depends on their words.
// Their switches have no default, so a compiler that warns about unhandled enumerators can point
// out a new one; the "?" after the switch is for a value outside the enum.
const char* OpName(Op op)
{
    switch (op) {
    case Op::ReceiveMain: return "receive of main memory";
    case Op::ReceiveStorage: return "receive of storage";
    case Op::Send: return "send";
    case Op::SendAllMain: return "Transfer all of main memory";
    case Op::SendAllStorage: return "Transfer all of storage";
    case Op::Optimise: return "optimisation";
    case Op::NewFolder: return "new folder";
    case Op::Capture: return "capture";
    }
    return "?";
}
// The words say which packet the row is about, whichever side sends it. Together with the
// operation and the answer they have to tell one row from the next, since all rows run in one test
// and the trace is what identifies the failing one.
const char* StepName(Step step)
{
    switch (step) {
    case Step::Identity: return "identity";
    case Step::Command: return "command";
    case Step::FirstData: return "first data packet";
    case Step::MiddleData: return "middle data packet";
    case Step::LastData: return "last data packet";
    case Step::OverYes: return "overwrite answered Yes";
    case Step::OverNo: return "overwrite answered No";
    case Step::OverAll: return "overwrite answered Yes to all";
    case Step::FolderExists: return "folder exists";
    case Step::NextCommand: return "second command";
    case Step::Terminate: return "terminate";
    case Step::Screen: return "screen";
    case Step::ItemHeader: return "item packet";
    case Step::Closing: return "closing role change";
    }
    return "?";
}
// For the first entry the words describe an answer to a PC packet. Where the calculator speaks
// first, SendInstead sends that refusal once, though the trace still reads "01 three times".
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
    case Answer::Terminate: return "terminate";
    }
    return "?";
}

// One case: the operation, the step the calculator answers wrongly, its answer, and the message the
// user reads: its reason line (the line below the heading), or the whole text of a one-line message;
// null for a success.
struct Row {
    // Chooses both the script (ScriptRow) and the call into the link (Run), so the two sides of a
    // row agree about what is being transferred.
    Op op;
    // Everything before this step is scripted as going right. The script of a row stops at the
    // step, so nothing is prepared for what would follow a good answer.
    Step step;
    // How it is put on the line depends on who is to speak at the step: AnswerPacket is used after
    // a packet of the PC, SendInstead where the calculator should have sent something itself. The
    // same value can therefore lead to different messages: Nak05 gives kMemoryFull at a command,
    // but kOutOfTurn in place of a data packet.
    Answer answer;
    // Doubles as the success flag: Run derives from it whether the operation must return a result,
    // and the test derives whether one message or none may appear.
    const char* said;
};

// Expected for the codes "02", "03" and "04" as the answer to a request: the identity, the
// requests of a receive, the optimisation and the new folder. A send's identity request counts
// here too, since nothing of the item has been sent yet.
const char* const kRefusedRequest = "the calculator refused the request";
// Expected for the same codes once a send has put its command, its data or its overwrite answer on
// the line. "02" gives it after a data packet or an overwrite answer, but has no row at a send's
// command, where it asks a question.
const char* const kRefusedData = "the calculator refused the data";
// Expected for the code "01" after a packet of the PC, which makes the PC repeat that packet. The
// packet goes out three times in all, and the third refusal ends the operation with this text.
const char* const kThrice = "the calculator refused the same packet three times";
// Expected for the code "05" as the answer to a PC packet, whether that was a request, a command,
// data or an overwrite answer. The terminate is the exception, where no answer matters any more.
const char* const kMemoryFull = "Memory Full Error";
// This text and the next two come from CLinkCom7 itself, so the table follows a change of their
// wording. The texts written out as literals here have to be changed by hand together with the
// link's.
const char* const kNoAnswer = CLinkCom7::kNoAnswerText;
const char* const kOutOfTurn = CLinkCom7::kUnexpectedPacketText;
// A role change in answer to the identity request is reported with this text and not with
// kOutOfTurn, the text for the same packet in answer to a send's command.
const char* const kNoIdentity = CLinkCom7::kShortIdentityText;
// For a line that goes away without a word. A calculator that says goodbye with a terminate packet
// leads to kEnded instead, so the two ways of ending must stay distinguishable for the user.
const char* const kClosed = "the calculator closed the line";
const char* const kEnded = "Connection to the Calculator was closed.";
// Null and not an empty text, since the code below tests the pointer. It is used for the rows of
// the terminate step, where no answer can turn the finished transfer into a failure.
const char* const kDone = nullptr;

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
    {Op::ReceiveMain, Step::NextCommand, Answer::Nak01Thrice, kThrice},
    {Op::ReceiveMain, Step::NextCommand, Answer::Nak02, kRefusedRequest},
    {Op::ReceiveMain, Step::NextCommand, Answer::Nak03, kRefusedRequest},
    {Op::ReceiveMain, Step::NextCommand, Answer::Nak04, kRefusedRequest},
    {Op::ReceiveMain, Step::NextCommand, Answer::Nak05, kMemoryFull},
    {Op::ReceiveMain, Step::NextCommand, Answer::Silence, kNoAnswer},
    {Op::ReceiveMain, Step::NextCommand, Answer::HangUp, kClosed},
    {Op::ReceiveMain, Step::NextCommand, Answer::Terminate, kEnded},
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
    {Op::ReceiveMain, Step::Identity, Answer::Terminate, kEnded},
    {Op::ReceiveMain, Step::Command, Answer::Terminate, kEnded},
    {Op::ReceiveStorage, Step::Identity, Answer::Terminate, kEnded},
    {Op::ReceiveStorage, Step::Command, Answer::Terminate, kEnded},
    {Op::Send, Step::Identity, Answer::Terminate, kEnded},
    {Op::Send, Step::Command, Answer::Terminate, kEnded},
    {Op::Optimise, Step::Identity, Answer::Terminate, kEnded},
    {Op::Optimise, Step::Command, Answer::Terminate, kEnded},
    {Op::NewFolder, Step::Identity, Answer::Terminate, kEnded},
    {Op::NewFolder, Step::Command, Answer::Terminate, kEnded},
    {Op::ReceiveMain, Step::FirstData, Answer::Nak01Thrice, kOutOfTurn},
    {Op::ReceiveMain, Step::FirstData, Answer::Nak02, kOutOfTurn},
    {Op::ReceiveMain, Step::FirstData, Answer::Nak03, kOutOfTurn},
    {Op::ReceiveMain, Step::FirstData, Answer::Nak04, kOutOfTurn},
    {Op::ReceiveMain, Step::FirstData, Answer::Nak05, kOutOfTurn},
    {Op::ReceiveMain, Step::FirstData, Answer::OutOfTurn, kOutOfTurn},
    {Op::ReceiveMain, Step::FirstData, Answer::Silence, kNoAnswer},
    {Op::ReceiveMain, Step::FirstData, Answer::HangUp, kClosed},
    {Op::ReceiveMain, Step::FirstData, Answer::Terminate, kEnded},
    {Op::ReceiveMain, Step::MiddleData, Answer::Nak01Thrice, kOutOfTurn},
    {Op::ReceiveMain, Step::MiddleData, Answer::Nak02, kOutOfTurn},
    {Op::ReceiveMain, Step::MiddleData, Answer::Nak03, kOutOfTurn},
    {Op::ReceiveMain, Step::MiddleData, Answer::Nak04, kOutOfTurn},
    {Op::ReceiveMain, Step::MiddleData, Answer::Nak05, kOutOfTurn},
    {Op::ReceiveMain, Step::MiddleData, Answer::OutOfTurn, kOutOfTurn},
    {Op::ReceiveMain, Step::MiddleData, Answer::Silence, kNoAnswer},
    {Op::ReceiveMain, Step::MiddleData, Answer::HangUp, kClosed},
    {Op::ReceiveMain, Step::MiddleData, Answer::Terminate, kEnded},
    {Op::ReceiveMain, Step::LastData, Answer::Nak01Thrice, kOutOfTurn},
    {Op::ReceiveMain, Step::LastData, Answer::Nak02, kOutOfTurn},
    {Op::ReceiveMain, Step::LastData, Answer::Nak03, kOutOfTurn},
    {Op::ReceiveMain, Step::LastData, Answer::Nak04, kOutOfTurn},
    {Op::ReceiveMain, Step::LastData, Answer::Nak05, kOutOfTurn},
    {Op::ReceiveMain, Step::LastData, Answer::OutOfTurn, kOutOfTurn},
    {Op::ReceiveMain, Step::LastData, Answer::Silence, kNoAnswer},
    {Op::ReceiveMain, Step::LastData, Answer::HangUp, kClosed},
    {Op::ReceiveMain, Step::LastData, Answer::Terminate, kEnded},
    {Op::ReceiveStorage, Step::FirstData, Answer::Nak01Thrice, kOutOfTurn},
    {Op::ReceiveStorage, Step::FirstData, Answer::Nak02, kOutOfTurn},
    {Op::ReceiveStorage, Step::FirstData, Answer::Nak03, kOutOfTurn},
    {Op::ReceiveStorage, Step::FirstData, Answer::Nak04, kOutOfTurn},
    {Op::ReceiveStorage, Step::FirstData, Answer::Nak05, kOutOfTurn},
    {Op::ReceiveStorage, Step::FirstData, Answer::OutOfTurn, kOutOfTurn},
    {Op::ReceiveStorage, Step::FirstData, Answer::Silence, kNoAnswer},
    {Op::ReceiveStorage, Step::FirstData, Answer::HangUp, kClosed},
    {Op::ReceiveStorage, Step::FirstData, Answer::Terminate, kEnded},
    {Op::ReceiveStorage, Step::MiddleData, Answer::Nak01Thrice, kOutOfTurn},
    {Op::ReceiveStorage, Step::MiddleData, Answer::Nak02, kOutOfTurn},
    {Op::ReceiveStorage, Step::MiddleData, Answer::Nak03, kOutOfTurn},
    {Op::ReceiveStorage, Step::MiddleData, Answer::Nak04, kOutOfTurn},
    {Op::ReceiveStorage, Step::MiddleData, Answer::Nak05, kOutOfTurn},
    {Op::ReceiveStorage, Step::MiddleData, Answer::OutOfTurn, kOutOfTurn},
    {Op::ReceiveStorage, Step::MiddleData, Answer::Silence, kNoAnswer},
    {Op::ReceiveStorage, Step::MiddleData, Answer::HangUp, kClosed},
    {Op::ReceiveStorage, Step::MiddleData, Answer::Terminate, kEnded},
    {Op::ReceiveStorage, Step::LastData, Answer::Nak01Thrice, kOutOfTurn},
    {Op::ReceiveStorage, Step::LastData, Answer::Nak02, kOutOfTurn},
    {Op::ReceiveStorage, Step::LastData, Answer::Nak03, kOutOfTurn},
    {Op::ReceiveStorage, Step::LastData, Answer::Nak04, kOutOfTurn},
    {Op::ReceiveStorage, Step::LastData, Answer::Nak05, kOutOfTurn},
    {Op::ReceiveStorage, Step::LastData, Answer::OutOfTurn, kOutOfTurn},
    {Op::ReceiveStorage, Step::LastData, Answer::Silence, kNoAnswer},
    {Op::ReceiveStorage, Step::LastData, Answer::HangUp, kClosed},
    {Op::ReceiveStorage, Step::LastData, Answer::Terminate, kEnded},
    {Op::Send, Step::FirstData, Answer::Nak01Thrice, kThrice},
    {Op::Send, Step::FirstData, Answer::Nak02, kRefusedData},
    {Op::Send, Step::FirstData, Answer::Nak03, kRefusedData},
    {Op::Send, Step::FirstData, Answer::Nak04, kRefusedData},
    {Op::Send, Step::FirstData, Answer::Nak05, kMemoryFull},
    {Op::Send, Step::FirstData, Answer::OutOfTurn, kOutOfTurn},
    {Op::Send, Step::FirstData, Answer::Silence, kNoAnswer},
    {Op::Send, Step::FirstData, Answer::HangUp, kClosed},
    {Op::Send, Step::FirstData, Answer::Terminate, kEnded},
    {Op::Send, Step::MiddleData, Answer::Nak01Thrice, kThrice},
    {Op::Send, Step::MiddleData, Answer::Nak02, kRefusedData},
    {Op::Send, Step::MiddleData, Answer::Nak03, kRefusedData},
    {Op::Send, Step::MiddleData, Answer::Nak04, kRefusedData},
    {Op::Send, Step::MiddleData, Answer::Nak05, kMemoryFull},
    {Op::Send, Step::MiddleData, Answer::OutOfTurn, kOutOfTurn},
    {Op::Send, Step::MiddleData, Answer::Silence, kNoAnswer},
    {Op::Send, Step::MiddleData, Answer::HangUp, kClosed},
    {Op::Send, Step::MiddleData, Answer::Terminate, kEnded},
    {Op::Send, Step::LastData, Answer::Nak01Thrice, kThrice},
    {Op::Send, Step::LastData, Answer::Nak02, kRefusedData},
    {Op::Send, Step::LastData, Answer::Nak03, kRefusedData},
    {Op::Send, Step::LastData, Answer::Nak04, kRefusedData},
    {Op::Send, Step::LastData, Answer::Nak05, kMemoryFull},
    {Op::Send, Step::LastData, Answer::OutOfTurn, kOutOfTurn},
    {Op::Send, Step::LastData, Answer::Silence, kNoAnswer},
    {Op::Send, Step::LastData, Answer::HangUp, kClosed},
    {Op::Send, Step::LastData, Answer::Terminate, kEnded},
    {Op::Send, Step::OverYes, Answer::Nak01Thrice, kThrice},
    {Op::Send, Step::OverYes, Answer::Nak02, kRefusedData},
    {Op::Send, Step::OverYes, Answer::Nak03, kRefusedData},
    {Op::Send, Step::OverYes, Answer::Nak04, kRefusedData},
    {Op::Send, Step::OverYes, Answer::Nak05, kMemoryFull},
    {Op::Send, Step::OverYes, Answer::OutOfTurn, kOutOfTurn},
    {Op::Send, Step::OverYes, Answer::Silence, kNoAnswer},
    {Op::Send, Step::OverYes, Answer::HangUp, kClosed},
    {Op::Send, Step::OverYes, Answer::Terminate, kEnded},
    {Op::Send, Step::OverNo, Answer::Nak01Thrice, kThrice},
    {Op::Send, Step::OverNo, Answer::Nak02, kRefusedData},
    {Op::Send, Step::OverNo, Answer::Nak03, kRefusedData},
    {Op::Send, Step::OverNo, Answer::Nak04, kRefusedData},
    {Op::Send, Step::OverNo, Answer::Nak05, kMemoryFull},
    {Op::Send, Step::OverNo, Answer::OutOfTurn, kOutOfTurn},
    {Op::Send, Step::OverNo, Answer::Silence, kNoAnswer},
    {Op::Send, Step::OverNo, Answer::HangUp, kClosed},
    {Op::Send, Step::OverNo, Answer::Terminate, kEnded},
    {Op::Send, Step::OverAll, Answer::Nak01Thrice, kThrice},
    {Op::Send, Step::OverAll, Answer::Nak02, kRefusedData},
    {Op::Send, Step::OverAll, Answer::Nak03, kRefusedData},
    {Op::Send, Step::OverAll, Answer::Nak04, kRefusedData},
    {Op::Send, Step::OverAll, Answer::Nak05, kMemoryFull},
    {Op::Send, Step::OverAll, Answer::OutOfTurn, kOutOfTurn},
    {Op::Send, Step::OverAll, Answer::Silence, kNoAnswer},
    {Op::Send, Step::OverAll, Answer::HangUp, kClosed},
    {Op::Send, Step::OverAll, Answer::Terminate, kEnded},
    {Op::ReceiveMain, Step::Terminate, Answer::Nak01Thrice, kDone},
    {Op::ReceiveMain, Step::Terminate, Answer::Nak02, kDone},
    {Op::ReceiveMain, Step::Terminate, Answer::Nak03, kDone},
    {Op::ReceiveMain, Step::Terminate, Answer::Nak04, kDone},
    {Op::ReceiveMain, Step::Terminate, Answer::Nak05, kDone},
    {Op::ReceiveMain, Step::Terminate, Answer::OutOfTurn, kDone},
    {Op::ReceiveMain, Step::Terminate, Answer::Silence, kDone},
    {Op::ReceiveMain, Step::Terminate, Answer::HangUp, kDone},
    {Op::ReceiveMain, Step::Terminate, Answer::Terminate, kDone},
    {Op::ReceiveStorage, Step::Terminate, Answer::Nak01Thrice, kDone},
    {Op::ReceiveStorage, Step::Terminate, Answer::Nak02, kDone},
    {Op::ReceiveStorage, Step::Terminate, Answer::Nak03, kDone},
    {Op::ReceiveStorage, Step::Terminate, Answer::Nak04, kDone},
    {Op::ReceiveStorage, Step::Terminate, Answer::Nak05, kDone},
    {Op::ReceiveStorage, Step::Terminate, Answer::OutOfTurn, kDone},
    {Op::ReceiveStorage, Step::Terminate, Answer::Silence, kDone},
    {Op::ReceiveStorage, Step::Terminate, Answer::HangUp, kDone},
    {Op::ReceiveStorage, Step::Terminate, Answer::Terminate, kDone},
    {Op::Send, Step::Terminate, Answer::Nak01Thrice, kDone},
    {Op::Send, Step::Terminate, Answer::Nak02, kDone},
    {Op::Send, Step::Terminate, Answer::Nak03, kDone},
    {Op::Send, Step::Terminate, Answer::Nak04, kDone},
    {Op::Send, Step::Terminate, Answer::Nak05, kDone},
    {Op::Send, Step::Terminate, Answer::OutOfTurn, kDone},
    {Op::Send, Step::Terminate, Answer::Silence, kDone},
    {Op::Send, Step::Terminate, Answer::HangUp, kDone},
    {Op::Send, Step::Terminate, Answer::Terminate, kDone},
    {Op::Optimise, Step::Terminate, Answer::Nak01Thrice, kDone},
    {Op::Optimise, Step::Terminate, Answer::Nak02, kDone},
    {Op::Optimise, Step::Terminate, Answer::Nak03, kDone},
    {Op::Optimise, Step::Terminate, Answer::Nak04, kDone},
    {Op::Optimise, Step::Terminate, Answer::Nak05, kDone},
    {Op::Optimise, Step::Terminate, Answer::OutOfTurn, kDone},
    {Op::Optimise, Step::Terminate, Answer::Silence, kDone},
    {Op::Optimise, Step::Terminate, Answer::HangUp, kDone},
    {Op::Optimise, Step::Terminate, Answer::Terminate, kDone},
    {Op::NewFolder, Step::Terminate, Answer::Nak01Thrice, kDone},
    {Op::NewFolder, Step::Terminate, Answer::Nak02, kDone},
    {Op::NewFolder, Step::Terminate, Answer::Nak03, kDone},
    {Op::NewFolder, Step::Terminate, Answer::Nak04, kDone},
    {Op::NewFolder, Step::Terminate, Answer::Nak05, kDone},
    {Op::NewFolder, Step::Terminate, Answer::OutOfTurn, kDone},
    {Op::NewFolder, Step::Terminate, Answer::Silence, kDone},
    {Op::NewFolder, Step::Terminate, Answer::HangUp, kDone},
    {Op::NewFolder, Step::Terminate, Answer::Terminate, kDone},
    {Op::SendAllMain, Step::Identity, Answer::Nak01Thrice, kThrice},
    {Op::SendAllMain, Step::Identity, Answer::Nak02, kRefusedRequest},
    {Op::SendAllMain, Step::Identity, Answer::Nak03, kRefusedRequest},
    {Op::SendAllMain, Step::Identity, Answer::Nak04, kRefusedRequest},
    {Op::SendAllMain, Step::Identity, Answer::Nak05, kMemoryFull},
    {Op::SendAllMain, Step::Identity, Answer::OutOfTurn, kNoIdentity},
    {Op::SendAllMain, Step::Identity, Answer::Silence, kNoAnswer},
    {Op::SendAllMain, Step::Identity, Answer::HangUp, kClosed},
    {Op::SendAllMain, Step::Identity, Answer::Terminate, kEnded},
    {Op::SendAllMain, Step::Command, Answer::Nak01Thrice, kThrice},
    {Op::SendAllMain, Step::Command, Answer::Nak03, kRefusedData},
    {Op::SendAllMain, Step::Command, Answer::Nak04, kRefusedData},
    {Op::SendAllMain, Step::Command, Answer::Nak05, kMemoryFull},
    {Op::SendAllMain, Step::Command, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllMain, Step::Command, Answer::Silence, kNoAnswer},
    {Op::SendAllMain, Step::Command, Answer::HangUp, kClosed},
    {Op::SendAllMain, Step::Command, Answer::Terminate, kEnded},
    {Op::SendAllMain, Step::FirstData, Answer::Nak01Thrice, kThrice},
    {Op::SendAllMain, Step::FirstData, Answer::Nak02, kRefusedData},
    {Op::SendAllMain, Step::FirstData, Answer::Nak03, kRefusedData},
    {Op::SendAllMain, Step::FirstData, Answer::Nak04, kRefusedData},
    {Op::SendAllMain, Step::FirstData, Answer::Nak05, kMemoryFull},
    {Op::SendAllMain, Step::FirstData, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllMain, Step::FirstData, Answer::Silence, kNoAnswer},
    {Op::SendAllMain, Step::FirstData, Answer::HangUp, kClosed},
    {Op::SendAllMain, Step::FirstData, Answer::Terminate, kEnded},
    {Op::SendAllMain, Step::MiddleData, Answer::Nak01Thrice, kThrice},
    {Op::SendAllMain, Step::MiddleData, Answer::Nak02, kRefusedData},
    {Op::SendAllMain, Step::MiddleData, Answer::Nak03, kRefusedData},
    {Op::SendAllMain, Step::MiddleData, Answer::Nak04, kRefusedData},
    {Op::SendAllMain, Step::MiddleData, Answer::Nak05, kMemoryFull},
    {Op::SendAllMain, Step::MiddleData, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllMain, Step::MiddleData, Answer::Silence, kNoAnswer},
    {Op::SendAllMain, Step::MiddleData, Answer::HangUp, kClosed},
    {Op::SendAllMain, Step::MiddleData, Answer::Terminate, kEnded},
    {Op::SendAllMain, Step::LastData, Answer::Nak01Thrice, kThrice},
    {Op::SendAllMain, Step::LastData, Answer::Nak02, kRefusedData},
    {Op::SendAllMain, Step::LastData, Answer::Nak03, kRefusedData},
    {Op::SendAllMain, Step::LastData, Answer::Nak04, kRefusedData},
    {Op::SendAllMain, Step::LastData, Answer::Nak05, kMemoryFull},
    {Op::SendAllMain, Step::LastData, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllMain, Step::LastData, Answer::Silence, kNoAnswer},
    {Op::SendAllMain, Step::LastData, Answer::HangUp, kClosed},
    {Op::SendAllMain, Step::LastData, Answer::Terminate, kEnded},
    {Op::SendAllMain, Step::OverYes, Answer::Nak01Thrice, kThrice},
    {Op::SendAllMain, Step::OverYes, Answer::Nak02, kRefusedData},
    {Op::SendAllMain, Step::OverYes, Answer::Nak03, kRefusedData},
    {Op::SendAllMain, Step::OverYes, Answer::Nak04, kRefusedData},
    {Op::SendAllMain, Step::OverYes, Answer::Nak05, kMemoryFull},
    {Op::SendAllMain, Step::OverYes, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllMain, Step::OverYes, Answer::Silence, kNoAnswer},
    {Op::SendAllMain, Step::OverYes, Answer::HangUp, kClosed},
    {Op::SendAllMain, Step::OverYes, Answer::Terminate, kEnded},
    {Op::SendAllMain, Step::OverNo, Answer::Nak01Thrice, kThrice},
    {Op::SendAllMain, Step::OverNo, Answer::Nak02, kRefusedData},
    {Op::SendAllMain, Step::OverNo, Answer::Nak03, kRefusedData},
    {Op::SendAllMain, Step::OverNo, Answer::Nak04, kRefusedData},
    {Op::SendAllMain, Step::OverNo, Answer::Nak05, kMemoryFull},
    {Op::SendAllMain, Step::OverNo, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllMain, Step::OverNo, Answer::Silence, kNoAnswer},
    {Op::SendAllMain, Step::OverNo, Answer::HangUp, kClosed},
    {Op::SendAllMain, Step::OverNo, Answer::Terminate, kEnded},
    {Op::SendAllMain, Step::OverAll, Answer::Nak01Thrice, kThrice},
    {Op::SendAllMain, Step::OverAll, Answer::Nak02, kRefusedData},
    {Op::SendAllMain, Step::OverAll, Answer::Nak03, kRefusedData},
    {Op::SendAllMain, Step::OverAll, Answer::Nak04, kRefusedData},
    {Op::SendAllMain, Step::OverAll, Answer::Nak05, kMemoryFull},
    {Op::SendAllMain, Step::OverAll, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllMain, Step::OverAll, Answer::Silence, kNoAnswer},
    {Op::SendAllMain, Step::OverAll, Answer::HangUp, kClosed},
    {Op::SendAllMain, Step::OverAll, Answer::Terminate, kEnded},
    {Op::SendAllMain, Step::NextCommand, Answer::Nak01Thrice, kThrice},
    {Op::SendAllMain, Step::NextCommand, Answer::Nak03, kRefusedData},
    {Op::SendAllMain, Step::NextCommand, Answer::Nak04, kRefusedData},
    {Op::SendAllMain, Step::NextCommand, Answer::Nak05, kMemoryFull},
    {Op::SendAllMain, Step::NextCommand, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllMain, Step::NextCommand, Answer::Silence, kNoAnswer},
    {Op::SendAllMain, Step::NextCommand, Answer::HangUp, kClosed},
    {Op::SendAllMain, Step::NextCommand, Answer::Terminate, kEnded},
    {Op::SendAllMain, Step::Terminate, Answer::Nak01Thrice, kDone},
    {Op::SendAllMain, Step::Terminate, Answer::Nak02, kDone},
    {Op::SendAllMain, Step::Terminate, Answer::Nak03, kDone},
    {Op::SendAllMain, Step::Terminate, Answer::Nak04, kDone},
    {Op::SendAllMain, Step::Terminate, Answer::Nak05, kDone},
    {Op::SendAllMain, Step::Terminate, Answer::OutOfTurn, kDone},
    {Op::SendAllMain, Step::Terminate, Answer::Silence, kDone},
    {Op::SendAllMain, Step::Terminate, Answer::HangUp, kDone},
    {Op::SendAllMain, Step::Terminate, Answer::Terminate, kDone},
    {Op::SendAllStorage, Step::Identity, Answer::Nak01Thrice, kThrice},
    {Op::SendAllStorage, Step::Identity, Answer::Nak02, kRefusedRequest},
    {Op::SendAllStorage, Step::Identity, Answer::Nak03, kRefusedRequest},
    {Op::SendAllStorage, Step::Identity, Answer::Nak04, kRefusedRequest},
    {Op::SendAllStorage, Step::Identity, Answer::Nak05, kMemoryFull},
    {Op::SendAllStorage, Step::Identity, Answer::OutOfTurn, kNoIdentity},
    {Op::SendAllStorage, Step::Identity, Answer::Silence, kNoAnswer},
    {Op::SendAllStorage, Step::Identity, Answer::HangUp, kClosed},
    {Op::SendAllStorage, Step::Identity, Answer::Terminate, kEnded},
    {Op::SendAllStorage, Step::Command, Answer::Nak01Thrice, kThrice},
    {Op::SendAllStorage, Step::Command, Answer::Nak03, kRefusedData},
    {Op::SendAllStorage, Step::Command, Answer::Nak04, kRefusedData},
    {Op::SendAllStorage, Step::Command, Answer::Nak05, kMemoryFull},
    {Op::SendAllStorage, Step::Command, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllStorage, Step::Command, Answer::Silence, kNoAnswer},
    {Op::SendAllStorage, Step::Command, Answer::HangUp, kClosed},
    {Op::SendAllStorage, Step::Command, Answer::Terminate, kEnded},
    {Op::SendAllStorage, Step::FolderExists, Answer::Nak01Thrice, kThrice},
    {Op::SendAllStorage, Step::FolderExists, Answer::Nak02, kRefusedData},
    {Op::SendAllStorage, Step::FolderExists, Answer::Nak03, kRefusedData},
    {Op::SendAllStorage, Step::FolderExists, Answer::Nak04, kRefusedData},
    {Op::SendAllStorage, Step::FolderExists, Answer::Nak05, kMemoryFull},
    {Op::SendAllStorage, Step::FolderExists, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllStorage, Step::FolderExists, Answer::Silence, kNoAnswer},
    {Op::SendAllStorage, Step::FolderExists, Answer::HangUp, kClosed},
    {Op::SendAllStorage, Step::FolderExists, Answer::Terminate, kEnded},
    {Op::SendAllStorage, Step::NextCommand, Answer::Nak01Thrice, kThrice},
    {Op::SendAllStorage, Step::NextCommand, Answer::Nak03, kRefusedData},
    {Op::SendAllStorage, Step::NextCommand, Answer::Nak04, kRefusedData},
    {Op::SendAllStorage, Step::NextCommand, Answer::Nak05, kMemoryFull},
    {Op::SendAllStorage, Step::NextCommand, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllStorage, Step::NextCommand, Answer::Silence, kNoAnswer},
    {Op::SendAllStorage, Step::NextCommand, Answer::HangUp, kClosed},
    {Op::SendAllStorage, Step::NextCommand, Answer::Terminate, kEnded},
    {Op::SendAllStorage, Step::FirstData, Answer::Nak01Thrice, kThrice},
    {Op::SendAllStorage, Step::FirstData, Answer::Nak02, kRefusedData},
    {Op::SendAllStorage, Step::FirstData, Answer::Nak03, kRefusedData},
    {Op::SendAllStorage, Step::FirstData, Answer::Nak04, kRefusedData},
    {Op::SendAllStorage, Step::FirstData, Answer::Nak05, kMemoryFull},
    {Op::SendAllStorage, Step::FirstData, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllStorage, Step::FirstData, Answer::Silence, kNoAnswer},
    {Op::SendAllStorage, Step::FirstData, Answer::HangUp, kClosed},
    {Op::SendAllStorage, Step::FirstData, Answer::Terminate, kEnded},
    {Op::SendAllStorage, Step::MiddleData, Answer::Nak01Thrice, kThrice},
    {Op::SendAllStorage, Step::MiddleData, Answer::Nak02, kRefusedData},
    {Op::SendAllStorage, Step::MiddleData, Answer::Nak03, kRefusedData},
    {Op::SendAllStorage, Step::MiddleData, Answer::Nak04, kRefusedData},
    {Op::SendAllStorage, Step::MiddleData, Answer::Nak05, kMemoryFull},
    {Op::SendAllStorage, Step::MiddleData, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllStorage, Step::MiddleData, Answer::Silence, kNoAnswer},
    {Op::SendAllStorage, Step::MiddleData, Answer::HangUp, kClosed},
    {Op::SendAllStorage, Step::MiddleData, Answer::Terminate, kEnded},
    {Op::SendAllStorage, Step::LastData, Answer::Nak01Thrice, kThrice},
    {Op::SendAllStorage, Step::LastData, Answer::Nak02, kRefusedData},
    {Op::SendAllStorage, Step::LastData, Answer::Nak03, kRefusedData},
    {Op::SendAllStorage, Step::LastData, Answer::Nak04, kRefusedData},
    {Op::SendAllStorage, Step::LastData, Answer::Nak05, kMemoryFull},
    {Op::SendAllStorage, Step::LastData, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllStorage, Step::LastData, Answer::Silence, kNoAnswer},
    {Op::SendAllStorage, Step::LastData, Answer::HangUp, kClosed},
    {Op::SendAllStorage, Step::LastData, Answer::Terminate, kEnded},
    {Op::SendAllStorage, Step::OverYes, Answer::Nak01Thrice, kThrice},
    {Op::SendAllStorage, Step::OverYes, Answer::Nak02, kRefusedData},
    {Op::SendAllStorage, Step::OverYes, Answer::Nak03, kRefusedData},
    {Op::SendAllStorage, Step::OverYes, Answer::Nak04, kRefusedData},
    {Op::SendAllStorage, Step::OverYes, Answer::Nak05, kMemoryFull},
    {Op::SendAllStorage, Step::OverYes, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllStorage, Step::OverYes, Answer::Silence, kNoAnswer},
    {Op::SendAllStorage, Step::OverYes, Answer::HangUp, kClosed},
    {Op::SendAllStorage, Step::OverYes, Answer::Terminate, kEnded},
    {Op::SendAllStorage, Step::OverNo, Answer::Nak01Thrice, kThrice},
    {Op::SendAllStorage, Step::OverNo, Answer::Nak02, kRefusedData},
    {Op::SendAllStorage, Step::OverNo, Answer::Nak03, kRefusedData},
    {Op::SendAllStorage, Step::OverNo, Answer::Nak04, kRefusedData},
    {Op::SendAllStorage, Step::OverNo, Answer::Nak05, kMemoryFull},
    {Op::SendAllStorage, Step::OverNo, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllStorage, Step::OverNo, Answer::Silence, kNoAnswer},
    {Op::SendAllStorage, Step::OverNo, Answer::HangUp, kClosed},
    {Op::SendAllStorage, Step::OverNo, Answer::Terminate, kEnded},
    {Op::SendAllStorage, Step::OverAll, Answer::Nak01Thrice, kThrice},
    {Op::SendAllStorage, Step::OverAll, Answer::Nak02, kRefusedData},
    {Op::SendAllStorage, Step::OverAll, Answer::Nak03, kRefusedData},
    {Op::SendAllStorage, Step::OverAll, Answer::Nak04, kRefusedData},
    {Op::SendAllStorage, Step::OverAll, Answer::Nak05, kMemoryFull},
    {Op::SendAllStorage, Step::OverAll, Answer::OutOfTurn, kOutOfTurn},
    {Op::SendAllStorage, Step::OverAll, Answer::Silence, kNoAnswer},
    {Op::SendAllStorage, Step::OverAll, Answer::HangUp, kClosed},
    {Op::SendAllStorage, Step::OverAll, Answer::Terminate, kEnded},
    {Op::SendAllStorage, Step::Terminate, Answer::Nak01Thrice, kDone},
    {Op::SendAllStorage, Step::Terminate, Answer::Nak02, kDone},
    {Op::SendAllStorage, Step::Terminate, Answer::Nak03, kDone},
    {Op::SendAllStorage, Step::Terminate, Answer::Nak04, kDone},
    {Op::SendAllStorage, Step::Terminate, Answer::Nak05, kDone},
    {Op::SendAllStorage, Step::Terminate, Answer::OutOfTurn, kDone},
    {Op::SendAllStorage, Step::Terminate, Answer::Silence, kDone},
    {Op::SendAllStorage, Step::Terminate, Answer::HangUp, kDone},
    {Op::SendAllStorage, Step::Terminate, Answer::Terminate, kDone},
    {Op::Capture, Step::Screen, Answer::Nak01Thrice, kOutOfTurn},
    {Op::Capture, Step::Screen, Answer::Nak02, kOutOfTurn},
    {Op::Capture, Step::Screen, Answer::Nak03, kOutOfTurn},
    {Op::Capture, Step::Screen, Answer::Nak04, kOutOfTurn},
    {Op::Capture, Step::Screen, Answer::Nak05, kOutOfTurn},
    {Op::Capture, Step::Screen, Answer::Silence, kNoAnswer},
    {Op::Capture, Step::Screen, Answer::HangUp, kClosed},
    {Op::Capture, Step::Screen, Answer::Terminate, kEnded},
    {Op::ReceiveMain, Step::ItemHeader, Answer::Nak01Thrice, kOutOfTurn},
    {Op::ReceiveMain, Step::ItemHeader, Answer::Nak02, kOutOfTurn},
    {Op::ReceiveMain, Step::ItemHeader, Answer::Nak03, kOutOfTurn},
    {Op::ReceiveMain, Step::ItemHeader, Answer::Nak04, kOutOfTurn},
    {Op::ReceiveMain, Step::ItemHeader, Answer::Nak05, kOutOfTurn},
    {Op::ReceiveMain, Step::ItemHeader, Answer::OutOfTurn, kOutOfTurn},
    {Op::ReceiveMain, Step::ItemHeader, Answer::Silence, kNoAnswer},
    {Op::ReceiveMain, Step::ItemHeader, Answer::HangUp, kClosed},
    {Op::ReceiveMain, Step::ItemHeader, Answer::Terminate, kEnded},
    {Op::ReceiveMain, Step::Closing, Answer::Nak01Thrice, kOutOfTurn},
    {Op::ReceiveMain, Step::Closing, Answer::Nak02, kOutOfTurn},
    {Op::ReceiveMain, Step::Closing, Answer::Nak03, kOutOfTurn},
    {Op::ReceiveMain, Step::Closing, Answer::Nak04, kOutOfTurn},
    {Op::ReceiveMain, Step::Closing, Answer::Nak05, kOutOfTurn},
    {Op::ReceiveMain, Step::Closing, Answer::OutOfTurn, kOutOfTurn},
    {Op::ReceiveMain, Step::Closing, Answer::Silence, kNoAnswer},
    {Op::ReceiveMain, Step::Closing, Answer::HangUp, kClosed},
    {Op::ReceiveMain, Step::Closing, Answer::Terminate, kEnded},
    {Op::ReceiveStorage, Step::ItemHeader, Answer::Nak01Thrice, kOutOfTurn},
    {Op::ReceiveStorage, Step::ItemHeader, Answer::Nak02, kOutOfTurn},
    {Op::ReceiveStorage, Step::ItemHeader, Answer::Nak03, kOutOfTurn},
    {Op::ReceiveStorage, Step::ItemHeader, Answer::Nak04, kOutOfTurn},
    {Op::ReceiveStorage, Step::ItemHeader, Answer::Nak05, kOutOfTurn},
    {Op::ReceiveStorage, Step::ItemHeader, Answer::OutOfTurn, kOutOfTurn},
    {Op::ReceiveStorage, Step::ItemHeader, Answer::Silence, kNoAnswer},
    {Op::ReceiveStorage, Step::ItemHeader, Answer::HangUp, kClosed},
    {Op::ReceiveStorage, Step::ItemHeader, Answer::Terminate, kEnded},
    {Op::ReceiveStorage, Step::Closing, Answer::Nak01Thrice, kOutOfTurn},
    {Op::ReceiveStorage, Step::Closing, Answer::Nak02, kOutOfTurn},
    {Op::ReceiveStorage, Step::Closing, Answer::Nak03, kOutOfTurn},
    {Op::ReceiveStorage, Step::Closing, Answer::Nak04, kOutOfTurn},
    {Op::ReceiveStorage, Step::Closing, Answer::Nak05, kOutOfTurn},
    {Op::ReceiveStorage, Step::Closing, Answer::OutOfTurn, kOutOfTurn},
    {Op::ReceiveStorage, Step::Closing, Answer::Silence, kNoAnswer},
    {Op::ReceiveStorage, Step::Closing, Answer::HangUp, kClosed},
    {Op::ReceiveStorage, Step::Closing, Answer::Terminate, kEnded},
};
// clang-format on

// The storage command of an optimisation ("") or of a new folder (its name).
Bytes StorageCommand(const char* field0)
{
    // The size is 0 because no data packets follow either command. Both operations share this
    // layout and are told apart by the command code that PcPacket puts in front: "51" for the
    // optimisation and "40" for the new folder, with "NEW" in the first field.
    return gen7::DataCommon("00", 0x80, 0, {field0, "", "", "", "fls0", ""});
}
Bytes StorageListing()
{
    // The request's body for code "49", with which a receive of storage begins. PcPacket and
    // ScriptReceive both take it from here, so a row that goes wrong at this request and one that
    // goes wrong later expect the same packet.
    return gen7::DataCommon("00", 0x80, 0, {"", "", "", "", "fls0", ""});
}

// An item of three data packets: two whole ones and a short last one.
const Bytes kProgramData = Pattern(600, 7);
// The size field is taken from the data, here 600, so header and packets cannot disagree. The name
// PROGA is what ExpectReceived looks for after a receive. The same body serves both directions:
// the calculator sends it on a receive, and on a send the PC's object is built from it and its
// packet is compared with it.
Bytes ProgramBody()
{
    return gen7data::ItemBody("00", 0x01, kProgramData.size(), "main", "PROGA", "PG");
}
// The same item as a storage file in the root folder.
Bytes FileBody()
{
    // Carries the same 600 bytes as the program, so one set of data packets and one comparison
    // serve both kinds of receive; only the code and the header differ. The name goes into the
    // second field, and ExpectReceived checks it as "a.txt". The cast narrows the size to the 32
    // bits that DataCommon is given.
    return gen7::DataCommon("00", 0x80, std::uint32_t(kProgramData.size()), {"", "a.txt", "", "", "fls0", ""});
}

// A second, short item of main memory.
const Bytes kSecondData = Pattern(40, 9);
Bytes SecondBody()
{
    // Its name and its data both differ from the first item's. The name keeps the two apart on the
    // line, and the data matters to ScriptSend, which recognises the main item by its bytes: 40
    // bytes can never equal the 600 of kProgramData.
    return gen7data::ItemBody("00", 0x01, kSecondData.size(), "main", "PROGB", "PG");
}
// A storage folder and a file in it, as their commands.
Bytes FolderBody()
{
    // The folder's name stands in the first field, the file name's place is left empty and the
    // size is 0. The name has to be the one MadeImage gives its folder, as the PC builds this
    // command from that image.
    return gen7::DataCommon("00", 0x80, 0, {"DIR", "", "", "", "fls0", ""});
}
Bytes FileInFolderBody()
{
    // The first field names the folder and the second the file in it, so this command differs from
    // FileBody just by "DIR". Folder, file name and data all have to match what MadeImage puts
    // into the image; otherwise the PC's packet would not be the one the script expects.
    return gen7::DataCommon("00", 0x80, std::uint32_t(kProgramData.size()), {"DIR", "a.txt", "", "", "fls0", ""});
}

// One command of a send and the data that follows it; the send's steps fall on the command that
// carries kProgramData (its data packets and its overwrite question) or on the others.
struct SentCommand {
    // Used twice by ScriptSend: for the command packet and for the data packets that follow it,
    // "25" for main memory and "45" for storage.
    const char* code;
    // Holds the header fields alone; ScriptSend wraps it into a command packet with the code in
    // front.
    Bytes body;
    // Empty for a folder. ScriptSend also compares it with kProgramData to find the command on
    // which the data steps and the overwrite question fall.
    Bytes data;
};
// Lists the commands in the order the PC must send them, since the script expects them one after
// another. In both Transfer all cases there are two entries, so index 1 is the second command that
// NextCommand refers to. The default is for the plain send, as ScriptSend is called for the three
// sending operations and no others.
std::vector<SentCommand> SentCommands(Op op)
{
    switch (op) {
    case Op::SendAllMain: return {{"25", ProgramBody(), kProgramData}, {"25", SecondBody(), kSecondData}};
    // The folder comes before its file. That makes it the first command, which is why the
    // FolderExists step is tied to index 0, while the data and overwrite steps fall on index 1
    // here.
    case Op::SendAllStorage: return {{"45", FolderBody(), {}}, {"45", FileInFolderBody(), kProgramData}};
    default: return {{"25", ProgramBody(), kProgramData}};
    }
}

// Three steps share one path through the scripts and differ just in the packet at which it stops.
// The builders ask this first and then take the position from DataIndex.
bool IsData(Step step)
{
    return step == Step::FirstData || step == Step::MiddleData || step == Step::LastData;
}
// The three user answers are one step on the line: the calculator says "02", the user is asked and
// the PC replies. What differs between them is chosen inside ScriptSend.
bool IsOverwrite(Step step)
{
    return step == Step::OverYes || step == Step::OverNo || step == Step::OverAll;
}
// The data packet (0, 1 or 2) of a data step.
std::size_t DataIndex(Step step)
{
    // Call it for data steps alone, since any other step would also come out as 2. The fixed index
    // of the last packet relies on kProgramData filling exactly three packets: with only two, a
    // LastData row would never reach its wrong answer, and with four it would answer wrongly one
    // packet too early.
    return step == Step::FirstData ? 0 : step == Step::MiddleData ? 1 : 2;
}
// Decides in ScriptRow which side plays the sender after the connection. In a receive the
// calculator sends items and the PC acknowledges; in a send it is the other way round.
bool IsReceive(Op op)
{
    return op == Op::ReceiveMain || op == Op::ReceiveStorage;
}

// Runs one row in two halves: ScriptRow tells the calculator's double what to expect and what to
// say, then Run starts the real operation against it and checks what it left behind. The
// connection data `cd`, the user interface double `ui` and the calculator itself come from the
// base class. The images kept here outlive a single row, because the whole table runs inside one
// fixture object.
class Gen7AnswerTable : public Gen7CalculatorTest {
protected:
    // Set once for the whole table: between rows Run changes nothing in `cd` but nRequest.
    Gen7AnswerTable() { cd.nCloseMode = 1; }

    // The PC's packet at the row's step.
    Bytes PcPacket(const Row& row) const
    {
        // Tested before the operation, because this request is the same for all of them. The
        // capture is not affected, as it has no identity row.
        if (row.step == Step::Identity)
            return gen7::Packet(gen7::kCommand, "01");
        switch (row.op) {
        // The first of this receive's two requests. The second one, "29", belongs to the
        // NextCommand step and is built in ScriptReceive.
        case Op::ReceiveMain: return gen7::Packet(gen7::kCommand, "33");
        case Op::ReceiveStorage: return gen7::Packet(gen7::kCommand, "49", StorageListing());
        case Op::Send:
        // A single send and a Transfer all of main memory begin with the same packet, because
        // PROGA is the first item in both.
        case Op::SendAllMain: return gen7::Packet(gen7::kCommand, "25", ProgramBody());
        // A Transfer all of storage begins with the folder and not with the file, in line with the
        // order in SentCommands.
        case Op::SendAllStorage: return gen7::Packet(gen7::kCommand, "45", FolderBody());
        case Op::Optimise: return gen7::Packet(gen7::kCommand, "51", StorageCommand(""));
        case Op::NewFolder: return gen7::Packet(gen7::kCommand, "40", StorageCommand("NEW"));
        // A capture sends no request that could be answered, and ScriptRow deals with it before it
        // would ask for a packet. The empty result below just completes the function.
        case Op::Capture: break;
        }
        return {};
    }

    // The calculator's wrong answer to the PC's `packet`, which it has just read. A silence after
    // a command or a terminate gets the PC's connection check; after the PC's answer to the
    // overwrite question (`pcAnswered`) the calculator is to speak, and the PC only waits.
    void AnswerPacket(const Bytes& packet, Answer answer, bool pcAnswered = false)
    {
        // This has to come before the switch, whose silence branch waits for the PC's check. After
        // an overwrite answer the PC sends no check, so a script that waited for one would be left
        // with a step that never happens.
        if (answer == Answer::Silence && pcAnswered)
            return;
        switch (answer) {
        // The caller has already scripted the first reading of the packet, so two more are added
        // here. On the line this gives packet, "01", packet, "01", packet, "01". Expecting the
        // same bytes each time also proves that the PC repeats the packet unchanged.
        case Answer::Nak01Thrice: Calc().Nak("01").Expect(packet).Nak("01").Expect(packet).Nak("01"); break;
        case Answer::Nak02: Calc().Nak("02"); break;
        case Answer::Nak03: Calc().Nak("03"); break;
        case Answer::Nak04: Calc().Nak("04"); break;
        case Answer::Nak05: Calc().Nak("05"); break;
        // A role change is used because an acknowledgement would be the right answer at these
        // steps. SendInstead has to choose the other way round.
        case Answer::OutOfTurn: Calc().Change(); break;
        // The PC's check is read and left unanswered, so the silence goes on and the operation
        // ends with kNoAnswer. At the terminate step the same silence still ends in a success.
        case Answer::Silence: Calc().ExpectCheck("01"); break;
        case Answer::HangUp: Calc().HangUp(); break;
        case Answer::Terminate: Calc().Terminate(); break;
        }
    }
    // What the calculator sends in place of the packet it should send.
    void SendInstead(Answer answer)
    {
        // Here the PC is waiting and has sent nothing that could be refused. That is why the table
        // expects kOutOfTurn for each refusal code, whatever its number, where AnswerPacket's
        // refusals lead to texts that depend on the code.
        switch (answer) {
        // Sent once and not three times, because the PC has no packet of its own to repeat in
        // answer to it. The first one already ends the operation.
        case Answer::Nak01Thrice: Calc().Nak("01"); break;
        case Answer::Nak02: Calc().Nak("02"); break;
        case Answer::Nak03: Calc().Nak("03"); break;
        case Answer::Nak04: Calc().Nak("04"); break;
        case Answer::Nak05: Calc().Nak("05"); break;
        // An acknowledgement is wrong wherever this function is used. A role change would not do,
        // since at the Closing step it is exactly the packet that should come.
        case Answer::OutOfTurn: Calc().Ack(); break;
        // Nothing is scripted, neither a packet nor a check to wait for. The PC gives up waiting
        // by itself, and the row expects kNoAnswer.
        case Answer::Silence: break;
        case Answer::HangUp: Calc().HangUp(); break;
        // The PC acknowledges the calculator's terminate.
        case Answer::Terminate: Calc().Terminate().ExpectAck(); break;
        }
    }

    // A receive up to the row's step: the requests, the item packet, its data packets before the
    // step; the whole item and the role change that ends the list for the terminate.
    void ScriptReceive(const Row& row)
    {
        // Separates the two receives, which differ in their requests, the code of the item packet
        // and its body. From the item packet on they run through the same steps.
        const bool main = row.op == Op::ReceiveMain;
        // These are the codes the calculator uses to send an item, and they are the same ones the
        // PC uses for its sends in SentCommands. They are not the codes of the PC's requests.
        const char* code = main ? "25" : "45";
        // Handled first and apart from the rest, because the row goes wrong in the middle of the
        // two requests that are scripted as a unit further down.
        if (main && row.step == Step::NextCommand) {
            // The request that follows the role change after "33".
            const Bytes request = gen7::Packet(gen7::kCommand, "29");
            // The PC asks "33", hands over its role after the acknowledgement, gets it straight
            // back and then asks "29". The wrong answer falls on "29", so the receive has begun
            // but no item has been announced yet.
            Calc().ExpectCommand("33").Ack().ExpectChange().Change().Expect(request);
            AnswerPacket(request, row.answer);
            return;
        }
        if (main)
            Calc().ExpectCommand("33").Ack().ExpectChange().Change().ExpectCommand("29");
        else
            Calc().ExpectCommand("49", StorageListing());
        // With its request acknowledged, the PC hands the role to the calculator. From here on the
        // calculator speaks first and the PC acknowledges, so the remaining wrong answers go
        // through SendInstead.
        Calc().Ack().ExpectChange();
        // The PC has handed over its role and waits for the first item. No item has arrived, so
        // there is nothing it could keep.
        if (row.step == Step::ItemHeader) {
            SendInstead(row.answer);
            return;
        }
        // The item packet announces 600 bytes. Sending fewer and then something else is what the
        // data rows are about.
        Calc().SendCommand(code, main ? ProgramBody() : FileBody()).ExpectAck();
        // The packets are cut under the same code as the item packet, so they belong to it in the
        // PC's eyes.
        const std::vector<Bytes> packets = gen7::DataPackets(code, kProgramData);
        // The number of good packets to send first. FirstData gives 0, MiddleData 1 and LastData
        // 2; for Closing and Terminate it is all three. On a LastData row the PC therefore holds
        // two packets of the item when the third fails to come.
        const std::size_t upTo = IsData(row.step) ? DataIndex(row.step) : packets.size();
        for (std::size_t i = 0; i < upTo; ++i)
            Calc().Send(packets[i]).ExpectAck();
        // The packet at the step is replaced and not sent late. Run then expects a null list, so
        // the part of the item that did arrive must not be handed to the user.
        if (IsData(row.step)) {
            SendInstead(row.answer);
            return;
        }
        // By now the whole item has arrived and been acknowledged, and just the role change that
        // ends the list is outstanding. A receive that fails here must still return no list. With
        // the role change sent, the list is complete, and ScriptRow goes on with the terminate.
        if (row.step == Step::Closing)
            SendInstead(row.answer);
        else
            Calc().Change();
    }
    // A send up to the row's step, command after command: each command (answered "02" for the
    // overwrite question, the user's answer and the PC's answer to the calculator; or "02" for a
    // folder, which the PC answers No without a question), its data packets.
    void ScriptSend(const Row& row)
    {
        // The list is walked in sending order. Commands before the row's step are acknowledged
        // together with all their data; at the step the function returns, and what would come
        // after it is not scripted. For a terminate row no step matches, so the loop runs to its
        // end.
        const std::vector<SentCommand> commands = SentCommands(row.op);
        for (std::size_t n = 0; n < commands.size(); ++n) {
            const SentCommand& sent = commands[n];
            // Tells by comparing the bytes whether this command carries the item of three packets.
            // It is true for index 0 of a Transfer all of main memory and for index 1 of one of
            // storage, where the folder has no data.
            const bool main = sent.data == kProgramData;
            const Bytes command = gen7::Packet(gen7::kCommand, sent.code, sent.body);
            // Stands before the step tests because each branch starts with the calculator having
            // read the command. The branches then add just the answer.
            Calc().Expect(command);
            // By the time the second command is read, the first one is finished: PROGA with its
            // three data packets, or the folder. The row thus shows that a failure late in a
            // Transfer all still ends in a single message and leaves the PC's list whole.
            if (row.step == Step::NextCommand && n == 1) {
                AnswerPacket(command, row.answer);
                return;
            }
            // Just the Transfer all of storage has rows for this step, and its first command is
            // the folder. No overwrite answer is set up in `ui`, because the user is not to be
            // asked about a folder.
            if (row.step == Step::FolderExists && n == 0) {
                // The direction matters for this code. Sent by the PC after "02" it means No,
                // while the same "03" from the calculator is a refusal. On a row with
                // Answer::Nak03 both occur, one after the other.
                const Bytes no = gen7::Packet(gen7::kNak, "03");
                Calc().Nak("02").Expect(no);
                // The last argument marks the packet as an answer to the question, so a silent
                // calculator is not expected to see a connection check.
                AnswerPacket(no, row.answer, true);
                return;
            }
            // The question is put on the command with kProgramData. In a Transfer all of storage
            // that is the file, so the folder before it is acknowledged normally; in the other two
            // sends it is the very first command.
            if (IsOverwrite(row.step) && main) {
                // The user's answer is registered while the script is being built, because the
                // operation asks for it in the middle of Run and the double must have it by then.
                ui.ExpectOverwrite(row.step == Step::OverYes ? OverwriteYes
                                   : row.step == Step::OverNo ? OverwriteNo : OverwriteYesToAll);
                // Yes and Yes to all look the same on the line, an acknowledgement "01"; No is the
                // refusal packet "03". The calculator thus cannot tell the first two apart, and
                // what Yes to all means for later items stays with the PC.
                const Bytes answer =
                    row.step == Step::OverNo ? gen7::Packet(gen7::kNak, "03") : gen7::Packet(gen7::kAck, "01");
                Calc().Nak("02").Expect(answer);
                AnswerPacket(answer, row.answer, true);
                return;
            }
            // Reached when the row does not go wrong at this command. The acknowledgement lets the
            // PC go on to the data.
            Calc().Ack();
            const std::vector<Bytes> packets = gen7::DataPackets(sent.code, sent.data);
            for (std::size_t i = 0; i < packets.size(); ++i) {
                Calc().Expect(packets[i]);
                // All three conditions are needed: the command must carry the main item, the row
                // must be about data, and the packet must be the one named by the step. Without
                // the first one, a FirstData row could also match the single packet of the second
                // item.
                if (main && IsData(row.step) && i == DataIndex(row.step)) {
                    AnswerPacket(packets[i], row.answer);
                    return;
                }
                // Each good packet is acknowledged before the next is expected, so the PC may not
                // send two in a row.
                Calc().Ack();
            }
        }
    }

    // The script builder: what goes right up to the row's step, then the row's answer there.
    void ScriptRow(const Row& row)
    {
        // The capture leaves before any connection is scripted, because the calculator starts
        // speaking without an identity request or a command. The wrong answer is then the first
        // and only thing it sends.
        if (row.op == Op::Capture) {
            // The calculator hangs up once the capture has opened the line (before, a capture on
            // USB waits for it to be plugged in, for as long as the user lets it).
            if (row.answer == Answer::HangUp)
                Calc().Wait(100);
            // The PC has asked for nothing, so even a refusal code is just an unexpected packet
            // here, and the table expects kOutOfTurn for all five.
            SendInstead(row.answer);
            return;
        }
        // The connection is scripted by hand for these rows: the PC's check is acknowledged, and
        // then its identity request gets the wrong answer. Connect cannot be used, as it would
        // answer that request properly.
        if (row.step == Step::Identity) {
            Calc().ExpectCheck().Ack();
            const Bytes packet = PcPacket(row);
            Calc().Expect(packet);
            // The packet is passed along because a refusal "01" makes the PC send it again, and
            // the script must expect the same bytes.
            AnswerPacket(packet, row.answer);
            return;
        }
        // Plays the whole opening of the connection, so the packet that follows is the operation's
        // own first one. All remaining steps build on it.
        Calc().Connect(kIdentity, "MYCALC");
        // Treated here for all operations alike, since the first command needs nothing before it
        // but the connection. The script builders below then handle just the steps that lie
        // further on.
        if (row.step == Step::Command) {
            const Bytes packet = PcPacket(row);
            Calc().Expect(packet);
            AnswerPacket(packet, row.answer);
            return;
        }
        // What remains are the steps after the first command. Each builder either stops at the
        // row's step or, for a terminate row, scripts the whole transfer as going right. The
        // optimisation and the new folder have no step in between, so their one command is
        // acknowledged and just the terminate is left.
        if (IsReceive(row.op))
            ScriptReceive(row);
        else if (row.op == Op::Send || row.op == Op::SendAllMain || row.op == Op::SendAllStorage)
            ScriptSend(row);
        else
            Calc().Expect(PcPacket(row)).Ack();
        // Appended after the complete transfer, so the operation has all it needs before the
        // calculator's odd answer. The table expects kDone for each of these rows.
        if (row.step == Step::Terminate) {
            const Bytes terminate = gen7::Packet(gen7::kTerminate, "00");
            Calc().Expect(terminate);
            // A refusal "01" makes the PC repeat the terminate as it would any packet, and a
            // silence gets its check. Neither may produce a message.
            AnswerPacket(terminate, row.answer);
        }
    }

    // A storage image at `path`: empty, or holding the folder DIR and its file a.txt. Making an
    // image takes most of a row's time: each row loads a copy of one made once.
    CObListEx* ImageAt(const CString& path, bool withFile)
    {
        // A reference, so that an image made below is stored in the member and found again by the
        // next row that needs the same kind.
        std::string& bytes = withFile ? m_fileImage : m_emptyImage;
        // An empty text stands for an image that has not been made. After a failed attempt it
        // stays empty, so the next row tries again and does not load something incomplete.
        if (bytes.empty())
            bytes = MadeImage(withFile);
        // Covers two failures, a template that could not be made and a copy that could not be
        // written. Both come back as null, on which Run stops the row with an assertion.
        if (bytes.empty() || !WriteWholeFile(path.GetString(), bytes.data(), bytes.size()))
            return nullptr;
        // The list is loaded from the row's own copy, so whatever an operation writes there, such
        // as a new folder, cannot reach the next row.
        return LoadKesmoFlsFile(path.GetString(), nullptr);
    }
    // Builds an image through the same functions a user's image goes through and returns the bytes
    // of its file, or an empty text if a step failed. Nothing here touches the calculator, so it
    // can run after the row's script has been set up.
    std::string MadeImage(bool withFile)
    {
        // The two kinds have separate names in the template folder, so making one does not disturb
        // the other.
        const CString path = m_templates.File(withFile ? "file.g1s" : "empty.g1s");
        CObListEx* list = NewKesmoFlsFile(path.GetString());
        if (!list)
            return {};
        // An empty image needs no further step, so it counts as made from the start.
        bool made = true;
        if (withFile) {
            const CString file = m_templates.File("a.txt");
            // The order of the chain is needed: the folder is made first, the count proves that it
            // is the one entry of the list, and only then is the head taken as the folder for the
            // file. A failure skips the rest, so GetHead is not called on an empty list. The null
            // in place of `&cd`, which Run passes, gives the function no connection to work with.
            made = MakeKesmoFlashFolder(list, "DIR", nullptr) == 1 && list->GetCount() == 1 &&
                   WriteWholeFile(file.GetString(), kProgramData.data(), kProgramData.size()) &&
                   LoadKesmoMcsIntoFls(file.GetString(), list, static_cast<CKesmoObject*>(list->GetHead())) == 1;
        }
        // Done on the failing path too, and before the file is read back. The bytes returned are
        // those on disk, not the list in memory.
        DestroyKesObjList(list);
        return made ? ReadWholeFile(path.GetString()) : std::string();
    }

    // The item of `body` and its `data` as the last of the object's items.
    static void AddProgram(CKesmoObject* object, const Bytes& body, const Bytes& data)
    {
        // Puts together a command as it would stand on the line: the byte 0x01, the characters
        // "251", the body's length in four hex digits, then the body. The literal is split in two
        // because a hex escape takes in all hex digits that follow it: in one piece, "251" would
        // become part of the escape.
        const Bytes wire = B("\x01" "251") + B(gen7::Hex(unsigned(body.size()), 4)) + body;
        object->AddItem(wire.data(), int(wire.size()), 0);
        // The data goes in directly after its header, as AddRecord is not told which item it
        // belongs to. A caller with two items therefore calls this function once for each, as the
        // Transfer all of main memory does.
        object->AddRecord(data.data(), int(data.size()));
    }

    // The received list holds the item whole: the program, or the file in the root folder.
    static void ExpectReceived(CObList* list, Op op)
    {
        // A failed assertion leaves just this function, not Run, so Run can still free the list.
        // For the same reason the function returns nothing, as the assertion macros require. The
        // count is checked before the head is taken, since an empty list has none.
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 1);
        auto* object = static_cast<CKesmoObject*>(list->GetHead());
        ASSERT_NE(object, nullptr);
        // Item 0 is the sole item sent. Its name must be the one from ProgramBody or from
        // FileBody, depending on the receive.
        EXPECT_EQ(object->GetItemName(0), op == Op::ReceiveMain ? "PROGA" : "a.txt");
        // Compares all 600 bytes, so a packet that was lost, doubled or put in the wrong place
        // would show even if the length came out right.
        EXPECT_EQ(gen7data::RecordOf(object, 0), kProgramData);
    }

    // Runs the row's operation; it fails with the PC's list and image kept, or it succeeds with
    // what was sent.
    void Run(const Row& row)
    {
        // The expectation comes from the table and not from the result, so an operation that
        // succeeds on a row with a message fails the check here, besides the one on the message.
        const bool success = row.said == nullptr;
        // New for each row and removed at its end, together with the image copy in it. The
        // branches destroy their list before that, while its folder still exists.
        ScratchFolder scratch;
        const CString path = scratch.File("m.g1s");
        switch (row.op) {
        case Op::ReceiveMain:
        case Op::ReceiveStorage: {
            // Both receives go through one function, and just this request tells it which memory
            // to read. It has to be set for each row, as the row before may have left another
            // request behind.
            cd.nRequest = row.op == Op::ReceiveMain ? REQUEST_MAIN_MEMORY : REQUEST_STORAGE_MEMORY;
            auto* list = static_cast<CObListEx*>(ReceiveLinkData(cd));
            if (success)
                ExpectReceived(list, row.op);
            else
                EXPECT_EQ(list, nullptr);
            // Frees the list whenever there is one, also where none was expected, so a failed
            // check does not leave it behind for the rest of the table.
            if (list)
                DestroyKesObjList(list);
            return;
        }
        case Op::Capture:
            cd.nRequest = REQUEST_SCREEN;
            // None of the capture's rows succeeds, so no image may come back, whatever the row's
            // answer. The cause is checked by the caller from the message.
            EXPECT_EQ(CaptureScreenImage(cd), nullptr);
            return;
        case Op::Send: {
            auto* list = new CObListEx;
            auto* object = new CKes7ProgramFile;
            // The object is tied to the list in both directions: its parent is set here, and
            // AddTail below makes it a member.
            object->SetParent(list);
            AddProgram(object, ProgramBody(), kProgramData);
            list->AddTail(object);
            // The result is compared with exactly 1 or 0. The list passed in stays this function's
            // own, and it is examined and destroyed afterwards.
            EXPECT_EQ(TransmitLinkData(list, cd, nullptr), success ? 1 : 0);
            // Declined, the item leaves the list of what is sent; else the list stays whole.
            const bool declined = row.step == Step::OverNo && success;
            EXPECT_EQ(list->GetCount(), declined ? 0 : 1);
            // The count is tested again because the check above does not stop the row when it
            // fails, and GetHead needs a list that is not empty.
            if (!declined && list->GetCount() == 1) {
                // The bytes are compared and not just the count, since a send that broke off
                // halfway must not have used up or cut the PC's copy of the data.
                EXPECT_EQ(gen7data::RecordOf(static_cast<CKesmoObject*>(list->GetHead()), 0), kProgramData);
            }
            DestroyKesObjList(list);
            return;
        }
        case Op::SendAllMain: {
            auto* list = new CObListEx;
            auto* object = new CKes7ProgramFile;
            object->SetParent(list);
            AddProgram(object, ProgramBody(), kProgramData);
            // Both programs go into one object, so the list has one member with two items. The
            // order of the two calls is the order in SentCommands, which the script relies on.
            AddProgram(object, SecondBody(), kSecondData);
            list->AddTail(object);
            EXPECT_EQ(TransmitLinkData(list, cd, nullptr), success ? 1 : 0);
            // An assertion, because the lines below reach into `object`, which belongs to the
            // list. If the object had left the list, it might no longer exist.
            ASSERT_EQ(list->GetCount(), 1);
            // On success and on failure alike both items must still be there with their own data.
            // This also holds for a row that fails on the second command, where the first item has
            // already been sent.
            EXPECT_EQ(object->GetItemCount(), 2);
            EXPECT_EQ(gen7data::RecordOf(object, 0), kProgramData);
            EXPECT_EQ(gen7data::RecordOf(object, 1), kSecondData);
            DestroyKesObjList(list);
            return;
        }
        case Op::SendAllStorage: {
            // The image holds the folder and its file, the two things SentCommands lists for this
            // operation.
            CObListEx* list = ImageAt(path, true);
            ASSERT_NE(list, nullptr);
            // Read after the image has been loaded and before the transfer begins, so the
            // comparison below covers the transfer alone.
            const std::string before = ReadWholeFile(path.GetString());
            EXPECT_EQ(TransmitLinkData(list, cd, nullptr), success ? 1 : 0);
            // One entry, the folder; the file is inside it and does not count at this level.
            EXPECT_EQ(list->GetCount(), 1);
            // Sending only reads from the image, so its file must be the same byte for byte,
            // whether the transfer succeeded or not.
            EXPECT_EQ(ReadWholeFile(path.GetString()), before);
            DestroyKesObjList(list);
            return;
        }
        case Op::Optimise:
        case Op::NewFolder: {
            // An empty image is enough for both, and it makes the later count plain: 0 entries
            // before, and 1 just after a folder has been made.
            CObListEx* list = ImageAt(path, false);
            ASSERT_NE(list, nullptr);
            const std::string before = ReadWholeFile(path.GetString());
            // Both take the connection data, so the calculator is asked as well as the PC's image.
            // MadeImage calls the second function without it.
            EXPECT_EQ(row.op == Op::Optimise ? ExecKesmoFlashGarbageCollection(list, &cd)
                                             : MakeKesmoFlashFolder(list, "NEW", &cd),
                      success ? 1 : 0);
            // Separates the one case in which the image may change. If the calculator refuses the
            // new folder, the PC must not make it either, or the two sides would differ.
            const bool made = success && row.op == Op::NewFolder;
            // A failed new folder must leave no entry in the list, not even one that is missing
            // from the file. An optimisation leaves the empty image empty in either case.
            EXPECT_EQ(list->GetCount(), made ? 1 : 0);
            if (!made) {
                // Not compared after a new folder has been made, since the image then has an entry
                // more. For an optimisation the bytes must be the same even after a success, as an
                // empty image gives it nothing to move.
                EXPECT_EQ(ReadWholeFile(path.GetString()), before);
            }
            DestroyKesObjList(list);
            return;
        }
        }
    }

private:
    // Holds the files from which the templates are made. It lasts as long as the fixture, while
    // the copies the rows work on lie in a folder that goes with each row.
    ScratchFolder m_templates;
    // The bytes of the image without entries, for the optimisation and the new folder. It is
    // filled by the first row that needs it and not changed by the rows after that.
    std::string m_emptyImage;
    // The bytes of the image with DIR and a.txt, for a Transfer all of storage. Both images are
    // kept per fixture object, so the serial run and the USB run each make their own.
    std::string m_fileImage;
};

} // namespace

// The whole table runs once for each transport and expects the same messages on both. The
// terminate rows are the exception and are skipped on the serial line.
INSTANTIATE_TEST_SUITE_P(Transports, Gen7AnswerTable, ::testing::Values(Gen7Transport::Serial, Gen7Transport::Usb),
                         Gen7TransportName);

// For each row the script is built, the operation is run, and then the line, the number of
// messages and the wording are checked in turn. All rows share one test, so each has to leave `ui`
// cleared for the next.
TEST_P(Gen7AnswerTable, EachWrongAnswerAtEachStepSaysItsCauseOnce)
{
    // A failed check does not end the loop: the expectations carry on, and an assertion inside Run
    // leaves Run alone. One run thus reports each row that is wrong.
    for (const Row& row : kRows) {
        // A serial link ends with no terminate.
        if (row.step == Step::Terminate && !Usb())
            continue;
        const std::string what =
            std::string(OpName(row.op)) + ", " + StepName(row.step) + ", " + AnswerName(row.answer);
        // Puts the row's description on each failure reported until the end of this pass, also on
        // those from Run and its helpers, for example "send, second command, silence" in form.
        SCOPED_TRACE(what);
        // Comes before the script, which has to go to this row's calculator and not to the one
        // before it, whose line may have been hung up.
        NewCalculator();
        // Must be finished before Run starts, since the operation finds both the calculator's
        // packets and the user's overwrite answer already prepared.
        ScriptRow(row);
        // The messages are counted as a difference from here, so the check does not depend on
        // whether those of earlier rows are still in the list.
        const std::size_t shown = ui.MessageTexts().size();
        if (row.said)
            ui.ExpectMessage();
        // Returns when the operation has ended and its result has been checked. What the user was
        // told is checked afterwards, the same way for all operations.
        Run(row);
        TakeRest();
        // Checks the line apart from the message: a PC that reports the right cause but sent a
        // wrong packet on the way would fail here, with the script's own report.
        EXPECT_FALSE(Script().Failed()) << Script().Report();
        // Exactly one more message for a failure and none for a success. A second message about
        // the same cause would fail the row, and the texts are printed to show which ones came.
        EXPECT_EQ(ui.MessageTexts().size(), shown + (row.said ? 1 : 0)) << Joined(ui.MessageTexts());
        // Two cases end here: a success, which has no text to compare, and a failure whose message
        // did not come, already reported above. In the second case the last text would belong to
        // an earlier row or not exist at all. The expectations on `ui` are still verified and
        // cleared before the next row.
        if (!row.said || ui.MessageTexts().size() <= shown) {
            ui.VerifyAndClear();
            continue;
        }
        const std::string text(ui.MessageTexts().back());
        // A text without a line break is compared whole. One with a break has a heading first,
        // which names the operation's trouble in general, so just its reason line is compared with
        // the table.
        const std::string said = text.find('\n') == std::string::npos ? text : ReasonLine(text);
        // Compares the characters and not the pointers, as the left side is a string. `row.said`
        // cannot be null here, because the successes have already gone on to the next row. On a
        // mismatch the full text is printed, heading included.
        EXPECT_EQ(said, row.said) << text;
        ui.VerifyAndClear();
    }
}

}  // namespace gen7_answer_table_test
