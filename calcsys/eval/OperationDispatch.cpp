/*
 * Runs the operators and functions of the evaluator: a token selects a value operation, the
 * operation writes the result cell, and the answer is 1, or 0 with an error value in that cell.
 * Stored lists and matrices enter as references into their items, made only after the item's size
 * agrees with its dimensions and unusable cells have been replaced. Binary and unary tokens first
 * read the Mode from the setup. In a base-n Mode few of them are allowed, and arithmetic goes
 * through ToBaseNOperand and FromBaseNResult so that operands and results are integers of the word
 * size.
 */
#include "calcsys/eval/OperationDispatch.h"

#include "calcsys/eval/LineDocAnswers.h"
#include "calcsys/eval/EvalStacks.h"
#include "calcsys/numbers/EvaluatorValues.h"
#include "calcsys/memory/MatrixListItems.h"
#include "calcsys/memory/McsImage.h"
#include "calcsys/memory/SetupArea.h"
#include "calcsys/numbers/BaseNWords.h"
#include "calcsys/numbers/ListWorkers.h"
#include "calcsys/numbers/MatrixWorkers.h"
#include "calcsys/numbers/RealOps.h"
#include "calcsys/numbers/ValueCell.h"
#include "calcsys/numbers/ValueLayer.h"

#include <cstring>

