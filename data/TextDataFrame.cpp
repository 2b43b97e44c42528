/*
 * Reads and writes data objects as blocks of text lines, converting between calculator codes and
 * their escaped spelling. A load repeats three callbacks of the generation (read a header, make
 * the object, read its block) and files each object in the list; a save walks the list and hands
 * each object without children to a writer. Helpers work out what a reader would get back from
 * written text, and others refuse text that would not survive. Two variables shared across the
 * file carry fault details from the readers to the final report, so one load must end before
 * another begins.
 */
#include "data/TextDataFrame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/Messages.h"
#include "common/codes/AsciiCode.h"
#include "common/files/KesmoTextFile.h"
#include "data/KesDataStrings.h"
#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/ObjectFiling.h"
#include "data/RecordFileMessages.h"

const char* const kTextFrameHeader = "%Header Record";
const char* const kTextFrameData = "%Data Record";
const char* const kTextFrameEnd = "%End";

namespace {
// Set by a class reader that has shown its own message; cleared before every block step.
bool faultShown = false;
// The line where the field that the last search did not find was due (the first line it read);
// 0 when the last search found its field.
std::uint32_t missingFieldLine = 0;
} // namespace

int FindTextField(CKesmoTextFile* file, const char* keyword, CString& line, int& valuePos)
{
    const std::uint32_t first = file->GetLineCount() + 1;
    missingFieldLine = 0;
    for (;;) {
        if (!file->ReadLine(line))
            return TEXT_FIELD_FAILED;
        // A line read keeps its line end, so an empty one means the end of the file, not a blank
        // line within it.
        if (line.IsEmpty()) {
            missingFieldLine = first;
            return TEXT_FIELD_END;
        }
        int pos = 0;
        // Lines that do not match are read and dropped, so fields must be searched for in the
        // order in which the file holds them.
        if (CKesmoTextFile::GetTokenExt(line, pos, ":", keyword)) {
            valuePos = pos;
            return TEXT_FIELD_FOUND;
        }
    }
}

bool GetTextFieldValue(const CString& line, int pos, const char* delimiter, CString& value)
{
    // Emptied first, so a line without a value leaves no earlier value behind.
    value.Empty();
    if (CKesmoTextFile::GetToken(line, pos, delimiter, value) < 0)
        return false;
    // A line that ends with LF alone ends there too.
    if (!value.IsEmpty() && value[value.GetLength() - 1] == '\n')
        value = value.Left(value.GetLength() - 1);
    // A value of blanks only is no value.
    for (int i = 0; i < value.GetLength(); ++i) {
        if (value[i] != ' ' && value[i] != '\t')
            return true;
    }
    value.Empty();
    return false;
}

long ParseTextNumber(const CString& value)
{
    // Reading stops at the first character that is no digit: "12 KB" gives 12. Text without a
    // number gives 0, which a caller cannot tell from a written 0.
    return std::strtol(value.GetString(), nullptr, 10);
}

bool TextBeginsWith(const CString& text, const char* word)
{
    const int n = int(std::strlen(word));
    return text.GetLength() >= n && text.Left(n).CompareNoCase(CString(word)) == 0;
}

CString WithoutLineEnd(CString text)
{
    while (!text.IsEmpty() && (text[text.GetLength() - 1] == '\n' || text[text.GetLength() - 1] == '\r'))
        text = text.Left(text.GetLength() - 1);
    return text;
}

CString CodesToEscapedText(const BYTE* codes, int count, short generation)
{
    if (!codes || count <= 0)
        return CString();
    CKesAsciiCode text(codes, count);
    text.BinToAscii(generation);
    return text.GetStrData();
}

CString EscapedTextToCodes(const CString& text, short generation)
{
    CKesAsciiCode codes(text);
    codes.AsciiToBin(generation);
    return codes.GetStrData();
}

int StoreEscapedText(const CString& text, short generation, BYTE* target, int room)
{
    const CString codes = EscapedTextToCodes(text, generation);
    // Codes beyond the room are cut: 10 codes for a room of 8 store 8 and return 8. With fewer
    // codes the rest of the target stays as it was, and no terminator is added.
    const int count = std::min(codes.GetLength(), room);
    if (count > 0)
        std::memcpy(target, codes.GetString(), std::size_t(count));
    return count;
}

namespace {
// Whether a line of the text (lines end at LF) is one ReadEscapedLines would stop at.
bool HoldsBlockEndLine(const CString& text)
{
    // The bound includes the length itself, so that the piece after a final LF is tested too. For
    // "A\n" the starts are 0 and 2; the second gives an empty line, and the next start, 3, ends
    // the loop.
    for (int start = 0; start <= text.GetLength();) {
        int end = text.Find('\n', start);
        if (end < 0)
            end = text.GetLength();
        int pos = 0;
        if (CKesmoTextFile::GetTokenExt(text.Mid(start, end - start), pos, ":", kTextFrameEnd))
            return true;
        start = end + 1;
    }
    return false;
}
} // namespace

