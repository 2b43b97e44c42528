/*
 * Reads generation-3 items from the link or from a record file and gives the value, program and
 * screen classes their common base. The static entry points pick a class by the header's type
 * code, store that header as the first item, run the read loop and convert what was stored. The
 * loop is written once for both media; the overloads of Acknowledge, AtLimit and Refuse supply the
 * differences. It asks virtual methods for counts, lengths and end marks, which usually look at
 * the stored header, so a header must be stored before its data can be read.
 */
#include "data/gen3/KesmoObject3.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/files/KesmoBinaryFile.h"
#include "common/link/LinkCom.h"
#include "data/KesObjList.h"
#include "data/LinkOpen.h"
#include "data/RecordDataFrame.h"
#include "data/RecordFileMessages.h"
#include "data/gen3/Kes3All.h"
#include "data/gen3/Kes3Graph.h"
#include "data/gen3/Kes3Program.h"
#include "data/gen3/Kes3Screen.h"
#include "data/gen3/Kes3Value.h"
#include "data/gen4/Gen4Header.h"

IMPLEMENT_DYNCREATE(CKesmoObject3, CKesmoObject)

namespace gen3 {
namespace {
// The place in this table is the type number: FindType returns the index and callers compare it
// with the TYPE_ constants, so both must keep the same order.
const char* const kTypeCodes[TYPE_COUNT] = {
    "P1", "PZ", "EN", "EP", "FN", "FP", "F1", "F6", "G1", "GA", "A1", "AA", "AM", "DM", "AD",
    "M1", "MA", "SS", "SR", "GR", "GF", "GT", "GP", "RT", "SD", "PD", "AL", "BU", "DD", "DC",
};
} // namespace

int FindType(const BYTE* header)
{
    return FindTagIndex(kTypeCodes, TYPE_COUNT, header, kTypeLength);
}

bool IsEndRecord(const BYTE* bytes, long length)
{
    // Only the first two bytes count, so a full-length record or header that starts with the marks
    // is an end record too. Null or fewer than two bytes is not.
    return bytes && length >= 2 && bytes[0] == kEndMark0 && bytes[1] == kEndMark1;
}
} // namespace gen3

using namespace gen3;

namespace {
// What differs between the link and a record file while reading: the link acknowledges every record
// and answers the calculator when the PC cannot take more; a file shows why it cannot be loaded.
int Acknowledge(CLinkCom* link)
{
    // A code that cannot be sent gives 0, which ends the reading as a failed read does.
    return link->WriteCode(gen4::kStatusOk) ? 1 : 0;
}
int Acknowledge(CKesmoBinaryFile* /*file*/)
{
    return 1;
}
// The record or item limit is reached: the calculator is told memory full (its answer is the
// result); a file fails.
int AtLimit(CLinkCom* link)
{
    return link->WriteStatus(gen4::kStatusMemoryFull);
}
int AtLimit(CKesmoBinaryFile* file)
{
    ShowRecordFileTooBig(file->GetName());
    return 0;
}
// An item would need more than one item may take: refused, and the reading fails.
int Refuse(CLinkCom* link)
{
    // Unlike in AtLimit, the result of sending is dropped: the reading fails even when the
    // calculator got the answer.
    link->WriteStatus(gen4::kStatusMemoryFull);
    return 0;
}
int Refuse(CKesmoBinaryFile* file)
{
    ShowRecordFileTooBig(file->GetName());
    return 0;
}
} // namespace

CKesmoObject3::CKesmoObject3() = default;

CKesmoObject3::~CKesmoObject3()
{
    DestroyContent();
}

CKesmoObject* CKesmoObject3::ConstructObject()
{
    return new (std::nothrow) CKesmoObject3;
}

short CKesmoObject3::GetObjectVersion()
{
    return 3;
}

void CKesmoObject3::ResetContent()
{
    DestroyContent();
    CKesmoObject::ResetContent();
}

void CKesmoObject3::DestroyContent()
{
    // Pointer and length are cleared together, so the length never describes a buffer that is
    // gone.
    m_p2ndHeader.reset();
    m_n2ndHeaderLength = 0;
}