namespace operation_dispatch {
namespace {

constexpr std::uint8_t kPrefix = 0x7F;
constexpr int kMaxListNumber = 999;
constexpr int kMaxMatrixNumber = 99;
constexpr std::uint8_t kAnsToken = 0xC0;
// The header word takes bytes 12 to 15 of the 16-byte item header, and the element cells follow
// directly after it.
constexpr std::uint32_t kHeaderWord = 12;
constexpr std::uint32_t kHeaderSize = 16;
constexpr std::uint32_t kCell = 12;

// ---- references

bool InDocumentLine() { return (SetupGetByte(SETUP_EVAL_STATE) & kEvalDocumentLine) != 0; }

int MemoryError(complex_bcd* r)
{
    MakeErrorResult(kErrMemory, r);
    return 0;
}

// The item's data holds n real cells, or n real and n imaginary cells; any
// other size is refused so that nothing is read beyond the item.
int DataLayout(std::uint32_t size, std::uint32_t n)
{
    // This test must come first: the sizes are unsigned, and a shorter item would wrap around in
    // the subtraction.
    if (size < kHeaderSize) return -1;
    const std::uint32_t data = size - kHeaderSize;
    // With n = 3, an item of 52 bytes holds real cells and answers 1, and one of 88 bytes holds
    // complex cells and answers 0. An empty item with n = 0 meets this first test and counts as
    // real.
    if (data == n * kCell) return 1;
    if (data == 2 * n * kCell) return 0;
    return -1;
}

// Points the item's header word at its first element; the arena handle of
// that word.
// A stored cell is a number or an error value. A real cell marked as a list
// or matrix reference (a file may carry any bytes) holds no count, columns or
// handle that anything could use, and an error code above the last error
// number names no error; before the item becomes an operand, whose cells the
// workers read in place, such cells are written as Math ERROR.
void ClearReferenceMarks(std::uint8_t* item, std::uint32_t n)
{
    std::uint8_t* cells = item + kHeaderSize;
    for (std::uint32_t k = 0; k < n; ++k) {
        // The cell is examined in a local copy and written back only when it is replaced. The
        // write goes to the stored item itself, so the replacement outlasts the evaluation.
        oneside_bcd cell;
        std::memcpy(cell.b, cells + k * kCell, kCell);
        if (ValueKind(&cell) < 2 && ValueErrorCode(&cell) <= kErrLastNumber) continue;
        MakeErrorValue(kErrMath, &cell);
        std::memcpy(cells + k * kCell, cell.b, kCell);
    }
}

// The word receives the arena offset of the first element, and the offset of the word itself goes
// into the reference, so the cells are reached in two steps. Both reference makers write the word
// anew each time, because it has to match the place where the item lies now.
std::uint32_t PointHeaderWord(std::uint8_t* item)
{
    const std::uint32_t word = McsArenaOffset(item + kHeaderWord);
    McsSet32(word, McsArenaOffset(item + kHeaderSize));
    return word;
}

// ---- the value operations by signature

using WithMode = complex_bcd* (*)(const complex_bcd*, const complex_bcd*, complex_bcd*, int);
using Plain = complex_bcd* (*)(const complex_bcd*, const complex_bcd*, complex_bcd*);
using UnaryWithMode = complex_bcd* (*)(const complex_bcd*, complex_bcd*, int);
using UnaryAngle = complex_bcd* (*)(const complex_bcd*, complex_bcd*, int, int);
using UnaryPlain = complex_bcd* (*)(const complex_bcd*, complex_bcd*);
using InPlace = int (*)(complex_bcd*);

// Kind -1 marks an error value. The result cell alone decides the answer, and the pointers that
// the operations return are not used.
int Answer(const complex_bcd* r) { return ValueKind(r) == -1 ? 0 : 1; }

int ArgumentError(complex_bcd* r)
{
    MakeErrorResult(kErrArgument, r);
    return 0;
}

// The operation of a token: exactly one pointer set; unit marks the angle
// unit as the extra argument of the binary ones.
struct BinaryEntry {
    std::uint8_t first, second;
    WithMode withMode;
    Plain plain;
    bool unit;
};

// Here the int parameter carries the angle unit, where the other WithMode entries take the mode.
// The unit flag of the table row makes ApplyBinaryToken pass u instead of m.
complex_bcd* FromPolarEntry(const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int u)
{
    return ValueFromPolar(a, b, r, u);
}

// A second byte of 0 only fills the field for one-byte tokens and is not compared.
// ApplyBinaryToken calls withMode whenever plain is null, so a new row must set one of the two.
// The comparison, multiply, add, subtract, divide and bit tokens are also listed in
// BaseNArithmetic or BaseNPlainBinary, which decide what base-n Modes accept.
constexpr BinaryEntry kBinary[] = {
    {0x3D, 0, nullptr, ValueEqual, false},         {0x11, 0, nullptr, ValueNotEqual, false},
    {0x3C, 0, nullptr, ValueLess, false},          {0x3E, 0, nullptr, ValueGreater, false},
    {0x10, 0, nullptr, ValueLessEqual, false},     {0x12, 0, nullptr, ValueGreaterEqual, false},
    {0x89, 0, ValueAdd, nullptr, false},           {0x99, 0, ValueSubtract, nullptr, false},
    {0xA9, 0, ValueMultiply, nullptr, false},      {0xF8, 0, ValueMultiply, nullptr, false},
    {0xFA, 0, ValueMultiply, nullptr, false},      {0xB9, 0, ValueDivide, nullptr, false},
    {0xA8, 0, ValuePower, nullptr, false},         {0xB8, 0, ValueNthRoot, nullptr, false},
    {0x88, 0, nullptr, ValuePermutations, false},  {0x98, 0, nullptr, ValueCombinations, false},
    {0xBA, 0, nullptr, ValueBitAnd, false},        {0xAA, 0, nullptr, ValueBitOr, false},
    {0x9A, 0, nullptr, ValueBitXor, false},        {0x8A, 0, nullptr, ValueBitXnor, false},
    {kPrefix, 0x54, FromPolarEntry, nullptr, true}, {kPrefix, 0xB0, nullptr, ValueLogicalAnd, false},
    {kPrefix, 0xB1, nullptr, ValueLogicalOr, false},
};

// Each row sets one of the four pointers. ApplyUnaryToken tests inPlace, withMode and angle in
// that order and then calls plain without a test, so a row with none set would call through a null
// pointer.
struct UnaryEntry {
    std::uint8_t first, second;
    UnaryWithMode withMode;
    UnaryAngle angle;
    UnaryPlain plain;
    InPlace inPlace;
};

// Both 0x87 and 0xB7 negate. The base-n branch of ApplyUnaryToken names these two and 0xA7 by
// value, so a change of those tokens must be made there too.
constexpr UnaryEntry kUnary[] = {
    {0x81, 0, nullptr, ValueSin, nullptr, nullptr},   {0x82, 0, nullptr, ValueCos, nullptr, nullptr},
    {0x83, 0, nullptr, ValueTan, nullptr, nullptr},   {0x91, 0, nullptr, ValueAsin, nullptr, nullptr},
    {0x92, 0, nullptr, ValueAcos, nullptr, nullptr},  {0x93, 0, nullptr, ValueAtan, nullptr, nullptr},
    {0xA1, 0, ValueSinh, nullptr, nullptr, nullptr},  {0xA2, 0, ValueCosh, nullptr, nullptr, nullptr},
    {0xA3, 0, ValueTanh, nullptr, nullptr, nullptr},  {0xB1, 0, ValueAsinh, nullptr, nullptr, nullptr},
    {0xB2, 0, ValueAcosh, nullptr, nullptr, nullptr}, {0xB3, 0, ValueAtanh, nullptr, nullptr, nullptr},
    {0x85, 0, ValueLn, nullptr, nullptr, nullptr},    {0x95, 0, ValueLog, nullptr, nullptr, nullptr},
    {0xA5, 0, ValueExp, nullptr, nullptr, nullptr},   {0xB5, 0, ValuePow10, nullptr, nullptr, nullptr},
    {0x86, 0, ValueSqrt, nullptr, nullptr, nullptr},  {0x96, 0, ValueCubeRoot, nullptr, nullptr, nullptr},
    {0x97, 0, ValueAbs, nullptr, nullptr, nullptr},   {0xA6, 0, ValueInt, nullptr, nullptr, nullptr},
    {0xB6, 0, ValueFrac, nullptr, nullptr, nullptr},  {0xDE, 0, ValueIntg, nullptr, nullptr, nullptr},
    {0x87, 0, ValueNegate, nullptr, nullptr, nullptr}, {0xB7, 0, ValueNegate, nullptr, nullptr, nullptr},
    {0xA7, 0, nullptr, nullptr, ValueBitNot, nullptr}, {0xFB, 0, nullptr, nullptr, nullptr, ValueNormalP},
    {0xFC, 0, nullptr, nullptr, nullptr, ValueNormalQ}, {0xFD, 0, nullptr, nullptr, nullptr, ValueNormalR},
    {0xFE, 0, nullptr, nullptr, nullptr, ValueNormalT}, {kPrefix, 0x21, nullptr, nullptr, ValueDet, nullptr},
    {kPrefix, 0x22, nullptr, ValueArg, nullptr, nullptr}, {kPrefix, 0x23, nullptr, nullptr, ValueConjugate, nullptr},
    {kPrefix, 0x24, nullptr, nullptr, ValueRealPart, nullptr}, {kPrefix, 0x25, nullptr, nullptr, ValueImagPart, nullptr},
    {kPrefix, 0x41, nullptr, nullptr, ValueTrn, nullptr}, {kPrefix, 0x46, nullptr, nullptr, ValueDim, nullptr},
    {kPrefix, 0x48, nullptr, nullptr, ValueIdentity, nullptr}, {kPrefix, 0x4C, nullptr, nullptr, ValueSum, nullptr},
    {kPrefix, 0x4D, nullptr, nullptr, ValueProd, nullptr}, {kPrefix, 0x4E, nullptr, nullptr, ValuePercent, nullptr},
    {kPrefix, 0x4F, nullptr, nullptr, ValueCuml, nullptr}, {kPrefix, 0xB3, nullptr, nullptr, ValueLogicalNot, nullptr},
};

// Postfix tokens are single bytes, so there is no second field. Unlike the angle functions of
// UnaryEntry, a unit function gets the angle unit without the mode. Here too plain is called
// untested as the last choice.
struct PostfixEntry {
    std::uint8_t token;
    UnaryWithMode withMode;
    complex_bcd* (*unit)(const complex_bcd*, complex_bcd*, int);
    UnaryPlain plain;
    InPlace inPlace;
};

constexpr PostfixEntry kPostfix[] = {
    {0x8B, ValueSquare, nullptr, nullptr, nullptr},      {0x9B, ValueReciprocal, nullptr, nullptr, nullptr},
    {0xAB, nullptr, nullptr, ValueFactorial, nullptr},   {0x9C, nullptr, ValueFromDegrees, nullptr, nullptr},
    {0xAC, nullptr, ValueFromRadians, nullptr, nullptr}, {0xBC, nullptr, ValueFromGrads, nullptr, nullptr},
    {0xCB, nullptr, nullptr, nullptr, ValueEstimateX},   {0xCC, nullptr, nullptr, nullptr, ValueEstimateY},
};

// The second byte is read only after the prefix, so a one-byte token may stand at the end of its
// buffer. The bytes 0x7F 0xB0 find ValueLogicalAnd, while 0xB0 alone matches no binary row. Null
// means that the table has no such token.
template <typename Entry, std::size_t N>
const Entry* Find(const Entry (&table)[N], const std::uint8_t* token)
{
    for (const Entry& e : table)
        if (e.first == token[0] && (token[0] != kPrefix || e.second == token[1])) return &e;
    return nullptr;
}

// The in-place statistics run on the operand cell, which is then the result.
int RunInPlace(InPlace f, const complex_bcd* a, complex_bcd* r)
{
    // The copy keeps the operand unchanged and also lets r be the same cell as a. What f returns
    // is ignored; a failure shows as an error value in the cell.
    complex_bcd cell = *a;
    f(&cell);
    *r = cell;
    return Answer(r);
}

// ---- base-n mode

int BaseNMode() { return SetupGetByte(SETUP_MODE); }

// Both ends belong to the word, so 16 bits take -32768 to 32767. Any word mode other than
// kBitWords16 means 32 bits.
bool WithinWord(const oneside_bcd* v, int wordMode)
{
    oneside_bcd low{}, high{};
    if (wordMode == kBitWords16) {
        RealInt16Min(&low);
        RealInt16Max(&high);
    } else {
        RealInt32Min(&low);
        RealInt32Max(&high);
    }
    return RealIsGreaterEqual(v, &low) == 1 && RealIsLessEqual(v, &high) == 1;
}

complex_bcd* IntegerPart(const complex_bcd* v, complex_bcd* r)
{
    // The real part is copied before r is written, because r may be the same cell as v, as it is
    // when BaseNBinary converts its result in place.
    const oneside_bcd x = v->re;
    RealZero(&r->im);
    RealInt(&x, &r->re);
    return r;
}

complex_bcd* MathError(complex_bcd* r)
{
    MakeErrorResult(kErrMath, r);
    return r;
}

// The operands are cut to integers of the word, the operation runs, and its result is brought back
// into the word in the same cell. An operand that cannot be converted reaches op as an error
// value, so an operation used here has to pass such a value on.
int BaseNBinary(WithMode op, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int m, int wordMode)
{
    complex_bcd x{}, y{};
    ToBaseNOperand(a, &x, wordMode);
    ToBaseNOperand(b, &y, wordMode);
    op(&x, &y, r, m);
    FromBaseNResult(r, r, wordMode);
    return Answer(r);
}

// Null means that the token is not arithmetic, and ApplyBinaryToken then asks BaseNPlainBinary.
// Addition and subtraction take other functions here than in kBinary.
WithMode BaseNArithmetic(std::uint8_t token)
{
    switch (token) {
    case 0x89: return ValueAddPlain;
    case 0x99: return ValueSubtractPlain;
    case 0xA9: case 0xF8: case 0xFA: return ValueMultiply;
    case 0xB9: return ValueDivide;
    default: return nullptr;
    }
}

// The comparisons and bit operations, which a base-n Mode runs through the normal table, without
// ToBaseNOperand or FromBaseNResult around them.
bool BaseNPlainBinary(std::uint8_t token)
{
    switch (token) {
    case 0x3D: case 0x11: case 0x3C: case 0x3E: case 0x10: case 0x12:
    case 0xBA: case 0xAA: case 0x9A: case 0x8A: return true;
    default: return false;
    }
}

} // namespace
} // namespace operation_dispatch

