// The save table of the older generations: every field of their items at its empty, odd and limit
// values, saved as a record file and as a text file and read back. What a format writes, it reads
// back item for item; an item that no catalog line can hold (a name of nothing but blanks or fill)
// is refused by the save, with its reason, and the file that was there stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CatalogFiles.h"
#include "tests/data/CodeSweep.h"
#include "tests/data/gen4/Gen4Test.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace save_round_trip_test {

namespace {
using SaveRoundTrip = OlderFileTest;

struct Row {
    const char* what;
    int generation;
    older::Item item;
    bool refused = false;      // a name no catalog line holds
    bool textRefused = false;  // data a text file cannot give back
    // The records a text file reads back as, where its text has no spelling for every byte held
    // (empty: the records held).
    std::vector<Bytes> textRecords = {};
    // What the refusal of the text save names (the item, and the cause), where it is refused.
    const char* textSaying = nullptr;
};

using code_sweep::Hex;

Bytes Repeated(std::size_t count, BYTE b)
{
    return Bytes(count, b);
}

// A generation-4 list of `count` elements, each its index in the mantissa.
older::Item Gen4List(const Bytes& name, int count, const Bytes& file = {})
{
    std::vector<Bytes> records;
    for (int i = 1; i <= count; ++i)
        records.push_back(gen4data::ValueRecord(i, 1, gen4data::Real10(std::to_string(i), i % 7 - 3, i % 2 == 0)));
    return {gen4data::ValueHeader("LT", count, 1, name, file), records};
}

older::Item Gen4Matrix(const Bytes& name, int rows, int columns, const Bytes& value)
{
    std::vector<Bytes> records;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            records.push_back(gen4data::ValueRecord(r, c, value));
    return {gen4data::ValueHeader("MT", rows, columns, name), records};
}

// A generation-4 complex variable: its real and imaginary part, each marked as a part of a complex
// value (8 added to the sign nibble).
older::Item Gen4Complex(const Bytes& name, Bytes real, Bytes imaginary)
{
    real[8] = static_cast<BYTE>(real[8] | 0x80);
    imaginary[8] = static_cast<BYTE>(imaginary[8] | 0x80);
    return {gen4data::ValueHeader("VM", 1, 1, name, B("Variable"), 0, {}, 'C', 10),
            {gen4data::ValueRecord(1, 1, real + imaginary)}};
}

// A generation-4 value record whose byte `at` (counted from the value's first byte) is `b`.
Bytes Gen4ValueWith(Bytes value, std::size_t at, BYTE b)
{
    value[at] = b;
    return value;
}

// The item with its first record cut or padded to `length` bytes and its header's capacity
// (generation 5) saying so.
older::Item Gen5Resized(older::Item item, std::size_t length)
{
    item.records[0].resize(length, 0);
    item.header[5] = static_cast<BYTE>(length >> 24);
    item.header[6] = static_cast<BYTE>(length >> 16);
    item.header[7] = static_cast<BYTE>(length >> 8);
    item.header[8] = static_cast<BYTE>(length);
    return item;
}

std::vector<Bytes> Gen5Cells(int count)
{
    std::vector<Bytes> cells;
    for (int i = 1; i <= count; ++i)
        cells.push_back(gen5data::Cell(std::to_string(i * 37), i % 9 - 4, i % 3 == 0));
    return cells;
}

// The item with the bytes from `from` of its first record set to `b`.
older::Item WithRecordBytes(older::Item item, std::size_t from, std::size_t count, BYTE b)
{
    for (std::size_t i = from; i < from + count; ++i)
        item.records[0][i] = b;
    return item;
}

// A generation-5 list whose count names `count` elements, more than its record holds.
older::Item Gen5ListCounting(const Bytes& name, int held, unsigned count)
{
    older::Item item = gen5data::List(name, Gen5Cells(held));
    item.records[0][8] = static_cast<BYTE>(count & 0xFF);
    item.records[0][9] = static_cast<BYTE>(count >> 8);
    return item;
}

std::vector<Row> Rows()
{
    using gen4data::Real10;
    using gen5data::Cell;
    const Bytes line{'1', 0x0E, 'A', 0x0D, 'B'};
    std::vector<Row> rows = {
        // Generation 4: names of programs.
        {"4 program named by one letter", 4, gen4data::Program(B("A"), line)},
        {"4 program name of eight letters", 4, gen4data::Program(B("ABCDEFGH"), line)},
        {"4 program name with a blank inside", 4, gen4data::Program(B("A B"), line)},
        {"4 program name led by a blank", 4, gen4data::Program(B(" AB"), line)},
        {"4 program name with marks", 4, gen4data::Program(B("%:\\~"), line)},
        {"4 program name of display characters", 4, gen4data::Program(Bytes{0x89, 0x99, 0xE5, 0xCD}, line)},
        {"4 program with an empty name", 4, gen4data::Program({}, line), true},
        {"4 program named by blanks", 4, gen4data::Program(B("   "), line), true},
        // Generation 4: program texts.
        {"4 program of no text", 4, gen4data::Program(B("EMPTY"), {})},
        {"4 program of one byte", 4, gen4data::Program(B("ONE"), Bytes{'1'})},
        {"4 program of a line that reads as a block mark", 4,
         gen4data::Program(B("MARKS"), B("%End") + Bytes{0x0D} + B("%Header Record") + Bytes{0x0D} + B("%Data Record"))},
        {"4 program of escapes and line ends only", 4, gen4data::Program(B("ESC"), B("\\\\\\") + Bytes{0x0D, 0x0D})},
        {"4 program of 2000 bytes", 4, gen4data::Program(B("LONG"), Repeated(2000, 'Q'))},
        // Generation 4: lists and matrices.
        {"4 list of one element", 4, Gen4List(B("1"), 1)},
        {"4 list of 255 elements", 4, Gen4List(B("6"), 255)},
        {"4 list in a file of eight letters", 4, Gen4List(B("2"), 3, B("ABCDEFGH"))},
        {"4 list in a file name with blanks", 4, Gen4List(B("3"), 2, B("A  B"))},
        {"4 matrix 1 x 1 of the largest value", 4, Gen4Matrix(B("A"), 1, 1, Real10("999999999999999", 99))},
        {"4 matrix 1 x 1 of the smallest value", 4, Gen4Matrix(B("B"), 1, 1, Real10("1", -99, true))},
        // Zero as the calculator writes it: every byte 0 (a text file's "0" reads back so).
        {"4 matrix of zeros", 4, Gen4Matrix(B("C"), 2, 3, Bytes(10, 0))},
        {"4 matrix 1 x 255", 4, Gen4Matrix(B("D"), 1, 255, Real10("123456789012345", -5))},
        // Generation 4: complex variables, each part flagged as complex as the calculator keeps it.
        {"4 variable of a complex value", 4, Gen4Complex(B("A"), Real10("15", 0), Real10("2", 0, true))},
        // A zero imaginary part is not written: the text is that of the real value, whose part
        // reads back without the complex mark (the imaginary part keeps it).
        {"4 variable of a complex value with a zero imaginary part", 4,
         Gen4Complex(B("B"), Real10("5", 0), Bytes(10, 0)), false, false,
         {gen4data::ValueRecord(1, 1, Real10("5", 0) + Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0})}},
        {"4 variable of a complex value with a zero real part", 4, Gen4Complex(B("C"), Bytes(10, 0), Real10("2", 0))},
        {"4 variable of a complex value at the largest and smallest magnitude", 4,
         Gen4Complex(B("D"), Real10("999999999999999", 99, true), Real10("1", -99))},
        // Generation 4: pictures and memories, whose records a text file carries as hexadecimal.
        {"4 picture of one fill", 4, gen4data::Picture(B("PICT1"), 0x5A)},
        {"4 picture of zeros", 4, gen4data::Picture(B("PICT6"), 0x00)},
        {"4 graph memory", 4, gen4data::Memory("GM", 12, B("G1"))},
        {"4 dynamic memory", 4, gen4data::Memory("DM", 40, B("DYN"))},
        {"4 backup of one byte", 4, gen4data::Memory("BU", 1, B("BACKUP"))},
        {"4 memory of another code", 4, gen4data::Memory("ZZ", 7, B("MEMO"))},
        {"4 text of another code", 4, gen4data::Text4("TXT", "XX", B("NOTE"), B("AB"))},
        // Program texts at odd bytes (in both generations): line ends at their ends, a zero byte,
        // codes of two bytes.
        {"4 program ending in a line end", 4, gen4data::Program(B("PAD2"), B("AB") + Bytes{0x0D})},
        {"4 program of a line end only", 4, gen4data::Program(B("PAD3"), Bytes{0x0D})},
        {"4 program with a line feed after a line end", 4, gen4data::Program(B("PAD4"), Bytes{'A', 0x0D, 0x0A, 'B'})},
        {"4 program with a zero byte", 4, gen4data::Program(B("PAD5"), Bytes{'A', 0x00, 'B'})},
        {"4 program of two-byte codes", 4, gen4data::Program(B("PAD6"), Bytes{0x7F, 0x40, 0xF7, 0x00})},
        // Generation 5: names.
        {"5 list name LIST 1", 5, gen5data::List(B("LIST 1"), Gen5Cells(3))},
        {"5 program name of eight letters", 5, gen5data::Program(B("ABCDEFGH"), line)},
        {"5 program name led by a blank", 5, gen5data::Program(B(" AB"), line)},
        {"5 program name with marks", 5, gen5data::Program(B("%:\\~"), line)},
        {"5 program name of display characters", 5, gen5data::Program(Bytes{0x89, 0x99, 0xE5, 0xCD}, line)},
        {"5 program with an empty name", 5, gen5data::Program({}, line), true},
        {"5 program named by blanks", 5, gen5data::Program(B("        "), line), true},
        {"5 program named from fill", 5, gen5data::Program(Bytes{0xFF, 'A'}, line), true},
        // Generation 5: contents.
        {"5 program with a zero byte", 5, gen5data::Program(B("PAD5"), Bytes{'A', 0x00, 'B'})},
        {"5 program ending in a line end", 5, gen5data::Program(B("PAD2"), B("AB") + Bytes{0x0D})},
        {"5 program of a line end only", 5, gen5data::Program(B("PAD3"), Bytes{0x0D})},
        {"5 program of two-byte codes", 5, gen5data::Program(B("PAD6"), Bytes{0x7F, 0x40, 0xF7, 0x00, 0xE5, 0xCD})},
        {"5 program of no codes", 5, gen5data::Program(B("EMPTY"), {})},
        {"5 program of a line that reads as a block mark", 5,
         gen5data::Program(B("MARKS"), B("%Data Record") + Bytes{0x0D} + B("5%End"))},
        // A text file has no spelling for such a line: only a record file holds the program.
        {"5 program of a line that reads as the block's end", 5,
         gen5data::Program(B("MARKS"), B("1") + Bytes{0x0D} + B("%End")), false, true},
        {"5 program of 2000 codes", 5, gen5data::Program(B("LONG"), Repeated(2000, 'Q'))},
        {"5 list of one element", 5, gen5data::List(B("LIST 2"), Gen5Cells(1))},
        {"5 list of 255 elements", 5, gen5data::List(B("LIST 3"), Gen5Cells(255))},
        {"5 complex list", 5,
         gen5data::List(B("LIST 4"), {Cell("37", 0, false, true), Cell("74", -2, true, true)},
                        {Cell("5"), Cell("25", -99, true)})},
        {"5 list with an option name", 5, gen5data::List(B("LIST 5"), Gen5Cells(2), {}, B("ABCDEFGH"))},
        {"5 matrix 1 x 1 of the largest value", 5,
         gen5data::Matrix(B("MAT A"), 1, 1, {Cell("999999999999999", 99)})},
        {"5 matrix 1 x 1 of the smallest value", 5, gen5data::Matrix(B("MAT B"), 1, 1, {Cell("1", -99, true)})},
        {"5 matrix 1 x 255", 5, gen5data::Matrix(B("MAT C"), 1, 255, Gen5Cells(255))},
        {"5 letter variable of a complex value", 5,
         gen5data::Variable(B("A"), Cell("314159265358979", 0, false, true), Cell("27182818284590", -3, true))},
        // Codes a text file's lines cannot carry: a line end inside a name or an option name reads
        // back as its end.
        {"5 program named with a line end inside", 5, gen5data::Program(Bytes{'A', 0x0D, 'B'}, line), false, true, {},
         "\"A"},
        {"5 list with a line end inside its option name", 5,
         gen5data::List(B("LIST 6"), Gen5Cells(2), {}, Bytes{'A', 0x0D, 'B'}), false, true, {}, "List 6"},
        // A name with codes after its fill: a text file's name line ends at the fill.
        {"4 program named with codes after its fill", 4, gen4data::Program(Bytes{'A', 0xFF, 'B'}, line), false, true,
         {}, "\"A"},
        {"5 program named with codes after its fill", 5, gen5data::Program(Bytes{'A', 0xFF, 'B'}, line), false, true,
         {}, "\"A"},
        // The four bytes before a list's or matrix's first cell: a text file has no line for them, and
        // its reader fills them with 0xFF (as the calculator sends them); zeros there, as a conversion
        // leaves them, save and read back as 0xFF.
        {"5 list with zeros before its first cell", 5, WithRecordBytes(gen5data::List(B("LIST 8"), Gen5Cells(2)), 10, 4, 0),
         false, false, {gen5data::List(B("LIST 8"), Gen5Cells(2)).records}},
        {"5 matrix with zeros before its first cell", 5,
         WithRecordBytes(gen5data::Matrix(B("MAT E"), 1, 2, Gen5Cells(2)), 12, 4, 0), false, false,
         {gen5data::Matrix(B("MAT E"), 1, 2, Gen5Cells(2)).records}},
        // Value cells whose bytes a text file has no spelling for: a mantissa nibble past 9 (written
        // as ':'), a sign byte of no sign, a generation-5 error of no known number.
        {"4 matrix cell with the nibble 0xA in its mantissa", 4,
         Gen4Matrix(B("E"), 1, 1, Gen4ValueWith(Real10("2002", 0), 2, 0x2A)), false, true, {}, "\"E\""},
        {"4 matrix cell whose sign byte is 0x1A", 4, Gen4Matrix(B("F"), 1, 1, Gen4ValueWith(Real10("5", 0), 8, 0x1A)),
         false, true, {}, "\"F\""},
        {"4 variable of no value bytes", 4,
         {gen4data::ValueHeader("VM", 1, 1, B("G"), B("Variable"), 0, {}, 'R', 0), {gen4data::ValueRecord(1, 1, {})}},
         false, true, {}, "\"G\""},
        {"4 variable whose type is neither real nor complex", 4,
         {gen4data::ValueHeader("VM", 1, 1, B("H"), B("Variable"), 0, {}, 'X', 10),
          {gen4data::ValueRecord(1, 1, Real10("5", 0))}},
         false, true, {}, "\"H\""},
        {"5 matrix cell of an error of no known number", 5,
         gen5data::Matrix(B("MAT D"), 1, 1, {Bytes{0xF0, 0x99, 0x99, 0, 0, 0, 0, 0, 0}}), false, true, {}, "MAT D"},
        // Records shorter than what their header and dimensions name: a record file holds them as
        // they are, a text file has no lines for them.
        {"5 list whose count passes the cells its record holds", 5, Gen5ListCounting(B("LIST 7"), 2, 5), false, true,
         {}, "List 7"},
        {"5 letter variable of a record shorter than one cell", 5, Gen5Resized(gen5data::Variable(B("B"), Cell("5")), 5),
         false, true, {}, "\"B\""},
    };
    return rows;
}

