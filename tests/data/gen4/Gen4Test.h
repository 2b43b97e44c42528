// Shared pieces of the generation-4 tests: the code tables, the reference vectors, a grid double
// and small views of object lists.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/codes/AsciiCode.h"
#include "common/codes/CgCode.h"
#include "data/DataSinks.h"
#include "data/KesObjList.h"
#include "data/gen4/KesmoObject4.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/ScratchFolder.h"

// The code tables that escaped and display text need (the program builds them at start-up).
class Gen4Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeCgToBinTable();
        MakeAsciiToBinTable();
    }
};

// The file tests of both older generations: the code tables and a scratch folder.
class OlderFileTest : public Gen4Test {
protected:
    ScratchFolder folder;
};

// What a file test that runs for either older generation calls: the generation's record-file
// functions and its end record.
struct OlderRecordFiles {
    const char* generation;
    CObList* (*load)(const CString& path);
    int (*save)(const CString& path, CObList* list);
    Bytes (*endRecord)();
};

// A file test run once for each older generation.
class OlderRecordFileTest : public OlderFileTest, public ::testing::WithParamInterface<OlderRecordFiles> {};

// A path below tests/data/gen4/vectors.
std::string VectorPath(const char* name);
Bytes ReadBytes(const std::string& path);
bool WriteBytesTo(const std::string& path, const Bytes& bytes);

// An object list that is destroyed with the test.
struct OwnedList {
    explicit OwnedList(CObList* l = nullptr) : list(l) {}
    ~OwnedList() { DestroyKesObjList(list); }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    CObList* operator->() const { return list; }
    CObList* get() const { return list; }
    CObList* list;
};

// Record files and text files of generation 4 as the file functions read and write them.
CObList* LoadRecordFile(const CString& path);
int SaveRecordFile(const CString& path, CObList* list);
CObList* LoadTextFile(const CString& path);
int SaveTextFile(const CString& path, CObList* list);
// A text file of `text` in the folder, loaded.
CObList* LoadText(const ScratchFolder& folder, const std::string& text);

// A list of the objects the items make (as a reception would), each filed into its collection.
CObList* Gen4ListOf(const std::vector<older::Item>& items);

// A new list holding the objects, in order.
CObList* ListOf(std::initializer_list<CKesmoObject*> objects);
// A new list holding clones of the objects, in order (for sources that mix lists).
CObList* ClonesOf(std::initializer_list<CKesmoObject*> objects);
// The object at `index` of the list's top level (null outside).
CKesmoObject* ObjectAt(CObList* list, int index);
// Class names of the objects, children in brackets: "CKes4Matrix CKes4ListFile[CKes4List]".
std::string Shape(CObList* list);
// The bytes of an item and of a record.
Bytes ItemBytes(CKesmoObject* object, int item);
Bytes RecordBytes(CKesmoObject* object, int record);
// The object's items as older::Items (the records of each item in order).
std::vector<older::Item> ItemsOf(CKesmoObject* object);
// The items of the list's objects in order, the members of collections in their place.
std::vector<older::Item> FlatItems(CObList* list);

// A grid as cells in a map.
class CGridBufferSink : public IKesGridSink {
public:
    long GetRows() const override { return m_rows; }
    void SetRows(long rows) override { m_rows = rows; }
    long GetCols() const override { return m_cols; }
    void SetCols(long cols) override { m_cols = cols; }
    void SetColWidth(long col, long width) override { m_widths[col] = width; }
    void SetTextMatrix(long row, long col, const CString& text) override
    {
        ++m_cellCalls;
        if (row >= 0 && row < m_rows && col >= 0 && col < m_cols)
            m_cells[{row, col}] = text.str();
        else
            ++m_outside;
    }
    std::string Cell(long row, long col) const
    {
        auto it = m_cells.find({row, col});
        return it == m_cells.end() ? std::string() : it->second;
    }

    long m_rows = 0;
    long m_cols = 0;
    std::map<long, long> m_widths;
    std::map<std::pair<long, long>, std::string> m_cells;
    int m_cellCalls = 0;
    int m_outside = 0;
};

// An edit control as a text buffer: ReplaceSel appends; lines split at CR LF.
class CEditBufferSink : public IKesTextSink {
public:
    void ReplaceSel(const CString& text) override { m_text += text; }
    CString GetText() const override { return m_text; }
    int GetLineCount() const override;
    CString GetLine(int index, int maxLength) const override;

    CString m_text;
};
