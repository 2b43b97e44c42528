// The display-figure screen: the input line, the result view and the two
// popups that set the figures and the digit space.
#include "calcsys/shell/FigureScreen.h"

#include <string>

#include "calcsys/eval/StatementInterpreter.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/LineEditor.h"
#include "calcsys/shell/OverlaySupport.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/TextGrid.h"

namespace figure_screen {
namespace {

// The menu records carry these codes, and Edit, View and Popup compare them with what GetKey
// delivers. They share one variable with the KEY_CTRL_ values tested there, so the two sets must
// not overlap.
enum : int { CODE_DECIMAL = 1, CODE_HEX = 2, CODE_FIGURES = 4 };
constexpr std::uint16_t kScreenMask = 0xE7;

// Menu 0: the radix keys, the figures and the suffix menu; menu 1: the
// radix suffixes d, h, b and o.
constexpr MenuRecord kMainMenu = {{
    {353, MENU_ACTION_CONTROL, CODE_DECIMAL},
    {354, MENU_ACTION_CONTROL, CODE_HEX},
    {0, 0, 0},
    {0, 0, 0},
    {372, MENU_ACTION_CONTROL, CODE_FIGURES},
    {kNextPageIcon, MENU_ACTION_SUBMENU, 1},
}};
constexpr MenuRecord kSuffixMenu = {{
    {353, MENU_ACTION_CHARACTER, 0x94},
    {354, MENU_ACTION_CHARACTER, 0x84},
    {355, MENU_ACTION_CHARACTER, 0xB4},
    {356, MENU_ACTION_CHARACTER, 0xA4},
}};

// SetInputRadix stores one of these in the setup, and FigureCalcScreen stores the decimal one on
// leaving.
constexpr int kSetupModeDecimal = 0;
constexpr int kSetupModeHex = 15;

constexpr int kLastColumn = 21;
constexpr int kInputLine = 6;
constexpr int kInputMax = 255;
constexpr int kEvaluateExpression = 2;

// The keys whose tokens become hexadecimal digits on the input line.
struct HexKey {
    unsigned token;
    unsigned digit;
};
// Digit 0x1A is missing here because its key arrives as the control code KEY_CTRL_XTT, which Edit
// turns into kDigitA. The mapping applies whatever the input radix is.
constexpr HexKey kHexKeys[] = {{0x81, 0x1D}, {0x82, 0x1E}, {0x83, 0x1F}, {0x85, 0x1C}, {0x95, 0x1B}};
constexpr unsigned kDigitA = 0x1A;

const char* const kInputBanners[4] = {"[Dec]", "[Hex]", "[Bin]", "[Oct]"};
const char* const kViewBanners[4] = {"--------[Dec]--------", "--------[Hex]--------", "--------[Bin]--------",
                                     "--------[Oct]--------"};

unsigned TypedCode(unsigned code)
{
    for (const HexKey& key : kHexKeys)
        if (code == key.token)
            return key.digit;
    return code;
}

void TextLine(int line, const char* text, bool reversed = false)
{
    LocateText(1, line);
    PrintTextWidth(text, kLastColumn, reversed);
}

// A radix outside 0 to 3 falls back to the decimal banner instead of reading past the array, whose
// size of four is part of the parameter type.
const char* Banner(const char* const (&banners)[4], int radix)
{
    return banners[radix >= 0 && radix < 4 ? radix : 0];
}

// The screen's input line and what it shows.
struct FigureScreen {
    FigureState state{};
    // One element more than kInputMax, for the terminating zero.
    TokByte text[kInputMax + 1] = {};
    // An offset into text, as is the position Evaluate computes from the evaluator's pointer.
    int cursor = 0;
    int scroll = 0;
    complex_bcd result{};
    // Stays true once an expression has been evaluated, so a popup opened while editing redraws
    // the last good result. Until then result holds nothing to draw.
    bool haveResult = false;

