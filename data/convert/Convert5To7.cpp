// Generation-5 objects written into the main-memory image, item by item through its accessor.
// Generation-5 cells are the first 9 bytes of the image's 12-byte cells; texts are copied as they
// are.
#include <cstdint>
#include <cstring>
#include <string>

#include "calcsys/memory/McsAccHw517.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/RangeItems.h"
#include "calcsys/memory/ViewWindowItems.h"
#include "data/convert/Into7Support.h"
#include "data/convert/KESConverter.h"
#include "data/convert/ValueConvert.h"
#include "data/gen5/Gen5Header.h"
#include "data/gen5/Kes5Collection.h"
#include "data/gen5/Kes5Function.h"
#include "data/gen5/Kes5ListMatrix.h"
#include "data/gen5/Kes5ProgramFile.h"
#include "data/gen5/Kes5Settings.h"
#include "data/gen5/Kes5Special.h"
#include "data/gen7/Kes7Classes.h"
#include "data/gen7/KesmoObject7.h"
#include "platform/Collections.h"

namespace {
// The first `count` cells of the item's data, widened to 12 bytes (real parts only); false when
// the item has no data or fewer cells.
bool RealCells5(const into7::Item5Bytes& item5, int count, oneside_bcd* cells)
{
    // With no data, or when a cell cannot be read, the caller gets false, and `cells` may by then
    // hold the first few values. The callers below drop the whole array in that case, so a
    // half-filled range or window never reaches the image.
    if (!item5.data)
        return false;
    for (int k = 0; k < count; ++k) {
        complex_bcd value{};
        // The full `count` goes along with the index because a complex element keeps its imaginary
        // cell in a second half that starts after `count` real cells. Only the real part is kept
        // here.
        if (!into7::Cell5(item5.data, count, k, item5.length, value))
            return false;
        cells[k] = value.re;
    }
    return true;
}

// A function text: the data after its 4-byte prefix without the end mark, then 0; an empty text
// is stored as 0xFF 0x00.
std::vector<char> FunctionText5(const BYTE* data, int length)
{
    // The callers check for at least 4 bytes first, so the length passed on is never negative. At
    // exactly 4 it is 0.
    std::vector<char> text = into7::CopiedText(data + 4, length - 4);
    // A size of 1 means only the closing 0 is there. Putting 0xFF in front makes the text two
    // bytes long, and callers pass that size on to the image.
    if (text.size() == 1)
        text.insert(text.begin(), char(0xFF));
    return text;
}

} // namespace

// ---- classification and dispatch -------------------------------------------------------------------

int KESConverter::ConvertKind5(CKesmoObject* object)
{
    // 0x60000 has no case in Get5to7ConvertFunc, so a null object, like one of no listed class, is
    // passed over and counts as converted.
    if (!object)
        return 0x60000;
    // A dynamic_cast also matches derived classes and the first match wins, so a class derived
    // from another one tested here has to be tested before its base.
    if (dynamic_cast<CKes5Matrix*>(object))
        return 0x20004;
    // A list of no list file converts as one of list file 1.
    if (dynamic_cast<CKes5ListFile*>(object) || dynamic_cast<CKes5List*>(object))
        return 0x20006;
    if (dynamic_cast<CKes5DrawData*>(object))
        return 0x50011;
    if (dynamic_cast<CKes5RecursionFunction*>(object))
        return 0x10003;
    if (dynamic_cast<CKes5GraphFunction*>(object))
        return 0x10002;
    if (dynamic_cast<CKes5ViewWindow*>(object))
        return 0x2000A;
    if (dynamic_cast<CKes5VariableMemory*>(object))
        return 0x20008;
    if (dynamic_cast<CKes5FunctionMemory*>(object))
        return 1;
    if (dynamic_cast<CKes5ProgramFile*>(object))
        return 0;
    if (dynamic_cast<CKes5GraphFactor*>(object))
        return 0x2000C;
    if (dynamic_cast<CKes5TableRange*>(object))
        return 0x20005;
    if (dynamic_cast<CKes5RecursionRange*>(object))
        return 0x20007;
    return 0x60000;
}

