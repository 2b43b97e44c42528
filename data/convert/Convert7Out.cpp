/*
 * Converts generation-7 objects into generation-4 or generation-5 ones.
 * KESConverter::ConvertSourceFrom7 hands the source list to ConvertList, which sends each object
 * through ConvertObject to the converter chosen by kind and target. The helpers in namespace conv7
 * read items and image values for those converters, and RecordPass collects the header and data
 * records until Finish has the target generation's loader build objects from them. One Output
 * travels through the calls with the flags, the result list and the first refusal. The image is
 * shared, so an object must be written into it before a helper reads its values through Image().
 */
#include "data/convert/Convert7Out.h"

#include <cstring>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/TokenString.h"
#include "common/codes/AsciiCode.h"
#include "common/files/KesmoBinaryFile.h"
#include "data/KesObjList.h"
#include "data/convert/KESConverter.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen4/KesmoObject4.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/KesmoObject5.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/Kes7Collection.h"
#include "data/gen7/Kes7Mcs.h"
#include "data/gen7/Kes7Setup.h"
#include "data/gen7/KesmoObject7.h"
#include "platform/Collections.h"

// Convert7To4Matrix walks this table in order and builds the target name from what follows the
// first four characters, so "MAT_ANS" becomes "Mat ANS". An entry without a four-character prefix
// would give a wrong name.
const char* const MatrixNameTable[27] = {
    "MAT_A", "MAT_B", "MAT_C", "MAT_D", "MAT_E", "MAT_F", "MAT_G", "MAT_H", "MAT_I",
    "MAT_J", "MAT_K", "MAT_L", "MAT_M", "MAT_N", "MAT_O", "MAT_P", "MAT_Q", "MAT_R",
    "MAT_S", "MAT_T", "MAT_U", "MAT_V", "MAT_W", "MAT_X", "MAT_Y", "MAT_Z", "MAT_ANS",
};

// The lookup runs down a table of runtime classes and takes the first entry that fits. Null gets
// the unknown kind, for which Get7to4ConvertFunc has no converter.
int ConvertKind7(CKesmoObject* object)
{
    if (!object)
        return kConvertUnknown7;
    struct Kind {
        const CRuntimeClass* type;
        int kind;
    };
    static const Kind kKinds[] = {
        {RUNTIME_CLASS(CKes7ProgramFile), kConvertProgram},
        {RUNTIME_CLASS(CKes7Matrix), kConvertMatrix},
        {RUNTIME_CLASS(CKes7ListFile), kConvertListFile},
        {RUNTIME_CLASS(CKes7List), kConvertListFile},
        {RUNTIME_CLASS(CKes7VariableMemory), kConvertVariableMemory},
        {RUNTIME_CLASS(CKes7FunctionMemory), kConvertFunctionMemory},
        {RUNTIME_CLASS(CKes7GraphMemory), kConvertGraphMemory},
        {RUNTIME_CLASS(CKes7GraphFactor), kConvertGraphFactor},
        {RUNTIME_CLASS(CKes7ViewWindow), kConvertViewWindow},
        {RUNTIME_CLASS(CKes7GraphFunction), kConvertGraphFunction},
        {RUNTIME_CLASS(CKes7Recursion), kConvertRecursion},
        {RUNTIME_CLASS(CKes7TableRange), kConvertTableRange},
        {RUNTIME_CLASS(CKes7DrawData), kConvertCollection},
    };
    // IsKindOf also accepts derived classes, so if one class in the table derives from another,
    // the derived one has to stand first to keep its own kind.
    for (const Kind& entry : kKinds)
        if (object->IsKindOf(entry.type))
            return entry.kind;
    return kConvertUnknown7;
}

