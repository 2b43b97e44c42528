/*
 * Reads a CSV file into value cells and tells the user why when it cannot. LoadCsvRows feeds the
 * file block by block to a CsvRowCollector, which cuts it into rows; MeasureCsvRows tests the
 * fields and finds the grid size; ReadCells then converts them with CsvFieldToCell, leaving the
 * storing to a small function for each generation. A field is first parsed into digit strings and
 * then encoded as a cell. Testing comes before storing, so a bad field ends the load before any
 * cell is filled.
 */
#include "csv/CsvCellReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>

#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "common/Messages.h"
#include "csv/CsvMessages.h"
#include "platform/CFile.h"
#include "platform/HostFiles.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digit run starting at `pos`; `pos` moves past it.
std::string_view DigitRun(std::string_view text, std::size_t& pos)
{
    // Without a digit at `pos` the run is empty and `pos` stays, which FractionProblem relies on
    // to step over signs and slashes.
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return text.substr(start, pos - start);
}

// An empty run also gives "0", so a missing integer part, as in .5, needs no case of its own.
std::string WithoutLeadingZeros(std::string_view digits)
{
    std::size_t i = 0;
    while (i < digits.size() && digits[i] == '0')
        ++i;
    return i == digits.size() ? std::string("0") : std::string(digits.substr(i));
}

std::string WithoutTrailingZeros(std::string_view digits)
{
    std::size_t n = digits.size();
    while (n > 0 && digits[n - 1] == '0')
        --n;
    return n == 0 ? std::string("0") : std::string(digits.substr(0, n));
}

bool IsZeroCell(const oneside_bcd& cell)
{
    for (int i = 0; i < kCsvCellBytes; ++i)
        if (cell.b[i] != 0)
            return false;
    return true;
}

// A non-negative integer of at most ten digits as a value cell.
oneside_bcd IntegerCell(const std::string& digits)
{
    oneside_bcd cell{};
    TextToValue(digits.c_str(), &cell);
    return cell;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Longest digit run of a fraction field.
constexpr std::size_t kFractionRunDigits = 10;
// Lines of text are cut at this many bytes per field looked at (a field longer than
// kCsvMaxFieldLength is an error wherever it is cut).
constexpr std::size_t kRowBytesPerField = kCsvMaxFieldLength + 2;

} // namespace

// Only splits the field, without computing: -012.50E+3 gives sign -1, integer digits 12, fraction
// digits 5 and exponent digits 3. When it returns 0, `parts` may be half filled.
int ParseCsvDecimal(std::string_view field, CsvDecimalParts& parts)
{
    parts = CsvDecimalParts{};
    std::size_t pos = 0;
    if (pos < field.size() && (field[pos] == '+' || field[pos] == '-'))
        parts.sign = field[pos++] == '-' ? -1 : 1;
    const std::string_view integer = DigitRun(field, pos);
    std::string_view fraction;
    if (pos < field.size() && field[pos] == '.') {
        ++pos;
        fraction = DigitRun(field, pos);
    }
    // A field without any digit ("-", ".", "E5") is no number.
    if (integer.empty() && fraction.empty())
        return 0;
    // The zeros removed here do not change the value. Leading zeros of the fraction do, so .0050
    // keeps 005.
    parts.integerDigits = WithoutLeadingZeros(integer);
    parts.fractionDigits = WithoutTrailingZeros(fraction);
    parts.exponentDigits.assign(1, '0');  // not = "0", which GCC's optimised build takes for an overlap
    if (pos < field.size()) {
        if (field[pos] != 'E' && field[pos] != 'e')
            return 0;
        ++pos;
        if (pos < field.size() && (field[pos] == '+' || field[pos] == '-'))
            parts.exponentSign = field[pos++] == '-' ? -1 : 1;
        const std::string_view exponent = DigitRun(field, pos);
        if (exponent.empty() || pos != field.size())
            return 0;
        parts.exponentDigits = WithoutLeadingZeros(exponent);
        // Leading zeros are gone by now, so 1E005 passes and 1E100 does not. Two digits also keep
        // std::stol in EncodeCsvCell within range.
        if (parts.exponentDigits.size() > 2)
            return 0;
    }
    // Every form of zero, -0.00E5 for one, ends with the same sign and exponent.
    if (parts.integerDigits == "0" && parts.fractionDigits == "0") {
        parts.sign = 1;
        parts.exponentSign = -1;
        parts.exponentDigits = "00";
    }
    return 1;
}

