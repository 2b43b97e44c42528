// The item-kind and result-id rows of the test screens.
#include "calcsys/stat/TestInputTables.h"

#include "calcsys/stat/TestParams.h"

#include <cstddef>

namespace test_input_tables {

namespace {

// Constant tables that tell the test screens how to label, show, store and choose each item, and
// which computed results go back into StatTestParams. The F-key menus come first, with Key pairing
// an icon with the code the key sends, and are copied into the item rows. A row reaches its field
// through a byte offset into the record, so one lookup by kind or id is enough for StoreTestInput
// or StoreTestResults to write the right cell. The lookups take the first match, so a kind or id
// must appear once in its table, while row order has no effect.
constexpr MenuItem Key(int icon, int code)
{
    // Braced initialisation refuses implicit narrowing from an int parameter, so the casts have to
    // stay; an icon number must fit in 16 signed bits.
    return {std::int16_t(icon), MENU_ACTION_CONTROL, std::uint32_t(code)};
}

constexpr MenuRecord kNoKeys = {{{0, MENU_ACTION_EMPTY, 0}}};
// The codes are not the stored values: List sends 1 and is stored as 1, but Variable sends 2 and
// is stored as 0.
constexpr MenuRecord kDataKeys = {{Key(876, kTestCodeDataList), Key(877, kTestCodeDataVariable)}};
constexpr MenuRecord kPooledKeys = {{Key(17, kTestCodePooledOn), Key(18, kTestCodePooledOff)}};
// Same icons as the Freq(2) menu below; only the codes tell whether freq or freq2 is meant, so a
// row must carry the menu that matches its offset.
constexpr MenuRecord kFreqKeys = {{Key(47, kTestCodeFreqOne), Key(178, kTestCodeFreqList)}};
constexpr MenuRecord kFreq2Keys = {{Key(47, kTestCodeFreq2One), Key(178, kTestCodeFreq2List)}};
// One code serves every plain list item, from Factor A to YList. It does not name the field, so
// the field has to come from the row of the item under the cursor.
constexpr MenuRecord kListKeys = {{Key(178, kTestCodeListField)}};
// Looks like the plain list menu but sends its own code for the dependent list.
constexpr MenuRecord kDependentKeys = {{Key(178, kTestCodeDependent)}};
constexpr MenuRecord kHowManyKeys = {{Key(47, kTestCodeOneFactor), Key(364, kTestCodeTwoFactors)}};
// Menu order differs from the record's numbers: not equal is stored as 0, less as 1 and greater as
// -1.
constexpr MenuRecord kConditionKeys = {
    {Key(878, kTestCodeNotEqual), Key(879, kTestCodeLess), Key(880, kTestCodeGreater)}};
// The second key sends the same matrix editor code for Observed and Expected, so that code alone
// does not tell which matrix the cursor was on.
constexpr MenuRecord kObservedKeys = {{Key(200, kTestCodeObserved), Key(768, kTestCodeMatrixEditor)}};
constexpr MenuRecord kExpectedKeys = {{Key(200, kTestCodeExpected), Key(768, kTestCodeMatrixEditor)}};
// Differs from the next menu only in the code of the list key, which is what separates item kinds
// 61 and 65.
constexpr MenuRecord kSaveRes26Keys = {{Key(362, kTestCodeSaveNone), Key(178, kTestCodeSaveList26)}};
constexpr MenuRecord kSaveRes22Keys = {{Key(362, kTestCodeSaveNone), Key(178, kTestCodeSaveList22)}};
// The four empty entries hold F2 to F5 so that Draw lands on F6; removing one would shift it to
// another key.
constexpr MenuRecord kExecuteDrawKeys = {
    {Key(881, kTestCodeCalculate), {}, {}, {}, {}, Key(19, kTestCodeDraw)}};
constexpr MenuRecord kExecuteKeys = {{Key(881, kTestCodeCalculate)}};
// Keys run Left, Right, Central, while the record stores -1, 1 and 0 for them, so a key's position
// cannot be turned into the stored value by arithmetic.
constexpr MenuRecord kTailKeys = {
    {Key(753, kTestCodeTailLeft), Key(752, kTestCodeTailRight), Key(90, kTestCodeTailCentral)}};

// The result is signed because the rows use -1 for no field. The narrowing loses nothing: the last
// cell of the 312-byte record starts at 300.
constexpr std::int16_t Cell(std::size_t offset) { return std::int16_t(offset); }

} // namespace

} // namespace test_input_tables

