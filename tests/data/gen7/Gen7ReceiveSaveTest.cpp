// A scripted generation-7 calculator sends items with one field changed at a time (sizes, name
// lengths and bytes, data type, the data-common block) and every kind of item a transfer may hold;
// each goes through receive, save over an existing main-memory file, and reload. The rule every case
// holds: a failure that names its reason and keeps nothing nor writes over the file, or a success
// whose reload holds every item as it was received.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calcsys/memory/McsAccHw517.h"
#include "common/link/LinkCom7.h"
#include "data/KesObjList.h"
#include "data/LinkTransfer.h"
#include "data/ObListEx.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/KesmoObject7.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Fls.h"
#include "data/gen7/McsImageFiles.h"
#include "platform/UserInterface.h"
#include "tests/data/gen7/Gen7Items.h"
#include "tests/support/Gen7CalculatorTest.h"
#include "tests/support/ScratchFolder.h"

namespace gen7_receive_save_test {

using gen7data::ItemBody;
using gen7data::Pattern;
using gen7data::RecordOf;

namespace {
const Bytes kAck00 = B({0x06, 0x30, 0x30, 0x30, 0x37, 0x30});
const Bytes kNak00 = B("\x15" "000" "70");
const Bytes kNak05 = B("\x15" "050" "6B");
const Bytes kIdentity = B({0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                           0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F});

// One item packet the calculator sends: its body (as it travels, before escaping) and the data that
// follows when the PC takes it.
struct SentItem {
    Bytes body;
    Bytes data;
};

// A program item of the given name with `size` bytes of data.
SentItem Program(const std::string& name, std::size_t size, int seed = 1)
{
    return {gen7::DataCommon("00", 0x01, std::uint32_t(size), {"system", name, "PROGRAM", "", "", ""}),
            Pattern(size, seed)};
}

// The program body with the length digits of field `field` (0 folder, 1 name, 2 group, ...) set to
// `digits`, the rest unchanged.
SentItem FieldLengthSays(int field, unsigned digits)
{
    SentItem item = Program("PROG1", 8);
    const std::string text = gen7::Hex(digits, 2);
    item.body[12 + 2 * std::size_t(field)] = static_cast<unsigned char>(text[0]);
    item.body[12 + 2 * std::size_t(field) + 1] = static_cast<unsigned char>(text[1]);
    return item;
}

SentItem NameLengthSays(unsigned digits)
{
    return FieldLengthSays(1, digits);
}

// A program item whose option and six fields are given as they are.
SentItem ProgramWith(const std::string& option, const std::array<std::string, 6>& fields)
{
    return {gen7::DataCommon(option, 0x01, 8, fields), Pattern(8, 6)};
}

// The first `n` bytes of a program body.
SentItem BodyCutTo(std::size_t n)
{
    SentItem item = Program("PROG1", 8);
    item.body.resize(n);
    return item;
}

// A letter-variable item (data type 0) of the given name with `size` bytes of data. Each 12-byte cell
// starts with the code of a real value (the pattern's byte otherwise), so that every letter holds a
// value: a cell that holds none comes in as Math ERROR, not as sent.
SentItem Letter(const std::string& name, std::size_t size, int seed = 1, const std::string& folder = "")
{
    Bytes data = Pattern(size, seed);
    for (std::size_t at = 0; at < data.size(); at += 12)
        data[at] = static_cast<unsigned char>(data[at] & 0x1F);
    return {gen7::DataCommon("00", 0x00, std::uint32_t(size), {folder, name, "ALPHA MEM", "", "", ""}), data};
}

struct Case {
    const char* name;
    std::vector<SentItem> items;
    // The second line of the receive error, or null when the receive succeeds.
    const char* receiveRefusal;
    // The second line of the save error, or null when the save succeeds and the reload holds every
    // item as received.
    const char* saveRefusal;
};

std::vector<Case> Cases()
{
    SentItem other = Program("OTHER", 12, 5);
    other.body = gen7::DataCommon("00", 0x08, 12, {"system", "ODD", "", "", "", ""});
    return {
        {"PlainProgram", {Program("PROG1", 8)}, nullptr, nullptr},
        {"LongestName", {Program("ABCDEFGH", 16)}, nullptr, nullptr},
        {"NameOfNineBytes", {Program("PROG1", 8), Program("ABCDEFGHI", 8)},
         CKesmoObject7::kItemNameUnholdableText, nullptr},
        {"EmptyName", {Program("", 8)}, CKesmoObject7::kItemNameUnholdableText, nullptr},
        {"NulInsideTheName", {Program(std::string("1L\0ST1", 6), 8)}, CKesmoObject7::kItemNameUnholdableText,
         nullptr},
        {"FolderOfNineBytes",
         {{gen7::DataCommon("00", 0x01, 8, {"systemabc", "PROG1", "PROGRAM", "", "", ""}), Pattern(8)}},
         CKesmoObject7::kItemNameUnholdableText, nullptr},
        {"OddButHoldableNames", {Program("1L/..\\x", 8), Program("A\nB", 4, 3), Program("\x7F\xE6\x01", 4, 9)},
         nullptr, nullptr},
        // What the receive takes can be saved: an empty item, which a main-memory file cannot hold,
        // is refused when it comes.
        {"SizeZero", {Program("PROG1", 8), Program("EMPTY", 0)}, CKesmoObject7::kItemEmptyText, nullptr},
        {"OnlySizeZero", {Program("EMPTY", 0)}, CKesmoObject7::kItemEmptyText, nullptr},
        {"NameRunsPastTheBody", {NameLengthSays(0x14)}, CKesmoObject7::kItemNamesPastBodyText, nullptr},
        {"FieldLengthsPastTheBody", {NameLengthSays(0xFF)}, CKesmoObject7::kItemNamesPastBodyText, nullptr},
        {"FolderRunsPastTheBody", {FieldLengthSays(0, 0x20)}, CKesmoObject7::kItemNamesPastBodyText, nullptr},
        {"LastFieldRunsPastTheBody", {FieldLengthSays(5, 0x04)}, CKesmoObject7::kItemNamesPastBodyText, nullptr},
        // Fields the item does not keep by name: the option, the group and the last three.
        {"OptionReplaceWithoutAsking", {ProgramWith("02", {"system", "OPT", "PROGRAM", "", "", ""})}, nullptr,
         nullptr},
        {"NoGroupName", {ProgramWith("00", {"system", "NOGRP", "", "", "", ""})}, nullptr, nullptr},
        {"LongGroupName", {ProgramWith("00", {"system", "GRP", std::string(200, 'G'), "", "", ""})}, nullptr,
         nullptr},
        {"LaterFieldsFilled", {ProgramWith("00", {"system", "LATER", "PROGRAM", "x", "yy", "zzz"})}, nullptr,
         nullptr},
        {"BodyShorterThanTheDataCommonBlock", {BodyCutTo(0x10)}, CKesmoObject7::kItemTooShortText, nullptr},
        {"NamesCutAtTheBodyEnd", {BodyCutTo(24 + 8)}, CKesmoObject7::kItemNamesPastBodyText, nullptr},
        {"NamedFolderItem",
         {{gen7::DataCommon("00", 0xFE, 8, {"MYFOLD", "ITEM1", "", "", "", ""}), Pattern(8, 4)}}, nullptr,
         "the item \"MYFOLD/ITEM1\": an item stands in a folder that a main-memory file does not hold"},
        // No class takes data type 0x08: the item is skipped (its data acknowledged) and the rest kept.
        {"DataTypeNoClassTakes", {Program("PROG1", 8), other}, nullptr, nullptr},
        // Main memory keeps items in whole words: the reload holds the bytes sent, then zeros.
        {"SizeNotAMultipleOfFour", {Program("PROG1", 8), Program("ODD", 5)}, nullptr, nullptr},
        // Letter variables: one by its code, or all of them under no name.
        {"LetterVariable", {Letter("A", 24), Letter("\xCE", 24, 2)}, nullptr, nullptr},
        {"AllLetterVariables", {Letter("", 696)}, nullptr, nullptr},
        {"LetterOfTwoValues", {Letter("A", 48)}, nullptr,
         "a letter variable holds one value of 24 bytes, and all of them together 696 bytes"},
        {"LetterNamedByTwoBytes", {Letter("AB", 24)}, CKesmoObject7::kLetterNameUnholdableText, nullptr},
        {"LetterNamedByNoLettersCode", {Letter("a", 24)}, CKesmoObject7::kLetterNameUnholdableText, nullptr},
        {"LetterBlockUnderAFileName", {Letter("ALPHAMEM", 696, 1, "$GLOBAL")},
         CKesmoObject7::kLetterNameUnholdableText, nullptr},
        // A list in folder main is kept under a list's own name only (here list 1 of list file 2,
        // which the listing shows once): one named otherwise is refused at the save for its name,
        // the old file kept.
        {"ListOfAListsName", {{gen7::DataCommon("00", 0x05, 40, {"main", "2LIST1", "LIST", "", "", ""}), Bytes(40, 0)}},
         nullptr, nullptr},
        {"ListNamedOtherThanAList",
         {{gen7::DataCommon("00", 0x05, 40, {"main", "2LIST1", "LIST", "", "", ""}), Bytes(40, 0)},
          {gen7::DataCommon("00", 0x05, 40, {"main", "ABC", "LIST", "", "", ""}), Bytes(40, 0)}},
         nullptr,
         "the item \"main/ABC\": main memory keeps an item of its kind only under its kind's own names (a list as "
         "1LIST1 to 6LIST26, say), so a main-memory file cannot hold it under this one"},
    };
}

// Whether both item packets name the same item (folder and name bytes).
bool SameNames(Bytes a, Bytes b)
{
    return CKes7Mcs::GetMcsFolderName(a.data()) == CKes7Mcs::GetMcsFolderName(b.data()) &&
           CKes7Mcs::GetMcsFileName(a.data()) == CKes7Mcs::GetMcsFileName(b.data());
}

// Every main-memory item of the list (collections opened) as (object, index).
void CollectItems(CObList* list, std::vector<std::pair<CKes7Mcs*, int>>& items)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (object->GetChildCount() != 0) {
            CollectItems(object->GetChildList(), items);
            continue;
        }
        if (auto* mcs = dynamic_cast<CKes7Mcs*>(object))
            for (int i = 0; i < mcs->GetItemCount(); ++i)
                items.emplace_back(mcs, i);
    }
}

