// Stand-ins for applications not built yet.
#include "calcsys/shell/AppPlaceholders.h"

#include "calcsys/shell/AppManager.h"
#include "calcsys/shell/FunctionKeyMenus.h"
#include "calcsys/shell/GetKey.h"
#include "calcsys/shell/ScreenBuffer.h"
#include "calcsys/shell/TextGrid.h"

#include <string>

namespace {

// Runs a screen that counts its start, then redraws itself and waits in GetKey in an endless loop.
// Since the loop has no exit, the entry ends only when its frames are unwound, and the destructor
// of a local object counts that. Both counts live in g_calls, which callers receive as a copy.
ApplicationPlaceholderCalls g_calls;
constexpr int kBarKeys = 6;
constexpr int kLastColumn = 21;

// Counts the entries whose frames are given up without returning.
struct UnwindCounter {
    // Copying is barred because a copy's destructor would count the same entry a second time.
    UnwindCounter(const UnwindCounter&) = delete;
    UnwindCounter& operator=(const UnwindCounter&) = delete;
    UnwindCounter() = default;
    ~UnwindCounter() { ++g_calls.unwinds; }
};

void PrintLine(int line, const std::string& text)
{
    LocateText(1, line);
    PrintTextMode(1, text.c_str(), kLastColumn); // blanks after the text up to the line's end
}

void DrawEmptyBar()
{
    static const std::uint8_t kBlank[kMenuIconBytes] = {};
    for (int n = 0; n < kBarKeys; ++n)
        DrawFKeyLabel(n, kBlank);
}

} // namespace

int ApplicationPlaceholderMain(int /*first*/, std::uint16_t /*subMode*/)
{
    ++g_calls.starts;
    // Built after the start is counted, so unwinds cannot exceed starts; the difference is the
    // number of entries still live.
    const UnwindCounter counter;
    std::int32_t lastKey = 0;
    int keys = 0;
    ClearVram();
    for (;;) {
        char folder[9];
        GetCurrentFolder(folder);
        PrintLine(1, folder);
        PrintLine(2, "key " + std::to_string(lastKey));
        PrintLine(3, "keys " + std::to_string(keys));
        DrawEmptyBar();
        DisplayUpdate();
        GetKey(&lastKey);
        ++keys;
    }
}

ApplicationPlaceholderCalls GetApplicationPlaceholderCalls()
{
    return g_calls;
}
