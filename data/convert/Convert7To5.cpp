// Generation-7 items as generation-5 objects: one record pass per generation-5 item.
#include <cstring>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "data/convert/Convert7Out.h"
#include "data/convert/KESConverter.h"
#include "data/convert/ValueConvert.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen7/Kes7Mcs.h"
#include "platform/Collections.h"

namespace {
// Stores the low byte first and drops bits above 15: 300 (0x012C) becomes 2C 01. The caller must
// own two writable bytes at `at`.
void PutLittleEndian16(BYTE* at, unsigned value)
{
    at[0] = BYTE(value);
    at[1] = BYTE(value >> 8);
}

// Appends `count` bytes. Grown and copied rather than inserted: GCC's optimised build reads the
// range insert of a small vector as a write out of bounds.
void AppendBytes(std::vector<BYTE>& data, const BYTE* from, int count)
{
    // An empty text adds nothing. Without this exit a negative count would become a huge size in
    // the resize below.
    if (count <= 0)
        return;
    // The old size is kept because it is where the new bytes start. `from` must not point into
    // `data`, since the resize can move the storage.
    const std::size_t at = data.size();
    data.resize(at + std::size_t(count));
    std::memcpy(data.data() + at, from, std::size_t(count));
}

// Main memory's cleared cell (every byte 0, as a letter variable never set holds) is zero; the
// older generation writes zero with the exponent byte of 10^0, which is what its files give back.
void AppendCell(std::vector<BYTE>& data, const oneside_bcd& cell)
{
    // Bytes after the first are zero by aggregate initialisation, so the constant differs from a
    // cleared cell in its first byte alone.
    static constexpr BYTE kZero5[kCell5Length] = {0x10};
    bool cleared = true;
    for (int i = 0; i < kCell5Length; ++i)
        cleared = cleared && cell.b[i] == 0;
    // Tests and copies kCell5Length bytes, so whatever the structure holds behind them does not
    // travel. One nonzero byte among them is enough for the cell to go out unchanged.
    AppendBytes(data, cleared ? kZero5 : cell.b, kCell5Length);
}

// The imaginary cell of a value: its part where the value is complex, else every byte 0, as the
// older generation's files leave it for a real value.
void AppendImaginaryCell(std::vector<BYTE>& data, bool complex, const oneside_bcd& imaginary)
{
    if (complex) {
        AppendCell(data, imaginary);
        return;
    }
    static constexpr BYTE kNone[kCell5Length] = {};
    AppendBytes(data, kNone, kCell5Length);
}

// One pass of a header and its data record; the capacity is the data's length.
void Pass(conv7::Output& out, int type, const std::vector<BYTE>& name, const char* option, const std::vector<BYTE>& data)
{
    BYTE header[gen5::kHeaderLength];
    // The header is built before the name and option are put over it. With a null option, that
    // field keeps what MakeHeader5 left there.
    MakeHeader5(header, type, unsigned(data.size()));
    conv7::PutField(header, gen5::kNameOffset, gen5::kNameLength, name);
    if (option)
        conv7::PutField(header, gen5::kOptionOffset, gen5::kOptionLength, option);
    conv7::RecordPass::HeaderAndData(out, header, data);
}

std::vector<BYTE> Bytes(const char* text)
{
    return std::vector<BYTE>(text, text + std::strlen(text));
}

std::vector<BYTE> Bytes(const CString& text)
{
    return std::vector<BYTE>(text.GetString(), text.GetString() + text.GetLength());
}

// Takes matrices by name from the image rather than by the object's items, one pass per matrix
// that has a size. The image is read after UpLordMcs has succeeded.
void Convert7To5Matrix(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    for (const char* name : MatrixNameTable) {
        int rows = 0;
        int columns = 0;
        // A name without a matrix is skipped and the loop goes on, while a failed cell read
        // further down ends the whole conversion.
        if (conv7::Image()->GetMatSize(name, &rows, &columns) != 0 || rows <= 0 || columns <= 0)
            continue;
        // The record is a 16-byte prefix, with rows at offset 8 and columns at 10, followed by the
        // cells row by row. A 2 by 3 matrix thus takes 16 bytes plus six cells.
        std::vector<BYTE> data(16, 0);
        PutLittleEndian16(data.data() + 8, unsigned(rows));
        PutLittleEndian16(data.data() + 10, unsigned(columns));
        data.reserve(16 + std::size_t(rows) * std::size_t(columns) * kCell5Length);
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= columns; ++column) {
                complex_bcd cell{};
                if (conv7::Image()->GetMatrix(name, row, column, &cell) != 0)
                    return;
                // A generation-5 matrix holds real cells only: an imaginary part is refused as on
                // the way to generation 4, not dropped.
                if ((cell.re.b[0] & 0x80) && (cell.re.b[0] & 0xF0) != 0xF0) {
                    // Reached when bit 7 is set and the high nibble is not F: a first byte of 0x91
                    // is refused, while 0xF1 (an error value) and 0x11 (a real one) pass. Matrices
                    // finished earlier stay in `out`.
                    conv7::RefuseNamed(out, KESConverter::kImaginaryPart4, object, name);
                    return;
                }
                AppendCell(data, cell.re);
            }
        }
        Pass(out, 6, Bytes(name), nullptr, data);
    }
}

