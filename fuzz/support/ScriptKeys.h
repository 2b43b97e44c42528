// A key source that presses a fixed script of keys, one each time the
// session asks for more, and makes a loop that keeps polling give up after
// a number of polls.
#pragma once

#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/ShellSession.h"

#include <cstddef>
#include <utility>
#include <vector>

struct KesKeyPosition {
    int column;
    int row;
};

class KesScriptKeys : public ShellKeySource {
public:
    KesScriptKeys(std::vector<KesKeyPosition> keys, int giveUpAtPoll)
        : m_keys(std::move(keys)), m_giveUpAtPoll(giveUpAtPoll)
    {
    }
    bool HasMore() override
    {
        if (m_next >= m_keys.size())
            return false;
        PostKeyEvent(m_keys[m_next].column, m_keys[m_next].row, 0, 0);
        ++m_next;
        return true;
    }
    bool BreakPoll() override { return ++m_polls < m_giveUpAtPoll; }

private:
    std::vector<KesKeyPosition> m_keys;
    int m_giveUpAtPoll;
    std::size_t m_next = 0;
    int m_polls = 0;
};