KESConverter::Into7Func KESConverter::Get5to7ConvertFunc(int kind)
{
    // The cases mirror the values ConvertKind5 returns, and a new kind needs an entry in both.
    // Kind 0 is a real kind, the program file, so "nothing to convert" is told by the null pointer
    // and not by 0.
    switch (kind) {
    case 0: return &KESConverter::Convert5To7Program;
    case 1: return &KESConverter::Convert5To7FunctionMemory;
    case 0x10002: return &KESConverter::Convert5To7GraphFunction;
    case 0x10003: return &KESConverter::Convert5To7RecursionFunction;
    case 0x20004: return &KESConverter::Convert5To7Matrix;
    case 0x20005: return &KESConverter::Convert5To7TableRange;
    case 0x20006: return &KESConverter::Convert5To7ListFile;
    case 0x20007: return &KESConverter::Convert5To7RecursionRange;
    case 0x20008: return &KESConverter::Convert5To7VariableMemory;
    case 0x2000A: return &KESConverter::Convert5To7ViewWindow;
    case 0x2000C: return &KESConverter::Convert5To7GraphFactor;
    case 0x50011: return &KESConverter::Convert5To7Collection;
    default: return nullptr;
    }
}

bool KESConverter::ConvertObject5To7(CMcsAccHw517& image, CKesmoObject* object)
{
    const Into7Func convert = Get5to7ConvertFunc(ConvertKind5(object));
    // An object without a converter yields true, so it does not stand in the way of its
    // neighbours. Convert5To7Collection comes back through here for its children, which makes
    // nested objects follow the same rules.
    return convert ? (this->*convert)(image, object) : true;
}

int KESConverter::RecursionType5() const
{
    // The first setup object of the graph data. A list that was not merged (such as one the
    // conversion out of generation 7 gives) holds several graph-data objects: all are looked at.
    for (POSITION p = m_pSourceList->GetHeadPosition(); p;) {
        auto* object = static_cast<CKesmoObject*>(m_pSourceList->GetNext(p));
        // Objects other than graph data get a null child list, which makes the inner loop end at
        // once.
        CObList* children = dynamic_cast<CKes5DrawData*>(object) ? object->GetChildList() : nullptr;
        for (POSITION c = children ? children->GetHeadPosition() : nullptr; c;) {
            auto* child = static_cast<CKesmoObject*>(children->GetNext(c));
            if (!dynamic_cast<CKes5Special*>(child))
                continue;
            int length = 0;
            const BYTE* header = child->GetItem(0, length);
            // The first setup object decides, even when its item is missing or too short: the
            // search does not go on to a later one. Byte 5 needs a length of at least 6. The 255
            // lies outside the 0 to 4 that Convert5To7RecursionFunction accepts, so it leaves the
            // image's setting alone.
            return header && length > 5 ? header[5] : 255;
        }
    }
    return 255;
}

CMcsAccHw517* KESConverter::Convert5To7()
{
    // The recursion formulas take the type of the source's setup, whichever object comes first.
    if (m_pSourceList && m_nSourceGeneration == 5)
        m_nRecursionType = RecursionType5();
    return ConvertSourceInto7(5, &KESConverter::ConvertObject5To7);
}

// ---- per kind ----------------------------------------------------------------------------------------

