// Generation-7 items as generation-4 objects: one record pass per generation-4 item.
#include <cstring>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "data/convert/Convert45Records.h"
#include "data/convert/Convert7Out.h"
#include "data/convert/KESConverter.h"
#include "data/convert/TokenConvert.h"
#include "data/convert/ValueConvert.h"
#include "data/gen4/Gen4Header.h"
#include "data/gen7/Kes7Mcs.h"
#include "platform/Collections.h"

namespace {
constexpr BYTE kMinus = 0x99;   // the calculators' minus sign
constexpr BYTE kPlus = 0x89;    // and plus sign
// Two bytes of row, two bytes of column, then one real value.
constexpr int kElementLength = 4 + kValue4Length;

// The letter and the number in decimal ("f3", "Y12").
CString LetterNumber(char letter, int number)
{
    CString text;
    text.Format("%c%d", letter, number);
    return text;
}

// Keeps the lowest `bytes` bytes, high byte first: 300 in two bytes is shifted by 8 and then by 0,
// giving 01 2C. Higher bits are dropped.
void PutBigEndian(BYTE* at, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = BYTE(value >> (8 * (bytes - 1 - i)));
}

// A text header's capacity: the data record's length + 2.
void PutCapacity(BYTE* header, std::size_t dataLength)
{
    // Text headers use bytes 6-9 for this number, where value headers hold rows and columns. The
    // length includes the closing 0xFF: five token bytes make a data record of 6 and a capacity of
    // 8.
    PutBigEndian(header + 6, unsigned(dataLength + 2), 4);
}

// A value header of one 1 x 1 value named `name` in `group` (null: none) and its element record.
bool OneValuePass(conv7::Output& out, const char* dataType, const BYTE* name, int nameLength, const BYTE* group,
                  int groupLength, const BYTE* cell)
{
    BYTE header[gen4::kHeaderLength];
    // The template already describes one row and one column, so only name and group remain to be
    // filled. Both are cut at 8 bytes, and a null group leaves its field at 0xFF.
    MakeHeader4(header, "VAL", dataType);
    std::memcpy(header + gen4::kNameOffset, name, std::size_t(nameLength < 8 ? nameLength : 8));
    if (group)
        std::memcpy(header + gen4::kGroupOffset, group, std::size_t(groupLength < 8 ? groupLength : 8));
    // Row 1 and column 1; the value goes in behind them.
    BYTE element[kElementLength] = {0x00, 0x01, 0x00, 0x01};
    // A cell marked complex is read with an imaginary cell behind it: give it a zero one.
    complex_bcd value{};
    std::memcpy(value.re.b, cell, kCell7Length);
    Value7To4Convert(value.re.b, element + 4, kValue4Length, 0);
    conv7::RecordPass pass(out);
    pass.Header(header);
    pass.Data(element, sizeof element);
    return pass.Finish();
}

// For names in plain characters. Names with calculator codes, such as those of the view window,
// use the form above with explicit lengths.
bool OneValuePass(conv7::Output& out, const char* dataType, const char* name, const char* group, const BYTE* cell)
{
    return OneValuePass(out, dataType, reinterpret_cast<const BYTE*>(name), int(std::strlen(name)),
                        reinterpret_cast<const BYTE*>(group), group ? int(std::strlen(group)) : 0, cell);
}

// The element record of a matrix or list element: its row and column (16 bits each), then its
// real value. False, with the imaginary-part flag raised, when the element has an imaginary part.
bool PassRealElement(conv7::RecordPass& pass, conv7::Output& out, int row, int column, const complex_bcd& cell)
{
    BYTE element[kElementLength] = {};
    PutBigEndian(element, unsigned(row), 2);
    PutBigEndian(element + 2, unsigned(column), 2);
    // The converter is handed the real cell in place inside the complex value, so it can see the
    // imaginary cell that follows it.
    if (!Value7To4Convert(cell.re.b, element + 4, kValue4Length, 1)) {
        // Only the flag is raised here. The matrix converter adds the item's name itself, while
        // for a list ConvertObject names the object as a whole.
        out.flags |= KESConverter::kImaginaryPart4;
        return false;
    }
    pass.Data(element, sizeof element);
    return true;
}

// A token text of generation 7 as a generation-4 data record: the text, then 0xFF.
std::vector<BYTE> Text4(const BYTE* text, int length, bool codeConvert)
{
    // The closing 0xFF is there even for an empty text, which skips the code conversion. Function
    // memories and programs ask for that conversion; graph functions and recursion formulas keep
    // their codes.
    std::vector<BYTE> data(text, text + length);
    data.push_back(0xFF);
    if (codeConvert && length > 0)
        KESConverter::From7CodeConvert(data.data(), int(data.size()));
    return data;
}

// Goes by the fixed matrix names rather than by the object's items, asking the image for each.
// Matrices finished before a refusal stay in the result.
void Convert7To4Matrix(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    for (const char* name : MatrixNameTable) {
        int rows = 0;
        int columns = 0;
        // A matrix the image does not hold is no failure; the next name is tried.
        if (conv7::Image()->GetMatSize(name, &rows, &columns) != 0 || rows <= 0 || columns <= 0)
            continue;
        // Rows and columns travel as one byte in each element, and the item stays within the
        // largest record of generation 4.
        if (rows > 255 || columns > 255 || rows * columns > conv45::kMaxMatrixElements4) {
            conv7::RefuseNamed(out, KESConverter::kListTooLong4, object, name);
            return;
        }
        BYTE header[gen4::kHeaderLength];
        MakeHeader4(header, "VAL", "MT");
        // Replaces the 1 x 1 size from the template.
        PutBigEndian(header + 6, unsigned(rows), 2);
        PutBigEndian(header + 8, unsigned(columns), 2);
        // Skips the "MAT_" of the table entry: "MAT_A" gives "Mat A".
        conv7::PutField(header, gen4::kNameOffset, 8, (CString("Mat ") + (name + 4)).GetString());
        conv7::RecordPass pass(out);
        pass.Header(header);
        // Elements go out row by row, with rows and columns counted from 1.
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= columns; ++column) {
                complex_bcd cell{};
                // Leaving without Finish discards the elements gathered so far, so no partial
                // matrix reaches the result.
                if (conv7::Image()->GetMatrix(name, row, column, &cell) != 0)
                    return;
                if (!PassRealElement(pass, out, row, column, cell)) {
                    // The flag is 0 because PassRealElement has already raised the real one; this
                    // call only adds the name of the matrix.
                    conv7::RefuseNamed(out, 0, object, name);
                    return;
                }
            }
        }
        pass.Finish();
    }
}