int ParseCsvFraction(std::string_view field, CsvFractionParts& parts)
{
    parts = CsvFractionParts{};
    std::size_t pos = 0;
    if (pos >= field.size() || field[pos] != '=')
        return 0;
    ++pos;
    if (pos < field.size() && (field[pos] == '+' || field[pos] == '-'))
        parts.sign = field[pos++] == '-' ? -1 : 1;
    const std::string_view first = DigitRun(field, pos);
    std::string_view integer = "0", numerator = first, denominator;
    if (pos >= field.size())
        return 0;
    const char mark = field[pos++];
    // The second sign must match the leading one: =1+2/3 and =-1-2/3 are mixed numbers, =-1+2/3 is
    // refused. In =3/4 the mark is the slash, and the first run is already the numerator.
    if ((mark == '+' && parts.sign > 0) || (mark == '-' && parts.sign < 0)) {
        integer = first;
        numerator = DigitRun(field, pos);
        if (pos >= field.size() || field[pos++] != '/')
            return 0;
    } else if (mark != '/') {
        return 0;
    }
    denominator = DigitRun(field, pos);
    if (pos != field.size() || denominator.empty())
        return 0;
    parts.integerPart = WithoutLeadingZeros(integer);
    parts.numerator = WithoutLeadingZeros(numerator);
    parts.denominator = WithoutLeadingZeros(denominator);
    // Longer runs would change the value if cut; they cannot fit a fraction cell anyway. Leading
    // zeros do not count: =00000000001/2 is 1/2.
    if (parts.integerPart.size() > kFractionRunDigits || parts.numerator.size() > kFractionRunDigits ||
        parts.denominator.size() > kFractionRunDigits)
        return 0;
    // Tested after the leading zeros are stripped, so =1/00 is refused too.
    if (parts.denominator == "0")
        return 0;
    return 1;
}

// Moves the point behind the first digit and adjusts the exponent, so 123.45 becomes 1.2345E2, and
// lets TextToValue convert that text. Returns 0 when the exponent leaves -99 to 99 or the value
// comes out as an error.
int EncodeCsvCell(oneside_bcd& cell, const CsvDecimalParts& parts)
{
    std::memset(cell.b, 0, sizeof cell.b);
    if (parts.integerDigits == "0" && parts.fractionDigits == "0")
        return 1;
    std::string digits;
    long exponent;
    if (parts.integerDigits == "0") {
        // A digit is sure to be found, since an all-zero fraction was stripped to "0" and has
        // returned above. 0.0012 gives first = 2, digits 12 and exponent -3, that is 1.2E-3.
        const std::size_t first = parts.fractionDigits.find_first_not_of('0');
        digits = parts.fractionDigits.substr(first);
        exponent = -static_cast<long>(first) - 1;
    } else {
        digits = parts.integerDigits + parts.fractionDigits;
        exponent = static_cast<long>(parts.integerDigits.size()) - 1;
    }
    // Rounded at the sixteenth digit.
    if (digits.size() > 15) {
        const bool up = digits[15] >= '5';
        digits.resize(15);
        if (up) {
            // The carry runs left through the nines. When it passes the first digit, the digits
            // become 1 and fourteen zeros and the exponent grows by one: sixteen nines, with
            // exponent 15, end as 1E16.
            int i = 14;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits = std::string("1").append(digits, 0, 14);
                ++exponent;
            }
        }
    }
    exponent += parts.exponentSign * std::stol(parts.exponentDigits);
    // Tested last because the point's place, the rounding and the field's own exponent all move
    // it: 12E99 comes to 1 + 99 = 100 and is refused.
    if (exponent < -99 || exponent > 99)
        return 0;
    std::string text = parts.sign < 0 ? "-" : "";
    text += digits[0];
    text += '.';
    text += digits.substr(1);
    text += 'E';
    text += std::to_string(exponent);
    TextToValue(text.c_str(), &cell);
    return ValueErrorCode(&cell) == 0 ? 1 : 0;
}