bool KESConverter::Convert5To7Matrix(CMcsAccHw517& image, CKesmoObject* object)
{
    // A record that is missing or too short ends this object with true, keeping the matrices
    // already written. Only a write the image turns down goes through Refused. The other
    // converters follow the same pattern.
    for (int item = 0; item < object->GetItemCount(); ++item) {
        into7::Item5Bytes item5;
        if (!into7::Item5(object, item, item5) || !item5.data || item5.length < 16)
            return true;
        // The 16-byte prefix holds the row count at byte 8 and the column count at byte 10, and
        // the cells start at byte 16.
        const int rows = into7::LittleEndian16(item5.data + 8);
        const int columns = into7::LittleEndian16(item5.data + 10);
        // Fewer cells than the matrix has end the conversion as a missing record does (the
        // product of the two 16-bit sizes is checked before it is taken as an int).
        const long long cells = (long long)rows * columns;
        // With 9-byte cells, a 3 by 4 matrix needs 12 * 9 = 108 bytes after the prefix, so an item
        // length of at least 124. Two sizes of 65535 give 4294836225, which a 32-bit int cannot
        // hold. Refusing 0 cells also keeps the division by `columns` below from dividing by zero.
        if (cells == 0 || cells > (item5.length - 16) / kCell5Length)
            return true;
        const int count = int(cells);
        if (!into7::CellsFit5(item5.data + 16, count, item5.length - 16))
            return true;
        const std::string name = into7::Trimmed(item5.header + gen5::kNameOffset, gen5::kNameLength);
        // The cells stand row by row.
        std::vector<into7::MatrixElement> elements;
        for (int element = 0; element < count; ++element) {
            // Rows and columns count from 1. With 4 columns, element 6 gives row 6 / 4 + 1 = 2 and
            // column 6 % 4 + 1 = 3.
            into7::MatrixElement read{element / columns + 1, element % columns + 1, {}};
            if (!into7::Cell5(item5.data + 16, count, element, item5.length - 16, read.value))
                break;
            elements.push_back(read);
        }
        // The full size is passed even when reading broke off early, so the cells read up to then
        // are still written before the check below ends the object.
        if (const int refusal = into7::WriteMatrix(image, name, rows, columns, elements))
            return Refused(refusal);
        if (int(elements.size()) < count)
            return true;
    }
    return true;
}

bool KESConverter::Convert5To7ListFile(CMcsAccHw517& image, CKesmoObject* object)
{
    // ConvertKind5 gives a single list and a list file the same kind, so the two are told apart
    // here: a list is converted directly, a file through its children.
    if (dynamic_cast<CKes5List*>(object))
        return Convert5To7List(image, object);
    ConvertChildrenInto7(image, object, &KESConverter::Convert5To7List);
    return true;
}

bool KESConverter::Convert5To7List(CMcsAccHw517& image, CKesmoObject* object)
{
    // A child of a list file that is not a list is skipped as done.
    if (!dynamic_cast<CKes5List*>(object))
        return true;
    // The file digit belongs to the object, so all its lists share it.
    const char file = into7::ListFileDigit(object);
    for (int item = 0; item < object->GetItemCount(); ++item) {
        into7::Item5Bytes item5;
        if (!into7::Item5(object, item, item5) || !item5.data || item5.length < 14)
            return true;
        // The list prefix is 14 bytes, with the element count at byte 8. A count of 0 ends the
        // object, whereas an item whose name lacks "List " is only skipped.
        const int count = into7::LittleEndian16(item5.data + 8);
        if (count == 0)
            return true;
        const CString itemName = object->GetItemName(item);
        const int at = itemName.Find("List ");
        if (at < 0)
            continue;
        // The 5 is the length of "List ". For an item named "List 12", `at` is 0 and the text from
        // position 5 is "12", which gives number 12 for the name in the image.
        const std::string name =
            into7::ListItemName7(file, std::to_string(into7::LeadingDecimal(itemName.Mid(at + 5).GetString())));
        // Fewer cells than the count, or than the count and the imaginary half, end the conversion
        // as a missing record does.
        if (!into7::CellsFit5(item5.data + 14, count, item5.length - 14))
            return true;
        // The source may hold a list twice (a list of no file and list file 1's list of that
        // number). A complex element takes its imaginary cell from the second half.
        std::vector<complex_bcd> values;
        for (int element = 0; element < count; ++element) {
            complex_bcd value{};
            if (!into7::Cell5(item5.data + 14, count, element, item5.length - 14, value))
                break;
            values.push_back(value);
        }
        // As with a matrix, the announced count is passed along with the values that could be
        // read, and a shortfall ends the object only after this write.
        if (const int refusal = into7::WriteList(image, name, count, values))
            return Refused(refusal);
        if (int(values.size()) < count)
            return true;
    }
    return true;
}

