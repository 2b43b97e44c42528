/*
 * Keeps calculator programs as header and record pairs and carries them between the stored record,
 * the editor's text and the text file. The record length and the capacity in the header have to
 * agree, so creating a program and taking one back from the editor both set the two together.
 * Reading a text file fills the record of the last item, whose header must therefore be there
 * first. Saving to a text file first replays what that reader would make of the text, and refuses
 * a program that would come back changed.
 */
#include "data/gen5/Kes5ProgramFile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "common/Messages.h"
#include "common/codes/CgCode.h"
#include "common/files/KesmoTextFile.h"
#include "common/link/LinkCom.h"
#include "data/DataSinks.h"
#include "data/KesDataStrings.h"
#include "data/LinkOpen.h"
#include "data/ProgramText.h"
#include "data/RecordFileMessages.h"
#include "data/TextDataFrame.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Gen5Text.h"

IMPLEMENT_DYNCREATE(CKes5ProgramFile, CKes5Mcs)

using namespace gen5;

namespace {
constexpr int kPasswordLength = 8;
constexpr int kBaseNOffset = 8;
constexpr int kProgramOffset = 10;

// The password field the reader makes of the "Password:" line written with the spelled password:
// the line up to its first line feed, its value after the colon (none when blanks only), at most
// kPasswordLength of its codes, zeros after them.
CString PasswordReadBack(const CString& spelled)
{
    // Only the part up to the first line feed counts, so a password spelled with a line feed loses
    // its tail here and then differs from the stored one.
    const CString written = "Password:" + spelled + "\r\n";
    const CString line = written.Left(written.Find('\n') + 1);
    BYTE field[kPasswordLength] = {};
    int pos = 0;
    if (CKesmoTextFile::GetTokenExt(line, pos, ":", "Password"))
        StoreCodeFieldValue(line, pos, field, kPasswordLength);
    return CString(reinterpret_cast<const char*>(field), kPasswordLength);
}

// The password as the record holds it: its codes before the end mark, zeros after them.
CString PasswordOf(const BYTE* record, int count)
{
    CString field(reinterpret_cast<const char*>(record), count);
    // The length argument is needed: a plain zero literal would count as an empty string and the
    // loop would not end. A two-code password grows by six zeros to eight, the length
    // PasswordReadBack returns.
    while (field.GetLength() < kPasswordLength)
        field += CString("\0", 1);
    return field;
}
} // namespace

CKesmoObject* CKes5ProgramFile::ConstructObject()
{
    return new (std::nothrow) CKes5ProgramFile;
}

CString CKes5ProgramFile::GetGroupName()
{
    return "Program";
}

CString CKes5ProgramFile::GetItemName(int item)
{
    const BYTE* header = GetHeader(item);
    return header ? CodesToEscapedText(header + kNameOffset, kNameLength, 5) : CString();
}

int CKes5ProgramFile::CanEdit()
{
    return 1;
}

int CKes5ProgramFile::CheckItemSize(int item)
{
    // GetDataLength gives 0 for a missing item, so that is answered as invalid too. Capacity 10
    // stops here, while 11 goes on to the base class's check.
    if (GetDataLength(item, 0, 0) < unsigned(kEmptyRecordLength))
        return kStatusInvalid;
    return CKes5Mcs::CheckItemSize(item);
}

int CKes5ProgramFile::AddNewItem(const char* name, const char* option)
{
    BYTE header[kHeaderLength];
    // The 0xFF fill must come first: the name and option fields keep it behind shorter text, and
    // GetOptionName expects it there. A name of four characters leaves four fill bytes.
    std::memset(header, 0xFF, sizeof header);
    std::memcpy(header, "MCS1", kTagLength);
    header[kCommSwOffset] = 0;
    PackBigEndian(kEmptyRecordLength, header + kCapacityOffset, 4);
    header[kTypeOffset] = 1;
    if (name)
        std::memcpy(header + kNameOffset, name, strnlen(name, kNameLength));
    if (option)
        std::memcpy(header + kOptionOffset, option, strnlen(option, kOptionLength));
    const BYTE empty[kEmptyRecordLength] = {};
    return AddItemWithRecord(this, header, kHeaderLength, empty, kEmptyRecordLength);
}

void CKes5ProgramFile::Write(IKesTextSink* edit, int item)
{
    if (!edit)
        return;
    edit->ReplaceSel("Filename:");
    const BYTE* header = GetHeader(item);
    if (!header)
        return;
    edit->ReplaceSel(DisplayText(header + kNameOffset, kNameLength) + "\r\n");
    int length = 0;
    const BYTE* record = GetItemRecord(item, length);
    // The end byte is left out together with the first ten bytes: a record of 31 bytes shows 20
    // codes, and one of 11 shows none.
    if (record && length >= kEmptyRecordLength)
        edit->ReplaceSel(DisplayText(record + kProgramOffset, length - kEmptyRecordLength));
}

int CKes5ProgramFile::Read(IKesTextSink* edit, int item)
{
    if (!edit)
        return 0;
    const CString codes = ProgramCodesFromView(edit, 5);
    BYTE* header = GetHeader(item);
    int oldLength = 0;
    const BYTE* old = GetItemRecord(item, oldLength);
    if (!header || !old)
        return 0;
    // Password and BaseN stay as they were.
    const int n = codes.GetLength();
    // Zero-filled, so the end byte is already in place: 20 codes give 31 bytes, with the program
    // at 10 to 29 and the zero at 30. An old record shorter than ten bytes leaves zeros in the
    // rest of the prefix.
    std::vector<BYTE> record(std::size_t(kEmptyRecordLength + n), 0);
    std::memcpy(record.data(), old, std::size_t(std::min(oldLength, kProgramOffset)));
    if (n > 0)
        std::memcpy(record.data() + kProgramOffset, codes.GetString(), std::size_t(n));
    // The old prefix has been copied by now, so the record can be replaced. The capacity follows
    // only after success; otherwise a failed replacement would leave a header that no longer fits
    // its record.
    if (SetRecord(GetRecordIndex(item, 0), record.data(), int(record.size())) < 0)
        return 0;
    PackBigEndian(int(record.size()), header + kCapacityOffset, 4);
    return 1;
}