int EncodeCsvCell(oneside_bcd& cell, const CsvFractionParts& parts)
{
    std::memset(cell.b, 0, sizeof cell.b);
    FractionParts fraction{};
    fraction.sign = parts.sign;
    fraction.integerPart = IntegerCell(parts.integerPart);
    fraction.numerator = IntegerCell(parts.numerator);
    fraction.denominator = IntegerCell(parts.denominator);
    // Must run before FractionPack and the final test, since the packed cell and the zero test on
    // the numerator both use what it leaves.
    FractionReduce(&fraction);
    FractionPack(&fraction, &cell);
    std::memset(cell.b + kCsvCellBytes, 0, sizeof cell.b - kCsvCellBytes);
    if (ValueErrorCode(&cell) != 0)
        return 0;
    // A whole number stays a whole number; a fraction whose digits need more than ten nibbles
    // does not fit.
    return (cell.b[0] & 0x0F) == 0x0A || IsZeroCell(fraction.numerator) ? 1 : 0;
}

// Gives 1 only when the field both parses and fits a cell. An empty field has no digits and gives
// 0, so callers test for it first. After a 0 the cell may have been changed.
int CsvFieldToCell(std::string_view field, oneside_bcd& cell)
{
    if (field.size() > static_cast<std::size_t>(kCsvMaxFieldLength))
        return 0;
    if (!field.empty() && field[0] == '=') {
        CsvFractionParts parts;
        return ParseCsvFraction(field, parts) && EncodeCsvCell(cell, parts);
    }
    CsvDecimalParts parts;
    return ParseCsvDecimal(field, parts) && EncodeCsvCell(cell, parts);
}

// m_keep is wide enough that a cut never hides an error: a field that reads has at most 63
// characters and one separator, and 65 bytes are kept for each column. A cut row therefore either
// runs past the last column looked at or has an over-long field, which is still too long after the
// cut.
CsvRowCollector::CsvRowCollector(int maxColumns, int maxRows)
    : m_keep(kRowBytesPerField * static_cast<std::size_t>(maxColumns > 0 ? maxColumns : 1)),
      m_maxRows(maxRows)
{
}

// Closes the current row and resets the state kept for it. Beyond the row limit a row is only
// counted, and only if it holds a field, so blank lines at the end of a file are not reported as
// left out. m_widest covers the kept rows alone.
void CsvRowCollector::EndRow()
{
    if (Full()) {
        if (m_rowHasField)
            ++m_rowsLeftOut;
    } else {
        m_widest = std::max(m_widest, m_usedFields);
        m_rows.push_back(std::move(m_row));
    }
    m_row.clear();
    m_rowBytes = 0;
    m_inRow = false;
    m_rowHasField = false;
    m_field = 0;
    m_usedFields = 0;
}

