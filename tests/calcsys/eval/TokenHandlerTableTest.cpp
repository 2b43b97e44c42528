// The token handler table: its shape, the rows of the operators that never
// reach it, and the function rows that keep their calling kinds while their
// handlers are stand-ins.
#include "EvalText.h"

#include "calcsys/eval/TokenHandlerTable.h"
#include "calcsys/memory/McsItemApi.h"
#include "calcsys/memory/SetupArea.h"

#include <gtest/gtest.h>

namespace token_handler_table_test {

namespace {

// Walks every row of every sub-table, so the totals below hold for the whole table. They catch a
// row that gains or loses its handler while the spot checks still pass; giving a syntax-error
// token a handler lowers the first total by one.
TEST(TokenHandlerTable, RowsWithoutHandlerAreSyntaxOrSystemErrors)
{
    int syntax = 0, system = 0;
    for (const auto& sub : TokenHandlerTable)
        for (const TokenHandlerRow& row : sub) {
            if (row.kind == kCallSyntaxError) ++syntax;
            if (row.kind == kCallSystemError) ++system;
            // Leans on the numeric order of the kind constants: kinds up to kCallSyntaxError carry
            // no handler and kinds above it must have one. A new kind has to be numbered on the
            // proper side.
            EXPECT_EQ(row.handler == nullptr, row.kind <= kCallSyntaxError);
        }
    EXPECT_EQ(syntax, 811);
    EXPECT_EQ(system, 9);
    // Nine second bytes are listed and the total above is nine, so together the two checks leave
    // no room for a system-error row elsewhere.
    for (unsigned second : {0x21u, 0x22u, 0x23u, 0x24u, 0x25u, 0xB0u, 0xB1u, 0xB2u, 0xB3u})
        EXPECT_EQ(TokenHandlerTable[1][second].kind, kCallSystemError) << second;
}

TEST(TokenHandlerTable, LeadBytesChooseTheirSubTable)
{
    // 0xE5 has no sub-table of its own: the lead byte itself picks row 0xE5 of sub-table 0 and the
    // second byte 0x40 plays no part. The checks compare addresses, so the lookup must return a
    // pointer into the table and not to a copy.
    const TokenCell mat{0x7F, 0x40}, viewWindow{0xF9, 0x21}, pxlTest{0xF7, 0xAF}, e5{0xE5, 0x40}, letter{'A', 'A'};
    EXPECT_EQ(TokenHandlerRowOf(&mat), &TokenHandlerTable[1][0x40]);
    EXPECT_EQ(TokenHandlerRowOf(&viewWindow), &TokenHandlerTable[2][0x21]);
    EXPECT_EQ(TokenHandlerRowOf(&pxlTest), &TokenHandlerTable[3][0xAF]);
    EXPECT_EQ(TokenHandlerRowOf(&e5), &TokenHandlerTable[0][0xE5]);
    EXPECT_EQ(TokenHandlerRowOf(&letter)->kind, kCallReadStacks);
}

TEST(TokenHandlerTable, FunctionRowsKeepTheirKindsAndCallTheirHandlers)
{
    ASSERT_TRUE(ResetEvaluatorState());
    struct FunctionRow {
        unsigned code;
        int kind;
        std::string text;
        unsigned error; // the handler's own answer; 0 for a value
    } rows[] = {
        {0x7F26, kCallFull, "\x7F\x26" "X,1)", 0},
        {0x7F27, kCallFull, "\x7F\x27" "X,1)", 0},        {0x7FEF, kCallFull, "\x7F\xEF" "1)", kErrSyntax},
        {0x7FE9, kCallRead, "\x7F\xE9" "1)", kErrSyntax},  {0x14, kCallReadStacks, "\x14", kErrMemory},
        {0x7F28, kCallReadStacks, "\x7F\x28" "X,1)", 0},  {0xF7AF, kCallReadStacks, "\xF7\xAF" "1,1)", kErrMemory},
    };
    // Each row is checked twice: the kind by looking up its token alone, and the handler by
    // evaluating a whole text that begins with that token.
    for (const FunctionRow& r : rows) {
        SCOPED_TRACE(r.code);
        // Code 0x7F26 splits into 0x7F and 0x26, while the one-byte code 0x14 fills both bytes
        // with 0x14.
        const TokenCell cell{static_cast<std::uint8_t>(r.code > 0xFF ? r.code >> 8 : r.code),
                             static_cast<std::uint8_t>(r.code)};
        EXPECT_EQ(TokenHandlerRowOf(&cell)->kind, r.kind);
        const EvalOutcome o = Evaluate(Tokens(r.text));
        EXPECT_EQ(o.ok, r.error == 0 ? 1 : 0);
        EXPECT_EQ(ValueErrorCode(&o.value), r.error);
    }
}

} // namespace

}  // namespace token_handler_table_test
