// The frame shared by the blocks of calculator text data files (generations 4 and 5). A file is a
// sequence of blocks, one per item:
//
//     %Header Record
//     Keyword:value          one line per header field, written by the data class
//     %Data Record
//     ...                    the data in readable form, written by the data class
//     %End
//
// Lines end with CR LF. Readers find each field by the first field of a line (up to ':'), which
// must begin with the keyword in any letter case; lines that do not match are skipped. Every fault
// while reading is reported once as "Parse error in line %d" with the line where the fault is (led
// by the file's path and a line break when the file has one): the line where a field was due that
// the end of the file cut short, else the line read last, never one past the file's end. The load
// then returns nothing of the file.
#pragma once
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

class CKesmoTextFile;
class CKesmoObject;
class CObList;

// The three frame lines (also strings 2008 to 2010 of the library's table, with the same texts).
extern const char* const kTextFrameHeader; // "%Header Record"
extern const char* const kTextFrameData;   // "%Data Record"
extern const char* const kTextFrameEnd;    // "%End"

// Results of FindTextField.
enum TextFieldSearch : int {
    TEXT_FIELD_FAILED = 0, // a line could not be read (the line layer has shown why)
    TEXT_FIELD_FOUND = 1,
    TEXT_FIELD_END = 2, // the end of the file came first
};

// Reads lines until one whose first field (up to the first ':') begins with `keyword`, any letter
// case. `line` gets the line (with its line end), `valuePos` the position after its ':' (or where
// the field ended when the line has no ':').
int FindTextField(CKesmoTextFile* file, const char* keyword, CString& line, int& valuePos);
// The value of a field line: from `pos`, blanks and tabs skipped, up to the first character of
// `delimiter`, a CR or the end of the line. False when there is nothing (blanks only count as
// nothing).
bool GetTextFieldValue(const CString& line, int pos, const char* delimiter, CString& value);

// A decimal number field ("300"); 0 when it does not begin with one.
long ParseTextNumber(const CString& value);
// Whether the text begins with `word`, any letter case.
bool TextBeginsWith(const CString& text, const char* word);
// The text without the CR and LF characters at its end.
CString WithoutLineEnd(CString text);

// Calculator codes as escaped ASCII text of a generation; 0xFF ends the codes.
CString CodesToEscapedText(const BYTE* codes, int count, short generation);
// Escaped ASCII text back to calculator codes of a generation.
CString EscapedTextToCodes(const CString& text, short generation);
// The codes of the text, at most `room` of them copied to `target` (the rest of the target is
// left as it is); the number copied.
int StoreEscapedText(const CString& text, short generation, BYTE* target, int room);

// The codes a block's reader takes from escaped text written by WriteDataLines: the text with the
// line end the write adds, read line by line (each up to and including its line feed), each line
// parsed on its own. Written one after the other, some spellings read as another code's, so a
// writer compares this with the codes it wrote.
CString CodesReadFromDataLines(const CString& text, short generation);

// The lines of escaped text as a block's reader takes them after WriteDataLines wrote it: the text
// with the line end the write adds, each line up to and including its line feed.
std::vector<CString> DataLinesAsRead(const CString& text);

// The field of `size` bytes that a reader joining the codes of every data line keeps for the text:
// its first `kept` codes (kept < size leaves the field's end byte 0), zeros after them.
CString FieldReadFromDataLines(const CString& text, short generation, int kept, int size);

// Refuses the text save of an item whose codes the text would give back as other codes: shows one
// message naming the group and the item (its name codes `name`, spelled for the generation) and
// why; 0 comes back, and the file that was there stays.
int RefuseCodesReadBackOtherwise(CKesmoTextFile* file, const CString& group, const CString& name, short generation);

// Refuses the text save of an item whose record a text block has no lines for: shows one message
// naming the group, the item (its name codes `name`, spelled for the generation) and `why`; 0 comes
// back, and the file that was there stays.
int RefuseItemTextSave(CKesmoTextFile* file, const CString& group, const CString& name, short generation,
                       const char* why);

// Writes escaped text as the data lines of a block. A line that the block's reader would take for
// its end ("%End") cannot be written: the save fails there, with that reason, and 0 comes back.
int WriteDataLines(CKesmoTextFile* file, const CString& text);

