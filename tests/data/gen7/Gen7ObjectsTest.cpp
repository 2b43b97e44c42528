// Generation-7 data objects without a link: the class an item packet chooses, the packets the PC
// builds, the items written into and removed from the shared main-memory image, setup entries,
// collections and the grouping of freshly read objects.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "common/Messages.h"
#include "common/link/ConnectDevice.h"
#include "common/link/LinkCom7.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/ObjectFiling.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7Collection.h"
#include "data/gen7/Kes7Fls.h"
#include "data/gen7/Kes7Setup.h"
#include "data/gen7/McsImageFiles.h"
#include "tests/data/gen7/Gen7Items.h"
#include "tests/support/CalculatorScript.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace gen7_objects_test {

namespace {
// A null object reads as "(null)", so a table row can expect a refused packet in the same way as
// it expects a class name.
std::string ClassOf(CObject* object)
{
    return object ? object->GetRuntimeClass()->m_lpszClassName : "(null)";
}

// A main-memory item packet in a zeroed buffer of the largest packet size. `size` is only
// announced in the packet: no data is stored here, so a test can announce a size it does not back
// with bytes.
struct Packet {
    unsigned char bytes[CKes7Mcs::kPacketBufferSize] = {};
    int length = 0;
    Packet(BYTE type, const char* folder, const char* name, const char* group = "", unsigned size = 0)
    {
        length = CKes7Mcs::MakePacket(bytes, type, folder, name, group, size);
    }
};

// A new object of the class the packet chooses, holding the packet and `data`, in `list`'s care.
CKes7Mcs* Item(CObListEx* list, BYTE type, const char* folder, const char* name, const Bytes& data,
               const char* group = "")
{
    // The packet announces the size of the very data added below, so header and record agree.
    Packet packet(type, folder, name, group, unsigned(data.size()));
    auto* object = static_cast<CKes7Mcs*>(CKesmoObject7::ConstructKesmoObject(packet.bytes, packet.length, list));
    // The packet goes in first as item 0 and the data follows as its record. A packet that chooses
    // no class gives null, which is handed back to the caller. An empty vector passes a null
    // pointer with length 0, since its data() need not point anywhere.
    if (object) {
        object->AddItem(packet.bytes, packet.length, 0);
        object->AddRecord(data.empty() ? nullptr : data.data(), int(data.size()));
    }
    // The object has `list` as its parent but is not yet in it: the caller still has to add it
    // with AddTail or hand it to a merge.
    return object;
}

bool InImage(const char* folder, const char* name)
{
    // The null arguments leave out the pointer and the size; the return code alone tells whether
    // the item is there.
    return McsPointerByName(folder, name, nullptr, nullptr) == MCS_OK;
}

// Tests in this fixture work on the one image that McsImageAccess() hands to every object. It is
// initialised before and after each test, so items and setup values left by one test cannot decide
// the result of the next.
class Gen7Objects : public ::testing::Test {
protected:
    void SetUp() override { CKesmoObject7::McsImageAccess()->Initialize(); }
    void TearDown() override
    {
        // This frees the list together with the objects in it, so a test must not also delete an
        // object that it has added to the list.
        DestroyKesObjList(list);
        CKesmoObject7::McsImageAccess()->Initialize();
    }
    // Made on the heap because TearDown gives it to DestroyKesObjList, whereas a list on the stack
    // may only be emptied.
    CObListEx* list = new CObListEx;
};
} // namespace

// The type byte alone does not settle the class. Type 0x05 in folder main gives four classes or a
// refusal depending on the name. For type 0xFE the folder decides, with the name looked at as well
// in @RUNMAT and @SSHEET, and a folder that is none of the built-in ones gives an add-in.
TEST(Gen7ClassChoice, ItemPacketsChooseTheirClass)
{
    // An expected "(null)" means that the packet must give no object at all, not an object of some
    // general class.
    const struct Case {
        BYTE type;
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {0x00, "main", "ALPHA", "CKes7VariableMemory"},
        {0x01, "system", "PROG", "CKes7ProgramFile"},
        {0x02, "main", "AN", "CKes7Recursion"},
        {0x02, "main", "Y1", "CKes7GraphFunction"},
        {0x03, "@REV2", "NAT_CLIP", "CKes7System"},
        {0x03, "@REV2", "FNAME", "(null)"},
        {0x04, "main", "EQU_SOLV", "CKes7Equation"},
        {0x04, "main", "FMEM1", "CKes7FunctionMemory"},
        {0x05, "main", "VWINR", "CKes7ViewWindow"},
        {0x05, "main", "FACTOR", "CKes7GraphFactor"},
        {0x05, "main", "STATV", "CKes7Stat"},
        {0x05, "main", "SSHEET", "(null)"},
        {0x05, "main", "1LIST3", "CKes7List"},
        {0x06, "main", "POLYMULT", "CKes7Equation"},
        {0x06, "main", "RECURTBL", "CKes7Recursion"},
        {0x06, "main", "GRAPHTBL", "CKes7TableRange"},
        {0x06, "main", "MAT_A", "CKes7Matrix"},
        {0x07, "main", "PICT1", "CKes7Picture"},
        {0x0A, "main", "CAPT1", "CKes7Capture"},
        {0xFE, "@RUNMAT", "REPLAY", "CKes7System"},
        {0xFE, "@RUNMAT", "TEXT1", "(null)"},
        {0xFE, "@STAT", "G_CND", "CKes7Stat"},
        {0xFE, "@GRAPH", "G1", "CKes7GraphMemory"},
        {0xFE, "@DYNA", "D_MEM", "CKes7DynaMemory"},
        {0xFE, "@TABLE", "T", "CKes7TableRange"},
        {0xFE, "@RECUR", "R", "CKes7Recursion"},
        {0xFE, "@EQUA", "E", "CKes7Equation"},
        {0xFE, "@FINANCE", "F", "CKes7Financial"},
        {0xFE, "@SSHEET", "@SNAME", "(null)"},
        {0xFE, "@SSHEET", "SHEET1", "CKes7SpreadSheet"},
        {0xFE, "@MIRT", "M", "(null)"},
        {0xFE, "@CONICS", "C", "CKes7Conics"},
        {0xFE, "MYADDIN", "X", "CKes7Addin"},
        {0x08, "main", "X", "(null)"},
        {0x09, "main", "X", "(null)"},
        {0xFF, "main", "X", "(null)"},
    };
    CObListEx list;
    for (const Case& c : cases) {
        Packet packet(c.type, c.folder, c.name);
        CKesmoObject7* object = CKesmoObject7::ConstructKesmoObject(packet.bytes, packet.length, &list);
        EXPECT_EQ(ClassOf(object), c.expected) << c.folder << " " << c.name;
        // The parent is set at construction, although the object has not been put into the list.
        if (object) {
            EXPECT_EQ(object->GetParent(), &list);
        }
        // The list does not hold the object, so it is deleted here; for a refused packet this
        // deletes null, which does nothing.
        delete object;
    }
}