CObList* ListOfItem(const Row& row)
{
    return row.generation == 4 ? Gen4ListOf({row.item}) : Gen5ListOf({row.item});
}
} // namespace

// Each row saved in both formats over a file that was there: the reload holds the item byte for
// byte, or the save is refused with one message naming the cause and the old file is unchanged.
TEST_F(SaveRoundTrip, EveryFieldAtItsEndsReadsBackOrIsRefusedKeepingTheOldFile)
{
    ScriptedUserInterface& ui = TestUi();
    const Bytes kOld = B("the file that was there");
    for (const Row& row : Rows()) {
        for (bool text : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (text ? " (text file)" : " (record file)"));
            const CString path = folder.File(text ? "saved.cat" : "saved.kes");
            ASSERT_TRUE(WriteBytesTo(path.str(), kOld));
            OwnedList list(ListOfItem(row));
            ASSERT_NE(list.get(), nullptr);
            const std::vector<older::Item> held = FlatItems(list.get());
            ASSERT_EQ(held.size(), 1u);
            const bool refused = row.refused || (text && row.textRefused);
            if (refused)
                ui.ExpectMessage();
            const int saved = text ? SaveKesmoTextFile(path, list.get()) : SaveKesmoBinaryFile(path, list.get());
            if (refused) {
                EXPECT_EQ(saved, 0);
                EXPECT_EQ(ReadBytes(path.str()), kOld);
                if (text && row.textSaying && !ui.MessageTexts().empty()) {
                    EXPECT_NE(ui.MessageTexts().back().str().find(row.textSaying), std::string::npos)
                        << ui.MessageTexts().back().str();
                }
                ui.VerifyAndClear();
                continue;
            }
            ASSERT_EQ(saved, 1);
            OwnedList back(text ? LoadKesmoTextFile(path) : LoadKesmoBinaryFile(path));
            ASSERT_NE(back.get(), nullptr);
            const std::vector<older::Item> read = FlatItems(back.get());
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(Hex(read[0].header), Hex(held[0].header));
            const std::vector<Bytes>& expected =
                text && !row.textRecords.empty() ? row.textRecords : held[0].records;
            ASSERT_EQ(read[0].records.size(), expected.size());
            for (std::size_t r = 0; r < expected.size(); ++r)
                EXPECT_EQ(Hex(read[0].records[r]), Hex(expected[r])) << "record " << r;
            ui.VerifyAndClear();
        }
    }
}

