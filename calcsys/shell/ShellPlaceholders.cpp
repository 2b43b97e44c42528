// Stand-ins for screens not built yet.
#include "calcsys/shell/ShellPlaceholders.h"

namespace {
ShellPlaceholderCalls g_calls;
constexpr int kAccessRefused = 0;
constexpr int kExit = -2;
} // namespace

unsigned CatalogPopupPlaceholder()
{
    ++g_calls.catalog;
    return 0;
}

int DiagnosticAccessPlaceholder(int request)
{
    if (request == DIAGNOSTIC_TEST_MODE)
        ++g_calls.testMode;
    else
        ++g_calls.accessCheck;
    return kAccessRefused;
}

int TwoDigitInputPlaceholder(char* /*text*/, int /*column*/, int /*line*/)
{
    ++g_calls.twoDigitInput;
    return kExit;
}

ShellPlaceholderCalls GetShellPlaceholderCalls()
{
    return g_calls;
}
