// Small data classes for the tests of the object base and the list functions.
//
// A CTestNamedObject item is an 8-byte header: byte 0 the number of records of the item, bytes 1-7
// its name (zero-padded). Two headers name the same item when their names are equal.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "data/DataSinks.h"
#include "data/KesmoObject.h"

class CTestNamedObject : public CKesmoObject {
    DECLARE_DYNCREATE(CTestNamedObject)
public:
    CKesmoObject* ConstructObject() override { return new CTestNamedObject; }
    int GetDataCount(int item) override;
    CString GetItemName(int item) override;
    int CompareHeaderRecord(const BYTE* stored, const BYTE* other, int length) override;
    short GetObjectVersion() override { return m_version; }
    CString GetGroupName() override { return m_group.empty() ? CKesmoObject::GetGroupName() : CString(m_group); }
    int IsOverWrite() override { return m_overWrite; }
    void SetOverWrite(int overWrite) override
    {
        m_overWrite = overWrite;
        ++m_setOverWriteCalls;
    }

    int CanDeleteEmpty() override { return m_canDeleteEmpty; }

    short m_version = 4;
    int m_canDeleteEmpty = 1;
    std::string m_group;
    int m_overWrite = 1;
    int m_setOverWriteCalls = 0;
};

// The same layout under another class name.
class CTestOtherObject : public CTestNamedObject {
    DECLARE_DYNCREATE(CTestOtherObject)
public:
    CKesmoObject* ConstructObject() override { return new CTestOtherObject; }
};

// An object that reports generation 7.
class CTestGen7Object : public CTestNamedObject {
    DECLARE_DYNCREATE(CTestGen7Object)
public:
    CTestGen7Object() { m_version = 7; }
    CKesmoObject* ConstructObject() override { return new CTestGen7Object; }
};

// A storage-memory folder of generation 7: merged by MergeFolder, which it records.
class CTestGen7Folder : public CTestGen7Object {
    DECLARE_DYNCREATE(CTestGen7Folder)
public:
    CKesmoObject* ConstructObject() override { return new CTestGen7Folder; }
    int IsFolder() override { return 1; }
    CKesmoObject* MergeFolder(CKesmoObject* source, int deleteSource) override
    {
        ++m_mergeFolderCalls;
        return MergeObject(source, deleteSource);
    }

    int m_mergeFolderCalls = 0;
};

// An object whose items belong inside a container: its list object is a new CTestOtherObject that
// has taken its items over (this object is deleted).
class CTestContained : public CTestNamedObject {
    DECLARE_DYNCREATE(CTestContained)
public:
    CKesmoObject* ConstructObject() override { return new CTestContained; }
    CKesmoObject* ConstructListObject() override;
};

// An object whose removal of all items keeps its first item (a fixed item that cannot be removed).
class CTestKeepsFirst : public CTestNamedObject {
    DECLARE_DYNCREATE(CTestKeepsFirst)
public:
    CKesmoObject* ConstructObject() override { return new CTestKeepsFirst; }
    int RemoveItemEx(int first, int count) override
    {
        if (first == -1)
            return RemoveItem(1, GetItemCount());
        return first == 0 ? 0 : RemoveItem(first, count);
    }
};

// An object of which no clone can be made (as when memory or the clone's image runs out).
class CTestUncloneable : public CTestNamedObject {
    DECLARE_DYNCREATE(CTestUncloneable)
public:
    CKesmoObject* ConstructObject() override { return new CTestUncloneable; }
    CKesmoObject* ConstructClone(const int*, int, CObList*) override { return nullptr; }
};

// A collection: takes objects in as children and has no names of its own.
class CTestCollection : public CKesmoObject {
    DECLARE_DYNCREATE(CTestCollection)
public:
    CKesmoObject* ConstructObject() override { return new CTestCollection; }
    int GetNameCount() override { return 0; }
    int AddChildObject(CKesmoObject* object, int move) override;
};

// The 8-byte header of an item with that name and number of records.
std::vector<BYTE> NamedItemHeader(const char* name, int records);
// Appends an item with these records (texts) to the object.
void AddNamed(CKesmoObject* object, const char* name, std::initializer_list<const char*> records);
// A new object of class T holding the items: each {name, {records...}}.
struct NamedItem {
    const char* name;
    std::initializer_list<const char*> records;
};
template <typename T>
T* MakeObject(std::initializer_list<NamedItem> items)
{
    T* object = new T;
    for (const auto& item : items)
        AddNamed(object, item.name, item.records);
    return object;
}
// "name:rec,rec|name:rec" — the items and their records in order, as the object holds them.
std::string Describe(CKesmoObject* object);

// An edit control as a text buffer: ReplaceSel appends at the caret (the end).
class CTextBufferSink : public IKesTextSink {
public:
    void ReplaceSel(const CString& text) override
    {
        m_text += text;
        ++m_replaceCalls;
    }
    CString GetText() const override { return m_text; }
    int GetLineCount() const override;
    CString GetLine(int index, int maxLength) const override;

    CString m_text;
    int m_replaceCalls = 0;
};
