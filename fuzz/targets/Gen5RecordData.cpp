// Generation-5 record files through the generation-5 reader: header after header with every
// generation-5 class, the size limits of one item, the end record. A file that
// loads gives objects that pass the generation-5 checks (fuzz/support/Gen5Checks.h) and, converted
// to generation 4 and back, each converted list passes its generation's checks; saved as a record
// file, the list loads again and saves to the same bytes; saved as a text file, whatever
// loads from it passes the checks too. The file's first header also goes through the line settings
// of a model header: an option string made of it always names our own port.
#include <string>

#include "common/link/SerialOptions.h"
#include "data/KesObjList.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/KesmoObject5.h"
#include "fuzz/support/ConversionChecks.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Gen5Checks.h"

namespace gen5_record_data {

namespace {
constexpr unsigned kSaveRecords = 1;
constexpr unsigned kSaveText = 2;

void CheckModelSettings(const std::string& content)
{
    if (content.size() < std::size_t(gen5::kHeaderLength) + 1)
        return;
    const auto* header = reinterpret_cast<const BYTE*>(content.data()) + 1;
    const CString option = CKesmoObject5::GetCommOption(header, "COM3", 0);
    if (option.IsEmpty())
        return;
    int port = 0;
    SerialSettings settings;
    KES_FUZZ_CHECK(ParseCommOptionWords(option, port, settings) == 0);
    KES_FUZZ_CHECK(port == 3);
    KES_FUZZ_CHECK(option.Left(5) == "COM3:");
}
} // namespace

KES_FUZZ_TARGET(Gen5RecordData)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const unsigned plan = input.Byte();
    const std::string content = input.Rest();
    CheckModelSettings(content);

    const CString path = KesFuzzSession::ScratchPath("gen5.kes");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));
    CObList* list = KesFuzzLoadGen5Records(path);
    if (!list)
        return 0;
    KesFuzzCheckGen5Objects(list);
    KesFuzzCheckConversions(list);
    if (plan & kSaveRecords)
        KesFuzzCheckGen5RecordRoundTrip(list);
    if (plan & kSaveText)
        KesFuzzCheckGen5TextRoundTrip(list);
    DestroyKesObjList(list);
    return 0;
}

}  // namespace gen5_record_data
