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

using namespace conv7;

namespace {
void PutLittleEndian16(BYTE* at, unsigned value)
{
    at[0] = BYTE(value);
    at[1] = BYTE(value >> 8);
}

void AppendCell(std::vector<BYTE>& data, const oneside_bcd& cell)
{
    data.insert(data.end(), cell.b, cell.b + kCell5Length);
}

// One pass of a header and its data record; the capacity is the data's length.
void Pass(Output& out, int type, const std::vector<BYTE>& name, const char* option, const std::vector<BYTE>& data)
{
    BYTE header[gen5::kHeaderLength];
    MakeHeader5(header, type, unsigned(data.size()));
    PutField(header, gen5::kNameOffset, gen5::kNameLength, name);
    if (option)
        PutField(header, gen5::kOptionOffset, gen5::kOptionLength, option);
    RecordPass pass(out);
    pass.Header(header);
    pass.Data(data);
    pass.Finish();
}

std::vector<BYTE> Bytes(const char* text)
{
    return std::vector<BYTE>(text, text + std::strlen(text));
}

std::vector<BYTE> Bytes(const CString& text)
{
    return std::vector<BYTE>(text.GetString(), text.GetString() + text.GetLength());
}

void Convert7To5Matrix(CKesmoObject7* object, Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    for (const char* name : MatrixNameTable) {
        int rows = 0;
        int columns = 0;
        if (Image()->GetMatSize(name, &rows, &columns) != 0 || rows <= 0 || columns <= 0)
            continue;
        std::vector<BYTE> data(16, 0);
        PutLittleEndian16(data.data() + 8, unsigned(rows));
        PutLittleEndian16(data.data() + 10, unsigned(columns));
        data.reserve(16 + std::size_t(rows) * std::size_t(columns) * kCell5Length);
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= columns; ++column) {
                complex_bcd cell{};
                if (Image()->GetMatrix(name, row, column, &cell) != 0)
                    return;
                // A generation-5 matrix holds real cells only: an imaginary part is refused as on
                // the way to generation 4, not dropped.
                if ((cell.re.b[0] & 0x80) && (cell.re.b[0] & 0xF0) != 0xF0) {
                    out.flags |= KESConverter::kImaginaryPart4;
                    return;
                }
                AppendCell(data, cell.re);
            }
        }
        Pass(out, 6, Bytes(name), nullptr, data);
    }
}

void Convert7To5List(CKesmoObject7* object, Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    const std::vector<int> items = ListItemsToConvert(object, out);
    if (items.size() > 20) {
        out.flags |= KESConverter::kListObjectTooLong5;
        return;
    }
    for (const int item : items) {
        if (atoi(ListNumberText(CKes7Mcs::GetMcsFileName(ItemPacket(object, item))).GetString()) > 20) {
            out.flags |= KESConverter::kListNumberTooHigh;
            return;
        }
    }
    for (const int item : items) {
        BYTE* packet = ItemPacket(object, item);
        const CString name = CKes7Mcs::GetMcsFileName(packet);
        const int count = Image()->GetListSize(name.GetString());
        if (count <= 0)
            return;
        if (count > 255) {
            out.flags |= KESConverter::kListTooLong5;
            return;
        }
        CString option;
        bool withOption = false;
        if (CKes7Mcs::GetMcsGroupName(packet).Find("LISTFILE") >= 0) {
            CString upper = name;
            upper.MakeUpper();
            const int at = upper.Find("LIST");
            option.Format("FILE%02d", atoi(name.Left(at < 0 ? 0 : at).GetString()));
            withOption = true;
        }
        std::vector<BYTE> reals(14, 0);
        PutLittleEndian16(reals.data() + 8, unsigned(count));
        std::vector<BYTE> imaginaries;
        bool complex = false;
        for (int i = 1; i <= count; ++i) {
            complex_bcd cell{};
            if (Image()->GetList(name.GetString(), i, &cell) != 0)
                return;
            AppendCell(reals, cell.re);
            const bool hasImaginary = (cell.re.b[0] & 0x80) != 0 && (cell.re.b[0] & 0xF0) != 0xF0;
            AppendCell(imaginaries, hasImaginary ? cell.im : oneside_bcd{});
            complex = complex || hasImaginary;
        }
        if (complex)
            reals.insert(reals.end(), imaginaries.begin(), imaginaries.end());
        Pass(out, 5, NameInTargetCodes(name, 5), withOption ? option.GetString() : nullptr, reals);
    }
}

