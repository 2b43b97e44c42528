// The notebook work file "\\fls0\MIRTWORK.tmp": the whole arena and the
// work-variable image, so that the notebook can put main memory back as it
// was when it started a strip, except "@REV2" (the clipboard), which keeps
// its current contents.
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/documents/NotebookPackShared.h"

#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/NotebookRoom.h"
#include "calcsys/memory/StorageFiles.h"
#include "calcsys/documents/WorkVarImage.h"

#include <cstring>
#include <vector>

namespace {

const char kClipDir[] = "@REV2";
const char kClipPlaceholder[] = "PictTemp";
constexpr std::uint8_t kClipPlaceholderType = 0x4E;
const char kNormalMark[] = "NormalMode"; // written with its terminator

std::uint32_t ImageRoom()
{
    return WorkVarImageMaxSize(WORKVAR_WORK_FILE);
}

bool ReadWhole(std::uint8_t* out, std::uint32_t count, std::int32_t position)
{
    return WorkFileRead(out, static_cast<std::int32_t>(count), position) == static_cast<std::int32_t>(count);
}

// "@REV2" as it stands now: its region, item count and flags byte.
struct ClipFolder {
    std::vector<std::uint8_t> region;
    std::uint16_t count = 0;
    std::uint8_t flags = 0;
};

bool TakeClipFolder(ClipFolder* clip)
{
    std::uint32_t bytes = 0, count = 0;
    McsDirEntry* entry = nullptr;
    if (McsDirUsage(kClipDir, &bytes, &count) != MCS_CORE_OK || McsFindDir(kClipDir, &entry, nullptr) != MCS_CORE_OK)
        return false;
    const std::uint8_t* start = McsArenaAt(entry->table);
    clip->region.assign(start, start + bytes);
    clip->count = static_cast<std::uint16_t>(count);
    clip->flags = entry->flags;
    return true;
}

int PutClipFolder(const ClipFolder& clip)
{
    if (McsEmptyDir(kClipDir) != MCS_CORE_OK)
        return NOTEBOOK_FAILED;
    if (clip.count == 0)
        return NOTEBOOK_OK;
    const int code = PlaceDirRegion(kClipDir, kClipPlaceholder, kClipPlaceholderType, clip.region.data(),
                                    static_cast<std::uint32_t>(clip.region.size()), clip.count, clip.flags);
    if (code == MCS_CORE_NO_ROOM)
        return NOTEBOOK_NO_ROOM;
    return code == MCS_CORE_OK ? NOTEBOOK_OK : NOTEBOOK_FAILED;
}

} // namespace

int WorkFileSave()
{
    if (WorkFileOpen() != 0)
        return NOTEBOOK_NO_ROOM;
    if (WorkFileWrite(McsArenaBase(), kMcsArenaSize, 0) != static_cast<std::int32_t>(kMcsArenaSize))
        return NOTEBOOK_NO_ROOM;
    std::vector<std::uint8_t> image(ImageRoom());
    if (WorkVarCopy(WORKVAR_WORK_FILE, image.data(), ImageRoom(), 0) != WORKVAR_OK ||
        WorkFileWrite(image.data(), static_cast<std::int32_t>(ImageRoom()), kWorkFileImageAt) !=
            static_cast<std::int32_t>(ImageRoom()))
        return NOTEBOOK_NO_ROOM;
    return NOTEBOOK_OK;
}

int WorkFileLoad()
{
    // The saved arena and image are read and checked whole in a scratch copy
    // first: only a sound one replaces main memory.
    std::vector<std::uint8_t> arena(kMcsArenaSize);
    std::vector<std::uint8_t> image(ImageRoom());
    if (!ReadWhole(arena.data(), kMcsArenaSize, 0) || !ReadWhole(image.data(), ImageRoom(), kWorkFileImageAt) ||
        McsValidateImage(arena.data(), arena.size()) != MCS_IMAGE_SOUND ||
        WorkVarImageCheck(WORKVAR_WORK_FILE, image.data(), ImageRoom()) != WORKVAR_OK)
        return NOTEBOOK_FAILED;
    ClipFolder clip;
    if (!TakeClipFolder(&clip))
        return NOTEBOOK_FAILED;
    const MainMemorySnapshot before;
    std::memcpy(McsArenaBase(), arena.data(), kMcsArenaSize);
    McsInvalidateCache();
    WorkVarCopy(WORKVAR_WORK_FILE, image.data(), ImageRoom(), 1);
    const int code = PutClipFolder(clip);
    if (code != NOTEBOOK_OK)
        before.Restore();
    return code;
}

int WorkFileMarkNormal()
{
    return WorkFileWrite(kNormalMark, sizeof kNormalMark, kWorkFileMarkAt);
}
