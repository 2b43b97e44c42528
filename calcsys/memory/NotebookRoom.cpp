/*
 * Works out how many bytes a main-memory folder occupies from the distance between neighbouring
 * item tables, and uses that figure to decide whether more data fits into "@REV2".
 */
#include "calcsys/memory/NotebookRoom.h"

#include "calcsys/memory/McsArena.h"

int McsDirUsage(const char* dir, std::uint32_t* bytes, std::uint32_t* count)
{
    McsDirEntry* entry = nullptr;
    int number = 0;
    const McsCoreCode rc = McsFindDir(McsName(dir), &entry, &number);
    if (rc != MCS_CORE_OK)
        return rc;
    // A folder's region runs up to the region of the folder numbered one
    // lower; folder 1's up to the low mark.
    std::uint32_t end = McsHeader()->lowMark;
    // With number 3, the region runs from this folder's table up to folder 2's table.
    if (number > 1) {
        McsDirEntry* next = nullptr;
        if (McsDirByNumber(number - 1, &next) != MCS_CORE_OK)
            return MCS_CORE_INCONSISTENT;
        end = next->table;
    }
    const std::uint32_t start = entry->table;
    if (start % 4 != 0 || end % 4 != 0 || end < start)
        return MCS_CORE_INCONSISTENT;
    if (bytes != nullptr)
        *bytes = end - start;
    if (count != nullptr)
        *count = entry->count;
    return MCS_CORE_OK;
}

int RevDirHasRoom(std::uint32_t n)
{
    std::uint32_t room = 0;
    if (!NotebookRev2Room(&room))
        return 1;
    std::uint32_t bytes = 0;
    if (McsDirUsage("@REV2", &bytes, nullptr) != MCS_CORE_OK)
        return 0;
    // The sum is made in 64 bits so that a large n cannot wrap round and seem to fit. Filling the
    // room exactly is refused.
    return static_cast<std::uint64_t>(bytes) + n < room ? 1 : 0;
}