    void DrawHead()
    {
        TextLine(1, Banner(kInputBanners, state.inputRadix));
        TextLine(2, Banner(kViewBanners, state.viewRadix));
        DrawMenuBar();
    }
    void DrawLine() { scroll = EditRedrawLine(text, scroll, cursor, 1, kInputLine); }
    void DrawResult()
    {
        if (haveResult)
            FigureResultDraw(&result, state);
    }
    // Cursor and scroll go back together with the text, since both would otherwise point past its
    // end.
    void Clear()
    {
        text[0] = 0;
        cursor = scroll = 0;
    }
    void Type(unsigned code) { cursor = EditInsertCode(text, kInputMax, cursor, code); }

    // Keeps the banner's radix and the setup mode in step; changing one alone would let the screen
    // show a different radix from the one stored in the setup.
    void SetInputRadix(int code)
    {
        state.inputRadix = code == CODE_HEX ? 1 : 0;
        SetupSet(SETUP_MODE, code == CODE_HEX ? kSetupModeHex : kSetupModeDecimal);
    }

    // The keys both views share: the figures and the settings popups.
    bool Popup(std::int32_t code)
    {
        if (code == CODE_FIGURES)
            FigureCountPopup(&state);
        else if (code == KEY_CTRL_SETUP)
            FigureSettingsScreen(&state);
        else
            return false;
        // The figures or the space may have changed. With too few figures this redraw opens the
        // error box: 255 in the hexadecimal view needs 2 figures, so 1 figure gives kErrOverflow.
        DrawResult();
        return true;
    }

    // EXE: true with the result taken; after an error the cursor stands at the fault.
    bool Evaluate()
    {
        const TokByte* position = text;
        complex_bcd value{};
        // The evaluator moves position along the text, so its distance from the start afterwards
        // tells where evaluation stopped.
        const int evaluated = EvaluateStatement(&position, kEvaluateExpression, &value);
        const int stopped = static_cast<int>(position - text);
        if (evaluated != 1) {
            // When evaluation fails, value carries the error code instead of a number.
            ShowErrorBox(static_cast<int>(ValueErrorCode(&value)));
            cursor = EditPrevToken(text, stopped);
            return false;
        }
        if (ValueIsComplex(&value) == 1) {
            ShowErrorBox(kErrMath);
            return false;
        }
        // Stored only after both checks, so a failed expression leaves the previous result in
        // place.
        result = value;
        haveResult = true;
        return true;
    }

    // Edits until EXE gives a result (true) or EXIT or QUIT (false).
    bool Edit()
    {
        for (;;) {
            DrawHead();
            DrawLine();
            std::int32_t code = 0;
            if (GetKey(&code) == 1) {
                Type(TypedCode(static_cast<unsigned>(code)));
                continue;
            }
            if (code == KEY_CTRL_EXIT || code == KEY_CTRL_QUIT)
                return false;
            if (code == KEY_CTRL_XTT) {
                Type(kDigitA);
            } else if (code == CODE_DECIMAL || code == CODE_HEX) {
                // The branch after this one has an empty body because Popup does its work inside
                // the condition.
                SetInputRadix(code);
            } else if (Popup(code)) {
            } else if (code == KEY_CTRL_EXE) {
                // EXE on an empty line does nothing, and after a failed evaluation the loop goes
                // on with the text kept for correction.
                if (text[0] != 0 && Evaluate())
                    return true;
            } else {
                // Keys not claimed above go to the line editor, which gets pointers to scroll and
                // cursor so that it can move both.
                EditLineKey(text, kInputMax, &scroll, &cursor, &code, 1, kInputLine);
            }
        }
    }

