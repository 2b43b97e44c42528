#include "data/gen5/KesmoObject5.h"

#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/codes/CgCode.h"
#include "common/files/KesmoBinaryFile.h"
#include "common/link/LinkCom.h"
#include "common/link/SerialOptions.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/LinkOpen.h"
#include "data/ObjectFiling.h"
#include "data/RecordDataFrame.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5Collection.h"
#include "data/gen5/Kes5Mcs.h"
#include "data/gen5/Kes5Addin.h"
#include "data/gen5/Kes5Special.h"

IMPLEMENT_DYNCREATE(CKesmoObject5, CKesmoObject)

using namespace gen5;

namespace {
// The answer to a replace question about an item of a dynamic-graph memory, kept for the rest of
// one transmission.
int rememberedReplaceAnswer = 0;

// The rules of generation 5 in the loops it shares with generation 4.
const OlderGenerationRules kGeneration5Rules = {
    kHeaderLength, kMaxItemBytes,
    true,  // the record limit is checked after the last part too
    false, // an empty record is left out
    true,  // a refused header fails the sending
};

CKesmoObject5* AsObject5(CObject* object)
{
    return dynamic_cast<CKesmoObject5*>(object);
}

CKesmoObject5* ConstructItemObject(const BYTE* header, int length, int& answer)
{
    return ::ConstructItemObject<CKesmoObject5>(header, length, answer);
}

// The baud rate that a model header's 6 baud bytes give: decimal digits, then nothing but 0xFF
// fill; it must be one of the rates the option keywords know. 0 otherwise.
DWORD HeaderBaudRate(const BYTE* header)
{
    const BYTE* text = header + kBaudOffset;
    DWORD rate = 0;
    int digits = 0;
    while (digits < kBaudLength && text[digits] >= '0' && text[digits] <= '9') {
        rate = rate * 10 + DWORD(text[digits] - '0');
        ++digits;
    }
    if (digits == 0)
        return 0;
    for (int i = digits; i < kBaudLength; ++i) {
        if (text[i] != 0xFF)
            return 0;
    }
    for (const CommOptionKeywordRow* row = CommOptionKeyword; row->keyword; ++row) {
        if (row->kind == COMMOPT_BAUD && DWORD(row->value) == rate)
            return rate;
    }
    return 0;
}

// The option string that opens the link's device again with the line settings of the calculator's
// model header: empty when the settings are not acceptable. A USB device has no line settings: it is
// opened again on its own path.
CString ReopenOption(CLinkCom* link, const BYTE* header, int twoStopBits)
{
    const CString port = link->GetDeviceName();
    const CString option = CKesmoObject5::GetCommOption(header, port, twoStopBits);
    const tagCONNECT_DEVICE* device = link->GetConnectDevice();
    if (option.IsEmpty() || (device && device->nLinkKind == LINK_SERIAL))
        return option;
    return port;
}
} // namespace

// ---- overrides of the base ---------------------------------------------------------------------

CKesmoObject5::CKesmoObject5() : CKesmoOlderObject(kGeneration5Rules) {}

CKesmoObject* CKesmoObject5::ConstructObject()
{
    return new (std::nothrow) CKesmoObject5;
}

short CKesmoObject5::GetObjectVersion()
{
    return 5;
}

void CKesmoObject5::GetBarItem(CLinkCom* link, int& item, int& part) const
{
    item = 0;
    part = 0;
    if (link->GetDirection() != 0) {
        item = m_nCurrentItem;
        part = m_nCurrentData;
    }
}

void CKesmoObject5::SetItemBarRange(CLinkCom* link, int item, int part, const CString& label)
{
    link->m_nProgressMode = 0;
    link->SetRecordCount(0);
    link->SetByteCount(0);
    const unsigned length = GetDataLength(item, part, 0);
    if (length != 0)
        link->SetBarRangeEx(0, long(length), label, 1);
}