// Takes one list object; ConvertListsOf calls it for the object itself or for each child of a list
// file.
void Convert7To4List(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    const std::vector<int> items = conv7::ListItemsToConvert(object, out);
    const int numberedAbove = conv7::ListNumberedAbove(object, items, 6);
    // Checked before any pass, so an object with a list above 6 or with more than six lists gives
    // nothing at all. When only the count is too high, `numberedAbove` is -1 and the refusal names
    // the whole object.
    if (items.size() > 6 || numberedAbove >= 0) {
        conv7::Refuse(out, KESConverter::kListNumberTooHigh, object, numberedAbove);
        return;
    }
    for (const int item : items) {
        conv7::ImageList list;
        if (!conv7::ReadImageList(object, item, list))
            return;
        // Unlike the check above, this one comes list by list, so shorter lists before it remain
        // converted.
        if (list.count > 255) {
            conv7::Refuse(out, KESConverter::kListTooLong4, object, item);
            return;
        }
        BYTE header[gen4::kHeaderLength];
        MakeHeader4(header, "VAL", "LT");
        // Only the rows are set; the single column comes from the template.
        PutBigEndian(header + 6, unsigned(list.count), 2);
        // The number alone is kept: "1LIST3" becomes "List 3", and the file it came from goes into
        // the group below.
        conv7::PutField(header, gen4::kNameOffset, 8, (CString("List ") + conv7::ListNumberText(list.name)).GetString());
        // A list-file member starts with its file's number, so "1LIST3" gets the group "File 1".
        // Other lists keep an empty group of 0xFF bytes.
        if (CKes7Mcs::GetMcsGroupName(list.packet).Find("LISTFILE") >= 0 && !list.name.IsEmpty())
            conv7::PutField(header, gen4::kGroupOffset, 8, (CString("File ") + list.name[0]).GetString());
        conv7::RecordPass pass(out);
        pass.Header(header);
        for (int i = 1; i <= list.count; ++i) {
            complex_bcd cell{};
            if (conv7::Image()->GetList(list.name.GetString(), i, &cell) != 0)
                return;
            // Returning here drops the unfinished list and ends the object, so later lists of the
            // same object are not tried.
            if (!PassRealElement(pass, out, i, 1, cell))
                return;
        }
        pass.Finish();
    }
}

