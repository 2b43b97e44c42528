// Generation-4 text data files through the generation-4 reader: the common frame ("%Header Record",
// the field lines, "%Data Record", "%End") with the value, text, function, image and memory
// classes. A file that loads gives generation-4 objects whose items own exactly the records they
// announce (rows x columns values of the header's record length, one text or function record of the
// capacity's length, colours x sheets bitmaps, the parts of a memory block), within the size limits of
// one item; their text views run and their grids stay inside the grid they set up; saved as text,
// the list loads again without harm.
#include <string>

#include "common/files/KesmoTextFile.h"
#include "data/KesObjList.h"
#include "data/gen4/KesmoObject4.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Gen4Checks.h"

namespace gen4_text_data {

namespace {
constexpr unsigned kSaveAgain = 1;

CObList* Load(const CString& path)
{
    CKesmoTextFile file;
    if (!file.Open(path, CFile::modeRead))
        return nullptr;
    BYTE header[48];
    return CKesmoObject4::LoadKesmoTextFile(&file, header, 48);
}
} // namespace

KES_FUZZ_TARGET(Gen4TextData)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned plan = input.Byte();
    const std::string content = input.Rest();

    const CString path = KesFuzzSession::ScratchPath("gen4.txt");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));
    CObList* list = Load(path);
    if (!list)
        return 0;
    KesFuzzCheckGen4Objects(list);
    if (plan & kSaveAgain) {
        const CString saved = KesFuzzSession::ScratchPath("gen4-saved.txt");
        CKesmoTextFile file;
        KES_FUZZ_CHECK(file.Open(saved, CFile::modeCreate | CFile::modeWrite));
        KES_FUZZ_CHECK(CKesmoObject4::SaveKesmoTextFile(&file, list, 0) == 1);
        file.Close();
        if (CObList* again = Load(saved)) {
            KesFuzzCheckGen4Objects(again);
            DestroyKesObjList(again);
        }
    }
    DestroyKesObjList(list);
    return 0;
}

}  // namespace gen4_text_data
