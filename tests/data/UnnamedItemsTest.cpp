// Items of the older generations without a name, and code records with bytes after their end mark,
// through the record file (.kes) and the text file (.cat): the reload equals what was saved, or the
// save is refused with one message and the file that was there stays. A function may have no mark,
// a graph function no name either (graph functions of the oldest generation's types without a name
// arrive so); every other kind needs a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "data/CatalogFiles.h"
#include "data/TextDataFrame.h"
#include "tests/data/CodeSweep.h"
#include "tests/data/TextSaveCheck.h"
#include "tests/data/gen3/Gen3Test.h"
#include "tests/data/gen4/Gen4Test.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace unnamed_items_test {
using code_sweep::DrawCodeRecord;
using code_sweep::ExpectTextSaveReadsBackOrIsRefused;
using code_sweep::FirstDifference;
using code_sweep::Hex;

namespace {
using UnnamedItems = OlderFileTest;

struct Row {
    const char* what;
    int generation;
    older::Item item;
    bool refused;     // by both formats: the name cannot be read back
    bool textRefused; // by the text format only: bytes a text file cannot keep
};

// A function item: the 7 name bytes, the mark, the group, the expression and its end byte.
older::Item Function4(const char* type, const Bytes& name, const Bytes& mark, const Bytes& text)
{
    return gen4data::Text4("FNC", type, gen4data::Filled(name, 7) + mark, text, B("Y=Data"), B("GRBLNS"));
}

// A "TXT" or "FNC" item whose one record is `record` as it stands.
older::Item CodeRecord4(const char* tag, const char* type, const Bytes& name, const Bytes& record)
{
    return {gen4data::TextHeader4(tag, type, record.size(), name, {}, {}), {record}};
}

std::vector<Row> Rows()
{
    using gen4data::Real10;
    const Bytes x{'X'};
    const Bytes none;
    const Bytes fillMark{0xFF};
    return {
        // Generation 4, every kind with an empty name.
        {"4 program", 4, gen4data::Program(none, x), true, false},
        {"4 function memory", 4, gen4data::Text4("TXT", "FM", none, x), true, false},
        {"4 text of another code", 4, gen4data::Text4("TXT", "XX", none, x), true, false},
        {"4 list", 4, {gen4data::ValueHeader("LT", 1, 1, none), {gen4data::ValueRecord(1, 1, Real10("1"))}}, true, false},
        {"4 matrix", 4, {gen4data::ValueHeader("MT", 1, 1, none), {gen4data::ValueRecord(1, 1, Real10("2"))}}, true, false},
        {"4 variable", 4, {gen4data::ValueHeader("VM", 1, 1, none), {gen4data::ValueRecord(1, 1, Real10("3"))}}, true, false},
        {"4 picture", 4, gen4data::Picture(none, 0x5A), true, false},
        {"4 memory", 4, gen4data::Memory("GM", 12, none), true, false},
        {"4 recursion formula", 4, Function4("RF", none, B("="), x), true, false},
        // Every function may lack its mark.
        {"4 recursion formula without a mark", 4, Function4("RF", B("an"), fillMark, x), false, false},
        {"4 recursion formula with a blank mark", 4, Function4("RF", B("an"), B(" "), x), true, false},
        {"4 function of another code", 4, Function4("XX", none, B("="), x), true, false},
        // A graph function may lack its name, its mark, or both; blanks are no name.
        {"4 graph function without name and mark", 4, Function4("GF", none, fillMark, x), false, false},
        {"4 graph function without a name", 4, Function4("GF", none, B("="), x), false, false},
        {"4 graph function without a mark", 4, Function4("GF", B("Y1"), fillMark, x), false, false},
        {"4 graph function named by blanks", 4, Function4("GF", B("  "), B("="), x), true, false},
        {"4 graph function named from fill", 4, Function4("GF", Bytes{0xFF, 'A'}, B("="), x), true, false},
        // Code records: a text file writes the codes up to the end byte and its capacity line, and the
        // reader fills what follows the end byte with zeros; anything else after it is lost.
        {"4 program with zeros after its end", 4, CodeRecord4("TXT", "PG", B("P1"), Bytes{'A', 0xFF, 0, 0}), false, false},
        {"4 program with bytes after its end", 4, CodeRecord4("TXT", "PG", B("P2"), Bytes{'A', 0xFF, 0x12, 0}), false, true},
        {"4 program with a fill byte after its end", 4, CodeRecord4("TXT", "PG", B("P3"), Bytes{'A', 0xFF, 0xFF}), false,
         true},
        {"4 program without an end byte", 4, CodeRecord4("TXT", "PG", B("P4"), Bytes{'A', 'B'}), false, true},
        {"4 program whose codes' spellings read as another code", 4,
         CodeRecord4("TXT", "PG", B("P5"), Bytes{0xDB, '>', 0xFF}), false, true},
        {"4 graph function with bytes after its end", 4,
         CodeRecord4("FNC", "GF", gen4data::Filled(B("Y1"), 7) + B("="), Bytes{'X', 0xFF, 'Y'}), false, true},
        // Generation 5: every kind with an empty name.
        {"5 program", 5, gen5data::Program(none, x), true, false},
        {"5 list", 5, gen5data::List(none, {gen5data::Cell("1")}), true, false},
        {"5 matrix", 5, gen5data::Matrix(none, 1, 1, {gen5data::Cell("2")}), true, false},
        {"5 variable", 5, gen5data::Variable(none, gen5data::Cell("3")), true, false},
        {"5 function", 5, gen5data::Cells(2, none, {Bytes{'X', 0}}), true, false},
        // A function memory's name is four letters and a number byte; its text line the letters
        // and the number in decimal.
        {"5 function memory without letters", 5, gen5data::Cells(4, none, {Bytes{'X', 0}}), true, false},
        {"5 function memory of fewer letters", 5, gen5data::Cells(4, B("FM") + Bytes{0xFF, 0xFF, 3}, {Bytes{'X', 0}}),
         true, false},
        {"5 function memory of four letters", 5, gen5data::Cells(4, B("FMEM") + Bytes{3}, {Bytes{'X', 0}}), false, false},
    };
}

CObList* ListOfItem(const Row& row)
{
    return row.generation == 4 ? Gen4ListOf({row.item}) : Gen5ListOf({row.item});
}
} // namespace

