/*
 * Gives the generation-4 tests their common tools: raw file access, building object lists, and
 * turning lists, items and records into strings and byte vectors that compare directly. Loading
 * and saving go through the program's own file classes, so a round trip runs the real readers and
 * writers. The load helpers return null and the save helpers 0 when the file can't be opened.
 * Lists come back as raw pointers that the caller has to own.
 */
#include "tests/data/gen4/Gen4Test.h"

#include <fstream>

#include "common/files/KesmoBinaryFile.h"
#include "common/files/KesmoTextFile.h"
#include <iterator>

std::string VectorPath(const char* name)
{
    return std::string(KES_SOURCE_DIR) + "/tests/data/gen4/vectors/" + name;
}

Bytes ReadBytes(const std::string& path)
{
    // Binary mode keeps line ends as they are in the file. A file that can't be opened gives an
    // empty vector, so a comparison with expected bytes fails instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytesTo(const std::string& path, const Bytes& bytes)
{
    // Opening this way empties an existing file first, so a shorter text leaves no tail of the
    // previous one.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

CObList* Gen4ListOf(const std::vector<older::Item>& items)
{
    auto* list = new CObList;
    for (const older::Item& item : items) {
        CKesmoObject4* object = CKesmoObject4::ConstructKesmoObject(item.header.data(), 48);
        // The item goes in before its records, which belong to it. The header must be one that
        // ConstructKesmoObject accepts, as the result is used at once.
        object->AddItem(item.header.data(), 48, 0);
        for (const Bytes& record : item.records)
            object->AddRecord(record.data(), int(record.size()));
        AddKesObjList(list, object->ConstructListObject(), 1);
    }
    return list;
}

// Puts the given pointers themselves into the list, whereas ClonesOf leaves the originals alone
// and lists copies.
CObList* ListOf(std::initializer_list<CKesmoObject*> objects)
{
    auto* list = new CObList;
    for (CKesmoObject* object : objects)
        list->AddTail(object);
    return list;
}

CObList* ClonesOf(std::initializer_list<CKesmoObject*> objects)
{
    auto* list = new CObList;
    for (CKesmoObject* object : objects)
        list->AddTail(object->ConstructClone(nullptr, 0, nullptr));
    return list;
}

CKesmoObject* ObjectAt(CObList* list, int index)
{
    // Accepting a null list lets a test ask for an object after a failed load. An index past the
    // end also gives null.
    if (!list)
        return nullptr;
    POSITION pos = list->FindIndex(index);
    return pos ? static_cast<CKesmoObject*>(list->GetAt(pos)) : nullptr;
}

// Describes the classes in a list, going into children by calling itself. A null list gives "null"
// and an empty one an empty string, so a failed load can be told from a load without objects.
std::string Shape(CObList* list)
{
    std::string text;
    if (!list)
        return "null";
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* object = static_cast<CKesmoObject*>(list->GetNext(pos));
        if (!text.empty())
            text += ' ';
        text += object->GetRuntimeClass()->m_lpszClassName;
        if (object->GetChildCount() > 0)
            text += "[" + Shape(object->GetChildList()) + "]";
    }
    return text;
}

// Copies the bytes, so the result stays valid when the object changes. A missing item and an empty
// one both give an empty vector.
Bytes ItemBytes(CKesmoObject* object, int item)
{
    int length = 0;
    const BYTE* bytes = object->GetItem(item, length);
    return bytes ? Bytes(bytes, bytes + length) : Bytes();
}

Bytes RecordBytes(CKesmoObject* object, int record)
{
    int length = 0;
    const BYTE* bytes = object->GetRecord(record, length, nullptr);
    return bytes ? Bytes(bytes, bytes + length) : Bytes();
}

std::vector<older::Item> ItemsOf(CKesmoObject* object)
{
    std::vector<older::Item> items;
    for (int i = 0; i < object->GetItemCount(); ++i) {
        older::Item item{ItemBytes(object, i), {}};
        // Records are numbered through the whole object, not per item: if item 0 has two records,
        // those of item 1 start at index 2.
        const int first = object->GetRecordIndex(i, 0);
        for (int r = 0; r < object->GetItemRecordCount(i); ++r)
            item.records.push_back(RecordBytes(object, first + r));
        items.push_back(item);
    }
    return items;
}

// An object with children contributes the items of its children in place of its own, so grouped
// functions come out in list order as if there were no grouping.
std::vector<older::Item> FlatItems(CObList* list)
{
    std::vector<older::Item> items;
    for (int i = 0; i < list->GetCount(); ++i) {
        CKesmoObject* object = ObjectAt(list, i);
        const std::vector<older::Item> own =
            object->GetChildCount() != 0 ? FlatItems(object->GetChildList()) : ItemsOf(object);
        items.insert(items.end(), own.begin(), own.end());
    }
    return items;
}

int CEditBufferSink::GetLineCount() const
{
    // Counts breaks plus one: empty text has one line, and text that ends in a break has an empty
    // last line.
    int lines = 1;
    for (int at = m_text.Find("\r\n"); at >= 0; at = m_text.Find("\r\n", at + 2))
        ++lines;
    return lines;
}

CString CEditBufferSink::GetLine(int index, int maxLength) const
{
    int start = 0;
    for (int i = 0; i < index; ++i) {
        const int at = m_text.Find("\r\n", start);
        if (at < 0)
            return CString();
        start = at + 2;
    }
    const int end = m_text.Find("\r\n", start);
    const CString line = end < 0 ? m_text.Mid(start) : m_text.Mid(start, end - start);
    return line.GetLength() > maxLength ? line.Left(maxLength) : line;
}

CObList* LoadRecordFile(const CString& path)
{
    CKesmoBinaryFile file;
    if (!file.Open(path, CFile::modeRead))
        return nullptr;
    BYTE header[48];
    int length = 0;
    // The first header is read here and handed to the loader together with the file, which by then
    // stands behind that header.
    if (!CKesmoObject4::ReadKesmoHeader(&file, header, length))
        return nullptr;
    return CKesmoObject4::LoadKesmoBinaryFile(&file, header, length);
}

int SaveRecordFile(const CString& path, CObList* list)
{
    CKesmoBinaryFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return 0;
    const int saved = CKesmoObject4::SaveKesmoBinaryFile(&file, list, 0);
    // Closed before returning, so that the caller can read the finished file back.
    file.Close();
    return saved;
}

CObList* LoadTextFile(const CString& path)
{
    CKesmoTextFile file;
    if (!file.Open(path, CFile::modeRead))
        return nullptr;
    BYTE header[48];
    return CKesmoObject4::LoadKesmoTextFile(&file, header, 48);
}

int SaveTextFile(const CString& path, CObList* list)
{
    CKesmoTextFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return 0;
    const int saved = CKesmoObject4::SaveKesmoTextFile(&file, list, 0);
    file.Close();
    return saved;
}

CObList* LoadText(const ScratchFolder& folder, const std::string& text)
{
    // The fixed name in.txt is part of the contract: ExpectOneParseError looks for this path in
    // the message. A further call in the same folder replaces the text.
    const CString path = folder.File("in.txt");
    WriteBytesTo(path.str(), B(text));
    return LoadTextFile(path);
}
