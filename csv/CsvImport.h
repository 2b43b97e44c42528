// Importing one CSV file as a list, a matrix, the lists of one list file or a spreadsheet: as
// generation-5 objects built by the generation-5 receive loop from records that a pseudo link
// delivers from memory, or as generation-7 items built from the shared main-memory image.
#pragma once
#include <vector>

#include "common/link/AlwaysReadyLink.h"
#include "common/link/LinkCom.h"
#include "common/link/LinkCom7.h"
#include "csv/CsvCellReader.h"
#include "csv/CsvCells.h"
#include "platform/CString.h"

class CObList;
class CObListEx;

// The records of one generation-5 import: 38-byte headers, each with its body (or none).
class CCsvRecords {
public:
    static constexpr int kMaxRecords = 21;
    static constexpr int kHeaderLength = 38;
    // The end header: "END1" and 34 bytes 0xFF.
    static const std::vector<std::uint8_t>& EndHeader();

    // Stores a header (38 bytes) and its body (its length is the header's size field): 0 when the
    // store is full.
    int AddRecord(std::vector<std::uint8_t> header, std::vector<std::uint8_t> body);
    int GetCount() const { return static_cast<int>(m_headers.size()); }
    const std::vector<std::uint8_t>& Header(int i) const { return m_headers[static_cast<std::size_t>(i)]; }
    const std::vector<std::uint8_t>& Body(int i) const { return m_bodies[static_cast<std::size_t>(i)]; }

private:
    std::vector<std::vector<std::uint8_t>> m_headers;
    std::vector<std::vector<std::uint8_t>> m_bodies;
};

// The link operations a CSV import answers from memory: every handshake, code and status call
// succeeds and nothing is shown.
template <class Link>
class CsvPseudoLink : public CAlwaysReadyLink<Link> {
public:
    CsvPseudoLink() { this->m_nDirection = 0; }
    int WriteHeaderRecord(const unsigned char*, int) override { return 1; }
    int WriteDataRecord(const unsigned char*, long, unsigned short) override { return 1; }
    int Read(unsigned char*, unsigned, unsigned&) override { return 1; }

    CCsvRecords* GetRecords() { return &m_records; }
    // Replaces the record store by a new empty one.
    void ResetRecords() { m_records = CCsvRecords(); }
    // What the last read of the file left out beyond the target's limits.
    const CsvLeftOut& LeftOut() const { return m_leftOut; }
    // The file the last import read (empty when it was cancelled before one was chosen).
    const CString& Path() const { return m_path; }

protected:
    CCsvRecords m_records;
    CsvLeftOut m_leftOut;
    CString m_path;
    int m_header = 0;
    int m_body = -1;
    int m_headerOffset = 0;
    int m_bodyOffset = 0;
};

// The generation-5 pseudo link: delivers the stored headers and bodies in order, in pieces as the
// receive loop asks for them.
class CCsvLinkCom : public CsvPseudoLink<CLinkCom> {
public:
    int ReadHeaderRecord(unsigned char* buffer, int size, int already) override;
    int ReadDataRecord(unsigned char* buffer, long size, unsigned short flags, int skip) override;
    // Asks for the file and its target and fills the record store: 0 on cancel or failure, or when
    // the file gives no record.
    int LoadCsv();
};

// The generation-7 pseudo link: carries the record store during an import; its records never
// travel through link calls.
class CCsvLinkCom7 : public CsvPseudoLink<CLinkCom7> {
public:
    // Empties the shared main-memory image, asks for the file and its target and writes the values
    // into the image: 0 on cancel or failure.
    int LoadCsv7();
};

// The records of a matrix or list from a table of cells (generation-5 cells, bytes 0-8), checked
// for empty cells inside the used area ("CSV error in row %d[, column %d]"): 1 with a record added,
// 2 when the area is empty (no record), 0 on an error.
int CsvToMatrixRecord(CCsvRecords& records, const std::vector<oneside_bcd>& cells, int rows, int columns,
                      int matrix);
int CsvToListRecord(CCsvRecords& records, const std::vector<oneside_bcd>& cells, int rows, int columns,
                    int listFile, int list, int column, bool inListFile);

// The imports: a new list that the caller frees with DestroyKesObjList, or null on cancel or
// failure. `path`, when given, receives the file read.
CObList* GetObListFromCSV(CString* path = nullptr);
CObListEx* GetObListFromCSV7();