void CKes5ProgramFile::SetBarRange(CLinkCom* link)
{
    if (!link)
        return;
    int item = 0;
    int part = 0;
    GetBarItem(link, item, part);
    CString name;
    if (const BYTE* header = GetHeader(item)) {
        // The name ends at a zero byte, and within its 8 bytes.
        CKesCgCode display(header + kNameOffset, int(strnlen(reinterpret_cast<const char*>(header + kNameOffset), kNameLength)));
        display.BinToCg(7);
        name = display.GetStrData();
    }
    SetItemBarRange(link, item, part, GetGroupName() + " " + name + " ");
}

int CKes5ProgramFile::WriteHeaderRecordIndividual(CKesmoTextFile* file)
{
    return WriteDataTypeLine(file, "PG");
}

int CKes5ProgramFile::WriteDataRecord(CKesmoTextFile* file, int item, int part)
{
    int length = 0;
    const BYTE* record = GetRecord(GetRecordIndex(item, part), length, nullptr);
    if (!record || length < kProgramOffset)
        return 0;
    int password = 0;
    while (password < kPasswordLength && record[password] != 0 && record[password] != 0xFF)
        ++password;
    CString baseN;
    baseN.Format("BaseN:%ld", long(UnpackBigEndian(record + kBaseNOffset, 2)));
    const CString spelledPassword = CodesToEscapedText(record, password, 5);
    // Both comparisons run before the first line of the block is written, so a refused item adds
    // no data lines.
    if (PasswordReadBack(spelledPassword) != PasswordOf(record, password)) {
        CString reason;
        reason.Format("%s \"%s\" has a password whose codes a text file would give back as other codes; a record "
                      "file (.kes) keeps them.",
                      GetGroupName().GetString(), CodesToEscapedText(reinterpret_cast<const BYTE*>(GetItemName(item).GetString()),
                                                                     GetItemName(item).GetLength(), 5).GetString());
        ShowCatalogFileSaveFailed(file->GetName(), reason.GetString());
        return 0;
    }
    const CString text = CodesToEscapedText(record + kProgramOffset, length - kProgramOffset, 5);
    // The reader takes the codes that fit before the record's last byte and leaves zeros after
    // them: the record must come back so, or the save is refused with the item and why (the file
    // that was there stays).
    const int codes = length - kProgramOffset;
    // For a record of 31 bytes, codes is 21: at most 20 codes are taken and the loop supplies the
    // final zero. A record whose last byte is not zero therefore fails the comparison too.
    CString readBack = CodesReadFromDataLines(text, 5).Left(codes - 1);
    while (readBack.GetLength() < codes)
        readBack += CString("\0", 1);
    if (readBack != CString(reinterpret_cast<const char*>(record + kProgramOffset), codes)) {
        CString reason;
        reason.Format("%s \"%s\" holds codes that a text file would give back as other codes; a record file (.kes) "
                      "keeps them.",
                      GetGroupName().GetString(), CodesToEscapedText(reinterpret_cast<const BYTE*>(GetItemName(item).GetString()),
                                                                     GetItemName(item).GetLength(), 5).GetString());
        ShowCatalogFileSaveFailed(file->GetName(), reason.GetString());
        return 0;
    }
    return file->WriteLine("Password:" + spelledPassword) && file->WriteLine(baseN) &&
                   WriteDataLines(file, text)
               ? 1
               : 0;
}

int CKes5ProgramFile::ReadDataRecord(CKesmoTextFile* file, unsigned& length)
{
    length = 0;
    const unsigned size = GetDataLength(GetItemCount() - 1, 0, 0);
    BYTE* record = AllocTextDataRecord(this, size);
    // Capacity 0 counts as success without looking for a data block, so it is tested before a null
    // pointer is taken as a failure.
    if (size == 0)
        return 1;
    if (!record)
        return 0;
    // This must come before room is computed: with a size of 5, the unsigned subtraction of 11
    // would wrap to a huge number.
    if (size < unsigned(kEmptyRecordLength))
        return 0;
    CString line;
    int pos = 0;
    if (FindTextField(file, kTextFrameData, line, pos) != TEXT_FIELD_FOUND)
        return 0;
    if (FindTextField(file, "Password", line, pos) != TEXT_FIELD_FOUND)
        return 0;
    StoreCodeFieldValue(line, pos, record, kPasswordLength);
    CString value;
    if (FindTextField(file, "BaseN", line, pos) != TEXT_FIELD_FOUND || !GetTextFieldValue(line, pos, " \t", value))
        return 0;
    PackBigEndian(int(ParseTextNumber(value)), record + kBaseNOffset, 2);
    const unsigned room = size - unsigned(kEmptyRecordLength);
    // What goes beyond the record is read but not kept.
    CString codes;
    if (!ReadEscapedLines(file, 5, room, codes))
        return 0;
    // At size 31 room is 20, so the copy ends at byte 29 at the latest and does not touch the end
    // byte at 30.
    const int kept = int(std::min(unsigned(codes.GetLength()), room));
    if (kept > 0)
        std::memcpy(record + kProgramOffset, codes.GetString(), std::size_t(kept));
    length = room;
    return 1;
}