// The buffer must hold gen4::kHeaderLength bytes, the tag at least three characters and the data
// type at least two. Whatever a caller does not fill later, such as the end of a short name or a
// missing group, stays 0xFF.
void MakeHeader4(BYTE* header, const char* tag, const char* dataType)
{
    std::memset(header, 0xFF, gen4::kHeaderLength);
    std::memcpy(header, tag, 3);
    header[3] = 0;
    std::memcpy(header + gen4::kDataTypeOffset, dataType, 2);
    // Bytes 6-7 are the rows and 8-9 the columns, high byte first. The matrix converter overwrites
    // both; the list converter overwrites only the rows and relies on the one column set here.
    if (std::memcmp(tag, "VAL", 3) == 0) {
        const BYTE size[4] = {0x00, 0x01, 0x00, 0x01};
        std::memcpy(header + 6, size, 4);
        header[26] = 'R';
        header[27] = 10;
    }
}

// The buffer must hold gen5::kHeaderLength bytes; name and group stay 0xFF for the caller to fill.
void MakeHeader5(BYTE* header, int type, unsigned capacity)
{
    std::memset(header, 0xFF, gen5::kHeaderLength);
    std::memcpy(header, "MCS1", 4);
    header[gen5::kCommSwOffset] = 0;
    // The shift falls 24, 16, 8, 0, so a capacity of 0x1234 is stored as 00 00 12 34.
    for (int i = 0; i < 4; ++i)
        header[gen5::kCapacityOffset + i] = BYTE(capacity >> (24 - 8 * i));
    header[gen5::kTypeOffset] = BYTE(type);
}

// Runs a single header-only pass and gives the list to the caller, who then owns it and its
// objects. The flags are a local variable because no caller sees them.
CObList* RecursionTypeList5(int type, std::vector<BYTE>* transcript)
{
    auto* list = new CObList;
    int flags = 0;
    conv7::Output out{5, flags, list, transcript};
    conv7::RecordPass pass(out);
    BYTE header[gen5::kHeaderLength];
    std::memset(header, 0xFF, sizeof header);
    // This header is laid out by hand because MakeHeader5 writes another tag and puts a capacity
    // at 5-8. Here byte 4 is the character '0', byte 5 the type and bytes 6-11 the text "Y=Data".
    std::memcpy(header, "SET1", 4);
    header[4] = '0';
    header[5] = BYTE(type);
    std::memcpy(header + 6, "Y=Data", 6);
    pass.Header(header);
    if (!pass.Finish()) {
        // The list has not been handed out yet, so it has to be destroyed here when the pass does
        // not load.
        DestroyKesObjList(list);
        return nullptr;
    }
    return list;
}