// The letter variables as the list puts them into main memory, as one block.
Bytes LetterBlockOf(CObList* list)
{
    if (!CKesmoObject7::UpLoadMcsImageEx(list, 0))
        return {};
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    if (CKesmoObject7::McsImageAccess()->McsPointer(kMcsAccLetters, "", "", &size, &data) != 0 || !data)
        return {};
    return Bytes(data, data + size);
}

Bytes ItemPacket(CKes7Mcs* object, int index)
{
    int length = 0;
    BYTE* packet = object->GetItem(index, length);
    return Bytes(packet, packet + length);
}

// A storage file (or, with an empty file name, a folder) the calculator sends, with its data.
struct SentFile {
    std::string folder;
    std::string file;
    Bytes data;
};

struct StorageCase {
    const char* name;
    std::vector<SentFile> files;
    // The second line of the receive error, or null when the receive succeeds.
    const char* receiveRefusal;
    // Whether the last file is refused only once its data has come (else before its data).
    bool refusedAfterData = false;
    // The user's answers, in turn, to the question about a file sent a second time: Yes keeps the
    // later one, No the earlier one.
    std::vector<int> replaceAnswers = {};
    // The questions' texts, as asked.
    std::vector<std::string> questions = {};
    // The files without data left out, as the one message at the receive's end names them (none: no
    // message).
    std::vector<std::string> leftOut = {};
};