long long CKesmoObject3::GetBarTotal()
{
    // A negative total means "not known" to SetBarRange, which then leaves the range to the base
    // class.
    return -1;
}

void CKesmoObject3::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    const long long total = GetBarTotal();
    if (total < 0) {
        CKesmoObject::SetBarRange(link);
        return;
    }
    // The total is counted in 64 bits but passed on as a long, so it is cut to the largest 32-bit
    // signed value.
    link->SetBarRange(0, long(std::min<long long>(total, 0x7FFFFFFF)), 0);
}

// ---- reading -----------------------------------------------------------------------------------

template <class Medium>
int CKesmoObject3::ReadLoop(Medium* medium)
{
    // The first header is already stored when this starts, so only the optional second header is
    // read before the data. The outer loop runs once per header, the inner one once per data
    // record. The result is 0 on failure and 1 when everything came; at a limit it is whatever
    // AtLimit gives.
    int length = 0;
    if (!Read2ndHeaderRecord(medium, length))
        return 0;
    m_nHeaderCount = GetItemCount();
    m_nClassCounter = 0;
    for (;;) {
        // The newest header decides the number and size of the records that follow it.
        const int last = GetItemCount() - 1;
        m_nDataCount = GetDataCount(last);
        long long itemBytes = 0;
        for (m_nCurrentData = 0;;) {
            if (StoredRecordCount() >= GetRecordLimit())
                return AtLimit(medium);
            if (m_nCurrentData >= m_nDataCount)
                break;
            // Sizes come from the calculator: one item takes no more than the generation-4 cap.
            itemBytes += GetDataLength(last, m_nCurrentData);
            // The sum is tested before the record is allocated, and it starts again at 0 with each
            // header. It is 64 bits wide, so adding 32-bit lengths up to the cap cannot wrap.
            if (itemBytes > gen4::kMaxItemBytes)
                return Refuse(medium);
            unsigned got = 0;
            if (!ReadDataRecord(medium, got))
                return 0;
            ++m_nCurrentData;
            // A record of length 0 is not stored. Without this test the last stored record, which
            // may belong to an earlier step, would be examined again.
            if (got != 0) {
                int size = 0;
                BYTE* record = GetRecord(StoredRecordCount() - 1, size, nullptr);
                // An end record finishes the whole reading, not just this item. It stays stored,
                // so converters have to stop at it themselves.
                if (IsEndOfDataRecord(record, unsigned(size)))
                    return 1;
            }
        }
        // A class without a closing header is complete once its one item has all its records.
        if (!HasEndOfHeader())
            return 1;
        if (GetItemCount() >= GetItemLimit())
            return AtLimit(medium);
        if (!ReadHeaderRecord(medium, length))
            return 0;
        ++m_nHeaderCount;
        // Length 0 means the class reads no header here, so the last item would be an old one.
        if (length != 0) {
            int size = 0;
            BYTE* header = GetItem(GetItemCount() - 1, size);
            // The closing header stays in the item list, and GetItemCount includes it.
            if (IsEndOfHeaderRecord(header, size))
                return 1;
        }
    }
}

int CKesmoObject3::ReadDataLoop(CKesmoBinaryFile* file)
{
    return file ? ReadLoop(file) : 0;
}

int CKesmoObject3::ReadDataLoop(CLinkCom* link)
{
    return link ? ReadLoop(link) : 0;
}

template <class Medium>
int CKesmoObject3::Read2ndHeader(Medium* medium, int& length)
{
    length = 0;
    // A second header left from an earlier reading goes first, so a class that has none ends up
    // with null and length 0.
    DestroyContent();
    const int size = Get2ndHeaderLength();
    if (size <= 0)
        return 1;
    // The parentheses zero the buffer, and nothrow turns a lack of memory into a null that the
    // next line tests.
    m_p2ndHeader.reset(new (std::nothrow) BYTE[std::size_t(size)]());
    if (!m_p2ndHeader)
        return 0;
    m_n2ndHeaderLength = size;
    if (!medium->ReadHeaderRecord(m_p2ndHeader.get(), size, 0))
        return 0;
    // The check comes first: a header the class refuses is never acknowledged.
    if (!Check2ndHeaderRecord(m_p2ndHeader.get(), size) || !Acknowledge(medium))
        return 0;
    length = size;
    return 1;
}

