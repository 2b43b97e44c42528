// Checks shared by the generation-7 targets.
#pragma once
#include <cstddef>

// Takes a packet apart with every packet function; each field the command-field functions point at
// must lie within the `capacity` bytes of the buffer that holds the packet (checked, and read).
void KesFuzzTakeApartGen7Packet(unsigned char* packet, std::size_t capacity);
// A packet that the link handed over (`length` bytes), copied into a block of exactly that length:
// its body size agrees with its length, and its command fields lie within it (a read beyond the
// block is the sanitizer's to see).
void KesFuzzTakeApartHandedOverGen7Packet(const unsigned char* packet, unsigned length);
