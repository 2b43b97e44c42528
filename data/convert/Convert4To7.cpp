// Generation-4 objects written into the main-memory image, item by item through its accessor.
#include <cstdint>
#include <cstring>
#include <string>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "data/convert/Into7Support.h"
#include "data/convert/KESConverter.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen4/Kes4Collection.h"
#include "data/gen4/Kes4Function.h"
#include "data/gen4/Kes4Text.h"
#include "data/gen4/Kes4Value.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/KesmoObject7.h"
#include "platform/Collections.h"

namespace {
// The item's 48-byte header, or null.
const BYTE* Header4(CKesmoObject* object, int item)
{
    int length = 0;
    const BYTE* header = object->GetItem(item, length);
    // A header shorter than the fixed length counts as missing, so callers may read any byte of
    // the 48 without further checks.
    return header && length >= gen4::kHeaderLength ? header : nullptr;
}

// The item's one data record (text items and single values), or null.
const BYTE* Record4(CKesmoObject* object, int item, int& length)
{
    length = 0;
    const int index = object->GetRecordIndex(item, 0);
    // `length` was set to 0 above, so a missing record leaves a defined length as well as a null
    // pointer.
    return index < 0 ? nullptr : object->GetRecord(index, length, nullptr);
}

// A text item: its header and its one data record.
struct TextItem4 {
    // The pointers come from the object and are not freed here, so a TextItem4 is usable only
    // while the object keeps its items.
    const BYTE* header = nullptr;
    const BYTE* record = nullptr;
    int length = 0;
};

// Item `item` as a text item; false when its header or record is missing or the record is empty.
bool ReadTextItem4(CKesmoObject* object, int item, TextItem4& text)
{
    text.header = Header4(object, item);
    text.record = text.header ? Record4(object, item, text.length) : nullptr;
    // A length of at least 1 is what allows Convert4To7Program to subtract the terminator without
    // going negative.
    return text.record && text.length >= 1;
}

// Colour codes of graph functions and recursion formulas; anything else is blue.
int Colour4(const BYTE* code)
{
    if (into7::Is(code, "GN"))
        return 8;
    // Two different codes share colour 3, so the source code cannot be told from the number
    // afterwards.
    if (into7::Is(code, "OR") || into7::Is(code, "OG"))
        return 3;
    return 2;
}

// The type word of a graph function from its letter and relation mark. An unknown letter is
// taken as X=, an unknown mark of a Y function as greater-or-equal.
int FunctionType4(BYTE letter, BYTE mark)
{
    // Takes both cases of the letter. The words are the ones GraphFunction4To5Record uses for the
    // same letters and marks.
    switch (letter) {
    case 'F':
    case 'f': return 0x0409;
    case 'R':
    case 'r': return 0x040A;
    case 'Y':
    case 'y':
        switch (mark) {
        case 0x10: return 0x01A8;
        case '<': return 0x0188;
        case '=': return 0x0108;
        case '>': return 0x0198;
        default: return 0x01B8;
        }
    default: return 0x0209;
    }
}

// The application bit of a graph-function option entry.
int Application4(const BYTE* code)
{
    // The values are separate bits, so entries can be combined: "GR" and "DY" together give 0x90.
    // An unknown code gives 0 and adds nothing.
    if (into7::Is(code, "GR"))
        return 0x80;
    if (into7::Is(code, "DY"))
        return 0x10;
    if (into7::Is(code, "GT"))
        return 0x20;
    return 0;
}

// The recursion type that the first recursion formula's name and start option give.
int RecursionType4(const BYTE* header)
{
    const std::string name = into7::Trimmed(header + gen4::kNameOffset, gen4::kFunctionNameLength);
    // A two-character name gives type 0, and a name of any length other than two or four falls
    // back to 1.
    if (name.size() == 2)
        return 0;
    if (name.size() != 4)
        return 1;
    // Bytes 32-33 must read "a0" or "a1"; anything else gives type 1, whatever byte 13 says.
    const BYTE* start = header + 32;
    if (!into7::Is(start, "a0") && !into7::Is(start, "a1"))
        return 1;
    // Adds one for a start at 1: '2' in byte 13 with "a1" gives 3 + 1 = 4, and '1' with "a0" gives
    // 1.
    const int fromOne = start[1] == '1' ? 1 : 0;
    switch (header[13]) {
    case '1': return 1 + fromOne;
    case '2': return 3 + fromOne;
    default: return 1;
    }
}

} // namespace

// ---- classification and dispatch -------------------------------------------------------------------