TEST_F(UnnamedItems, EveryKindWithoutANameReadsBackOrIsRefusedOnceKeepingTheOldFile)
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
            const std::size_t shown = ui.MessageTexts().size();
            if (refused)
                ui.ExpectMessage();
            const int saved = text ? SaveKesmoTextFile(path, list.get()) : SaveKesmoBinaryFile(path, list.get());
            if (refused) {
                EXPECT_EQ(saved, 0);
                EXPECT_EQ(ReadBytes(path.str()), kOld);
                ASSERT_EQ(ui.MessageTexts().size(), shown + 1);
                EXPECT_EQ(ui.MessageTexts().back().Find("Failed to save"), 0) << ui.MessageTexts().back().str();
                ui.VerifyAndClear();
                continue;
            }
            ASSERT_EQ(saved, 1);
            OwnedList back(text ? LoadKesmoTextFile(path) : LoadKesmoBinaryFile(path));
            ASSERT_NE(back.get(), nullptr) << (ui.MessageTexts().empty() ? "" : ui.MessageTexts().back().str());
            const std::vector<older::Item> read = FlatItems(back.get());
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(Hex(read[0].header), Hex(held[0].header));
            ASSERT_EQ(read[0].records.size(), held[0].records.size());
            for (std::size_t r = 0; r < held[0].records.size(); ++r)
                EXPECT_EQ(Hex(read[0].records[r]), Hex(held[0].records[r])) << "record " << r;
            EXPECT_EQ(ui.MessageTexts().size(), shown);
            ui.VerifyAndClear();
        }
    }
}