std::vector<StorageCase> StorageCases()
{
    return {
        {"RootAndFolderFiles", {{"DIR", "", {}}, {"DIR", "a.txt", Pattern(40)}, {"", "b.g1m", Pattern(20, 3)}}, nullptr},
        {"LongestName", {{"", "ABCDEFGH.txt", Pattern(12)}}, nullptr},
        {"TwelveCharactersTenBeforeTheDot", {{"", "ABCDEFGHIJ.t", Pattern(12)}}, nullptr},
        {"NameWithAByteFF", {{"", "a\xFF.txt", Pattern(12)}}, nullptr},
        {"NineCharactersBeforeTheDot", {{"", "a.txt", Pattern(12)}, {"", "ABCDEFGHI.txt", Pattern(12)}},
         CKes7Fls::kFileNameUnholdableText},
        {"NameOfThirteenCharacters", {{"", "ABCDEFGHIJKLM", Pattern(12)}}, CKes7Fls::kFileNameUnholdableText},
        {"NameWithASpace", {{"", "a b.txt", Pattern(12)}}, CKes7Fls::kFileNameUnholdableText},
        {"NameWithABackslash", {{"", "a\\b.txt", Pattern(12)}}, CKes7Fls::kFileNameUnholdableText},
        {"EntryWithoutAName", {{"", "", Pattern(12)}}, CKes7Fls::kFileNameUnholdableText},
        {"FileInAFolderOfNineCharacters", {{"", "a.txt", Pattern(12)}, {"ABCDEFGHI", "b.txt", Pattern(12)}},
         CKes7Fls::kFileNameUnholdableText},
        {"FileNamedAsAFolder", {{"DIR", "", {}}, {"", "DIR", Pattern(12)}}, CKes7Fls::kFileNameUnholdableText},
        {"FolderOfNineCharacters", {{"ABCDEFGHI", "", {}}}, CKes7Fls::kFolderNameUnholdableText},
        {"FolderWithASpace", {{"MY DIR", "", {}}}, CKes7Fls::kFolderNameUnholdableText},
        // The storage image keeps its work file at one size only: a file of that name and another
        // size is refused once the image has tried to take it.
        {"WorkFileOfAnotherSize", {{"", "MIRTWORK.tmp", Pattern(12)}}, CKes7Fls::kFileNotTakenText, true},
        // The storage file system keeps no file without data: it is left out, named in one message,
        // and the rest kept.
        {"FileWithNoData", {{"", "e.txt", {}}, {"", "a.txt", Pattern(8)}}, nullptr, false, {}, {}, {"e.txt"}},
        {"FilesWithNoDataInTheRootAndAFolder",
         {{"DIR", "", {}}, {"DIR", "e.txt", {}}, {"DIR", "a.txt", Pattern(8)}, {"", "f.txt", {}}, {"", "b.txt", Pattern(12, 2)}},
         nullptr, false, {}, {}, {"DIR\\e.txt", "f.txt"}},
        {"TwoOfOneNameLaterKept", {{"", "a.txt", Pattern(8, 1)}, {"", "a.txt", Pattern(16, 2)}}, nullptr, false,
         {OverwriteYes}, {"a.txt\nWould you like to replace the existing file."}},
        {"TwoOfOneNameEarlierKept", {{"", "a.txt", Pattern(8, 1)}, {"", "a.txt", Pattern(16, 2)}}, nullptr, false,
         {OverwriteNo}, {"a.txt\nWould you like to replace the existing file."}},
        {"TwoOfOneNameInAFolder",
         {{"DIR", "", {}}, {"DIR", "a.txt", Pattern(8, 1)}, {"", "a.txt", Pattern(12, 3)}, {"DIR", "a.txt", Pattern(16, 2)},
          {"DIR", "a.txt", Pattern(20, 4)}},
         nullptr, false, {OverwriteNo, OverwriteYes},
         {"DIR\\a.txt\nWould you like to replace the existing file.",
          "DIR\\a.txt\nWould you like to replace the existing file."}},
    };
}