    // Shows the result until a key goes back to editing (true) or leaves the screen (false).
    bool View()
    {
        CursorOff();
        // A result that cannot be shown leads straight back to editing, with the expression still
        // on the line.
        if (FigureResultDraw(&result, state) != 0)
            return true;
        for (;;) {
            DrawHead();
            std::int32_t code = 0;
            if (GetKey(&code) == 1) {
                // A character typed over a result starts a new expression, so the old text is
                // cleared before the character goes in.
                Clear();
                Type(TypedCode(static_cast<unsigned>(code)));
                return true;
            }
            if (code == CODE_DECIMAL || code == CODE_HEX) {
                // Changes the view alone; the input radix and the setup mode stay as they are.
                state.viewRadix = code == CODE_HEX ? 1 : 0;
                // Drawn ahead of the result because DrawResult may open the error box and wait
                // there, with the banner already showing the new view.
                TextLine(2, Banner(kViewBanners, state.viewRadix));
                DrawResult();
            } else if (Popup(code)) {
            } else if (code == KEY_CTRL_LEFT) {
                // LEFT resumes editing at the start of the expression, while RIGHT keeps the
                // cursor where it was.
                cursor = scroll = 0;
                return true;
            } else if (code == KEY_CTRL_RIGHT) {
                return true;
            } else if (code == KEY_CTRL_AC) {
                Clear();
                return true;
            } else if (code == KEY_CTRL_EXIT || code == KEY_CTRL_QUIT) {
                if (code == KEY_CTRL_EXIT)
                    Clear();
                return false;
            }
        }
    }
};

// ---- the settings popups

constexpr int kCountPopupSize = 5;
constexpr int kPopupTextColumn = 3;
constexpr int kArgumentLine = 5;

void PopupLine(int column, int line, const std::string& text)
{
    LocateText(column, line);
    PrintText(text.c_str());
}

std::string FiguresNow(int figures)
{
    if (figures == 0)
        return "Automatic";
    return figures == 1 ? "1 Figure" : std::to_string(figures) + " Figures";
}

// Asks for a number in low..high in a popup of text lines; the prompt's
// field follows it on line 5.
int AskNumber(const char* title, const char* heading, const char* prompt, int low, int high, int* number)
{
    PopupOpen(kCountPopupSize);
    DrawPopupFrame(kCountPopupSize);
    if (title[0] != '\0')
        PopupLine(kPopupTextColumn, 2, title);
    PopupLine(kPopupTextColumn, 3, heading);
    PopupLine(kPopupTextColumn, kArgumentLine, prompt);
    const int column = kPopupTextColumn + static_cast<int>(std::string(prompt).size());
    int value = 0;
    const int answer = InputNumberInRange(&value, column, kArgumentLine, low, high);
    PopupClose(kCountPopupSize);
    if (answer == INPUT_ACCEPTED)
        *number = value;
    return answer;
}

// Codes 1 and 2 are also CODE_DECIMAL and CODE_HEX. They do not clash because the settings screen
// reads its keys in a loop of its own.
enum : int { CODE_FIGURES_AUTO = 1, CODE_FIGURES_ASK = 2, CODE_SPACE_OFF = 10, CODE_SPACE_ASK = 11 };
constexpr MenuRecord kFiguresMenu = {{{53, MENU_ACTION_CONTROL, CODE_FIGURES_AUTO},
                                       {372, MENU_ACTION_CONTROL, CODE_FIGURES_ASK}}};
constexpr MenuRecord kSpaceMenu = {{{18, MENU_ACTION_CONTROL, CODE_SPACE_OFF},
                                     {17, MENU_ACTION_CONTROL, CODE_SPACE_ASK}}};
// The main screen uses menus 0 and 1, so this id leaves them in place.
constexpr int kSettingsMenuId = 2;

// Blanks all seven lines first, since the calculation screen's text is still there when the
// settings open.
void DrawSettings(const FigureState& state, int selected)
{
    for (int line = 1; line <= 7; ++line)
        TextLine(line, "");
    const std::string figures = state.figures == 0 ? "Auto" : "Fig" + std::to_string(state.figures);
    const std::string space = state.space == 0 ? "OFF" : std::to_string(state.space) + "Char";
    TextLine(1, ("Figure      :" + figures).c_str(), selected == 0);
    TextLine(2, ("Space       :" + space).c_str(), selected == 1);
}

} // namespace
} // namespace figure_screen