void Convert7To5ListFile(CKesmoObject7* object, Output& out)
{
    ConvertListsOf(object, out, Convert7To5List);
}

void Convert7To5VariableMemory(CKesmoObject7* object, Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    for (BYTE letter : kLetterCodes) {
        complex_bcd value{};
        if (Image()->GetAlpha(letter, &value) != 0)
            return;
        std::vector<BYTE> data;
        AppendCell(data, value.re);
        AppendCell(data, (value.re.b[0] & 0x80) ? value.im : oneside_bcd{});
        Pass(out, 0, {letter}, "Variable", data);
    }
}

void Convert7To5GraphFactor(CKesmoObject7* object, Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    for (int item = 0; item < object->GetItemCount(); ++item) {
        oneside_bcd x{};
        oneside_bcd y{};
        if (Image()->GetGraphFactor(0, &x) != 0 || Image()->GetGraphFactor(1, &y) != 0)
            return;
        std::vector<BYTE> data;
        AppendCell(data, x);
        AppendCell(data, y);
        data.resize(28, 0);
        Pass(out, 5, Bytes("FACTOR"), "Y=DATA", data);
    }
}

void Convert7To5ViewWindow(CKesmoObject7* object, Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    for (int item = 0; item < object->GetItemCount(); ++item) {
        BYTE* packet = ItemPacket(object, item);
        if (!packet)
            return;
        const CString name = CKes7Mcs::GetMcsFileName(packet);
        if (name == "VWINR")
            continue;
        ViewWindow window{};
        if (Image()->GetViewWindow(name.GetString(), &window) != 0)
            return;
        const auto* cells = reinterpret_cast<const oneside_bcd*>(&window);
        std::vector<BYTE> data;
        for (int i = 0; i < 11; ++i)
            AppendCell(data, cells[i]);
        data.resize(297, 0);
        Pass(out, 5, NameInTargetCodes(name, 5), IsYDataGroup(CKes7Mcs::GetMcsGroupName(packet)) ? "Y=Data" : nullptr,
             data);
    }
}

void Convert7To5TableRange(CKesmoObject7* object, Output& out)
{
    if (!object->UpLordMcs(1) || !ItemPacket(object, 0))
        return;
    range values{};
    if (Image()->GetTableRange(&values) != 0)
        return;
    std::vector<BYTE> data;
    AppendCell(data, values.start);
    AppendCell(data, values.end);
    AppendCell(data, values.step);
    Pass(out, 0xFE, Bytes("RANGE"), "Y=Data", data);
}

void Convert7To5FunctionMemory(CKesmoObject7* object, Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    const int items = object->GetItemCount();
    int converted = 0;
    for (int n = 1; n <= 20 && converted < items; ++n) {
        int size = 0;
        const auto* text = reinterpret_cast<const BYTE*>(Image()->GetFMem(n, &size));
        if (!text)
            continue;
        ++converted;
        std::vector<BYTE> data(text, text + TokenTextLength(text, std::size_t(size < 0 ? 0 : size)));
        data.push_back(0);
        Pass(out, 4, {'F', 'M', 'E', 'M', BYTE(n)}, nullptr, data);
    }
}

void Convert7To5Program(CKesmoObject7* object, Output& out)
{
    for (int item = 0; item < object->GetItemCount(); ++item) {
        BYTE* packet = ItemPacket(object, item);
        int length = 0;
        const BYTE* record = ItemRecord(object, item, length);
        if (!packet || !record || length < 10)
            return;
        const int textLength = TokenTextLength(record + 10, std::size_t(length - 10));
        std::vector<BYTE> data(10, 0);
        data[8] = record[8];
        data.insert(data.end(), record + 10, record + 10 + textLength);
        data.push_back(0);
        Pass(out, 1, NameInTargetCodes(CKes7Mcs::GetMcsFileName(packet), 5), nullptr, data);
    }
}

