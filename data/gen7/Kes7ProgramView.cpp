// Programs in the program editor: token bytes to display text and back into the item, the shared
// main-memory image and the image file the item's list mirrors; new empty programs.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "calcsys/memory/McsAccHw517.h"
#include "common/Messages.h"
#include "common/codes/CgCode.h"
#include "common/link/Kes7Packet.h"
#include "common/link/LinkCom7.h"
#include "data/DataSinks.h"
#include "data/KesDataStrings.h"
#include "data/ObListEx.h"
#include "data/ProgramText.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7ViewText.h"

namespace {
// The program header that precedes the text in the item's data.
constexpr int kProgramHeaderSize = 10;
// Image results from this value on are failures.
constexpr int kMcsFirstFailure = 16;
constexpr int kMcsMemoryFull = 48;
} // namespace

int CKes7ProgramFile::CalcProgSize(int n)
{
    return (n + 11 + 3) / 4 * 4;
}

void CKes7ProgramFile::Write(IKesTextSink* edit, int item)
{
    if (!edit)
        return;
    edit->ReplaceSel("Filename:");
    unsigned char* packet = Packet(item);
    if (!packet)
        return;
    const CString name = GetMcsFileName(packet);
    kes7view::Line(edit, kes7view::TokenText(name.GetString(), name.GetLength()));
    int length = 0;
    const BYTE* data = item < GetRecordCount() ? GetRecord(item, length, nullptr) : nullptr;
    // The packet's size is what the item announces; the record may hold less after damage.
    const int size = int(std::min<unsigned>(GetDataLength(item, 0, 0), unsigned(length)));
    if (data && size > kProgramHeaderSize)
        edit->ReplaceSel(kes7view::TokenText(reinterpret_cast<const char*>(data) + kProgramHeaderSize,
                                             size - kProgramHeaderSize));
}

int CKes7ProgramFile::Read(IKesTextSink* edit, int item)
{
    CObListEx* parent = GetParent();
    if (!edit || !parent || !UpLoadMcsImage(parent, 0, 1))
        return 0;
    // The first line is the "Filename:" line; the item keeps its name.
    const CString codes = ProgramCodesFromView(edit, 7);

    unsigned char* packet = Packet(item);
    int oldLength = 0;
    const BYTE* old = packet && item < GetRecordCount() ? GetRecord(item, oldLength, nullptr) : nullptr;
    if (!old)
        return 0;
    const int n = codes.GetLength();
    std::vector<BYTE> buffer(std::size_t(CalcProgSize(n)), 0);
    std::memcpy(buffer.data(), old, std::size_t(std::min(oldLength, kProgramHeaderSize)));
    if (n > 0)
        std::memcpy(buffer.data() + kProgramHeaderSize, codes.GetString(), std::size_t(n));

    const int stored = McsImageAccess()->McsUpdate(GetMcsType(packet), GetMcsFolderName(packet).GetString(),
                                                   GetMcsFileName(packet).GetString(),
                                                   std::uint32_t(buffer.size()), buffer.data());
    if (stored >= kMcsFirstFailure) {
        if (stored == kMcsMemoryFull)
            ErrorMessage(IDS_DATA_MEMORY_FULL);
        return 0;
    }
    if (SetRecord(item, buffer.data(), int(buffer.size())) < 0)
        return 0;
    CLinkCom7::MakePacketDataCommonSize(packet + KES7_BODY_OFFSET, unsigned(buffer.size()));
    // A list that mirrors no image file (one received from a calculator) has nothing to save.
    if (parent->GetMcsFileName()[0] == '\0')
        return 1;
    return SaveKesmoMcsFile(parent->GetMcsFileName(), parent, 0) ? 1 : 0;
}

int CKes7ProgramFile::AddNewItem(const char* name, const char*)
{
    McsImageAccess()->Initialize();
    unsigned char packet[KES7_PACKET_BUFFER_SIZE] = {};
    CLinkCom7::MakePacketHeader(packet, KES7_TYPE_COMMAND, kSubtypeMcs, KES7_FLAG_BODY);
    unsigned char* block = packet + KES7_BODY_OFFSET;
    const int size = CalcProgSize(0);
    CLinkCom7::MakePacketDataCommon(block, "00", 1, unsigned(size));
    const char* const fields[KES7_DATA_FIELD_COUNT] = {"system", name, CMcsAccHw517::GetProgramGroupName(), "", "", ""};
    const unsigned names = CLinkCom7::MakePacketDataCommonData(block, fields);
    CLinkCom7::MakePacketBodySize(packet, KES7_DATA_COMMON_SIZE + names);
    const int index = AddItem(packet, int(KES7_DATA_FIELDS_OFFSET + names), 0);
    if (index < 0)
        return -1;
    BYTE* record = AllocRecord(-1, size);
    if (!record) {
        // An item without its record would take the record of an item added after it.
        DeleteItem(index, 1);
        return -1;
    }
    std::memset(record, 0, std::size_t(size));
    return index;
}
