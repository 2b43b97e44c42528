#include "data/CatalogReadBack.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "data/KesObjList.h"
#include "data/KesmoObject.h"
#include "data/TextDataFrame.h"
#include "platform/CObject.h"
#include "platform/UserInterface.h"

namespace {
using Bytes = std::vector<BYTE>;

// One item of a list as the loop of a save meets it: the object and the item's index there, its
// header and its records in order.
struct HeldItem {
    CKesmoObject* object = nullptr;
    int index = 0;
    Bytes header;
    std::vector<Bytes> records;
};

Bytes RecordOf(CKesmoObject* object, int record)
{
    int length = 0;
    int mustFree = 0;
    BYTE* bytes = object->GetRecord(record, length, &mustFree);
    Bytes copy = bytes && length > 0 ? Bytes(bytes, bytes + length) : Bytes();
    if (bytes && mustFree)
        CKesmoObject::FreeBuffer(bytes);
    return copy;
}

void AppendItems(CObList* list, std::vector<HeldItem>& items)
{
    if (!list)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!object)
            continue;
        if (object->GetChildCount() != 0) {
            AppendItems(object->GetChildList(), items);
            continue;
        }
        for (int i = 0; i < object->GetItemCount(); ++i) {
            HeldItem item;
            item.object = object;
            item.index = i;
            int length = 0;
            const BYTE* header = object->GetItem(i, length);
            if (header && length > 0)
                item.header.assign(header, header + length);
            const int first = object->GetRecordIndex(i, 0);
            for (int r = 0; r < object->GetItemRecordCount(i); ++r)
                item.records.push_back(RecordOf(object, first + r));
            items.push_back(std::move(item));
        }
    }
}

std::vector<HeldItem> ItemsOf(CObList* list)
{
    std::vector<HeldItem> items;
    AppendItems(list, items);
    return items;
}

// The fields a format does not hold: what its reader gives back there is its own, whatever was
// saved. Each entry names the field and puts both sides of the comparison into the form the reader
// gives back; nothing else is passed over.
struct NotCarriedField {
    const char* what;
    int generation;
    bool textOnly;
    void (*settle)(HeldItem& item);
};

// Generation 4 values: "VAL" items, whose type byte ('R' or 'C') follows the name fields, and whose
// records are a row, a column and the value's parts of ten bytes each.
constexpr std::size_t kGen4ValueType = 26;
constexpr std::size_t kGen4PositionBytes = 4;
constexpr std::size_t kGen4PartBytes = 10;
constexpr std::size_t kGen4SignByte = 8; // of a part: its sign nibble, where 8 marks a complex part

bool IsGen4ComplexValue(const HeldItem& item)
{
    return item.header.size() > kGen4ValueType && item.header[0] == 'V' && item.header[1] == 'A' &&
           item.header[2] == 'L' && item.header[kGen4ValueType] == 'C';
}

// A complex value whose imaginary part is zero is written as the real value alone: the real part
// reads back without its complex mark.
void SettleComplexMarkOfRealValues(HeldItem& item)
{
    if (!IsGen4ComplexValue(item))
        return;
    for (Bytes& record : item.records) {
        if (record.size() < kGen4PositionBytes + 2 * kGen4PartBytes)
            continue;
        const std::size_t imag = kGen4PositionBytes + kGen4PartBytes;
        bool zero = true;
        for (std::size_t i = 0; i < kGen4PartBytes; ++i)
            zero = zero && (record[imag + i] & (i == kGen4SignByte ? 0x7F : 0xFF)) == 0;
        if (zero)
            record[kGen4PositionBytes + kGen4SignByte] &= 0x7F;
    }
}

// Whether the object is of the class named, or of one derived from it (by the runtime class chain,
// so that this shared base needs no generation's headers).
bool IsOfClass(const CKesmoObject* object, const char* name)
{
    for (const CRuntimeClass* c = object->GetRuntimeClass(); c; c = c->m_pBaseClass) {
        if (c->m_lpszClassName && std::strcmp(c->m_lpszClassName, name) == 0)
            return true;
    }
    return false;
}

// Generation-5 lists and matrices: the record's name (8 bytes) and dimensions (a count, or rows and
// columns) are followed by four bytes before the first cell, which a text file has no line for and
// its reader fills with 0xFF.
void SettlePaddingBeforeTheCells(HeldItem& item)
{
    const bool matrix = IsOfClass(item.object, "CKes5Matrix");
    if (!matrix && !IsOfClass(item.object, "CKes5List"))
        return;
    const std::size_t from = matrix ? 12 : 10;
    for (Bytes& record : item.records) {
        for (std::size_t i = from; i < from + 4 && i < record.size(); ++i)
            record[i] = 0xFF;
    }
}

const NotCarriedField kNotCarried[] = {
    {"the complex mark of a generation-4 complex value whose imaginary part is zero", 4, true,
     SettleComplexMarkOfRealValues},
    {"the four bytes between a generation-5 list's or matrix's dimensions and its first cell", 5, true,
     SettlePaddingBeforeTheCells},
};

void SettleNotCarried(HeldItem& item, int generation, bool text)
{
    for (const NotCarriedField& field : kNotCarried) {
        if (field.generation == generation && (text || !field.textOnly))
            field.settle(item);
    }
}

