// The keypad's keyboards (four tables of areas), its hit test and its SHIFT and ALPHA logic.
#include "app/keypad/KeypadRules.h"

#include <algorithm>

namespace {
// Token commands of the keys (id = 0x8000 + token, see the text window's token commands).
enum : unsigned {
    kMul = 32937, kDiv = 32953, kAdd = 32905, kSub = 32921, kExp = 32783, kNeg = 32903, kCr = 32781,
    // The tokens of kList, kMat and kI are above 0xFF: kList is 0x8000 + 0x151, so it has bit
    // 0x100 set just as a cursor key has. Code that tests flag bits must therefore rule out
    // commands first.
    kList = 33105, kMat = 33088, kI = 33104, kEq = 32829, kPi = 32976, kAns = 32960,
    kLog = 32917, kLn = 32901, kSin = 32897, kCos = 32898, kTan = 32899, kFrac = 32955, kTo = 32782,
    kTenX = 32949, kEX = 32933, kAsin = 32913, kAcos = 32914, kAtan = 32915, kCbrt = 32918,
    kInv = 32923, kSquare = 32907, kPow = 32936, kRoot = 32902, kXRoot = 32952, kR = 32973,
    kTheta = 32974,
};
constexpr unsigned S = KEY_SHIFT, A = KEY_ALPHA, L = KEY_ALPHA_LOCK;

// Area 0, the digits and operators (5 x 4), of each keyboard.
const unsigned kDigits4[] = {
    '7', '8', '9', KEY_BACKSPACE, 0,  '4', '5', '6', kMul, kDiv,
    '1', '2', '3', kAdd, kSub,        '0', '.', kExp, kNeg, kCr,
    0, 0, 0, 0, 0,                    0, 0, 0, '{', '}',
    kList, kMat, 0, '[', ']',         kI, kEq, kPi, kAns, kCr,
    'M', 'N', 'O', 0, 0,              'P', 'Q', 'R', 'S', 'T',
    'U', 'V', 'W', 'X', 'Y',          'Z', ' ', '"', 0, 0,
};
const unsigned kDigits2[] = {
    '7', '8', '9', KEY_BACKSPACE, 0,  '4', '5', '6', kMul, kDiv,
    '1', '2', '3', kAdd, kSub,        '0', '.', kExp, kNeg, kCr,
    0, 0, 0, 0, 0,                    0, 0, 0, '{', '}',
    0, 0, 0, '[', ']',                0, kEq, kPi, kAns, kCr,
    'M', 'N', 'O', 0, 0,              'P', 'Q', 'R', 'S', 'T',
    'U', 'V', 'W', 'X', 'Y',          'Z', ' ', 0, 0, 0,
};
const unsigned kDigits1[] = {
    '7', '8', '9', KEY_BACKSPACE, 0,  '4', '5', '6', kMul, kDiv,
    '1', '2', '3', kAdd, kSub,        '0', '.', kExp, kNeg, 0,
    0, 0, 0, 0, 0,                    0, 0, 0, '{', '}',
    0, 0, 0, '[', ']',                0, kEq, kPi, kAns, kCr,
    'M', 'N', 'O', 0, 0,              'P', 'Q', 'R', 'S', 'T',
    'U', 'V', 'W', 'X', 'Y',          'Z', ' ', 0, 0, 0,
};

// Area 1, the functions (6 x 2).
const unsigned kFunctions[] = {
    'X', kLog, kLn, kSin, kCos, kTan,   kFrac, 0, '(', ')', ',', kTo,
    0, kTenX, kEX, kAsin, kAcos, kAtan, 0, 0, kCbrt, kInv, 0, 0,
    'A', 'B', 'C', 'D', 'E', 'F',       'G', 'H', 'I', 'J', 'K', 'L',
};
// LAMBDA QZ: X^2 and root sit among the functions.
const unsigned kFunctions3[] = {
    'X', kLog, kLn, kSin, kCos, kTan,   kFrac, kSquare, '(', ')', ',', kTo,
    0, kTenX, kEX, kAsin, kAcos, kAtan, 0, kRoot, kCbrt, kInv, 0, 0,
    'A', 'B', 'C', 'D', 'E', 'F',       'G', 'H', 'I', 'J', 'K', 'L',
};

// Area 2, SHIFT, ALPHA and their neighbours (4 x 2).
const unsigned kShifts[] = {
    S, 0, 0, 0, A, kSquare, kPow, 0,
    S, 0, 0, 0, L, kRoot, kXRoot, 0,
    S, 0, 0, 0, A, kR, kTheta, 0,
};
// The key that sends kSquare and kRoot in kShifts has only kR here, since kFunctions3 carries
// those two.
const unsigned kShifts3[] = {
    S, 0, 0, 0, A, 0, kPow, 0,
    S, 0, 0, 0, L, 0, kXRoot, 0,
    S, 0, 0, 0, A, kR, kTheta, 0,
};
const unsigned kShifts1[] = {
    S, 0, 0, 0, A, kSquare, kPow, 0,
    S, 0, 0, 0, L, kRoot, kXRoot, 0,
    S, 0, 0, 0, A, 0, 0, 0,
};

// Area 3, the function keys (flash, send nothing); areas 4 and 5, the cursor keys.
const unsigned kNoKeys[3 * 6] = {};
// The cursor codes stand in all three planes, so an arrow key works the same under SHIFT or ALPHA.
const unsigned kUpDown[] = {KEY_UP, KEY_DOWN, KEY_UP, KEY_DOWN, KEY_UP, KEY_DOWN};
const unsigned kLeftRight[] = {KEY_LEFT, KEY_RIGHT, KEY_LEFT, KEY_RIGHT, KEY_LEFT, KEY_RIGHT};

// The tables are built on the first call and live until the program ends, so the returned
// references stay valid. An unknown type gives a keyboard with no areas: a 0 x 0 picture and no
// hits. Columns and rows must match the code array, as KeyArea::Code checks no bounds.
const Keyboard& Keyboards(int modelType)
{
    static const Keyboard none;
    static const Keyboard keyboards[4] = {
        {"qz-2210B",
         {{13, 208, 38, 26, 10, 14, 5, 4, kDigits1}, {13, 132, 30, 18, 10, 18, 6, 2, kFunctions},
          {13, 60, 30, 18, 10, 18, 4, 2, kShifts1}, {13, 20, 30, 14, 15, 0, 5, 1, kNoKeys},
          {190, 55, 40, 15, 0, 30, 1, 2, kUpDown}, {174, 72, 17, 27, 40, 0, 2, 1, kLeftRight}}},
        {"WQZ-3370",
         {{14, 188, 36, 18, 12, 17, 5, 4, kDigits2}, {13, 119, 31, 18, 9, 17, 6, 2, kFunctions},
          {13, 50, 31, 18, 9, 17, 4, 2, kShifts}, {13, 22, 31, 16, 9, 0, 6, 1, kNoKeys},
          {188, 48, 41, 15, 0, 29, 1, 2, kUpDown}, {171, 64, 17, 28, 40, 0, 2, 1, kLeftRight}}},
        {"LAMBDA QZ",
         {{13, 208, 38, 26, 10, 14, 5, 4, kDigits4}, {13, 132, 30, 18, 10, 18, 6, 2, kFunctions3},
          {13, 60, 30, 18, 10, 18, 4, 2, kShifts3}, {13, 20, 30, 13, 10, 0, 6, 1, kNoKeys},
          {190, 55, 40, 15, 0, 30, 1, 2, kUpDown}, {174, 72, 17, 27, 40, 0, 2, 1, kLeftRight}}},
        {"qz-5120",
         {{9, 199, 44, 29, 4, 12, 5, 4, kDigits4}, {9, 124, 35, 23, 5, 12, 6, 2, kFunctions},
          {9, 55, 35, 23, 5, 12, 4, 2, kShifts}, {9, 18, 36, 21, 4, 0, 6, 1, kNoKeys},
          {190, 45, 45, 20, 0, 27, 1, 2, kUpDown}, {174, 64, 20, 29, 42, 0, 2, 1, kLeftRight}}},
    };
    return modelType >= 1 && modelType <= 4 ? keyboards[modelType - 1] : none;
}

// Flag bits of the codes below kCommandFirst: 0x611 is 0x400 + 0x200 + 0x11, and 0x125 is 0x100 +
// 0x25.
constexpr unsigned kShiftBits = 0xF00;
constexpr unsigned kShiftFlag = 0x200;
constexpr unsigned kLockFlag = 0x400;
constexpr unsigned kKeyFlag = 0x100;
constexpr unsigned kCommandFirst = 0x1000;

// 1 for the SHIFT keys, 2 for the ALPHA keys (alpha lock included), 0 for every other code.
int ShiftOfCode(unsigned code)
{
    if (code >= kCommandFirst || !(code & kShiftFlag))
        return 0;
    const unsigned low = code & 0xFF;
    // 0x211 and 0x611 share the low byte 0x11, so both count as ALPHA.
    return low == 0x10 ? 1 : low == 0x11 ? 2 : 0;
}
} // namespace