// Each letter is a record file of its own, so a letter whose pass fails to load does not hold up
// the next ones.
void Convert7To4VariableMemory(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    for (const auto& [letter, value] : conv7::LetterVariables()) {
        BYTE header[gen4::kHeaderLength];
        MakeHeader4(header, "VAL", "VM");
        header[gen4::kNameOffset] = letter;
        conv7::PutField(header, gen4::kGroupOffset, 8, "Variable");
        // Row 1 and column 1, followed by one value for a real number or two for a complex one.
        std::vector<BYTE> data = {0x00, 0x01, 0x00, 0x01};
        // An error value (F0) carries bit 7 but no imaginary part: it goes as a real value, as a
        // list's error cell does.
        if (IsComplexValueCell(value.re.b)) {
            // Replaces the 'R' that MakeHeader4 wrote, to match the two values in the data record.
            header[26] = 'C';
            BYTE parts[2 * kValue4Length];
            // The destination comes first here, the reverse of Value7To4Convert. The real part
            // fills the first half and the imaginary part the second.
            Value5To4Convert(parts, value.re.b);
            Value5To4Convert(parts + kValue4Length, value.im.b);
            // Bit 7 of byte 8 in each half marks the value as complex. It has to be set after the
            // conversions, which write these bytes.
            parts[8] |= 0x80;
            parts[kValue4Length + 8] |= 0x80;
            data.insert(data.end(), parts, parts + sizeof parts);
        } else {
            BYTE real[kValue4Length];
            Value7To4Convert(value.re.b, real, kValue4Length, 0);
            data.insert(data.end(), real, real + sizeof real);
        }
        conv7::RecordPass::HeaderAndData(out, header, data);
    }
}

void Convert7To4GraphFactor(CKesmoObject7* object, conv7::Output& out)
{
    CString groupName;
    if (!conv7::LoadWithFirstGroup(object, groupName))
        return;
    // Without the "Y=Data" group the field is left unfilled rather than given another name.
    const char* group = conv7::IsYDataGroup(groupName) ? "Y=Data" : nullptr;
    const char* const names[2] = {"Xfct", "Yfct"};
    for (int i = 0; i < 2; ++i) {
        oneside_bcd value{};
        if (conv7::Image()->GetGraphFactor(i, &value) != 0)
            return;
        // Index 0 is the X factor and 1 the Y factor. X is already in the result if Y cannot be
        // read.
        OneValuePass(out, "FT", names[i], group, value.b);
    }
}