// "group "name"" of the item, its name spelled as the generation's text files spell it.
CString ItemWords(const HeldItem& item)
{
    const short generation = item.object->GetObjectVersion();
    const CString name = item.object->GetItemName(item.index);
    CString words;
    words.Format("%s \"%s\"", item.object->GetGroupName().GetString(),
                 CodesToEscapedText(reinterpret_cast<const BYTE*>(name.GetString()), name.GetLength(), generation)
                     .GetString());
    return words;
}

// Where two byte strings first differ, as words: "byte 4 reads back as 0x20 instead of 0x1A".
CString FirstByteDifference(const Bytes& back, const Bytes& saved)
{
    CString text;
    const std::size_t common = back.size() < saved.size() ? back.size() : saved.size();
    for (std::size_t i = 0; i < common; ++i) {
        if (back[i] != saved[i]) {
            text.Format("byte %zu reads back as 0x%02X instead of 0x%02X", i, back[i], saved[i]);
            return text;
        }
    }
    text.Format("it reads back as %zu bytes instead of %zu", back.size(), saved.size());
    return text;
}

CString ItemDifference(HeldItem back, HeldItem saved, bool text)
{
    const int generation = saved.object->GetObjectVersion();
    SettleNotCarried(back, generation, text);
    SettleNotCarried(saved, generation, text);
    CString cause;
    if (back.header != saved.header) {
        cause = "its header: " + FirstByteDifference(back.header, saved.header);
    } else if (back.records.size() != saved.records.size()) {
        cause.Format("it reads back with %zu records instead of %zu", back.records.size(), saved.records.size());
    } else {
        for (std::size_t r = 0; r < saved.records.size(); ++r) {
            if (back.records[r] != saved.records[r]) {
                cause.Format("its record %zu: %s", r + 1, FirstByteDifference(back.records[r], saved.records[r]).GetString());
                break;
            }
        }
    }
    return cause.IsEmpty() ? cause : ItemWords(saved) + " would not read back as it is held (" + cause + ")";
}

// The line a loader's "Parse error in line N" names; 0 when the text names none.
long ParseErrorLine(const CString& message)
{
    const char* at = std::strstr(message.GetString(), "line ");
    long line = 0;
    return at && std::sscanf(at + 5, "%ld", &line) == 1 ? line : 0;
}

// The index of the block (0 for the first) that holds line `line` of the text file: the number of
// "%Header Record" lines up to it, less one. -1 when it cannot be told.
int BlockOfLine(const char* path, long line)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file || line <= 0)
        return -1;
    const std::size_t frameLength = std::strlen(kTextFrameHeader);
    int blocks = 0;
    long number = 1;
    CString current;
    for (int c = std::fgetc(file.get()); c != EOF && number <= line; c = std::fgetc(file.get())) {
        if (c != '\n') {
            current += static_cast<char>(c);
            continue;
        }
        if (std::strncmp(current.GetString(), kTextFrameHeader, frameLength) == 0)
            ++blocks;
        current.Empty();
        ++number;
    }
    return blocks - 1;
}

// The cause when the loader refused the whole file: its complaint, with the item whose block it
// found fault in where the text form tells.
CString LoadRefused(const std::vector<HeldItem>& saved, const std::vector<CString>& complaints,
                    const CatalogFormat& format, const char* path)
{
    // The loader's last message, without the line that names the file (a path beside the target).
    CString complaint = complaints.empty() ? CString("it does not open again") : complaints.back();
    complaint.Replace("\r", "");
    const int lastBreak = complaint.ReverseFind('\n');
    if (lastBreak >= 0)
        complaint = complaint.Mid(lastBreak + 1);
    const int block = format.text ? BlockOfLine(path, ParseErrorLine(complaint)) : -1;
    CString lead = "the file as written does not load again";
    if (block >= 0 && std::size_t(block) < saved.size())
        lead = ItemWords(saved[std::size_t(block)]) + " cannot be read from the file as written";
    return lead + " (" + complaint + "); nothing of the file would come back";
}
} // namespace

CString CatalogReadBackDifference(CObList* list, const CatalogFormat& format, const char* writtenPath)
{
    const std::vector<HeldItem> saved = ItemsOf(list);
    CObList* loaded = nullptr;
    std::vector<CString> complaints;
    {
        MessageCapture quiet;
        loaded = saved.empty() ? nullptr : format.load(writtenPath);
        complaints = quiet.Texts();
    }
    if (saved.empty())
        return CString();
    if (!loaded)
        return LoadRefused(saved, complaints, format, writtenPath);
    const CString difference = CatalogListDifference(list, loaded, format.text);
    DestroyKesObjList(loaded);
    return difference;
}

CString CatalogListDifference(CObList* saved, CObList* back, bool text)
{
    const std::vector<HeldItem> held = ItemsOf(saved);
    const std::vector<HeldItem> read = ItemsOf(back);
    CString difference;
    for (std::size_t i = 0; i < held.size() && difference.IsEmpty(); ++i) {
        if (i >= read.size())
            difference = ItemWords(held[i]) + " is missing from the file as written";
        else
            difference = ItemDifference(read[i], held[i], text);
    }
    if (difference.IsEmpty() && read.size() > held.size())
        difference.Format("the file as written reads back %zu items instead of %zu", read.size(), held.size());
    return difference;
}