// Checks the number of lists and their numbering before writing anything, so those two refusals
// leave no passes behind. Length is checked list by list, so a list that is too long can follow
// others already written.
void Convert7To5List(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    const std::vector<int> items = conv7::ListItemsToConvert(object, out);
    // Twenty lists are accepted; the twenty-first refuses the object as a whole, through a flag
    // that names no item.
    if (items.size() > 20) {
        out.flags |= KESConverter::kListObjectTooLong5;
        return;
    }
    // The result is an item index, so 0 is a valid hit and a negative value means that no list is
    // numbered above 20.
    if (const int numberedAbove = conv7::ListNumberedAbove(object, items, 20); numberedAbove >= 0) {
        conv7::Refuse(out, KESConverter::kListNumberTooHigh, object, numberedAbove);
        return;
    }
    for (const int item : items) {
        conv7::ImageList list;
        if (!conv7::ReadImageList(object, item, list))
            return;
        if (list.count > 255) {
            conv7::Refuse(out, KESConverter::kListTooLong5, object, item);
            return;
        }
        CString option;
        bool withOption = false;
        if (CKes7Mcs::GetMcsGroupName(list.packet).Find("LISTFILE") >= 0) {
            // The search runs on an upper-case copy so that any spelling of LIST is found; the
            // position then cuts the original name, which has the same length.
            CString upper = list.name;
            upper.MakeUpper();
            const int at = upper.Find("LIST");
            // The digits before LIST give the file number: "3LIST7" is cut to "3" and yields
            // FILE03. With no LIST in the name, or nothing before it, atoi sees an empty string
            // and the option is FILE00.
            option.Format("FILE%02d", atoi(list.name.Left(at < 0 ? 0 : at).GetString()));
            withOption = true;
        }
        // A 14-byte prefix with the element count at offset 8 comes before the cells; 12 elements
        // are stored as 0C 00.
        std::vector<BYTE> reals(14, 0);
        PutLittleEndian16(reals.data() + 8, unsigned(list.count));
        std::vector<BYTE> imaginaries;
        bool complex = false;
        for (int i = 1; i <= list.count; ++i) {
            complex_bcd cell{};
            if (conv7::Image()->GetList(list.name.GetString(), i, &cell) != 0)
                return;
            AppendCell(reals, cell.re);
            const bool hasImaginary = IsComplexValueCell(cell.re.b);
            // Real elements add a zero cell here too, which keeps both blocks in step: the
            // imaginary part of element i sits exactly `count` cells behind its real part.
            AppendImaginaryCell(imaginaries, hasImaginary, cell.im);
            complex = complex || hasImaginary;
        }
        // One complex element brings in the whole second block. Three elements with one complex
        // give six cells, and three real ones give three.
        if (complex)
            reals.insert(reals.end(), imaginaries.begin(), imaginaries.end());
        Pass(out, 5, conv7::NameInTargetCodes(list.name, 5), withOption ? option.GetString() : nullptr, reals);
    }
}

