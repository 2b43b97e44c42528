// Letters are variables everywhere except in the spreadsheet application,
// where a letter followed by a row number (or '$') names a cell.
#include "calcsys/eval/LetterOperands.h"

#include "calcsys/eval/SheetCells.h"
#include "calcsys/eval/LineDocAnswers.h"
#include "calcsys/eval/EvalErrors.h"
#include "calcsys/memory/AlphaVariables.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/eval/OperationDispatch.h"
#include "calcsys/numbers/ErrorNumbers.h"
#include "calcsys/shell/AppManager.h"

#include <cstring>

namespace letter_operands {
namespace {

constexpr const char* kSheetFolder = "@SSHEET";
constexpr TokByte kDollar = '$';
constexpr std::uint8_t kTokRange = ':';
constexpr unsigned kTokAns = 0xC0;
constexpr unsigned kTokTheta = 0xCE;
constexpr unsigned kTokR = 0xCD;
constexpr int kMaxRowDigits = 3;

std::uint8_t GraphVariableBits() { return SetupGetByte(SETUP_GRAPH_EVAL) & kGraphVariableMask; }

bool IsLetterByte(TokByte b) { return b >= 'A' && b <= 'Z'; }

// A row of one to three digits, the first non-zero, optionally after '$';
// 0 when there is none at p (p is not moved then).
int ReadRow(const TokByte** p)
{
    // Works on a copy so that a '$' without a row behind it is not consumed either.
    const TokByte* q = *p;
    if (*q == kDollar) ++q;
    if (*q < '1' || *q > '9') return 0;
    int row = 0, digits = 0;
    // The digit limit bounds the row at 999: "$12" gives 12, while "1234" gives 123 and leaves the
    // read position on the 4.
    while (digits < kMaxRowDigits && *q >= '0' && *q <= '9') {
        row = row * 10 + (*q++ - '0');
        ++digits;
    }
    *p = q;
    return row;
}

bool StacksEmpty(const EvalStacks* s)
{
    return s->values->count == 0 && s->operators->count == 0 && s->calls->count == 0;
}

// The cell's value; the read position stands behind the row.
int CellValue(int column, int row, complex_bcd* result, const TokByte** readPos, TokenCell* cell,
              EvalStacks* stacks)
{
    cell->lead = '0'; // a fresh read: any non-end lead
    NextToken(cell, readPos);
    // The token behind the reference is checked before the cell is evaluated, so a range such as
    // A1:B2 is a syntax error here and not the value of its first cell.
    if (!CheckAfterOperand(cell) || cell->lead == kTokRange) return EvalErrSyntax(result);
    // An empty cell answers false with a zero, which stands as the operand 0.
    const CellRef ref{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
    if (EvalCellReference(ref, result) || ValueErrorCode(result) == 0) return 1;
    // Any other error stays in the result as EvalCellReference left it.
    if (ValueErrorCode(result) != kErrTextCell) return 0;
    // Success is answered although the result still holds kErrTextCell, so the caller must look at
    // the error code to recognise a text cell. With anything pending on one of the stacks the text
    // would be an operand, and the error becomes kErrTextInFormula.
    if (IsStatementEnd(cell) && StacksEmpty(stacks)) return 1; // the text cell is the whole expression
    MakeErrorResult(kErrTextInFormula, result);
    return 0;
}

// Letter L at the read position in the spreadsheet: -1 when no row follows
// (L is a letter variable), else the handler's answer.
int LetterCellReference(unsigned letter, complex_bcd* result, const TokByte** readPos, TokenCell* cell,
                        EvalStacks* stacks)
{
    const TokByte* p = *readPos;
    const int row = ReadRow(&p);
    if (row == 0) return -1;
    *readPos = p;
    // The letter minus '@' gives a 1-based column: 'A' is 1, 'Z' is 26.
    return CellValue(static_cast<int>(letter) - '@', row, result, readPos, cell, stacks);
}

int GraphLetter(std::uint8_t needed, complex_bcd* result, const TokByte** readPos, TokenCell* cell,
                EvalStacks* stacks)
{
    const std::uint8_t bits = GraphVariableBits();
    // No bits set means no restriction. With bits 0x09 both X and T pass; with 0x10 alone every
    // graph variable is refused, because the list-element bit counts as a restriction but grants
    // none. A needed value of 0 can never match, so it passes only when no bit is set.
    if (bits != 0 && (bits & needed) == 0) return EvalErrSyntax(result);
    return LetterOperand(result, readPos, cell, stacks);
}

} // namespace
} // namespace letter_operands

// Fetches the stored value and, when the Mode byte is not 0, converts it in place; mode 1 is told
// apart from the other base-n modes by the last argument of FromBaseNResult. A failed conversion
// leaves its error value in the result and answers 0.
int LetterValue(unsigned token, complex_bcd* result)
{
    std::memset(result, 0, sizeof *result);
    AlphaGet(token, result);
    const int mode = SetupGetByte(SETUP_MODE);
    if (mode == 0) return 1;
    // Must come before the conversion, which is meant for a real value only.
    if (ValueIsComplex(result) == 1) return EvalErrMath(result);
    FromBaseNResult(result, result, mode == 1 ? 1 : 0);
    return ValueErrorCode(result) == 0 ? 1 : 0;
}

// The letter is taken from the cell first, since the cell reference path overwrites the cell. On
// success the cell holds the token behind the operand; when LetterValue fails, cell and read
// position stay where they were.
int LetterOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    const unsigned letter = cell->lead;
    if (IsCurrentFolder(letter_operands::kSheetFolder) && letter_operands::IsLetterByte(static_cast<TokByte>(letter))) {
        const int answer = letter_operands::LetterCellReference(letter, result, readPos, cell, stacks);
        // Both 0 and 1 are final answers; only -1, no row behind the letter, falls through to the
        // variable of that name.
        if (answer >= 0) return answer;
    }
    if (!LetterValue(letter, result)) return 0;
    NextToken(cell, readPos);
    return 1;
}

