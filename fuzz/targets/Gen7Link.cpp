// The generation-7 link reading what a calculator says: the plan's operations (connection check
// and identity, commands and their answers, item and data packets, screens, overwrite answers,
// cancels) run over any bytes from the calculator, with one read failing by Cancel or a
// communication error when the plan says so. Every operation ends (the bytes run out into
// time-outs); every packet handed over is taken apart within the buffer that holds it.
#include <cstring>
#include <string>
#include <vector>

#include "common/link/LinkCom7.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Gen7PacketChecks.h"
#include "fuzz/support/LinkDrive.h"

namespace gen7_link {

namespace {
const char* const kCommands[] = {"01", "29", "2B", "2D", "25", "49", "40", "51", "45", "4D"};
const char* const kSubtypes[] = {"00", "01", "02", "04", "05"};

template <std::size_t N>
const char* Pick(const char* const (&table)[N], KesFuzzInput& plan)
{
    return table[plan.Byte() % N];
}

void Run(CLinkCom7& link, std::uint8_t op, KesFuzzInput& plan)
{
    std::vector<unsigned char> buffer(KES7_PACKET_BUFFER_SIZE);
    unsigned length = 0;
    switch (op % 15) {
    case 0: link.StartReception(); break;
    case 1: {
        // Item packets go to a buffer of the caller's size (a short one is refused).
        const unsigned capacity = plan.Flag() ? KES7_PACKET_BUFFER_SIZE : plan.Below(64);
        if (link.ReadCmdFileSend(buffer.data(), capacity, length) == 1) {
            KES_FUZZ_CHECK(length <= capacity);
            KesFuzzTakeApartGen7Packet(buffer.data(), buffer.size());
            KesFuzzTakeApartHandedOverGen7Packet(buffer.data(), length);
        }
        break;
    }
    case 2:
        if (link.ReadDataPacket(buffer.data(), KES7_PACKET_BUFFER_SIZE, length) == 1) {
            KesFuzzTakeApartGen7Packet(buffer.data(), buffer.size());
            KesFuzzTakeApartHandedOverGen7Packet(buffer.data(), length);
        }
        break;
    case 3: {
        unsigned char* screen = nullptr;
        if (link.ReadRealTime(&screen, length) == 1)
            KES_FUZZ_CHECK(screen != nullptr && length > 0 && length <= KES7_PACKET_BUFFER_SIZE);
        delete[] screen;
        break;
    }
    case 4: link.WriteCommand(Pick(kCommands, plan)); break;
    case 5: {
        // A command with a data-common block and fields.
        std::string fields[KES7_DATA_FIELD_COUNT];
        const char* pointers[KES7_DATA_FIELD_COUNT] = {};
        for (unsigned i = 0; i < KES7_DATA_FIELD_COUNT; ++i) {
            fields[i] = plan.Run(40);
            fields[i].resize(std::strlen(fields[i].c_str()));
            pointers[i] = fields[i].c_str();
        }
        unsigned char block[KES7_PACKET_BUFFER_SIZE] = {};
        CLinkCom7::MakePacketDataCommon(block, "00", plan.Byte(), plan.Dword());
        const unsigned used = KES7_DATA_COMMON_SIZE + CLinkCom7::MakePacketDataCommonData(block, pointers);
        link.CommandDataSend(Pick(kCommands, plan), used, block);
        break;
    }
    case 6: {
        const std::string bytes = plan.Run(600);
        link.SendData(Pick(kCommands, plan), reinterpret_cast<const unsigned char*>(bytes.data()),
                      unsigned(bytes.size()));
        break;
    }
    case 7:
        switch (plan.Byte() % 3) {
        case 0: link.ReqAllFlash("fls0"); break;
        case 1: link.MakeFlashFolder("fls0", "FOLDER"); break;
        default: link.FlashGarbageCollection("fls0"); break;
        }
        break;
    case 8: link.AnserOverWrite(Pick(kSubtypes, plan)); break;
    case 9: link.WriteCancel(Pick(kSubtypes, plan)); break;
    case 10: link.Connection(Pick(kSubtypes, plan)); break;
    case 11:
        if (link.Read(link.GetWorkRecvBuffer(0), KES7_PACKET_BUFFER_SIZE, length) == 1) {
            KES_FUZZ_CHECK(length <= KES7_PACKET_BUFFER_SIZE);
            KesFuzzTakeApartGen7Packet(link.GetWorkRecvBuffer(0), KES7_PACKET_BUFFER_SIZE);
        }
        break;
    case 12: link.EndReception(); break;
    case 13: link.ReadRealTimeData(nullptr, length); break;
    default: link.WriteChange(); break;
    }
}
} // namespace

KES_FUZZ_TARGET(Gen7Link)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const KesFuzzLinkInput linkInput(input);
    KesFuzzDriveLink<CLinkCom7>(LINK_USB, MODEL_GEN7, linkInput, &Run);
    return 0;
}

}  // namespace gen7_link