// Takes the text in pieces of any size: the state lies in members, so a row, or a CR LF pair, may
// be split between two calls.
void CsvRowCollector::Feed(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        // CR, LF and CR LF each end one row, because an LF right after a CR is swallowed. A blank
        // line still becomes a row, which keeps the row numbers in messages in step with the file.
        if (m_afterCr) {
            m_afterCr = false;
            if (c == '\n')
                continue;
        }
        if (c == '\r' || c == '\n') {
            EndRow();
            m_afterCr = c == '\r';
            continue;
        }
        m_inRow = true;
        // m_field counts separators, m_usedFields remembers the last field with content: 1,2,,
        // gives 2, so trailing separators do not widen the row.
        if (c == ',' || c == ' ' || c == '\t') {
            ++m_field;
        } else {
            m_rowHasField = true;
            m_usedFields = m_field + 1;
        }
        // Bytes beyond m_keep are dropped while the counting above goes on, so the width is right
        // even for a cut row.
        if (!Full() && m_rowBytes++ < m_keep)
            m_row += c;
    }
}

std::vector<std::string> CsvRowCollector::Finish()
{
    // Closes a last row that has no line end; text that ends with one gets no extra row. The rows
    // are moved out below, so they can be fetched only once.
    if (m_inRow)
        EndRow();
    m_inRow = false;
    return std::move(m_rows);
}

std::vector<std::string> SplitCsvRows(std::string_view text, int maxColumns, int maxRows)
{
    CsvRowCollector collector(maxColumns, maxRows);
    collector.Feed(text.data(), text.size());
    return collector.Finish();
}

// Each separator ends a field, so a comma followed by a blank makes an empty one: "1, 2" gives 1,
// empty, 2. An empty row gives one empty field. The views point into the text of `row`, which must
// outlive them.
std::vector<std::string_view> SplitCsvFields(std::string_view row, int maxColumns)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (static_cast<int>(fields.size()) < maxColumns) {
        std::size_t end = row.find_first_of(", \t", pos);
        if (end == std::string_view::npos) {
            fields.push_back(row.substr(pos));
            break;
        }
        fields.push_back(row.substr(pos, end - pos));
        pos = end + 1;
    }
    return fields;
}

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the field is a decimal number in form, whatever the length of its exponent:
// [+-]digits[.digits][E[+-]digits] with a digit before or after the point.
bool IsDecimalInForm(std::string_view field)
{
    // Accepts the same form as ParseCsvDecimal but exponents of any length. CsvFieldProblem asks
    // it once a field has been refused, when a correct form means that the value is out of range.
    std::size_t pos = 0;
    if (pos < field.size() && (field[pos] == '+' || field[pos] == '-'))
        ++pos;
    bool digits = !DigitRun(field, pos).empty();
    if (pos < field.size() && field[pos] == '.') {
        ++pos;
        // DigitRun must stand first: || would skip it when digits came before the point, and `pos`
        // would not move on.
        digits = !DigitRun(field, pos).empty() || digits;
    }
    if (!digits)
        return false;
    if (pos < field.size() && (field[pos] == 'E' || field[pos] == 'e')) {
        ++pos;
        if (pos < field.size() && (field[pos] == '+' || field[pos] == '-'))
            ++pos;
        if (DigitRun(field, pos).empty())
            return false;
    }
    return pos == field.size();
}

// The field in quotation marks for a message; "the field" when it holds a byte that is no
// printable character, which a message could not show.
std::string Shown(std::string_view field)
{
    // Bytes from 0x80 on are caught whether char is signed (negative, so below 0x20) or unsigned
    // (above 0x7E).
    for (char c : field)
        if (c < 0x20 || c > 0x7E)
            return "the field";
    std::string shown;
    shown.reserve(field.size() + 2);
    shown += '"';
    shown.append(field.data(), field.size());
    shown += '"';
    return shown;
}

