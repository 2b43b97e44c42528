// Restoring a notebook pack: the pack is read into the packing buffer and
// checked whole; only then are the packed folders emptied and the pack put
// back, and a failure on the way puts main memory back as it was.
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/documents/NotebookPackShared.h"

#include "calcsys/documents/NotebookStrips.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsByteOrder.h"
#include "calcsys/memory/McsFile.h"
#include "calcsys/documents/WorkVarImage.h"
#include "platform/Endian.h"

#include <cstring>

namespace {

const char kUnpackPlaceholder[] = "UnPack";

// Where a pack was found: its bytes copied into the buffer.
struct PackSource {
    std::uint32_t size = 0;       // bytes of the pack in the buffer
    // Compared with the total in the pack's own header. A pack in main memory counts only itself,
    // while one in a file also counts the 32-byte file header, so a 1016-byte pack must state 1016
    // in "EDIT_PAC" and 1048 in a file.
    std::uint32_t holderTotal = 0; // what the pack's total must be
    std::int32_t stripAt = -1;    // strip data offset in mode 0x1000
};

// Nothing packed: the packed folders emptied and the setup, letters and Ans
// at their defaults.
int StartEmpty(int mode, std::int32_t stripAt)
{
    const MainMemorySnapshot before;
    if (PackClearDirs(mode) != NOTEBOOK_OK) {
        before.Restore();
        return NOTEBOOK_FAILED;
    }
    SetupInitAll();
    // RealZero is applied to the real part only; the imaginary part stays as value-initialisation
    // leaves it.
    for (complex_bcd& letter : AlphaMemory) {
        letter = complex_bcd{};
        RealZero(&letter.re);
    }
    // Once this word is no longer zero, EmptyStrip stops matching, so a later restore of the strip
    // looks for a real pack instead of resetting everything again.
    if (stripAt >= 0) {
        std::uint8_t word[4];
        StoreLE32(word, kStripOpenedWord);
        McsOverwriteBytes(kNotebookDir, kNotebookItem, static_cast<std::uint32_t>(stripAt), 4, word);
    }
    return NOTEBOOK_OK;
}

int ReadFromStrip(std::uint8_t* buffer, PackSource* source)
{
    std::uint8_t* data = nullptr;
    if (McsLookupItem(kNotebookDir, kNotebookItem, nullptr, nullptr, &data, nullptr) != MCS_CORE_OK)
        return NOTEBOOK_FAILED;
    source->stripAt = StripDataOffset();
    if (source->stripAt < 0)
        return NOTEBOOK_FAILED;
    // The strip's data begins with its 4-byte word, which is not part of the pack. The subtraction
    // is unsigned, so a data size below 4 wraps to a huge value and the next test rejects it.
    // Exactly 4 gives an empty pack, which PackCheck turns down as shorter than a header.
    const std::uint32_t size = static_cast<std::uint32_t>(StripDataSize()) - 4;
    if (size > kPackBufferSize)
        return NOTEBOOK_NOT_PACK;
    std::memcpy(buffer, data + source->stripAt + 4, size);
    source->size = source->holderTotal = size;
    return NOTEBOOK_OK;
}

int ReadFromEditPac(std::uint8_t* buffer, PackSource* source)
{
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (McsLookupItem(kNotebookDir, kEditPac, nullptr, nullptr, &data, &size) != MCS_CORE_OK)
        return NOTEBOOK_FAILED;
    if (size > kPackBufferSize)
        return NOTEBOOK_NOT_PACK;
    std::memcpy(buffer, data, size);
    source->size = source->holderTotal = size;
    return NOTEBOOK_OK;
}

// Reads and converts the file's pack; the file is always closed again.
int ReadFileBody(std::int32_t file, std::uint32_t fileSize, std::uint8_t* buffer, PackSource* source)
{
    std::uint8_t head[kPackFileHeaderSize];
    const std::int32_t got = FileRead(file, head, kPackFileHeaderSize, 0);
    if (got < 0)
        return NOTEBOOK_FAILED;
    StorageFileHeader header{};
    // The tests run in this order because each relies on the one before: a short read stops before
    // the header is parsed, and a full 32-byte read means the later subtractions do not wrap. What
    // follows the file header must hold at least a pack header and fit the buffer.
    if (got != static_cast<std::int32_t>(kPackFileHeaderSize) || !StorageFileHeaderRead(kStorageKindPack, head, &header) ||
        McsFileHeaderSize(header) != fileSize || fileSize - kPackFileHeaderSize < kPackHeaderSize ||
        fileSize - kPackFileHeaderSize > kPackBufferSize)
        return NOTEBOOK_NOT_PACK;
    const std::uint32_t size = fileSize - kPackFileHeaderSize;
    const std::int32_t body = FileRead(file, buffer, static_cast<std::int32_t>(size), kPackFileHeaderSize);
    if (body != static_cast<std::int32_t>(size))
        return body < 0 ? NOTEBOOK_FAILED : NOTEBOOK_NOT_PACK;
    // The header goes first, the reverse of storing: the image size and the directory conversion
    // both need it in native order.
    PackHeaderSwap(reinterpret_cast<NotebookPackHeader*>(buffer));
    const std::uint32_t image = LoadLE32(buffer + 4);
    // The image size comes from the file and is used as a pointer offset, so it is bounded before
    // the directory part is located. With a 1016-byte pack and a 200-byte image, the directory
    // part starts at 216 and has 800 bytes.
    if (image > size - kPackHeaderSize ||
        PackDirsSwap(reinterpret_cast<const NotebookPackHeader*>(buffer), buffer + kPackHeaderSize + image,
                     size - kPackHeaderSize - image, MCS_SWAP_TO_PC) != MCS_SWAP_OK)
        return NOTEBOOK_NOT_PACK;
    source->size = size;
    source->holderTotal = fileSize;
    return NOTEBOOK_OK;
}

// Removes the pack from where main memory held it.
int RemoveFromHolder(int mode, const PackSource& source)
{
    if (mode == NOTEBOOK_STORAGE_FILE)
        return NOTEBOOK_OK;
    if (mode == NOTEBOOK_STRIP) {
        // Only the pack is cut out. The strip's word before it stays, leaving the 4 bytes of data
        // that StoreToStrip requires before it stores a new pack.
        if (McsRemoveBytes(kNotebookDir, kNotebookItem, static_cast<std::uint32_t>(source.stripAt) + 4, source.size) !=
            MCS_CORE_OK)
            return NOTEBOOK_FAILED;
        // The strip offsets must follow the removal, just as storing shifts them forward after
        // each insertion.
        StripShiftOffsets(-static_cast<std::int32_t>(source.size));
        return NOTEBOOK_OK;
    }
    return McsDeleteItem(kNotebookDir, kEditPac) == MCS_CORE_OK ? NOTEBOOK_OK : NOTEBOOK_FAILED;
}

// Walks the records without bounds checks, relying on PackCheck having proved that they fill the
// directory part exactly. A record with a 200-byte region puts the next one 216 bytes further on.
int PlaceDirs(const std::uint8_t* dirs, std::uint32_t count)
{
    std::uint32_t pos = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint8_t* record = dirs + pos;
        const McsName name = McsName::Stored(record);
        const McsCoreCode created = McsCreateDir(name, nullptr);
        // An existing folder is expected here, because PackClearDirs creates the application
        // folders again after emptying.
        if (created != MCS_CORE_OK && created != MCS_CORE_DIR_EXISTS)
            return NOTEBOOK_FAILED;
        const std::uint32_t region = LoadLE32(record + 12);
        if (PlaceDirRegion(name, kUnpackPlaceholder, kPlaceholderType, record + kPackRecordSize, region,
                           LoadLE16(record + 10), record[8]) != MCS_CORE_OK)
            return NOTEBOOK_FAILED;
        pos += kPackRecordSize + region;
    }
    return NOTEBOOK_OK;
}

