/*
 * Draws nothing and ignores the key: the result becomes error value 23 and the answer is 0.
 */
#include "calcsys/graph/GraphPlaceholders.h"

namespace graph_placeholders {

constexpr int kSystemError = 23;

} // namespace graph_placeholders

int StatGraphCommandPlaceholder::StatGraphCommand(int*, oneside_bcd* result)
{
    MakeErrorValue(graph_placeholders::kSystemError, result);
    return 0;
}
