/*
 * Keeps the table that registrars fill and that lookups by name or as a whole read.
 */
#include "fuzz/support/FuzzTarget.h"

#include <cstring>

namespace {
std::vector<KesFuzzTarget>& Registry()
{
    // Built on first use, so registrars in other files may run in any order during static
    // initialisation.
    static std::vector<KesFuzzTarget> targets;
    return targets;
}
} // namespace

const std::vector<KesFuzzTarget>& KesFuzzTargets()
{
    return Registry();
}

const KesFuzzTarget* FindKesFuzzTarget(const char* name)
{
    for (const KesFuzzTarget& target : Registry()) {
        if (std::strcmp(target.name, name) == 0)
            return &target;
    }
    return nullptr;
}

KesFuzzRegistrar::KesFuzzRegistrar(const char* name, KesFuzzEntry entry)
{
    Registry().push_back({name, entry});
}
