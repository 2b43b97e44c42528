// Calculator record files: a plan of header and data-record reads (lengths, piece flags, skipped
// bytes, a ':' and first bytes read by the caller) over the file's bytes, as a loader would make
// them. Every read either succeeds or fails with its message; the records read, written back with
// the writers and read again with the same plan, give the same bytes.
#include <string>
#include <vector>

#include "common/files/KesmoBinaryFile.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace record_file {

namespace {
struct Step {
    bool header = false;
    int length = 0;
    int already = 0;        // header: bytes the caller read after the ':'
    unsigned short flags = 0;
    int skip = 0;           // data piece: leading bytes kept out of the checksum
};

std::vector<Step> MakePlan(KesFuzzInput& plan)
{
    std::vector<Step> steps;
    while (!plan.Empty() && steps.size() < 32) {
        Step step;
        const std::uint8_t kind = plan.Byte();
        step.header = (kind & 1) != 0;
        if (step.header) {
            step.length = int(plan.Below(300));
            step.already = (kind & 2) ? int(plan.Below(unsigned(step.length))) : 0;
        } else {
            // Pieces reach past 0x7FFF, where the checksum rule changes.
            step.length = (kind & 2) ? int(plan.Word() % 0x9000) : int(plan.Below(255));
            step.flags = (kind >> 2) & KES_RECORD_WHOLE;
            step.skip = (kind & 0x10) ? int(plan.Below(255)) : 0;
        }
        steps.push_back(step);
    }
    return steps;
}

// Runs the plan over the file; the bytes of every step read, up to the first failure.
std::vector<std::string> Read(CKesmoBinaryFile& file, const std::vector<Step>& steps, bool& complete)
{
    std::vector<std::string> pieces;
    complete = false;
    for (const Step& step : steps) {
        std::string buffer(std::size_t(step.length), '\0');
        auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
        int ok = 0;
        if (step.header) {
            if (step.already > 0) {
                unsigned char colon = 0;
                ok = file.ReadBytes(&colon, 1) && colon == ':' && file.ReadBytes(bytes, unsigned(step.already)) &&
                     file.ReadHeaderRecord(bytes, step.length, step.already);
            } else {
                ok = file.ReadHeaderRecord(bytes, step.length, 0);
            }
        } else {
            ok = file.ReadDataRecord(bytes, step.length, step.flags, step.skip);
        }
        if (!ok)
            return pieces;
        pieces.push_back(buffer);
    }
    complete = true;
    return pieces;
}
} // namespace

KES_FUZZ_TARGET(RecordFile)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const std::string planBytes = input.Run(96);
    KesFuzzInput plan(reinterpret_cast<const std::uint8_t*>(planBytes.data()), planBytes.size());
    const std::vector<Step> steps = MakePlan(plan);
    const std::string content = input.Rest();

    CKesmoBinaryMemFile file;
    file.Write(content.data(), unsigned(content.size()));
    file.SeekToBegin();
    bool complete = false;
    const std::vector<std::string> pieces = Read(file, steps, complete);

    // Writing back what was read and reading it again gives the same pieces (the writers know no
    // skipped bytes, and an open data record must be closed by the plan itself).
    bool plain = true;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        plain = plain && steps[i].skip == 0;
    if (!plain)
        return 0;
    CKesmoBinaryMemFile copy;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(pieces[i].data());
        const int written = steps[i].header ? copy.WriteHeaderRecord(bytes, steps[i].length)
                                            : copy.WriteDataRecord(bytes, steps[i].length, steps[i].flags);
        KES_FUZZ_CHECK(written == 1);
    }
    // A fresh reader: the writer's running checksum is no reader's.
    CKesmoBinaryMemFile reread;
    reread.Write(copy.GetMemFile().GetBuffer(), unsigned(copy.GetLength()));
    reread.SeekToBegin();
    std::vector<Step> readSteps(steps.begin(), steps.begin() + long(pieces.size()));
    bool again = false;
    KES_FUZZ_CHECK(Read(reread, readSteps, again) == pieces);
    KES_FUZZ_CHECK(again);
    return 0;
}

}  // namespace record_file