void CKesmoObject5::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    int item = 0;
    int part = 0;
    GetBarItem(link, item, part);
    SetItemBarRange(link, item, part, GetGroupName() + " " + DisplayText(GetItemName(item)) + " ");
}

// ---- reading records ---------------------------------------------------------------------------

int CKesmoObject5::ReadDataRecord(CKesmoBinaryFile* file, unsigned& length)
{
    length = 0;
    const int last = GetItemCount() - 1;
    const int n = GetPartRecordCount(last, m_nCurrentData);
    for (int i = 0; i < n; ++i) {
        const unsigned size = GetDataLength(last, m_nCurrentData, i);
        BYTE* buffer = AllocRecord(-1, int(size));
        // An empty record stands in the object but not in the file: the writer leaves it out.
        if (size == 0)
            return 1;
        if (!buffer)
            return 0;
        if (!file->ReadDataRecord(buffer, long(size), RecordPosition(i, n), 0))
            return 0;
        if (!CheckDataRecord(last, m_nCurrentData, i, buffer, size))
            return 0;
        length += size;
    }
    return 1;
}

int CKesmoObject5::ReadDataRecord(CLinkCom* link, unsigned& length)
{
    length = 0;
    const int last = GetItemCount() - 1;
    const int n = GetPartRecordCount(last, m_nCurrentData);
    for (int i = 0; i < n; ++i) {
        const unsigned size = GetDataLength(last, m_nCurrentData, i);
        BYTE* buffer = AllocRecord(-1, int(size));
        if (!buffer) {
            if (size == 0)
                continue;
            return 0;
        }
        if (!link->ReadDataRecord(buffer, long(size), RecordPosition(i, n), 0))
            return 0;
        length += size;
    }
    if (length != 0 && !link->WriteCode(kStatusOk))
        return 0;
    return 1;
}

// ---- sending -----------------------------------------------------------------------------------

int CKesmoObject5::AnswerItemHeld(CLinkCom* link, int item)
{
    const CString itemName = GetItemName(item);
    if (itemName.Find("D_MEMG") >= 0) {
        // Dynamic-graph memories are not asked about: they follow the last answer given in this
        // transmission, and are left out while there is none. The calculator answers the replace
        // answer with a status byte either way; left unread, it would be taken for the answer to the
        // data record that follows, and every later answer would be read one step late.
        if (rememberedReplaceAnswer == kStatusOk) {
            return link->WriteStatus(kStatusOk) && link->ReadStatus() && link->TimeWait(link->m_dwThirdPause) ? 1
                                                                                                               : 0;
        }
        if (!link->WriteStatus(kStatusSkip) || !link->ReadStatus())
            return 0;
        link->SetStatus(kStatusSkip);
        return 1;
    }
    const CString name = GetOwner() ? GetOptionName(item) : itemName;
    int answer = 0;
    const int answered = AnswerReplaceQuestion(link, name.GetString(), answer);
    // A yes or a no given holds for the dynamic-graph memories that follow; a cancel changes nothing.
    if (answer == kStatusOk || answer == kStatusSkip)
        rememberedReplaceAnswer = answer;
    return answered;
}

int CKesmoObject5::GetRememberedReplaceAnswer()
{
    return rememberedReplaceAnswer;
}

// ---- what the data classes supply --------------------------------------------------------------

CString CKesmoObject5::GetOptionName(int /*item*/)
{
    return CString();
}

CString CKesmoObject5::DisplayText(const BYTE* codes, int count)
{
    if (!codes || count <= 0)
        return CString();
    CKesCgCode display(codes, count);
    display.BinToCg(5);
    return display.GetStrData();
}

// ---- static entry points -----------------------------------------------------------------------

int CKesmoObject5::GetKesmoObjectType(const BYTE* header)
{
    return FindTagIndex(kTags, kTagCount, header, kTagLength);
}