std::vector<CString> DataLinesAsRead(const CString& text)
{
    // The added CR LF stands for the end that the writer puts after the text. "AB\nC" thus splits
    // into "AB\n" and "C\r\n", each with its line end, as a reader would receive them.
    const CString written = text + "\r\n";
    std::vector<CString> lines;
    for (int start = 0; start < written.GetLength();) {
        int end = written.Find('\n', start);
        end = end < 0 ? written.GetLength() : end + 1;
        lines.push_back(written.Mid(start, end - start));
        start = end;
    }
    return lines;
}

CString CodesReadFromDataLines(const CString& text, short generation)
{
    CString codes;
    // Each line is converted on its own, as ReadEscapedLines does it, so an escape broken by a
    // line end gives the same codes here as in a real load.
    for (const CString& line : DataLinesAsRead(text))
        codes += EscapedTextToCodes(line, generation);
    return codes;
}

CString FieldReadFromDataLines(const CString& text, short generation, int kept, int size)
{
    // With 10 codes read, kept 6 and size 8, the field gets 6 codes and then two zeros. A negative
    // kept counts as 0, and one above size is cut to size.
    CString field = CodesReadFromDataLines(text, generation).Left(std::max(0, std::min(kept, size)));
    while (field.GetLength() < size)
        field += CString("\0", 1);
    return field;
}

int RefuseCodesReadBackOtherwise(CKesmoTextFile* file, const CString& group, const CString& name, short generation)
{
    CString reason;
    // The name holds raw codes, so it is turned into escaped text for the message, with its length
    // passed along because a code may be zero.
    reason.Format("%s \"%s\" holds codes that a text file would give back as other codes; a record file (.kes) "
                  "keeps them.",
                  group.GetString(),
                  CodesToEscapedText(reinterpret_cast<const BYTE*>(name.GetString()), name.GetLength(), generation).GetString());
    ShowCatalogFileSaveFailed(file->GetName(), reason.GetString());
    return 0;
}

int RefuseItemTextSave(CKesmoTextFile* file, const CString& group, const CString& name, short generation,
                       const char* why)
{
    CString reason;
    reason.Format("%s \"%s\" cannot be written as text: %s; a record file (.kes) keeps it.", group.GetString(),
                  CodesToEscapedText(reinterpret_cast<const BYTE*>(name.GetString()), name.GetLength(), generation).GetString(),
                  why);
    ShowCatalogFileSaveFailed(file->GetName(), reason.GetString());
    return 0;
}

int WriteDataLines(CKesmoTextFile* file, const CString& text)
{
    // The whole text is checked before any of it is written, so a refused text puts none of its
    // lines into the file.
    if (HoldsBlockEndLine(text)) {
        ShowCatalogFileSaveFailed(file->GetName(),
                                  "a line of an item's data reads as the end of its block (\"%End\"), so a text file "
                                  "could not give it back: save it as a record file (.kes)");
        return 0;
    }
    return file->WriteLine(text) ? 1 : 0;
}

int ReadEscapedLines(CKesmoTextFile* file, short generation, unsigned keep, CString& codes)
{
    for (;;) {
        CString line;
        // A file that ends before the block's end line is a failure, so a block cut short does not
        // pass as complete.
        if (!file->ReadLine(line) || line.IsEmpty())
            return 0;
        int pos = 0;
        if (CKesmoTextFile::GetTokenExt(line, pos, ":", kTextFrameEnd))
            return 1;
        // The limit is tested before a line is added, so the result may be longer than keep: with
        // keep 10 and lines of 8 codes it ends at 16, and the caller must cut it. Later lines are
        // still read, so that the file stands after the end line for the next block.
        if (unsigned(codes.GetLength()) < keep)
            codes += EscapedTextToCodes(line, generation);
    }
}

BYTE* AllocTextDataRecord(CKesmoObject* object, unsigned size)
{
    BYTE* record = object->AllocRecord(-1, int(size));
    // Null for size 0 is no fault: no message is shown and the flag stays clear. A caller must
    // look at the size before it takes null as a failure.
    if (size == 0)
        return nullptr;
    if (!record) {
        ErrorMessage(IDS_DATA_MEMORY_LOW);
        MarkTextDataFaultShown();
        return nullptr;
    }
    // Bytes that the text does not fill stay zero.
    std::memset(record, 0, size);
    return record;
}

void MarkTextDataFaultShown()
{
    faultShown = true;
}

void ReportTextDataError(CKesmoTextFile* file)
{
    // The reader's own message stands for this fault; the flag is used up, so the next fault is
    // reported again.
    if (faultShown) {
        faultShown = false;
        return;
    }
    // The line named is where the fault is: where a field that the end of the file cut short was
    // due, else the line read last, and never the empty read past the file's last line.
    std::uint32_t line = missingFieldLine ? missingFieldLine : file->GetLineCount();
    missingFieldLine = 0;
    if (file->IsPastEnd())
        line = std::min(line, file->GetLineCount() - 1);
    line = std::max<std::uint32_t>(line, 1);
    // A file read from disk is named, so that the user knows which file the line is in.
    const CString name = file->GetFilePath();
    if (name.IsEmpty())
        ErrorMessage(IDS_DATA_PARSE_ERROR, int(line));
    else
        ErrorMessage(IDS_DATA_PARSE_ERROR_IN_FILE, name.GetString(), int(line));
}

