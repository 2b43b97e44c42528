/*
 * Gives the generation-5 tests short ways in and out of its file functions. Each load or save
 * opens a file object of its own and hands it to the CKesmoObject5 function for that format; a
 * file that does not open comes back as null or 0. The folder helpers write their input under a
 * fixed name and then go through the same loaders, so calls in one folder share a file name. Two
 * more helpers build objects straight from items, without a file.
 */
#include "tests/data/gen5/Gen5Test.h"

#include "common/files/KesmoBinaryFile.h"
#include "common/files/KesmoTextFile.h"
#include "data/ObjectFiling.h"

std::string Gen5VectorPath(const char* name)
{
    return std::string(KES_SOURCE_DIR) + "/tests/data/gen5/vectors/" + name;
}

CObList* LoadGen5RecordFile(const CString& path)
{
    CKesmoBinaryFile file;
    if (!file.Open(path, CFile::modeRead))
        return nullptr;
    BYTE header[38];
    int length = 0;
    // The header comes off the file first, because the list loader below takes its bytes and
    // length as arguments.
    if (!CKesmoObject5::ReadKesmoHeader(&file, header, length))
        return nullptr;
    return CKesmoObject5::LoadKesmoBinaryFile(&file, header, length);
}

int SaveGen5RecordFile(const CString& path, CObList* list)
{
    CKesmoBinaryFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return 0;
    const int saved = CKesmoObject5::SaveKesmoBinaryFile(&file, list, 0);
    file.Close();
    return saved;
}

CObList* LoadGen5TextFile(const CString& path)
{
    CKesmoTextFile file;
    if (!file.Open(path, CFile::modeRead))
        return nullptr;
    BYTE header[38];
    return CKesmoObject5::LoadKesmoTextFile(&file, header, 38);
}

int SaveGen5TextFile(const CString& path, CObList* list)
{
    CKesmoTextFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return 0;
    const int saved = CKesmoObject5::SaveKesmoTextFile(&file, list, 0);
    file.Close();
    return saved;
}

CObList* LoadGen5Text(const ScratchFolder& folder, const std::string& text)
{
    const CString path = folder.File("in5.txt");
    WriteBytesTo(path.str(), B(text));
    return LoadGen5TextFile(path);
}

CObList* LoadGen5Records(const ScratchFolder& folder, const std::vector<older::Item>& items)
{
    const CString path = folder.File("in5.kes");
    WriteBytesTo(path.str(), older::Records(items, gen5data::EndRecord()));
    return LoadGen5RecordFile(path);
}

std::string SavedGen5Text(const ScratchFolder& folder, CObList* list)
{
    const CString path = folder.File("out5.txt");
    // A failed save gives this marker text, so a comparison in a test shows it instead of an empty
    // string.
    if (!SaveGen5TextFile(path, list))
        return "(not saved)";
    const Bytes bytes = ReadBytes(path.str());
    return std::string(bytes.begin(), bytes.end());
}

CKesmoObject* Gen5ObjectOf(const older::Item& item)
{
    CKesmoObject5* object = CKesmoObject5::ConstructKesmoObject(item.header.data(), int(item.header.size()));
    if (!object)
        return nullptr;
    object->AddItem(item.header.data(), int(item.header.size()), 0);
    // AddRecord names no item, so the records follow their own AddItem, in the item's order.
    for (const Bytes& record : item.records)
        object->AddRecord(record.data(), int(record.size()));
    return object->ConstructListObject();
}

CObList* Gen5ListOf(const std::vector<older::Item>& items)
{
    auto* list = new CObList;
    for (const older::Item& item : items) {
        CKesmoObject5* object = CKesmoObject5::ConstructKesmoObject(item.header.data(), int(item.header.size()));
        // An item whose header no class takes is passed over, and the later ones are still filed.
        if (!object)
            continue;
        object->AddItem(item.header.data(), int(item.header.size()), 0);
        for (const Bytes& record : item.records)
            object->AddRecord(record.data(), int(record.size()));
        FileReadObject(list, object);
    }
    return list;
}
