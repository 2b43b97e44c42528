// Token strings and item-name utilities.
//
// A token string is a zero-ended byte string in which a token is one byte, or
// two bytes when its first byte is a lead byte (0x7F, 0xE5, 0xE6, 0xE7, 0xF7,
// 0xF9). The second byte of a two-byte token may take any value, 0 included;
// it never ends the string. Most operations have a second name (TkStr...)
// that denotes the same operation.
#pragma once

#include <cstdint>

using TokByte = unsigned char;

// 1 when the byte is a lead byte of a two-byte token, else 0.
int TokIsLeadByte(unsigned int byte);
// 1 when the byte at p is no lead byte and the byte before p is one. The byte
// before p must belong to the same buffer.
int TokIsTrailByte(const TokByte* p);
// Number of tokens (a two-byte token counts one); 0 for an empty or null string.
int TokCount(const TokByte* s);
// Byte length before the terminator; 0 for an empty or null string.
int TokByteLength(const TokByte* s);
// 1 when byte i is a lead byte; else 2 when byte i - 1 is a lead byte; else 0.
// Byte i - 1 must belong to the same buffer.
int TokByteKind(const TokByte* s, int i);
// Appends the source (its byte length of bytes) at the target's end and
// terminates it; returns the target.
TokByte* TokConcat(TokByte* target, const TokByte* source);
// Appends exactly count bytes of the source (zeros included) at the target's
// end and terminates it; returns the target.
TokByte* TkStrNCat(TokByte* target, const TokByte* source, int count);
// Copies the string with its terminator (a null source gives an empty
// target); returns the target.
TokByte* TokCopy(TokByte* target, const TokByte* source);
// Bounded copy into n bytes of room that never splits a two-byte token at the
// end of the room; stops at every zero byte. The target is terminated only if
// a terminator fits. Returns the target, or null when target or source is null
// (a null source leaves an empty target).
TokByte* TkStrNCpy(TokByte* target, const TokByte* source, int n);
// Location of the first token whose code equals the code, or null.
const TokByte* TkStrFindCode(const TokByte* s, unsigned int code);
// Start of the token before p, or null when p is at or before the start.
const TokByte* TokPrev(const TokByte* start, const TokByte* p);
// p + 2 when p holds a lead byte, else p + 1.
const TokByte* TokNext(const TokByte* p);
// Token code at p: lead byte * 256 + second byte, or the single byte.
unsigned int TokCode(const TokByte* p);

// 0 when the count bytes are equal; at the first difference -1 when a's byte
// is smaller, 1 when larger (unsigned bytes).
int MemCompareN(const void* a, const void* b, std::uint32_t count);
// Writes the decimal text of the value; returns the buffer, or null (writing
// nothing) for a null buffer. The buffer needs 12 bytes.
char* IntToDecimal(std::int32_t value, char* buffer);
// 'a' to 'z' become 'A' to 'Z' (CharToUpper), 'A' to 'Z' become 'a' to 'z'
// (CharToLower); other bytes and a null location are left.
void CharToUpper(unsigned char* p);
void CharToLower(unsigned char* p);

// Item name of matrix n (low byte of number); returns the buffer. The buffer
// needs 9 bytes.
char* MatItemName(int number, char* buffer);
// Item name of list m of list file f (low bytes); file 0 is the current list
// file. A file above 30 (other than 253 to 255) leaves the buffer unchanged.
// Returns the buffer, which needs 12 bytes.
char* ListItemName(int file, int number, char* buffer);
// Deletes the statistics and spreadsheet work lists (DeleteStatWorkLists,
// then DeleteSheetStatLists); run at every application start.
void DeleteWorkLists();

// Second names of the same operations.
inline int TkStrIsLead(unsigned int byte) { return TokIsLeadByte(byte); }
inline int TkStrIsTrail(const TokByte* p) { return TokIsTrailByte(p); }
inline int TkStrCount(const TokByte* s) { return TokCount(s); }
inline int TkStrLen(const TokByte* s) { return TokByteLength(s); }
inline int TkStrByteKind(const TokByte* s, int i) { return TokByteKind(s, i); }
inline TokByte* TkStrCat(TokByte* target, const TokByte* source) { return TokConcat(target, source); }
inline TokByte* TkStrCpy(TokByte* target, const TokByte* source) { return TokCopy(target, source); }
inline const TokByte* TkStrPrev(const TokByte* start, const TokByte* p) { return TokPrev(start, p); }
inline const TokByte* TkStrNext(const TokByte* p) { return TokNext(p); }
inline unsigned int TkStrCode(const TokByte* p) { return TokCode(p); }
