// Function items (graph functions, recursion formulas, drawn graph commands)
// and graph memories.
//
// A function item holds a 4-byte header (u16 type word, flag byte, colour
// code) and a formula as a token text with its terminator. Graph functions
// are the items "1" to "20" of kind 2 in "main"; graph memory n is the item
// "GMEM" and decimal n in "@GRAPH", holding the graph settings, the
// V-Windows and all twenty functions.
#pragma once

#include "calcsys/memory/ItemText.h"
#include "calcsys/memory/TokenString.h"

#include <cstdint>

#pragma pack(push, 1)
struct FuncItem {
    std::uint16_t type;   // set by the applications
    std::uint8_t flags;   // 0x10 selected; bits 0-2 the recursion type in transit
    std::uint8_t colour;
};
#pragma pack(pop)
static_assert(sizeof(FuncItem) == 4, "a function item header is 4 bytes");

constexpr int kGraphFuncCount = 20;
constexpr std::uint8_t kFuncSelected = 0x10;
constexpr std::uint8_t kFuncDefaultColour = 2;
// Largest item whose formula FuncItemCopyText copies.
constexpr std::uint32_t kFuncCopyLimit = 260;
// Failure result of the graph memories beside kErrMemory (which the
// function item setters answer too).
enum : int {
    kGMemNoRoom = 50,
};

// ---- function items by kind and name

// Location of the formula; null when the item is missing or its formula has
// no terminator at a token start inside the item. An item that is a header
// only gives an empty text.
const TokByte* FuncItemTextPtr(int kind, const char* name);
int FuncItemGetType(int kind, const char* name);
int FuncItemGetColor(int kind, const char* name);
// 1 when all mask bits of the flag byte are set; 0 when not or missing.
int FuncItemTestFlags(int kind, const char* name, int mask);
// Copies the formula into the buffer (at least 256 bytes); an empty text when
// the item is missing, has no formula or is larger than 260 bytes. Returns
// the buffer.
TokByte* FuncItemCopyText(int kind, const char* name, TokByte* buffer);
// Stores the text (whole non-zero: all of it; else up to its first statement
// end) and keeps the header; a missing item is created with type 0, flags 0,
// colour 2. An empty text changes nothing. 0, or 4. Text from outside whose
// terminator may not stand at a token start comes with its room: nothing at
// or past text + room is read (ItemTextCut).
int FuncItemSetText(int kind, const char* name, const TokByte* text, int whole,
                    std::uint32_t room = kItemTextTerminated);
// Header writes; a missing item is created as a header (colour 2, or the
// colour given). 0, or 4.
int FuncItemSetColor(int kind, const char* name, int colour);
int FuncItemSetType(int kind, const char* name, int type);
// Sets (on non-zero) or clears the mask bits; no effect when missing. 0.
int FuncItemSetFlags(int kind, const char* name, int on, int mask);
// Stores header and text (up to its first statement end) at once; 0 or 4.
int FuncItemStore(int kind, const char* name, const std::uint8_t header[4], const TokByte* text);

// ---- graph functions 1 to 20

// Item name of graph function n (decimal); the buffer needs 12 bytes.
char* GraphFuncName(int n, char* buffer);
const TokByte* GraphFuncGetText(int n);
// The 4 header bytes (zeros when missing); returns the output.
std::uint8_t* GraphFuncGetHeader(int n, std::uint8_t header[4]);
std::uint32_t GraphFuncItemSize(int n);
std::uint32_t GraphFuncGetTextSize(int n);
TokByte* GraphFuncCopyText(int n, TokByte* buffer);
int GraphFuncGetType(int n);
int GraphFuncGetColor(int n);
int GraphFuncIsSelected(int n, int mask);
// Every change drops the graph state and the graph table first.
int GraphFuncSetText(int n, const TokByte* text, std::uint32_t room = kItemTextTerminated);
int GraphFuncSetColor(int n, int colour);
int GraphFuncSetType(int n, int type);
int GraphFuncSetFlags(int n, int on, int mask);
int GraphFuncDelete(int n);
int GraphFuncStore(int n, const std::uint8_t header[4], const TokByte* text);

// ---- graph memories

// "GMEM" and decimal n; the buffer needs 16 bytes.
char* GMemItemName(int n, char* buffer);
// Saves the graph settings, V-Windows and functions as graph memory n:
// 0, 50 when memory is short, or the creation's code.
int GMemStore(int n);
// Restores graph memory n: 0 (also when it is missing), 50 when memory is
// short, or the code of a failed read.
int GMemRecall(int n);
