// Generation-3 record files through the generation-3 reader: the transfer read into the object of
// its type code (second headers, sections, parts of one record, the transfer of everything, the size
// limits) and turned into generation-4 objects, which pass the generation-4 checks
// (fuzz/support/Gen4Checks.h) and, saved as a generation-4 record file, load again. A screen transfer
// is read as the capture reads it and gives a bitmap of its header's size, which saves as a BMP file.
#include <string>
#include <vector>

#include "common/files/KesmoBinaryFile.h"
#include "common/images/DibFile.h"
#include "data/KesObjList.h"
#include "data/gen3/Kes3Screen.h"
#include "data/gen3/KesmoObject3.h"
#include "data/gen4/KesmoObject4.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Gen4Checks.h"
#include "platform/Dib.h"

namespace gen3_record_data {

namespace {
constexpr unsigned kSaveRecords = 1;
constexpr unsigned kSaveBmp = 2;

void CheckScreen(CKesmoBinaryFile& file, const BYTE* header, unsigned plan)
{
    std::unique_ptr<CKesmoObject3> screen(CKesmoObject3::ConstructKesmoObject(header, 38));
    KES_FUZZ_CHECK(screen != nullptr);
    if (screen->AddItem(header, 38, 0) < 0 || !screen->ReadDataLoop(&file))
        return;
    HGLOBALBLOCK dib = screen->GetScreenDib();
    if (!dib)
        return;
    KesDibInfo info;
    KES_FUZZ_CHECK(KesReadScreenDibInfo(dib.get(), info));
    KES_FUZZ_CHECK(info.width == header[3] && info.height == header[2]);
    KES_FUZZ_CHECK(info.bitCount == (header[1] == 'D' ? 1 : 4));
    if (plan & kSaveBmp) {
        CDibFile image(std::move(dib));
        KES_FUZZ_CHECK(image.Save(KesFuzzSession::ScratchPath("gen3-screen.bmp")) == 1);
    }
}

void CheckConverted(CObList* list, unsigned plan)
{
    KesFuzzCheckGen4Objects(list);
    if (!(plan & kSaveRecords))
        return;
    const CString path = KesFuzzSession::ScratchPath("gen3-as-gen4.kes");
    {
        CKesmoBinaryFile file;
        KES_FUZZ_CHECK(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        KES_FUZZ_CHECK(CKesmoObject4::SaveKesmoBinaryFile(&file, list, 0) == 1);
        file.Close();
    }
    if (list->IsEmpty())
        return;
    CKesmoBinaryFile file;
    KES_FUZZ_CHECK(file.Open(path, CFile::modeRead));
    BYTE header[48];
    int length = 0;
    KES_FUZZ_CHECK(CKesmoObject4::ReadKesmoHeader(&file, header, length));
    CObList* again = CKesmoObject4::LoadKesmoBinaryFile(&file, header, length);
    KES_FUZZ_CHECK(again != nullptr);
    KesFuzzCheckGen4Objects(again);
    DestroyKesObjList(again);
}
} // namespace

KES_FUZZ_TARGET(Gen3RecordData)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned plan = input.Byte();
    const std::string content = input.Rest();

    const CString path = KesFuzzSession::ScratchPath("gen3.kes");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));
    CKesmoBinaryFile file;
    if (!file.Open(path, CFile::modeRead))
        return 0;
    BYTE header[38];
    if (!file.ReadHeaderRecord(header, 38, 0))
        return 0;
    if (CKesmoObject3::IsScreenImage(header, 38)) {
        CheckScreen(file, header, plan);
        return 0;
    }
    CObList* list = CKesmoObject3::LoadKesmoBinaryFile(&file, header, 38);
    if (!list)
        return 0;
    CheckConverted(list, plan);
    DestroyKesObjList(list);
    return 0;
}

}  // namespace gen3_record_data
