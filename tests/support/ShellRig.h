// The shell test rig: runs a screen function on scripted keys and reads its
// picture back.
//
//   ShellRig rig; // everything reset: shell state, memory system, hooks
//   const ShellRig::Run run = rig.RunScreen(MyScreen, KeyScript().Press("F1").Pause(500).Press("EXE"));
//   EXPECT_TRUE(run.returned);
//   EXPECT_EQ(ReadTextLine(1), "Catalog");
//   EXPECT_EQ(ReadMenuBar()[0], "LIST"); // the F1 label's text
//   EXPECT_TRUE(MatchesGolden("my_screen")); // only where the picture is the point
//
// Keys come one at a time, each posted when the queue is empty, as a user
// types: the rig's sleep handler moves a simulated clock by the milliseconds
// asked and then feeds the next key; a pause holds the next key back for
// its simulated milliseconds. HostTimerCount reads the simulated clock.
// Nothing sleeps for real. When the script is used up and the screen waits
// for another key, the session ends (the screen's contexts unwind) and the
// run reports that the keys ran out.
//
// Keys typed while a computation runs (a program, a graph) come in through
// its break polls instead: WhileRunning("AC", 40) posts AC at the 40th break
// poll after the step before it was used, where the poll sees it as Break;
// any other key is thrown away by that poll, as on the calculator. The
// ordinary keys after it wait for the next key wait, so a run that ends
// early never eats them; a WhileRunning key that no poll took by then is
// dropped (Run::runKeysDropped). A computation that polls more than
// SetBreakPollLimit times (default 200,000) with no WhileRunning key ahead
// ends the session as if the keys had run out, so an endless program loop
// cannot hang a test.
//
// Pictures are plain PBM (P1) files of 64 rows of 128 digits under
// tests/calcsys/shell/golden/; a mismatch writes the actual picture to
// golden-actual/ beside the test program and fails with its path;
// KES_UPDATE_GOLDEN=1 rewrites the golden files instead.
//
// ReadTextGrid / ReadTextLine read the 21 x 8 text grid back from Vram cell
// by cell against the standard glyphs: printable ASCII as itself, other
// codes as {E692} or {86}, an unmatched cell as '?', reversed cells inside
// « and ». Trailing plain blanks of a line are dropped.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct KeyStep {
    enum Kind { Key, Pause, WhileRunning } kind;
    std::int32_t column;
    std::int32_t row;
    std::uint16_t code;
    std::uint32_t milliseconds;
    std::uint32_t polls; // WhileRunning: the break poll that takes the key
};

class KeyScript {
public:
    // A key by name: digits, + - * / ^ . , ( ), F1-F6, SHIFT, ALPHA, EXIT,
    // MENU, EXE, AC, DEL, UP, DOWN, LEFT, RIGHT, OPTN, VARS, NEG, EXP, STO,
    // FD, FRAC, XTHETAT, SQUARE, SIN, COS, TAN, LN, LOG, DIAG. An unknown
    // name fails the test that uses it.
    KeyScript& Press(std::string_view name);
    // Several named keys separated by blanks ("1 + 2 EXE").
    KeyScript& Keys(std::string_view names);
    KeyScript& Matrix(int column, int row);
    KeyScript& Char(std::uint16_t code);
    // Every byte of the text as a character event.
    KeyScript& Chars(std::string_view text);
    KeyScript& Control(std::uint16_t code);
    KeyScript& Pause(std::uint32_t milliseconds);
    // A named key typed during a computation, taken by its `polls`-th break
    // poll (counted from when the step before it was used; at least 1).
    KeyScript& WhileRunning(std::string_view name, std::uint32_t polls);

    const std::deque<KeyStep>& Steps() const { return m_steps; }

private:
    std::deque<KeyStep> m_steps;
};

// The matrix position (column, row) of a named key; false for an unknown name.
bool KeyPosition(std::string_view name, int* column, int* row);

class ShellRig {
public:
    ShellRig();
    ~ShellRig();
    ShellRig(const ShellRig&) = delete;
    ShellRig& operator=(const ShellRig&) = delete;

    struct Run {
        bool returned; // false: the keys ran out
        int value;     // the function's result when it returned
        int keysLeft;  // keys of the script never posted
        int runKeysDropped; // WhileRunning keys no break poll took
    };
    Run RunScreen(const std::function<int()>& screen, const KeyScript& keys);

    // The simulated clock in milliseconds.
    std::uint32_t Now() const { return m_now; }
    // Break polls with no WhileRunning key ahead after which the session ends.
    void SetBreakPollLimit(std::uint32_t polls) { m_pollLimit = polls; }
    // Break polls seen by the last RunScreen.
    std::uint32_t BreakPolls() const { return m_pollsTotal; }

private:
    friend struct ShellRigHooks;
    void Sleep(int milliseconds);
    void Feed();
    bool BreakPoll();
    int KeysLeft() const;

    std::deque<KeyStep> m_steps;
    std::uint32_t m_now = 0;
    std::uint32_t m_mark = 0; // when the last key was posted or the last pause ended
    std::uint32_t m_polls = 0; // break polls since the last step was used
    std::uint32_t m_pollsTotal = 0;
    std::uint32_t m_pollLimit = 200000;
    int m_runKeysDropped = 0;
};

// Plain PBM (P1) of Vram, and back (false, Vram untouched, for text that
// is not a 128 x 64 plain PBM).
std::string VramToPbm();
bool VramFromPbm(const std::string& text);

// Compares Vram with the golden picture `name`.pbm in the folder.
::testing::AssertionResult MatchesGoldenIn(const std::string& folder, const std::string& name);
#ifdef KES_SOURCE_DIR
inline ::testing::AssertionResult MatchesGolden(const std::string& name)
{
    return MatchesGoldenIn(KES_SOURCE_DIR "/tests/calcsys/shell/golden", name);
}
#endif

// The text of grid line 1..8, and all eight lines joined by line feeds.
std::string ReadTextLine(int line);
std::string ReadTextGrid();
// The small-font text of small line 1..8 from small column `column` up to
// small column `last` (1..32, four pixels each), read glyph by glyph (codes
// as ReadTextLine writes them); a run of blank pixel columns reads as one
// blank per four columns, trailing blanks dropped.
std::string ReadMiniLine(int line, int column = 1, int last = 32);

// The pixels of a rectangle as rows of '#' and '.' joined by line feeds, so
// that a failure prints a picture.
std::string Pixels(int x, int y, int width, int height);

// The six labels of the function-key bar as their label texts (as
// calcsys/shell/icons/labels.txt gives them, or the icon's number for an
// unlisted id); "" for a key showing a blank label or nothing, "?" for a
// picture that is no label. ReadMenuBarWith takes the path of labels.txt.
std::vector<std::string> ReadMenuBarWith(const std::string& labelsPath);
#ifdef KES_SOURCE_DIR
inline std::vector<std::string> ReadMenuBar()
{
    return ReadMenuBarWith(KES_SOURCE_DIR "/calcsys/shell/icons/labels.txt");
}
#endif

// The entries on the menu stack, up to its first free one. A screen that a
// session end unwinds takes its menu context with it, so any number of such
// runs leave this as the first run left it.
int MenuStackDepth();

// Puts the standard glyph of a code into grid cell (column 1..21, line
// 1..8), reversed on request: text drawn without the text printer.
void PutGlyph(int column, int line, unsigned code, bool reversed = false);