// The lines up to the "%End" line of a data block, each with its line end converted from escaped
// text of the generation and appended to `codes` while it holds fewer than `keep` codes (later
// lines are read but not kept). 0 when the file ends first or a line cannot be read.
int ReadEscapedLines(CKesmoTextFile* file, short generation, unsigned keep, CString& codes);

// Appends a zero-filled record of `size` bytes to the object for a class reader. Null for size 0
// (nothing to read) and when memory runs out, which is shown and marked as shown.
BYTE* AllocTextDataRecord(CKesmoObject* object, unsigned size);

// A class reader that has shown its own message for a fault (memory running out) marks it, so that
// the load reports nothing more.
void MarkTextDataFaultShown();
// Reports a parse error at the fault's line (see the head of this file), unless the fault was marked
// as shown.
void ReportTextDataError(CKesmoTextFile* file);

// What a generation supplies to the block loader.
struct TextDataReader {
    int headerLength;
    // Reads the frame lines of the next block into `header`: 1 with `length` set (0 at the end of the
    // file after at least one block, `started` non-zero), 0 on a fault.
    int (*readHeader)(CKesmoTextFile* file, BYTE* header, int& length, BYTE started);
    // A new empty object of the class that the header names; null when none.
    CKesmoObject* (*construct)(const BYTE* header, int length);
    // The class's own header lines, the item and its data block, read into the object: 1, or 0 on a
    // fault.
    int (*readBlock)(CKesmoObject* object, CKesmoTextFile* file, BYTE* header, int length);
};

// The block of a generation whose objects take the block's header as their item: the class's header
// lines into `header`, the item (kept only when `check` accepts it with 0x06; nothing is allocated
// for a refused one), then the data block. 1, or 0 on a fault.
int ReadTextItemBlock(CKesmoObject* object, CKesmoTextFile* file, BYTE* header, int length,
                      int (*check)(CKesmoObject* object, int item));

// The reader of a generation base T: its static ReadKesmoHeader (text file) and ConstructKesmoObject,
// and ReadTextItemBlock with its CheckItemSize.
template <class T>
TextDataReader GenerationTextReader(int headerLength)
{
    return {headerLength,
            [](CKesmoTextFile* file, BYTE* header, int& length, BYTE started) {
                return T::ReadKesmoHeader(file, header, length, started);
            },
            [](const BYTE* header, int length) -> CKesmoObject* { return T::ConstructKesmoObject(header, length); },
            [](CKesmoObject* object, CKesmoTextFile* file, BYTE* header, int length) {
                return ReadTextItemBlock(object, file, header, length, [](CKesmoObject* target, int item) {
                    return static_cast<T*>(target)->CheckItemSize(item);
                });
            }};
}

// Reads every block of the file from its first line into a new list, filing each object with
// FileReadObject. The list, which the caller owns; null after a fault (reported once, nothing of the
// file kept). `header` is the working buffer of at least `reader.headerLength` bytes.
CObList* LoadTextDataBlocks(CKesmoTextFile* file, BYTE* header, const TextDataReader& reader);

// Writes every object (collections by their children) with `writeObject`. 0 at the first failure.
int SaveTextDataBlocks(CKesmoTextFile* file, CObList* list, int (*writeObject)(CKesmoObject* object, CKesmoTextFile* file));

// SaveTextDataBlocks for the objects of a generation base T: each written by its WriteDataLoop; an
// object of another generation fails the save.
template <class T>
int SaveGenerationTextBlocks(CKesmoTextFile* file, CObList* list)
{
    return SaveTextDataBlocks(file, list, [](CKesmoObject* object, CKesmoTextFile* f) {
        auto* base = dynamic_cast<T*>(object);
        return base ? base->WriteDataLoop(f) : 0;
    });
}

// Bytes as upper-case hexadecimal text, two digits a byte, high nibble first.
CString BytesToHexText(const BYTE* bytes, int count);
// Writes the bytes as hexadecimal lines of 16 bytes (32 digits); a last, shorter line holds the
// rest; nothing for no bytes. 0 when a line cannot be written.
int WriteHexLines(CKesmoTextFile* file, const BYTE* bytes, int count);
// The bytes of a hexadecimal line (digits of either case, taken in pairs; leading and trailing
// blanks and the line end are passed over). False for an odd number of digits or a character that
// is not a digit.
bool HexTextToBytes(const CString& line, CString& bytes);
// Whether the line holds nothing but blanks, tabs and its line end.
bool IsBlankTextLine(const CString& line);
