// Storage image files (".g1s") as the data library opens them: a formatted image holding two folders
// and root files, with the input's changes written over it (32-bit values at any offset) and
// possibly cut short, loaded into a list of storage entries. A list that loads is saved into a new
// image, which loads again. The second part of the input, when there is one,
// is a "45" item packet through the class choice, identity and item rules.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/link/Kes7Packet.h"
#include "data/KesObjList.h"
#include "data/ObListEx.h"
#include "data/gen7/FlsImageFiles.h"
#include "data/gen7/Kes7Fls.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"

namespace fls_image_file {

namespace {

std::string ReadAll(const char* path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path, "rb")) {
        char buffer[65536];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

bool WriteAll(const char* path, const std::string& bytes)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// The base image, built once through the image functions.
const std::string& BaseImage()
{
    static const std::string base = [] {
        const CString path = KesFuzzSession::ScratchPath("base.g1s");
        CObListEx* list = NewKesmoFlsFile(path.GetString());
        KES_FUZZ_CHECK(list != nullptr);
        KES_FUZZ_CHECK(MakeKesmoFlashFolder(list, "F1", nullptr) == 1);
        KES_FUZZ_CHECK(MakeKesmoFlashFolder(list, "F2", nullptr) == 1);
        const struct {
            const char* name;
            std::size_t size;
            const char* folder;
        } files[] = {{"a.txt", 10, nullptr}, {"b.bin", 5000, nullptr}, {"c.txt", 300, "F1"}, {"d.g1m", 70000, "F2"}};
        for (const auto& f : files) {
            const CString pc = KesFuzzSession::ScratchPath(f.name);
            KES_FUZZ_CHECK(WriteAll(pc.GetString(), std::string(f.size, 'x')));
            CKesmoObject* target = nullptr;
            for (POSITION pos = list->GetHeadPosition(); f.folder && pos;) {
                auto* entry = static_cast<CKesmoObject*>(list->GetNext(pos));
                if (entry->GetGroupName() == f.folder)
                    target = entry;
            }
            KES_FUZZ_CHECK(LoadKesmoMcsIntoFls(pc.GetString(), list, target) == 1);
            unlink(pc.GetString());
        }
        DestroyKesObjList(list);
        return ReadAll(path.GetString());
    }();
    return base;
}

void Packet(const std::string& bytes)
{
    unsigned char packet[KES7_PACKET_BUFFER_SIZE] = {};
    const int length = int(std::min(bytes.size(), sizeof packet));
    std::memcpy(packet, bytes.data(), std::size_t(length));
    CKesmoObject7* object = CKesmoObject7::ConstructKesmoObject(packet, length, nullptr);
    if (!object)
        return;
    unsigned char file[CKes7Fls::kEntrySize];
    const int fileLength = CKes7Fls::MakeFlsPacket(file, "F1", "a.txt", 4);
    CKesmoObject7* other = CKesmoObject7::ConstructKesmoObject(file, fileLength, nullptr);
    KES_FUZZ_CHECK(other != nullptr && other->AddItem(file, fileLength, 0) == 0);
    const int added = object->AddItem(packet, length, 1);
    KES_FUZZ_CHECK(added == -1 || added == 0);
    KES_FUZZ_CHECK(object->IsTypeOf(other) == other->IsTypeOf(object));
    object->GetGroupName();
    object->GetItemName(0);
    object->GetNameCount();
    object->IsFolder();
    delete other;
    delete object;
}

} // namespace

KES_FUZZ_TARGET(FlsImageFile)
{
    KesFuzzSession session;
    session.Ui().AnswerOverwrite(OverwriteYes);
    KesFuzzInput input(data, size);
    // The image buffer is kept between inputs: each input starts from a copy of the base.
    static std::string image;
    image.assign(BaseImage());
    const unsigned changes = input.Below(16);
    for (unsigned i = 0; i < changes; ++i) {
        const std::size_t at = input.Dword() % image.size();
        const std::uint32_t value = input.Dword();
        std::memcpy(&image[std::min(at, image.size() - 4)], &value, 4);
    }
    if (input.Flag())
        image.resize(input.Dword() % image.size());
    const std::string packet = input.Rest();

    const CString path = KesFuzzSession::ScratchPath("fuzz.g1s");
    const CString saved = KesFuzzSession::ScratchPath("saved.g1s");
    KES_FUZZ_CHECK(WriteAll(path.GetString(), image));
    unlink(saved.GetString());
    CObListEx* list = LoadKesmoFlsFile(path.GetString(), nullptr);
    if (list) {
        if (SaveKesmoFlsFile(saved.GetString(), list) == 1) {
            // Names a damaged image lists are not all names a new image takes alike, so only the
            // load itself is checked.
            // (An empty list writes nothing.)
            CObListEx* again = list->IsEmpty() ? nullptr : LoadKesmoFlsFile(saved.GetString(), nullptr);
            KES_FUZZ_CHECK(again != nullptr || list->IsEmpty());
            DestroyKesObjList(again);
        } else {
            // A failed save leaves no half-written image behind.
            struct stat st{};
            KES_FUZZ_CHECK(stat(saved.GetString(), &st) != 0);
        }
        DestroyKesObjList(list);
    }
    if (!packet.empty())
        Packet(packet);
    return 0;
}

}  // namespace fls_image_file