int KESConverter::ConvertKind4(CKesmoObject* object)
{
    // Null and unknown objects get 0x60000, for which Get4to7ConvertFunc has no function. 0 cannot
    // serve as "none" because it is the kind of a program. dynamic_cast also accepts derived
    // classes, so a derived class must be tested before its base.
    if (!object)
        return 0x60000;
    if (dynamic_cast<CKes4Matrix*>(object))
        return 0x20004;
    // A list of no list file converts as one of list file 1.
    if (dynamic_cast<CKes4ListFile*>(object) || dynamic_cast<CKes4List*>(object))
        return 0x20006;
    if (dynamic_cast<CKes4DrawData*>(object))
        return 0x50011;
    if (dynamic_cast<CKes4GraphFunction*>(object))
        return 0x10002;
    if (dynamic_cast<CKes4ViewWindowAll*>(object))
        return 0x2000A;
    if (dynamic_cast<CKes4VariableMemory*>(object))
        return 0x20008;
    if (dynamic_cast<CKes4FunctionMemory*>(object))
        return 1;
    if (dynamic_cast<CKes4ProgramFile*>(object))
        return 0;
    if (dynamic_cast<CKes4RecursionFunction*>(object))
        return 0x10003;
    if (dynamic_cast<CKes4GraphFactor*>(object))
        return 0x2000C;
    if (dynamic_cast<CKes4TableRange*>(object))
        return 0x20005;
    if (dynamic_cast<CKes4RecursionRange*>(object))
        return 0x20007;
    return 0x60000;
}

// Has a case for every kind ConvertKind4 returns except 0x60000. A new kind needs an entry in
// both, or its objects are passed over.
KESConverter::Into7Func KESConverter::Get4to7ConvertFunc(int kind)
{
    switch (kind) {
    case 0: return &KESConverter::Convert4To7Program;
    case 1: return &KESConverter::Convert4To7FunctionMemory;
    case 0x10002: return &KESConverter::Convert4To7GraphFunction;
    case 0x10003: return &KESConverter::Convert4To7RecursionFunction;
    case 0x20004: return &KESConverter::Convert4To7Matrix;
    case 0x20005: return &KESConverter::Convert4To7TableRange;
    case 0x20006: return &KESConverter::Convert4To7ListFile;
    case 0x20007: return &KESConverter::Convert4To7RecursionRange;
    case 0x20008: return &KESConverter::Convert4To7VariableMemory;
    case 0x2000A: return &KESConverter::Convert4To7ViewWindowAll;
    case 0x2000C: return &KESConverter::Convert4To7GraphFactor;
    case 0x50011: return &KESConverter::Convert4To7Collection;
    default: return nullptr;
    }
}

bool KESConverter::ConvertObject4To7(CMcsAccHw517& image, CKesmoObject* object)
{
    const Into7Func convert = Get4to7ConvertFunc(ConvertKind4(object));
    // An object without a converter counts as done, so unsupported items do not stop the rest.
    return convert ? (this->*convert)(image, object) : true;
}

CMcsAccHw517* KESConverter::Convert4To7()
{
    return ConvertSourceInto7(4, &KESConverter::ConvertObject4To7);
}

// ---- per kind ----------------------------------------------------------------------------------------

bool KESConverter::Convert4To7Matrix(CMcsAccHw517& image, CKesmoObject* object)
{
    // Missing or unreadable input ends the matrices quietly with true; only a refusal by the image
    // goes through Refused. The list, variable and text converters below follow the same pattern.
    for (int item = 0; item < object->GetItemCount(); ++item) {
        const BYTE* header = Header4(object, item);
        if (!header)
            return true;
        const int rows = into7::BigEndian16(header + gen4::kValueRowsOffset);
        const int columns = into7::BigEndian16(header + gen4::kValueColumnsOffset);
        // Two 16-bit sizes: their product may pass the int range.
        const long long count = (long long)rows * columns;
        // An empty matrix ends the whole conversion of this object, where Convert4To7List goes on
        // to the next item.
        if (count == 0)
            return true;
        // "Mat A" becomes "MAT_A".
        std::string name = into7::Trimmed(header + gen4::kNameOffset, gen4::kNameLength);
        // Only the letters a to z are raised, so "Mat A" first becomes "MAT A" and then gets its
        // underscore in place of the fourth character.
        for (char& c : name)
            c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        if (name.size() > 3)
            name[3] = '_';
        // Each element record holds its row and column; a missing record ends the conversion after
        // the elements before it.
        std::vector<into7::MatrixElement> elements;
        const int first = object->GetRecordIndex(item, 0);
        for (long long element = 0; element < count; ++element) {
            into7::MatrixElement read{};
            // The record bound is tested before the cast: once `element` is below the remaining
            // record count, first + int(element) cannot overflow. It also keeps a header with huge
            // sizes from running past the records.
            if (first < 0 || element >= object->GetRecordCount() - first ||
                !into7::Value4Cell(object, item, first + int(element), read.value))
                break;
            int length = 0;
            // Read without a null test because Value4Cell has just accepted the same record. The
            // row and column are its first four bytes.
            const BYTE* record = object->GetRecord(first + int(element), length, nullptr);
            read.row = into7::BigEndian16(record);
            read.column = into7::BigEndian16(record + 2);
            elements.push_back(read);
        }
        // Written even when elements are missing, with the full size from the header and the
        // elements read so far. Only then does the test below end the conversion.
        if (const int refusal = into7::WriteMatrix(image, name, rows, columns, elements))
            return Refused(refusal);
        if ((long long)elements.size() < count)
            return true;
    }
    return true;
}

