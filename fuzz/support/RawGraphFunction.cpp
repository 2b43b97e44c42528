/*
 * Replaces a graph function item with a zeroed header, the given bytes and a final zero.
 */
#include "fuzz/support/RawGraphFunction.h"

#include "calcsys/memory/GraphFunctions.h"
#include "calcsys/memory/McsItemApi.h"

#include <cstdint>
#include <vector>

void StoreRawGraphFunction(int n, const std::string& bytes)
{
    std::vector<std::uint8_t> item(sizeof(FuncItem), 0);
    item.insert(item.end(), bytes.begin(), bytes.end());
    item.push_back(0);
    char name[12];
    // Removes function n before its name is created again.
    GraphFuncDelete(n);
    McsCreateByKind(MCS_KIND_GRAPH_FUNC, GraphFuncName(n, name), static_cast<std::uint32_t>(item.size()), item.data());
}
