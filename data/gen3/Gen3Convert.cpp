/*
 * Builds generation-4 objects in two layers. The header functions start from one 0xFF-filled block
 * and write fields into it, and the Add functions append that header as an item and then its
 * records. A failure comes back as false, and items already appended stay in the object, so the
 * caller deletes the whole object. ResultList comes last: it takes over the finished objects and
 * either returns them in a list or deletes them.
 */
#include "data/gen3/Gen3Convert.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "data/KesmoObject.h"
#include "data/LinkOpen.h"
#include "data/gen3/KesmoObject3.h"
#include "data/gen4/Kes4Function.h"
#include "data/gen4/Kes4Text.h"
#include "data/gen4/Kes4Value.h"

namespace gen3 {

Header4 NewHeader4(const char* tag, const char* dataType)
{
    Header4 header;
    // The fill must come first: a byte that no later write reaches stays 0xFF, which is how an
    // unused option or a missing group name looks.
    header.fill(0xFF);
    std::memcpy(header.data() + gen4::kTagOffset, tag, gen4::kTagLength);
    header[gen4::kCommSwOffset] = 0;
    std::memcpy(header.data() + gen4::kDataTypeOffset, dataType, gen4::kDataTypeLength);
    return header;
}

void PutField(Header4& header, int offset, int size, const BYTE* bytes, int length)
{
    // An empty view may carry a null pointer, as the default group and password do; the field then
    // keeps its fill.
    if (!bytes || length <= 0 || offset < 0 || offset >= gen4::kHeaderLength)
        return;
    // The smallest of three limits wins, so a long name is cut at its field and a field near the
    // end is cut at the header's end.
    const int count = std::min({length, size, gen4::kHeaderLength - offset});
    std::memcpy(header.data() + offset, bytes, std::size_t(count));
}

void PutField(Header4& header, int offset, int size, std::string_view bytes)
{
    PutField(header, offset, size, reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size()));
}

Header4 ValueHeader4(const char* dataType, int rows, int columns, std::string_view name, std::string_view group,
                     char type)
{
    Header4 header = NewHeader4("VAL", dataType);
    PackBigEndian(rows, header.data() + gen4::kValueRowsOffset, 2);
    PackBigEndian(columns, header.data() + gen4::kValueColumnsOffset, 2);
    PutField(header, gen4::kNameOffset, gen4::kNameLength, name);
    PutField(header, gen4::kGroupOffset, gen4::kGroupLength, group);
    header[gen4::kValueTypeOffset] = BYTE(type);
    header[gen4::kValueLengthOffset] = kValue10;
    return header;
}

Header4 TextHeader4(const char* dataType, unsigned length, std::string_view name, std::string_view password)
{
    Header4 header = NewHeader4("TXT", dataType);
    // The capacity is the record's length plus 2, high byte first: a record of 1 byte gives 00 00
    // 00 03.
    PackBigEndian(int(length + 2), header.data() + gen4::kTextCapacityOffset, 4);
    PutField(header, gen4::kNameOffset, gen4::kNameLength, name);
    PutField(header, gen4::kTextPasswordOffset, 8, password);
    return header;
}

Header4 FunctionHeader4(const char* dataType, unsigned length, std::string_view name, std::string_view mark)
{
    Header4 header = NewHeader4("FNC", dataType);
    PackBigEndian(int(length + 2), header.data() + gen4::kFunctionCapacityOffset, 4);
    PutField(header, gen4::kNameOffset, gen4::kFunctionNameLength, name);
    PutField(header, gen4::kFunctionMarkOffset, 1, mark);
    PutField(header, gen4::kGroupOffset, gen4::kGroupLength, "Y=Data");
    return header;
}

void PutFunctionOption(Header4& header, int index, std::string_view text)
{
    PutField(header, gen4::kFunctionOptionOffset + index * gen4::kFunctionOptionLength, gen4::kFunctionOptionLength, text);
}

void EmptyAsEndCode(const BYTE*& codes, unsigned& length)
{
    // Static, because the caller keeps using the pointer after the return. Call this before
    // building the header, whose capacity is computed from the changed length.
    static const BYTE kEndCode = 0xFF;
    if (length == 0) {
        codes = &kEndCode;
        length = 1;
    }
}

bool AddHeader(CKesmoObject* object, const Header4& header)
{
    // A null object counts as a failure, so a caller can pass the result of a nothrow new without
    // testing it first.
    return object && object->AddItem(header.data(), gen4::kHeaderLength, 0) >= 0;
}

bool AddBytes(CKesmoObject* object, const BYTE* bytes, unsigned length)
{
    return object && object->AddRecord(bytes, int(length)) >= 0;
}

bool AddValueRecord(CKesmoObject* object, int row, int column, const BYTE* cell, bool r8)
{
    if (!cell)
        return false;
    BYTE record[gen4::kValueRecordHead + kValue10];
    PackBigEndian(row, record, 2);
    PackBigEndian(column, record + 2, 2);
    if (r8)
        CKesmoObject3::Convert8to10(cell, record + gen4::kValueRecordHead, kValue10);
    else
        std::memcpy(record + gen4::kValueRecordHead, cell, kValue10);
    return AddBytes(object, record, sizeof record);
}

bool AddComplexRecord(CKesmoObject* object, int row, int column, const BYTE* real, const BYTE* imaginary)
{
    if (!real || !imaginary)
        return false;
    BYTE record[gen4::kValueRecordHead + 2 * kValue10];
    PackBigEndian(row, record, 2);
    PackBigEndian(column, record + 2, 2);
    std::memcpy(record + gen4::kValueRecordHead, real, kValue10);
    std::memcpy(record + gen4::kValueRecordHead + kValue10, imaginary, kValue10);
    return AddBytes(object, record, sizeof record);
}

bool AddCellItems(CKesmoObject* object, const char* dataType, const std::string_view* names, int count,
                  std::string_view group, const BYTE* record, bool r8)
{
    if (!record)
        return false;
    // Item i takes its cell at CellOffset: 2, 10, 18 for 8-byte cells and 2, 12, 22 for 10-byte
    // cells. The record must therefore hold 2 + count * width bytes; no length is checked here.
    for (int i = 0; i < count; ++i) {
        if (!AddHeader(object, ValueHeader4(dataType, 1, 1, names[i], group)) ||
            !AddValueRecord(object, 1, 1, record + CellOffset(i, r8), r8))
            return false;
    }
    return true;
}

CObList* ResultList(CKesmoObject* object, CKesmoObject* second)
{
    // The second object is owned from the call on, so it is deleted even when there is no first
    // object to join.
    if (!object) {
        delete second;
        return nullptr;
    }
    CKesmoObject* listObject = object->ConstructListObject();
    if (!listObject) {
        delete object;
        delete second;
        return nullptr;
    }
    // After a failed merge the second object is deleted on its own. If it stayed among the
    // children, the container would be left with a pointer to a deleted object.
    if (second && !listObject->MergeObject(second, 1)) {
        // The object may already stand in the container's children: take it out first.
        if (CObList* children = listObject->GetChildList()) {
            if (POSITION pos = children->Find(second))
                children->RemoveAt(pos);
        }
        delete second;
        delete listObject;
        return nullptr;
    }
    // From here on the second object belongs to the container, so deleting listObject is the whole
    // cleanup.
    auto* list = new (std::nothrow) CObList;
    if (!list) {
        delete listObject;
        return nullptr;
    }
    list->AddTail(listObject);
    return list;
}

} // namespace gen3
