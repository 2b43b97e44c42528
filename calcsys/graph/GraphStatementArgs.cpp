#include "calcsys/graph/GraphStatementArgs.h"

namespace graph_statement_args {
namespace {
constexpr int kArgumentError = 8;
constexpr int kMaxGraphFunction = 20;
} // namespace
} // namespace graph_statement_args

int ParseGraphFuncNumber(const TokByte** readPos, TokenCell* cell, int* n)
{
    NextToken(cell, readPos);
    if (!IsNonzeroDigitToken(cell)) return graph_statement_args::kArgumentError;
    int value = cell->lead - '0';
    NextToken(cell, readPos);
    if (IsDigitToken(cell)) {
        value = value * 10 + (cell->lead - '0');
        NextToken(cell, readPos);
    }
    if (value > graph_statement_args::kMaxGraphFunction) return graph_statement_args::kArgumentError;
    *n = value;
    return 0;
}