bool KESConverter::Convert4To7ListFile(CMcsAccHw517& image, CKesmoObject* object)
{
    // ConvertKind4 gives single lists and list files the same kind, so they are told apart again
    // here: a list is converted directly, a list file through its children.
    if (dynamic_cast<CKes4List*>(object))
        return Convert4To7List(image, object);
    ConvertChildrenInto7(image, object, &KESConverter::Convert4To7List);
    return true;
}

bool KESConverter::Convert4To7List(CMcsAccHw517& image, CKesmoObject* object)
{
    // Needed for list files, whose children all arrive here; one that is not a list is passed
    // over.
    if (!dynamic_cast<CKes4List*>(object))
        return true;
    const char file = into7::ListFileDigit(object);
    for (int item = 0; item < object->GetItemCount(); ++item) {
        const BYTE* header = Header4(object, item);
        if (!header)
            return true;
        const long long count =
            (long long)into7::BigEndian16(header + gen4::kValueRowsOffset) * into7::BigEndian16(header + gen4::kValueColumnsOffset);
        if (count == 0)
            continue;
        // More elements than records end the conversion as a missing record does.
        const int first = object->GetRecordIndex(item, 0);
        // Checked before anything is read, so unlike a matrix, a list announcing more elements
        // than there are records is not written at all. It also keeps `count` within int for the
        // casts below.
        if (first < 0 || count > object->GetRecordCount() - first)
            return true;
        const std::string itemName = into7::Trimmed(header + gen4::kNameOffset, gen4::kNameLength);
        if (itemName.empty())
            continue;
        // Only the last character of the item name counts, so "List 3" gives "3". The file digit
        // comes from the object, not from the header.
        const std::string name = into7::ListItemName7(file, std::string(1, itemName.back()));
        // The source may hold a list twice (a list of no file and list file 1's list of that
        // number). A value that cannot be read ends the conversion after the values before it.
        std::vector<complex_bcd> values;
        for (int element = 0; element < int(count); ++element) {
            complex_bcd value{};
            if (!into7::Value4Cell(object, item, first + element, value))
                break;
            values.push_back(value);
        }
        // The announced count is passed along with the values, which may be fewer when one could
        // not be read.
        if (const int refusal = into7::WriteList(image, name, int(count), values))
            return Refused(refusal);
        if (values.size() < std::size_t(count))
            return true;
    }
    return true;
}

bool KESConverter::Convert4To7Collection(CMcsAccHw517& image, CKesmoObject* object)
{
    ConvertChildrenInto7(image, object, &KESConverter::Convert4To7GraphDataChild);
    return true;
}

bool KESConverter::Convert4To7GraphDataChild(CMcsAccHw517& image, CKesmoObject* child)
{
    // View windows among the children are left out. Everything else goes back through the general
    // dispatch, so a child may itself be a list file or another collection.
    return dynamic_cast<CKes4ViewWindow*>(child) ? true : ConvertObject4To7(image, child);
}