CKesmoObject5* CKesmoObject5::ConstructKesmoObject(const BYTE* header, int length)
{
    if (!header || length < kHeaderLength)
        return nullptr;
    switch (GetKesmoObjectType(header)) {
    case TAG_ITEM:
        return CKes5Mcs::ConstructMcsObject(header, length);
    case TAG_BACKUP:
        return new (std::nothrow) CKes5BackUp;
    case TAG_ADDIN:
        return new (std::nothrow) CKes5Addin;
    case TAG_BACKUP2:
    case TAG_ADDIN2:
        return new (std::nothrow) CKes5ClassSet;
    case TAG_SETUP:
        return new (std::nothrow) CKes5Special;
    default:
        return nullptr;
    }
}

int CKesmoObject5::IsEndOfKesmoHeader(const BYTE* header, int /*length*/)
{
    return header && std::memcmp(header, "END1", kTagLength) == 0 ? 1 : 0;
}

int CKesmoObject5::IsScreenImage(const BYTE* /*header*/, int /*length*/)
{
    return 0;
}

int CKesmoObject5::ReadKesmoHeader(CLinkCom* link, BYTE* header, int& length)
{
    length = kHeaderLength;
    return link->ReadHeaderRecord(header, kHeaderLength, 0);
}

int CKesmoObject5::ReadKesmoHeader(CKesmoBinaryFile* file, BYTE* header, int& length)
{
    length = kHeaderLength;
    return file->ReadHeaderRecord(header, kHeaderLength, 0);
}

CObList* CKesmoObject5::ReceiveLinkData(CLinkCom* link, BYTE* header, int length)
{
    if (!link || !header)
        return nullptr;
    auto* list = new CObList;
    auto fail = [list](CKesmoObject* object) -> CObList* {
        delete object;
        DestroyKesObjList(list);
        return nullptr;
    };
    // A transfer of nothing: the end header comes first.
    if (IsEndOfKesmoHeader(header, length))
        return list;
    for (;;) {
        int answer = kStatusOk;
        CKesmoObject5* object = ConstructItemObject(header, length, answer);
        if (answer != kStatusOk) {
            RefuseItemHeader(link, answer);
            return fail(nullptr);
        }
        if (!object) {
            // No class takes the header: it is declined and the next one read.
            if (!link->WriteCode(kStatusSkip) || !ReadKesmoHeader(link, header, length))
                return fail(nullptr);
            if (IsEndOfKesmoHeader(header, length))
                return list;
            continue;
        }
        if (!link->WriteCode(kStatusOk))
            return fail(object);
        const int hasEnd = object->HasEndOfHeader();
        link->m_nNoRecordCount = 0;
        object->SetBarRange(link);
        if (!object->ReadDataLoop(link))
            return fail(object);
        // A second copy of an item already received replaces the first only when the user says so.
        if (SecondCopyDeclined(list, object)) {
            delete object;
        } else if (!FileReadObject(list, object)) {
            link->WriteStatus(kStatusMemoryFull);
            return fail(nullptr);
        }
        if (!hasEnd)
            return list;
        if (!ReadKesmoHeader(link, header, length))
            return fail(nullptr);
        if (IsEndOfKesmoHeader(header, length))
            return list;
    }
}

int CKesmoObject5::TransmitLinkData(CLinkCom* link, CObList* list, int nested)
{
    if (!link)
        return 0;
    if (!list || list->IsEmpty())
        return 1;
    if (nested == 0) {
        rememberedReplaceAnswer = 0;
        if (!ReceiveCommAdvisabilityCode(link))
            return 0;
    }
    static const OlderLinkSender sender = {
        &SetCollectionBarRange,
        [](CKesmoObject* object, CLinkCom* l) {
            CKesmoObject5* object5 = AsObject5(object);
            return object5 ? object5->WriteDataLoop(l) : 0;
        },
        &WriteEndHeader,
    };
    return SendObjectsOverLink(link, list, nested, sender);
}

