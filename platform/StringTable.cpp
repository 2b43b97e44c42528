/*
 * Keeps one process-wide list of module tables and finds a text by scanning it front to back, so
 * the first table that holds an id wins.
 */
#include "platform/StringTable.h"

#include <cstring>
#include <vector>

namespace {
// Only pointers are kept, so the module name must stay valid as long as its table is listed.
struct Table {
    const char* module;
    const StringTableEntry* entries;
    std::size_t count;
};

// Built on first use, so static initialisers of other files can register tables already.
std::vector<Table>& Tables()
{
    static std::vector<Table> tables;
    return tables;
}
} // namespace

void RegisterStringTable(const char* module, const StringTableEntry* entries, std::size_t count, bool isProgram)
{
    auto& tables = Tables();
    // A module already listed keeps its first table.
    for (const auto& t : tables) {
        if (std::strcmp(t.module, module) == 0)
            return;
    }
    Table table{module, entries, count};
    if (isProgram)
        tables.insert(tables.begin(), table);
    else
        tables.push_back(table);
}

void UnregisterStringTable(const char* module)
{
    auto& tables = Tables();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (std::strcmp(it->module, module) == 0) {
            tables.erase(it);
            return;
        }
    }
}

bool FindResString(int id, CString& text)
{
    for (const auto& t : Tables()) {
        for (std::size_t i = 0; i < t.count; ++i) {
            if (t.entries[i].id == id) {
                text = t.entries[i].text;
                return true;
            }
        }
    }
    text.Empty();
    return false;
}

CString LoadResString(int id)
{
    CString text;
    FindResString(id, text);
    return text;
}