// Special characters, as adjacent literals so that no hex escape runs into
// the text after it.
#define KES_SIGMA "\xE6\x51"
#define KES_MU "\xE6\x4B"
#define KES_BETA "\xE6\x41"
#define KES_RHO "\xE6\x50"
#define KES_XBAR "\xC2"
#define KES_SUB_N "\xE5\xDE"
#define KES_SUB_M1 "\xE5\xDA"
// The separate literal matters for labels such as p-hat 1: written in one literal, the digit 1
// would be taken as a third hex digit of the last escape.
#define KES_PHAT "\x7F\xC7"
#define KES_CHI "\xE6\x56"
#define KES_SQUARED "\xE5\xC2"

// A macro because a function cannot take a member name. KES_FIELD(p0) gives 60, and a renamed or
// removed field stops the build instead of shifting offsets silently.
#define KES_FIELD(f) test_input_tables::Cell(offsetof(StatTestParams, f))

// Kinds may share a field: x and x1 both use the cell x, and List, List(1) and XList all use list,
// so a value entered on one screen appears on the others. Form and offset must agree, since a
// number row makes StoreTestInput write a whole 12-byte cell, which over a 16-bit field would also
// overwrite its neighbours. Number kinds 16 and 32 have offset -1 and are therefore not stored. A
// two-byte symbol takes one display column, so sigma is followed by seven spaces to fill eight
// columns.
const TestItemKindRow kTestItemKinds[] = {
    {1, "Data    :", kTestValueData, KES_FIELD(data), nullptr, test_input_tables::kDataKeys},
    {2, "p0      :", kTestValueNumber, KES_FIELD(p0), nullptr, test_input_tables::kNoKeys},
    {3, "p       :", kTestValueNumber, KES_FIELD(p), nullptr, test_input_tables::kNoKeys},
    {4, "Numtrial:", kTestValueNumber, KES_FIELD(numTrial), nullptr, test_input_tables::kNoKeys},
    {5, "Lower   :", kTestValueNumber, KES_FIELD(lower), nullptr, test_input_tables::kNoKeys},
    {6, "Upper   :", kTestValueNumber, KES_FIELD(upper), nullptr, test_input_tables::kNoKeys},
    {7, "n:df    :", kTestValueNumber, KES_FIELD(numDf), nullptr, test_input_tables::kNoKeys},
    {8, "d:df    :", kTestValueNumber, KES_FIELD(denDf), nullptr, test_input_tables::kNoKeys},
    {9, "df      :", kTestValueNumber, KES_FIELD(df), nullptr, test_input_tables::kNoKeys},
    {10, "Area    :", kTestValueNumber, KES_FIELD(area), nullptr, test_input_tables::kNoKeys},
    {11, "C-Level :", kTestValueNumber, KES_FIELD(cLevel), nullptr, test_input_tables::kNoKeys},
    {12, "Pooled  :", kTestValueOnOff, KES_FIELD(pooled), nullptr, test_input_tables::kPooledKeys},
    {13, "x       :", kTestValueNumber, KES_FIELD(x), nullptr, test_input_tables::kNoKeys},
    {14, "x1      :", kTestValueNumber, KES_FIELD(x), nullptr, test_input_tables::kNoKeys},
    {15, "x2      :", kTestValueNumber, KES_FIELD(x2), nullptr, test_input_tables::kNoKeys},
    {16, "xx      :", kTestValueNumber, -1, nullptr, test_input_tables::kNoKeys},
    {17, "n       :", kTestValueNumber, KES_FIELD(n), nullptr, test_input_tables::kNoKeys},
    {18, "n1      :", kTestValueNumber, KES_FIELD(n), nullptr, test_input_tables::kNoKeys},
    {19, "n2      :", kTestValueNumber, KES_FIELD(n2), nullptr, test_input_tables::kNoKeys},
    {20, KES_SIGMA "       :", kTestValueNumber, KES_FIELD(sigma), nullptr, test_input_tables::kNoKeys},
    {21, KES_SIGMA "1      :", kTestValueNumber, KES_FIELD(sigma), nullptr, test_input_tables::kNoKeys},
    {22, KES_SIGMA "2      :", kTestValueNumber, KES_FIELD(sigma2), nullptr, test_input_tables::kNoKeys},
    {23, KES_XBAR "       :", kTestValueNumber, KES_FIELD(xbar), nullptr, test_input_tables::kNoKeys},
    {24, KES_XBAR "1      :", kTestValueNumber, KES_FIELD(xbar), nullptr, test_input_tables::kNoKeys},
    {25, KES_XBAR "2      :", kTestValueNumber, KES_FIELD(xbar2), nullptr, test_input_tables::kNoKeys},
    {26, "Freq    :", kTestValueFreq, KES_FIELD(freq), nullptr, test_input_tables::kFreqKeys},
    {27, "Factor A:", kTestValueList, KES_FIELD(factorA), nullptr, test_input_tables::kListKeys},
    {28, "Dependnt:", kTestValueList, KES_FIELD(dependent), nullptr, test_input_tables::kDependentKeys},
    {29, "How Many:", kTestValueCount, KES_FIELD(howMany), nullptr, test_input_tables::kHowManyKeys},
    {30, "Factor A:", kTestValueList, KES_FIELD(factorA), nullptr, test_input_tables::kListKeys},
    {31, "Factor B:", kTestValueList, KES_FIELD(factorB), nullptr, test_input_tables::kListKeys},
    {32, ">", kTestValueNumber, -1, nullptr, test_input_tables::kNoKeys},
    {33, "Interact:", kTestValueNothing, -1, nullptr, test_input_tables::kNoKeys},
    {34, KES_SIGMA "1      :", kTestValueCondition, KES_FIELD(condition), KES_SIGMA "2",
     test_input_tables::kConditionKeys},
    {35, "List    :", kTestValueList, KES_FIELD(list), nullptr, test_input_tables::kListKeys},
    {36, "List(1) :", kTestValueList, KES_FIELD(list), nullptr, test_input_tables::kListKeys},
    {37, "List(2) :", kTestValueList, KES_FIELD(list2), nullptr, test_input_tables::kListKeys},
    {38, "XList   :", kTestValueList, KES_FIELD(list), nullptr, test_input_tables::kListKeys},
    {39, "YList   :", kTestValueList, KES_FIELD(list2), nullptr, test_input_tables::kListKeys},
    {40, "Freq(1) :", kTestValueFreq, KES_FIELD(freq), nullptr, test_input_tables::kFreqKeys},
    {41, "Freq(2) :", kTestValueFreq, KES_FIELD(freq2), nullptr, test_input_tables::kFreq2Keys},
    {43, "x" KES_SIGMA KES_SUB_N KES_SUB_M1 "    :", kTestValueNumber, KES_FIELD(sx), nullptr,
     test_input_tables::kNoKeys},
    {44, "x1" KES_SIGMA KES_SUB_N KES_SUB_M1 "   :", kTestValueNumber, KES_FIELD(sx), nullptr,
     test_input_tables::kNoKeys},
    {45, "x2" KES_SIGMA KES_SUB_N KES_SUB_M1 "   :", kTestValueNumber, KES_FIELD(sx2), nullptr,
     test_input_tables::kNoKeys},
    {49, "Observed:", kTestValueMatrix, KES_FIELD(observed), nullptr, test_input_tables::kObservedKeys},
    {50, "Expected:", kTestValueMatrix, KES_FIELD(expected), nullptr, test_input_tables::kExpectedKeys},
    {51, KES_BETA " & " KES_RHO "   :", kTestValueCondition, KES_FIELD(condition), "0",
     test_input_tables::kConditionKeys},
    {52, " ", kTestValueNothing, -1, nullptr, test_input_tables::kNoKeys},
    {53, KES_MU "0      :", kTestValueNumber, KES_FIELD(mu0), nullptr, test_input_tables::kNoKeys},
    {54, KES_MU "1      :", kTestValueNumber, KES_FIELD(mu), nullptr, test_input_tables::kNoKeys},
    {55, KES_MU "       :", kTestValueNumber, KES_FIELD(mu), nullptr, test_input_tables::kNoKeys},
    {56, " ", kTestValueNumber, KES_FIELD(spare), nullptr, test_input_tables::kNoKeys},
    {57, "Prop    :", kTestValueCondition, KES_FIELD(condition), "p0", test_input_tables::kConditionKeys},
    {58, "p1      :", kTestValueCondition, KES_FIELD(condition), "p2", test_input_tables::kConditionKeys},
    {59, KES_MU "       :", kTestValueCondition, KES_FIELD(condition), KES_MU "0",
     test_input_tables::kConditionKeys},
    {60, KES_MU "1      :", kTestValueCondition, KES_FIELD(condition), KES_MU "2",
     test_input_tables::kConditionKeys},
    {61, "Save Res:", kTestValueSaveRes, KES_FIELD(saveRes), nullptr, test_input_tables::kSaveRes26Keys},
    {62, "Execute", kTestValueNothing, -1, nullptr, test_input_tables::kExecuteDrawKeys},
    {63, "Execute", kTestValueNothing, -1, nullptr, test_input_tables::kExecuteKeys},
    {64, "Tail    :", kTestValueTail, KES_FIELD(tail), nullptr, test_input_tables::kTailKeys},
    {65, "Save Res:", kTestValueSaveRes, KES_FIELD(saveRes), nullptr, test_input_tables::kSaveRes22Keys},
};
// The header declares the array without a size, so code elsewhere needs this count. It is 61
// although the highest kind is 65, because of the gaps in the numbering.
const int kTestItemKindCount = int(sizeof kTestItemKinds / sizeof kTestItemKinds[0]);