Bytes FlsBody(std::uint32_t size, const std::string& folder, const std::string& file)
{
    return gen7::DataCommon("00", 0x80, size, {folder, file, "", "", "fls0", ""});
}

// Every storage file of the list as (folder, file) -> data, read back from its image.
std::map<std::pair<std::string, std::string>, Bytes> StoredFiles(CObList* list)
{
    std::map<std::pair<std::string, std::string>, Bytes> files;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* entry = dynamic_cast<CKes7Fls*>(static_cast<CObject*>(list->GetNext(pos)));
        for (int i = 0; entry && i < entry->GetItemCount(); ++i) {
            const std::string folder = entry->IsFolder() == 1 ? entry->GetGroupName().GetString() : "";
            files[{folder, entry->GetItemName(i).GetString()}] = RecordOf(entry, i);
        }
    }
    return files;
}

class Gen7ReceiveSave : public Gen7CalculatorTest {
protected:
    // Scripts the calculator's answer to request "29": every item, the PC's answer to each.
    void ScriptItems(const Case& c)
    {
        Calc().Connect(kIdentity, "MYCALC");
        Calc().ExpectCommand("29").Ack().ExpectChange();
        for (const SentItem& item : c.items) {
            Calc().SendCommand("25", item.body);
            if (c.receiveRefusal && &item == &c.items.back()) {
                Calc().Expect(kNak00);
                return;
            }
            Calc().Expect(kAck00);
            if (!item.data.empty())
                Calc().SendData("25", item.data);
        }
        Calc().Change();
        ScriptEnd();
    }
    CObListEx* Receive(CLinkCom7& link)
    {
        unsigned char packet[KES7_PACKET_BUFFER_SIZE];
        unsigned length = 0;
        if (!link.WriteCommand("29") || !link.WriteChange() || !ReceiveNextPacket(&link, packet, length, 0))
            return nullptr;
        return CKesmoObject7::ReceiveLinkData(&link, packet, length, new CObListEx);
    }
    std::string LastMessageLine()
    {
        if (ui.MessageTexts().empty())
            return "(no message)";
        const std::string text(ui.MessageTexts().back());
        return ReasonLine(text);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Transports, Gen7ReceiveSave, ::testing::Values(Gen7Transport::Serial, Gen7Transport::Usb),
                         Gen7TransportName);

TEST_P(Gen7ReceiveSave, EveryScenarioFailsWithItsReasonOrReloadsAsReceived)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const CString path = folder.File("kept.g1m");
        // The file a save would replace: one program of its own.
        {
            auto* old = new CObListEx;
            SentItem item = Program("OLD1", 8);
            auto* object = new CKes7ProgramFile;
            object->SetParent(old);
            const Bytes wire = B("\x01" "251") + B(gen7::Hex(unsigned(item.body.size()), 4)) + item.body;
            object->AddItem(wire.data(), int(wire.size()), 0);
            object->AddRecord(item.data.data(), int(item.data.size()));
            old->AddTail(object);
            ASSERT_EQ(SaveKesmoMcsFile(path.GetString(), old), 1);
            DestroyKesObjList(old);
        }
        const std::string before = ReadWholeFile(path.GetString());
        ASSERT_FALSE(before.empty());

