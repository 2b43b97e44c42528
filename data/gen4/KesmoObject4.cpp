#include "data/gen4/KesmoObject4.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "common/files/KesmoBinaryFile.h"
#include "common/files/KesmoTextFile.h"
#include "common/link/LinkCom.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/LinkOpen.h"
#include "data/ObjectFiling.h"
#include "data/RecordDataFrame.h"
#include "data/RecordFileMessages.h"
#include "data/TextDataFrame.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen4/Kes4Function.h"
#include "data/gen4/Kes4Image.h"
#include "data/gen4/Kes4Memory.h"
#include "data/gen4/Kes4Text.h"
#include "data/gen4/Kes4Value.h"

IMPLEMENT_DYNCREATE(CKesmoObject4, CKesmoObject)

using namespace gen4;

namespace {
const char* const kTags[] = {"TXT", "FNC", "VAL", "IMG", "MEM", "END"};
enum { TAG_TEXT = 1, TAG_FUNCTION, TAG_VALUE, TAG_IMAGE, TAG_MEMORY, TAG_END };

// The rules of generation 4 in the loops it shares with generation 5.
const OlderGenerationRules kGeneration4Rules = {
    kHeaderLength, kMaxItemBytes,
    false, // the record limit is checked before each element only
    true,  // an empty piece is written
    false, // a refused header leaves the item's data out, and the sending goes on
};

bool Contains(const CString& text, const char* part)
{
    return text.Find(part) >= 0;
}

// Header bytes 18 to 25 without their 0xFF fill, as escaped text.
CString HeaderFileNameText(const BYTE* header)
{
    int length = kGroupLength;
    while (length > 0 && header[kGroupOffset + length - 1] == 0xFF)
        --length;
    return CodesToEscapedText(header + kGroupOffset, length, 4);
}

CKesmoObject4* AsObject4(CObject* object)
{
    return dynamic_cast<CKesmoObject4*>(object);
}

// What comes after an object's data while reading a list: the object is filed into the list (when
// the list cannot take it, `refused` tells the sender or the user), or dropped when it is a second
// copy the user declines (SecondCopyDeclined), and when its class has further headers the next
// header is read.
enum class NextHeader { Read, Done, Failed };
template <class Medium, class Refused>
NextHeader FileAndReadNext(Medium* medium, CObList* list, CKesmoObject* object, int hasEnd, BYTE* header,
                           int& length, Refused refused)
{
    if (SecondCopyDeclined(list, object)) {
        delete object;
    } else if (!FileReadObject(list, object)) {
        refused();
        return NextHeader::Failed;
    }
    if (!hasEnd)
        return NextHeader::Done;
    if (!CKesmoObject4::ReadKesmoHeader(medium, header, length))
        return NextHeader::Failed;
    return CKesmoObject4::IsEndOfKesmoHeader(header, length) ? NextHeader::Done : NextHeader::Read;
}

// Before a collection's members are sent: a collection whose group name contains "File" shows one
// bar for all its members (six steps each), counted by records instead of per item.
void SetFileBarRange(CLinkCom* link, CKesmoObject* collection)
{
    const CString group = collection->GetGroupName();
    if (!Contains(group, "File"))
        return;
    link->m_nProgressMode = collection->GetRecordLimit();
    link->SetRecordCount(0);
    link->SetBarRangeEx(0, 6L * collection->GetChildCount(), group, 1);
    link->m_nNoRecordCount = 1;
}

// A list being read fails: the object in hand and the list go.
CObList* FailReading(CObList* list, CKesmoObject* object)
{
    delete object;
    DestroyKesObjList(list);
    return nullptr;
}
} // namespace

// ---- overrides of the base ---------------------------------------------------------------------

CKesmoObject4::CKesmoObject4() : CKesmoOlderObject(kGeneration4Rules) {}

CKesmoObject* CKesmoObject4::ConstructObject()
{
    return new (std::nothrow) CKesmoObject4;
}

CString CKesmoObject4::GetItemName(int item)
{
    return GetDataName(item);
}