// Applies a checked pack: the packed folders emptied, the pack taken out of
// its holder, the work variables and the folders restored.
int ApplyPack(int mode, const PackSource& source, std::uint8_t* buffer)
{
    const std::uint32_t image = LoadLE32(buffer + 4);
    const std::uint32_t count = LoadLE16(buffer + 8);
    const std::uint32_t dirs = source.size - kPackHeaderSize - image;
    // Both steps come before the room test because the space they give back is meant to be used by
    // the folders about to be placed.
    if (PackClearDirs(mode) != NOTEBOOK_OK || RemoveFromHolder(mode, source) != NOTEBOOK_OK)
        return NOTEBOOK_FAILED;
    // The 16-byte records are not placed in the arena, so they are taken off: 800 bytes with 2
    // records need 768 plus the slack. The check guarantees at least 16 bytes per record, so the
    // difference cannot go negative.
    if (PackFreeBytes() < static_cast<std::uint64_t>(dirs) - kPackRecordSize * count + kPackSlack)
        return NOTEBOOK_NO_ROOM;
    if (WorkVarCopy(static_cast<unsigned>(mode), buffer + kPackHeaderSize, image, 1) != WORKVAR_OK)
        return NOTEBOOK_FAILED;
    return PlaceDirs(buffer + kPackHeaderSize + image, count);
}