bool KESConverter::Convert5To7Collection(CMcsAccHw517& image, CKesmoObject* object)
{
    ConvertChildrenInto7(image, object, &KESConverter::ConvertObject5To7);
    return true;
}

bool KESConverter::Convert5To7GraphFunction(CMcsAccHw517& image, CKesmoObject* object)
{
    // The loop runs over 20 fixed slots instead of GetItemCount, and a slot that Item5 cannot
    // deliver ends it early.
    for (int item = 0; item < 20; ++item) {
        into7::Item5Bytes item5;
        if (!into7::Item5(object, item, item5))
            return true;
        if (!item5.data || item5.length < 4) {
            // An item that announces 0 is an empty slot and is skipped. One that announces
            // something but lacks its 4 prefix bytes is a broken record and ends the object.
            if (item5.announced != 0)
                return true;
            continue;
        }
        const int number = into7::LeadingDecimal(into7::Trimmed(item5.header + gen5::kNameOffset, gen5::kNameLength));
        const std::vector<char> text = FunctionText5(item5.data, item5.length);
        // The first two prefix bytes go over as one 16-bit value, and the text starts at byte 4.
        // The size passed includes the closing 0, so an item of 4 bytes is written as 0xFF 0x00
        // with size 2.
        if (image.SetGraphFunctionPoint(number, text.data(), 2, into7::LittleEndian16(item5.data), 0, 0xB0,
                                       std::uint32_t(text.size())) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert5To7ViewWindow(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        into7::Item5Bytes item5;
        ViewWindow window{};
        // The window is filled as if it were an array of 11 cells, so ViewWindow must begin with
        // 11 consecutive oneside_bcd values in the order of the source item. Reordering its
        // members would silently mix up the settings. Item5 has to stand first, since it fills the
        // item RealCells5 reads.
        if (!into7::Item5(object, item, item5) || !RealCells5(item5, 11, reinterpret_cast<oneside_bcd*>(&window)))
            return true;
        const std::string name = into7::Trimmed(item5.header + gen5::kNameOffset, gen5::kNameLength);
        if (image.SetViewWindow(name.c_str(), &window) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert5To7VariableMemory(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        into7::Item5Bytes item5;
        complex_bcd value{};
        // The real cell, then its imaginary cell.
        if (!into7::Item5(object, item, item5) || !item5.data || !into7::Cell5(item5.data, 1, 0, item5.length, value))
            return true;
        // The item's position is given along with its name to find the letter. A result of 0 means
        // no letter, and the value is skipped without ending the loop.
        const unsigned letter = into7::LetterOf(item5.header + gen5::kNameOffset, item);
        if (letter != 0 && image.SetAlpha(int(letter), &value) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert5To7FunctionMemory(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        into7::Item5Bytes item5;
        if (!into7::Item5(object, item, item5) || !item5.data || item5.length < 1)
            return true;
        // There is no prefix here: the text begins at the first byte. A 0 is added at the end, so
        // the text is closed even when the data carries no end mark of its own.
        std::vector<char> text(item5.data, item5.data + item5.length);
        text.push_back(0);
        // A leading 0 means an empty text, whatever follows it, and is stored as 0xFF 0x00 like an
        // empty graph function.
        if (text[0] == 0)
            text = {char(0xFF), 0};
        // Byte 14 of the item header selects the function memory, and not the item's position.
        if (image.SetFMem(item5.header[14], text.data()) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert5To7Program(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        into7::Item5Bytes item5;
        // The 10-byte prefix and the end mark at least.
        if (!into7::Item5(object, item, item5) || !item5.data || item5.length < 11)
            return true;
        const CString name = into7::DisplayName(item5.header + gen5::kNameOffset, gen5::kNameLength, 5);
        // The 11 taken off is the 10-byte prefix plus the end mark. An item of 50 bytes has a body
        // of 39 bytes, at 10 to 48. The buffer starts as zeros, so whatever is not copied below,
        // the end of the program included, stays 0. The size from CalcProgSize must cover the
        // prefix and the body.
        std::vector<BYTE> program(std::size_t(CKes7ProgramFile::CalcProgSize(item5.length - 11)), 0);
        // Byte 8 is the only prefix byte carried over; the other nine remain 0.
        program[8] = item5.data[8];
        std::memcpy(program.data() + 10, item5.data + 10, std::size_t(item5.length - 11));
        if (image.McsUpdate(1, "", name.GetString(), std::uint32_t(program.size()), program.data()) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert5To7RecursionFunction(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        into7::Item5Bytes item5;
        // This leaves the loop instead of the method, unlike the other converters, because the
        // recursion type after the loop still has to be written when the formulas end early.
        if (!into7::Item5(object, item, item5))
            break;
        if (!item5.data || item5.length < 4) {
            if (item5.announced != 0)
                break;
            continue;
        }
        const BYTE letter = item5.header[gen5::kNameOffset];
        const int number = (letter == 'a' || letter == 'A') ? 1 : (letter == 'b' || letter == 'B') ? 2
                         : (letter == 'c' || letter == 'C') ? 3 : 0;
        // A formula of another letter has no place.
        if (number == 0)
            continue;
        // An empty formula stays a single 0 here, without the 0xFF that FunctionText5 puts before
        // an empty graph function.
        const std::vector<char> text = into7::CopiedText(item5.data + 4, item5.length - 4);
        // Prefix byte 2 is passed with the formula, where a graph function passes bytes 0 and 1. A
        // refusal returns before the recursion type is written.
        if (image.SetRecursionFunction(number, text.data(), 2, item5.data[2], std::uint32_t(text.size())) != 0)
            return Refused();
    }
    // Without a setup record the recursion type stays at its default.
    if (m_nRecursionType >= 0 && m_nRecursionType <= 4)
        image.SetSetup(48, m_nRecursionType);
    return true;
}

bool KESConverter::Convert5To7GraphFactor(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        into7::Item5Bytes item5;
        oneside_bcd cells[2]{};
        if (!into7::Item5(object, item, item5) || !RealCells5(item5, 2, cells))
            return true;
        // Each item writes the same two indexes, 0 and 1. When the first is refused, the second is
        // not tried.
        if (image.SetGraphFactor(0, &cells[0]) != 0 || image.SetGraphFactor(1, &cells[1]) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert5To7TableRange(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        into7::Item5Bytes item5;
        oneside_bcd cells[3]{};
        if (!into7::Item5(object, item, item5) || !RealCells5(item5, 3, cells))
            return true;
        // The three cells fill the range by position, so their order in the item must match the
        // member order of `range`.
        range table{cells[0], cells[1], cells[2]};
        if (image.SetTableRange(&table) != 0)
            return Refused();
    }
    return true;
}

bool KESConverter::Convert5To7RecursionRange(CMcsAccHw517& image, CKesmoObject* object)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        into7::Item5Bytes item5;
        oneside_bcd cells[kRecurRangeFields]{};
        if (!into7::Item5(object, item, item5) || !RealCells5(item5, kRecurRangeFields, cells))
            return true;
        for (int field = 0; field < kRecurRangeFields; ++field) {
            // The image numbers the fields from 1, so cell 0 goes to field 1. The fields are
            // written one at a time, and a refusal part way leaves the earlier ones already set.
            if (image.SetRecursionRange(field + 1, &cells[field]) != 0)
                return Refused();
        }
    }
    return true;
}