TEST_F(UnnamedItems, BytesAfterAProgramsEndAreNamedInTheRefusal)
{
    ScriptedUserInterface& ui = TestUi();
    const CString path = folder.File("kept.cat");
    OwnedList list(Gen4ListOf({CodeRecord4("TXT", "PG", B("PROG9"), Bytes{'A', 0xFF, 0x12})}));
    ui.ExpectMessage();
    EXPECT_EQ(SaveKesmoTextFile(path, list.get()), 0);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts().back().str(),
              "Failed to save " + path.str() +
                  " \nProgram \"PROG9\" holds bytes after its end mark that a text file cannot keep; a record file "
                  "(.kes) keeps them.");
    ui.VerifyAndClear();
}

namespace {
// The text form ends a code record at its first end byte 0xFF: a record whose first 0xFF is not its
// last byte (or that has none) cannot come back from a text file.
bool TextEndsRecordEarly(const Bytes& record)
{
    return record.empty() || std::find(record.begin(), record.end(), BYTE(0xFF)) != record.end() - 1;
}

// The spellings a text file writes for the codes before the end byte (one line, ended by CR LF),
// parsed back line by line as a reader takes them, begin with other codes: some spellings written
// one after the other read as the spelling of another code.
bool SpellingsReadBackOtherwise(const Bytes& record)
{
    const std::string written = CodesToEscapedText(record.data(), int(record.size()), 4).str() + "\r\n";
    std::string codes;
    for (std::size_t start = 0; start < written.size();) {
        const std::size_t end = std::min(written.find('\n', start), written.size() - 1) + 1;
        codes += EscapedTextToCodes(CString(written.data() + start, int(end - start)), 4).str();
        start = end;
    }
    return codes.compare(0, record.size() - 1, std::string(record.begin(), record.end() - 1)) != 0 ||
           codes.size() < record.size() - 1;
}

} // namespace

// Over a drawn table of code records of programs and functions, a text save refuses exactly the
// records the text form cannot give back (TextEndsRecordEarly, SpellingsReadBackOtherwise), with
// one message, keeping the file that was there; every other record reads back byte for byte.
TEST_F(UnnamedItems, ATextSaveRefusesExactlyTheCodeRecordsItCannotGiveBack)
{
    std::mt19937 random(0x5eed4);
    const Bytes kOld = B("the file that was there");
    const CString path = folder.File("codes.cat");
    int saved = 0, refused = 0;
    for (int index = 0; index < 160; ++index) {
        const Bytes record = DrawCodeRecord(random, index);
        const bool function = index % 2 == 1;
        const older::Item item = function ? CodeRecord4("FNC", "GF", gen4data::Filled(B("Y1"), 7) + B("="), record)
                                          : CodeRecord4("TXT", "PG", B("P"), record);
        SCOPED_TRACE("case " + std::to_string(index) + ", length " + std::to_string(record.size()) + ": " +
                     Hex(Bytes(record.begin(), record.begin() + std::ptrdiff_t(std::min<std::size_t>(24, record.size())))));
        OwnedList list(Gen4ListOf({item}));
        ASSERT_NE(list.get(), nullptr);
        const std::vector<older::Item> held = FlatItems(list.get());
        ASSERT_EQ(held.size(), 1u);
        ASSERT_EQ(held[0].records.size(), 1u);
        ASSERT_EQ(held[0].records[0], record);
        const bool refusedHere = TextEndsRecordEarly(record) || SpellingsReadBackOtherwise(record);
        ExpectTextSaveReadsBackOrIsRefused(list.get(), path, kOld, refusedHere);
        ++(refusedHere ? refused : saved);
    }
    EXPECT_GT(saved, 40);
    EXPECT_GT(refused, 20);
}