// Only sample statistics and df carry an offset. The computed p and x have -1 although the record
// has cells of those names, so a result does not replace what the user entered there. Condition
// rows have no offset either, as they show a hypothesis.
const TestResultIdRow kTestResultIds[] = {
    {1, KES_MU, -1, true},
    {2, KES_MU "1", -1, true},
    {3, "Prop", -1, true},
    {4, "z", -1, false},
    {5, "p", -1, false},
    {6, KES_XBAR, KES_FIELD(xbar), false},
    {7, KES_XBAR "1", KES_FIELD(xbar), false},
    {8, KES_XBAR "2", KES_FIELD(xbar2), false},
    {9, "x" KES_SIGMA KES_SUB_N KES_SUB_M1, KES_FIELD(sx), false},
    {10, "x1" KES_SIGMA KES_SUB_N KES_SUB_M1, KES_FIELD(sx), false},
    {11, "x2" KES_SIGMA KES_SUB_N KES_SUB_M1, KES_FIELD(sx2), false},
    {12, "n", KES_FIELD(n), false},
    {13, "n1", KES_FIELD(n), false},
    {14, "n2", KES_FIELD(n2), false},
    {15, KES_PHAT, -1, false},
    {16, KES_PHAT "1", -1, false},
    {17, KES_PHAT "2", -1, false},
    {18, "x", -1, false},
    {19, "Left", -1, false},
    {20, "Right", -1, false},
    {21, "df", KES_FIELD(df), false},
    {22, KES_SIGMA "1", -1, true},
    {23, "F", -1, false},
    {24, KES_CHI KES_SQUARED, -1, false},
    {25, KES_BETA, -1, true},
    {26, "t", -1, false},
    {27, "a", -1, false},
    {28, "b", -1, false},
    {29, "s", -1, false},
    {30, "r", -1, false},
    {31, "r" KES_SQUARED, -1, false},
    {32, "p1", -1, true},
    {33, "z:Low", -1, false},
    {34, "z:Up", -1, false},
    {35, "t:Low", -1, false},
    {36, "t:Up", -1, false},
    {37, "xp" KES_SIGMA KES_SUB_N KES_SUB_M1, -1, false},
    {38, "x:Low", -1, false},
    {39, "x:Up", -1, false},
};
const int kTestResultIdCount = int(sizeof kTestResultIds / sizeof kTestResultIds[0]);

#undef KES_FIELD
#undef KES_SQUARED
#undef KES_CHI
#undef KES_PHAT
#undef KES_SUB_M1
#undef KES_SUB_N
#undef KES_XBAR
#undef KES_RHO
#undef KES_BETA
#undef KES_MU
#undef KES_SIGMA

// Searches by number because a kind is not an index: the gaps put kind 65 at index 60. The pointer
// refers to the static table, stays valid for the whole run and must not be freed.
const TestItemKindRow* FindTestItemKind(int kind)
{
    for (const TestItemKindRow& row : kTestItemKinds)
        if (row.kind == kind) return &row;
    // Reached for the unused kinds too, such as 42, so callers must test the result before using
    // it.
    return nullptr;
}

// Same search over the result rows. StoreTestResults treats null as nothing to copy, yet still
// saves the record.
const TestResultIdRow* FindTestResultId(int id)
{
    for (const TestResultIdRow& row : kTestResultIds)
        if (row.id == id) return &row;
    return nullptr;
}