int CKesmoObject3::Read2ndHeaderRecord(CKesmoBinaryFile* file, int& length)
{
    return Read2ndHeader(file, length);
}

int CKesmoObject3::Read2ndHeaderRecord(CLinkCom* link, int& length)
{
    return Read2ndHeader(link, length);
}

template <class Medium>
int CKesmoObject3::ReadHeader(Medium* medium, int& length)
{
    length = 0;
    const int size = GetHeaderLength();
    if (size <= 0)
        return 1;
    // The item is made before its bytes arrive. After a failed read it stays in the list unfilled,
    // so the object must not be converted then; the entry points below drop it.
    BYTE* header = AllocItem(-1, size);
    if (!header)
        return 0;
    if (!medium->ReadHeaderRecord(header, size, 0))
        return 0;
    if (!CheckHeaderRecord(header, size) || !Acknowledge(medium))
        return 0;
    length = size;
    return 1;
}

int CKesmoObject3::ReadHeaderRecord(CKesmoBinaryFile* file, int& length)
{
    return ReadHeader(file, length);
}

int CKesmoObject3::ReadHeaderRecord(CLinkCom* link, int& length)
{
    return ReadHeader(link, length);
}

template <class Medium>
int CKesmoObject3::ReadData(Medium* medium, unsigned& length)
{
    length = 0;
    const int last = GetItemCount() - 1;
    // The length is asked for the record about to be read, because it can differ from record to
    // record within an item.
    const unsigned size = GetDataLength(last, m_nCurrentData);
    // Nothing is stored or acknowledged for an empty record, and the reading still goes on.
    if (size == 0)
        return 1;
    // ReadLoop has already tested the item's sum; this test also holds for a call from elsewhere
    // and keeps the conversion to int below in range.
    if (size > unsigned(gen4::kMaxItemBytes))
        return Refuse(medium);
    BYTE* record = AllocRecord(-1, int(size));
    if (!record)
        return 0;
    if (!medium->ReadDataRecord(record, long(size), KES_RECORD_WHOLE, m_nChecksumSkip))
        return 0;
    // As with headers, a record is acknowledged only after the class has accepted it.
    if (!CheckDataRecord(last, m_nCurrentData, record, size) || !Acknowledge(medium))
        return 0;
    length = size;
    return 1;
}

int CKesmoObject3::ReadDataRecord(CKesmoBinaryFile* file, unsigned& length)
{
    return ReadData(file, length);
}

int CKesmoObject3::ReadDataRecord(CLinkCom* link, unsigned& length)
{
    return ReadData(link, length);
}

// ---- what the classes supply -------------------------------------------------------------------

int CKesmoObject3::Get2ndHeaderLength()
{
    return 0;
}

int CKesmoObject3::GetHeaderLength()
{
    return kHeaderLength;
}

unsigned CKesmoObject3::GetDataLength(int item, int /*data*/)
{
    const unsigned size = HeaderNumber(GetHeader(item), kSizeOffset, 3);
    // The header's size counts two bytes more than the record holds: 100 means 98 to read. A size
    // of 0 or 1 gives 0, since the unsigned subtraction would otherwise wrap to a huge length.
    return size < 2 ? 0 : size - 2;
}

// This check and the two after it accept everything unless a class overrides them; returning 0
// from one stops the reading before the acknowledgement.
int CKesmoObject3::Check2ndHeaderRecord(BYTE* /*header*/, int /*length*/)
{
    return 1;
}

int CKesmoObject3::CheckHeaderRecord(BYTE* /*header*/, int /*length*/)
{
    return 1;
}

int CKesmoObject3::CheckDataRecord(int /*item*/, int /*data*/, BYTE* /*record*/, unsigned /*length*/)
{
    return 1;
}

int CKesmoObject3::IsEndOfHeaderRecord(BYTE* header, int length)
{
    return IsEndRecord(header, length) ? 1 : 0;
}

