/*
 * Handles items that consist of one header and one string of calculator codes. Since each item
 * owns exactly one record, the item index doubles as the record index, and most methods only pass
 * the right header offsets to the shared code-record helpers of the base. The capacity in the
 * header has to stay the record's length plus 2, so whatever replaces a record must also update
 * it. Programs add the round trip through an editor: Write shows the name line and the codes, Read
 * turns the edited text back into a record. Function memories are shown together as one list.
 */
#include "data/gen4/Kes4Text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "common/Messages.h"
#include "common/codes/CgCode.h"
#include "common/files/KesmoTextFile.h"
#include "common/link/LinkCom.h"
#include "data/DataSinks.h"
#include "data/KesDataStrings.h"
#include "data/LinkOpen.h"
#include "data/ProgramText.h"
#include "data/RecordDataFrame.h"
#include "data/TextDataFrame.h"
#include "data/gen4/Gen4Header.h"

IMPLEMENT_DYNCREATE(CKes4Text, CKesmoObject4)
IMPLEMENT_DYNCREATE(CKes4ProgramFile, CKes4Text)
IMPLEMENT_DYNCREATE(CKes4FunctionMemory, CKes4Text)

using namespace gen4;

namespace kes4_text {
namespace {
// The header lines after the three that every block begins with, in file order.
using Line = CKesmoObject4::HeaderLine;
// The rows drive both the writer and the reader of the header block. The name and group rows use
// the same offsets as CompareHeaderRecord's fields, so what identifies an item survives a trip
// through a text file.
const Line kLines[] = {
    {"Capacity", kTextCapacityOffset, 4, Line::Number, true},
    {"File Name", kNameOffset, kNameLength, Line::Codes, true},
    {"Group Name", kGroupOffset, kGroupLength, Line::Codes, false},
    {"Password", kTextPasswordOffset, 8, Line::Codes, false},
    {"Option1", kTextOptionOffset, 2, Line::Codes, false},
    {"Option2", kTextOptionOffset + 2, 2, Line::Codes, false},
    {"Option3", kTextOptionOffset + 4, 2, Line::Codes, false},
    {"Option4", kTextOptionOffset + 6, 2, Line::Codes, false},
};
constexpr int kLineCount = int(sizeof kLines / sizeof kLines[0]);
} // namespace
} // namespace kes4_text

CKesmoObject* CKes4Text::ConstructObject()
{
    return new (std::nothrow) CKes4Text;
}

// Only the two type bytes decide; a code other than "PG" and "FM" still gets a usable plain text
// object. Null means that memory ran out.
CKesmoObject4* CKes4Text::ConstructTextObject(const BYTE* header)
{
    const BYTE* code = header + kDataTypeOffset;
    if (std::memcmp(code, "PG", 2) == 0)
        return new (std::nothrow) CKes4ProgramFile;
    if (std::memcmp(code, "FM", 2) == 0)
        return new (std::nothrow) CKes4FunctionMemory;
    return new (std::nothrow) CKes4Text;
}

int CKes4Text::GetRecordIndex(int item, int /*element*/)
{
    return CodeRecordIndex(item);
}

unsigned CKes4Text::GetDataLength(int item, int /*element*/, int /*piece*/)
{
    return CodeRecordLength(item, kTextCapacityOffset);
}

CString CKes4Text::GetDataName(int item)
{
    return HeaderField(item, kNameOffset, kNameLength);
}

int CKes4Text::CheckItemSize(int item)
{
    return CheckCodeRecordSize(item, kTextCapacityOffset);
}

int CKes4Text::HasHoldableName(int item)
{
    return IsHoldableNameText(HeaderText(item, kNameOffset, kNameLength)) ? 1 : 0;
}

int CKes4Text::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length)
{
    return CompareNameAndGroup(stored, other, length);
}

int CKes4Text::WriteHeaderRecord(CKesmoTextFile* file, int item)
{
    return WriteHeaderLines(file, item, kes4_text::kLines, kes4_text::kLineCount);
}

int CKes4Text::WriteDataRecord(CKesmoTextFile* file, int item, int /*element*/)
{
    return WriteCodeRecord(file, item);
}

// A buffer shorter than a full header is refused before a line is read, because the rows write at
// offsets across the whole header.
int CKes4Text::ReadHeaderRecord(CKesmoTextFile* file, BYTE* header, unsigned length)
{
    return length >= unsigned(kHeaderLength) ? ReadHeaderLines(file, header, kes4_text::kLines, kes4_text::kLineCount) : 0;
}