        ScriptItems(c);
        auto link = Connected(LINK_RECEIVE);
        if (c.receiveRefusal)
            ui.ExpectMessage();
        CObListEx* list = Receive(*link);
        if (list) {
            EXPECT_EQ(link->EndReception(), 1);
        }
        ExpectScriptDone();
        link->Close(list ? 1 : 0);
        link.reset();

        if (c.receiveRefusal) {
            EXPECT_EQ(list, nullptr);
            EXPECT_EQ(LastMessageLine(), c.receiveRefusal);
            ui.VerifyAndClear();
            if (list)
                DestroyKesObjList(list);
            continue;
        }
        ASSERT_NE(list, nullptr) << LastMessageLine();
        std::vector<std::pair<CKes7Mcs*, int>> received;
        CollectItems(list, received);

        if (c.saveRefusal)
            ui.ExpectMessage();
        const int saved = SaveKesmoMcsFile(path.GetString(), list);
        if (c.saveRefusal) {
            EXPECT_EQ(saved, 0);
            EXPECT_EQ(LastMessageLine(), c.saveRefusal);
            EXPECT_EQ(ReadWholeFile(path.GetString()), before);
        } else {
            ASSERT_EQ(saved, 1) << LastMessageLine();
            CObList* reloaded = LoadKesmoMcsFile(path.GetString(), nullptr);
            ASSERT_NE(reloaded, nullptr);
            std::vector<std::pair<CKes7Mcs*, int>> back;
            CollectItems(reloaded, back);
            // Every received item is there with its names and data; nothing of the old file is.
            for (const auto& [object, index] : received) {
                Bytes packet = ItemPacket(object, index);
                // All letter variables at once come back one by one: the block they make is the one sent.
                if (CKes7Mcs::GetMcsImageKind(packet.data()) == kMcsAccLetters &&
                    CKes7Mcs::GetMcsFileName(packet.data()).IsEmpty()) {
                    EXPECT_EQ(LetterBlockOf(reloaded), RecordOf(object, index));
                    continue;
                }
                int found = 0;
                for (const auto& [other, at] : back) {
                    if (SameNames(ItemPacket(other, at), packet)) {
                        ++found;
                        Bytes padded = RecordOf(object, index);
                        padded.resize((padded.size() + 3) / 4 * 4, 0);
                        EXPECT_EQ(RecordOf(other, at), padded);
                    }
                }
                EXPECT_EQ(found, 1) << CKes7Mcs::GetMcsFileName(packet.data()).GetString();
            }
            for (const auto& [other, at] : back) {
                EXPECT_NE(CKes7Mcs::GetMcsFileName(ItemPacket(other, at).data()), "OLD1");
            }
            DestroyKesObjList(reloaded);
        }
        ui.VerifyAndClear();
        DestroyKesObjList(list);
    }
}