int FigureCountPopup(FigureState* state)
{
    PopupOpen(figure_screen::kCountPopupSize);
    DrawPopupFrame(figure_screen::kCountPopupSize);
    figure_screen::PopupLine(figure_screen::kPopupTextColumn, 2, "Display Figure");
    figure_screen::PopupLine(figure_screen::kPopupTextColumn, 3, "  Now: " + figure_screen::FiguresNow(state->figures));
    // The prompt has 14 characters from column 4, so the input field below starts in column 18.
    // The two must change together.
    figure_screen::PopupLine(4, figure_screen::kArgumentLine, "[Auto:0/1-16]>");
    int figures = 0;
    const int answer = InputNumberInRange(&figures, 18, figure_screen::kArgumentLine, 0, 16);
    PopupClose(figure_screen::kCountPopupSize);
    if (answer == INPUT_ACCEPTED)
        state->figures = figures;
    return answer;
}

// Writes each change straight into the state, so EXIT does not undo earlier ones. Overlay menu and
// popup are closed in the reverse order of opening.
int FigureSettingsScreen(FigureState* state)
{
    PopupOpen(1);
    const OverlayMenu menu = OpenOverlayMenu(figure_screen::kSettingsMenuId, &figure_screen::kFiguresMenu);
    int selected = 0;
    std::int32_t code = 0;
    for (;;) {
        // Registered again on each pass, because the function keys belong to the selected line and
        // change with it.
        RegisterMenu(figure_screen::kSettingsMenuId, selected == 0 ? &figure_screen::kFiguresMenu : &figure_screen::kSpaceMenu);
        figure_screen::DrawSettings(*state, selected);
        DrawMenuBar();
        // Characters have no meaning here and are skipped before the control codes are looked at.
        if (GetKey(&code) == 1)
            continue;
        if (code == KEY_CTRL_EXE || code == KEY_CTRL_EXIT || code == KEY_CTRL_QUIT)
            break;
        // With two lines, up and down both move to the other one: 1 - 0 is 1 and 1 - 1 is 0.
        if (code == KEY_CTRL_UP || code == KEY_CTRL_DOWN)
            selected = 1 - selected;
        else if (code == figure_screen::CODE_FIGURES_AUTO && selected == 0)
            state->figures = 0;
        else if (code == figure_screen::CODE_FIGURES_ASK && selected == 0)
            figure_screen::AskNumber("Select", "  Display Figure", "   Fig[1-16]:", 1, 16, &state->figures);
        else if (code == figure_screen::CODE_SPACE_OFF && selected == 1)
            state->space = 0;
        else if (code == figure_screen::CODE_SPACE_ASK && selected == 1)
            figure_screen::AskNumber("", "  Digits Space", "Space[3-16]:", 3, 16, &state->space);
    }
    CloseOverlayMenu(menu);
    PopupClose(1);
    return code == KEY_CTRL_QUIT ? -1 : -2;
}

// Saves the mask and the two menu slots before replacing them. In between, Edit and View take
// turns on one FigureScreen, which holds the text, radices and settings until the screen is left.
int FigureCalcScreen()
{
    const std::uint16_t mask = GetKeyMenuMask();
    SetKeyMenuMask(figure_screen::kScreenMask);
    const MenuRecord* saved[2] = {};
    SaveMenuSlots(0, 1, saved);
    RegisterMenu(0, &figure_screen::kMainMenu);
    RegisterMenu(1, &figure_screen::kSuffixMenu);
    MenuContextScope menuContext(0);
    for (int line = 1; line <= 7; ++line)
        figure_screen::TextLine(line, "");
    LocateText(6, 1);
    ShowInputModeCursor();
    figure_screen::FigureScreen screen{};
    // The work is in the condition: Edit returning true hands a result to View, View returning
    // true goes back to Edit, and false from either ends the screen.
    while (screen.Edit() && screen.View()) {
    }
    CursorOff();
    // SetInputRadix may have left the hexadecimal mode in the setup, where it would outlast this
    // screen.
    SetupSet(SETUP_MODE, figure_screen::kSetupModeDecimal);
    // Closed by hand so that the menu context ends before the slots are restored, not at the end
    // of the function.
    menuContext.Close();
    RestoreMenuSlots(0, 1, saved);
    ClearKeyMenuMask();
    SetKeyMenuMask(mask);
    return 0;
}
