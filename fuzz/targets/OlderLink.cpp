// The link of the older generations reading what a calculator says: the plan's operations
// (handshakes, header and data records of any sizes with the caller's first bytes and skipped
// bytes, status bytes, codes, records sent and answered) run over any bytes from the calculator,
// with one read failing by Cancel or a communication error when the plan says so. Every operation
// ends (the bytes run out into time-outs) and stays within the caller's buffers.
#include <string>
#include <vector>

#include "common/link/LinkCom.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/LinkDrive.h"

namespace older_link {

namespace {
void Run(CLinkCom& link, std::uint8_t op, KesFuzzInput& plan)
{
    switch (op % 12) {
    case 0: link.StartReception(); break;
    case 1: link.StartTransmission(); break;
    case 2: {
        // Exactly the caller's buffer: a record longer than that is never read into it.
        const int size = int(plan.Below(300));
        const int already = plan.Flag() ? int(plan.Below(unsigned(size))) : 0;
        std::vector<unsigned char> buffer(std::size_t(size) + 1);
        link.ReadHeaderRecord(buffer.data(), size, already);
        break;
    }
    case 3: {
        const long size = long(plan.Below(600));
        const unsigned short flags = plan.Byte() & RECORD_WHOLE;
        const int skip = int(plan.Below(700));
        std::vector<unsigned char> buffer(std::size_t(size) + 1);
        link.ReadDataRecord(buffer.data(), size, flags, skip);
        break;
    }
    case 4: link.ReadStatus(); break;
    case 5: link.ReadCode(plan.Byte(), plan.Below(3000)); break;
    case 6: {
        const std::string header = plan.Run(60);
        link.WriteHeaderRecord(reinterpret_cast<const unsigned char*>(header.data()), int(header.size()));
        break;
    }
    case 7: {
        const std::string record = plan.Run(100);
        link.WriteDataRecord(reinterpret_cast<const unsigned char*>(record.data()), long(record.size()),
                             plan.Byte() & RECORD_WHOLE);
        break;
    }
    case 8: link.WriteStatus(plan.Byte()); break;
    case 9: link.WriteCode(plan.Byte()); break;
    case 10: link.EndReception(); break;
    default: {
        const std::string header = plan.Run(60);
        link.WriteHeaderRecordTrVer5(reinterpret_cast<const unsigned char*>(header.data()), int(header.size()));
        break;
    }
    }
}
} // namespace

KES_FUZZ_TARGET(OlderLink)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const KesFuzzLinkInput linkInput(input);
    // Bit 7 of the failure byte: a generation-5 calculator, else generation 4.
    const int model = (linkInput.failByte & 0x80) ? MODEL_GEN5 : MODEL_GEN4;
    KesFuzzDriveLink<CLinkCom>(LINK_SERIAL, model, linkInput, &Run);
    return 0;
}

}  // namespace older_link
