/*
 * Builds generation-4 text objects from received records. A ConvertObject here creates one object,
 * passes its items through AddTextItem and hands the object to ResultList; if an item fails, the
 * object is deleted, so a partly filled one is not returned. Where several parts share one record,
 * PartLength reads their sizes from the headers, and both the check of the incoming record and
 * GetPartRecord's cutting rest on it, so the headers must be stored first. The editor classes
 * share ConvertEditors and differ in whether passwords are taken and whether headers run on to an
 * end record.
 */
#include "data/gen3/Kes3Program.h"

#include <new>
#include <string>

#include "data/gen3/Gen3Convert.h"
#include "data/gen4/Kes4Text.h"

IMPLEMENT_DYNCREATE(CKes3ProgramOne, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3ProgramAll, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3FunctionMemoryOne, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3FunctionMemoryAll, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3EditorOne, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3EditorPasswordOne, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3EditorAll, CKesmoObject3)
IMPLEMENT_DYNCREATE(CKes3EditorPasswordAll, CKesmoObject3)

using namespace gen3;

namespace kes3_program {
namespace {
constexpr int kProgramParts = 38;
// Each part has a 5-byte entry, of which PartLength reads the first 3; 38 entries make 190 bytes.
constexpr int kProgramAllHeaderLength = 5 * kProgramParts;
constexpr int kFunctionParts = 6;
constexpr int kFunctionLengthOffset = 7;
constexpr int kEditorNameOffset = 7;
constexpr int kEditorPasswordOffset = 19;
constexpr int kFieldLength = 8;

// Part names are appended at run time. A digit typed straight after \x99 in the literal would be
// read as part of the escape.
const std::string kProgramName = "PROG\x99";

// The view points into the header without copying, so it holds only while the header does, and the
// caller must ensure that offset + length lies within it.
std::string_view HeaderBytes(const BYTE* header, int offset, int length)
{
    return std::string_view(reinterpret_cast<const char*>(header + offset), std::size_t(length));
}

// A new text object of the class, or null.
template <class T>
T* NewText()
{
    return new (std::nothrow) T;
}

// Adds one item of the text object: the header for the record, then the record.
bool AddTextItem(CKesmoObject* object, const char* dataType, const BYTE* record, unsigned length,
                 std::string_view name, std::string_view password = {})
{
    // Must come first: the capacity in the header and the bytes added below both use record and
    // length as they stand after this call.
    EmptyAsEndCode(record, length);
    return AddHeader(object, TextHeader4(dataType, length, name, password)) && AddBytes(object, record, length);
}

// The one text item of the single data record (an empty record when none was sent).
template <class T>
CObList* ConvertSingle(CKesmoObject3* source, const char* dataType, std::string_view name, int recordCount)
{
    T* object = NewText<T>();
    int length = 0;
    // With no stored record, a null record of length 0 goes on to AddTextItem, so the item is
    // still made.
    BYTE* record = recordCount > 0 ? source->GetRecord(0, length, nullptr) : nullptr;
    if (!AddTextItem(object, dataType, record, unsigned(length), name)) {
        delete object;
        return nullptr;
    }
    return ResultList(object);
}
} // namespace
} // namespace kes3_program

// ---- one header, one record ---------------------------------------------------------------------

int CKes3OneHeader::HasEndOfHeader()
{
    return 0;
}

long long CKes3OneHeader::GetBarTotal()
{
    return GetDataLength(0, 0);
}

CObList* CKes3ProgramOne::ConvertObject()
{
    return kes3_program::ConvertSingle<CKes4ProgramFile>(this, "PG", kes3_program::kProgramName + "0", StoredRecordCount());
}

CObList* CKes3FunctionMemoryOne::ConvertObject()
{
    return kes3_program::ConvertSingle<CKes4FunctionMemory>(this, "FM", "f1", StoredRecordCount());
}

// ---- parts of one record -----------------------------------------------------------------------

int CKes3PartRecords::GetRecordCount()
{
    return PartCount();
}

bool CKes3PartRecords::PartsFit(unsigned length)
{
    // The 64-bit sum cannot wrap, so oversized lengths cannot pass as a small total.
    unsigned long long total = 0;
    for (int i = 0; i < PartCount(); ++i)
        total += PartLength(i);
    return total <= length;
}

int CKes3PartRecords::CheckDataRecord(int /*item*/, int /*data*/, BYTE* /*record*/, unsigned length)
{
    // Only a total above the record's length gives 0; bytes left over after the last part are
    // accepted.
    return PartsFit(length) ? 1 : 0;
}

BYTE* CKes3PartRecords::GetPartRecord(int index, int& length, int* mustFree)
{
    length = 0;
    if (mustFree)
        *mustFree = 0;
    if (index < 0 || index >= PartCount())
        return nullptr;
    // Parts lie back to back, so a part starts at the sum of the lengths before it. With lengths
    // 5, 0 and 7, part 2 starts at byte 5 and needs a record of at least 12 bytes.
    unsigned long long offset = 0;
    for (int i = 0; i < index; ++i)
        offset += PartLength(i);
    const unsigned size = PartLength(index);
    int recordLength = 0;
    // Without a stored record recordLength stays 0, so the test below lets through only an empty
    // part at offset 0.
    BYTE* record = StoredRecordCount() > 0 ? CKesmoObject::GetRecord(0, recordLength, nullptr) : nullptr;
    if (offset + size > unsigned(recordLength))
        return nullptr;
    // Set only after the bounds test, so that a null answer always comes with length 0.
    length = int(size);
    // An empty part still answers a pointer, so that it is told apart from a part that is missing.
    static BYTE none = 0;
    return record ? record + offset : &none;
}

