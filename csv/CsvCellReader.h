// Reading a CSV file into a table of value cells: fields separated by commas, spaces or tabs, rows
// ended by a carriage return, a carriage return and line feed, or a lone line feed; decimal numbers
// with an exponent and exact fractions led by "=". The first bad field is reported by row and
// column and nothing is read.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "csv/CsvCells.h"

// The parsed form of a decimal field.
struct CsvDecimalParts {
    int kind = 2;
    int sign = 1;
    std::string integerDigits;  // leading zeros removed, "0" when none
    std::string fractionDigits; // trailing zeros removed, "0" when none
    int exponentSign = 1;
    std::string exponentDigits; // leading zeros removed, "0" when none, at most 2 digits
};

// The parsed form of a fraction field, normalised (integer part absorbed, reduced).
struct CsvFractionParts {
    int kind = 1;
    int sign = 1;
    std::string integerPart;
    std::string numerator;
    std::string denominator;
};

// Longest field text.
inline constexpr int kCsvMaxFieldLength = 63;
// Cell limits of one file.
inline constexpr int kCsvMaxCells = 7276;
inline constexpr int kCsvMaxCells7 = 25974;

// 1 when the field has the syntax, else 0.
int ParseCsvDecimal(std::string_view field, CsvDecimalParts& parts);
int ParseCsvFraction(std::string_view field, CsvFractionParts& parts);
// Writes bytes 0-8 of the cell (the rest zero); 0 when the value does not fit a cell.
int EncodeCsvCell(oneside_bcd& cell, const CsvDecimalParts& parts);
int EncodeCsvCell(oneside_bcd& cell, const CsvFractionParts& parts);
// A non-empty field turned into a cell; 0 when it is not a number that fits.
int CsvFieldToCell(std::string_view field, oneside_bcd& cell);

// Splits bytes into rows as they come: a row ends at a carriage return, a carriage return and line
// feed, or a lone line feed; at most `maxRows` rows; each row keeps only what the first
// `maxColumns` fields can need (a field cut there is longer than a field may be).
// Rows after the last one kept are only counted (those that hold a field), and so are the fields
// of each kept row up to its last non-empty one, so that the reader can say what it left out.
class CsvRowCollector {
public:
    CsvRowCollector(int maxColumns, int maxRows);
    void Feed(const char* data, std::size_t size);
    bool Full() const { return static_cast<int>(m_rows.size()) >= m_maxRows; }
    // The rows, the last one too when the text does not end with a line end.
    std::vector<std::string> Finish();
    // Rows after the kept ones that hold a field (counted by Feed and Finish).
    long RowsLeftOut() const { return m_rowsLeftOut; }
    // The most fields a kept row has, up to its last non-empty field.
    long WidestRow() const { return m_widest; }

private:
    void EndRow();
    std::size_t m_keep;
    int m_maxRows;
    std::vector<std::string> m_rows;
    std::string m_row;
    std::size_t m_rowBytes = 0;
    bool m_inRow = false;
    bool m_afterCr = false;
    bool m_rowHasField = false;  // a byte other than a separator since the row began
    long m_field = 0;            // index of the field in progress
    long m_usedFields = 0;       // fields of the row up to its last non-empty one
    long m_widest = 0;
    long m_rowsLeftOut = 0;
};

// What a read left out: rows after the row limit and columns after the column limit that hold
// something.
struct CsvLeftOut {
    long rows = 0;
    long columns = 0;
    int rowLimit = 0;
    int columnLimit = 0;
};
// The one message that says what was left out ("Only the first 255 rows were loaded; 744 rows
// were left out."), when anything was; nothing otherwise.
void ReportCsvLeftOut(const CsvLeftOut& leftOut);

// The rows of a text, at most `maxRows`; each row keeps only what the first `maxColumns` fields
// can need (a field cut there is longer than a field may be).
std::vector<std::string> SplitCsvRows(std::string_view text, int maxColumns, int maxRows);
// The fields of a row: every comma, space and tab ends a field; at most `maxColumns` fields.
std::vector<std::string_view> SplitCsvFields(std::string_view row, int maxColumns);

// Counts rows and columns and checks every field; shows the error of the first bad field.
int MeasureCsvRows(const std::vector<std::string>& rows, int& rowCount, int& columnCount,
                   int maxColumns);
// Reads the file into a table of rows x columns cells, row by row; empty fields give empty cells
// (older generations) or cells without their present flag (newest generation). 1 on success; on
// failure the message has been shown and the table is empty.
// `leftOut`, when given, receives what lay beyond the limits.
int ReadCsvCells(const char* path, std::vector<oneside_bcd>& cells, int& rows, int& columns,
                 int maxColumns, int maxRows, CsvLeftOut* leftOut = nullptr);
int ReadCsvCells7(const char* path, std::vector<tagCBCD_EX>& cells, int& rows, int& columns,
                  int maxColumns, int maxRows, CsvLeftOut* leftOut = nullptr);

// Why a field does not read as a cell (CsvFieldToCell): a number in quotation marks, semicolons
// between numbers, text such as a header row's names, a fraction or number out of form or out of
// a cell's range, a field too long. Empty for an empty field or one that reads.
std::string CsvFieldProblem(std::string_view field);

// Reasons of the other CSV errors.
inline constexpr const char* kCsvEmptyCellText = "the cell is empty inside the table";
inline constexpr const char* kCsvEmptyRowText = "the row holds no number inside the list";
inline constexpr const char* kCsvNoNumberText = "the file holds no number where the data goes";

// "CSV error in row %d", for a column above 0 ", column %d", then ": " and the reason.
void ReportCsvError(int row, int column, const std::string& reason);
