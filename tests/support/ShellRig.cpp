// The shell test rig.
#include "tests/support/ShellRig.h"

#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/HandleHeap.h"
#include "calcsys/memory/HostHooks.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/shell/Fonts.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/KeyQueue.h"
#include "calcsys/shell/MessageTables.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/ShellReset.h"
#include "calcsys/shell/ShellSession.h"
#include "calcsys/shell/TextGrid.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Row comes before column here, while KeyPosition, Matrix and KeyStep take the column first.
// {"EXE", 2, 3} is therefore column 3, row 2.
struct NamedKey {
    const char* name;
    int row;
    int column;
};

// Matrix positions (row, column) of the keys.
constexpr NamedKey kKeys[] = {
    {"AC", 1, 1},    {"EXE", 2, 3},     {"NEG", 2, 4},    {"EXP", 2, 5},    {".", 2, 6},      {"0", 2, 7},
    {"-", 3, 3},     {"+", 3, 4},       {"3", 3, 5},      {"2", 3, 6},      {"1", 3, 7},      {"/", 4, 3},
    {"*", 4, 4},     {"6", 4, 5},       {"5", 4, 6},      {"4", 4, 7},      {"DEL", 5, 4},    {"9", 5, 5},
    {"8", 5, 6},     {"7", 5, 7},       {"STO", 6, 2},    {",", 6, 3},      {")", 6, 4},      {"(", 6, 5},
    {"FD", 6, 6},    {"FRAC", 6, 7},    {"TAN", 7, 2},    {"COS", 7, 3},    {"SIN", 7, 4},    {"LN", 7, 5},
    {"LOG", 7, 6},   {"XTHETAT", 7, 7}, {"RIGHT", 8, 2},  {"DOWN", 8, 3},   {"EXIT", 8, 4},   {"^", 8, 5},
    {"SQUARE", 8, 6}, {"ALPHA", 8, 7},  {"UP", 9, 2},     {"LEFT", 9, 3},   {"MENU", 9, 4},   {"VARS", 9, 5},
    {"OPTN", 9, 6},  {"SHIFT", 9, 7},   {"F6", 10, 2},    {"F5", 10, 3},    {"F4", 10, 4},    {"F3", 10, 5},
    {"F2", 10, 6},   {"F1", 10, 7},     {"DIAG", 12, 4},
};

// The grid takes 21 * 6 = 126 of the 128 pixel columns and 8 * 8 = 64 rows, so the two rightmost
// pixel columns belong to no cell.
constexpr int kGridColumns = 21;
constexpr int kGridLines = 8;
constexpr int kCellWidth = 6;
constexpr int kCellHeight = 8;

// The rig that the static hooks forward to, null while none is alive. The constructor overwrites
// it and the destructor clears it, so only one rig may exist at a time.
ShellRig* g_rig;

using Cell = std::array<std::uint8_t, kCellHeight>;

Cell ReadCell(int column, int line)
{
    Cell cell{};
    for (int r = 0; r < kCellHeight; ++r) {
        for (int c = 0; c < kCellWidth; ++c) {
            if (GetPixel((column - 1) * kCellWidth + c, (line - 1) * kCellHeight + r) != 0)
                cell[r] |= static_cast<std::uint8_t>(0x80 >> c);
        }
    }
    return cell;
}

Cell Reversed(Cell cell)
{
    // The mask keeps the two unused low bits at 0, as ReadCell leaves them. A blank row 0x00 turns
    // into 0xFC; as 0xFF it would equal no cell read from the screen.
    for (std::uint8_t& row : cell)
        row = static_cast<std::uint8_t>(~row & 0xFC);
    return cell;
}

// Every non-blank standard glyph by its picture.
const std::map<Cell, unsigned>& GlyphsByPicture()
{
    static const std::map<Cell, unsigned> glyphs = [] {
        std::map<Cell, unsigned> m;
        // The order of the prefixes matters because emplace keeps the first entry: when two codes
        // share a picture, the one-byte code wins over a prefixed one, and a lower code over a
        // higher one with the same prefix.
        for (unsigned prefix : {0x00u, 0x7Fu, 0xE5u, 0xE6u}) {
            for (unsigned low = 0; low < 256; ++low) {
                const unsigned code = prefix << 8 | low;
                Cell cell;
                std::memcpy(cell.data(), GetGlyph8x8(code), cell.size());
                if (cell != Cell{})
                    m.emplace(cell, code);
            }
        }
        return m;
    }();
    return glyphs;
}