// The order matters: the header text fills the buffer, the buffer becomes an item, the check looks
// at that item, and only then is its data read. On 0 the object stays with the caller, and the
// load loop deletes it.
int ReadTextItemBlock(CKesmoObject* object, CKesmoTextFile* file, BYTE* header, int length,
                      int (*check)(CKesmoObject* object, int item))
{
    if (!object->ReadHeaderRecord(file, header, unsigned(length)))
        return 0;
    if (object->AddItem(header, length, 1) < 0) {
        ErrorMessage(IDS_DATA_MEMORY_LOW);
        MarkTextDataFaultShown();
        return 0;
    }
    // A header whose data could not be taken is a fault of the file.
    if (check(object, object->GetItemCount() - 1) != 0x06)
        return 0;
    unsigned count = 0;
    return object->ReadDataRecord(file, count);
}

CObList* LoadTextDataBlocks(CKesmoTextFile* file, BYTE* header, const TextDataReader& reader)
{
    if (!file || !header)
        return nullptr;
    auto* list = new CObList;
    faultShown = false;
    if (!file->SetFirstLine()) {
        DestroyKesObjList(list);
        return nullptr;
    }
    // Tells the header reader whether a block came before: 0 for the first header, 1 from then on.
    BYTE started = 0;
    for (;;) {
        faultShown = false;
        int length = 0;
        if (!reader.readHeader(file, header, length, started))
            break;
        // A successful read with length 0 is the regular end and the one way the load succeeds;
        // the breaks in this loop lead to the error report below it.
        if (length == 0)
            return list;
        started = 1;
        CKesmoObject* object = reader.construct(header, length);
        if (!object)
            break;
        if (!reader.readBlock(object, file, header, length)) {
            delete object;
            break;
        }
        // On failure the object is already deleted, so it must not be deleted again here.
        if (!FileReadObject(list, object)) {
            // The list could not take the object: memory, not the file, is at fault.
            ErrorMessage(IDS_DATA_MEMORY_LOW);
            DestroyKesObjList(list);
            return nullptr;
        }
    }
    ReportTextDataError(file);
    DestroyKesObjList(list);
    return nullptr;
}

int SaveTextDataBlocks(CKesmoTextFile* file, CObList* list, int (*writeObject)(CKesmoObject* object, CKesmoTextFile* file))
{
    if (!file)
        return 0;
    if (!list)
        return 1;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            return 0;
        // An object with children is written as its children, in order, and adds nothing of its
        // own. A failure at any depth ends the save, with the blocks written before it still in
        // the file.
        const int written = object->GetChildCount() != 0 ? SaveTextDataBlocks(file, object->GetChildList(), writeObject)
                                                         : writeObject(object, file);
        if (!written)
            return 0;
    }
    return 1;
}

CString BytesToHexText(const BYTE* bytes, int count)
{
    static const char digits[] = "0123456789ABCDEF";
    CString text;
    for (int i = 0; i < count; ++i) {
        // The high half comes first: 0x3A gives "3A".
        const char pair[3] = {digits[bytes[i] >> 4], digits[bytes[i] & 0x0F], '\0'};
        text += pair;
    }
    return text;
}

int WriteHexLines(CKesmoTextFile* file, const BYTE* bytes, int count)
{
    constexpr int kBytesPerLine = 16;
    for (int start = 0; start < count; start += kBytesPerLine) {
        // 40 bytes make lines of 16, 16 and 8 bytes; a count of 0 writes no line and still
        // succeeds.
        if (!file->WriteLine(BytesToHexText(bytes + start, std::min(kBytesPerLine, count - start))))
            return 0;
    }
    return 1;
}

namespace {
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Zero is a valid digit, so -1 marks a character that is none.
    return -1;
}

bool IsLineBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

bool IsBlankTextLine(const CString& line)
{
    // A line without characters counts as blank too.
    for (int i = 0; i < line.GetLength(); ++i) {
        if (!IsLineBlank(line[i]))
            return false;
    }
    return true;
}

bool HexTextToBytes(const CString& line, CString& bytes)
{
    bytes.Empty();
    int begin = 0;
    int end = line.GetLength();
    while (begin < end && IsLineBlank(line[begin]))
        ++begin;
    while (end > begin && IsLineBlank(line[end - 1]))
        --end;
    // An odd number of digits is refused before the loop, so the second digit of each pair is
    // always inside the line. A blank line passes and gives no bytes.
    if ((end - begin) % 2 != 0)
        return false;
    for (int i = begin; i < end; i += 2) {
        const int high = HexDigitValue(line[i]);
        const int low = HexDigitValue(line[i + 1]);
        // Blanks between digits are refused as well. The bytes read before the bad pair stay in
        // the result: "12G4" returns false with one byte, 0x12, so the result counts only when
        // true is returned.
        if (high < 0 || low < 0)
            return false;
        bytes += char(high << 4 | low);
    }
    return true;
}