// The kind of object is read from the packet's first bytes: a setup command gives 3, a storage
// command of subtype "45" gives 2 and a data packet gives 0.
TEST(Gen7ClassChoice, SubtypesAndPacketTypes)
{
    unsigned char setup[256] = {};
    const int length = CKes7Setup::MakeSetupPacket(setup, "Angle", 1);
    EXPECT_EQ(CKesmoObject7::GetKesmoObjectType(setup), 3);
    // A null parent is allowed here: the object then belongs to no list and the test deletes it.
    CKesmoObject7* object = CKesmoObject7::ConstructKesmoObject(setup, length, nullptr);
    EXPECT_EQ(ClassOf(object), "CKes7Setup");
    delete object;
    unsigned char storage[64] = {};
    // A packet without a body is just its header: one type byte, two subtype digits and one flag,
    // which is the length 4 passed to the construction below.
    CLinkCom7::MakePacketHeader(storage, KES7_TYPE_COMMAND, "45", KES7_FLAG_NO_BODY);
    EXPECT_EQ(CKesmoObject7::GetKesmoObjectType(storage), 2);
    object = CKesmoObject7::ConstructKesmoObject(storage, 4, nullptr);
    EXPECT_EQ(ClassOf(object), "CKes7Fls");
    delete object;
    // Only the type byte changes and the subtype digits stay "45", so this shows that the subtype
    // counts in a command packet alone.
    storage[0] = KES7_TYPE_DATA;
    EXPECT_EQ(CKesmoObject7::GetKesmoObjectType(storage), 0);
}

// An item is accepted when its length reaches the end of the body that its own header announces.
// The table walks that limit from both sides, for main-memory and for storage packets.
TEST(Gen7Packets, AnItemEndingBeforeItsAnnouncedBodyIsRefused)
{
    // The 40 bytes announced here are the size of the item's data, which is not part of the
    // packet's body and so does not move the body's end.
    Packet mcs(0x01, "system", "PROG", "", 40);
    unsigned char fls[CKes7Fls::kEntrySize] = {};
    const int flsLength = CKes7Fls::MakeFlsPacket(fls, "", "1", 4);
    // The same storage packet announcing a body of 0x411 bytes, of which 35 bytes are given.
    unsigned char announced[CKes7Fls::kEntrySize] = {};
    // The body size stands as four hex digits at offset 4. "0411" is 1041, so with the 8 bytes
    // before it the body would end at byte 1049, far past the 35 bytes given. The copy takes 4
    // bytes, leaving out the literal's closing zero.
    std::memcpy(announced, fls, sizeof fls);
    std::memcpy(announced + 4, "0411", 4);
    // The names "system" and "PROG" add 10 bytes to a fixed body of 24, so the body ends at 8 + 34
    // = 42, while the whole packet is 48 + 10 = 58 bytes long. The bytes after the body may be
    // left off without a refusal.
    const int mcsEnd = int(KES7_BODY_OFFSET + CLinkCom7::GetPacketBodySize(mcs.bytes));
    const int flsEnd = int(KES7_BODY_OFFSET + CLinkCom7::GetPacketBodySize(fls));
    struct Case {
        const char* what;
        unsigned char* packet;
        int whole; // the length the object is made from
        int length; // the length added as its item
        int expected;
    };
    // The last two rows stop inside the header itself: 6 bytes hold two of the four size digits,
    // and 3 bytes end before the flag. Both must be refused before a body size is worked out from
    // bytes that are not there.
    const Case cases[] = {
        {"main-memory item whole", mcs.bytes, mcs.length, mcs.length, 0},
        {"main-memory item up to its body's end", mcs.bytes, mcs.length, mcsEnd, 0},
        {"main-memory item one byte short", mcs.bytes, mcs.length, mcsEnd - 1, -1},
        {"storage file whole", fls, flsLength, flsLength, 0},
        {"storage file one byte short", fls, flsLength, flsEnd - 1, -1},
        {"storage file announcing 0x411 bytes", announced, 35, 35, -1},
        {"size digits cut off", fls, flsLength, 6, -1},
        {"header cut off", fls, flsLength, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The object is made from the whole length, so that a shortened packet reaches AddItem and
        // is judged there and not already at construction.
        std::unique_ptr<CKesmoObject7> object(CKesmoObject7::ConstructKesmoObject(c.packet, c.whole, nullptr));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->AddItem(c.packet, c.length, 0), c.expected);
        // A refused item must leave no half-made entry behind, so the count stays 0.
        EXPECT_EQ(object->GetItemCount(), c.expected == 0 ? 1 : 0);
        // The replacement check needs an item that was kept. It offers 7 bytes, which cut off the
        // last of the four size digits.
        if (c.expected != 0)
            continue;
        // Nor does such a packet take the place of a kept one.
        EXPECT_EQ(object->SetItem(0, c.packet, 7), -1);
        int length = 0;
        // After the refused replacement the item still has the length and the bytes it was added
        // with.
        const BYTE* kept = object->GetItem(0, length);
        EXPECT_EQ(Bytes(kept, kept + length), Bytes(c.packet, c.packet + c.length));
    }
}

// Fixes the packet layout by its smallest case: 8 header bytes, a body of 24 and 16 bytes after it
// make 48.
TEST(Gen7Packets, MainMemoryPacketWithoutNames)
{
    Packet packet(0x01, "", "");
    EXPECT_EQ(packet.length, 48);
    // The type byte is followed by subtype "25", flag "1" and the body size "0018", which is hex
    // for 24.
    EXPECT_EQ(Bytes(packet.bytes, packet.bytes + 8), B("\x01" "2510018"));
    EXPECT_EQ(CLinkCom7::GetPacketBodySize(packet.bytes), 24u);
    Packet named(0xFE, "@DYNA", "D_MEM", "G", 300);
    // The names are appended to the fixed part: "@DYNA", "D_MEM" and "G" take 5 + 5 + 1 = 11
    // bytes.
    EXPECT_EQ(named.length, 48 + 11);
    // The type byte is read as a signed number, so 0xFE comes back as -2; a comparison with 0xFE
    // would fail.
    EXPECT_EQ(CKes7Mcs::GetMcsType(named.bytes), -2);
    EXPECT_EQ(CKes7Mcs::GetMcsFolderName(named.bytes), "@DYNA");
    EXPECT_EQ(CKes7Mcs::GetMcsGroupName(named.bytes), "G");
    // The data size is kept apart from the body size: 300 bytes are announced though the packet is
    // 59 bytes long.
    EXPECT_EQ(CLinkCom7::GetPacketDataSize(named.bytes), 300u);
}

// A setup entry travels wholly within its packet, name and value together, with no separate data
// record.
TEST(Gen7Packets, SetupPacketCarriesNameAndValue)
{
    unsigned char buffer[256] = {};
    const int length = CKes7Setup::MakeSetupPacket(buffer, "Angle", 0x2A);
    // The 7 bytes beyond the fixed 48 are the five letters of "Angle" and the two hex digits of
    // the value.
    EXPECT_EQ(length, 48 + 7);
    // A command (type 1) of subtype "32" with a body (flag '1') of 24 + 7 = 0x1F bytes.
    EXPECT_EQ(Bytes(buffer, buffer + 8), B("\x01" "32" "1" "001F"));
    EXPECT_EQ(CLinkCom7::GetPacketBodySize(buffer), 31u);
    // The fixed 24 characters carry the lengths of what follows: "05" for the five letters of the
    // name and "02" for the two digits of the value. The value 0x2A is written as the text "2A",
    // not as one byte.
    EXPECT_EQ(Bytes(buffer + 8, buffer + 8 + 24 + 7),
              B("00" "00" "00000000" "05" "02" "00" "00" "00" "00" "Angle" "2A"));
    EXPECT_EQ(CKes7Setup::GetSetupItemName(buffer), "Angle");
    EXPECT_EQ(CKes7Setup::GetSetupItemValue(buffer), 0x2A);
}