// Splits each window into nine separate one-value passes, as many as there are entries in `cells`.
void Convert7To4ViewWindow(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    // These names begin with a calculator code after the 'T', which is why they are kept as bytes
    // with a length and not as plain strings.
    static const BYTE kT[] = {'T', 0xCE};
    struct Cell {
        int index;
        std::vector<BYTE> name;
    };
    auto text = [](const char* t) { return std::vector<BYTE>(t, t + std::strlen(t)); };
    auto tName = [&](const char* rest) {
        std::vector<BYTE> name(kT, kT + 2);
        const std::vector<BYTE> tail = text(rest);
        name.insert(name.end(), tail.begin(), tail.end());
        return name;
    };
    // The index is the value's place within the window. Place 3 has no entry, so it is left out of
    // the result.
    const Cell cells[9] = {{0, text("Xmin")}, {1, text("Xmax")}, {2, text("Xscl")},
                           {4, text("Ymin")}, {5, text("Ymax")}, {6, text("Yscl")},
                           {7, tName("min")}, {8, tName("max")},  {9, tName("ptch")}};
    for (const conv7::ImageViewWindow& window : conv7::ViewWindowsOf(object)) {
        std::vector<BYTE> group;
        if (conv7::IsYDataGroup(CKes7Mcs::GetMcsGroupName(window.packet))) {
            group = text("Y=Data");
        } else {
            // The last character of the window's name becomes its number: a name ending in 1 gives
            // "V-Win1", written with the calculators' minus sign. That is 6 bytes and fits the
            // group field.
            group = {'V', kMinus, 'W', 'i', 'n'};
            if (!window.name.IsEmpty())
                group.push_back(BYTE(window.name[window.name.GetLength() - 1]));
        }
        // Reads the window as a plain row of values, so the indices in `cells` depend on the order
        // and layout of ViewWindow's fields. Change both together.
        const auto* values = reinterpret_cast<const oneside_bcd*>(&window.window);
        for (const Cell& cell : cells)
            OneValuePass(out, "WD", cell.name.data(), int(cell.name.size()), group.data(), int(group.size()),
                         values[cell.index].b);
    }
}

void Convert7To4TableRange(CKesmoObject7* object, conv7::Output& out)
{
    range values{};
    if (!conv7::ReadTableRange(object, values))
        return;
    // The three parts of the range become three separate passes that differ in name only.
    OneValuePass(out, "TR", "F Start", "Y=Data", values.start.b);
    OneValuePass(out, "TR", "F End", "Y=Data", values.end.b);
    OneValuePass(out, "TR", "F pitch", "Y=Data", values.step.b);
}

void Convert7To4FunctionMemory(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    const int items = object->GetItemCount();
    // Generation 4 has function memories 1 to 6 only.
    bool refused = items > 6;
    for (int n = 7; n <= 20 && !refused; ++n)
        refused = conv7::Image()->GetFMem(n, nullptr) != nullptr;
    if (refused) {
        // Raised before any pass, so the object gives no function memories at all. ConvertObject
        // then names the object as a whole.
        out.flags |= KESConverter::kFunctionMemory4;
        return;
    }
    for (const conv7::ImageText& memory : conv7::FunctionMemoriesOf(object)) {
        const std::vector<BYTE> data = Text4(memory.text, memory.length, true);
        BYTE header[gen4::kHeaderLength];
        MakeHeader4(header, "TXT", "FM");
        // Taken from the finished record, after the code conversion and with the closing 0xFF
        // counted.
        PutCapacity(header, data.size());
        conv7::PutField(header, gen4::kNameOffset, 8, LetterNumber('f', memory.number).GetString());
        // Spells "F-Mem" with the calculators' minus sign; the last letter is set separately
        // below.
        const BYTE group[4] = {'F', kMinus, 'M', 'e'};
        std::memcpy(header + gen4::kGroupOffset, group, 4);
        header[gen4::kGroupOffset + 4] = 'm';
        conv7::RecordPass::HeaderAndData(out, header, data);
    }
}