// A main-memory item the calculator sends twice in one transfer replaces the first copy only when
// the user answers Yes to the question naming it; No keeps the first copy.
TEST_P(Gen7ReceiveSave, AnItemSentTwiceReplacesTheFirstOnlyWhenTheUserSaysSo)
{
    const Case twice{"TwoOfOneName", {Program("TWICE", 8, 1), Program("TWICE", 12, 2)}, nullptr, nullptr};
    for (const int answer : {int(OverwriteYes), int(OverwriteNo)}) {
        SCOPED_TRACE(answer == OverwriteYes ? "Yes" : "No");
        ScriptItems(twice);
        ui.ExpectOverwrite(answer);
        const std::size_t asked = ui.Prompts().size();
        auto link = Connected(LINK_RECEIVE);
        CObListEx* list = Receive(*link);
        ASSERT_NE(list, nullptr) << LastMessageLine();
        EXPECT_EQ(link->EndReception(), 1);
        ExpectScriptDone();
        link->Close(1);
        link.reset();
        ASSERT_EQ(ui.Prompts().size(), asked + 1);
        const std::string question = ui.Prompts()[asked].text.str();
        EXPECT_EQ(question.rfind("TWICE\n", 0), 0u) << question;
        std::vector<std::pair<CKes7Mcs*, int>> received;
        CollectItems(list, received);
        ASSERT_EQ(received.size(), 1u);
        const SentItem& kept = answer == OverwriteYes ? twice.items[1] : twice.items[0];
        EXPECT_EQ(RecordOf(received[0].first, received[0].second), kept.data);
        ui.VerifyAndClear();
        DestroyKesObjList(list);
    }
}