// The step from key to key is size plus gap: in area 0 of type 1, column 1 starts at 13 + 48 = 61
// and ends before 99.
KeyRect KeyArea::Key(int column, int row) const
{
    const int left = x + column * (width + gapX);
    const int top = y + row * (height + gapY);
    return {left, top, left + width, top + height};
}

const Keyboard& KeyboardOf(int modelType)
{
    return Keyboards(modelType);
}

void KeyboardPictureSize(const Keyboard& keyboard, int& width, int& height)
{
    width = height = 0;
    // Every area is measured, as the widest and the lowest need not be the same: for type 1 the
    // right cursor key ends at 248 and the digits at 243 and 354, giving 257 x 363.
    for (const KeyArea& area : keyboard.areas) {
        const KeyRect last = area.Key(area.columns - 1, area.rows - 1);
        width = std::max(width, last.right + 9);
        height = std::max(height, last.bottom + 9);
    }
}

int PlaneOf(int shiftState, bool pcShift, bool pcCtrl)
{
    return pcShift ? 1 : pcCtrl ? 2 : shiftState;
}

bool HitKey(const KeyArea& area, int px, int py, int plane, unsigned& code, KeyRect& key)
{
    const int cellWidth = area.width + area.gapX;
    const int cellHeight = area.height + area.gapY;
    const int rx = px - area.x;
    const int ry = py - area.y;
    // Points left of or above the area must be refused first, as -5 / 48 rounds to 0 and would
    // count as column 0. The far edges leave out the gap after the last key.
    if (rx < 0 || ry < 0 || rx >= cellWidth * area.columns - area.gapX ||
        ry >= cellHeight * area.rows - area.gapY)
        return false;
    // The remainder within a cell tells key from gap: with keys 38 wide and gaps of 10, rx 52
    // leaves 4, on column 1, while rx 42 leaves 42, in the gap.
    if (rx % cellWidth >= area.width || ry % cellHeight >= area.height)
        return false;
    const int column = rx / cellWidth;
    const int row = ry / cellHeight;
    // The code may be 0 here: a key without a code in this plane is still hit and reports its
    // rectangle.
    code = area.Code(column, row, plane);
    key = area.Key(column, row);
    return true;
}

