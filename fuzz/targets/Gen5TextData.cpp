// Generation-5 text data files through the generation-5 reader: the common frame ("%Header Record",
// the field lines, "%Data Record", "%End") with every generation-5 class. A
// file that loads gives generation-5 objects that pass the checks of fuzz/support/Gen5Checks.h;
// saved as text, the list loads again without harm; saved as a record file, it loads again and saves
// to the same bytes.
#include <string>

#include "data/KesObjList.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Gen5Checks.h"

namespace gen5_text_data {

namespace {
constexpr unsigned kSaveText = 1;
constexpr unsigned kSaveRecords = 2;
} // namespace

KES_FUZZ_TARGET(Gen5TextData)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned plan = input.Byte();
    const std::string content = input.Rest();

    const CString path = KesFuzzSession::ScratchPath("gen5.txt");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));
    CObList* list = KesFuzzLoadGen5Text(path);
    if (!list)
        return 0;
    KesFuzzCheckGen5Objects(list);
    if (plan & kSaveRecords)
        KesFuzzCheckGen5RecordRoundTrip(list);
    if (plan & kSaveText)
        KesFuzzCheckGen5TextRoundTrip(list);
    DestroyKesObjList(list);
    return 0;
}

}  // namespace gen5_text_data