// The capacity offset is handed on because the record is read against the header of its item,
// which has to be read first.
int CKes4Text::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    return ReadCodeRecord(file, kTextCapacityOffset, length);
}

// ---- programs ----------------------------------------------------------------------------------

CKesmoObject* CKes4ProgramFile::ConstructObject()
{
    return new (std::nothrow) CKes4ProgramFile;
}

CString CKes4ProgramFile::GetGroupName()
{
    return "Program";
}

CString CKes4ProgramFile::GetItemName(int item)
{
    return HeaderText(item, kNameOffset, kNameLength);
}

int CKes4ProgramFile::CanEdit()
{
    return 1;
}

int CKes4ProgramFile::AddNewItem(const char* name, const char* group)
{
    BYTE header[kHeaderLength];
    // Filling with 0xFF first gives the unused bytes, the password, the options and the tail of a
    // short name their padding.
    std::memset(header, 0xFF, sizeof header);
    std::memcpy(header + kTagOffset, "TXT", 3);
    header[kCommSwOffset] = 0;
    std::memcpy(header + kDataTypeOffset, "PG", 2);
    // The capacity is the one-byte record plus 2.
    PackBigEndian(3, header + kTextCapacityOffset, 4);
    // Copies no closing zero and at most 8 bytes: a name of 3 codes leaves 5 bytes of 0xFF behind
    // it. A null name leaves the whole field at 0xFF.
    if (name)
        std::memcpy(header + kNameOffset, name, strnlen(name, kNameLength));
    if (group)
        std::memcpy(header + kGroupOffset, group, strnlen(group, kGroupLength));
    const BYTE empty = 0xFF;
    return AddItemWithRecord(this, header, kHeaderLength, &empty, 1);
}

void CKes4ProgramFile::Write(IKesTextSink* edit, int item)
{
    if (!edit)
        return;
    edit->ReplaceSel("Filename:");
    const BYTE* header = GetHeader(item);
    if (!header)
        return;
    // The line break closes the first line, the one Read leaves out when it collects the program,
    // so the name must not spread over a second line.
    edit->ReplaceSel(DisplayText(header + kNameOffset, kNameLength) + "\r\n");
    int length = 0;
    const BYTE* record = GetItemRecord(item, length);
    edit->ReplaceSel(DisplayText(record, length));
}

int CKes4ProgramFile::Read(IKesTextSink* edit, int item)
{
    if (!edit)
        return 0;
    CString codes = ProgramCodesFromView(edit, 4);
    // The end byte belongs to the record and is counted in its length: 10 codes make an 11-byte
    // record and a capacity of 13.
    codes += char(0xFF);
    if (SetRecord(item, reinterpret_cast<const BYTE*>(codes.GetString()), codes.GetLength()) < 0)
        return 0;
    // Done only after SetRecord has succeeded, so a failure leaves the old capacity in the header.
    if (BYTE* header = GetHeader(item))
        PackBigEndian(codes.GetLength() + 2, header + kTextCapacityOffset, 4);
    return 1;
}

// ---- function memories -------------------------------------------------------------------------

CKesmoObject* CKes4FunctionMemory::ConstructObject()
{
    return new (std::nothrow) CKes4FunctionMemory;
}

int CKes4FunctionMemory::GetNameCount()
{
    return 0;
}

CString CKes4FunctionMemory::GetGroupName()
{
    return "F-mem";
}

void CKes4FunctionMemory::Write(IKesTextSink* edit, int /*item*/)
{
    if (!edit)
        return;
    edit->ReplaceSel("Function Memory:\r\n");
    // The requested item is ignored and the whole list is shown. The loop index serves for the
    // header and for the record alike, and the list ends at the first item that lacks either.
    for (int i = 0; i < GetItemCount(); ++i) {
        const BYTE* header = GetHeader(i);
        int length = 0;
        const BYTE* record = GetRecord(i, length, nullptr);
        if (!header || !record)
            return;
        edit->ReplaceSel(DisplayText(header + kNameOffset, kNameLength) + ":" + DisplayText(record, length) + " \r\n");
    }
}

void CKes4FunctionMemory::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    // A nonzero link direction names the current item in the progress text, a zero direction the
    // first one.
    const int item = link->GetDirection() != 0 ? m_nCurrentItem : 0;
    link->m_nProgressMode = GetRecordLimit();
    link->SetBarRangeEx(0, 6, GetGroupName() + " " + GetDataName(item), 1);
}