short CKesmoObject4::GetObjectVersion()
{
    return 4;
}

void CKesmoObject4::ResetContent()
{
    CKesmoObject::ResetContent();
}

void CKesmoObject4::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    int item = 0;
    int element = 0;
    if (link->GetDirection() != 0) {
        item = m_nCurrentItem;
        element = m_nCurrentData;
    }
    const CString label = GetGroupName() + " " + DisplayText(GetDataName(item)) + " ";
    link->m_nProgressMode = 0;
    link->SetRecordCount(0);
    link->SetByteCount(0);
    link->SetBarRangeEx(0, long(GetDataLength(item, element, 0)), label, 1);
}

// ---- reading records ---------------------------------------------------------------------------

int CKesmoObject4::ReadDataRecord(CKesmoBinaryFile* file, unsigned& length)
{
    length = 0;
    const int last = GetItemCount() - 1;
    const int pieces = GetPartRecordCount(last, m_nCurrentData);
    for (int piece = 0; piece < pieces; ++piece) {
        const unsigned size = GetDataLength(last, m_nCurrentData, piece);
        const unsigned short position = RecordPosition(piece, pieces);
        if (size == 0) {
            // An empty piece still stands in the file as ':' and its checksum, and in the object as
            // an empty record; it ends the element.
            AllocRecord(-1, 0);
            BYTE none = 0;
            return file->ReadDataRecord(&none, 0, position, 0) ? 1 : 0;
        }
        BYTE* buffer = AllocRecord(-1, int(size));
        if (!buffer)
            return 0;
        if (!file->ReadDataRecord(buffer, long(size), position, 0))
            return 0;
        if (!CheckDataRecord(last, m_nCurrentData, piece, buffer, size)) {
            ShowRecordFileInvalid(file->GetName(), RefusedRecordText());
            return 0;
        }
        length += size;
    }
    return 1;
}

int CKesmoObject4::ReadDataRecord(CLinkCom* link, unsigned& length)
{
    length = 0;
    const int last = GetItemCount() - 1;
    const int pieces = GetPartRecordCount(last, m_nCurrentData);
    for (int piece = 0; piece < pieces; ++piece) {
        const unsigned size = GetDataLength(last, m_nCurrentData, piece);
        if (size == 0)
            continue;
        BYTE* buffer = AllocRecord(-1, int(size));
        if (!buffer)
            return 0;
        if (!link->ReadDataRecord(buffer, long(size), RecordPosition(piece, pieces), 0))
            return 0;
        if (!CheckDataRecord(last, m_nCurrentData, piece, buffer, size)) {
            if (link->WriteCode(kItemInvalid))
                link->ShowTransferFailure(RefusedRecordText());
            return 0;
        }
        length += size;
    }
    return link->WriteCode(kStatusOk) ? 1 : 0;
}

const char* CKesmoObject4::RefusedRecordText()
{
    return "a record does not fit its item";
}

// ---- sending -----------------------------------------------------------------------------------

int CKesmoObject4::AnswerItemHeld(CLinkCom* link, int item)
{
    const CString name = GetOwner() ? GetGroupName() : GetDataName(item);
    CKesAsciiCode text(name.GetString(), name.GetLength());
    text.BinToAscii(4);
    int answer = 0;
    return AnswerReplaceQuestion(link, text.GetStrData().GetString(), answer);
}

// ---- what the data classes supply --------------------------------------------------------------

CString CKesmoObject4::HeaderText(int item, int offset, int count)
{
    const BYTE* header = GetHeader(item);
    if (!header || offset < 0 || offset + count > kHeaderLength)
        return CString();
    return CodesToEscapedText(header + offset, count, 4);
}

CString CKesmoObject4::HeaderField(int item, int offset, int count)
{
    const BYTE* header = GetHeader(item);
    if (!header || offset < 0 || offset + count > kHeaderLength)
        return CString();
    return CString(header + offset, GetFilledLength(header + offset, count, 0xFF));
}

CString CKesmoObject4::DisplayText(const BYTE* codes, int count)
{
    if (!codes || count <= 0)
        return CString();
    CKesCgCode display(codes, count);
    display.BinToCg(4);
    return display.GetStrData();
}