CString CKesmoObject5::GetCommOption(const BYTE* header, const CString& portName, int twoStopBits)
{
    if (!header)
        return CString();
    const DWORD rate = HeaderBaudRate(header);
    const char* parity = nullptr;
    switch (header[kParityOffset]) {
    case 'E': parity = "EVEN"; break;
    case 'N': parity = "NONE"; break;
    case 'O': parity = "ODD"; break;
    default: break;
    }
    if (rate == 0 || !parity)
        return CString();
    CString option = portName;
    option.AppendFormat(":%lu:%s:BIT8", static_cast<unsigned long>(rate), parity);
    option += twoStopBits ? ":STOP2" : ":STOP1";
    return option;
}

int CKesmoObject5::SendCommAdvisabilityCode(CLinkCom* link, const BYTE* header, int twoStopBits)
{
    if (!link || !header)
        return 0;
    if (!link->WriteHeaderRecord(header, kHeaderLength))
        return 0;
    switch (link->GetStatus()) {
    case kStatusOk:
        return link->WriteStatus(kStatusOk) && link->TimeWait(link->m_dwHandshakePause) ? 1 : 0;
    case kStatusSkip: {
        // The calculator asks for the line settings of its header. Settings that are not acceptable
        // are refused (0x22, "Data attribution error") before the calculator is told yes.
        const CString option = ReopenOption(link, header, twoStopBits);
        if (option.IsEmpty()) {
            link->WriteStatus(kStatusInvalid);
            return 0;
        }
        if (!link->WriteStatus(kStatusOk) || !link->Reopen(option))
            return 0;
        return link->TimeWait(link->m_dwHandshakePause);
    }
    case kStatusInvalid:
        return 0;
    default:
        return 1;
    }
}

int CKesmoObject5::ReceiveCommAdvisabilityCode(CLinkCom* link)
{
    if (!link)
        return 0;
    if (!link->WriteHeaderRecordTrVer5(kModelHeader.data(), kHeaderLength))
        return 0;
    BYTE answer[kHeaderLength];
    if (!link->ReadHeaderRecord(answer, kHeaderLength, 0))
        return 0;
    if (!link->WriteStatus(kStatusOk) || !link->ReadStatus())
        return 0;
    if (link->GetStatus() != kStatusSkip)
        return 1;
    // The calculator declines the PC's settings: the port goes over to those of its answer, when
    // they are acceptable.
    const CString option = ReopenOption(link, answer, 1);
    if (option.IsEmpty()) {
        link->WriteStatus(kStatusInvalid);
        return 0;
    }
    if (!link->Reopen(option))
        return 0;
    return link->TimeWait(link->m_dwHandshakePause);
}

int CKesmoObject5::WriteEndHeader(CLinkCom* link)
{
    return link && link->WriteHeaderRecordTrVer5(kEndHeader.data(), kHeaderLength) ? 1 : 0;
}

CObList* CKesmoObject5::LoadKesmoBinaryFile(CKesmoBinaryFile* file, BYTE* header, int length)
{
    static const RecordDataReader reader = {
        [](const BYTE* h, int n, int& answer) -> CKesmoObject* { return ConstructItemObject(h, n, answer); },
        [](CKesmoBinaryFile* f, BYTE* h, int& n) { return ReadKesmoHeader(f, h, n); },
        &IsEndOfKesmoHeader,
    };
    return LoadRecordDataBlocks(file, header, length, reader);
}

int CKesmoObject5::SaveKesmoBinaryFile(CKesmoBinaryFile* file, CObList* list, int nested)
{
    auto write = [](CKesmoObject* object, CKesmoBinaryFile* f) {
        CKesmoObject5* object5 = AsObject5(object);
        return object5 ? object5->WriteDataLoop(f) : 0;
    };
    return SaveRecordDataBlocks(file, list, nested, write, kEndRecord.data(), int(kEndRecord.size()));
}
