// Stand-ins for operations of the recursion settings that main-memory files
// and the image access class call. Each is replaced when its owner is built.
#pragma once

// Writes the recursion type (setup byte 48) as flag bits into the recursion
// formulas AN, BN and CN. Stands in until the recursion items exist: does
// nothing.
void RecurTypeToItemsPlaceholder();
// Takes the recursion type back out of the formulas into setup byte 48.
// Stands in until the recursion items exist: does nothing.
void RecurTypeFromItemsPlaceholder();
