// Every generation-5 text writer that spells calculator codes (graph-function formulas, function
// memories, the algebra answers, equations and CAS variables, the input and output replays), over a
// drawn sweep of codes saved to a text file (.cat) over an old file and loaded again: the item reads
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
#include "tests/data/gen4/Gen4Test.h"
#include "tests/data/gen5/Gen5Test.h"
#include "tests/support/CalculatorScript.h"
#include "tests/support/Gen5Items.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUserInterface.h"

namespace text_spelling_sweep_test {

namespace {
using code_sweep::DrawCodeRecord;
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

struct Kind {
    const char* what;
    std::function<older::Item(const Bytes& field)> item; // the item holding the field
    std::function<bool(const Bytes& field)> readsBackOtherwise;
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
         JoinedCodesReadBackOtherwise},
        {"function memory",
         [](const Bytes& field) {
             return older::Item{gen5data::ItemHeader(4, B("FMEM") + Bytes{3}, unsigned(field.size())), {field}};
         },
         JoinedCodesReadBackOtherwise},
        {"algebra answer", typed(-2, "ANS"), OverwrittenLinesReadBackOtherwise},
        {"algebra equation", typed(-2, "eqn1"), OverwrittenLinesReadBackOtherwise},
        {"CAS variable", typed(-2, "var1"), OverwrittenLinesReadBackOtherwise},
        {"input replay", typed(-2, "REPLAYI"), ReplayReadsBackOtherwise},
        {"output replay", typed(-2, "REPLAYO"), ReplayReadsBackOtherwise},
    };
}
} // namespace

// Per kind, a drawn table of fields (their codes and the end byte 0) saved over an old text file:
// refused once with the old file kept exactly where the kind's predicate says the reader would
// give other codes back, else read back byte for byte.
TEST_F(TextSpellingSweep, EveryCodeTextWriterReadsBackOrRefusesExactlyWhereItsReaderWouldDiffer)
{
    ScriptedUserInterface& ui = TestUi();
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
            ASSERT_TRUE(WriteBytesTo(path.str(), kOld));
            const std::size_t shown = ui.MessageTexts().size();
            const bool otherwise = kind.readsBackOtherwise(field);
            if (otherwise)
                ui.ExpectMessage();
            const int result = SaveKesmoTextFile(path, list.get());
            if (otherwise) {
                ++refused;
                EXPECT_EQ(result, 0);
                EXPECT_EQ(ReadBytes(path.str()), kOld);
                EXPECT_EQ(ui.MessageTexts().size(), shown + 1);
                if (ui.MessageTexts().size() > shown) {
                    EXPECT_NE(ui.MessageTexts().back().str().find("would give back as other codes"), std::string::npos)
                        << ui.MessageTexts().back().str();
                }
                ui.VerifyAndClear();
                continue;
            }
            ++saved;
            ASSERT_EQ(result, 1);
            OwnedList back(LoadKesmoTextFile(path));
            ASSERT_NE(back.get(), nullptr) << (ui.MessageTexts().empty() ? "" : ui.MessageTexts().back().str());
            const std::vector<older::Item> read = FlatItems(back.get());
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(Hex(read[0].header), Hex(held[0].header));
            ASSERT_EQ(read[0].records.size(), held[0].records.size());
            for (std::size_t r = 0; r < held[0].records.size(); ++r)
                EXPECT_EQ(FirstDifference(read[0].records[r], held[0].records[r]), "") << "record " << r;
            EXPECT_EQ(ui.MessageTexts().size(), shown);
            ui.VerifyAndClear();
        }
        EXPECT_GT(saved, 5) << kind.what;
        EXPECT_GT(refused, 5) << kind.what;
    }
}

} // namespace text_spelling_sweep_test
