// Every generation-5 text writer that spells calculator codes (graph-function formulas, function
// memories, the algebra answers, equations and CAS variables, the input and output replays, a
// program's password line) and the generation-4 header code lines, over a drawn sweep of codes
// saved to a text file (.cat) over an old file and loaded again: the item reads
// back byte for byte, or the save is refused with one message naming the item and why, the old
// file kept. A refusal is allowed exactly where a named predicate below says the reader would take
// the spellings back as other codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/CatalogFiles.h"
#include "data/TextDataFrame.h"
#include "tests/data/CodeSweep.h"
#include "tests/data/TextSaveCheck.h"
#include "tests/data/gen4/Gen4Test.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/CalculatorScript.h"
#include "tests/support/Gen4Items.h"
#include "tests/support/Gen5Items.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace text_spelling_sweep_test {

namespace {
using code_sweep::DrawCodeRecord;
using code_sweep::ExpectTextSaveReadsBackOrIsRefused;
using code_sweep::FirstDifference;
using code_sweep::Hex;
using TextSpellingSweep = OlderFileTest;

// The lines a block's reader gets for escaped text written as data lines: the text and its CR LF,
// cut after every line feed.
std::vector<std::string> LinesAsRead(const std::string& text)
{
    const std::string written = text + "\r\n";
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < written.size();) {
        const std::size_t end = std::min(written.find('\n', start), written.size() - 1) + 1;
        lines.push_back(written.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string Spelled(const Bytes& codes, std::size_t count)
{
    return CodesToEscapedText(codes.data(), int(count), 5).str();
}

std::string CodesOf(const std::string& line)
{
    return EscapedTextToCodes(CString(line.data(), int(line.size())), 5).str();
}

// A field whose codes before its last byte are written and read back joined, line ends and all
// (formulas, function memories): the codes that fit before the last byte, then zeros, are not the
// field.
bool JoinedCodesReadBackOtherwise(const Bytes& field)
{
    std::string back;
    for (const std::string& line : LinesAsRead(Spelled(field, field.size() - 1)))
        back += CodesOf(line);
    back = back.substr(0, field.size() - 1);
    back.resize(field.size(), '\0');
    return back != std::string(field.begin(), field.end());
}

// A one-text field (answers, equations, CAS variables): every line, its line end left out, is
// written over the field's start (at most all but the last byte); the result is not the field.
bool OverwrittenLinesReadBackOtherwise(const Bytes& field)
{
    std::string back(field.size(), '\0');
    for (std::string line : LinesAsRead(Spelled(field, field.size() - 1))) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const std::string codes = CodesOf(line);
        back.replace(0, std::min(codes.size(), field.size() - 1), codes.substr(0, field.size() - 1));
    }
    return back != std::string(field.begin(), field.end());
}

// A replay: its texts (each ended by 0, up to the first empty one) are written one after another,
// and each line read, its line end left out, goes to the next place with a 0 after it; the result
// is not the field.
bool ReplayReadsBackOtherwise(const Bytes& field)
{
    std::vector<std::string> texts;
    for (std::size_t offset = 0; offset < field.size();) {
        std::size_t end = offset;
        while (end < field.size() && field[end] != 0)
            ++end;
        if (end == offset)
            break;
        const std::string text = CodesToEscapedText(field.data() + offset, int(end - offset), 5).str();
        if (text.empty())
            break;
        texts.push_back(text);
        offset = end + 1;
    }
    std::string back(field.size(), '\0');
    std::size_t at = 0;
    for (const std::string& text : texts) {
        for (std::string line : LinesAsRead(text)) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            const std::string codes = CodesOf(line);
            if (at < back.size())
                back.replace(at, std::min(codes.size(), back.size() - at), codes.substr(0, back.size() - at));
            at += codes.size() + 1;
        }
    }
    return back != std::string(field.begin(), field.end());
}

// A program's password (its codes, up to 8): the "Password:" line the writer makes, cut at its
// first line feed, gives the codes of what follows the colon with the line end left out, or
// nothing when what comes before its first CR is blanks only; at most 8 of them, zeros after. The
// result is not the password and its zeros.
bool PasswordReadsBackOtherwise(const Bytes& password)
{
    const std::string written = "Password:" + Spelled(password, password.size()) + "\r\n";
    std::string value = written.substr(9, written.find('\n') + 1 - 9);
    const std::string beforeCr = value.substr(0, value.find('\r'));
    const bool blanksOnly = beforeCr.find_first_not_of(" \t\n") == std::string::npos;
    std::string back(8, '\0');
    if (!blanksOnly) {
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        const std::string codes = CodesOf(value);
        back.replace(0, std::min<std::size_t>(codes.size(), 8), codes.substr(0, 8));
    }
    std::string want(password.begin(), password.end());
    want.resize(8, '\0');
    return back != want;
}

// A password drawn over what a password holds: 1 to 8 codes, each of 1 ... 0xFE (0 and 0xFF end
// it), over-weighting the codes line ends, blanks, escaping and two-byte codes treat apart.
Bytes DrawPassword(std::mt19937& random, int index)
{
    static const BYTE kApart[] = {0x0A, 0x0D, 0x09, ' ', '\\', '"', ':', 0x7E, 0x7F, 0x80, 0xE5, 0xE6, 0xE7, 0xF7, 0xF9, 0xFE, 0x01};
    const std::size_t length = index < 2 ? std::size_t(index == 0 ? 1 : 8) : 1 + random() % 8;
    Bytes password(length);
    for (BYTE& b : password)
        b = random() % 2 == 0 ? BYTE(1 + random() % 0xFE) : kApart[random() % sizeof kApart];
    return password;
}

struct Kind {
    const char* what;
    std::function<older::Item(const Bytes& field)> item; // the item holding the field
    std::function<bool(const Bytes& field)> readsBackOtherwise;
    const char* name; // the item's name, which a refusal names
};

const Bytes kGraphFrame = {0x01, 0x00, 0x00, 0x01}; // type, selection, colour before the formula

std::vector<Kind> Kinds()
{
    const auto typed = [](int type, const char* name) {
        return [type, name](const Bytes& field) {
            return older::Item{gen5data::ItemHeader(type, B(name), unsigned(field.size())), {field}};
        };
    };
    return {
        {"graph function",
         [](const Bytes& field) {
             const Bytes record = kGraphFrame + field;
             return older::Item{gen5data::ItemHeader(2, B("Y1"), unsigned(record.size())), {record}};
         },
         JoinedCodesReadBackOtherwise, "Y1"},
        {"function memory",
         [](const Bytes& field) {
             return older::Item{gen5data::ItemHeader(4, B("FMEM") + Bytes{3}, unsigned(field.size())), {field}};
         },
         JoinedCodesReadBackOtherwise, "FMEM3"},
        {"algebra answer", typed(-2, "ANS"), OverwrittenLinesReadBackOtherwise, "ANS"},
        {"algebra equation", typed(-2, "eqn1"), OverwrittenLinesReadBackOtherwise, "eqn1"},
        {"CAS variable", typed(-2, "var1"), OverwrittenLinesReadBackOtherwise, "var1"},
        {"input replay", typed(-2, "REPLAYI"), ReplayReadsBackOtherwise, "REPLAYI"},
        {"output replay", typed(-2, "REPLAYO"), ReplayReadsBackOtherwise, "REPLAYO"},
    };
}
} // namespace