// Writing to the image and removing from it are kept apart from the object's own items: UpLordMcs
// copies the items into the image, and RemoveItemEx takes one out of the image only.
TEST_F(Gen7Objects, UploadWritesTheItemsAndDeletingAProgramKeepsTheSetup)
{
    CKes7Mcs* program = Item(list, 0x01, "system", "PROG1", B("AB"));
    list->AddTail(program);
    CKes7Mcs* second = Item(list, 0x01, "system", "PROG2", B("CD"));
    // The 1 lets the merge dispose of its source, so `second` must not be used after this line.
    ASSERT_NE(program->MergeObject(second, 1), nullptr);
    ASSERT_EQ(program->GetItemCount(), 2);
    ASSERT_EQ(program->UpLordMcs(1), 1);
    EXPECT_TRUE(InImage("system", "PROG1"));
    EXPECT_TRUE(InImage("system", "PROG2"));

    // Removing an item must not work by resetting the image. The value 2 differs from the one the
    // fresh image has, so a reset would show as a change of "Angle".
    ASSERT_NE(CKesmoObject7::McsImageAccess()->GetSetup("Angle"), 2); // not the default
    CKesmoObject7::McsImageAccess()->SetSetup("Angle", 2);
    // Index 0 is PROG1, and a return of 0 means success here, unlike UpLordMcs, where success is
    // 1.
    EXPECT_EQ(program->RemoveItemEx(0, 1), 0);
    EXPECT_FALSE(InImage("system", "PROG1"));
    EXPECT_TRUE(InImage("system", "PROG2"));
    EXPECT_EQ(CKesmoObject7::McsImageAccess()->GetSetup("Angle"), 2);
    // The object itself keeps its items.
    EXPECT_EQ(program->GetItemCount(), 2);
}

// A setup entry cannot be absent from the image, so removing one means giving it its default
// value, in the image and in the object's own packet alike.
TEST_F(Gen7Objects, RemovingSetupEntriesResetsThemToTheDefaults)
{
    auto* setup = new CKes7Setup;
    list->AddTail(setup);
    unsigned char buffer[256] = {};
    // The packet is built while the arguments are worked out. The call passes the buffer's
    // address, so AddItem finds the finished packet in it.
    setup->AddItem(buffer, CKes7Setup::MakeSetupPacket(buffer, "Angle", 2), 0);
    auto* other = new CKes7Setup;
    // The buffer is cleared before it is used again, so nothing of the first packet can remain in
    // the second.
    std::memset(buffer, 0, sizeof buffer);
    other->AddItem(buffer, CKes7Setup::MakeSetupPacket(buffer, "Angle", 1), 0);
    // The merged-in value replaces the entry of the same name.
    EXPECT_EQ(setup->MergeObject(other, 1), SharedEmptyObject());
    // Entries are matched by name: "Angle" with 2 and "Angle" with 1 make one entry holding 1, not
    // two entries. The merge hands back the shared empty object and not the target, so its result
    // must not be taken for the merged object.
    ASSERT_EQ(setup->GetItemCount(), 1);
    int length = 0;
    EXPECT_EQ(CKes7Setup::GetSetupItemValue(setup->GetItem(0, length)), 1);
    // SetupGet reads the image's setup directly, so it sees the value as soon as the upload has
    // written it.
    ASSERT_EQ(setup->UpLordMcs(0), 1);
    EXPECT_EQ(SetupGet(SETUP_ANGLE), 1);

    // The entry stays in the object with its name; just its value goes from 1 to the default.
    EXPECT_EQ(setup->RemoveItemEx(0, 1), 0);
    EXPECT_EQ(SetupGet(SETUP_ANGLE), SetupDefault(SETUP_ANGLE));
    EXPECT_EQ(CKes7Setup::GetSetupItemValue(setup->GetItem(0, length)), SetupDefault(SETUP_ANGLE));
    EXPECT_EQ(setup->GetItemName(0), "Angle");
}

// Asking an add-in for its group name must have no side effect on the shared image, neither on its
// items nor on its setup.
TEST_F(Gen7Objects, AddinGroupNameLeavesTheImageAsItWas)
{
    // The item KEEP and the value of "Angle" are markers: clearing the image would lose the first,
    // and resetting the setup would undo the second.
    ASSERT_EQ(CKesmoObject7::McsImageAccess()->McsPut(kMcsAccByName, "main", "KEEP", 4, "abcd"), 0);
    CKesmoObject7::McsImageAccess()->SetSetup("Angle", 1);
    CKes7Mcs* addin = Item(list, 0xFE, "MYADDIN", "X", B("12"));
    list->AddTail(addin);
    // The name itself is of no interest here, so the result is dropped. The add-in is not uploaded
    // at any point, so finding it in the image afterwards would mean that the query had put it
    // there.
    addin->GetGroupName();
    EXPECT_TRUE(InImage("main", "KEEP"));
    EXPECT_FALSE(InImage("MYADDIN", "X"));
    EXPECT_EQ(SetupGet(SETUP_ANGLE), 1);
}

// Two add-ins are of the same class whatever their folder, so the folder must be compared too
// before they are merged.
TEST_F(Gen7Objects, AddinsMergeWithinOneFolderOnly)
{
    ASSERT_TRUE(AddKesObjList(list, Item(list, 0xFE, "ADDA", "X", B("1")), 1));
    ASSERT_TRUE(AddKesObjList(list, Item(list, 0xFE, "ADDB", "X", B("2")), 1));
    ASSERT_TRUE(AddKesObjList(list, Item(list, 0xFE, "ADDA", "Y", B("3")), 1));
    // The three additions leave two objects: X and Y of ADDA share the first, and X of ADDB stands
    // alone even though its name is the same.
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(static_cast<CKesmoObject*>(list->GetHead())->GetItemCount(), 2);
}

// Objects read one by one are sorted as they come in: lists with a list file's group go into a
// collection that is made when the first of them arrives, and a list without a group stays outside
// it.
TEST_F(Gen7Objects, ListsOfListFilesGatherInOneCollection)
{
    ASSERT_EQ(FileReadObject(list, Item(list, 0x05, "main", "1LIST3", {}, "LISTFILE3")), 1);
    ASSERT_EQ(FileReadObject(list, Item(list, 0x05, "main", "2LIST3", {}, "LISTFILE3")), 1);
    ASSERT_EQ(FileReadObject(list, Item(list, 0x05, "main", "1LIST4", {}, "LISTFILE4")), 1);
    ASSERT_EQ(FileReadObject(list, Item(list, 0x05, "main", "LIST 1", {}, "")), 1);
    // Four reads give two top-level objects: the collection at the head and the plain list at the
    // tail.
    ASSERT_EQ(list->GetCount(), 2);
    auto* files = static_cast<CKesmoObject*>(list->GetHead());
    EXPECT_EQ(ClassOf(files), "CKes7ListFile");
    // The collection's group name is its own and is not taken from a member's group.
    EXPECT_EQ(files->GetGroupName(), "List File");
    // The three grouped lists form two members, the first of which holds two lists.
    ASSERT_EQ(files->GetChildCount(), 2);
    auto* first = static_cast<CKesmoObject*>(files->GetChildList()->GetHead());
    EXPECT_EQ(first->GetItemCount(), 2);
    // The owner is the collection that holds a member, as against the parent, which is the
    // top-level list.
    EXPECT_EQ(first->GetOwner(), files);
    EXPECT_EQ(ClassOf(static_cast<CKesmoObject*>(list->GetTail())), "CKes7List");
}