bool KESConverter::Convert4To7GraphFunction(CMcsAccHw517& image, CKesmoObject* object)
{
    // Looks at 20 items at most, and the first missing or empty one ends the conversion, so later
    // items are not reached.
    for (int item = 0; item < 20; ++item) {
        TextItem4 item4;
        if (!ReadTextItem4(object, item, item4))
            return true;
        const std::string name = into7::Trimmed(item4.header + gen4::kNameOffset, gen4::kFunctionNameLength);
        if (name.empty())
            continue;
        // The first character is the letter and the rest the number: "Y12" gives 12. The empty
        // name was skipped above, so substr(1) is valid.
        const int number = into7::LeadingDecimal(name.substr(1));
        const int type = FunctionType4(BYTE(name[0]), item4.header[gen4::kFunctionMarkOffset]);
        // One colour is taken for the whole function, from bytes 28-29 of the header, and not one
        // for each option entry.
        const int colour = Colour4(item4.header + 28);
        int applications = 0;
        int selected = 0;
        for (int entry = 0; entry < 3; ++entry) {
            const BYTE* option = item4.header + gen4::kFunctionOptionOffset + entry * gen4::kFunctionOptionLength;
            const int bit = Application4(option);
            // Gathers the entries independently of their order. With "GR" marked "SL" and "DY"
            // not, applications becomes 0x90 and selected 0x80.
            applications |= bit;
            if (into7::Is(option + 4, "SL"))
                selected |= bit;
        }
        const std::vector<char> text = into7::CopiedText(item4.record, item4.length);
        if (image.SetGraphFunctionPoint(number, text.data(), colour, type, applications, selected,
                                       std::uint32_t(text.size())) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert4To7ViewWindowAll(CMcsAccHw517& image, CKesmoObject* object)
{
    CObList* children = object->GetChildList();
    if (!children)
        return true;
    int number = 0;
    for (POSITION p = children->GetHeadPosition(); p;) {
        // Names follow the position in the child list, starting at VMEM1. The number advances even
        // when a window is not written, so later windows keep their place.
        const std::string name = "VMEM" + std::to_string(++number);
        Convert4To7ViewMemory(image, static_cast<CKesmoObject*>(children->GetNext(p)), name.c_str());
    }
    return true;
}

bool KESConverter::Convert4To7ViewMemory(CMcsAccHw517& image, CKesmoObject* object, const char* name)
{
    // Nine values fill the cells around Xdot (cell 3) and the half-screen Xdot (the last cell);
    // missing values stay zero, further ones are dropped.
    static const int kCellOfValue[] = {0, 1, 2, 4, 5, 6, 7, 8, 9};
    ViewWindow window{};
    // Treats the structure as an array, so ViewWindow must consist of consecutive oneside_bcd
    // cells. A changed member order would move values silently.
    auto* cells = reinterpret_cast<oneside_bcd*>(&window);
    // The cap keeps the index within kCellOfValue. Value number 3 goes to cell 4, stepping over
    // the cell that stays zero.
    const int values = object->GetItemCount() < 9 ? object->GetItemCount() : 9;
    for (int item = 0; item < values; ++item) {
        complex_bcd value{};
        // A value that is there but cannot be read ends the function before SetViewWindow, so no
        // partly filled window is stored.
        if (!Header4(object, item) || !into7::Value4Cell(object, item, object->GetRecordIndex(item, 0), value))
            return true;
        cells[kCellOfValue[item]] = value.re;
    }
    return image.SetViewWindow(name, &window) == 0 ? true : Refused();
}

bool KESConverter::Convert4To7VariableMemory(CMcsAccHw517& image, CKesmoObject* object)
{
    // Items of size zero have no record; the records of the others follow one another.
    int record = 0;
    for (int item = 0; item < object->GetItemCount(); ++item) {
        const BYTE* header = Header4(object, item);
        if (!header)
            return true;
        // Both sizes must be zero, since all four bytes are compared. Such an item must not
        // advance `record`, or the following variables would get each other's values.
        if (std::memcmp(header + gen4::kValueRowsOffset, "\0\0\0\0", 4) == 0)
            continue;
        complex_bcd value{};
        // Counts only items with a size: if the first of three is empty, the second reads record 0
        // and the third record 1. It advances even when the letter below turns out to be unknown.
        if (!into7::Value4Cell(object, item, record++, value))
            return true;
        const unsigned letter = into7::LetterOf(header + gen4::kNameOffset, item);
        if (letter != 0 && image.SetAlpha(int(letter), &value) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert4To7FunctionMemory(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        TextItem4 item4;
        if (!ReadTextItem4(object, item, item4))
            return true;
        const CString name = into7::DisplayName(item4.header + gen4::kNameOffset, gen4::kNameLength, 4);
        const int f = name.Find('f');
        // The number is what follows the first 'f', so "f3" gives 3. A name without 'f' gives 0,
        // which the test below skips.
        const int number = f < 0 ? 0 : into7::LeadingDecimal(name.Mid(f + 1).GetString());
        std::vector<char> text = into7::CopiedText(item4.record, item4.length);
        if (number == 0 || text.size() < 2)
            continue;
        // Converts in place and leaves the last byte alone. The size test above guarantees at
        // least one byte in front of it.
        To7CodeConvert(reinterpret_cast<BYTE*>(text.data()), int(text.size()) - 1);
        if (image.SetFMem(number, text.data()) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert4To7Program(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        TextItem4 item4;
        if (!ReadTextItem4(object, item, item4))
            return true;
        const CString name = into7::DisplayName(item4.header + gen4::kNameOffset, gen4::kNameLength, 4);
        // The password is not carried over.
        std::vector<BYTE> data(std::size_t(CKes7ProgramFile::CalcProgSize(item4.length - 1)), 0);
        data[8] = into7::Is(item4.header + 34, "BN") ? 1 : 0;
        std::memcpy(data.data() + 10, item4.record, std::size_t(item4.length - 1));
        // Runs after the copy and only on the text, so the ten leading bytes, with the "BN" mark
        // at byte 8, stay as they are.
        To7CodeConvert(data.data() + 10, item4.length - 1);
        if (image.McsUpdate(1, "", name.GetString(), std::uint32_t(data.size()), data.data()) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert4To7RecursionFunction(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        TextItem4 item4;
        if (!ReadTextItem4(object, item, item4))
            return true;
        // The setup entry is written once, from the first item, before its letter is looked at. A
        // first formula that has no place still sets the type, and later formulas do not change
        // it.
        if (item == 0)
            image.SetSetup(48, RecursionType4(item4.header));
        // an, bn and cn; a formula of another letter has no place.
        const BYTE letter = item4.header[gen4::kNameOffset];
        const int number = letter == 'a' ? 1 : letter == 'b' ? 2 : letter == 'c' ? 3 : 0;
        if (number == 0)
            continue;
        const std::vector<char> text = into7::CopiedText(item4.record, item4.length);
        // The selection mark is at bytes 30-31, right behind the colour code at 28-29.
        const int selected = into7::Is(item4.header + 30, "SL") ? 1 : 0;
        if (image.SetRecursionFunction(number, text.data(), Colour4(item4.header + 28), selected,
                                       std::uint32_t(text.size())) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert4To7GraphFactor(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        const BYTE* header = Header4(object, item);
        if (!header)
            return true;
        const BYTE axis = header[gen4::kNameOffset];
        // Items are recognised by the first letter of their name, so their order does not matter
        // and others are passed over without reading their value.
        if (axis != 'X' && axis != 'Y')
            continue;
        complex_bcd value{};
        if (!into7::Value4Cell(object, item, object->GetRecordIndex(item, 0), value))
            return true;
        // X goes to index 0 and Y to index 1. Only the real part is passed on, as this setting has
        // no place for a second part.
        if (image.SetGraphFactor(axis == 'X' ? 0 : 1, &value.re) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert4To7TableRange(CMcsAccHw517& image, CKesmoObject* object)
{
    // Start, end and step are the first three items whatever their names; a missing one is zero.
    oneside_bcd cells[3] = {};
    for (int item = 0; item < 3 && item < object->GetItemCount(); ++item) {
        complex_bcd value{};
        // Breaks instead of returning, so the range is written with what was read before: if the
        // third item is unreadable, start and end are kept and the step is zero.
        if (!Header4(object, item) || !into7::Value4Cell(object, item, object->GetRecordIndex(item, 0), value))
            break;
        cells[item] = value.re;
    }
    range table{cells[0], cells[1], cells[2]};
    return image.SetTableRange(&table) == 0 ? true : Refused();
}

bool KESConverter::Convert4To7RecursionRange(CMcsAccHw517& image, CKesmoObject* object)
{
    // Field numbers are one above the cell numbers of the same names in kRecursionRangeNames: "R
    // Start" is 1 here and 0 there, "bnStart" 13 and 12. That leaves 0 free to mean "no field
    // found".
    static const struct {
        const char* name;
        int field;
    } kFields[] = {{"R Start", 1}, {"R End", 2}, {"a0", 3},       {"b0", 4},        {"a1", 6},
                   {"b1", 7},      {"a2", 9},    {"b2", 10},      {"anStart", 12},  {"bnStart", 13}};
    for (int item = 0; item < object->GetItemCount(); ++item) {
        const BYTE* header = Header4(object, item);
        if (!header)
            return true;
        int field = 0;
        for (const auto& f : kFields) {
            if (into7::Is(header + gen4::kNameOffset, f.name)) {
                field = f.field;
                break;
            }
        }
        // A name of no range field has nowhere to go.
        if (field == 0)
            continue;
        complex_bcd value{};
        // Fields are stored one at a time, so those written before an unreadable value stay in the
        // image.
        if (!into7::Value4Cell(object, item, object->GetRecordIndex(item, 0), value))
            return true;
        if (image.SetRecursionRange(field, &value.re) != 0)
            return Refused();
    }
    return true;
}
