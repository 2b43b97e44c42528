// The CSV writer: collects the lists, matrices, list files and spreadsheets of data objects
// (generations 5 and 7) and writes one CSV file for each list, matrix or sheet and one for each
// list file.
#pragma once
#include <string>
#include <vector>

#include "csv/CsvCells.h"
#include "platform/CString.h"

class CObList;
class CKesmoObject;

// One collected item.
struct CSV_DATA_ARRAY {
    char groupName[9] = {};
    char itemName[9] = {};
    int rows = 0;
    int columns = 0;
    std::vector<oneside_bcd> cells;  // generation 5: rows x columns cells, row by row (bytes 0-8)
    std::vector<tagCBCD_EX> cells7; // generation 7
};

class CSVSave {
public:
    // The most items one export takes.
    static constexpr int kMaxRows = 180;

    // Collects every exportable item of the objects (and of their child objects). Nonzero when the
    // collection went through and at least one item was collected.
    int AddDataFromObList(CObList* list);
    // Writes the collected generation-5 / generation-7 items into the folder: 1 when every item
    // was written or skipped, 0 when the user cancelled or a file failed. Items left out (values
    // that a CSV file cannot hold, list-file members without a list number; items holding an error
    // value, of no elements or of more rows than a CSV file takes, with why) are named in one
    // message at the end.
    int ConvData(const CString& folder, char separator);
    int McsConvData(const CString& folder, char separator);

    int GetCount() const { return static_cast<int>(m_rows.size()); }
    const CSV_DATA_ARRAY& GetRow(int i) const { return m_rows[static_cast<std::size_t>(i)]; }
    // Names of the items left out so far.
    const std::vector<CString>& LeftOut() const { return m_leftOut; }
    // Names an item left out before the collection (one a conversion into the writer's generation
    // does not carry), so that the message of the items left out names it too.
    void NoteLeftOut(const CString& name) { m_leftOut.push_back(name); }
    // Whether an item was left out named with why: for its shape (no elements, more rows or
    // columns than a CSV file of its generation takes, a record shorter than its elements) or for
    // an error value it holds.
    bool LeftOutNamedWithWhy() const { return m_leftOutWithWhy; }

private:
    int AddDataFromObListSub(CObList* list, const CString& parentGroup);
    int AddDataFromObListSub5(CKesmoObject* object, const CString& parentGroup);
    int AddDataFromObListSub7(CKesmoObject* object, const CString& parentGroup);
    // `itemKind` is the kind the group decides (matrix, list, list file, sheet).
    int AddRecord5(CKesmoObject* object, int record, int itemKind, const CString& group,
                   const CString& item);
    int AddImageItem7(int itemKind, const CString& group, const CString& item);
    int AddData(const CString& group, const CString& item, int rows, int columns,
                std::vector<oneside_bcd> cells);
    int AddData7(const CString& group, const CString& item, int rows, int columns,
                 std::vector<tagCBCD_EX> cells);
    int Write(bool gen7, const CString& folder, char separator);
    int OutFileList(bool gen7, std::size_t first, const CString& folder, char separator);
    void ShowLeftOut();

    std::vector<CSV_DATA_ARRAY> m_rows;
    std::vector<CString> m_leftOut;
    bool m_leftOutWithWhy = false;
};

// The bytes of one CSV file from a grid of cells (generation 5: `cells`; generation 7: `cells7`).
std::string CsvFileBytes(int rows, int columns, const std::vector<oneside_bcd>* cells,
                         const std::vector<tagCBCD_EX>* cells7, char separator);