// A list in folder main is kept under a list's name: one named otherwise is refused at the save
// for its name, and the message names the item.
TEST_F(Gen7Objects, AListNamedOtherThanAListsIsRefusedForItsName)
{
    ScratchFolder folder;
    // Reading accepts both lists, the one named ABC included; the name is judged only when the
    // list is saved.
    ASSERT_EQ(FileReadObject(list, Item(list, 0x05, "main", "1LIST1", Bytes(40, 0))), 1);
    ASSERT_EQ(FileReadObject(list, Item(list, 0x05, "main", "ABC", Bytes(40, 0))), 1);
    // The message must be announced before the save, as it is shown during that call.
    TestUi().ExpectMessage();
    EXPECT_EQ(SaveKesmoMcsFile(folder.File("lists.g1r").GetString(), list), 0);
    ASSERT_FALSE(TestUi().MessageTexts().empty());
    const std::string shown = TestUi().MessageTexts().back().str();
    // The reason is what follows the first line break. If there were none, find would give npos,
    // npos + 1 would wrap to 0 and the whole text would be compared.
    EXPECT_EQ(shown.substr(shown.find('\n') + 1),
              "the item \"main/ABC\": main memory keeps an item of its kind only under its kind's own names (a list "
              "as 1LIST1 to 6LIST26, say), so a main-memory file cannot hold it under this one");
    TestUi().VerifyAndClear();
}

// Listing the image has to arrive at the same grouping as receiving the items one at a time: one
// object per class at the top level and collections for the items that belong together.
TEST_F(Gen7Objects, ImageListingGathersItemsAsAReceiveDoes)
{
    // Lists of list files 1 (the current one) and 2, the answer list, and graph items of the
    // "Y=DATA" group, as the image's listing shows them.
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    for (const char* name : {"1LIST1", "2LIST3", "0LIST0"})
        ASSERT_EQ(image->CreateList(name, 2), 0) << name;
    // The literal is one byte with its closing zero, and the length 2 covers both.
    ASSERT_EQ(image->SetGraphFunctionPoint(1, "\x58", 2, 0x0108, 0, 0xB0), 0);
    const oneside_bcd factor{{0x10, 0x02}};
    ASSERT_EQ(image->SetGraphFactor(0, &factor), 0);
    ASSERT_EQ(CKesmoObject7::MakeKesObListFromMcsImage(list), 1);
    // Top-level objects by class name. The count is checked before the entry is written, since
    // writing it first would hide a second object of the same class.
    std::map<std::string, CKesmoObject*> top;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        EXPECT_EQ(top.count(ClassOf(object)), 0u) << ClassOf(object) << " twice at the top level";
        top[ClassOf(object)] = object;
    }
    // Every list of a list file sits in the one list-file collection, a member per file.
    ASSERT_EQ(top.count("CKes7ListFile"), 1u);
    CKesmoObject* files = top["CKes7ListFile"];
    // 1LIST1 gives the member for file 1 and 2LIST3 the one for file 2; 0LIST0 belongs to no file.
    ASSERT_EQ(files->GetChildCount(), 2);
    for (POSITION pos = files->GetChildList()->GetHeadPosition(); pos;) {
        auto* member = static_cast<CKesmoObject7*>(files->GetChildList()->GetNext(pos));
        EXPECT_EQ(ClassOf(member), "CKes7List");
        EXPECT_EQ(member->GetOwner(), files);
        EXPECT_EQ(member->GetParent(), list);
        EXPECT_EQ(member->GetItemCount(), 1);
    }
    // The lists outside a file (the answer list and list 1 of the current file) stay one object.
    ASSERT_EQ(top.count("CKes7List"), 1u);
    // The two items are 0LIST0 and 1LIST1. The second thus appears twice in the listing, here and
    // in its list file, which a send has to allow for.
    EXPECT_EQ(top["CKes7List"]->GetItemCount(), 2);
    // The graph function and the zoom factors go into the "Y=DATA" collection.
    ASSERT_EQ(top.count("CKes7DrawData"), 1u);
    // The function and the factors are one member each, and neither may be left at the top level
    // as well.
    EXPECT_EQ(top["CKes7DrawData"]->GetChildCount(), 2);
    EXPECT_EQ(top.count("CKes7GraphFunction"), 0u);
    EXPECT_EQ(top.count("CKes7GraphFactor"), 0u);
}

namespace {
// A link that takes every item command and its data without a calculator, and keeps the bodies of
// the item commands.
class RecordingLink7 : public CLinkCom7 {
public:
    // The base class is constructed before m_device, so at this point its constructor may keep the
    // address but must not read the device through it.
    RecordingLink7() : CLinkCom7(&m_device) {}
    int CommandDataSend(const char*, unsigned length, const unsigned char* block) override
    {
        // No calculator answers here, so the status that an answer would bring is set by hand.
        m_nStatus = KES7_STATUS_START;
        // The length is passed along, so a body with zero bytes in it is kept whole.
        commands.emplace_back(reinterpret_cast<const char*>(block), length);
        return 1;
    }
    int SendData(const char*, const unsigned char*, unsigned) override { return 1; }
    std::vector<std::string> commands;

private:
    tagCONNECT_DEVICE m_device{};
};
} // namespace

// A list of the current list file stands among the lists and in its list file of a listed image;
// a send of the listing sends it once.
TEST_F(Gen7Objects, AListListedTwiceIsSentOnce)
{
    // Only 1LIST1 is listed twice, being in the current list file. 2LIST3 is the counter-check,
    // which must not be lost when repeats are left out.
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    ASSERT_EQ(image->CreateList("1LIST1", 2), 0);
    ASSERT_EQ(image->CreateList("2LIST3", 2), 0);
    ASSERT_EQ(CKesmoObject7::MakeKesObListFromMcsImage(list), 1);
    RecordingLink7 link;
    ASSERT_EQ(CKesmoObject7::TransmitLinkData(&link, list, nullptr, 0), 1);
    // A body counts once if the name occurs in it at all, since the comparison adds 0 or 1.
    // Sending the listing object by object without regard to repeats would give 2 for 1LIST1.
    int first = 0, third = 0;
    for (const std::string& body : link.commands) {
        first += body.find("1LIST1") != std::string::npos;
        third += body.find("2LIST3") != std::string::npos;
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(third, 1);
}

// A removal by selection has to reach a member inside a collection, delete its list from the image
// and leave one tidy collection behind.
TEST_F(Gen7Objects, DeletingAListOfAListFileFromAListedImage)
{
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    for (const char* name : {"2LIST3", "3LIST1"})
        ASSERT_EQ(image->CreateList(name, 2), 0) << name;
    ASSERT_EQ(CKesmoObject7::MakeKesObListFromMcsImage(list), 1);
    CKesmoObject* files = nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (ClassOf(object) == "CKes7ListFile")
            files = object;
    }
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->GetChildCount(), 2);
    auto* second = static_cast<CKesmoObject*>(files->GetChildList()->GetHead());
    // The digit before LIST gives the file, so 2LIST3 stands in "File 2", which comes first in the
    // collection.
    ASSERT_EQ(second->GetGroupName(), "File 2");
    auto* selection = new CPtrArray;
    // No record numbers and a count of 0 select the whole object, while a number array with its
    // count picks single records.
    selection->Add(new ItemSelection(second, nullptr, 0));
    ASSERT_EQ(CKesmoObject7::RemoveKesObjListMcs(list, selection), 1);
    DestroyKesItemList(selection);
    // One list-file collection is left, holding list file 3's list only.
    int collections = 0;
    // The collection is searched for again and not reached through `files`, because a pointer
    // taken before the removal need not hold after it.
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (ClassOf(object) != "CKes7ListFile")
            continue;
        ++collections;
        ASSERT_EQ(object->GetChildCount(), 1);
        EXPECT_EQ(static_cast<CKesmoObject*>(object->GetChildList()->GetHead())->GetGroupName(), "File 3");
    }
    EXPECT_EQ(collections, 1);
    // A list that is gone has size 0; the other keeps the two elements it was created with.
    EXPECT_EQ(image->GetListSize("2LIST3"), 0);
    EXPECT_EQ(image->GetListSize("3LIST1"), 2);
}