int ReadPack(int mode, const std::uint16_t* path, std::uint8_t* buffer, PackSource* source)
{
    if (mode == NOTEBOOK_STRIP)
        return ReadFromStrip(buffer, source);
    if (mode != NOTEBOOK_STORAGE_FILE)
        return ReadFromEditPac(buffer, source);
    McsFileHandle file = 12;
    const int fileSize = FileOpenGetSize(path, &file);
    if (fileSize < 0)
        return NOTEBOOK_FAILED;
    // The body's result is kept until the file is closed, so its early returns cannot leave the
    // file open.
    const int code = ReadFileBody(file, static_cast<std::uint32_t>(fileSize), buffer, source);
    FileClose(file);
    return code;
}

// True only for a strip whose data word is still zero, meaning it was never opened. A failed
// lookup also gives false, and the normal read then reports the error.
bool EmptyStrip(std::int32_t* stripAt)
{
    std::uint8_t* data = nullptr;
    if (McsLookupItem(kNotebookDir, kNotebookItem, nullptr, nullptr, &data, nullptr) != MCS_CORE_OK)
        return false;
    *stripAt = StripDataOffset();
    return *stripAt >= 0 && LoadLE32(data + *stripAt) == 0;
}

bool MissingFile(const std::uint16_t* path)
{
    McsFileHandle file = 12;
    const int size = FileOpenGetSize(path, &file);
    if (size >= 0)
        FileClose(file);
    // Only -1 counts as missing. Other open errors must not lead to StartEmpty, which would wipe
    // the folders; they go on to ReadPack and fail there.
    return size == -1;
}

} // namespace

// The empty cases are settled first, so they work without a reserved packing buffer. The other
// cases need PackBufferReserve to have been called beforehand.
int NotebookPackRestore(int mode, const std::uint16_t* path)
{
    std::int32_t stripAt = -1;
    if (mode == NOTEBOOK_STRIP && EmptyStrip(&stripAt))
        return StartEmpty(mode, stripAt);
    if (mode == NOTEBOOK_STORAGE_FILE && path == nullptr)
        return NOTEBOOK_NOT_PACK;
    if (mode == NOTEBOOK_STORAGE_FILE && MissingFile(path))
        return StartEmpty(mode, -1);
    std::uint8_t* buffer = PackBufferData();
    if (buffer == nullptr)
        return NOTEBOOK_FAILED;
    std::memset(buffer, 0, kPackBufferSize);
    PackSource source;
    int code = ReadPack(mode, path, buffer, &source);
    if (code == NOTEBOOK_OK) {
        code = PackCheck(mode, buffer, source.size);
        if (code == NOTEBOOK_OK && LoadLE32(buffer) != source.holderTotal)
            code = NOTEBOOK_NOT_PACK;
    }
    if (code == NOTEBOOK_OK) {
        // Taken only after the pack has passed its checks, so a rejected pack has changed nothing
        // outside the buffer and needs no rollback.
        const MainMemorySnapshot before;
        code = ApplyPack(mode, source, buffer);
        if (code != NOTEBOOK_OK)
            before.Restore();
    }
    // The pointer is fetched again because the buffer is a block of the arena, which has just been
    // modified or put back.
    if ((buffer = PackBufferData()) != nullptr)
        std::memset(buffer, 0, kPackBufferSize);
    return code;
}

int NotebookLoad(int mode, const std::uint16_t* path)
{
    HostBusyIndicator();
    if (mode == NOTEBOOK_WORK_FILE)
        return WorkFileLoad();
    if (mode == NOTEBOOK_STORAGE_FILE) {
        if (const int code = PackCheckTarget(path, 0); code != NOTEBOOK_OK)
            return code;
    }
    return NotebookPackRestore(mode, path);
}
