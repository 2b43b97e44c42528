// The work-variable image: a packed snapshot, in the calculator's byte order,
// of a listed set of system variables (letter variables, setup bytes, screen
// buffers, cursor, menu and document state). The application manager keeps
// one per context, and the notebook packs and the notebook work file store
// one.
//
// A fixed table of 41 rows {variable, size, kind-and-flags word} lists the
// variables; a row takes part when its word shares a bit with the caller's
// mask. Each selected row gives one block, in table order:
// - kinds 1 to 7: the variable's bytes converted (1 as they are, 2 swapped
//   16-bit words, 3 to 5 reversed 32-bit words, 6 value cells, 7 values),
//   the block being the size rounded up to a multiple of 4 (the pad bytes are
//   not written);
// - kind 8, the letter variables: a big-endian 32-bit mask with bit 29 - k
//   set for each used slot k (either of its first two bytes non-zero), then
//   the used values, each converted as a value;
// - kind 9, the setup area: four big-endian 32-bit masks for the indexes
//   0-31, 32-63, 64-95 and 96-127 (bit 31 - i of mask g for index 32 g + i,
//   set when that byte is non-zero), then the non-zero bytes; 16 plus their
//   number, rounded up to a multiple of 4.
// Rows that hold locations (kind 5) hold arena offsets or tokens, never host
// addresses, so an image means the same in another process.
#pragma once

#include <cstdint>

// Masks of the callers.
enum : unsigned {
    WORKVAR_APPLICATION = 0x2000,  // the application state of a context
    WORKVAR_WORK_FILE = 0x8000,    // the notebook work file
    WORKVAR_STORAGE_PACK = 0x4000, // a notebook pack in a storage file
    WORKVAR_CHILD_PACK = 0x1000,   // a notebook pack in main memory (child state)
    WORKVAR_NOTEBOOK_PACK = 0x0800 // a notebook pack in main memory (notebook state)
};

// Results of WorkVarCopy.
enum : int {
    WORKVAR_OK = 0,
    WORKVAR_TOO_SMALL = 1, // the image does not hold what the mask selects; nothing changed
};

// The reserved word that rows 38 to 41 list (four times); nothing else uses it.
extern std::uint32_t WorkVarReservedWord;

// Bytes the image needs for the present contents.
std::uint32_t WorkVarImageSize(unsigned mask);
// Bytes reserved for an image: the rounded sizes, 696 for the letter
// variables and 100 for the setup area. The notebook work file places its
// next part at the image's start plus this figure for WORKVAR_WORK_FILE.
std::uint32_t WorkVarImageMaxSize(unsigned mask);

// Direction 0 writes the image (imageSize bytes at image) from the
// variables; any other direction restores the variables from it, clearing
// unused letters and zero setup bytes. WORKVAR_TOO_SMALL when a block would
// reach past the image's end; then nothing is written or restored.
int WorkVarCopy(unsigned mask, std::uint8_t* image, std::uint32_t imageSize, int direction);
// WORKVAR_OK when restoring from the image would stay within its imageSize
// bytes (the bound WorkVarCopy checks), else WORKVAR_TOO_SMALL. Changes nothing.
int WorkVarImageCheck(unsigned mask, const std::uint8_t* image, std::uint32_t imageSize);
