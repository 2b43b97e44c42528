// Test helpers for the assignment handlers: statement texts with two more
// stand-ins than EvalText's Tokens, and one run of a handler on a text.
#pragma once

#include "EvalText.h"

#include "calcsys/eval/ProgramRunState.h"
#include "calcsys/shell/AppManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Tokens' stand-ins, and '>' for the assignment arrow 0x0E and '`' for the
// range mark 0x7E between two letters.
inline EvalText Statement(const std::string& text)
{
    EvalText out;
    bool second = false;
    for (unsigned char c : text) {
        if (second) {
            out.push_back(c);
            second = false;
            continue;
        }
        second = TokIsLeadByte(c) != 0;
        if (c == '>')
            out.push_back(0x0E);
        else if (c == '`')
            out.push_back(0x7E);
        else
            out.push_back(Tokens(std::string(1, static_cast<char>(c)))[0]);
    }
    out.push_back(0);
    return out;
}

// Reads the first token of the text as the run loop does: the cell's lead
// holds the first byte, so that the read is not taken for the end.
inline TokenCell FirstToken(const EvalText& text, const TokByte** pos)
{
    *pos = text.data();
    TokenCell cell{text[0], 0};
    NextToken(&cell, pos);
    return cell;
}

// A run state for a handler called on its own: cleared rows, the statement
// starting at the text.
inline ProgramRunState RunStateFor(const EvalText& text)
{
    ProgramRunState state{};
    std::memset(state.rows, ' ', sizeof state.rows);
    state.currentRow = 1;
    state.outputMode = kRunOutputValue;
    state.statementStart = text.data();
    return state;
}

// The state a test leaves behind must not reach the next one.
inline void ResetAssignmentFixture()
{
    ASSERT_TRUE(ResetEvaluatorState());
    SetCurrentFolder("main");
}
