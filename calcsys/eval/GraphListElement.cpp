/*
 * Holds the shared element number, which starts at the first element.
 */
#include "calcsys/eval/GraphListElement.h"

std::uint16_t GraphListElementIndex = 1;