// Follows a collection through its life: members are merged in, uploaded, removed from the image
// by index, cloned under another list and merged back.
TEST_F(Gen7Objects, CollectionsCloneMergeAndRemoveByMember)
{
    auto* collection = new CKes7Function;
    // An object made with new has no parent yet, so it is set by hand before members are merged
    // in.
    collection->SetParent(list);
    list->AddTail(collection);
    // Each group forms a member of its own, and the merge returns the collection itself, unlike a
    // setup merge.
    for (const char* group : {"A", "B", "C"})
        ASSERT_EQ(collection->MergeObject(Item(list, 0x02, "main", group, B("xy"), group), 1), collection);
    ASSERT_EQ(collection->GetChildCount(), 3);
    ASSERT_EQ(collection->UpLordMcs(0), 1);
    // For a collection the index counts members, so 1 is B. A and C must survive on either side of
    // it.
    EXPECT_EQ(collection->RemoveItemEx(1, 1), 0);
    EXPECT_TRUE(InImage("main", "A"));
    EXPECT_FALSE(InImage("main", "B"));
    EXPECT_TRUE(InImage("main", "C"));

    CObListEx other;
    // A null selection with count 0 clones every member. The last argument becomes the parent of
    // the clone and of its members.
    auto* clone = static_cast<CKes7Collection*>(collection->ConstructClone(nullptr, 0, &other));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(ClassOf(clone), "CKes7Function");
    EXPECT_EQ(clone->GetParent(), &other);
    // Still three members, as the removal above took B out of the image but not out of the
    // collection.
    ASSERT_EQ(clone->GetChildCount(), 3);
    EXPECT_EQ(static_cast<CKesmoObject7*>(clone->GetChildList()->GetHead())->GetParent(), &other);
    EXPECT_EQ(collection->GetChildCount(), 3);

    // Merging the clone back with delete-source moves its members and frees it.
    auto* target = new CKes7Function;
    target->SetParent(list);
    list->AddTail(target);
    // The 1 hands the clone over, so `clone` must not be used after this line. Its members are
    // moved to the target.
    ASSERT_EQ(target->MergeObject(clone, 1), target);
    ASSERT_EQ(target->GetChildCount(), 3);
    auto* moved = static_cast<CKesmoObject7*>(target->GetChildList()->GetHead());
    // A moved member has to change both links: its owner from the clone to the target, and its
    // parent from `other` to the target's list. Were the parent left as it was, it would point to
    // a list that ends with this test.
    EXPECT_EQ(moved->GetOwner(), target);
    EXPECT_EQ(moved->GetParent(), list);
}

TEST_F(Gen7Objects, RemovingFromACollectionKeepsTheSetup)
{
    auto* collection = new CKes7Function;
    collection->SetParent(list);
    list->AddTail(collection);
    for (const char* group : {"A", "B"})
        ASSERT_EQ(collection->MergeObject(Item(list, 0x02, "main", group, B("xy"), group), 1), collection);
    // One upload of the collection writes the items of all its members.
    ASSERT_EQ(collection->UpLordMcs(0), 1);
    CMcsAccHw517* image = CKesmoObject7::McsImageAccess();
    ASSERT_NE(image->GetSetup("Angle"), 2); // not the default, which a reset would bring back
    image->SetSetup("Angle", 2);
    // One member, then the whole collection: the items go, the setup stays as it was set.
    EXPECT_EQ(collection->RemoveItemEx(0, 1), 0);
    EXPECT_FALSE(InImage("main", "A"));
    EXPECT_TRUE(InImage("main", "B"));
    EXPECT_EQ(image->GetSetup("Angle"), 2);
    // Index -1 stands for the whole collection. It succeeds even though A has already gone from
    // the image.
    EXPECT_EQ(collection->RemoveItemEx(-1, 1), 0);
    EXPECT_FALSE(InImage("main", "B"));
    EXPECT_EQ(image->GetSetup("Angle"), 2);
}

// An empty item is passed over and not treated as an error, so one of them cannot stop the upload
// of the others.
TEST_F(Gen7Objects, UploadLeavesOutItemsOfSizeZero)
{
    // Main memory holds no item of 0 bytes: the upload passes over it and writes the rest; the
    // object keeps it.
    CKes7Mcs* program = Item(list, 0x01, "system", "PROG1", B("AB"));
    list->AddTail(program);
    ASSERT_NE(program->MergeObject(Item(list, 0x01, "system", "EMPTY", {}), 1), nullptr);
    ASSERT_NE(program->MergeObject(Item(list, 0x01, "system", "PROG2", B("CD")), 1), nullptr);
    ASSERT_EQ(program->GetItemCount(), 3);
    // The upload reports success with two of the three items written.
    EXPECT_EQ(program->UpLordMcs(1), 1);
    EXPECT_TRUE(InImage("system", "PROG1"));
    EXPECT_FALSE(InImage("system", "EMPTY"));
    EXPECT_TRUE(InImage("system", "PROG2"));
    EXPECT_EQ(program->GetItemCount(), 3);
    // A letter variable of size 0 leaves the letter as it was.
    const complex_bcd seven{{{0x10, 0x07}}, {}};
    // The letter gets a known value first, so that both clearing it and overwriting it would be
    // noticed.
    CKesmoObject7::McsImageAccess()->SetAlpha('A', &seven);
    CKes7Mcs* letter = Item(list, 0x00, "main", "A", {});
    list->AddTail(letter);
    EXPECT_EQ(letter->UpLordMcs(0), 1);
    // Starting from zeros means that a GetAlpha which filled in nothing would fail the comparison
    // below.
    complex_bcd value{};
    CKesmoObject7::McsImageAccess()->GetAlpha('A', &value);
    EXPECT_EQ(std::memcmp(&value, &seven, sizeof value), 0);
}