namespace {
// The value of a header line from `pos` to a character of `delimiter`, a CR or LF or the line end,
// as it was written: blanks it begins with are kept.
CString ValueAsWritten(const CString& line, int pos, const char* delimiter)
{
    const char stop = delimiter ? delimiter[0] : '\0';
    int end = pos;
    while (end < line.GetLength()) {
        const char c = line[end];
        if ((stop != '\0' && c == stop) || c == '\r' || c == '\n' || c == '\0')
            break;
        ++end;
    }
    return line.Mid(pos, end - pos);
}

// Whether the text is blanks and tabs only (none: true).
bool IsBlanksOnly(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != ' ' && text[i] != '\t')
            return false;
    }
    return true;
}

// The codes of a header field with the 0xFF fill after them to `size` bytes.
CString FilledField(CString codes, int size)
{
    while (codes.GetLength() < size)
        codes += CString("\xFF", 1);
    return codes;
}

// The field ReadHeaderLines makes (over its 0xFF fill) of a code line written as `text` (its
// keyword, colon and spelled codes): the line as read up to its first line feed, its value (none
// when blanks only), at most `size` of its codes, then the fill.
CString HeaderFieldReadBack(const CString& text, const char* keyword, const char* delimiter, int size)
{
    const CString written = text + "\r\n";
    const CString line = written.Left(written.Find('\n') + 1);
    int pos = 0;
    CString value;
    if (!CKesmoTextFile::GetTokenExt(line, pos, ":", keyword) || !GetTextFieldValue(line, pos, delimiter, value))
        return FilledField(CString(), size);
    return FilledField(EscapedTextToCodes(ValueAsWritten(line, pos, delimiter), 4).Left(size), size);
}

// Refuses the text save of an item whose code line would read back as other codes: one message
// naming the item (its name codes spelled) and the line; 0 comes back and the old file stays.
int RefuseHeaderCodesReadBackOtherwise(CKesmoTextFile* file, const CString& group, const CString& name, const char* keyword)
{
    CString reason;
    reason.Format("%s \"%s\": its %s line holds codes that a text file would give back as other codes; a "
                  "record file (.kes) keeps them.",
                  group.GetString(), CodesToEscapedText(reinterpret_cast<const BYTE*>(name.GetString()), name.GetLength(), 4).GetString(),
                  keyword);
    ShowCatalogFileSaveFailed(file->GetName(), reason.GetString());
    return 0;
}
} // namespace

int CKesmoObject4::WriteHeaderLines(CKesmoTextFile* file, int item, const HeaderLine* lines, int count,
                                    const char* delimiter)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    CString communication;
    communication.Format("Communication SW:%d", header[kCommSwOffset]);
    if (!file->WriteLine("Format:" + HeaderText(item, kTagOffset, kTagLength)) || !file->WriteLine(communication) ||
        !file->WriteLine("Data Type:" + HeaderText(item, kDataTypeOffset, kDataTypeLength)))
        return 0;
    for (int i = 0; i < count; ++i) {
        const HeaderLine& line = lines[i];
        CString text = CString(line.keyword) + ":";
        switch (line.form) {
        case HeaderLine::Number:
            text.AppendFormat("%ld", long(UnpackBigEndian(header + line.offset, line.size)));
            break;
        case HeaderLine::Raw:
            text += CString(header + line.offset, line.size);
            break;
        case HeaderLine::Hex:
            text += BytesToHexText(header + line.offset, line.size);
            break;
        default:
            text += HeaderText(item, line.offset, line.size);
            if (line.form == HeaderLine::Codes &&
                HeaderFieldReadBack(text, line.keyword, delimiter, line.size) !=
                FilledField(CString(header + line.offset, GetFilledLength(header + line.offset, line.size, 0xFF)), line.size))
                return RefuseHeaderCodesReadBackOtherwise(file, GetGroupName(), GetItemName(item), line.keyword);
            break;
        }
        if (!file->WriteLine(text))
            return 0;
    }
    return 1;
}