// Per kind, a drawn table of fields (their codes and the end byte 0) saved over an old text file:
// refused once with the old file kept exactly where the kind's predicate says the reader would
// give other codes back, else read back byte for byte.
TEST_F(TextSpellingSweep, EveryCodeTextWriterReadsBackOrRefusesExactlyWhereItsReaderWouldDiffer)
{
    const Bytes kOld = B("the file that was there");
    const CString path = folder.File("spelled.cat");
    for (const Kind& kind : Kinds()) {
        std::mt19937 random(0x5eed6);
        int saved = 0, refused = 0;
        for (int index = 0; index < 60; ++index) {
            Bytes field = DrawCodeRecord(random, index);
            field.back() = 0; // the field's own end
            SCOPED_TRACE(std::string(kind.what) + ", case " + std::to_string(index) + ", " +
                         std::to_string(field.size()) + " bytes: " +
                         Hex(Bytes(field.begin(), field.begin() + std::ptrdiff_t(std::min<std::size_t>(24, field.size())))));
            OwnedList list(Gen5ListOf({kind.item(field)}));
            ASSERT_NE(list.get(), nullptr);
            const std::vector<older::Item> held = FlatItems(list.get());
            ASSERT_EQ(held.size(), 1u);
            const bool refusedHere = kind.readsBackOtherwise(field);
            ExpectTextSaveReadsBackOrIsRefused(list.get(), path, kOld, refusedHere, "\"" + std::string(kind.name) + "\" holds codes that a text file would give back as other codes");
            ++(refusedHere ? refused : saved);
        }
        EXPECT_GT(saved, 5) << kind.what;
        EXPECT_GT(refused, 5) << kind.what;
    }
}

