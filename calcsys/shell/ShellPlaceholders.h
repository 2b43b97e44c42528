// Stand-ins for screens that GetKey and the capture popup call before those
// screens are built. Each gives its operation's failure result, and counts
// its calls so that tests can tell that a path reached it.
#pragma once

// The catalog popup: the token code of the chosen row, or 0. Stands in with
// 0 (nothing chosen), so the catalog key hands out nothing.
unsigned CatalogPopupPlaceholder();

// What the diagnostic stand-in is asked for.
enum : int {
    DIAGNOSTIC_ACCESS_CHECK = 0, // may EXE in an alpha lock reach the test mode? 1 or 0
    DIAGNOSTIC_TEST_MODE = 1,    // run the hidden test mode
};
// Stands in for the diagnostic access test and the hidden test mode: access
// is refused (0), and the test mode runs nothing (0).
int DiagnosticAccessPlaceholder(int request);

// The two-digit input field at (column, line): 0 for EXE with the digits in
// text, -1 QUIT, -2 EXIT. Stands in with -2 (EXIT), text untouched.
int TwoDigitInputPlaceholder(char* text, int column, int line);

struct ShellPlaceholderCalls {
    int catalog;
    int accessCheck;
    int testMode;
    int twoDigitInput;
};
ShellPlaceholderCalls GetShellPlaceholderCalls();