void Convert7To5GraphFunction(CKesmoObject7* object, Output& out)
{
    if (!object->UpLordMcs(1))
        return;
    BYTE* first = ItemPacket(object, 0);
    if (!first)
        return;
    const CString group = CKes7Mcs::GetMcsGroupName(first);
    const CString option = IsYDataGroup(group) ? CString("Y=Data") : group;
    for (int n = 1; n <= 20; ++n) {
        std::uint32_t size = 0;
        const auto* text = reinterpret_cast<const BYTE*>(Image()->GetGraphFunctionPoint(n, &size));
        if (!text)
            continue;
        const unsigned type = unsigned(Image()->GetGraphFunctionType(n));
        std::vector<BYTE> data = {BYTE(type), BYTE(type >> 8), 0, 2};
        data.insert(data.end(), text, text + TokenTextLength(text, size));
        data.push_back(0);
        CString number;
        number.Format("%d", n);
        Pass(out, 2, Bytes(number), option.GetString(), data);
    }
}

void Convert7To5Recursion(CKesmoObject7* object, Output& out)
{
    if (!object->UpLordMcs(1) || !ItemPacket(object, 0))
        return;
    if (out.setup)
        out.setup->UpLordMcs(0);
    const int items = object->GetItemCount();
    bool hasRange = false;
    for (int item = 0; item < items; ++item)
        hasRange = hasRange || CKes7Mcs::GetMcsType(ItemPacket(object, item)) == -2;
    if (hasRange) {
        std::vector<BYTE> data;
        for (int field = 1; field <= 14; ++field) {
            oneside_bcd value{};
            if (Image()->GetRecursionRange(field, &value) != 0)
                return;
            AppendCell(data, value);
        }
        Pass(out, 0xFE, Bytes("RECRG"), "Y=Data", data);
    }
    bool setupWritten = false;
    for (int item = 0; item < items; ++item) {
        BYTE* packet = ItemPacket(object, item);
        if (CKes7Mcs::GetMcsType(packet) != 2)
            continue;
        const CString name = CKes7Mcs::GetMcsFileName(packet);
        const int number = RecursionNumber(name);
        std::uint32_t size = 0;
        const auto* text = number ? reinterpret_cast<const BYTE*>(Image()->GetRecursionFunction(number, &size)) : nullptr;
        if (!text)
            return;
        // The recursion type travels as a setup object before the first formula.
        if (!setupWritten) {
            setupWritten = true;
            if (CObList* setup = RecursionTypeList5(Image()->GetSetup(48), out.transcript)) {
                while (!setup->IsEmpty())
                    out.result->AddTail(setup->RemoveHead());
                delete setup;
            }
        }
        std::vector<BYTE> data = {0x04, 0x09, BYTE(Image()->GetRecursionFunctionSel(number)), 2};
        data.insert(data.end(), text, text + TokenTextLength(text, size));
        data.push_back(0);
        Pass(out, 2, NameInTargetCodes(name, 5), "Y=Data", data);
    }
}

void Convert7To5Collection(CKesmoObject7* object, Output& out)
{
    ConvertChildren(object, out);
}
} // namespace

namespace conv7 {
KindConverter Get7to5ConvertFunc(int kind)
{
    switch (kind) {
    case kConvertProgram: return Convert7To5Program;
    case kConvertFunctionMemory: return Convert7To5FunctionMemory;
    case kConvertGraphFunction: return Convert7To5GraphFunction;
    case kConvertRecursion: return Convert7To5Recursion;
    case kConvertMatrix: return Convert7To5Matrix;
    case kConvertTableRange: return Convert7To5TableRange;
    case kConvertListFile: return Convert7To5ListFile;
    case kConvertVariableMemory: return Convert7To5VariableMemory;
    case kConvertViewWindow: return Convert7To5ViewWindow;
    case kConvertGraphFactor: return Convert7To5GraphFactor;
    case kConvertCollection: return Convert7To5Collection;
    default: return nullptr;
    }
}
} // namespace conv7

CObList* KESConverter::Convert7To5()
{
    m_nResultFlags = 0;
    if (!m_pSourceList || m_nSourceGeneration != 7)
        return nullptr;
    return conv7::ConvertList(m_pSourceList, 5, m_nResultFlags);
}