// ---- references

int ListRefByFileAndNumber(int file, int number, complex_bcd* r)
{
    // The range is checked before the name is built, which limits the digits that go into the
    // 12-byte buffer.
    if (file < 0 || file > operation_dispatch::kMaxListNumber || number < 0 || number > operation_dispatch::kMaxListNumber) return operation_dispatch::MemoryError(r);
    char name[12] = {};
    ListItemName(file, number, name);
    std::uint32_t size = 0;
    std::uint8_t* item = nullptr;
    if (McsPointerByKind(MCS_KIND_LIST, name, &size, &item) != MCS_OK || item == nullptr) return operation_dispatch::MemoryError(r);
    // The element count and the item size come from separate calls, so DataLayout has to confirm
    // that they agree before ClearReferenceMarks walks over n cells and writes into the item.
    const int n = ListGetSize(file, number);
    const int real = operation_dispatch::DataLayout(size, static_cast<std::uint32_t>(n));
    if (real < 0) return operation_dispatch::MemoryError(r);
    operation_dispatch::ClearReferenceMarks(item, static_cast<std::uint32_t>(n));
    MakeListRef(r, operation_dispatch::PointHeaderWord(item), n, real);
    return 1;
}

int ListRefByNumber(int number, complex_bcd* r)
{
    // Number 0 in a document line is answered by FindLastListAnswer; elsewhere it is the stored
    // item 0 of file 0.
    if (number == 0 && operation_dispatch::InDocumentLine()) return FindLastListAnswer(r);
    return ListRefByFileAndNumber(0, number, r);
}