int CKes3ProgramAll::Get2ndHeaderLength()
{
    return kes3_program::kProgramAllHeaderLength;
}

int CKes3ProgramAll::PartCount()
{
    return kes3_program::kProgramParts;
}

unsigned CKes3ProgramAll::PartLength(int index)
{
    // A missing or short second header makes all parts empty instead of reading past its end. In a
    // full one the last entry, part 37, is read at bytes 185 to 187.
    if (!m_p2ndHeader || m_n2ndHeaderLength < kes3_program::kProgramAllHeaderLength)
        return 0;
    return HeaderNumber(m_p2ndHeader.get(), 5 * index, 3);
}

CObList* CKes3ProgramAll::ConvertObject()
{
    auto* object = kes3_program::NewText<CKes4ProgramFile>();
    for (int i = 0; object && i < kes3_program::kProgramParts; ++i) {
        int length = 0;
        const BYTE* part = GetPartRecord(i, length, nullptr);
        std::string name = kes3_program::kProgramName;
        // Parts 0 to 9 take digits and 10 to 35 letters, so part 10 is "A" and part 35 "Z"; the
        // last two have names of their own.
        if (i < 10)
            name += char('0' + i);
        else if (i < 36)
            name += char('A' + i - 10);
        else
            name += i == 36 ? "RR" : "TH";
        // A null part is one that does not lie within the record, and it gives up the whole
        // conversion. An empty part has a pointer and becomes an item of its own. Clearing object
        // ends the loop.
        if (!part || !kes3_program::AddTextItem(object, "PG", part, unsigned(length), name)) {
            delete object;
            object = nullptr;
        }
    }
    return ResultList(object);
}

int CKes3FunctionMemoryAll::PartCount()
{
    return kes3_program::kFunctionParts;
}

unsigned CKes3FunctionMemoryAll::PartLength(int index)
{
    // Two bytes per part from byte 7 on: part 0 at bytes 7 and 8, part 5 at bytes 17 and 18.
    return HeaderNumber(FirstHeader(), kes3_program::kFunctionLengthOffset + 2 * index, 2);
}

CObList* CKes3FunctionMemoryAll::ConvertObject()
{
    auto* object = kes3_program::NewText<CKes4FunctionMemory>();
    for (int i = 0; object && i < kes3_program::kFunctionParts; ++i) {
        int length = 0;
        const BYTE* part = GetPartRecord(i, length, nullptr);
        // Appended, not "f" + text: GCC's optimised build takes that for an overlapping copy.
        const std::string name = std::string("f").append(std::to_string(i + 1));
        if (!part || !kes3_program::AddTextItem(object, "FM", part, unsigned(length), name)) {
            delete object;
            object = nullptr;
        }
    }
    return ResultList(object);
}

// ---- editor files ------------------------------------------------------------------------------

CObList* CKes3EditorOne::ConvertEditors(bool withPassword)
{
    auto* object = kes3_program::NewText<CKes4ProgramFile>();
    if (!object)
        return nullptr;
    // The callback's result tells whether the item was added; when the walk reports failure, the
    // items already added go with the object.
    const bool built = ForEachItemRecord(GetItemLimit(), [&](const BYTE* header, const BYTE* record, unsigned length,
                                                             int /*number*/) {
        // An empty view is the same as AddTextItem's default, so an item without password gets the
        // header it would get if none were passed.
        const std::string_view password =
            withPassword ? kes3_program::HeaderBytes(header, kes3_program::kEditorPasswordOffset, kes3_program::kFieldLength) : std::string_view();
        return kes3_program::AddTextItem(object, "PG", record, length, kes3_program::HeaderBytes(header, kes3_program::kEditorNameOffset, kes3_program::kFieldLength),
                           password);
    });
    if (!built) {
        delete object;
        return nullptr;
    }
    return ResultList(object);
}

CObList* CKes3EditorOne::ConvertObject()
{
    return ConvertEditors(false);
}

CObList* CKes3EditorPasswordOne::ConvertObject()
{
    return ConvertEditors(true);
}

int CKes3EditorAll::HasEndOfHeader()
{
    // Undoes the 0 of CKes3OneHeader, since here more headers follow until the end record.
    return 1;
}

long long CKes3EditorAll::GetBarTotal()
{
    // Steps past the CKes3OneHeader version, which counts the first record only.
    return CKesmoObject3::GetBarTotal();
}

CObList* CKes3EditorAll::ConvertObject()
{
    // CKes3EditorPasswordAll inherits this, so both classes for all editor files take the
    // passwords.
    return ConvertEditors(true);
}
