// Checks shared by the generation-7 targets.
#pragma once
#include <cstddef>

// Takes a packet apart with every packet function; each field the command-field functions point at
// must lie within the `capacity` bytes of the buffer that holds the packet (checked, and read).
void KesFuzzTakeApartGen7Packet(unsigned char* packet, std::size_t capacity);
