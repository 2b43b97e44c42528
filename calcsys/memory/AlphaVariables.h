// The letter variables: 29 values of 24 bytes ('A' to 'Z', theta 0xCE, r
// 0xCD, Ans 0xC0), read and written through the item interface, which keeps
// them outside the arena (AlphaMemory).
#pragma once

#include "calcsys/numbers/ValueCell.h"

// Copies the letter's value into the buffer; returns the buffer (unchanged
// for a character that names no letter).
complex_bcd* AlphaGet(unsigned letter, complex_bcd* buffer);
// Stores the value unless it is an error value (high nibble of its first byte
// 0xF), which is silently not stored; an unknown letter stores nothing.
void AlphaSet(unsigned letter, const complex_bcd* value);
// 'A' to 'Z', theta and r to zero (24 zero bytes); Ans keeps its value.
void AlphaClearAll();