int CKesmoObject3::IsEndOfDataRecord(BYTE* record, unsigned length)
{
    return IsEndRecord(record, long(length)) ? 1 : 0;
}

BYTE* CKesmoObject3::GetHeader(int item)
{
    int length = 0;
    BYTE* header = GetItem(item, length);
    // A stored item shorter than a full header counts as missing, so callers may read any byte
    // within kHeaderLength after a null test.
    return header && length >= kHeaderLength ? header : nullptr;
}

BYTE* CKesmoObject3::GetDataBytes(int index, int length)
{
    int size = 0;
    BYTE* record = CKesmoObject::GetRecord(index, size, nullptr);
    // A longer record is accepted; the promise is only that `length` bytes can be read.
    return record && size >= length ? record : nullptr;
}

const BYTE* CKesmoObject3::TakeRecord(int& next, unsigned length)
{
    static const BYTE none = 0;
    // Empty records were never stored, so they must not use up an index. The static byte gives a
    // non-null pointer, which keeps "empty" apart from "missing"; nothing may be read through it.
    if (length == 0)
        return &none;
    // `next` moves on even when the record is missing or too short.
    return GetDataBytes(next++, int(length));
}

bool CKesmoObject3::IsR8(const BYTE* header)
{
    return header && header[2] == 'R' && header[3] == '8';
}

unsigned CKesmoObject3::HeaderNumber(const BYTE* header, int offset, int length)
{
    // The highest byte comes first: bytes 01 02 give 258. A null header gives 0, which the callers
    // take as no records or no length.
    return header ? unsigned(UnpackBigEndian(header + offset, length)) : 0;
}

// ---- value cells -------------------------------------------------------------------------------

BYTE* CKesmoObject3::Convert8to10(const BYTE* source, BYTE* target, int length)
{
    if (!target || length <= 0)
        return target;
    // Clearing first makes a null source give an all-zero cell and leaves zeros after the tenth
    // byte when `length` is larger.
    std::memset(target, 0, std::size_t(length));
    if (!source)
        return target;
    BYTE cell[kValue10] = {};
    const BYTE first = source[0];
    // The source must hold all 8 bytes, even when `length` asks for fewer in the target.
    const BYTE last = source[7];
    const BYTE low = first & 0x0F;
    // The first byte is split: its high half becomes cell byte 0 and its low half only selects the
    // codes below. Bytes 1 to 6 move unchanged, and cell byte 7 stays 0.
    cell[0] = BYTE(first >> 4);
    std::memcpy(cell + 1, source + 1, 6);
    // A high half of A in the last byte is moved into cell byte 8. With low half 6, a last byte of
    // A7 gives 5A 07; with another low half it gives 0A 07.
    if ((last >> 4) == 0x0A) {
        cell[8] = low == 6 ? 0x5A : 0x0A;
        cell[9] = last & 0x0F;
    } else {
        cell[8] = (low == 5 || low == 6) ? 0x50 : 0x00;
        cell[9] = last;
        // Low half 6 gets both marks, 50 and 01, so byte 8 becomes 51; 5 gives 50, 1 gives 01 and
        // the rest 00. The last byte is kept whole.
        if (low == 1 || low == 6)
            cell[8] |= 0x01;
    }
    std::memcpy(target, cell, std::size_t(std::min(length, kValue10)));
    return target;
}

// ---- static entry points -----------------------------------------------------------------------

int CKesmoObject3::GetKesmoObjectType(const BYTE* header)
{
    const int type = FindType(header);
    return type == TYPE_BU ? 0 : type;
}

int CKesmoObject3::IsScreenImage(const BYTE* header, int /*length*/)
{
    const int type = FindType(header);
    return type == TYPE_DD || type == TYPE_DC ? 1 : 0;
}