void Convert7To5VariableMemory(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    // Each letter gets its own pass of two cells, real then imaginary. The second is present for
    // real values too, so the records have equal length.
    for (const auto& [letter, value] : conv7::LetterVariables()) {
        std::vector<BYTE> data;
        AppendCell(data, value.re);
        AppendImaginaryCell(data, IsComplexValueCell(value.re.b), value.im);
        Pass(out, 0, {letter}, "Variable", data);
    }
}

void Convert7To5GraphFactor(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    for (int item = 0; item < object->GetItemCount(); ++item) {
        oneside_bcd x{};
        oneside_bcd y{};
        if (conv7::Image()->GetGraphFactor(0, &x) != 0 || conv7::Image()->GetGraphFactor(1, &y) != 0)
            return;
        std::vector<BYTE> data;
        AppendCell(data, x);
        AppendCell(data, y);
        // The record has a fixed length of 28 bytes, with zeros behind the two factors.
        data.resize(28, 0);
        Pass(out, 5, Bytes("FACTOR"), "Y=DATA", data);
    }
}

void Convert7To5ViewWindow(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    for (const conv7::ImageViewWindow& window : conv7::ViewWindowsOf(object)) {
        // The window is read as a plain array of cells, so its structure must begin with eleven
        // oneside_bcd members in file order and without padding between them.
        const auto* cells = reinterpret_cast<const oneside_bcd*>(&window.window);
        std::vector<BYTE> data;
        for (int i = 0; i < 11; ++i)
            AppendCell(data, cells[i]);
        // Zeros fill the record behind the eleven cells up to its fixed length of 297 bytes.
        data.resize(297, 0);
        Pass(out, 5, conv7::NameInTargetCodes(window.name, 5),
             conv7::IsYDataGroup(CKes7Mcs::GetMcsGroupName(window.packet)) ? "Y=Data" : nullptr, data);
    }
}

void Convert7To5TableRange(CKesmoObject7* object, conv7::Output& out)
{
    range values{};
    if (!conv7::ReadTableRange(object, values))
        return;
    // The order is start, end, step, and the record has no prefix before the first cell.
    std::vector<BYTE> data;
    AppendCell(data, values.start);
    AppendCell(data, values.end);
    AppendCell(data, values.step);
    Pass(out, 0xFE, Bytes("RANGE"), "Y=Data", data);
}

void Convert7To5FunctionMemory(CKesmoObject7* object, conv7::Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    for (const conv7::ImageText& memory : conv7::FunctionMemoriesOf(object)) {
        std::vector<BYTE> data(memory.text, memory.text + memory.length);
        // The closing zero is part of the data and counts in the capacity: a text of 5 bytes is
        // announced as 6.
        data.push_back(0);
        // The number goes into the name as a raw byte, not as a digit: memory 1 ends in byte 01,
        // not in '1'.
        Pass(out, 4, {'F', 'M', 'E', 'M', BYTE(memory.number)}, nullptr, data);
    }
}

void Convert7To5Program(CKesmoObject7* object, conv7::Output& out)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        conv7::ProgramItem program;
        if (!conv7::ReadProgramItem(object, item, program))
            return;
        std::vector<BYTE> data(10, 0);
        // Of the ten bytes before the text just byte 8 is carried over; the others are written as
        // zero. The text itself starts at offset 10 in both records.
        data[8] = program.record[8];
        AppendBytes(data, program.record + 10, program.textLength);
        data.push_back(0);
        Pass(out, 1, conv7::NameInTargetCodes(CKes7Mcs::GetMcsFileName(program.packet), 5), nullptr, data);
    }
}

