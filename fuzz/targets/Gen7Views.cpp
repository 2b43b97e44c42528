// Generation-7 item views over any item data. [kind][rest]: kind picks the item (data type, folder,
// name) and so the class; the rest is the item's data. The object writes itself into the shared
// main-memory image and shows itself as text and, when it has grid data, in a grid whose every
// write must fall inside the rows and columns set before it.
#include <string>

#include "data/ObListEx.h"
#include "data/gen7/Kes7Classes.h"
#include "fuzz/support/CheckedSinks.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace gen7_views {

namespace {
const struct Kind {
    unsigned char type;
    const char* folder;
    const char* name;
} kKinds[] = {
    {0x00, "", "A"},         {0x01, "system", "PROG"},      {0x02, "main", "Y1"},
    {0x02, "main", "AN"},    {0x04, "main", "FMEM\x01"},    {0x04, "main", "EQU_SOLV"},
    {0x05, "main", "1LIST1"}, {0x05, "main", "VWIN"},       {0x05, "main", "FACTOR"},
    {0x06, "main", "MAT_A"}, {0x06, "main", "SIMLCOEF"},    {0x06, "main", "POLYCOEF"},
    {0x06, "main", "GRAPHTBL"}, {0xFE, "@SSHEET", "SHEET1"}, {0xFE, "@RECUR", "RECRG"},
    {0xFE, "@EQUA", "EQSLVLMT"},
};
constexpr std::size_t kMaxData = 8192;
} // namespace

KES_FUZZ_TARGET(Gen7Views)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const Kind& kind = kKinds[input.Byte() % (sizeof kKinds / sizeof kKinds[0])];
    const std::string bytes = input.Rest();
    if (bytes.size() > kMaxData)
        return 0;
    unsigned char packet[CKes7Mcs::kPacketBufferSize] = {};
    const int length = CKes7Mcs::MakePacket(packet, kind.type, kind.folder, kind.name, "", unsigned(bytes.size()));
    CObListEx list;
    CKesmoObject7* object = CKesmoObject7::ConstructKesmoObject(packet, length, &list);
    KES_FUZZ_CHECK(object != nullptr);
    if (!object)
        return 0;
    object->AddItem(packet, length, 0);
    object->AddRecord(reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size()));
    KesFuzzCountingEdit edit;
    object->Write(&edit, 0);
    if (object->CanWriteGrid(0, 0) == 1) {
        KesFuzzCheckedGrid grid;
        object->WriteGrid(&grid, 0);
    }
    delete object;
    CKesmoObject7::McsImageAccess()->Initialize();
    return 0;
}

}  // namespace gen7_views