namespace conv7 {

// The name goes through the ASCII form, which serves as the common ground between the two code
// sets, and is then cut on a code boundary.
std::vector<BYTE> NameInTargetCodes(const CString& name7, int target)
{
    CKesAsciiCode text(name7);
    text.BinToAscii(7);
    text.AsciiToBin(short(target));
    const auto* bytes = static_cast<const unsigned char*>(text);
    int length = 0;
    while (length < text.GetLength()) {
        // 0x7F, 0xF7 and 0xF9 start a two-byte code for each target, 0xE5 to 0xE7 only for
        // generation 7. After seven one-byte codes a two-byte code would end at 9, so the loop
        // stops and the name keeps 7 bytes.
        const int step = (bytes[length] == 0x7F || bytes[length] == 0xF7 || bytes[length] == 0xF9 ||
                          (target == 7 && bytes[length] >= 0xE5 && bytes[length] <= 0xE7))
                             ? 2
                             : 1;
        if (length + step > 8)
            break;
        length += step;
    }
    // A lead byte at the very end of the text moves the length one past it: with 3 bytes and a
    // lead byte at index 2 it becomes 4. Taking the smaller value keeps the copy inside the text.
    return std::vector<BYTE>(bytes, bytes + (length < text.GetLength() ? length : text.GetLength()));
}

// Frames one record as ':', the bytes and their checksum. The checksum covers the bytes alone, not
// the colon.
void RecordPass::Record(const BYTE* bytes, std::size_t length)
{
    m_bytes.push_back(':');
    // An empty record may come with a null pointer, as data() of an empty vector can be null, so
    // nothing is copied then.
    if (length)
        m_bytes.insert(m_bytes.end(), bytes, bytes + length);
    m_bytes.push_back(KesRecordChecksum(bytes, length));
}

void RecordPass::Header(const BYTE* header)
{
    // The length follows the target, so the caller must have built the header with the matching
    // MakeHeader function or in a buffer of that size.
    Record(header, m_out.target == 4 ? gen4::kHeaderLength : gen5::kHeaderLength);
}

void RecordPass::Data(const BYTE* data, std::size_t length)
{
    Record(data, length);
}

void RecordPass::HeaderAndData(Output& out, const BYTE* header, const std::vector<BYTE>& data)
{
    RecordPass pass(out);
    pass.Header(header);
    pass.Data(data);
    pass.Finish();
}

// Nothing reaches the result before this call: a converter that returns early simply drops its
// pass and the records in it.
bool RecordPass::Finish()
{
    if (m_out.target == 4)
        m_bytes.insert(m_bytes.end(), gen4::kEndRecord.begin(), gen4::kEndRecord.end());
    else
        m_bytes.insert(m_bytes.end(), gen5::kEndRecord.begin(), gen5::kEndRecord.end());
    // The transcript is extended before loading, so it also holds the bytes of a pass that the
    // loader then refuses.
    if (m_out.transcript)
        m_out.transcript->insert(m_out.transcript->end(), m_bytes.begin(), m_bytes.end());
    CKesmoBinaryMemFile file;
    // A refusal while loading names this file: it says which conversion failed, not a blank name.
    file.SetName(m_out.converting);
    file.Write(m_bytes.data(), unsigned(m_bytes.size()));
    // Writing leaves the file position at the end, and the loader has to start from the first
    // record.
    file.Seek(0, CFile::begin);
    // The header reader fills this buffer and the length, and both go on to the loader. If the
    // header cannot be read, `loaded` stays null and the pass counts as failed.
    BYTE header[1000] = {};
    int length = 0;
    CObList* loaded = nullptr;
    if (m_out.target == 4) {
        if (CKesmoObject4::ReadKesmoHeader(&file, header, length))
            loaded = CKesmoObject4::LoadKesmoBinaryFile(&file, header, length);
    } else {
        if (CKesmoObject5::ReadKesmoHeader(&file, header, length))
            loaded = CKesmoObject5::LoadKesmoBinaryFile(&file, header, length);
    }
    // Cleared whether or not loading worked, so the same pass could start another record file
    // without repeating these records.
    m_bytes.clear();
    if (!loaded)
        return false;
    // The object pointers move to the result, which holds them from here on; only the emptied list
    // itself is deleted.
    while (!loaded->IsEmpty())
        m_out.result->AddTail(loaded->RemoveHead());
    delete loaded;
    return true;
}

// The cast gives null for a null pointer as well as for an object of another generation, and both
// are passed over without a flag.
void ConvertObject(CKesmoObject* object, Output& out)
{
    auto* object7 = dynamic_cast<CKesmoObject7*>(object);
    if (!object7)
        return;
    const int kind = ConvertKind7(object7);
    // Set before the converter runs because Finish gives this text to the in-memory file as its
    // name.
    out.converting = "The conversion of " + object7->GetGroupName();
    KindConverter convert = out.target == 4 ? Get7to4ConvertFunc(kind) : Get7to5ConvertFunc(kind);
    // Comparing flags shows whether this object raised a new one. If it raises a flag that was
    // already set, no change is seen, but an earlier refusal has had its chance to be named. For a
    // child of a collection the inner call names the child first, and the outer call then leaves
    // that name alone.
    const int before = out.flags;
    if (convert)
        convert(object7, out);
    // A converter that names no item of its own refused the object as a whole.
    if (out.flags != before)
        Refuse(out, 0, object7, -1);
}

// The flag is raised on each call, while the name is taken only once. A flag of 0 therefore just
// supplies a name for a refusal whose flag is already up.
void Refuse(Output& out, int flag, CKesmoObject* object, int item)
{
    out.flags |= flag;
    if (!out.refused.IsEmpty() || !object)
        return;
    const CString group = object->GetGroupName();
    const CString name = item >= 0 ? object->GetItemName(item) : CString();
    // With group "List" and name "LIST 7" the text is "List 'LIST 7'"; when group and name are
    // equal, only the quoted name remains.
    if (item < 0 || name.IsEmpty())
        out.refused = group;
    else
        out.refused = (group == name ? CString() : group + " ") + "'" + name + "'";
}

// Searches the packets for an exact match, case included. If none matches, `named` stays -1 and
// Refuse names the whole object.
void RefuseNamed(Output& out, int flag, CKesmoObject7* object, const char* name)
{
    int named = -1;
    for (int item = 0; object && name && item < object->GetItemCount() && named < 0; ++item) {
        if (BYTE* packet = ItemPacket(object, item); packet && CKes7Mcs::GetMcsFileName(packet) == name)
            named = item;
    }
    Refuse(out, flag, object, named);
}

// Walks the list and calls itself on each object's children; a null child list ends the descent
// with an empty set.
std::set<std::string> ListsHeldInFiles(CObList* source)
{
    std::set<std::string> names;
    for (POSITION pos = source ? source->GetHeadPosition() : nullptr; pos;) {
        auto* object = dynamic_cast<CKesmoObject7*>(static_cast<CObject*>(source->GetNext(pos)));
        if (!object)
            continue;
        if (object->IsKindOf(RUNTIME_CLASS(CKes7List))) {
            for (int item = 0; item < object->GetItemCount(); ++item) {
                BYTE* packet = ItemPacket(object, item);
                if (!packet || CKes7Mcs::GetMcsGroupName(packet).Find("LISTFILE") < 0)
                    continue;
                CString name = CKes7Mcs::GetMcsFileName(packet);
                // ListItemsToConvert upper-cases its names in the same way, so the lookup does not
                // depend on case.
                name.MakeUpper();
                names.insert(name.GetString());
            }
        }
        const std::set<std::string> inChildren = ListsHeldInFiles(object->GetChildList());
        names.insert(inChildren.begin(), inChildren.end());
    }
    return names;
}

// An item whose own group is a list file is kept whatever the set holds. If "1LIST3" stands both
// in a list file and outside one, only the outside copy is skipped. Without a set in `out`,
// nothing is skipped.
std::vector<int> ListItemsToConvert(CKesmoObject7* object, const Output& out)
{
    std::vector<int> items;
    for (int item = 0; item < object->GetItemCount(); ++item) {
        BYTE* packet = ItemPacket(object, item);
        if (packet && out.listsInFiles && CKes7Mcs::GetMcsGroupName(packet).Find("LISTFILE") < 0) {
            CString name = CKes7Mcs::GetMcsFileName(packet);
            name.MakeUpper();
            if (out.listsInFiles->count(name.GetString()) != 0)
                continue;
        }
        items.push_back(item);
    }
    return items;
}

// Looks at the top level only, not inside collections. The object still belongs to the source
// list.
CKesmoObject7* SetupOf(CObList* source)
{
    for (POSITION pos = source ? source->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CObject*>(source->GetNext(pos));
        if (object && object->IsKindOf(RUNTIME_CLASS(CKes7Setup)))
            return static_cast<CKesmoObject7*>(object);
    }
    return nullptr;
}

// The caller owns the returned list. Flags and refusal are cleared before the null check, so a
// call without a source leaves no old result behind.
CObList* ConvertList(CObList* source, int target, int& flags, std::vector<BYTE>* transcript, CString* refused)
{
    flags = 0;
    if (refused)
        refused->Empty();
    if (!source)
        return nullptr;
    auto* result = new CObList;
    const std::set<std::string> listsInFiles = ListsHeldInFiles(source);
    // Output refers to the caller's flags and to the local set of list names, so it must not
    // outlive this call.
    Output out{target, flags, result, transcript, &listsInFiles, SetupOf(source)};
    for (POSITION pos = source->GetHeadPosition(); pos;)
        ConvertObject(static_cast<CKesmoObject*>(source->GetNext(pos)), out);
    if (refused)
        *refused = out.refused;
    return result;
}

} // namespace conv7

