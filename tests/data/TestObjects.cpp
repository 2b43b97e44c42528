/*
 * Builds, compares and prints small items whose layout is simple enough to check by eye. AddNamed
 * stores a header from NamedItemHeader and then its records; the overrides read name and count
 * back out of that header, and Describe turns the whole object into one string for a test to
 * compare. The text sink at the end splits its buffer into lines at each CR LF.
 */
#include "tests/data/TestObjects.h"

#include <cstring>

#include "platform/Collections.h"

IMPLEMENT_DYNCREATE(CTestNamedObject, CKesmoObject)
IMPLEMENT_DYNCREATE(CTestOtherObject, CTestNamedObject)
IMPLEMENT_DYNCREATE(CTestGen7Object, CTestNamedObject)
IMPLEMENT_DYNCREATE(CTestCollection, CKesmoObject)
IMPLEMENT_DYNCREATE(CTestGen7Folder, CTestGen7Object)
IMPLEMENT_DYNCREATE(CTestContained, CTestNamedObject)
IMPLEMENT_DYNCREATE(CTestKeepsFirst, CTestNamedObject)
IMPLEMENT_DYNCREATE(CTestUncloneable, CTestNamedObject)

CKesmoObject* CTestContained::ConstructListObject()
{
    // The merge is told to delete its source, so this object must not be touched afterwards.
    CKesmoObject* container = new CTestOtherObject;
    container->MergeObject(this, 1);
    return container;
}

int CTestNamedObject::GetDataCount(int item)
{
    int length = 0;
    BYTE* header = GetItem(item, length);
    return header && length >= 1 ? header[0] : 0;
}

CString CTestNamedObject::GetItemName(int item)
{
    int length = 0;
    BYTE* header = GetItem(item, length);
    if (!header || length < 8)
        return CKesmoObject::GetItemName(item);
    // A name of seven letters fills its field with no ending zero, hence the bounded length.
    return CString(reinterpret_cast<const char*>(header + 1), int(strnlen(reinterpret_cast<const char*>(header + 1), 7)));
}

// Byte 0 is skipped, so "A" with one record matches "A" with three.
int CTestNamedObject::CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length)
{
    if (length != 8)
        return -1;
    return std::memcmp(stored + 1, other + 1, 7) == 0 ? 0 : -1;
}

int CTestCollection::AddChildObject(CKesmoObject* object, int /*move*/)
{
    if (!object)
        return 0;
    GetChildList()->AddTail(object);
    object->SetOwner(this);
    return 1;
}

// Names are cut to seven bytes, and the count wraps at 256.
std::vector<BYTE> NamedItemHeader(const char* name, int records)
{
    std::vector<BYTE> header(8, 0);
    header[0] = BYTE(records);
    std::memcpy(header.data() + 1, name, strnlen(name, 7));
    return header;
}

void AddNamed(CKesmoObject* object, const char* name, std::initializer_list<const char*> records)
{
    auto header = NamedItemHeader(name, int(records.size()));
    // The item goes in first because AddRecord is given no item index.
    object->AddItem(header.data(), int(header.size()), 0);
    for (const char* r : records)
        object->AddRecord(reinterpret_cast<const BYTE*>(r), int(std::strlen(r)));
}

std::string Describe(CKesmoObject* object)
{
    std::string text;
    for (int i = 0; i < object->GetItemCount(); ++i) {
        if (i)
            text += '|';
        text += object->GetItemName(i).GetString();
        text += ':';
        const int first = object->GetRecordIndex(i, 0);
        for (int r = 0; r < object->GetItemRecordCount(i); ++r) {
            int length = 0;
            BYTE* record = object->GetRecord(first + r, length, nullptr);
            if (r)
                text += ',';
            text += record ? std::string(reinterpret_cast<const char*>(record), std::size_t(length)) : "?";
        }
    }
    return text;
}

// An empty text counts as one line, and "a\r\nb\r\n" as three.
int CTextBufferSink::GetLineCount() const
{
    int lines = 1;
    for (int i = 0; i + 1 < m_text.GetLength(); ++i) {
        if (m_text[i] == '\r' && m_text[i + 1] == '\n')
            ++lines;
    }
    return lines;
}

CString CTextBufferSink::GetLine(int index, int maxLength) const
{
    int start = 0;
    for (int line = 0; line < index; ++line) {
        const int end = m_text.Find("\r\n", start);
        if (end < 0)
            return CString();
        start = end + 2;
    }
    int end = m_text.Find("\r\n", start);
    if (end < 0)
        end = m_text.GetLength();
    return m_text.Mid(start, std::min(end - start, maxLength));
}
