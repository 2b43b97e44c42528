// The calculator error numbers: one vocabulary for the whole calculator
// system. An error value carries one in byte 1, routines return one (0 for
// no error), and the error box shows its text. Each name follows the text
// the error box shows for it.
#pragma once

// Signed, like the int results that carry them.
enum ValueErrorNumber : int {
    kErrBreak = 1,
    kErrSyntax = 2,
    kErrMath = 3, // "Ma ERROR"
    kErrMemory = 4,
    kErrGo = 5,
    kErrNesting = 6,
    kErrStack = 7,
    kErrArgument = 8,
    kErrDimension = 9,
    kErrCom = 10,
    kErrTransmit = 11,
    kErrReceive = 12,
    kErrMemoryFull = 13,
    kErrUndefined = 14,
    kErrOverflow = 15,
    kErrDomain = 16,
    kErrNonReal = 17,
    kErrNoSolution = 18,
    kErrMismatch = 19,
    kErrNoVariable = 20,
    kErrNotFound = 21,
    kErrApplication = 22,
    kErrSystem = 23,
    kErrAlreadyExists = 24,
    kErrComplexInList = 25,
    kErrComplexInMatrix = 26,
    kErrCantSolve = 27, // the one error box with four lines
    kErrRange = 28,
    kErrTimeOut = 29,
    kErrCondition = 30,
    // Shown as Syntax ERROR: a formula met text where a number belongs, and
    // a cell reference whose cell holds text.
    kErrTextInFormula = 31,
    kErrTextCell = 32,
    // Shown as Range ERROR: a sheet range that does not fit (rows pushed
    // past the sheet's end, a block where a row or a column belongs).
    kErrSheetRange = 33,
    kErrCircular = 34,
    kErrNoRealRoots = 35,
    kErrVersion = 36,
    kErrCard = 37,
    kErrCardProtected = 38,
    kErrInvalidCard = 39,
    kErrNoCard = 40,
    kErrCardFull = 41,
    kErrStorageFull = 42,
    kErrData = 43,
    kErrInvalidName = 44,
    kErrDataProtected = 45,
    kErrTooManyData = 46,
};
// The highest calculator error number: an error value with a larger code
// (a stored cell may hold any bytes) names no error.
inline constexpr unsigned kErrLastNumber = kErrTooManyData;