namespace conv7 {

CMcsAccHw517* Image()
{
    return CKesmoObject7::McsImageAccess();
}

const BYTE kLetterCodes[28] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
                               'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 0xCD, 0xCE};

// Only the first character counts. The 0 for other names makes RecursionFormulasOf stop reading.
int RecursionNumber(const CString& name)
{
    if (name.IsEmpty())
        return 0;
    switch (name[0]) {
    case 'A': case 'a': return 1;
    case 'B': case 'b': return 2;
    case 'C': case 'c': return 3;
    default: return 0;
    }
}

// One kind covers both single list objects and list files, so the shape is decided here: an
// object's own items win, and its children are looked at only when it has none.
void ConvertListsOf(CKesmoObject7* object, Output& out, KindConverter convertList)
{
    if (object->GetItemCount() > 0) {
        convertList(object, out);
        return;
    }
    CObList* children = object->GetChildList();
    for (POSITION pos = children ? children->GetHeadPosition() : nullptr; pos;) {
        auto* child = dynamic_cast<CKesmoObject7*>(static_cast<CObject*>(children->GetNext(pos)));
        if (child)
            convertList(child, out);
    }
}

BYTE* ItemPacket(CKesmoObject7* object, int item)
{
    int length = 0;
    return object->GetItem(item, length);
}

// The index is checked against the record count, not the item count, and the length is 0 when the
// index is out of range.
BYTE* ItemRecord(CKesmoObject7* object, int item, int& length)
{
    length = 0;
    if (item < 0 || item >= object->GetRecordCount())
        return nullptr;
    return object->GetRecord(item, length, nullptr);
}

// Steps token by token, because the second byte of a two-byte token may be 0 without ending the
// text: lead byte, 00, 41, 00 has length 3.
int TokenTextLength(const BYTE* text, std::size_t bound)
{
    if (!text)
        return 0;
    std::size_t i = 0;
    while (i < bound && text[i] != 0)
        i += TokIsLeadByte(text[i]) ? 2 : 1;
    // A lead byte in the last place steps past the bound, for example to 4 with a bound of 3, so
    // the result is cut back.
    return int(i < bound ? i : bound);
}

bool IsYDataGroup(const CString& group)
{
    return group.CompareNoCase("Y=DATA") == 0;
}

CString ListNumberText(const CString& name)
{
    CString upper = name;
    upper.MakeUpper();
    const int at = upper.Find("LIST");
    if (at < 0)
        return CString();
    CString digits;
    // Spaces before the first digit are skipped, and anything other than a digit ends the number
    // after that: "LIST 12" gives "12", "LIST 1 2" gives "1" and "LISTANS" gives nothing.
    for (int i = at + 4; i < upper.GetLength(); ++i) {
        const char c = upper[i];
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ' ' || !digits.IsEmpty())
            break;
    }
    return digits;
}