int XVarOperand(complex_bcd* r, const TokByte** p, TokenCell* c, EvalStacks* s)
{
    return letter_operands::GraphLetter(kGraphAllowX, r, p, c, s);
}

int TVarOperand(complex_bcd* r, const TokByte** p, TokenCell* c, EvalStacks* s)
{
    return letter_operands::GraphLetter(kGraphAllowT, r, p, c, s);
}

// Needing no bit makes Y a syntax error as soon as any graph restriction is active.
int YVarOperand(complex_bcd* r, const TokByte** p, TokenCell* c, EvalStacks* s) { return letter_operands::GraphLetter(0, r, p, c, s); }

int CellRefOperand(complex_bcd* result, const TokByte** readPos, TokenCell* cell, EvalStacks* stacks)
{
    // Here the column letter is still unread at the read position, whereas LetterOperand finds it
    // already in the cell. The copy p is written back only once letter and row are both found; a
    // missing row is an error, with no fallback to a variable.
    const TokByte* p = *readPos;
    if (!IsCurrentFolder(letter_operands::kSheetFolder) || !letter_operands::IsLetterByte(*p)) return EvalErrSyntax(result);
    const int column = *p++ - '@';
    const int row = letter_operands::ReadRow(&p);
    if (row == 0) return EvalErrSyntax(result);
    *readPos = p;
    return letter_operands::CellValue(column, row, result, readPos, cell, stacks);
}

int ThetaVarOperand(complex_bcd* result)
{
    const std::uint8_t bits = letter_operands::GraphVariableBits();
    if (bits != 0 && (bits & kGraphAllowTheta) == 0) return EvalErrSyntax(result);
    return LetterValue(letter_operands::kTokTheta, result);
}

int RVarOperand(complex_bcd* result)
{
    // No bit grants r, so any active restriction refuses it, unlike theta, which has its own.
    if (letter_operands::GraphVariableBits() != 0) return EvalErrSyntax(result);
    return LetterValue(letter_operands::kTokR, result);
}

int AnsOperand(complex_bcd* result)
{
    // While a document line is calculated, the answer comes from the document instead of the Ans
    // variable, and it skips the base-n conversion in LetterValue.
    if (SetupGetByte(SETUP_EVAL_STATE) & kEvalDocumentLine) {
        std::memset(result, 0, sizeof *result);
        return DocLastNumericAnswer(result);
    }
    return LetterValue(letter_operands::kTokAns, result);
}

int PiOperand(complex_bcd* result)
{
    std::memset(result, 0, sizeof *result);
    RealPi(&result->re);
    return 1;
}

int ImaginaryUnitOperand(complex_bcd* result)
{
    std::memset(result, 0, sizeof *result);
    // The flag on the zero real part marks the value as complex, giving 0 + 1i; without it
    // ValueStackPush would store one entry and lose the imaginary part.
    result->re.b[0] = kValueComplexFlag;
    RealOne(&result->im);
    return 1;
}