// A drawn table of passwords of a program saved over an old text file: refused once with the old
// file kept exactly where PasswordReadsBackOtherwise says the reader would take other codes back,
// else the program read back byte for byte.
TEST_F(TextSpellingSweep, AProgramPasswordReadsBackOrItsSaveIsRefused)
{
    const Bytes kOld = B("the file that was there");
    const CString path = folder.File("password.cat");
    std::mt19937 random(0x9a55);
    int saved = 0, refused = 0;
    for (int index = 0; index < 400; ++index) {
        const Bytes password = DrawPassword(random, index);
        SCOPED_TRACE("case " + std::to_string(index) + ", password " + Hex(password));
        older::Item program = gen5data::Program(B("PROG"), B("A+B"));
        std::copy(password.begin(), password.end(), program.records[0].begin());
        OwnedList list(Gen5ListOf({program}));
        ASSERT_NE(list.get(), nullptr);
        const std::vector<older::Item> held = FlatItems(list.get());
        ASSERT_EQ(held.size(), 1u);
        const bool refusedHere = PasswordReadsBackOtherwise(password);
        ExpectTextSaveReadsBackOrIsRefused(list.get(), path, kOld, refusedHere, "\"PROG\" has a password whose codes a text file would give back");
        ++(refusedHere ? refused : saved);
    }
    EXPECT_GT(saved, 50);
    EXPECT_GT(refused, 20);
}

namespace {
// A generation-4 header code field (its codes, then 0xFF fill to `size`) written as the line
// "<keyword>:<field spelled>" and taken as ReadHeaderLines takes it (the line ends at its first
// line feed, the value at a tab, a CR or the line's end): no codes when the value is blanks only,
// else the codes of the value, at most `size`, over the fill. The result is not the field.
bool HeaderCodesReadBackOtherwise(const std::string& keyword, const Bytes& codes, std::size_t size)
{
    Bytes field = codes;
    field.resize(size, 0xFF);
    const std::string written = keyword + ":" + CodesToEscapedText(field.data(), int(size), 4).str() + "\r\n";
    const std::string line = written.substr(0, written.find('\n') + 1);
    const std::string value = line.substr(keyword.size() + 1, line.find_first_of("\t\r\n", keyword.size() + 1) - keyword.size() - 1);
    std::string back;
    if (value.find_first_not_of(" \t") != std::string::npos)
        back = EscapedTextToCodes(CString(value.data(), int(value.size())), 4).str().substr(0, size);
    back.resize(size, '\xFF');
    return back != std::string(field.begin(), field.end());
}
} // namespace

// A generation-4 program's password and group name, drawn (1 to 8 codes of 0 ... 0xFE, the codes
// line ends, blanks, tabs and escaping treat apart over-weighted), saved over an old text file:
// refused once with the old file kept exactly where HeaderCodesReadBackOtherwise says so, else read
// back byte for byte.
TEST_F(TextSpellingSweep, AGeneration4HeaderCodeLineReadsBackOrItsSaveIsRefused)
{
    const Bytes kOld = B("the file that was there");
    const CString path = folder.File("header4.cat");
    struct Field {
        const char* keyword;
        std::size_t offset;
    };
    const Field fields[] = {{"Password", 26}, {"Group Name", 18}};
    std::mt19937 random(0x4ead);
    int saved = 0, refused = 0;
    for (int index = 0; index < 400; ++index) {
        const Field& field = fields[index % 2];
        Bytes codes = DrawPassword(random, index / 2);
        if (random() % 8 == 0)
            codes[random() % codes.size()] = 0;
        SCOPED_TRACE(std::string(field.keyword) + ", case " + std::to_string(index) + ": " + Hex(codes));
        older::Item program = gen4data::Program(B("PROG"), B("A+B"));
        std::copy(codes.begin(), codes.end(), program.header.begin() + std::ptrdiff_t(field.offset));
        OwnedList list(Gen4ListOf({program}));
        ASSERT_NE(list.get(), nullptr);
        const std::vector<older::Item> held = FlatItems(list.get());
        ASSERT_EQ(held.size(), 1u);
        const bool refusedHere = HeaderCodesReadBackOtherwise(field.keyword, codes, 8);
        ExpectTextSaveReadsBackOrIsRefused(list.get(), path, kOld, refusedHere, "\"PROG\": its " + std::string(field.keyword) + " line holds codes that a text file would give back");
        ++(refusedHere ? refused : saved);
    }
    EXPECT_GT(saved, 50);
    EXPECT_GT(refused, 20);
}

} // namespace text_spelling_sweep_test
