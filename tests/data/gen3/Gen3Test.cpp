/*
 * Builds generation-3 records and value cells byte by byte and takes record files through the
 * library's reader. Header, EndRecord and Real8 compose their bytes here, while Real10 and
 * BigEndian pass on to the generation-4 helpers. LoadBytes and Read both start with
 * OpenWithHeader, which writes the bytes to a scratch file and takes the first header off it.
 * LoadBytes then runs the converting loader, whereas Read fills one generation-3 object and stops
 * there.
 */
#include "tests/data/gen3/Gen3Test.h"

#include "common/files/KesmoBinaryFile.h"
#include "data/gen4/Kes4Value.h"

namespace gen3data {

Bytes Header(std::string_view code, const Bytes& fields)
{
    Bytes header = B(code) + fields;
    // Pads a short header and cuts a long one: after a two-letter code, fields beyond 36 bytes are
    // lost.
    header.resize(38, 0xFF);
    return header;
}

Bytes EndRecord(std::size_t length)
{
    Bytes record(length, 0xFF);
    // Needs a length of at least 1.
    record[0] = 0x17;
    return record;
}

// Packs 13 digits, a sign nibble and a two-digit exponent into 8 bytes. Digits "125", exponent -3,
// negative: 0x15 (digit 1, sign 5), 0x25, five zero bytes, then 0x97, because a negative exponent
// is stored as 100 - 3.
Bytes Real8(std::string_view digits, int exponent, bool negative)
{
    std::vector<int> nibbles;
    for (char c : digits)
        nibbles.push_back(c - '0');
    nibbles.resize(13, 0);
    const int sign = (negative ? 5 : 0) + (exponent >= 0 ? 1 : 0);
    Bytes cell{static_cast<unsigned char>(nibbles[0] << 4 | sign)};
    for (int i = 1; i < 13; i += 2)
        cell.push_back(static_cast<unsigned char>(nibbles[std::size_t(i)] << 4 | nibbles[std::size_t(i + 1)]));
    const int e = exponent >= 0 ? exponent : 100 + exponent;
    cell.push_back(static_cast<unsigned char>((e / 10) << 4 | e % 10));
    return cell;
}

Bytes Real10(std::string_view digits, int exponent, bool negative)
{
    return gen4data::Real10(digits, exponent, negative);
}

Bytes BigEndian(unsigned value, int bytes)
{
    return gen4data::BigEndian(value, bytes);
}

} // namespace gen3data

std::string Gen3VectorPath(const char* name)
{
    return std::string(KES_SOURCE_DIR) + "/tests/data/gen3/vectors/" + name;
}

CObList* Gen3Test::Load(const std::vector<older::Item>& items)
{
    return LoadBytes(older::Records(items));
}

// Opens the record file of the bytes and reads its first header, as the catalog loader does.
bool Gen3Test::OpenWithHeader(const Bytes& file, CKesmoBinaryFile& records, BYTE* header)
{
    const CString path = folder.File("gen3.kes");
    return WriteBytesTo(path.str(), file) && records.Open(path, CFile::modeRead) &&
           records.ReadHeaderRecord(header, 38, 0);
}

CObList* Gen3Test::LoadBytes(const Bytes& file)
{
    CKesmoBinaryFile records;
    BYTE header[38];
    if (!OpenWithHeader(file, records, header))
        return nullptr;
    return CKesmoObject3::LoadKesmoBinaryFile(&records, header, 38);
}

std::unique_ptr<CKesmoObject3> Gen3Test::Read(const Bytes& file)
{
    CKesmoBinaryFile records;
    BYTE header[38];
    if (!OpenWithHeader(file, records, header))
        return nullptr;
    std::unique_ptr<CKesmoObject3> object(CKesmoObject3::ConstructKesmoObject(header, 38));
    // The header has to be added as an item before the loop reads the data records behind it.
    if (!object || object->AddItem(header, 38, 0) < 0 || !object->ReadDataLoop(&records))
        return nullptr;
    return object;
}

std::string ValueText(CKesmoObject* object, int record)
{
    auto* value = dynamic_cast<CKes4Value*>(object);
    if (!value)
        return "?";
    int length = 0;
    int row = 0;
    int column = 0;
    const BYTE* bytes = value->GetValueRecord(record, length, row, column);
    if (!bytes)
        return "?";
    // The kind is the one of the item that holds the record.
    int item = 0;
    // Stops at the last item that starts at or before the record: with items starting at records 0
    // and 4, record 5 belongs to item 1.
    while (item + 1 < value->GetItemCount() && value->GetRecordIndex(item + 1, 0) <= record)
        ++item;
    int headerLength = 0;
    const int kind = value->GetValueKind(value->GetItem(item, headerLength));
    const CString codes = value->GetValueText(kind, bytes);
    CKesAsciiCode text(codes.GetString(), codes.GetLength());
    text.BinToAscii(4);
    return text.GetStrData().str();
}