bool HitKeyboard(const Keyboard& keyboard, int px, int py, int plane, unsigned& code, KeyRect& key)
{
    // A miss in one area must go on to the next, since an area's gaps can hold another area's
    // keys: for type 1, (190, 80) falls between the up and down keys and is then found on the left
    // key.
    for (const KeyArea& area : keyboard.areas)
        if (HitKey(area, px, py, plane, code, key))
            return true;
    return false;
}

void RunShiftLogic(ShiftState& shift, unsigned code, const KeyRect& pressed)
{
    const int s = ShiftOfCode(code);
    if (s == 0 && shift.state == 0)
        return;
    // 0x611 can arrive while SHIFT is not active, when the plane came from the PC's Shift key.
    // State 1 makes the next step see ALPHA after SHIFT, and clearing the lock keeps the early
    // return from firing when ALPHA is already locked.
    if (code < kCommandFirst && (code & kLockFlag)) {
        shift.state = 1;
        shift.lock = false;
    }
    // ALPHA after SHIFT locks, any other shift key clears the lock, and an ordinary key keeps it
    // as it was.
    const bool lock = s != 0 ? (s == 2 && shift.state == 1) : shift.lock;
    if (lock && shift.lock)
        return;
    shift.lock = lock;
    // A shift key other than the active one takes over, so SHIFT at state 2 goes straight to 1.
    // The same key again, or an ordinary key without the lock, ends at state 0.
    if (s != 0 && s != shift.state) {
        shift.state = s;
        shift.lit = pressed;
    } else {
        shift.state = 0;
        shift.lit = {};
    }
}

KeyAction ActionOfCode(unsigned code)
{
    if (code == 0)
        return {};
    // Commands come before the flag tests: kList (0x8151) would otherwise pass as the key 0x51.
    if (code >= kCommandFirst)
        return {KeyAction::Command, code};
    if (code & kShiftBits)
        return (code & kKeyFlag) ? KeyAction{KeyAction::Key, code & 0xFF} : KeyAction{};
    return {KeyAction::Character, code};
}

const char* TokenKeyLabel(unsigned code)
{
    static const struct {
        unsigned code;
        const char* label;
    } kLabels[] = {
        {kMul, "\u00D7"}, {kDiv, "\u00F7"}, {kAdd, "+"}, {kSub, "\u2212"}, {kExp, "EXP"},
        {kNeg, "(\u2212)"}, {kCr, "EXE"}, {kList, "List"}, {kMat, "Mat"}, {kI, "i"}, {kEq, "="},
        {kPi, "\u03C0"}, {kAns, "Ans"}, {kLog, "log"}, {kLn, "ln"}, {kSin, "sin"}, {kCos, "cos"},
        {kTan, "tan"}, {kFrac, "a b/c"}, {kTo, "\u2192"}, {kTenX, "10\u02E3"}, {kEX, "e\u02E3"},
        {kAsin, "sin\u207B\u00B9"}, {kAcos, "cos\u207B\u00B9"}, {kAtan, "tan\u207B\u00B9"},
        {kCbrt, "\u00B3\u221A"}, {kInv, "x\u207B\u00B9"}, {kSquare, "x\u00B2"}, {kPow, "^"},
        {kRoot, "\u221A"}, {kXRoot, "\u02E3\u221A"}, {kR, "r"}, {kTheta, "\u03B8"},
    };
    for (const auto& entry : kLabels)
        if (entry.code == code)
            return entry.label;
    return nullptr;
}

bool KeyHasNoUse(const KeyArea& area, int column, int row)
{
    return area.Code(column, row, 0) == 0 && area.Code(column, row, 1) == 0 && area.Code(column, row, 2) == 0;
}

// Also true for each key that KeyHasNoUse reports. Column 1, row 1 of kFunctions (0, 0, 'H')
// passes here but not there.
bool KeyFaceHasNoUse(const KeyArea& area, int column, int row)
{
    return area.Code(column, row, 0) == 0;
}