// The return value alone does not tell the cases apart. 1 means that all fits; 0 with the
// memory-full error means that the additions are too much; 0 with the error word unchanged means
// that the current list is too big by itself.
TEST_F(Gen7Objects, SpaceCheckHasThreeOutcomes)
{
    auto big = [this](const char* name, unsigned size) {
        auto* object = new CKes7ProgramFile;
        object->SetParent(list);
        Packet packet(0x01, "system", name, "", size);
        object->AddItem(packet.bytes, packet.length, 0);
        // This reserves the record without filling it, since the space check is about sizes and
        // not contents.
        object->AllocRecord(-1, int(size));
        return object;
    };
    list->AddTail(big("P1", 30000));
    CObListEx added;
    added.AddTail(big("P2", 20000));
    // InitPcLinkError leaves the word at the application error, which is therefore the value that
    // means "unchanged" in the checks below.
    ResetPcLinkError();
    InitPcLinkError();
    // 30000 + 20000 = 50000 bytes still fit.
    EXPECT_EQ(CKesmoObject7::McsSpaceSize(list, &added), 1);
    EXPECT_EQ(GetPcLinkError(), uint32_t(PCLINK_APPLICATION_ERROR));

    // The third program brings the sum to 70000 bytes, which is too much, though the current list
    // alone would fit.
    added.AddTail(big("P3", 20000));
    EXPECT_EQ(CKesmoObject7::McsSpaceSize(list, &added), 0);
    EXPECT_EQ(GetPcLinkError(), uint32_t(PCLINK_MEMORY_FULL));

    // The current list itself does not fit: 0, and the error word stays.
    InitPcLinkError();
    CObListEx none;
    // The form for a single object counts P1 and P2, again 50000 bytes, and leaves out P3.
    EXPECT_EQ(CKesmoObject7::McsSpaceSize(list, static_cast<CKesmoObject*>(added.GetHead())), 1);
    // With P4 the current list reaches 66000 bytes, too much even with nothing to add.
    list->AddTail(big("P4", 36000));
    EXPECT_EQ(CKesmoObject7::McsSpaceSize(list, &none), 0);
    EXPECT_EQ(GetPcLinkError(), uint32_t(PCLINK_APPLICATION_ERROR));
    // `added` is on the stack, so it is emptied of its objects here and not destroyed as a heap
    // list would be.
    ResetKesObjList(&added);
}

// An empty list and a null list both count as a successful save, yet neither puts any content at
// the path.
TEST(Gen7ImageFiles, SavingAnEmptyListWritesNothing)
{
    ScratchFolder folder;
    const CString path = folder.File("empty.g1r");
    CObListEx list;
    EXPECT_EQ(SaveKesmoMcsFile(path.GetString(), &list), 1);
    EXPECT_EQ(SaveKesmoMcsFile(path.GetString(), nullptr), 1);
    EXPECT_TRUE(ReadWholeFile(path.GetString()).empty());
}

namespace {
// A main-memory list: two programs, a matrix-free list item and the setup entry "Angle".
CObListEx* SampleList()
{
    auto* list = new CObListEx;
    // Programs stand in the group the image gives them.
    CKes7Mcs* programs = Item(list, 0x01, "system", "PROG1", B("ABCD"), "PROGRAM");
    // Merging makes one object with two items: PROG1 at index 0 and PROG2 at index 1. Tests that
    // select by index rely on this order.
    programs->MergeObject(Item(list, 0x01, "system", "PROG2", B("EFGH"), "PROGRAM"), 1);
    list->AddTail(programs);
    auto* setup = new CKes7Setup;
    setup->SetParent(list);
    unsigned char buffer[256] = {};
    setup->AddItem(buffer, CKes7Setup::MakeSetupPacket(buffer, "Angle", 1), 0);
    list->AddTail(setup);
    // The caller owns the list and frees it with DestroyKesObjList.
    return list;
}

// Gives the first object of exactly this class at the top level, or null; members inside
// collections are not searched.
CKesmoObject* FindClass(CObList* list, const char* name)
{
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (ClassOf(object) == name)
            return object;
    }
    return nullptr;
}

// Gives -1 both when the list has no setup object and when the object has no entry of that name.
int SetupValue(CObList* list, const char* name)
{
    CKesmoObject* setup = FindClass(list, "CKes7Setup");
    for (int i = 0; setup && i < setup->GetItemCount(); ++i) {
        int length = 0;
        BYTE* packet = setup->GetItem(i, length);
        if (CKes7Setup::GetSetupItemName(packet) == name)
            return CKes7Setup::GetSetupItemValue(packet);
    }
    return -1;
}
} // namespace

// Every way a main-memory file is refused at its load names the file and the cause, never the bare
// "Application ERROR.": too short, a header not a main-memory file's, another kind of file, a
// length other than its header gives, an item table that runs past the file's end.
TEST(Gen7ImageFiles, ARefusedLoadNamesItsCause)
{
    ScratchFolder folder;
    const CString good = folder.File("good.g1r");
    CObListEx* list = SampleList();
    ASSERT_EQ(SaveKesmoMcsFile(good.GetString(), list), 1);
    DestroyKesObjList(list);
    const std::string bytes = ReadWholeFile(good.GetString());
    // The cuts and header changes below need a file that is long enough for them.
    ASSERT_GT(bytes.size(), 64u);
    // Writes a new total size into the header, highest byte first and each byte inverted, as the
    // file stores it. A total of 0x120, for example, becomes FF FF FE DF.
    const auto withTotal = [](std::string file, std::uint32_t total) {
        const std::size_t at = offsetof(StorageFileHeader, totalSize);
        for (int i = 0; i < 4; ++i)
            file[at + std::size_t(i)] = char(std::uint8_t(total >> (24 - 8 * i)) ^ 0xFF);
        return file;
    };
    std::string notHeader = bytes;
    notHeader[0] = char(notHeader[0] ^ 0x55);
    std::string pack = bytes;
    // The kind is stored inverted too, so the constant is inverted before it is put in.
    pack[offsetof(StorageFileHeader, kind)] = char(kStorageKindPack ^ 0xFF);
    // Four bytes are missing at the end. The row that uses this also corrects the total size, as
    // otherwise the length check would refuse the file before its item table was looked at.
    const std::string cut = bytes.substr(0, bytes.size() - 4);
    const struct Row {
        const char* what;
        std::string file;
        std::string reason;
    } rows[] = {
        {"too short", bytes.substr(0, 12), "the file is too short to be a main-memory file (12 bytes)"},
        {"not a header", notHeader, "its header is not a main-memory file's"},
        {"a notebook pack", pack, "it is a notebook pack, not a main-memory file"},
        {"longer than its header gives", bytes + "x",
         ("its header gives " + std::to_string(bytes.size()) + " bytes, but the file holds " +
          std::to_string(bytes.size() + 1))},
        {"an item past the end", withTotal(cut, std::uint32_t(cut.size())),
         "its item table is broken: a group or an item runs past the file's end, or an item's data does not fit "
         "its kind"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const CString path = folder.File("bad.g1r");
        ASSERT_TRUE(WriteWholeFile(path.GetString(), row.file.data(), row.file.size()));
        TestUi().ExpectMessage();
        EXPECT_EQ(LoadKesmoMcsFile(path.GetString(), nullptr), nullptr);
        ASSERT_FALSE(TestUi().MessageTexts().empty());
        const std::string shown = TestUi().MessageTexts().back().str();
        EXPECT_NE(shown.find(path.GetString()), std::string::npos) << shown;
        EXPECT_EQ(shown.substr(shown.find('\n') + 1), row.reason);
        // The link error word has been told: nothing more is shown for it.
        EXPECT_EQ(GetPcLinkError(), std::uint32_t(PCLINK_REPORTED));
        TestUi().VerifyAndClear();
    }
}

// A new main-memory file, saved or made empty, gets the user's default mode (0666 less the umask)
// as every other new file does, not one closed to all but its owner.
TEST(Gen7ImageFiles, ANewFileTakesTheUsersDefaultMode)
{
    ScratchFolder folder;
    // The umask belongs to the whole process. It is set to a known value, and the results are kept
    // and checked only after it is restored, because an ASSERT that failed in between would leave
    // the test with the mask changed.
    const mode_t umaskBefore = ::umask(022);
    CObListEx* list = SampleList();
    const int saved = SaveKesmoMcsFile(folder.File("saved.g1r").GetString(), list);
    DestroyKesObjList(list);
    CObListEx* made = NewKesmoMcsFile(folder.File("made.g1r").GetString());
    ::umask(umaskBefore);
    ASSERT_EQ(saved, 1);
    ASSERT_NE(made, nullptr);
    DestroyKesObjList(made);
    for (const char* name : {"saved.g1r", "made.g1r"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.File(name).GetString(), &st), 0) << name;
        // The mask 07777 drops the file type from the mode; 0666 less 022 is 0644.
        EXPECT_EQ(st.st_mode & 07777, mode_t(0644)) << name;
    }
}

