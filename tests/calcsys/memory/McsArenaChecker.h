// Consistency checker of the main-memory arena for the tests: regions in
// table order without gaps, sorted item tables, data offsets and sizes that
// add up, the low mark at the end of the item area, and block descriptors
// that tile the block area down to the high mark.
#pragma once

#include <string>

// Empty when the arena is consistent, else a description of the first fault.
std::string McsArenaCheck();
