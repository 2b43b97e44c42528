// The history of recently entered lines: the item "REPLAY" in the current
// application's folder, zero-terminated token texts, oldest first, at most
// 256 bytes in all (the item padded with zeros to a multiple of 4).
#pragma once

#include "calcsys/memory/TokenString.h"

#include <cstdint>

constexpr std::uint32_t kReplayLimit = 256;
// ReplayAdd's answer to a line longer than 255 bytes, which no history holds.
constexpr int kReplayTooLong = 51;

// Number of entries; 0 when the item is missing or empty.
int ReplayCount();
// Byte length of entry i (1 the oldest, 0 the newest); -1 when the item is
// missing or unreadable or there is no entry i, 0 when it is empty.
int ReplayEntryLength(int i);
// Copies entry i with its terminator (buffer of 256 bytes); the buffer, or
// null when there is no such entry or it is longer than 255 bytes.
TokByte* ReplayGetEntry(int i, TokByte* buffer);
// Appends the line, dropping the oldest entries to stay within 256 bytes:
// 0, 48 when memory is short, 51 for a line over 255 bytes (nothing stored),
// or the item interface's code.
int ReplayAdd(const TokByte* text);
void ReplayDelete();