int MatrixRefByToken(std::uint8_t token, complex_bcd* r)
{
    if (token == operation_dispatch::kAnsToken) return operation_dispatch::InDocumentLine() ? FindLastMatrixAnswer(r) : MatrixRefByNumber(0, r);
    // The letters A to Z become the matrices 1 to 26. Any other token is sent on as -1, which
    // fails the range check of MatrixRefByNumber and gives Memory ERROR.
    if (token >= 'A' && token <= 'Z') return MatrixRefByNumber(token - 'A' + 1, r);
    return MatrixRefByNumber(-1, r);
}

int MatrixRefByNumber(int number, complex_bcd* r)
{
    if (number < 0 || number > operation_dispatch::kMaxMatrixNumber) return operation_dispatch::MemoryError(r);
    char name[12] = {};
    MatItemName(number, name);
    int rows = 0, columns = 0;
    // The dimensions start at 0 and go into the reference only after the item has been found and
    // DataLayout has matched rows times columns with its size.
    MatGetSize(number, &rows, &columns);
    std::uint32_t size = 0;
    std::uint8_t* item = nullptr;
    if (McsPointerByKind(MCS_KIND_MATRIX, name, &size, &item) != MCS_OK || item == nullptr) return operation_dispatch::MemoryError(r);
    const int real = operation_dispatch::DataLayout(size, static_cast<std::uint32_t>(rows * columns));
    if (real < 0) return operation_dispatch::MemoryError(r);
    operation_dispatch::ClearReferenceMarks(item, static_cast<std::uint32_t>(rows * columns));
    MakeMatrixRef(r, operation_dispatch::PointHeaderWord(item), rows, columns, real);
    return 1;
}

