// SortA( and SortD(: a key list put into ascending or descending order with
// up to five companion lists moved the same way, so that rows that belonged
// together stay together. Lists are reference cells whose arrays lie in the
// handle heap or main memory; they are reordered in place.
//
// Only a 16-bit index array moves while sorting (median-of-three quicksort,
// straight insertion for ranges of at most seven); each list's cells move
// once at the end through one temporary copy. Complex keys sort by modulus.
#pragma once

#include "calcsys/numbers/ValueCell.h"

#include <cstdint>

// count lists (key list first). 0 when sorted, else the calculator error
// number: the key list's own error, 9 when a companion is shorter than the
// key list (nothing touched), 4 when memory is short (lists unchanged, or
// those before a failed reorder already reordered), 3 when keys cannot be
// compared. A companion longer than the key list has its first n elements
// reordered (its imaginary cells found at its own count), the rest kept.
int SortLists(int count, RefCell* const* lists);
int SortListsDescending(int count, RefCell* const* lists);

// Fills order[1..n] with the positions (1-based) of the elements in sorted
// order; order[0] is not used. 0, or an error number that is also written
// into the key list's cell (4 Memory, 3 Ma).
int SortIndexAscending(int n, int complexKeys, RefCell* keys, std::uint16_t* order);
int SortIndexDescending(int n, int complexKeys, RefCell* keys, std::uint16_t* order);
// Rearranges the first n elements of one list by order[1..n]; 0, or 4 with
// Memory ERROR in the list's cell.
int ApplyListOrder(RefCell* list, const std::uint16_t* order, int n);