// Why a field led by "=" does not read as a fraction cell.
std::string FractionProblem(std::string_view field)
{
    const std::string shown = Shown(field);
    if (field.find_first_not_of("=+-/0123456789") != std::string_view::npos)
        return shown + " is not a fraction (written =a/b or =a+b/c)";
    // Goes through the digit runs after the "=" so that a precise cause is named before the
    // general one. As in ParseCsvFraction, leading zeros do not count towards the ten digits.
    for (std::size_t pos = 1; pos < field.size();) {
        const std::size_t start = pos;
        const std::string_view run = DigitRun(field, pos);
        if (pos == start) {
            ++pos;
            continue;
        }
        if (WithoutLeadingZeros(run).size() > kFractionRunDigits)
            return "a part of the fraction " + shown + " has more than 10 digits";
        // Only a run that ends the field and follows a slash is the divisor.
        if (pos == field.size() && start > 0 && field[start - 1] == '/' && WithoutLeadingZeros(run) == "0")
            return "the fraction " + shown + " divides by 0";
    }
    CsvFractionParts parts;
    // A field that parses here was refused by EncodeCsvCell, which leaves the size of its parts as
    // the cause.
    if (!ParseCsvFraction(field, parts))
        return shown + " is not a fraction (written =a/b or =a+b/c)";
    return "the fraction " + shown + " needs more digits than a cell holds";
}

} // namespace

// Gives an empty text for a field that is empty or reads. The tests go from the particular cause
// to the general: 1E100 gets the range message, abc the text message, 1E+ the last one.
std::string CsvFieldProblem(std::string_view field)
{
    oneside_bcd cell{};
    if (field.empty() || CsvFieldToCell(field, cell))
        return {};
    if (field.size() > static_cast<std::size_t>(kCsvMaxFieldLength))
        return "the field is longer than 63 characters";
    const std::string quoted = Shown(field);
    // Quotation marks are blamed only if the field reads without them; a quoted word goes on to
    // the later tests.
    if (field.find_first_of("\"'") != std::string_view::npos) {
        std::string inner(field);
        inner.erase(std::remove_if(inner.begin(), inner.end(), [](char c) { return c == '"' || c == '\''; }),
                    inner.end());
        if (!inner.empty() && CsvFieldToCell(inner, cell))
            return "the number " + inner + " stands in quotation marks: numbers are written without them";
    }
    if (field.find(';') != std::string_view::npos)
        return "semicolons do not separate fields (commas, blanks and tabs do): " + quoted + " is not one number";
    if (field[0] == '=')
        return FractionProblem(field);
    if (IsDecimalInForm(field))
        return quoted + " lies beyond the range of a cell (exponents from -99 to 99)";
    // E and e alone do not make a field text, as they may belong to a misplaced exponent. The cast
    // matters where char is signed, since no byte would reach 0x80 there.
    const bool text = std::any_of(field.begin(), field.end(), [](char c) {
        return (IsLetter(c) && c != 'E' && c != 'e') || static_cast<unsigned char>(c) >= 0x80;
    });
    if (text)
        return quoted + " is text, not a number (a row of names above the numbers is not read: remove it)";
    return quoted + " is not a number: a sign, point or exponent is out of place";
}

// Rows and columns count from 1; a column of 0 leaves the column out of the message.
void ReportCsvError(int row, int column, const std::string& reason)
{
    CString text;
    if (column > 0)
        text.Format("CSV error in row %d, column %d: %s.", row, column, reason.c_str());
    else
        text.Format("CSV error in row %d: %s.", row, reason.c_str());
    ShowCsvMessage(text);
}

// Stops at the first bad field with a message. columnCount becomes the field count of the widest
// row, empty fields at its end included, up to maxColumns.
int MeasureCsvRows(const std::vector<std::string>& rows, int& rowCount, int& columnCount,
                   int maxColumns)
{
    rowCount = 0;
    columnCount = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string_view> fields = SplitCsvFields(rows[r], maxColumns);
        for (std::size_t c = 0; c < fields.size(); ++c) {
            oneside_bcd scratch;
            if (!fields[c].empty() && !CsvFieldToCell(fields[c], scratch)) {
                ReportCsvError(static_cast<int>(r) + 1, static_cast<int>(c) + 1, CsvFieldProblem(fields[c]));
                return 0;
            }
        }
        columnCount = std::max(columnCount, static_cast<int>(fields.size()));
    }
    rowCount = static_cast<int>(rows.size());
    if (rowCount == 0 || columnCount == 0) {
        ReportCsvError(1, 0, kCsvNoNumberText);
        return 0;
    }
    return 1;
}

