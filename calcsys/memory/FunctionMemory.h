// Function memories and the calculator's clipboard items.
//
// Function memory n (1 to 20) is the item "FMEM" followed by the byte n, of
// kind 4 in "main". The clipboard is kept twice in "@REV2" (kind 10): "CLIP"
// in linear form and "NAT_CLIP" in natural-display form (absent when the
// text holds base-n tokens); both are always replaced together.
#pragma once

#include "calcsys/memory/TokenString.h"

#include <cstdint>

// Item name of function memory n (8 bytes and a terminator).
char* FMemItemName(int n, char* buffer);
// Byte length of function memory n; 0 when missing.
int FMemGetLength(int n);
// Its token text; null when missing.
const TokByte* FMemGetText(int n);
// Replaces function memory n; the creation's code (0 on success).
int FMemStore(int n, const TokByte* text);

int ClipGetLength();
const TokByte* ClipGetText();
// Stores the linear text (length bytes) as "CLIP" and "NAT_CLIP": 0, 48 when
// "@REV2" has no room (nothing changed), or the creation's code (neither item
// left).
int ClipStore(const TokByte* text, std::uint32_t length);
int NatClipGetLength();
const TokByte* NatClipGetText();
// Stores the natural-display text as "NAT_CLIP" and its linear form as
// "CLIP"; results as ClipStore.
int NatClipStore(const TokByte* text, std::uint32_t length);

// Deletes the item of kind 1 in "system": the lookup's code when it is
// missing, else the deletion's.
int SystemItemDelete(const char* name);
