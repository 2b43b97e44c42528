/*
 * Holds one shared 16-bit index that starts at 1.
 */
#include "calcsys/graph/GraphListElement.h"

std::uint16_t GraphListElementIndex = 1;
