// The days-calculation family's screens: the input screen, the date popups,
// the entry of D and the result screen.
#include "calcsys/apps/finance/FinanceFamilies.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "calcsys/memory/FinanceMemory.h"
#include "calcsys/apps/finance/FinanceDays.h"
#include "calcsys/apps/finance/FinanceScreen.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/numbers/FractionParts.h"
#include "calcsys/numbers/NumberText.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/shell/ErrorBox.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/InputLines.h"
#include "calcsys/shell/PopupScreenSave.h"
#include "calcsys/shell/PopupUtilities.h"
#include "calcsys/shell/SetupScreen.h"
#include "calcsys/shell/TextGrid.h"

namespace days_screens {
namespace {

constexpr int kTitleMessage = 300;
constexpr int kInputDateMessage = 686;
constexpr int kMonthMessage = 687;
constexpr int kDayMessage = 688;
constexpr int kYearMessage = 689;
constexpr int kPopupSize = 5;
constexpr int kFrameSize = 4;
constexpr int kPopupLine = 5;
constexpr int kLastLine = 4;
constexpr std::int32_t kPeriod = 1;
constexpr std::int32_t kAddDays = 2;
constexpr std::int32_t kSubtractDays = 3;
constexpr std::int32_t kRepeat = 1;
const MenuRecord kEmptyMenu = {};

const MenuRecord kInputMenu = {{menu_item::Ctl(812, kPeriod), menu_item::Ctl(813, kAddDays),
                                menu_item::Ctl(814, kSubtractDays), menu_item::None, menu_item::None,
                                menu_item::None}};
const MenuRecord kResultMenu = {
    {menu_item::Ctl(697, kRepeat), menu_item::None, menu_item::None, menu_item::None, menu_item::None,
     menu_item::None}};

struct Date {
    int year, month, day;
};

int Word(const std::uint8_t* image, int offset)
{
    // The low byte comes first: 1997 is stored as CD 07, and 0xCD + 0x07 * 256 gives 1997 again.
    return image[offset] | image[offset + 1] << 8;
}

// The counterpart of Word. Only the low 16 bits are kept, enough for the days, months and years
// that EnterFinanceDate has checked.
void PutWord(std::uint8_t* image, int offset, int value)
{
    image[offset] = static_cast<std::uint8_t>(value & 0xFF);
    image[offset + 1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
}

// d1 (line 2) or d2 (line 3) of the image: day, month, year words.
int DateOffset(int line)
{
    return line == 2 ? kFinanceD1Day : kFinanceD2Day;
}

Date DateAt(const std::uint8_t* image, int offset)
{
    // The image holds day, month, year while Date holds year, month, day, hence the falling
    // offsets.
    return {Word(image, offset + 4), Word(image, offset + 2), Word(image, offset)};
}

std::string DateLine(const char* label, const Date& d)
{
    std::string text = label;
    FormatFinanceDate(d.year, d.month, d.day, &text);
    return text;
}

void DrawInput(const FinanceScreenState& state)
{
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    DrawFinanceTitle(kTitleMessage, FinanceDateModeSuffix());
    DrawFinanceLine(2, state.cursorLine, DateLine("d1 =", DateAt(image, kFinanceD1Day)).c_str());
    DrawFinanceLine(3, state.cursorLine, DateLine("d2 =", DateAt(image, kFinanceD2Day)).c_str());
    oneside_bcd days{};
    std::memcpy(days.b, image + kFinanceDaysValue, kFinanceValueSize);
    DrawFinanceLine(4, state.cursorLine, FinanceValueLine("D  =", &days).c_str());
    ClearFinanceLines(5);
}

// One popup of the date entry: its frame and its two message lines.
class DatePopup {
public:
    // Opening and closing are tied to the object's life, so each return from a Read function, also
    // a cancelled one, closes its popup before the next one opens.
    explicit DatePopup(int message)
    {
        PopupOpen(kPopupSize);
        DrawPopupFrame(kFrameSize);
        PrintMessageAt(1, 2, kInputDateMessage);
        PrintMessageAt(1, 3, message);
    }
    ~DatePopup() { PopupClose(kPopupSize); }
    // A copy would close the same popup a second time.
    DatePopup(const DatePopup&) = delete;
    DatePopup& operator=(const DatePopup&) = delete;
};

// The month from the screen's key: 1-12, or 0 when cancelled.
int ReadMonth(const FinanceScreenState& state, int stored)
{
    const DatePopup popup(kMonthMessage);
    int entryMode = state.entryMode;
    // In entry mode 1 the key that opened the entry is handed on as the first key of the input, so
    // it is not lost. Otherwise the input starts with a cursor key and the stored month.
    std::int32_t key = entryMode == 1 ? static_cast<std::int32_t>(state.key) : KEY_CTRL_RIGHT;
    oneside_bcd value{};
    LongToValue(stored, &value);
    for (;;) {
        // A nonzero return counts as cancelled. It is passed on as 0, which no accepted month can
        // be.
        if (InputRealValue(entryMode == 1, key, kPopupLine, &value, "     M[1~12]: ") != 0) return 0;
        const std::int32_t month = ValueToLong(&value);
        if (month >= 1 && month <= 12) return month;
        ShowErrorBox(kErrMath);
        // The opening key must be used only once: the retry after an error starts as an ordinary
        // edit.
        entryMode = 0;
        key = KEY_CTRL_RIGHT;
    }
}

int ReadDay(int stored)
{
    const DatePopup popup(kDayMessage);
    LocateText(3, kPopupLine);
    PrintText("     D[1~31]:  ");
    // A stored day outside 1-31, such as 0, would be no valid start for the range input, so 1
    // takes its place. Whether the day fits the month is decided later in EnterFinanceDate,
    // because February needs the year.
    int day = stored >= 1 && stored <= 31 ? stored : 1;
    return InputNumberInRange(&day, 17, kPopupLine, 1, 31) == 0 ? day : 0;
}

// Unlike month and day, the year starts from an empty field and not from the stored one. The popup
// stays open until a year in range is typed or the input is cancelled.
int ReadYear()
{
    const DatePopup popup(kYearMessage);
    for (;;) {
        LocateText(3, kPopupLine);
        PrintText("     Y:        ");
        char text[8] = {};
        if (DigitFieldInput(text, 10, kPopupLine, 4) != 0) return 0;
        // Text without digits gives 0, which is out of range and leads to the error box, so it is
        // not mistaken for a cancel.
        const int year = std::atoi(text);
        if (year >= kFinanceFirstYear && year <= kFinanceLastYear) return year;
        ShowErrorBox(kErrArgument);
    }
}

// D on line 4: a whole number of days 1-72684; true when stored.
bool EnterDays(const FinanceScreenState& state)
{
    // The empty menu replaces the input screen's commands while D is typed; the scope lasts until
    // this function returns.
    const FinanceMenuScope scope(kEmptyMenu);
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    oneside_bcd value{};
    std::memcpy(value.b, image + kFinanceDaysValue, kFinanceValueSize);
    DrawMenuBar();
    const std::int32_t key = state.entryMode == 1 ? static_cast<std::int32_t>(state.key) : KEY_CTRL_RIGHT;
    if (InputRealValue(state.entryMode == 1, key, state.cursorLine, &value, "D  =") != 0) return false;
    oneside_bcd decimal{};
    // The checks and the store below both use the decimal form, so a D typed as a fraction is
    // judged and kept as a decimal.
    FractionToDecimal(&value, &decimal);
    oneside_bcd frac{};
    RealFrac(&decimal, &frac);
    const std::int32_t n = ValueToLong(&decimal);
    // Two zero leading bytes are taken as a fractional part of 0. An error from RealFrac also
    // makes the number not whole.
    const bool whole = ValueErrorCode(&frac) == 0 && frac.b[0] == 0 && frac.b[1] == 0;
    // The limits are those of the day numbers: 1 and 72684 pass, 0 and 72685 give the error box.
    if (ValueErrorCode(&decimal) != 0 || !whole || n < kFinanceFirstDay || n > kFinanceLastDay) {
        ShowErrorBox(kErrMath);
        return false;
    }
    std::memcpy(image + kFinanceDaysValue, decimal.b, kFinanceValueSize);
    if (!FinanceWriteSucceeded(WriteFinanceMemory(image))) {
        ShowErrorBox(kErrMemory);
        return false;
    }
    return true;
}

// An entry on the cursor line; the cursor moves down after a stored one.
void Enter(FinanceScreenState* state)
{
    const bool stored =
        state->cursorLine == kLastLine ? EnterDays(*state) : EnterFinanceDate(*state, state->cursorLine);
    if (stored && state->cursorLine < kLastLine) ++state->cursorLine;
}

} // namespace
} // namespace days_screens

// The image is read once before the popups, and the three words are put into it only after all of
// them have answered. Cancelling the year popup therefore also drops the new month and day.
bool EnterFinanceDate(const FinanceScreenState& state, int line)
{
    using namespace days_screens;
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    const int offset = DateOffset(line);
    const Date stored = DateAt(image, offset);
    const int month = ReadMonth(state, stored.month);
    if (month == 0) return false;
    const int day = ReadDay(stored.day);
    if (day == 0) return false;
    const int year = ReadYear();
    if (year == 0) return false;
    // Each part is in its own range by now, but the combination may not exist: 4/31 fails in any
    // year, and 2/29/1999 because 1999 is not divisible by 4.
    if (!FinanceDateValid(year, month, day)) {
        ShowErrorBox(kErrMath);
        return false;
    }
    PutWord(image, offset, day);
    PutWord(image, offset + 2, month);
    PutWord(image, offset + 4, year);
    if (!FinanceWriteSucceeded(WriteFinanceMemory(image))) {
        ShowErrorBox(kErrMemory);
        return false;
    }
    return true;
}

int DaysResultScreen(FinanceScreenState* state, int command)
{
    using namespace days_screens;
    const FinanceMenuScope scope(kResultMenu);
    std::uint8_t image[kFinanceMemorySize];
    ReadFinanceMemory(image);
    oneside_bcd result{};
    std::string line;
    if (command == kPeriod) {
        const Date d1 = DateAt(image, kFinanceD1Day);
        const Date d2 = DateAt(image, kFinanceD2Day);
        DaysBetweenDates(&result, d1.year, d1.month, d1.day, d2.year, d2.month, d2.day);
    } else {
        // Only d1 and D count here; d2 plays no part in a shift. Direction 0 adds, 1 subtracts.
        DateShift(&result, image, command == kAddDays ? 0 : 1);
    }
    // This must come before the value is used: DateFromDayNumber needs a real day number, and an
    // error must not reach Ans.
    if (ValueErrorCode(&result) != 0) {
        FinanceErrorExit(state, kErrMath);
        return 0;
    }
    if (command == kPeriod) {
        // Only the period goes to Ans. The result of a shift is a day number that serves just to
        // build the date text.
        StoreFinanceAns(&result);
        line = FinanceValueLine("Prd=", &result);
    } else {
        std::uint16_t y = 0, m = 0, d = 0;
        // Example: d1 = 1/1/1901 is day 1, and with D = 31 the sum is 32, which comes back as
        // 2/1/1901.
        DateFromDayNumber(&y, &m, &d, ValueToLong(&result));
        line = command == kAddDays ? "d+D=" : "d-D=";
        FormatFinanceDate(y, m, d, &line);
    }
    return RunFinanceResult(state, kTitleMessage, FinanceDateModeSuffix(), line, {});
}

int DaysCalculationScreen()
{
    using namespace days_screens;
    FinanceInputKeys keys;
    keys.draw = DrawInput;
    keys.enter = Enter;
    keys.up = [](FinanceScreenState* s) {
        if (s->cursorLine > 2) --s->cursorLine;
    };
    keys.down = [](FinanceScreenState* s) {
        if (s->cursorLine < kLastLine) ++s->cursorLine;
    };
    keys.isCommand = [](std::int32_t key) { return key == kPeriod || key == kAddDays || key == kSubtractDays; };
    // Adapts DaysResultScreen, which takes the command as an argument, to the callback's form; its
    // own return value is not needed, as this family hands over to no other.
    keys.result = [](FinanceScreenState* s) {
        DaysResultScreen(s, static_cast<int>(s->command));
        return 0;
    };
    return RunFinanceInput(kInputMenu, 0, keys);
}
