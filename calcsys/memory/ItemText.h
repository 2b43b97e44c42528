// Small helpers shared by the stores of token-text items: sizes padded to
// the item interface's multiple of 4, text lengths bounded by the item that
// holds them, and the cut of a text at its first statement end.
#pragma once

#include "calcsys/memory/TokenString.h"

#include <cstdint>
#include <vector>

// n rounded up to a multiple of 4.
constexpr std::uint32_t ItemPad4(std::uint32_t n) { return (n + 3u) & ~3u; }

// Byte length of the token text at p before its terminator, never reading
// at or past p + room; a text without a terminator inside the room counts up
// to the last whole token inside it.
std::uint32_t ItemTextLength(const TokByte* p, std::uint32_t room);

// A copy of the token text at p, never reading at or past p + room: its
// whole tokens before the terminator (ItemTextLength), then one zero, so a
// token walk over the copy stops inside it.
std::vector<TokByte> ItemTextCopy(const TokByte* p, std::uint32_t room);
// A room that says the text has its terminator at a token start, so the walk
// needs no other bound.
constexpr std::uint32_t kItemTextTerminated = 0xFFFFFFFFu;

// Byte length of the tokens before the text's first statement end (':',
// 0x0D, 0x0C or the terminator); with whole non-zero, up to the terminator.
// Nothing at or past text + room is read: the room's end ends the text as a
// terminator would, and a lead byte in its last byte (its second byte would
// lie outside) is not counted.
std::uint32_t ItemTextCut(const TokByte* text, int whole, std::uint32_t room = kItemTextTerminated);