// Copies no terminating 0, so the rest of the field keeps what the template put there. The field
// must lie inside the header.
void PutField(BYTE* header, int offset, int size, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(header + offset, text, length < std::size_t(size) ? length : std::size_t(size));
}

void PutField(BYTE* header, int offset, int size, const std::vector<BYTE>& bytes)
{
    const std::size_t length = bytes.size() < std::size_t(size) ? bytes.size() : std::size_t(size);
    if (length)
        std::memcpy(header + offset, bytes.data(), length);
}

void ConvertChildren(CKesmoObject7* object, Output& out)
{
    if (object->GetItemCount() > 0)
        return;
    CObList* children = object->GetChildList();
    if (!children)
        return;
    // Going back through ConvertObject lets a collection within a collection convert too, and
    // names each child in messages instead of the parent.
    for (POSITION pos = children->GetHeadPosition(); pos;)
        ConvertObject(static_cast<CKesmoObject*>(children->GetNext(pos)), out);
}

std::vector<std::pair<BYTE, complex_bcd>> LetterVariables()
{
    std::vector<std::pair<BYTE, complex_bcd>> letters;
    for (BYTE letter : kLetterCodes) {
        complex_bcd value{};
        if (Image()->GetAlpha(letter, &value) != 0)
            break;
        letters.emplace_back(letter, value);
    }
    return letters;
}