// A generation-5 picture whose name is a line end, beside a list: its text block cannot be read,
// so a text file of the two would give back neither. The text save is refused naming the picture;
// the record file holds both.
TEST_F(SaveRoundTrip, ATextFileThatWouldNotLoadIsRefusedNamingTheItemAndTheRecordFileHoldsIt)
{
    ScriptedUserInterface& ui = TestUi();
    const Bytes kOld = B("the file that was there");
    const std::vector<older::Item> items = {gen5data::Cells(7, Bytes{0x0D}, {Bytes(5, 9)}),
                                            gen5data::List(B("LIST 1"), Gen5Cells(2))};
    OwnedList list(Gen5ListOf(items));
    ASSERT_NE(list.get(), nullptr);
    const CString text = folder.File("two.cat");
    ASSERT_TRUE(WriteBytesTo(text.str(), kOld));
    ui.ExpectMessage();
    EXPECT_EQ(SaveKesmoTextFile(text, list.get()), 0);
    EXPECT_EQ(ReadBytes(text.str()), kOld);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts().back().str().find("two.cat"), std::string::npos) << ui.MessageTexts().back().str();
    ui.VerifyAndClear();

    const CString record = folder.File("two.kes");
    ASSERT_EQ(SaveKesmoBinaryFile(record, list.get()), 1);
    OwnedList back(LoadKesmoBinaryFile(record));
    ASSERT_NE(back.get(), nullptr);
    const std::vector<older::Item> held = FlatItems(list.get());
    const std::vector<older::Item> read = FlatItems(back.get());
    ASSERT_EQ(read.size(), held.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(Hex(read[i].header), Hex(held[i].header)) << i;
        EXPECT_EQ(read[i].records.size(), held[i].records.size()) << i;
    }
    ui.VerifyAndClear();
}

}  // namespace save_round_trip_test
