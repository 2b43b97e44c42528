// Notebook packs of any bytes loaded back. A one-byte plan chooses where the
// bytes stand: bits 0-1 a storage pack file (0), "EDIT_PAC" (1, mode 0 or
// with bit 2 mode 0x800) or the pack after the open strip's data word in
// "MIRT1" (2 and 3); the rest of the input is the file or the pack. Main
// memory holds items in packed and in kept folders and the notebook
// document. NotebookLoad either restores, leaving a sound arena, or refuses
// and leaves the arena, the setup and the letter variables exactly as they
// were; a storage pack file is never changed by a load.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "calcsys/documents/LineDocState.h"
#include "calcsys/documents/LineDocWork.h"
#include "calcsys/documents/LineRecordDocument.h"
#include "calcsys/memory/FileInterface.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/McsArena.h"
#include "calcsys/memory/McsImageCheck.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/documents/NotebookPack.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/memory/StorageDevice.h"
#include "calcsys/memory/StorageVolume.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "platform/Endian.h"

namespace notebook_pack {

namespace {

using Bytes = std::vector<std::uint8_t>;

int ImageFile()
{
    static const int fd = memfd_create("notebook-fuzz", 0);
    return fd;
}

// A formatted storage memory, made once and written back before every input.
const std::string& FormattedImage()
{
    static const std::string image = [] {
        FlashSetImageDescriptor(ImageFile());
        KES_FUZZ_CHECK(ftruncate(ImageFile(), 0) == 0);
        const std::uint16_t device[] = {'f', 'l', 's', '0', 0};
        KES_FUZZ_CHECK(FsFormatDevice(device, 2) == 0);
        std::string bytes(std::size_t(lseek(ImageFile(), 0, SEEK_END)), '\0');
        KES_FUZZ_CHECK(pread(ImageFile(), bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()));
        return bytes;
    }();
    return image;
}

const std::uint16_t kPackPath[] = {'\\', '\\', 'f', 'l', 's', '0', '\\', 'F', '.', 'g', '1', 'e', 0};

Bytes Padded(const std::string& text)
{
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    out.resize((out.size() + 3) & ~std::size_t(3), 0);
    return out;
}

// Title line, strip "A" holding `stripData`, a text line.
Bytes Notebook(const Bytes& stripData)
{
    Bytes title = Padded("==F==");
    Bytes strip(16, 0);
    const Bytes name = Padded("A");
    strip.insert(strip.end(), name.begin(), name.end());
    strip.insert(strip.end(), stripData.begin(), stripData.end());
    Bytes text = Padded("x");
    Bytes out(20, 0);
    StoreLE32(out.data(), 3);
    StoreLE32(out.data() + 4, LINE_TITLE | 20);
    StoreLE32(out.data() + 8, LINE_STRIP | std::uint32_t(20 + title.size()));
    StoreLE32(out.data() + 12, LINE_PLAIN_TEXT | std::uint32_t(20 + title.size() + strip.size()));
    out.insert(out.end(), title.begin(), title.end());
    out.insert(out.end(), strip.begin(), strip.end());
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

void Populate()
{
    const std::uint8_t program[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', '+', 'B', 0};
    McsWriteItem("main", "PROG", 0xC7, sizeof program, program);
    McsCreateDir("FOLDA", nullptr);
    McsWriteItem("FOLDA", "NOTE", 0xD4, 8, program);
    McsWriteItem("@REV2", "CLIP", 0xCD, 8, program);
    AlphaMemory[0].re.b[0] = 0x01;
    AlphaMemory[0].re.b[2] = 0x50;
}

struct State {
    std::string arena, letters, setup;
    bool operator==(const State&) const = default;
};

State Take()
{
    return {std::string(reinterpret_cast<const char*>(McsArenaBase()), kMcsArenaSize),
            std::string(reinterpret_cast<const char*>(AlphaMemory), sizeof AlphaMemory),
            std::string(reinterpret_cast<const char*>(SetupArea), kSetupSize)};
}

std::string StoredFile()
{
    const std::int32_t file = FileOpen(kPackPath);
    if (file < 0)
        return {};
    const std::int32_t size = FileSize(file);
    std::string bytes(size > 0 ? std::size_t(size) : 0, '\0');
    if (size > 0)
        FileRead(file, bytes.data(), size, 0);
    FileClose(file);
    return bytes;
}

// Places the bytes where the plan says; the mode to load with, or -1 when
// they do not fit there.
int Place(std::uint8_t plan, const std::string& bytes)
{
    Bytes data(bytes.begin(), bytes.end());
    switch (plan & 3) {
    case 0: {
        const std::int32_t size = std::int32_t(data.size());
        if (size == 0 || FileCreate(kPackPath, FS_CREATE_FILE, &size) != 0)
            return -1;
        const std::int32_t file = FileOpen(kPackPath);
        KES_FUZZ_CHECK(file >= 0 && FileWrite(file, data.data(), size) == size && FileClose(file) == 0);
        return NOTEBOOK_STORAGE_FILE;
    }
    case 1:
        data.resize(std::max<std::size_t>((data.size() + 3) & ~std::size_t(3), 4), 0);
        if (McsWriteItem("@MIRT", "EDIT_PAC", 0xD4, std::uint32_t(data.size()), data.data()) != MCS_CORE_OK)
            return -1;
        return (plan & 4) ? NOTEBOOK_EDIT_PAC_STATE : 0;
    default: {
        Bytes strip(4);
        StoreLE32(strip.data(), kStripOpenedWord);
        strip.insert(strip.end(), data.begin(), data.end());
        strip.resize((strip.size() + 3) & ~std::size_t(3), 0);
        const Bytes doc = Notebook(strip);
        if (McsWriteItem("@MIRT", "MIRT1", 0xD4, std::uint32_t(doc.size()), doc.data()) != MCS_CORE_OK)
            return -1;
        LineDocState.SetCurrentStrip(1);
        return NOTEBOOK_STRIP;
    }
    }
}

} // namespace

KES_FUZZ_TARGET(NotebookPack)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const std::uint8_t plan = input.Byte();
    const std::string bytes = input.Rest();

    const std::string& image = FormattedImage();
    FlashSetImageDescriptor(ImageFile());
    KES_FUZZ_CHECK(ftruncate(ImageFile(), 0) == 0);
    KES_FUZZ_CHECK(pwrite(ImageFile(), image.data(), image.size(), 0) == ssize_t(image.size()));
    KES_FUZZ_CHECK(FsMount() == 0);

    McsInitialize();
    SetupInitAll();
    LineDocWork = LineDocWorkState{};
    KES_FUZZ_CHECK(PackBufferReserve() != 0);
    Populate();
    const int mode = Place(plan, bytes);
    if (mode >= 0) {
        const State before = Take();
        const std::string file = StoredFile();
        const int result = NotebookLoad(mode, kPackPath);
        KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
        if (result != NOTEBOOK_OK)
            KES_FUZZ_CHECK(Take() == before);
        KES_FUZZ_CHECK(StoredFile() == file);
        if (result == NOTEBOOK_OK) {
            // What was restored packs again.
            const int saved = NotebookSave(mode, kPackPath);
            KES_FUZZ_CHECK(saved == NOTEBOOK_OK || saved == NOTEBOOK_NO_ROOM || saved == NOTEBOOK_FAILED);
            KES_FUZZ_CHECK(McsValidateImage(McsArenaBase(), kMcsArenaSize) == MCS_IMAGE_SOUND);
        }
    }
    PackBufferRelease();
    LineDocWork = LineDocWorkState{};
    McsInitialize();
    SetupInitAll();
    HandleHeapFreeAll();
    FlashSetImageDescriptor(-1);
    return 0;
}

}  // namespace notebook_pack