namespace {

// Why a file could not be read, from the error its opening or reading left, in words for the
// second line of the message that names it.
std::string WhyNotRead(const char* path, int error)
{
    switch (error) {
    case ENOENT: {
        const std::string text = path ? path : "";
        const std::size_t slash = text.find_last_of('/');
        struct stat folder {};
        // slash > 0 passes over files directly in the root and paths that name no folder; for them
        // only the file can be missing.
        if (slash != std::string::npos && slash > 0 && ::stat(text.substr(0, slash).c_str(), &folder) != 0)
            return "Its folder does not exist.";
        return "The file does not exist.";
    }
    case ENOTDIR:
        return "A file stands where one of its folders should be.";
    case EISDIR:
        return "A folder has this name.";
    case ENXIO:
        return "It holds no data to read: it is a device or a pipe.";
    case EACCES:
    case EPERM:
        return "You may not read the file.";
    default:
        return std::string(std::strerror(error)) + ".";
    }
}

// "Failed to load <path>" and why, as a failed save names its file and cause.
void ShowLoadFailed(const char* path, int error)
{
    ShowCsvMessage(FailedHeading("load", path) + "\n" + WhyNotRead(path, error).c_str());
}

// The file's rows, or false after a message naming the file and why it could not be read. The
// file is opened for reading only.
// The whole file is read: the rows after the limit are counted for `leftOut`.
bool LoadCsvRows(const char* path, int maxColumns, int maxRows, std::vector<std::string>& rows,
                 CsvLeftOut& leftOut)
{
    // A FIFO or device is refused rather than waited on.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFileForReading(path), &std::fclose);
    if (!file) {
        ShowLoadFailed(path, errno);
        return false;
    }
    // Rows are cut while reading, so a huge file costs no more memory than the rows kept.
    CsvRowCollector collector(maxColumns, maxRows);
    char block[65536];
    std::size_t got;
    bool first = true;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) {
        // Spreadsheets saving "CSV UTF-8" put a byte-order mark first; it is never part of a field.
        const std::size_t skip = first && got >= kUtf8Bom.size() &&
                                         std::string_view(block, kUtf8Bom.size()) == kUtf8Bom
                                     ? kUtf8Bom.size()
                                     : 0;
        // Cleared after the first block, so that the same three bytes at the start of a later
        // block stay data.
        first = false;
        collector.Feed(block + skip, got - skip);
    }
    // fread returns 0 both at the end and on an error; without this test a half-read file would
    // pass as whole.
    if (std::ferror(file.get())) {
        ShowLoadFailed(path, errno != 0 ? errno : EIO);
        return false;
    }
    // Finish must come before the counts are read, because it may close one more row.
    rows = collector.Finish();
    leftOut.rows = collector.RowsLeftOut();
    leftOut.columns = std::max(0L, collector.WidestRow() - maxColumns);
    leftOut.rowLimit = maxRows;
    leftOut.columnLimit = maxColumns;
    return true;
}

