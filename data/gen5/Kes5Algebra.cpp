#include "data/gen5/Kes5Algebra.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "data/CollectionMerge.h"
#include "data/DataSinks.h"
#include "data/KesDataStrings.h"
#include "data/TextDataFrame.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5Collection.h"

IMPLEMENT_DYNCREATE(CKes5AlgebraAns, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5AlgebraEqn, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5AlgebraInputReplay, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5AlgebraOutputReplay, CKes5Mcs)
IMPLEMENT_DYNCREATE(CKes5CasVarMemory, CKes5Mcs)

using namespace gen5;

namespace {
// The digits that end an output text: the number shown after it.
constexpr int kOutputNumberLength = 2;

CString Display(const BYTE* codes, int count)
{
    return CKesmoObject5::DisplayText(codes, count);
}

CString ItemNameText(CKes5Mcs* object, const BYTE* header)
{
    return Display(header + kNameOffset, object->GetFilledLength(header + kNameOffset, kNameLength, 0xFF));
}

// The title, then "name:text" for every item; `closing` adds an empty line after the last item.
void WriteSingleTexts(CKes5Mcs* object, IKesTextSink* edit, const char* title, bool closing)
{
    if (!edit)
        return;
    edit->ReplaceSel(CString(title) + "\r\n");
    for (int item = 0; item < object->GetItemCount(); ++item) {
        const BYTE* header = nullptr;
        const BYTE* record = nullptr;
        int length = 0;
        if (!object->GetItemData(item, header, record, length))
            return;
        edit->ReplaceSel(ItemNameText(object, header) + ":" + Display(record, length - 1) + "\r\n");
    }
    if (closing)
        edit->ReplaceSel("\r\n");
}

// The texts of a history record: offset and length of each, in record order. An empty text or the
// end of the record ends them.
std::vector<std::pair<int, int>> HistoryTexts(const BYTE* record, int length)
{
    std::vector<std::pair<int, int>> texts;
    for (int offset = 0; offset < length;) {
        const auto* end = static_cast<const BYTE*>(std::memchr(record + offset, 0, std::size_t(length - offset)));
        const int size = end ? int(end - record) - offset : length - offset;
        if (size == 0)
            break;
        texts.emplace_back(offset, size);
        offset += size + 1;
    }
    return texts;
}

// The title, then every text of every item numbered from n/n down to 1/n; output texts show their
// closing number in brackets.
void WriteHistoryTexts(CKes5Mcs* object, IKesTextSink* edit, const char* title, bool output)
{
    if (!edit)
        return;
    edit->ReplaceSel(CString(title) + "\r\n");
    for (int item = 0; item < object->GetItemCount(); ++item) {
        const BYTE* header = nullptr;
        const BYTE* record = nullptr;
        int length = 0;
        if (!object->GetItemData(item, header, record, length))
            return;
        const auto texts = HistoryTexts(record, length);
        const int n = int(texts.size());
        CString lines;
        for (int k = 0; k < n; ++k) {
            const auto [offset, size] = texts[std::size_t(k)];
            lines.AppendFormat("%d/%d:", n - k, n);
            if (!output) {
                lines += Display(record + offset, size);
            } else {
                const int shown = std::max(0, size - kOutputNumberLength);
                lines += Display(record + offset, shown);
                char digits[kOutputNumberLength + 1] = {};
                std::memcpy(digits, record + offset + shown, std::size_t(size - shown));
                const auto number = static_cast<short>(std::atoi(digits));
                if (number != 0)
                    lines.AppendFormat(" [%d]", number);
            }
            lines += "\r\n";
        }
        edit->ReplaceSel(lines);
    }
    edit->ReplaceSel("\r\n");
}

// A new zero-filled record of the last item's capacity, and the lines up to "%Data Record" passed
// over. Null with `failed` false when the capacity is 0 (nothing to read), with `failed` true on a
// fault.
BYTE* BeginTextRecord(CKes5Mcs* object, CKesmoTextFile* file, unsigned& size, bool& failed)
{
    BYTE* record = object->AllocLastItemRecord(size);
    failed = size != 0;
    CString line;
    int pos = 0;
    if (!record || FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return nullptr;
    failed = false;
    return record;
}

// The next data line converted to codes (its line end left out): 1, 2 at "%End", 0 when the file
// ends.
int NextTextLine(CKesmoTextFile* file, CString& codes)
{
    CString line;
    if (!file->ReadLine(line) || line.IsEmpty())
        return 0;
    int pos = 0;
    if (CKesmoTextFile::GetTokenExt(line, pos, ":", kTextFrameEnd))
        return 2;
    codes = EscapedTextToCodes(WithoutLineEnd(line), 5);
    return 1;
}

// One text: each line replaces the record's start, at most capacity - 1 codes; the last byte
// stays 0.
int ReadSingleText(CKes5Mcs* object, CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    unsigned size = 0;
    bool failed = false;
    BYTE* record = BeginTextRecord(object, file, size, failed);
    if (!record)
        return failed ? 0 : 1;
    for (;;) {
        CString codes;
        switch (NextTextLine(file, codes)) {
        case 0: return 0;
        case 2: length = size; return 1;
        default: break;
        }
        const int kept = std::min(codes.GetLength(), int(size) - 1);
        if (kept > 0)
            std::memcpy(record, codes.GetString(), std::size_t(kept));
    }
}

// A text per line, each followed by its zero byte; what goes beyond the capacity is dropped.
int ReadHistoryTexts(CKes5Mcs* object, CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    unsigned size = 0;
    bool failed = false;
    BYTE* record = BeginTextRecord(object, file, size, failed);
    if (!record)
        return failed ? 0 : 1;
    unsigned offset = 0;
    for (;;) {
        CString codes;
        switch (NextTextLine(file, codes)) {
        case 0: return 0;
        case 2: length = size; return 1;
        default: break;
        }
        if (offset < size) {
            const unsigned kept = std::min(unsigned(codes.GetLength()), size - offset);
            std::memcpy(record + offset, codes.GetString(), kept);
        }
        offset += unsigned(codes.GetLength()) + 1;
    }
}

// The codes of one data line as NextTextLine takes them.
CString CodesOfLine(const CString& line)
{
    return EscapedTextToCodes(WithoutLineEnd(line), 5);
}

// The record of `size` bytes that ReadSingleText makes of the text: each line replaces the record's
// start, at most size - 1 codes, zeros elsewhere.
CString SingleTextReadBack(const CString& text, int size)
{
    std::string field(std::size_t(size), '\0');
    for (const CString& line : DataLinesAsRead(text)) {
        const CString codes = CodesOfLine(line);
        const int kept = std::min(codes.GetLength(), size - 1);
        if (kept > 0)
            field.replace(0, std::size_t(kept), codes.GetString(), std::size_t(kept));
    }
    return CString(field.data(), size);
}

// The record of `size` bytes that ReadHistoryTexts makes of the texts: each line's codes at the
// offset, a zero after them.
CString HistoryReadBack(const std::vector<CString>& texts, int size)
{
    std::string field(std::size_t(size), '\0');
    std::size_t offset = 0;
    for (const CString& text : texts) {
        for (const CString& line : DataLinesAsRead(text)) {
            const CString codes = CodesOfLine(line);
            if (offset < field.size()) {
                const std::size_t kept = std::min(std::size_t(codes.GetLength()), field.size() - offset);
                field.replace(offset, kept, codes.GetString(), kept);
            }
            offset += std::size_t(codes.GetLength()) + 1;
        }
    }
    return CString(field.data(), size);
}

int WriteSingleText(CKes5Mcs* object, CKesmoTextFile* file, int item, int part)
{
    int length = 0;
    const BYTE* record = object->GetRecord(object->GetRecordIndex(item, part), length, nullptr);
    if (!record || length < 1)
        return 0;
    const CString text = CodesToEscapedText(record, length - 1, 5);
    if (SingleTextReadBack(text, length) != CString(reinterpret_cast<const char*>(record), length))
        return RefuseCodesReadBackOtherwise(file, object->GetGroupName(), object->GetItemName(item), 5);
    return WriteDataLines(file, text);
}

int WriteHistory(CKes5Mcs* object, CKesmoTextFile* file, int item, int part)
{
    int length = 0;
    const BYTE* record = object->GetRecord(object->GetRecordIndex(item, part), length, nullptr);
    if (!record)
        return 0;
    std::vector<CString> texts;
    for (const auto& [offset, size] : HistoryTexts(record, length)) {
        const CString text = CodesToEscapedText(record + offset, size, 5);
        if (text.IsEmpty())
            break;
        texts.push_back(text);
    }
    if (HistoryReadBack(texts, length) != CString(reinterpret_cast<const char*>(record), length))
        return RefuseCodesReadBackOtherwise(file, object->GetGroupName(), object->GetItemName(item), 5);
    for (const CString& text : texts) {
        if (!WriteDataLines(file, text))
            return 0;
    }
    return 1;
}

CKesmoObject* IntoAlgebra(CKesmoObject* leaf)
{
    CKesmoObject* algebra = PutIntoNewContainer<CKes5AlgebraCollection>(leaf);
    return algebra ? algebra : leaf;
}
} // namespace

// The members every class of the family has: the view, the data block as text (read and written),
// the name and data type.
#define KES5_ALGEBRA_MEMBERS(class_name, code, view, read, write)                                       \
    CKesmoObject* class_name::ConstructObject() { return new (std::nothrow) class_name; }             \
    int class_name::GetNameCount() { return 0; }                                                      \
    int class_name::WriteHeaderRecordIndividual(CKesmoTextFile* file) { return WriteDataTypeLine(file, code); } \
    void class_name::Write(IKesTextSink* edit, int /*item*/) { view; }                                \
    int class_name::ReadDataRecord(CKesmoTextFile* file, unsigned& length) { return read(this, file, length); } \
    int class_name::WriteDataRecord(CKesmoTextFile* file, int item, int part) { return write(this, file, item, part); }

// The members of the four classes that gather in the algebra collection.
#define KES5_ALGEBRA_LEAF(class_name, group)                                                           \
    CString class_name::GetGroupName() { return group; }                                              \
    CKesmoObject* class_name::ConstructListObject() { return IntoAlgebra(this); }                     \
    int class_name::IsCountable() { return 0; }

KES5_ALGEBRA_MEMBERS(CKes5AlgebraAns, "AAM", WriteSingleTexts(this, edit, "Algebra ANS:", true),
                     ReadSingleText, WriteSingleText)
KES5_ALGEBRA_LEAF(CKes5AlgebraAns, "ANS")
KES5_ALGEBRA_MEMBERS(CKes5AlgebraEqn, "AEM", WriteSingleTexts(this, edit, "Algebra Equation:", true),
                     ReadSingleText, WriteSingleText)
KES5_ALGEBRA_LEAF(CKes5AlgebraEqn, "Equation")
KES5_ALGEBRA_MEMBERS(CKes5AlgebraInputReplay, "AIR",
                     WriteHistoryTexts(this, edit, "Algebra InputReplay:", false), ReadHistoryTexts, WriteHistory)
KES5_ALGEBRA_LEAF(CKes5AlgebraInputReplay, "InputReplay")
KES5_ALGEBRA_MEMBERS(CKes5AlgebraOutputReplay, "AOR",
                     WriteHistoryTexts(this, edit, "Algebra OutputReplay:", true), ReadHistoryTexts, WriteHistory)
KES5_ALGEBRA_LEAF(CKes5AlgebraOutputReplay, "OutputReplay")
KES5_ALGEBRA_MEMBERS(CKes5CasVarMemory, "CVM", WriteSingleTexts(this, edit, "CAS Variable:", false),
                     ReadSingleText, WriteSingleText)

#undef KES5_ALGEBRA_MEMBERS
#undef KES5_ALGEBRA_LEAF

// ---- CAS variables -------------------------------------------------------------------------------

CString CKes5CasVarMemory::GetGroupName()
{
    const CString option = GetOptionName(0);
    return option.IsEmpty() ? CString("CAS Var mem") : option;
}

int CKes5CasVarMemory::GetViewType(int /*mode*/, int /*item*/)
{
    return 0;
}

