// Test helpers for programs: program texts written with readable names,
// program items stored in main memory, and runs of a program or a run line.
//
// In a program source every character is its own byte except: + - * / ^ for
// the operators, ~ the negation sign, # the fraction mark, \n the newline token, and names between
// backticks for the other tokens (`If`, `->` the assignment arrow, `=>` the
// jump arrow, `disp` the display mark, `#F940` any token by its code).
#pragma once

#include "EvalText.h"

#include "calcsys/eval/ProgramRunState.h"
#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/ValueLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using ProgramBytes = std::vector<TokByte>;

inline const std::map<std::string, unsigned>& ProgramTokenNames()
{
    static const std::map<std::string, unsigned> names = {
        {"If", 0xF700},      {"Then", 0xF701},    {"Else", 0xF702},     {"IfEnd", 0xF703},  {"For", 0xF704},
        {"To", 0xF705},      {"Step", 0xF706},    {"Next", 0xF707},     {"While", 0xF708},  {"WhileEnd", 0xF709},
        {"Do", 0xF70A},      {"LpWhile", 0xF70B}, {"Return", 0xF70C},   {"Break", 0xF70D},  {"Stop", 0xF70E},
        {"Locate", 0xF710},  {"ClrText", 0xF718}, {"ClrGraph", 0xF719}, {"Lbl", 0xE2},      {"Goto", 0xEC},
        {"Prog", 0xED},      {"Isz", 0xE9},       {"Dsz", 0xE8},        {"->", 0x0E},       {"=>", 0x13},
        {"disp", 0x0C},      {"List", 0x7F51},    {"List1", 0x7F6A},    {"Mat", 0x7F40},    {"Dim", 0x7F46},
        {"Cls", 0xD1},       {"r", 0xCD},         {"theta", 0xCE},      {"Ans", 0xC0},      {"i", 0x7F50},
        {"Rnd", 0xD3},       {"RclCapt", 0xF79F}, {"DispF-Tbl", 0xF72E}, {"ViewWindow", 0xEB}, {"Fix", 0xE3},
        {"Seq(", 0x7F2C},    {">=", 0x12},        {"<=", 0x10},         {"<>", 0x11},
    };
    return names;
}

inline void AppendToken(ProgramBytes* out, unsigned code)
{
    if (code > 0xFF)
        out->push_back(static_cast<TokByte>(code >> 8));
    out->push_back(static_cast<TokByte>(code & 0xFF));
}

// The token text of a program source, with its terminator.
inline ProgramBytes ProgramSource(const std::string& source)
{
    ProgramBytes out;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '`') {
            const std::size_t end = source.find('`', i + 1);
            const std::string name = source.substr(i + 1, end - i - 1);
            i = end;
            if (name[0] == '#') {
                AppendToken(&out, static_cast<unsigned>(std::strtoul(name.c_str() + 1, nullptr, 16)));
                continue;
            }
            const auto found = ProgramTokenNames().find(name);
            if (found == ProgramTokenNames().end()) {
                ADD_FAILURE() << "no token is named " << name;
                continue;
            }
            AppendToken(&out, found->second);
            continue;
        }
        if (const TokByte op = OperatorStandIn(c))
            out.push_back(op);
        else
            out.push_back(c == '\n' ? TokByte{0x0D} : static_cast<TokByte>(c));
    }
    out.push_back(0);
    return out;
}

// Stores a program item: the 10-byte header (no password, the base-n flag)
// and the text.
inline McsErrorCode StoreProgramBytes(const char* name, const ProgramBytes& text, bool baseN = false)
{
    std::vector<std::uint8_t> item(sizeof(ProgramItemHeader), 0);
    item[8] = baseN ? 1 : 0;
    item.insert(item.end(), text.begin(), text.end());
    McsDeleteByKind(kProgramItemKind, name);
    return McsCreateByKind(kProgramItemKind, name, static_cast<std::uint32_t>(item.size()), item.data());
}

inline McsErrorCode StoreProgram(const char* name, const std::string& source, bool baseN = false)
{
    return StoreProgramBytes(name, ProgramSource(source), baseN);
}

struct ProgramOutcome {
    int ok = 0;
    unsigned error = 0; // the error number when ok is 0
    complex_bcd result{};
    ProgramRunState state{};
    std::ptrdiff_t stop = 0; // the read position afterwards, from the text start
};

inline ProgramRunState FreshRunState()
{
    ProgramRunState state{};
    std::memset(state.rows, ' ', sizeof state.rows);
    state.currentRow = 1;
    return state;
}

// Runs the program as the program application does: the text Prog "name".
inline ProgramOutcome RunProgram(const std::string& name)
{
    const ProgramBytes launcher = ProgramSource("`Prog`\"" + name + "\"");
    ProgramOutcome o{};
    o.state = FreshRunState();
    const TokByte* pos = launcher.data();
    o.ok = RunProgramLines(&pos, 0, &o.result, &o.state);
    o.error = o.ok == 1 ? 0 : ValueErrorCode(&o.result);
    o.stop = pos - launcher.data();
    return o;
}

// Runs a run line (mode 1) whose program context is "MAIN".
inline ProgramOutcome RunLine(const std::string& source)
{
    const ProgramBytes line = ProgramSource(source);
    ProgramOutcome o{};
    o.state = FreshRunState();
    std::memcpy(o.state.programName, "MAIN", 5);
    const TokByte* pos = line.data();
    o.ok = RunProgramLines(&pos, 1, &o.result, &o.state);
    o.error = o.ok == 1 ? 0 : ValueErrorCode(&o.result);
    o.stop = pos - line.data();
    return o;
}

// A letter variable's real value as a double.
inline double LetterValue(unsigned letter)
{
    complex_bcd v{};
    AlphaGet(letter, &v);
    return AsDouble(v);
}