std::string CodeText(unsigned code)
{
    if (code >= 0x20 && code <= 0x7E)
        return std::string(1, static_cast<char>(code));
    // Eight bytes hold the longest form, such as {E692}, which is six characters and the
    // terminator.
    char text[8];
    std::snprintf(text, sizeof text, code > 0xFF ? "{%04X}" : "{%02X}", code);
    return text;
}

// The text of a cell and whether it is reversed.
std::string CellText(const Cell& cell, bool* reversed)
{
    *reversed = false;
    if (cell == Cell{})
        return " ";
    // A reversed blank needs its own test because the glyph map holds no blank, so the reversed
    // lookup below could not find it.
    if (cell == Reversed(Cell{})) {
        *reversed = true;
        return " ";
    }
    // The plain lookup goes first, so a glyph that happens to be the inverse of another one reads
    // as itself and not as reversed text.
    const auto& glyphs = GlyphsByPicture();
    if (auto it = glyphs.find(cell); it != glyphs.end())
        return CodeText(it->second);
    if (auto it = glyphs.find(Reversed(cell)); it != glyphs.end()) {
        *reversed = true;
        return CodeText(it->second);
    }
    return "?";
}

// The bar fills pixel rows 56 to 63. Label n starts at x = 21 * n + 2, so the six labels start at
// 2, 23, 44, 65, 86 and 107, and the last one ends at x = 125.
constexpr int kBarTop = 56;
constexpr int kLabelPitch = 21;
constexpr int kLabelLeft = 2;
constexpr int kLabelWidth = 19;
constexpr int kLabelRows = 8;
constexpr int kLastIconId = 1016;

using Label = std::array<std::uint32_t, kLabelRows>;

// The 19 pixel columns of a label picture, row by row.
Label LabelOfPicture(const std::uint8_t* bitmap)
{
    Label label{};
    for (int r = 0; r < kLabelRows; ++r) {
        // Three bytes make a 24-bit row, and the shift by 5 leaves its leftmost 19 pixels. The
        // first pixel lands in bit 18, which is also where LabelOnScreen shifts its first pixel,
        // so the two values compare directly.
        const std::uint32_t row = bitmap[3 * r] << 16 | bitmap[3 * r + 1] << 8 | bitmap[3 * r + 2];
        label[r] = row >> (24 - kLabelWidth);
    }
    return label;
}

Label LabelOnScreen(int n)
{
    Label label{};
    for (int r = 0; r < kLabelRows; ++r) {
        for (int c = 0; c < kLabelWidth; ++c)
            label[r] = label[r] << 1 | static_cast<std::uint32_t>(GetPixel(kLabelPitch * n + kLabelLeft + c, kBarTop + r));
    }
    return label;
}

// The label texts of labels.txt by icon id.
std::map<int, std::string> LabelTexts(const std::string& path)
{
    // A file that cannot be opened leaves the map empty, and LabelsByPicture then names each icon
    // by its number.
    std::map<int, std::string> texts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first blank separates id and text, so a text may hold blanks itself: "12 A B"
        // gives texts[12] = "A B". A line without a blank is skipped.
        const std::size_t blank = line.find(' ');
        if (line.empty() || line[0] == '#' || blank == std::string::npos)
            continue;
        texts[std::atoi(line.c_str())] = line.substr(blank + 1);
    }
    return texts;
}

