// The line documents' saved state: the part of the open line document's
// state that the work-variable image keeps for an application. The line
// documents themselves come with the calculation documents.
#pragma once

#include <cstdint>

struct LineDocWorkState {
    std::uint32_t words[4];  // four state words of the line documents
    // The open document's folder-name and item-name references: arena
    // offsets or tokens, never host addresses.
    std::uint32_t folderRef;
    std::uint32_t nameRef;
};
static_assert(sizeof(LineDocWorkState) == 24, "four state words and two references");

extern LineDocWorkState LineDocWork;