bool ReadImageList(CKesmoObject7* object, int item, ImageList& list)
{
    list.packet = ItemPacket(object, item);
    list.name = CKes7Mcs::GetMcsFileName(list.packet);
    list.count = Image()->GetListSize(list.name.GetString());
    return list.count > 0;
}

// A name without a number counts as 0, since atoi gives 0 for an empty text. With a limit of 6,
// "1LIST7" is reported and "1LIST6" is not.
int ListNumberedAbove(CKesmoObject7* object, const std::vector<int>& items, int limit)
{
    for (const int item : items) {
        if (atoi(ListNumberText(CKes7Mcs::GetMcsFileName(ItemPacket(object, item))).GetString()) > limit)
            return item;
    }
    return -1;
}

std::vector<ImageViewWindow> ViewWindowsOf(CKesmoObject7* object)
{
    std::vector<ImageViewWindow> windows;
    for (int item = 0; item < object->GetItemCount(); ++item) {
        ImageViewWindow window;
        window.packet = ItemPacket(object, item);
        if (!window.packet)
            break;
        window.name = CKes7Mcs::GetMcsFileName(window.packet);
        // Skipped before the image is asked for it, so this name does not end the reading as a
        // failed window does.
        if (window.name == "VWINR")
            continue;
        if (Image()->GetViewWindow(window.name.GetString(), &window.window) != 0)
            break;
        windows.push_back(window);
    }
    return windows;
}

// The numbers come from the image, not from the items: an object of three items with texts at 1, 2
// and 5 gives those three. The texts are pointers, not copies, so use them before the image is
// written again.
std::vector<ImageText> FunctionMemoriesOf(CKesmoObject7* object)
{
    std::vector<ImageText> memories;
    const std::size_t items = std::size_t(object->GetItemCount());
    for (int n = 1; n <= 20 && memories.size() < items; ++n) {
        int size = 0;
        const auto* text = reinterpret_cast<const BYTE*>(Image()->GetFMem(n, &size));
        // A negative size is taken as 0; cast directly to an unsigned type it would become a huge
        // bound.
        if (text)
            memories.push_back({n, text, TokenTextLength(text, std::size_t(size < 0 ? 0 : size)), CString()});
    }
    return memories;
}

std::vector<ImageText> GraphFunctionsOf()
{
    std::vector<ImageText> functions;
    for (int n = 1; n <= 20; ++n) {
        std::uint32_t size = 0;
        const auto* text = reinterpret_cast<const BYTE*>(Image()->GetGraphFunctionPoint(n, &size));
        if (text)
            functions.push_back({n, text, TokenTextLength(text, size), CString()});
    }
    return functions;
}

std::vector<ImageText> RecursionFormulasOf(CKesmoObject7* object)
{
    std::vector<ImageText> formulas;
    for (int item = 0; item < object->GetItemCount(); ++item) {
        BYTE* packet = ItemPacket(object, item);
        if (CKes7Mcs::GetMcsType(packet) != 2)
            continue;
        ImageText formula;
        formula.name = CKes7Mcs::GetMcsFileName(packet);
        formula.number = RecursionNumber(formula.name);
        std::uint32_t size = 0;
        // A name without a formula number leaves the text null, which ends the loop below just
        // like a formula the image cannot give.
        if (formula.number)
            formula.text = reinterpret_cast<const BYTE*>(Image()->GetRecursionFunction(formula.number, &size));
        if (!formula.text)
            break;
        formula.length = TokenTextLength(formula.text, size);
        formulas.push_back(formula);
    }
    return formulas;
}