// Every pictured icon's label text by its picture.
std::map<Label, std::string> LabelsByPicture(const std::string& labelsPath)
{
    const std::map<int, std::string> texts = LabelTexts(labelsPath);
    std::map<Label, std::string> m;
    for (int id = 0; id <= kLastIconId; ++id) {
        const std::uint8_t* bitmap = nullptr;
        if (GetFKeyIcon(id, &bitmap) == 0)
            continue;
        const auto text = texts.find(id);
        // When several icons share a picture, emplace keeps the one with the lowest id.
        m.emplace(LabelOfPicture(bitmap), text != texts.end() ? text->second : std::to_string(id));
    }
    // Assigned, not emplaced, and after the loop: an empty label must read as "" even if some
    // icon's picture is blank.
    m[Label{}] = "";
    return m;
}

std::string ProgramFolder()
{
    char path[4096];
    // readlink writes no terminator, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    return std::filesystem::path(std::string(path, static_cast<std::size_t>(n))).parent_path().string();
}

bool ReadFile(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    // An empty file sets the fail bit of s, which is not looked at: the result is still true, with
    // an empty text.
    s << in.rdbuf();
    *text = s.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& text)
{
    // Creates the folder first, so that the first golden or actual picture can be written into a
    // tree that has none yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The next token of a plain PBM: a number or a single digit of the raster; '#' starts a comment.
bool NextPbmToken(const std::string& text, std::size_t* at, std::string* token, bool singleDigit)
{
    std::size_t i = *at;
    // Loops because blanks and comments can alternate, such as two comment lines in a row. After a
    // comment, i stands on its line feed, which the next round skips as a blank.
    for (;;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i < text.size() && text[i] == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        break;
    }
    if (i >= text.size())
        return false;
    // i stands on a character that is neither blank nor '#', so a token has at least one character
    // and each successful call moves on. With singleDigit the packed raster "0110" gives four
    // tokens; without it "128" is one. When nothing is left, at and token keep their values.
    std::size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '#' &&
           (!singleDigit || end == i))
        ++end;
    *token = text.substr(i, end - i);
    *at = end;
    return true;
}

} // namespace

// Static functions, so that they can be handed out as plain handlers, and a friend of ShellRig to
// reach its private members. With no rig alive a sleep does nothing, the clock reads 0 and a break
// poll lets the computation go on.
struct ShellRigHooks {
    static void Sleep(int milliseconds)
    {
        if (g_rig != nullptr)
            g_rig->Sleep(milliseconds);
    }
    static std::uint32_t Timer() { return g_rig != nullptr ? g_rig->m_now : 0; }
    static bool BreakPoll() { return g_rig == nullptr || g_rig->BreakPoll(); }
};

namespace {

// Holds a reference to the rig's own queue, not a copy, so HasMore follows each step that Feed and
// BreakPoll remove. Pauses count as well: a trailing Pause keeps the session waiting until the
// simulated clock has passed it.
class ScriptKeySource : public ShellKeySource {
public:
    explicit ScriptKeySource(const std::deque<KeyStep>& steps) : m_steps(steps) {}
    bool HasMore() override { return !m_steps.empty(); }
    bool BreakPoll() override { return ShellRigHooks::BreakPoll(); }

private:
    const std::deque<KeyStep>& m_steps;
};

} // namespace

// The names are compared exactly, so "exe" is not found. The outputs are written only on success.
bool KeyPosition(std::string_view name, int* column, int* row)
{
    for (const NamedKey& k : kKeys) {
        if (name == k.name) {
            *column = k.column;
            *row = k.row;
            return true;
        }
    }
    return false;
}

KeyScript& KeyScript::Press(std::string_view name)
{
    int column = 0;
    int row = 0;
    if (!KeyPosition(name, &column, &row)) {
        // ADD_FAILURE is not fatal: the test is marked failed, but the script goes on without this
        // key.
        ADD_FAILURE() << "no key is named \"" << name << "\"";
        return *this;
    }
    return Matrix(column, row);
}

KeyScript& KeyScript::Keys(std::string_view names)
{
    std::istringstream words{std::string(names)};
    std::string word;
    while (words >> word)
        Press(word);
    return *this;
}

KeyScript& KeyScript::Matrix(int column, int row)
{
    m_steps.push_back({KeyStep::Key, column, row, 0, 0, 0});
    return *this;
}