// Needs no image: each program is read straight from its item's record. A program that cannot be
// read ends the object, and those before it stay.
void Convert7To4Program(CKesmoObject7* object, conv7::Output& out)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        conv7::ProgramItem program;
        if (!conv7::ReadProgramItem(object, item, program))
            return;
        // The text starts behind the 10-byte head, and its length was measured from the same
        // place.
        const std::vector<BYTE> data = Text4(program.record + 10, program.textLength, true);
        BYTE header[gen4::kHeaderLength];
        MakeHeader4(header, "TXT", "PG");
        PutCapacity(header, data.size());
        conv7::PutField(header, gen4::kNameOffset, 8, conv7::NameInTargetCodes(CKes7Mcs::GetMcsFileName(program.packet), 4));
        // Byte 8 of the record head chooses the mark at 34-35: "BN" for 1 and "NL" for any other
        // value.
        conv7::PutField(header, 34, 2, program.record[8] == 1 ? "BN" : "NL");
        conv7::RecordPass::HeaderAndData(out, header, data);
    }
}

void Convert7To4GraphFunction(CKesmoObject7* object, conv7::Output& out)
{
    CString groupName;
    if (!conv7::LoadWithFirstGroup(object, groupName))
        return;
    // The "Y=Data" group is matched in any case but written in this one spelling. Another group
    // name is copied as it is and cut to 8 bytes by PutField.
    const std::vector<BYTE> group =
        conv7::IsYDataGroup(groupName) ? std::vector<BYTE>{'Y', '=', 'D', 'a', 't', 'a'}
                                : std::vector<BYTE>(groupName.GetString(), groupName.GetString() + groupName.GetLength());
    for (const conv7::ImageText& function : conv7::GraphFunctionsOf()) {
        const int n = function.number;
        char letter = 'Y';
        BYTE mark = '=';
        // The type sets the letter or the relation mark, not both. Function 5 of type 0x0209 is
        // named "X5" with '=', and of type 0x0188 "Y5" with '<'. An unlisted type stays 'Y' with
        // '='.
        switch (conv7::Image()->GetGraphFunctionType(n)) {
        case 0x01B8: mark = 0x12; break;
        case 0x0188: mark = '<'; break;
        case 0x0198: mark = '>'; break;
        case 0x01A8: mark = 0x10; break;
        case 0x0209: letter = 'X'; break;
        case 0x0409: letter = 'f'; break;
        case 0x040A: letter = 'r'; break;
        default: break;
        }
        const std::vector<BYTE> data = Text4(function.text, function.length, false);
        BYTE header[gen4::kHeaderLength];
        MakeHeader4(header, "FNC", "GF");
        PutCapacity(header, data.size());
        // The name gets at most 7 bytes here, where other headers allow 8, because the relation
        // mark is written apart at byte 17.
        conv7::PutField(header, gen4::kNameOffset, 7, LetterNumber(letter, n).GetString());
        header[17] = mark;
        conv7::PutField(header, gen4::kGroupOffset, 8, group);
        // The image gives one colour for the function, which is repeated for the three
        // applications; only the selection differs among them.
        const int colour = conv7::Image()->GetGraphFunctionColor(n);
        const struct {
            const char* application;
            int mask;
        } options[3] = {{"GR", 0x80}, {"DY", 0x10}, {"GT", 0x20}};
        for (int i = 0; i < 3; ++i) {
            // Blocks of 6 bytes start at 26, 32 and 38: two for the application, two for the
            // colour and two for the selection. The last ends at byte 43, inside the 48-byte
            // header.
            BYTE* option = header + 26 + 6 * i;
            std::memcpy(option, options[i].application, 2);
            std::memcpy(option + 2, ColorCode4(colour), 2);
            std::memcpy(option + 4, SelectCode4(conv7::Image()->GetGraphFunctionSel(n, options[i].mask)), 2);
        }
        conv7::RecordPass::HeaderAndData(out, header, data);
    }
}

