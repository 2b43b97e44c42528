/*
 * Carries setup records whose whole content is the item header, between memory, text files and the
 * link. ReadHeaderRecord takes the text lines in the order in which WriteHeaderRecord puts them
 * out, so the two must change together. The data side agrees on there being nothing: counts and
 * lengths are zero, writing a part succeeds without output, and reading one only moves the file
 * past the block. Over the link, WriteDataLoop sends headers and lets the answer to each decide
 * whether the next one goes out.
 */
#include "data/gen5/Kes5Special.h"

#include <new>

#include "common/Messages.h"
#include "common/files/KesmoTextFile.h"
#include "data/KesDataStrings.h"
#include "data/CollectionMerge.h"
#include "data/TextDataFrame.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Gen5Text.h"
#include "data/gen5/Kes5Collection.h"

IMPLEMENT_DYNCREATE(CKes5Special, CKesmoObject5)

using namespace gen5;

namespace {
constexpr int kNumberOffset = 4;
constexpr int kRecursionTypeOffset = 5;
constexpr int kSetupOptionOffset = 6;
// The option name is the last field read or written here, so its end bounds every fixed offset
// into the header.
static_assert(kSetupOptionOffset + kOptionLength <= kHeaderLength);
} // namespace

CKesmoObject* CKes5Special::ConstructObject()
{
    return new (std::nothrow) CKes5Special;
}

// Falls back to the object itself when no container comes back, so the caller still has an object
// to file.
CKesmoObject* CKes5Special::ConstructListObject()
{
    CKesmoObject* data = PutIntoNewContainer<CKes5DrawData>(this);
    return data ? data : this;
}

int CKes5Special::GetNameCount()
{
    return 0;
}

CString CKes5Special::GetGroupName()
{
    return "Special";
}

CString CKes5Special::GetItemName(int /*item*/)
{
    return CString();
}

int CKes5Special::GetRecordIndex(int /*item*/, int /*part*/)
{
    return -1;
}

int CKes5Special::GetDataCount(int /*item*/)
{
    return 0;
}

int CKes5Special::GetDataClass()
{
    return 1;
}

int CKes5Special::IsTypeOf(CKesmoObject* other)
{
    return CKesmoObject::IsTypeOf(other) ? 1 : 0;
}

// Merging an object into itself must return early: the loop would add to the list it walks, and
// deleteSource would destroy this object. On failure the source is not deleted, whatever
// deleteSource says, and headers added before it stay.
CKesmoObject* CKes5Special::MergeObject(CKesmoObject* source, int deleteSource)
{
    if (!source)
        return nullptr;
    if (source == this)
        return source;
    for (int i = 0; i < source->GetItemCount(); ++i) {
        int length = 0;
        const BYTE* header = source->GetItem(i, length);
        if (!header || AddItem(header, length, 1) < 0) {
            ErrorMessage(IDS_DATA_MEMORY_LOW);
            return nullptr;
        }
    }
    if (!deleteSource)
        return source;
    delete source;
    return SharedEmptyObject();
}

int CKes5Special::GetViewType(int /*mode*/, int /*item*/)
{
    return 0;
}

// Makes ReceiveLinkData read another header after this object; with 0 it would return its list at
// once.
int CKes5Special::HasEndOfHeader()
{
    return 1;
}

// No bytes are compared; only a missing stored header, a zero length (1) or a missing other header
// (-1) counts as different.
int CKes5Special::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length)
{
    if (!stored || length == 0)
        return 1;
    return other ? 0 : -1;
}

unsigned CKes5Special::GetDataLength(int /*item*/, int /*part*/, int /*index*/)
{
    return 0;
}

CString CKes5Special::GetOptionName(int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return CString();
    return CString(header + kSetupOptionOffset, GetFilledLength(header + kSetupOptionOffset, kOptionLength, 0xFF));
}

int CKes5Special::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    if (!file || !header || length < unsigned(kHeaderLength))
        return 0;
    static const char* const keywords[] = {kTextFrameHeader, "Format", "Type Number", "File Name",
                                           "Option Name", "Number", "RecrTypeData"};
    // All seven keywords must be found, though the frame line, "Type Number" and "File Name" give
    // no value. Header bytes outside the stored fields stay as the caller set them.
    for (int k = 0; k < 7; ++k) {
        CString line;
        int pos = 0;
        if (FindTextField(file, keywords[k], line, pos) != TEXT_FIELD_FOUND)
            return 0;
        CString value;
        switch (k) {
        case 1:
            if (!GetTextFieldValue(line, pos, " \t", value))
                return 0;
            StoreEscapedText(value, 5, header, kTagLength);
            break;
        case 4:
            StoreCodeFieldValue(line, pos, header + kSetupOptionOffset, kOptionLength);
            break;
        case 5:
        case 6:
            if (!GetTextFieldValue(line, pos, " \t", value))
                return 0;
            // Only the low byte is kept: "Number:258" stores 2 at offset 4.
            header[k == 5 ? kNumberOffset : kRecursionTypeOffset] = BYTE(ParseTextNumber(value) & 0xFF);
            break;
        default:
            break;
        }
    }
    return 1;
}

int CKes5Special::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    // Lines before the end mark are dropped; an empty line or the end of the file fails the read.
    for (;;) {
        if (!file->ReadLine(line) || line.IsEmpty())
            return 0;
        CString token;
        if (!GetTextFieldValue(line, 0, " \t", token))
            return 0;
        if (TextBeginsWith(token, kTextFrameEnd))
            return 1;
    }
}

int CKes5Special::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    const BYTE* header = GetHeader(item);
    if (!header)
        return 0;
    CString number;
    number.Format("Number:%d", header[kNumberOffset]);
    CString recursion;
    recursion.Format("RecrTypeData:%d", header[kRecursionTypeOffset]);
    // The two lines without a value are written because ReadHeaderRecord fails without them. The
    // first failed write stops the rest.
    return file->WriteLine("Format:" + CodesToEscapedText(header, kTagLength, 5)) && file->WriteLine("Type Number:") &&
                   file->WriteLine("File Name:") &&
                   file->WriteLine("Option Name:" +
                                   CodesToEscapedText(header + kSetupOptionOffset, kOptionLength, 5)) &&
                   file->WriteLine(number) && file->WriteLine(recursion)
               ? 1
               : 0;
}

int CKes5Special::WriteDataRecord(CKesmoTextFile* /*file*/, int /*item*/, int /*part*/)
{
    return 1;
}

int CKes5Special::WriteDataLoop(CLinkCom* link)
{
    const int items = GetItemCount();
    // The member itself counts, since GetBarItem reads it for the progress bar while sending.
    for (m_nCurrentItem = 0; m_nCurrentItem < items; ++m_nCurrentItem) {
        if (!CKesmoObject5::WriteHeaderRecord(link, m_nCurrentItem))
            return 0;
        const int answer = HeaderAnswer(link);
        // kHeaderEnd stops the loop as a success with the remaining headers unsent; any other
        // answer but kHeaderGoOn fails the sending.
        if (answer != kHeaderGoOn)
            return answer == kHeaderEnd ? 1 : 0;
    }
    return 1;
}