template <class Cell, class Store>
int ReadCells(const char* path, std::vector<Cell>& cells, int& rows, int& columns, int maxColumns,
              int maxRows, int maxCells, CsvLeftOut* leftOut, Store store)
{
    // The outputs are cleared first and set only at the end, so after a 0 the caller has no cells,
    // a size of 0 x 0 and a default `leftOut`. Apart from a limit below 1, a failing step has
    // shown its own message.
    cells.clear();
    rows = columns = 0;
    std::vector<std::string> lines;
    CsvLeftOut beyond;
    if (leftOut)
        *leftOut = beyond;
    if (maxColumns < 1 || maxRows < 1 || !LoadCsvRows(path, maxColumns, maxRows, lines, beyond))
        return 0;
    int rowCount, columnCount;
    if (!MeasureCsvRows(lines, rowCount, columnCount, maxColumns))
        return 0;
    // The product is taken as long and tested before the resize, so a grid over the limit is
    // refused before its memory is claimed.
    if (static_cast<long>(rowCount) * columnCount > maxCells) {
        ShowCsvMessage(kCsvMemoryError);
        return 0;
    }
    cells.resize(static_cast<std::size_t>(rowCount) * columnCount);
    for (int r = 0; r < rowCount; ++r) {
        const std::vector<std::string_view> fields = SplitCsvFields(lines[r], columnCount);
        for (int c = 0; c < columnCount; ++c) {
            Cell& cell = cells[static_cast<std::size_t>(r) * columnCount + c];
            // Rows shorter than the widest are filled up with empty fields: 1,2,3 above a lone 4
            // gives 2 x 3 cells, the last two empty.
            const std::string_view field = c < static_cast<int>(fields.size()) ? fields[c] : "";
            store(cell, field);
        }
    }
    rows = rowCount;
    columns = columnCount;
    if (leftOut)
        *leftOut = beyond;
    return 1;
}

// "the first 255 rows were" / "the first column was", and "744 rows were" / "1 column was".
CString CountText(long count, const char* noun, bool first)
{
    CString text;
    if (first && count == 1)
        text.Format("the first %s was", noun);
    else if (first)
        text.Format("the first %ld %ss were", count, noun);
    else
        text.Format("%ld %s%s %s", count, noun, count == 1 ? "" : "s", count == 1 ? "was" : "were");
    return text;
}

} // namespace

void ReportCsvLeftOut(const CsvLeftOut& leftOut)
{
    // Rows and columns share one message, a line each. With a limit of 255 and 744 rows beyond it,
    // the line is "Only the first 255 rows were loaded; 744 rows were left out." Nothing is shown
    // when neither count is above 0.
    CString text;
    auto add = [&](long count, int limit, const char* noun) {
        if (count <= 0)
            return;
        if (!text.IsEmpty())
            text += "\n";
        text += "Only " + CountText(limit, noun, true) + " loaded; " + CountText(count, noun, false) +
                " left out.";
    };
    add(leftOut.rows, leftOut.rowLimit, "row");
    add(leftOut.columns, leftOut.columnLimit, "column");
    if (!text.IsEmpty())
        ShowCsvMessage(text);
}

int ReadCsvCells(const char* path, std::vector<oneside_bcd>& cells, int& rows, int& columns,
                 int maxColumns, int maxRows, CsvLeftOut* leftOut)
{
    return ReadCells(path, cells, rows, columns, maxColumns, maxRows, kCsvMaxCells, leftOut,
                     [](oneside_bcd& cell, std::string_view field) {
                         // MeasureCsvRows has already refused bad fields, so it is the empty ones
                         // that end here. Generation 5 cells have no present flag, so the cell
                         // itself must say that it is empty.
                         if (field.empty() || !CsvFieldToCell(field, cell))
                             SetCsvCellEmpty(cell);
                     });
}

int ReadCsvCells7(const char* path, std::vector<tagCBCD_EX>& cells, int& rows, int& columns,
                  int maxColumns, int maxRows, CsvLeftOut* leftOut)
{
    return ReadCells(path, cells, rows, columns, maxColumns, maxRows, kCsvMaxCells7, leftOut,
                     [](tagCBCD_EX& cell, std::string_view field) {
                         // Zero bytes with present at 0 make an absent cell; present is set only
                         // once a value is in place.
                         std::memset(&cell, 0, sizeof cell);
                         if (!field.empty() && CsvFieldToCell(field, cell.value.re))
                             cell.present = 1;
                     });
}