bool LoadWithFirstGroup(CKesmoObject7* object, CString& group)
{
    if (!object->UpLordMcs(1))
        return false;
    BYTE* first = ItemPacket(object, 0);
    if (!first)
        return false;
    group = CKes7Mcs::GetMcsGroupName(first);
    return true;
}

bool LoadRecursion(CKesmoObject7* object, const Output& out)
{
    if (!object->UpLordMcs(1) || !ItemPacket(object, 0))
        return false;
    // The setup must come second, since writing the recursion object starts from an emptied image
    // and would undo it. The argument 0 here, against 1 above, adds to the image instead.
    if (out.setup)
        out.setup->UpLordMcs(0);
    return true;
}

// Works on the object's own records, so the image need not be loaded. A record of exactly 10 bytes
// is accepted as a program with an empty text.
bool ReadProgramItem(CKesmoObject7* object, int item, ProgramItem& program)
{
    program.packet = ItemPacket(object, item);
    int length = 0;
    program.record = ItemRecord(object, item, length);
    if (!program.packet || !program.record || length < 10)
        return false;
    program.textLength = TokenTextLength(program.record + 10, std::size_t(length - 10));
    return true;
}

bool ReadTableRange(CKesmoObject7* object, range& values)
{
    values = range{};
    // The order counts: the object is written first, then checked for an item, and only then is
    // the range read from the image.
    return object->UpLordMcs(1) && ItemPacket(object, 0) && Image()->GetTableRange(&values) == 0;
}

} // namespace conv7

namespace {
// An item as a catalog or browser shows it: an object of one item (a picture) under its name alone.
CString ItemShown(CKesmoObject* object, int item)
{
    const CString group = object->GetGroupName();
    const CString name = object->GetItemName(item);
    // Worded as in conv7::Refuse, so an item reads the same in both places.
    return (group == name ? CString() : group + " ") + "'" + name + "'";
}

void NameEveryItem(CKesmoObject* object, std::vector<CString>& out)
{
    // The setup is one set of modes however many items it keeps them in.
    if (object->IsKindOf(RUNTIME_CLASS(CKes7Setup))) {
        out.push_back(object->GetGroupName());
        return;
    }
    for (int item = 0; item < object->GetItemCount(); ++item)
        out.push_back(ItemShown(object, item));
    CObList* children = object->GetChildList();
    for (POSITION pos = children ? children->GetHeadPosition() : nullptr; pos;)
        if (auto* child = static_cast<CKesmoObject*>(children->GetNext(pos)))
            NameEveryItem(child, out);
}
} // namespace

// Decides by kind alone, with the same lookup as ConvertObject, and converts nothing. Items that a
// converter would refuse for their size or value are therefore not listed here.
void KESConverter::CollectLeftOut7(CObList* list, int target, std::vector<CString>& out)
{
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!dynamic_cast<CKesmoObject7*>(object))
            continue;
        const int kind = ConvertKind7(object);
        const conv7::KindConverter convert =
            target == 4 ? conv7::Get7to4ConvertFunc(kind) : conv7::Get7to5ConvertFunc(kind);
        if (!convert) {
            NameEveryItem(object, out);
            continue;
        }
        // A list file and a collection convert their members, each by its own kind; a collection
        // that holds items of its own converts none of them (ConvertChildren).
        if (kind == kConvertCollection) {
            if (object->GetItemCount() > 0)
                NameEveryItem(object, out);
            else
                CollectLeftOut7(object->GetChildList(), target, out);
        }
    }
}

// A null result means there was no generation-7 source; a list without objects means that nothing
// converted. The old flags and refusal are cleared in both cases.
CObList* KESConverter::ConvertSourceFrom7(int target)
{
    m_nResultFlags = 0;
    m_sRefusedItem.Empty();
    if (!m_pSourceList || m_nSourceGeneration != 7)
        return nullptr;
    return conv7::ConvertList(m_pSourceList, target, m_nResultFlags, nullptr, &m_sRefusedItem);
}