// A main-memory file named from the working folder saves and loads as by its absolute path.
TEST(Gen7ImageFiles, ARelativePathSavesAndLoadsAsTheAbsoluteOne)
{
    ScratchFolder folder;
    CObListEx* list = SampleList();
    ASSERT_EQ(SaveKesmoMcsFile(folder.File("absolute.g1r").GetString(), list), 1);
    DestroyKesObjList(list);
    // The working folder is shared by the whole process too, so no ASSERT stands between the
    // change and the way back.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path().GetString());
    CObList* loaded = LoadKesmoMcsFile("absolute.g1r", nullptr);
    // If the load fails, the save is left out and counts as failed, so a null list, which would
    // save with success, cannot hide the failure.
    const int saved = loaded ? SaveKesmoMcsFile("relative.g1r", loaded) : 0;
    std::filesystem::current_path(before);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(saved, 1);
    CKesmoObject* programs = FindClass(loaded, "CKes7ProgramFile");
    ASSERT_NE(programs, nullptr);
    EXPECT_EQ(programs->GetItemCount(), 2);
    DestroyKesObjList(loaded);
    // Found by its absolute path, the file proves that the relative name was taken from the
    // working folder.
    EXPECT_FALSE(ReadWholeFile(folder.File("relative.g1r").GetString()).empty());
}

// A file that is loaded and saved again must come to rest, with no byte changing from one round to
// the next.
TEST(Gen7ImageFiles, SaveLoadSaveIsByteIdentical)
{
    ScratchFolder folder;
    const CString first = folder.File("first.g1r");
    CObListEx* list = SampleList();
    ASSERT_EQ(SaveKesmoMcsFile(first.GetString(), list), 1);
    DestroyKesObjList(list);
    CObList* loaded = LoadKesmoMcsFile(first.GetString(), nullptr);
    ASSERT_NE(loaded, nullptr);
    // The loaded list remembers the path it came from.
    EXPECT_STREQ(static_cast<CObListEx*>(loaded)->GetMcsFileName(), first.GetString());
    CKesmoObject* programs = FindClass(loaded, "CKes7ProgramFile");
    ASSERT_NE(programs, nullptr);
    EXPECT_EQ(programs->GetItemCount(), 2);
    EXPECT_EQ(SetupValue(loaded, "Angle"), 1);
    // A loaded list holds the letter variables too; from then on every round is the same.
    EXPECT_NE(FindClass(loaded, "CKes7VariableMemory"), nullptr);
    std::string previous;
    // Round 0 saves the second file and keeps its bytes; round 1 saves the third file from a fresh
    // load of the second and compares the two. The first file is not compared, because it was
    // saved from a list without letter variables.
    for (int round = 0; round < 2; ++round) {
        const CString path = folder.File(round == 0 ? "second.g1r" : "third.g1r");
        ASSERT_EQ(SaveKesmoMcsFile(path.GetString(), loaded), 1);
        DestroyKesObjList(loaded);
        loaded = LoadKesmoMcsFile(path.GetString(), nullptr);
        ASSERT_NE(loaded, nullptr);
        const std::string bytes = ReadWholeFile(path.GetString());
        if (round == 1) {
            EXPECT_EQ(bytes, previous);
        }
        previous = bytes;
    }
    DestroyKesObjList(loaded);
}

// The target has PROG1 and PROG2, and the file has PROG2 and PROG3. The import must give all
// three, with PROG2 taken from the file.
TEST(Gen7ImageFiles, LoadIntoATargetGivesTheUnionAndTheLastReadWins)
{
    ScratchFolder folder;
    const CString file = folder.File("other.g1r");
    auto* other = new CObListEx;
    CKes7Mcs* programs = Item(other, 0x01, "system", "PROG2", B("WXYZ"), "PROGRAM");
    programs->MergeObject(Item(other, 0x01, "system", "PROG3", B("1234"), "PROGRAM"), 1);
    other->AddTail(programs);
    ASSERT_EQ(SaveKesmoMcsFile(file.GetString(), other), 1);
    DestroyKesObjList(other);

    CObListEx* target = SampleList();
    const CString targetFile = folder.File("target.g1r");
    // The import saves the target under this name, so it has to be set before the load.
    target->SetMcsFileName(targetFile.GetString());
    // The import asks about the item the target holds already: replace it.
    TestUi().ExpectOverwrite(0);
    // The objects move into the target, so the returned list is empty. It is still the caller's to
    // free, and null is kept for a failed load.
    CObList* emptied = LoadKesmoMcsFile(file.GetString(), target);
    ASSERT_NE(emptied, nullptr);
    EXPECT_TRUE(emptied->IsEmpty());
    DestroyKesObjList(emptied);
    CKesmoObject* merged = FindClass(target, "CKes7ProgramFile");
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        int length = 0;
        BYTE* record = merged->GetRecord(i, length, nullptr);
        // The target had "EFGH" under this name, so "WXYZ" shows that the item was replaced and
        // not kept.
        if (merged->GetItemName(i) == "PROG2") {
            EXPECT_EQ(Bytes(record, record + length), B("WXYZ"));
        }
    }
    // The target was saved to its own file after the load.
    EXPECT_FALSE(ReadWholeFile(targetFile.GetString()).empty());

    // A load that fails leaves the target's file alone.
    const std::string before = ReadWholeFile(targetFile.GetString());
    ASSERT_TRUE(WriteWholeFile(file.GetString(), "not an image", 12));
    TestUi().ExpectMessage();
    // After a failure the target still belongs to the caller, who goes on to free it.
    EXPECT_EQ(LoadKesmoMcsFile(file.GetString(), target), nullptr);
    EXPECT_EQ(ReadWholeFile(targetFile.GetString()), before);
    TestUi().VerifyAndClear();
    DestroyKesObjList(target);
}

