// Main-memory files (.g1m / .g1r): any bytes after a one-byte plan (ask or
// not; the answer to overwrite questions) imported over a main memory that
// holds a program, a matrix and a list. A file refused as foreign (-34) or
// corrupt (-43) leaves main memory exactly as it was; whatever is imported
// leaves an arena that passes the image check; a whole-memory backup written
// afterwards imports again.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace main_memory_file {

namespace {

std::vector<std::uint16_t> Path16(const CString& path)
{
    std::vector<std::uint16_t> out;
    for (const char* p = path.GetString(); *p != '\0'; ++p)
        out.push_back(static_cast<std::uint8_t>(*p));
    out.push_back(0);
    return out;
}

std::string Arena()
{
    return std::string(reinterpret_cast<const char*>(McsArenaBase()), kMcsArenaSize);
}

} // namespace

KES_FUZZ_TARGET(MainMemoryFile)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const std::uint8_t plan = input.Byte();
    session.Ui().AnswerOverwrite(plan >> 1 & 3);
    const std::string bytes = input.Rest();

    CMcsAccHw517 acc;
    acc.Initialize();
    const std::uint8_t program[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 0, 0, 0};
    McsWriteItem("system", "PROG", 0xC7, sizeof program, program);
    MatCreate(1, 2, 2);
    ListCreate(1, 1, 3);

    const CString path = KesFuzzSession::ScratchPath("input.g1m");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path.GetString(), bytes.data(), bytes.size()));
    const std::string before = Arena();
    int keepAsking = 1;
    const int result = McsFileImport(Path16(path).data(), plan & 1, &keepAsking);
    if (result == MCS_IMPORT_CORRUPT || result == MCS_IMPORT_NOT_MCS)
        KES_FUZZ_CHECK(Arena() == before);
    KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);

    // What main memory holds now is written and read back.
    const CString backup = KesFuzzSession::ScratchPath("backup.g1r");
    std::remove(backup.GetString());
    // Every item the import took is one the writers take too.
    const int written = McsBackupToFile(Path16(backup).data());
    KES_FUZZ_CHECK(written != MCS_EXPORT_UNSOUND_ITEM);
    if (written == 0) {
        acc.Initialize();
        KES_FUZZ_CHECK(McsRestoreFromFile(Path16(backup).data(), 0) == 0);
        KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
    }
    std::remove(backup.GetString());
    HandleHeapFreeAll();
    return 0;
}

}  // namespace main_memory_file