KeyScript& KeyScript::Char(std::uint16_t code)
{
    // Both position fields carry the event marker, which tells this step from a matrix key; the
    // character itself travels in code.
    m_steps.push_back({KeyStep::Key, kCharacterEvent, kCharacterEvent, code, 0, 0});
    return *this;
}

KeyScript& KeyScript::Chars(std::string_view text)
{
    for (char c : text)
        Char(static_cast<unsigned char>(c));
    return *this;
}

KeyScript& KeyScript::Control(std::uint16_t code)
{
    m_steps.push_back({KeyStep::Key, kControlEvent, kControlEvent, code, 0, 0});
    return *this;
}

KeyScript& KeyScript::Pause(std::uint32_t milliseconds)
{
    m_steps.push_back({KeyStep::Pause, 0, 0, 0, milliseconds, 0});
    return *this;
}

KeyScript& KeyScript::WhileRunning(std::string_view name, std::uint32_t polls)
{
    int column = 0;
    int row = 0;
    if (!KeyPosition(name, &column, &row)) {
        ADD_FAILURE() << "no key is named \"" << name << "\"";
        return *this;
    }
    // A count of 0 is stored as 1, the first poll that can take a key.
    m_steps.push_back({KeyStep::WhileRunning, column, row, 0, 0, polls < 1 ? 1 : polls});
    return *this;
}

ShellRig::ShellRig()
{
    ShellResetAll();
    SetupInitAll();
    AlphaClearAll();
    McsInitialize();
    HandleHeapFreeAll();
    // Set before the handlers go in, so that the first sleep or timer read through them already
    // reaches this rig.
    g_rig = this;
    SetHostSleepHandler(&ShellRigHooks::Sleep);
    SetHostTimerSource(&ShellRigHooks::Timer);
}

ShellRig::~ShellRig()
{
    // Cleared before the reset, so that a sleep during it cannot feed keys into a rig that is
    // being destroyed.
    g_rig = nullptr;
    ShellResetAll();
}

ShellRig::Run ShellRig::RunScreen(const std::function<int()>& screen, const KeyScript& keys)
{
    m_steps = keys.Steps();
    // The clock runs on from one run to the next, so a pause at the start of the script has to
    // count from here and not from the last key of an earlier run.
    m_mark = m_now;
    m_polls = 0;
    m_pollsTotal = 0;
    m_runKeysDropped = 0;
    ScriptKeySource source(m_steps);
    // The source lives on this frame and the script belongs to this run:
    // both are taken away however the session ends, also when an exception
    // from the screen leaves it, so no later wait is fed from them.
    struct Installed {
        // Declared after source and so destroyed before it: the shell lets go of the key source
        // while that object still exists.
        Installed(ShellKeySource* s, std::deque<KeyStep>* steps) : m_steps(steps) { SetKeySource(s); }
        ~Installed()
        {
            SetKeySource(nullptr);
            m_steps->clear();
        }
        std::deque<KeyStep>* m_steps;
    } installed(&source, &m_steps);
    const ShellSessionResult result = RunShellSession(screen);
    // The result is built before the destructor of installed clears the steps, so KeysLeft still
    // sees what the run left over.
    return {result.end == ShellSessionEnd::Returned, result.value, KeysLeft(), m_runKeysDropped};
}

void ShellRig::Sleep(int milliseconds)
{
    if (milliseconds > 0)
        m_now += static_cast<std::uint32_t>(milliseconds);
    // Runs for a sleep of 0 or less too: the clock stands still, but a key that is due is still
    // posted.
    Feed();
}

void ShellRig::Feed()
{
    // Dropped WhileRunning steps and finished pauses lead straight on to the next step, but a call
    // posts one key at most.
    while (!m_steps.empty()) {
        const KeyStep& step = m_steps.front();
        if (step.kind == KeyStep::WhileRunning) {
            // The computation it was meant for is over.
            ++m_runKeysDropped;
            m_steps.pop_front();
            m_polls = 0;
            continue;
        }
        if (step.kind == KeyStep::Pause) {
            // The unsigned difference stays right when the millisecond counter wraps past zero.
            if (m_now - m_mark < step.milliseconds)
                return;
            // Moves on by the length of the pause, not to m_now, so time slept beyond one pause
            // counts for the next. With the mark at 1000 and the clock at 1600, Pause(300) ends at
            // 1300 and Pause(200) at 1500, both in this call; a mark set to 1600 would hold the
            // second back until 1800.
            m_mark += step.milliseconds;
            m_steps.pop_front();
            continue;
        }
        // The screen has not taken the last key yet; this step stays in front for a later sleep.
        if (KeyQueue.count > 0)
            return;
        PostKeyEvent(step.column, step.row, step.code, 0);
        m_mark = m_now;
        m_steps.pop_front();
        m_polls = 0;
        return;
    }
}