// Handles the ranges first and the formulas second. A range value that cannot be read ends the
// object, so the formulas are not reached.
void Convert7To4Recursion(CKesmoObject7* object, conv7::Output& out)
{
    if (!conv7::LoadRecursion(object, out))
        return;
    const int items = object->GetItemCount();
    static const char* const kRangeNames[14] = {"R Start", "R End", "a0", "b0", "c0", "a1", "b1",
                                                "c1",      "a2",    "b2", "c2", "anStart", "bnStart", "cnStart"};
    for (int item = 0; item < items; ++item) {
        // Items of type -2 stand for the ranges; the formulas, of type 2, are collected further
        // down.
        if (CKes7Mcs::GetMcsType(conv7::ItemPacket(object, item)) != -2)
            continue;
        // The image counts the fields from 1 and the name table from 0, so field 8 takes entry 7,
        // "c1". Each field becomes an object of its own.
        for (int field = 1; field <= 14; ++field) {
            oneside_bcd value{};
            if (conv7::Image()->GetRecursionRange(field, &value) != 0)
                return;
            OneValuePass(out, "RR", kRangeNames[field - 1], "Y=Data", value.b);
        }
    }
    // Read after LoadRecursion, which has put the source's setup into the image; otherwise it
    // would be the default type.
    const int type = conv7::Image()->GetSetup(48);
    for (const conv7::ImageText& formula : conv7::RecursionFormulasOf(object)) {
        const int number = formula.number;
        // An empty third formula passes, while one with a text ends the object. The ranges and
        // formulas before it stay in the result.
        if (number == 3 && formula.length > 0) {
            out.flags |= KESConverter::kRecursionThird4;
            return;
        }
        BYTE header[gen4::kHeaderLength];
        MakeHeader4(header, "FNC", "RF");
        const std::vector<BYTE> data = Text4(formula.text, formula.length, false);
        PutCapacity(header, data.size());
        // The index stays within the three letters because RecursionFormulasOf returns only
        // formulas numbered 1 to 3.
        header[10] = BYTE("abc"[number - 1]);
        header[11] = 'n';
        // For formula 1, type 0 gives the name "an", types 1 and 2 give "an+1", and types 3 and 4
        // give "an+2".
        if (type >= 1 && type <= 4) {
            header[12] = kPlus;
            header[13] = type <= 2 ? '1' : '2';
        }
        header[17] = '=';
        conv7::PutField(header, gen4::kGroupOffset, 8, "Y=Data");
        // A recursion formula has one option block where a graph function has three. Its last two
        // bytes give the first term: "a1" for types 2 and 4, "a0" for the others.
        std::memcpy(header + 26, "RT", 2);
        std::memcpy(header + 28, ColorCode4(conv7::Image()->GetRecursionFunctionColor(number)), 2);
        std::memcpy(header + 30, SelectCode4(conv7::Image()->GetRecursionFunctionSel(number)), 2);
        std::memcpy(header + 32, type == 2 || type == 4 ? "a1" : "a0", 2);
        conv7::RecordPass::HeaderAndData(out, header, data);
    }
}

} // namespace

namespace conv7 {
// ConvertObject passes over a kind that gets null here, and KESConverter::CollectLeftOut7 lists
// its items as left out, so adding or removing a case changes both.
KindConverter Get7to4ConvertFunc(int kind)
{
    switch (kind) {
    case kConvertProgram: return Convert7To4Program;
    case kConvertFunctionMemory: return Convert7To4FunctionMemory;
    case kConvertGraphFunction: return Convert7To4GraphFunction;
    case kConvertRecursion: return Convert7To4Recursion;
    case kConvertMatrix: return Convert7To4Matrix;
    case kConvertTableRange: return Convert7To4TableRange;
    // The template wraps the list converter so that it fits KindConverter and also handles list
    // files child by child.
    case kConvertListFile: return ConvertListsOf<Convert7To4List>;
    case kConvertVariableMemory: return Convert7To4VariableMemory;
    case kConvertViewWindow: return Convert7To4ViewWindow;
    case kConvertGraphFactor: return Convert7To4GraphFactor;
    case kConvertCollection: return ConvertChildren;
    default: return nullptr;
    }
}
} // namespace conv7

CObList* KESConverter::Convert7To4()
{
    return ConvertSourceFrom7(4);
}