int CKesmoObject4::ReadHeaderLines(CKesmoTextFile* file, BYTE* header, const HeaderLine* lines, int count,
                                   const char* delimiter)
{
    if (!file || !header)
        return 0;
    for (int i = 0; i < count; ++i) {
        const HeaderLine& field = lines[i];
        CString line;
        int pos = 0;
        if (FindTextField(file, field.keyword, line, pos) != TEXT_FIELD_FOUND)
            return 0;
        CString value;
        if (!GetTextFieldValue(line, pos, delimiter, value)) {
            if (field.required)
                return 0;
            continue;
        }
        BYTE* target = header + field.offset;
        switch (field.form) {
        case HeaderLine::Number:
            PackBigEndian(int(ParseTextNumber(value)), target, field.size);
            break;
        case HeaderLine::Codes: {
            // The writer puts the codes right after the colon: blanks they begin with are theirs.
            // Codes spelled as blanks only (the value's other characters spell no code) are no
            // value, as a line of blanks only is: the writer never writes such a field.
            const CString codes = EscapedTextToCodes(ValueAsWritten(line, pos, delimiter), 4).Left(field.size);
            if (IsBlanksOnly(CodesToEscapedText(reinterpret_cast<const BYTE*>(codes.GetString()), codes.GetLength(), 4)))
                continue;
            std::memcpy(target, codes.GetString(), std::size_t(codes.GetLength()));
            break;
        }
        case HeaderLine::Character:
            *target = BYTE(value[0]);
            break;
        case HeaderLine::Raw:
            std::memcpy(target, value.GetString(), std::size_t(std::min(value.GetLength(), field.size)));
            break;
        case HeaderLine::Hex: {
            // At most two digits for each byte of the field; a value that is not hexadecimal is a
            // fault.
            CString bytes;
            if (!HexTextToBytes(value.Left(2 * field.size), bytes))
                return 0;
            std::memcpy(target, bytes.GetString(), std::size_t(bytes.GetLength()));
            break;
        }
        }
    }
    return 1;
}

// ---- static entry points -----------------------------------------------------------------------

int CKesmoObject4::GetKesmoObjectType(const BYTE* header)
{
    return FindTagIndex(kTags, 6, header, kTagLength);
}

CKesmoObject4* CKesmoObject4::ConstructKesmoObject(const BYTE* header, int length)
{
    if (!header || length < kDataTypeOffset + kDataTypeLength)
        return nullptr;
    switch (GetKesmoObjectType(header)) {
    case TAG_TEXT:
        return CKes4Text::ConstructTextObject(header);
    case TAG_FUNCTION:
        return CKes4Function::ConstructFunctionObject(header);
    case TAG_VALUE:
        return CKes4Value::ConstructValueObject(header);
    case TAG_IMAGE:
        return CKes4Image::ConstructImageObject(header);
    case TAG_MEMORY:
        return CKes4Memory::ConstructMemoryObject(header);
    default:
        return nullptr;
    }
}

int CKesmoObject4::IsEndOfKesmoHeader(const BYTE* header, int /*length*/)
{
    return header && std::memcmp(header, "END", 3) == 0 ? 1 : 0;
}

int CKesmoObject4::IsScreenImage(const BYTE* /*header*/, int /*length*/)
{
    return 0;
}

CKesmoObject4* CKesmoObject4::ConstructItemObject(const BYTE* header, int length, int& answer)
{
    return ::ConstructItemObject<CKesmoObject4>(header, length, answer);
}

int CKesmoObject4::CheckKesmoHeader(const BYTE* header, int length)
{
    int answer = kStatusOk;
    delete ConstructItemObject(header, length, answer);
    return answer;
}

int CKesmoObject4::CheckLinkHeader(const BYTE* header, int length)
{
    int answer = kStatusOk;
    CKesmoObject4* object = ConstructItemObject(header, length, answer);
    if (object)
        answer = object->CheckLinkItem(object->GetItemCount() - 1);
    delete object;
    return answer;
}