// ---- operators

int ApplyBinaryToken(const std::uint8_t* token, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int u,
                     int m)
{
    const int mode = operation_dispatch::BaseNMode();
    if (mode != 0) {
        // A base-n Mode takes no two-byte token. Arithmetic finishes in BaseNBinary, comparisons
        // and bit operations fall through to the table below, and the rest, such as the power
        // token 0xA8, is Argument ERROR.
        if (token[0] == operation_dispatch::kPrefix) return operation_dispatch::ArgumentError(r);
        if (const operation_dispatch::WithMode op = operation_dispatch::BaseNArithmetic(token[0])) return operation_dispatch::BaseNBinary(op, a, b, r, m, mode);
        if (!operation_dispatch::BaseNPlainBinary(token[0])) return operation_dispatch::ArgumentError(r);
    }
    const operation_dispatch::BinaryEntry* e = operation_dispatch::Find(operation_dispatch::kBinary, token);
    if (e == nullptr) return operation_dispatch::ArgumentError(r);
    if (e->plain != nullptr)
        e->plain(a, b, r);
    else
        e->withMode(a, b, r, e->unit ? u : m);
    return operation_dispatch::Answer(r);
}

int ApplyUnaryToken(const std::uint8_t* token, const complex_bcd* a, complex_bcd* r, int u, int m)
{
    const int mode = operation_dispatch::BaseNMode();
    if (mode != 0) {
        // Negation can leave the word: in 16 bits, -32768 becomes 32768, which FromBaseNResult
        // turns into Ma ERROR.
        if (token[0] == 0x87 || token[0] == 0xB7) {
            complex_bcd x{};
            ToBaseNOperand(a, &x, mode);
            ValueNegate(&x, r, m);
            FromBaseNResult(r, r, mode);
            return operation_dispatch::Answer(r);
        }
        // Besides negation only the bit complement 0xA7 is allowed, and it goes on to the table
        // without conversion.
        if (token[0] != 0xA7) return operation_dispatch::ArgumentError(r);
    }
    const operation_dispatch::UnaryEntry* e = operation_dispatch::Find(operation_dispatch::kUnary, token);
    if (e == nullptr) return operation_dispatch::ArgumentError(r);
    if (e->inPlace != nullptr) return operation_dispatch::RunInPlace(e->inPlace, a, r);
    if (e->withMode != nullptr)
        e->withMode(a, r, m);
    else if (e->angle != nullptr)
        e->angle(a, r, u, m);
    else
        e->plain(a, r);
    return operation_dispatch::Answer(r);
}