namespace {
// A generation-5 program's codes (the record after its password and base, up to its last byte,
// which is 0) that a text file gives back otherwise: read line by line as the reader takes them,
// the codes that fit, followed by zeros, are not the record's.
bool ProgramCodesReadBackOtherwise(const Bytes& codes)
{
    Bytes written = codes;
    written.push_back(0);
    const CString text = CodesToEscapedText(written.data(), int(written.size()), 5);
    std::string back = CodesReadFromDataLines(text, 5).str().substr(0, codes.size());
    back.resize(written.size(), '\0');
    return back != std::string(written.begin(), written.end());
}
} // namespace

// The same rule for generation-5 programs over a drawn table of their codes: a text save refuses
// exactly the programs whose codes would come back otherwise, and every other program reads back
// byte for byte.
TEST_F(UnnamedItems, ATextSaveRefusesExactlyTheProgramsItCannotGiveBack)
{
    std::mt19937 random(0x5eed5);
    const Bytes kOld = B("the file that was there");
    const CString path = folder.File("programs.cat");
    int saved = 0, refused = 0;
    for (int index = 0; index < 120; ++index) {
        Bytes codes = DrawCodeRecord(random, index);
        codes.pop_back(); // the program's own end is its record's last byte, 0
        SCOPED_TRACE("case " + std::to_string(index) + ", " + std::to_string(codes.size()) + " codes");
        OwnedList list(Gen5ListOf({gen5data::Program(B("PROG"), codes)}));
        ASSERT_NE(list.get(), nullptr);
        const std::vector<older::Item> held = FlatItems(list.get());
        ASSERT_EQ(held.size(), 1u);
        const bool refusedHere = ProgramCodesReadBackOtherwise(codes);
        ExpectTextSaveReadsBackOrIsRefused(list.get(), path, kOld, refusedHere, "Program \"PROG\" holds codes");
        ++(refusedHere ? refused : saved);
    }
    EXPECT_GT(saved, 30);
    EXPECT_GT(refused, 10);
}

using UnnamedConverted = Gen3Test;

// A graph function of the oldest generation's type without a name (type 1) arrives in generation 4
// without name and mark: both file forms give it back as it was.
TEST_F(UnnamedConverted, AnUnnamedGraphFunctionFromTheOldestGenerationSavesAndReopens)
{
    const Bytes f{'X', 0xFF};
    const auto header = [&](const char* code) {
        return gen3data::Header(code, gen3data::BigEndian(unsigned(f.size() + 2), 3) + B({0, 0, 1, 1, 2, 1, 0}));
    };
    const Bytes end = gen3data::EndRecord(38);
    for (const char* code : {"G1", "GA"}) {
        SCOPED_TRACE(code);
        std::vector<older::Item> transfer{{header(code), {f}}};
        if (std::string(code) == "GA")
            transfer.push_back({end, {}});
        OwnedList list(Load(transfer));
        ASSERT_NE(list.get(), nullptr);
        const std::vector<older::Item> held = FlatItems(list.get());
        ASSERT_EQ(held.size(), 1u);
        for (bool text : {false, true}) {
            SCOPED_TRACE(text ? "text file" : "record file");
            const CString path = folder.File(text ? "graph.cat" : "graph.kes");
            ASSERT_EQ(text ? SaveKesmoTextFile(path, list.get()) : SaveKesmoBinaryFile(path, list.get()), 1);
            OwnedList back(text ? LoadKesmoTextFile(path) : LoadKesmoBinaryFile(path));
            ASSERT_NE(back.get(), nullptr);
            const std::vector<older::Item> read = FlatItems(back.get());
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(Hex(read[0].header), Hex(held[0].header));
            EXPECT_EQ(read[0].records, held[0].records);
            EXPECT_TRUE(TestUi().MessageTexts().empty());
        }
    }
}

}  // namespace unnamed_items_test
