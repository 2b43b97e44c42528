/*
 * Checks the on-screen keypad from a point in the picture to the action it sends. A click passes
 * through three steps: the hit test finds the key and its code in the current plane, the shift
 * logic updates the ShiftState, and ActionOfCode turns the code into a character, key, command or
 * nothing. The tests take the hit test, the per-model key tables and the code mapping separately,
 * and whole click sequences through Pad, which carries the shift state from one click to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keypad/KeypadRules.h"

namespace keypad_rules_test {

namespace {
const Keyboard& Qz5120() { return KeyboardOf(4); }

// The centre of a key of area `area` of the qz-5120.
void Centre(int area, int column, int row, int& x, int& y)
{
    // The midpoint lies well inside the key, clear of the gaps. For the first digit key, 9 to 53
    // by 199 to 228, it is x = 31 and y = 213 after integer division.
    const KeyRect key = Qz5120().areas[std::size_t(area)].Key(column, row);
    x = (key.left + key.right) / 2;
    y = (key.top + key.bottom) / 2;
}

// The keypad as a user drives it: each click runs the hit test in the plane of the state and of
// the PC's keys, then the shift logic; the sent actions are recorded.
struct Pad {
    ShiftState shift;
    std::vector<KeyAction> sent;

    // Returns the code of the key hit, or 0 for a miss, which leaves shift state and record alone.
    // A key whose own code is 0 also returns 0, so the result does not tell the two apart.
    unsigned Click(int area, int column, int row, bool pcShift = false, bool pcCtrl = false)
    {
        int x = 0, y = 0;
        Centre(area, column, row, x, y);
        unsigned code = 0;
        KeyRect key;
        if (!HitKeyboard(Qz5120(), x, y, PlaneOf(shift.state, pcShift, pcCtrl), code, key))
            return 0;
        // The code was already chosen in the plane of the state before this click. That is how
        // ALPHA then 7 sends 'M' although the state is back at 0 afterwards.
        RunShiftLogic(shift, code, key);
        if (const KeyAction action = ActionOfCode(code); action.kind != KeyAction::None)
            sent.push_back(action);
        return code;
    }
};
// Indices into a keyboard's `areas`; the cursor keys are in area 4, written as a plain number
// below.
constexpr int kDigits = 0, kFunctions = 1, kShifts = 2;
} // namespace

TEST(KeypadRules, HitTestOfKeysGapsAndAreas)
{
    struct Case {
        int model, x, y;
        bool hit;
        unsigned code;
        KeyRect key;
    };
    // Right and bottom edges lie outside the key: with a rectangle of 9 to 53, x = 52 hits and x =
    // 53 misses. A hit may carry code 0, as F1 does, so callers must go by the returned bool, not
    // by the code.
    const Case cases[] = {
        {4, 9, 199, true, '7', {9, 199, 53, 228}},          // the first key's corner
        {4, 52, 227, true, '7', {9, 199, 53, 228}},         // its last pixel
        {4, 53, 210, false, 0, {}},                         // the gap to its right
        {4, 20, 230, false, 0, {}},                         // the gap below
        {4, 20, 240, true, '4', {9, 240, 53, 269}},
        {4, 60, 240, true, '5', {57, 240, 101, 269}},
        {4, 250, 350, false, 0, {}},                        // beyond every area
        {4, 220, 330, true, 32781, {201, 322, 245, 351}},   // EXE
        {4, 20, 130, true, 'X', {9, 124, 44, 147}},
        {4, 20, 60, true, KEY_SHIFT, {9, 55, 44, 78}},
        {4, 20, 100, true, KEY_ALPHA, {9, 90, 44, 113}},
        {4, 20, 25, true, 0, {9, 18, 45, 39}},              // F1 flashes
        {4, 200, 50, true, KEY_UP, {190, 45, 235, 65}},
        {4, 200, 100, true, KEY_DOWN, {190, 92, 235, 112}},
        {4, 180, 70, true, KEY_LEFT, {174, 64, 194, 93}},
        {4, 240, 70, true, KEY_RIGHT, {236, 64, 256, 93}},
        {3, 13, 208, true, '7', {13, 208, 51, 234}},
        {2, 14, 188, true, '7', {14, 188, 50, 206}},
        {1, 13, 20, true, 0, {13, 20, 43, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.model << " " << c.x << "," << c.y);
        // No case expects 99, so a hit on a key with code 0 passes only if the hit test really
        // writes the code.
        unsigned code = 99;
        KeyRect key;
        EXPECT_EQ(HitKeyboard(KeyboardOf(c.model), c.x, c.y, 0, code, key), c.hit);
        if (c.hit) {
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(key, c.key);
        }
    }
}

TEST(KeypadRules, KeyboardsDifferWhereTheModelsDo)
{
    // Reads the key table directly by area, column, row and plane, without a hit test. A 0 in the
    // table sends nothing, as ActionOfCode(0) is None.
    const auto code = [](int model, int area, int column, int row, int plane) {
        return KeyboardOf(model).areas[std::size_t(area)].Code(column, row, plane);
    };
    EXPECT_EQ(code(4, kDigits, 0, 2, 1), 33105u);   // List
    EXPECT_EQ(code(2, kDigits, 0, 2, 1), 0u);
    EXPECT_EQ(code(4, kDigits, 2, 3, 2), unsigned('"'));
    EXPECT_EQ(code(2, kDigits, 2, 3, 2), 0u);
    EXPECT_EQ(code(1, kDigits, 4, 3, 0), 0u);
    EXPECT_EQ(code(2, kDigits, 4, 3, 0), 32781u);
    EXPECT_EQ(code(3, kFunctions, 1, 1, 0), 32907u); // X^2 among the functions
    EXPECT_EQ(code(3, kShifts, 1, 1, 0), 0u);
    EXPECT_EQ(code(4, kShifts, 1, 1, 0), 32907u);
    EXPECT_EQ(code(1, kShifts, 1, 1, 2), 0u);
    EXPECT_EQ(code(2, kShifts, 1, 1, 2), 32973u);    // r
    EXPECT_EQ(KeyboardOf(1).areas[3].columns, 5);
    EXPECT_STREQ(KeyboardOf(3).caption, "LAMBDA QZ");
    // Model 0 has no areas at all, so its `areas` must not be indexed.
    EXPECT_TRUE(KeyboardOf(0).areas.empty());
    int width = 0, height = 0;
    KeyboardPictureSize(Qz5120(), width, height);
    // The picture ends 9 pixels beyond the outermost keys, the same margin as left of the first
    // digit key: the right cursor key ends at 256 and EXE at 351, giving 265 by 360.
    EXPECT_EQ(width, 256 + 9);
    EXPECT_EQ(height, 351 + 9);
}

TEST(KeypadRules, ShiftAndAlphaSequences)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> clicks;  // area, column, row, [pcShift, pcCtrl]
        std::vector<unsigned> sent;
        int state;
        bool lock;
        bool lit;
    };
    // In the locking row SHIFT sets state 1, ALPHA then gives state 2 with the lock, and both
    // digits come out as letters. Without the lock, one letter drops the state to 0.
    const Case cases[] = {
        {"SHIFT then sin", {{kShifts, 0, 0}, {kFunctions, 3, 0}}, {32913}, 0, false, false},
        {"SHIFT stays lit", {{kShifts, 0, 0}}, {}, 1, false, true},
        {"SHIFT twice is off", {{kShifts, 0, 0}, {kShifts, 0, 0}}, {}, 0, false, false},
        {"ALPHA then 7", {{kShifts, 0, 1}, {kDigits, 0, 0}}, {'M'}, 0, false, false},
        {"ALPHA twice is off", {{kShifts, 0, 1}, {kShifts, 0, 1}}, {}, 0, false, false},
        {"SHIFT then ALPHA locks", {{kShifts, 0, 0}, {kShifts, 0, 1}, {kDigits, 0, 0}, {kDigits, 1, 0}},
         {'M', 'N'}, 2, true, true},
        {"the lock ends with ALPHA", {{kShifts, 0, 0}, {kShifts, 0, 1}, {kDigits, 0, 0}, {kShifts, 0, 1},
                                      {kDigits, 0, 0}},
         {'M', '7'}, 0, false, false},
        {"Ctrl-held digit", {{kDigits, 0, 0, 0, 1}}, {'M'}, 0, false, false},
        {"Shift-held digit", {{kDigits, 1, 1, 1, 0}}, {}, 0, false, false},
        {"cursor key", {{4, 0, 1}}, {KEY_DOWN & 0xFF}, 0, false, false},
        {"backspace", {{kDigits, 3, 0}}, {8}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pad for each case, since a shift or lock left over would change the plane of the
        // next sequence.
        Pad pad;
        // The fourth and fifth numbers are optional; the size is tested before each is read, so a
        // click of three numbers means no PC key is held.
        for (const std::vector<int>& click : c.clicks)
            pad.Click(click[0], click[1], click[2], click.size() > 3 && click[3], click.size() > 4 && click[4]);
        std::vector<unsigned> sent;
        for (const KeyAction& action : pad.sent)
            sent.push_back(action.value);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(pad.shift.state, c.state);
        EXPECT_EQ(pad.shift.lock, c.lock);
        EXPECT_EQ(!pad.shift.lit.IsEmpty(), c.lit);
    }
}

// The shift keys change state but send nothing. A cursor key's value is reduced, KEY_LEFT to 0x25,
// while a command keeps its full code.
TEST(KeypadRules, WhatACodeSends)
{
    EXPECT_EQ(ActionOfCode(0).kind, KeyAction::None);
    EXPECT_EQ(ActionOfCode('A').kind, KeyAction::Character);
    EXPECT_EQ(ActionOfCode(KEY_LEFT).kind, KeyAction::Key);
    EXPECT_EQ(ActionOfCode(KEY_LEFT).value, 0x25u);
    EXPECT_EQ(ActionOfCode(KEY_SHIFT).kind, KeyAction::None);
    EXPECT_EQ(ActionOfCode(KEY_ALPHA_LOCK).kind, KeyAction::None);
    EXPECT_EQ(ActionOfCode(32897).kind, KeyAction::Command);
    EXPECT_EQ(ActionOfCode(32897).value, 32897u);
}

}  // namespace keypad_rules_test