bool ShellRig::BreakPoll()
{
    ++m_pollsTotal;
    ++m_polls;
    // While a WhileRunning key is in front, the poll limit does not apply, so its count may be
    // larger than the limit.
    if (!m_steps.empty() && m_steps.front().kind == KeyStep::WhileRunning) {
        // A copy, because pop_front destroys the element and its position is still needed for the
        // post.
        const KeyStep step = m_steps.front();
        if (m_polls >= step.polls) {
            m_steps.pop_front();
            m_polls = 0;
            PostKeyEvent(step.column, step.row, step.code, 0);
        }
        return true;
    }
    // With a limit of 200000, poll 200000 still returns true and the next one false. Each used
    // step sets m_polls back to 0, so the limit holds for the stretch since the last step and not
    // for the whole run.
    return m_polls <= m_pollLimit;
}

int ShellRig::KeysLeft() const
{
    int n = 0;
    // WhileRunning keys still in the queue count as left; pauses are no keys.
    for (const KeyStep& step : m_steps)
        n += step.kind != KeyStep::Pause ? 1 : 0;
    return n;
}

std::string VramToPbm()
{
    // The size is spelled out here and in VramFromPbm, so both must change along with kVramWidth
    // and kVramHeight.
    std::string text = "P1\n128 64\n";
    for (int y = 0; y < kVramHeight; ++y) {
        for (int x = 0; x < kVramWidth; ++x)
            text += GetPixel(x, y) != 0 ? '1' : '0';
        text += '\n';
    }
    return text;
}