void Convert7To5GraphFunction(CKesmoObject7* object, conv7::Output& out)
{
    CString group;
    if (!conv7::LoadWithFirstGroup(object, group))
        return;
    // Y-data groups are all written under one option text, while other groups keep their own name.
    // The CString has to outlive the loop because Pass receives a pointer into it.
    const CString option = conv7::IsYDataGroup(group) ? CString("Y=Data") : group;
    for (const conv7::ImageText& function : conv7::GraphFunctionsOf()) {
        const unsigned type = unsigned(conv7::Image()->GetGraphFunctionType(function.number));
        // The function type takes the first two bytes, low byte first, followed by the fixed bytes
        // 0 and 2: type 0x0102 gives 02 01 00 02.
        std::vector<BYTE> data = {BYTE(type), BYTE(type >> 8), 0, 2};
        AppendBytes(data, function.text, function.length);
        data.push_back(0);
        CString number;
        // Here the name is the number in decimal digits, so function 12 is named "12".
        number.Format("%d", function.number);
        Pass(out, 2, Bytes(number), option.GetString(), data);
    }
}

void Convert7To5Recursion(CKesmoObject7* object, conv7::Output& out)
{
    if (!conv7::LoadRecursion(object, out))
        return;
    const int items = object->GetItemCount();
    // The range is written when at least one item has type -2, and it goes out before the setup
    // and the formulas.
    bool hasRange = false;
    for (int item = 0; item < items; ++item)
        hasRange = hasRange || CKes7Mcs::GetMcsType(conv7::ItemPacket(object, item)) == -2;
    if (hasRange) {
        std::vector<BYTE> data;
        // Fields are numbered from 1, and the record is their 14 cells in that order. A failed
        // read returns before this record or any formula is written.
        for (int field = 1; field <= 14; ++field) {
            oneside_bcd value{};
            if (conv7::Image()->GetRecursionRange(field, &value) != 0)
                return;
            AppendCell(data, value);
        }
        Pass(out, 0xFE, Bytes("RECRG"), "Y=Data", data);
    }
    bool setupWritten = false;
    for (const conv7::ImageText& formula : conv7::RecursionFormulasOf(object)) {
        // The recursion type travels as a setup object before the first formula.
        if (!setupWritten) {
            // Set before the call, so a null result is not asked for again at the next formula. An
            // object without formulas gets no setup at all.
            setupWritten = true;
            if (CObList* setup = RecursionTypeList5(conv7::Image()->GetSetup(48), out.transcript)) {
                // The objects move to the result list one by one. CObList does not delete its
                // elements, so the delete below frees just the emptied list.
                while (!setup->IsEmpty())
                    out.result->AddTail(setup->RemoveHead());
                delete setup;
            }
        }
        // The third byte holds the formula's selection state as read from the image; the other
        // three are the same for every formula.
        std::vector<BYTE> data = {0x04, 0x09, BYTE(conv7::Image()->GetRecursionFunctionSel(formula.number)), 2};
        AppendBytes(data, formula.text, formula.length);
        data.push_back(0);
        Pass(out, 2, conv7::NameInTargetCodes(formula.name, 5), "Y=Data", data);
    }
}

} // namespace

namespace conv7 {
// Kinds without a generation-5 counterpart give null, so the caller has to test the result before
// calling it.
KindConverter Get7to5ConvertFunc(int kind)
{
    switch (kind) {
    case kConvertProgram: return Convert7To5Program;
    case kConvertFunctionMemory: return Convert7To5FunctionMemory;
    case kConvertGraphFunction: return Convert7To5GraphFunction;
    case kConvertRecursion: return Convert7To5Recursion;
    case kConvertMatrix: return Convert7To5Matrix;
    case kConvertTableRange: return Convert7To5TableRange;
    case kConvertListFile: return ConvertListsOf<Convert7To5List>;
    case kConvertVariableMemory: return Convert7To5VariableMemory;
    case kConvertViewWindow: return Convert7To5ViewWindow;
    case kConvertGraphFactor: return Convert7To5GraphFactor;
    case kConvertCollection: return ConvertChildren;
    default: return nullptr;
    }
}
} // namespace conv7

CObList* KESConverter::Convert7To5()
{
    return ConvertSourceFrom7(5);
}