int CKesmoObject4::ReadKesmoHeader(CLinkCom* link, BYTE* header, int& length)
{
    length = kHeaderLength;
    return link->ReadHeaderRecord(header, kHeaderLength, 0);
}

int CKesmoObject4::ReadKesmoHeader(CKesmoBinaryFile* file, BYTE* header, int& length)
{
    length = kHeaderLength;
    return file->ReadHeaderRecord(header, kHeaderLength, 0);
}

CObList* CKesmoObject4::ReceiveLinkData(CLinkCom* link, BYTE* header, int length)
{
    if (!link || !header)
        return nullptr;
    auto* list = new CObList;
    auto fail = [list](CKesmoObject* object) { return FailReading(list, object); };
    bool first = true;
    bool fileRun = false;
    for (;;) {
        int answer = kStatusOk;
        CKesmoObject4* object = ConstructItemObject(header, length, answer);
        if (object && answer == kStatusOk)
            answer = object->CheckLinkItem(object->GetItemCount() - 1);
        if (answer != kStatusOk) {
            RefuseItemHeader(link, answer);
            return fail(object);
        }
        // The first header was acknowledged by the caller; every later one is acknowledged here.
        if (!first) {
            if (!link->WriteCode(kStatusOk))
                return fail(object);
            if (fileRun) {
                // The bar counts the headers of one file and shows the name anew every sixth.
                int count = link->GetRecordCount() + 1;
                if (count > 5) {
                    count = 0;
                    link->SetBarRangeEx(0, 6, HeaderFileNameText(header), 1);
                }
                link->SetRecordCount(count);
            }
        }
        first = false;
        if (!object)
            return list;

        const int hasEnd = object->HasEndOfHeader();
        const CString fileName = object->GetFileName(0);
        if (!Contains(fileName, "File")) {
            link->m_nNoRecordCount = 0;
            fileRun = false;
            object->SetBarRange(link);
        } else if (!fileRun) {
            link->m_nProgressMode = object->GetRecordLimit();
            link->SetRecordCount(0);
            link->SetBarRangeEx(0, 6, fileName, 1);
            link->m_nNoRecordCount = 1;
            fileRun = true;
        }
        if (!object->ReadDataLoop(link))
            return fail(object);
        switch (FileAndReadNext(link, list, object, hasEnd, header, length,
                                [link] { link->WriteStatus(kStatusMemoryFull); })) {
        case NextHeader::Done: return list;
        case NextHeader::Failed: return fail(nullptr);
        case NextHeader::Read: break;
        }
    }
}

int CKesmoObject4::TransmitLinkData(CLinkCom* link, CObList* list, int nested)
{
    static const OlderLinkSender sender = {
        &SetFileBarRange,
        [](CKesmoObject* object, CLinkCom* l) {
            CKesmoObject4* object4 = AsObject4(object);
            return object4 ? object4->WriteDataLoop(l) : 0;
        },
        [](CLinkCom* l) { return l->Write(kEndRecord.data(), unsigned(kEndRecord.size())); },
    };
    return SendObjectsOverLink(link, list, nested, sender);
}

CObList* CKesmoObject4::LoadKesmoBinaryFile(CKesmoBinaryFile* file, BYTE* header, int length)
{
    static const RecordDataReader reader = {
        [](const BYTE* h, int n, int& answer) -> CKesmoObject* { return ConstructItemObject(h, n, answer); },
        [](CKesmoBinaryFile* f, BYTE* h, int& n) { return ReadKesmoHeader(f, h, n); },
        &IsEndOfKesmoHeader,
    };
    return LoadRecordDataBlocks(file, header, length, reader);
}

int CKesmoObject4::SaveKesmoBinaryFile(CKesmoBinaryFile* file, CObList* list, int nested)
{
    auto write = [](CKesmoObject* object, CKesmoBinaryFile* f) {
        CKesmoObject4* object4 = AsObject4(object);
        return object4 ? object4->WriteDataLoop(f) : 0;
    };
    return SaveRecordDataBlocks(file, list, nested, write, kEndRecord.data(), int(kEndRecord.size()));
}