int ApplyPostfixToken(const std::uint8_t* token, const complex_bcd* a, complex_bcd* r, int u, int m)
{
    // Find does not fit this table, whose entries have no second byte, so the loop compares the
    // token itself. A token without an entry reaches the Argument ERROR after the loop.
    for (const operation_dispatch::PostfixEntry& e : operation_dispatch::kPostfix) {
        if (e.token != token[0]) continue;
        if (e.inPlace != nullptr) return operation_dispatch::RunInPlace(e.inPlace, a, r);
        if (e.withMode != nullptr)
            e.withMode(a, r, m);
        else if (e.unit != nullptr)
            e.unit(a, r, u);
        else
            e.plain(a, r);
        return operation_dispatch::Answer(r);
    }
    return operation_dispatch::ArgumentError(r);
}

int ApplyCoordinateToken(const std::uint8_t* token, const complex_bcd* a, const complex_bcd* b, complex_bcd* r, int u)
{
    if (token[0] == 0x80)
        ValueToPolar(a, b, r, u);
    else if (token[0] == 0xA0)
        ValueToRectangular(a, b, r, u);
    else
        return operation_dispatch::ArgumentError(r);
    return operation_dispatch::Answer(r);
}

// ---- base-n operands and results

complex_bcd* ToBaseNOperand(const complex_bcd* value, complex_bcd* r, int wordMode)
{
    // An error value is passed on as it is, so its code is not replaced by Ma ERROR.
    if (ValueKind(value) == -1) {
        *r = *value;
        return r;
    }
    if (ValueKind(value) != 1 || ValueIsComplex(value) != 0) return operation_dispatch::MathError(r);
    complex_bcd d{};
    // The fraction 7/2 becomes 3.5, lies within the word and is cut to 3. The range is tested
    // before the cut, so 32767.5 is refused in a 16-bit word although its integer part would fit.
    ValueToDecimal(value, &d);
    if (!operation_dispatch::WithinWord(&d.re, wordMode)) return operation_dispatch::MathError(r);
    return operation_dispatch::IntegerPart(&d, r);
}

// value and r may be the same cell, and most callers use it so. Only the real part is tested and
// kept, and no fraction is converted here, so value should already be a plain real or an error
// value.
complex_bcd* FromBaseNResult(const complex_bcd* value, complex_bcd* r, int wordMode)
{
    if (ValueKind(value) == -1) {
        if (r != value) *r = *value;
        return r;
    }
    // A result outside the word is an error and does not wrap around: 32767 plus 1 in 16 bits
    // gives Ma ERROR, not -32768.
    if (!operation_dispatch::WithinWord(&value->re, wordMode)) return operation_dispatch::MathError(r);
    return operation_dispatch::IntegerPart(value, r);
}