CKesmoObject3* CKesmoObject3::ConstructKesmoObject(const BYTE* header, int length)
{
    // The length is tested first because FindType compares the type code's bytes. Null is also the
    // result for an unknown code and for a lack of memory.
    if (!header || length < kTypeLength)
        return nullptr;
    switch (FindType(header)) {
    case TYPE_P1: return new (std::nothrow) CKes3ProgramOne;
    case TYPE_PZ: return new (std::nothrow) CKes3ProgramAll;
    case TYPE_EN: return new (std::nothrow) CKes3EditorOne;
    case TYPE_EP: return new (std::nothrow) CKes3EditorPasswordOne;
    case TYPE_FN: return new (std::nothrow) CKes3EditorAll;
    case TYPE_FP: return new (std::nothrow) CKes3EditorPasswordAll;
    case TYPE_F1: return new (std::nothrow) CKes3FunctionMemoryOne;
    case TYPE_F6: return new (std::nothrow) CKes3FunctionMemoryAll;
    case TYPE_G1: return new (std::nothrow) CKes3GraphFunctionOne;
    case TYPE_GA: return new (std::nothrow) CKes3GraphFunctionAll;
    case TYPE_A1: return new (std::nothrow) CKes3DynamicGraphOne;
    case TYPE_AA: return new (std::nothrow) CKes3DynamicGraphAll;
    case TYPE_AM:
    case TYPE_DM:
    case TYPE_AD: return new (std::nothrow) CKes3VariableMemory;
    case TYPE_M1: return new (std::nothrow) CKes3MatrixOne;
    case TYPE_MA: return new (std::nothrow) CKes3MatrixAll;
    case TYPE_SS: return new (std::nothrow) CKes3StatisticsSdData;
    case TYPE_SR: return new (std::nothrow) CKes3StatisticsRegData;
    case TYPE_GR: return new (std::nothrow) CKes3Range;
    case TYPE_GF: return new (std::nothrow) CKes3Factor;
    case TYPE_GT: return new (std::nothrow) CKes3TableFunctionOne;
    case TYPE_GP: return new (std::nothrow) CKes3TableFunctionAll;
    case TYPE_RT: return new (std::nothrow) CKes3TableRecursion;
    case TYPE_SD: return new (std::nothrow) CKes3EquationSimultaneous;
    case TYPE_PD: return new (std::nothrow) CKes3EquationPolynomial;
    case TYPE_AL: return new (std::nothrow) CKes3All;
    case TYPE_BU: return new (std::nothrow) CKes3BackUp;
    case TYPE_DD: return new (std::nothrow) CKes3DisplayData;
    case TYPE_DC: return new (std::nothrow) CKes3DisplayColor;
    default: return nullptr;
    }
}

CObList* CKesmoObject3::ReceiveLinkData(CLinkCom* link, BYTE* header, int length)
{
    if (!link || !header)
        return nullptr;
    // The reading object is deleted on every return; what the caller gets is the list that
    // ConvertObject built.
    std::unique_ptr<CKesmoObject3> object(ConstructKesmoObject(header, length));
    // Storing the header must come before SetBarRange and the read loop, as both ask methods that
    // look at the first item.
    if (!object || object->AddItem(header, length, 0) < 0)
        return nullptr;
    object->SetBarRange(link);
    if (!object->ReadDataLoop(link))
        return nullptr;
    CObList* list = object->ConvertObject();
    // A conversion that gives an empty list is treated like a failed one, so callers need to test
    // only for null.
    if (list && list->IsEmpty()) {
        DestroyKesObjList(list);
        return nullptr;
    }
    // The protocol has no answer to data already taken: an item without a name (a name field of
    // fill only) is dropped with the transfer, and the message says why, as a newer generation's
    // refusal of such a header does.
    if (list && !EveryItemNamed(list)) {
        DestroyKesObjList(list);
        link->ShowTransferFailure(kUnnamedReceivedText);
        return nullptr;
    }
    return list;
}

CObList* CKesmoObject3::LoadKesmoBinaryFile(CKesmoBinaryFile* file, BYTE* header, int length)
{
    if (!file || !header)
        return nullptr;
    std::unique_ptr<CKesmoObject3> object(ConstructKesmoObject(header, length));
    if (!object || object->AddItem(header, length, 0) < 0)
        return nullptr;
    if (!object->ReadDataLoop(file))
        return nullptr;
    // Unlike on the link, the list goes back as it is: emptiness and missing names are not tested
    // here.
    return object->ConvertObject();
}