bool VramFromPbm(const std::string& text)
{
    std::size_t at = 0;
    std::string token;
    if (!NextPbmToken(text, &at, &token, false) || token != "P1")
        return false;
    if (!NextPbmToken(text, &at, &token, false) || token != "128")
        return false;
    if (!NextPbmToken(text, &at, &token, false) || token != "64")
        return false;
    // Decoded into a local picture first: text that proves bad halfway must leave Vram as it was.
    std::uint8_t picture[kVramSize] = {};
    for (int i = 0; i < kVramWidth * kVramHeight; ++i) {
        if (!NextPbmToken(text, &at, &token, true) || (token != "0" && token != "1"))
            return false;
        // A row is 16 whole bytes, so the running index needs no padding: the first pixel of the
        // second row is i = 128, which is byte 16, bit 0x80.
        if (token == "1")
            picture[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    // Blanks and comments after the last digit are accepted, as they give no token.
    if (NextPbmToken(text, &at, &token, true))
        return false; // more than one picture's worth
    std::memcpy(Vram, picture, sizeof picture);
    return true;
}

::testing::AssertionResult MatchesGoldenIn(const std::string& folder, const std::string& name)
{
    const std::string goldenPath = folder + "/" + name + ".pbm";
    const std::string actual = VramToPbm();
    const char* update = std::getenv("KES_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        if (!WriteFile(goldenPath, actual))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        return ::testing::AssertionSuccess();
    }
    std::string golden;
    const bool found = ReadFile(goldenPath, &golden);
    // The files are compared as text, not as pictures: a golden file with a comment or other line
    // breaks differs even if its pixels are the same. Writing it through KES_UPDATE_GOLDEN gives
    // the form expected here.
    if (found && golden == actual)
        return ::testing::AssertionSuccess();
    const std::string actualPath = ProgramFolder() + "/golden-actual/" + name + ".pbm";
    WriteFile(actualPath, actual);
    return ::testing::AssertionFailure() << (found ? "the screen differs from " : "no golden picture ")
                                         << goldenPath << "; the actual picture is in " << actualPath
                                         << " (KES_UPDATE_GOLDEN=1 rewrites the golden file)";
}

std::string ReadTextLine(int line)
{
    std::string text;
    bool inReversed = false;
    for (int column = 1; column <= kGridColumns; ++column) {
        bool reversed = false;
        const std::string cell = CellText(ReadCell(column, line), &reversed);
        // A mark is written only where the state changes, so two reversed cells next to each other
        // read «AB» and not «A»«B».
        if (reversed != inReversed)
            text += reversed ? "«" : "»";
        inReversed = reversed;
        text += cell;
    }
    // The closing mark has to come before the trimming: it shields reversed blanks at the end of a
    // line, which are visible on the screen, while plain ones are dropped.
    if (inReversed)
        text += "»";
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string ReadTextGrid()
{
    std::string text;
    for (int line = 1; line <= kGridLines; ++line) {
        if (line > 1)
            text += '\n';
        text += ReadTextLine(line);
    }
    return text;
}

std::vector<std::string> ReadMenuBarWith(const std::string& labelsPath)
{
    // Built anew on each call, so the labels file is read again every time.
    const std::map<Label, std::string> byPicture = LabelsByPicture(labelsPath);
    std::vector<std::string> labels;
    for (int n = 0; n < 6; ++n) {
        const auto found = byPicture.find(LabelOnScreen(n));
        labels.push_back(found != byPicture.end() ? found->second : "?");
    }
    return labels;
}

int MenuStackDepth()
{
    int n = 0;
    // The bound ends the count on a full stack, which has no -1 entry.
    while (n < kMenuStackEntries && MenuStack[n] != -1)
        ++n;
    return n;
}

void PutGlyph(int column, int line, unsigned code, bool reversed)
{
    const std::uint8_t* glyph = GetGlyph8x8(code);
    static const std::uint8_t kBlank[kCellHeight] = {};
    // A code without a glyph is drawn as a blank, or as a solid cell when reversed. The pixels of
    // the cell are written whether set or clear, so nothing of its old content shows through.
    if (glyph == nullptr)
        glyph = kBlank;
    for (int r = 0; r < kCellHeight; ++r) {
        const std::uint8_t bits = reversed ? static_cast<std::uint8_t>(~glyph[r]) : glyph[r];
        for (int c = 0; c < kCellWidth; ++c)
            SetPixel((column - 1) * kCellWidth + c, (line - 1) * kCellHeight + r, (bits & (0x80 >> c)) != 0);
    }
}

std::string Pixels(int x, int y, int width, int height)
{
    std::string rows;
    for (int r = 0; r < height; ++r) {
        if (r > 0)
            rows += '\n';
        for (int c = 0; c < width; ++c)
            rows += GetPixel(x + c, y + r) != 0 ? '#' : '.';
    }
    return rows;
}

namespace {

// The small-font characters the read-outs of the graph screens use.
const std::vector<unsigned>& MiniCodes()
{
    static const std::vector<unsigned> codes = [] {
        std::vector<unsigned> c;
        // Starts after the blank, 0x20: ReadMiniLine works out blanks from the width of empty
        // runs, not by matching a glyph.
        for (unsigned code = 0x21; code <= 0x7E; ++code)
            c.push_back(code);
        for (unsigned code : {0x10u, 0x12u, 0x87u, 0xE647u, 0xE5DEu, 0xE551u, 0xE6BBu})
            c.push_back(code);
        return c;
    }();
    return codes;
}

// The glyph of a code as rows of bits (most significant leftmost) and its width.
bool MiniGlyphRows(unsigned code, std::array<std::uint8_t, 6>* rows, int* width)
{
    // The glyph is obtained by printing it into Vram, which holds the very picture being read, so
    // that picture is set aside and put back before returning.
    std::array<std::uint8_t, kVramSize> saved;
    std::memcpy(saved.data(), Vram, kVramSize);
    std::memset(Vram, 0, kVramSize);
    // Printed at x = 0, so the returned end position is also the glyph's width. One byte is read
    // per row, which is why a width outside 1 to 8 is refused below.
    const int end = PrintMiniCode(0, 0, code, 0);
    for (int r = 0; r < 6; ++r)
        (*rows)[static_cast<std::size_t>(r)] = Vram[r * kVramRowBytes];
    std::memcpy(Vram, saved.data(), kVramSize);
    *width = end;
    return end > 0 && end <= 8;
}

int SetBits(const std::array<std::uint8_t, 6>& rows)
{
    int n = 0;
    for (std::uint8_t b : rows)
        n += __builtin_popcount(b);
    return n;
}

// Glyph columns lead..used-1 against the screen from x.
bool MiniMatches(int x, int y, const std::array<std::uint8_t, 6>& rows, int lead, int used)
{
    // A glyph that would run past the right edge is no match. Within its columns clear pixels have
    // to agree as well as set ones; what stands to the right of them is ignored.
    if (x + used - lead > kVramWidth)
        return false;
    for (int r = 0; r < 6; ++r)
        for (int c = lead; c < used; ++c)
            if ((GetPixel(x + c - lead, y + r) != 0) != ((rows[static_cast<std::size_t>(r)] & (0x80 >> c)) != 0))
                return false;
    return true;
}

bool MiniColumnEmpty(const std::array<std::uint8_t, 6>& rows, int c)
{
    for (std::uint8_t b : rows)
        if (b & (0x80 >> c))
            return false;
    return true;
}

bool MiniBlank(int x, int y, int width)
{
    // Columns beyond the right edge are not looked at and so count as blank.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < width && x + c < kVramWidth; ++c)
            if (GetPixel(x + c, y + r) != 0)
                return false;
    return true;
}

} // namespace

std::string ReadMiniLine(int line, int column, int last)
{
    const int y = 8 * line - 6;
    const int end = 4 * last < kVramWidth ? 4 * last : kVramWidth;
    std::string text;
    std::string blanks;
    int x = 4 * (column - 1);
    while (x < end) {
        if (MiniBlank(x, y, 1)) {
            // A blank column run: one blank per four columns, as the blank glyph is wide.
            int run = 0;
            while (x + run < end && MiniBlank(x + run, y, 1))
                ++run;
            // The run reaches the end of the range, so these are trailing blanks and are dropped.
            if (x + run >= end)
                break;
            // Letters carry their own trailing blank column.
            if (run >= 3)
                blanks += std::string(static_cast<std::size_t>((run + 1) / 4 > 0 ? (run + 1) / 4 : 1), ' ');
            x += run;
            continue;
        }
        unsigned best = 0;
        int bestBits = -1;
        int bestWidth = 1;
        for (unsigned code : MiniCodes()) {
            std::array<std::uint8_t, 6> rows{};
            int width = 0;
            if (!MiniGlyphRows(code, &rows, &width))
                continue;
            // Compare the glyph without its blank right edge, so that a
            // neighbour may follow at once.
            int used = width;
            while (used > 1 && MiniColumnEmpty(rows, used - 1))
                --used;
            // The left edge is stripped too, because x always stands on a column with ink here: a
            // glyph that begins with an empty column could not match otherwise.
            int lead = 0;
            while (lead < used - 1 && MiniColumnEmpty(rows, lead))
                ++lead;
            if (!MiniMatches(x, y, rows, lead, used))
                continue;
            const int bits = SetBits(rows);
            // A small glyph can also fit the left part of a larger one, so the match with the most
            // set pixels wins, and among equals the wider one. On a full tie the earlier code in
            // MiniCodes stays, which puts the ASCII range ahead of the extra codes.
            if (bits > bestBits || (bits == bestBits && used - lead > bestWidth)) {
                best = code;
                bestBits = bits;
                bestWidth = used - lead;
            }
        }
        // Blanks are held back until a character follows them.
        text += blanks;
        blanks.clear();
        text += best == 0 ? "?" : CodeText(best);
        // Without a match bestWidth is still 1, so reading goes on one column further; an unknown
        // picture several columns wide can therefore give several question marks.
        x += bestWidth;
    }
    return text;
}