TEST(Gen7ImageFiles, DeletingAProgramKeepsTheSetup)
{
    CObListEx* list = SampleList();
    CKesmoObject* programs = FindClass(list, "CKes7ProgramFile");
    // Record 0 is PROG1, so PROG2 has to be what is left.
    const int first[] = {0};
    auto* selection = new CPtrArray;
    selection->Add(new ItemSelection(programs, first, 1));
    EXPECT_EQ(CKesmoObject7::RemoveKesObjListMcs(list, selection), 1);
    // The program object is looked up again, since the one found before the removal need not be
    // the one in the list now.
    programs = FindClass(list, "CKes7ProgramFile");
    ASSERT_NE(programs, nullptr);
    ASSERT_EQ(programs->GetItemCount(), 1);
    EXPECT_EQ(programs->GetItemName(0), "PROG2");
    // The setup in the list must keep its sample value 1 through the removal.
    EXPECT_EQ(SetupValue(list, "Angle"), 1);
    DestroyKesItemList(selection);

    // A selection without records changes nothing.
    auto* none = new CPtrArray;
    EXPECT_EQ(CKesmoObject7::RemoveKesObjListMcs(list, none), 0);
    EXPECT_EQ(FindClass(list, "CKes7ProgramFile")->GetItemCount(), 1);
    DestroyKesItemList(none);
    DestroyKesObjList(list);
}

// The four bytes given are fewer than a letter's value needs. The upload must return 0, unlike for
// a letter of size 0, which it passes over with success.
TEST_F(Gen7Objects, ShortLetterVariableIsRefusedNotReadPast)
{
    CKes7Mcs* letters = Item(list, 0x00, "main", "A", B("1234"));
    list->AddTail(letters);
    EXPECT_EQ(letters->UpLordMcs(1), 0);
}

TEST(Gen7ImageFiles, AFailedSaveKeepsTheOldFile)
{
    ScratchFolder folder;
    const CString file = folder.File("kept.g1r");
    CObListEx* list = SampleList();
    ASSERT_EQ(SaveKesmoMcsFile(file.GetString(), list), 1);
    // The contents are taken before the file is made read-only, to be compared after the refused
    // save.
    const std::string before = ReadWholeFile(file.GetString());
    ASSERT_FALSE(before.empty());
    // A file that may not be written is refused, and left byte for byte.
    ASSERT_EQ(::chmod(file.GetString(), 0444), 0);
    TestUi().ExpectMessage();
    EXPECT_EQ(SaveKesmoMcsFile(file.GetString(), list), 0);
    EXPECT_EQ(ReadWholeFile(file.GetString()), before);
    TestUi().VerifyAndClear();
    DestroyKesObjList(list);
}

// The save table of main-memory image files: programs and lists whose names, groups and data sit
// at their empty, odd and limit values, saved and read back. An item the image holds reads back
// byte for byte (main memory fills it with zeros to a multiple of four bytes); one it cannot hold
// fails the save with one message, and the old file stays.
TEST(Gen7ImageFiles, EveryNameAndSizeAtItsEndsReadsBackOrIsRefusedKeepingTheOldFile)
{
    // One case of the table. `refused` says that the save must fail and leave the earlier file in
    // place; otherwise the item must be found again after a load.
    const struct Row {
        const char* what;
        BYTE type;
        const char* folder;
        std::string name;
        const char* group;
        Bytes data;
        bool refused;
    } rows[] = {
        {"program named by one letter", 0x01, "system", "P", "", B("AB"), false},
        {"program name of eight letters", 0x01, "system", "ABCDEFGH", "", B("AB"), false},
        {"program name with a blank and marks", 0x01, "system", "A B~{}", "", B("AB"), false},
        // Main memory holds no item of size 0: the save says so.
        {"program of no data", 0x01, "system", "EMPTY", "", {}, true},
        {"program of one byte", 0x01, "system", "ONE", "", B("Q"), false},
        {"program of 20000 bytes", 0x01, "system", "LONG", "", gen7data::Pattern(20000), false},
        {"program with an empty name", 0x01, "system", "", "", B("AB"), true},
        {"program name of nine letters", 0x01, "system", "ABCDEFGHI", "", B("AB"), true},
        {"program of five bytes", 0x01, "system", "ODD", "", B("ABCDE"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // These rows run without the fixture, so each one starts the shared image afresh itself.
        CKesmoObject7::McsImageAccess()->Initialize();
        ScratchFolder folder;
        const CString path = folder.File("kept.g1m");
        const std::string before = "the file that was there";
        {
            // A file with known text is put at the path first, so a refused save can be shown to
            // have left it alone.
            std::FILE* out = std::fopen(path.GetString(), "wb");
            ASSERT_NE(out, nullptr);
            std::fwrite(before.data(), 1, before.size(), out);
            std::fclose(out);
        }
        auto* list = new CObListEx;
        CKes7Mcs* item = Item(list, row.type, row.folder, row.name.c_str(), row.data, row.group);
        // An item that no class accepts is refused even earlier, which is fine for a row that
        // expects a refusal.
        if (!item) {
            EXPECT_TRUE(row.refused) << "no object made";
            DestroyKesObjList(list);
            continue;
        }
        ASSERT_TRUE(AddKesObjList(list, item, 1));
        // The record is copied now, as the list is destroyed before the loaded file is compared.
        const Bytes held = gen7data::RecordOf(item, 0);
        if (row.refused)
            TestUi().ExpectMessage();
        const int saved = SaveKesmoMcsFile(path.GetString(), list);
        DestroyKesObjList(list);
        if (row.refused) {
            EXPECT_EQ(saved, 0);
            EXPECT_EQ(ReadWholeFile(path.GetString()), before);
            TestUi().VerifyAndClear();
            continue;
        }
        ASSERT_EQ(saved, 1);
        CObList* loaded = LoadKesmoMcsFile(path.GetString(), nullptr);
        ASSERT_NE(loaded, nullptr);
        bool found = false;
        // Searches the loaded list and, by calling itself, the members of collections at any
        // depth. An object without members may give a null child list, which ends the descent.
        const std::function<void(CObList*)> look = [&](CObList* objects) {
            for (POSITION pos = objects ? objects->GetHeadPosition() : nullptr; pos;) {
                auto* object = static_cast<CKesmoObject*>(objects->GetNext(pos));
                look(object->GetChildList());
                // The letter variables every image holds are named by letters as well.
                for (int i = 0; ClassOf(object) != "CKes7VariableMemory" && i < object->GetItemCount(); ++i) {
                    if (object->GetItemName(i) == row.name.c_str()) {
                        found = true;
                        Bytes padded = held;
                        // Rounds up to a multiple of four: 1 and 2 bytes become 4, 5 become 8, and
                        // 20000 stay as they are.
                        padded.resize((held.size() + 3) / 4 * 4, 0);
                        EXPECT_EQ(gen7data::RecordOf(object, object->GetRecordIndex(i, 0)), padded);
                    }
                }
            }
        };
        look(loaded);
        // Without this check a file that had lost the item would pass, since the comparison above
        // runs only where the name is found.
        EXPECT_TRUE(found) << "not read back";
        DestroyKesObjList(loaded);
        TestUi().VerifyAndClear();
    }
}

}  // namespace gen7_objects_test