TEST_P(Gen7ReceiveSave, EveryStorageScenarioFailsWithItsReasonOrReloadsAsReceived)
{
    for (const StorageCase& c : StorageCases()) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const CString received = folder.File("received.g1s");
        const CString saved = folder.File("saved.g1s");
        auto* list = new CObListEx;
        ASSERT_EQ(list->GetFlashObject()->Initialize(received.GetString(), 2), 1);
        list->GetFlashObject()->QuitFile();

        Calc().Connect(kIdentity, "MYCALC");
        Calc().ExpectCommand("49").Ack().ExpectChange();
        std::map<std::pair<std::string, std::string>, Bytes> expected;
        std::size_t answered = 0;
        for (const SentFile& file : c.files) {
            Calc().SendCommand("45", FlsBody(std::uint32_t(file.data.size()), file.folder, file.file));
            if (c.receiveRefusal && &file == &c.files.back()) {
                // The calculator is told in every case: before the data, or in answer to its last
                // data packet.
                if (c.refusedAfterData) {
                    Calc().Expect(kAck00);
                    const std::vector<Bytes> packets = gen7::DataPackets("45", file.data);
                    for (std::size_t i = 0; i + 1 < packets.size(); ++i)
                        Calc().Send(packets[i]).ExpectAck("00");
                    Calc().Send(packets.back());
                }
                Calc().Expect(kNak05);
                break;
            }
            Calc().Expect(kAck00);
            if (!file.data.empty()) {
                Calc().SendData("45", file.data);
                // A file sent again replaces the first on Yes only.
                const std::pair<std::string, std::string> key{file.folder, file.file};
                if (expected.count(key) != 0 && c.replaceAnswers.at(answered++) != OverwriteYes)
                    continue;
                expected[key] = file.data;
            }
        }
        for (const int answer : c.replaceAnswers)
            ui.ExpectOverwrite(answer);
        const std::size_t asked = ui.Prompts().size();
        if (!c.receiveRefusal) {
            Calc().Change();
            ScriptEnd();
        }
        auto link = Connected(LINK_RECEIVE);
        if (c.receiveRefusal)
            ui.ExpectMessage();
        CObListEx* got = nullptr;
        {
            unsigned char packet[KES7_PACKET_BUFFER_SIZE];
            unsigned length = 0;
            if (link->WriteCommand("49") && link->WriteChange() && ReceiveNextPacket(link.get(), packet, length, 0))
                got = CKesmoObject7::ReceiveLinkData(link.get(), packet, length, list);
        }
        if (got) {
            EXPECT_EQ(link->EndReception(), 1);
        }
        ExpectScriptDone();
        link->Close(got ? 1 : 0);
        link.reset();
        if (c.receiveRefusal) {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(LastMessageLine(), c.receiveRefusal);
            ui.VerifyAndClear();
            if (got)
                DestroyKesObjList(got);
            continue;
        }
        ASSERT_NE(got, nullptr) << LastMessageLine();
        std::vector<std::string> questions;
        for (std::size_t i = asked; i < ui.Prompts().size(); ++i)
            questions.push_back(ui.Prompts()[i].text.str());
        EXPECT_EQ(questions, c.questions);
        // The files left out are named together, once, after the reason they were left out for.
        const std::size_t shown = ui.MessageTexts().size();
        if (!c.leftOut.empty())
            ui.ExpectMessage();
        ReportFilesLeftOut(got);
        if (c.leftOut.empty()) {
            EXPECT_EQ(ui.MessageTexts().size(), shown);
        } else {
            ASSERT_EQ(ui.MessageTexts().size(), shown + 1);
            std::string names = "The storage image holds no file without data:";
            for (const std::string& name : c.leftOut)
                names += "\n" + name;
            const std::string text(ui.MessageTexts().back());
            EXPECT_EQ(text.substr(text.find('\n') + 1), names);
        }
        EXPECT_EQ(StoredFiles(got), expected);
        ASSERT_TRUE(WriteWholeFile(saved.GetString(), "an older file", 13));
        ASSERT_EQ(SaveKesmoFlsFile(saved.GetString(), got), 1) << LastMessageLine();
        CObListEx* reloaded = LoadKesmoFlsFile(saved.GetString(), nullptr);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(StoredFiles(reloaded), expected);
        DestroyKesObjList(reloaded);
        DestroyKesObjList(got);
        ui.VerifyAndClear();
    }
}

}  // namespace gen7_receive_save_test
